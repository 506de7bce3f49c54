#include "drn_atrdlg.h"

#include <cmath>
#include <cwctype>

#include "tvx_bind.h"
#include "tvx_numeric.h"
#include "tvx_settings.h"

CString g_afdlgRowText;
int g_afdlgRowIndex = -1;
CSize g_afdlgMinTrack(0, 0);

namespace {

constexpr UINT kGridList = 1036, kHeaderStatic = 1035, kScrollBar = 1034;
constexpr UINT kDbList = 1013, kJustifyList = 1015, kHeightCombo = 1016, kStyleList = 1017;
constexpr UINT kColourEdit = 1041, kAngleEdit = 1042, kColourButton = 1022, kReblock = 1217;
constexpr UINT kFirstOption = 1211, kLastOption = 1216;
constexpr UINT kFocusTimer = 6612;
const TCHAR kFont[] = L"ＭＳ Ｐゴシック";

// Each dialog reopens where it was last closed.
CRect g_attRect, g_afRect;

CString Upper(CString s) {
  s.MakeUpper();
  return s;
}

CString Trimmed(CString s) {
  s.Trim();
  return s;
}

// The dialog font: "ＭＳ ゴシック" 9 pt at the screen's resolution.
void MakeDialogFont(CWnd* wnd, CFont& font) {
  CClientDC dc(wnd);
  LOGFONTW lf{};
  lf.lfHeight = -11 * dc.GetDeviceCaps(LOGPIXELSY) / 72;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfOutPrecision = OUT_CHARACTER_PRECIS;
  lf.lfClipPrecision = CLIP_CHARACTER_PRECIS;
  wcscpy(lf.lfFaceName, L"ＭＳ ゴシック");
  font.CreateFontIndirect(&lf);
}

void PlaceOnRemembered(CWnd* wnd, const CRect& remembered) {
  if (remembered.IsRectEmpty())
    wnd->ShowWindow(SW_SHOW);
  else
    wnd->SetWindowPos(nullptr, remembered.left, remembered.top, remembered.Width(), remembered.Height(),
                      SWP_NOZORDER | SWP_SHOWWINDOW);
}

void Remember(CWnd* wnd, CRect& into) {
  wnd->GetWindowRect(&into);
}

void SetSmallIcon(CWnd* wnd, HICON& icon) {
  Drn_EnsurePictures();
  icon = static_cast<HICON>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCE(114), IMAGE_ICON, 16, 16, 0));
  if (icon) wnd->SetIcon(icon, FALSE);
}

void ReleaseIcon(HICON& icon) {
  if (icon) DestroyIcon(icon);
  icon = nullptr;
}

TvxDlgItem Group(const wchar_t* text, int x, int y, int cx, int cy) {
  return {static_cast<UINT>(-1), L"Button", text, BS_GROUPBOX, x, y, cx, cy};
}

TvxDlgItem GridList(int x, int y, int cx, int cy) {
  return {kGridList, L"ListBox", L"",
          LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_DISABLENOSCROLL |
              WS_VSCROLL | WS_BORDER | WS_TABSTOP,
          x, y, cx, cy};
}

TvxDlgItem HeaderStatic(int x, int y, int cx, int cy) {
  return {kHeaderStatic, L"Static", L"↓ListBox はグリッドになります（※ここはヘッダ領域です）", SS_LEFT, x, y, cx,
          cy, 0, true};
}

const TvxDlgTemplate& AttTemplate() {
  static const TvxDlgTemplate t = [] {
    TvxDlgTemplate d;
    d.id = CAttDlg::IDD;
    d.caption = L"詳細情報（属性）の編集";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME | DS_SETFONT;
    d.cx = 322;
    d.cy = 206;
    d.font = kFont;
    d.pointSize = 9;
    d.items = {HeaderStatic(5, 5, 315, 15),
               GridList(5, 21, 315, 159),
               {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 5, 185, 60, 15},
               {IDCANCEL, L"Button", L"ｷｬﾝｾﾙ", BS_PUSHBUTTON | WS_TABSTOP, 70, 185, 60, 15},
               {1021, L"Button", L"属性の割り当て", BS_PUSHBUTTON | WS_TABSTOP, 135, 185, 60, 15},
               {1022, L"Button", L"ATTEDIT で編集", BS_PUSHBUTTON | WS_TABSTOP, 200, 185, 60, 15}};
    return d;
  }();
  return t;
}

const TvxDlgTemplate& AfTemplate() {
  static const TvxDlgTemplate t = [] {
    TvxDlgTemplate d;
    d.id = CAfDlg::IDD;
    d.caption = L"属性の割り当て";
    d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME | DS_SETFONT;
    d.cx = 338;
    d.cy = 261;
    d.font = kFont;
    d.pointSize = 9;
    const DWORD dropList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
    const DWORD check = BS_AUTOCHECKBOX | WS_TABSTOP;
    const DWORD action = BS_OWNERDRAW | WS_TABSTOP;
    d.items = {Group(L"Dornelのﾃﾞｰﾀﾍﾞｰｽ(MDB)", 5, 3, 160, 32),
               {kDbList, L"ComboBox", L"", dropList, 10, 15, 150, 100},
               Group(L"図枠確定時の動作", 170, 3, 163, 32),
               {kReblock, L"Button", L"図枠を自動的に再ﾌﾞﾛｯｸ化（※既存の図枠がある場合）", check, 175, 16, 155, 12},
               Group(L"省略ｵﾌﾟｼｮﾝ", 5, 37, 328, 58),
               {1211, L"Button", L"ﾌﾟﾛﾝﾌﾟﾄ", check, 10, 50, 60, 12},
               {1212, L"Button", L"位置合わせ", check, 112, 50, 55, 12},
               {kJustifyList, L"ComboBox", L"", dropList, 168, 49, 60, 120},
               {1213, L"Button", L"文字高さ", check, 233, 50, 45, 12},
               {kHeightCombo, L"ComboBox", L"", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 280, 49,
                48, 120},
               {1214, L"Button", L"色", check, 10, 72, 30, 12},
               {kColourEdit, L"Edit", L"", WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 42, 71, 40, 12},
               {kColourButton, L"Button", L"...", BS_PUSHBUTTON | WS_TABSTOP, 84, 71, 16, 12},
               {1215, L"Button", L"角度", check, 112, 72, 35, 12},
               {kAngleEdit, L"Edit", L"", WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 148, 71, 40, 12},
               {1216, L"Button", L"ｽﾀｲﾙ", check, 198, 72, 35, 12},
               {kStyleList, L"ComboBox", L"", dropList | CBS_SORT, 235, 71, 93, 120},
               HeaderStatic(5, 100, 330, 15),
               GridList(5, 115, 330, 105),
               {kScrollBar, L"ScrollBar", L"", SBS_HORZ, 5, 220, 325, 10},
               {1024, L"Button", L"属性追加", action, 5, 240, 46, 15},
               {1025, L"Button", L"属性削除", action, 53, 240, 46, 15},
               {1026, L"Button", L"文字→属性", action, 101, 240, 46, 15},
               {1027, L"Button", L"文字参照", action, 149, 240, 46, 15},
               {1028, L"Button", L"座標指示", action, 197, 240, 46, 15},
               {IDOK, L"Button", L"確定", BS_DEFPUSHBUTTON | WS_TABSTOP, 250, 240, 40, 15},
               {IDCANCEL, L"Button", L"ｷｬﾝｾﾙ", BS_PUSHBUTTON | WS_TABSTOP, 293, 240, 40, 15}};
    return d;
  }();
  return t;
}

