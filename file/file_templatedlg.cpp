// The template description dialog of the save command.
#include "file_templatedlg.h"

#include "file_module.h"
#include "win/outside.h"

namespace {

constexpr UINT kHelpButton = 192, kDescription = 193, kMeasurement = 194;

TvxDlgTemplate Template() {
  TvxDlgTemplate d;
  d.id = CTemplateDlg::IDD;
  d.caption = L"テンプレートの説明";
  d.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  d.exStyle = WS_EX_CONTEXTHELP;
  d.x = 65;
  d.y = 100;
  d.cx = 217;
  d.cy = 111;
  d.font = L"MS UI Gothic";
  d.pointSize = 9;
  const UINT none = static_cast<UINT>(-1);
  d.items = {
      {none, L"Button", L"説明", BS_GROUPBOX, 3, 7, 153, 72},
      {kDescription, L"Edit", L"", ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_TABSTOP, 11, 16, 141, 55,
       WS_EX_CLIENTEDGE},
      {none, L"Static", L"計測単位", 0, 9, 82, 70, 8},
      {kMeasurement, L"ComboBox", L"", CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP, 5, 93, 153, 35},
      {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 162, 9, 50, 14},
      {IDCANCEL, L"Button", L"キャンセル", BS_PUSHBUTTON | WS_TABSTOP, 162, 28, 50, 14},
      {kHelpButton, L"Button", L"ヘルプ", BS_PUSHBUTTON | WS_TABSTOP, 162, 47, 50, 14},
  };
  return d;
}

}  // namespace

BEGIN_MESSAGE_MAP(CTemplateDlg, CDialog)
ON_BN_CLICKED(kHelpButton, &CTemplateDlg::OnHelpButton)
END_MESSAGE_MAP()

CTemplateDlg::CTemplateDlg(int measurement, const TCHAR* description, CWnd* parent)
    : CDialog(IDD, parent), m_nMeasurement(measurement), m_strDescription(description ? description : L""),
      m_pParent(parent) {
  Tvx_FileEnsureDialog(Template());
}

BOOL CTemplateDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  auto* list = static_cast<CComboBox*>(GetDlgItem(kMeasurement));
  // Sorted, so placed by their index rather than appended.
  list->InsertString(0, L"フィート/インチ");
  list->InsertString(1, L"メートル");
  list->SetCurSel(m_nMeasurement);
  SetDlgItemText(kDescription, m_strDescription);
  return TRUE;
}

void CTemplateDlg::OnOK() {
  m_nMeasurement = static_cast<CComboBox*>(GetDlgItem(kMeasurement))->GetCurSel();
  GetDlgItemText(kDescription, m_strDescription);
  CDialog::OnOK();
}

void CTemplateDlg::OnHelpButton() {
  TCHAR found[MAX_PATH] = {};
  if (acedFindFile(L"acad_acr.chm", found) != RTNORM) return;
  CString topic;
  topic.Format(L"ms-its:%s::/ACR.s.004.template_description_dialog.htm", found);
  HtmlHelpW(::GetDesktopWindow(), topic, HH_DISPLAY_TOPIC, 0);
}

LRESULT CTemplateDlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_HELP) return OnHelpInfo(reinterpret_cast<HELPINFO*>(lParam));
  return CDialog::WindowProc(msg, wParam, lParam);
}

BOOL CTemplateDlg::OnHelpInfo(HELPINFO* info) {
  const int id = info ? info->iCtrlId : 0;
  CString text;
  // Ids below 10 are the standard buttons, which have no strings of their own.
  if (id >= 10) text.LoadString(static_cast<UINT>(id));
  HH_POPUP popup{};
  popup.cbStruct = sizeof popup;
  popup.hinst = AfxGetResourceHandle();
  popup.idString = 0;
  popup.pszText = text;
  GetCursorPos(&popup.pt);
  popup.clrForeground = popup.clrBackground = static_cast<COLORREF>(-1);  // the viewer's own colours
  popup.rcMargins = RECT{-1, -1, -1, -1};
  HWND owner = m_pParent ? m_pParent->GetSafeHwnd() : nullptr;
  return HtmlHelpW(owner, nullptr, HH_DISPLAY_TEXT_POPUP, reinterpret_cast<DWORD_PTR>(&popup)) != nullptr;
}
