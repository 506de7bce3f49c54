// Plane geometry: representation, tolerance and lines.
#include <functional>
#include <limits>
#include <string>

#include "geo2d_test_util.h"

namespace {

using Geo2dAngles = Geo2dTest;
using Geo2dLines = Geo2dTest;
using Geo2dTolerance = Geo2dTest;

// The limit belongs to zero: exactly 1e-7 still has sign 0. NaN also counts as 0, so a sign of 0
// does not prove that a value is small. The tolerance is a shared variable, and a new value takes
// effect with the next call.
TEST_F(Geo2dTolerance, SignComparesAgainstTheCurrentTolerance) {
  struct Row {
    double value;
    int sign;
  } rows[] = {{1e-7, 0}, {-1e-7, 0}, {1.5e-7, 1}, {-1.5e-7, -1},
              {0, 0},    {5, 1},     {-5, -1},    {std::numeric_limits<double>::quiet_NaN(), 0}};
  for (const Row& r : rows) EXPECT_EQ(Geo2d_Sign(r.value), r.sign) << r.value;
  Geo2d_Tolerance = 1;
  EXPECT_EQ(Geo2d_Sign(0.9), 0);
}

// Each construction stores its own tolerance on entry and leaves it there for the operations that
// follow; a construction that calls another one ends with the inner one's value.
TEST_F(Geo2dTolerance, ConstructionsStoreTheirToleranceOnEntry) {
  Geo2d_Line y0 = Line(0, 1, 0), x0 = Line(1, 0, 0);
  Geo2d_Circle c{0, 0, 2}, c2{5, 0, 3}, c3{0, 7, 4};
  Geo2d_Point p{10, 10}, q{11, 12};
  int n = 0, found = 0;
  Geo2d_Line lines[4];
  Geo2d_Point pts[2];
  Geo2d_Circle circles[8];
  // Several wanted values are 1e-7 times a size of the input: radius 2 gives 2e-7, radii 2, 3 and
  // 4 give 9e-7. Tangents from (4, 0) to a circle of radius 2 end with sqrt(16 - 4)·1e-7, because
  // the tangent length is the radius of the larger inner circle.
  struct Row {
    std::string name;
    std::function<void()> run;
    double tolerance;
  } rows[] = {
      {"parallels", [&] { Geo2d_ParallelsAtDistance(y0, 1, &n, lines); }, 1e-7},
      {"intersect lines", [&] { Geo2d_IntersectLines(y0, x0, &found, pts); }, 1e-7},
      {"line/circle", [&] { Geo2d_IntersectLineCircle(y0, 0, 0, 2, &n, pts); }, 2e-7},
      {"circle/circle (inner line/circle with the larger circle)",
       [&] { Geo2d_IntersectCircles(0, 0, 2, 5, 0, 3, &n, pts); }, 3e-7},
      {"concentric circles", [&] { Geo2d_IntersectCircles(0, 0, 2, 0, 0, 3, &n, pts); }, 5e-7},
      {"invalid line", [&] { Geo2d_IntersectLineCircle(Line(0, 0, 1), 0, 0, 4, &n, pts); }, 4e-7},
      {"tangents at angle", [&] { Geo2d_TangentsAtAngle(0, 0, 2, 0, &n, lines); }, 2e-7},
      {"common tangents", [&] { Geo2d_CommonTangents(c, c2, &n, lines); }, 5e-7},
      {"three points",
       [&] {
         Geo2d_CircleFrom3Points({1, 0}, {0, 1}, {-1, 0}, &n, circles);
       },
       1e-7},
      {"centre touching circle", [&] { Geo2d_CirclesCentreTouchingCircle(p, c, &n, circles); }, 2e-7},
      {"three lines", [&] { Geo2d_Circles3Lines(y0, x0, Line(1, 1, -4), &n, circles); }, 1e-7},
      {"point two lines",
       [&] {
         // The normals have lengths 2 and 3, and the wanted 5e-7 is their sum times 1e-7.
         Geo2d_CirclesPoint2Lines({1, 2}, Line(0, 2, 0), Line(3, 0, 0), &n, circles);
       },
       5e-7},
      {"two points line",
       [&] {
         Geo2d_Circles2PointsLine({0, 1}, {2, 1}, y0, &n, circles);
       },
       1e-7},
      {"two points circle", [&] { Geo2d_Circles2PointsCircle(p, q, c, &n, circles); }, 2e-7},
      {"point two circles", [&] { Geo2d_CirclesPoint2Circles(p, c, c2, &n, circles); }, 5e-7},
      {"line two circles", [&] { Geo2d_CirclesLine2Circles(Line(0, 1, 10), c, c2, &n, circles); }, 5e-7},
      {"three circles", [&] { Geo2d_Circles3Circles(c, c2, c3, &n, circles); }, 9e-7},
      {"two circles radius (last inner line/circle: radius |3-1|)",
       [&] { Geo2d_Circles2CirclesRadius(c, c2, 1, &n, circles); }, 2e-7},
      // Inner constructions leave their own value behind.
      {"point line radius (inner line/circle)", [&] { Geo2d_CirclesPointLineRadius(p, y0, 3, &n, circles); },
       3e-7},
      {"two lines radius (inner intersections)", [&] { Geo2d_Circles2LinesRadius(y0, x0, 3, &n, circles); },
       1e-7},
      {"tangents from a point (inner line/circle with the larger circle)",
       [&] { Geo2d_TangentsFromPoint(4, 0, 0, 0, 2, &n, lines); }, std::sqrt(12.0) * 1e-7},
  };
  for (const Row& r : rows) {
    // The odd value is planted before every run, so a construction that stores nothing would be
    // noticed and no row can pass on what the previous one left.
    Geo2d_Tolerance = 42;
    r.run();
    EXPECT_NEAR(Geo2d_Tolerance, r.tolerance, 1e-15) << r.name;
  }
  // Operations that are not constructions use whatever value is current.
  Geo2d_Tolerance = 42;
  Geo2d_LineFromPoints(0, 0, 1, 1, &found, lines);
  Geo2d_RemoveDuplicateCircles(&n, circles);
  EXPECT_EQ(Geo2d_Tolerance, 42);
}

// The half turn folds a line's direction into [-pi/2, pi/2], where opposite directions are the
// same; the full turn keeps them apart.
TEST_F(Geo2dAngles, FoldHalfAndFullTurn) {
  struct Row {
    double in, half, full;
  } rows[] = {{kPi / 2, kPi / 2, kPi / 2},
              {-kPi / 2, -kPi / 2, -kPi / 2},
              {3 * kPi / 4, -kPi / 4, 3 * kPi / 4},
              {-3 * kPi / 4, kPi / 4, -3 * kPi / 4},
              {0.3, 0.3, 0.3},
              {3 * kPi / 2, -kPi / 2 + 0, -kPi / 2},
              {5 * kPi, 0, kPi}};
  for (const Row& r : rows) {
    double h = r.in, f = r.in;
    EXPECT_EQ(Geo2d_FoldHalfTurn(&h), 1);
    EXPECT_EQ(Geo2d_FoldFullTurn(&f), 1);
    // Magnitudes are compared because at the ends of the range rounding may decide the sign:
    // 3·pi/2 can fold to either pi/2 or -pi/2. The signs of angles away from the ends are checked
    // below.
    EXPECT_NEAR(std::fabs(h), std::fabs(r.half), 1e-12) << r.in;
    EXPECT_GE(h, -kPi / 2);
    EXPECT_LE(h, kPi / 2);
    EXPECT_NEAR(std::fabs(f), std::fabs(r.full), 1e-12) << r.in;
  }
  double a = 3 * kPi / 4;
  Geo2d_FoldHalfTurn(&a);
  EXPECT_NEAR(a, -kPi / 4, 1e-15);
  a = -3 * kPi / 4;
  Geo2d_FoldHalfTurn(&a);
  EXPECT_NEAR(a, kPi / 4, 1e-15);
  // The arguments come in the order of atan2, y before x: (1, -1) is the direction 3·pi/4, folded
  // to -pi/4.
  EXPECT_NEAR(Geo2d_HalfTurnAngle(1, -1), -kPi / 4, 1e-15);
  EXPECT_NEAR(Geo2d_HalfTurnAngle(-1, 0), -kPi / 2, 1e-15);
}

TEST_F(Geo2dLines, ValidityIsExact) {
  // Validity ignores the tolerance. A test on a² + b² would reject this normal, since the square
  // of 1e-300 underflows to zero.
  EXPECT_TRUE(Geo2d_IsValidLine(1e-300, 0));
  EXPECT_FALSE(Geo2d_IsValidLine(0, 0));
  EXPECT_TRUE(Geo2d_IsValidCircle(0, 0, 1e-300));
  EXPECT_FALSE(Geo2d_IsValidCircle(0, 0, 0));
  Geo2d_Line l = Line(0, 0, 1);
  // A null normal cannot be scaled to length one, so both normalizations report failure.
  EXPECT_EQ(Geo2d_NormalizeLineUp(&l), 0);
  EXPECT_EQ(Geo2d_NormalizeLineRight(&l), 0);
}

TEST_F(Geo2dLines, LineFromPointsGivesTheUpwardForm) {
  const double h = 1 / std::sqrt(2.0);
  // The normal is (-dy, dx) scaled to length one, then turned so that b is not negative. Both
  // orders of (0, 0) and (1, 1) therefore give the same line, while a vertical line keeps the
  // direction in which its points were given.
  struct Row {
    double x1, y1, x2, y2;
    Geo2d_Line want;
  } rows[] = {
      {0, 0, 1, 1, {-h, h, 0, kPi / 4}},
      {1, 1, 0, 0, {-h, h, 0, kPi / 4}},
      {2, 0, 2, 1, {-1, 0, 2, kPi / 2}},
      // b = 0 does not trigger the sign change.
      {2, 1, 2, 0, {1, 0, -2, -kPi / 2}},
      {0, 3, 4, 3, {0, 1, -3, 0}},
  };
  for (const Row& r : rows) {
    int found = 0;
    Geo2d_Line l{};
    EXPECT_EQ(Geo2d_LineFromPoints(r.x1, r.y1, r.x2, r.y2, &found, &l), 1);
    EXPECT_EQ(found, 1);
    EXPECT_TRUE(Near(l, r.want));
  }
  int found = 7;
  Geo2d_Line l{};
  // Coinciding points determine no line, and found must drop from 7 to 0.
  EXPECT_EQ(Geo2d_LineFromPoints(3, 4, 3, 4, &found, &l), 0);
  EXPECT_EQ(found, 0);
}

TEST_F(Geo2dLines, LineFromPointAngle) {
  int found = 0;
  Geo2d_Line l{};
  ASSERT_EQ(Geo2d_LineFromPointAngle(1, 2, 3 * kPi / 4, &found, &l), 1);
  EXPECT_EQ(found, 1);
  // The given 3·pi/4 folded by a half turn. The normal (-sin t, cos t) then has b > 0, and c
  // follows from putting (1, 2) into the equation.
  double t = -kPi / 4;
  EXPECT_TRUE(Near(l, {-std::sin(t), std::cos(t), 1 * std::sin(t) - 2 * std::cos(t), t}));
  EXPECT_NEAR(SignedDistance(l, 1, 2), 0, kEps);
  // Neither infinity nor NaN can be folded to a direction, so both must fail and clear found.
  for (double bad : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
    found = 1;
    EXPECT_EQ(Geo2d_LineFromPointAngle(0, 0, bad, &found, &l), 0);
    EXPECT_EQ(found, 0);
  }
}

TEST_F(Geo2dLines, SameLineAndParallel) {
  // The same line x = 2 with its normal turned round: opposite signs of all three coefficients do
  // not make a different line.
  EXPECT_TRUE(Geo2d_SameLine(Line(1, 0, -2), Line(-1, 0, 2)));
  // Here the coefficients differ by the factor 2, so the comparison cannot be made on them as they
  // stand.
  EXPECT_TRUE(Geo2d_IsSameLine(Line(1, 1, 1), Line(2, 2, 2)));
  EXPECT_FALSE(Geo2d_SameLine(Line(0, 1, 0), Line(0, 1, -1e-3)));
  EXPECT_TRUE(Geo2d_SameLine(Line(0, 1, 0), Line(0, 1, -5e-8)));
  EXPECT_TRUE(Geo2d_IsParallel(Line(0, 1, 0), Line(0, 2, 5)));
  EXPECT_FALSE(Geo2d_IsParallel(Line(0, 1, 0), Line(1, 1, 0)));
  EXPECT_TRUE(Geo2d_SamePoint({1, 1}, {1 + 1e-8, 1 - 1e-8}));
  EXPECT_FALSE(Geo2d_SamePoint({1, 1}, {1 + 2e-7, 1}));
}

TEST_F(Geo2dLines, ParallelThroughPointAndLineAtAngle) {
  int found = 0;
  Geo2d_Line l{};
  ASSERT_EQ(Geo2d_ParallelThroughPoint(3, 5, Line(0, -2, 1), &found, &l), 1);
  EXPECT_EQ(found, 1);
  // The result is in the upward form with a unit normal, whatever the sign and length of the given
  // normal (0, -2).
  EXPECT_TRUE(Near(l, {0, 1, -5, 0}));
  EXPECT_EQ(Geo2d_ParallelThroughPoint(3, 5, Line(0, 0, 1), &found, &l), 0);
  EXPECT_EQ(found, 0);

  // With pi/2 the perpendicular through the point.
  ASSERT_EQ(Geo2d_LineAtAngleToLine(2, 3, Line(0, 1, 0), kPi / 2, &l), 1);
  EXPECT_TRUE(SameLineAs(l, 1, 0, -2, 1e-12));
  ASSERT_EQ(Geo2d_LineAtAngleToLine(0, 0, Line(-1, 1, 0), kPi / 4, &l), 1);
  // The angle is added to that of the given line: y = x has pi/4, and pi/4 more makes the line
  // vertical.
  EXPECT_NEAR(l.angle, kPi / 2, 1e-12);
  EXPECT_EQ(Geo2d_LineAtAngleToLine(0, 0, Line(0, 0, 0), 0, &l), 0);
}

// Parallel lines have one bisector, midway between them, so y = 0 and y = 2 give y = 1. Crossing
// lines have two at right angles, and callers need room for both.
TEST_F(Geo2dLines, Bisectors) {
  int n = 0;
  Geo2d_Line b[2];
  ASSERT_EQ(Geo2d_Bisectors(Line(0, 1, 0), Line(0, 1, -2), &n, b), 1);
  ASSERT_EQ(n, 1);
  EXPECT_TRUE(Near(b[0], {0, 1, -1, 0}));

  const double h = 1 / std::sqrt(2.0);
  ASSERT_EQ(Geo2d_Bisectors(Line(0, 1, 0), Line(1, 0, 0), &n, b), 1);
  ASSERT_EQ(n, 2);
  EXPECT_TRUE(Near(b[0], {h, h, 0, -kPi / 4}));
  EXPECT_TRUE(Near(b[1], {-h, h, 0, kPi / 4}));
  // Axis lines written the other way round give the same bisectors in the same order.
  ASSERT_EQ(Geo2d_Bisectors(Line(0, -1, 0), Line(-3, 0, 0), &n, b), 1);
  ASSERT_EQ(n, 2);
  EXPECT_TRUE(Near(b[0], {h, h, 0, -kPi / 4}));

  EXPECT_EQ(Geo2d_Bisectors(Line(0, 0, 1), Line(1, 0, 0), &n, b), 0);
  EXPECT_EQ(n, 0);
}

TEST_F(Geo2dLines, ParallelsAtDistance) {
  int n = 0;
  Geo2d_Line p[2];
  ASSERT_EQ(Geo2d_ParallelsAtDistance(Line(0, 1, 0), 1, &n, p), 1);
  ASSERT_EQ(n, 2);
  // The parallel on the side away from the normal comes first.
  EXPECT_TRUE(Near(p[0], {0, 1, 1, 0}));   // y = -1
  EXPECT_TRUE(Near(p[1], {0, 1, -1, 0}));  // y = 1
  // The distance must exceed the tolerance, so 1e-7 itself is refused like zero. A negative
  // distance is refused too, unlike in Geo2d_ParallelAtDistanceTowards.
  for (double d : {0.0, -1.0, 1e-7}) {
    EXPECT_EQ(Geo2d_ParallelsAtDistance(Line(0, 1, 0), d, &n, p), 0) << d;
    EXPECT_EQ(n, 0);
  }
  EXPECT_EQ(Geo2d_ParallelsAtDistance(Line(0, 0, 1), 1, &n, p), 0);
}

// A positive distance moves the line towards the point, a negative one away from it. The normal
// (0, 3) checks that the distance is a true length: shifting c by 2 without normalizing would give
// y = 2/3.
TEST_F(Geo2dLines, ParallelAtDistanceTowards) {
  struct Row {
    double d, px, py;
    double want_y;
  } rows[] = {{2, 0, 5, 2}, {2, 0, -5, -2}, {-2, 0, 5, -2}, {-2, 0, -5, 2}};
  for (const Row& r : rows) {
    int found = 0;
    Geo2d_Line l{};
    ASSERT_EQ(Geo2d_ParallelAtDistanceTowards(Line(0, 3, 0), r.d, r.px, r.py, &found, &l), 1);
    EXPECT_EQ(found, 1);
    EXPECT_TRUE(Near(l, {0, 1, -r.want_y, 0})) << r.d << " " << r.py;
  }
  int found = 1;
  Geo2d_Line l{};
  // The distance is within the tolerance of zero, so there is no separate parallel to return.
  EXPECT_EQ(Geo2d_ParallelAtDistanceTowards(Line(0, 1, 0), 5e-8, 0, 1, &found, &l), 0);
  EXPECT_EQ(found, 0);
}

// L'A' and L'B' are judged by where a parallel crosses x = 0, L'L' and L'R' by where it crosses y
// = 0. For y = x at distance 2 the crossings are at ±2·sqrt(2), and one parallel is both the upper
// and the left one. Without a crossing the call succeeds with count 0, while an unknown letter
// fails.
TEST_F(Geo2dLines, ParallelAtDistanceByOption) {
  struct Row {
    Geo2d_Line line;
    wchar_t letter;
    int result, count;
    // Rows that expect no line leave these at zero; they are read when the count is 1.
    double a = 0, b = 0, c = 0;  // wanted line when count is 1
  } rows[] = {
      {Line(0, 1, 0), L'A', 1, 1, 0, 1, -2},
      {Line(0, 1, 0), L'B', 1, 1, 0, 1, 2},
      {Line(-1, 1, 0), L'A', 1, 1, -1, 1, -2 * std::sqrt(2.0)},
      {Line(-1, 1, 0), L'R', 1, 1, -1, 1, 2 * std::sqrt(2.0)},
      {Line(-1, 1, 0), L'L', 1, 1, -1, 1, -2 * std::sqrt(2.0)},
      // A vertical line never meets the axis x = 0 in one point.
      {Line(1, 0, 0), L'A', 1, 0},
      {Line(1, 0, 0), L'B', 1, 0},
      {Line(0, 1, 0), L'R', 1, 0},
      {Line(1, 0, 0), L'R', 1, 1, 1, 0, -2},
      {Line(0, 1, 0), L'X', 0, 0},
  };
  for (const Row& r : rows) {
    int n = 9;
    Geo2d_Line out[1];
    EXPECT_EQ(Geo2d_ParallelAtDistanceByOption(r.line, 2, r.letter, &n, out), r.result) << char(r.letter);
    ASSERT_EQ(n, r.count) << char(r.letter);
    if (n == 1) {
      EXPECT_TRUE(SameLineAs(out[0], r.a, r.b, r.c, 1e-12)) << char(r.letter);
    }
  }
}

TEST_F(Geo2dLines, IntersectLines) {
  int found = 0;
  Geo2d_Point p{};
  ASSERT_EQ(Geo2d_IntersectLines(Line(1, -1, 0), Line(1, 1, -2), &found, &p), 1);
  EXPECT_EQ(found, 1);
  EXPECT_TRUE(Near(p, {1, 1}));
  // Determinant 5e-8: parallel within the tolerance.
  found = 1;
  // Solved exactly, these lines would meet at x = -6e7. Being parallel is a valid outcome with
  // found cleared, not a failure.
  EXPECT_EQ(Geo2d_IntersectLines(Line(0, 1, 0), Line(5e-8, 1, 3), &found, &p), 1);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(Geo2d_IntersectLines(Line(0, 1, 0), Line(0, 1, 3), &found, &p), 1);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(Geo2d_IntersectLines(Line(0, 0, 1), Line(1, 0, 0), &found, &p), 0);
}

TEST_F(Geo2dLines, Distances) {
  double d = 0;
  ASSERT_EQ(Geo2d_Distance(1, 1, 4, 5, &d), 1);
  EXPECT_DOUBLE_EQ(d, 5);
  // The value 2·(-4) has to be divided by the length 2 of the normal and made positive, which
  // gives 4.
  ASSERT_EQ(Geo2d_DistanceToLine(3, -4, Line(0, 2, 0), &d), 1);
  EXPECT_DOUBLE_EQ(d, 4);
  EXPECT_EQ(Geo2d_DistanceToLine(3, -4, Line(0, 0, 0), &d), 0);
  Geo2d_Point f{};
  // The centre moves along the normal by half of 3 - 4, to (3.5, 3.5). The radius has no influence
  // on the foot, yet a zero radius is refused.
  ASSERT_EQ(Geo2d_FootOfCentre(3, 4, 1, Line(1, -1, 0), &f), 1);
  EXPECT_TRUE(Near(f, {3.5, 3.5}));
  EXPECT_EQ(Geo2d_FootOfCentre(3, 4, 0, Line(1, -1, 0), &f), 0);
  EXPECT_EQ(Geo2d_FootOfCentre(3, 4, 1, Line(0, 0, 0), &f), 0);
}

}  // namespace
