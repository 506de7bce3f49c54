// intersectWith between curve pairs, with the host's extend modes and tolerance.
#include <cmath>
#include <random>

#include "ge/curve_math.h"
#include "ge_test_util.h"

using getest::SamePoints;
using tvxge::Curve;
using tvxge::Extend;

namespace {

const double kPi = AcGe::kPi;
const AcGeVector3d kZ = AcGeVector3d::kZAxis;
// On the ellipse with radii 4 and 2, x = 2 gives y = 2 * sqrt(1 - 1/4) = sqrt(3), the height
// wanted in the ellipse rows.
const double kR3 = std::sqrt(3.0);

// In the call, a is the curve that kExtendThis extends and b the one that kExtendArg extends. An
// empty want means that no point may be returned.
struct Case {
  const char* name;
  Curve a, b;
  Extend mode;
  std::vector<AcGePoint3d> want;
};

// Lies in the plane z = 0, as Circle does, so rows built from these two alone are plane problems;
// skew and crossing-plane rows call Curve directly.
Curve Line(double x0, double y0, double x1, double y1) {
  return Curve::lineSeg({x0, y0, 0}, {x1, y1, 0});
}
Curve Circle(double x, double y, double r) {
  return Curve::circle({x, y, 0}, kZ, r);
}

TEST(CurveIntersect, ClosedFormPairs) {
  const double e = 5e-11;   // inside the point tolerance (1e-10)
  const double far = 1e-8;  // outside it
  // Rows that differ in one detail belong together. The segment x = 5 from y = 1 to 2 meets the x
  // axis only when it is itself extended, so extending the first line alone gives nothing; started
  // at y = -1 it already crosses, and extending the first line is enough. Likewise an offset of e
  // must give a point and an offset of far must not, which holds the tolerance from both sides.
  // Curves that coincide, such as collinear lines or the same circle twice, give no points.
  Case cases[] = {
      // line / line
      {"lines crossing", Line(0, 0, 10, 0), Line(5, -5, 5, 5), Extend::kOnBothOperands, {{5, 0, 0}}},
      {"lines apart, on both", Line(0, 0, 1, 0), Line(5, 1, 5, 2), Extend::kOnBothOperands, {}},
      {"lines apart, extend this", Line(0, 0, 1, 0), Line(5, 1, 5, 2), Extend::kExtendThis, {}},
      {"lines apart, extend arg", Line(0, 0, 1, 0), Line(5, -1, 5, 2), Extend::kExtendThis, {{5, 0, 0}}},
      {"lines apart, extend both", Line(0, 0, 1, 0), Line(5, 1, 5, 2), Extend::kExtendBoth, {{5, 0, 0}}},
      {"parallel lines", Line(0, 0, 10, 0), Line(0, 1, 10, 1), Extend::kExtendBoth, {}},
      {"collinear overlap gives no points",
       Line(0, 0, 10, 0),
       Line(5, 0, 15, 0),
       Extend::kOnBothOperands,
       {}},
      {"end touching end", Line(0, 0, 5, 0), Line(5, 0, 5, 5), Extend::kOnBothOperands, {{5, 0, 0}}},
      {"gap inside the tolerance",
       Line(0, 0, 5, 0),
       Line(5 + e, -1, 5 + e, 1),
       Extend::kOnBothOperands,
       {{5 + e, 0, 0}}},
      {"gap outside the tolerance",
       Line(0, 0, 5, 0),
       Line(5 + far, -1, 5 + far, 1),
       Extend::kOnBothOperands,
       {}},
      {"xline and ray",
       Curve::xline({0, 0, 0}, {1, 1, 0}),
       Curve::ray({10, 0, 0}, {-1, 0, 0}),
       Extend::kOnBothOperands,
       {{0, 0, 0}}},
      {"ray pointing away", Curve::ray({1, 1, 0}, {1, 0, 0}), Line(0, -1, 0, 5), Extend::kOnBothOperands, {}},
      {"ray pointing away, extended",
       Curve::ray({1, 1, 0}, {1, 0, 0}),
       Line(0, -1, 0, 5),
       Extend::kExtendThis,
       {{0, 1, 0}}},
      {"skew 3D lines",
       Curve::lineSeg({0, 0, 0}, {10, 0, 0}),
       Curve::lineSeg({5, -5, 1}, {5, 5, 1}),
       Extend::kExtendBoth,
       {}},
      // line / circle and arc
      {"secant", Line(-10, 3, 10, 3), Circle(0, 0, 5), Extend::kOnBothOperands, {{-4, 3, 0}, {4, 3, 0}}},
      {"secant, one end inside", Line(0, 3, 10, 3), Circle(0, 0, 5), Extend::kOnBothOperands, {{4, 3, 0}}},
      {"secant, line extended",
       Line(0, 3, 1, 3),
       Circle(0, 0, 5),
       Extend::kExtendThis,
       {{-4, 3, 0}, {4, 3, 0}}},
      {"tangent", Line(-10, 5, 10, 5), Circle(0, 0, 5), Extend::kOnBothOperands, {{0, 5, 0}}},
      {"tangent within the tolerance",
       Line(-10, 5 + e, 10, 5 + e),
       Circle(0, 0, 5),
       Extend::kOnBothOperands,
       {{0, 5, 0}}},
      {"miss just outside the tolerance",
       Line(-10, 5 + far, 10, 5 + far),
       Circle(0, 0, 5),
       Extend::kOnBothOperands,
       {}},
      {"miss", Line(-10, 6, 10, 6), Circle(0, 0, 5), Extend::kExtendBoth, {}},
      {"arc keeps its own span",
       Line(3, -10, 3, 10),
       Curve::arc({0, 0, 0}, kZ, 5, 0, kPi),
       Extend::kOnBothOperands,
       {{3, 4, 0}}},
      {"arc extended to its circle",
       Line(3, -10, 3, 10),
       Curve::arc({0, 0, 0}, kZ, 5, 0, kPi),
       Extend::kExtendArg,
       {{3, 4, 0}, {3, -4, 0}}},
      {"arc end within the tolerance",
       Line(5 - e, -1, 5 - e, 1),
       Curve::arc({0, 0, 0}, kZ, 5, 0, kPi),
       Extend::kOnBothOperands,
       {{5, 0, 0}}},
      {"line through the plane of a circle",
       Curve::lineSeg({3, 4, -1}, {3, 4, 1}),
       Circle(0, 0, 5),
       Extend::kOnBothOperands,
       {{3, 4, 0}}},
      {"line through the plane, inside the circle",
       Curve::lineSeg({1, 1, -1}, {1, 1, 1}),
       Circle(0, 0, 5),
       Extend::kOnBothOperands,
       {}},
      // circle / circle and arc / arc
      {"two points", Circle(0, 0, 5), Circle(8, 0, 5), Extend::kOnBothOperands, {{4, 3, 0}, {4, -3, 0}}},
      {"outer tangent", Circle(0, 0, 5), Circle(10, 0, 5), Extend::kOnBothOperands, {{5, 0, 0}}},
      {"outer tangent within the tolerance",
       Circle(0, 0, 5),
       Circle(10 + e, 0, 5),
       Extend::kOnBothOperands,
       {{5, 0, 0}}},
      {"apart", Circle(0, 0, 5), Circle(10 + far, 0, 5), Extend::kOnBothOperands, {}},
      {"inner tangent", Circle(0, 0, 5), Circle(3, 0, 2), Extend::kOnBothOperands, {{5, 0, 0}}},
      {"inner tangent, small first", Circle(3, 0, 2), Circle(0, 0, 5), Extend::kOnBothOperands, {{5, 0, 0}}},
      {"nested", Circle(0, 0, 5), Circle(1, 0, 2), Extend::kOnBothOperands, {}},
      {"same circle", Circle(0, 0, 5), Circle(0, 0, 5), Extend::kOnBothOperands, {}},
      {"arcs: upper and right",
       Curve::arc({0, 0, 0}, kZ, 5, 0, kPi),
       Curve::arc({8, 0, 0}, kZ, 5, kPi / 2, 3 * kPi / 2),
       Extend::kOnBothOperands,
       {{4, 3, 0}}},
      {"arcs, both extended",
       Curve::arc({0, 0, 0}, kZ, 5, 0, kPi),
       Curve::arc({8, 0, 0}, kZ, 5, kPi / 2, 3 * kPi / 2),
       Extend::kExtendBoth,
       {{4, 3, 0}, {4, -3, 0}}},
      {"circles in crossing planes",
       Circle(0, 0, 5),
       Curve::circle({0, 0, 0}, AcGeVector3d::kYAxis, 5),
       Extend::kOnBothOperands,
       {{5, 0, 0}, {-5, 0, 0}}},
      // ellipse / line (closed form)
      {"ellipse and line",
       Curve::ellipse({0, 0, 0}, kZ, {4, 0, 0}, 0.5),
       Line(2, -5, 2, 5),
       Extend::kOnBothOperands,
       {{2, kR3, 0}, {2, -kR3, 0}}},
      {"ellipse tangent",
       Curve::ellipse({0, 0, 0}, kZ, {4, 0, 0}, 0.5),
       Line(4, -5, 4, 5),
       Extend::kOnBothOperands,
       {{4, 0, 0}}},
      {"elliptical arc",
       Curve::ellipse({0, 0, 0}, kZ, {4, 0, 0}, 0.5, 0, kPi),
       Line(2, -5, 2, 5),
       Extend::kOnBothOperands,
       {{2, kR3, 0}}},
      {"elliptical arc extended",
       Curve::ellipse({0, 0, 0}, kZ, {4, 0, 0}, 0.5, 0, kPi),
       Line(2, -5, 2, 5),
       Extend::kExtendThis,
       {{2, kR3, 0}, {2, -kR3, 0}}},
      {"rotated ellipse",
       Curve::ellipse({1, 1, 0}, kZ, {0, 4, 0}, 0.5),
       Line(-5, 3, 5, 3),
       Extend::kOnBothOperands,
       {{1 + kR3, 3, 0}, {1 - kR3, 3, 0}}},
  };
  for (const auto& c : cases) {
    // Points are compared to 1e-6, far wider than e or far, so the tolerance rows test whether a
    // point is reported at all, not its last digits.
    EXPECT_TRUE(SamePoints(tvxge::intersect(c.a, c.b, c.mode), c.want)) << c.name;
    // The operation is symmetric once the extend mode is swapped.
    Extend swapped = c.mode == Extend::kExtendThis  ? Extend::kExtendArg
                     : c.mode == Extend::kExtendArg ? Extend::kExtendThis
                                                    : c.mode;
    // Without the swapped mode the wrong curve would be extended: for "ray pointing away,
    // extended" the line would grow instead of the ray, and (0, 1, 0) would be lost.
    EXPECT_TRUE(SamePoints(tvxge::intersect(c.b, c.a, swapped), c.want)) << c.name << " (swapped)";
  }
}

TEST(CurveIntersect, Polylines) {
  // Line (0,0)-(10,0), then a half circle (bulge 1) round (10,5) through (15,5) to (10,10).
  Curve hook = Curve::polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, {0, 1}, false);
  // A bulge is the tangent of a quarter of the arc's angle, so 1 or -1 is a half circle. The
  // negative sign runs it clockwise, through (5, 5) instead of (15, 5).
  Curve cwHook = Curve::polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, {0, -1}, false);
  // The empty bulge list makes all sides straight, and the closed flag adds the fourth side from
  // (0, 4) back to (0, 0).
  Curve square = Curve::polyline({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, {}, true);
  // A point on a vertex belongs to two sides but must come back once, as with the diagonal through
  // (0, 0) and (4, 4). An open polyline extends at its end segments, and a bulged end grows to its
  // full circle, which adds (5, 5). A closed one has no ends: extending its left side would
  // wrongly give (0, 10). For x = 12 against the hook, the half circle round (10, 5) gives (y -
  // 5)^2 = 25 - 4, so y = 5 plus or minus sqrt(21).
  Case cases[] = {
      {"line crosses the bulge", Line(0, 5, 20, 5), hook, Extend::kOnBothOperands, {{15, 5, 0}}},
      {"clockwise bulge bends the other way",
       Line(0, 5, 20, 5),
       cwHook,
       Extend::kOnBothOperands,
       {{5, 5, 0}}},
      {"line through a shared vertex counts once",
       Line(-1, -1, 5, 5),
       square,
       Extend::kOnBothOperands,
       {{0, 0, 0}, {4, 4, 0}}},
      {"line crosses two sides", Line(-1, 2, 5, 2), square, Extend::kOnBothOperands, {{0, 2, 0}, {4, 2, 0}}},
      {"open polyline extended at its end segments",
       Line(-5, -1, -5, 1),
       Curve::polyline({{0, 0, 0}, {10, 0, 0}}, {}, false),
       Extend::kExtendArg,
       {{-5, 0, 0}}},
      {"bulge extended to its circle", Line(5, 5, 20, 5), hook, Extend::kExtendArg, {{15, 5, 0}, {5, 5, 0}}},
      {"closed polylines are not extended", Line(-1, 10, 1, 10), square, Extend::kExtendArg, {}},
      {"polyline with bulges against polyline",
       hook,
       Curve::polyline({{12, -5, 0}, {12, 15, 0}}, {0.0}, false),
       Extend::kOnBothOperands,
       {{12, 5 + std::sqrt(21.0), 0}, {12, 5 - std::sqrt(21.0), 0}}},
      {"two half circles",
       Curve::polyline({{0, 0, 0}, {0, 10, 0}}, {1}, false),
       Curve::polyline({{8, 0, 0}, {8, 10, 0}}, {-1}, false),
       Extend::kOnBothOperands,
       {{4, 5 + 3, 0}, {4, 5 - 3, 0}}},
  };
  for (const auto& c : cases) EXPECT_TRUE(SamePoints(tvxge::intersect(c.a, c.b, c.mode), c.want)) << c.name;
}

