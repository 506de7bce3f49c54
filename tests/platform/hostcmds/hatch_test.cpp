// Areas around a picked point with their islands: BOUNDARY polylines and regions, hatch loops by
// island style, the settings kept between runs, the token forms other modules send, and the loops
// kept through saving.
#include <cmath>
#include <variant>

#include "hostcmds_fixture.h"

using hctest::E;
using hctest::FreshDrawing;
using hctest::HostCmdTest;
using hctest::N;

namespace {

// A hatch as text: pattern (type, angle, scale or spacing, double), style and its loops with their
// types ("x" external, "-" other); other entities as the fixture shows them.
std::string DescribeHatch(AcDbHatch* h) {
  // Values that say nothing are left out to keep expected texts short: scale and angle of a solid
  // fill, style 0 (normal) and zero bulges. Angles are in radians.
  std::string s = "HATCH " + hctest::Narrow(h->patternName());
  if (h->patternType() == AcDbHatch::kUserDefined) {
    s += " user sp=" + N(h->patternSpace()) + (h->patternDouble() ? " double" : "");
  } else if (!h->isSolidFill()) {
    s += " s=" + N(h->patternScale());
  }
  if (!h->isSolidFill()) s += " a=" + N(h->patternAngle());
  if (h->hatchStyle()) s += " style=" + std::to_string(int(h->hatchStyle()));
  for (int i = 0; i < h->numLoops(); ++i) {
    Adesk::Int32 type;
    AcGePoint2dArray v;
    AcGeDoubleArray b;
    h->getLoopAt(i, type, v, b);
    s += (type & AcDbHatch::kExternal) ? " |x" : " |-";
    for (int k = 0; k < v.length(); ++k) {
      s += " " + N(v[k].x) + "," + N(v[k].y);
      // The bulge array can be shorter than the vertex array, so the index is checked before it is
      // read.
      if (k < b.length() && b[k] != 0) s += " b=" + N(b[k]);
    }
  }
  return s;
}

std::vector<std::string> Entities(AcDbDatabase* db) {
  std::vector<std::string> out;
  tvxtest::ForEachEntity(db, [&](AcDbEntity* e) {
    if (auto* h = AcDbHatch::cast(e)) {
      out.push_back(DescribeHatch(h));
    } else if (auto* r = AcDbRegion::cast(e)) {
      // A region is compared by its area, which is enough here to tell the 10 by 10 outside (100)
      // from the 2 by 2 island (4).
      double area = 0;
      r->getArea(area);
      out.push_back("REGION area=" + N(area));
    } else {
      out.push_back(hctest::Describe(e));
    }
  });
  return out;
}
std::vector<std::string> Entities() {
  return Entities(hctest::Db());
}

// Four separate lines and no polyline, so the area commands have to join the edges into loops
// themselves.
std::wstring Square(double lo, double hi) {
  std::wstring a = std::to_wstring(lo), b = std::to_wstring(hi);
  return L"LINE " + a + L"," + a + L" " + b + L"," + a + L" " + b + L"," + b + L" " + a + L"," + b + L" C\n";
}

struct AreaCase {
  const char* name;
  std::wstring setup, script;
  // Entities expected at the end of the list; the setup's own entities must come through
  // unchanged.
  std::vector<std::string> added;  // after the drawing before
};

// Runs each case on a fresh drawing: the drawing after, save and reload (native and DXF), undo.
void RunAreaCases(const std::vector<AreaCase>& cases) {
  hctest::RunRows(cases, {.view = Entities, .formats = {".dwg", ".dxf"}});
}

// 0..20 square, 4..16 island, 8..12 island inside it.
const std::wstring kNested = Square(0, 20) + Square(4, 16) + Square(8, 12);
// The outside loop starts at its lower right corner and runs counterclockwise.
const std::string kOuter20 = "20,0 20,20 0,20 0,0";
// Islands in a hatch run the other way, clockwise from the lower left corner. The start point and
// direction are part of the compared text, so a change in how loops are traced shows up here.
const std::string kIsland16 = "4,4 4,16 16,16 16,4";
const std::string kIsland12 = "8,8 8,12 12,12 12,8";

}  // namespace

