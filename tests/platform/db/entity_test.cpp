// Entity geometry: curve queries through the curve math, transforms, explode.
#include <cmath>
#include <cstring>
#include <random>
#include <memory>
#include <tuple>
#include <type_traits>
#include <vector>

#include "db/dxffile.h"
#include "db_fixture.h"

TEST_F(DbTest, CurveQueriesFollowTheHostParameters) {
  AcDbLine line(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
  double p = 0;
  ASSERT_EQ(line.getEndParam(p), Acad::eOk);
  EXPECT_NEAR(p, 10.0, 1e-9);
  AcGePoint3d at;
  ASSERT_EQ(line.getPointAtDist(4, at), Acad::eOk);
  EXPECT_TRUE(at.isEqualTo(AcGePoint3d(4, 0, 0)));
  EXPECT_EQ(line.getPointAtParam(11, at), Acad::eInvalidInput);

  AcDbArc arc(AcGePoint3d(0, 0, 0), 2, 0, AcGe::kHalfPi);
  ASSERT_EQ(arc.getEndPoint(at), Acad::eOk);
  EXPECT_TRUE(at.isEqualTo(AcGePoint3d(0, 2, 0), AcGeTol(1e-9, 1e-9)));
  double d = 0;
  arc.getDistAtParam(AcGe::kHalfPi, d);
  EXPECT_NEAR(d, AcGe::kPi, 1e-9);

  AcGePoint3dArray pts;
  AcDbCircle circle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 5);
  ASSERT_EQ(line.intersectWith(&circle, AcDb::kOnBothOperands, pts), Acad::eOk);
  ASSERT_EQ(pts.length(), 1);
  EXPECT_TRUE(pts[0].isEqualTo(AcGePoint3d(5, 0, 0), AcGeTol(1e-9, 1e-9)));
  pts.removeAll();
  line.intersectWith(&circle, AcDb::kExtendThis, pts);
  EXPECT_EQ(pts.length(), 2);

  AcArray<AcDbEntity*> offs;
  ASSERT_EQ(circle.getOffsetCurves(1.0, offs), Acad::eOk);
  ASSERT_EQ(offs.length(), 1);
  EXPECT_NEAR(static_cast<AcDbCircle*>(offs[0])->radius(), 6.0, 1e-9);
  delete offs[0];
}

TEST_F(DbTest, TransformsKeepTheEntityKinds) {
  // A mirror about the Y axis keeps the arc counter-clockwise about +Z with its ends swapped.
  AcDbArc arc(AcGePoint3d(0, 0, 0), 1, 0, AcGe::kHalfPi);
  AcGeMatrix3d mirror = AcGeMatrix3d::scaling(AcGeVector3d(-1, 1, 1));
  ASSERT_EQ(arc.transformBy(mirror), Acad::eOk);
  AcGePoint3d s, e;
  arc.getStartPoint(s);
  arc.getEndPoint(e);
  EXPECT_TRUE(s.isEqualTo(AcGePoint3d(0, 1, 0), AcGeTol(1e-9, 1e-9)));
  EXPECT_TRUE(e.isEqualTo(AcGePoint3d(-1, 0, 0), AcGeTol(1e-9, 1e-9)));
  EXPECT_TRUE(arc.normal().isEqualTo(AcGeVector3d::kZAxis));

  AcDbCircle c(AcGePoint3d(1, 1, 0), AcGeVector3d::kZAxis, 1);
  EXPECT_EQ(c.transformBy(AcGeMatrix3d::scaling(AcGeVector3d(2, 1, 1))), Acad::eCannotScaleNonUniformly);

  AcDbBlockReference ref(AcGePoint3d(10, 0, 0), AcDbObjectId());
  ref.transformBy(AcGeMatrix3d::rotation(AcGe::kHalfPi, AcGeVector3d::kZAxis) * AcGeMatrix3d::scaling(3.0));
  EXPECT_TRUE(ref.position().isEqualTo(AcGePoint3d(0, 30, 0), AcGeTol(1e-9, 1e-9)));
  EXPECT_NEAR(ref.rotation(), AcGe::kHalfPi, 1e-9);
  EXPECT_NEAR(ref.scaleFactors().sx, 3.0, 1e-9);
  AcGePoint3d mapped = ref.blockTransform() * AcGePoint3d(1, 0, 0);
  EXPECT_TRUE(mapped.isEqualTo(AcGePoint3d(0, 33, 0), AcGeTol(1e-9, 1e-9)));
}

