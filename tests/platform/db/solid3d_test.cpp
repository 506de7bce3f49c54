// 3D solids from regions: mass properties of extruded and revolved bodies against their closed forms
// (box, cylinder, torus, half torus, a plate with a hole), moves, the refused inputs, and the file
// form that other readers open.
#include <algorithm>
#include <cmath>
#include <functional>

#include "db/dbsolid3d.h"
#include "db/dbopaque.h"
#include "db/dxffile.h"
#include "db_fixture.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

AcDbRegion* RegionOf(AcDbCurve* curve) {
  AcDbVoidPtrArray curves, regions;
  curves.append(curve);
  EXPECT_EQ(AcDbRegion::createFromCurves(curves, regions), Acad::eOk);
  delete curve;
  return regions.length() == 1 ? static_cast<AcDbRegion*>(regions[0]) : nullptr;
}
AcDbRegion* Rectangle(double x0, double y0, double x1, double y1) {
  auto* pl = new AcDbPolyline(4);
  const AcGePoint2d pts[] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  for (unsigned i = 0; i < 4; ++i) pl->addVertexAt(i, pts[i]);
  pl->setClosed(true);
  return RegionOf(pl);
}
AcDbRegion* Circle(double x, double y, double r) {
  return RegionOf(new AcDbCircle(AcGePoint3d(x, y, 0), AcGeVector3d::kZAxis, r));
}

struct Props {
  Acad::ErrorStatus es = Acad::eOk;
  double v = 0, mom[3] = {}, prod[3] = {}, prin[3] = {}, gyr[3] = {};
  AcGePoint3d c;
  AcGeVector3d axes[3];
  AcDbExtents ext;
};
Props Of(const AcDb3dSolid& s) {
  Props p;
  p.es = s.getMassProp(p.v, p.c, p.mom, p.prod, p.prin, p.axes, p.gyr, p.ext);
  return p;
}

void ExpectPoint(const AcGePoint3d& got, const AcGePoint3d& want, double tol) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

}  // namespace

class Solid3dTest : public DbTest {};

