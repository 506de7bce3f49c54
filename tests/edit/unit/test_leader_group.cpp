// Leader annotation groups collected from a selection, rescaled and written back.
#include "edit_unit_fixture.h"
#include "leader_group.h"

namespace {

using edittest::EditUnit;

class LeaderGroup : public EditUnit {
 protected:
  AcDbObjectId AddLeader(std::vector<AcGePoint3d> vertices) {
    auto* leader = new AcDbLeader();
    for (const AcGePoint3d& v : vertices) leader->appendVertex(v);
    return Add(leader);
  }
  AcDbObjectId AddText(const AcGePoint3d& at, const wchar_t* contents, double height = 2.5) {
    auto* text = new AcDbMText();
    text->setLocation(at);
    text->setTextHeight(height);
    text->setContents(contents);
    return Add(text);
  }
  AcDbObjectId AddLine(const AcGePoint3d& a, const AcGePoint3d& b) { return Add(new AcDbLine(a, b)); }

  // The leader's record as the dimensioning core writes it, all points at the origin.
  void LinkLeader(AcDbObjectId leader, const std::wstring& first, const std::wstring& second,
                  const std::wstring& line, const std::wstring& subLine, const wchar_t* type) {
    ads_point o = {0, 0, 0};
    std::wstring own = Handle(leader);
    SetXdata(leader, acutBuildList(1001, L"TVXLEADER", 1000, L"MYHANDLE", 1005, own.c_str(), 1000, L"FIRSTTEXT",
                                   1005, first.c_str(), 1000, L"SECONDTEXT", 1005, second.c_str(), 1000,
                                   L"CHMFERLINE", 1005, line.c_str(), 1000, L"CHMFERSUBLINE", 1005,
                                   subLine.c_str(), 1000, L"BASEPOINT", 1010, o, 1000, L"SECONDBASEPOINT", 1010, o,
                                   1000, L"SECONDPOINT", 1010, o, 1000, L"BEFOREPOINT", 1010, o, 1000, L"LASTPOINT",
                                   1010, o, 1000, L"CHMSTTPOINT", 1010, o, 1000, L"CHMENDPOINT", 1010, o, 1000,
                                   L"TEXTPOINTLU", 1010, o, 1000, L"TEXTPOINTRU", 1010, o, 1000, L"TEXTPOINTLD",
                                   1010, o, 1000, L"TEXTPOINTRD", 1010, o, 1000, L"LEADERTYPE", 1000, type, 0));
  }
  void LinkChild(AcDbObjectId member, AcDbObjectId leader) {
    std::wstring l = Handle(leader), own = Handle(member);
    SetXdata(member, acutBuildList(1001, L"TVXLEADERCHILD", 1000, L"LEADER", 1005, l.c_str(), 1000, L"MYHANDLE",
                                   1005, own.c_str(), 0));
  }
  std::vector<std::wstring> ChildRecord(AcDbObjectId member, AcDbObjectId leader) {
    return {L"1001:TVXLEADERCHILD", L"1000:LEADER", L"1005:" + Handle(leader), L"1000:MYHANDLE",
            L"1005:" + Handle(member)};
  }
  static void Corners(AcDbObjectId text, AcGePoint3d& left, AcGePoint3d& right) {
    AcDbMText* t = nullptr;
    ASSERT_EQ(acdbOpenObject(t, text, AcDb::kForRead), Acad::eOk);
    AcGePoint3dArray pts;
    t->getBoundingPoints(pts);
    t->close();
    left = pts[2];
    right = pts[3];
  }
  void Rescale(const std::vector<AcDbObjectId>& ids, double s) {
    ads_name ss;
    ASSERT_TRUE(MakeSet(ids, ss));
    Tvx_RescaleLeaderGroups(ss, s);
    acedSSFree(ss);
  }