// A number in the drawing's current units and precision.
CString Number(double value) {
  TCHAR buf[256] = L"";
  Tvx_RToS(value, -1, -1, buf, 256);
  return buf;
}

// A coordinate or angle that is zero for the eye is left empty.
CString NumberOrEmpty(double value) {
  return std::fabs(value) <= 1e-8 ? CString() : Number(value);
}

CString MessageCaption() {
  return thunk_getTvxProductName();
}

// The grid set up for a dialog: owner and notify window, list subclassed, font, item height.
void SetUpGrid(CDialog* dlg, CMyList& grid, CFont& font, int rowHeight) {
  grid.SubclassDlgItem(kGridList, dlg);
  grid.m_pOwner = dlg;
  grid.m_pNotify = dlg;
  grid.SetFont(&font);
  grid.m_nRowHeight = rowHeight;
  grid.SetItemHeight(0, static_cast<UINT>(rowHeight + 2));
}

bool IsInteger(const CString& s) {
  if (s.IsEmpty()) return false;
  for (int i = 0; i < s.GetLength(); ++i)
    if (!iswdigit(s[i])) return false;
  return true;
}

}  // namespace

// ---- CAttDlg ----------------------------------------------------------------------------------

CAttDlg::CAttDlg(CWnd* parent, ATR_FRAME* frame) : CDialog(IDD, parent), m_pParent(parent), m_pFrame(frame) {
  SetTemplate(AttTemplate());
}

BOOL CAttDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetSmallIcon(this, m_hSmallIcon);
  MakeDialogFont(this, m_font);
  LOGFONTW lf{};
  m_font.GetLogFont(&lf);
  SetUpGrid(this, m_grid, m_font, std::abs(lf.lfHeight));
  static const TCHAR* const titles[4] = {L"項目名", L"ﾃﾞｰﾀ型", L"値を編集", L"idx"};
  m_grid.SetColumnCount(4);
  for (int i = 0; i < 4; ++i) {
    CListDt c;
    c.title = titles[i];
    c.readOnly = i != 2;
    m_grid.SetColumn(i, c);
  }
  SetColumnWidths();
  m_grid.RecalcLayout(TRUE);
  m_grid.CreatePopup(0);
  m_rcHeader = m_grid.m_rcHeader;
  m_grid.m_nCurRow = 0;
  m_grid.m_nCurCol = 0;

  const std::vector<ATR_DT>& records = m_pFrame->attributes;
  const int items = static_cast<int>(m_pFrame->list1.size());
  for (int i = 0; i < items; ++i) {
    for (size_t r = 0; r < records.size(); ++r) {
      if (records[r].slot != i) continue;
      CString row;
      row.Format(L"%s\n%s\n%s\n%d", static_cast<const TCHAR*>(m_pFrame->list1[static_cast<size_t>(i)]),
                 i < static_cast<int>(m_pFrame->list2.size()) ? static_cast<const TCHAR*>(m_pFrame->list2[static_cast<size_t>(i)])
                                                               : L"",
                 static_cast<const TCHAR*>(records[r].value), static_cast<int>(r));
      m_grid.AddString(row);
      break;
    }
  }
  for (size_t r = 0; r < records.size(); ++r) {
    if (records[r].slot != -1 && records[r].slot < items) continue;
    CString row;
    row.Format(L"%s\nDornel対象外\n%s\n%d", static_cast<const TCHAR*>(records[r].prompt),
               static_cast<const TCHAR*>(records[r].value), static_cast<int>(r));
    m_grid.AddString(row);
  }
  if (m_grid.GetCount() == 0) {
    GetDlgItem(IDOK)->EnableWindow(FALSE);
    m_grid.EnableWindow(FALSE);
  } else {
    m_grid.SetCurSel(0);
  }
  m_bInitialising = 0;
  PlaceOnRemembered(this, g_attRect);
  return TRUE;
}

void CAttDlg::SetColumnWidths() {
  CRect client;
  m_grid.GetClientRect(&client);
  const int w = client.Width();
  int widths[4] = {w * 100 / 320, w * 80 / 320, w * 140 / 320, 0};
  widths[3] = w - (widths[0] + widths[1] + widths[2]) - 10;
  for (int i = 0; i < 4; ++i) m_grid.SetColumnWidth(i, widths[i] < 0 ? 0 : widths[i]);
  m_grid.RecalcLayout(TRUE);
}

void CAttDlg::ResizeList(int width) {
  CRect list;
  m_grid.GetWindowRect(&list);
  ScreenToClient(&list);
  if (width == -1) {
    CRect client;
    GetClientRect(&client);
    width = client.Width() - 2 * list.left;
  }
  m_grid.SetWindowPos(nullptr, 0, 0, width, list.Height(), SWP_NOMOVE | SWP_NOZORDER);
  SetColumnWidths();
}

void CAttDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  if (m_bInitialising || cx < 100 || cy < 100 || !m_grid.m_hWnd) return;
  CRect ok;
  GetDlgItem(IDOK)->GetWindowRect(&ok);
  const int w = ok.Width(), h = ok.Height();
  const int y = cy - static_cast<int>(h * 1.5);
  int x = (cx - 4 * w - 3 * h) / 2;
  for (UINT id : {static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL), 1021u, 1022u}) {
    if (CWnd* b = GetDlgItem(id)) b->SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    x += w + h / 2;
  }
  CRect list;
  m_grid.GetWindowRect(&list);
  ScreenToClient(&list);
  m_grid.SetWindowPos(nullptr, 0, 0, cx - 2 * list.left, cy - 2 * h - list.top, SWP_NOMOVE | SWP_NOZORDER);
  if (CWnd* header = GetDlgItem(kHeaderStatic)) {
    CRect r;
    header->GetWindowRect(&r);
    header->SetWindowPos(nullptr, 0, 0, cx - 2 * list.left, r.Height(), SWP_NOMOVE | SWP_NOZORDER);
  }
  SetColumnWidths();
  m_rcHeader = m_grid.m_rcHeader;
  Invalidate();
}

void CAttDlg::OnPaint() {
  CPaintDC dc(this);
  if (m_grid.m_hWnd && m_grid.IsWindowVisible()) m_grid.DrawHeader(&dc, &m_font);
}

void CAttDlg::OnNcDestroy() {
  ReleaseIcon(m_hSmallIcon);
  CDialog::OnNcDestroy();
}

LRESULT CAttDlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_GRID_EDIT) return OnEditNotify(wParam, lParam);
  return CDialog::WindowProc(msg, wParam, lParam);
}

LRESULT CAttDlg::OnEditNotify(WPARAM wParam, LPARAM) {
  CPtPopup* popup = m_grid.m_pPopup;
  if (wParam == kGridBegin) {
    if (!popup) return 0;
    CRect cell = m_grid.m_rcEdit;
    ClientToScreen(&cell);
    popup->OpenForText(0, cell, m_grid.GetCellText(m_grid.m_nCurRow, 2));
    return 0;
  }
  if (wParam == kGridCommit && popup) {
    // The editor always shows the value, whichever cell of the row began it.
    m_grid.SetCellText(Trimmed(popup->m_strValue), m_grid.m_nCurRow, 2);
    m_grid.SetCurSel(m_grid.m_nCurRow);
  }
  if (wParam == kGridCommit || wParam == kGridCancel) {
    if (popup) popup->Hide(0);
    m_grid.m_nEditMode = 0;
    m_grid.SetFocus();
  }
  return 0;
}

void CAttDlg::Close(int result, int end) {
  m_nResult = result;
  Remember(this, g_attRect);
  EndDialog(end);
}

BOOL CAttDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (m_bInitialising || HIWORD(wParam) != 0) return CDialog::OnCommand(wParam, lParam);
  switch (LOWORD(wParam)) {
    case IDOK: {
      std::vector<ATR_DT>& records = m_pFrame->attributes;
      for (int row = 0; row < m_grid.GetCount(); ++row) {
        CString index = m_grid.GetCellText(row, 3);
        // A row naming no record (the list was edited behind the dialog) writes nothing.
        if (!IsInteger(index) || index.GetLength() > 9) continue;
        const int at = _wtoi(index);
        if (at < 0 || at >= static_cast<int>(records.size())) continue;
        records[static_cast<size_t>(at)].value = m_grid.GetCellText(row, 2);
      }
      Close(1, IDOK);
      return TRUE;
    }
    case 1021:
      Close(2, IDOK);
      return TRUE;
    case 1022:
      Close(3, IDOK);
      return TRUE;
    case IDCANCEL:
      Close(0, IDCANCEL);
      return TRUE;
    default:
      return CDialog::OnCommand(wParam, lParam);
  }
}

// ---- CAfDlg -----------------------------------------------------------------------------------

CAfDlg::CAfDlg(ATR_FRAME* frame, CWnd* parent) : CDialog(IDD, parent), m_pFrame(frame) {
  SetTemplate(AfTemplate());
}

CString CAfDlg::PointText(const ATR_DT& record) {
  CString text = NumberOrEmpty(record.refPoint.x) + L"," + NumberOrEmpty(record.refPoint.y);
  if (record.justify > 10)
    text += L"," + NumberOrEmpty(record.secondPoint.x) + L"," + NumberOrEmpty(record.secondPoint.y);
  return text;
}

CString CAfDlg::FormatAttributeRow(const ATR_DT& record, const TCHAR* rowText) {
  const int code = record.justify >= 0 && record.justify < 15 ? record.justify : 7;
  CString row;
  row.Format(L"%s\n%s\n%s\n%s\n%s\n%s\n%s\n%s\n%d\n%s\n%s",
             static_cast<const TCHAR*>(Tvx_GetField(rowText, 0, L'\n')),
             static_cast<const TCHAR*>(Tvx_GetField(rowText, 1, L'\n')), static_cast<const TCHAR*>(record.tag),
             static_cast<const TCHAR*>(record.prompt), static_cast<const TCHAR*>(record.value), kAtrJustifyLabels[code],
             static_cast<const TCHAR*>(PointText(record)), static_cast<const TCHAR*>(Number(record.height)),
             record.colour, static_cast<const TCHAR*>(NumberOrEmpty(record.rotation)),
             static_cast<const TCHAR*>(record.styleName));
  return row;
}

CString CAfDlg::ComboValue(UINT id, bool selectedFirst) const {
  CComboBox* box = static_cast<CComboBox*>(GetDlgItem(id));
  if (!box) return CString();
  CString text;
  box->GetWindowText(text);
  text = text.Left(255);
  const int sel = box->GetCurSel();
  if (sel >= 0 && (selectedFirst || text.IsEmpty())) box->GetLBText(sel, text);
  return text;
}

