// The tab bar's palettes: hovering a tab opens its palette beside it, a list item runs its button's
// macro, the list layout's rows, and pictures of the bar and the palettes for review.
#include <filesystem>

#include "mfc/ui_windows.h"
#include "tabbar_fixture.h"

using namespace tabtest;

namespace {

const std::wstring kLineButton = L"3\nTB_101.BMP\n線分\n線分を描きます\n^C^CSETVAR USERI1 42";
const std::wstring kCircleButton = L"3\nTB_102.BMP\n円\n円を描きます\n^C^CSETVAR USERI2 7";
const std::wstring kSeparator = L"3\n_SEP_\n_SEP_\n_SEP_\n_SEP_";

POINT Mid(const RECT& r, int dx, int dy) {
  return {r.left + dx, r.top + dy};
}

void Move(POINT p) {
  EXPECT_TRUE(tvx_ui_mouse(WM_MOUSEMOVE, 0, p));
}

int ShortVar(const wchar_t* name) {
  resbuf rb{};
  EXPECT_EQ(acedGetVar(name, &rb), RTNORM);
  return rb.resval.rint;
}

std::string ReviewPath(const std::string& name) {
  std::string dir = tvxtest::TestBinDir() + "/../review/gui_tabbar";
  std::filesystem::create_directories(dir);
  return dir + "/" + name;
}

class PaletteTest : public TabBarTest {
 protected:
  // A later start: the user set imported, "Tvx2002_0" docked at the top as the profile left it.
  void Start(const std::vector<std::wstring>& buttons) {
    ImportUserSet(buttons);
    ASSERT_TRUE(tvx_toolbar_dock(tvx_toolbar_find(L"Tvx2002_0"), TvxToolbarDock::kTop));
    ASSERT_NO_FATAL_FAILURE(LoadModules());
    ASSERT_NE(TabBar(), nullptr);
  }
  // Hovers the second tab ("作成": the current tab 0 is 86 long on the 400-pixel bar).
  void HoverSecondTab() { Move(Mid(WindowRect(TabBar()), 100, 15)); }
};

}  // namespace

TEST_F(PaletteTest, HoveringATabOpensItsPaletteBesideIt) {
  ASSERT_NO_FATAL_FAILURE(Start({kLineButton, kCircleButton}));
  HWND palette = Palette();
  ASSERT_NE(palette, nullptr);
  EXPECT_FALSE(IsWindowVisible(palette));
  HoverSecondTab();
  ASSERT_TRUE(IsWindowVisible(palette));
  RECT tab = WindowRect(TabBar()), pal = WindowRect(palette);
  // Docked at the top: below the bar, one unit (44) along per tab, raised by 7.
  EXPECT_EQ(pal.left, tab.left + 44);
  EXPECT_EQ(pal.top, tab.top + (tab.bottom - tab.top) - 7);
  // The mouse leaves: after the next hover tick the palette closes.
  // Over the drawing the move is drawing input; the tab bar's hover timer sees the cursor away.
  EXPECT_FALSE(tvx_ui_mouse(WM_MOUSEMOVE, 0, Mid(WindowRect(tvx_host_windows().mdiClient), 300, 300)));
  tvx_wait_pumping(250);
  EXPECT_FALSE(IsWindowVisible(palette));
}

TEST_F(PaletteTest, NothingOpensWhileACommandRuns) {
  ASSERT_NO_FATAL_FAILURE(Start({kLineButton, kCircleButton}));
  // LINE waits for its first point while the mouse moves over the tab.
  POINT p = Mid(WindowRect(TabBar()), 100, 15);
  std::wstring move = L">> move screen " + std::to_wstring(p.x) + L"," + std::to_wstring(p.y) + L"\n";
  ASSERT_NO_FATAL_FAILURE(Run(L"LINE\n" + move + L"0,0\n\n"));
  EXPECT_FALSE(IsWindowVisible(Palette()));
  // Idle again, the same move opens it.
  ASSERT_NO_FATAL_FAILURE(Run(move));
  EXPECT_TRUE(IsWindowVisible(Palette()));
}

