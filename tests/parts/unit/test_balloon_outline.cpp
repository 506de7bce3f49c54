// Balloon outlines and leader trimming in the balloon's own frame.
#include <cmath>

#include "balloon_outline.h"
#include "records_fixture.h"

namespace partstest {
namespace {

class OutlineUnit : public RecordsUnit {
 protected:
  // A block of the given entities (in block coordinates) and a reference of it.
  AcDbObjectId BalloonOf(std::vector<AcDbEntity*> entities, const AcGePoint3d& at = AcGePoint3d::kOrigin,
                         double rotation = 0.0, double scale = 1.0) {
    AcDbBlockTable* table = nullptr;
    EXPECT_EQ(Db()->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
    auto* block = new AcDbBlockTableRecord();
    block->setName(L"*D");
    AcDbObjectId id;
    table->add(id, block);
    table->close();
    for (AcDbEntity* e : entities) {
      block->appendAcDbEntity(e);
      e->close();
    }
    block->close();
    auto* ref = new AcDbBlockReference(at, id);
    ref->setRotation(rotation);
    ref->setScaleFactors(AcGeScale3d(scale, scale, scale));
    return Add(ref);
  }

  // A slot with ends centred at (0,0) and (20,0) and lines at y = +4 and -4.
  AcDbObjectId Slot(const AcGePoint3d& at = AcGePoint3d::kOrigin, double rotation = 0.0) {
    return BalloonOf({new AcDbArc(AcGePoint3d(0, 0, 0), 4, M_PI / 2, 3 * M_PI / 2),
                      new AcDbArc(AcGePoint3d(20, 0, 0), 4, 3 * M_PI / 2, M_PI / 2),
                      new AcDbLine(AcGePoint3d(0, 4, 0), AcGePoint3d(20, 4, 0)),
                      new AcDbLine(AcGePoint3d(20, -4, 0), AcGePoint3d(0, -4, 0))},
                     at, rotation);
  }

  AcDbObjectId LeaderThrough(std::vector<AcGePoint3d> points) {
    auto* leader = new AcDbLeader();
    for (auto& p : points) leader->appendVertex(p);
    return Add(leader);
  }

  static bool IsErased(AcDbObjectId id) {
    AcDbObject* o = nullptr;
    if (acdbOpenObject(o, id, AcDb::kForRead, true) != Acad::eOk) return true;
    bool erased = o->isErased();
    o->close();
    return erased;
  }
};

TEST_F(OutlineUnit, ContainsInTheSlotAndOutsideTheEndCorners) {
  AcDbObjectId slot = Slot();
  CBalloonOutline outline;
  ASSERT_TRUE(Tvx_BuildBalloonOutline(slot, AcGePoint3d::kOrigin, 0.0, outline));
  EXPECT_EQ(outline.Composite, 1);
  EXPECT_NEAR(outline.LeftMost.x, -4, 1e-9);
  EXPECT_NEAR(outline.RightMost.x, 24, 1e-9);
  EXPECT_NEAR(outline.TopStart.y, 4, 1e-9);
  struct Case {
    AcGePoint3d p;
    bool inside;
  } cases[] = {
      {{10, 3.9, 0}, true},    // between the centres
      {{-3.9, 3.9, 0}, false}, // corner of the box left of the left end
      {{-2, 1, 0}, true},      // inside the left end
      {{23, 0, 0}, true},      // inside the right end
      {{23.9, 3.9, 0}, false}, // corner right of the right end
      {{10, 4.5, 0}, false},   // above
      {{-5, 0, 0}, false},     // left of everything
  };
  for (const Case& c : cases) EXPECT_EQ(outline.Contains(c.p), c.inside) << c.p.x << "," << c.p.y;
}

TEST_F(OutlineUnit, CircleBalloonCutsTheLeaderAtTheCircle) {
  AcDbObjectId balloon = BalloonOf({new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 5),
                                    new AcDbText(AcGePoint3d(0, 0, 0), L"12", AcDbObjectId::kNull, 2.5),
                                    new AcDbAttributeDefinition(AcGePoint3d(0, 0, 0), L"1", L"BALLOONTEXT",
                                                                L"BALLOONTEXT")},
                                   AcGePoint3d(10, 10, 0));
  CBalloonOutline outline;
  ASSERT_TRUE(Tvx_BuildBalloonOutline(balloon, AcGePoint3d(10, 10, 0), 0.0, outline));
  EXPECT_EQ(outline.Composite, 0);
  ASSERT_NE(outline.Circle, nullptr);
  AcDbObjectId leader = LeaderThrough({{0, 0, 0}, {10, 10, 0}});
  AcGePoint3dArray vertices, clipped;
  ASSERT_TRUE(Tvx_GetLeaderVertices(leader, vertices));
  Tvx_ClipLeaderToOutline(AcGePoint3d(10, 10, 0), 0.0, vertices, outline, clipped);
  ASSERT_EQ(clipped.length(), 2);
  EXPECT_NEAR(clipped[1].distanceTo(AcGePoint3d(10, 10, 0)), 5, 1e-9);
  EXPECT_NEAR(clipped[1].x, clipped[1].y, 1e-9);
  ASSERT_TRUE(Tvx_SetLeaderVertices(leader, clipped));
  AcGePoint3dArray written;
  Tvx_GetLeaderVertices(leader, written);
  ASSERT_EQ(written.length(), 2);
  EXPECT_NEAR(written[1].x, 10 - 5 / std::sqrt(2.0), 1e-9);