BOOL CAfDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetSmallIcon(this, m_hSmallIcon);
  MakeDialogFont(this, m_font);
  for (int i = 0; i < 5; ++i) {
    m_hIcons[i] = static_cast<HICON>(
        ::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCE(118 + i), IMAGE_ICON, 16, 16, 0));
    GetDlgItemText(1024 + i, m_strCaptions[i]);
  }
  CRect win, list;
  GetWindowRect(&win);
  GetDlgItem(kGridList)->GetWindowRect(&list);
  if (g_afdlgMinTrack.cx == 0) g_afdlgMinTrack = CSize(win.Width(), win.Height() - list.Height() * 2 / 3);
  {
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&m_font);
    TEXTMETRICW tm{};
    dc.GetTextMetrics(&tm);
    dc.SelectObject(old);
    m_nCharWidth = tm.tmAveCharWidth;
    m_nLineHeight = tm.tmHeight + tm.tmExternalLeading;
  }
  SetUpGrid(this, m_grid, m_font, m_nLineHeight);
  if (m_pFrame->dbPath.IsEmpty() && !m_pFrame->databases.empty()) {
    m_pFrame->dbPath = m_pFrame->databases.front();
    m_pFrame->dbName = Tvx_GetFileTitle(m_pFrame->dbPath);
  }
  m_grid.m_hScrollBar = GetDlgItem(kScrollBar)->GetSafeHwnd();
  static const struct {
    const TCHAR* title;
    int type, readOnly, width;
  } columns[kGridColumns] = {{L"項目名", 0, 1, 100},   {L"ﾃﾞｰﾀ型", 0, 1, 80},    {L"属性名", 0, 0, 100},
                             {L"ﾌﾟﾛﾝﾌﾟﾄ", 0, 0, 100}, {L"値", 0, 0, 100},      {L"位置合わせ", 1, 0, 80},
                             {L"座標", 0, 0, 100},     {L"文字高さ", 2, 0, 80},  {L"色", 3, 0, 80},
                             {L"角度", 0, 0, 80},      {L"文字ｽﾀｲﾙ", 4, 0, 100}};
  m_grid.SetColumnCount(kGridColumns);
  for (int i = 0; i < kGridColumns; ++i) {
    CListDt c;
    c.title = columns[i].title;
    c.type = columns[i].type;
    c.readOnly = columns[i].readOnly;
    m_grid.SetColumn(i, c);
  }
  InitColumns();
  m_grid.RecalcLayout(TRUE);

  CComboBox* justify = static_cast<CComboBox*>(GetDlgItem(kJustifyList));
  for (const TCHAR* label : kAtrJustifyLabels) justify->AddString(label);
  justify->SetCurSel(7);

  TCHAR defaultHeight[256] = L"";
  Tvx_GetCfgCmnStr(L"TvxTextHeight/DEFAULT", defaultHeight, L"0");
  CComboBox* heights = static_cast<CComboBox*>(GetDlgItem(kHeightCombo));
  const int lot = Tvx_GetCfgCmnCount(L"TvxTextHeight/TvxTextHeightLot", 100);
  for (int i = 0; i < lot; ++i) {
    CString key;
    TCHAR height[256] = L"", colour[256] = L"";
    key.Format(L"TvxTextHeight/Par%02d", i);
    Tvx_GetCfgCmnStr(key, height, L"0");
    if (wcscmp(height, L"0") == 0) continue;
    key.Format(L"TvxTextHeight/Col%02d", i);
    Tvx_GetCfgCmnStr(key, colour, L"256");
    int at = heights->AddString(height);
    heights->SetItemData(at, static_cast<DWORD_PTR>(Atr_ColorNumber(colour)));
  }
  heights->SelectString(-1, defaultHeight);
  {
    CRect jr;
    justify->GetWindowRect(&jr);
    for (UINT id : {kColourEdit, kAngleEdit, kColourButton}) {
      CWnd* w = GetDlgItem(id);
      CRect r;
      w->GetWindowRect(&r);
      ScreenToClient(&r);
      w->MoveWindow(r.left, r.top, r.Width(), jr.Height());
    }
  }
  CComboBox* styles = static_cast<CComboBox*>(GetDlgItem(kStyleList));
  for (const T_STYLE& s : m_pFrame->styles) styles->AddString(s.name);
  {
    resbuf rb{};
    if (Tvx_GetVar(L"TEXTSTYLE", &rb) == RTNORM && rb.restype == RTSTR) {
      for (int i = 0; i < styles->GetCount(); ++i) {
        CString name;
        styles->GetLBText(i, name);
        if (name.CompareNoCase(rb.resval.rstring) == 0) {
          styles->SetCurSel(i);
          break;
        }
      }
      acutDelString(rb.resval.rstring);
    }
  }
  m_grid.CreatePopup(1);
  m_rcHeader = m_grid.m_rcHeader;
  CComboBox* dbs = static_cast<CComboBox*>(GetDlgItem(kDbList));
  for (const CString& path : m_pFrame->databases) dbs->AddString(Upper(Tvx_GetFileTitle(path)));

  ATR_ASSIGN* stored = m_pFrame->hasAssign ? &m_pFrame->assign : nullptr;
  SelectDatabase(stored ? stored->dbPosition : 0, 1);
  if (!stored) {
    m_grid.SetCurSel(0);
    m_grid.m_nCurRow = 0;
    m_grid.m_nCurCol = 0;
  } else {
    auto choose = [&](UINT id, const CString& text) {
      CComboBox* box = static_cast<CComboBox*>(GetDlgItem(id));
      int found = -1;
      for (int i = 0; i < box->GetCount() && found < 0; ++i) {
        CString item;
        box->GetLBText(i, item);
        if (item == text) found = i;
      }
      if (found >= 0)
        box->SetCurSel(found);
      else if (id == kHeightCombo)
        box->SetWindowText(text);
    };
    choose(kJustifyList, stored->justifyText);
    choose(kHeightCombo, stored->heightText);
    choose(kStyleList, stored->styleText);
    SetDlgItemText(kColourEdit, stored->colourText);
    SetDlgItemText(kAngleEdit, stored->angleText);
    for (int i = 0; i < 6; ++i)
      if (stored->flags[i]) {
        CheckDlgButton(kFirstOption + static_cast<UINT>(i), BST_CHECKED);
        OnOption(kFirstOption + static_cast<UINT>(i), true);
      }
    if (stored->autoBlock) CheckDlgButton(kReblock, BST_CHECKED);
    if (stored->hasRows) {
      m_grid.ResetContent();
      for (const CString& text : stored->list) {
        int row = m_grid.AddString(Tvx_GetField(text, 0, L'\n'));
        for (int c = 1; c < kGridColumns; ++c) {
          CString cell = Tvx_GetField(text, c, L'\n');
          if (!cell.IsEmpty()) m_grid.SetCellText(cell, row, c);
        }
      }
      m_grid.m_nCurRow = stored->curRow;
      m_grid.m_nCurCol = stored->curCol;
      m_grid.SetCurSel(stored->curRow);
    } else {
      m_grid.SetCurSel(0);
      m_grid.m_nCurRow = 0;
      m_grid.m_nCurCol = 0;
    }
    int k = 1, last = -1;
    for (int r = 0; r < m_grid.GetCount(); ++r)
      if (m_grid.GetCellText(r, 1) == L"----") {
        ++k;
        last = r;
      }
    if (last < 0 || !m_grid.GetCellText(last, 2).IsEmpty()) {
      CString row;
      row.Format(L"＃属性%02d\n----\n", k);
      m_grid.AddString(row);
    }
    for (int r = 0; r < m_grid.GetCount(); ++r) {
      if (m_grid.GetCellText(r, 1) != L"----") m_grid.SetCellFlag(r, 0, 1);
      m_grid.SetCellFlag(r, 1, 1);
    }
    m_grid.SetFocus();
    m_pFrame->hasAssign = false;
    m_pFrame->assign = ATR_ASSIGN();
  }
  m_bInitialising = 0;
  PlaceOnRemembered(this, g_afRect);
  m_grid.PositionScrollBar();
  if (stored) {
    m_nTimer = SetTimer(kFocusTimer, 100, nullptr);
    Sleep(25);
  }
  return FALSE;
}

