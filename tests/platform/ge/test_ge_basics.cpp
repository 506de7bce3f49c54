// Points, vectors, matrices, planes, lines, arcs, extents and arrays.
#include "ge_test_util.h"

using getest::Near;

namespace {

const double kPi = AcGe::kPi;

// The reference picks the sense of rotation, so the same pair gives two answers: X to Y is pi/2
// about +Z and 3*pi/2 about -Z. Equal vectors must give 0, not a full turn.
TEST(GeVector, AngleToWithReferenceIsCounterClockwiseAboutTheReference) {
  struct Case {
    AcGeVector3d a, b, ref;
    double want;
  } cases[] = {
      {AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, AcGeVector3d::kZAxis, kPi / 2},
      {AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, -AcGeVector3d::kZAxis, 3 * kPi / 2},
      {AcGeVector3d::kXAxis, AcGeVector3d(-1, 0, 0), AcGeVector3d::kZAxis, kPi},
      {AcGeVector3d::kXAxis, AcGeVector3d(1, -1, 0), AcGeVector3d::kZAxis, 7 * kPi / 4},
      {AcGeVector3d::kXAxis, AcGeVector3d::kXAxis, AcGeVector3d::kZAxis, 0.0},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(c.a.angleTo(c.b, c.ref), c.want, 1e-12);
    // Without a reference the shorter way round is returned, so the wanted 7*pi/4 becomes pi/4 and
    // 3*pi/2 becomes pi/2.
    EXPECT_NEAR(c.a.angleTo(c.b), std::min(c.want, 2 * kPi - c.want), 1e-12);
  }
  // The 2D angle runs from 0 up to a full turn, so -Y reads as 3*pi/2 and not as -pi/2.
  EXPECT_NEAR(AcGeVector2d(0, -1).angle(), 3 * kPi / 2, 1e-12);
}

TEST(GeVector, ParallelPerpendicularAndZeroFollowTheVectorTolerance) {
  AcGeVector3d x(2, 0, 0);
  EXPECT_TRUE(x.isParallelTo(AcGeVector3d(-5, 0, 0)));
  EXPECT_FALSE(x.isCodirectionalTo(AcGeVector3d(-5, 0, 0)));
  // These two lines bracket the vector tolerance: a sideways part of 1e-13 on a unit vector is
  // ignored, while one of 1e-9 counts.
  EXPECT_TRUE(x.isParallelTo(AcGeVector3d(1, 1e-13, 0)));
  EXPECT_FALSE(x.isParallelTo(AcGeVector3d(1, 1e-9, 0)));
  EXPECT_TRUE(x.isPerpendicularTo(AcGeVector3d(0, 0, 3)));
  // A zero vector is neither parallel nor perpendicular to anything.
  EXPECT_FALSE(x.isParallelTo(AcGeVector3d::kIdentity));
  EXPECT_FALSE(x.isPerpendicularTo(AcGeVector3d::kIdentity));
  EXPECT_TRUE(AcGeVector3d(1e-13, 0, 0).isZeroLength());
  // Normalising a zero vector must give zero back; dividing by its length would fill it with NaN.
  EXPECT_TRUE(AcGeVector3d::kIdentity.normal().isZeroLength());
  EXPECT_TRUE(Near(AcGeVector3d(3, 4, 0).normal(), AcGeVector3d(0.6, 0.8, 0), 1e-15));
  // Point equality has a tolerance too, and it lies between 5e-11 and 5e-10.
  EXPECT_TRUE(AcGePoint3d(1, 2, 3) == AcGePoint3d(1 + 5e-11, 2, 3));
  EXPECT_FALSE(AcGePoint3d(1, 2, 3) == AcGePoint3d(1 + 5e-10, 2, 3));
  EXPECT_TRUE(Near(AcGeVector3d(1, 0, 0).crossProduct(AcGeVector3d(0, 1, 0)), AcGeVector3d::kZAxis));
}

// Near the Z axis the rule takes Y cross the vector, so +Z gives +X and -Z gives -X. Elsewhere it
// takes Z cross the vector, so X gives Y.
TEST(GeVector, PerpVectorFollowsTheArbitraryAxisRule) {
  EXPECT_TRUE(Near(AcGeVector3d::kZAxis.perpVector(), AcGeVector3d::kXAxis));
  EXPECT_TRUE(Near((-AcGeVector3d::kZAxis).perpVector(), AcGeVector3d(-1, 0, 0)));
  EXPECT_TRUE(Near(AcGeVector3d::kXAxis.perpVector(), AcGeVector3d::kYAxis));
}

// A centre is subtracted before the map and added again after it. In the rotation row (2,0,0)
// becomes (1,0,0) from the centre, turns to (0,1,0) and ends at (1,1,0); in the scaling row 2
// becomes 1 + 2 * (2 - 1) = 3. For the plane of +X the first plane axis is world Y, which is why
// (1,0,0) and (0,1,0) change places.
TEST(GeMatrix, FactoriesMapPointsAsTheHostDoes) {
  struct Case {
    const char* name;
    AcGeMatrix3d m;
    AcGePoint3d in, want;
  } cases[] = {
      {"translation", AcGeMatrix3d::translation(AcGeVector3d(1, 2, 3)), {1, 1, 1}, {2, 3, 4}},
      {"rotation about a centre",
       AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis, {1, 0, 0}),
       {2, 0, 0},
       {1, 1, 0}},
      {"scaling about a centre", AcGeMatrix3d::scaling(2.0, {1, 1, 0}), {2, 2, 0}, {3, 3, 0}},
      {"mirroring the x = 0 plane", AcGeMatrix3d::mirroring(AcGePlane::kYZPlane), {2, 3, 4}, {-2, 3, 4}},
      {"mirroring a point", AcGeMatrix3d::mirroring(AcGePoint3d(1, 1, 1)), {2, 3, 4}, {0, -1, -2}},
      {"mirroring a line",
       AcGeMatrix3d::mirroring(AcGeLine3d(AcGePoint3d(0, 1, 0), AcGeVector3d::kXAxis)),
       {5, 3, 0},
       {5, -1, 0}},
      {"plane to world of +X", AcGeMatrix3d::planeToWorld(AcGeVector3d::kXAxis), {1, 0, 0}, {0, 1, 0}},
      {"world to plane of +X", AcGeMatrix3d::worldToPlane(AcGeVector3d::kXAxis), {0, 1, 0}, {1, 0, 0}},
      {"align",
       AcGeMatrix3d::alignCoordSys({0, 0, 0}, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis,
                                   AcGeVector3d::kZAxis, {10, 0, 0}, AcGeVector3d::kYAxis,
                                   -AcGeVector3d::kXAxis, AcGeVector3d::kZAxis),
       {1, 0, 0},
       {10, 1, 0}},
  };
  for (const auto& c : cases) EXPECT_TRUE(Near(c.m * c.in, c.want)) << c.name;
  // Vectors ignore the translation part.
  EXPECT_TRUE(
      Near(AcGeMatrix3d::translation(AcGeVector3d(5, 5, 5)) * AcGeVector3d::kXAxis, AcGeVector3d::kXAxis));
}

