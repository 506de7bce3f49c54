#include "plot_paperdlg.h"

#include "db/plotvalidator.h"
#include "plot_dlg.h"
#include "plot_format.h"
#include "plot_module.h"
#include "tvx_bind.h"
#include "tvx_layout.h"
#include "tvx_statics.h"

TvxDlgTemplate Tvx_PaperDialogTemplate() {
  TvxDlgTemplate d;
  d.id = CDlgPaper::IDD;
  d.caption = L"用紙の割り当て";
  d.cx = 219;
  d.cy = 162;
  d.font = L"ＭＳ Ｐゴシック";
  d.pointSize = 9;
  d.items = {
      {1041, L"Static", L"用紙情報を取得しています. お待ちください . . .", SS_LEFT, 7, 7, 205, 9},
      {1011, L"ListBox", L"",
       LBS_NOTIFY | LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT | LBS_DISABLENOSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP,
       7, 19, 205, 114},
      {1042, L"Static", L"(  0件)", SS_LEFT, 7, 141, 50, 9},
      {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 60, 139, 46, 16},
      {IDCANCEL, L"Button", L"ｷｬﾝｾﾙ", BS_PUSHBUTTON | WS_TABSTOP, 110, 139, 46, 16},
      {1021, L"Button", L"用紙ｻｲｽﾞ表示", BS_PUSHBUTTON | WS_TABSTOP, 160, 139, 52, 16},
  };
  return d;
}

CDlgPaper::CDlgPaper(const CString& device, const CString& label, CMyPlot* plot)
    : CDialog(IDD, plot), m_pPlot(plot), m_strDevice(device), m_strLabel(label) {}

CDlgPaper::~CDlgPaper() = default;

BOOL CDlgPaper::OnInitDialog() {
  CDialog::OnInitDialog();
  m_dlgFont.Attach(Tvx_PlotInstance(), GetSafeHwnd(), IDD, g_tvxDpi.Scale(96));
  auto* list = static_cast<CListBox*>(GetDlgItem(1011));
  list->ResetContent();
  int stop = 140;
  list->SetTabStops(1, &stop);
  auto* cache = static_cast<CListBox*>(m_pPlot->GetDlgItem(1012));
  if (m_pPlot->m_nCacheDevice == m_pPlot->m_nCurDevice && cache && cache->GetCount() > 0) {
    m_nCount = static_cast<int>(m_pPlot->m_mediaCache.GetSize());
    for (int i = 0; i < m_nCount && i < cache->GetCount(); ++i) {
      CString line;
      cache->GetText(i, line);
      list->AddString(line);
    }
  } else {
    Relist(0);
  }
  ShowCount(m_nCount);
  m_bInit = 0;
  return TRUE;
}

void CDlgPaper::Relist(int withSizes) {
  m_pPlot->m_mediaCache.RemoveAll();
  EnableButtons(0);
  m_pPlot->m_nCacheDevice = m_pPlot->m_nCurDevice;
  m_nCount = m_pPlot->ListDeviceMedia(this, withSizes);
  EnableButtons(1);
}

void CDlgPaper::ShowCount(int count) {
  if (count > 0) {
    CString prompt, number;
    prompt.Format(L"%s用紙ｻｲｽﾞ [ %s ] に対応する用紙名を選択 :",
                  static_cast<const TCHAR*>(thunk_getTvxShortProductName()), static_cast<const TCHAR*>(m_strLabel));
    number.Format(L"( %d 件)", count);
    SetDlgItemText(1041, prompt);
    SetDlgItemText(1042, number);
  } else {
    SetDlgItemText(1041, L"用紙情報の取得に失敗しました.");
    auto* list = static_cast<CListBox*>(GetDlgItem(1011));
    if (list->GetCount() == 0) list->AddString(L"---");
  }
}

void CDlgPaper::EnableButtons(int enable) {
  GetDlgItem(IDOK)->EnableWindow(enable != 0);
  GetDlgItem(IDCANCEL)->EnableWindow(enable != 0);
}

