// The tab bar's geometry as unit tables: the tab unit and lengths, hit testing, where the palette
// opens for each dock side, the default-tab numbers and the palette style from TvxGUIMode.
#include <gtest/gtest.h>

#include "host.h"
#include "tabbar.h"
#include "test_support.h"
#include "tvx_settings.h"

TEST(TabGeometry, EightTabsOnFourHundredPixels) {
  int u = Tvx_TabUnit(400, 8);
  EXPECT_EQ(u, 44);
  EXPECT_EQ(Tvx_TabHitLength(u, false), 43);
  EXPECT_EQ(Tvx_TabHitLength(u, true), 86);
  EXPECT_EQ(Tvx_TabPaintLength(u, false, false), 43);
  EXPECT_EQ(Tvx_TabPaintLength(u, true, false), 86);
  EXPECT_EQ(Tvx_TabPaintLength(u, true, true), 103);
}

TEST(TabGeometry, HitTestingFollowsTheTabsWithoutGaps) {
  struct Case {
    int pos, current, tab;
  };
  // 400 pixels, 8 tabs: the current tab is 86 long, the others 43.
  const Case cases[] = {
      {0, 0, 0},    {85, 0, 0},   {86, 0, 1},   {128, 0, 1},  {129, 0, 2},  {386, 0, 7},
      {387, 0, -1}, {-1, 0, -1},  {42, 3, 0},   {43, 3, 1},   {129, 3, 3},  {214, 3, 3},
      {215, 3, 4},  {386, 3, 7},  {399, 3, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(Tvx_TabHitTest(c.pos, 400, 8, c.current), c.tab) << c.pos << " " << c.current;
}

TEST(TabGeometry, ABarTooShortHasNoTabs) {
  // u = (20 - 4) / 9 = 1: no tab is hit or painted, no length is negative.
  EXPECT_EQ(Tvx_TabUnit(20, 8), 1);
  EXPECT_EQ(Tvx_TabHitLength(1, true), 0);
  EXPECT_EQ(Tvx_TabPaintLength(1, true, true), 0);
  EXPECT_EQ(Tvx_TabHitTest(0, 20, 8, 0), -1);
  EXPECT_EQ(Tvx_TabUnit(2, 8), 0);
  EXPECT_EQ(Tvx_TabHitTest(0, 400, 0, 0), -1);
  EXPECT_EQ(Tvx_TabUnit(400, 0), 0);
}

TEST(TabGeometry, ThePaletteOpensBesideTheCurrentTabForEachSide) {
  // Tab bar window at (100, 50)-(500, 76), client 400 x 26; 8 tabs (unit 44 along both directions of
  // this client: (400 - 4) / 9 = 44, (26 - 4) / 9 = 2); the current tab is 2; buttons 92 x 44.
  CRect wnd(100, 50, 500, 76), client(0, 0, 400, 26);
  CSize extent(92, 44), list(150, 80);
  struct Case {
    int side;
    bool list;
    CRect place;
  };
  const Case cases[] = {
      {0, false, CRect(188, 76, 288, 128)},  // floating: below, no raise
      {3, false, CRect(188, 69, 288, 121)},  // top: below, raised by 7
      {3, true, CRect(188, 69, 338, 149)},   // list style takes the list's size
      {4, false, CRect(188, 2, 288, 54)},    // bottom: above the bar
      {4, true, CRect(188, -26, 338, 54)},
      {1, false, CRect(496, 58, 596, 110)},  // left: to the right of the bar, by rows of 2
      {2, false, CRect(0, 58, 100, 110)},    // right: to the left of the bar
      {2, true, CRect(-50, 58, 100, 138)},
  };
  for (const Case& c : cases) {
    CRect got = Tvx_PalettePlace(c.side, wnd, client, extent, 8, 2, c.list, list);
    EXPECT_EQ(got, c.place) << "side " << c.side << (c.list ? " list" : " icons") << ": " << got.left << ","
                            << got.top << "," << got.right << "," << got.bottom;
  }
}

TEST(TabGeometry, DefaultTabNumbersKeepSettingsApart) {
  EXPECT_EQ(Tvx_DefaultTabNumber(L"下書･上書"), 0);
  EXPECT_EQ(Tvx_DefaultTabNumber(L"寸法"), 4);
  EXPECT_EQ(Tvx_DefaultTabNumber(L"ファイル"), 6);
  EXPECT_EQ(Tvx_DefaultTabNumber(L"設定"), 9999);
  EXPECT_EQ(Tvx_DefaultTabNumber(L"寸法 "), 9999);
  EXPECT_EQ(Tvx_DefaultTabNumber(nullptr), 9999);
}

TEST(TabGeometry, PaletteStyleFromTheGuiMode) {
  tvx_app_start();
  ASSERT_NE(tvx_doc_new(), nullptr);
  ASSERT_EQ(acedArxLoad(L"TvxDll.arx"), RTNORM) << tvx_app_last_error();
  struct Case {
    const wchar_t* mode;
    int style;
  };
  for (const Case& c : {Case{L"0", 0}, Case{L"1", 0}, Case{L"2", 1}, Case{L"3", 2}}) {
    Tvx_SetCfgCmnStr(L"TvxGUIMode", c.mode);
    EXPECT_EQ(Tvx_TabStyleFromMode(), c.style) << c.mode;
  }
  tvx_app_quit();
}

TEST(TabGeometry, OnlyThirteenExactNamesKeepThePaletteOpen) {
  for (const wchar_t* keep : {L"TVX_SETOBJSC", L"TVX_RDALL", L"TVX_PRLYR", L"TVX_OBJON", L"TVX_OBJOFF",
                              L"TVX_CHGOBJLT", L"DYNSELMODE", L"HIGHLIGHT", L"DRAGMODE", L"REGEN", L"U", L"UNDO",
                              L"REDO"})
    EXPECT_TRUE(Tvx_CommandKeepsPalette(keep)) << keep;
  // Longer names, other spellings and LISP texts close it.
  for (const wchar_t* close : {L"UNDOX", L"LINE", L"_UNDO", L"UN", L"(COMMAND \"TVX_OBJON\")", L""})
    EXPECT_FALSE(Tvx_CommandKeepsPalette(close)) << close;
}

TEST(TabGeometry, TheCommandDialogStaysInsideTheDrawingArea) {
  struct Case {
    int pos, size, low, high, want;
  };
  const Case cases[] = {
      {100, 200, 0, 800, 100},  // inside: kept
      {700, 200, 0, 800, 600},  // over the far edge: moved back
      {-50, 200, 0, 800, 0},    // before the near edge
      {-1, 900, 0, 800, 0},     // larger than the area: the near edge wins
  };
  for (const Case& c : cases)
    EXPECT_EQ(Tvx_CmdDlgClampToArea(c.pos, c.size, c.low, c.high), c.want) << c.pos << "+" << c.size;
  // Repaint on move: newer than 5.x with a minor number; the stand-in's 10.0 leaves it off.
  EXPECT_FALSE(Tvx_RepaintsOnMove(10, 0));
  EXPECT_FALSE(Tvx_RepaintsOnMove(5, 1));
  EXPECT_TRUE(Tvx_RepaintsOnMove(6, 1));
}

TEST(ToolbarRules, TheTooltipIsTheTextAfterTheFirstLineFeed) {
  EXPECT_EQ(Tvx_ToolbarTipText(L"端点にスナップします\n端点ｽﾅｯﾌﾟ"), CString(L"端点ｽﾅｯﾌﾟ"));
  EXPECT_EQ(Tvx_ToolbarTipText(L"\nnothing"), CString());
  EXPECT_EQ(Tvx_ToolbarTipText(L"a\nnothing"), CString());
  EXPECT_EQ(Tvx_ToolbarTipText(L"no line feed"), CString());
  EXPECT_EQ(Tvx_ToolbarTipText(nullptr), CString());
  std::wstring longTip(100, L'x');
  EXPECT_EQ(Tvx_ToolbarTipText((L"ab\n" + longTip).c_str()).GetLength(), 79);
}

class HostToolbarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
  }
  void TearDown() override { tvx_app_quit(); }
  // A host toolbar with one placeholder of the given length, shown at a side.
  static int Host(int placeholder, TvxToolbarDock side) {
    // The host profile keeps toolbars between runs: start from none.
    if (int old = tvx_toolbar_find(L"FitHost")) tvx_toolbar_delete(old);
    int id = tvx_toolbar_create(L"FitHost", L"TEST");
    TvxToolbarItem space;
    space.separator = true;
    space.width = placeholder;
    EXPECT_TRUE(tvx_toolbar_add_item(id, 0, space));
    EXPECT_TRUE(tvx_toolbar_dock(id, side));
    return id;
  }
  static std::vector<std::wstring> Names(int id) {
    std::vector<std::wstring> out;
    for (const TvxToolbarItem& item : tvx_toolbar_info(id).items) out.push_back(item.name);
    return out;
  }
};