TEST(GeMatrix, ProductsInverseScaleAndOrthogonality) {
  AcGeMatrix3d r = AcGeMatrix3d::rotation(0.3, AcGeVector3d(1, 2, 3), {4, 5, 6});
  AcGeMatrix3d s = AcGeMatrix3d::scaling(3.0, {1, 0, 0});
  AcGeMatrix3d m = r * s;  // s first
  EXPECT_TRUE(Near(m * AcGePoint3d(2, 0, 0), r * (s * AcGePoint3d(2, 0, 0))));
  // The argument of postMultBy goes on the right and that of preMultBy on the left, so starting
  // from r and from s both must arrive at r * s.
  AcGeMatrix3d post = r;
  post.postMultBy(s);
  EXPECT_TRUE(post.isEqualTo(m));
  AcGeMatrix3d pre = s;
  pre.preMultBy(r);
  EXPECT_TRUE(pre.isEqualTo(m));
  EXPECT_TRUE((m * m.inverse()).isEqualTo(AcGeMatrix3d::kIdentity, AcGeTol(1e-10, 1e-10)));
  // A rotation leaves volume alone, so the determinant comes from the scaling: 3 * 3 * 3 = 27.
  EXPECT_NEAR(m.scale(), 3.0, 1e-12);
  EXPECT_NEAR(m.det(), 27.0, 1e-9);
  EXPECT_TRUE(m.isUniScaledOrtho());
  EXPECT_FALSE(AcGeMatrix3d::scaling(AcGeVector3d(1, 2, 1)).isUniScaledOrtho());
  // A reflection keeps volume but turns handedness over, hence -1 and not 1.
  EXPECT_NEAR(AcGeMatrix3d::mirroring(AcGePlane::kYZPlane).det(), -1.0, 1e-12);
  // A factor of 0 along Y flattens space into a plane, so the matrix has no inverse.
  AcGeMatrix3d singular = AcGeMatrix3d::scaling(AcGeVector3d(1, 0, 1));
  EXPECT_TRUE(singular.isSingular());
  // Both forms take the row first and the column second; column 3 holds the translation.
  EXPECT_DOUBLE_EQ(m.entry[0][3], m(0, 3));
}

