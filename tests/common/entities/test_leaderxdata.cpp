// The leader annotation record: its stored layout, reading by key, the leader frame, writing an
// annotation and the chamfer-note text test.
#include "entities_fixture.h"
#include "tvx_leaderxdata.h"
#include "tvx_xdata.h"

namespace entitiestest {
namespace {

// Copies the list into pairs of type and text, so the list can be released before the checks run.
// Points keep x and y but drop z, and types without a branch here give an empty text.
std::vector<std::pair<int, std::wstring>> Items(const resbuf* rb) {
  std::vector<std::pair<int, std::wstring>> out;
  for (; rb; rb = rb->rbnext) {
    std::wstring v;
    if (rb->restype == 1000 || rb->restype == 1001 || rb->restype == 1005)
      v = rb->resval.rstring;
    else if (rb->restype == 1010)
      v = std::to_wstring(rb->resval.rpoint[0]) + L"," + std::to_wstring(rb->resval.rpoint[1]);
    out.emplace_back(rb->restype, v);
  }
  return out;
}

class LeaderXdata : public EntitiesTest {
 protected:
  // Vertices are appended in the order given. That order matters, because the frame and the vertex
  // numbers are counted from the first one.
  static AcDbObjectId AddLeader(std::initializer_list<AcGePoint3d> points) {
    auto* leader = new AcDbLeader();
    for (const AcGePoint3d& p : points) leader->appendVertex(p);
    return Add(leader);
  }
  static AcDbObjectId AddText(const wchar_t* contents, AcGePoint3d at) {
    auto* text = new AcDbMText();
    text->setContents(contents);
    text->setLocation(at);
    text->setAttachment(AcDbMText::kBottomLeft);
    return Add(text);
  }
};

// A full record is one application name followed by 17 key/value pairs, so 1 + 2 * 17 = 35 items.
// Pair i has its key at 1 + 2i and its value at 2 + 2i; LEADERTYPE, with i = 16, has its value at
// item 34.
TEST_F(LeaderXdata, ParentRecordHoldsSeventeenPairsInTableOrder) {
  TvxLeaderRecord r;
  r.myHandle = L"2A";
  r.firstText = L"2B";
  r.leaderType = L"LEADER_PARA";
  r.points[kLdrChmStartPoint][0] = 5;
  resbuf* list = Leader_BuildParentXdata(r);
  auto items = Items(list);
  acutRelRb(list);
  // This has to be an ASSERT, since the checks below index up to item 34.
  ASSERT_EQ(items.size(), 35u);
  EXPECT_EQ(items[0], std::make_pair(1001, std::wstring(L"TVXLEADER")));
  const wchar_t* keys[] = {L"MYHANDLE",    L"FIRSTTEXT",   L"SECONDTEXT",  L"CHMFERLINE",  L"CHMFERSUBLINE",
                           L"BASEPOINT",   L"SECONDBASEPOINT", L"SECONDPOINT", L"BEFOREPOINT", L"LASTPOINT",
                           L"CHMSTTPOINT", L"CHMENDPOINT", L"TEXTPOINTLU", L"TEXTPOINTRU", L"TEXTPOINTLD",
                           L"TEXTPOINTRD", L"LEADERTYPE"};
  const int values[] = {1005, 1005, 1005, 1005, 1005, 1010, 1010, 1010, 1010, 1010, 1010, 1010, 1010, 1010, 1010,
                        1010, 1000};
  for (int i = 0; i < 17; ++i) {
    EXPECT_EQ(items[1 + 2 * i], std::make_pair(1000, std::wstring(keys[i]))) << i;
    EXPECT_EQ(items[2 + 2 * i].first, values[i]) << keys[i];
  }
  EXPECT_EQ(items[4].second, L"2B");
  EXPECT_EQ(items[6].second, L"0");  // no second text
  EXPECT_EQ(items[34].second, L"LEADER_PARA");

  // The copy re-linking's order: text corners before the chamfer points; read alike.
  list = Leader_BuildParentXdata(r, true);
  // Item 21 is the key of pair 10, which is CHMSTTPOINT in the default order. With the flag set
  // the four text corners take pairs 10 to 13, which moves CHMSTTPOINT to pair 14, item 1 + 2 * 14
  // = 29. Reading goes by key, so both orders give the same record.
  items = Items(list);
  EXPECT_EQ(items[21].second, L"TEXTPOINTLU");
  EXPECT_EQ(items[29].second, L"CHMSTTPOINT");
  TvxLeaderRecord back;
  Leader_ReadParentXdata(list, back);
  acutRelRb(list);
  EXPECT_EQ(back.myHandle, L"2A");
  EXPECT_EQ(back.firstText, L"2B");
  EXPECT_EQ(back.secondText, L"0");
  EXPECT_EQ(back.leaderType, L"LEADER_PARA");
  EXPECT_DOUBLE_EQ(back.points[kLdrChmStartPoint][0], 5.0);

  // The child record points back from a part to its leader: the first argument is stored under
  // LEADER and the part's own handle under MYHANDLE.
  resbuf* child = Leader_BuildChildXdata(L"2A", L"2B");
  EXPECT_EQ(Items(child), (std::vector<std::pair<int, std::wstring>>{{1001, L"TVXLEADERCHILD"},
                                                                      {1000, L"LEADER"},
                                                                      {1005, L"2A"},
                                                                      {1000, L"MYHANDLE"},
                                                                      {1005, L"2B"}}));
  acutRelRb(child);
}

// Handles and points behave differently when their key is absent. The handle 77 set beforehand is
// overwritten with "0", the value for no link, while the base point keeps its 3. A key at the very
// end of the list, with no item after it, counts as absent.
TEST_F(LeaderXdata, MissingKeysReadAsNoLinkAndKeepPoints) {
  resbuf* list = acutBuildList(1001, L"TVXLEADER", 1000, L"FIRSTTEXT", RTNONE);  // key without value
  TvxLeaderRecord r;
  r.firstText = L"77";
  r.points[kLdrBasePoint][0] = 3;
  Leader_ReadParentXdata(list, r);
  acutRelRb(list);
  EXPECT_EQ(r.firstText, L"0");
  EXPECT_EQ(r.myHandle, L"0");
  EXPECT_DOUBLE_EQ(r.points[kLdrBasePoint][0], 3.0);
}

// The frame has its origin at the first vertex and its x axis along the first segment. In the
// first case the axis points down and y points right, so the last vertex, offset by (10, -6),
// becomes (6, 10). The before point is the last vertex but one. In the second case the segment (3,
// 4) has length 5, which gives (5, 0).
TEST_F(LeaderXdata, LeaderFramePoints) {
  struct Case {
    std::vector<AcGePoint3d> vertices;
    double second[2], before[2], last[2];
  } cases[] = {
      // First segment straight down: the second point still lies on the positive x axis.
      {{{10, 10, 0}, {10, 4, 0}, {20, 4, 0}}, {6, 0}, {6, 0}, {6, 10}},
      // Two vertices: second and last point coincide, before point is the origin.
      {{{0, 0, 0}, {3, 4, 0}}, {5, 0}, {0, 0}, {5, 0}},
  };
  for (const Case& c : cases) {
    AcGePoint3dArray v;
    for (const auto& p : c.vertices) v.append(p);
    TvxLeaderRecord r;
    Leader_SetRecordVertices(v, r);
    EXPECT_NEAR(r.points[kLdrSecondPoint][0], c.second[0], 1e-9);
    EXPECT_NEAR(r.points[kLdrSecondPoint][1], c.second[1], 1e-9);
    EXPECT_NEAR(r.points[kLdrBeforePoint][0], c.before[0], 1e-9);
    EXPECT_NEAR(r.points[kLdrBeforePoint][1], c.before[1], 1e-9);
    EXPECT_NEAR(r.points[kLdrLastPoint][0], c.last[0], 1e-9);
    EXPECT_NEAR(r.points[kLdrLastPoint][1], c.last[1], 1e-9);
    // The two base points are not transformed; they keep the drawing coordinates of the first and
    // second vertex.
    EXPECT_DOUBLE_EQ(r.points[kLdrBasePoint][0], c.vertices[0].x);
    EXPECT_DOUBLE_EQ(r.points[kLdrSecondBasePoint][1], c.vertices[1].y);
  }
}

// The parts are handled in the order text, chamfer line, sub line. The null second text is passed
// over without failing, the held line makes the call return false, and the sub line after it gets
// no record.
TEST_F(LeaderXdata, AnnotationWrittenLeaderFirstAndStopsAtAPartThatDoesNotOpen) {
  AcDbObjectId leader = AddLeader({{0, 0, 0}, {10, 10, 0}, {20, 10, 0}});
  AcDbObjectId text = AddText(L"A", {12, 11, 0});
  AcDbObjectId line = AddLine();
  AcDbObjectId sub = AddLine();
  AcDbObject* held = nullptr;
  // An object open for write cannot be opened again, which is how this test forces a failure in
  // the middle of the sequence.
  ASSERT_EQ(acdbOpenObject(held, line, AcDb::kForWrite), Acad::eOk);  // the chamfer line stays open
  TvxLeaderRecord r;
  r.leaderType = L"CHMFER";
  EXPECT_FALSE(Leader_WriteAnnotation(leader, text, AcDbObjectId(), line, sub, r));
  held->close();

  resbuf* parent = XData(leader, L"TVXLEADER");
  TvxLeaderRecord back;
  Leader_ReadParentXdata(parent, back);
  acutRelRb(parent);
  EXPECT_EQ(back.myHandle, Tvx_IdToHandleText(leader));
  EXPECT_EQ(back.firstText, Tvx_IdToHandleText(text));
  EXPECT_EQ(back.secondText, L"0");
  // The leader's record already names the sub line although that line has no child record. After a
  // false result the links can thus be one-sided, from leader to part.
  EXPECT_EQ(back.chamferSubLine, Tvx_IdToHandleText(sub));
  resbuf* child = XData(text, L"TVXLEADERCHILD");
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(Tvx_GetXdataString(child, L"LEADER", L""), Tvx_IdToHandleText(leader));
  acutRelRb(child);
  // No release is needed for these two, as the expected result is null.
  EXPECT_EQ(XData(line, L"TVXLEADERCHILD"), nullptr);
  EXPECT_EQ(XData(sub, L"TVXLEADERCHILD"), nullptr);  // after the part that failed

  EXPECT_EQ(Tvx_RemoveAppXdata(text, L"TVXLEADERCHILD"), 0);
  EXPECT_EQ(XData(text, L"TVXLEADERCHILD"), nullptr);
  // A null id gives 0 as well, the same result as a successful removal.
  EXPECT_EQ(Tvx_RemoveAppXdata(AcDbObjectId(), L"TVXLEADERCHILD"), 0);
}

// Vertex number 2 is vertexAt(1) of the leader. A null id and an erased leader both give false.
TEST_F(LeaderXdata, SetVertexCountsFromOne) {
  AcDbObjectId leader = AddLeader({{0, 0, 0}, {10, 10, 0}});
  EXPECT_TRUE(Leader_SetVertex(leader, 2, AcGePoint3d(7, 8, 0)));
  AcDbLeader* l = nullptr;
  ASSERT_EQ(acdbOpenObject(l, leader, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(l->vertexAt(1), AcGePoint3d(7, 8, 0));
  l->close();
  EXPECT_FALSE(Leader_SetVertex(AcDbObjectId(), 1, AcGePoint3d()));
  Erase(leader);
  EXPECT_FALSE(Leader_SetVertex(leader, 1, AcGePoint3d()));
}

// The question is put to a text, and the answer comes from its leader: the type must be CHMFER,
// there must be no second text, and the leader must still be live. With two texts the answer is
// false from either of them.
TEST_F(LeaderXdata, ChamferSingleText) {
  struct Case {
    const wchar_t* type;
    bool secondText;
    bool askSecond;
    bool eraseLeader;
    bool expected;
  } cases[] = {
      {L"CHMFER", false, false, false, true},
      {L"chmfer", false, false, false, true},  // without regard to case
      {L"LEADER_PARA", false, false, false, false},
      {L"CHMFER", true, false, false, false},  // two texts
      {L"CHMFER", true, true, false, false},
      {L"CHMFER", false, false, true, false},  // parent erased
  };
  for (const Case& c : cases) {
    // Each case builds its own leader and texts, because one case erases its leader and the stored
    // records would otherwise carry over.
    AcDbObjectId leader = AddLeader({{0, 0, 0}, {10, 10, 0}, {20, 10, 0}});
    AcDbObjectId first = AddText(L"C1", {12, 11, 0});
    AcDbObjectId second = c.secondText ? AddText(L"X", {12, 5, 0}) : AcDbObjectId();
    TvxLeaderRecord r;
    r.leaderType = c.type;
    // Null ids for the second text and the chamfer lines are accepted, and the call still returns
    // true.
    ASSERT_TRUE(Leader_WriteAnnotation(leader, first, second, AcDbObjectId(), AcDbObjectId(), r));
    if (c.eraseLeader) Erase(leader);
    EXPECT_EQ(Leader_IsChamferSingleText(c.askSecond ? second : first), c.expected) << c.type << c.secondText;
  }
  // A text that was never linked to a leader has no child record and gives false.
  EXPECT_FALSE(Leader_IsChamferSingleText(AddText(L"free", {0, 0, 0})));
}

}  // namespace
}  // namespace entitiestest
