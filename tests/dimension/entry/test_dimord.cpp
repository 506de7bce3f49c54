// TVX_DIMORD run in-process from scripts: ordinate dimensions per side, the origin's own dimension
// and circle, the leaders as the dimension line's pieces (short stubs, "_NONE" arrows), a point
// picked twice, the direction and the tolerance, and what the command sets back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "entity_walk.h"
#include "host.h"
#include "input_watch.h"
#include "test_support.h"
#include "tvx_settings.h"
#include "tvxcad_run.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

AcDbDatabase* Db() {
  return acDocManager->curDocument()->database();
}

struct OrdSeen {
  std::vector<std::string> dims;     // "X|Y defining leaderEnd text rotation"
  std::vector<std::string> leaders;  // "start end arrow"
  std::vector<std::string> circles;
  int points = 0;
};

OrdSeen Look() {
  OrdSeen s;
  tvxtest::ForEachEntity([&](AcDbEntity* e) {
    if (auto* d = AcDbOrdinateDimension::cast(e)) {
      s.dims.push_back(std::string(d->isUsingXAxis() ? "X " : "Y ") + edittest::Pt(d->definingPoint()) + " " +
                       edittest::Pt(d->leaderEndPoint()) + " " + tvx_to_utf8(d->tvxDimensionTextConst()) + " " +
                       edittest::Deg(d->horizontalRotation()));
    } else if (auto* l = AcDbLeader::cast(e)) {
      std::string arrow;
      AcDbBlockTableRecord* b = nullptr;
      if (!l->dimldrblk().isNull() && acdbOpenObject(b, l->dimldrblk(), AcDb::kForRead) == Acad::eOk) {
        const ACHAR* name = nullptr;
        b->getName(name);
        arrow = " " + tvx_to_utf8(name);
        b->close();
      }
      s.leaders.push_back(edittest::Pt(l->vertexAt(0)) + " " + edittest::Pt(l->vertexAt(1)) + arrow);
    } else if (auto* c = AcDbCircle::cast(e)) {
      s.circles.push_back(edittest::Pt(c->center()) + " r" + edittest::Num(c->radius()));
    } else if (AcDbPoint::cast(e)) {
      ++s.points;
    }
  });
  std::sort(s.dims.begin(), s.dims.end());
  std::sort(s.leaders.begin(), s.leaders.end());
  return s;
}

class DimOrd : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_events_push(L"");
    ASSERT_NE(tvx_doc_new(), nullptr);
    ASSERT_EQ(acedArxLoad(L"TvxStartUp.arx"), RTNORM) << tvx_app_last_error();
    ASSERT_NE(GetModuleHandleW(L"TvxFunc5.arx"), nullptr);
  }
  void TearDown() override { tvx_app_quit(); }
  // The switches live in the common settings, which a run writes back and the tests of one program
  // share.
  static void Run(const std::wstring& script) {
    for (const wchar_t* key : {L"TvxDimOrdinateArrw", L"TvxDimOrdinateDiml", L"TvxDimOrdinateOrgn"})
      Tvx_SetCfgCmnStr(key, L"1");
    tvx_events_clear();
    tvx_transcript_clear();
    tvx_events_push(script.c_str());
    tvx_command_loop(false);
  }
  static std::string Log() { return tvx_to_utf8(tvx_transcript()); }
};

const wchar_t kPanel[] = L">> target Tolvexｺﾏﾝﾄﾞ\n";

// The variables a group sets and puts back, as "NAME=value" texts.
std::vector<std::string> GroupVars() {
  std::vector<std::string> out;
  for (const wchar_t* name : {L"PDMODE", L"PDSIZE", L"DIMTMOVE", L"DIMASO", L"DIMTIH", L"DIMTOH", L"DIMTAD", L"DIMTFAC",
                              L"DIMLFAC", L"DIMPOST"}) {
    resbuf rb{};
    acedGetVar(name, &rb);
    std::string v = rb.restype == RTSTR ? tvx_to_utf8(rb.resval.rstring)
                    : rb.restype == RTREAL ? edittest::Num(rb.resval.rreal)
                                           : std::to_string(rb.resval.rint);
    if (rb.restype == RTSTR) acutDelString(rb.resval.rstring);
    out.push_back(tvx_to_utf8(name) + "=" + v);
  }
  return out;
}

TEST_F(DimOrd, BothSidesWithTheOriginSymbolAndThenAnEscape) {
  const std::vector<std::string> vars = GroupVars();
  resbuf pd{};
  acedGetVar(L"PDMODE", &pd);
  int pdmode = pd.resval.rint;
  Run(L"TVX_DIMORD\n0,0\n10,0\n30,5\n-20,0\n\n15,40\n>> esc\n");
  OrdSeen s = Look();
  EXPECT_EQ(s.dims, (std::vector<std::string>{"X -20,0 -20,40 <> 0", "X 0,0 0,40 <> 0", "X 10,0 10,40 <> 0",
                                              "X 30,5 30,40 <> 0"}))
      << Log();
  // From each side's nearest point to the origin's point on the dimension line, DIMEXE short of X.
  EXPECT_EQ(s.leaders, (std::vector<std::string>{"-20,38.75 0,38.75", "10,38.75 0,38.75", "30,38.75 10,38.75"}));
  EXPECT_EQ(s.circles, (std::vector<std::string>{"0,38.75 r0.75"}));
  EXPECT_EQ(s.points, 0);  // the markers are gone
  acedGetVar(L"PDMODE", &pd);
  EXPECT_EQ(pd.resval.rint, pdmode);
  EXPECT_EQ(GroupVars(), vars);
}

