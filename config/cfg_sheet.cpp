#include "cfg_sheet.h"

#include <algorithm>

#include "cfg_bind.h"
#include "cfg_funcpage.h"
#include "cfg_module.h"
#include "tvx_bind.h"
#include "tvx_pick.h"
#include "tvx_productname.h"
#include "tvx_regkey.h"
#include "tvx_pictures.h"
#include "tvx_statics.h"

CRect g_rcCfgLastSheet(0, 0, 0, 0);

namespace {

constexpr unsigned M(int m) {
  return 1u << m;
}

const TCHAR* const kSuffixes[6] = {L"   - 総合設定 -",   L"   - 線種設定 -", L"   - 下書線種設定 -",
                                   L"   - 作図線種設定 -", L"   - 文字設定 -", L"   - 寸法設定 -"};

}  // namespace

const TvxSheetPageRow kTvxSheetPages[11] = {
    {L"全般1", 126, 225, false, M(0)},
    {L"全般2", 127, 226, false, M(0)},
    {L"作図線", 128, 222, true, M(0) | M(1) | M(3)},
    {L"中心線", 129, 219, true, M(0) | M(1) | M(3)},
    {L"下書線", 130, 221, true, M(0) | M(1) | M(2)},
    {L"ﾊｯﾁﾝｸﾞ", 131, 224, true, M(0) | M(1) | M(3)},
    {L"分割線", 132, 218, true, M(0) | M(1) | M(3)},
    {L"寸法線", 133, 220, true, M(0) | M(1) | M(5)},
    {L"文字", 134, 227, true, M(0) | M(1) | M(4)},
    {L"部品表", 135, 228, true, M(0)},
    {L"機能", 136, 223, false, M(0)},
};

const TCHAR* Tvx_SheetCaptionSuffix(int mode) {
  return mode >= 0 && mode < 6 ? kSuffixes[mode] : L"";
}

std::vector<int> Tvx_SheetPagesOfMode(int mode) {
  std::vector<int> rows;
  if (mode < 0 || mode > 5) return rows;
  for (int i = 0; i < 11; ++i)
    if (kTvxSheetPages[i].modes & M(mode)) rows.push_back(i);
  return rows;
}

int Tvx_SheetFontHeight(int dpiY, int points) {
  return -(dpiY * points / 72);
}

CSize Tvx_SheetTabItemSize(int titleWidth, int textHeight, int avgCharWidth, CSize icon, int padding) {
  const int width = titleWidth > 0 ? titleWidth + 4 * padding + icon.cx : 9 * avgCharWidth;
  const int height = std::max(textHeight, static_cast<int>(icon.cy)) + 2 * padding;
  return CSize(width, height);
}

CSize Tvx_SheetTabSize(int tabs, CSize item, CSize current, CSize largestPage) {
  const int width = std::max({tabs * static_cast<int>(item.cx) + 20, static_cast<int>(current.cx),
                              static_cast<int>(largestPage.cx)});
  const int height = std::max(static_cast<int>(item.cy + largestPage.cy), static_cast<int>(current.cy));
  return CSize(width, height);
}

LRESULT Tvx_SheetHitTest(LRESULT hit) {
  switch (hit) {
    case HTTOP:
    case HTBOTTOM:
    case HTTOPLEFT:
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
    case HTBOTTOMRIGHT:
      return HTCLIENT;
    default:
      return hit;
  }
}

// ---- the sheet ----

CPtCfg::CPtCfg(int mode, CCfgSettings* model, CWnd* parent) : CTvxDialog(IDD, parent), m_nMode(mode), m_pModel(model) {
  Tvx_RegisterSheetTemplates();
}

CPtCfg::~CPtCfg() {
  for (INT_PTR i = m_arrPages.GetSize() - 1; i >= 0; --i) delete static_cast<CTabSheetDialog*>(m_arrPages[i]);
  m_arrPages.RemoveAll();
  if (m_bFontsCreated) {
    m_fontTab.DeleteObject();
    m_fontRow.DeleteObject();
  }
}

void CPtCfg::DoDataExchange(CDataExchange* dx) {
  CTvxDialog::DoDataExchange(dx);
  DDX_Control(dx, 802, m_tab);
}

BOOL CPtCfg::PreTranslateMessage(MSG* msg) {
  return CTvxDialog::PreTranslateMessage(msg);
}

