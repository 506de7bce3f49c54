// The tool-box GUI's drawing-aids bar loaded into the host: frozen snaps, the one-shot aids, the
// exports that keep the bar in step, the LISP resets while it is hidden and the host's variables
// followed by the bar.
#include <string>

#include "mfc/host_automation.h"
#include "mfc/ui_windows.h"
#include "toolbar_fixture.h"
#include "tvx_settings.h"

namespace {

using AidsBarTest = ToolbarTest;

}  // namespace

TEST_F(AidsBarTest, FrozenSnapsChangeOnlyTheRequestedType) {
  SetVar(L"OSMODE", 0);
  ASSERT_EQ(Tvx_SetCfgCurInt(L"FreezeOsMode", 1), 1);
  ASSERT_NO_FATAL_FAILURE(Press(3902));
  EXPECT_EQ(Var(L"OSMODE"), 0);
  EXPECT_EQ(Tvx_GetCfgCurInt(L"TvxOsmodeType", -1), 1);
  EXPECT_FALSE(Checked(3902));  // the pressed states stay too
  ASSERT_EQ(Tvx_SetCfgCurInt(L"FreezeOsMode", 0), 1);
  ASSERT_NO_FATAL_FAILURE(Press(3903));
  EXPECT_EQ(Var(L"OSMODE"), 33);
  EXPECT_TRUE(Checked(3902));
  EXPECT_TRUE(Checked(3903));
  EXPECT_FALSE(Checked(3901));
}

TEST_F(AidsBarTest, OneShotAidsMarkTheDocument) {
  const struct {
    int id;
    const wchar_t* key;
    int value;
  } kCases[] = {{3915, L"IsTT", 1}, {3917, L"IsFrom", 1}, {3919, L"IsXYFilter", 1}, {3920, L"IsXYFilter", 2}};
  for (const auto& c : kCases) {
    ASSERT_NO_FATAL_FAILURE(Press(c.id));
    EXPECT_EQ(Tvx_GetCfgCurInt(c.key, 0), c.value) << c.id;
  }
  EXPECT_NE(tvx_transcript().find(L"'TvxVSnapCmd"), std::wstring::npos) << tvx_to_utf8(tvx_transcript());
}

TEST_F(AidsBarTest, TheHostsVariablesAndTheExportsKeepTheBarInStep) {
  // Only the grid on: the snap-grid button shows the mixed state until it is pressed.
  SetVar(L"SNAPMODE", 0);
  SetVar(L"GRIDMODE", 1);
  EXPECT_TRUE(Indeterminate(3922));
  SetVar(L"ORTHOMODE", 1);
  EXPECT_TRUE(Checked(3921));
  SetVar(L"OSMODE", 16384 + 33);
  EXPECT_TRUE(Checked(3901));
  EXPECT_FALSE(Checked(3902));

  using Fn = int (*)(int);
  HMODULE gui = GetModuleHandleW(L"TvxGUI.arx");
  auto dynSel = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(gui, "dll_SetDynselMode_Tool")));
  auto snapLock = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(gui, "dll_SetSnapLockMode_Tool")));
  ASSERT_TRUE(dynSel && snapLock);
  EXPECT_EQ(dynSel(0), 1);
  EXPECT_FALSE(Checked(3927));
  EXPECT_EQ(Tvx_GetCfgCmnInt(L"DynSelMode", -1), 0);
  EXPECT_EQ(snapLock(1), 1);
  EXPECT_TRUE(Checked(3924));
  EXPECT_EQ(Tvx_GetCfgCmnInt(L"SnapLockMode", -1), 1);

  // Hidden by tb, the bar has no window: the setting is still stored and the export answers 0.
  std::wstring hide = L"TVX_tb\n";
  for (int id = 1006; id <= 1012; ++id) hide += L">> check " + std::to_wstring(id) + L" 0\n";
  ASSERT_NO_FATAL_FAILURE(Run(hide + L">> ok\n"));
  EXPECT_EQ(snapLock(0), 0);
  EXPECT_EQ(Tvx_GetCfgCmnInt(L"SnapLockMode", -1), 0);
}