TEST_F(PaletteTest, AListItemRunsItsMacro) {
  ASSERT_NO_FATAL_FAILURE(Start({kLineButton, kCircleButton}));
  HoverSecondTab();
  RECT pal = WindowRect(Palette());
  // First row at s(8): the first column's item, then the second column's (four columns).
  POINT first = Mid(pal, 8 + 20, 8 + 8);
  EXPECT_TRUE(tvx_ui_mouse(WM_MOUSEMOVE, 0, first));
  EXPECT_TRUE(tvx_ui_mouse(WM_LBUTTONUP, 0, first));
  ASSERT_NO_FATAL_FAILURE(Run(L""));
  EXPECT_EQ(ShortVar(L"USERI1"), 42);
  EXPECT_EQ(ShortVar(L"USERI2"), 0);
  // The status bar showed the item's description.
  EXPECT_EQ(tvx_status_text(), L"線分を描きます");
}

TEST_F(PaletteTest, ALeadingSeparatorMovesTheFirstRowDown) {
  ASSERT_NO_FATAL_FAILURE(Start({kSeparator, kLineButton}));
  HoverSecondTab();
  RECT pal = WindowRect(Palette());
  // The row starts at s(8) + s(2) + s(4) = 14: a point at y 9 hits nothing, one at 16 the item.
  EXPECT_TRUE(tvx_ui_mouse(WM_LBUTTONUP, 0, Mid(pal, 30, 9)));
  ASSERT_NO_FATAL_FAILURE(Run(L""));
  EXPECT_EQ(ShortVar(L"USERI1"), 0);
  EXPECT_TRUE(tvx_ui_mouse(WM_LBUTTONUP, 0, Mid(pal, 30, 16)));
  ASSERT_NO_FATAL_FAILURE(Run(L""));
  EXPECT_EQ(ShortVar(L"USERI1"), 42);
}

TEST_F(PaletteTest, MoreThanFortyRowsAreCutWithAMessage) {
  // A button and a separator make one row each time: 45 rows of the 99 definitions a tab holds.
  std::vector<std::wstring> buttons;
  for (int i = 0; i < 45; ++i) {
    buttons.push_back(kLineButton);
    buttons.push_back(kSeparator);
  }
  ASSERT_NO_FATAL_FAILURE(Start(buttons));
  EXPECT_NE(tvx_transcript().find(L"\n<作成> ｶｽﾀﾏｲｽﾞによりﾎﾞﾀﾝが40行を超えました."), std::wstring::npos);
}

TEST_F(PaletteTest, PicturesOfTheBarAndThePalettesForReview) {
  ASSERT_NO_FATAL_FAILURE(Start({kLineButton, kCircleButton, kSeparator, kLineButton}));
  HoverSecondTab();
  EXPECT_TRUE(tvx_render_window_png(TabBar(), ReviewPath("tabbar_top.png")));
  EXPECT_TRUE(tvx_render_window_png(Palette(), ReviewPath("palette_list.png")));
  // Icon palettes with TvxGUIMode 1.
  Tvx_SetCfgCmnStr(L"TvxGUIMode", L"1");
  ASSERT_NO_FATAL_FAILURE(Run(L"TVX_InitTvx\n"));
  HoverSecondTab();
  EXPECT_TRUE(tvx_render_window_png(Palette(), ReviewPath("palette_icons.png")));
  // Docked at the left: vertical captions.
  ASSERT_NO_FATAL_FAILURE(Run(L"-TOOLBAR Tvx2002_0 L\n\n"));
  tvx_pump_messages();
  HWND tab = TabBar();
  ASSERT_NE(tab, nullptr);
  RECT r = WindowRect(tab);
  EXPECT_GT(r.bottom - r.top, r.right - r.left);
  EXPECT_TRUE(tvx_render_window_png(tab, ReviewPath("tabbar_left.png")));
}