TEST_F(DbTest, ExplodeGivesPiecesWithoutIds) {
  AcDbPolyline pl;
  pl.addVertexAt(0, AcGePoint2d(0, 0), 1.0);  // a half circle to (10,0)
  pl.addVertexAt(1, AcGePoint2d(10, 0));
  pl.addVertexAt(2, AcGePoint2d(10, 10));
  pl.setColorIndex(3);
  AcArray<AcDbEntity*> pieces;
  ASSERT_EQ(pl.explode(pieces), Acad::eOk);
  ASSERT_EQ(pieces.length(), 2);
  auto* arc = AcDbArc::cast(pieces[0]);
  ASSERT_NE(arc, nullptr);
  EXPECT_NEAR(arc->radius(), 5.0, 1e-9);
  EXPECT_TRUE(AcDbLine::cast(pieces[1]) != nullptr);
  EXPECT_EQ(pieces[1]->colorIndex(), 3);
  EXPECT_FALSE(pieces[1]->objectId().isValid());
  for (auto* p : pieces) delete p;

  // A block that may not be exploded gives the status product code tests for.
  AcDbBlockTable* bt = nullptr;
  db->getBlockTable(bt, AcDb::kForWrite);
  auto* rec = new AcDbBlockTableRecord();
  rec->setName(L"FIXED");
  rec->setExplodable(false);
  AcDbObjectId bid;
  bt->add(bid, rec);
  rec->close();
  bt->close();
  AcDbObjectId rid = add(new AcDbBlockReference(AcGePoint3d(0, 0, 0), bid));
  AcDbBlockReference* r = nullptr;
  acdbOpenObject(r, rid, AcDb::kForRead);
  EXPECT_EQ(r->explodeToOwnerSpace(), 159);
  r->close();

  // A non-uniform scale the circle cannot take fails after the line was made: the caller's array
  // keeps only what it held.
  db->getBlockTable(bt, AcDb::kForWrite);
  auto* mixed = new AcDbBlockTableRecord();
  mixed->setName(L"MIXED");
  bt->add(bid, mixed);
  for (AcDbEntity* part : {static_cast<AcDbEntity*>(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0))),
                           static_cast<AcDbEntity*>(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 1))}) {
    ASSERT_EQ(mixed->appendAcDbEntity(part), Acad::eOk);
    part->close();
  }
  mixed->close();
  bt->close();
  AcDbBlockReference stretched(AcGePoint3d(0, 0, 0), bid);
  stretched.setScaleFactors(AcGeScale3d(2, 1, 1));
  AcDbLine kept(AcGePoint3d(0, 0, 0), AcGePoint3d(0, 1, 0));
  AcArray<AcDbEntity*> held;
  held.append(&kept);
  EXPECT_EQ(stretched.explode(held), Acad::eCannotScaleNonUniformly);
  ASSERT_EQ(held.length(), 1);
  EXPECT_EQ(held[0], &kept);
}

// A leader explodes to its lines and its arrowhead in its dimension-line colour (DIMCLRD), as a
// dimension's are drawn; ByBlock leaves them the leader's own colour.
TEST_F(DbTest, LeaderPiecesTakeTheDimensionLineColour) {
  const struct {
    int dimclrd;
    const wchar_t* arrow;  // DIMLDRBLK; null: the closed filled arrow, a solid
    int expected;
  } cases[] = {
      {1, nullptr, 1}, {1, L"_Dot", 1}, {256, nullptr, 256}, {0, nullptr, 3}, {0, L"_Dot", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dimclrd << (c.arrow ? " dot" : " solid"));
    auto* leader = new AcDbLeader();
    leader->setDatabaseDefaults(db);
    leader->appendVertex(AcGePoint3d(0, 0, 0));
    leader->appendVertex(AcGePoint3d(10, 0, 0));
    leader->appendVertex(AcGePoint3d(20, 5, 0));
    leader->setColorIndex(3);
    AcDbObjectId id = add(leader);
    ASSERT_EQ(acdbOpenObject(leader, id, AcDb::kForWrite), Acad::eOk);
    AcCmColor line;
    line.setColorIndex(static_cast<Adesk::UInt16>(c.dimclrd));
    EXPECT_EQ(leader->setDimclrd(line), Acad::eOk);
    if (c.arrow) EXPECT_EQ(leader->setDimldrblk(c.arrow), Acad::eOk);
    AcArray<AcDbEntity*> pieces;
    EXPECT_EQ(leader->explode(pieces), Acad::eOk);
    AcDbObjectId layer = leader->layerId();
    leader->close();
    ASSERT_EQ(pieces.length(), 3);
    EXPECT_TRUE(c.arrow ? AcDbBlockReference::cast(pieces[2]) != nullptr
                        : AcDbSolid::cast(pieces[2]) != nullptr);
    for (int i = 0; i < pieces.length(); ++i) {
      EXPECT_EQ(pieces[i]->colorIndex(), c.expected) << i;
      EXPECT_EQ(pieces[i]->layerId(), layer) << i;
      delete pieces[i];
    }
  }
}