int CAfDlg::SelectDatabase(int position, int force) {
  if (position < 0) {
    m_nDbPosition = -1;
    return 0;
  }
  if (position == m_nDbPosition && !force) return 1;
  m_nDbPosition = position;
  static_cast<CComboBox*>(GetDlgItem(kDbList))->SetCurSel(position);
  if (position < static_cast<int>(m_pFrame->databases.size())) {
    m_pFrame->dbPath = m_pFrame->databases[static_cast<size_t>(position)];
    m_pFrame->dbName = Upper(Tvx_GetFileTitle(m_pFrame->dbPath));
  }
  m_grid.ResetContent();
  const int items = static_cast<int>(m_pFrame->list1.size());
  if (items == 0) return 0;
  for (int i = 0; i < items; ++i) {
    int row = m_grid.AddString(m_pFrame->list1[static_cast<size_t>(i)]);
    m_grid.SetCellText(i < static_cast<int>(m_pFrame->list2.size()) ? m_pFrame->list2[static_cast<size_t>(i)] : CString(),
                       row, 1);
  }
  const CString& assign = m_pFrame->assignText;
  const int fields = Tvx_CountFields(assign, L',');
  int number = 1;
  for (int f = items + 1; f < fields; ++f) {
    CString tag = Tvx_GetField(assign, f, L',');
    if (tag.IsEmpty()) continue;
    for (const ATR_DT& r : m_pFrame->attributes)
      if (r.tag == tag) {
        CString row;
        row.Format(L"＃属性%02d\n----\n", number++);
        m_grid.AddString(row);
        break;
      }
  }
  if (Tvx_GetFileTitle(Tvx_GetField(assign, 0, L',')).CompareNoCase(m_pFrame->dbName) == 0) {
    FillFromAttributes();
    return 1;
  }
  for (int r = 0; r < items; ++r) FillRowFromAttribute(r, nullptr, 0);
  return 0;
}

void CAfDlg::FillFromAttributes() {
  for (int r = 0; r < m_grid.GetCount(); ++r) FillRowFromAttribute(r, nullptr, 0);
  const CString& assign = m_pFrame->assignText;
  const int fields = Tvx_CountFields(assign, L',');
  for (const ATR_DT& record : m_pFrame->attributes)
    for (int r = 0; r + 1 < fields; ++r)
      if (Tvx_GetField(assign, r + 1, L',').CompareNoCase(record.tag) == 0) {
        if (r < m_grid.GetCount()) FillRowFromAttribute(r, &record, 1);
        break;
      }
}

void CAfDlg::FillRowFromAttribute(int row, const ATR_DT* record, int withNames) {
  if (!withNames)
    for (int c = 2; c < kGridColumns; ++c) m_grid.SetCellText(L"", row, c);
  if (!record) return;
  if (withNames) {
    m_grid.SetCellText(record->tag, row, 2);
    m_grid.SetCellText(record->prompt, row, 3);
    m_grid.SetCellText(record->value, row, 4);
  }
  const int code = record->justify >= 0 && record->justify < 15 ? record->justify : 7;
  m_grid.SetCellText(kAtrJustifyLabels[code], row, 5);
  m_grid.SetCellText(PointText(*record), row, 6);
  m_grid.SetCellText(Number(record->height), row, 7);
  CString colour;
  colour.Format(L"%d", record->colour);
  m_grid.SetCellText(colour, row, 8);
  m_grid.SetCellText(NumberOrEmpty(record->rotation), row, 9);
  m_grid.SetCellText(record->styleName, row, 10);
}

namespace {
// The column each omission option fills and the controls it enables.
struct OptionRow {
  UINT id;
  int column;
  UINT controls[2];
};
const OptionRow kOptions[6] = {{1211, 3, {0, 0}},
                               {1212, 5, {kJustifyList, 0}},
                               {1213, 7, {kHeightCombo, 0}},
                               {1214, 8, {kColourEdit, kColourButton}},
                               {1215, 9, {kAngleEdit, 0}},
                               {1216, 10, {kStyleList, 0}}};
}  // namespace

