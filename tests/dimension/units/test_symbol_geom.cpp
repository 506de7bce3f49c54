// Line geometry of the symbol targets: intersections, ahead-of-start and direction order.
#include <gtest/gtest.h>

#include "tvx_dimgeom.h"

namespace {

TEST(SymbolGeom, IntersectLines) {
  struct Case {
    ads_point s1, e1, s2, e2, out;
  } cases[] = {
      {{0, 0, 0}, {10, 0, 0}, {3, -5, 0}, {3, 5, 0}, {3, 0, 0}},
      // Beyond both segments: the lines are infinite.
      {{0, 0, 0}, {1, 1, 0}, {10, 0, 0}, {9, 1, 0}, {5, 5, 0}},
      // Parallel and degenerate lines give the origin.
      {{0, 1, 0}, {10, 1, 0}, {0, 3, 0}, {10, 3, 0}, {0, 0, 0}},
      {{2, 2, 0}, {2, 2, 0}, {0, 3, 0}, {10, 3, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    ads_point out = {9, 9, 9};
    Tvx_IntersectLines(out, c.s1, c.e1, c.s2, c.e2);
    EXPECT_NEAR(out[0], c.out[0], 1e-9);
    EXPECT_NEAR(out[1], c.out[1], 1e-9);
    EXPECT_EQ(out[2], 0.0);
  }
}

TEST(SymbolGeom, AheadOnLineAndDirectionOrder) {
  ads_point s = {1, 1, 0}, e = {1, 11, 0};
  struct Ahead {
    ads_point p;
    bool ahead;
  } ahead[] = {{{5, 3, 0}, true}, {{1, 1.0000001, 0}, false}, {{-4, 1, 0}, false}, {{0, -2, 0}, false}};
  for (const Ahead& a : ahead) EXPECT_EQ(Tvx_IsAheadOnLine(s, e, a.p), a.ahead) << a.p[0] << "," << a.p[1];

  // In the frame of s->e (pointing up), left of the line comes before behind and right.
  ads_point along = {1, 5, 0}, left = {-3, 1, 0}, behind = {1, -3, 0}, right = {5, 1, 0};
  EXPECT_TRUE(Tvx_CompareDirAngles(s, e, left, along));
  EXPECT_FALSE(Tvx_CompareDirAngles(s, e, along, left));
  EXPECT_TRUE(Tvx_CompareDirAngles(s, e, right, behind));
  EXPECT_TRUE(Tvx_CompareDirAngles(s, e, left, left));
  // Just below a full turn counts as the direction itself.
  ads_point almost = {1 + 1e-8, 5, 0};
  EXPECT_TRUE(Tvx_CompareDirAngles(s, e, along, almost));
}

}  // namespace
