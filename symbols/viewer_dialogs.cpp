/*
 * Builds the viewer's two small dialogs from templates made in memory instead of resource scripts.
 * Each constructor registers the templates before DoModal can look them up, and registration skips
 * an id that is already known. The settings dialog tracks its value on every click, while the
 * rename dialog moves its names through MFC data exchange.
 */
#include "viewer_dialogs.h"

namespace {

HINSTANCE ModuleInstance() {
  return GetModuleHandleW(L"TvxFunc6.arx");
}

void RegisterOnce(const TvxDlgTemplate& t) {
  // Without a loaded module of that name the handle is null, and the template is filed under an
  // empty module name.
  HINSTANCE inst = ModuleInstance();
  if (!tvx_find_dialog(inst, t.id)) tvx_register_dialog(inst ? tvx_module_file_name(inst) : L"", t);
}

TvxDlgTemplate SettingTemplate() {
  TvxDlgTemplate t;
  t.id = CSettingDlg::IDD;
  t.caption = L"- Block Viewerの設定 -";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  t.cx = 150;
  t.cy = 110;
  t.items.push_back({0xFFFF, L"Button", L"ダブルクリック選択時の実行", BS_GROUPBOX, 7, 7, 136, 70});
  const wchar_t* texts[4] = {L"何もしない", L"ブロック編集", L"ブロック挿入", L"分解挿入"};
  // The buttons sit 14 units apart, at y = 20, 34, 48 and 62; the last ends at 72, inside the
  // group box that ends at 77. WS_GROUP on the first one alone makes the four a single group.
  for (int i = 0; i < 4; ++i)
    t.items.push_back({CSettingDlg::kFirstRadio + i, L"Button", texts[i],
                       static_cast<DWORD>(BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP | WS_TABSTOP : 0)), 16,
                       20 + 14 * i, 110, 10});
  t.items.push_back({IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 25, 86, 50, 14});
  t.items.push_back({IDCANCEL, L"Button", L"キャンセル", BS_PUSHBUTTON | WS_TABSTOP, 80, 86, 50, 14});
  return t;
}

TvxDlgTemplate RenameTemplate() {
  TvxDlgTemplate t;
  t.id = CRenameDialog::IDD;
  t.caption = L"- ブロック名変更 -";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  t.cx = 200;
  t.cy = 72;
  t.items.push_back({0xFFFF, L"Static", L"現在の名前：", 0, 7, 9, 50, 8});
  t.items.push_back({1239, L"Edit", L"", ES_AUTOHSCROLL | ES_READONLY | WS_BORDER, 60, 7, 133, 12});
  t.items.push_back({0xFFFF, L"Static", L"新しい名前：", 0, 7, 27, 50, 8});
  t.items.push_back({1240, L"Edit", L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 60, 25, 133, 12});
  t.items.push_back({IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 88, 50, 50, 14});
  t.items.push_back({IDCANCEL, L"Button", L"キャンセル", BS_PUSHBUTTON | WS_TABSTOP, 143, 50, 50, 14});
  return t;
}

}  // namespace

void Tvx_RegisterViewerTemplates() {
  RegisterOnce(SettingTemplate());
  RegisterOnce(RenameTemplate());
}

CSettingDlg::CSettingDlg(CWnd* parent) : CDialog(IDD, parent) {
  Tvx_RegisterViewerTemplates();
}

BOOL CSettingDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_font.Attach(ModuleInstance(), m_hWnd, IDD, tvx_screen_dpi());
  // A stored value outside the four shows no button checked.
  if (m_value >= 0 && m_value <= 3)
    CheckRadioButton(kFirstRadio, kFirstRadio + 3, static_cast<int>(kFirstRadio) + m_value);
  return TRUE;
}

// The value follows the click at once: id 1261 gives 1261 - 1259 = 2. It therefore changes even if
// the user cancels afterwards, so a caller must check the result of DoModal before using GetValue.
BOOL CSettingDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED && id >= kFirstRadio && id <= kFirstRadio + 3)
    m_value = static_cast<int>(id - kFirstRadio);
  return CDialog::OnCommand(wParam, lParam);
}

CRenameDialog::CRenameDialog(CWnd* parent) : CDialog(IDD, parent) {
  Tvx_RegisterViewerTemplates();
}

BOOL CRenameDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  m_font.Attach(ModuleInstance(), m_hWnd, IDD, tvx_screen_dpi());
  return TRUE;
}

// Runs towards the controls from CDialog::OnInitDialog and back from CDialog::OnOK. Set
// m_currentName before DoModal, and read m_newName only after IDOK.
void CRenameDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, 1239, m_currentName);
  DDX_Text(dx, 1240, m_newName);
}
