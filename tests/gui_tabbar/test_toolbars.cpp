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

TEST_F(ToolbarTest, TheViewAndSelectionHostsGetNoItemsAndTheirBarsNoWindow) {
  ASSERT_NO_FATAL_FAILURE(Start());
  for (const wchar_t* name : {L"画面操作", L"図形選択"}) {
    EXPECT_TRUE(Bar(name).visible) << tvx_to_utf8(name);
    EXPECT_TRUE(Bar(name).items.empty()) << tvx_to_utf8(name);
    HWND container = tvx_toolbar_container(tvx_toolbar_find(name));
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(GetWindow(container, GW_CHILD), nullptr) << tvx_to_utf8(name);
  }
  HWND handler = GetDlgItem(adsw_acadMainWnd(), 5556);
  ASSERT_NE(handler, nullptr);
  for (int id : {3902, 3903}) EXPECT_EQ(GetDlgItem(handler, id), nullptr) << id;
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

namespace {

// The drawing-aids bar's control in its host toolbar (null while the host is closed).
HWND AidsBar() {
  HWND container = tvx_toolbar_container(tvx_toolbar_find(L"作図補助"));
  return container ? GetWindow(container, GW_CHILD) : nullptr;
}
int ButtonCount(HWND bar) {
  return bar ? static_cast<int>(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0)) : -1;
}
std::wstring Tb1Key() {
  return ProfileKey() + L"\\Settings\\User00\\TB1";
}
// A right click on the bar and a command of its context menu (and more directives to follow).
std::wstring AidsMenu(UINT id) {
  return L">> mouse right 作図補助 5,5\n>> menu " + std::to_wstring(id) + L"\n";
}

}  // namespace

// The stored layout is taken when it is sound, else the default of 29 entries; the host toolbar is
// made as long as the bar's buttons.
TEST_F(ToolbarTest, TheDrawingAidsBarLaysOutItsStoredButtonsAndItsHostFollows) {
  const struct {
    const char* name;
    std::vector<int> stored;  // empty: no layout stored
    int entries;
  } kCases[] = {
      {"none", {}, 29},
      {"one button, seven separators", {1, -1, -1, -1, -1, -1, -1, -1}, 29},
      {"an image out of range", {1, 2, 26}, 29},
      {"three buttons", {1, -1, 2, 19}, 4},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TearDown();
    ASSERT_NO_FATAL_FAILURE(SetUp());
    std::wstring settings = ProfileKey() + L"\\Settings";
    SetDword(settings, L"DispMsg", 3510);
    SetDword(settings, L"Current", 0);
    if (!c.stored.empty()) {
      SetDword(Tb1Key(), L"BtnUse", static_cast<DWORD>(c.stored.size()));
      for (size_t i = 0; i < c.stored.size(); ++i) {
        wchar_t name[8];
        swprintf(name, 8, L"Btn%02zu", i);
        SetDword(Tb1Key(), name, static_cast<DWORD>(c.stored[i]));
      }
    }
    ASSERT_NO_FATAL_FAILURE(LoadModules());
    ASSERT_NO_FATAL_FAILURE(Run(L"-TOOLBAR 作図補助 B\n\nTVX_StartTb\n"));
    HWND bar = AidsBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(IsWindowVisible(bar));
    int count = ButtonCount(bar);
    EXPECT_EQ(count, c.entries);
    RECT last{};
    ASSERT_TRUE(SendMessageW(bar, TB_GETITEMRECT, static_cast<WPARAM>(count - 1), reinterpret_cast<LPARAM>(&last)));
    // Dummy items are added while the bar is longer by a whole item; the host is at most 2 longer.
    int length = tvx_toolbar_length(tvx_toolbar_find(L"作図補助"));
    EXPECT_LE(length, last.right + 2);
    EXPECT_LT(last.right - length, 22);
  }
}