void CAfDlg::InitColumns() {
  static const int widths[kGridColumns] = {100, 80, 100, 100, 100, 80, 100, 80, 80, 80, 100};
  for (int i = 0; i < kGridColumns; ++i) m_grid.SetColumnWidth(i, widths[i]);
  for (const OptionRow& o : kOptions) {
    const bool on = IsChecked(o.id);
    m_grid.SetColumnVisible(o.column, on ? 0 : 1);
    for (UINT c : o.controls)
      if (c) GetDlgItem(c)->EnableWindow(on);
  }
}

void CAfDlg::OnOption(UINT id, bool) {
  for (const OptionRow& o : kOptions) {
    if (o.id != id) continue;
    const bool on = IsChecked(id);
    m_grid.SetColumnVisible(o.column, on ? 0 : 1);
    for (UINT c : o.controls)
      if (c) GetDlgItem(c)->EnableWindow(on);
  }
  ApplyOptions();
  m_grid.RecalcLayout(TRUE);
  m_rcHeader = m_grid.m_rcHeader;
  Invalidate();
}

void CAfDlg::ApplyOptions() {
  for (const OptionRow& o : kOptions) {
    const bool on = IsChecked(o.id);
    for (UINT c : o.controls)
      if (c) GetDlgItem(c)->EnableWindow(on);
    if (!on) continue;
    for (int r = 0; r < m_grid.GetCount(); ++r) {
      CString value;
      switch (o.id) {
        case 1211:
          value = m_grid.GetCellText(r, 0);
          break;
        case 1214:
        case 1215:
          GetDlgItemText(o.controls[0], value);
          break;
        default: {
          CComboBox* box = static_cast<CComboBox*>(GetDlgItem(o.controls[0]));
          box->GetWindowText(value);
          value = value.Left(254);
          if (value.IsEmpty() && box->GetCurSel() >= 0) box->GetLBText(box->GetCurSel(), value);
        }
      }
      m_grid.SetCellText(value, r, o.column);
    }
  }
  m_grid.SetCurSel(m_grid.m_nCurRow);
  m_grid.Invalidate();
}

void CAfDlg::FillRowDefaults(int row) {
  if (row == -1) row = m_grid.m_nCurRow;
  if (row < 0 || row >= m_grid.GetCount()) return;
  for (const OptionRow& o : kOptions)
    if (IsChecked(o.id)) m_grid.SetCellText(L"", row, o.column);
  for (int c = 2; c < kGridColumns; ++c) {
    if (c == 6 || !m_grid.GetCellText(row, c).IsEmpty()) continue;
    CString value;
    switch (c) {
      case 2:
        value.Format(L"%s%02d", L"DRN_", row + 1);
        break;
      case 3:
        value = m_grid.GetCellText(row, 0);
        break;
      case 4:
        value.Format(L"DRN_VAL%02d", row + 1);
        break;
      case 5:
        value = IsChecked(1212) ? ComboValue(kJustifyList, true) : CString(kAtrJustifyLabels[7]);
        break;
      case 7: {
        if (IsChecked(1213)) GetDlgItemText(kHeightCombo, value);
        if (value.IsEmpty()) {
          TCHAR buf[256] = L"";
          Tvx_GetCfgCmnStr(L"TvxTextHeight/DEFAULT", buf, L"3.15");
          value = buf;
        }
        break;
      }
      case 8: {
        if (IsChecked(1214)) GetDlgItemText(kColourEdit, value);
        if (value.IsEmpty()) {
          value = L"7";
          const CString height = m_grid.GetCellText(row, 7);
          const int lot = Tvx_GetCfgCmnCount(L"TvxTextHeight/TvxTextHeightLot", 100);
          for (int i = 0; i < lot; ++i) {
            CString key;
            TCHAR par[256] = L"";
            key.Format(L"TvxTextHeight/Par%02d", i);
            Tvx_GetCfgCmnStr(key, par, L"*");
            if (height != par) continue;
            TCHAR colour[256] = L"";
            key.Format(L"TvxTextHeight/Col%02d", i);
            Tvx_GetCfgCmnStr(key, colour, L"7");
            value = colour;
            break;
          }
        }
        break;
      }
      case 9:
        if (IsChecked(1215)) GetDlgItemText(kAngleEdit, value);
        break;
      case 10: {
        CComboBox* styles = static_cast<CComboBox*>(GetDlgItem(kStyleList));
        if (IsChecked(1216) && styles->GetCurSel() >= 0) {
          styles->GetLBText(styles->GetCurSel(), value);
        } else {
          resbuf rb{};
          if (Tvx_GetVar(L"TEXTSTYLE", &rb) == RTNORM && rb.restype == RTSTR) {
            value = rb.resval.rstring;
            acutDelString(rb.resval.rstring);
          }
          if (value.IsEmpty() && styles->GetCount() > 0) styles->GetLBText(0, value);
        }
        break;
      }
      default:
        break;
    }
    if (!value.IsEmpty()) m_grid.SetCellText(value, row, c);
  }
}

ATR_ASSIGN* CAfDlg::SaveState() {
  auto* record = new ATR_ASSIGN();
  record->dbPosition = static_cast<CComboBox*>(GetDlgItem(kDbList))->GetCurSel();
  record->justifyText = ComboValue(kJustifyList, true);
  GetDlgItemText(kHeightCombo, record->heightText);
  record->heightText = record->heightText.Left(255);
  record->styleText = ComboValue(kStyleList, true);
  GetDlgItemText(kColourEdit, record->colourText);
  GetDlgItemText(kAngleEdit, record->angleText);
  for (int i = 0; i < 6; ++i) record->flags[i] = IsChecked(kFirstOption + static_cast<UINT>(i)) ? 1 : 0;
  record->autoBlock = IsChecked(kReblock) ? 1 : 0;
  record->hasRows = 1;
  CString assign;
  assign.Format(L"%s.MDB", static_cast<const TCHAR*>(m_pFrame->dbName));
  for (int r = 0; r < m_grid.GetCount(); ++r) {
    CString text;
    m_grid.GetText(r, text);
    record->list.push_back(text);
    assign += L"," + m_grid.GetCellText(r, 2);
  }
  record->count = static_cast<int>(record->list.size());
  record->curRow = m_grid.m_nCurRow;
  record->curCol = m_grid.m_nCurCol;
  m_pFrame->assignText = assign;
  Remember(this, g_afRect);
  return record;
}