TEST(CurveIntersect, NumericPairsAgainstClosedForm) {
  // Quadratic Bezier y = 2x - x^2 on [0, 2].
  Curve bezier = Curve::nurbs(2, {0, 0, 0, 1, 1, 1}, {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}});
  // The same circle as a spline, so the points known for the true circle can check the spline
  // path.
  Curve circleSpline = Circle(0, 0, 5).toSpline();
  Curve ellipse = Curve::ellipse({0, 0, 0}, kZ, {4, 0, 0}, 0.5);
  // The ellipse is x^2 + 4y^2 = 16 and the circle x^2 + y^2 = 9. Subtracting leaves 3y^2 = 7, so
  // y^2 = 7/3 and x^2 = 20/3.
  double ex = std::sqrt(20.0 / 3.0), ey = std::sqrt(7.0 / 3.0);
  // The two crossed ellipses mirror each other in the line y = x, so they meet where x^2 (1/16 +
  // 1/4) = 1, at x = 4 / sqrt(5) = 1.78885. The polyline row finds only the left crossing at y =
  // 0.75, because that side ends at x = 1, where the next one climbs through the peak.
  Case cases[] = {
      {"spline and line",
       bezier,
       Line(-1, 0.75, 3, 0.75),
       Extend::kOnBothOperands,
       {{0.5, 0.75, 0}, {1.5, 0.75, 0}}},
      {"spline and xline",
       bezier,
       Curve::xline({0, 0.75, 0}, {1, 0, 0}),
       Extend::kOnBothOperands,
       {{0.5, 0.75, 0}, {1.5, 0.75, 0}}},
      {"spline and line, no crossing", bezier, Line(-1, 1.5, 3, 1.5), Extend::kOnBothOperands, {}},
      {"spline and line ending short",
       bezier,
       Line(-1, 0.75, 1, 0.75),
       Extend::kOnBothOperands,
       {{0.5, 0.75, 0}}},
      {"rational circle and line",
       circleSpline,
       Line(3, -10, 3, 10),
       Extend::kOnBothOperands,
       {{3, 4, 0}, {3, -4, 0}}},
      {"rational circle and circle",
       circleSpline,
       Circle(8, 0, 5),
       Extend::kOnBothOperands,
       {{4, 3, 0}, {4, -3, 0}}},
      {"ellipse and circle",
       ellipse,
       Circle(0, 0, 3),
       Extend::kOnBothOperands,
       {{ex, ey, 0}, {-ex, ey, 0}, {ex, -ey, 0}, {-ex, -ey, 0}}},
      {"ellipse and arc",
       ellipse,
       Curve::arc({0, 0, 0}, kZ, 3, 0, kPi / 2),
       Extend::kOnBothOperands,
       {{ex, ey, 0}}},
      {"ellipse and ellipse",
       ellipse,
       Curve::ellipse({0, 0, 0}, kZ, {0, 4, 0}, 0.5),
       Extend::kOnBothOperands,
       {{1.788854381999832, 1.788854381999832, 0},
        {-1.788854381999832, 1.788854381999832, 0},
        {1.788854381999832, -1.788854381999832, 0},
        {-1.788854381999832, -1.788854381999832, 0}}},
      {"spline and polyline",
       bezier,
       Curve::polyline({{0, 0.75, 0}, {1, 0.75, 0}, {1, 5, 0}}, {}, false),
       Extend::kOnBothOperands,
       {{0.5, 0.75, 0}, {1, 1, 0}}},
  };
  // Clean crossings are well determined, so these rows are held to 1e-8 rather than the default
  // 1e-6.
  for (const auto& c : cases)
    EXPECT_TRUE(SamePoints(tvxge::intersect(c.a, c.b, c.mode), c.want, 1e-8)) << c.name;

  // Touching curves give one point each; the touching point is found to about 1e-7.
  Case touching[] = {
      {"spline touching a line", bezier, Line(-1, 1, 3, 1), Extend::kOnBothOperands, {{1, 1, 0}}},
      {"spline touching within the tolerance",
       bezier,
       Line(-1, 1 + 5e-11, 3, 1 + 5e-11),
       Extend::kOnBothOperands,
       {{1, 1, 0}}},
      {"spline missing a line by 1e-6", bezier, Line(-1, 1 + 1e-6, 3, 1 + 1e-6), Extend::kOnBothOperands, {}},
      {"ellipse touching a circle inside",
       ellipse,
       Circle(0, 0, 2),
       Extend::kOnBothOperands,
       {{0, 2, 0}, {0, -2, 0}}},
  };
  for (const auto& c : touching)
    EXPECT_TRUE(SamePoints(tvxge::intersect(c.a, c.b, c.mode), c.want, 1e-6)) << c.name;
}

}  // namespace