TEST_F(ToolbarTest, TheDrawingAidsMenuResetsTheLayoutAndItsEditorNeedsTheCustomisationModule) {
  ASSERT_NO_FATAL_FAILURE(Start());
  SetDword(ProfileKey() + L"\\Settings", L"Current", 0);
  // No: nothing is written.
  ASSERT_NO_FATAL_FAILURE(Run(AidsMenu(32776) + L">> msgbox no\n"));
  ASSERT_FALSE(tvx_msgbox_log().empty());
  EXPECT_EQ(tvx_msgbox_log().back().text, L"「作図補助」のボタン配置を初期状態に戻します。\nよろしいですか？");
  EXPECT_EQ(tvx_msgbox_log().back().type & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
  EXPECT_EQ(RegDword(Tb1Key(), L"BtnUse"), 0xFFFFFFFFu);
  // Yes writes the default layout and the bar shows it.
  ASSERT_NO_FATAL_FAILURE(Run(AidsMenu(32776) + L">> msgbox yes\n"));
  EXPECT_EQ(RegDword(Tb1Key(), L"BtnUse"), 29u);
  EXPECT_EQ(RegDword(Tb1Key(), L"Btn13"), 0xFFFFFFFFu);
  EXPECT_EQ(RegDword(Tb1Key(), L"Btn28"), 25u);
  EXPECT_EQ(ButtonCount(AidsBar()), 29);
  // The layout editor is the customisation module's; without it the layout stays.
  SetDword(Tb1Key(), L"BtnUse", 4);
  ASSERT_NO_FATAL_FAILURE(Run(AidsMenu(32775)));
  EXPECT_EQ(ButtonCount(AidsBar()), 29);
}

TEST_F(ToolbarTest, TheDrawingAidsButtonsSetTheSnapsAndShowTheirTooltips) {
  ASSERT_NO_FATAL_FAILURE(Start());
  HWND handler = GetDlgItem(adsw_acadMainWnd(), 5556);
  ASSERT_NE(handler, nullptr);
  // With the running snaps off (0x4000), a snap button leaves only its own snap on.
  ASSERT_NO_FATAL_FAILURE(Run(L"(setvar \"OSMODE\" 16417)\n"));
  HWND bar = AidsBar();
  ASSERT_NE(bar, nullptr);
  SendMessageW(handler, WM_COMMAND, MAKEWPARAM(3902, 0), 0);
  tvx_pump_messages();
  resbuf rb{};
  ASSERT_EQ(acedGetVar(L"OSMODE", &rb), RTNORM);
  EXPECT_EQ(rb.resval.rint, 1);
  EXPECT_EQ(Tvx_GetCfgCurInt(L"TvxOsmodeType", 0), 1);
  EXPECT_TRUE(SendMessageW(bar, TB_ISBUTTONCHECKED, 3902, 0));
  EXPECT_FALSE(SendMessageW(bar, TB_ISBUTTONCHECKED, 3901, 0));
  // The tooltip is the text after the string's line feed.
  NMTTDISPINFOW info{};
  info.hdr.hwndFrom = bar;
  info.hdr.idFrom = 3902;
  info.hdr.code = TTN_NEEDTEXTW;
  SendMessageW(handler, WM_NOTIFY, 3902, reinterpret_cast<LPARAM>(&info));
  ASSERT_NE(info.lpszText, nullptr);
  EXPECT_STREQ(info.lpszText, L"端点ｽﾅｯﾌﾟ");
}

// A double click on the host's status bar makes the next left-button release bring OSMODE into the
// drawing-aids bar (the host's OSNAP dialog changes it behind the bar's back).
TEST_F(ToolbarTest, AStatusBarDoubleClickBringsTheSnapsBackIntoTheBar) {
  ASSERT_NO_FATAL_FAILURE(Start());
  HWND bar = AidsBar();
  ASSERT_NE(bar, nullptr);
  // 5 = endpoint (3902) and centre (3908), set without telling the reactors.
  resbuf five{};
  five.restype = RTSHORT;
  five.resval.rint = 5;
  ASSERT_EQ(tvx_sysvar_set_internal(L"OSMODE", &five, false), RTNORM);
  auto shows = [&] {
    return SendMessageW(bar, TB_ISBUTTONCHECKED, 3902, 0) && SendMessageW(bar, TB_ISBUTTONCHECKED, 3908, 0) &&
           !SendMessageW(bar, TB_ISBUTTONCHECKED, 3901, 0);
  };
  ASSERT_FALSE(shows());
  RECT status = WindowRect(tvx_host_windows().statusBar);
  EXPECT_TRUE(tvx_ui_mouse(WM_LBUTTONDBLCLK, MK_LBUTTON, POINT{status.left + 40, status.top + 5}));
  EXPECT_TRUE(tvx_ui_mouse(WM_LBUTTONUP, 0, POINT{status.left + 40, status.top + 5}));
  EXPECT_TRUE(shows());
}

namespace {

// Sets a short variable without telling the reactors, as a change the bar does not hear of.
void SetSilently(const wchar_t* name, int value) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = static_cast<short>(value);
  ASSERT_EQ(tvx_sysvar_set_internal(name, &rb, false), RTNORM);
}

}  // namespace