// The list shows each button's image (TB_101.BMP's blue end points); a button whose image is missing
// gets the framed square.
TEST_F(PaletteTest, TheListShowsTheButtonImages) {
  auto bluePixels = [](HWND palette) {
    int n = 0;
    for (const TvxGdiOp& op : tvx_window_paint_ops(palette)) {
      if (op.kind != "BitBlt" || !op.image) continue;
      const std::vector<BYTE>& px = *op.image;
      for (size_t i = 0; i + 3 < px.size(); i += 4)
        if (px[i] == 255 && px[i + 1] == 0 && px[i + 2] == 0) ++n;
    }
    return n;
  };
  const std::wstring missing = L"3\nNONE.BMP\n無し\n画像なし\n^C^C";
  ASSERT_NO_FATAL_FAILURE(Start({missing, kLineButton}));
  HoverSecondTab();
  ASSERT_TRUE(IsWindowVisible(Palette()));
  InvalidateRect(Palette(), nullptr, TRUE);
  tvx_pump_messages();
  EXPECT_EQ(bluePixels(Palette()), 6);  // three at each end of the line
  // Icon palettes: the panel draws the image in its button.
  Tvx_SetCfgCmnStr(L"TvxGUIMode", L"1");
  ASSERT_NO_FATAL_FAILURE(Run(L"TVX_InitTvx\n"));
  HoverSecondTab();
  HWND panel = tvx_ui_find_window(L"TvxToolBox2");
  ASSERT_NE(panel, nullptr);
  InvalidateRect(panel, nullptr, TRUE);
  tvx_pump_messages();
  int drawn = 0;
  for (const TvxGdiOp& op : tvx_window_paint_ops(panel))
    if (op.kind == "StretchDIBits" && op.imageW == 16) ++drawn;
  EXPECT_EQ(drawn, 1);
}

TEST_F(PaletteTest, TheTabBarMenuSwitchesAlwaysOpenWhichIsStored) {
  ASSERT_NO_FATAL_FAILURE(Start({kLineButton, kCircleButton}));
  // Right button up on the tab bar: its menu; "常にﾀﾌﾞを開く" opens the palette and keeps it.
  tvx_ui_queue_event(L"menu 32778");
  EXPECT_TRUE(tvx_ui_mouse(WM_RBUTTONUP, 0, Mid(WindowRect(TabBar()), 200, 15)));
  EXPECT_TRUE(IsWindowVisible(Palette()));
  EXPECT_FALSE(tvx_ui_mouse(WM_MOUSEMOVE, 0, Mid(WindowRect(tvx_host_windows().mdiClient), 300, 300)));
  tvx_wait_pumping(1000);
  EXPECT_TRUE(IsWindowVisible(Palette()));
  tvx_app_quit();
  EXPECT_EQ(RegDword(ProfileKey() + L"\\TvxGUI", L"CmdTabNoHide"), 1u);
}

TEST_F(PaletteTest, AnEnabledTabWithOneButtonIsStoredWithTheCancelButton) {
  ASSERT_NO_FATAL_FAILURE(Start({kLineButton}));
  std::wstring tab = ProfileKey() + L"\\Settings\\User00\\Tab01";
  tvx_app_quit();
  EXPECT_EQ(RegDword(tab, L"BtnLot"), 2u);
  EXPECT_EQ(RegText(tab, L"Btn01"), L"3\nTB_709.BMP\nｷｬﾝｾﾙ\nAutoCADにｷｬﾝｾﾙｺﾏﾝﾄﾞを送る\n^C^C^C");
  EXPECT_EQ(RegText(tab, L"TabText"), L"作成");
  EXPECT_EQ(RegDword(tab, L"Enabled"), 1u);
}