BOOL CPtCfg::OnInitDialog() {
  CTvxDialog::OnInitDialog();
  m_dlgFont.Attach(Tvx_CfgInstance(), m_hWnd, IDD, g_tvxDpi.Scale(96));
  m_strPending.Empty();
  m_nResult = -1;
  SetBackgroundColor(m_clrFrame);
  RecordMargins();
  LayoutSheet();
  m_tab.LoadAllPages();
  m_tab.SelectPage(m_pModel->m_nStartPage);
  m_bSizeSuppressed = FALSE;
  CPoint at;
  if (!g_rcCfgLastSheet.IsRectEmpty()) {
    at = g_rcCfgLastSheet.TopLeft();
  } else {
    CRect frame;
    ::GetWindowRect(adsw_acadMainWnd(), &frame);
    at = frame.TopLeft();
  }
  SetWindowPos(nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
  return TRUE;
}

void CPtCfg::RecordMargins() {
  CRect window, tab, ok;
  GetWindowRect(&window);
  m_tab.GetWindowRect(&tab);
  GetDlgItem(IDOK)->GetWindowRect(&ok);
  m_nMarginLeft = tab.left - window.left;
  m_nMarginRight = window.right - tab.right;
  m_nMarginTop = tab.top - window.top;
  m_nButtonGap = ok.top - tab.bottom;
  m_nMarginBottom = window.bottom - ok.bottom;
}

void CPtCfg::CreateTabFonts() {
  CClientDC dc(nullptr);
  const int dpiY = dc.GetDeviceCaps(LOGPIXELSY);
  for (auto [font, points] : {std::pair<CFont*, int>{&m_fontTab, 10}, {&m_fontRow, 11}})
    font->CreateFont(Tvx_SheetFontHeight(dpiY, points), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_CHARACTER_PRECIS, CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"ＭＳ ゴシック");
  m_bFontsCreated = TRUE;
}

CTabSheetDialog* CPtCfg::MakePage(int row) {
  switch (row) {
    case 0: return new CGeneralSheet1();
    case 1: return new CGeneralSheet2();
    case 2: return new CDrawLineSheet();
    case 3: return new CCenterLineSheet();
    case 4: return new CDraftLineSheet();
    case 5: return new CHatchSheet();
    case 6: return new CDivideLineSheet();
    case 7: return new CDimSheet();
    case 8: return new CTextSheet();
    case 9: return new CPartsTableSheet();
    default: return new CFunctionSheet();
  }
}

CSize CPtCfg::CreatePages() {
  CSize largest(0, 0);
  CFont* fonts[2] = {&m_fontTab, &m_fontRow};
  for (int row : Tvx_SheetPagesOfMode(m_nMode)) {
    const TvxSheetPageRow& r = kTvxSheetPages[row];
    m_arrTitles.Add(r.title);
    CTabSheetDialog* page = MakePage(row);
    if (r.grid)
      static_cast<CTabLineSheetDialog*>(page)->CreateLinePage(m_pModel, r.templateId, fonts, this, &m_tab);
    else
      page->CreatePage(m_pModel, r.templateId, this, &m_tab);
    page->SetBackgroundColor(m_clrFrame);
    m_arrPages.Add(page);
    CRect w;
    page->GetWindowRect(&w);
    largest.cx = std::max(largest.cx, static_cast<LONG>(w.Width()));
    largest.cy = std::max(largest.cy, static_cast<LONG>(w.Height()));
  }
  return largest;
}

void Tvx_CfgRegisterPictures() {
  HINSTANCE inst = Tvx_CfgInstance();
  Tvx_RegisterPictureFiles(
      inst, {{229, "CFG/CFG229.BMP", true}, {230, "CFG/CFG230.BMP", true}, {232, "WELD/W232.BMP", true}},
      L"TvxCfg.arx");
  // The tab icons, also for a program that links the sheet (no module instance).
  std::vector<TvxPictureFile> tabs;
  for (const TvxSheetPageRow& row : kTvxSheetPages)
    tabs.push_back({static_cast<UINT>(row.icon), "CFGTAB" + std::to_string(row.icon) + ".ICO"});
  Tvx_RegisterPictureFiles(inst, tabs);
}

void CPtCfg::BuildTabImages() {
  Tvx_CfgRegisterPictures();
  const int size = g_tvxDpi.Scale(24);
  m_images.Create(size, size, ILC_COLOR32, 0, 1);
  for (int row : Tvx_SheetPagesOfMode(m_nMode))
    if (HICON icon = Tvx_LoadIcon(kTvxSheetPages[row].icon, size, size)) {
      m_images.Add(icon);
      DestroyIcon(icon);
    }
}

CSize CPtCfg::MeasureTabItem() {
  CClientDC dc(&m_tab);
  CFont* old = dc.SelectObject(&m_fontTab);
  int titleWidth = 0;
  for (INT_PTR i = 0; i < m_arrTitles.GetSize(); ++i)
    titleWidth = std::max(titleWidth, static_cast<int>(dc.GetTextExtent(m_arrTitles[i]).cx));
  TEXTMETRIC tm{};
  dc.GetTextMetrics(&tm);
  dc.SelectObject(old);
  CSize icon(0, 0);
  if (m_images.GetSafeHandle() && m_images.GetImageCount() == m_arrTitles.GetSize() && m_images.GetImageCount() > 0) {
    int cx = 0, cy = 0;
    ImageList_GetIconSize(m_images.GetSafeHandle(), &cx, &cy);
    icon = CSize(cx, cy);
  }
  return Tvx_SheetTabItemSize(titleWidth, tm.tmHeight + tm.tmExternalLeading, tm.tmAveCharWidth, icon,
                              g_tvxDpi.Scale(3));
}

void CPtCfg::SetupTabs() {
  CRect tabRect;
  m_tab.GetWindowRect(&tabRect);
  ScreenToClient(&tabRect);
  const CSize largest = CreatePages();
  BuildTabImages();
  m_tab.SetFont(&m_fontTab);
  const CSize item = MeasureTabItem();
  m_tab.ModifyStyle(0, TCS_FIXEDWIDTH);
  m_tab.SetItemSize(item);
  const CSize size = Tvx_SheetTabSize(static_cast<int>(m_arrPages.GetSize()), item, tabRect.Size(), largest);
  m_tab.SetWindowPos(nullptr, tabRect.left, tabRect.top, size.cx, size.cy, SWP_NOZORDER);
  if (m_images.GetSafeHandle() && m_images.GetImageCount() > 0) m_tab.SetImageList(&m_images);
  for (INT_PTR i = 0; i < m_arrPages.GetSize(); ++i)
    m_tab.AddPage(m_arrTitles[i], static_cast<CTabSheetDialog*>(m_arrPages[i]), static_cast<int>(i));
  m_tab.SetBkColor(m_clrFrame);
}

void CPtCfg::MoveButtonTo(UINT id, int top) {
  CWnd* button = GetDlgItem(id);
  if (!button) return;
  CRect r;
  button->GetWindowRect(&r);
  ScreenToClient(&r);
  button->SetWindowPos(nullptr, r.left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void CPtCfg::CentreButtons() {
  CWnd* ok = GetDlgItem(IDOK);
  CWnd* cancel = GetDlgItem(IDCANCEL);
  if (!ok || !cancel) return;
  CRect client, a, b;
  GetClientRect(&client);
  ok->GetWindowRect(&a);
  ScreenToClient(&a);
  cancel->GetWindowRect(&b);
  ScreenToClient(&b);
  const int shift = client.Width() / 2 - (a.right + b.left) / 2;
  ok->SetWindowPos(nullptr, a.left + shift, a.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  cancel->SetWindowPos(nullptr, b.left + shift, b.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void CPtCfg::LayoutSheet() {
  SetWindowText(thunk_getTvxProductName() + Tvx_SheetCaptionSuffix(m_nMode));
  CreateTabFonts();
  SetupTabs();
  CRect tab;
  m_tab.GetWindowRect(&tab);
  ScreenToClient(&tab);
  m_nTabHeight = tab.Height();
  MoveButtonTo(IDOK, tab.bottom + m_nButtonGap);
  MoveButtonTo(IDCANCEL, tab.bottom + m_nButtonGap);
  CRect ok;
  GetDlgItem(IDOK)->GetWindowRect(&ok);
  const int width = m_nMarginLeft + tab.Width() + m_nMarginRight;
  const int height = m_nMarginTop + tab.Height() + m_nButtonGap + ok.Height() + m_nMarginBottom;
  SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
  m_nMinWidth = width;
  m_nFixedHeight = height;
  CentreButtons();
}

void CPtCfg::OnGetMinMaxInfo(MINMAXINFO* mmi) {
  CTvxDialog::OnGetMinMaxInfo(mmi);
  if (m_nFixedHeight > 0) mmi->ptMinTrackSize.y = m_nFixedHeight;
  if (m_nMinWidth > 0) mmi->ptMinTrackSize.x = m_nMinWidth;
  if (m_nFixedHeight > 144) mmi->ptMaxTrackSize.y = m_nFixedHeight;
}

LRESULT CPtCfg::OnNcHitTest(CPoint pt) {
  return Tvx_SheetHitTest(CTvxDialog::OnNcHitTest(pt));
}

void CPtCfg::OnSize(UINT type, int cx, int cy) {
  CTvxDialog::OnSize(type, cx, cy);
  if (m_bSizeSuppressed || !m_tab.m_hWnd) return;
  CRect window;
  GetWindowRect(&window);
  CRect tab(window.left + m_nMarginLeft, window.top + m_nMarginTop, window.right - m_nMarginRight,
            window.top + m_nMarginTop + m_nTabHeight);
  ScreenToClient(&tab);
  m_tab.MoveWindow(&tab);
  CentreButtons();
}

void CPtCfg::OnPaint() {
  ValidateRect(nullptr);
}

void CPtCfg::OnNcDestroy() {
  if (m_hSmallIcon) {
    SendMessage(WM_SETICON, 0 /* small */, 0);
    DestroyIcon(m_hSmallIcon);
    m_hSmallIcon = nullptr;
  }
  CTvxDialog::OnNcDestroy();
}

BOOL CPtCfg::DestroyWindow() {
  for (int i = m_tab.GetItemCount() - 1; i >= 0; --i) {
    TCITEMW item{};
    item.mask = TCIF_IMAGE;
    item.iImage = -1;
    m_tab.SetItem(i, &item);
  }
  m_tab.RemoveAllPages();
  for (INT_PTR i = m_arrPages.GetSize() - 1; i >= 0; --i) {
    auto* page = static_cast<CTabSheetDialog*>(m_arrPages[i]);
    if (page->m_hWnd) page->DestroyWindow();
    delete page;
  }
  m_arrPages.RemoveAll();
  m_images.DeleteImageList();
  return CTvxDialog::DestroyWindow();
}

void CPtCfg::RememberRect() {
  GetWindowRect(&g_rcCfgLastSheet);
}

void CPtCfg::CloseForCommand(const CString& command) {
  RememberRect();
  m_tab.SaveAllPages();
  m_nResult = m_tab.GetCurSel() + 1;
  if (!command.IsEmpty()) {
    m_strPending = L"\x03\x03";
    CString tail;
    tail.Format(L"%s\nTVX_RETRYCFG\n", static_cast<const TCHAR*>(command));
    m_strPending += tail;
  }
  EndDialog(IDOK);
}

void CPtCfg::ShowModelError(int page, int control, int column, int row) {
  m_tab.ShowErrorOnPage(page, control, column, row);
}

void CPtCfg::OnOK() {
  RememberRect();
  m_nResult = 0;
  m_tab.SaveAllPages();
  CCfgErrorPlace place;
  if (!m_pModel->Check(&place)) {
    // The model names pages by their place in the full sheet; this sheet may show fewer.
    const std::vector<int> rows = Tvx_SheetPagesOfMode(m_nMode);
    const auto at = std::find(rows.begin(), rows.end(), place.page);
    if (at != rows.end())
      ShowModelError(static_cast<int>(at - rows.begin()), place.control, place.column, place.row);
    return;
  }
  EndDialog(IDOK);
}

void CPtCfg::OnCancel() {
  RememberRect();
  m_nResult = -1;
  EndDialog(IDCANCEL);
}

void CPtCfg::OnDefault() {
  int groups = 0;
  {
    CAcModuleResourceOverride resources(Tvx_CfgInstance());
    CInitDlg dialog(this);
    dialog.DoModal();
    groups = dialog.GetGroups();
  }
  if (groups <= 0) return;
  RememberRect();
  m_tab.SaveAllPages();
  m_nResult = m_tab.GetCurSel() + 1;
  thunk_tvx_resetcfgCmn(groups);
  EndDialog(IDOK);
}

BOOL CPtCfg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == 801 && HIWORD(wParam) == BN_CLICKED) {
    OnDefault();
    return TRUE;
  }
  return CTvxDialog::OnCommand(wParam, lParam);
}

// ---- the initialisation dialog ----

CInitDlg::CInitDlg(CWnd* parent) : CTvxDialog(IDD, parent) {
  Tvx_RegisterSheetTemplates();
}

BOOL CInitDlg::OnInitDialog() {
  CTvxDialog::OnInitDialog();
  SetBackgroundColor(m_clrFrame);
  for (int i = 0; i < 4; ++i) {
    CheckDlgButton(511 + i, BST_UNCHECKED);
    m_nChecks[i] = 0;
  }
  Recompute();
  m_bIgnoreCommands = FALSE;
  return TRUE;
}

void CInitDlg::Recompute() {
  static const int kBits[4] = {2, 4, 8, 1};
  m_nGroups = 0;
  for (int i = 0; i < 4; ++i) {
    m_nChecks[i] = IsDlgButtonChecked(511 + i) == BST_CHECKED ? 1 : 0;
    if (m_nChecks[i]) m_nGroups += kBits[i];
  }
}

BOOL CInitDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (m_bIgnoreCommands || HIWORD(wParam) > 1) return CTvxDialog::OnCommand(wParam, lParam);
  if (id == IDOK) {
    if (::MessageBoxW(m_hWnd, L"選択項目を初期状態に戻します.\nよろしいですか?", Tvx_GetProductNameYear(),
                      MB_YESNO | MB_DEFBUTTON2) == IDYES)
      EndDialog(IDOK);
    return TRUE;
  }
  if (id == IDCANCEL) {
    m_nGroups = 0;
    EndDialog(IDCANCEL);
    return TRUE;
  }
  if (id >= 511 && id <= 514) {
    const BOOL handled = CTvxDialog::OnCommand(wParam, lParam);
    Recompute();
    if (CWnd* run = GetDlgItem(IDOK)) run->EnableWindow(m_nGroups != 0);
    return handled || TRUE;
  }
  return CTvxDialog::OnCommand(wParam, lParam);
}

// ---- running ----

int Tvx_RunSettingsSheet() {
  CAcModuleResourceOverride resources(Tvx_CfgInstance());
  HWND frame = adsw_acadMainWnd();
  auto* sheet = new CPtCfg(g_nCfgSheetMode, &g_cfgSettings, CWnd::FromHandle(frame));
  ::EnableWindow(frame, FALSE);
  sheet->DoModal();
  ::EnableWindow(frame, TRUE);
  const int result = sheet->GetResult();
  const CString pending = sheet->GetPendingCommand();
  delete sheet;
  if (result > 0) {
    g_cfgSettings.m_nStartPage = result - 1;
    Tvx_SendCommandString(pending.IsEmpty() ? CString(L"\x03\x03TVX_CONFIG\n") : pending);
    return 0;
  }
  if (result != 0) return 0;
  g_cfgSettings.Save();
  if (g_nCfgSheetMode == kSheetAll)
    Tvx_ApplyButtonModes(g_cfgSettings.m_nFileMode == 0 ? 1 : 0, g_cfgSettings.m_nStretchMode == 0 ? 1 : 0);
  if ((g_nCfgLoadedGuiMode > 0) != (g_cfgSettings.m_nGuiMode > 0)) {
    AfxMessageBox(L"vuvevirの表示設定は、次回起動後に反映されます.", MB_OK);
    if (g_cfgSettings.m_nGuiMode > 0) {
      thunk_tvx_DispQtBase();
    } else {
      CTvxRegKey key;
      if (key.Open(Tvx_GetProfileRegKey() + L"\\TvxGUI", 1)) {
        key.SetDword(L"NowDocking", 1);
        key.SetDword(L"Visible", 1);
        key.SetDword(L"Columns", 4);
        key.SetDword(L"TabChanging", 1);
      }
    }
  }
  thunk_tvx_InitTvx();
  thunk_tvx_InitDraft();
  thunk_tvx_InitFunc();
  return 1;
}
