// Plane geometry: circles by tangency, with their worked cases and a check of sampled
// configurations against independent computations.
#include <random>
#include <vector>

#include "geo2d_test_util.h"

namespace {

using Geo2dTangency = Geo2dTest;
using Geo2dTangencySampled = Geo2dTest;

const double kS3 = std::sqrt(3.0);

void ExpectCircles(const Geo2d_Circle* got, int n, const std::vector<Geo2d_Circle>& want, double eps = kEps) {
  ASSERT_EQ(n, int(want.size()));
  for (int i = 0; i < n; ++i) EXPECT_TRUE(Near(got[i], want[i], eps)) << "solution " << i;
}

int IndexOf(const Geo2d_Circle* c, int n, const Geo2d_Circle& want, double eps = 1e-9) {
  for (int i = 0; i < n; ++i)
    if (Near(c[i], want, eps)) return i;
  return -1;
}

// ---- worked cases -------------------------------------------------------------------------------

TEST_F(Geo2dTangency, TwoPointsAndLine) {
  struct Row {
    Geo2d_Point p1, p2;
    int result;
    std::vector<Geo2d_Circle> want;
  } rows[] = {
      {{0, 1}, {2, 1}, 1, {{1, 1, 1}}},                  // chord parallel to the line
      {{0, 1}, {0, 3}, 1, {{-kS3, 2, 2}, {kS3, 2, 2}}},  // farther left of P1 -> P2 first
      {{0, 3}, {0, 1}, 1, {{kS3, 2, 2}, {-kS3, 2, 2}}},
      {{0, 1}, {0, -1}, 0, {}},          // on opposite sides of the line
      {{0, 0}, {2, 0}, 1, {}},           // both on the line
      {{1, 1}, {1, 1}, 1, {}},           // coincident points
      {{0, 0}, {0, 2}, 1, {{0, 1, 1}}},  // one point on the line
  };
  for (const Row& r : rows) {
    int n = 9;
    Geo2d_Circle c[2];
    EXPECT_EQ(Geo2d_Circles2PointsLine(r.p1, r.p2, Line(0, 1, 0), &n, c), r.result) << r.p1 << r.p2;
    ExpectCircles(c, n, r.want);
  }
  int n = 0;
  Geo2d_Circle c[2];
  EXPECT_EQ(Geo2d_Circles2PointsLine({0, 1}, {0, 3}, Line(0, 0, 0), &n, c), 0);
  ASSERT_EQ(Geo2d_Circle2PointsLineByOption({0, 1}, {0, 3}, Line(0, 1, 0), L'R', &n, c), 1);
  ExpectCircles(c, n, {{kS3, 2, 2}});
  int found = 0;
  ASSERT_EQ(Geo2d_Circle2PointsLineNearest({0, 1}, {0, 3}, Line(0, 1, 0), {1.5, 0}, &found, c), 1);
  EXPECT_TRUE(Near(c[0], {kS3, 2, 2}));
}

TEST_F(Geo2dTangency, PointAndTwoLines) {
  int n = 0;
  Geo2d_Circle c[4];
  ASSERT_EQ(Geo2d_CirclesPoint2Lines({1, 2}, Line(0, 1, 0), Line(1, 0, 0), &n, c), 1);
  ExpectCircles(c, n, {{5, 5, 5}, {1, 1, 1}});
  // The lines' own scale does not change the answer.
  ASSERT_EQ(Geo2d_CirclesPoint2Lines({1, 2}, Line(0, 3, 0), Line(-2, 0, 0), &n, c), 1);
  ASSERT_EQ(n, 2);
  EXPECT_GE(IndexOf(c, n, {5, 5, 5}), 0);
  EXPECT_GE(IndexOf(c, n, {1, 1, 1}), 0);
  // Parallel lines: the middle line carries the centres.
  ASSERT_EQ(Geo2d_CirclesPoint2Lines({0, 1}, Line(0, 1, 0), Line(0, 1, -4), &n, c), 1);
  ExpectCircles(c, n, {{kS3, 2, 2}, {-kS3, 2, 2}});
  // A point outside the strip of two parallel lines: nothing.
  ASSERT_EQ(Geo2d_CirclesPoint2Lines({0, 5}, Line(0, 1, 0), Line(0, 1, -4), &n, c), 1);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(Geo2d_CirclesPoint2Lines({0, 5}, Line(0, 0, 0), Line(0, 1, -4), &n, c), 0);

  ASSERT_EQ(Geo2d_CirclePoint2LinesByOption({1, 2}, Line(0, 1, 0), Line(1, 0, 0), L'B', &n, c), 1);
  ExpectCircles(c, n, {{1, 1, 1}});
  int found = 0;
  ASSERT_EQ(Geo2d_CirclePoint2LinesNearest({1, 2}, Line(0, 1, 0), Line(1, 0, 0), {5, 0}, {0, 5}, &found, c),
            1);
  EXPECT_TRUE(Near(c[0], {5, 5, 5}));
}

// Nearly parallel lines make the locus across them nearly linear; a quadratic without real roots
// there must not turn into an invented centre.
TEST_F(Geo2dTangency, NearlyParallelLinesGiveNoInventedCircle) {
  struct Row {
    Geo2d_Point p;
    Geo2d_Line l1, l2;
  } rows[] = {
      {{0, 1}, Line(0, 1, 0), Line(-0.02, 1, -2)},
      {{0, 1}, Line(0, 1, 0), Line(0.02, -1, 2)},
      {{8.02536, 3.63351}, Line(0.886066, 0.46356, -5.87988), Line(-0.875702, -0.482852, 11.1944)},
  };
  for (const Row& r : rows) {
    int n = 0;
    Geo2d_Circle c[4];
    ASSERT_EQ(Geo2d_CirclesPoint2Lines(r.p, r.l1, r.l2, &n, c), 1);
    EXPECT_EQ(n, 2) << r.l2;
    for (int i = 0; i < n; ++i) {
      EXPECT_NEAR(std::hypot(c[i].x - r.p.x, c[i].y - r.p.y), c[i].r, 1e-9 * (1 + c[i].r));
      EXPECT_NEAR(std::fabs(SignedDistance(r.l1, c[i].x, c[i].y)), c[i].r, 1e-9 * (1 + c[i].r)) << c[i];
      EXPECT_NEAR(std::fabs(SignedDistance(r.l2, c[i].x, c[i].y)), c[i].r, 1e-9 * (1 + c[i].r)) << c[i];
    }
  }
}

TEST_F(Geo2dTangency, TwoLinesAndCircleLeavesOutTheGivenCircle) {
  // The circle (1, 1, 1) touches both axes: it is no solution of its own construction.
  Geo2d_Circle given{1, 1, 1};
  int n = 0;
  Geo2d_Circle c[8];
  ASSERT_EQ(Geo2d_Circles2LinesCircle(Line(0, 1, 0), Line(1, 0, 0), given, &n, c), 1);
  ASSERT_GT(n, 0);
  EXPECT_EQ(IndexOf(c, n, given, 1e-6), -1);
  for (int i = 0; i < n; ++i) {
    EXPECT_NEAR(std::fabs(c[i].y), c[i].r, 1e-9) << i;
    EXPECT_NEAR(std::fabs(c[i].x), c[i].r, 1e-9) << i;
    EXPECT_TRUE(CirclesTouch(c[i], given, 1e-9)) << c[i];
  }
  // The same circle with the lines written with other scales and signs.
  ASSERT_EQ(Geo2d_Circles2LinesCircle(Line(0, -2, 0), Line(5, 0, 0), given, &n, c), 1);
  EXPECT_EQ(IndexOf(c, n, given, 1e-6), -1);

  // In the first quadrant, outside the given circle: the two circles of the corner chain.
  ASSERT_EQ(
      Geo2d_Circle2LinesCircleByOption(Line(0, 1, 0), Line(1, 0, 0), given, L'A', L'R', L'O', L'A', &n, c),
      1);
  ASSERT_EQ(n, 1);
  const double big = 3 + 2 * std::sqrt(2.0);
  EXPECT_TRUE(Near(c[0], {big, big, big}, 1e-9));
  EXPECT_EQ(
      Geo2d_Circle2LinesCircleByOption(Line(0, 1, 0), Line(1, 0, 0), given, L'A', L'R', L'A', L'A', &n, c),
      0);
  EXPECT_EQ(Geo2d_Circles2LinesCircle(Line(0, 1, 0), Line(1, 0, 0), {1, 1, 0}, &n, c), 0);
}

TEST_F(Geo2dTangency, ThreeEqualCircles) {
  const double R = 1;
  Geo2d_Circle c1{0, 0, R}, c2{6, 0, R}, c3{3, 3 * kS3, R};  // centres on a circle of radius 2·√3
  int n = 0;
  Geo2d_Circle c[8];
  ASSERT_EQ(Geo2d_Circles3Circles(c1, c2, c3, &n, c), 1);
  const double d = 2 * kS3;
  int inner = IndexOf(c, n, {3, kS3, d - R}), outer = IndexOf(c, n, {3, kS3, d + R});
  ASSERT_GE(inner, 0);
  ASSERT_GE(outer, 0);
  EXPECT_EQ(outer, inner + 1);
  for (int i = 0; i < n; ++i)
    for (const Geo2d_Circle& g : {c1, c2, c3}) EXPECT_TRUE(CirclesTouch(c[i], g, 1e-9)) << c[i] << g;
}

TEST_F(Geo2dTangency, ThreeCirclesWithACommonTouchPoint) {
  // All three touch at the origin: the degenerate "circle" of radius 0 there is no solution.
  Geo2d_Circle c1{1, 0, 1}, c2{-2, 0, 2}, c3{3, 0, 3};
  int n = 0;
  Geo2d_Circle c[8];
  EXPECT_EQ(Geo2d_Circles3Circles(c1, c2, c3, &n, c), 0);  // collinear centres: no locus
  Geo2d_Circle d1{0, 1, 1}, d2{1, 0, 1}, d3{-3, 0, 3};     // touching at the origin, centres apart
  ASSERT_EQ(Geo2d_Circles3Circles(d1, d2, d3, &n, c), 1);
  for (int i = 0; i < n; ++i) {
    EXPECT_GT(c[i].r, 1e-6) << c[i];
    for (const Geo2d_Circle& g : {d1, d2, d3}) EXPECT_TRUE(CirclesTouch(c[i], g, 1e-7)) << c[i] << g;
  }
}

TEST_F(Geo2dTangency, DegenerateGivens) {
  int n = 9;
  Geo2d_Circle c[8];
  // Coincident points.
  EXPECT_EQ(Geo2d_Circles2PointsCircle({1, 1}, {1, 1}, {0, 0, 1}, &n, c), 0);
  EXPECT_EQ(n, 0);
  // One point inside the circle, one outside: no circle through both touches it.
  ASSERT_EQ(Geo2d_Circles2PointsCircle({0.5, 0}, {3, 0}, {0, 0, 1}, &n, c), 1);
  EXPECT_EQ(n, 0);
  // Concentric givens: circles through a point between them touching both.
  ASSERT_EQ(Geo2d_CirclesPoint2Circles({1.5, 0}, {0, 0, 1}, {0, 0, 2}, &n, c), 1);
  ASSERT_GT(n, 0);
  for (int i = 0; i < n; ++i) {
    EXPECT_NEAR(std::hypot(c[i].x - 1.5, c[i].y), c[i].r, 1e-9);
    EXPECT_TRUE(CirclesTouch(c[i], {0, 0, 1}, 1e-9));
    EXPECT_TRUE(CirclesTouch(c[i], {0, 0, 2}, 1e-9));
  }
  // Three concentric circles: nothing to construct.
  ASSERT_EQ(Geo2d_Circles3Circles({0, 0, 1}, {0, 0, 2}, {0, 0, 3}, &n, c), 0);
  // Invalid givens.
  EXPECT_EQ(Geo2d_CirclesPointLineCircle({0, 5}, Line(0, 0, 0), {0, 0, 1}, &n, c), 0);
  EXPECT_EQ(Geo2d_CirclesPointLineCircle({0, 5}, Line(0, 1, 0), {0, 0, 0}, &n, c), 0);
  EXPECT_EQ(Geo2d_CirclesPoint2Circles({0, 5}, {0, 0, 1}, {3, 0, -1}, &n, c), 0);
  EXPECT_EQ(Geo2d_CirclesLine2Circles(Line(0, 1, 0), {0, 0, 1}, {3, 0, 0}, &n, c), 0);
  EXPECT_EQ(Geo2d_Circles3Circles({0, 0, 1}, {3, 0, 1}, {0, 5, 0}, &n, c), 0);
  EXPECT_EQ(n, 0);
}

TEST_F(Geo2dTangency, TangencyWithinTheTolerance) {
  // P on the given circle: the two circles of each family meet in P's tangent circle family and the
  // solutions still touch the circle.
  int n = 0;
  Geo2d_Circle c[4];
  ASSERT_EQ(Geo2d_CirclesPointLineCircle({0, 1 + 1e-8}, Line(0, 1, 5), {0, 0, 1}, &n, c), 1);
  ASSERT_GT(n, 0);
  for (int i = 0; i < n; ++i) {
    EXPECT_NEAR(std::fabs(c[i].y + 5), c[i].r, 1e-6) << c[i];
    EXPECT_TRUE(CirclesTouch(c[i], {0, 0, 1}, 1e-6)) << c[i];
  }
  // Two points symmetric about the centre line through a tangent point: the circle that touches
  // within the tolerance is found once.
  Geo2d_Circle two[2];
  ASSERT_EQ(Geo2d_Circles2PointsCircle({-1, 2}, {1, 2}, {0, 0, 1}, &n, two), 1);
  ASSERT_EQ(n, 2);
  for (int i = 0; i < n; ++i) EXPECT_TRUE(CirclesTouch(two[i], {0, 0, 1}, 1e-9)) << two[i];
}

TEST_F(Geo2dTangency, OptionForms) {
  int n = 0;
  Geo2d_Circle c[8];
  Geo2d_Circle C{0, 0, 1};
  // Through (3, 0) and (3, 2), touching the unit circle: one outside it, one enclosing it.
  ASSERT_EQ(Geo2d_Circles2PointsCircle({3, 0}, {3, 2}, C, &n, c), 1);
  ASSERT_EQ(n, 2);
  ASSERT_EQ(Geo2d_Circle2PointsCircleByOption({3, 0}, {3, 2}, C, L'O', L'A', &n, c), 1);
  ASSERT_EQ(n, 1);
  EXPECT_NEAR(std::hypot(c[0].x, c[0].y), c[0].r + 1, 1e-9);
  ASSERT_EQ(Geo2d_Circle2PointsCircleByOption({3, 0}, {3, 2}, C, L'J', L'A', &n, c), 1);
  ASSERT_EQ(n, 1);
  EXPECT_NEAR(std::hypot(c[0].x, c[0].y), c[0].r - 1, 1e-9);
  EXPECT_EQ(Geo2d_Circle2PointsCircleByOption({3, 0}, {3, 2}, C, L'A', L'A', &n, c), 0);

  // Through (0, 3), touching y = -2 and the unit circle from outside: filter then pick.
  ASSERT_EQ(Geo2d_CirclePointLineCircleByOption({0, 3}, Line(0, 1, 2), C, L'O', L'R', &n, c), 1);
  ASSERT_EQ(n, 1);
  EXPECT_NEAR(std::hypot(c[0].x, c[0].y), c[0].r + 1, 1e-9);
  EXPECT_NEAR(c[0].y + 2, c[0].r, 1e-9);
  EXPECT_GT(c[0].x, 0);

  // Three circles, the one touching all from outside.
  Geo2d_Circle a{0, 0, 1}, b{5, 0, 1.5}, d{2, 4, 0.5};
  ASSERT_EQ(Geo2d_Circle3CirclesByOption(a, b, d, L'O', L'O', L'O', L'A', &n, c), 1);
  ASSERT_EQ(n, 1);
  for (const Geo2d_Circle& g : {a, b, d})
    EXPECT_NEAR(std::hypot(c[0].x - g.x, c[0].y - g.y), c[0].r + g.r, 1e-9);
  ASSERT_EQ(Geo2d_Circle3CirclesByOption(a, b, d, L'J', L'J', L'J', L'A', &n, c), 1);
  ASSERT_EQ(n, 1);
  for (const Geo2d_Circle& g : {a, b, d})
    EXPECT_NEAR(std::hypot(c[0].x - g.x, c[0].y - g.y), c[0].r - g.r, 1e-9);

  // A line and two circles above it, touching both from outside.
  ASSERT_EQ(
      Geo2d_CircleLine2CirclesByOption(Line(0, 1, 0), {0, 2, 1}, {4, 2, 1}, L'A', L'O', L'O', L'B', &n, c),
      1);
  ASSERT_EQ(n, 1);
  EXPECT_NEAR(c[0].x, 2, 1e-9);
  EXPECT_NEAR(c[0].y, c[0].r, 1e-9);

  // Through a point, touching two circles from outside.
  ASSERT_EQ(Geo2d_CirclePoint2CirclesByOption({2, 5}, {0, 0, 1}, {4, 0, 1}, L'O', L'O', L'B', &n, c), 1);
  ASSERT_EQ(n, 1);
  EXPECT_NEAR(c[0].x, 2, 1e-9);
}

TEST_F(Geo2dTangency, NearestForms) {
  int found = 0;
  Geo2d_Circle c{};
  Geo2d_Circle a{0, 0, 1}, b{5, 0, 1.5}, d{2, 4, 0.5};
  // Pick points on the outer sides of the three circles: the enclosing circle.
  ASSERT_EQ(Geo2d_Circle3CirclesNearest(a, b, d, {-1, 0}, {6.5, 0}, {2, 4.5}, &found, &c), 1);
  EXPECT_EQ(found, 1);
  for (const Geo2d_Circle& g : {a, b, d}) EXPECT_NEAR(std::hypot(c.x - g.x, c.y - g.y), c.r - g.r, 1e-9);
  found = 1;
  EXPECT_EQ(Geo2d_Circle3CirclesNearest(a, b, {0, 0, 0}, {-1, 0}, {6.5, 0}, {2, 4.5}, &found, &c), 0);
  EXPECT_EQ(found, 0);
  // No solution: found 0, result 1.
  ASSERT_EQ(Geo2d_Circle2PointsCircleNearest({0.5, 0}, {3, 0}, {0, 0, 1}, {0, 0}, &found, &c), 1);
  EXPECT_EQ(found, 0);
  ASSERT_EQ(Geo2d_CircleLine2CirclesNearest(Line(0, 1, 0), {0, 2, 1}, {4, 2, 1}, {2, 0}, {1, 2}, {3, 2},
                                            &found, &c),
            1);
  EXPECT_EQ(found, 1);
  EXPECT_NEAR(c.x, 2, 1e-9);
  ASSERT_EQ(Geo2d_Circle2LinesCircleNearest(Line(0, 1, 0), Line(1, 0, 0), {1, 1, 1}, {5.8, 0}, {0, 5.8},
                                            {1.7, 1.7}, &found, &c),
            1);
  EXPECT_TRUE(Near(c, {3 + 2 * std::sqrt(2.0), 3 + 2 * std::sqrt(2.0), 3 + 2 * std::sqrt(2.0)}, 1e-9));
  ASSERT_EQ(
      Geo2d_CirclePointLineCircleNearest({0, 3}, Line(0, 1, 2), {0, 0, 1}, {0, -2}, {0, -1}, &found, &c), 1);
  EXPECT_EQ(found, 1);
  ASSERT_EQ(Geo2d_CirclePoint2CirclesNearest({2, 5}, {0, 0, 1}, {4, 0, 1}, {1, 0}, {3, 0}, &found, &c), 1);
  EXPECT_EQ(found, 1);
}

// ---- sampled configurations against independent computations ------------------------------------

struct Sampler {
  std::mt19937 rng{20261217};
  double U(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }
  Geo2d_Point P() { return {U(-10, 10), U(-10, 10)}; }
  Geo2d_Circle C() { return {U(-10, 10), U(-10, 10), U(0.5, 4)}; }
  // A line through a random point at a random angle, with a random scale and sign.
  Geo2d_Line L() {
    double t = U(-kPi, kPi), s = U(0.2, 5) * (U(0, 1) < 0.5 ? -1 : 1);
    Geo2d_Point p = P();
    return Line(-std::sin(t) * s, std::cos(t) * s, (p.x * std::sin(t) - p.y * std::cos(t)) * s);
  }
};

constexpr double kCheck = 1e-6;

::testing::AssertionResult Through(const Geo2d_Circle& s, Geo2d_Point p) {
  double e = std::hypot(s.x - p.x, s.y - p.y) - s.r;
  if (std::fabs(e) <= kCheck * (1 + s.r)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << s << " misses " << p << " by " << e;
}
::testing::AssertionResult Touches(const Geo2d_Circle& s, const Geo2d_Line& l) {
  double e = std::fabs(SignedDistance(l, s.x, s.y)) - s.r;
  if (std::fabs(e) <= kCheck * (1 + s.r)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << s << " misses " << l << " by " << e;
}
::testing::AssertionResult Touches(const Geo2d_Circle& s, const Geo2d_Circle& g) {
  if (CirclesTouch(s, g, kCheck * (1 + s.r + g.r))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << s << " does not touch " << g;
}
::testing::AssertionResult Distinct(const Geo2d_Circle* c, int n) {
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      if (Near(c[i], c[j], 1e-9)) return ::testing::AssertionFailure() << "duplicate " << c[i];
  return ::testing::AssertionSuccess();
}

TEST_F(Geo2dTangencySampled, EveryReturnedCircleTouchesEveryGiven) {
  Sampler s;
  int total[8] = {};
  for (int k = 0; k < 300; ++k) {
    Geo2d_Point p = s.P(), p2 = s.P();
    Geo2d_Line l1 = s.L(), l2 = s.L();
    Geo2d_Circle c1 = s.C(), c2 = s.C(), c3 = s.C();
    Geo2d_Circle c[8];
    int n = 0;

    ASSERT_EQ(Geo2d_CirclesPoint2Lines(p, l1, l2, &n, c), 1);
    EXPECT_TRUE(Distinct(c, n));
    for (int i = 0; i < n; ++i) EXPECT_TRUE(Through(c[i], p) && Touches(c[i], l1) && Touches(c[i], l2)) << k;
    total[0] += n;

    ASSERT_EQ(Geo2d_CirclesPointLineCircle(p, l1, c1, &n, c), 1);
    EXPECT_TRUE(Distinct(c, n));
    for (int i = 0; i < n; ++i) EXPECT_TRUE(Through(c[i], p) && Touches(c[i], l1) && Touches(c[i], c1)) << k;
    total[1] += n;

    if (Geo2d_Circles2PointsLine(p, p2, l1, &n, c) == 1) {
      for (int i = 0; i < n; ++i)
        EXPECT_TRUE(Through(c[i], p) && Through(c[i], p2) && Touches(c[i], l1)) << k;
      total[2] += n;
    } else {
      EXPECT_LT(SignedDistance(l1, p.x, p.y) * SignedDistance(l1, p2.x, p2.y), 0) << k;
    }

    ASSERT_EQ(Geo2d_Circles2PointsCircle(p, p2, c1, &n, c), 1);
    EXPECT_TRUE(Distinct(c, n));
    for (int i = 0; i < n; ++i) EXPECT_TRUE(Through(c[i], p) && Through(c[i], p2) && Touches(c[i], c1)) << k;
    total[3] += n;

    ASSERT_EQ(Geo2d_CirclesPoint2Circles(p, c1, c2, &n, c), 1);
    EXPECT_TRUE(Distinct(c, n));
    for (int i = 0; i < n; ++i) EXPECT_TRUE(Through(c[i], p) && Touches(c[i], c1) && Touches(c[i], c2)) << k;
    total[4] += n;

    ASSERT_EQ(Geo2d_Circles2LinesCircle(l1, l2, c1, &n, c), 1);
    EXPECT_TRUE(Distinct(c, n));
    for (int i = 0; i < n; ++i) EXPECT_TRUE(Touches(c[i], l1) && Touches(c[i], l2) && Touches(c[i], c1)) << k;
    total[5] += n;

    ASSERT_EQ(Geo2d_CirclesLine2Circles(l1, c1, c2, &n, c), 1);
    EXPECT_TRUE(Distinct(c, n));
    for (int i = 0; i < n; ++i) EXPECT_TRUE(Touches(c[i], l1) && Touches(c[i], c1) && Touches(c[i], c2)) << k;
    total[6] += n;

    ASSERT_EQ(Geo2d_Circles3Circles(c1, c2, c3, &n, c), 1);
    EXPECT_TRUE(Distinct(c, n));
    for (int i = 0; i < n; ++i) EXPECT_TRUE(Touches(c[i], c1) && Touches(c[i], c2) && Touches(c[i], c3)) << k;
    total[7] += n;
  }
  // The samples exercise every construction, not only its empty cases.
  for (int t : total) EXPECT_GT(t, 150);
}

// Circles tangent to three circles by plain algebra: for each choice of signs, subtracting the
// first equation |X − C1|² = (r + s1·R1)² from the others leaves x and y linear in r, and the first
// equation a quadratic in r.
std::vector<Geo2d_Circle> Apollonius(const Geo2d_Circle g[3]) {
  std::vector<Geo2d_Circle> out;
  for (int mask = 0; mask < 8; ++mask) {
    double s[3];
    for (int i = 0; i < 3; ++i) s[i] = (mask >> i & 1) ? 1 : -1;
    // Row i (1, 2): 2(xi − x1)·x + 2(yi − y1)·y + 2(si·Ri − s1·R1)·r = ki
    double A[2][3], k[2];
    for (int i = 1; i < 3; ++i) {
      double r1 = s[0] * g[0].r, ri = s[i] * g[i].r;
      A[i - 1][0] = 2 * (g[i].x - g[0].x);
      A[i - 1][1] = 2 * (g[i].y - g[0].y);
      A[i - 1][2] = 2 * (ri - r1);
      k[i - 1] =
          (g[i].x * g[i].x + g[i].y * g[i].y - ri * ri) - (g[0].x * g[0].x + g[0].y * g[0].y - r1 * r1);
    }
    double det = A[0][0] * A[1][1] - A[0][1] * A[1][0];
    if (std::fabs(det) < 1e-9) continue;
    // x = ax + bx·r, y = ay + by·r
    double ax = (k[0] * A[1][1] - k[1] * A[0][1]) / det, bx = (-A[0][2] * A[1][1] + A[1][2] * A[0][1]) / det;
    double ay = (A[0][0] * k[1] - A[1][0] * k[0]) / det, by = (-A[0][0] * A[1][2] + A[1][0] * A[0][2]) / det;
    double r1 = s[0] * g[0].r;
    double ex = ax - g[0].x, ey = ay - g[0].y;
    double qa = bx * bx + by * by - 1, qb = 2 * (ex * bx + ey * by - r1), qc = ex * ex + ey * ey - r1 * r1;
    double roots[2];
    int nr = 0;
    if (std::fabs(qa) < 1e-12) {
      roots[nr++] = -qc / qb;
    } else {
      double disc = qb * qb - 4 * qa * qc;
      if (disc < 0) continue;
      roots[nr++] = (-qb + std::sqrt(disc)) / (2 * qa);
      roots[nr++] = (-qb - std::sqrt(disc)) / (2 * qa);
    }
    for (int i = 0; i < nr; ++i) {
      double r = roots[i];
      if (!(r > 1e-9)) continue;
      Geo2d_Circle c{ax + bx * r, ay + by * r, r};
      bool seen = false;
      for (const Geo2d_Circle& o : out) seen = seen || Near(o, c, 1e-6);
      if (!seen) out.push_back(c);
    }
  }
  return out;
}

TEST_F(Geo2dTangencySampled, ThreeCirclesMatchPlainAlgebra) {
  Sampler s;
  int compared = 0;
  for (int k = 0; k < 300; ++k) {
    Geo2d_Circle g[3] = {s.C(), s.C(), s.C()};
    std::vector<Geo2d_Circle> want = Apollonius(g);
    int n = 0;
    Geo2d_Circle c[8];
    ASSERT_EQ(Geo2d_Circles3Circles(g[0], g[1], g[2], &n, c), 1);
    ASSERT_EQ(n, int(want.size())) << "sample " << k << ": " << g[0] << g[1] << g[2];
    for (const Geo2d_Circle& w : want)
      EXPECT_GE(IndexOf(c, n, w, 1e-6), 0) << "sample " << k << " misses " << w;
    compared += n;
  }
  EXPECT_GT(compared, 600);
}

}  // namespace
