// Chamfer annotation groups rescaled into a detail view: object scale on every member, the chamfer
// text recomputed while it agrees with the geometry, the group restyled, stale links repaired.
#include "selection_fixture.h"

namespace selectiontest {
namespace {

// Element colours tell the style kind: ordinary 3, not-to-scale 2, fake 1.
class ChamferGroupTest : public SelectionTest {
 protected:
  void SetUp() override {
    SelectionTest::SetUp();
    SetCmn(L"UseNotScaleDim", L"1");
    SetCmn(L"TvxLineType/Col004", L"3");
    SetCmn(L"TvxLineType/Col006", L"2");
    SetCmn(L"TvxLineType/Col007", L"1");
    SetShortVar(L"DIMDEC", 2);
    SetShortVar(L"DIMZIN", 0);
    tvx_transcript_clear();
  }
  // The detail command's run: members offered with the scale, then the geometry scaled about the
  // origin and the groups rescaled. The results of Add in order.
  static std::vector<bool> Detail(const std::vector<AcDbObjectId>& ids, const wchar_t* scale, double factor) {
    CChamferDimensionCtr groups;
    std::vector<bool> added;
    for (AcDbObjectId id : ids) added.push_back(groups.Add(id, scale));
    for (AcDbObjectId id : ids) Transform(id, AcGeMatrix3d::scaling(factor));
    groups.RescaleAll(1.0);
    EXPECT_TRUE(groups.m_groups.empty());
    return added;
  }
};

TEST_F(ChamferGroupTest, TextThatAgreesIsRewrittenAndTheGroupIsNotToScale) {
  struct Case {
    const wchar_t* contents;
    const wchar_t* expected;
    int colour;
  };
  const Case cases[] = {
      {L"C5", L"C5.00", 2},
      {L"2-C5 両側", L"2-C5.00 両側", 2},  // words around the chamfer part stay
      {L"C6", L"C6", 1},                   // edited text: kept, fake dimension
      {L"面取り", L"面取り", 1},           // no chamfer part at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(tvx_to_utf8(c.contents));
    Chamfer g = AddChamfer(c.contents);
    std::vector<bool> added = Detail({g.line, g.subLine, g.leader, g.text}, L"2/1", 2.0);
    EXPECT_EQ(added, (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(Contents(g.text), c.expected);
    EXPECT_EQ(ColorOf(g.leader), c.colour);
    for (AcDbObjectId id : {g.line, g.subLine, g.leader, g.text}) EXPECT_EQ(ObjectScale(id), L"2/1");
    EXPECT_EQ(ObjectScale(g.second), L"none");
  }
}

TEST_F(ChamferGroupTest, DrawingScaleGivesAnOrdinaryDimension) {
  Chamfer g = AddChamfer(L"C5");
  Detail({g.text, g.line}, L"DwgScale", 1.0);
  EXPECT_EQ(Contents(g.text), L"C5.00");
  EXPECT_EQ(ColorOf(g.leader), 3);
  EXPECT_EQ(ObjectScale(g.line), L"none");
}

TEST_F(ChamferGroupTest, WithoutTheChamferLineOnlyTheScaleRecordsAreWritten) {
  Chamfer g = AddChamfer(L"C5");
  int leaderColour = ColorOf(g.leader);
  Detail({g.leader, g.text}, L"1/2", 0.5);
  for (AcDbObjectId id : {g.line, g.subLine, g.leader, g.text}) EXPECT_EQ(ObjectScale(id), L"1/2");
  EXPECT_EQ(Contents(g.text), L"C5");
  EXPECT_EQ(ColorOf(g.leader), leaderColour);
}

TEST_F(ChamferGroupTest, StaleLinksAreRemovedAndTheObjectIsLeftToTheCaller) {
  // Each case damages one link of a fresh group and offers one object.
  struct Case {
    const char* name;
    void (*damage)(const Chamfer&);
    AcDbObjectId Chamfer::*offered;
    const wchar_t* app;  // the record that must be gone from the offered object, or null
    bool kept;           // the offered object's records stay
  };
  const Case cases[] = {
      {"copied member names its source", [](const Chamfer& g) { SetChild(g.text, g.leader, g.second); },
       &Chamfer::text, L"TVXLEADERCHILD", false},
      {"member's leader has no leader record", [](const Chamfer& g) { SetChild(g.text, g.subLine, g.text); },
       &Chamfer::text, L"TVXLEADERCHILD", false},
      {"leader names another object",
       [](const Chamfer& g) {
         SetXData(g.leader, L"TVXLEADER",
                  acutBuildList(1000, L"MYHANDLE", 1000, Handle(g.line).c_str(), 1000, L"LEADERTYPE", 1000,
                                L"CHMFER", RTNONE));
       },
       &Chamfer::leader, L"TVXLEADER", false},
      {"chamfer data incomplete",
       [](const Chamfer& g) {
         SetXData(g.leader, L"TVXLEADER",
                  acutBuildList(1000, L"MYHANDLE", 1000, Handle(g.leader).c_str(), 1000, L"LEADERTYPE", 1000,
                                L"CHMFER", 1000, L"FIRSTTEXT", 1000, Handle(g.text).c_str(), RTNONE));
       },
       &Chamfer::text, L"TVXLEADERCHILD", false},
      {"another kind of leader group",
       [](const Chamfer& g) {
         SetXData(g.leader, L"TVXLEADER",
                  acutBuildList(1000, L"MYHANDLE", 1000, Handle(g.leader).c_str(), 1000, L"LEADERTYPE", 1000,
                                L"chmfer", RTNONE));
       },
       &Chamfer::text, nullptr, true},
      {"second text has no slot", [](const Chamfer&) {}, &Chamfer::second, nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Chamfer g = AddChamfer(L"C5");
    c.damage(g);
    AcDbObjectId offered = g.*c.offered;
    CChamferDimensionCtr groups;
    EXPECT_FALSE(groups.Add(offered, L"2/1"));
    EXPECT_TRUE(groups.m_groups.empty());
    if (c.app) {
      EXPECT_FALSE(HasXData(offered, c.app));
    }
    if (c.kept) {
      EXPECT_TRUE(HasXData(offered, L"TVXLEADERCHILD"));
      EXPECT_TRUE(HasXData(g.leader, L"TVXLEADER"));
    }
  }
  EXPECT_EQ(TakeTranscript(), L"");
}

TEST_F(ChamferGroupTest, ObjectsOutsideAnyGroupAreRefused) {
  AcDbObjectId plain = AddLine(0, 0, 1, 1);
  AcDbObjectId circle = Add(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 3));
  Chamfer g = AddChamfer(L"C5");
  SetXData(circle, L"TVXLEADERCHILD",
           acutBuildList(1000, L"LEADER", 1000, Handle(g.leader).c_str(), 1000, L"MYHANDLE", 1000,
                         Handle(circle).c_str(), RTNONE));
  CChamferDimensionCtr groups;
  EXPECT_FALSE(groups.Add(plain, L"2/1"));
  EXPECT_FALSE(groups.Add(circle, L"2/1")) << "only texts, lines and leaders are members";
  EXPECT_TRUE(HasXData(circle, L"TVXLEADERCHILD"));
}

// An appended object passed along is only opened to start a group when it could start one; the
// answer agrees with opening it.
TEST_F(ChamferGroupTest, OnlyAMemberWithTheGroupsDataCanStartOne) {
  Chamfer g = AddChamfer(L"C5");
  AcDbObjectId circle = Add(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 3));
  SetXData(circle, L"TVXLEADERCHILD", acutBuildList(1000, L"LEADER", 1000, Handle(g.leader).c_str(), RTNONE));
  const struct {
    AcDbObjectId id;
    bool starts;
  } cases[] = {{g.leader, true}, {g.text, true}, {g.line, true}, {AddLine(0, 0, 1, 1), false}, {circle, false}};
  for (const auto& c : cases) {
    AcDbObject* object = nullptr;
    ASSERT_EQ(acdbOpenObject(object, c.id, AcDb::kForRead), Acad::eOk);
    EXPECT_EQ(CChamferGroup::CanStartFrom(object), c.starts);
    object->close();
    CChamferGroup probe;
    EXPECT_EQ(probe.Load(c.id), c.starts);
  }
}

TEST(ChamferGroupMembers, EachMemberIsMetOnce) {
  CChamferGroup group;
  AcDbObjectId ids[4];
  // Ids need stubs; a database gives them.
  tvx_app_start();
  ASSERT_NE(tvx_doc_new(), nullptr);
  AcDbDatabase* db = acDocManager->curDocument()->database();
  for (auto& id : ids) {
    AcDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    auto* line = new AcDbLine;
    ms->appendAcDbEntity(id, line);
    line->close();
    ms->close();
  }
  group.m_idLine = ids[0];
  group.m_idSubLine = ids[1];
  group.m_idLeader = ids[2];
  group.m_idText = ids[3];
  for (AcDbObjectId id : ids) EXPECT_TRUE(group.MarkMember(id));
  for (AcDbObjectId id : ids) EXPECT_FALSE(group.MarkMember(id));
  EXPECT_FALSE(group.MarkMember(AcDbObjectId()));
  EXPECT_EQ(group.m_idTextMet, ids[3]);
  tvx_app_quit();
}

}  // namespace
}  // namespace selectiontest
