// A drawing holding regions opens again: the region's loops come back exactly from DXF and from the
// native container, and other readers see a REGION entity without having to fix anything.
#include <cstdlib>

#include "db/dxffile.h"
#include "db_fixture.h"

// Both tests save the same two-region plate, read it into a second database and compare the
// regions by position in model space, so the order in which addPlate adds them has to survive the
// round trip. Regions are compared by exploding them into polylines and checking points and bulges
// one by one. Where Python with ezdxf is found, the written DXF also goes through a script whose
// whole output must match, so one extra audit line fails the test.
class RegionFileTest : public DbTest {
 protected:
  // A plate with a round hole: a bulged outline becomes one region, the circle another. Their areas
  // go to `areas`.
  std::vector<AcDbObjectId> addPlate(double areas[2]) {
    auto* outline = new AcDbPolyline(4);
    AcGePoint2d pts[] = {{0, 0}, {40, 0}, {40, 25}, {0, 25}};
    // Vertex 1 carries the bulge for the side from (40,0) to (40,25). A bulge of 0.5 on that 25
    // long chord gives an arc rising 0.5 * 12.5 = 6.25 from it, outwards because the outline runs
    // counter-clockwise, so the plate reaches x = 46.25.
    for (unsigned i = 0; i < 4; ++i) outline->addVertexAt(i, pts[i], i == 1 ? 0.5 : 0.0);
    outline->setClosed(true);
    auto* hole = new AcDbCircle(AcGePoint3d(12, 12, 0), AcGeVector3d::kZAxis, 5);
    AcDbVoidPtrArray curves, regions;
    curves.append(outline);
    curves.append(hole);
    EXPECT_EQ(AcDbRegion::createFromCurves(curves, regions), Acad::eOk);
    // The circle lies inside the outline, yet it becomes a region of its own and is not cut out of
    // the plate. The tests below count on two entities.
    EXPECT_EQ(regions.length(), 2);
    std::vector<AcDbObjectId> ids;
    // The check above doesn't stop the run on failure, so the second condition keeps the index
    // inside the two slots of `areas`.
    for (int i = 0; i < regions.length() && i < 2; ++i) {
      auto* r = static_cast<AcDbRegion*>(regions[i]);
      EXPECT_EQ(r->getArea(areas[i]), Acad::eOk);
      ids.push_back(add(r));
    }
    // The source curves were never added to the drawing, so they are freed here; the regions were
    // handed to add() and are not.
    delete outline;
    delete hole;
    return ids;
  }
};

TEST_F(RegionFileTest, RegionsRoundTripThroughDxfAndTheNativeFile) {
  double areas[2];
  // `areas` starts uninitialised. Two ids mean that both slots were passed to getArea before the
  // loop reads them.
  ASSERT_EQ(addPlate(areas).size(), 2u);
  for (const char* ext : {".dxf", ".dwg"}) {
    std::string file = tvxtest::SandboxDir() + "/regions" + ext;
    std::wstring wfile(file.begin(), file.end());
    ASSERT_EQ(db->saveAs(wfile.c_str()), Acad::eOk) << ext;
    // The first argument asks for no default drawing, since readDwgFile fills the database itself.
    AcDbDatabase back(false, true);
    ASSERT_EQ(back.readDwgFile(wfile.c_str()), Acad::eOk) << ext;
    AcDbBlockTableRecord *ms = nullptr, *msBack = nullptr;
    ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForRead), Acad::eOk);
    ASSERT_EQ(acdbOpenObject(msBack, back.modelSpaceId(), AcDb::kForRead), Acad::eOk);
    // Held as local copies, so the lists stay usable after both block records are closed.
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
      // Areas are computed, so a few units in the last place are allowed; the stored bulges below
      // must match exactly.
      EXPECT_DOUBLE_EQ(area, areas[i]) << ext;
      EXPECT_EQ(b->tvxNumLoops(), a->tvxNumLoops());
      AcArray<AcDbEntity*> pa, pb;
      // Exploding makes new entities that belong to no database. The caller owns them, hence the
      // deletes further down.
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
  // Comes after the loop because skipping leaves the test at once: without Python both formats
  // have still been compared.
  if (tvxtest::EzdxfPython().empty()) GTEST_SKIP() << "python3 with ezdxf is not installed";
  std::string out;
  std::string script = std::string(
      "import sys, ezdxf\n"
      "doc = ezdxf.readfile(sys.argv[1])\n"
      "a = doc.audit()\n"
      "for e in a.errors + a.fixes: print('AUDIT', e.message)\n"
      "print(len(doc.modelspace().query('REGION')))\n");
  // The file left by the loop's first pass.
  std::string file = tvxtest::SandboxDir() + "/regions.dxf";
  int rc = tvxtest::RunEzdxf("regions", script, file, out);
  EXPECT_EQ(rc, 0) << out;
  // One line with the number of regions. Any audit error or fix would print a line before it and
  // break the match.
  EXPECT_EQ(out, "2\n");
}