TEST_F(DbTest, TextAlignmentAndMTextBox) {
  AcDbText t(AcGePoint3d(0, 0, 0), L"AB", AcDbObjectId(), 2.0);
  t.setHorizontalMode(AcDb::kTextRight);
  t.setAlignmentPoint(AcGePoint3d(10, 0, 0));
  t.adjustAlignment();
  // Two half-width characters of height 2 are 2 wide: the text starts 2 left of its right end.
  EXPECT_TRUE(t.position().isEqualTo(AcGePoint3d(8, 0, 0), AcGeTol(1e-9, 1e-9)));
  AcDbMText mt;
  mt.setContents(L"図図\\PA");
  mt.setTextHeight(3);
  EXPECT_NEAR(mt.actualWidth(), 6.0, 1e-9);
  EXPECT_NEAR(mt.actualHeight(), 3.0 + 5.0, 1e-9);
  EXPECT_EQ(mt.setAttachment(static_cast<AcDbMText::AttachmentPoint>(10)), Acad::eInvalidInput);
  AcGePoint3dArray pts;
  mt.getBoundingPoints(pts);
  ASSERT_EQ(pts.length(), 4);
  EXPECT_TRUE(pts[0].isEqualTo(AcGePoint3d(0, 0, 0)));   // upper left at the location
  EXPECT_TRUE(pts[3].isEqualTo(AcGePoint3d(6, -8, 0)));  // lower right
}

// Only the nine attachment points are taken; a refused value leaves the attachment as it was
// (the text commands count the refusals of their justification values 10 and above).
TEST_F(DbTest, MTextTakesOnlyTheNineAttachmentPoints) {
  AcDbMText mt;
  for (int a = 1; a <= 9; ++a) {
    EXPECT_EQ(mt.setAttachment(static_cast<AcDbMText::AttachmentPoint>(a)), Acad::eOk) << a;
    EXPECT_EQ(mt.attachment(), a);
  }
  for (int a : {0, 10, 11, 12, 13, 17, 21, -1}) {
    EXPECT_EQ(mt.setAttachment(static_cast<AcDbMText::AttachmentPoint>(a)), Acad::eInvalidInput) << a;
    EXPECT_EQ(mt.attachment(), 9);
  }
}

TEST_F(DbTest, CurvesExtendAlongThemselves) {
  AcDbLine l(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 0, 0));
  ASSERT_EQ(l.extend(false, AcGePoint3d(8, 0, 0)), Acad::eOk);
  EXPECT_TRUE(l.endPoint().isEqualTo(AcGePoint3d(8, 0, 0)));
  EXPECT_EQ(l.extend(false, AcGePoint3d(8, 1, 0)), Acad::eInvalidInput);  // off the line
  AcDbArc a(AcGePoint3d(0, 0, 0), 1, 0, 1.0);
  ASSERT_EQ(a.extend(2.0), Acad::eOk);
  EXPECT_NEAR(a.endAngle(), 2.0, 1e-12);
}