TEST_F(HostToolbarTest, DummyItemsMakeTheHostAsLongAsTheBar) {
  int id = Host(220, TvxToolbarDock::kTop);
  EXPECT_EQ(Tvx_FitHostItems(id, 300, 22), 3);
  EXPECT_EQ(Names(id), (std::vector<std::wstring>{L"", L"dmy1", L"dmy2", L"dmy3"}));
  EXPECT_EQ(tvx_toolbar_info(id).items[1].macro, L" ");
  EXPECT_EQ(tvx_toolbar_info(id).items[1].smallBitmap, L"tb_spc.bmp");
  EXPECT_EQ(tvx_toolbar_length(id), 286);
  // Fitted already: nothing more to do.
  EXPECT_EQ(Tvx_FitHostItems(id, 300, 22), 0);
}

TEST_F(HostToolbarTest, AHostLongerThanTheBarLosesItsItemsFirst) {
  int id = Host(220, TvxToolbarDock::kBottom);
  EXPECT_EQ(Tvx_FitHostItems(id, 100, 22), 5);  // the placeholder goes, four dummies come
  EXPECT_EQ(tvx_toolbar_length(id), 88);
}

TEST_F(HostToolbarTest, AHostDockedLeftOrRightIsLeftAlone) {
  for (TvxToolbarDock side : {TvxToolbarDock::kLeft, TvxToolbarDock::kRight}) {
    int id = Host(220, side);
    EXPECT_EQ(Tvx_FitHostItems(id, 300, 22), 0);
    EXPECT_EQ(tvx_toolbar_length(id), 220);
  }
}

TEST_F(HostToolbarTest, TheDockSideIsReadFromTheHostsDockBar) {
  struct Case {
    TvxToolbarDock dock;
    int side;
  };
  int id = Host(100, TvxToolbarDock::kTop);
  for (const Case& c : {Case{TvxToolbarDock::kLeft, 1}, Case{TvxToolbarDock::kRight, 2},
                        Case{TvxToolbarDock::kTop, 3}, Case{TvxToolbarDock::kBottom, 4},
                        Case{TvxToolbarDock::kFloating, 0}}) {
    ASSERT_TRUE(tvx_toolbar_dock(id, c.dock));
    EXPECT_EQ(Tvx_HostDockSide(tvx_toolbar_container(id)), c.side);
  }
  EXPECT_EQ(Tvx_HostDockSide(nullptr), 0);
}
