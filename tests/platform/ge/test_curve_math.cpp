// Curve queries, split, offset and extend against closed-form answers.
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <random>

#include "db/dbents.h"
#include "ge/curve_extents.h"
#include "ge/curve_math.h"
#include "ge/curve_math_internal.h"
#include "ge_test_util.h"

using getest::Near;
using tvxge::Curve;

namespace {

const double kPi = AcGe::kPi;
const AcGeVector3d kZ = AcGeVector3d::kZAxis;

// A closed stadium: 10 long straights joined by half circles of radius 5, counter-clockwise.
Curve Stadium() {
  // Bulge i shapes the segment that leaves vertex i, and the last one shapes the closing segment.
  // A bulge is the tangent of a quarter of the arc's angle, so 1 is tan(pi/4), a half circle. The
  // outline spans x from -5 to 15, has length 20 + 10 pi and area 100 + 25 pi, and the tests below
  // rely on these numbers.
  return Curve::polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, {0, 1, 0, 1}, true);
}

// One curve with a parameter and the values expected there. For the xline and ellipse rows dist is
// only a filler, because the loop skips the distance checks for those two types.
struct ParamCase {
  const char* name;
  Curve curve;
  double param;
  AcGePoint3d point;
  double dist;
  AcGeVector3d deriv;
};

TEST(CurveMath, PointDistanceAndDerivativeAtParam) {
  // The parameter's meaning depends on the type: distance on lines, angle on arcs and circles,
  // eccentric angle on ellipses, and segment index plus fraction on polylines. The derivative is
  // taken per unit of that parameter, so the half circle of the stadium gives 5 pi (its whole
  // length for one unit) and not a unit vector. The arc across zero runs from 3 pi/2 to 5 pi/2, so
  // 2 pi is a quarter turn in and the distance is pi/2.
  ParamCase cases[] = {
      {"line: param is the distance",
       Curve::lineSeg({0, 0, 0}, {6, 8, 0}),
       5.0,
       {3, 4, 0},
       5.0,
       {0.6, 0.8, 0}},
      {"arc: param is the angle",
       Curve::arc({0, 0, 0}, kZ, 2.0, 0.0, kPi),
       kPi / 2,
       {0, 2, 0},
       kPi,
       {-2, 0, 0}},
      {"arc across zero",
       Curve::arc({0, 0, 0}, kZ, 1.0, 3 * kPi / 2, kPi / 2),
       2 * kPi,
       {1, 0, 0},
       kPi / 2,
       {0, 1, 0}},
      {"circle, normal -Z: X axis is -X",
       Curve::circle({0, 0, 0}, -kZ, 1.0),
       0.0,
       {-1, 0, 0},
       0.0,
       {0, 1, 0}},
      {"ellipse: eccentric angle",
       Curve::ellipse({1, 1, 0}, kZ, {4, 0, 0}, 0.5),
       kPi / 2,
       {1, 3, 0},
       0.0,
       {-4, 0, 0}},
      {"polyline segment 0 (line)", Stadium(), 0.5, {5, 0, 0}, 5.0, {10, 0, 0}},
      {"polyline segment 1 (half circle)", Stadium(), 1.5, {15, 5, 0}, 10.0 + 5 * kPi / 2, {0, 5 * kPi, 0}},
      {"polyline end of segment 3", Stadium(), 4.0, {0, 0, 0}, 20.0 + 10 * kPi, {5 * kPi, 0, 0}},
      {"xline: distance along the unit direction",
       Curve::xline({1, 1, 0}, {0, 2, 0}),
       -3.0,
       {1, -2, 0},
       0.0,
       {0, 1, 0}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(Near(c.curve.pointAt(c.param), c.point));
    EXPECT_TRUE(Near(c.curve.firstDeriv(c.param), c.deriv));
    // An xline has no start to measure from, and the arc length of an ellipse needs integration,
    // which has its own test.
    if (c.curve.type() != tvxge::CurveType::kXline && c.curve.type() != tvxge::CurveType::kEllipse) {
      EXPECT_NEAR(c.curve.distAtParam(c.param), c.dist, 1e-9);
      double p = 0;
      ASSERT_TRUE(c.curve.paramAtDist(c.dist, p));
      // The points are compared and not the parameters, as a closed curve can reach one point with
      // two parameters: the stadium is at the origin at both 0 and 4.
      EXPECT_TRUE(Near(c.curve.pointAt(p), c.point));
    }
    // The way back from point to parameter is checked for every row, again through the point it
    // leads to.
    double back = 0;
    ASSERT_TRUE(c.curve.paramAt(c.point, back));
    EXPECT_TRUE(Near(c.curve.pointAt(back), c.point));
  }
}

TEST(CurveMath, RangesAndClosedness) {
  // An end angle below the start is raised by a full turn: 10 degrees becomes 370, which leaves a
  // sweep of 20 degrees.
  Curve arc = Curve::arc({0, 0, 0}, kZ, 1.0, 350 * kPi / 180, 10 * kPi / 180);
  EXPECT_NEAR(arc.startParam(), 350 * kPi / 180, 1e-12);
  EXPECT_NEAR(arc.endParam(), 370 * kPi / 180, 1e-12);  // the end follows the start
  EXPECT_FALSE(arc.isClosed());
  EXPECT_TRUE(Curve::circle({0, 0, 0}, kZ, 1).isClosed());
  // Equal start and end angles mean the whole ellipse, not an empty one.
  EXPECT_TRUE(Curve::ellipse({0, 0, 0}, kZ, {2, 0, 0}, 0.5, 1.0, 1.0).isClosed());
  EXPECT_FALSE(Curve::ellipse({0, 0, 0}, kZ, {2, 0, 0}, 0.5, 0.0, 1.0).isClosed());
  EXPECT_TRUE(Stadium().isClosed());
  // The end parameter of a polyline is its segment count. Four vertices closed make 4 segments,
  // while the three open ones below make 2.
  EXPECT_EQ(Stadium().endParam(), 4.0);
  Curve open = Curve::polyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {}, false);
  EXPECT_EQ(open.endParam(), 2.0);
  EXPECT_FALSE(open.isClosed());
  EXPECT_NEAR(Curve::lineSeg({0, 0, 0}, {3, 4, 0}).endParam(), 5.0, 1e-12);
  // A circle of zero radius can be built, but it reports itself as invalid.
  EXPECT_FALSE(Curve::circle({0, 0, 0}, kZ, 0.0).isValid());
}

