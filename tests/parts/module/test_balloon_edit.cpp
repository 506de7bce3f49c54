// TVX_BALLOONEDIT driven by a script: align in a column, join on top, add leaders.
#include <string>
#include <vector>

#include "entity_walk.h"
#include "parts_module_fixture.h"

namespace {

using partstest::PartsModule;

// Each test places balloons with TVX_BALLOON in the loaded modules, runs TVX_BALLOONEDIT on them
// through Edit, then reads the open drawing directly. Entities collects the balloons or the
// leaders, and Positions and Vertices turn into texts through Text for comparison. Balloons have a
// radius of 5, so picks such as 5,0 fall on the outline of the one centred at 0,0.
bool Has(AcDbObjectId id, const wchar_t* app) {
  AcDbObject* object = nullptr;
  if (acdbOpenObject(object, id, AcDb::kForRead) != Acad::eOk) return false;
  resbuf* list = object->xData(app);
  object->close();
  // The list from xData belongs to the caller and has to be released. Afterwards the pointer is
  // only compared with null, not followed.
  if (list) acutRelRb(list);
  return list != nullptr;
}

// The ids come in the order of the walk, and the tests compare positions in the order the balloons
// were placed.
std::vector<AcDbObjectId> Entities(bool leaders) {
  std::vector<AcDbObjectId> out;
  tvxtest::ForEachEntity([&](AcDbEntity* e) {
    if (leaders ? AcDbLeader::cast(e) != nullptr : (AcDbBlockReference::cast(e) && Has(e->objectId(), L"TVX_BALLOON")))
      out.push_back(e->objectId());
  });
  return out;
}

AcGePoint3d Position(AcDbObjectId id) {
  AcDbBlockReference* ref = nullptr;
  // An id that cannot be opened as a block reference yields this far-off point, which matches no
  // expected position.
  AcGePoint3d p(1e9, 1e9, 0);
  if (acdbOpenObject(ref, id, AcDb::kForRead) != Acad::eOk) return p;
  p = ref->position();
  ref->close();
  return p;
}

std::vector<AcGePoint3d> Vertices(AcDbObjectId id) {
  std::vector<AcGePoint3d> out;
  AcDbLeader* l = nullptr;
  if (acdbOpenObject(l, id, AcDb::kForRead) != Acad::eOk) return out;
  for (int i = 0; i < l->numVertices(); ++i) out.push_back(l->vertexAt(i));
  l->close();
  return out;
}

// Rounding to three decimals keeps tiny floating-point differences out of the comparisons.
std::string Text(const AcGePoint3d& p) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.3f,%.3f)", p.x, p.y);
  return buf;
}

std::vector<std::string> Positions() {
  std::vector<std::string> out;
  for (AcDbObjectId id : Entities(false)) out.push_back(Text(Position(id)));
  return out;
}

constexpr const wchar_t* kPanel = L">> target Tolvexｺﾏﾝﾄﾞ\n";

class BalloonEdit : public PartsModule {
 protected:
  // Balloons of diameter 10 without leaders at the points, numbered "1".
  void Place(const std::wstring& points) {
    ASSERT_EQ(Run(std::wstring(L"TVX_BALLOON\n") + kPanel + L">> press 4005\n>> focus 4107\n>> set 4107 1\n>> focus 4105\n" +
                  points + L"\n>> esc\n"),
              RTNORM)
        << tvx_command_loop_error();
  }
  // The transcript is cleared first, so a message found later comes from this command and not from
  // placing the balloons. The closing esc is added here, so scripts leave it out.
  int Edit(const std::wstring& script) {
    tvx_transcript_clear();
    return Run(std::wstring(L"TVX_BALLOONEDIT\n") + kPanel + script + L">> esc\n");
  }
};