void CAfDlg::Closing(int result) {
  ATR_ASSIGN* record = SaveState();
  if (!record) {
    MessageBox(L"ﾀﾞｲｱﾛｸﾞﾃﾞｰﾀの取得に失敗しました.", MessageCaption(), MB_OK);
    return;
  }
  m_pFrame->assign = *record;
  m_pFrame->hasAssign = true;
  delete record;
  m_nResult = result;
  EndDialog(IDCANCEL);
}

BOOL CAfDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (m_bInitialising) return CDialog::OnCommand(wParam, lParam);
  const UINT id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == kDbList) {
    if (code == CBN_SELCHANGE) {
      const int sel = static_cast<CComboBox*>(GetDlgItem(kDbList))->GetCurSel();
      if (sel != m_nDbPosition && sel != -1) SelectDatabase(sel, 1);
    }
    return CDialog::OnCommand(wParam, lParam);
  }
  if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  const int row = m_grid.m_nCurRow;
  const CString tag = m_grid.GetCellText(row, 2);
  switch (id) {
    case 1024:
      if (!tag.IsEmpty()) {
        CString message;
        message.Format(L"既に属性 <%s> が定義されています。\n現在の属性を削除してください。",
                       static_cast<const TCHAR*>(tag));
        MessageBox(message, MessageCaption(), MB_OK);
        return TRUE;
      }
      FillRowDefaults(row);
      Closing(1);
      return TRUE;
    case 1025:
      for (const ATR_DT& r : m_pFrame->attributes)
        if (!tag.IsEmpty() && r.tag == tag) {
          Closing(2);
          return TRUE;
        }
      for (int c = 2; c < kGridColumns; ++c) m_grid.SetCellText(L"", row, c);
      m_grid.SetCurSel(row);
      return TRUE;
    case 1026: {
      CString text;
      if (row >= 0 && row < m_grid.GetCount()) m_grid.GetText(row, text);
      g_afdlgRowText = text;
      g_afdlgRowIndex = row;
      if (tag.IsEmpty()) FillRowDefaults(row);
      Closing(3);
      return TRUE;
    }
    case 1027:
      Closing(4);
      return TRUE;
    case 1028:
      if (m_grid.GetCellText(row, 5).IsEmpty()) m_grid.SetCellText(L"左下", row, 5);
      Closing(5);
      return TRUE;
    case IDOK: {
      ApplyOptions();
      ATR_ASSIGN* record = SaveState();
      if (!record) return TRUE;
      m_pFrame->assign = *record;
      m_pFrame->hasAssign = true;
      delete record;
      m_nResult = 0;
      EndDialog(IDOK);
      return TRUE;
    }
    case IDCANCEL:
      Remember(this, g_afRect);
      m_nResult = -1;
      EndDialog(IDCANCEL);
      return TRUE;
    default:
      if (id >= kFirstOption && id <= kLastOption) {
        OnOption(id, false);
        return TRUE;
      }
      return CDialog::OnCommand(wParam, lParam);
  }
}

LRESULT CAfDlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_GRID_EDIT) return OnEditNotify(wParam, lParam);
  return CDialog::WindowProc(msg, wParam, lParam);
}

LRESULT CAfDlg::OnEditNotify(WPARAM wParam, LPARAM lParam) {
  CPtPopup* popup = m_grid.m_pPopup;
  if (!popup) return 0;
  const int column = static_cast<int>(lParam & 0xFFFF), row = static_cast<int>((lParam >> 16) & 0xFFFF);
  if (wParam == kGridBegin) {
    CRect cell = m_grid.m_rcEdit;
    ClientToScreen(&cell);
    const int type = m_grid.GetColumnType(column);
    const CString text = m_grid.GetCellText(row, column);
    if (type == 0) {
      popup->OpenForText(0, cell, text);
    } else if (type == 1 || type == 2 || type == 4) {
      const UINT source = type == 1 ? kJustifyList : (type == 2 ? kHeightCombo : kStyleList);
      CComboBox* box = static_cast<CComboBox*>(GetDlgItem(source));
      CString items;
      for (int i = 0; i < box->GetCount(); ++i) {
        CString item;
        box->GetLBText(i, item);
        if (i) items += L"\n";
        items += item;
      }
      popup->FillCombo(type == 2, items);
      popup->OpenForText(type == 2 ? 2 : 1, cell, text);
    } else if (type == 3) {
      const int n = _wtoi(text);
      if (text.IsEmpty() || n < 0) return 0;
      resbuf* args = acutBuildList(RTSTR, L"acad_colordlg", RTSHORT, n, 0);
      resbuf* result = nullptr;
      const bool chosen = acedInvoke(args, &result) == RTNORM && result &&
                          (result->restype == RTSHORT || result->restype == RTLONG) &&
                          (result->restype == RTSHORT ? result->resval.rint : result->resval.rlong) != 9999;
      if (chosen) {
        popup->m_nResult = 1;
        popup->m_strValue.Format(L"%d", result->restype == RTSHORT ? static_cast<int>(result->resval.rint)
                                                                    : static_cast<int>(result->resval.rlong));
      } else {
        popup->m_nResult = 0;
        popup->m_strValue.Empty();
      }
      if (result) acutRelRb(result);
      acutRelRb(args);
      return OnEditNotify(chosen ? kGridCommit : kGridCancel, lParam);
    }
    return 0;
  }
  if (wParam == kGridCommit) {
    CString value = Trimmed(popup->m_strValue);
    bool refused = false;
    if (column == 0 && value.Left(1) != L"＃") value = L"＃" + value;
    if (column == 0 || column == 2) {
      for (int r = 0; r < m_grid.GetCount() && !refused; ++r)
        if (r != row && m_grid.GetCellText(r, column).CompareNoCase(value) == 0) refused = true;
      if (refused) {
        CString message;
        message.Format(L"同じ%s名は指定できません.", column == 0 ? L"項目" : L"属性");
        CWnd* frame = acedGetAcadFrame();
        ::MessageBoxW(frame ? frame->GetSafeHwnd() : nullptr, message, MessageCaption(), MB_OK);
      } else {
        value.MakeUpper();
      }
    }
    if (!refused) {
      m_grid.SetCellText(value, row, column);
      m_grid.SetCurSel(row);
      m_grid.Invalidate();
    }
  }
  if (wParam == kGridCommit || wParam == kGridCancel) {
    popup->Hide(0);
    m_grid.m_nEditMode = 0;
    m_grid.SetFocus();
  }
  return 0;
}

