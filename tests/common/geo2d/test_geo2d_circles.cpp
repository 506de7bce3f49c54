// Plane geometry: circles from a centre, a radius, three points or three lines.
#include <vector>

#include "geo2d_test_util.h"

namespace {

using Geo2dCircles = Geo2dTest;

// Distance of the centre from the chord when the radius is 2 and half the chord is 1: the root of
// 4 - 1.
const double kS3 = std::sqrt(3.0);

// Solutions are compared by position, so the order in which the kit returns them is part of the
// check. A wrong count leaves this helper before the loop can index past the expected list, but
// the calling test goes on.
void ExpectCircles(const Geo2d_Circle* got, int n, const std::vector<Geo2d_Circle>& want, double eps = kEps) {
  ASSERT_EQ(n, int(want.size()));
  for (int i = 0; i < n; ++i) EXPECT_TRUE(Near(got[i], want[i], eps)) << "solution " << i;
}

TEST_F(Geo2dCircles, CentreTouchingLineAndThroughPoint) {
  int n = 0, found = 0;
  Geo2d_Circle c[1];
  ASSERT_EQ(Geo2d_CircleCentreTouchingLine({3, 4}, Line(0, 2, 0), &n, c), 1);
  ExpectCircles(c, n, {{3, 4, 4}});
  ASSERT_EQ(Geo2d_CircleCentreTouchingLine({3, 0}, Line(0, 2, 0), &n, c), 1);  // radius 0 is kept
  ExpectCircles(c, n, {{3, 0, 0}});
  EXPECT_EQ(Geo2d_CircleCentreTouchingLine({3, 0}, Line(0, 0, 0), &n, c), 0);

  ASSERT_EQ(Geo2d_CircleCentreThroughPoint({1, 1}, {4, 5}, &found, c), 1);
  EXPECT_EQ(found, 1);
  EXPECT_TRUE(Near(c[0], {1, 1, 5}));
  // The points are 1e-8 apart, less than the tolerance of 1e-7, and count as one. Here a zero
  // radius is refused, unlike in the call with a line, which keeps it.
  EXPECT_EQ(Geo2d_CircleCentreThroughPoint({1, 1}, {1 + 1e-8, 1}, &found, c), 0);
  EXPECT_EQ(found, 0);
}

// Points on one line are valid input without a solution: the call returns 1 and sets the count to
// 0. In the third row the angle at the origin is right, so the centre is the midpoint (2, 1) of
// the other two points.
TEST_F(Geo2dCircles, ThroughThreePoints) {
  struct Row {
    Geo2d_Point p1, p2, p3;
    std::vector<Geo2d_Circle> want;
  } rows[] = {
      {{1, 0}, {0, 1}, {-1, 0}, {{0, 0, 1}}},
      {{0, 0}, {1, 1}, {2, 2}, {}},
      {{0, 0}, {4, 0}, {0, 2}, {{2, 1, std::sqrt(5.0)}}},
      {{5, 7}, {-3, 2}, {1, -6}, {}},  // checked below by distances
  };
  for (const Row& r : rows) {
    // The count starts at 9, a value no row expects, so a call that left it unset would fail.
    int n = 9;
    Geo2d_Circle c[1];
    ASSERT_EQ(Geo2d_CircleFrom3Points(r.p1, r.p2, r.p3, &n, c), 1);
    // The first coordinate marks the row that has no listed solution; its empty list must not be
    // compared.
    if (r.p1.x == 5) {
      ASSERT_EQ(n, 1);
      for (const Geo2d_Point& p : {r.p1, r.p2, r.p3})
        EXPECT_NEAR(std::hypot(p.x - c[0].x, p.y - c[0].y), c[0].r, 1e-9);
      continue;
    }
    ExpectCircles(c, n, r.want);
  }
}

// The chord has half length 1. A radius of 1 + 1e-8 would put the centre about 1.4e-4 off the
// chord, well over the tolerance, yet one circle centred on the midpoint is expected. The radius
// itself is thus compared with the half chord. Radius 2 gives two centres, the one above the chord
// first, and 0.5 is too short to reach both points.
TEST_F(Geo2dCircles, TwoPointsAndRadius) {
  struct Row {
    double r;
    std::vector<Geo2d_Circle> want;
  } rows[] = {
      {1, {{1, 0, 1}}},
      {1 + 1e-8, {{1, 0, 1 + 1e-8}}},
      {2, {{1, kS3, 2}, {1, -kS3, 2}}},
      {0.5, {}},
  };
  for (const Row& r : rows) {
    int n = 9;
    Geo2d_Circle c[2];
    ASSERT_EQ(Geo2d_Circles2PointsRadius({0, 0}, {2, 0}, r.r, &n, c), 1);
    ExpectCircles(c, n, r.want);
  }
  int n = 9;
  Geo2d_Circle c[2];
  // Coinciding points return 1 with no circle, while a zero or negative radius counts as bad input
  // and returns 0.
  ASSERT_EQ(Geo2d_Circles2PointsRadius({1, 1}, {1, 1}, 3, &n, c), 1);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(Geo2d_Circles2PointsRadius({0, 0}, {2, 0}, 0, &n, c), 0);
  EXPECT_EQ(Geo2d_Circles2PointsRadius({0, 0}, {2, 0}, -2, &n, c), 0);

  // B takes the lower of the two centres. The letter matters just when there is a choice: Q passes
  // with a single solution and fails with two.
  ASSERT_EQ(Geo2d_Circle2PointsRadiusByOption({0, 0}, {2, 0}, 2, L'B', &n, c), 1);
  ExpectCircles(c, n, {{1, -kS3, 2}});
  ASSERT_EQ(Geo2d_Circle2PointsRadiusByOption({0, 0}, {2, 0}, 1, L'Q', &n, c), 1);  // single solution
  ExpectCircles(c, n, {{1, 0, 1}});
  EXPECT_EQ(Geo2d_Circle2PointsRadiusByOption({0, 0}, {2, 0}, 2, L'Q', &n, c), 0);
  int found = 0;
  // The point (1, -1.5) lies close to the lower centre (1, -1.73), so that circle is chosen.
  ASSERT_EQ(Geo2d_Circle2PointsRadiusNearest({0, 0}, {2, 0}, 2, {1, -1.5}, &found, c), 1);
  EXPECT_EQ(found, 1);
  EXPECT_TRUE(Near(c[0], {1, -kS3, 2}));
}

TEST_F(Geo2dCircles, CentreTouchingCircle) {
  int n = 0;
  Geo2d_Circle c[2];
  // The radii are the centre distance plus and minus the given radius, 3 + 1 = 4 and 3 - 1 = 2,
  // with the larger first.
  ASSERT_EQ(Geo2d_CirclesCentreTouchingCircle({3, 0}, {0, 0, 1}, &n, c), 1);
  ExpectCircles(c, n, {{3, 0, 4}, {3, 0, 2}});
  // At the centre both circles are the given one; the duplicate goes.
  ASSERT_EQ(Geo2d_CirclesCentreTouchingCircle({0, 0}, {0, 0, 1}, &n, c), 1);
  ExpectCircles(c, n, {{0, 0, 1}});
  // On the circle: the second radius is zero.
  ASSERT_EQ(Geo2d_CirclesCentreTouchingCircle({1, 0}, {0, 0, 1}, &n, c), 1);
  ExpectCircles(c, n, {{1, 0, 2}});
  EXPECT_EQ(Geo2d_CirclesCentreTouchingCircle({1, 0}, {0, 0, 0}, &n, c), 0);

  // S takes the smaller and L the larger circle. Any choice must be made by size, as both circles
  // share one centre.
  ASSERT_EQ(Geo2d_CircleCentreTouchingCircleByOption({3, 0}, {0, 0, 1}, L'S', &n, c), 1);
  ExpectCircles(c, n, {{3, 0, 2}});
  ASSERT_EQ(Geo2d_CircleCentreTouchingCircleByOption({3, 0}, {0, 0, 1}, L'L', &n, c), 1);
  ExpectCircles(c, n, {{3, 0, 4}});
  EXPECT_EQ(Geo2d_CircleCentreTouchingCircleByOption({3, 0}, {0, 0, 1}, L'A', &n, c), 0);
  int found = 0;
  // With a common centre, nearness is measured to the circle itself. The point is 3.9 from the
  // centre, so it lies 0.1 from the circle of radius 4 and 1.9 from the one of radius 2.
  ASSERT_EQ(Geo2d_CircleCentreTouchingCircleNearest({3, 0}, {0, 0, 1}, {6.9, 0}, &found, c), 1);
  EXPECT_TRUE(Near(c[0], {3, 0, 4}));
}

// A solution's centre lies r from P and either R + r or |R - r| from the given centre. The first
// distance belongs to touching from outside, the second to one circle lying within the other.
TEST_F(Geo2dCircles, PointCircleRadius) {
  int n = 0;
  Geo2d_Circle c[4];
  // P inside the given circle and r larger than R: nothing.
  ASSERT_EQ(Geo2d_CirclesPointCircleRadius({0.2, 0}, {0, 0, 1}, 3, &n, c), 1);
  EXPECT_EQ(n, 0);
  // P inside, r smaller: only the circles inside.
  ASSERT_EQ(Geo2d_CirclesPointCircleRadius({0.5, 0}, {0, 0, 2}, 1, &n, c), 1);
  // With R = 2 and r = 1 the centres lie 1 from P and 1 from the origin. Touching outside would
  // need a distance of 3, but no centre is farther than 0.5 + 1 = 1.5 from the origin.
  ASSERT_EQ(n, 2);
  for (int i = 0; i < n; ++i) {
    EXPECT_NEAR(std::hypot(c[i].x - 0.5, c[i].y), 1, kEps);
    EXPECT_NEAR(std::hypot(c[i].x, c[i].y), 1, kEps);  // touching inside
  }
  // R = r: the inside family degenerates; the outside touching pair merges into one.
  ASSERT_EQ(Geo2d_CirclesPointCircleRadius({3, 0}, {0, 0, 1}, 1, &n, c), 1);
  ExpectCircles(c, n, {{2, 0, 1}});
  // With a single solution the letters are not looked at, so X does no harm.
  ASSERT_EQ(Geo2d_CirclePointCircleRadiusByOption({3, 0}, {0, 0, 1}, 1, L'X', L'X', &n, c), 1);
  ExpectCircles(c, n, {{2, 0, 1}});

  // Here R + r = 2.5 and P is 2 away, so the outside centres are (2, 1.5) and (2, -1.5). With |R -
  // r| = 0.5 there is one more centre, (0.5, 0), which comes first.
  ASSERT_EQ(Geo2d_CirclesPointCircleRadius({2, 0}, {0, 0, 1}, 1.5, &n, c), 1);
  ASSERT_EQ(n, 3);
  EXPECT_TRUE(Near(c[0], {0.5, 0, 1.5}));
  ASSERT_EQ(Geo2d_CirclePointCircleRadiusByOption({2, 0}, {0, 0, 1}, 1.5, L'O', L'A', &n, c), 1);
  ASSERT_EQ(n, 1);
  EXPECT_GT(c[0].y, 0);
  EXPECT_NEAR(std::hypot(c[0].x, c[0].y), 2.5, kEps);
  // J takes the circle that has the given one inside it. A is no valid first letter, and as there
  // are three solutions to choose from, the call below with it fails.
  ASSERT_EQ(Geo2d_CirclePointCircleRadiusByOption({2, 0}, {0, 0, 1}, 1.5, L'J', L'A', &n, c), 1);
  ExpectCircles(c, n, {{0.5, 0, 1.5}});
  EXPECT_EQ(Geo2d_CirclePointCircleRadiusByOption({2, 0}, {0, 0, 1}, 1.5, L'A', L'A', &n, c), 0);
  // A radius of 5e-8 is below the tolerance and is refused like zero.
  EXPECT_EQ(Geo2d_CirclesPointCircleRadius({2, 0}, {0, 0, 1}, 5e-8, &n, c), 0);
}

// The centres lie on y = 1 or y = -1, at distance 1 from the point. From (0, 1) that gives two,
// from (0, -2) one at (0, -1), and from (0, 5) none, which still returns 1.
TEST_F(Geo2dCircles, PointLineRadius) {
  int n = 0;
  Geo2d_Circle c[2];
  ASSERT_EQ(Geo2d_CirclesPointLineRadius({0, 1}, Line(0, 1, 0), 1, &n, c), 1);
  ExpectCircles(c, n, {{1, 1, 1}, {-1, 1, 1}});
  ASSERT_EQ(Geo2d_CirclesPointLineRadius({0, -2}, Line(0, 1, 0), 1, &n, c), 1);
  ExpectCircles(c, n, {{0, -1, 1}});
  ASSERT_EQ(Geo2d_CirclesPointLineRadius({0, 5}, Line(0, 1, 0), 1, &n, c), 1);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(Geo2d_CirclesPointLineRadius({0, 1}, Line(0, 0, 0), 1, &n, c), 0);
  EXPECT_EQ(Geo2d_CirclesPointLineRadius({0, 1}, Line(0, 1, 0), 0, &n, c), 0);
  // L takes the solution to the left, the one with the smaller x.
  ASSERT_EQ(Geo2d_CirclePointLineRadiusByOption({0, 1}, Line(0, 1, 0), 1, L'L', &n, c), 1);
  ExpectCircles(c, n, {{-1, 1, 1}});
  int found = 0;
  ASSERT_EQ(Geo2d_CirclePointLineRadiusNearest({0, 1}, Line(0, 1, 0), 1, {1, 0}, &found, c), 1);
  EXPECT_TRUE(Near(c[0], {1, 1, 1}));
}

// The lines are the x axis and the y axis, so each quadrant holds one circle of radius 1. Parallel
// lines are refused with 0 and a count of 0, even though the radius is not at fault.
TEST_F(Geo2dCircles, TwoLinesRadiusAndFillet) {
  int n = 0;
  Geo2d_Circle c[4];
  ASSERT_EQ(Geo2d_Circles2LinesRadius(Line(0, 1, 0), Line(1, 0, 0), 1, &n, c), 1);
  ExpectCircles(c, n, {{-1, -1, 1}, {1, -1, 1}, {-1, 1, 1}, {1, 1, 1}});
  EXPECT_EQ(Geo2d_Circles2LinesRadius(Line(0, 1, 0), Line(0, 1, -3), 1, &n, c), 0);
  EXPECT_EQ(n, 0);

  // One point near each line, in the order of the lines, picks the quadrant. Moving the first from
  // (5, 0) to (-5, 0) moves the fillet from (1, 1) to (-1, 1).
  ASSERT_EQ(Geo2d_FilletCircles2Lines(Line(0, 1, 0), Line(1, 0, 0), 1, {5, 0}, {0, 5}, &n, c), 1);
  ExpectCircles(c, n, {{1, 1, 1}});
  ASSERT_EQ(Geo2d_FilletCircles2Lines(Line(0, 1, 0), Line(1, 0, 0), 1, {-5, 0}, {0, 5}, &n, c), 1);
  ExpectCircles(c, n, {{-1, 1, 1}});

  // The letters give the side of each line in turn: below the x axis and right of the y axis. O is
  // not a side and makes the call fail.
  ASSERT_EQ(Geo2d_Circle2LinesRadiusByOption(Line(0, 1, 0), Line(1, 0, 0), 1, L'B', L'R', &n, c), 1);
  ExpectCircles(c, n, {{1, -1, 1}});
  EXPECT_EQ(Geo2d_Circle2LinesRadiusByOption(Line(0, 1, 0), Line(1, 0, 0), 1, L'B', L'O', &n, c), 0);
}

TEST_F(Geo2dCircles, LineCircleRadius) {
  int n = 0;
  Geo2d_Circle c[8];
  // The gap between the line and the circle is 2, just the diameter asked for, so a single circle
  // fits between them.
  ASSERT_EQ(Geo2d_CirclesLineCircleRadius(Line(0, 1, 0), {0, 3, 1}, 1, &n, c), 1);
  ExpectCircles(c, n, {{0, 1, 1}});
  // A circle crossing the line: four circles outside it, four inside.
  Geo2d_Circle given{0, 0.5, 3};
  // Centres lie on y = 1 or y = -1, at 3 + 1 = 4 from the given centre when outside and 3 - 1 = 2
  // when inside. Each of the two lines meets each distance twice, which makes eight.
  ASSERT_EQ(Geo2d_CirclesLineCircleRadius(Line(0, 1, 0), given, 1, &n, c), 1);
  ASSERT_EQ(n, 8);
  for (int i = 0; i < n; ++i) {
    EXPECT_NEAR(std::fabs(c[i].y), 1, kEps) << i;
    EXPECT_TRUE(CirclesTouch(c[i], given, 1e-9)) << i;
  }
  // The letters ask for above the line, inside the circle and left. The centre is 2 from (0, 0.5)
  // with a height difference of 0.5, so x is minus the root of 4 - 0.25.
  ASSERT_EQ(Geo2d_CircleLineCircleRadiusByOption(Line(0, 1, 0), given, 1, L'A', L'I', L'L', &n, c), 1);
  ASSERT_EQ(n, 1);
  EXPECT_TRUE(Near(c[0], {-std::sqrt(4 - 0.25), 1, 1}));
  EXPECT_EQ(Geo2d_CirclesLineCircleRadius(Line(0, 1, 0), {0, 3, 0}, 1, &n, c), 0);
  int found = 0;
  // The first point belongs to the line and the second to the circle. The check covers the side
  // chosen, right and below, not the exact centre.
  ASSERT_EQ(Geo2d_CircleLineCircleRadiusNearest(Line(0, 1, 0), given, 1, {4, 0}, {4, -2}, &found, c), 1);
  EXPECT_EQ(found, 1);
  EXPECT_GT(c[0].x, 0);
  EXPECT_LT(c[0].y, 0);
}

// The given centres are 4 apart. With radius 1 both outside distances are 2, so the solutions
// merge at (2, 0). With radius 2 the distances are 3 outside and 1 when enclosing: 3 and 3 gives
// (2, ±√5), 3 and 1 gives (3, 0), 1 and 3 gives (1, 0), and 1 and 1 cannot span 4.
TEST_F(Geo2dCircles, TwoCirclesRadius) {
  int n = 0;
  Geo2d_Circle c[8];
  ASSERT_EQ(Geo2d_Circles2CirclesRadius({0, 0, 1}, {4, 0, 1}, 1, &n, c), 1);
  ExpectCircles(c, n, {{2, 0, 1}});
  ASSERT_EQ(Geo2d_Circles2CirclesRadius({0, 0, 1}, {4, 0, 1}, 2, &n, c), 1);
  ExpectCircles(c, n, {{2, std::sqrt(5.0), 2}, {2, -std::sqrt(5.0), 2}, {3, 0, 2}, {1, 0, 2}});
  ASSERT_EQ(Geo2d_Circle2CirclesRadiusByOption({0, 0, 1}, {4, 0, 1}, 2, L'O', L'O', L'B', &n, c), 1);
  ExpectCircles(c, n, {{2, -std::sqrt(5.0), 2}});
  // The first two letters describe the touch with each given circle. J and O ask for a circle that
  // encloses the first and touches the second from outside, which leaves (1, 0), so the third
  // letter has nothing to decide.
  ASSERT_EQ(Geo2d_Circle2CirclesRadiusByOption({0, 0, 1}, {4, 0, 1}, 2, L'J', L'O', L'B', &n, c), 1);
  ExpectCircles(c, n, {{1, 0, 2}});
  // Letters that let no solution pass: no result, no failure.
  ASSERT_EQ(Geo2d_Circle2CirclesRadiusByOption({0, 0, 1}, {4, 0, 1}, 2, L'I', L'I', L'B', &n, c), 1);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(Geo2d_Circles2CirclesRadius({0, 0, 1}, {4, 0, 1}, 0, &n, c), 0);
  int found = 0;
  // The circle of radius 2 about (3, 0) runs from x = 1 to x = 5 and so touches the given circles
  // exactly at the two points passed in.
  ASSERT_EQ(Geo2d_Circle2CirclesRadiusNearest({0, 0, 1}, {4, 0, 1}, 2, {1, 0}, {5, 0}, &found, c), 1);
  EXPECT_EQ(found, 1);
  EXPECT_TRUE(Near(c[0], {3, 0, 2}));
}

TEST_F(Geo2dCircles, ThreeLines) {
  // The triangle (0, 0), (4, 0), (0, 3): the inscribed circle and the three escribed ones.
  Geo2d_Line sides[3] = {Line(0, 1, 0), Line(1, 0, 0), Line(3, 4, -12)};
  int n = 0;
  Geo2d_Circle c[4];
  ASSERT_EQ(Geo2d_Circles3Lines(sides[0], sides[1], sides[2], &n, c), 1);
  ASSERT_EQ(n, 4);
  int inscribed = 0;
  for (int i = 0; i < n; ++i) {
    // Every solution must lie at its own radius from all three sides. This holds for the inscribed
    // and the escribed circles alike, so their order does not matter here.
    for (const Geo2d_Line& l : sides) EXPECT_NEAR(std::fabs(SignedDistance(l, c[i].x, c[i].y)), c[i].r, 1e-9);
    if (Near(c[i], {1, 1, 1})) ++inscribed;
  }
  // The inscribed radius of this right triangle is (3 + 4 - 5) / 2 = 1, which puts its centre at
  // (1, 1).
  EXPECT_EQ(inscribed, 1);

  // Three lines through one point.
  ASSERT_EQ(Geo2d_Circles3Lines(Line(0, 1, 0), Line(1, 0, 0), Line(1, 1, 0), &n, c), 1);
  EXPECT_EQ(n, 0);
  // Two parallel lines and a transversal: two circles.
  ASSERT_EQ(Geo2d_Circles3Lines(Line(0, 1, 0), Line(0, 1, -2), Line(1, 0, -3), &n, c), 1);
  ExpectCircles(c, n, {{4, 1, 1}, {2, 1, 1}});
  // The same lines with the transversal in the middle: the parallel pair must be found in any
  // position. The order of the two results is left open.
  ASSERT_EQ(Geo2d_Circles3Lines(Line(0, 1, 0), Line(1, 0, -3), Line(0, 1, -2), &n, c), 1);
  ASSERT_EQ(n, 2);
  for (int i = 0; i < n; ++i) EXPECT_NEAR(c[i].y, 1, kEps);
  EXPECT_EQ(Geo2d_Circles3Lines(Line(0, 1, 0), Line(0, 0, 0), Line(1, 0, 0), &n, c), 0);

  // Above the first side and right of the second still leaves the large escribed circle beyond the
  // slanted side. B, below the third side, rules it out.
  ASSERT_EQ(Geo2d_Circle3LinesByOption(sides[0], sides[1], sides[2], L'A', L'R', L'B', &n, c), 1);
  ExpectCircles(c, n, {{1, 1, 1}});
  int found = 0;
  // The three points are where the inscribed circle touches the sides; (1.6, 1.8) lies on the
  // slanted one, as 3 * 1.6 + 4 * 1.8 = 12.
  ASSERT_EQ(Geo2d_Circle3LinesNearest(sides[0], sides[1], sides[2], {1, 0}, {0, 1}, {1.6, 1.8}, &found, c),
            1);
  EXPECT_TRUE(Near(c[0], {1, 1, 1}));
}

}  // namespace
