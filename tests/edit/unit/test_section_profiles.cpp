// Closed profiles picked inside a command: elements joined into one figure, circles taken once,
// points outside any boundary asked again; the figures' segments and their orientation.
#include <cmath>

#include "edit_unit_fixture.h"
#include "section_profiles.h"

namespace {

using edittest::EditUnit;

// Carries the result out of the command, which cannot return one. The list is owned here: Pick
// releases the old one before a run, TearDown the last one.
resbuf* g_figures = nullptr;
void PickCommand() {
  g_figures = TvxPickClosedFigures();
}

class Profiles : public EditUnit {
 protected:
  void SetUp() override {
    EditUnit::SetUp();
    // The picking has to run inside a command, so it is registered under a group of its own that
    // TearDown removes again.
    acedRegCmds->addCommand(L"TVX_PROFILE_TEST", L"TVX_PICKFIG", L"TVX_PICKFIG", 0, PickCommand);
    resbuf zero{};
    zero.restype = RTSHORT;
    zero.resval.rint = 0;
    // With PLINETYPE 0, commands create old-format polylines instead of lightweight ones.
    acedSetVar(L"PLINETYPE", &zero);
    TvxResetFigureScale();
  }
  void TearDown() override {
    acutRelRb(g_figures);
    g_figures = nullptr;
    acedRegCmds->removeGroup(L"TVX_PROFILE_TEST");
    EditUnit::TearDown();
  }
  // Runs the picking on the events; the kinds of the figures taken.
  std::vector<std::string> Pick(const std::wstring& events) {
    acutRelRb(g_figures);
    g_figures = nullptr;
    tvx_events_push(events);
    tvx_run_command(L"TVX_PICKFIG");
    std::vector<std::string> kinds;
    // Other value types can stand in the list; only the strings name kinds, such as P1 for a
    // joined outline or C0 for a circle taken as a hole.
    for (const resbuf* rb = g_figures; rb; rb = rb->rbnext)
      if (rb->restype == RTSTR) kinds.push_back(tvx_to_utf8(rb->resval.rstring));
    return kinds;
  }
  static AcDbObjectId Line(double x1, double y1, double x2, double y2) {
    return Add(new AcDbLine(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0)));
  }
};

// Shoelace sum over the end points, positive when they run counter-clockwise. Bulges are ignored,
// so it suits straight outlines: 10 x 5 gives 100.
double TwiceArea(const std::vector<TvxSectionSegment>& s) {
  double sum = 0;
  for (const auto& g : s) sum += g.x1 * g.y2 - g.x2 * g.y1;
  return sum;
}

TEST_F(Profiles, LineJoinedWithTheOtherEdges) {
  // Drawn clockwise; the figure comes out counter-clockwise.
  Line(0, 0, 0, 5);
  Line(0, 5, 10, 5);
  Line(10, 5, 10, 0);
  Line(10, 0, 0, 0);
  // The click takes the bottom edge as first element, the three points add the other edges, and
  // the two empty lines end the joining and then the picking.
  EXPECT_EQ(Pick(L">> click left 5,0\n0,2.5\n5,5\n10,2.5\n\n\n"), std::vector<std::string>{"P1"})
      << tvx_to_utf8(tvx_transcript());
  EXPECT_NE(tvx_to_utf8(tvx_transcript()).find("第1要素に結合する要素を指示 :"), std::string::npos);
  const std::vector<TvxSectionSegment> s = TvxFigureSegments(g_figures, 1);
  ASSERT_EQ(s.size(), 4u);
  EXPECT_NEAR(TwiceArea(s), 100, 1e-9);
  for (size_t i = 0; i < s.size(); ++i) {
    EXPECT_EQ(s[i].bulge, 0);
    EXPECT_EQ(s[i].x2, s[(i + 1) % 4].x1);  // a closed chain
    EXPECT_EQ(s[i].y2, s[(i + 1) % 4].y1);
  }
  EXPECT_TRUE(TvxSegmentsAreCounterClockwise(s));
}

