// PELMAR's menu dialog.
#include "pmr_menu.h"

namespace {

// Builds the menu dialog in memory, registers it when its template number is not found for the
// module, and turns a button press into a choice number. The constructor sees to the registration,
// so the template is there before DoModal runs. OnCommand stores the choice before it ends the
// dialog, and the caller reads it afterwards.
constexpr UINT kFirstChoice = 1021;
constexpr UINT kLastChoice = 1026;

TvxDlgTemplate MenuTemplate() {
  TvxDlgTemplate d;
  d.id = CPmrDlg::IDD;
  d.caption = L"PELMAR2 - メインメニュー";
  d.cx = 130;
  d.cy = 150;
  d.font = L"ＭＳ Ｐゴシック";
  d.pointSize = 9;
  const DWORD button = BS_PUSHBUTTON | WS_TABSTOP;
  d.items = {
      {1021, L"Button", L"1. 図形定義", button, 15, 8, 100, 16},
      {1022, L"Button", L"2. 配置ﾃｽﾄ", button, 15, 27, 100, 16},
      {1023, L"Button", L"3. 図形配置", button, 15, 46, 100, 16},
      {1024, L"Button", L"4. ﾃｰﾌﾞﾙ編集", button, 15, 65, 100, 16},
      {1025, L"Button", L"5. ﾌｧｲﾙ編集 ", button, 15, 84, 100, 16},
      {1026, L"Button", L"6. ﾕｰﾃｨﾘﾃｨ  ", button, 15, 103, 100, 16},
      {IDCANCEL, L"Button", L"終　了", button, 15, 127, 100, 16},
  };
  return d;
}

HINSTANCE ModuleInstance() {
  return GetModuleHandleW(L"Pmr2win.arx");
}

}  // namespace

void Pmr_EnsureTemplate() {
  HINSTANCE inst = ModuleInstance();
  if (tvx_find_dialog(inst, CPmrDlg::IDD)) return;
  tvx_register_dialog(inst ? tvx_module_file_name(inst) : std::wstring(), MenuTemplate());
}

CPmrDlg::CPmrDlg(CWnd* parent) : CDialog(IDD, parent) {
  Pmr_EnsureTemplate();
}

CPmrDlg::~CPmrDlg() = default;

BOOL CPmrDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // A click on a button arrives with a high word of zero; other notifications carry a code there
  // and go to the base class.
  if (!m_bBusy && HIWORD(wParam) == 0) {
    UINT id = LOWORD(wParam);
    if (id == IDCANCEL) {
      m_nChoice = 0;
      EndDialog(IDCANCEL);
      return TRUE;
    }
    if (id >= kFirstChoice && id <= kLastChoice) {
      // The ids run on from 1021, so button 1023 gives choice 3.
      m_nChoice = static_cast<int>(id) - 1020;
      EndDialog(IDOK);
      return TRUE;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CPmrDlg::OnInitDialog() {
  BOOL rc = CDialog::OnInitDialog();
  m_bBusy = false;
  return rc;
}
