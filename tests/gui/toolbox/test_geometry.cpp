// The tool box's geometry: the stored floating position's checks, the tab outline and the spacing
// of tabs that do not fit.
#include <gtest/gtest.h>

#include "gui_helpers.h"
#include "host.h"
#include "mfc/host_toolbars.h"
#include "toolbox.h"

namespace {

TEST(ToolBoxLargeButtons, AChangeOfTheSettingIsSeenOutsideAndAfterPasses) {
  for (bool large : {true, false}) {
    SCOPED_TRACE(large);
    tvx_toolbars_set_large_buttons(large);
    EXPECT_EQ(Tvx_IsLargeToolbarButtons(), large);
    {
      TvxLargeButtonsPass pass;
      EXPECT_EQ(Tvx_IsLargeToolbarButtons(), large);
      { TvxLargeButtonsPass nested; }
      tvx_toolbars_set_large_buttons(!large);
    }
    EXPECT_EQ(Tvx_IsLargeToolbarButtons(), !large);
    tvx_toolbars_set_large_buttons(large);
    EXPECT_EQ(Tvx_IsLargeToolbarButtons(), large);
  }
}

struct PositionCase {
  const wchar_t* text;
  bool accepted;
};

TEST(ToolBoxPosition, AcceptsOnlyRectanglesThatFitTheScreen) {
  const PositionCase cases[] = {
      {L"100,100,400,700 ", true},
      {L"-15,-30,200,400 ", true},   // the far corner
      {L"100,100,120,500 ", false},  // 20 wide
      {L"100,100,130,500 ", true},   // 30 wide: just above 29
      {L"100,100,129,500 ", false},
      {L"-16,0,200,400 ", false},
      {L"0,-31,200,400 ", false},
      {L"1906,0,2000,400 ", false},  // left + 15 beyond the width
      {L"0,0,1921,400 ", false},     // wider than the screen
      {L"0,0,200,59 ", false},       // 59 high
      {L"0,0,200,60 ", true},
      {L"0,0,200", false},           // three numbers
      {L"", false},
  };
  for (const PositionCase& c : cases) {
    SCOPED_TRACE(c.text);
    CRect r;
    EXPECT_EQ(Tvx_ParseToolBoxPosition(c.text, 1920, 1080, &r), c.accepted);
  }
  CRect r;
  ASSERT_TRUE(Tvx_ParseToolBoxPosition(L"-15,-30,200,400 ", 1920, 1080, &r));
  EXPECT_EQ(r, CRect(-15, -30, 200, 400));
}

TEST(ToolBoxPosition, ColumnsAreLimitedToOneToTen) {
  EXPECT_EQ(Tvx_ClampColumns(0), 1);
  EXPECT_EQ(Tvx_ClampColumns(-3), 1);
  EXPECT_EQ(Tvx_ClampColumns(4), 4);
  EXPECT_EQ(Tvx_ClampColumns(25), 10);
}

// W 20, L 78 (96 DPI, small buttons), usable width 120, a panel 44 high.
TEST(ToolBoxTabOutline, LeftTabsHaveTheirEarOnTheLeftWithChamferedEnds) {
  TvxTabGeometry g;
  CPoint p[8];
  Tvx_TabOutline(g, true, 120, 44, 0, p);
  // H = max(78, 44 + 12) = 78; e = min(78, 0 + 10 - 20 + 78 - 1) = 67; f = 77; g = max(77, 56) = 77.
  const CPoint expected[8] = {{120, 0}, {20, 0}, {20, 0}, {0, 10}, {0, 67}, {20, 77}, {20, 77}, {120, 77}};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(p[i], expected[i]) << i;

  // A tall panel: the body follows the panel, the ear keeps its length.
  Tvx_TabOutline(g, true, 120, 200, 0, p);
  EXPECT_EQ(p[4], CPoint(0, 67));
  EXPECT_EQ(p[6], CPoint(20, 212));
  EXPECT_EQ(p[7], CPoint(120, 212));

  // An ear moved down by 30 is cut at the body's height.
  Tvx_TabOutline(g, true, 120, 44, 30, p);
  EXPECT_EQ(p[2], CPoint(20, 30));
  EXPECT_EQ(p[3], CPoint(0, 40));
  EXPECT_EQ(p[4], CPoint(0, 78));
  EXPECT_EQ(p[5], CPoint(20, 78));
}

TEST(ToolBoxTabOutline, RightTabsMirrorTheEar) {
  TvxTabGeometry g;
  CPoint p[8];
  Tvx_TabOutline(g, false, 120, 44, 0, p);
  // x1 = 120 - 20 - 1 = 99; e = 10 - 20 + 78 - 1 = 67.
  const CPoint expected[8] = {{-4, 0}, {99, 0}, {99, 0}, {119, 10}, {119, 67}, {99, 77}, {99, 77}, {-4, 77}};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(p[i], expected[i]) << i;
}

TEST(ToolBoxTabSpacing, FixedWhenTheStepsFillTheArea) {
  int heights[3] = {100, 100, 100}, adv[3] = {};
  EXPECT_EQ(Tvx_TabAdvances(200, 68, heights, 3, adv), 1);
  for (int a : adv) EXPECT_EQ(a, 68);
}

TEST(ToolBoxTabSpacing, SpreadGivesTheRestByHeightBeyondTheStep) {
  // Ten tabs: nine of 78 and a tall last one; step 68; 700 pixels.
  int heights[10], adv[10] = {};
  for (int& h : heights) h = 78;
  heights[9] = 168;
  ASSERT_EQ(Tvx_TabAdvances(700, 68, heights, 10, adv), 2);
  // extras 10 x 9 and 100: sum 190; rest 700 - 680 = 20; integer shares.
  for (int k = 0; k < 9; ++k) EXPECT_EQ(adv[k], 68 + 10 * 20 / 190) << k;
  EXPECT_EQ(adv[9], 100 * 20 / 190);  // the last tab without the step
  int sum = 0;
  for (int a : adv) sum += a;
  EXPECT_LE(sum, 700 - 68 + 20);

  // No tab taller than the step: each counts one.
  int flat[4] = {60, 60, 60, 60};
  ASSERT_EQ(Tvx_TabAdvances(300, 68, flat, 4, adv), 2);
  EXPECT_EQ(adv[0], 68 + 28 / 4);
  EXPECT_EQ(adv[3], 28 / 4);
}

}  // namespace
