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
