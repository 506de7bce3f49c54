// Plane geometry: intersections and tangent lines.
#include <limits>
#include <vector>

#include "geo2d_test_util.h"

namespace {

using Geo2dIntersections = Geo2dTest;
using Geo2dRootStep = Geo2dTest;
using Geo2dTangents = Geo2dTest;

// Half of this root recurs as a coordinate: at x = 0.5 the unit circle has y = ±sqrt(1 - 0.25) =
// ±kS3 / 2. Unit circles one apart meet there, and tangents from (2, 0) touch there.
const double kS3 = std::sqrt(3.0);

// The count is both input and output: new points go behind those already in the array, so the
// caller has to set it first and leave room for two more. The seed (9, 9) shows that earlier
// entries survive.
TEST_F(Geo2dRootStep, AppendsBehindTheList) {
  Geo2d_Point pts[4] = {{9, 9}};
  int n = 1;
  // The first argument is the divisor: x = (2 ± 2·1)/2 gives 2 and 0, y = (4 ± 2·0)/2 stays 2,
  // with the plus sign first.
  Geo2d_QuadraticPoints(2, 2, 4, 1, 4, 0, &n, pts);  // (1, 2) ± 2·(1, 0)/2
  ASSERT_EQ(n, 3);
  EXPECT_TRUE(Near(pts[0], {9, 9}));
  EXPECT_TRUE(Near(pts[1], {2, 2}));
  EXPECT_TRUE(Near(pts[2], {0, 2}));
  // The tolerance has to apply to the discriminant itself. Its root, about 2.2e-4, would move x by
  // ±1.1e-4 and yield two distinct points.
  Geo2d_QuadraticPoints(2, 2, 5e-8, 1, 4, 0, &n, pts);  // discriminant zero within the tolerance
  ASSERT_EQ(n, 4);
  EXPECT_TRUE(Near(pts[3], {1, 2}));
  n = 0;
  // A divisor within the tolerance of zero adds nothing, as does a clearly negative discriminant
  // in the next call.
  Geo2d_QuadraticPoints(5e-8, 2, 4, 1, 4, 0, &n, pts);
  Geo2d_QuadraticPoints(2, 2, -1, 1, 4, 0, &n, pts);
  EXPECT_EQ(n, 0);
  Geo2d_QuadraticPoints(2, 2, 4, 1e-8, 4, -1e-8, &n, pts);  // a null step vector merges the two
  EXPECT_EQ(n, 1);
}

// The return value tells whether the input is valid, the count how many points exist. A line that
// misses the circle, such as y = 1.5, is therefore a success with count 0.
TEST_F(Geo2dIntersections, LineAndCircle) {
  struct Row {
    Geo2d_Line line;
    std::vector<Geo2d_Point> want;
  } rows[] = {
      {Line(0, 1, 0), {{1, 0}, {-1, 0}}},
      {Line(0, 1, -1), {{0, 1}}},
      {Line(0, 1, -1 - 2e-8), {{0, 1 + 2e-8}}},  // touching within the tolerance of the discriminant
      {Line(0, 1, -1.5), {}},
      // The first point lies ahead along (b, -a).
      {Line(-1, 0, 0), {{0, 1}, {0, -1}}},
  };
  for (const Row& r : rows) {
    // Starting from 9 proves that the call sets the count and does not append, unlike
    // Geo2d_QuadraticPoints.
    int n = 9;
    Geo2d_Point p[2];
    ASSERT_EQ(Geo2d_IntersectLineCircle(r.line, 0, 0, 1, &n, p), 1);
    ASSERT_EQ(n, int(r.want.size())) << r.line;
    for (int i = 0; i < n; ++i) EXPECT_TRUE(Near(p[i], r.want[i], 1e-7));
  }
  int n = 9;
  Geo2d_Point p[2];
  // A zero radius or a line with a null normal is a failure, and the old count of 9 must not
  // survive it.
  EXPECT_EQ(Geo2d_IntersectLineCircle(Line(0, 1, 0), 0, 0, 0, &n, p), 0);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(Geo2d_IntersectLineCircle(Line(0, 0, 0), 0, 0, 1, &n, p), 0);
}

// The order of the points depends on the order of the circles: the first lies to the left when
// going from centre 1 to centre 2. Swapping the circles in the second call therefore swaps the
// points.
TEST_F(Geo2dIntersections, TwoCircles) {
  int n = 0;
  Geo2d_Point p[2];
  ASSERT_EQ(Geo2d_IntersectCircles(0, 0, 1, 1, 0, 1, &n, p), 1);
  ASSERT_EQ(n, 2);
  EXPECT_TRUE(Near(p[0], {0.5, kS3 / 2}));
  EXPECT_TRUE(Near(p[1], {0.5, -kS3 / 2}));
  ASSERT_EQ(Geo2d_IntersectCircles(1, 0, 1, 0, 0, 1, &n, p), 1);
  ASSERT_EQ(n, 2);
  EXPECT_TRUE(Near(p[0], {0.5, -kS3 / 2}));
  EXPECT_TRUE(Near(p[1], {0.5, kS3 / 2}));

  // In order: concentric, too far apart (5 > 1 + 1), one inside the other (0.5 + 0.2 < 1),
  // touching at 2 = 1 + 1 and touching at 3 = 1 + 2. Having no intersection is still a success.
  struct Row {
    double x2, y2, r2;
    int count;
  } rows[] = {{0, 0, 2, 0}, {5, 0, 1, 0}, {0.5, 0, 0.2, 0}, {2, 0, 1, 1}, {0, 3, 2, 1}};
  for (const Row& r : rows) {
    ASSERT_EQ(Geo2d_IntersectCircles(0, 0, 1, r.x2, r.y2, r.r2, &n, p), 1);
    EXPECT_EQ(n, r.count) << r.x2 << " " << r.y2 << " " << r.r2;
  }
  EXPECT_EQ(Geo2d_IntersectCircles(0, 0, 1, 1, 0, -1, &n, p), 0);
}

// The letter chooses between two intersections. For a line and a circle it is examined when there
// is a choice to make, so the same L'Z' passes for a touching line and fails for a secant.
TEST_F(Geo2dIntersections, OptionForms) {
  int n = 0;
  Geo2d_Point p[2];
  ASSERT_EQ(Geo2d_IntersectLineCircleByOption(Line(0, 1, 0), 0, 0, 1, L'R', &n, p), 1);
  ASSERT_EQ(n, 1);
  EXPECT_TRUE(Near(p[0], {1, 0}));
  ASSERT_EQ(Geo2d_IntersectLineCircleByOption(Line(0, 1, 0), 0, 0, 1, L'L', &n, p), 1);
  ASSERT_EQ(n, 1);
  EXPECT_TRUE(Near(p[0], {-1, 0}));
  // A single intersection is the result whatever the letter.
  ASSERT_EQ(Geo2d_IntersectLineCircleByOption(Line(0, 1, -1), 0, 0, 1, L'Z', &n, p), 1);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(Geo2d_IntersectLineCircleByOption(Line(0, 1, 0), 0, 0, 1, L'Z', &n, p), 0);

  Geo2d_Circle c1{0, 0, 1}, c2{1, 0, 1};
  ASSERT_EQ(Geo2d_IntersectCirclesByOption(c1, c2, L'A', &n, p), 1);
  ASSERT_EQ(n, 1);
  EXPECT_TRUE(Near(p[0], {0.5, kS3 / 2}));
  ASSERT_EQ(Geo2d_IntersectCirclesByOption(c1, c2, L'B', &n, p), 1);
  ASSERT_EQ(n, 1);
  EXPECT_TRUE(Near(p[0], {0.5, -kS3 / 2}));
  // Concentric circles: no reference line can be built.
  EXPECT_EQ(Geo2d_IntersectCirclesByOption({0, 0, 1}, {0, 0, 2}, L'A', &n, p), 0);
  EXPECT_EQ(n, 0);
  // Separate circles still have a line through their centres to judge sides by, so the result is
  // success with no point, in contrast to the concentric pair.
  ASSERT_EQ(Geo2d_IntersectCirclesByOption({0, 0, 1}, {5, 0, 2}, L'A', &n, p), 1);
  EXPECT_EQ(n, 0);
}

// Both reference points lie near the wanted intersection. Presetting found to 1 shows that it is
// cleared both when valid circles do not meet and when a radius is zero.
TEST_F(Geo2dIntersections, NearestForms) {
  int found = 0;
  Geo2d_Point p{};
  ASSERT_EQ(Geo2d_IntersectLineCircleNearest(Line(0, 1, 0), 0, 0, 1, {-0.9, 0.1}, {-0.8, 0}, &found, &p), 1);
  EXPECT_EQ(found, 1);
  EXPECT_TRUE(Near(p, {-1, 0}));
  ASSERT_EQ(Geo2d_IntersectCirclesNearest({0, 0, 1}, {1, 0, 1}, {0.5, -1}, {0.4, -0.7}, &found, &p), 1);
  EXPECT_EQ(found, 1);
  EXPECT_TRUE(Near(p, {0.5, -kS3 / 2}));
  found = 1;
  ASSERT_EQ(Geo2d_IntersectCirclesNearest({0, 0, 1}, {9, 0, 1}, {0, 0}, {0, 0}, &found, &p), 1);
  EXPECT_EQ(found, 0);
  found = 1;
  EXPECT_EQ(Geo2d_IntersectCirclesNearest({0, 0, 0}, {9, 0, 1}, {0, 0}, {0, 0}, &found, &p), 0);
  EXPECT_EQ(found, 0);
}

TEST_F(Geo2dTangents, FromAPoint) {
  int n = 0;
  Geo2d_Line l[2];
  ASSERT_EQ(Geo2d_TangentsFromPoint(2, 0, 0, 0, 1, &n, l), 1);
  ASSERT_EQ(n, 2);
  // The touching points have x = r²/d = 1/2. The upper one belongs to the first tangent, so this
  // array also fixes the order of the lines.
  const Geo2d_Point touch[2] = {{0.5, kS3 / 2}, {0.5, -kS3 / 2}};
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(SignedDistance(l[i], 2, 0), 0, kEps);
    EXPECT_NEAR(SignedDistance(l[i], touch[i].x, touch[i].y), 0, kEps);
    EXPECT_NEAR(std::fabs(SignedDistance(l[i], 0, 0)), 1, kEps);
    EXPECT_GE(l[i].b, 0);
  }
  ASSERT_EQ(Geo2d_TangentsFromPoint(1, 0, 0, 0, 1, &n, l), 1);
  ASSERT_EQ(n, 1);
  // The point lies on the circle, so the two tangents merge into x = 1. The angle is that of the
  // direction (b, -a) = (0, -1), hence -pi/2.
  EXPECT_TRUE(Near(l[0], {1, 0, -1, -kPi / 2}));
  // From inside the circle there is no tangent, which is an empty success; the zero radius below
  // is a failure.
  ASSERT_EQ(Geo2d_TangentsFromPoint(0.5, 0, 0, 0, 1, &n, l), 1);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(Geo2d_TangentsFromPoint(2, 0, 0, 0, 0, &n, l), 0);