TEST(GeMatrix, Matrix2dFactories) {
  EXPECT_TRUE(AcGeMatrix2d::rotation(kPi / 2, {1, 0}) * AcGePoint2d(2, 0) == AcGePoint2d(1, 1));
  EXPECT_TRUE(AcGeMatrix2d::mirroring(AcGeLine2d({0, 1}, AcGeVector2d::kXAxis)) * AcGePoint2d(5, 3) ==
              AcGePoint2d(5, -1));
  // The translation is applied first and has determinant 1; scaling by 2 along two axes makes the
  // area factor 4, not 8 as it would be in 3D.
  AcGeMatrix2d m = AcGeMatrix2d::scaling(2.0, {1, 1}) * AcGeMatrix2d::translation({1, 0});
  EXPECT_TRUE((m * m.inverse()).isEqualTo(AcGeMatrix2d::kIdentity, AcGeTol(1e-10, 1e-10)));
  EXPECT_NEAR(m.det(), 4.0, 1e-12);
}

TEST(GePlane, CoordinateSystemProjectionAndIntersections) {
  // The normal is deliberately 2 long: the distance below must still be 8 - 5 = 3, which holds
  // only if the plane works with a unit normal.
  AcGePlane p(AcGePoint3d(0, 0, 5), AcGeVector3d(0, 0, 2));
  EXPECT_NEAR(p.signedDistanceTo({1, 1, 8}), 3.0, 1e-12);
  EXPECT_TRUE(Near(p.closestPointTo({1, 1, 8}), {1, 1, 5}));
  // Plane parameters carry no height, so (3,4,9) goes in and its projection (3,4,5) comes back.
  EXPECT_TRUE(Near(AcGePoint3d(p, p.paramOf({3, 4, 9})), {3, 4, 5}));
  AcGePoint3d x;
  EXPECT_TRUE(p.intersectWith(AcGeLineSeg3d({1, 1, 0}, {1, 1, 10}), x));
  EXPECT_TRUE(Near(x, {1, 1, 5}));
  // The segment ends at z = 4, short of the plane at z = 5, and is not extended to reach it.
  EXPECT_FALSE(p.intersectWith(AcGeLineSeg3d({1, 1, 0}, {1, 1, 4}), x));
  EXPECT_FALSE(p.intersectWith(AcGeLine3d({0, 0, 0}, AcGeVector3d::kXAxis), x));
  AcGeLine3d l;
  // The planes z = 5 and x = 0 share the points (0, y, 5). The assertion stops the test here
  // because l is used next.
  ASSERT_TRUE(p.intersectWith(AcGePlane::kYZPlane, l));
  EXPECT_TRUE(l.isOn({0, 7, 5}));
  EXPECT_FALSE(p.intersectWith(AcGePlane::kXYPlane, l));
}