TEST(CurveMath, EllipseArcLengthByIntegration) {
  // Perimeter of the ellipse with semi-axes 2 and 1 (complete elliptic integral).
  Curve e = Curve::ellipse({0, 0, 0}, kZ, {2, 0, 0}, 0.5);
  EXPECT_NEAR(e.length(), 9.688448220547675, 1e-9);
  // By symmetry a quarter turn of the eccentric angle covers a quarter of the perimeter, and
  // below, half the perimeter leads back to the angle pi.
  EXPECT_NEAR(e.distAtParam(kPi / 2), 9.688448220547675 / 4, 1e-9);
  double p = 0;
  ASSERT_TRUE(e.paramAtDist(9.688448220547675 / 2, p));
  EXPECT_NEAR(p, kPi, 1e-9);
  // A circle-shaped ellipse measures as a circle.
  EXPECT_NEAR(Curve::ellipse({0, 0, 0}, kZ, {3, 0, 0}, 1.0).length(), 6 * kPi, 1e-9);
  // A distance beyond the perimeter is refused, even though the curve is closed; it does not wrap
  // round.
  EXPECT_FALSE(e.paramAtDist(100.0, p));
}

TEST(CurveMath, ClosestPointWithAndWithoutExtension) {
  // Each row gives a point to project and the point wanted, with extend saying whether the curve
  // may go on past its ends. Off the span of an arc, the nearer end wins: from (1, -10) the end
  // (5, 0) is sqrt(116) away and (-5, 0) is sqrt(136) away. The elliptical arc does the same: from
  // (0, -5), (4, 0) is sqrt(41) away and (0, 2) is 7 away.
  struct Case {
    const char* name;
    Curve curve;
    AcGePoint3d from;
    bool extend;
    AcGePoint3d want;
  } cases[] = {
      {"line, inside", Curve::lineSeg({0, 0, 0}, {10, 0, 0}), {4, 3, 0}, false, {4, 0, 0}},
      {"line, beyond the end", Curve::lineSeg({0, 0, 0}, {10, 0, 0}), {14, 3, 0}, false, {10, 0, 0}},
      {"line, extended", Curve::lineSeg({0, 0, 0}, {10, 0, 0}), {14, 3, 0}, true, {14, 0, 0}},
      {"ray, behind the base", Curve::ray({0, 0, 0}, {1, 0, 0}), {-4, 3, 0}, false, {0, 0, 0}},
      {"arc, on its span", Curve::arc({0, 0, 0}, kZ, 5, 0, kPi), {0, 10, 0}, false, {0, 5, 0}},
      {"arc, off its span: nearer end", Curve::arc({0, 0, 0}, kZ, 5, 0, kPi), {1, -10, 0}, false, {5, 0, 0}},
      {"arc, extended", Curve::arc({0, 0, 0}, kZ, 5, 0, kPi), {0, -10, 0}, true, {0, -5, 0}},
      {"circle, point above the plane", Curve::circle({0, 0, 0}, kZ, 5), {3, 4, 7}, false, {3, 4, 0}},
      {"ellipse, on the minor axis",
       Curve::ellipse({0, 0, 0}, kZ, {4, 0, 0}, 0.5),
       {0, 5, 0},
       false,
       {0, 2, 0}},
      {"ellipse, on the major axis",
       Curve::ellipse({0, 0, 0}, kZ, {4, 0, 0}, 0.5),
       {6, 0, 0},
       false,
       {4, 0, 0}},
      {"elliptical arc, off its span",
       Curve::ellipse({0, 0, 0}, kZ, {4, 0, 0}, 0.5, 0, kPi / 2),
       {0, -5, 0},
       false,
       {4, 0, 0}},
      {"polyline arc segment", Stadium(), {20, 5, 0}, false, {15, 5, 0}},
      {"polyline, end segment extended",
       Curve::polyline({{0, 0, 0}, {10, 0, 0}}, {}, false),
       {15, 1, 0},
       true,
       {15, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    double p = -1;
    EXPECT_TRUE(Near(c.curve.closestPoint(c.from, c.extend, &p), c.want));
    // With extension the parameter can lie outside the curve's own range, as 14 does on a line
    // that ends at 10, so it is evaluated only for the rows without extension.
    if (!c.extend) {
      EXPECT_TRUE(Near(c.curve.pointAt(p), c.want));
    }
  }
  // The closest point on an ellipse from a general point: the normal there passes through it.
  Curve e = Curve::ellipse({0, 0, 0}, kZ, {4, 0, 0}, 0.5);
  double t = 0;
  AcGePoint3d q = e.closestPoint({3, 3, 0}, false, &t);
  // At the foot of a normal the vector to the source point is perpendicular to the tangent, so the
  // dot product vanishes. This needs no closed form for the foot itself.
  EXPECT_NEAR((AcGePoint3d(3, 3, 0) - q).dotProduct(e.firstDeriv(t)), 0.0, 1e-9);
}

TEST(CurveMath, AreaClosedWithTheChord) {
  // Open curves are closed by the straight line between their ends. The quarter arc of radius 2
  // thus has the sector pi less the triangle 2. The area is unsigned, so the clockwise square
  // still gives 4.
  struct Case {
    const char* name;
    Curve curve;
    double area;
  } cases[] = {
      {"circle", Curve::circle({1, 1, 0}, kZ, 2), 4 * kPi},
      {"half circle arc", Curve::arc({0, 0, 0}, kZ, 2, 0, kPi), 2 * kPi},
      {"quarter arc: segment", Curve::arc({0, 0, 0}, kZ, 2, 0, kPi / 2), kPi - 2},
      {"ellipse", Curve::ellipse({0, 0, 0}, kZ, {4, 0, 0}, 0.5), 8 * kPi},
      {"half ellipse", Curve::ellipse({0, 0, 0}, kZ, {4, 0, 0}, 0.5, 0, kPi), 4 * kPi},
      {"square, clockwise", Curve::polyline({{0, 0, 0}, {0, 2, 0}, {2, 2, 0}, {2, 0, 0}}, {}, true), 4.0},
      {"stadium with bulges", Stadium(), 100 + 25 * kPi},
      {"open polyline closed by the chord", Curve::polyline({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, {}, false),
       2.0},
      {"line", Curve::lineSeg({0, 0, 0}, {1, 1, 0}), 0.0},
      {"circle as a spline", Curve::circle({0, 0, 0}, kZ, 3).toSpline(), 9 * kPi},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.curve.area(), c.area, 1e-9) << c.name;
}

TEST(CurveMath, SplitAtParams) {
  // Parameters may come in any order, and one outside the range is ignored: 12 lies past the end
  // of the line at 10, so 5 and 2 cut it into 0 to 2, 2 to 5 and 5 to 10.
  auto lines = Curve::lineSeg({0, 0, 0}, {10, 0, 0}).split({5.0, 2.0, 12.0});
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(Near(lines[0].endPoint(), {2, 0, 0}));
  EXPECT_TRUE(Near(lines[1].startPoint(), {2, 0, 0}));
  EXPECT_TRUE(Near(lines[2].endPoint(), {10, 0, 0}));

  // A closed curve gives as many pieces as it has cuts, because the last piece runs through the
  // seam to the first cut. Here the second arc goes from 3 pi/2 through zero to pi/2.
  auto arcs = Curve::circle({0, 0, 0}, kZ, 1).split({kPi / 2, 3 * kPi / 2});
  ASSERT_EQ(arcs.size(), 2u);
  EXPECT_EQ(arcs[0].type(), tvxge::CurveType::kArc);
  EXPECT_TRUE(Near(arcs[0].startPoint(), {0, 1, 0}));
  EXPECT_TRUE(Near(arcs[0].pointAt((arcs[0].startParam() + arcs[0].endParam()) / 2), {-1, 0, 0}));
  EXPECT_TRUE(Near(arcs[1].endPoint(), {0, 1, 0}));

  // Splitting a bulged segment keeps the arc: the piece's bulge is that of its own angle.
  auto pl = Stadium().split({1.5});
  ASSERT_EQ(pl.size(), 1u);  // a closed polyline opened at one point
  EXPECT_TRUE(Near(pl[0].startPoint(), {15, 5, 0}));
  EXPECT_TRUE(Near(pl[0].endPoint(), {15, 5, 0}));
  // Opening the loop adds and loses no length; only the start moves to the cut.
  EXPECT_NEAR(pl[0].length(), Stadium().length(), 1e-9);
  // The first piece is what is left of the half circle after its middle, a quarter circle, so its
  // bulge is tan((pi/2)/4), about 0.414.
  EXPECT_NEAR(pl[0].bulges()[0], std::tan(kPi / 8), 1e-12);
  // An open polyline gives one piece more than it has cuts. The middle one runs from halfway along
  // the straight to halfway round the arc, and the last is a quarter circle of radius 5, hence 5
  // pi/2.
  auto open = Curve::polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, {0, 1}, false).split({0.5, 1.5});
  ASSERT_EQ(open.size(), 3u);
  EXPECT_TRUE(Near(open[1].startPoint(), {5, 0, 0}));
  EXPECT_TRUE(Near(open[1].endPoint(), {15, 5, 0}));
  EXPECT_NEAR(open[2].length(), 5 * kPi / 2, 1e-9);

  // A cut at the start parameter of a closed curve counts as a cut, so 0 and pi give two halves.
  // Their total is the perimeter of an ellipse twice the size of the one with semi-axes 2 and 1.
  auto halves = Curve::ellipse({0, 0, 0}, kZ, {4, 0, 0}, 0.5).split({0, kPi});
  ASSERT_EQ(halves.size(), 2u);
  EXPECT_NEAR(halves[0].length() + halves[1].length(), 4 * 4.844224110273838, 1e-8);

  // The outer pieces of an xline are rays, and a ray starts at its base point. The first piece
  // therefore starts at x = -1 and points backwards, against the direction of the xline.
  auto rays = Curve::xline({0, 0, 0}, {1, 0, 0}).split({-1, 1});
  ASSERT_EQ(rays.size(), 3u);
  EXPECT_EQ(rays[0].type(), tvxge::CurveType::kRay);
  EXPECT_TRUE(Near(rays[0].firstDeriv(1), {-1, 0, 0}));
  EXPECT_EQ(rays[1].type(), tvxge::CurveType::kLineSeg);
}

TEST(CurveMath, SplineFitDerivativesAndSplit) {
  std::vector<AcGePoint3d> fit = {{0, 0, 0}, {3, 4, 0}, {7, 2, 0}, {10, 5, 0}, {12, 0, 0}};
  Curve s = Curve::fitSpline(fit);
  ASSERT_TRUE(s.isValid());
  EXPECT_EQ(s.degree(), 3);
  for (const auto& p : fit) {
    double t = 0;
    EXPECT_TRUE(s.paramAt(p, t)) << getest::Str(p);
  }
  EXPECT_TRUE(Near(s.startPoint(), fit.front()));
  EXPECT_TRUE(Near(s.endPoint(), fit.back()));
  // Derivatives against central differences.
  double t = (s.startParam() + s.endParam()) * 0.37, h = 1e-5;
  EXPECT_TRUE(Near(s.firstDeriv(t), (s.pointAt(t + h) - s.pointAt(t - h)) / (2 * h), 1e-5));
  EXPECT_TRUE(Near(s.secondDeriv(t), (s.firstDeriv(t + h) - s.firstDeriv(t - h)) / (2 * h), 1e-4));
  // End tangents are honoured.
  Curve tan = Curve::fitSpline(fit, {0, 1, 0}, {1, 0, 0});
  // Only the direction of the given tangent is compared; the size of the derivative depends on the
  // spline's parameters.
  EXPECT_TRUE(Near(tan.firstDeriv(tan.startParam()).normal(), {0, 1, 0}));
  EXPECT_TRUE(Near(tan.firstDeriv(tan.endParam()).normal(), {1, 0, 0}));
  // A closed fit returns to its start.
  Curve closed = Curve::fitSpline({{0, 0, 0}, {5, 0, 0}, {5, 5, 0}, {0, 5, 0}}, {}, {}, true);
  EXPECT_TRUE(closed.isClosed());
  // Split pieces keep the shape.
  double mid = (s.startParam() + s.endParam()) / 2;
  auto parts = s.split({mid});
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_TRUE(Near(parts[0].endPoint(), s.pointAt(mid), 1e-9));
  // The middle of the second piece must match the middle of the same stretch of the source, so a
  // split may rescale the parameter linearly but must not bend it.
  EXPECT_TRUE(Near(parts[1].pointAt((parts[1].startParam() + parts[1].endParam()) / 2),
                   s.pointAt((mid + s.endParam()) / 2), 1e-9));
  EXPECT_NEAR(parts[0].length() + parts[1].length(), s.length(), 1e-9);
  // An arc as a rational spline keeps the arc's points.
  Curve arcS = Curve::arc({1, 2, 0}, kZ, 3, 0.2, 2.9).toSpline();
  EXPECT_TRUE(Near(arcS.startPoint(), Curve::arc({1, 2, 0}, kZ, 3, 0.2, 2.9).startPoint()));
  for (int i = 0; i <= 10; ++i) {
    // The spline's parameter is not the arc's angle, so the samples are held only to the radius,
    // not to particular points of the arc.
    AcGePoint3d p = arcS.pointAt(arcS.startParam() + (arcS.endParam() - arcS.startParam()) * i / 10);
    EXPECT_NEAR(p.distanceTo({1, 2, 0}), 3.0, 1e-12);
  }
}

TEST(CurveMath, OffsetSideRule) {
  // This vector is reused by every call below. A successful offset replaces its contents, which
  // the size check on the square relies on after several earlier results.
  std::vector<Curve> out;
  ASSERT_TRUE(Curve::lineSeg({0, 0, 0}, {10, 0, 0}).offset(1.0, out));
  EXPECT_TRUE(Near(out[0].startPoint(), {0, -1, 0}));  // positive: to the right
  ASSERT_TRUE(Curve::lineSeg({0, 0, 0}, {10, 0, 0}).offset(-1.0, out));
  EXPECT_TRUE(Near(out[0].endPoint(), {10, 1, 0}));
  // Outward is the same rule as for lines: on a counter-clockwise curve the right-hand side is the
  // outside.
  ASSERT_TRUE(Curve::circle({0, 0, 0}, kZ, 5).offset(1.0, out));
  EXPECT_DOUBLE_EQ(out[0].radius(), 6.0);  // outward
  ASSERT_TRUE(Curve::arc({0, 0, 0}, kZ, 5, 0, 1).offset(-2.0, out));
  EXPECT_DOUBLE_EQ(out[0].radius(), 3.0);
  // An offset of -5 would leave radius 5 - 5 = 0, so the call reports failure.
  EXPECT_FALSE(Curve::arc({0, 0, 0}, kZ, 5, 0, 1).offset(-5.0, out));
  // A line along Z has no direction in the XY plane, so it has no right-hand side to move to.
  EXPECT_FALSE(Curve::lineSeg({0, 0, 0}, {0, 0, 5}).offset(1.0, out));

  // A counter-clockwise closed polyline grows; its corners stay sharp.
  Curve square = Curve::polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, {}, true);
  ASSERT_TRUE(square.offset(1.0, out));
  ASSERT_EQ(out.size(), 1u);
  // One unit on every side turns 10 by 10 into 12 by 12, and the inward offset below gives 8 by 8.
  EXPECT_NEAR(out[0].area(), 144.0, 1e-9);
  EXPECT_TRUE(Near(out[0].vertices()[0], {-1, -1, 0}));
  ASSERT_TRUE(square.offset(-1.0, out));
  EXPECT_NEAR(out[0].area(), 64.0, 1e-9);
  ASSERT_TRUE(Stadium().offset(1.0, out));
  // The straights keep length 10 while the half circles grow to radius 6, so the area is 10 * 12 +
  // 36 pi and the length 20 + 12 pi.
  EXPECT_NEAR(out[0].area(), 120 + 36 * kPi, 1e-9);
  EXPECT_NEAR(out[0].length(), 20 + 12 * kPi, 1e-9);
  // An open polyline with an arc: the joint follows the offset arc.
  Curve hook = Curve::polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, {0, 1}, false);
  // Negative goes left, which is towards the arc's centre at (10, 5). The straight moves to y = 1
  // and the arc shrinks to radius 4, from (10, 1) to (10, 9).
  ASSERT_TRUE(hook.offset(-1.0, out));
  EXPECT_TRUE(Near(out[0].startPoint(), {0, 1, 0}));
  EXPECT_TRUE(Near(out[0].endPoint(), {10, 9, 0}));
  EXPECT_NEAR(out[0].length(), 10 + 4 * kPi, 1e-9);

  // Ellipses give a spline at the offset distance.
  Curve e = Curve::ellipse({0, 0, 0}, kZ, {4, 0, 0}, 0.5);
  ASSERT_TRUE(e.offset(1.0, out));
  EXPECT_EQ(out[0].type(), tvxge::CurveType::kSpline);
  for (double t : {0.0, 0.7, 2.0, 4.0}) {
    AcGePoint3d p =
        out[0].pointAt(out[0].startParam() + (out[0].endParam() - out[0].startParam()) * t / (2 * kPi));
    // The angle t is mapped linearly onto the spline's range merely to spread the samples. The
    // spline approximates the true offset, hence the wide tolerance.
    EXPECT_NEAR(e.closestPoint(p).distanceTo(p), 1.0, 2e-3);
  }
}