TEST_F(DimOrd, PickedTwiceDuplicatesAndTheDimensionLineSwitches) {
  struct Case {
    const char* name;
    std::wstring tiles;
    std::wstring points;
    std::vector<std::string> leaders;
    size_t dims, circles;
  } cases[] = {
      {"a point picked twice is taken out", L"", L"10,0\n10,0\n20,0\n", {"20,38.75 0,38.75"}, 2, 1},
      {"dimension line off: stubs of 2.1 arrows", L">> press 4006\n", L"20,0\n", {"20,38.75 14.75,38.75"}, 2, 1},
      {"arrows off: no arrow block", L">> press 4005\n", L"20,0\n", {"20,38.75 0,38.75 _None"}, 2, 1},
      {"both off, no origin: dimensions only", L">> press 4005\n>> press 4006\n>> press 4007\n", L"20,0\n", {}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(tvx_doc_new(), nullptr);
    Run(std::wstring(L"TVX_DIMORD\n") + kPanel + c.tiles + L"0,0\n" + c.points + L"\n15,40\n>> esc\n");
    OrdSeen s = Look();
    EXPECT_EQ(s.leaders, c.leaders) << Log();
    EXPECT_EQ(s.dims.size(), c.dims);
    EXPECT_EQ(s.circles.size(), c.circles);
  }
}

TEST_F(DimOrd, DirectionsAndTheToleranceInTheText) {
  struct Case {
    const char* name;
    std::wstring dialog;
    std::string first;  // the feature point's dimension
  } cases[] = {
      {"vertical", L">> press 4002\n", "Y 0,20 "},
      {"30 degrees with a tolerance: Y axis turned by 60, the tolerance written in",
       L">> press 4003\n" + tvx_from_utf8(edittest::Typed("4102", "30")) + L">> press 4008\n" +
           tvx_from_utf8(edittest::Typed("4106", "0.1")) + tvx_from_utf8(edittest::Typed("4108", "-0.2")),
       "Y "},
      {"-30 degrees: X axis turned by 30", L">> press 4003\n" + tvx_from_utf8(edittest::Typed("4102", "-30")), "X "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(tvx_doc_new(), nullptr);
    Run(std::wstring(L"TVX_DIMORD\n") + kPanel + c.dialog + L">> press 4007\n0,0\n0,20\n17.3205,10\n\n30,5\n>> esc\n");
    OrdSeen s = Look();
    ASSERT_FALSE(s.dims.empty()) << Log();
    EXPECT_EQ(s.dims[0].rfind(c.first, 0), 0u) << s.dims[0];
    if (std::string(c.name).find("30 degrees with") == 0) {
      EXPECT_NE(s.dims[0].find("<>{\\H"), std::string::npos) << s.dims[0];
      EXPECT_NE(s.dims[0].find(" 60"), std::string::npos) << s.dims[0];
    }
    if (std::string(c.name).find("-30") == 0) EXPECT_NE(s.dims[0].find(" 30"), std::string::npos) << s.dims[0];
  }
}

TEST_F(DimOrd, AUcsTurnedByNinetyMeasuresAlongTheWorldY) {
  // Direction 0 in a UCS turned by 90 degrees: theta is 90, Y-axis dimensions without rotation.
  Run(L"UCS Z 90\nTVX_DIMORD\n0,0\n10,0\n\n5,30\n>> esc\n");
  OrdSeen s = Look();
  ASSERT_EQ(s.dims.size(), 2u) << Log();
  for (const std::string& d : s.dims) EXPECT_EQ(d.rfind("Y ", 0), 0u) << d;
  EXPECT_NE(std::find(s.dims.begin(), s.dims.end(), "Y 0,10 -30,10 <> 0"), s.dims.end()) << s.dims[0] << " | " << s.dims[1];
}

TEST_F(DimOrd, EnterAtThePositionAddsPointsAndAKeptTemplate) {
  Run(std::wstring(L"TVX_DIMORD\n") + kPanel + tvx_from_utf8(edittest::Typed("4111", "*<>")) +
      L"0,0\n10,0\n\n\n20,0\n\n15,40\n0,100\n10,100\n\n15,140\n>> esc\n");
  OrdSeen s = Look();
  // Two groups: both with the kept template, without its "*".
  ASSERT_EQ(s.dims.size(), 5u) << Log();
  for (const std::string& d : s.dims) EXPECT_NE(d.find(" <> "), std::string::npos) << d;
  EXPECT_EQ(s.points, 0);
}

// A dialog change while an input waits ends that input and starts it again with the new settings:
// "垂直" during the drag measures vertically (the point on the cross line drops out); RR at the base
// point asks the angle by reference and then the base point again.
TEST_F(DimOrd, ADialogChangeRestartsTheWaitingInput) {
  struct Case {
    const char* name;
    std::wstring script;
    std::vector<std::string> dims;
    int basePrompts;
  } cases[] = {
      {"vertical during the drag", L"0,0\n10,0\n0,20\n\n>> move 30,5\n>> press 4002\n30,5\n>> esc\n",
       {"Y 0,0 30,0 <> 0", "Y 0,20 30,20 <> 0"}, 2},
      {"RR at the base point: 45 degrees from two points",
       L">> press 4003\n>> press 4004\n0,50\n10,60\n0,0\n10,10\n\n0,20\n>> esc\n",
       {"Y 0,0 -10,10 <> 45", "Y 10,10 0,20 <> 45"}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(tvx_doc_new(), nullptr);
    Run(std::wstring(L"TVX_DIMORD\n") + kPanel + c.script);
    EXPECT_EQ(Look().dims, c.dims) << Log();
    // Each group asks for its base point; a restart asks again.
    size_t prompts = 0;
    for (size_t at = Log().find("基準点を指示:"); at != std::string::npos; at = Log().find("基準点を指示:", at + 1)) ++prompts;
    EXPECT_EQ(prompts, static_cast<size_t>(c.basePrompts)) << Log();
  }
}

// While the dimension line is dragged the screen shows the group laid out for the cursor: the
// extension lines up to the cursor's line, the dimension line DIMEXE short of it with 15 degree
// arrow strokes, the origin's octagon; the cursor point is never changed and nothing stays after.
TEST_F(DimOrd, TheDragPreviewFollowsTheCursor) {
  dimentry::InputWatch watch;
  Run(L"TVX_DIMORD\n0,0\n10,0\n\n>> move 15,40\n>> move 15,41\n15,40\n>> esc\n");
  ASSERT_GE(watch.moves.size(), 2u) << Log();
  for (const auto& m : watch.moves) EXPECT_EQ(edittest::Pt(m.computed), edittest::Pt(m.raw));
  // The second move sees what the first one's sample drew.
  std::vector<std::string> shown;
  int octagon = 0;
  for (const TvxTraceVector& v : watch.moves[1].screen) {
    AcGePoint3d a(v.from[0], v.from[1], 0), b(v.to[0], v.to[1], 0);
    if (std::fabs(a.distanceTo(AcGePoint3d(0, 38.75, 0)) - 0.75) < 1e-9 &&
        std::fabs(b.distanceTo(AcGePoint3d(0, 38.75, 0)) - 0.75) < 1e-9)
      ++octagon;
    else
      shown.push_back(edittest::Pt(a) + " " + edittest::Pt(b));
  }
  std::sort(shown.begin(), shown.end());
  const double a = 2.5;
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "0,0 0,40", "10,0 10,40", "10,38.75 0,38.75",
                       "10,38.75 " + edittest::Pt(AcGePoint3d(10 - a * std::cos(kPi / 12), 38.75 - a * std::sin(kPi / 12), 0)),
                       "10,38.75 " + edittest::Pt(AcGePoint3d(10 - a * std::cos(kPi / 12), 38.75 + a * std::sin(kPi / 12), 0))}));
  EXPECT_EQ(octagon, 8);
  EXPECT_TRUE(tvx_graphics_trace().empty());
  EXPECT_EQ(Look().dims.size(), 2u);
}