TEST(GeLine, ClosestPointsAndIntersectionsRespectBounds) {
  AcGeLineSeg3d seg({0, 0, 0}, {10, 0, 0});
  AcGeLine3d line({0, 0, 0}, AcGeVector3d::kXAxis);
  // A segment clamps to its end at x = 10, whereas the infinite line answers with the foot of the
  // perpendicular at x = 15.
  EXPECT_TRUE(Near(seg.closestPointTo({15, 3, 0}), {10, 0, 0}));
  EXPECT_TRUE(Near(line.closestPointTo({15, 3, 0}), {15, 0, 0}));
  EXPECT_NEAR(line.distanceTo({15, 3, 4}), 5.0, 1e-12);
  AcGePoint3d x;
  EXPECT_TRUE(seg.intersectWith(AcGeLineSeg3d({5, -1, 0}, {5, 1, 0}), x));
  EXPECT_TRUE(Near(x, {5, 0, 0}));
  // The crossing at x = 12 lies beyond the end of the segment, so the segment misses it and the
  // line, which has no end, finds it.
  EXPECT_FALSE(seg.intersectWith(AcGeLineSeg3d({12, -1, 0}, {12, 1, 0}), x));
  EXPECT_TRUE(line.intersectWith(AcGeLineSeg3d({12, -1, 0}, {12, 1, 0}), x));
  EXPECT_FALSE(seg.intersectWith(AcGeLineSeg3d({5, -1, 1}, {5, 1, 1}), x));  // skew
  EXPECT_FALSE(seg.intersectWith(AcGeLineSeg3d({0, 1, 0}, {10, 1, 0}), x));  // parallel
  // Collinearity looks at the carrying lines alone: neither the distant base point nor the
  // opposite direction matters.
  EXPECT_TRUE(seg.isColinearTo(AcGeLine3d({20, 0, 0}, AcGeVector3d(-1, 0, 0))));
  // A ray is bounded on one side: x = 3 lies ahead of its start and is hit, x = -3 lies behind and
  // is not.
  EXPECT_TRUE(AcGeRay3d({0, 0, 0}, AcGeVector3d::kXAxis)
                  .intersectWith(AcGeLine3d({3, 0, 0}, AcGeVector3d::kYAxis), x));
  EXPECT_FALSE(AcGeRay3d({0, 0, 0}, AcGeVector3d::kXAxis)
                   .intersectWith(AcGeLine3d({-3, 0, 0}, AcGeVector3d::kYAxis), x));
  AcGePoint2d y;
  EXPECT_TRUE(AcGeLineSeg2d({0, 0}, {2, 2}).intersectWith(AcGeLineSeg2d({0, 2}, {2, 0}), y));
  EXPECT_TRUE(y == AcGePoint2d(1, 1));
}

