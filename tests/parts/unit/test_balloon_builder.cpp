// The balloon builder: circle or oblong by the text model, centres by side and leader direction,
// the "*D" block with its definitions, the committed records and the rebuild of existing balloons.
// Text model: a half-width character advances half the height, so "1" at height 2.5 is 1.25 wide.
#include <cmath>

#include "balloon_builder.h"
#include "balloon_outline.h"
#include "balloon_xdata.h"
#include "records_fixture.h"

namespace partstest {
namespace {

using Strings = std::vector<std::wstring>;

class BuilderUnit : public RecordsUnit {
 protected:
  void SetUp() override {
    RecordsUnit::SetUp();
    Db()->setDimscale(1.0);
  }

  static void Fill(CBalloonBuilder& b, bool textOnly = false, double diameter = 10) {
    AcCmColor colour;
    colour.setColorIndex(1);
    b.SetOutline(diameter, colour, AcDbObjectId::kNull, AcDbObjectId::kNull, AcDb::kLnWtByLwDefault, textOnly);
    b.SetText(2.5, AcDbObjectId::kNull, colour, AcDbObjectId::kNull, AcDb::kLnWtByBlock);
  }

  static AcGePoint3dArray Points(std::vector<AcGePoint3d> pts) {
    AcGePoint3dArray out;
    for (auto& p : pts) out.append(p);
    return out;
  }

  // Class names and, for attribute definitions, "tag=text(c)" with c for constant.
  static Strings BlockContents(AcDbObjectId balloon) {
    Strings out;
    AcDbObjectId block;
    AcGeMatrix3d xform;
    Tvx_GetBlockTransform(block, balloon, xform);
    AcDbBlockTableRecord* record = nullptr;
    if (acdbOpenObject(record, block, AcDb::kForRead) != Acad::eOk) return out;
    out.push_back(record->getName());
    for (AcDbObjectId id : record->tvxEntities()) {
      AcDbEntity* e = nullptr;
      if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
      if (auto* def = AcDbAttributeDefinition::cast(e))
        out.push_back(std::wstring(def->tagConst()) + L"=" + def->textStringConst() + (def->isConstant() ? L"(c)" : L""));
      else
        out.push_back(e->isA()->name());
      e->close();
    }
    record->close();
    return out;
  }