TEST_F(AidsBarTest, ResetRemovesStalePreviousCommandItemsFromMenuBarMenusOnly) {
  tvx_host_menu_add(L"ACAD", L"編集", true, {L"元に戻す", L"直前のTolvexｺﾏﾝﾄﾞ", L"直前のTolvexｺﾏﾝﾄﾞ", L"切り取り"});
  tvx_host_menu_add(L"ACAD", L"ショートカット", false, {L"直前のTolvexｺﾏﾝﾄﾞ"});
  ASSERT_NO_FATAL_FAILURE(Run(L"TVX_Reset\n>> msgbox yes\n"));
  EXPECT_EQ(tvx_host_menu_labels(L"ACAD", L"編集"), (std::vector<std::wstring>{L"元に戻す", L"切り取り"}));
  EXPECT_EQ(tvx_host_menu_labels(L"ACAD", L"ショートカット"), std::vector<std::wstring>{L"直前のTolvexｺﾏﾝﾄﾞ"});
}

TEST_F(AidsBarTest, MissingHostToolbarsAreReportedOneByOneAndTheOthersStillShow) {
  // The host refuses to make the view and selection toolbars.
  tvx_toolbar_delete(tvx_toolbar_find(L"画面操作"));
  tvx_toolbar_delete(tvx_toolbar_find(L"図形選択"));
  tvx_automation_set_fault([](const std::wstring& kind, const std::wstring& member) {
    return kind == L"Toolbars" && member == L"Add" ? E_FAIL : S_OK;
  });
  tvx_transcript_clear();
  ASSERT_NO_FATAL_FAILURE(Run(L"TVX_Reset\n>> msgbox yes\n"));
  tvx_automation_set_fault(nullptr);
  std::wstring out = tvx_transcript();
  EXPECT_NE(out.find(L"[Err 502]TX_TBﾂｰﾙﾊﾞｰ(3:画面操作) が削除されています."), std::wstring::npos) << tvx_to_utf8(out);
  EXPECT_NE(out.find(L"[Err 502]TX_TBﾂｰﾙﾊﾞｰ(4:図形選択) が削除されています."), std::wstring::npos) << tvx_to_utf8(out);
  EXPECT_EQ(out.find(L"(5:尺度)"), std::wstring::npos) << tvx_to_utf8(out);
  EXPECT_EQ(tvx_toolbar_info(tvx_toolbar_find(L"線種")).dock, TvxToolbarDock::kTop);
  EXPECT_TRUE(tvx_toolbar_info(tvx_toolbar_find(L"線種")).visible);
}

// The settings module calls the export from its own command.
int g_dispResult = -1;
void DispQtBaseCommand() {
  using Fn = int (*)();
  auto disp = reinterpret_cast<Fn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"TvxGUI.arx"), "dll_tvx_DispQtBase")));
  g_dispResult = disp ? disp() : -2;
}

TEST_F(AidsBarTest, TheQuickBaseToolbarIsShownWhenItIsDefined) {
  acedRegCmds->addCommand(L"TEST_DISPQT", L"TESTDISPQT", L"TESTDISPQT", ACRX_CMD_MODAL, DispQtBaseCommand);
  int id = tvx_toolbar_find(L"Tvx2002_0");
  ASSERT_NE(id, 0);
  tvx_toolbar_show(id, false);
  ASSERT_NO_FATAL_FAILURE(Run(L"TESTDISPQT\n"));
  EXPECT_EQ(g_dispResult, 1);
  EXPECT_TRUE(tvx_toolbar_info(id).visible);
  tvx_toolbar_delete(id);
  tvx_toolbars_set_create_missing(false);
  ASSERT_NO_FATAL_FAILURE(Run(L"TESTDISPQT\n"));
  EXPECT_EQ(g_dispResult, 0);
  tvx_toolbars_set_create_missing(true);
  acedRegCmds->removeGroup(L"TEST_DISPQT");
}