TEST(GeArc, ThreePointAndBulgeArcs) {
  // The middle point decides which way round the arc goes. The sweep is read as end minus start,
  // so the end angle must not wrap below the start.
  AcGeCircArc3d a({5, 0, 0}, {0, 5, 0}, {-5, 0, 0});
  ASSERT_TRUE(a.isValid());
  EXPECT_TRUE(Near(a.center(), {0, 0, 0}));
  EXPECT_NEAR(a.radius(), 5.0, 1e-12);
  EXPECT_NEAR(a.endAng() - a.startAng(), kPi, 1e-12);
  EXPECT_TRUE(Near(a.normal(), AcGeVector3d::kZAxis));
  // Clockwise through the lower half: the normal turns over.
  AcGeCircArc3d b({5, 0, 0}, {0, -5, 0}, {-5, 0, 0});
  EXPECT_TRUE(Near(b.normal(), -AcGeVector3d::kZAxis));
  // No circle passes through three collinear points, and the arc reports this through isValid.
  EXPECT_FALSE(AcGeCircArc3d({0, 0, 0}, {1, 1, 0}, {2, 2, 0}).isValid());

  // The bulge is the tangent of a quarter of the sweep, so 1 means 4 * atan(1) = pi. The chord of
  // 10 is then a diameter, with centre (5,0) and radius 5.
  AcGeCircArc2d bulge({0, 0}, {10, 0}, 1.0);  // half circle, counter-clockwise: below the chord
  EXPECT_TRUE(bulge.center() == AcGePoint2d(5, 0));
  EXPECT_NEAR(bulge.radius(), 5.0, 1e-12);
  EXPECT_FALSE(bulge.isClockWise());
  EXPECT_TRUE(
      bulge.evalPoint((bulge.startAng() + bulge.endAng()) / 2).isEqualTo({5, -5}, AcGeTol(1e-9, 1e-9)));
  // A negative bulge runs clockwise, which puts the middle of the arc above the chord.
  AcGeCircArc2d cw({0, 0}, {10, 0}, -1.0);
  EXPECT_TRUE(cw.evalPoint((cw.startAng() + cw.endAng()) / 2).isEqualTo({5, 5}, AcGeTol(1e-9, 1e-9)));

  int n = 0;
  AcGePoint3d p1, p2;
  // The full circle meets x = 3 at y = 4 and y = -4, but the arc covers y >= 0, so one point is
  // counted and it is stored in p1.
  EXPECT_TRUE(a.intersectWith(AcGeLine3d({3, -10, 0}, AcGeVector3d::kYAxis), n, p1, p2));
  EXPECT_EQ(n, 1);  // the upper half only
  EXPECT_TRUE(Near(p1, {3, 4, 0}));
  AcGeCircArc3d c2(AcGePoint3d(8, 0, 0), AcGeVector3d::kZAxis, 5.0);
  AcGeCircArc3d c1(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 5.0);
  EXPECT_TRUE(c1.intersectWith(c2, n, p1, p2));
  EXPECT_EQ(n, 2);
  // The test does not rely on the order of the two points, so it picks the lower one. With centres
  // 8 apart and radius 5, x is 4 and y is -3 or 3.
  EXPECT_TRUE(Near(p1.y < 0 ? p1 : p2, {4, -3, 0}));
}

TEST(GeExtents, GrowAndTransform) {
  AcGeExtents3d e;
  EXPECT_FALSE(e.isValidExtents());
  e.addPoint({1, 2, 3});
  e.addPoint({-1, 5, 0});
  EXPECT_TRUE(Near(e.minPoint(), {-1, 2, 0}));
  EXPECT_TRUE(Near(e.maxPoint(), {1, 5, 3}));
  // A quarter turn sends (x, y) to (-y, x), so the y range 2..5 becomes x -5..-2 and the x range
  // -1..1 becomes the y range.
  e.transformBy(AcGeMatrix3d::rotation(kPi / 2, AcGeVector3d::kZAxis));
  EXPECT_TRUE(Near(e.minPoint(), {-5, -1, 0}));
  EXPECT_TRUE(Near(e.maxPoint(), {-2, 1, 3}));
}

TEST(GeArray, HostArrayOperations) {
  AcGePoint3dArray a;
  EXPECT_TRUE(a.isEmpty());
  EXPECT_EQ(a.append({1, 0, 0}), 0);
  EXPECT_EQ(a.append({2, 0, 0}), 1);
  // Inserting at 0 moves the others up by one, so the point appended at index 1 is found at index
  // 2.
  a.insertAt(0, {0, 0, 0});
  EXPECT_EQ(a.length(), 3);
  EXPECT_EQ(a.find(AcGePoint3d(2, 0, 0)), 2);
  int at = -1;
  EXPECT_TRUE(a.find(AcGePoint3d(1, 0, 0), at));
  EXPECT_EQ(at, 1);
  EXPECT_EQ(a.find(AcGePoint3d(9, 0, 0)), -1);
  a.removeAt(0);
  EXPECT_TRUE(a[0] == AcGePoint3d(1, 0, 0));
  // Two points are left after the removal; growing to 5 adds three, and the added ones must read
  // as the origin.
  a.setLogicalLength(5);
  EXPECT_EQ(a.length(), 5);
  EXPECT_TRUE(a.last() == AcGePoint3d::kOrigin);
  AcGeDoubleArray d = {3.0, 1.0};
  double sum = 0;
  for (double v : d) sum += v;
  EXPECT_EQ(sum, 4.0);
}

}  // namespace

