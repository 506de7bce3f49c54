// The viewer's settings dialog (value = id - 1259, none checked for a stored value outside 0..3)
// and the rename dialog (current name read-only, the new name read back).
#include "symbols_fixture.h"
#include "viewer_dialogs.h"

namespace {

class ViewerDialogs : public symtest::SymbolsDrawing {};

TEST_F(ViewerDialogs, SettingButtonsCarryTheirValue) {
  const struct {
    int stored;
    int checked;  // control id, 0 for none
  } rows[] = {{0, 1259}, {2, 1261}, {3, 1262}, {7, 0}, {-1, 0}};
  for (const auto& r : rows) {
    CSettingDlg dlg;
    dlg.SetValue(r.stored);
    ASSERT_TRUE(dlg.Create(CSettingDlg::IDD));
    for (UINT id = 1259; id <= 1262; ++id)
      EXPECT_EQ(dlg.IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED, id == static_cast<UINT>(r.checked))
          << r.stored << " " << id;
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(1260, BN_CLICKED), 0);
    EXPECT_EQ(dlg.GetValue(), 1);
    dlg.DestroyWindow();
  }
  CSettingDlg dlg;
  EXPECT_EQ(dlg.GetValue(), 2);
}

TEST_F(ViewerDialogs, SettingDialogRunsModally) {
  CSettingDlg dlg;
  dlg.SetValue(2);
  tvx_events_push(L">> press 1262\n>> ok\n");
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.GetValue(), 3);
}

TEST_F(ViewerDialogs, RenameKeepsTheCurrentNameReadOnly) {
  CRenameDialog dlg;
  dlg.m_currentName = dlg.m_newName = L"BOLT";
  ASSERT_TRUE(dlg.Create(CRenameDialog::IDD));
  CString caption;
  dlg.GetWindowText(caption);
  EXPECT_EQ(caption, L"- ブロック名変更 -");
  EXPECT_TRUE(dlg.GetDlgItem(1239)->GetStyle() & ES_READONLY);
  CString text;
  dlg.GetDlgItemText(1239, text);
  EXPECT_EQ(text, L"BOLT");
  dlg.UpdateData(TRUE);
  EXPECT_EQ(dlg.m_newName, L"BOLT");  // unchanged comes back equal
  dlg.SetDlgItemText(1240, L"NUT");
  dlg.UpdateData(TRUE);
  EXPECT_EQ(dlg.m_newName, L"NUT");
  EXPECT_EQ(dlg.m_currentName, L"BOLT");
  dlg.DestroyWindow();
}

}  // namespace