TEST_F(HostCmdTest, PickedAreasTakeTheirIslandsByStyle) {
  // In the scripts, A opens the advanced options, I N turns island detection off with a further N
  // for the ray casting, S sets the style, O the object type, and X goes back. A bulge is the
  // tangent of a quarter of the arc's angle, so a half circle has 1, or -1 when clockwise: a full
  // circle shows as two such vertices. Where a line ties the island to the outside, both loops
  // gain a vertex at its ends, 10,5 and 6,5, and the line itself is dropped. Picked curves keep
  // their own vertex order.
  RunAreaCases({
      {"boundary next to an island: the outside and the island",
       Square(0, 10) + Square(4, 6),
       L"BOUNDARY 2,5\n\n",
       {E("PLINE closed 10,0 10,10 0,10 0,0"), E("PLINE closed 4,4 4,6 6,6 6,4")}},
      {"boundary without island detection",
       Square(0, 10) + Square(4, 6),
       L"._BOUNDARY A I N N X 2,5\n\n",
       {E("PLINE closed 10,0 10,10 0,10 0,0")}},
      {"regions: the outside and the island, each whole",
       Square(0, 10) + Square(4, 6),
       L"BOUNDARY A O R X 2,5\n\n",
       {"REGION area=100", "REGION area=4"}},
      {"boundary inside the island finds the island only",
       Square(0, 10) + Square(4, 6),
       L"BOUNDARY 5,5\n\n",
       {E("PLINE closed 6,4 6,6 4,6 4,4")}},
      {"boundary between two nested islands: the ring",
       kNested,
       L"BOUNDARY 6,10\n\n",
       {E("PLINE closed 16,4 16,16 4,16 4,4"), E("PLINE closed " + kIsland12)}},
      {"hatch, normal style: every level alternates",
       kNested,
       L"-HATCH P SOLID 2,10\n\n",
       {"HATCH SOLID |x " + kOuter20 + " |- " + kIsland16 + " |- " + kIsland12}},
      {"hatch, outer style: the outermost islands",
       kNested,
       L"-HATCH A S O X 2,10\n\n",
       {"HATCH ANSI31 s=1 a=0 style=1 |x " + kOuter20 + " |- " + kIsland16}},
      {"hatch, ignore style: the outside only",
       kNested,
       L"-BHATCH A S I X 2,10\n\n",
       {"HATCH ANSI31 s=1 a=0 style=2 |x " + kOuter20}},
      {"style answered after the pick still counts",
       kNested,
       L"-HATCH 2,10 A S O X\n\n",
       {"HATCH ANSI31 s=1 a=0 style=1 |x " + kOuter20 + " |- " + kIsland16}},
      {"island detection off: the outside only",
       kNested,
       L"-HATCH A I N N X 2,10\n\n",
       {"HATCH ANSI31 s=1 a=0 |x " + kOuter20}},
      {"a circle island keeps its arcs",
       Square(0, 10) + L"CIRCLE 5,5 2\n",
       L"-HATCH P SOLID 1,1\n\n",
       {"HATCH SOLID |x 10,0 10,10 0,10 0,0 |- 3,5 b=-1 7,5 b=-1"}},
      {"a ring between two circles",
       L"CIRCLE 0,0 10\nCIRCLE 0,0 4\n",
       L"-HATCH P SOLID 7,0\n\n",
       {"HATCH SOLID |x 10,0 b=1 -10,0 b=1 |- -4,0 b=-1 4,0 b=-1"}},
      {"an island joined to the outside by a line comes apart from it",
       Square(0, 10) + Square(4, 6) + L"LINE 6,5 10,5\n\n",
       L"-HATCH P SOLID 2,2\n\n",
       {"HATCH SOLID |x 10,0 10,5 10,10 0,10 0,0 |- 4,4 4,6 6,6 6,5 6,4"}},
      {"lines across an island stay inside it",
       Square(0, 10) + Square(4, 6) + L"LINE 4,4 6,6\n\n",
       L"-HATCH P SOLID 2,2\n\n",
       {"HATCH SOLID |x 10,0 10,10 0,10 0,0 |- 4,4 4,6 6,6 6,4"}},
      {"an open shape inside is no island",
       Square(0, 10) + L"LINE 4,4 6,4 6,6\n\n",
       L"-HATCH P SOLID 2,2\n\n",
       {"HATCH SOLID |x 10,0 10,10 0,10 0,0"}},
      {"a shape outside the area is no island",
       Square(0, 10) + Square(14, 16),
       L"-HATCH P SOLID 2,2\n\n",
       {"HATCH SOLID |x 10,0 10,10 0,10 0,0"}},
      {"two picks make one hatch of two areas",
       Square(0, 10) + Square(20, 30),
       L"-HATCH P SOLID 5,5 25,25\n\n",
       {"HATCH SOLID |x 10,0 10,10 0,10 0,0 |x 30,20 30,30 20,30 20,20"}},
      {"selected nested curves, normal style",
       L"PLINE 0,0 20,0 20,20 0,20 C\nPLINE 4,4 16,4 16,16 4,16 C\nPLINE 8,8 12,8 12,12 8,12 C\n",
       L"-HATCH S ALL\n\n\n",
       {"HATCH ANSI31 s=1 a=0 |x 0,0 20,0 20,20 0,20 |- 4,4 16,4 16,16 4,16 |- 8,8 12,8 12,12 8,12"}},
      {"user-defined pattern: angle, spacing, double",
       Square(0, 10),
       L"-HATCH P U 30 2 Y 5,5\n\n",
       {"HATCH _USER user sp=2 double a=0.523598776 |x 10,0 10,10 0,10 0,0"}},
  });
}