  // A chamfer note: a bent leader, its text, the chamfer line and the sub-line.
  void MakeChamferNote() {
    leader_ = AddLeader({{0, 0, 0}, {10, 10, 0}, {20, 10, 0}});
    text_ = AddText({12, 13, 0}, L"C2");
    line_ = AddLine({-2, 0, 0}, {0, -2, 0});
    subLine_ = AddLine({0, 0, 0}, {1, 1, 0});
    LinkLeader(leader_, Handle(text_), L"0", Handle(line_), Handle(subLine_), L"CHMFER");
    for (AcDbObjectId m : {text_, line_, subLine_}) LinkChild(m, leader_);
  }
  std::vector<std::wstring> ChamferRecord(const wchar_t* line, const wchar_t* subLine, const wchar_t* type,
                                          const AcGePoint3d& chmStart, const AcGePoint3d& chmEnd) {
    AcGePoint3d lu, ru;
    Corners(text_, lu, ru);
    return {L"1001:TVXLEADER",
            L"1000:MYHANDLE",      L"1005:" + Handle(leader_),
            L"1000:FIRSTTEXT",     L"1005:" + Handle(text_),
            L"1000:SECONDTEXT",    L"1005:0",
            L"1000:CHMFERLINE",    std::wstring(L"1005:") + line,
            L"1000:CHMFERSUBLINE", std::wstring(L"1005:") + subLine,
            L"1000:BASEPOINT",     Pt({0, 0, 0}),
            L"1000:SECONDBASEPOINT", Pt({10, 10, 0}),
            // The second, last-but-one and last vertices seen from the first along its first leg.
            L"1000:SECONDPOINT",   Pt({14.142135623730951, 0, 0}),
            L"1000:BEFOREPOINT",   Pt({14.142135623730951, 0, 0}),
            L"1000:LASTPOINT",     Pt({21.213203435596427, -7.0710678118654755, 0}),
            L"1000:CHMSTTPOINT",   Pt(chmStart),
            L"1000:CHMENDPOINT",   Pt(chmEnd),
            L"1000:TEXTPOINTLU",   Pt(lu),
            L"1000:TEXTPOINTRU",   Pt(ru),
            L"1000:TEXTPOINTLD",   Pt({0, 0, 0}),
            L"1000:TEXTPOINTRD",   Pt({0, 0, 0}),
            L"1000:LEADERTYPE",    std::wstring(L"1000:") + type};
  }