// With the host toolbar "Tvx2002_0" hidden the tab bar is not attached, yet the first drawing
// load gives it its palette and panels: the user set is read, and written back at the unload.
TEST_F(PaletteTest, WithoutItsToolbarTheUserSetIsStillReadAndWritten) {
  ImportUserSet({kLineButton});
  ASSERT_NO_FATAL_FAILURE(LoadModules());
  EXPECT_EQ(TabBar(), nullptr);
  EXPECT_NE(Palette(), nullptr);
  std::wstring tab = ProfileKey() + L"\\Settings\\User00\\Tab01";
  tvx_app_quit();
  EXPECT_EQ(RegDword(tab, L"BtnLot"), 2u);
  EXPECT_EQ(RegText(tab, L"Btn01"), L"3\nTB_709.BMP\nｷｬﾝｾﾙ\nAutoCADにｷｬﾝｾﾙｺﾏﾝﾄﾞを送る\n^C^C^C");
}

TEST_F(PaletteTest, ACommandStartClosesThePaletteUnlessItKeepsIt) {
  ASSERT_NO_FATAL_FAILURE(Start({kLineButton, kCircleButton}));
  HoverSecondTab();
  ASSERT_TRUE(IsWindowVisible(Palette()));
  ASSERT_NO_FATAL_FAILURE(Run(L"REDO\nREGEN\nUNDO\n1\n"));
  EXPECT_TRUE(IsWindowVisible(Palette()));
  ASSERT_NO_FATAL_FAILURE(Run(L"LINE\n0,0\n\n"));
  EXPECT_FALSE(IsWindowVisible(Palette()));
  // With "always open" the palette is back half a second after the command ended.
  tvx_ui_queue_event(L"menu 32778");
  EXPECT_TRUE(tvx_ui_mouse(WM_RBUTTONUP, 0, Mid(WindowRect(TabBar()), 200, 15)));
  ASSERT_TRUE(IsWindowVisible(Palette()));
  SetForegroundWindow(tvx_host_windows().mainFrame);
  ASSERT_NO_FATAL_FAILURE(Run(L"LINE\n0,0\n\n"));
  EXPECT_FALSE(IsWindowVisible(Palette()));
  tvx_wait_pumping(600);
  EXPECT_TRUE(IsWindowVisible(Palette()));
}

TEST_F(PaletteTest, APressedToggleIsDrawnWithItsOwnSunkenFrame) {
  const std::wstring draftMode = L"3\nTB_802.BMP\n下書ﾓｰﾄﾞ\n下書ﾓｰﾄﾞを切り替えます\n^C^CTVX_DRAFTMODE";
  ASSERT_NO_FATAL_FAILURE(Start({draftMode, kLineButton}));
  // The draft mode on: the toggle is made pressed when the icons are reloaded.
  ASSERT_EQ(Tvx_SetCfgCurInt(L"TvxHojoMode", 1), 1);
  Tvx_SetCfgCmnStr(L"TvxGUIMode", L"1");
  ASSERT_NO_FATAL_FAILURE(Run(L"TVX_InitTvx\n"));
  auto reload = reinterpret_cast<int (*)()>(GetProcAddress(GetModuleHandleW(L"TvxGUI.arx"), "dll_tvx_reloadicons"));
  ASSERT_NE(reload, nullptr);
  reload();
  HoverSecondTab();
  HWND panel = nullptr;
  for (HWND h : {Palette(), adsw_acadMainWnd()}) {
    std::vector<HWND> stack{GetWindow(h, GW_CHILD)};
    while (!stack.empty() && !panel) {
      HWND w = stack.back();
      stack.pop_back();
      if (!w) continue;
      wchar_t title[32] = L"";
      GetWindowTextW(w, title, 32);
      if (std::wstring(title) == L"TvxToolBox2") panel = w;
      stack.push_back(GetWindow(w, GW_HWNDNEXT));
      stack.push_back(GetWindow(w, GW_CHILD));
    }
  }
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(tvx_render_window_png(Palette(), ReviewPath("palette_pressed_toggle.png")));
  RECT b{};
  SendMessageW(panel, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&b));
  // Black from (left - 1, top + 19) up to top + 2, then right to left + 16.
  bool black = false;
  for (const TvxGdiOp& op : tvx_window_paint_ops(panel))
    if (op.kind == "LineTo" && op.penColor == RGB(0, 0, 0) && !op.pts.empty() && op.pts.back().x == b.left - 1 &&
        op.pts.back().y == b.top + 2)
      black = true;
  EXPECT_TRUE(black);
}

