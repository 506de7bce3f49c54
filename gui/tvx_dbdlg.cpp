// Dialog 514: the behaviour settings.
#include "tvx_dbdlg.h"

#include <set>

#include "gui_app.h"
#include "toolbox_reg.h"
#include "tvx_bind.h"

namespace {

constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP;

TvxDlgTemplate DbTemplate() {
  TvxDlgTemplate t;
  t.id = CTvxDbDlg::IDD;
  t.font = L"ＭＳ Ｐゴシック";
  t.cx = 210;
  t.cy = 170;
  // The three radio buttons must stay in sequence, with WS_GROUP on 1013 and on the push button
  // after them: DDX_Radio walks the group from 1013 to the next WS_GROUP control.
  t.items = {
      {1006, L"Button", L"タブメニューの強調表示を行う", kCheck, 10, 8, 190, 12},
      {1007, L"Button", L"タブメニューのフローティングを許可", kCheck, 10, 22, 190, 12},
      {1008, L"Button", L"コマンドタブ出現時に見出し切替 OFF", kCheck, 10, 36, 190, 12},
      {1009, L"Button", L"パレットが乱れる（256色モード時）", kCheck, 10, 50, 190, 12},
      {1010, L"Button", L"ＭＦＣ／ＡＰＩ内部設定（※変更不可）", kCheck | WS_DISABLED, 10, 64, 190, 12},
      {1011, L"Button", L"コマンドタブの文字や項目がはみ出る", kCheck, 10, 78, 190, 12},
      {1013, L"Button", L"標　準", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 10, 98, 60, 12},
      {1014, L"Button", L"16色用", BS_AUTORADIOBUTTON, 75, 98, 60, 12},
      {1015, L"Button", L"その他", BS_AUTORADIOBUTTON, 140, 98, 60, 12},
      {1017, L"Button", L"標準に戻す", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 10, 146, 60, 15},
      {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 90, 146, 50, 15},
      {IDCANCEL, L"Button", L"ｷｬﾝｾﾙ", BS_PUSHBUTTON | WS_TABSTOP, 150, 146, 50, 15},
  };
  return t;
}

}  // namespace

void Tvx_RegisterDbDialog(const std::wstring& module) {
  static std::set<std::wstring> done;
  // The insertion succeeds only for a new name, so a repeated call for the same module does
  // nothing.
  if (done.insert(module).second) tvx_register_dialog(module, DbTemplate());
}

int Tvx_WideDialogUnits() {
  LONG units = GetDialogBaseUnits();
  // Either dimension is enough: 8 by 16 gives 0, 10 by 20 gives 1 and 8 by 21 gives 1.
  return (LOWORD(units) > 9 || HIWORD(units) > 20) ? 1 : 0;
}

void CTvxDbDlg::LoadFrom(const CLoadApp& app) {
  // Has to run before DoModal, because the dialog's initialisation copies these members into the
  // controls.
  m_nBold = app.m_nBold;
  m_nCanFloating = app.m_nCanFloating;
  m_nCmdTabFixed = app.m_nCmdTabFixed;
  m_nPaletteOff = app.m_nPaletteOff;
  m_nCmdTabWide = app.m_nCmdTabWide;
  m_nColor = app.m_nColor;
}

void CTvxDbDlg::StoreTo(CLoadApp& app) const {
  // Meant for after OK. It changes the application object only; the caller applies the colour
  // preset.
  app.m_nBold = m_nBold;
  app.m_nCanFloating = m_nCanFloating;
  app.m_nCmdTabFixed = m_nCmdTabFixed;
  app.m_nPaletteOff = m_nPaletteOff;
  app.m_nCmdTabWide = m_nCmdTabWide;
  app.m_nColor = m_nColor;
}

BOOL CTvxDbDlg::OnInitDialog() {
  // Whether the host's frame draws on a palette display decides whether 1009 may change.
  Tvx_ColorTable().SamplePaletteFlag();
  // The base call fills the controls through DoDataExchange. Disabling 1009 afterwards leaves its
  // check mark alone, so the loaded value comes back unchanged on OK.
  CDialog::OnInitDialog();
  SetWindowTextW(thunk_getTvxProductName() + L"2019" + L"- 動作設定");
  if (CWnd* palette = GetDlgItem(1009)) palette->EnableWindow(Tvx_ColorTable().GetPaletteFlag() ? TRUE : FALSE);
  return TRUE;
}

void CTvxDbDlg::DoDataExchange(CDataExchange* dx) {
  DDX_Check(dx, 1006, m_nBold);
  DDX_Check(dx, 1007, m_nCanFloating);
  DDX_Check(dx, 1008, m_nCmdTabFixed);
  DDX_Check(dx, 1009, m_nPaletteOff);
  DDX_Check(dx, 1010, m_nFixed);
  DDX_Check(dx, 1011, m_nCmdTabWide);
  // m_nColor is the position in the group: 0 for 1013, 1 for 1014, 2 for 1015, and -1 when none is
  // chosen.
  DDX_Radio(dx, 1013, m_nColor);
}

BOOL CTvxDbDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == 1017 && HIWORD(wParam) == BN_CLICKED) {
    m_nBold = 0;
    m_nCanFloating = 1;
    m_nCmdTabFixed = 0;
    m_nPaletteOff = 0;
    m_nFixed = 1;
    m_nCmdTabWide = Tvx_WideDialogUnits();
    m_nColor = 0;
    // FALSE copies the members to the controls. The application object is untouched, so Cancel
    // still discards the defaults.
    UpdateData(FALSE);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}