  AcDbObjectId leader_, text_, line_, subLine_;
};

// The members may come before or after their leader in the set; the records are rewritten with
// the current positions and the leader and its text keep their places at s = 1.
TEST_F(LeaderGroup, MembersInAnyOrderFormOneGroup) {
  const std::vector<std::vector<int>> orders = {{0, 1, 2, 3}, {1, 0, 3, 2}, {3, 2, 1, 0}, {1, 3, 0, 2}};
  for (const auto& order : orders) {
    SCOPED_TRACE(::testing::PrintToString(order));
    MakeChamferNote();
    AcDbObjectId all[] = {leader_, text_, line_, subLine_};
    std::vector<AcDbObjectId> ids;
    for (int i : order) ids.push_back(all[i]);
    Rescale(ids, 1.0);
    EXPECT_EQ(Xdata(leader_, L"TVXLEADER"), ChamferRecord(Handle(line_).c_str(), Handle(subLine_).c_str(), L"CHMFER",
                                                           {-2, 0, 0}, {0, -2, 0}));
    for (AcDbObjectId m : {text_, line_, subLine_}) EXPECT_EQ(Xdata(m, L"TVXLEADERCHILD"), ChildRecord(m, leader_));
    AcDbLeader* leader = nullptr;
    ASSERT_EQ(acdbOpenObject(leader, leader_, AcDb::kForRead), Acad::eOk);
    EXPECT_TRUE(leader->lastVertex().isEqualTo({20, 10, 0})) << leader->lastVertex().x << "," << leader->lastVertex().y;
    leader->close();
  }
}

// A member never joins the group of a leader its record does not name, and a leader never joins a
// group that has one already: each leader keeps its own members.
TEST_F(LeaderGroup, MembersOfAnotherLeaderStayWithTheirOwn) {
  MakeChamferNote();
  AcDbObjectId other = AddLeader({{30, 0, 0}, {40, 5, 0}});
  AcDbObjectId otherText = AddText({40, 6, 0}, L"R5");
  LinkLeader(other, Handle(otherText), L"0", L"0", L"0", L"LEADER_PARA");
  LinkChild(otherText, other);
  // A text that claims the second leader, which does not name it.
  AcDbObjectId stray = AddText({50, 0, 0}, L"X");
  LinkChild(stray, other);
  Rescale({otherText, leader_, text_, other, stray, line_, subLine_}, 1.0);
  EXPECT_EQ(Xdata(leader_, L"TVXLEADER")[4], L"1005:" + Handle(text_));
  EXPECT_EQ(Xdata(other, L"TVXLEADER")[4], L"1005:" + Handle(otherText));
  EXPECT_EQ(Xdata(otherText, L"TVXLEADERCHILD"), ChildRecord(otherText, other));
  EXPECT_EQ(Xdata(text_, L"TVXLEADERCHILD"), ChildRecord(text_, leader_));
  EXPECT_TRUE(Xdata(stray, L"TVXLEADERCHILD").empty());
}

// A chamfer note copied without its chamfer line becomes a plain note: the type follows the
// leader's vertex count, both line handles read "0" and a lone sub-line is unlinked.
TEST_F(LeaderGroup, ChamferNoteWithoutItsLineBecomesAPlainNote) {
  struct Case {
    std::vector<AcGePoint3d> vertices;
    const wchar_t* type;
  };
  const Case cases[] = {{{{0, 0, 0}, {10, 10, 0}}, L"LEADER_PARA"},
                        {{{0, 0, 0}, {10, 10, 0}, {20, 10, 0}}, L"LEADER_LEVEL"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(tvx_to_utf8(c.type));
    leader_ = AddLeader(c.vertices);
    text_ = AddText({12, 13, 0}, L"C2");
    line_ = AddLine({-2, 0, 0}, {0, -2, 0});
    subLine_ = AddLine({0, 0, 0}, {1, 1, 0});
    LinkLeader(leader_, Handle(text_), L"0", Handle(line_), Handle(subLine_), L"CHMFER");
    for (AcDbObjectId m : {text_, line_, subLine_}) LinkChild(m, leader_);
    Rescale({leader_, text_, subLine_}, 1.0);
    std::vector<std::wstring> record = Xdata(leader_, L"TVXLEADER");
    ASSERT_EQ(record.size(), 35u);
    EXPECT_EQ(record[8], L"1005:0");
    EXPECT_EQ(record[10], L"1005:0");
    EXPECT_EQ(record[34], std::wstring(L"1000:") + c.type);
    EXPECT_TRUE(Xdata(subLine_, L"TVXLEADERCHILD").empty());
    EXPECT_EQ(Xdata(text_, L"TVXLEADERCHILD"), ChildRecord(text_, leader_));
  }
}

// Incomplete groups stop being groups.
TEST_F(LeaderGroup, IncompleteGroupsAreUnlinked) {
  MakeChamferNote();
  Rescale({leader_, line_, subLine_}, 1.0);  // the leader without any of its texts
  EXPECT_TRUE(Xdata(leader_, L"TVXLEADER").empty());
  EXPECT_TRUE(Xdata(line_, L"TVXLEADERCHILD").empty());
  EXPECT_TRUE(Xdata(subLine_, L"TVXLEADERCHILD").empty());
  EXPECT_EQ(Xdata(text_, L"TVXLEADERCHILD"), ChildRecord(text_, leader_));  // not in the set

  MakeChamferNote();
  Rescale({text_}, 1.0);  // a text without its leader
  EXPECT_TRUE(Xdata(text_, L"TVXLEADERCHILD").empty());
  EXPECT_FALSE(Xdata(leader_, L"TVXLEADER").empty());
}

// Two texts beside a straight leader: both move away from the leader and grow, and the leader's
// end follows the nearer text so that it reaches as far past it as before, scaled.
TEST_F(LeaderGroup, TwoTextGroupRescaledWithItsNewLastVertex) {
  leader_ = AddLeader({{0, 0, 0}, {10, 0, 0}});
  AcDbObjectId upper = AddText({3, 3, 0}, L"A", 1.0), lower = AddText({3, -1, 0}, L"B", 1.0);
  LinkLeader(leader_, Handle(upper), Handle(lower), L"0", L"0", L"LEADER_PARA");
  LinkChild(upper, leader_);
  LinkChild(lower, leader_);
  Rescale({leader_, upper, lower}, 2.0);

  struct Expect {
    AcDbObjectId id;
    AcGePoint3d location;
  };
  for (const Expect& e : {Expect{upper, {3, 6, 0}}, Expect{lower, {3, -2, 0}}}) {
    AcDbMText* t = nullptr;
    ASSERT_EQ(acdbOpenObject(t, e.id, AcDb::kForRead), Acad::eOk);
    EXPECT_TRUE(t->location().isEqualTo(e.location)) << t->location().x << "," << t->location().y;
    EXPECT_DOUBLE_EQ(t->textHeight(), 2.0);
    t->close();
  }
  // Before: the right corner's foot at 3 + w, 7 - w short of the end; after: at 3 + 2w, and the
  // end 2 (7 - w) beyond it.
  AcDbLeader* leader = nullptr;
  ASSERT_EQ(acdbOpenObject(leader, leader_, AcDb::kForRead), Acad::eOk);
  EXPECT_TRUE(leader->lastVertex().isEqualTo({17, 0, 0})) << leader->lastVertex().x;
  leader->close();
  std::vector<std::wstring> record = Xdata(leader_, L"TVXLEADER");
  ASSERT_EQ(record.size(), 35u);
  EXPECT_EQ(record[20], Pt({17, 0, 0}));  // LASTPOINT
  EXPECT_EQ(record[34], L"1000:LEADER_PARA");
}

TEST_F(LeaderGroup, EmptySetChangesNothing) {
  MakeChamferNote();
  std::vector<std::wstring> before = Xdata(leader_, L"TVXLEADER");
  ads_name ss;
  ASSERT_EQ(acedSSAdd(nullptr, nullptr, ss), RTNORM);
  Tvx_RescaleLeaderGroups(ss, 2.0);
  acedSSFree(ss);
  EXPECT_EQ(Xdata(leader_, L"TVXLEADER"), before);
}

}  // namespace
