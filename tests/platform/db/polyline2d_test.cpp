// Old-style 2D polylines: the curve of a fitted polyline, the kind as the file stores it, vertex flags.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "db/dbents.h"
#include "db/dxffile.h"
#include "db_fixture.h"

namespace {

// One vertex to build. The bulge shapes the span that leaves the vertex: it is the tangent of a
// quarter of the arc's angle, so 0 is straight, 0.2 turns about 45 degrees counter-clockwise and
// -0.2 as much clockwise.
struct Vx {
  double x, y;
  AcDb::Vertex2dType type;
  double bulge;
};

// Groups of one subclass as the object writes them.
int groupAfter(const AcDbObject* o, const wchar_t* marker, short code, double* real = nullptr) {
  TvxDxfItems items;
  o->tvxDxfOut(items);
  bool in = false;
  for (const auto& it : items) {
    // Each 100 group names the subclass that follows, so it switches the search on or off; a 70
    // written by another subclass is passed over.
    if (it.code == 100) in = it.str == marker;
    if (in && it.code == code) {
      if (real) *real = it.v[0];
      // The first match ends the search. For a real group the value is in *real, and the returned
      // integer is just the item's i member.
      return static_cast<int>(it.i);
    }
  }
  // -1 means the group was not written, so a test that expects 0 also demands that the group is
  // there. *real is left untouched in this case.
  return -1;
}

class Polyline2dTest : public DbTest {
 protected:
  // Puts a polyline into the database and appends the vertices exactly as listed, frame and
  // generated ones alike, each with its own kind. Failures are reported with EXPECT, since gtest's
  // ASSERT macros cannot be used in a function that returns a value.
  AcDbObjectId addPolyline(AcDb::Poly2dType type, const std::vector<Vx>& vs, bool closed = false) {
    auto* pl = new AcDb2dPolyline();
    EXPECT_EQ(pl->setPolyType(type), Acad::eOk);
    if (closed) pl->makeClosed();
    AcDbObjectId id = add(pl);
    AcDb2dPolyline* w = nullptr;
    EXPECT_EQ(acdbOpenObject(w, id, AcDb::kForWrite), Acad::eOk);
    for (const auto& v : vs) {
      auto* vx = new AcDb2dVertex(AcGePoint3d(v.x, v.y, 0), v.bulge);
      EXPECT_EQ(vx->setVertexType(v.type), Acad::eOk);
      EXPECT_EQ(w->appendVertex(vx), Acad::eOk);
      // Once appended, the vertex belongs to the database: it is closed, not deleted.
      vx->close();
    }
    w->close();
    return id;
  }
};

// A cubic spline fit as the host keeps it: the frame (control vertices) and the generated vertices,
// the frame's middle vertex standing among the generated ones.
const std::vector<Vx> kSplineFit = {
    {0, 0, AcDb::k2dSplineCtlVertex, 0},  {0, 0, AcDb::k2dSplineFitVertex, 0},
    {5, 4, AcDb::k2dSplineFitVertex, 0},  {10, 10, AcDb::k2dSplineCtlVertex, 0},
    {10, 5, AcDb::k2dSplineFitVertex, 0}, {15, 4, AcDb::k2dSplineFitVertex, 0},
    {20, 0, AcDb::k2dSplineFitVertex, 0}, {20, 0, AcDb::k2dSplineCtlVertex, 0},
};

}  // namespace

