// The fillet's plane geometry and the nearest point of a picked element.
#include <gtest/gtest.h>

#include <cmath>

#include "cmd_fillet.h"
#include "cmd_fillet_geom.h"
#include "edit_unit_fixture.h"
#include "tvx_pick.h"

namespace {

// A bounded line is given by its two ends; the pick is the point at which the user is taken to
// have selected it.
TvxFilletElement Line(double x1, double y1, double x2, double y2, double px, double py) {
  TvxFilletElement e;
  e.kind = kTvxKindLine;
  e.p1 = {x1, y1};
  e.p2 = {x2, y2};
  e.pick = {px, py};
  return e;
}

// Xlines and rays have no second end, so they carry a base point and a direction instead; kind
// tells the two apart.
TvxFilletElement Unbounded(int kind, double x, double y, double dx, double dy, double px, double py) {
  TvxFilletElement e;
  e.kind = kind;
  e.p1 = {x, y};
  e.dir = {dx, dy};
  e.pick = {px, py};
  return e;
}

TvxFilletElement Circle(double cx, double cy, double r, double px, double py) {
  TvxFilletElement e;
  e.kind = kTvxKindCircle;
  e.centre = {cx, cy};
  e.radius = r;
  e.pick = {px, py};
  return e;
}

// One row of the table. Angles are in degrees and run counter-clockwise from start to end. When
// result is 0 the five arc values are not checked and stand as zeros.
struct FilletCase {
  const char* name;
  TvxFilletElement first, second;
  Geo2d_Point ref;
  double radius;  // -1: through ref
  int result;
  double cx, cy, r, start, end;
};

// Lines meeting at (10,0): along the x axis from the origin, and up from the corner.
const TvxFilletElement kBottom = Line(0, 0, 10, 0, 5, 0);
// kCases copies both lines while it is being initialised, so they must stay defined above it.
const TvxFilletElement kSide = Line(10, 0, 10, 10, 10, 5);
// A circle touching both lines has its centre at (10 - r, r), which lies sqrt(2) * |r - 1| from
// (9,1). Setting that equal to r gives about 0.586 and 3.414; this is the larger.
const double kLargeThrough = 1 / (1 - std::sqrt(0.5));  // through (9,1), tangent to both lines

// With radius 2 the arc touches y = 0 and x = 10, so its centre is (8,2) and it runs from (8,0) at
// 270 to (10,2) at 360, written as 360 so that the end exceeds the start. Against a circle the
// radii add up: 5 + 1 = 6 with a height difference of 2 gives sqrt(32) sideways, and 10 + 2 = 12
// from both centres gives x = 7.5 and y = sqrt(144 - 56.25).
const FilletCase kCases[] = {
    {"line/line by radius", kBottom, kSide, {7.5, 2.5}, 2, 1, 8, 2, 2, 270, 360},
    {"line/line, picks the other way round", kSide, kBottom, {7.5, 2.5}, 2, 1, 8, 2, 2, 270, 360},
    {"parallel lines", kBottom, Line(0, 5, 10, 5, 5, 5), {5, 2}, 2, 0, 0, 0, 0, 0, 0},
    {"xline and ray", Unbounded(kTvxKindXline, 0, 0, 1, 0, -5, 0), Unbounded(kTvxKindRay, 10, -5, 0, 1, 10, 5),
     {2.5, 2.5}, 2, 1, 8, 2, 2, 270, 360},
    {"line and circle", Line(0, 0, 20, 0, 18, 0), Circle(10, 3, 5, 10, 8), {16, 1}, 1, 1, 10 + std::sqrt(32.0), 1, 1,
     180 - std::atan2(1.0 / 3, std::sqrt(32.0) / 6) * 180 / M_PI, 270},
    {"two circles", Circle(0, 0, 10, 0, 10), Circle(15, 0, 10, 15, 10), {7.5, 10}, 2, 1, 7.5, std::sqrt(144 - 56.25),
     2, 180 + std::atan2(std::sqrt(144 - 56.25), 7.5) * 180 / M_PI, 360 - std::atan2(std::sqrt(144 - 56.25), 7.5) * 180 / M_PI},
    {"through a point: the larger circle", kBottom, kSide, {9, 1}, -1, 1, 10 - kLargeThrough, kLargeThrough,
     kLargeThrough, 270, 360},
    {"through a point outside the corner", kBottom, kSide, {11, 1}, -1, 0, 0, 0, 0, 0, 0},
    {"through a point on a sector edge", kBottom, kSide, {5, 0.02}, -1, 0, 0, 0, 0, 0, 0},
    {"through a point beyond a short line", Line(8, 0, 10, 0, 9, 0), kSide, {9, 1}, -1, 0, 0, 0, 0, 0, 0},
    {"through a point level with a line end", kBottom, kSide, {0, 3}, -1, 0, 0, 0, 0, 0, 0},
    {"radius 0 has no arc", kBottom, kSide, {7.5, 2.5}, 0, 0, 0, 0, 0, 0, 0},
};

TEST(FilletGeometry, CasesOfTheCornerArc) {
  for (const FilletCase& c : kCases) {
    TvxFilletResult out;
    int result = Tvx_ComputeFillet(c.ref, c.first, c.second, c.radius, out);
    EXPECT_EQ(result, c.result) << c.name;
    // A wrong result has been reported by now; without an arc on both sides the values below have
    // nothing to be compared with.
    if (result != 1 || c.result != 1) continue;
    EXPECT_NEAR(out.centre.x, c.cx, 1e-6) << c.name;
    EXPECT_NEAR(out.centre.y, c.cy, 1e-6) << c.name;
    EXPECT_NEAR(out.radius, c.r, 1e-6) << c.name;
    EXPECT_NEAR(out.startAngle, c.start, 1e-6) << c.name;
    EXPECT_NEAR(out.endAngle, c.end, 1e-6) << c.name;
    // The fillet is the shorter arc between the tangent points, not the rest of the circle.
    EXPECT_LE(out.endAngle - out.startAngle, 180.0) << c.name;
    // The tangent points lie on the arc.
    for (const Geo2d_Point& t : {out.tangent1, out.tangent2})
      EXPECT_NEAR(std::hypot(t.x - out.centre.x, t.y - out.centre.y), out.radius, 1e-6) << c.name;
  }
}

// The corner nearest to the reference decides between the two crossings of a line and a circle.
TEST(FilletGeometry, NearestCrossingIsTheCorner) {
  // The line y = 0 cuts the circle at 10 - 4 = 6 and 10 + 4 = 14. The references at x = 16 and x =
  // 4 choose one each, and the centres land outside the circle, at 10 ± sqrt(32), about 15.66 and
  // 4.34.
  TvxFilletResult right, left;
  ASSERT_EQ(Tvx_ComputeFillet({16, 1}, Line(0, 0, 20, 0, 18, 0), Circle(10, 3, 5, 10, 8), 1, right), 1);
  ASSERT_EQ(Tvx_ComputeFillet({4, 1}, Line(0, 0, 20, 0, 2, 0), Circle(10, 3, 5, 10, 8), 1, left), 1);
  EXPECT_GT(right.centre.x, 14);
  EXPECT_LT(left.centre.x, 6);
}

using edittest::EditUnit;
using NearestOnCurve = EditUnit;

TEST_F(NearestOnCurve, DistancesToEachKind) {
  AcDbObjectId line = Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
  // A quarter arc from (5,0) to (0,5); the database takes its angles in radians, unlike the
  // degrees of the fillet result.
  AcDbObjectId arc = Add(new AcDbArc(AcGePoint3d(0, 0, 0), 5, 0, M_PI / 2));
  AcDbObjectId circle = Add(new AcDbCircle(AcGePoint3d(20, 0, 0), AcGeVector3d::kZAxis, 2));
  auto* x = new AcDbXline();
  x->setBasePoint(AcGePoint3d(0, 5, 0));
  x->setUnitDir(AcGeVector3d(1, 0, 0));
  AcDbObjectId xline = Add(x);
  // A length of 1e-9 is too short to give a direction, and the function is expected to refuse it
  // with 0.
  AcDbObjectId tiny = Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1e-9, 0, 0)));
  AcDbObjectId text = Add(new AcDbText(AcGePoint3d(0, 0, 0), L"A", AcDbObjectId::kNull, 1, 0));
  struct Case {
    const char* name;
    AcDbObjectId id;
    AcGePoint3d point;
    int result;
    double distance;
    AcGePoint3d nearest;
  };
  // Distance and nearest point can disagree on purpose. For (13,4) the distance 5 is to the line's
  // end (10,0), while the point is the foot (13,0) on its extension. For (0,-8) the distance is to
  // the arc's end (5,0), while the point (0,-5) is on the full circle.
  const Case cases[] = {
      {"line, foot inside", line, {4, 3, 0}, 1, 3, {4, 0, 0}},
      {"line, foot beyond the end", line, {13, 4, 0}, 1, 5, {13, 0, 0}},
      {"arc, ray through the sweep", arc, {3, 3, 0}, 1, 5 - std::sqrt(18.0), {5 * std::sqrt(0.5), 5 * std::sqrt(0.5), 0}},
      {"arc, ray outside the sweep", arc, {0, -8, 0}, 1, std::hypot(5, 8), {0, -5, 0}},
      {"circle", circle, {20, 5, 0}, 1, 3, {20, 2, 0}},
      {"xline", xline, {-100, 8, 0}, 1, 3, {-100, 5, 0}},
      {"a line too short", tiny, {0, 1, 0}, 0, 0, {0, 0, 0}},
      {"a text", text, {0, 1, 0}, 0, 0, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    // No expected distance is negative, so a call that returns 1 without setting the distance
    // fails the check.
    double distance = -1;
    AcGePoint3d nearest;
    EXPECT_EQ(Tvx_NearestOnCurve(c.point, c.id, distance, nearest), c.result) << c.name;
    if (!c.result) continue;
    EXPECT_NEAR(distance, c.distance, 1e-9) << c.name;
    EXPECT_NEAR(nearest.x, c.nearest.x, 1e-9) << c.name;
    EXPECT_NEAR(nearest.y, c.nearest.y, 1e-9) << c.name;
  }
}

}  // namespace