  static int CountInModelSpace(AcRxClass* cls) {
    AcDbBlockTableRecord* ms = nullptr;
    if (acdbOpenObject(ms, Db()->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return -1;
    int n = 0;
    for (AcDbObjectId id : ms->tvxEntities()) {
      AcDbEntity* e = nullptr;
      if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
      if (e->isKindOf(cls)) ++n;
      e->close();
    }
    ms->close();
    return n;
  }
};

TEST_F(BuilderUnit, CircleOrOblongByTheTextBoxDiagonal) {
  struct Case {
    const wchar_t* text;
    double extra;
  } cases[] = {
      {L"1", 0},
      {L"A-12B", 0},                                                   // diagonal 6.73 < 7.5
      {L"A-1234B", std::sqrt(8.75 * 8.75 + 2.5 * 2.5) - 7.5},          // 7 half-width characters
      {L"ABCDEFGHIJ", std::sqrt(12.5 * 12.5 + 2.5 * 2.5) - 7.5},
  };
  for (const Case& c : cases) {
    CBalloonBuilder b;
    Fill(b);
    ASSERT_TRUE(b.BuildAt(AcGePoint3d(100, 50, 0), c.text, 1));
    EXPECT_NEAR(b.ExtraLength(), c.extra, 1e-9) << c.text;
    // Side 1 without leader: the oblong grows to the right of the balloon point.
    EXPECT_NEAR(b.LeftCentre().x, 100, 1e-9);
    EXPECT_NEAR(b.RightCentre().x, 100 + c.extra, 1e-9);
  }
  // At DIMSCALE 2 everything is twice as large, the extra length too.
  Db()->setDimscale(2.0);
  CBalloonBuilder b;
  Fill(b);
  ASSERT_TRUE(b.BuildAt(AcGePoint3d(0, 0, 0), L"A-1234B", 0));
  EXPECT_NEAR(b.ExtraLength(), 2 * (std::sqrt(8.75 * 8.75 + 2.5 * 2.5) - 7.5), 1e-9);
  EXPECT_NEAR(b.RightCentre().x, 0, 1e-9);
  EXPECT_LT(b.LeftCentre().x, 0);
}

TEST_F(BuilderUnit, LeaderFromTheRightGrowsTheOblongToTheLeftAndEndsOnTheRightEnd) {
  CBalloonBuilder b;
  Fill(b);
  ASSERT_TRUE(b.BuildWithLeader(Points({{50, 0, 0}, {0, 0, 0}}), L"A-1234B", 1));
  EXPECT_FALSE(b.LeaderAtLeft());
  EXPECT_NEAR(b.RightCentre().x, 0, 1e-9);
  EXPECT_LT(b.LeftCentre().x, 0);
  ASSERT_TRUE(b.Commit());
  AcGePoint3dArray v;
  ASSERT_TRUE(Tvx_GetLeaderVertices(b.LeaderId(), v));
  ASSERT_EQ(v.length(), 2);
  EXPECT_NEAR(v[1].x, 5, 1e-9);  // right end's arc, radius 5 around the balloon point
  EXPECT_NEAR(v[1].y, 0, 1e-9);

  // From the left the oblong grows to the right and the leader ends on the left end.
  CBalloonBuilder c;
  Fill(c);
  ASSERT_TRUE(c.BuildWithLeader(Points({{-50, 10, 0}, {0, 10, 0}}), L"A-1234B", 1));
  EXPECT_TRUE(c.LeaderAtLeft());
  EXPECT_NEAR(c.LeftCentre().x, 0, 1e-9);
  EXPECT_GT(c.RightCentre().x, 0);
}

TEST_F(BuilderUnit, LeaderInsideTheBalloonGivesNoLeader) {
  CBalloonBuilder b;
  Fill(b);
  ASSERT_TRUE(b.BuildWithLeader(Points({{1, 1, 0}, {-2, 0, 0}, {0, 0, 0}}), L"1", 1));
  EXPECT_FALSE(b.HasLeader());
  EXPECT_FALSE(b.BuildWithLeader(Points({{0, 0, 0}}), L"1", 1));
}

TEST_F(BuilderUnit, CommittedBalloonOfAPartWithItsRecords) {
  AcDbObjectId part = Insert(MakeBlock(L"PARTS", {L"BALLOONNO"}), -40);
  CBalloonXDataCtrl().SetPartsInfoXData(part);
  CBalloonBuilder b;
  Fill(b);
  b.SetPart(part);
  ASSERT_TRUE(b.BuildWithLeader(Points({{-40, 0, 0}, {0, 0, 0}}), L"3", 1));
  ASSERT_TRUE(b.Commit());
  AcDbObjectId balloon = b.BalloonId(), leader = b.LeaderId();
  Strings contents = BlockContents(balloon);
  ASSERT_FALSE(contents.empty());
  EXPECT_EQ(contents[0].substr(0, 2), L"*D");
  EXPECT_EQ(Strings(contents.begin() + 1, contents.end()),
            (Strings{L"AcDbCircle", L"BALLOONTEXT=3(c)", L"PRE_BALLOONTEXT=3(c)", L"BALLOON_TYPE=1(c)"}));
  EXPECT_TRUE(AttributeTags(balloon).empty());
  EXPECT_EQ(Xdata(balloon, L"TVX_BALLOON"),
            (Strings{L"1001:TVX_BALLOON", L"1000:VERNUM", L"1000:1.1.0", L"1000:MYHANDLE", L"1005:" + H(balloon),
                     L"1000:PARTSINF", L"1005:" + H(part)}));
  EXPECT_EQ(Xdata(balloon, L"TVX_BALLOONARROWLIST"), List(L"TVX_BALLOONARROWLIST", {H(leader)}));
  EXPECT_EQ(Xdata(part, L"TVX_PARTSBALLOONLIST"), List(L"TVX_PARTSBALLOONLIST", {H(balloon)}));
  AcDbLeader* l = nullptr;
  ASSERT_EQ(acdbOpenObject(l, leader, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(l->annotationObjId(), balloon);
  l->close();
  // The reference sits at the centre at DIMSCALE with the block in paper units.
  AcDbBlockReference* ref = nullptr;
  ASSERT_EQ(acdbOpenObject(ref, balloon, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(ref->position(), AcGePoint3d(0, 0, 0));
  EXPECT_NEAR(ref->scaleFactors().sx, 1.0, 1e-12);
  ref->close();
}

// The committed leader shows, arrowhead and all, in the balloon's outline colour, as its preview
// draws it, whatever the drawing's current colour.
TEST_F(BuilderUnit, CommittedLeaderDrawsInTheOutlineColour) {
  CBalloonBuilder b;
  Fill(b);  // outline colour 1
  ASSERT_TRUE(b.BuildWithLeader(Points({{-40, 0, 0}, {-20, 10, 0}, {0, 0, 0}}), L"3", 1));
  ASSERT_TRUE(b.Commit());
  AcDbLeader* leader = nullptr;
  ASSERT_EQ(acdbOpenObject(leader, b.LeaderId(), AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(leader->colorIndex(), 256);  // the entity itself keeps the drawing's current colour
  AcArray<AcDbEntity*> pieces;
  EXPECT_EQ(leader->explode(pieces), Acad::eOk);
  leader->close();
  ASSERT_EQ(pieces.length(), 3);  // two lines and the arrowhead
  for (int i = 0; i < pieces.length(); ++i) {
    EXPECT_EQ(pieces[i]->colorIndex(), 1) << pieces[i]->isA()->name();
    delete pieces[i];
  }
}

TEST_F(BuilderUnit, TwoTextBalloonHasTheDividerAndTypeTwo) {
  Db()->setDimscale(2.0);
  CBalloonBuilder b;
  Fill(b, false, 15);
  ASSERT_TRUE(b.BuildTwoTextAt(AcGePoint3d(10, 10, 0), L"12", L"2", 1));
  ASSERT_TRUE(b.Commit());
  Strings contents = BlockContents(b.BalloonId());
  EXPECT_EQ(Strings(contents.begin() + 1, contents.end()),
            (Strings{L"AcDbCircle", L"AcDbLine", L"BALLOONTEXT=12", L"PRE_BALLOONTEXT=12(c)", L"BALLOONTEXT2=2",
                     L"PRE_BALLOONTEXT2=2(c)", L"BALLOON_TYPE=2(c)"}));
  EXPECT_EQ(AttributeTags(b.BalloonId()), (Strings{L"BALLOONTEXT", L"BALLOONTEXT2"}));
  // The divider runs through the centre, the radius to each side, in paper units in the block.
  AcDbObjectId block;
  AcGeMatrix3d xform;
  Tvx_GetBlockTransform(block, b.BalloonId(), xform);
  AcDbBlockTableRecord* record = nullptr;
  ASSERT_EQ(acdbOpenObject(record, block, AcDb::kForRead), Acad::eOk);
  AcDbLine* divider = nullptr;
  ASSERT_EQ(acdbOpenObject(divider, record->tvxEntities()[1], AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(divider->startPoint(), AcGePoint3d(-7.5, 0, 0));
  EXPECT_EQ(divider->endPoint(), AcGePoint3d(7.5, 0, 0));
  divider->close();
  record->close();
}

TEST_F(BuilderUnit, TextOnlyLeavesNoBlockAndNoRecords) {
  CBalloonBuilder b;
  Fill(b, true);
  ASSERT_TRUE(b.BuildWithLeader(Points({{-40, 0, 0}, {0, 0, 0}}), L"ABCDEFGHIJ", 1));
  EXPECT_EQ(b.ExtraLength(), 0);
  ASSERT_TRUE(b.Commit());
  EXPECT_TRUE(b.BalloonId().isNull());
  EXPECT_EQ(CountInModelSpace(AcDbBlockReference::desc()), 0);
  EXPECT_EQ(CountInModelSpace(AcDbText::desc()), 1);
  EXPECT_EQ(CountInModelSpace(AcDbLeader::desc()), 1);
  EXPECT_TRUE(Xdata(b.LeaderId(), L"TVX_BALLOONLEADER").empty());
}

TEST_F(BuilderUnit, RebuildKeepsTheLeaderSideAndRefitsTheLeader) {
  CBalloonBuilder b;
  Fill(b);
  ASSERT_TRUE(b.BuildWithLeader(Points({{50, 0, 0}, {0, 0, 0}}), L"1", 1));
  ASSERT_TRUE(b.Commit());
  AcDbObjectIdArray leaders;
  leaders.append(b.LeaderId());
  CBalloonBuilder r;
  ASSERT_TRUE(r.LoadFromBalloon(b.BalloonId()));
  ASSERT_TRUE(r.Rebuild(b.BalloonId(), AcDbObjectId::kNull, leaders, L"A-1234B", L"", false));
  ASSERT_TRUE(r.RefitLeaders(b.BalloonId(), leaders));
  AcGePoint3d p1, p2;
  double radius = 0;
  ASSERT_TRUE(Tvx_GetBalloonCentres(b.BalloonId(), p1, p2, radius));
  // A circle's two centres are one: the left centre stays and the oblong grows to the right.
  const double extra = std::sqrt(8.75 * 8.75 + 2.5 * 2.5) - 7.5;
  EXPECT_NEAR(p1.x, 0, 1e-9);
  EXPECT_NEAR(p2.x, extra, 1e-9);
  CString text;
  ASSERT_TRUE(Tvx_GetAttributeText(b.BalloonId(), L"BALLOONTEXT", text));
  EXPECT_EQ(text, L"A-1234B");
  AcGePoint3dArray v;
  ASSERT_TRUE(Tvx_GetLeaderVertices(b.LeaderId(), v));
  ASSERT_EQ(v.length(), 2);
  EXPECT_NEAR(v[1].x, extra + 5, 1e-9);

  // Rebuilt once more, the oblong's leader now attaches at the right centre, which stays.
  ASSERT_TRUE(r.Rebuild(b.BalloonId(), AcDbObjectId::kNull, leaders, L"ABCDEFGHIJ", L"", false));
  ASSERT_TRUE(Tvx_GetBalloonCentres(b.BalloonId(), p1, p2, radius));
  EXPECT_NEAR(p2.x, extra, 1e-9);
  EXPECT_NEAR(p1.x, extra - (std::sqrt(12.5 * 12.5 + 2.5 * 2.5) - 7.5), 1e-9);
}

}  // namespace
}  // namespace partstest