// Closed forms, with V the volume: a box a × b × h from the origin, a cylinder of radius r and height
// h on the Z axis, a torus of tube radius r whose tube centre runs at R about the Y axis (and its
// half, turned from +X towards -Z), a plate with a round hole.
TEST_F(Solid3dTest, MassPropertiesMatchTheClosedForms) {
  struct Case {
    const char* name;
    std::function<void(AcDb3dSolid&)> make;
    double v;
    AcGePoint3d c;
    double mom[3], prod[3], prin[3];
    AcGePoint3d lo, hi;
  };
  const double a = 100, b = 50, h = 1;
  const double box = a * b * h;
  const double r = 10, hc = 5, cyl = kPi * r * r * hc;
  const double R = 50, torus = 2 * kPi * R * kPi * r * r;
  const double d = 2 * (R * R + r * r / 4) / (kPi * R);  // the half torus's centroid from the axis
  const double plate = (a * b - kPi * r * r) * 2;
  const Case cases[] = {
      {"box",
       [&](AcDb3dSolid& s) {
         AcDbRegion* g = Rectangle(0, 0, a, b);
         ASSERT_EQ(s.extrude(g, h), Acad::eOk);
         delete g;
       },
       box, {a / 2, b / 2, h / 2},
       {box * (b * b + h * h) / 3, box * (a * a + h * h) / 3, box * (a * a + b * b) / 3},
       {box * a * b / 4, box * a * h / 4, box * b * h / 4},
       {box * (b * b + h * h) / 12, box * (a * a + h * h) / 12, box * (a * a + b * b) / 12},
       {0, 0, 0}, {a, b, h}},
      {"cylinder",
       [&](AcDb3dSolid& s) {
         AcDbRegion* g = Circle(0, 0, r);
         ASSERT_EQ(s.extrude(g, hc), Acad::eOk);
         delete g;
       },
       cyl, {0, 0, hc / 2},
       {cyl * (r * r / 4 + hc * hc / 3), cyl * (r * r / 4 + hc * hc / 3), cyl * r * r / 2},
       {0, 0, 0},
       {cyl * r * r / 2, cyl * (r * r / 4 + hc * hc / 12), cyl * (r * r / 4 + hc * hc / 12)},
       {-r, -r, 0}, {r, r, hc}},
      {"torus",
       [&](AcDb3dSolid& s) {
         AcDbRegion* g = Circle(R, 0, r);
         ASSERT_EQ(s.revolve(g, AcGePoint3d::kOrigin, AcGeVector3d::kYAxis, 2 * kPi), Acad::eOk);
         delete g;
       },
       torus, {0, 0, 0},
       {torus * (R * R / 2 + 5 * r * r / 8), torus * (R * R + 3 * r * r / 4), torus * (R * R / 2 + 5 * r * r / 8)},
       {0, 0, 0},
       {torus * (R * R / 2 + 5 * r * r / 8), torus * (R * R / 2 + 5 * r * r / 8), torus * (R * R + 3 * r * r / 4)},
       {-R - r, -r, -R - r}, {R + r, r, R + r}},
      {"half torus",
       [&](AcDb3dSolid& s) {
         AcDbRegion* g = Circle(R, 0, r);
         ASSERT_EQ(s.revolve(g, AcGePoint3d::kOrigin, AcGeVector3d::kYAxis, kPi), Acad::eOk);
         delete g;
       },
       torus / 2, {0, 0, -d},
       {torus / 2 * (R * R / 2 + 5 * r * r / 8), torus / 2 * (R * R + 3 * r * r / 4),
        torus / 2 * (R * R / 2 + 5 * r * r / 8)},
       {0, 0, 0},
       {torus / 2 * (R * R / 2 + 5 * r * r / 8 - d * d), torus / 2 * (R * R / 2 + 5 * r * r / 8),
        torus / 2 * (R * R + 3 * r * r / 4 - d * d)},
       {-R - r, -r, -R - r}, {R + r, r, 0}},
      {"plate with a hole",
       [&](AcDb3dSolid& s) {
         AcDbRegion *g = Rectangle(0, 0, a, b), *hole = Circle(a / 2, b / 2, r);
         AcDb3dSolid cut;
         ASSERT_EQ(s.extrude(g, 2), Acad::eOk);
         ASSERT_EQ(cut.extrude(hole, 2), Acad::eOk);
         ASSERT_EQ(s.booleanOper(AcDb::kBoolSubtract, &cut), Acad::eOk);
         EXPECT_TRUE(cut.isNull());
         delete g;
         delete hole;
       },
       plate, {a / 2, b / 2, 1},
       {2 * (a * b * b * b / 3 + a * b * 4 / 3) - kPi * r * r * 2 * (r * r / 4 + b * b / 4 + 4.0 / 3),
        2 * (b * a * a * a / 3 + a * b * 4 / 3) - kPi * r * r * 2 * (r * r / 4 + a * a / 4 + 4.0 / 3),
        2 * a * b * (a * a + b * b) / 3 - kPi * r * r * 2 * (r * r / 2 + (a * a + b * b) / 4)},
       {plate * a * b / 4, plate * a / 2, plate * b / 2},
       {2 * a * b * (b * b + 4) / 12 - kPi * r * r * 2 * (r * r / 4 + 4.0 / 12),
        2 * a * b * (a * a + 4) / 12 - kPi * r * r * 2 * (r * r / 4 + 4.0 / 12),
        2 * a * b * (a * a + b * b) / 12 - kPi * r * r * 2 * r * r / 2},
       {0, 0, 0}, {a, b, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AcDb3dSolid s;
    c.make(s);
    const Props p = Of(s);
    ASSERT_EQ(p.es, Acad::eOk);
    const double scale = std::fabs(c.mom[2]);
    EXPECT_NEAR(p.v, c.v, 1e-9 * c.v);
    ExpectPoint(p.c, c.c, 1e-9 * 100);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(p.mom[i], c.mom[i], 1e-9 * scale) << i;
      EXPECT_NEAR(p.prod[i], c.prod[i], 1e-9 * scale) << i;
      EXPECT_NEAR(p.gyr[i], std::sqrt(c.mom[i] / c.v), 1e-9 * 100) << i;
    }
    double want[3] = {c.prin[0], c.prin[1], c.prin[2]};
    std::sort(want, want + 3);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(p.prin[i], want[i], 1e-9 * scale) << i;
      EXPECT_NEAR(p.axes[i].length(), 1, 1e-12);
    }
    ExpectPoint(p.ext.minPoint(), c.lo, 1e-9);
    ExpectPoint(p.ext.maxPoint(), c.hi, 1e-9);
  }
}

// Moving a body moves its centroid and leaves its moments about the centroid; a union of two
// disjoint bodies adds them up; the principal axes of a box are its edges.
TEST_F(Solid3dTest, MovesAndUnions) {
  AcDbRegion *g = Rectangle(0, 0, 100, 50), *c = Circle(300, 0, 10);
  AcDb3dSolid s, cyl;
  ASSERT_EQ(s.extrude(g, 1), Acad::eOk);
  ASSERT_EQ(s.transformBy(AcGeMatrix3d::translation(AcGeVector3d(-50, -25, -0.5))), Acad::eOk);
  Props p = Of(s);
  ExpectPoint(p.c, AcGePoint3d::kOrigin, 1e-9);
  EXPECT_NEAR(p.mom[0], 5000 * (2500 + 1) / 12.0, 1e-6);
  EXPECT_NEAR(p.prod[0], 0, 1e-6);
  // The smallest moment is about the long edge, the largest about the thickness.
  EXPECT_NEAR(std::fabs(p.axes[0].x), 1, 1e-9);
  EXPECT_NEAR(std::fabs(p.axes[2].z), 1, 1e-9);

  ASSERT_EQ(cyl.extrude(c, 1), Acad::eOk);
  const double v1 = Of(cyl).v;
  ASSERT_EQ(s.booleanOper(AcDb::kBoolUnite, &cyl), Acad::eOk);
  p = Of(s);
  EXPECT_NEAR(p.v, 5000 + v1, 1e-9);
  EXPECT_NEAR(p.c.x, (v1 * 300) / (5000 + v1), 1e-9);
  EXPECT_NEAR(p.ext.maxPoint().x, 310, 1e-9);
  EXPECT_NEAR(p.ext.minPoint().x, -50, 1e-9);

  // A clone is independent of the original.
  AcDb3dSolid copy(s);
  ASSERT_EQ(copy.transformBy(AcGeMatrix3d::translation(AcGeVector3d(0, 0, 10))), Acad::eOk);
  EXPECT_NEAR(Of(copy).c.z - Of(s).c.z, 10, 1e-9);
  delete g;
  delete c;
}