TEST_F(Polyline2dTest, FittedCurveRunsThroughTheGeneratedVerticesOnly) {
  // In a curve fit the plain vertices lie on the curve together with the added one, so all three
  // count; in a spline fit the control vertices do not.
  const std::vector<Vx> curveFit = {
      {0, 0, AcDb::k2dVertex, 0.2}, {5, 2, AcDb::k2dCurveFitVertex, -0.2}, {10, 0, AcDb::k2dVertex, 0}};
  struct Case {
    const char* name;
    AcDb::Poly2dType type;
    std::vector<Vx> vertices;
    std::vector<AcGePoint2d> curve;  // the vertices the curve runs through, in order
    // One bulge for each curve vertex. The last shapes no span, as these polylines are open.
    std::vector<double> bulges;
  } cases[] = {
      {"spline fit",
       AcDb::k2dCubicSplinePoly,
       kSplineFit,
       {{0, 0}, {5, 4}, {10, 5}, {15, 4}, {20, 0}},
       {0, 0, 0, 0, 0}},
      {"curve fit keeps its extra vertices",
       AcDb::k2dFitCurvePoly,
       curveFit,
       {{0, 0}, {5, 2}, {10, 0}},
       {0.2, -0.2, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AcDbObjectId id = addPolyline(c.type, c.vertices);
    AcDb2dPolyline* pl = nullptr;
    ASSERT_EQ(acdbOpenObject(pl, id, AcDb::kForRead), Acad::eOk);

    // Explode: one piece per span between curve vertices (an arc runs counter-clockwise, so its
    // ends may come swapped).
    AcArray<AcDbEntity*> pieces;
    ASSERT_EQ(pl->explode(pieces), Acad::eOk);
    // The spline fit lists 8 vertices but its curve has 5, so 4 pieces are due; counting the frame
    // as well would give 7. The check also keeps c.curve[i + 1] below in range.
    ASSERT_EQ(pieces.length(), static_cast<int>(c.curve.size()) - 1);
    for (int i = 0; i < pieces.length(); ++i) {
      auto* piece = AcDbCurve::cast(pieces[i]);
      ASSERT_NE(piece, nullptr);
      AcGePoint3d s, e;
      piece->getStartPoint(s);
      piece->getEndPoint(e);
      AcGePoint3d a(c.curve[i].x, c.curve[i].y, 0), b(c.curve[i + 1].x, c.curve[i + 1].y, 0);
      EXPECT_TRUE((s.isEqualTo(a) && e.isEqualTo(b)) || (s.isEqualTo(b) && e.isEqualTo(a))) << i;
    }

    // Length and end points agree with the pieces.
    double length = 0, pieceSum = 0, endParam = 0, piece = 0;
    for (auto* p : pieces) {
      auto* cv = AcDbCurve::cast(p);
      double ep = 0;
      cv->getEndParam(ep);
      // The distance at a curve's end parameter is its whole length.
      cv->getDistAtParam(ep, piece);
      pieceSum += piece;
      // Exploded pieces are new entities outside the database and belong to the caller; each is
      // deleted once it has been measured.
      delete p;
    }
    ASSERT_EQ(pl->getEndParam(endParam), Acad::eOk);
    ASSERT_EQ(pl->getDistAtParam(endParam, length), Acad::eOk);
    // For the spline fit both sums are 2 * sqrt(41) + 2 * sqrt(26), about 23.0. A path by way of
    // the control vertex at (10, 10) would be longer.
    EXPECT_NEAR(length, pieceSum, 1e-9);
    AcGePoint3d start, end;
    pl->getStartPoint(start);
    pl->getEndPoint(end);
    EXPECT_TRUE(start.isEqualTo(AcGePoint3d(c.curve.front().x, c.curve.front().y, 0)));
    EXPECT_TRUE(end.isEqualTo(AcGePoint3d(c.curve.back().x, c.curve.back().y, 0)));

    // Offsetting follows the same vertices: it matches the offset of a lightweight polyline through
    // them (same bulges).
    AcDbPolyline same;
    // The reference polyline gets the expected curve vertices alone, so it has no frame that could
    // enter its offset.
    for (unsigned i = 0; i < c.curve.size(); ++i) same.addVertexAt(i, c.curve[i], c.bulges[i]);
    AcArray<AcDbEntity*> offsets, expected;
    ASSERT_EQ(pl->getOffsetCurves(1.0, offsets), Acad::eOk);
    ASSERT_EQ(same.getOffsetCurves(1.0, expected), Acad::eOk);
    // Equal counts are needed before the loop indexes both arrays with the same i.
    ASSERT_EQ(offsets.length(), expected.length());
    for (int i = 0; i < offsets.length(); ++i) {
      auto *got = AcDbCurve::cast(offsets[i]), *want = AcDbCurve::cast(expected[i]);
      ASSERT_TRUE(got && want);
      AcGePoint3d gs, ge, ws, we;
      got->getStartPoint(gs), got->getEndPoint(ge), want->getStartPoint(ws), want->getEndPoint(we);
      EXPECT_TRUE(gs.isEqualTo(ws));
      EXPECT_TRUE(ge.isEqualTo(we));
      double gp = 0, wp = 0, gl = 0, wl = 0;
      got->getEndParam(gp), want->getEndParam(wp);
      got->getDistAtParam(gp, gl), want->getDistAtParam(wp, wl);
      // Matching end points would not show an arc replaced by its chord; the lengths do.
      EXPECT_NEAR(gl, wl, 1e-9);
      delete offsets[i];
      delete expected[i];
    }
    pl->close();
  }

  // The closest point to the frame's apex lies on the generated curve, not at the control vertex.
  AcDbObjectId id = addPolyline(AcDb::k2dCubicSplinePoly, kSplineFit);
  AcDb2dPolyline* pl = nullptr;
  ASSERT_EQ(acdbOpenObject(pl, id, AcDb::kForRead), Acad::eOk);
  AcGePoint3d near;
  ASSERT_EQ(pl->getClosestPointTo(AcGePoint3d(10, 10, 0), near), Acad::eOk);
  // The apex is itself a control vertex, so a search over all vertices would return (10, 10) at
  // distance 0. On the curve both spans fall away from (10, 5), which makes that vertex the
  // nearest point, 5 below the apex.
  EXPECT_TRUE(near.isEqualTo(AcGePoint3d(10, 5, 0)));
  pl->close();
}

TEST_F(Polyline2dTest, PolyTypeIsStoredAsTheFileFlags) {
  struct Case {
    AcDb::Poly2dType type;
    int fitFlags;  // group 70 & 6
    int surface;   // group 75
  } cases[] = {{AcDb::k2dSimplePoly, 0, 0},
               {AcDb::k2dFitCurvePoly, 2, 0},
               {AcDb::k2dQuadSplinePoly, 4, 5},
               {AcDb::k2dCubicSplinePoly, 4, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    AcDb2dPolyline pl;
    pl.makeClosed();
    pl.setLinetypeGenerationOn();
    // Starting from a cubic spline leaves flag 4 and surface 6 to be cleared: for the simple kind
    // a leftover flag would give 4 instead of 0 below.
    ASSERT_EQ(pl.setPolyType(AcDb::k2dCubicSplinePoly), Acad::eOk);  // a previous kind is replaced
    ASSERT_EQ(pl.setPolyType(c.type), Acad::eOk);
    EXPECT_EQ(pl.polyType(), c.type);
    int flags = groupAfter(&pl, L"AcDb2dPolyline", 70);
    EXPECT_EQ(flags & 6, c.fitFlags);
    EXPECT_EQ(flags & (1 | 128), 1 | 128);  // closed and linetype generation stay
    // The two spline kinds share flag 4 and differ only here, 5 for quadratic and 6 for cubic. For
    // the other two kinds the group must still be written, with 0, as a missing one would read -1.
    EXPECT_EQ(groupAfter(&pl, L"AcDb2dPolyline", 75), c.surface);
    EXPECT_TRUE(pl.isClosed());
    EXPECT_TRUE(pl.isLinetypeGenerationOn());
  }
  AcDb2dPolyline pl;
  // A value outside the enumeration is refused, and the polyline keeps the kind it had.
  EXPECT_EQ(pl.setPolyType(static_cast<AcDb::Poly2dType>(7)), Acad::eInvalidInput);
  EXPECT_EQ(pl.polyType(), AcDb::k2dSimplePoly);
  pl.setLinetypeGenerationOff();
  EXPECT_FALSE(pl.isLinetypeGenerationOn());
  // The constructor's kind is stored the same way.
  AcGePoint3dArray pts;
  pts.append(AcGePoint3d(0, 0, 0));
  pts.append(AcGePoint3d(1, 0, 0));
  AcDb2dPolyline quad(AcDb::k2dQuadSplinePoly, pts);
  EXPECT_EQ(quad.polyType(), AcDb::k2dQuadSplinePoly);
  EXPECT_EQ(groupAfter(&quad, L"AcDb2dPolyline", 75), 5);
}

TEST_F(Polyline2dTest, VertexKindAndTangentRoundTripThroughTheFile) {
  AcDbObjectId id = addPolyline(AcDb::k2dCubicSplinePoly, kSplineFit, true);
  AcDb2dPolyline* pl = nullptr;
  ASSERT_EQ(acdbOpenObject(pl, id, AcDb::kForRead), Acad::eOk);
  AcDbObjectIterator* it = pl->vertexIterator();
  AcDb2dVertex* v = nullptr;
  // The iterator has not been stepped, so this is the first vertex, a control vertex of the frame.
  // It stays open for writing after the polyline is closed.
  ASSERT_EQ(pl->openVertex(v, it->objectId(), AcDb::kForWrite), Acad::eOk);
  delete it;
  pl->close();
  // 16 is the file's flag for a spline control vertex.
  EXPECT_EQ(groupAfter(v, L"AcDb2dVertex", 70), 16);
  ASSERT_EQ(v->setVertexType(AcDb::k2dCurveFitVertex), Acad::eOk);
  ASSERT_EQ(v->setTangent(3.14159265358979 / 2), Acad::eOk);
  ASSERT_EQ(v->useTangent(), Acad::eOk);
  // 1 marks a vertex added by curve fitting and 2 a tangent in use. The earlier 16 has to be gone,
  // since the new kind replaces the old one.
  EXPECT_EQ(groupAfter(v, L"AcDb2dVertex", 70), 1 | 2);
  double degrees = 0;
  groupAfter(v, L"AcDb2dVertex", 50, &degrees);
  // The tangent is set in radians and written in degrees, so pi / 2 becomes 90. Without a group
  // 50, degrees would keep its 0 and fail here.
  EXPECT_NEAR(degrees, 90, 1e-9);
  EXPECT_EQ(v->setVertexType(static_cast<AcDb::Vertex2dType>(9)), Acad::eInvalidInput);
  v->close();

  AcDbDatabase other(false, true);
  std::wstring error;
  // The vertex is closed before the database is written, so the text carries the changed kind and
  // tangent.
  ASSERT_EQ(tvxReadDxf(&other, tvxWriteDxf(db), error), Acad::eOk);
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, other.modelSpaceId(), AcDb::kForRead), Acad::eOk);
  AcDbBlockTableRecordIterator* bi = nullptr;
  ms->newIterator(bi);
  AcDbEntity* e = nullptr;
  // The polyline is the one entity this test adds to model space, so the iterator's first position
  // is enough.
  ASSERT_EQ(bi->getEntity(e, AcDb::kForRead), Acad::eOk);
  delete bi;
  ms->close();
  auto* back = AcDb2dPolyline::cast(e);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->polyType(), AcDb::k2dCubicSplinePoly);
  EXPECT_TRUE(back->isClosed());
  std::vector<AcDb::Vertex2dType> kinds;
  AcDbObjectIterator* vi = back->vertexIterator();
  for (; !vi->done(); vi->step()) {
    AcDb2dVertex* bv = nullptr;
    ASSERT_EQ(back->openVertex(bv, vi->objectId(), AcDb::kForRead), Acad::eOk);
    // kinds is empty on the first pass alone, which picks out the vertex that was given the
    // tangent.
    if (kinds.empty()) {
      EXPECT_TRUE(bv->isTangentUsed());
      EXPECT_NEAR(bv->tangent(), 3.14159265358979 / 2, 1e-9);
    }
    kinds.push_back(bv->vertexType());
    bv->close();
  }
  delete vi;
  e->close();
  std::vector<AcDb::Vertex2dType> expected;
  for (const auto& x : kSplineFit) expected.push_back(x.type);
  // The first vertex went out as a curve fit vertex instead of a control vertex. The refused value
  // 9 must not have changed that, and the other seven keep their order and kinds.
  expected[0] = AcDb::k2dCurveFitVertex;
  EXPECT_EQ(kinds, expected);
}

