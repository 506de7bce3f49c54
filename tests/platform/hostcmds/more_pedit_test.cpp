// PEDIT's curve and vertex options, JOIN of arcs, lines and polylines, on lightweight and 2D
// polylines: the drawing after each run, U, and saving and reading back.
#include <cstdlib>

#include "hostcmds_fixture.h"

using hctest::FreshDrawing;
using hctest::HostCmdTest;
using hctest::N;
using hctest::Type;

namespace {

// Returns the integer of the first item with this code inside the section that the group 100
// marker opens. The same code can turn up in several sections, so the match switches off again at
// the next group 100 with another name. A code that isn't there gives 0 and leaves *real
// untouched, so callers set a default first.
int GroupAfter(const AcDbObject* o, const wchar_t* marker, short code, double* real = nullptr) {
  TvxDxfItems items;
  o->tvxDxfOut(items);
  bool in = false;
  for (const auto& it : items) {
    if (it.code == 100) in = it.str == marker;
    if (in && it.code == code) {
      if (real) *real = it.v[0];
      return static_cast<int>(it.i);
    }
  }
  return 0;
}

// A 2D polyline as text: its flags (group 70, and 75 when set), then each vertex with its bulge,
// widths, flags and tangent (degrees) when set.
std::string Describe2d(AcDb2dPolyline* pl) {
  // Group 70 is a sum of bits: 1 closed, 2 fit, 4 spline, 128 line-type generation. An expected
  // f=130 is therefore a fit with line-type generation (128 + 2), and f=3 a closed fit. Group 75
  // is 5 for a quadratic and 6 for a cubic spline.
  int f70 = GroupAfter(pl, L"AcDb2dPolyline", 70), t75 = GroupAfter(pl, L"AcDb2dPolyline", 75);
  std::string s = "POLY2D f=" + std::to_string(f70) + (t75 ? " t=" + std::to_string(t75) : "");
  AcDbObjectIterator* it = pl->vertexIterator();
  for (; it && !it->done(); it->step()) {
    AcDb2dVertex* v = nullptr;
    if (pl->openVertex(v, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
    s += " " + N(v->position().x) + "," + N(v->position().y);
    if (v->bulge() != 0) s += " b=" + N(v->bulge());
    if (v->startWidth() != 0 || v->endWidth() != 0) s += " w=" + N(v->startWidth()) + "/" + N(v->endWidth());
    double tan = 0;
    // Vertex bits: 1 is a vertex the fit added, 2 says a tangent is set, 8 is a point on the
    // spline curve and 16 a control point of its frame. The tangent is printed only with bit 2,
    // since 0 degrees is also a valid direction.
    int vf = GroupAfter(v, L"AcDb2dVertex", 70);
    GroupAfter(v, L"AcDb2dVertex", 50, &tan);
    if (vf) s += " f" + std::to_string(vf);
    if (vf & 2) s += " t=" + N(tan);
    v->close();
  }
  // The caller owns the iterator that vertexIterator() returns.
  delete it;
  return s;
}

std::vector<std::string> Drawing(AcDbDatabase* db = nullptr) {
  // With no database given, the one the fixture has current is described.
  if (!db) db = hctest::Db();
  std::vector<std::string> out;
  tvxtest::ForEachEntity(db, [&](AcDbEntity* e) {
    if (auto* p2 = AcDb2dPolyline::cast(e)) {
      out.push_back(Describe2d(p2));
    } else {
      // Cuts the bracketed properties from the end of the text. When there is no " [", rfind gives
      // npos and the whole text stays.
      std::string d = hctest::Describe(e);
      // Properties are checked where a case is about them; the rest compares geometry.
      d = d.substr(0, d.rfind(" ["));
      // Line-type generation is added by hand here, so that lightweight polylines show it as the
      // group 70 bit does for 2D ones.
      if (auto* pl = AcDbPolyline::cast(e); pl && pl->hasPlinegen()) d += " ltgen";
      out.push_back(d);
    }
  });
  return out;
}

struct Case {
  const char* name;
  std::wstring setup, script;
  std::vector<std::string> after;  // the whole drawing after the command
  const char* message = nullptr;   // expected in the transcript
};

// The drawing after each run; U gives the drawing before back (a run that changed nothing leaves
// no undo group); saving and reading keeps it.
void RunTable(const std::vector<Case>& cases) {
  hctest::RunRows(cases, {.view = Drawing, .undoUnchanged = false});
}

// The segments lie on the x axis, 10 apart, so 5,0 picks the first one and a moved vertex stands
// out by its y. The empty line at the end finishes PLINE.
const std::wstring kZigzag = L"PLINE 0,0 10,0 20,0 30,0\n\n";
// Points at 0, 90 and 180 degrees on the circle of radius 10.
const std::wstring kQuarterPoints = L"PLINE 10,0 0,10 -10,0\n\n";
}  // namespace

// A bulge is the tangent of a quarter of the arc's angle. Each 90 degree step between given points
// becomes two arcs of 45, and 45/4 is 11.25 degrees or pi/16, so q is about 0.1989. r is both x
// and y of the added vertex at 45 degrees, about 7.071.
TEST_F(HostCmdTest, PeditFitSplineAndDecurve) {
  // Three points of the circle of radius 10 about the origin: the arc fit lies on that circle,
  // its extra vertices halfway round between them, every arc a quarter of the span.
  const std::string q = N(std::tan(3.14159265358979323846 / 16)), r = N(10 / std::sqrt(2.0));
  // Four control points: the cubic is their Bezier curve, (5, 7.5) at its middle.
  const std::wstring square = L"PLINE 0,0 0,10 10,10 10,0\n\n";
  // With SPLINESEGS 2 the curve has points at its start, middle and end. The quadratic middle is
  // (0 + 2*0 + 10)/4 = 2.5 and (0 + 2*10 + 10)/4 = 7.5. The width runs evenly from the first start
  // width 0 to the last width 4, so it is 2 halfway. Tangents 90 and 270 give two clockwise
  // quarter arcs meeting at 5,5, each with bulge -tan(22.5 degrees); 270 reads back as -90. A
  // decurved fit stays a 2D polyline, while U inside PEDIT brings the lightweight one back.
  RunTable({
      {"fit through points on a circle",
       kQuarterPoints,
       L"PEDIT 10,0 F X\n",
       {"POLY2D f=2 10,0 b=" + q + " " + r + "," + r + " b=" + q + " f1 0,10 b=" + q + " -" + r + "," + r +
        " b=" + q + " f1 -10,0"}},
      {"fit of two vertices stays straight",
       L"PLINE 0,0 10,0\n\n",
       L"PEDIT 5,0 F X\n",
       {"POLY2D f=2 0,0 5,0 f1 10,0"}},
      {"fit keeps the vertex tangents: up at one end, down at the other is a half circle",
       L"PLINE 0,0 10,0\n\n",
       L"PEDIT 5,0 E T 90 N T 270 X F X\n",
       {"POLY2D f=2 0,0 b=-0.414213562 f2 t=90 5,5 b=-0.414213562 f1 10,0 f2 t=-90"}},
      {"cubic spline with eight segments",
       L"SPLINESEGS 2\n" + square,
       L"PEDIT 0,5 S X\n",
       {"POLY2D f=4 t=6 0,0 f16 0,10 f16 10,10 f16 10,0 f16 0,0 f8 5,7.5 f8 10,0 f8"}},
      {"quadratic spline when SPLINETYPE is 5",
       L"SPLINETYPE 5\nSPLINESEGS 2\nPLINE 0,0 0,10 10,10\n\n",
       L"PEDIT 0,5 S X\n",
       {"POLY2D f=4 t=5 0,0 f16 0,10 f16 10,10 f16 0,0 f8 2.5,7.5 f8 10,10 f8"}},
      {"spline tapers the width",
       L"SPLINESEGS 2\nPLINE 0,0 W 0 4 0,10 10,10 10,0\n\n",
       L"PEDIT 0,5 S X\n",
       {"POLY2D f=4 t=6 0,0 w=0/4 f16 0,10 w=4/4 f16 10,10 w=4/4 f16 10,0 f16 0,0 w=0/2 f8 5,7.5 w=2/4 f8 "
        "10,0 w=4/4 f8"}},
      {"decurve takes a spline back to its frame",
       L"SPLINESEGS 2\n" + square + L"PEDIT 0,5 S X\n",
       L"PEDIT 0,0 D X\n",
       {"POLY2D f=0 0,0 0,10 10,10 10,0"}},
      {"decurve takes a fit back to its vertices",
       kQuarterPoints + L"PEDIT 10,0 F X\n",
       L"PEDIT 10,0 D X\n",
       {"POLY2D f=0 10,0 0,10 -10,0"}},
      {"decurve straightens arcs",
       L"PLINE 0,0 10,0 A 20,10\n\n",
       L"PEDIT 5,0 D X\n",
       {"PLINE 0,0 10,0 20,10"}},
      {"close a fit",
       L"PLINE 10,0 0,10 -10,0 0,-10\n\n",
       L"PEDIT 10,0 C F X\n",
       {"POLY2D f=3 10,0 b=" + q + " " + r + "," + r + " b=" + q + " f1 0,10 b=" + q + " -" + r + "," + r +
        " b=" + q + " f1 -10,0 b=" + q + " -" + r + ",-" + r + " b=" + q + " f1 0,-10 b=" + q + " " + r +
        ",-" + r + " b=" + q + " f1"}},
      {"line-type generation on a lightweight polyline",
       kZigzag,
       L"PEDIT 5,0 L ON X\n",
       {"PLINE 0,0 10,0 20,0 30,0 ltgen"}},
      {"line-type generation on a fit",
       kQuarterPoints,
       L"PEDIT 10,0 L ON F X\n",
       {"POLY2D f=130 10,0 b=" + q + " " + r + "," + r + " b=" + q + " f1 0,10 b=" + q + " -" + r + "," + r +
        " b=" + q + " f1 -10,0"}},
      {"undo takes the last option back",
       kZigzag,
       L"PEDIT 5,0 C W 1 U X\n",
       {"PLINE closed 0,0 10,0 20,0 30,0"}},
      {"undo of everything changes nothing",
       kZigzag,
       L"PEDIT 5,0 F U U X\n",
       {"PLINE 0,0 10,0 20,0 30,0"},
       "元に戻す操作はありません。"},
  });
}

TEST_F(HostCmdTest, PeditEditsVertices) {
  // E starts with the mark on the first vertex; the first X leaves the vertex prompt and the
  // second leaves PEDIT. A break between two marks loses the segment between them, while a break
  // at one mark leaves both pieces with that vertex. On a closed polyline the break takes out 0,0
  // to 10,0, so the open result starts at 10,0 and ends at 0,0. In the spline case the mark steps
  // through the frame, and the new middle is y = (0 + 3*10 + 3*20 + 0)/8 = 11.25.
  RunTable({
      {"move the second vertex", kZigzag, L"PEDIT 5,0 E N M 10,5 X X\n", {"PLINE 0,0 10,5 20,0 30,0"}},
      {"previous stops at the first vertex",
       kZigzag,
       L"PEDIT 5,0 E P M 0,5 X X\n",
       {"PLINE 0,5 10,0 20,0 30,0"}},
      {"next goes round a closed polyline",
       L"PLINE 0,0 10,0 10,10 C\n",
       L"PEDIT 5,0 E N N N M 1,1 X X\n",
       {"PLINE closed 1,1 10,0 10,10"}},
      {"Enter means next", kZigzag, L"PEDIT 5,0 E\n\nM 10,5 X X\n", {"PLINE 0,0 10,5 20,0 30,0"}},
      {"insert after the mark",
       kZigzag,
       L"PEDIT 5,0 E N I 15,5 M 15,6 X X\n",
       {"PLINE 0,0 10,0 15,6 20,0 30,0"}},
      {"break between two marks",
       kZigzag,
       L"PEDIT 5,0 E N B N G X X\n",
       {"PLINE 0,0 10,0", "PLINE 20,0 30,0"}},
      {"break at one vertex splits",
       kZigzag,
       L"PEDIT 5,0 E N B G X X\n",
       {"PLINE 0,0 10,0", "PLINE 10,0 20,0 30,0"}},
      {"break a closed polyline opens it",
       L"PLINE 0,0 10,0 10,10 0,10 C\n",
       L"PEDIT 5,0 E B N G X X\n",
       {"PLINE 10,0 10,10 0,10 0,0"}},
      {"break at an end is refused",
       kZigzag,
       L"PEDIT 5,0 E B G X X\n",
       {"PLINE 0,0 10,0 20,0 30,0"},
       "ポリラインの端点では分割できません。"},
      {"break left with eXit changes nothing",
       kZigzag,
       L"PEDIT 5,0 E N B N X X X\n",
       {"PLINE 0,0 10,0 20,0 30,0"}},
      {"straighten drops the vertices between the marks",
       L"PLINE 0,0 10,0 A 20,0 L 30,0\n\n",
       L"PEDIT 5,0 E N S N N G X X\n",
       {"PLINE 0,0 10,0 30,0"}},
      {"straighten one arc segment",
       L"PLINE 0,0 10,0 A 20,0 L 30,0\n\n",
       L"PEDIT 5,0 E N S G X X\n",
       {"PLINE 0,0 10,0 20,0 30,0"}},
      {"width of the next segment",
       kZigzag,
       L"PEDIT 5,0 E N W 1 2 X X\n",
       {"PLINE 0,0 10,0 w=1/2 20,0 30,0"}},
      {"width end defaults to the start",
       kZigzag,
       L"PEDIT 5,0 E W 3\n\nX X\n",
       {"PLINE 0,0 w=3/3 10,0 20,0 30,0"}},
      {"a moved frame vertex moves the spline",
       L"SPLINESEGS 2\nPLINE 0,0 0,10 10,10 10,0\n\nPEDIT 0,5 S X\n",
       L"PEDIT 0,0 E N N M 10,20 X X\n",
       {"POLY2D f=4 t=6 0,0 f16 0,10 f16 10,20 f16 10,0 f16 0,0 f8 5,11.25 f8 10,0 f8"}},
  });
}

namespace {
// At namespace scope because the command is registered as a plain function, so its lambda can't
// capture a local.
std::vector<TvxTraceVector> g_seen;
}  // namespace

TEST_F(HostCmdTest, PeditVertexMarkerFollowsTheMarkAndIsErasedAtTheEnd) {
  // A transparent command typed at the vertex prompt sees the temporary graphics of that moment.
  acedRegCmds->addCommand(L"TVX_PROBE", L"TVX_SEEMARK", L"TVX_SEEMARK", ACRX_CMD_TRANSPARENT,
                          [] { g_seen = tvx_graphics_trace(); });
  FreshDrawing();
  Type(kZigzag);
  // The apostrophe runs the command inside PEDIT, while the mark is on the third vertex after N N.
  Type(L"PEDIT 5,0 E N N 'TVX_SEEMARK\nX X\n");
  // An X of two strokes crossing at the third vertex (20,0).
  ASSERT_EQ(g_seen.size(), 2u);
  // Both strokes are centred on the vertex, so the middle of each must be the vertex itself,
  // whatever size the marker is drawn.
  for (const auto& v : g_seen) {
    EXPECT_NEAR((v.from[0] + v.to[0]) / 2, 20, 1e-9);
    EXPECT_NEAR((v.from[1] + v.to[1]) / 2, 0, 1e-9);
  }
  EXPECT_TRUE(tvx_graphics_trace().empty());
  // Esc at the vertex prompt also takes the marker away and changes nothing.
  Type(L"PEDIT 5,0 E N M 10,5\n>> esc\n");
  // The move to 10,5 had already been entered when Esc came, so the unchanged drawing shows that
  // the cancel also takes back finished steps.
  EXPECT_TRUE(tvx_graphics_trace().empty());
  EXPECT_EQ(Drawing(), std::vector<std::string>{"PLINE 0,0 10,0 20,0 30,0"});
  // The command stack outlasts the drawing, so the probe has to be removed for the tests that
  // follow.
  acedRegCmds->removeGroup(L"TVX_PROBE");
}

TEST_F(HostCmdTest, PeditWorksOnA2dPolyline) {
  FreshDrawing();
  // With PLINETYPE 0, answering Y turns the picked line into a 2D polyline instead of a
  // lightweight one. The line from 10,10 to 0,10 is drawn afterwards so that it, and not the
  // polyline, is the last entity before the join.
  Type(L"LINE 0,0 10,0\n\nLINE 10,0 10,10\n\nPLINETYPE 0\n.PEDIT 5,0 Y X\nLINE 10,10 0,10\n\n");
  ads_name last;
  AcDbObjectId line, pl, after;
  ASSERT_EQ(acdbEntLast(last), RTNORM);
  acdbGetObjectId(line, last);
  // The token form that joins to a polyline drawn earlier leaves the result as the last entity.
  Type(L".PEDIT 5,0 J ALL\n\nX\n");
  EXPECT_EQ(Drawing(), std::vector<std::string>{"POLY2D f=0 0,0 10,0 10,10 0,10"});
  ASSERT_EQ(acdbEntLast(last), RTNORM);
  acdbGetObjectId(pl, last);
  // The last entity is now the joined polyline and no longer the line that was last before.
  EXPECT_NE(pl, line);
  // Other options change it where it is.
  Type(L"PEDIT 5,0 C W 1 X\n");
  EXPECT_EQ(Drawing(), std::vector<std::string>{"POLY2D f=1 0,0 w=1/1 10,0 w=1/1 10,10 w=1/1 0,10 w=1/1"});
  ASSERT_EQ(acdbEntLast(last), RTNORM);
  acdbGetObjectId(after, last);
  // The same object id shows that C and W edited the polyline in place and did not replace it.
  EXPECT_EQ(after, pl);
  // One U takes back the whole PEDIT run, both the closing and the width.
  Type(L"U\n");
  EXPECT_EQ(Drawing(), std::vector<std::string>{"POLY2D f=0 0,0 10,0 10,10 0,10"});
  // The written file carries the flags and the spline kind for other readers.
  Type(L"SPLINESEGS 1\nPEDIT 5,0 C S L ON X\n");
  std::string path = tvxtest::SandboxDir() + "/heavy.dxf";
  ASSERT_EQ(hctest::Db()->saveAs(tvx_from_utf8(path).c_str()), Acad::eOk);
  std::string dxf = tvxtest::ReadFile(path);
  // The searches below start from this position, so the test stops here if the marker is missing.
  size_t head = dxf.find("AcDb2dPolyline\r\n");
  ASSERT_NE(head, std::string::npos);
  // Both searches must stop at the same place: the first group 70 after the marker has to be the
  // one that holds 133, which is 1 + 4 + 128.
  EXPECT_EQ(dxf.find(" 70\r\n133\r\n", head), dxf.find(" 70\r\n", head))
      << "closed, spline, line-type generation";
  EXPECT_NE(dxf.find(" 75\r\n6\r\n", head), std::string::npos);
  EXPECT_NE(dxf.find("AcDb2dVertex\r\n"), std::string::npos);
  // Frame vertices carry 16 and curve points 8; both kinds are written, so a reader can still get
  // the frame back.
  EXPECT_NE(dxf.find(" 70\r\n16\r\n", head), std::string::npos);
  EXPECT_NE(dxf.find(" 70\r\n8\r\n", head), std::string::npos);
}

TEST_F(HostCmdTest, A2dSplinePolylineLoadsInAnIndependentReader) {
  // An independent reader sees the spline-fit polyline: its flags, kind and vertex flags.
  FreshDrawing();
  // The first PEDIT makes a 2D polyline of the line, and the second joins it to the three-segment
  // one, which gives a square of four vertices. SPLINESEGS 1 then yields one curve point for each
  // of the four control points.
  Type(L"SPLINESEGS 1\nPLINETYPE 0\nLINE 0,0 10,0\n\n.PEDIT 5,0 Y J ALL\n\nX\nPLINE 10,0 10,10 0,10 0,0\n\n"
       L"PEDIT 10,5 J ALL\n\nC S L ON X\n");
  // A single entity left means that the join took in both pieces.
  ASSERT_EQ(Drawing().size(), 1u);
  std::string path = tvxtest::SandboxDir() + "/spline.dxf";
  ASSERT_EQ(hctest::Db()->saveAs(tvx_from_utf8(path).c_str()), Acad::eOk);
  std::string python = tvxtest::EzdxfPython();
  // Skips only after the drawing has been joined and saved, so those steps are tested without
  // Python too.
  if (python.empty()) GTEST_SKIP() << "no python3 with ezdxf";
  std::string script = tvxtest::SandboxDir() + "/read.py", out = tvxtest::SandboxDir() + "/read.txt";
  tvxtest::WriteFile(script,
                     "import sys, ezdxf\n"
                     "doc = ezdxf.readfile(sys.argv[1])\n"
                     "for e in doc.audit().errors: print('ERROR', e.message)\n"
                     "for p in doc.modelspace().query('POLYLINE'):\n"
                     "    print(p.dxf.flags, p.dxf.smooth_type, [v.dxf.flags for v in p.vertices])\n");
  // Error output goes to the same file, so a Python failure shows up in the comparison below.
  EXPECT_EQ(std::system((python + " " + script + " " + path + " > " + out + " 2>&1").c_str()), 0);
  // The match is exact, so an audit error or a second POLYLINE would fail it as well. The four
  // frame vertices come before the four curve points.
  EXPECT_EQ(tvxtest::ReadFile(out), "133 6 [16, 16, 16, 16, 8, 8, 8, 8]\n");
}

TEST_F(HostCmdTest, JoinArcsLinesAndPolylines) {
  // Quarter arcs given by centre, start and end, running counterclockwise from 0, 90, 180 and 270
  // degrees.
  const std::wstring q1 = L"ARC C 0,0 10,0 0,10\n", q2 = L"ARC C 0,0 0,10 -10,0\n",
                     q3 = L"ARC C 0,0 -10,0 0,-10\n", q4 = L"ARC C 0,0 0,-10 10,0\n";
  // Joined arcs run from the lowest start to the farthest end, even if the source comes second:
  // picking the 90 to 180 arc still gives 0 to pi. The overlapping arc from 45 to 180 degrees adds
  // only what lies beyond 90. The arc about 0,1 has the same radius but another centre, so both
  // stay as they were. In a polyline the quarter arc becomes a bulge of tan(22.5 degrees),
  // 0.414213562.
  RunTable({
      {"two arcs of one circle",
       q1 + q2,
       L"JOIN 10,0 ALL\n\n",
       {"ARC 0,0,0 r=10 a=0..3.141592654"},
       "1 個の円弧をソースに結合しました"},
      {"an arc before the source", q1 + q2, L"JOIN -10,0 ALL\n\n", {"ARC 0,0,0 r=10 a=0..3.141592654"}},
      {"overlapping arcs",
       q1 + L"ARC C 0,0 7.0710678118654755,7.0710678118654755 -10,0\n",
       L"JOIN 10,0 ALL\n\n",
       {"ARC 0,0,0 r=10 a=0..3.141592654"}},
      {"four quarters make the circle",
       q1 + q2 + q3 + q4,
       L"JOIN 10,0 ALL\n\n",
       {"CIRCLE 0,0,0 r=10"},
       "円弧を円に変換しました。"},
      {"an arc of another circle is not joined",
       q1 + L"ARC C 0,1 0,11 -10,1\n",
       L"JOIN 10,0 ALL\n\n",
       {"ARC 0,0,0 r=10 a=0..1.570796327", "ARC 0,1,0 r=10 a=1.570796327..3.141592654"},
       "オブジェクトを結合できません。"},
      {"an arc alone closed with L",
       q2,
       L"JOIN 0,10\n\nL\n",
       {"CIRCLE 0,0,0 r=10"},
       "円弧を円に変換しました。"},
      {"an arc alone left as it is", q2, L"JOIN 0,10\n\n\n", {"ARC 0,0,0 r=10 a=1.570796327..3.141592654"}},
      {"line and arc end to end",
       L"LINE 20,0 10,0\n\n" + q1,
       L"JOIN 15,0 ALL\n\n",
       {"PLINE 20,0 10,0 b=0.414213562 0,10"},
       "2 個のオブジェクトを 1 つのポリラインに変換しました"},
      {"polyline and line",
       L"PLINE 0,0 10,0 10,10\n\nLINE 10,10 0,10\n\n",
       L"JOIN 5,0 ALL\n\n",
       {"PLINE 0,0 10,0 10,10 0,10"}},
  });
}

namespace {
// The TVXTEST extended data of the last entity, as text ("" when it has none).
std::string XdataOfLast() {
  ads_name last;
  AcDbObjectId id;
  // "?" marks a failed lookup, so it can't be mistaken for an entity without the data.
  if (acdbEntLast(last) != RTNORM || acdbGetObjectId(id, last) != Acad::eOk) return "?";
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) return "?";
  // The returned list belongs to the caller; it stays usable after the entity is closed and is
  // freed below.
  resbuf* xd = e->xData(L"TVXTEST");
  e->close();
  std::string s;
  for (resbuf* r = xd; r; r = r->rbnext)
    if (r->restype == 1000) s += hctest::Narrow(r->resval.rstring);
  acutRelRb(xd);
  return s;
}
}  // namespace

TEST_F(HostCmdTest, PeditTokenFormsJoinASelectionAndKeepExtendedData) {
  FreshDrawing();
  Type(L"PLINE 0,0 10,0\n\nLINE 10,0 10,10\n\nLINE 10,10 0,0\n\n");
  // The application name has to be registered before setXData accepts data under it.
  ASSERT_EQ(acdbRegApp(L"TVXTEST"), RTNORM);
  ads_name first, all;
  AcDbObjectId id;
  // A null name asks for the first entity, which is the polyline drawn first.
  ASSERT_EQ(acdbEntNext(nullptr, first), RTNORM);
  acdbGetObjectId(id, first);
  AcDbEntity* e = nullptr;
  ASSERT_EQ(acdbOpenObject(e, id, AcDb::kForWrite), Acad::eOk);
  resbuf* xd = acutBuildList(1001, L"TVXTEST", 1000, L"keep", RTNONE);
  EXPECT_EQ(e->setXData(xd), Acad::eOk);
  acutRelRb(xd);
  // The entity must be closed before PEDIT runs, or the command could not open it for writing.
  e->close();
  ASSERT_EQ(acedSSGet(L"X", nullptr, nullptr, nullptr, all), RTNORM);
  // RTPICKS hands over the whole selection set as the answer to the join prompt, and the empty
  // string is the Enter that ends the selection.
  ASSERT_EQ(acedCommandS(RTSTR, L".PEDIT", RTENAME, first, RTSTR, L"J", RTPICKS, all, RTSTR, L"", RTSTR, L"X",
                         RTNONE),
            RTNORM);
  acedSSFree(all);
  // The second line ends where the polyline starts, so the result is closed and 0,0 isn't repeated
  // as a fourth vertex.
  EXPECT_EQ(Drawing(), std::vector<std::string>{"PLINE closed 0,0 10,0 10,10"});
  EXPECT_EQ(XdataOfLast(), "keep");
  // A fit makes a 2D polyline of it: the extended data goes along.
  ads_name last;
  ASSERT_EQ(acdbEntLast(last), RTNORM);
  ASSERT_EQ(acedCommandS(RTSTR, L"_.PEDIT", RTENAME, last, RTSTR, L"F", RTSTR, L"X", RTNONE), RTNORM);
  ASSERT_EQ(Drawing().size(), 1u);
  // Only the start is compared: 3 is closed plus fit, which shows that the lightweight polyline
  // was replaced by a 2D one.
  EXPECT_EQ(Drawing()[0].substr(0, 10), "POLY2D f=3");
  EXPECT_EQ(XdataOfLast(), "keep");
}