void CAfDlg::LayoutControls() {
  CRect client;
  GetClientRect(&client);
  CRect first;
  GetDlgItem(1024)->GetWindowRect(&first);
  ScreenToClient(&first);
  const int margin = first.left;
  int top = client.bottom;
  for (UINT id : {1024u, 1025u, 1026u, 1027u, 1028u, static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL)}) {
    CWnd* b = GetDlgItem(id);
    CRect r;
    b->GetWindowRect(&r);
    ScreenToClient(&r);
    b->SetWindowPos(nullptr, r.left, client.bottom - margin - r.Height(), 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    top = client.bottom - margin - r.Height();
  }
  CRect cancel;
  GetDlgItem(IDCANCEL)->GetWindowRect(&cancel);
  ScreenToClient(&cancel);
  CRect list;
  m_grid.GetWindowRect(&list);
  ScreenToClient(&list);
  const int width = std::max(client.Width() - margin, cancel.right - list.left);
  const int bar = GetSystemMetrics(SM_CYHSCROLL);
  m_grid.SetWindowPos(nullptr, 0, 0, width, std::max(0, top - bar - margin - list.top), SWP_NOMOVE | SWP_NOZORDER);
  m_grid.PositionScrollBar();
  m_grid.RecalcLayout(TRUE);
  m_rcHeader = m_grid.m_rcHeader;
  m_grid.Invalidate();
  Invalidate();
}

void CAfDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  if (m_bInitialising || !m_grid.m_hWnd || !m_grid.IsWindowVisible()) return;
  LayoutControls();
}

void CAfDlg::OnGetMinMaxInfo(MINMAXINFO* mmi) {
  CDialog::OnGetMinMaxInfo(mmi);
  if (m_bInitialising || g_afdlgMinTrack.cx == 0) return;
  mmi->ptMinTrackSize.x = g_afdlgMinTrack.cx;
  mmi->ptMinTrackSize.y = g_afdlgMinTrack.cy;
  if (g_afdlgMinTrack.cy < 100) mmi->ptMaxTrackSize.y = g_afdlgMinTrack.cy;
}

void CAfDlg::OnPaint() {
  CPaintDC dc(this);
  if (m_grid.m_hWnd && m_grid.IsWindowVisible()) m_grid.DrawHeader(&dc, &m_font);
}

void CAfDlg::OnTimer(UINT_PTR id) {
  if (id != kFocusTimer) {
    CDialog::OnTimer(id);
    return;
  }
  m_grid.SetFocus();
  KillTimer(kFocusTimer);
  m_nTimer = 0;
}

void CAfDlg::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  if (!bar || bar->GetDlgCtrlID() != static_cast<int>(kScrollBar)) {
    CDialog::OnHScroll(code, pos, bar);
    return;
  }
  int p = m_grid.m_nScrollPos;
  switch (code) {
    case SB_LINELEFT: p -= 1; break;
    case SB_LINERIGHT: p += 1; break;
    case SB_PAGELEFT: p -= 5; break;
    case SB_PAGERIGHT: p += 5; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: p = static_cast<int>(pos); break;
    default: break;
  }
  const int most = m_grid.m_nScrollMax - m_grid.m_nScrollPage + 1;
  if (p > most) p = most;
  if (p < 0) p = 0;
  if (p == m_grid.m_nScrollPos) return;
  m_grid.m_nScrollPos = p;
  bar->SetScrollPos(p);
  InvalidateRect(&m_rcHeader, FALSE);
  m_grid.Invalidate();
}

void CAfDlg::OnDrawItem(int id, LPDRAWITEMSTRUCT dis) {
  if (id < 1024 || id > 1028 || dis->CtlType != ODT_BUTTON) {
    CDialog::OnDrawItem(id, dis);
    return;
  }
  CDC* dc = CDC::FromHandle(dis->hDC);
  CRect face = dis->rcItem;
  const bool pushed = (dis->itemState & ODS_SELECTED) != 0, disabled = (dis->itemState & ODS_DISABLED) != 0;
  dc->DrawFrameControl(&face, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0) | (disabled ? DFCS_INACTIVE : 0));
  const CString& caption = m_strCaptions[id - 1024];
  CFont* old = dc->SelectObject(CFont::FromHandle(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))));
  const CSize size = dc->GetTextExtent(caption);
  const int push = pushed ? 1 : 0;
  const int left = (face.Width() - size.cx - 22) / 2 + 24;
  CRect text(left + push, face.top + push, face.right + push, face.bottom + push);
  dc->SetBkMode(TRANSPARENT);
  dc->DrawText(caption, &text, DT_SINGLELINE | DT_VCENTER);
  dc->SelectObject(old);
  if (HICON icon = m_hIcons[id - 1024]) {
    CPoint at(left - 24 + push, (face.Height() - 16) / 2 + push);
    if (disabled)
      dc->DrawState(at, CSize(32, 32), icon, DST_ICON | DSS_DISABLED);
    else
      dc->DrawIcon(at, icon);
  }
  if ((dis->itemState & ODS_FOCUS) && !pushed) {
    CRect focus = face;
    focus.DeflateRect(3, 3);
    dc->DrawFocusRect(&focus);
  }
}

void CAfDlg::OnNcDestroy() {
  ReleaseIcon(m_hSmallIcon);
  for (HICON& icon : m_hIcons) ReleaseIcon(icon);
  CDialog::OnNcDestroy();
}

int Drn_ReadInputEvent(int* type, resbuf* result) {
  if (CWnd* frame = acedGetAcadFrame()) frame->SetFocus();
  return acedGrRead(15, type, result);
}