// Every file version that carries a body: R2000 to R2010 in the entity's own groups, from R2013 in
// the ACDSDATA section. The loops come back exactly, and ezdxf's modeler reader finds one planar face
// per region with the loops' coedges, starting at the loops' first points.
TEST_F(RegionFileTest, EachVersionCarriesTheBodyOtherReadersLoad) {
  double areas[2];
  std::vector<AcDbObjectId> ids = addPlate(areas);
  ASSERT_EQ(ids.size(), 2u);
  // Flattens a region into (point, bulge) pairs, loop after loop. Where one loop ends is not
  // recorded, so the comparison covers the order and the values but not the split into loops.
  auto loopsOf = [](AcDbObjectId id) {
    std::vector<std::pair<AcGePoint2d, double>> out;
    AcDbRegion* r = nullptr;
    // A region that can't be opened gives an empty list. Two such lists would compare equal, which
    // is why the caller also asserts that the list isn't empty.
    if (acdbOpenObject(r, id, AcDb::kForRead) != Acad::eOk) return out;
    AcArray<AcDbEntity*> pieces;
    r->explode(pieces);
    r->close();
    for (int k = 0; k < pieces.length(); ++k) {
      if (auto* pl = AcDbPolyline::cast(pieces[k]))
        for (unsigned v = 0; v < pl->numVerts(); ++v) {
          AcGePoint2d p;
          double b = 0;
          pl->getPointAt(v, p);
          pl->getBulgeAt(v, b);
          out.push_back({p, b});
        }
      delete pieces[k];
    }
    return out;
  };
  const struct {
    AcDb::AcDbDwgVersion version;
    const char* name;
  } versions[] = {{AcDb::kDHL_AC1015, "R2000"}, {AcDb::kDHL_AC1018, "R2004"}, {AcDb::kDHL_AC1024, "R2010"},
                  {AcDb::kDHL_AC1027, "R2013"}, {AcDb::kDHL_AC1032, "R2018"}};
  bool python = !tvxtest::EzdxfPython().empty();
  for (const auto& v : versions) {
    SCOPED_TRACE(v.name);
    std::string text = tvxWriteDxf(db, v.version);
    // Relies on the version enumerators rising with the file version: false for R2000, R2004 and
    // R2010, true for R2013 and R2018. The section is checked both ways, present when it is due
    // and absent otherwise.
    bool apart = v.version >= AcDb::kDHL_AC1027;
    EXPECT_EQ(text.find("ACDSDATA") != std::string::npos, apart);
    AcDbDatabase back(false, true);
    std::wstring error;
    ASSERT_EQ(tvxReadDxf(&back, text, error, nullptr), Acad::eOk) << std::string(error.begin(), error.end());
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(acdbOpenObject(ms, back.modelSpaceId(), AcDb::kForRead), Acad::eOk);
    auto idsBack = ms->tvxEntities();
    ms->close();
    ASSERT_EQ(idsBack.size(), ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
      auto a = loopsOf(ids[i]), b = loopsOf(idsBack[i]);
      ASSERT_EQ(a.size(), b.size());
      ASSERT_FALSE(a.empty());
      for (size_t k = 0; k < a.size(); ++k) {
        EXPECT_EQ(a[k].first, b[k].first);
        EXPECT_EQ(a[k].second, b[k].second);
      }
    }
    // Leaves out only the ezdxf part, so the remaining versions still get their round trip
    // checked.
    if (!python) continue;
    std::string file = tvxtest::WriteFile(tvxtest::SandboxDir() + "/regions-" + v.name + ".dxf", text);
    std::string out;
    // For each face the script prints the surface type and normal, then for each loop the number
    // of coedges and the start of the first one. It looks only at the first shell of the first
    // lump.
    int rc = tvxtest::RunEzdxf("acis",
                               "import sys, ezdxf\n"
                               "from ezdxf.acis import api\n"
                               "doc = ezdxf.readfile(sys.argv[1])\n"
                               "a = doc.audit()\n"
                               "for e in a.errors + a.fixes: print('AUDIT', e.message)\n"
                               "for r in doc.modelspace().query('REGION'):\n"
                               "    for b in api.load_dxf(r):\n"
                               "        for f in b.lumps()[0].shells()[0].faces():\n"
                               "            n = f.surface.normal\n"
                               "            print(f.surface.type, '%g %g %g' % (n.x, n.y, n.z))\n"
                               "            for l in f.loops():\n"
                               "                c = l.coedges()\n"
                               "                p = c[0].edge.start_vertex.point.location\n"
                               "                print(len(c), '%g %g' % (p.x, p.y))\n",
                               file, out);
    EXPECT_EQ(rc, 0) << out;
    // The plate has four sides and starts at (0,0). The circle is stored as two half arcs, so it
    // has two coedges, starting at its rightmost point: 12 + 5 = 17, 12.
    EXPECT_EQ(out, "plane-surface 0 0 1\n4 0 0\nplane-surface 0 0 1\n2 17 12\n");
  }
}