TEST_F(Polyline2dTest, KindOfPolylinesOfAnIndependentWriter) {
  std::string py = tvxtest::EzdxfPython();
  // Without the Python package there is no file to read, so the test is skipped, not failed.
  if (py.empty()) GTEST_SKIP() << "python3 with ezdxf is not installed";
  std::string script = path("make.py");
  // Group 70 flag 2 is a curve fit; flag 4 a spline fit whose smooth type (75) is 5 or 6.
  tvxtest::WriteFile(script,
                     "import sys, ezdxf\n"
                     "doc = ezdxf.new('R2018')\n"
                     "msp = doc.modelspace()\n"
                     "for flags, smooth in ((0, 0), (2, 0), (4, 5), (4, 6)):\n"
                     "    p = msp.add_polyline2d([(0, 0), (5, 5), (10, 0)])\n"
                     "    p.dxf.flags = flags\n"
                     "    p.dxf.smooth_type = smooth\n"
                     "doc.saveas(sys.argv[1])\n");
  // The script takes the output path as its argument. A nonzero status stops the test here, before
  // it tries to read a drawing that was not written.
  ASSERT_EQ(std::system((py + " " + script + " " + path("ez.dxf")).c_str()), 0);
  AcDbDatabase other(false, true);
  ASSERT_EQ(other.readDwgFile(wpath("ez.dxf").c_str()), Acad::eOk)
      << std::string(other.tvxLastError().begin(), other.tvxLastError().end());
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, other.modelSpaceId(), AcDb::kForRead), Acad::eOk);
  AcDbBlockTableRecordIterator* it = nullptr;
  ms->newIterator(it);
  std::vector<AcDb::Poly2dType> types;
  for (; !it->done(); it->step()) {
    AcDbEntity* e = nullptr;
    if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
    // The cast gives null for an entity of another class, so polylines alone are collected.
    if (auto* p = AcDb2dPolyline::cast(e)) types.push_back(p->polyType());
    e->close();
  }
  delete it;
  ms->close();
  // The kinds must come in the order the script added them: no flag, flag 2, then flag 4 twice,
  // told apart by smooth type 5 or 6.
  EXPECT_EQ(types, (std::vector<AcDb::Poly2dType>{AcDb::k2dSimplePoly, AcDb::k2dFitCurvePoly,
                                                  AcDb::k2dQuadSplinePoly, AcDb::k2dCubicSplinePoly}));
}
