// The target of a datum or tolerance symbol analysed at the pick point: kinds and key points by
// object (a polyline's line and arc segments, dimensions at the top level and inside a block
// reference), refused objects as point targets, the arrow point with its extension line or arc, and
// the leader's start along a radius or diameter dimension line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "symbol_target.h"
#include "weld_fixture.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Each drawing test builds its objects through Add, which leaves them closed, and then hands only
// their ids to the selection under test.
class SymbolTarget : public WeldDrawingTest {
 protected:
  // Takes over a newly allocated entity and returns its id. A null space means model space. The
  // entity is closed on return, so callers keep the id, not the pointer.
  AcDbObjectId Add(AcDbEntity* e, AcDbObjectId space = AcDbObjectId()) {
    e->setDatabaseDefaults(db_);
    AcDbBlockTableRecord* owner = nullptr;
    EXPECT_EQ(acdbOpenObject(owner, space.isNull() ? db_->modelSpaceId() : space, AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    EXPECT_EQ(owner->appendAcDbEntity(id, e), Acad::eOk);
    owner->close();
    // The dimension's block can only be rebuilt once the dimension is in the database, and while
    // it is still open.
    if (auto* d = AcDbDimension::cast(e)) d->recomputeDimBlock();
    e->close();
    return id;
  }
};

TEST_F(SymbolTarget, KindsAndKeyPoints) {
  auto* pline = new AcDbPolyline();
  pline->addVertexAt(0, AcGePoint2d(0, 0));
  // A bulge is the tangent of a quarter of the included angle, negative for clockwise: -1 gives
  // 180°. The arc from (20,0) to (40,0) therefore has centre (30,0), radius 10 and its top at
  // (30,10), the pick point used below.
  pline->addVertexAt(1, AcGePoint2d(20, 0), -1.0);  // a clockwise half circle above
  pline->addVertexAt(2, AcGePoint2d(40, 0));
  AcDbObjectId pl = Add(pline);
  // The measured points lie at y = 50 and the dimension line at y = 70. The first extension line
  // runs from 50 + 0.625 to 70 + 1.25, hence 50.625 and 71.25 below.
  AcDbObjectId rotated =
      Add(new AcDbRotatedDimension(0, AcGePoint3d(0, 50, 0), AcGePoint3d(40, 50, 0), AcGePoint3d(20, 70, 0)));
  struct Case {
    const char* name;
    AcDbObjectId id;
    AcGePoint3d at;
    int kind;
    std::string first, second;
  } cases[] = {
      {"the polyline's line segment", pl, AcGePoint3d(5, 0, 0), CBaseSel::kStraight, "0,0", "20,0"},
      // A clockwise arc segment gives its points swapped: first to second runs counter-clockwise.
      {"the polyline's arc segment", pl, AcGePoint3d(30, 10, 0), CBaseSel::kArc, "40,0", "20,0"},
      {"the first extension line of a rotated dimension", rotated, AcGePoint3d(0, 60, 0), CBaseSel::kStraight,
       "0,50.625", "0,71.25"},
      {"nothing at the point", AcDbObjectId(), AcGePoint3d(500, 500, 0), CBaseSel::kPoint, "0,0", "0,0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh selection per case, so key points left by an earlier case cannot satisfy a later
    // one.
    CBaseSel target;
    // The null id must succeed too: an empty place is a valid point target, not a failure.
    ASSERT_TRUE(target.SelectTarget(c.id, c.at));
    EXPECT_EQ(target.GetKind(), c.kind);
    EXPECT_EQ(P(target.m_ptFirst), c.first);
    EXPECT_EQ(P(target.m_ptSecond), c.second);
    if (c.kind == CBaseSel::kPoint) EXPECT_STREQ(target.ScaleText(), L"DwgScale");
  }
  // The arc segment's centre and angles.
  CBaseSel arc;
  ASSERT_TRUE(arc.SelectTarget(pl, AcGePoint3d(30, 10, 0)));
  EXPECT_EQ(P(arc.m_ptCenter), "30,0");
  // Seen from (30,0), the first point (40,0) is at angle 0 and the second (20,0) at π, which
  // agrees with the swapped order.
  EXPECT_NEAR(arc.m_dStartAngle, 0, 1e-9);
  EXPECT_NEAR(arc.m_dEndAngle, kPi, 1e-9);
}

// The reference doubles the block and moves it by (100,100), so the second extension line stands
// at x = 50 * 2 + 100 = 200. It runs from 0.625 * 2 + 100 = 101.25 to (20 + 1.25) * 2 + 100 =
// 142.5.
TEST_F(SymbolTarget, ADimensionInsideABlockReference) {
  AcDbBlockTable* table = nullptr;
  ASSERT_EQ(db_->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
  auto* block = new AcDbBlockTableRecord();
  block->setName(L"DIMS");
  AcDbObjectId blockId;
  ASSERT_EQ(table->add(blockId, block), Acad::eOk);
  table->close();
  // The new record has to be closed before Add opens it for write.
  block->close();
  Add(new AcDbRotatedDimension(0, AcGePoint3d(0, 0, 0), AcGePoint3d(50, 0, 0), AcGePoint3d(25, 20, 0)), blockId);
  auto* ref = new AcDbBlockReference(AcGePoint3d(100, 100, 0), blockId);
  ref->setScaleFactors(AcGeScale3d(2, 2, 2));
  AcDbObjectId refId = Add(ref);
  CBaseSelDatum target;
  ASSERT_TRUE(target.SelectTarget(refId, AcGePoint3d(200, 120, 0)));
  EXPECT_EQ(target.GetKind(), CBaseSel::kStraight);
  EXPECT_EQ(target.m_idContainer, refId);
  EXPECT_EQ(P(target.m_ptFirst), "200,101.25");
  EXPECT_EQ(P(target.m_ptSecond), "200,142.5");
  // The dimension's own DIMEXO and DIMEXE, the datum arrow's height beyond.
  EXPECT_DOUBLE_EQ(target.m_dExtOffset, 0.625);
  // Both distances stay in the dimension's own units; the reference's scale of 2 enters the key
  // points only.
  EXPECT_DOUBLE_EQ(target.m_dExtBeyond, 1.25 + 2.5 / std::sqrt(3.0));
  AcDbEntity* extension = nullptr;
  // The cursor (220,150) is projected onto x = 200. That lies past the line's end at 142.5, so an
  // extension is made, starting 0.625 further on at 143.125.
  AcGePoint3d arrow = target.GetAttachPoint(AcGePoint3d(220, 150, 0), &extension);
  EXPECT_EQ(P(arrow), "200,150");
  ASSERT_NE(extension, nullptr);
  EXPECT_EQ(Describe(extension), "LINE 200,143.125 200," + Num(150 + 1.25 + 2.5 / std::sqrt(3.0)));
  // The extension is in no database, so the caller must delete it.
  delete extension;
  // A non-uniform reference refuses a circle inside it: a point target.
  AcDbBlockTable* t2 = nullptr;
  ASSERT_EQ(db_->getBlockTable(t2, AcDb::kForWrite), Acad::eOk);
  auto* round = new AcDbBlockTableRecord();
  round->setName(L"ROUND");
  AcDbObjectId roundId;
  ASSERT_EQ(t2->add(roundId, round), Acad::eOk);
  t2->close();
  round->close();
  Add(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 10), roundId);
  auto* squashed = new AcDbBlockReference(AcGePoint3d(300, 0, 0), roundId);
  // The circle becomes an ellipse with half axes 20 and 10. The pick at (320,0) lies on it, so the
  // point target comes from the refusal and not from a miss.
  squashed->setScaleFactors(AcGeScale3d(2, 1, 1));
  AcDbObjectId squashedId = Add(squashed);
  CBaseSel refused;
  ASSERT_TRUE(refused.SelectTarget(squashedId, AcGePoint3d(320, 0, 0)));
  EXPECT_EQ(refused.GetKind(), CBaseSel::kPoint);
}

// The leader starts at the chord point, for a diameter the one nearer the cursor, and runs to the
// cursor's foot on the dimension line. With chord (0,10) and cursor (20,30) the foot is (0,30);
// off X the tolerance adds the cursor as a third point unless it is already the foot. A foot on
// the chord point itself leaves no length, and the call fails.
TEST_F(SymbolTarget, LeaderStartAlongRadiusAndDiameterLines) {
  struct Case {
    const char* name;
    bool diameter;
    AcGePoint3d chord, far, cursor;
    std::string datum, tolerance;  // "" fails
  } cases[] = {
      {"radius along X", false, {10, 0, 0}, {}, {30, 10, 0}, "10,0 30,0", "10,0 30,0"},
      {"radius along X, the cursor at the chord point", false, {10, 0, 0}, {}, {10, 5, 0}, "", ""},
      {"radius off X", false, {0, 10, 0}, {}, {20, 30, 0}, "0,10 0,30", "0,10 0,30 20,30"},
      {"radius off X, the cursor on the line", false, {0, 10, 0}, {}, {0, 30, 0}, "0,10 0,30", "0,10 0,30"},
      {"diameter along X, far side", true, {10, 0, 0}, {-10, 0, 0}, {-30, 5, 0}, "-10,0 -30,0", "-10,0 -30,0"},
      {"diameter off X, nearer the far point", true, {0, 10, 0}, {0, -10, 0}, {5, -30, 0}, "0,-10 0,-30",
       "0,-10 0,-30 5,-30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CBaseSelDatum datum;
    // The fields are filled by hand in place of SelectTarget, so no dimension is needed in the
    // drawing.
    datum.m_nKind = c.diameter ? CBaseSel::kDiametric : CBaseSel::kRadial;
    datum.m_ptChord = c.chord;
    datum.m_ptFarChord = c.far;
    datum.m_ptCenter = c.diameter ? c.chord + (c.far - c.chord) * 0.5 : AcGePoint3d::kOrigin;
    AcGePoint3dArray d, t;
    std::string gotDatum, gotTol;
    if (datum.GetDimLinePoints(c.cursor, d))
      for (int i = 0; i < d.length(); ++i) gotDatum += (i ? " " : "") + P(d[i]);
    // The base reference must reach CBaseSel's own version. If the method were virtual, both calls
    // would give the same points and the off-X cases could not differ.
    if (static_cast<CBaseSel&>(datum).GetDimLinePoints(c.cursor, t))
      for (int i = 0; i < t.length(); ++i) gotTol += (i ? " " : "") + P(t[i]);
    EXPECT_EQ(gotDatum, c.datum);
    EXPECT_EQ(gotTol, c.tolerance);
  }
}

}  // namespace

namespace {

TEST(SymbolTargetState, ANewSelectionHoldsNoTarget) {
  CBaseSel sel;
  EXPECT_TRUE(sel.m_idPicked.isNull());
  EXPECT_TRUE(sel.m_idContainer.isNull());
  // kNone means nothing has been selected yet, unlike kPoint, which a selection at an empty place
  // gives.
  EXPECT_EQ(sel.GetKind(), CBaseSel::kNone);
  EXPECT_FALSE(sel.HasTarget());
  // Identity, so that applying the transform before any nested pick changes nothing.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(sel.m_nestedXform[r][c], r == c ? 1.0 : 0.0);
  for (const AcGePoint3d& p : {sel.m_ptPick, sel.m_ptFirst, sel.m_ptSecond, sel.m_ptCenter, sel.m_ptChord,
                               sel.m_ptFarChord})
    EXPECT_EQ(p, AcGePoint3d::kOrigin);
  EXPECT_EQ(sel.m_dStartAngle + sel.m_dEndAngle + sel.m_dRadius + sel.m_dDiameter, 0.0);
  EXPECT_EQ(sel.m_dExtOffset, 1.0);
  EXPECT_EQ(sel.m_dExtBeyond, 1.0);
  // The whole buffer is checked, not just a leading terminator.
  EXPECT_TRUE(std::all_of(std::begin(sel.m_szScale), std::end(sel.m_szScale), [](TCHAR c) { return c == 0; }));
}

}  // namespace