TEST(CurveMath, ExtendToAPointOnTheExtension) {
  Curve l = Curve::lineSeg({0, 0, 0}, {10, 0, 0});
  // The flag picks the end to move: false for the end point, true for the start point. The curve
  // is changed in place, so the later calls work on the line already extended.
  EXPECT_TRUE(l.extendTo(false, {15, 0, 0}));
  EXPECT_NEAR(l.length(), 15.0, 1e-12);
  EXPECT_TRUE(l.extendTo(true, {-5, 0, 0}));
  EXPECT_TRUE(Near(l.startPoint(), {-5, 0, 0}));
  EXPECT_FALSE(l.extendTo(false, {5, 0, 0}));   // would shorten
  EXPECT_FALSE(l.extendTo(false, {20, 1, 0}));  // off the line

  Curve a = Curve::arc({0, 0, 0}, kZ, 5, 0, kPi / 2);
  // The point (-5, 0) lies on the arc's circle at angle pi, so the end moves there.
  EXPECT_TRUE(a.extendTo(false, {-5, 0, 0}));
  EXPECT_NEAR(a.endParam(), kPi, 1e-12);
  EXPECT_TRUE(a.extendTo(true, {0, -5, 0}));
  // The start goes back a quarter turn, to (0, -5), so the sweep is pi + pi/2. The difference is
  // compared because the start angle may be written with or without a full turn added.
  EXPECT_NEAR(a.endParam() - a.startParam(), 3 * kPi / 2, 1e-12);
  // This point is 6 from the centre and so not on the circle of radius 5.
  EXPECT_FALSE(a.extendTo(false, {6, 0, 0}));

  Curve p = Curve::polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, {0, 1}, false);
  EXPECT_TRUE(p.extendTo(true, {-3, 0, 0}));
  EXPECT_TRUE(Near(p.startPoint(), {-3, 0, 0}));
  EXPECT_TRUE(p.extendTo(false, {5, 5, 0}));  // the half circle goes on to three quarters
  // The arc now sweeps 270 degrees about (10, 5), from (10, 0) to (5, 5), and a quarter of that is
  // 3 pi/8.
  EXPECT_NEAR(p.bulges()[1], std::tan(3 * kPi / 8), 1e-12);

  Curve e = Curve::ellipse({0, 0, 0}, kZ, {4, 0, 0}, 0.5, 0, kPi / 2);
  EXPECT_TRUE(e.extendToParam(kPi));
  EXPECT_TRUE(Near(e.endPoint(), {-4, 0, 0}));
  // A whole circle has no free end to move.
  EXPECT_FALSE(Curve::circle({0, 0, 0}, kZ, 1).extendTo(false, {1, 0, 0}));
}