namespace {

TEST(CurveClosestPair, PairsAgainstClosedForm) {
  // pa lies on a and pb on b. The rows are chosen to have a single closest pair, so the points can
  // be checked and not just the distance. For the nested circles the narrowest gap is on the
  // right, from (10, 0) to (5, 0), as 10 - 2 - 3 = 5.
  struct PairCase {
    const char* name;
    Curve a, b;
    AcGePoint3d pa, pb;
  } cases[] = {
      {"xline and circle", Curve::xline({-3, 10, 0}, {1, 0, 0}), Circle(0, 0, 5), {0, 10, 0}, {0, 5, 0}},
      {"circles apart", Circle(0, 0, 2), Circle(10, 0, 3), {2, 0, 0}, {7, 0, 0}},
      {"nested circles", Circle(0, 0, 10), Circle(2, 0, 3), {10, 0, 0}, {5, 0, 0}},
      {"skew lines",
       Curve::lineSeg({0, 0, 0}, {10, 0, 0}),
       Curve::lineSeg({5, -5, 1}, {5, 5, 1}),
       {5, 0, 0},
       {5, 0, 1}},
      {"segment end to circle", Line(-3, 0, 1, 0), Circle(10, 0, 2), {1, 0, 0}, {8, 0, 0}},
      {"ellipse and xline",
       Curve::ellipse({0, 0, 0}, kZ, {4, 0, 0}, 0.5),
       Curve::xline({7, 5, 0}, {1, 0, 0}),
       {0, 2, 0},
       {0, 5, 0}},
      {"ellipse and circle",
       Curve::ellipse({0, 0, 0}, kZ, {4, 0, 0}, 0.5),
       Circle(10, 0, 3),
       {4, 0, 0},
       {7, 0, 0}},
      {"crossing lines", Line(0, 0, 10, 0), Line(5, -5, 5, 5), {5, 0, 0}, {5, 0, 0}},
  };
  for (const auto& c : cases) {
    AcGePoint3d pa, pb;
    // Returns the distance and fills both points. Curves that cross give distance 0 and the same
    // point twice, as in the last row.
    double d = tvxge::closestPair(c.a, c.b, pa, pb);
    EXPECT_TRUE(getest::Near(pa, c.pa)) << c.name;
    EXPECT_TRUE(getest::Near(pb, c.pb)) << c.name;
    // The distance hardly changes near its minimum, so it can be held to 1e-9 while the points are
    // allowed 1e-6.
    EXPECT_NEAR(d, c.pa.distanceTo(c.pb), 1e-9) << c.name;
  }
}

TEST(CurveClosestPair, GeClassesOfferTheCurveQueries) {
  AcGeLine3d l1({0, 0, 0}, AcGeVector3d::kXAxis), l2({5, -5, 2}, AcGeVector3d::kYAxis);
  AcGePoint3d onOther;
  // The return value is the point on the object called, and onOther receives the one on the
  // argument. The next check reads onOther, so it has to follow this call.
  EXPECT_TRUE(getest::Near(l1.closestPointTo(l2, onOther), {5, 0, 0}));
  EXPECT_TRUE(getest::Near(onOther, {5, 0, 2}));
  AcGeCircArc3d circle({0, 0, 0}, kZ, 5.0);
  // The line runs at y = 8, above the circle's top at (0, 5), which makes the distance 3.
  EXPECT_TRUE(
      getest::Near(circle.closestPointTo(AcGeLine3d({-1, 8, 0}, AcGeVector3d::kXAxis), onOther), {0, 5, 0}));
  EXPECT_TRUE(getest::Near(onOther, {0, 8, 0}));
  EXPECT_NEAR(circle.distanceTo(AcGeLine3d({-1, 8, 0}, AcGeVector3d::kXAxis)), 3.0, 1e-9);
  // An arc with its own reference vector keeps its span.
  AcGeCircArc3d upper({0, 0, 0}, kZ, AcGeVector3d::kYAxis, 5.0, 0.0, kPi);  // from +Y through -X to -Y
  // Both ends of the arc have x = 0 and are equally near the line x = 9, so either answer is
  // right. If the reference vector were ignored, the arc would start on +X and the answer would be
  // (5, 0).
  EXPECT_TRUE(getest::Near(upper.closestPointTo(AcGeLine3d({9, 0, 0}, AcGeVector3d::kYAxis), onOther),
                           {0, 5, 0}, 1e-6) ||
              getest::Near(upper.closestPointTo(AcGeLine3d({9, 0, 0}, AcGeVector3d::kYAxis), onOther),
                           {0, -5, 0}, 1e-6));
  // Ellipse by centre, axes and radii; a minor radius larger than the major one is accepted.
  AcGeEllipArc3d e({0, 0, 0}, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, 2.0, 4.0);
  EXPECT_TRUE(getest::Near(e.closestPointTo(AcGePoint3d(0, 9, 0)), {0, 4, 0}));
  // A round trip through paramOf and evalPoint, so the test does not depend on how the class
  // measures its parameter.
  EXPECT_TRUE(getest::Near(e.evalPoint(e.paramOf({0, 4, 0})), {0, 4, 0}));
  // The line x = 5 runs along Y, so the nearest point is the end of the X radius, which is 2 and
  // not 4.
  EXPECT_TRUE(
      getest::Near(e.closestPointTo(AcGeLine3d({5, 0, 0}, AcGeVector3d::kYAxis), onOther), {2, 0, 0}));
}

}  // namespace