TEST_F(DbTest, RegionAreaProperties) {
  AcDbPolyline square;
  for (auto [i, x, y] : {std::tuple{0u, 0.0, 0.0}, {1u, 4.0, 0.0}, {2u, 4.0, 2.0}, {3u, 0.0, 2.0}})
    square.addVertexAt(i, AcGePoint2d(x, y));
  square.setClosed(true);
  AcDbLine open(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  AcDbVoidPtrArray curves, regions;
  curves.append(&square);
  curves.append(&open);
  EXPECT_EQ(AcDbRegion::createFromCurves(curves, regions), Acad::eInvalidInput);  // the open line
  ASSERT_EQ(regions.length(), 1);
  auto* r = static_cast<AcDbRegion*>(regions[0]);
  double area = 0, perimeter = 0, mom[2], prod, prin[2], gyr[2];
  AcGePoint2d centroid, lo, hi;
  AcGeVector2d axes[2];
  ASSERT_EQ(r->getAreaProp(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, perimeter, area,
                           centroid, mom, prod, prin, axes, gyr, lo, hi),
            Acad::eOk);
  EXPECT_NEAR(area, 8.0, 1e-9);
  EXPECT_NEAR(perimeter, 12.0, 1e-9);
  EXPECT_TRUE(centroid.isEqualTo(AcGePoint2d(2, 1), AcGeTol(1e-9, 1e-9)));
  EXPECT_NEAR(mom[0], 4.0 * 8.0 / 3.0, 1e-9);  // Ixx = b h^3 / 3 about the x axis
  delete r;
}

// The drawing's extents are the union of every entity's own to the last bit, whatever lies inside
// what came before: circles, arcs and polylines (arcs of small and large bulges, both ways, closed,
// raised, about either side of the Z axis) laid inside, across and on the border of a frame.
TEST_F(DbTest, DrawingExtentsAreTheUnionOfEveryEntitysOwn) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> at(-50, 50), size(0.01, 20), turn(0, 6.3), bulge(-3, 3);
  const AcGeVector3d normals[] = {AcGeVector3d::kZAxis, AcGeVector3d(0, 0, -1), AcGeVector3d(0.6, 0, 0.8)};
  for (int order = 0; order < 3; ++order) {
    AcDbDatabase* d = new AcDbDatabase(true, true);
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(acdbOpenObject(ms, d->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    // A frame first (or last, or none): entities inside it are the case the measuring may pass by.
    auto frame = [&] {
      auto* line = new AcDbLine(AcGePoint3d(-40, -40, -1), AcGePoint3d(40, 40, 1));
      ms->appendAcDbEntity(line);
      line->close();
    };
    if (order == 0) frame();
    AcDbExtents expected;
    for (int i = 0; i < 600; ++i) {
      AcGePoint3d c(at(rng), at(rng), i % 4 == 0 ? at(rng) / 10 : 0.0);
      const AcGeVector3d& n = normals[i % 7 == 0 ? 2 : i % 5 == 0 ? 1 : 0];
      AcDbEntity* e = nullptr;
      switch (i % 3) {
        case 0:
          e = new AcDbCircle(c, n, size(rng));
          break;
        case 1:
          e = new AcDbArc(c, n, size(rng), turn(rng), turn(rng));
          break;
        default: {
          auto* pl = new AcDbPolyline();
          for (unsigned k = 0; k < static_cast<unsigned>(2 + i % 4); ++k)
            pl->addVertexAt(k, AcGePoint2d(c.x + at(rng) / 5, c.y + at(rng) / 5), k % 2 ? bulge(rng) : 0.0);
          pl->setClosed(i % 2 == 0);
          pl->setElevation(c.z);
          if (i % 5 == 0) pl->setNormal(n);
          e = pl;
        }
      }
      ms->appendAcDbEntity(e);
      e->close();
    }
    if (order == 1) frame();
    for (AcDbObjectId id : ms->tvxEntities()) {
      AcDbEntity* e = nullptr;
      ASSERT_EQ(acdbOpenObject(e, id, AcDb::kForRead), Acad::eOk);
      AcDbExtents one;
      if (e->getGeomExtents(one) == Acad::eOk) expected.addExt(one);
      e->close();
    }
    ms->close();
    ASSERT_EQ(d->updateExt(), Acad::eOk);
    const AcGePoint3d got[2] = {d->extmin(), d->extmax()}, want[2] = {expected.minPoint(), expected.maxPoint()};
    EXPECT_EQ(std::memcmp(got, want, sizeof got), 0)
        << "order " << order << ": " << got[0].x << " " << got[0].y << " " << got[0].z << " / " << want[0].x << " "
        << want[0].y << " " << want[0].z;
    delete d;
  }
}

// Normal, thickness and line-type scale are kept apart from the entity while they are the plain
// ones: set, copied, assigned back to plain, saved and read again, each reads back as it was set.
TEST_F(DbTest, ExtrusionAndLinetypeScaleReadBackAsSet) {
  const AcGeVector3d down(0, 0, -1), tilted(0, 0.6, 0.8);
  std::vector<AcDbEntity*> made;
  auto check = [&](auto* e, const AcGeVector3d& normal, const char* name) {
    using E = std::remove_pointer_t<decltype(e)>;
    EXPECT_TRUE(e->normal() == AcGeVector3d::kZAxis) << name;
    EXPECT_EQ(e->thickness(), 0.0) << name;
    EXPECT_EQ(e->linetypeScale(), 1.0) << name;
    ASSERT_EQ(e->setNormal(normal), Acad::eOk) << name;
    ASSERT_EQ(e->setThickness(2.5), Acad::eOk) << name;
    ASSERT_EQ(e->setLinetypeScale(3), Acad::eOk) << name;
    std::unique_ptr<E> copy(static_cast<E*>(e->tvxCopy()));
    EXPECT_TRUE(copy->normal().isEqualTo(normal)) << name;
    EXPECT_EQ(copy->thickness(), 2.5) << name;
    EXPECT_EQ(copy->linetypeScale(), 3.0) << name;
    E plain;
    copy->tvxAssign(plain);
    EXPECT_TRUE(copy->normal() == AcGeVector3d::kZAxis) << name;
    EXPECT_EQ(copy->thickness(), 0.0) << name;
    EXPECT_EQ(copy->linetypeScale(), 1.0) << name;
    // A thickness of -0 is not the plain one.
    copy->setThickness(-0.0);
    EXPECT_TRUE(std::signbit(copy->thickness())) << name;
    made.push_back(e);
  };
  check(new AcDbLine(AcGePoint3d(1, 2, 0), AcGePoint3d(4, 6, 0)), down, "line");
  check(new AcDbCircle(AcGePoint3d(1, 2, 0), AcGeVector3d::kZAxis, 3), tilted, "circle");
  check(new AcDbArc(AcGePoint3d(1, 2, 0), 3, 0.5, 2), down, "arc");
  check(new AcDbText(AcGePoint3d(1, 2, 0), L"T1", AcDbObjectId::kNull, 2.5), tilted, "text");
  for (AcDbEntity* e : made) add(e);

  AcDbDatabase again(false, true);
  std::wstring err;
  ASSERT_EQ(tvxReadDxf(&again, tvxWriteDxf(db), err), Acad::eOk) << std::string(err.begin(), err.end());
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, again.modelSpaceId(), AcDb::kForRead), Acad::eOk);
  AcDbBlockTableRecordIterator* it = nullptr;
  ms->newIterator(it);
  std::vector<std::tuple<double, double, AcGeVector3d>> read;
  for (; !it->done(); it->step()) {
    AcDbEntity* e = nullptr;
    ASSERT_EQ(it->getEntity(e, AcDb::kForRead), Acad::eOk);
    if (auto* l = AcDbLine::cast(e)) read.emplace_back(l->thickness(), l->linetypeScale(), l->normal());
    if (auto* c = AcDbCircle::cast(e)) read.emplace_back(c->thickness(), c->linetypeScale(), c->normal());
    if (auto* a = AcDbArc::cast(e)) read.emplace_back(a->thickness(), a->linetypeScale(), a->normal());
    if (auto* t = AcDbText::cast(e)) read.emplace_back(t->thickness(), t->linetypeScale(), t->normal());
    e->close();
  }
  delete it;
  ms->close();
  ASSERT_EQ(read.size(), 4u);
  const AcGeVector3d normals[] = {down, tilted, down, tilted};
  for (size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(std::get<0>(read[i]), 2.5) << i;
    EXPECT_EQ(std::get<1>(read[i]), 3.0) << i;
    EXPECT_TRUE(std::get<2>(read[i]).isEqualTo(normals[i])) << i;
  }
}
