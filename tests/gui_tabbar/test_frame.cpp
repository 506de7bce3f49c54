// The tab-bar GUI's frame: the toolbars and the tab bar shown by StartTb, tb and Reset, and the window
// values it keeps in the registry.
#include "tabbar_fixture.h"

using namespace tabtest;

namespace {

// The fatal check leaves only this helper, so a missing toolbar does not stop the calling test. It
// keeps the dock check from comparing the side of a toolbar that was not found.
void ExpectDock(const wchar_t* name, TvxToolbarDock side) {
  TvxToolbarInfo info = Bar(name);
  ASSERT_NE(info.id, 0) << "no toolbar " << tvx_to_utf8(name);
  EXPECT_TRUE(info.visible) << tvx_to_utf8(name);
  EXPECT_EQ(info.dock, side) << tvx_to_utf8(name);
}

// Counts every logged command containing "-TOOLBAR", whoever issued it, so callers compare the
// count before and after a step instead of expecting a fixed number.
int CountToolbarCommands() {
  int n = 0;
  for (const auto& entry : tvx_command_log())
    if (entry.find(L"-TOOLBAR") != std::wstring::npos) ++n;
  return n;
}

}  // namespace

TEST_F(TabBarTest, AFirstStartShowsAndDocksEveryToolbarAndTheTabBar) {
  ASSERT_NO_FATAL_FAILURE(LoadModules());
  // Before StartTb the product's toolbars are closed and the tab bar is not in one.
  EXPECT_FALSE(Bar(L"Tvx2002_0").visible);
  EXPECT_EQ(TabBar(), nullptr);
  ASSERT_NO_FATAL_FAILURE(Run(L"TVX_StartTb\n"));
  EXPECT_TRUE(Bar(L"Tvx2002_0").visible);
  HWND tab = TabBar();
  ASSERT_NE(tab, nullptr);
  EXPECT_TRUE(IsWindowVisible(tab));
  // The tab bar fills its toolbar (moved 4 up into it).
  RECT bar = WindowRect(tvx_toolbar_window(tvx_toolbar_find(L"Tvx2002_0"))), mine = WindowRect(tab);
  EXPECT_EQ(mine.right - mine.left, bar.right - bar.left);
  EXPECT_EQ(mine.top, bar.top - 4);
  ExpectDock(L"作図補助", TvxToolbarDock::kBottom);
  ExpectDock(L"表示モード", TvxToolbarDock::kTop);
  ExpectDock(L"尺度", TvxToolbarDock::kTop);
  ExpectDock(L"線種", TvxToolbarDock::kTop);
  ExpectDock(L"画面操作", TvxToolbarDock::kRight);
  ExpectDock(L"図形選択", TvxToolbarDock::kRight);
}

// With a value already under Settings, StartTb must issue no -TOOLBAR command and leave hidden
// bars hidden.
TEST_F(TabBarTest, WithSettingsStartTbOnlyAttaches) {
  SetDword(ProfileKey() + L"\\Settings", L"DispMsg", 3510);
  ASSERT_NO_FATAL_FAILURE(LoadModules());
  int before = CountToolbarCommands();
  ASSERT_NO_FATAL_FAILURE(Run(L"TVX_StartTb\n"));
  // Checked before the next script, which itself runs -TOOLBAR and would raise the count.
  EXPECT_EQ(CountToolbarCommands(), before);
  for (const wchar_t* name : kBars) EXPECT_FALSE(Bar(name).visible) << tvx_to_utf8(name);
  EXPECT_FALSE(Bar(L"Tvx2002_0").visible);
  // A toolbar the user shows is attached, but not docked anew.
  ASSERT_NO_FATAL_FAILURE(Run(L"-TOOLBAR 尺度 L\n\nTVX_StartTb\n"));
  // A first start docks this bar at the top, so still finding it at the left shows that StartTb
  // did not move it.
  EXPECT_EQ(Bar(L"尺度").dock, TvxToolbarDock::kLeft);
}