// Each group is one undo step: after the pass that Esc ended at its base point (an empty group),
// U takes back the last group only, then the first, and nothing the command used stays behind.
// The drawing with both groups passes the audit.
TEST_F(DimOrd, EachGroupIsOneUndoStepAndTheDrawingPassesTheAudit) {
  Run(L"TVX_DIMORD\n0,0\n10,0\n\n15,40\n0,100\n10,100\n20,100\n\n15,140\n>> esc\n");
  ASSERT_EQ(Look().dims.size(), 5u) << Log();
  EXPECT_EQ(Look().points, 0);
  std::string path = tvxtest::SandboxDir() + "/dimord.dxf";
  ASSERT_EQ(Db()->saveAs(tvx_from_utf8(path).c_str()), Acad::eOk);
  EXPECT_EQ(edittest::EzdxfAudit(path), "");
  Run(L"U\n");
  EXPECT_EQ(Look().dims.size(), 5u) << Log();
  EXPECT_EQ(Look().points, 0);
  Run(L"U\n");
  OrdSeen s = Look();
  EXPECT_EQ(s.dims, (std::vector<std::string>{"X 0,0 0,40 <> 0", "X 10,0 10,40 <> 0"})) << Log();
  EXPECT_EQ(s.circles.size(), 1u);
  Run(L"U\n");
  s = Look();
  EXPECT_TRUE(s.dims.empty()) << Log();
  EXPECT_TRUE(s.leaders.empty());
  EXPECT_EQ(s.points, 0);
}

}  // namespace