TEST(CurveMath, ExtentsAndTransform) {
  AcGeExtents3d e = Curve::arc({0, 0, 0}, kZ, 2, 0, kPi).extents();
  EXPECT_TRUE(Near(e.minPoint(), {-2, 0, 0}));
  EXPECT_TRUE(Near(e.maxPoint(), {2, 2, 0}));
  e = Stadium().extents();
  // The half circles reach 5 beyond the vertices on each side, so bounds taken from the vertices
  // alone would be too narrow in x.
  EXPECT_TRUE(Near(e.minPoint(), {-5, 0, 0}));
  EXPECT_TRUE(Near(e.maxPoint(), {15, 10, 0}));

  Curve a = Curve::arc({0, 0, 0}, kZ, 1, 0, kPi / 2);
  // A mirror reverses the turning sense. The arc must still cover the quarter from (-1, 0) to (0,
  // 1) with a positive sweep, not the other three quarters, which the next three checks pin down.
  a.transformBy(AcGeMatrix3d::mirroring(AcGePlane::kYZPlane));
  EXPECT_TRUE(Near(a.closestPoint({-1, 0, 0}), {-1, 0, 0}));
  EXPECT_TRUE(Near(a.closestPoint({-0.7, 0.7, 0}), AcGePoint3d(-std::sqrt(0.5), std::sqrt(0.5), 0)));
  EXPECT_NEAR(a.endParam() - a.startParam(), kPi / 2, 1e-12);
  Curve pl = Stadium();
  pl.transformBy(AcGeMatrix3d::mirroring(AcGePlane::kYZPlane));
  EXPECT_NEAR(pl.area(), 100 + 25 * kPi, 1e-9);
  EXPECT_TRUE(Near(pl.pointAt(1.5), {-15, 5, 0}));
}