  // Vertices inside the balloon are dropped; a single vertex left erases the leader.
  AcDbObjectId inner = LeaderThrough({{0, 0, 0}, {11, 11, 0}, {9, 10, 0}, {10, 10, 0}});
  vertices.setLogicalLength(0);
  Tvx_GetLeaderVertices(inner, vertices);
  Tvx_ClipLeaderToOutline(AcGePoint3d(10, 10, 0), 0.0, vertices, outline, clipped);
  ASSERT_EQ(clipped.length(), 2);
  EXPECT_NEAR(clipped[1].distanceTo(AcGePoint3d(10, 10, 0)), 5, 1e-9);
  AcDbObjectId single = LeaderThrough({{10, 10, 0}});
  vertices.setLogicalLength(0);
  Tvx_GetLeaderVertices(single, vertices);
  Tvx_ClipLeaderToOutline(AcGePoint3d(10, 10, 0), 0.0, vertices, outline, clipped);
  EXPECT_TRUE(clipped.isEmpty());
  ASSERT_TRUE(Tvx_SetLeaderVertices(single, clipped));
  EXPECT_TRUE(IsErased(single));
}

TEST_F(OutlineUnit, SlotCutsOnTheNearerEndOrTheTopLine) {
  AcDbObjectId slot = Slot();
  CBalloonOutline outline;
  ASSERT_TRUE(Tvx_BuildBalloonOutline(slot, AcGePoint3d::kOrigin, 0.0, outline));
  // The last outside vertex, the vertex inside, the expected end on the outline.
  struct Case {
    AcGePoint3d last, inside, expected;
  } cases[] = {
      // From above between the ends: the segment to the left centre misses the arc, cut on the top line.
      {{10, 9, 0}, {10, 0, 0}, {10 - 10 * 5.0 / 9.0, 4, 0}},
      {{-9, 0, 0}, {10, 0, 0}, {-4, 0, 0}},
      {{30, 0, 0}, {10, 0, 0}, {24, 0, 0}},
      {{10, -9, 0}, {10, 0, 0}, {10 - 10 * 5.0 / 9.0, -4, 0}},
  };
  for (const Case& c : cases) {
    AcGePoint3dArray v, clipped;
    v.append(c.last);
    v.append(c.inside);
    Tvx_ClipLeaderToOutline(AcGePoint3d::kOrigin, 0.0, v, outline, clipped);
    ASSERT_EQ(clipped.length(), 2);
    EXPECT_NEAR(clipped[1].distanceTo(c.expected), 0, 1e-9) << c.last.x << "," << c.last.y;
  }
}

TEST_F(OutlineUnit, RotatedSlotInItsOwnFrame) {
  // Rotated by 180 degrees about (50, 0): the ends lie at x = 50 and x = 30 in the drawing.
  AcDbObjectId slot = Slot(AcGePoint3d(50, 0, 0), M_PI);
  AcGePoint3d p1, p2;
  double radius = 0;
  ASSERT_TRUE(Tvx_GetBalloonCentres(slot, p1, p2, radius));
  EXPECT_NEAR(p1.x, 30, 1e-9);
  EXPECT_NEAR(p2.x, 50, 1e-9);
  EXPECT_NEAR(radius, 4, 1e-9);
  AcGeMatrix3d xform;
  AcGePoint3d left, origin, right;
  ASSERT_TRUE(Tvx_GetBalloonBlockGeometry(slot, xform, left, origin, right));
  EXPECT_NEAR(left.x, 0, 1e-9);
  EXPECT_NEAR(right.x, 20, 1e-9);

  // Base at the left centre in the drawing and the axis along the slot: a leader from the right
  // ends on the right end's arc.
  CBalloonOutline outline;
  ASSERT_TRUE(Tvx_BuildBalloonOutline(slot, p1, 0.0, outline));
  AcGePoint3dArray v, clipped;
  v.append(AcGePoint3d(70, 0, 0));
  v.append(AcGePoint3d(40, 0, 0));
  Tvx_ClipLeaderToOutline(p1, 0.0, v, outline, clipped);
  ASSERT_EQ(clipped.length(), 2);
  EXPECT_NEAR(clipped[1].x, 54, 1e-9);
}

TEST_F(OutlineUnit, EllipseOutlines) {
  AcDbObjectId full = BalloonOf({new AcDbEllipse(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis,
                                                 AcGeVector3d(6, 0, 0), 0.5)});
  CBalloonOutline outline;
  ASSERT_TRUE(Tvx_BuildBalloonOutline(full, AcGePoint3d::kOrigin, 0.0, outline));
  EXPECT_EQ(outline.Composite, 0);
  EXPECT_NEAR(outline.TopStart.y, 3, 1e-9);
  EXPECT_NEAR(outline.BottomStart.y, -3, 1e-9);
  EXPECT_NEAR(outline.LeftMost.x, -6, 1e-9);
  EXPECT_NEAR(outline.RightMost.x, 6, 1e-9);
  EXPECT_TRUE(outline.Contains(AcGePoint3d(-5, 0.5, 0)));
  EXPECT_FALSE(outline.Contains(AcGePoint3d(-5.5, 2.5, 0)));
}

TEST_F(OutlineUnit, AttributeTextsAndMeasuredText) {
  auto* constant = new AcDbAttributeDefinition(AcGePoint3d(0, 0, 0), L"7", L"BALLOONTEXT", L"BALLOONTEXT");
  constant->setConstant(true);
  AcDbObjectId balloon = BalloonOf({new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 5), constant});
  CString text;
  ASSERT_TRUE(Tvx_GetAttributeText(balloon, L"balloontext", text));
  EXPECT_EQ(text, L"7");
  EXPECT_FALSE(Tvx_GetAttributeText(balloon, L"BALLOONTEXT2", text));
  AcDbObjectId block;
  AcGeMatrix3d xform;
  Tvx_GetBlockTransform(block, balloon, xform);
  AcDbAttributeDefinition* def = nullptr;
  EXPECT_FALSE(Tvx_FindAttributeDefinition(block, L"BALLOONTEXT", def));  // only constant ones

  AcDbExtents plain, spaced, empty;
  Tvx_MeasureBalloonText(L"12", AcDbObjectId::kNull, 2.5, 1.0, plain);
  Tvx_MeasureBalloonText(L" 12 ", AcDbObjectId::kNull, 2.5, 1.0, spaced);
  Tvx_MeasureBalloonText(L"", AcDbObjectId::kNull, 2.5, 1.0, empty);
  EXPECT_NEAR(plain.maxPoint().x, 2.5, 1e-9);  // two half-width characters
  EXPECT_NEAR(plain.maxPoint().y, 2.5, 1e-9);
  EXPECT_NEAR(spaced.maxPoint().x, 5.0, 1e-9);
  EXPECT_EQ(empty.maxPoint(), AcGePoint3d::kOrigin);
}

}  // namespace
}  // namespace partstest
