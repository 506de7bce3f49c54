// The toolbars of the tab-bar GUI in their host toolbars and the reactors' toolbar steps: the
// context menu docks through the host's command, TB3Job zooms to the limits read in the UCS, the
// apparent-intersection button leaves the snap value alone, CUI and TBCONFIG bring the bars back.
#include "tabbar_fixture.h"

using namespace tabtest;

namespace {

class ToolbarTest : public TabBarTest {
 protected:
  // A first start: every bar shown and docked at its side.
  void Start() {
    ASSERT_NO_FATAL_FAILURE(LoadModules());
    ASSERT_NO_FATAL_FAILURE(Run(L"TVX_StartTb\n"));
  }
  static void HideAll() {
    std::wstring script = L"TVX_tb\n";
    for (int id = 1006; id <= 1012; ++id) script += L">> check " + std::to_wstring(id) + L" 0\n";
    ASSERT_NO_FATAL_FAILURE(Run(script + L">> ok\n"));
    for (const wchar_t* name : kBars) ASSERT_FALSE(Bar(name).visible) << tvx_to_utf8(name);
  }
  // What the module typed, as the command line echoed it.
  static bool Typed(const std::wstring& text) { return tvx_transcript().find(text) != std::wstring::npos; }
};

}  // namespace

TEST_F(ToolbarTest, TheViewAndSelectionHostsGetNoItems) {
  ASSERT_NO_FATAL_FAILURE(Start());
  for (const wchar_t* name : {L"画面操作", L"図形選択"}) {
    EXPECT_TRUE(Bar(name).visible) << tvx_to_utf8(name);
    EXPECT_TRUE(Bar(name).items.empty()) << tvx_to_utf8(name);
  }
}

TEST_F(ToolbarTest, TheContextMenuDocksTheScaleBarAtTheBottom) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_EQ(Bar(L"尺度").dock, TvxToolbarDock::kTop);
  HWND container = tvx_toolbar_container(tvx_toolbar_find(L"尺度"));
  ASSERT_NE(container, nullptr);
  RECT r = WindowRect(container);
  tvx_transcript_clear();
  tvx_ui_queue_event(L"menu 32772");
  EXPECT_TRUE(tvx_ui_mouse(WM_RBUTTONUP, 0, POINT{r.left + 5, r.top + 5}));
  ASSERT_NO_FATAL_FAILURE(Run(L""));
  EXPECT_EQ(Bar(L"尺度").dock, TvxToolbarDock::kBottom) << tvx_to_utf8(tvx_transcript());
  EXPECT_TRUE(Typed(L"-TOOLBAR")) << tvx_to_utf8(tvx_transcript());
}

TEST_F(ToolbarTest, TB3JobZoomsToTheLimitsGivenInTheUcs) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(Run(L"UCS\nO\n100,0\n"));
  tvx_transcript_clear();
  ASSERT_NO_FATAL_FAILURE(Run(L"TVX_TB3Job\n"));
  EXPECT_TRUE(Typed(L"-100.00,0.00\n")) << tvx_to_utf8(tvx_transcript());
  EXPECT_TRUE(Typed(L"320.00,297.00\n")) << tvx_to_utf8(tvx_transcript());
  resbuf rb{};
  ASSERT_EQ(acedGetVar(L"VIEWCTR", &rb), RTNORM);
  resbuf ucs{}, world{};
  ucs.restype = world.restype = RTSHORT;
  ucs.resval.rint = 1;
  world.resval.rint = 0;
  ads_point centre{};
  ASSERT_EQ(acedTrans(rb.resval.rpoint, &ucs, &world, 0, centre), RTNORM);
  EXPECT_NEAR(centre[0], 210.0, 1e-6);
  EXPECT_NEAR(centre[1], 148.5, 1e-6);
}

TEST_F(ToolbarTest, TheApparentIntersectionButtonLeavesTheSnapValue) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_EQ(Tvx_SetCfgCurInt(L"TvxOsmodeType", 33), 1);
  HWND handler = GetDlgItem(adsw_acadMainWnd(), 5556);
  ASSERT_NE(handler, nullptr);
  SendMessageW(handler, WM_COMMAND, MAKEWPARAM(3916, 0), 0);
  EXPECT_EQ(Tvx_GetCfgCurInt(L"IsAppint", 0), 1);
  EXPECT_EQ(Tvx_GetCfgCurInt(L"TvxOsmodeType", 0), 33);
}

TEST_F(ToolbarTest, CuiWithStayOffShowsEveryBarAndWithStayOnChangesNothing) {
  SetDword(ProfileKey() + L"\\TvxGUI\\CmdLine", L"Stay", 1);
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(HideAll());
  ASSERT_NO_FATAL_FAILURE(Run(L"CUI\n"));
  for (const wchar_t* name : kBars) EXPECT_FALSE(Bar(name).visible) << tvx_to_utf8(name);
  SetDword(ProfileKey() + L"\\TvxGUI\\CmdLine", L"Stay", 0);
  ASSERT_NO_FATAL_FAILURE(Run(L"TVX_InitCmd\nCUI\n"));
  for (const wchar_t* name : kBars) EXPECT_TRUE(Bar(name).visible) << tvx_to_utf8(name);
  EXPECT_TRUE(Bar(L"Tvx2002_0").visible);
  EXPECT_EQ(Bar(L"作図補助").dock, TvxToolbarDock::kBottom);
}

TEST_F(ToolbarTest, TbconfigReattachesTheBarsWhoseHostsAreShown) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(HideAll());
  // The user shows one host toolbar by hand; TBCONFIG attaches its bar and switches nothing else on.
  ASSERT_NO_FATAL_FAILURE(Run(L"-TOOLBAR 尺度 S\n\nTBCONFIG\n"));
  EXPECT_TRUE(Bar(L"尺度").visible);
  HWND container = tvx_toolbar_container(tvx_toolbar_find(L"尺度"));
  ASSERT_NE(container, nullptr);
  HWND bar = GetWindow(container, GW_CHILD);
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(IsWindowVisible(bar));
  EXPECT_FALSE(Bar(L"線種").visible);
}