bool SameBits(const AcGeExtents3d& a, const AcGeExtents3d& b) {
  // The first two points belong to a and the last two to b, so one memcmp covers both boxes.
  // Unlike ==, it tells 0.0 from -0.0. It needs a point type made of plain coordinates without
  // padding.
  AcGePoint3d p[4] = {a.minPoint(), a.maxPoint(), b.minPoint(), b.maxPoint()};
  return std::memcmp(&p[0], &p[2], sizeof(AcGePoint3d) * 2) == 0;
}

// The extents made without a curve are the curve's own to the last bit, over normals exact and
// skewed (signed zeros too), radii, and angles on and off the quadrants, negative and past 2pi.
TEST(CurveMath, ExtentsWithoutACurveAreTheCurvesOwn) {
  // The last two normals are a non-unit one and one with no direction at all; together with the
  // radii 0 and -1 they exercise input that has no valid circle.
  const AcGeVector3d normals[] = {kZ, {0, 0, -1}, {-0.0, 0, 1}, {0, -0.0, 1}, {0.01, 0.005, 1}, {1, 2, 3},
                                  {1, 0, 0}, {0, 0, 2}, {0, 0, 0}};
  const double angles[] = {0, kPi / 2, kPi, 1.5 * kPi, 2 * kPi, -0.3, 0.7, 5.9, 7.5, 1e-9};
  const AcGePoint3d centers[] = {{0, 0, 0}, {1e6, -3.25, 7}, {-0.0, 0.1, -2}};
  int compared = 0;
  for (const auto& n : normals)
    for (const auto& c : centers)
      for (double r : {0.5, 3.0, 1e-7, 0.0, -1.0}) {
        AcGeExtents3d fast;
        bool made = tvxge::circleExtents(c, n, r, fast);
        Curve circle = Curve::circle(c, n, r);
        // Both ways must agree on refusal too, and the extents are read only when the direct call
        // succeeded.
        ASSERT_EQ(made, circle.isValid());
        if (made) {
          EXPECT_TRUE(SameBits(fast, circle.extents()));
          ++compared;
        }
        for (double a0 : angles)
          for (double a1 : angles) {
            made = tvxge::arcExtents(c, n, r, a0, a1, fast);
            Curve arc = Curve::arc(c, n, r, a0, a1);
            ASSERT_EQ(made, arc.isValid());
            if (made) {
              EXPECT_TRUE(SameBits(fast, arc.extents())) << a0 << " " << a1;
              ++compared;
            }
          }
      }
  // Without this the test would pass even if both ways refused every input.
  EXPECT_GT(compared, 0);
  const AcGePoint3d ends[][2] = {{{0, 0, 0}, {1, 1, 0}}, {{5, -2, 3}, {-1, 4, -0.0}}, {{2, 2, 2}, {2, 2, 2}}};
  // The last pair has equal ends, so the box of a line of zero length is compared as well.
  for (const auto& e : ends)
    EXPECT_TRUE(SameBits(tvxge::lineExtents(e[0], e[1]), Curve::lineSeg(e[0], e[1]).extents()));
}