TEST_F(TabBarTest, TbWithEveryBoxClearedHidesEverythingAndDocksNothing) {
  ASSERT_NO_FATAL_FAILURE(LoadModules());
  ASSERT_NO_FATAL_FAILURE(Run(L"TVX_StartTb\n"));
  std::wstring script = L"TVX_tb\n";
  // Builds one line for each of the seven boxes, from ">> check 1006 0" to ">> check 1012 0"; the
  // ok line after the loop then closes the dialog.
  for (int id = 1006; id <= 1012; ++id) script += L">> check " + std::to_wstring(id) + L" 0\n";
  script += L">> ok\n";
  ASSERT_NO_FATAL_FAILURE(Run(script));
  tvx_pump_messages();
  EXPECT_FALSE(Bar(L"Tvx2002_0").visible);
  for (const wchar_t* name : kBars) EXPECT_FALSE(Bar(name).visible) << tvx_to_utf8(name);
  // Switched on again from the dialog: shown where they were, not docked anew.
  ASSERT_NO_FATAL_FAILURE(Run(L"-TOOLBAR 尺度 R\n\n-TOOLBAR 尺度 H\nTVX_tb\n>> check 1011 1\n>> ok\n"));
  // The script docked the bar at the right before hiding it. A return to the top, its first-start
  // place, would mean it was docked anew.
  ExpectDock(L"尺度", TvxToolbarDock::kRight);
  // Only box 1011 was ticked, so the bars of the other boxes stay hidden.
  EXPECT_FALSE(Bar(L"線種").visible);
}

TEST_F(TabBarTest, ResetAnsweredNoChangesNothing) {
  SetDword(ProfileKey() + L"\\Settings", L"DispMsg", 3510);
  ASSERT_NO_FATAL_FAILURE(LoadModules());
  int before = CountToolbarCommands();
  ASSERT_NO_FATAL_FAILURE(Run(L"TVX_Reset\n>> msgbox no\n"));
  EXPECT_EQ(CountToolbarCommands(), before);
  for (const wchar_t* name : kBars) EXPECT_FALSE(Bar(name).visible) << tvx_to_utf8(name);
  const auto& boxes = tvx_msgbox_log();
  // Fatal, because back() on an empty log is undefined.
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back().caption, L"全ボタンの初期化");
  // The mask drops the button-set and icon bits and leaves the default-button bits: the second
  // button must be preselected.
  EXPECT_EQ(boxes.back().type & MB_DEFMASK, static_cast<UINT>(MB_DEFBUTTON2));
  // Yes shows and docks everything.
  ASSERT_NO_FATAL_FAILURE(Run(L"TVX_Reset\n>> msgbox yes\n"));
  ExpectDock(L"作図補助", TvxToolbarDock::kBottom);
  EXPECT_TRUE(Bar(L"Tvx2002_0").visible);
}

TEST_F(TabBarTest, ClosingTheHostSavesTheWindowValues) {
  ASSERT_NO_FATAL_FAILURE(LoadModules());
  ASSERT_NO_FATAL_FAILURE(Run(L"TVX_StartTb\n"));
  std::wstring gui = ProfileKey() + L"\\TvxGUI";
  // The values are saved while the host closes, so they can be read only after this call.
  tvx_app_quit();
  // A stored 0 differs from a missing value, which RegDword reports as 0xFFFFFFFF.
  EXPECT_EQ(RegDword(gui, L"CmdTabNoHide"), 0u);
  EXPECT_EQ(RegDword(gui, L"NowDocking"), 3u);
  EXPECT_EQ(RegDword(gui, L"Columns"), 4u);
  EXPECT_EQ(RegDword(gui, L"Visible"), 1u);
  EXPECT_EQ(RegDword(gui, L"CanFloating"), 1u);
}