TEST_F(AidsBarTest, AStatusBarDoubleClickTakesTheSnapsIntoTheBar) {
  // A snap change while the snaps are frozen leaves the bar as it was...
  SetVar(L"OSMODE", 0);
  ASSERT_EQ(Tvx_SetCfgCurInt(L"FreezeOsMode", 1), 1);
  SetVar(L"OSMODE", 4);
  ASSERT_EQ(Tvx_SetCfgCurInt(L"FreezeOsMode", 0), 1);
  EXPECT_TRUE(Checked(3901));
  EXPECT_FALSE(Checked(3908));
  // ...until the status bar (where the host's snap switch is) is double-clicked.
  HWND status = tvx_host_windows().statusBar;
  ASSERT_NE(status, nullptr);
  RECT r{};
  GetWindowRect(status, &r);
  POINT at{r.left + 10, r.top + 5};
  tvx_ui_mouse(WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  tvx_ui_mouse(WM_LBUTTONUP, 0, at);
  EXPECT_TRUE(Checked(3908));
  EXPECT_FALSE(Checked(3901));
}

TEST_F(AidsBarTest, AClickOnTheSelectionBarDuringACommandIsReported) {
  tvx_transcript_clear();
  ASSERT_NO_FATAL_FAILURE(Run(L">> mouse left 図形選択 5,5\n"));  // no command: nothing
  EXPECT_EQ(tvx_transcript().find(L"TVX_REACTCMD"), std::wstring::npos) << tvx_to_utf8(tvx_transcript());
  // During LINE the host's selection bar answers and the command watch is told.
  ASSERT_NO_FATAL_FAILURE(Run(L"LINE\n0,0\n>> mouse left 図形選択 5,5\n10,0\n\n"));
  EXPECT_NE(tvx_transcript().find(L"'TVX_REACTCMD"), std::wstring::npos) << tvx_to_utf8(tvx_transcript());
}

TEST_F(AidsBarTest, TheDialogDriversModeFunctionsActOnTheBar) {
  SetVar(L"OSMODE", 0);
  ASSERT_NO_FATAL_FAILURE(Run(L"(Tvxads_OSnapMode 5)\n(Tvxads_ResetOsmode)\n"));
  EXPECT_EQ(Var(L"OSMODE"), 5);
  ASSERT_NO_FATAL_FAILURE(Press(3924));  // snap lock on
  EXPECT_TRUE(Checked(3924));
  SetVar(L"DRAGMODE", 0);
  ASSERT_NO_FATAL_FAILURE(Run(L"(Tvxads_ModeInit)\n(Tvxads_ResetDrgmode)\n"));
  EXPECT_EQ(Var(L"DRAGMODE"), 2);
  EXPECT_EQ(Tvx_GetCfgCmnInt(L"SnapLockMode", -1), 0);
}

TEST_F(AidsBarTest, TooltipsAreTheShortNamesOfTheButtonStrings) {
  const struct {
    UINT id;
    const wchar_t* tip;
  } kCases[] = {{3902, L"端点ｽﾅｯﾌﾟ"}, {3929, L"Oｽﾅｯﾌﾟ枠ｻｲｽﾞ"}, {3100, L"画層 View"}, {3404, L"ｵﾌﾞｼﾞｪｸﾄ線種変更"}};
  for (const auto& c : kCases) {
    NMTTDISPINFOW di{};
    di.hdr.idFrom = c.id;
    di.hdr.code = TTN_NEEDTEXTW;
    SendMessageW(m_handler, WM_NOTIFY, c.id, reinterpret_cast<LPARAM>(&di));
    EXPECT_EQ(std::wstring(di.lpszText ? di.lpszText : L"<none>"), c.tip) << c.id;
  }
}
