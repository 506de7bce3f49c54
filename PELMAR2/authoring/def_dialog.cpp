// The step menu's dialog.
#include "def_dialog.h"

namespace {

TvxDlgTemplate StepTemplate() {
  TvxDlgTemplate d;
  d.id = CPmr40Dlg::IDD;
  d.caption = L"PELMAR2 - 図形定義";
  d.cx = 130;
  d.cy = 226;
  d.font = L"ＭＳ Ｐゴシック";
  d.pointSize = 9;
  const DWORD button = BS_PUSHBUTTON | WS_TABSTOP;
  d.items = {
      {1021, L"Button", L"1. 変数の定義", button, 15, 8, 100, 16},
      {1022, L"Button", L"2. 点の定義　", button, 15, 27, 100, 16},
      {1023, L"Button", L"3. 要素の定義", button, 15, 46, 100, 16},
      {1024, L"Button", L"4. 挿入基点の指定", button, 15, 65, 100, 16},
      {1025, L"Button", L"5. 図形一括定義　", button, 15, 84, 100, 16},
      {1026, L"Button", L"6. 下書き線　　　", button, 15, 103, 100, 16},
      {1027, L"Button", L"7. 下書き線削除　", button, 15, 122, 100, 16},
      {1028, L"Button", L"8. 定義情報の参照", button, 15, 141, 100, 16},
      {1029, L"Button", L"9. 定義の完了", button, 15, 160, 100, 16},
      {IDCANCEL, L"Button", L"定義の中止", button, 15, 199, 100, 16},
  };
  return d;
}

// Registers the template only when the lookup under the module handle finds none, since the
// constructor comes through here again for each showing of the menu. If Crendal.arx is not loaded,
// the handle is null and the module name is left empty.
void EnsureTemplate() {
  HINSTANCE inst = GetModuleHandleW(L"Crendal.arx");
  if (tvx_find_dialog(inst, CPmr40Dlg::IDD)) return;
  tvx_register_dialog(inst ? tvx_module_file_name(inst) : std::wstring(), StepTemplate());
}

}  // namespace

// Choices 1 to 6 keep their number and 7 to 9 move up by one, since no button gives code 7: choice
// 7 becomes 8 and choice 9 becomes 10, the finish code.
int Def_StepCode(int choice) {
  static const int kCodes[9] = {1, 2, 3, 4, 5, 6, 8, 9, 10};
  return choice >= 1 && choice <= 9 ? kCodes[choice - 1] : 0;
}

CPmr40Dlg::CPmr40Dlg(CWnd* parent) : CDialog(IDD, parent), m_pParent(parent) {
  EnsureTemplate();
}

CPmr40Dlg::~CPmr40Dlg() = default;

BOOL CPmr40Dlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  // A button click arrives with a zero high word. Other notifications, and commands that come
  // before OnInitDialog has run, go to the base class.
  if (!m_nLocked && HIWORD(wParam) == 0) {
    UINT id = LOWORD(wParam);
    if (id == IDCANCEL) {
      m_nChoice = 0;
      EndDialog(IDCANCEL);
      return TRUE;
    }
    if (id >= 1021 && id <= 1029) {
      // Button 1021 gives choice 1 and 1029 gives 9. The caller reads the choice after DoModal
      // returns.
      m_nChoice = static_cast<int>(id) - 1020;
      EndDialog(IDOK);
      return TRUE;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CPmr40Dlg::OnInitDialog() {
  BOOL rc = CDialog::OnInitDialog();
  m_nLocked = 0;
  return rc;
}