// The drawing-aids bar follows the drawing modes as they change, also while its host toolbar is
// closed, and the LISP resets put back what it holds (DRAGMODE 1 counts as on and comes back as 2).
TEST_F(ToolbarTest, TheDrawingAidsBarFollowsTheModesAndTheResetsRestoreThem) {
  ASSERT_NO_FATAL_FAILURE(Start());
  HWND bar = AidsBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_NO_FATAL_FAILURE(Run(L"(setvar \"ORTHOMODE\" 1)\n(setvar \"OSMODE\" 5)\n(setvar \"DRAGMODE\" 2)\n"));
  EXPECT_TRUE(SendMessageW(bar, TB_ISBUTTONCHECKED, 3921, 0));
  EXPECT_TRUE(SendMessageW(bar, TB_ISBUTTONCHECKED, 3902, 0));
  EXPECT_TRUE(SendMessageW(bar, TB_ISBUTTONCHECKED, 3908, 0));
  EXPECT_TRUE(SendMessageW(bar, TB_ISBUTTONCHECKED, 3926, 0));
  ASSERT_NO_FATAL_FAILURE(Run(L"(setvar \"ORTHOMODE\" 0)\n(setvar \"DRAGMODE\" 0)\n"));
  EXPECT_FALSE(SendMessageW(bar, TB_ISBUTTONCHECKED, 3921, 0));
  EXPECT_FALSE(SendMessageW(bar, TB_ISBUTTONCHECKED, 3926, 0));

  const struct {
    const char* name;
    bool shown;
    int osmode, dragMode;
    int dragModeAfter;
  } kCases[] = {
      {"bar shown, drag automatic", true, 5, 2, 2},
      {"bar shown, drag off", true, 7, 0, 0},
      {"bar closed, drag on", false, 33, 1, 2},
      {"bar closed, drag off", false, 1, 0, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    if (!c.shown && Bar(L"作図補助").visible) {
      ASSERT_NO_FATAL_FAILURE(Run(L"TVX_tb\n>> check 1008 0\n>> ok\n"));
      ASSERT_FALSE(Bar(L"作図補助").visible);
    }
    ASSERT_NO_FATAL_FAILURE(Run(L"(setvar \"OSMODE\" " + std::to_wstring(c.osmode) + L")\n(setvar \"DRAGMODE\" " +
                                std::to_wstring(c.dragMode) + L")\n"));
    ASSERT_NO_FATAL_FAILURE(SetSilently(L"OSMODE", 0));
    ASSERT_NO_FATAL_FAILURE(SetSilently(L"DRAGMODE", c.dragMode == 0 ? 2 : 0));
    // DRAGMODE first: the bar reads every mode again when OSMODE changes.
    ASSERT_NO_FATAL_FAILURE(Run(L"(Tvxads_ResetDrgmode)\n(Tvxads_ResetOsmode)\n"));
    EXPECT_EQ(tvx_sysvar_int(L"OSMODE", -1), c.osmode);
    EXPECT_EQ(tvx_sysvar_int(L"DRAGMODE", -1), c.dragModeAfter);
  }
}

// A starting command of the command table numbered 101-730 becomes the status hint's last id: a
// button's hint is shown again after it, but not after a command numbered above 730.
TEST_F(ToolbarTest, ATableCommandUpTo730BecomesTheStatusHintsLastId) {
  ASSERT_NO_FATAL_FAILURE(Start());
  HWND handler = GetDlgItem(adsw_acadMainWnd(), 5556);
  HWND bar = AidsBar();
  ASSERT_NE(handler, nullptr);
  ASSERT_NE(bar, nullptr);
  auto askTip = [&] {
    NMTTDISPINFOW info{};
    info.hdr.hwndFrom = bar;
    info.hdr.idFrom = 3902;
    info.hdr.code = TTN_NEEDTEXTW;
    SendMessageW(handler, WM_NOTIFY, 3902, reinterpret_cast<LPARAM>(&info));
  };
  askTip();
  std::wstring hint = tvx_status_text();
  ASSERT_FALSE(hint.empty());
  // The same button again: the hint is already up.
  tvx_status_set(L"");
  askTip();
  EXPECT_EQ(tvx_status_text(), L"");
  ASSERT_NO_FATAL_FAILURE(Run(L"ZOOM\nE\n"));  // 850
  tvx_status_set(L"");
  askTip();
  EXPECT_EQ(tvx_status_text(), L"");
  ASSERT_NO_FATAL_FAILURE(Run(L"STRETCH\n\n"));  // 315
  tvx_status_set(L"");
  askTip();
  EXPECT_EQ(tvx_status_text(), hint);
}