TEST_F(Solid3dTest, RefusedInputs) {
  AcDbRegion *g = Rectangle(0, 0, 100, 50), *c = Circle(0, 0, 10);
  AcDb3dSolid s;
  EXPECT_EQ(s.extrude(nullptr, 1), Acad::eInvalidInput);
  EXPECT_EQ(s.extrude(g, 0), Acad::eInvalidInput);
  EXPECT_EQ(s.extrude(g, 1, 0.1), Acad::eNotImplementedYet);
  // An axis through the region, off its plane, or without direction.
  EXPECT_EQ(s.revolve(g, AcGePoint3d(50, 0, 0), AcGeVector3d::kYAxis, kPi), Acad::eInvalidInput);
  EXPECT_EQ(s.revolve(g, AcGePoint3d(0, 0, 5), AcGeVector3d::kYAxis, kPi), Acad::eInvalidInput);
  EXPECT_EQ(s.revolve(g, AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, kPi), Acad::eInvalidInput);
  EXPECT_EQ(s.revolve(g, AcGePoint3d::kOrigin, AcGeVector3d(), kPi), Acad::eInvalidInput);
  EXPECT_TRUE(s.isNull());
  Props p = Of(s);
  EXPECT_EQ(p.es, Acad::eDegenerateGeometry);

  // Touching the axis is allowed: a rectangle on the Y axis turned 360° is a cylinder.
  ASSERT_EQ(s.revolve(g, AcGePoint3d::kOrigin, AcGeVector3d::kYAxis, 2 * kPi), Acad::eOk);
  EXPECT_NEAR(Of(s).v, kPi * 100 * 100 * 50, 1e-6);
  // A region on the other side of the axis, turned the other way.
  AcDbRegion* left = Rectangle(-100, 0, 0, 50);
  AcDb3dSolid t;
  ASSERT_EQ(t.revolve(left, AcGePoint3d::kOrigin, -AcGeVector3d::kYAxis, -kPi), Acad::eOk);
  EXPECT_NEAR(Of(t).v, kPi * 100 * 100 * 50 / 2, 1e-6);

  AcDb3dSolid empty, cut;
  ASSERT_EQ(cut.extrude(c, 1), Acad::eOk);
  EXPECT_EQ(empty.booleanOper(AcDb::kBoolSubtract, &cut), Acad::eOk);
  EXPECT_TRUE(empty.isNull());
  EXPECT_EQ(s.booleanOper(AcDb::kBoolIntersect, &t), Acad::eNotImplementedYet);
  EXPECT_EQ(s.booleanOper(AcDb::kBoolUnite, nullptr), Acad::eInvalidInput);
  delete g;
  delete c;
  delete left;
}

// Saved, a solid is a 3DSOLID that other readers open; a 3DSOLID read from a file is kept as read.
TEST_F(Solid3dTest, FileForm) {
  AcDbRegion* g = Rectangle(0, 0, 10, 10);
  auto* s = new AcDb3dSolid();
  ASSERT_EQ(s->extrude(g, 3), Acad::eOk);
  delete g;
  add(s);
  const std::wstring file = wpath("solid.dxf");
  ASSERT_EQ(db->saveAs(file.c_str()), Acad::eOk);
  AcDbDatabase back(false, true);
  ASSERT_EQ(back.readDwgFile(file.c_str()), Acad::eOk);
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, back.modelSpaceId(), AcDb::kForRead), Acad::eOk);
  auto ids = ms->tvxEntities();
  ms->close();
  ASSERT_EQ(ids.size(), 1u);
  AcDbEntity* e = nullptr;
  ASSERT_EQ(acdbOpenObject(e, ids[0], AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(AcDb3dSolid::cast(e), nullptr);
  EXPECT_EQ(std::wstring(tvxDxfNameOf(e)), L"3DSOLID");
  e->close();

  if (tvxtest::EzdxfPython().empty()) GTEST_SKIP() << "python3 with ezdxf is not installed";
  std::string out;
  const std::string script =
      "import sys, ezdxf\n"
      "doc = ezdxf.readfile(sys.argv[1])\n"
      "a = doc.audit()\n"
      "for e in a.errors + a.fixes: print('AUDIT', e.message)\n"
      "print(len(doc.modelspace().query('3DSOLID')))\n";
  EXPECT_EQ(tvxtest::RunEzdxf("solid", script, path("solid.dxf"), out), 0) << out;
  EXPECT_EQ(out, "1\n");
}
