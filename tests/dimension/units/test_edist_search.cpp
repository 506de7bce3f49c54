// The sampled nearest and farthest points between free curves, lines and points: closed and open
// polylines, arcs counted as full circles, identical curves and the pass limit, and an entity that
// cannot be opened.
#include <gtest/gtest.h>

#include "edist_search.h"
#include "weld_fixture.h"

namespace {

class EdistSearch : public WeldDrawingTest {
 protected:
  AcDbObjectId Polyline(std::initializer_list<AcGePoint2d> points, bool closed = false) {
    auto* pl = new AcDbPolyline();
    unsigned i = 0;
    for (const AcGePoint2d& p : points) pl->addVertexAt(i++, p);
    pl->setClosed(closed);
    return Append(pl);
  }
};

const AcGeTol kSearchTol(1e-11, 1e-11);

void ExpectPoint(const AcGePoint3d& got, double x, double y, double tol = 1e-6) {
  EXPECT_NEAR(got.x, x, tol);
  EXPECT_NEAR(got.y, y, tol);
}

TEST_F(EdistSearch, CurveAndPoint) {
  struct Case {
    const char* name;
    bool closed;
    AcGePoint3d point;
    double nearX, nearY, farX, farY;
  } cases[] = {
      // Both far corners are as far: the first sample keeps it, a closed curve adds no end sample.
      {"closed square, point to the right", true, {20, 5, 0}, 10, 5, 0, 0},
      {"closed square, point above", true, {5, 30, 0}, 5, 10, 0, 0},
      {"open polyline, point to the left", false, {-30, 5, 0}, 0, 5, 10, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AcDbObjectId id = c.closed ? Polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true)
                               : Polyline({{0, 0}, {0, 10}, {10, 10}});
    AcGePoint3d nearP, farP;
    ASSERT_TRUE(Edist_CurvePointExtremes(id, c.point, nearP, farP, kSearchTol));
    ExpectPoint(nearP, c.nearX, c.nearY);
    ExpectPoint(farP, c.farX, c.farY);
  }
}

TEST_F(EdistSearch, CurveAndUnboundedLine) {
  AcDbObjectId id = Polyline({{0, 1}, {10, 3}});
  AcGeLine3d axis(AcGePoint3d(100, 0, 0), AcGeVector3d::kXAxis);
  AcGePoint3d nc, nl, fc, fl;
  ASSERT_TRUE(Edist_CurveLineExtremes(id, axis, nc, nl, fc, fl, kSearchTol));
  ExpectPoint(nc, 0, 1);
  ExpectPoint(nl, 0, 0);
  ExpectPoint(fc, 10, 3);
  ExpectPoint(fl, 10, 0);
}

TEST_F(EdistSearch, TwoCurves) {
  AcDbObjectId a = Polyline({{0, 0}, {10, 0}, {10, 5}});
  AcDbObjectId b = Polyline({{20, 0}, {30, 0}, {30, 20}});
  AcGePoint3d na, nb, fa, fb;
  EdistPasses passes;
  ASSERT_TRUE(Edist_CurveCurveExtremes(a, b, na, nb, fa, fb, kSearchTol, &passes));
  EXPECT_NEAR(na.distanceTo(nb), 10.0, 1e-6);
  EXPECT_NEAR(fa.distanceTo(fb), std::hypot(30.0, 20.0), 1e-6);
  ExpectPoint(fa, 0, 0);
  ExpectPoint(fb, 30, 20);
  EXPECT_LE(passes.farthest, 11);
}

// Copies of one curve are 0 apart from the coarse pass on: no pass improves, the windows stay, and
// the step limit ends the refinement after 11 passes (the twelfth step would be 2e-13).
TEST_F(EdistSearch, IdenticalCurvesRunElevenPasses) {
  AcDbObjectId a = Polyline({{0, 0}, {10, 3}, {20, 0}});
  AcDbObjectId b = Polyline({{0, 0}, {10, 3}, {20, 0}});
  AcGePoint3d na, nb, fa, fb;
  EdistPasses passes;
  ASSERT_TRUE(Edist_CurveCurveExtremes(a, b, na, nb, fa, fb, kSearchTol, &passes));
  EXPECT_EQ(na.distanceTo(nb), 0.0);
  EXPECT_EQ(passes.nearest, 11);
  AcGePoint3d fc, nc;
  EdistPasses pointPasses;
  ASSERT_TRUE(Edist_CurvePointExtremes(a, AcGePoint3d(0, 0, 0), nc, fc, kSearchTol, &pointPasses));
  EXPECT_LE(pointPasses.farthest, 11);
}

// An arc and an elliptical arc count as their full curves: the farthest pair may lie where they
// have no material.
TEST_F(EdistSearch, ArcsCountAsFullCurves) {
  AcDbObjectId arc = Append(new AcDbArc(AcGePoint3d(0, 0, 0), 1.0, 0.0, M_PI / 2));
  AcDbObjectId ellipse = Append(new AcDbEllipse(AcGePoint3d(10, 0, 0), AcGeVector3d::kZAxis,
                                                AcGeVector3d(2, 0, 0), 0.5, 0.0, M_PI / 2));
  AcGePoint3d fa, fb;
  ASSERT_TRUE(Edist_CurveCurveFarthest(arc, ellipse, fa, fb, AcGeContext::gTol));
  EXPECT_NEAR(fa.distanceTo(fb), 13.0, 1e-6);
  ExpectPoint(fa, -1, 0, 1e-4);
  ExpectPoint(fb, 12, 0, 1e-4);
}

TEST_F(EdistSearch, AnEntityThatCannotBeOpenedLeavesTheOutputs) {
  AcDbObjectId a = Polyline({{0, 0}, {10, 0}});
  AcDbObjectId gone = Polyline({{0, 5}, {10, 5}});
  AcDbEntity* e = nullptr;
  ASSERT_EQ(acdbOpenObject(e, gone, AcDb::kForWrite), Acad::eOk);
  e->erase();
  e->close();
  const AcGePoint3d marker(7, 7, 7);
  AcGePoint3d na = marker, nb = marker, fa = marker, fb = marker;
  EXPECT_FALSE(Edist_CurveCurveExtremes(a, gone, na, nb, fa, fb, kSearchTol));
  EXPECT_FALSE(Edist_CurveCurveFarthest(gone, a, fa, fb, kSearchTol));
  for (const AcGePoint3d& p : {na, nb, fa, fb}) EXPECT_EQ(p, marker);
  // The first entity was closed again.
  ASSERT_EQ(acdbOpenObject(e, a, AcDb::kForWrite), Acad::eOk);
  e->close();
}

}  // namespace