  ASSERT_EQ(Geo2d_TangentFromPointByOption(2, 0, 0, 0, 1, L'A', &n, l), 1);
  ASSERT_EQ(n, 1);
  EXPECT_NEAR(SignedDistance(l[0], 0.5, kS3 / 2), 0, kEps);
  ASSERT_EQ(Geo2d_TangentFromPointByOption(2, 0, 0, 0, 1, L'B', &n, l), 1);
  ASSERT_EQ(n, 1);
  EXPECT_NEAR(SignedDistance(l[0], 0.5, -kS3 / 2), 0, kEps);
  // The point at the centre: no reference line.
  EXPECT_EQ(Geo2d_TangentFromPointByOption(0, 0, 0, 0, 1, L'A', &n, l), 0);

  int found = 0;
  Geo2d_Line one{};
  ASSERT_EQ(Geo2d_TangentFromPointNearest(2, 0, 0, 0, 1, {0.5, -0.9}, &found, &one), 1);
  EXPECT_EQ(found, 1);
  EXPECT_NEAR(SignedDistance(one, 0.5, -kS3 / 2), 0, kEps);
}

TEST_F(Geo2dTangents, AtAnAngle) {
  int n = 0;
  Geo2d_Line l[2];
  ASSERT_EQ(Geo2d_TangentsAtAngle(0, 0, 1, 0, &n, l), 1);
  ASSERT_EQ(n, 2);
  EXPECT_TRUE(Near(l[0], {0, 1, -1, 0}));
  EXPECT_TRUE(Near(l[1], {0, 1, 1, 0}));
  struct Row {
    wchar_t letter;
    double y;
  } rows[] = {{L'A', 1}, {L'B', -1}};
  for (const Row& r : rows) {
    ASSERT_EQ(Geo2d_TangentAtAngleByOption(0, 0, 1, 0, r.letter, &n, l), 1);
    ASSERT_EQ(n, 1);
    // The line at height y is stored as 0·x + 1·y - y = 0, so the wanted c is the negated height.
    EXPECT_TRUE(Near(l[0], {0, 1, -r.y, 0}));
  }
  // An angle past a half turn is folded: the same two lines.
  ASSERT_EQ(Geo2d_TangentsAtAngle(3, 4, 2, kPi + kPi / 4, &n, l), 1);
  ASSERT_EQ(n, 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(l[i].angle, kPi / 4, 1e-12);
    EXPECT_NEAR(std::fabs(SignedDistance(l[i], 3, 4)), 2, kEps);
  }
  EXPECT_EQ(Geo2d_TangentsAtAngle(0, 0, -1, 0, &n, l), 0);
  EXPECT_EQ(Geo2d_TangentsAtAngle(0, 0, 1, std::numeric_limits<double>::infinity(), &n, l), 0);
  EXPECT_EQ(Geo2d_TangentAtAngleByOption(0, 0, 1, 0, L'I', &n, l), 0);

  int found = 0;
  Geo2d_Line one{};
  // The reference point is 0.1 away from y = -1 and 1.9 away from y = 1.
  ASSERT_EQ(Geo2d_TangentAtAngleNearest(0, 0, 1, 0, {0.3, -0.9}, &found, &one), 1);
  EXPECT_TRUE(Near(one, {0, 1, 1, 0}));
}