namespace {

// Mirroring turns the arc's plane over and scaling changes its radius, yet each parameter must
// still name the image of the same point. The start, an inner and the end parameter are compared.
TEST(GeArc, TransformKeepsTheArcPoints) {
  AcGeCircArc3d a({1, 2, 0}, AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, 3.0, 0.2, 1.7);
  AcGeMatrix3d ms[] = {
      AcGeMatrix3d::mirroring(AcGePlane::kYZPlane),
      AcGeMatrix3d::rotation(0.7, AcGeVector3d(1, 1, 1), {3, 0, 0}) * AcGeMatrix3d::scaling(2.0)};
  for (const auto& m : ms) {
    AcGeCircArc3d b = a;
    b.transformBy(m);
    for (double t : {0.2, 1.0, 1.7}) EXPECT_TRUE(Near(b.evalPoint(t), m * a.evalPoint(t)));
  }
}

}  // namespace

#include "ge/geads.h"

namespace {

TEST(GeAds, PointUtilities) {
  ads_point p = {1, 2, 3}, r;
  // The polar step stays in the XY plane: 2 units at pi/2 raise y from 2 to 4, and z is copied
  // unchanged.
  acutPolar(p, AcGe::kPi / 2, 2.0, r);
  EXPECT_NEAR(r[0], 1, 1e-12);
  EXPECT_NEAR(r[1], 4, 1e-12);
  EXPECT_EQ(r[2], 3);
  ads_point q = {0, 0, 0}, s = {0, -1, 5};
  // The angle ignores the z of 5 and sees the direction -Y, while the distance counts z: 1 + 4 + 9
  // = 14.
  EXPECT_NEAR(acutAngle(q, s), 3 * AcGe::kPi / 2, 1e-12);
  EXPECT_NEAR(acutDistance(p, q), std::sqrt(14.0), 1e-12);

  struct Case {
    ads_point a0, a1, b0, b1;
    // With teston 1 the crossing must lie on both segments; with 0 both are extended to infinite
    // lines.
    int teston, rc;
    double x, y;
  } cases[] = {
      {{0, 0, 0}, {10, 0, 0}, {5, -5, 0}, {5, 5, 0}, 1, RTNORM, 5, 0},
      {{0, 0, 0}, {1, 0, 0}, {5, -5, 0}, {5, 5, 0}, 1, RTNONE, 0, 0},  // outside the first segment
      {{0, 0, 0}, {1, 0, 0}, {5, -5, 0}, {5, 5, 0}, 0, RTNORM, 5, 0},  // lines extended
      {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, 0, RTNONE, 0, 0},   // parallel
      {{0, 0, 0}, {1, 0, 0}, {5, -5, 1}, {5, 5, 1}, 0, RTNONE, 0, 0},  // skew
  };
  for (auto& c : cases) {
    ads_point res = {0, 0, 0};
    EXPECT_EQ(acdbInters(c.a0, c.a1, c.b0, c.b1, c.teston, res), c.rc);
    // The result point is compared only on success, so rows with RTNONE carry dummy zeros for x
    // and y.
    if (c.rc == RTNORM) {
      EXPECT_NEAR(res[0], c.x, 1e-12);
      EXPECT_NEAR(res[1], c.y, 1e-12);
    }
  }
}

}  // namespace
