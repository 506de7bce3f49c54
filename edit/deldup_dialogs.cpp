// The duplicate-removal dialogs: options (139) and results (140).
#include "cmd_deldup.h"
#include "tvx_bind.h"
#include "tvx_dpi.h"
#include "tvx_statics.h"

namespace {

// Option n's check box.
constexpr UINT kOptionBoxes[kDupOptionCount] = {1000, 1001, 1002, 1003, 1004, 1015, 1006, 1007};
constexpr UINT kResultText = 1050;
constexpr DWORD kCheckBox = BS_AUTOCHECKBOX | WS_TABSTOP;

// The check box ids have to match kOptionBoxes, since DoDataExchange looks each of them up. Box
// 1004 is disabled, so the user cannot change its option here.
TvxDlgTemplate OptionsTemplate() {
  TvxDlgTemplate d;
  d.id = CDDupDlg::IDD;
  d.caption = L"重複除去";
  d.cx = 127;
  d.cy = 162;
  d.font = L"ＭＳ Ｐゴシック";
  d.pointSize = 9;
  // The group boxes share the id -1 because no code addresses them.
  const UINT none = static_cast<UINT>(-1);
  d.items = {
      {none, L"Button", L"完全一致", BS_GROUPBOX, 7, 7, 113, 30},
      {1000, L"Button", L"線分", kCheckBox, 14, 19, 32, 10},
      {1001, L"Button", L"円", kCheckBox, 48, 19, 28, 10},
      {1002, L"Button", L"円弧", kCheckBox, 80, 19, 34, 10},
      {none, L"Button", L"部分一致", BS_GROUPBOX, 7, 43, 113, 56},
      {1003, L"Button", L"線分", kCheckBox, 14, 55, 32, 10},
      {1004, L"Button", L"円", kCheckBox | WS_DISABLED, 48, 55, 28, 10, 0, true},
      {1015, L"Button", L"円弧", kCheckBox, 80, 55, 34, 10},
      {1006, L"Button", L"重複図形を一本化\n（※同一属性のみ）", kCheckBox | BS_MULTILINE, 14, 71, 100, 22},
      {none, L"Button", L"確認", BS_GROUPBOX, 7, 105, 113, 28},
      {1007, L"Button", L"実行結果を表示", kCheckBox, 14, 117, 100, 10},
      {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 12, 141, 48, 14},
      {IDCANCEL, L"Button", L"ｷｬﾝｾﾙ", BS_PUSHBUTTON | WS_TABSTOP, 67, 141, 48, 14},
  };
  return d;
}

// The text control starts empty and is filled by CDDResDlg::OnInitDialog through kResultText.
TvxDlgTemplate ResultsTemplate() {
  TvxDlgTemplate d;
  d.id = CDDResDlg::IDD;
  d.caption = L"重複除去ｺﾏﾝﾄﾞ";
  d.cx = 174;
  d.cy = 132;
  d.font = L"ＭＳ Ｐゴシック";
  d.pointSize = 9;
  d.items = {
      {kResultText, L"Static", L"", SS_LEFT, 5, 5, 165, 95},
      {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 62, 109, 50, 14},
  };
  return d;
}

}  // namespace

// Adds no reference to the module, so the handle must not be freed. It is null when no module of
// this name is loaded.
HINSTANCE Tvx_EditInstance() {
  return GetModuleHandleW(L"TvxFunc3.arx");
}

// The host links a module's dialogs into it; here they are registered for the module's instance.
void Tvx_EnsureDelDupTemplates() {
  HINSTANCE inst = Tvx_EditInstance();
  std::wstring module = inst ? tvx_module_file_name(inst) : std::wstring();
  // The lookup comes first, so calls after the first registration add nothing. Both dialog
  // constructors rely on this.
  if (!tvx_find_dialog(inst, CDDupDlg::IDD)) tvx_register_dialog(module, OptionsTemplate());
  if (!tvx_find_dialog(inst, CDDResDlg::IDD)) tvx_register_dialog(module, ResultsTemplate());
}

CDDupDlg::CDDupDlg(CWnd* parent) : CDialog(IDD, parent) {
  // The base constructor merely stores the template id. Registering in the body is early enough,
  // because the template is read when the window is created.
  Tvx_EnsureDelDupTemplates();
}

BOOL CDDupDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Has to follow the base call and needs the created window, whose handle it takes.
  m_dlgFont.Attach(Tvx_EditInstance(), m_hWnd, IDD, g_tvxDpi.Scale(96));
  SetWindowText(thunk_getTvxProductName() + L" - 重複除去");
  return TRUE;
}

void CDDupDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  // The array position links an option to its box: option 5 is box 1015, not 1005. The same call
  // loads the boxes and reads them back, depending on the direction of dx.
  for (int i = 0; i < kDupOptionCount; ++i) DDX_Check(dx, kOptionBoxes[i], m_options[i]);
}

// Keeps its own copy of the text, since the control that shows it does not exist until
// OnInitDialog.
CDDResDlg::CDDResDlg(CWnd* parent, const CString& text) : CDialog(IDD, parent), m_text(text) {
  Tvx_EnsureDelDupTemplates();
}

BOOL CDDResDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_dlgFont.Attach(Tvx_EditInstance(), m_hWnd, IDD, g_tvxDpi.Scale(96));
  SetDlgItemText(kResultText, m_text);
  return TRUE;
}