TEST_F(Profiles, CirclePickedTwiceCountsOnceAndHolesRunClockwise) {
  Add(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 2));
  // Both clicks hit the same circle, at opposite ends of its diameter, and must yield one figure.
  EXPECT_EQ(Pick(L">> click left 2,0\n>> click left -2,0\n\n"), std::vector<std::string>{"C1"});
  // The A switches from solids to holes, which turns the kind from C1 into C0.
  EXPECT_EQ(Pick(L"A\n>> click left 2,0\n\n"), std::vector<std::string>{"C0"});
  // The second argument divides the coordinates: at scale 2 the radius 2 comes out as 1.
  const std::vector<TvxSectionSegment> hole = TvxFigureSegments(g_figures, 2);
  ASSERT_EQ(hole.size(), 2u);
  for (const auto& g : hole) EXPECT_EQ(g.bulge, -1.0);
  EXPECT_FALSE(TvxSegmentsAreCounterClockwise(hole));
  EXPECT_EQ(hole[0].x1, 1);  // reversed: the lower half first, from (1, 0) back to (-1, 0)
  EXPECT_NE(tvx_to_utf8(tvx_transcript()).find("(島抜き)閉図形内の点または、閉図形の第1要素を指示(A=実体への切換え) :"),
            std::string::npos);
}

TEST_F(Profiles, PointOutsideAnyBoundaryAsksAgain) {
  Line(0, 0, 10, 0);
  Line(10, 0, 10, 5);
  Line(10, 5, 0, 5);
  Line(0, 5, 0, 0);
  // Nothing surrounds 50,50, so that point fails with a message box and the prompt returns; 5,2
  // lies inside and finds all four lines at once.
  EXPECT_EQ(Pick(L">> click left 50,50\n>> move 50,50\n>> click left 5,2\n>> move 5,2\n\n"),
            std::vector<std::string>{"P1"});
  const std::string t = tvx_to_utf8(tvx_transcript());
  EXPECT_NE(t.find("\n境界をﾎﾟﾘﾗｲﾝで作成できませんでした."), std::string::npos) << t;
  EXPECT_NE(t.find("[UI] message box"), std::string::npos) << t;
  EXPECT_EQ(tvx_cmdnames(), L"");
  const std::vector<TvxSectionSegment> s = TvxFigureSegments(g_figures, 1);
  EXPECT_EQ(s.size(), 4u);
  EXPECT_NEAR(TwiceArea(s), 100, 1e-9);
}

TEST_F(Profiles, OtherEntitiesAreRefused) {
  auto* pl = new AcDbPolyline();
  pl->addVertexAt(0, AcGePoint2d(0, 0));
  pl->addVertexAt(1, AcGePoint2d(5, 0));
  pl->addVertexAt(2, AcGePoint2d(5, 5));
  pl->setClosed(true);
  Add(pl);
  // The polyline is closed, but it is still refused, because only lines, circles and arcs are
  // taken.
  EXPECT_TRUE(Pick(L">> click left 2.5,0\n").empty());
  EXPECT_NE(tvx_to_utf8(tvx_transcript()).find("\n線分、円、円弧以外は計測できません!"), std::string::npos);
}

TEST(ProfileSegments, ReverseAndOrientation) {
  // A half disc below its chord, walked clockwise: along the chord, then the arc back underneath.
  const std::vector<TvxSectionSegment> cw = {{0, 0, 2, 0, 0}, {2, 0, 0, 0, -1}};
  // The end points alone enclose no area here, so the orientation has to come from the bulge; -1
  // is a half circle run clockwise.
  EXPECT_FALSE(TvxSegmentsAreCounterClockwise(cw));
  // Reversing swaps the segment order, the ends of the segments and the sign of the bulges, so the
  // arc now comes first with bulge 1.
  const std::vector<TvxSectionSegment> r = TvxReverseSegments(cw);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].x1, 0);
  EXPECT_EQ(r[0].x2, 2);
  EXPECT_EQ(r[0].bulge, 1);
  EXPECT_TRUE(TvxSegmentsAreCounterClockwise(r));
}

}  // namespace