// TabChanging suppresses one save: Columns keeps 6 where a normal close writes 4, and NowDocking
// is not created. The flag itself is removed, so it cannot block a later save.
TEST_F(TabBarTest, TabChangingKeepsTheStoredValuesOnceAndIsDeleted) {
  std::wstring gui = ProfileKey() + L"\\TvxGUI";
  SetDword(gui, L"TabChanging", 1);
  SetDword(gui, L"Columns", 6);
  ASSERT_NO_FATAL_FAILURE(LoadModules());
  ASSERT_NO_FATAL_FAILURE(Run(L"TVX_StartTb\n"));
  tvx_app_quit();
  EXPECT_EQ(RegDword(gui, L"Columns"), 6u);
  EXPECT_EQ(RegDword(gui, L"NowDocking"), 0xFFFFFFFFu);
  EXPECT_EQ(RegDword(gui, L"TabChanging"), 0xFFFFFFFFu);
}

// Unlike TabChanging, this flag is text under a key outside the profile, and it is set back to "0"
// rather than deleted.
TEST_F(TabBarTest, RegMaskSkipsOneSaveAndIsReset) {
  std::wstring drn = L"Software\\VB and VBA Program Settings\\Dornel2019\\Settings";
  SetText(drn, L"RegMask", L"1");
  ASSERT_NO_FATAL_FAILURE(LoadModules());
  ASSERT_NO_FATAL_FAILURE(Run(L"TVX_StartTb\n"));
  tvx_app_quit();
  EXPECT_EQ(RegText(drn, L"RegMask"), L"0");
  EXPECT_EQ(RegDword(ProfileKey() + L"\\TvxGUI", L"NowDocking"), 0xFFFFFFFFu);
}

TEST_F(TabBarTest, MenuDelayOtherThanOneIsWrittenBackAsZero) {
  // Loaded ahead of LoadModules so that the delay can be stored before the other modules start and
  // read it.
  ASSERT_EQ(acedArxLoad(L"TvxDll.arx"), RTNORM) << tvx_app_last_error();
  Tvx_SetCfgCmnStr(L"TvxMenuDelay", L"2");
  ASSERT_NO_FATAL_FAILURE(LoadModules());
  TCHAR value[256] = L"";
  // The default "-1" differs from the expected "0", so a missing entry cannot pass for one written
  // back.
  Tvx_GetCfgCmnStr(L"TvxMenuDelay", value, L"-1");
  EXPECT_STREQ(value, L"0");
}

TEST_F(TabBarTest, TheToolBoxVariantStaysWithGuiModeZero) {
  // Written straight to the registry because no module is loaded yet; the mode must be in place
  // before LoadModules.
  SetText(std::wstring(Tvx_GetProfileCfgRegKey()), L"TvxGUIMode", L"0");
  ASSERT_NO_FATAL_FAILURE(LoadModules());
  ASSERT_NO_FATAL_FAILURE(Run(L"TVX_StartTb\n"));
  // TvxGUI1 has no toolbars yet: nothing is shown, and the tab bar's LISP function is not there.
  EXPECT_FALSE(Bar(L"Tvx2002_0").visible);
  EXPECT_FALSE(tvx_lisp_defined(L"Tvxads_FlashTb"));
}

TEST_F(TabBarTest, FlashTbAnswersTOnceThenNil) {
  ASSERT_NO_FATAL_FAILURE(LoadModules());
  EXPECT_TRUE(tvx_lisp_defined(L"Tvxads_FlashTb"));
  // Clears the load messages so that only the two answers can match below.
  tvx_transcript_clear();
  ASSERT_NO_FATAL_FAILURE(Run(L"(Tvxads_FlashTb)\n(Tvxads_FlashTb)\n"));
  std::wstring out = tvx_transcript();
  // The line feeds on both sides make each search match a whole line, not a letter inside the
  // echoed call. Two T answers would leave nil unfound.
  size_t t = out.find(L"\nT\n"), nil = out.find(L"\nnil\n");
  EXPECT_NE(t, std::wstring::npos) << tvx_to_utf8(out);
  EXPECT_NE(nil, std::wstring::npos) << tvx_to_utf8(out);
  EXPECT_LT(t, nil);
}
