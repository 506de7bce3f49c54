#include <gtest/gtest.h>

#include <vector>

#include "ed/ed.h"

TEST(Graphics, VectorsDrawnTwiceEraseThemselves) {
  ads_point a = {0, 0, 0}, b = {10, 0, 0}, c = {10, 10, 0};
  ASSERT_EQ(acedGrDraw(a, b, 1, 0), RTNORM);
  ASSERT_EQ(acedGrDraw(b, c, 2, 0), RTNORM);
  EXPECT_EQ(tvx_graphics_trace().size(), 2u);
  acedGrDraw(b, a, 1, 0);  // the same vector reversed
  ASSERT_EQ(tvx_graphics_trace().size(), 1u);
  EXPECT_EQ(tvx_graphics_trace()[0].color, 2);
  ads_matrix shift = {{1, 0, 0, 5}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  resbuf* list = acutBuildList(RTSHORT, -3, RTPOINT, a, RTPOINT, b, 0);
  ASSERT_EQ(acedGrVecs(list, shift), RTNORM);
  ASSERT_EQ(tvx_graphics_trace().size(), 2u);
  EXPECT_DOUBLE_EQ(tvx_graphics_trace()[1].from[0], 5);
  EXPECT_TRUE(tvx_graphics_trace()[1].highlight);
  acedGrVecs(list, shift);
  EXPECT_EQ(tvx_graphics_trace().size(), 1u);
  acutRelRb(list);
  resbuf* odd = acutBuildList(RTPOINT, a, 0);
  EXPECT_EQ(acedGrVecs(odd, nullptr), RTERROR);
  acutRelRb(odd);
  ads_name none = {0, 0};
  acedRedraw(none, 0);
  EXPECT_TRUE(tvx_graphics_trace().empty());
}

// A vector left on screen goes with the session: the next session's drawing of the same vector
// shows it instead of erasing it.
TEST(Graphics, TheHostsExitClearsTheScreen) {
  tvx_app_start();
  ads_point a = {0, 0, 0}, b = {10, 0, 0};
  ASSERT_EQ(acedGrDraw(a, b, 1, 0), RTNORM);
  ASSERT_EQ(tvx_graphics_trace().size(), 1u);
  tvx_app_quit();
  EXPECT_TRUE(tvx_graphics_trace().empty());
  tvx_app_start();
  ASSERT_EQ(acedGrDraw(a, b, 1, 0), RTNORM);
  EXPECT_EQ(tvx_graphics_trace().size(), 1u);
  tvx_app_quit();
}

TEST(Graphics, DragGenCallsTheSamplerForEachCursorMove) {
  tvx_doc_new();
  static std::vector<double> xs;
  auto sampler = [](ads_point pt, ads_matrix) {
    xs.push_back(pt[0]);
    return RTNORM;
  };
  tvx_events_clear();
  tvx_events_push(L">> move 1,0\n>> move 2,0\n>> click left 3,0\n");
  ads_name ss = {1, 2};
  ads_point p;
  ASSERT_EQ(acedDragGen(ss, L"\n移動先: ", 0, sampler, p), RTNORM);
  EXPECT_EQ(xs, (std::vector<double>{1, 2}));
  EXPECT_DOUBLE_EQ(p[0], 3);
  xs.clear();
  resbuf* off = acutBuildList(RTSHORT, 0, 0);
  acedSetVar(L"DRAGMODE", off);
  acutRelRb(off);
  tvx_events_push(L">> move 1,0\n>> esc\n");
  EXPECT_EQ(acedDragGen(ss, L"p", 0, sampler, p), RTCAN);
  EXPECT_TRUE(xs.empty());
}

TEST(Graphics, GetRgbGivesThePaletteAsColorRef) {
  struct Case {
    int index;
    std::uint32_t rgb;
  } cases[] = {{1, 0x0000FF}, {3, 0x00FF00}, {5, 0xFF0000}, {7, 0xFFFFFF}, {-1, 0}, {256, 0}};
  for (const Case& c : cases) EXPECT_EQ(acedGetRGB(c.index), c.rgb) << c.index;
}