// A whole circle about the Z axis reaches its centre plus and minus its radius exactly on x and y,
// and stays at its centre's z, at any centre and radius (integral, fractional, tiny and huge).
TEST(CurveMath, WholeCirclesAboutZReachTheirRadiusExactly) {
  const AcGePoint3d centers[] = {{0, 0, 0}, {12, -7, 0}, {-3.75, 1e6, 2.5}, {1e-9, -0.0, -4}};
  for (const auto& c : centers)
    for (double r : {0.5, 1.0, 3.0, 0.1, 1e-7, 123456.789, 1e200}) {
      AcGeExtents3d e;
      ASSERT_TRUE(tvxge::circleExtents(c, kZ, r, e));
      // The expected bounds take a single addition or subtraction per coordinate, so a result that
      // went through sines and cosines could differ in the last bit.
      const AcGePoint3d lo(c.x - r, c.y - r, c.z), hi(c.x + r, c.y + r, c.z);
      EXPECT_TRUE(SameBits(e, AcGeExtents3d(lo, hi))) << c.x << " " << c.y << " r " << r;
    }
}

// A polyline's extents are its vertices and, for each arc, the extents of the arc curve through its
// ends about its normal (reversed for a clockwise one), to the last bit: arcs of small and large
// bulges both ways, about the Z axis, its reverse and a tilted normal, open and closed, and an arc
// between two equal vertices.
TEST(CurveMath, PolylineExtentsAreItsArcCurvesExtents) {
  // The seed is fixed, so the polyline number printed on failure can be found again by rerunning.
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> at(-40, 40), bulge(-4, 4);
  const AcGeVector3d normals[] = {kZ, AcGeVector3d(0, 0, -1), AcGeVector3d(0.6, 0, 0.8), AcGeVector3d(1, 2, 3)};
  int arcs = 0;
  for (int k = 0; k < 200; ++k) {
    std::vector<AcGePoint3d> pts;
    std::vector<double> bulges;
    for (int v = 0; v < 2 + k % 5; ++v) {
      // Every third polyline, from k = 0, gets random z values, so its vertices need not lie in
      // one plane.
      pts.emplace_back(at(rng), at(rng), k % 3 ? 0.0 : at(rng));
      // The third and sixth vertices start straight segments, which mixes lines in with the arcs.
      bulges.push_back(v % 3 == 2 ? 0.0 : bulge(rng));
    }
    // The last vertex is doubled. The segment between the twins takes the bulge the original
    // already had, while the 0.5 belongs to the closing segment, if there is one.
    if (k % 7 == 0) pts.push_back(pts.back()), bulges.push_back(0.5);
    const AcGeVector3d& n = normals[k % 4];
    Curve c = Curve::polyline(pts, bulges, k % 2 == 0, n);
    AcGeExtents3d want;
    for (const auto& p : pts) want.addPoint(p);
    for (int i = 0; i < c.numSegments(); ++i) {
      Curve::Seg s = c.polySeg(i);
      if (!s.arc) continue;
      ++arcs;
      // A clockwise arc about the normal is counter-clockwise about the reversed normal, and arc
      // curves run counter-clockwise.
      AcGeVector3d about = s.sweep > 0 ? c.normal() : -c.normal();
      double a0 = 0, a1 = 0;
      // The span 0 to 1 is arbitrary. The arc only serves to turn the segment's ends into angles,
      // and extension is on below because they may lie anywhere on the circle.
      Curve unit = Curve::arc(s.c, about, s.r, 0.0, 1.0);
      unit.closestPoint(s.a, true, &a0);
      unit.closestPoint(s.b, true, &a1);
      want.addExt(Curve::arc(s.c, about, s.r, a0, a1).extents());
    }
    EXPECT_TRUE(SameBits(c.extents(), want)) << "polyline " << k;
  }
  // This makes sure that the loop really met plenty of arcs and did not compare mere vertex boxes.
  EXPECT_GT(arcs, 300);
}