// The outer tangents come first, then the inner ones. Callers need room for four lines.
TEST_F(Geo2dTangents, CommonTangents) {
  int n = 0;
  Geo2d_Line l[4];
  ASSERT_EQ(Geo2d_CommonTangents({0, 0, 1}, {4, 0, 1}, &n, l), 1);
  ASSERT_EQ(n, 4);
  EXPECT_TRUE(Near(l[0], {0, 1, 1, 0}));
  EXPECT_TRUE(Near(l[1], {0, 1, -1, 0}));
  for (int i = 2; i < 4; ++i) {
    EXPECT_NEAR(SignedDistance(l[i], 2, 0), 0, kEps) << i;
    // Opposite signs put the centres on different sides, which is what makes these two the inner
    // tangents; with equal radii they cross midway at (2, 0).
    EXPECT_NEAR(SignedDistance(l[i], 0, 0), -SignedDistance(l[i], 4, 0), kEps) << i;
    EXPECT_NEAR(std::fabs(SignedDistance(l[i], 0, 0)), 1, kEps) << i;
  }
  ASSERT_EQ(Geo2d_CommonTangents({0, 0, 1}, {0, 0, 2}, &n, l), 1);
  EXPECT_EQ(n, 0);
  // Touching circles: the inner tangent x = 1 comes twice.
  ASSERT_EQ(Geo2d_CommonTangents({0, 0, 1}, {2, 0, 1}, &n, l), 1);
  ASSERT_EQ(n, 4);
  EXPECT_TRUE(Near(l[0], {0, 1, 1, 0}));
  EXPECT_TRUE(Near(l[1], {0, 1, -1, 0}));
  EXPECT_TRUE(SameLineAs(l[2], 1, 0, -1));
  EXPECT_TRUE(SameLineAs(l[3], 1, 0, -1));
  EXPECT_EQ(Geo2d_CommonTangents({0, 0, 1}, {2, 0, 0}, &n, l), 0);
}