// The squares measure 20, 12 and 4 a side, so their areas are 400, 144 and 16. Normal style fills
// the outside and the innermost square, 400 - 144 + 16 = 272; outer stops at the first island,
// 256; ignore fills it all. This checks that getArea subtracts and adds loops by level, which the
// loop texts alone don't show.
TEST_F(HostCmdTest, HatchAreaAlternatesWithIslandLevels) {
  struct {
    const char* name;
    std::wstring script;
    double area;
  } cases[] = {
      {"normal: 400 - 144 + 16", L"-HATCH P SOLID 2,10\n\n", 272},
      {"outer: 400 - 144", L"-HATCH A S O X 2,10\n\n", 256},
      {"ignore", L"-HATCH A S I X 2,10\n\n", 400},
      {"the innermost area alone", L"-HATCH 10,10\n\n", 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshDrawing();
    Run(kNested + c.script);
    // The hatch is made after the lines of the setup, so it is the last entity.
    ads_name last;
    AcDbObjectId id;
    ASSERT_EQ(acdbEntLast(last), RTNORM);
    ASSERT_EQ(acdbGetObjectId(id, last), Acad::eOk);
    AcDbHatch* h = nullptr;
    ASSERT_EQ(acdbOpenObject(h, id, AcDb::kForRead), Acad::eOk);
    double area = 0;
    h->getArea(area);
    h->close();
    EXPECT_NEAR(area, c.area, 1e-9);
  }
}

namespace {
// A token: a text, a point, or (true) a selection of every object, taken when the call is made.
using Token = std::variant<const wchar_t*, AcGePoint3d, bool>;
// Builds one result buffer list from the tokens. The caller owns it and must free both the list
// and the selection sets named in it.
resbuf* Tokens(const std::vector<Token>& items) {
  // A placeholder on the stack, so that the first token needs no special case; the list returned
  // starts behind it.
  resbuf head{}, *tail = &head;
  for (const auto& it : items) {
    resbuf* rb = nullptr;
    if (auto* s = std::get_if<const wchar_t*>(&it)) {
      rb = acutBuildList(RTSTR, *s, RTNONE);
    } else if (auto* p = std::get_if<AcGePoint3d>(&it)) {
      ads_point q = {p->x, p->y, p->z};
      rb = acutBuildList(RTPOINT, q, RTNONE);
    } else {
      // Selected here and not when the table is built, since the objects don't exist until the
      // setup has run.
      ads_name ss;
      EXPECT_EQ(acedSSGet(L"X", nullptr, nullptr, nullptr, ss), RTNORM);
      rb = acutBuildList(RTPICKS, ss, RTNONE);
    }
    tail->rbnext = rb;
    // Every branch builds a single buffer, so the new one is also the end of the list.
    tail = rb;
  }
  return head.rbnext;
}
}  // namespace

// The sequences other modules send: hatching with the placeholder variables and a style, settings
// stored by a run that hatches nothing, boundary polylines and regions, and no boundary.
TEST_F(HostCmdTest, AreaCommandsTakeTheTokenFormsModulesSend) {
  // The first point lies between the outer square and the 4..16 island, the second outside
  // everything, where no boundary can be found.
  const AcGePoint3d ring(2, 10, 0), far(50, 50, 0);
  const bool kAll = true;  // a selection of every object
  const std::wstring plines =
      L"PLINE 0,0 20,0 20,20 0,20 C\nPLINE 4,4 16,4 16,16 4,16 C\nPLINE 8,8 12,8 12,12 8,12 C\n";
  // Spacing 20, double and the angle come from these variables because the calls name no pattern.
  // HPANG is in radians, so 0.5 is shown as a=0.5, unlike the 30 degrees typed at the prompt in
  // the table above.
  const std::wstring user = L"HPNAME _USER\nHPSPACE 20\nHPDOUBLE 1\n(setvar \"HPANG\" 0.5)\n";
  struct {
    const char* name;
    std::wstring setup;
    // The calls of a case run one after another on the same drawing, so a setting stored by the
    // first can act on the second.
    std::vector<std::vector<Token>> calls;
    std::vector<std::string> added;
    // Null where no message is checked.
    const char* message;
  } cases[] = {
      {"picked point, style outer, placeholder variables",
       kNested + user,
       {{L".BHATCH", ring, L"A", L"S", L"O", L"", L""}},
       {"HATCH _USER user sp=20 double a=0.5 style=1 |x " + kOuter20 + " |- " + kIsland16},
       nullptr},
      {"selected objects, style normal",
       plines + user,
       {{L".BHATCH", L"S", kAll, L"", L"A", L"S", L"N", L"", L""}},
       {"HATCH _USER user sp=20 double a=0.5 |x 0,0 20,0 20,20 0,20 |- 4,4 16,4 16,16 4,16 |- 8,8 12,8 12,12 "
        "8,12"},
       nullptr},
      {"settings only, then a boundary without islands",
       kNested,
       {{L"._-BHATCH", L"A", L"I", L"N", L"N", L"X", L""},
        {L"._BOUNDARY", L"A", L"I", L"N", L"N", L"X", ring, L""}},
       {E("PLINE closed " + kOuter20)},
       nullptr},
      {"the stored settings hold for a plain boundary",
       kNested,
       {{L"._-BHATCH", L"A", L"I", L"N", L"N", L"X", L""}, {L"BOUNDARY", ring, L""}},
       {E("PLINE closed " + kOuter20)},
       nullptr},
      {"polyline object type",
       kNested,
       {{L"._BOUNDARY", L"A", L"O", L"P", L"I", L"N", L"N", L"X", AcGePoint3d(10, 10, 0), L""}},
       {E("PLINE closed 12,8 12,12 8,12 8,8")},
       nullptr},
      {"region object type",
       kNested,
       {{L"._BOUNDARY", L"A", L"O", L"R", L"I", L"N", L"N", L"X", ring, L""}},
       {"REGION area=400"},
       nullptr},
      {"osnap off before the point, default ray casting",
       kNested,
       {{L"-BOUNDARY", L"A", L"I", L"N", L"", L"", L"NON", AcGePoint3d(6, 10, 0), L""}},
       {E("PLINE closed 16,4 16,16 4,16 4,4")},
       nullptr},
      {"no boundary: a message and nothing made",
       kNested,
       {{L"._BOUNDARY", L"A", L"I", L"N", L"N", L"X", far, L"", L""}},
       {},
       "有効な境界が見つかりません。"},
      {"no hatch without a boundary",
       kNested,
       {{L".BHATCH", far, L"A", L"S", L"N", L"", L""}},
       {},
       "有効な境界が見つかりません。"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshDrawing();
    Run(c.setup);
    std::vector<std::string> before = Entities();
    tvx_transcript_clear();
    for (const auto& call : c.calls) {
      resbuf* rb = Tokens(call);
      EXPECT_EQ(acedCmdS(rb), RTNORM);
      // The sets go first, because their names are stored in the list that acutRelRb releases.
      for (resbuf* t = rb; t; t = t->rbnext)
        if (t->restype == RTPICKS) acedSSFree(t->resval.rlname);
      acutRelRb(rb);
    }
    // An empty name shows that the tokens carried the command to its end; one still waiting for an
    // answer would be listed here.
    EXPECT_EQ(tvx_cmdnames(), L"");
    std::vector<std::string> expected = before;
    // The old entities first and unchanged, then the new ones in order: a command that altered or
    // erased its source lines fails as well.
    expected.insert(expected.end(), c.added.begin(), c.added.end());
    EXPECT_EQ(Entities(), expected) << Transcript();
    if (c.message) {
      EXPECT_NE(Transcript().find(c.message), std::string::npos) << Transcript();
    }
  }
}

TEST_F(HostCmdTest, EscInAnAreaCommandLeavesTheDrawingAsItWas) {
  // The cancel comes at different stages: after one pick, with regions chosen, after two picks, in
  // the middle of the style option and after selecting objects. Whatever was built up to then must
  // be gone.
  for (const wchar_t* script :
       {L"BOUNDARY 2,10\n>> esc\n", L"BOUNDARY A O R X 2,10\n>> esc\n", L"-HATCH P SOLID 2,10 6,10\n>> esc\n",
        L"-HATCH 2,10 A S\n>> esc\n", L"-HATCH S ALL\n\n>> esc\n"}) {
    SCOPED_TRACE(hctest::Narrow(script));
    FreshDrawing();
    Run(kNested);
    std::vector<std::string> before = Entities();
    Run(script);
    EXPECT_EQ(Entities(), before);
    EXPECT_EQ(tvx_cmdnames(), L"");
  }
}

// PLINETYPE 0: BOUNDARY makes the older 2D polyline, its vertices as VERTEX entities up to the
// SEQEND, bulges on the vertices.
TEST_F(HostCmdTest, BoundaryUnderPlinetypeZeroMakesA2dPolyline) {
  // Returns the first buffer with the code, or null. The pointer leads into the list and is no
  // longer valid once the list is released.
  auto Find = [](resbuf* list, int code) -> const resbuf* {
    for (resbuf* rb = list; rb; rb = rb->rbnext)
      if (rb->restype == code) return rb;
    return nullptr;
  };
  FreshDrawing();
  // The circle gives two half-circle arcs, so vertices at 5,0 and -5,0 with bulge 1 each.
  Run(L"CIRCLE 0,0 5\nPLINETYPE 0\nBOUNDARY 1,0\n\n");
  ads_name last, ent;
  ASSERT_EQ(acdbEntLast(last), RTNORM);
  resbuf* head = acdbEntGet(last);
  ASSERT_NE(head, nullptr);
  // Copied into a string before the list that holds the text is released.
  std::string kinds = hctest::Narrow(Find(head, 0)->resval.rstring);
  acutRelRb(head);
  // ads_name is an array, which can't be assigned whole.
  ent[0] = last[0], ent[1] = last[1];
  // acdbEntNext also steps into the parts of a polyline. As the polyline is the drawing's last
  // entity, the walk ends after its SEQEND.
  while (acdbEntNext(ent, ent) == RTNORM) {
    resbuf* v = acdbEntGet(ent);
    std::string kind = hctest::Narrow(Find(v, 0)->resval.rstring);
    kinds += " " + kind;
    if (kind == "VERTEX") {
      const resbuf* p = Find(v, 10);
      const resbuf* b = Find(v, 42);
      // The bulge is shown if group 42 is present, so a vertex without it doesn't lead to a null
      // pointer.
      kinds += "(" + N(p->resval.rpoint[0]) + "," + N(p->resval.rpoint[1]) + (b ? " b=" + N(b->resval.rreal) : "") + ")";
    }
    acutRelRb(v);
  }
  EXPECT_EQ(kinds, "POLYLINE VERTEX(5,0 b=1) VERTEX(-5,0 b=1) SEQEND");
  // Back to the value under which BOUNDARY makes the lightweight polylines that the other tests
  // expect.
  Run(L"PLINETYPE 2\n");
}