void CDlgPaper::SaveListToParent() {
  auto* cache = static_cast<CListBox*>(m_pPlot->GetDlgItem(1012));
  auto* list = static_cast<CListBox*>(GetDlgItem(1011));
  if (!cache || !list) return;
  cache->ResetContent();
  for (int i = 0; i < list->GetCount(); ++i) {
    CString line;
    list->GetText(i, line);
    cache->AddString(line);
  }
}

BOOL CDlgPaper::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (m_bInit) return CDialog::OnCommand(wParam, lParam);
  int id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == 1011) {
    auto* list = static_cast<CListBox*>(GetDlgItem(1011));
    int sel = list->GetCurSel();
    if (code == LBN_DBLCLK && m_nCount > 0 && sel >= 0 && sel < m_nCount) PostMessage(WM_COMMAND, IDOK);
    return TRUE;
  }
  if (id == 1021) {
    if (MessageBox(L"用紙ｻｲｽﾞの取得には,多少時間がかかります。\nよろしいですか？", Tvx_GetProductNameYear(), MB_YESNO) ==
        IDYES) {
      Relist(1);
      ShowCount(m_nCount);
    }
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CDlgPaper::OnOK() {
  SaveListToParent();
  if (m_nCount <= 0) return;
  int sel = static_cast<CListBox*>(GetDlgItem(1011))->GetCurSel();
  if (sel < 0 || sel >= m_pPlot->m_mediaCache.GetSize()) return;
  m_nChosen = sel;
  m_strMedia = m_pPlot->m_mediaCache[sel].media;
  m_strMediaLabel = m_pPlot->m_mediaCache[sel].label;
  EndDialog(IDOK);
}

void CDlgPaper::OnCancel() {
  m_nChosen = -1;
  SaveListToParent();
  EndDialog(IDCANCEL);
}

int CMyPlot::ListDeviceMedia(CDlgPaper* dlg, int withSizes) {
  AcDbLayout* layout = nullptr;
  PlotDevice* dev = CurrentDevice();
  if (!dev || Tvx_OpenCurrentLayout(layout, AcDb::kForWrite) != 0) return -1;
  if (Tvx_SetLayoutDevice(layout, dev->name) != 0) {
    layout->close();
    return -1;
  }
  AcDbPlotSettingsValidator* v = tvx_plot_settings_validator();
  v->refreshLists(layout);
  auto* list = static_cast<CListBox*>(dlg->GetDlgItem(1011));
  list->ResetContent();
  dlg->SetDlgItemText(1041, L"用紙情報を取得しています. お待ちください . . .");
  AcArray<const ACHAR*> names;
  if (v->canonicalMediaNameList(layout, names) == Acad::eOk) {
    std::vector<CString> media;
    for (int i = 0; i < names.length(); ++i) media.push_back(names[i]);
    for (std::size_t i = 0; i < media.size(); ++i) {
      paper rec;
      rec.media = media[i];
      const ACHAR* locale = nullptr;
      if (v->getLocaleMediaName(layout, media[i], locale) == Acad::eOk && locale) rec.label = locale;
      CString line;
      line.Format(L"%03d : %s", static_cast<int>(i) + 1, static_cast<const TCHAR*>(rec.label));
      if (withSizes) {
        double w = 0, h = 0;
        v->setCanonicalMediaName(layout, media[i]);
        layout->getPlotPaperSize(w, h);
        rec.width = static_cast<int>(w * 100);
        rec.height = static_cast<int>(h * 100);
        CString a, b;
        Tvx_FormatDecimal(rec.width / 100.0, a, 1, 1);
        Tvx_FormatDecimal(rec.height / 100.0, b, 1, 1);
        line += L"\t(" + a + L" x " + b + L")";
      }
      m_mediaCache.Add(rec);
      list->AddString(line);
    }
  }
  layout->close();
  int count = list->GetCount();
  dlg->ShowCount(count);
  return count;
}