// Every common tangent of two circles, whatever their sizes and places, is at distance r from each
// centre: checked on a grid of configurations against the plain distance formula.
TEST_F(Geo2dTangents, CommonTangentsTouchBothCircles) {
  const Geo2d_Circle firsts[] = {{0, 0, 1}, {-2, 3, 0.5}, {10, -4, 3}};
  const Geo2d_Circle seconds[] = {{5, 1, 2}, {0, 7, 1}, {-3, -3, 0.25}, {1, 0.5, 4}, {0.3, 0.2, 0.1}};
  for (const Geo2d_Circle& a : firsts)
    for (const Geo2d_Circle& b : seconds) {
      int n = 0;
      Geo2d_Line l[4];
      ASSERT_EQ(Geo2d_CommonTangents(a, b, &n, l), 1);
      double d = std::hypot(a.x - b.x, a.y - b.y);
      // Four tangents for separate circles, two for crossing ones, none for one inside the other.
      // The strict comparisons fit because no pair in the grid touches: a pair touching from
      // outside yields four lines, as tested above, where this formula would say two.
      int expected = d > a.r + b.r ? 4 : d > std::fabs(a.r - b.r) ? 2 : 0;
      EXPECT_EQ(n, expected) << a << " " << b;
      for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(std::fabs(SignedDistance(l[i], a.x, a.y)), a.r, 1e-9) << a << " " << b << " " << i;
        EXPECT_NEAR(std::fabs(SignedDistance(l[i], b.x, b.y)), b.r, 1e-9) << a << " " << b << " " << i;
      }
    }
}

