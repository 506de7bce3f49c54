// A drawing holding regions opens again: the region's loops come back exactly from DXF and from the
// native container, and other readers see a REGION entity without having to fix anything.
#include <cstdlib>

#include "db_fixture.h"

class RegionFileTest : public DbTest {};

TEST_F(RegionFileTest, RegionsRoundTripThroughDxfAndTheNativeFile) {
  // A plate with a round hole: a bulged outline becomes one region, the circle another.
  auto* outline = new AcDbPolyline(4);
  AcGePoint2d pts[] = {{0, 0}, {40, 0}, {40, 25}, {0, 25}};
  for (unsigned i = 0; i < 4; ++i) outline->addVertexAt(i, pts[i], i == 1 ? 0.5 : 0.0);
  outline->setClosed(true);
  auto* hole = new AcDbCircle(AcGePoint3d(12, 12, 0), AcGeVector3d::kZAxis, 5);
  AcDbVoidPtrArray curves, regions;
  curves.append(outline);
  curves.append(hole);
  ASSERT_EQ(AcDbRegion::createFromCurves(curves, regions), Acad::eOk);
  ASSERT_EQ(regions.length(), 2);
  double areas[2];
  for (int i = 0; i < 2; ++i) {
    auto* r = static_cast<AcDbRegion*>(regions[i]);
    ASSERT_EQ(r->getArea(areas[i]), Acad::eOk);
    add(r);
  }
  delete outline;
  delete hole;
  for (const char* ext : {".dxf", ".dwg"}) {
    std::string file = tvxtest::SandboxDir() + "/regions" + ext;
    std::wstring wfile(file.begin(), file.end());
    ASSERT_EQ(db->saveAs(wfile.c_str()), Acad::eOk) << ext;
    AcDbDatabase back(false, true);
    ASSERT_EQ(back.readDwgFile(wfile.c_str()), Acad::eOk) << ext;
    AcDbBlockTableRecord *ms = nullptr, *msBack = nullptr;
    ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForRead), Acad::eOk);
    ASSERT_EQ(acdbOpenObject(msBack, back.modelSpaceId(), AcDb::kForRead), Acad::eOk);
    auto ids = ms->tvxEntities(), idsBack = msBack->tvxEntities();
    ms->close();
    msBack->close();
    ASSERT_EQ(idsBack.size(), ids.size()) << ext;
    for (size_t i = 0; i < ids.size(); ++i) {
      AcDbRegion *a = nullptr, *b = nullptr;
      ASSERT_EQ(acdbOpenObject(a, ids[i], AcDb::kForRead), Acad::eOk);
      ASSERT_EQ(acdbOpenObject(b, idsBack[i], AcDb::kForRead), Acad::eOk) << ext;
      double area = 0;
      EXPECT_EQ(b->getArea(area), Acad::eOk);
      EXPECT_DOUBLE_EQ(area, areas[i]) << ext;
      EXPECT_EQ(b->tvxNumLoops(), a->tvxNumLoops());
      AcArray<AcDbEntity*> pa, pb;
      a->explode(pa);
      b->explode(pb);
      ASSERT_EQ(pa.length(), pb.length());
      for (int k = 0; k < pa.length(); ++k) {
        auto *la = AcDbPolyline::cast(pa[k]), *lb = AcDbPolyline::cast(pb[k]);
        ASSERT_TRUE(la && lb);
        ASSERT_EQ(la->numVerts(), lb->numVerts());
        for (unsigned v = 0; v < la->numVerts(); ++v) {
          AcGePoint2d p, q;
          double ba = 0, bb = 0;
          la->getPointAt(v, p);
          lb->getPointAt(v, q);
          la->getBulgeAt(v, ba);
          lb->getBulgeAt(v, bb);
          EXPECT_EQ(p, q) << ext;
          EXPECT_EQ(ba, bb) << ext;
        }
      }
      for (int k = 0; k < pa.length(); ++k) delete pa[k];
      for (int k = 0; k < pb.length(); ++k) delete pb[k];
      a->close();
      b->close();
    }
  }
  if (tvxtest::EzdxfPython().empty()) GTEST_SKIP() << "python3 with ezdxf is not installed";
  std::string out;
  std::string script = std::string(
      "import sys, ezdxf\n"
      "doc = ezdxf.readfile(sys.argv[1])\n"
      "a = doc.audit()\n"
      "for e in a.errors + a.fixes: print('AUDIT', e.message)\n"
      "print(len(doc.modelspace().query('REGION')))\n");
  std::string file = tvxtest::SandboxDir() + "/regions.dxf";
  int rc = tvxtest::RunEzdxf("regions", script, file, out);
  EXPECT_EQ(rc, 0) << out;
  EXPECT_EQ(out, "2\n");
}