// The entities take that way (lines, circles, arcs); an arc's end before its start goes round.
TEST(CurveMath, EntityExtentsMatchTheirCurves) {
  AcDbLine line(AcGePoint3d(1, 2, 3), AcGePoint3d(-4, 5, 0));
  AcDbCircle circle(AcGePoint3d(3, 1, 0), AcGeVector3d(1, 2, 3), 2.5);
  // From 5.5 to 0.25 the arc passes through angle zero, a sweep of about 1.03, so its box must
  // reach x = 4.
  AcDbArc arc(AcGePoint3d(0, 0, 1), kZ, 4, 5.5, 0.25);
  AcDbArc tilted(AcGePoint3d(2, 0, 0), AcGeVector3d(0, 1, 1), 1, 1, 4);
  // The list type is spelled out because the addresses have three different pointer types, from
  // which no common element type can be deduced.
  for (const AcDbCurve* e : std::initializer_list<const AcDbCurve*>{&line, &circle, &arc, &tilted}) {
    AcDbExtents ext;
    ASSERT_EQ(e->getGeomExtents(ext), Acad::eOk);
    Curve c;
    ASSERT_TRUE(e->tvxCurve(c));
    EXPECT_TRUE(SameBits(ext, c.extents())) << e->isA()->name();
  }
}

}  // namespace