TEST_F(Geo2dTangents, CommonTangentChoice) {
  int n = 0;
  Geo2d_Line l[4];
  // The letters say on which side circle 1 and circle 2 are touched. Equal letters select an outer
  // tangent here, different ones an inner tangent.
  ASSERT_EQ(Geo2d_CommonTangentByOption({0, 0, 1}, {4, 0, 1}, L'A', L'A', &n, l), 1);
  ASSERT_EQ(n, 1);
  EXPECT_TRUE(Near(l[0], {0, 1, -1, 0}));
  ASSERT_EQ(Geo2d_CommonTangentByOption({0, 0, 1}, {4, 0, 1}, L'A', L'B', &n, l), 1);
  ASSERT_EQ(n, 1);
  EXPECT_NEAR(SignedDistance(l[0], 2, 0), 0, kEps);
  // The inner tangent touching circle 1 above and circle 2 below.
  EXPECT_NEAR(SignedDistance(l[0], 0.5, kS3 / 2), 0, kEps);
  EXPECT_NEAR(SignedDistance(l[0], 3.5, -kS3 / 2), 0, kEps);
  // Concentric circles fail here, although Geo2d_CommonTangents reports the same pair as a success
  // with no lines.
  EXPECT_EQ(Geo2d_CommonTangentByOption({0, 0, 1}, {0, 0, 2}, L'A', L'A', &n, l), 0);

  int found = 0;
  Geo2d_Line one{};
  ASSERT_EQ(Geo2d_CommonTangentNearest({0, 0, 1}, {4, 0, 1}, {0, 1.1}, {4, 0.9}, &found, &one), 1);
  EXPECT_EQ(found, 1);
  EXPECT_TRUE(Near(one, {0, 1, -1, 0}));
}

// The circles need not meet: on the line of centres x = (d² + r1² - r2²)/(2d) = (16 + 4 - 1)/8 =
// 2.375. Concentric circles would make d the zero divisor.
TEST_F(Geo2dTangents, RadicalPoint) {
  Geo2d_Point p{};
  ASSERT_EQ(Geo2d_RadicalPoint(0, 0, 2, 4, 0, 1, &p), 1);
  EXPECT_TRUE(Near(p, {2.375, 0}));
  EXPECT_EQ(Geo2d_RadicalPoint(0, 0, 2, 0, 0, 1, &p), 0);
  EXPECT_EQ(Geo2d_RadicalPoint(0, 0, 0, 4, 0, 1, &p), 0);
}

}  // namespace