namespace {

// Random line, arc, circle and bulged polyline pairs (fixed seed): every point returned lies on
// both curves, and every place where the curves meet (found by sampling the distance between
// them and refining its minima) is among the points.
TEST(CurveIntersect, RandomPairsAgreeWithSampling) {
  // The fixed seed repeats the same pairs on each run of a build, so a pair number from a failure
  // can be run again. The standard leaves the mapping of the distributions open, so another
  // library may draw other shapes for that number.
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> c(-10, 10), r(0.5, 8), a(0, 2 * kPi);
  auto make = [&](int k) {
    AcGePoint3d p(c(rng), c(rng), 0);
    switch (k % 4) {
      case 0:
        return Curve::lineSeg(p, {c(rng), c(rng), 0});
      case 1:
        // The angles are drawn independently, so the end may be smaller than the start and the arc
        // then runs across angle zero.
        return Curve::arc(p, kZ, r(rng), a(rng), a(rng));
      case 2:
        return Curve::circle(p, kZ, r(rng));
      default: {
        // Dividing by 10 keeps the bulges between -1 and 1, so no side bends further than a half
        // circle.
        double b1 = c(rng) / 10, b2 = c(rng) / 10;
        return Curve::polyline({p, {c(rng), c(rng), 0}, {c(rng), c(rng), 0}}, {b1, b2}, false);
      }
    }
  };
  for (int i = 0; i < 2000; ++i) {
    // The index for B pairs all kinds: for i = 4q + s, A has kind s and B has kind (q + 3s) mod 4,
    // so 16 pairs in a row cover the 16 combinations. For i = 5, A is an arc and B, with index 16,
    // a line. A must be drawn first, as both take numbers from the one generator.
    Curve A = make(i), B = make(i / 4 + i * 3);
    std::vector<AcGePoint3d> pts = tvxge::intersect(A, B, Extend::kOnBothOperands);
    for (const auto& p : pts) {
      // The first half of the proof: nothing returned may lie off either curve. The rest of the
      // loop looks for meeting places that were not returned.
      ASSERT_LE(A.closestPoint(p).distanceTo(p), 1e-9) << "pair " << i;
      ASSERT_LE(B.closestPoint(p).distanceTo(p), 1e-9) << "pair " << i;
    }
    // A is cut into 200 parameter steps. The largest circle is about 50 round, so its samples
    // stand about 0.25 apart.
    const int n = 200;
    double t0 = A.startParam(), h = (A.endParam() - t0) / n;
    // The gap from the point of A at t to the nearest point of B, which falls to zero where the
    // curves meet.
    auto dist = [&](double t) {
      AcGePoint3d q = A.pointAt(t);
      return B.closestPoint(q).distanceTo(q);
    };
    std::vector<double> d(n + 1);
    for (int k = 0; k <= n; ++k) d[k] = dist(t0 + k * h);
    for (int k = 0; k <= n; ++k) {
      // Keeps samples no higher than their neighbours; an end sample has only one to compare with.
      // Equal neighbours stay in, so a minimum shared by two samples is not lost. The 0.5 limit
      // drops minima that are too far off to hide a crossing between samples.
      if ((k > 0 && d[k] > d[k - 1]) || (k < n && d[k] > d[k + 1]) || d[k] > 0.5) continue;
      // The minimum lies between the two neighbouring samples; at either end of the curve the
      // bracket is held to the parameter range.
      double lo = t0 + std::max(0, k - 1) * h, hi = t0 + std::min(n, k + 1) * h;
      // Ternary search: a pass drops the third next to the larger gap, so the bracket shrinks to
      // 2/3. After 100 passes about 2.5e-18 of it is left, which is below what a double can
      // resolve here.
      for (int it = 0; it < 100; ++it) {
        double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (dist(m1) < dist(m2)) {
          hi = m2;
        } else {
          lo = m1;
        }
      }
      // The curves only come near each other here and do not meet, so no point is expected.
      if (dist((lo + hi) / 2) > 1e-8) continue;
      AcGePoint3d q = A.pointAt((lo + hi) / 2);
      bool listed = false;
      // Looser than the gap limit on purpose: where curves touch, the gap grows with the square of
      // the offset, so a gap of 1e-8 can still be about 1e-4 away from the true point.
      for (const auto& p : pts) listed = listed || p.distanceTo(q) < 1e-4;
      // Stops at the first pair with a missing point and prints its number and the place where the
      // curves meet.
      ASSERT_TRUE(listed) << "pair " << i << " meet at " << getest::Str(q);
    }
  }
}

}  // namespace