TEST_F(BalloonEdit, AlignStacksAColumnOnTheBaseAtTheGap) {
  Place(L"0,0\n3,40\n-2,80\n20,-50\n");
  ASSERT_EQ(Positions().size(), 4u) << tvx_to_utf8(tvx_transcript());
  // The pitch is the diameter 10 plus the gap 5. In order of height, -50 goes to -15, 40 to 15 and
  // 80 to 30, and each x becomes the base's 0.
  Edit(L">> press 4001\n>> press 4004\n>> focus 4104\n>> set 4104 5\n>> focus 4001\n5,0\nW -30,-70 30,100\n\n\n");
  // The base stays; the others follow by their heights, each outline 5 from the next.
  EXPECT_EQ(Positions(), (std::vector<std::string>{"(0.000,0.000)", "(0.000,15.000)", "(0.000,30.000)", "(0.000,-15.000)"}))
      << tvx_to_utf8(tvx_transcript());
}

TEST_F(BalloonEdit, AlignWithAnEmptySelectionEndsAndTakesThePassBack) {
  Place(L"0,0\n40,40\n");
  Edit(L">> press 4001\n5,0\n\n");
  EXPECT_EQ(Positions(), (std::vector<std::string>{"(0.000,0.000)", "(40.000,40.000)"})) << tvx_to_utf8(tvx_transcript());
}

TEST_F(BalloonEdit, JoinPutsPickedBalloonsOnTopAndErasesTheirLeaders) {
  Place(L"0,0\n");
  // Pressing 4005 again turns leaders back on, as the choice made in Place is kept between calls.
  // The leader runs from 60,-20 to the balloon at 40,0.
  ASSERT_EQ(Run(std::wstring(L"TVX_BALLOON\n") + kPanel + L">> press 4005\n>> focus 4107\n>> set 4107 2\n>> focus 4105\n60,-20\n40,0\n\n>> esc\n"),
            RTNORM);
  ASSERT_EQ(Entities(true).size(), 1u);
  Edit(L">> press 4002\n5,0\n45,0\n\n\n");
  // The joined balloon touches the base, one diameter of 10 above it.
  EXPECT_EQ(Positions(), (std::vector<std::string>{"(0.000,0.000)", "(0.000,10.000)"})) << tvx_to_utf8(tvx_transcript());
  EXPECT_TRUE(Entities(true).empty());
}

TEST_F(BalloonEdit, PickingSomethingElseAsksAgain) {
  Place(L"0,0\n");
  ASSERT_EQ(Run(L"LINE 100,100 120,100\n\n"), RTNORM);
  // 110,100 lies on the line, so the pick finds an entity, but not a balloon.
  Edit(L">> press 4002\n110,100\n\n");
  EXPECT_NE(tvx_transcript().find(L"\nﾊﾞﾙｰﾝ以外は選択できません"), std::wstring::npos);
}

TEST_F(BalloonEdit, AddLeaderStartsOnTheCircleTowardsTheCentre) {
  Place(L"0,0\n");
  Edit(L">> press 4003\n5,0\n20,0\n20,20\n\n\n\n");
  std::vector<AcDbObjectId> leaders = Entities(true);
  ASSERT_EQ(leaders.size(), 1u) << tvx_to_utf8(tvx_transcript());
  std::vector<std::string> v;
  for (const AcGePoint3d& p : Vertices(leaders[0])) v.push_back(Text(p));
  // The vertices run against the picking order: the last point comes first, and the end at the
  // balloon is cut back to 5 from its centre.
  EXPECT_EQ(v, (std::vector<std::string>{"(20.000,20.000)", "(20.000,0.000)", "(5.000,0.000)"}));
  AcDbObjectId balloon = Entities(false)[0];
  EXPECT_TRUE(Has(balloon, L"TVX_BALLOONARROWLIST"));
  EXPECT_TRUE(Has(leaders[0], L"TVX_BALLOONLEADER"));
}

TEST_F(BalloonEdit, CancellingALeaderTakesThePassBack) {
  Place(L"0,0\n");
  // The empty line finishes the first leader, and the esc comes while the second, begun at 30,0,
  // is still being drawn.
  Edit(L">> press 4003\n5,0\n20,0\n20,20\n\n30,0\n>> esc\n");
  // The first leader was drawn in the same pass: it goes with the pass.
  EXPECT_TRUE(Entities(true).empty()) << tvx_to_utf8(tvx_transcript());
}

}  // namespace