namespace {

TEST(GeNurbCurve3d, FitDataEvaluationAndClosing) {
  AcGePoint3dArray fit = {{0, 0, 0}, {5, 5, 0}, {10, 0, 0}, {15, 5, 0}};
  AcGeNurbCurve3d c(fit, AcGeVector3d(), AcGeVector3d(), false, false);
  ASSERT_TRUE(c.isValid());
  EXPECT_TRUE(c.hasFitData());
  EXPECT_EQ(c.numFitPoints(), 4);
  EXPECT_EQ(c.degree(), 3);
  AcGeInterval range;
  c.getInterval(range);
  // The interval is exactly the first to the last knot, so plain equality is used.
  EXPECT_EQ(range.lowerBound(), c.knotAt(0));
  EXPECT_EQ(range.upperBound(), c.knotAt(c.numKnots() - 1));
  for (const auto& p : fit) EXPECT_TRUE(Near(c.evalPoint(c.paramOf(p)), p));
  AcGeVector3dArray d;
  c.evalPoint(range.lowerBound(), 1, d);
  ASSERT_EQ(d.length(), 1);
  EXPECT_FALSE(d[0].isZeroLength());
  EXPECT_FALSE(c.isClosed());
  c.makeClosed();
  EXPECT_TRUE(c.isClosed());
  // Closing may reshape the curve, but it must still pass through the original fit points.
  for (const auto& p : fit) EXPECT_TRUE(Near(c.closestPointTo(p), p));
  // Its fit data is closed: the start again at the end.
  AcGePoint3dArray closedFit;
  AcGeTol tol;
  bool tangents = true;
  AcGeVector3d st, et;
  ASSERT_TRUE(c.getFitData(closedFit, tol, tangents, st, et));
  // Four fit points plus the repeated start make five.
  ASSERT_EQ(closedFit.length(), 5);
  EXPECT_TRUE(closedFit.last().isEqualTo(fit.first()));

  // A spline entity given closed fit data is closed and smooth where it closes.
  AcDbSpline spline(fit);
  ASSERT_EQ(spline.setFitData(closedFit, 3, 0.0, AcGeVector3d(), AcGeVector3d()), Acad::eOk);
  EXPECT_TRUE(spline.isClosed());
  tvxge::Curve closedCurve;
  ASSERT_TRUE(spline.tvxCurve(closedCurve));
  // The tangents are normalised because only a shared direction at the seam is required, not equal
  // speed.
  AcGeVector3d d0 = closedCurve.firstDeriv(closedCurve.startParam()).normal();
  AcGeVector3d d1 = closedCurve.firstDeriv(closedCurve.endParam()).normal();
  EXPECT_TRUE(d0.isEqualTo(d1, AcGeTol())) << "matching end tangents";

  // Definition data without fit points: closing appends the start point.
  AcGeNurbCurve3d q(2, AcGeKnotVector{0, 0, 0, 1, 1, 1}, AcGePoint3dArray{{0, 0, 0}, {1, 2, 0}, {2, 0, 0}});
  EXPECT_FALSE(q.hasFitData());
  // At the middle the quadratic weights are 1/4, 1/2 and 1/4, so x is 1/2 + 1/2 = 1 and y is 2/2 =
  // 1.
  EXPECT_TRUE(Near(q.evalPoint(0.5), {1, 1, 0}));
  q.makeClosed();
  EXPECT_TRUE(q.isClosed());
  // The three control points and the appended start make four.
  EXPECT_EQ(q.numControlPoints(), 4);
}

}  // namespace

namespace {

TEST(CurveMath, SplineExtentsAreTight) {
  // y = 2x - x^2 on [0, 2]: top at (1, 1) while the control polygon reaches y = 2.
  Curve b = Curve::nurbs(2, {0, 0, 0, 1, 1, 1}, {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}});
  AcGeExtents3d e = b.extents();
  EXPECT_TRUE(Near(e.minPoint(), {0, 0, 0}, 1e-12));
  EXPECT_TRUE(Near(e.maxPoint(), {2, 1, 0}, 1e-12));
  // The same holds for a rational spline: the circle about (1, 1) with radius 2 spans -1 to 3 on
  // both axes.
  e = Curve::circle({1, 1, 0}, kZ, 2).toSpline().extents();
  EXPECT_TRUE(Near(e.minPoint(), {-1, -1, 0}, 1e-9));
  EXPECT_TRUE(Near(e.maxPoint(), {3, 3, 0}, 1e-9));
}

}  // namespace

namespace {

TEST(CurveMath, SplineOffsetGoesToTheRightLookingDownZ) {
  Curve arch = Curve::fitSpline({{0, 0, 0}, {5, 3, 0}, {10, 0, 0}});
  std::vector<Curve> out;
  ASSERT_TRUE(arch.offset(1.0, out));
  AcGeVector3d d = arch.firstDeriv(arch.startParam()).normal();
  // Turning the tangent (x, y) clockwise gives (y, -x), so (1, 0) leads to (0, -1), the same side
  // as for lines. The arch starts at the origin, so the offset start is this vector itself.
  EXPECT_TRUE(Near(out[0].startPoint(), AcGePoint3d(d.y, -d.x, 0), 1e-6));
  for (int i = 0; i <= 20; ++i) {
    AcGePoint3d q = out[0].pointAt(out[0].startParam() + (out[0].endParam() - out[0].startParam()) * i / 20);
    // A correct start alone would not show drift, so 21 samples along the result must each stay
    // one unit from the arch.
    EXPECT_NEAR(arch.closestPoint(q).distanceTo(q), 1.0, 1e-4);
  }
}

}  // namespace
