// The parallel-lines dimension's geometry: the parallel test, the side a chain continues from,
// its dimension-line point and the extension-line suppression while the cursor moves.
#include <gtest/gtest.h>

#include <cmath>

#include "dimpar.h"

namespace {

void Direction(double degrees, bool reversed, ads_point p1, ads_point p2) {
  double a = degrees * 3.14159265358979323846 / 180.0;
  p1[0] = p1[1] = p1[2] = p2[2] = 0.0;
  p2[0] = 10 * std::cos(a);
  p2[1] = 10 * std::sin(a);
  if (reversed) std::swap(p1[0], p2[0]), std::swap(p1[1], p2[1]);
}

TEST(DimParRules, ParallelWithinTheTolerance) {
  struct Case {
    double a, b;
    bool reversed;
    bool parallel;
  } cases[] = {
      {30, 30.00005, false, true},
      {30, 30.0002, false, false},
      {30, 30, true, true},          // drawn the other way
      {90, 90.00005, false, true},   // across the fold
      {0, 179.99995, false, true},
      {0, 90, false, false},
  };
  for (const Case& c : cases) {
    ads_point p1, p2, q1, q2;
    Direction(c.a, false, p1, p2);
    Direction(c.b, c.reversed, q1, q2);
    EXPECT_EQ(DimPar_IsParallel(p1, p2, q1, q2, 0.0001), c.parallel) << c.a << " " << c.b;
  }
}

// Vertical lines at x = 0 and x = 10, the dimension line at y = 5: points 13 (0,0), 14 (10,0),
// 10 (10,5). The line angle is 90 degrees.
TEST(DimParRules, ChainGeometry) {
  const double angle = 3.14159265358979323846 / 2;
  ads_point p10 = {10, 5, 0}, p13 = {0, 0, 0}, p14 = {10, 0, 0};
  ads_point next = {30, 0, 0}, origin, dimLine;
  EXPECT_EQ(DimPar_ChainGeometry(angle, false, 4, nullptr, next, p10, p13, p14, origin, dimLine), 1);
  EXPECT_NEAR(origin[0], 10, 1e-9);
  EXPECT_NEAR(dimLine[1], 5, 1e-9);   // the same place along the lines
  EXPECT_NEAR(dimLine[0], 20, 1e-9);  // half-way across
  // Baseline: from point 13, DIMDLI further out, away from the new pick.
  EXPECT_EQ(DimPar_ChainGeometry(angle, true, 4, nullptr, next, p10, p13, p14, origin, dimLine), 0);
  EXPECT_NEAR(origin[0], 0, 1e-9);
  EXPECT_NEAR(dimLine[1], 9, 1e-9);
  ads_point below = {30, 20, 0};
  DimPar_ChainGeometry(angle, true, 4, nullptr, below, p10, p13, p14, origin, dimLine);
  EXPECT_NEAR(dimLine[1], 1, 1e-9);
  // A pick on the reference decides the side: nearer point 13 across the lines.
  ads_point nearFirst = {2, 3, 0}, nearSecond = {8, 3, 0};
  EXPECT_EQ(DimPar_ChainGeometry(angle, false, 4, nearFirst, next, p10, p13, p14, origin, dimLine), 0);
  EXPECT_EQ(DimPar_OriginSide(angle, p13, p14, nearSecond), 1);
}

TEST(DimParRules, SuppressionFollowsTheCursorAlongTheLine) {
  const double angle = 0.0;
  ads_point nearPoint = {0, 0, 0}, farPoint = {20, 0, 0}, origin = {0, 0, 0};
  struct Step {
    double x;
    bool suppressed;
    double originX;
  } steps[] = {{5, true, 0}, {15, true, 20}, {25, false, 20}, {-3, false, 0}, {20, true, 20}};
  for (const Step& s : steps) {
    ads_point cursor = {s.x, 7, 0};
    EXPECT_EQ(DimPar_Suppression(angle, nearPoint, farPoint, cursor, 0, origin), s.suppressed) << s.x;
    EXPECT_NEAR(origin[0], s.originX, 1e-9) << s.x;
  }
  ads_point cursor = {50, 7, 0};
  origin[0] = 3;
  EXPECT_TRUE(DimPar_Suppression(angle, nearPoint, farPoint, cursor, 1, origin));
  EXPECT_NEAR(origin[0], 3, 1e-9);
}

}  // namespace