namespace {

// The name hint of a panel: the visible hint window whose corner is at the cursor + (16, 20).
HWND HintAt(POINT cursor) {
  std::vector<HWND> stack{GetWindow(GetDesktopWindow(), GW_CHILD)};
  while (!stack.empty()) {
    HWND w = stack.back();
    stack.pop_back();
    if (!w) continue;
    RECT r = WindowRect(w);
    if (IsWindowVisible(w) && (GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) && r.left == cursor.x + 16 &&
        r.top == cursor.y + 20)
      return w;
    stack.push_back(GetWindow(w, GW_HWNDNEXT));
    stack.push_back(GetWindow(w, GW_CHILD));
  }
  return nullptr;
}

HWND PanelOf(HWND palette) {
  std::vector<HWND> stack{GetWindow(palette, GW_CHILD), GetWindow(adsw_acadMainWnd(), GW_CHILD)};
  while (!stack.empty()) {
    HWND w = stack.back();
    stack.pop_back();
    if (!w) continue;
    wchar_t title[32] = L"";
    GetWindowTextW(w, title, 32);
    if (std::wstring(title) == L"TvxToolBox2" && IsWindowVisible(w)) return w;
    stack.push_back(GetWindow(w, GW_HWNDNEXT));
    stack.push_back(GetWindow(w, GW_CHILD));
  }
  return nullptr;
}

}  // namespace

TEST_F(PaletteTest, TheNameHintStaysOverThePanelAndKeepsAnEqualTextIgnoringCase) {
  // Icon panels; the second button's name differs from the first only in case.
  ASSERT_NO_FATAL_FAILURE(Start({L"3\nTB_101.BMP\nLine\n線分を描きます\n^C^CSETVAR USERI1 42",
                                 L"3\nTB_101.BMP\nLINE\n線分を描きます\n^C^CSETVAR USERI1 43", kCircleButton}));
  Tvx_SetCfgCmnStr(L"TvxGUIMode", L"1");
  ASSERT_NO_FATAL_FAILURE(Run(L"TVX_InitTvx\n"));
  SetForegroundWindow(tvx_host_windows().mainFrame);
  HoverSecondTab();
  ASSERT_TRUE(IsWindowVisible(Palette()));
  HWND panel = PanelOf(Palette());
  ASSERT_NE(panel, nullptr);
  RECT items[3]{};
  for (int i = 0; i < 3; ++i) {
    SendMessageW(panel, TB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&items[i]));
    POINT tl{items[i].left, items[i].top};
    ClientToScreen(panel, &tl);
    OffsetRect(&items[i], tl.x - items[i].left, tl.y - items[i].top);
  }
  POINT first = Mid(items[0], 5, 5);
  Move(first);
  tvx_wait_pumping(100);
  HWND hint = HintAt(first);
  ASSERT_NE(hint, nullptr);
  // Over the panel it outlives several ticks of its timer.
  tvx_wait_pumping(2500);
  EXPECT_TRUE(IsWindow(hint));
  // The next button's name is the same but for case: the running hint is kept.
  Move(Mid(items[1], 5, 5));
  tvx_wait_pumping(100);
  EXPECT_TRUE(IsWindow(hint));
  // Another name replaces it.
  POINT third = Mid(items[2], 5, 5);
  Move(third);
  tvx_wait_pumping(100);
  EXPECT_FALSE(IsWindow(hint));
  HWND circle = HintAt(third);
  ASSERT_NE(circle, nullptr);
  // Off the panel, still on the open palette: the next tick ends the hint.
  SetCursorPos(WindowRect(Palette()).left + 2, WindowRect(Palette()).top + 2);
  tvx_wait_pumping(900);
  EXPECT_TRUE(IsWindowVisible(Palette()));
  EXPECT_FALSE(IsWindow(circle));
}
