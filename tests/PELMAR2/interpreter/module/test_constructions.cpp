// The construction statements with option letters: their argument checks and failures byte for
// byte, and one known solution per statement, computed and drawn.
#include <cmath>
#include <cstdlib>

#include "lodrane_fixture.h"

using lodtest::LodraneTest;

namespace {

// The first two messages are about how a statement is written: kArgs for a wrong separator or
// number of arguments, kKind for an argument of the wrong type. The other three mean that the
// arguments were accepted but the geometry has no solution.
const std::string kArgs = "ERR:引き数が不正です。";
const std::string kKind = "ERR:引き数のタイプが違います。";
const std::string kNoPoint = "ERR:交点を求められません。";
const std::string kNoLine = "ERR:直線を求められません。";
const std::string kNoCircle = "ERR:円を求められません。";

// Items every case may use: the two axes, the line y = 20, and circles around the origin.
const char kGivens[] =
    "P1 = PXY(0, 0)\n"
    "P2 = PXY(10, 0)\n"
    "P3 = PXY(0, 10)\n"
    "S1 = SPP(P1, P2)\n"
    "S2 = SPP(P1, P3)\n"
    "S3 = SPA(PXY(0, 20), 0)\n"
    "C1 = CPR(P1, 5)\n"
    "C2 = CPR(PXY(-6, 0), 2)\n"
    "C3 = CPR(PXY(6, 0), 2)\n";

// One failing statement with its report. It is the last line of its definition, so the report is
// also the last thing the run prints.
struct Failure {
  const char* name;
  std::string line;  // run after the givens
  // Counted from 0, as the number of blanks before the caret. In "C4 = CPCR(5, C2, 10, O, A)" the
  // 5 has ten characters before it, so the column is 10.
  size_t column;     // of the caret
  std::string message;
};

// A missing solution puts the caret under the statement's name, column 5 in these rows. A wrong
// kind puts it under the argument itself, and a wrong separator under the argument before it. In
// "C4 = CPC(5, C2; L)" that is C2 at 12, although the 5 at 9 is of the wrong kind as well.
TEST_F(LodraneTest, ConstructionsReportWrongArgumentsAndMissingSolutions) {
  const Failure rows[] = {
      {"parallel straights do not cross", "P4 = PSS(S1, SPA(P3, 0))", 5, kNoPoint},
      {"circles that do not meet", "P4 = PCC(C1, CPR(PXY(20, 0), 2), A)", 5, kNoPoint},
      {"a straight missing the circle", "P4 = PSC(S3, C1, A)", 5, kNoPoint},
      {"concentric circles have no side", "P4 = PCC(C1, CPR(P1, 2), A)", 5, kNoPoint},
      {"three points on one straight", "C4 = CPPP(P1, P2, PXY(20, 0))", 5, kNoCircle},
      {"a tangent from inside the circle", "S4 = SPC(PXY(1, 1), C1, A)", 5, kNoLine},
      {"a parallel that misses the axis it is judged on", "S4 = SSD(S2, 3, A)", 5, kNoLine},
      {"parallel straights touched by a circle", "C4 = CSSR(S1, S3, 5, A, B)", 5, kNoCircle},
      {"no candidate on the sides asked", "C4 = CSSS(S1, S2, S3, B, R, B)", 5, kNoCircle},
      {"no candidate touching as asked", "C4 = CCCR(C2, C3, 8, I, I, A)", 5, kNoCircle},
      {"a letter outside the option's alphabet", "C4 = CPCC(P1, C2, C3, O, O, X)", 28, kKind},
      {"a final letter where a comma is due", "C4 = CPCC(P1, C2, C3, O, O)", 25, kArgs},
      {"a number for a point", "C4 = CPCR(5, C2, 10, O, A)", 10, kKind},
      {"a tangency letter for a side", "C4 = CSSR(S1, S2, 5, I, R)", 21, kKind},
      {"a size letter must be L or S", "C4 = CPC(P1, C2, A)", 17, kKind},
      {"a word of two letters", "C4 = CPPR(P1, P2, 13, AB)", 22, kKind},
      {"a text for a letter", "C4 = CPPR(P1, P2, 13, \"A\")", 22, kKind},
      {"a number for a letter", "C4 = CPPR(P1, P2, 13, 1)", 22, kKind},
      {"a circle for a straight", "S4 = SSD(C1, 3, A)", 9, kKind},
      {"one argument too many", "S4 = SPA(P1, 45, 3)", 13, kArgs},
      {"the separator is checked before the kinds", "C4 = CPC(5, C2; L)", 12, kArgs},
  };
  for (const Failure& r : rows) {
    SCOPED_TRACE(r.name);
    std::string out;
    EXPECT_EQ(Run(Definition("t.pdf", std::string(kGivens) + r.line + "\n"), L"0", L"", &out), RTERROR);
    // The comparison covers the whole transcript: the givens must run without printing anything,
    // and nothing may follow the notice that processing stops.
    EXPECT_EQ(out, "\n" + Report(r.line, r.column, r.message));
  }
}

TEST_F(LodraneTest, ConstructionValuesAreTheirTexts) {
  std::string out;
  // The option letter is also read in lower case: l gives 3 + 5 = 8 just as L would, and S gives 5
  // - 3 = 2. A circle prints as centre x, centre y and radius.
  ASSERT_EQ(Run(Definition("t.pdf", "C1 = CPR(PXY(0,0), 5)\nPRN(C1)\nC2 = CPC(PXY(3, 0), C1, l)\nPRN(C2)\n"
                                    "C3 = CPC(PXY(3, 0), C1, S)\nPRN(C3)\n"),
                L"0", L"", &out),
            RTNORM);
  // A centre inside the circle: L the radius distance + R, S the radius R - distance.
  EXPECT_EQ(out,
            "\nPRN(C1)\nCIR:+0.000000000000000E+00,+0.000000000000000E+00,+5.000000000000000E+00\n"
            "PRN(C2)\nCIR:+3.000000000000000E+00,+0.000000000000000E+00,+8.000000000000000E+00\n"
            "PRN(C3)\nCIR:+3.000000000000000E+00,+0.000000000000000E+00,+2.000000000000000E+00\n");
}

// A statement and its solution, worked out independently of the interpreter. Both the module test
// and the console test below read this table, so a new circle row is also placed and audited.
struct Known {
  const char* statement;  // defines P9, S9 (checked through its crossing with S2) or C9
  // For a straight this is its crossing with the y axis, so x is 0 in those rows. SPA(PXY(-10, 0),
  // 30) rises over a run of 10 to y = 10 * tan 30° = 5.7735.
  double x, y, r;         // r only for circles
};

// One case per statement with option letters, and the circle constructions without.
const Known kKnown[] = {
    {"P9 = PCC(CPR(P1, 13), CPR(P2, 13), A)", 5, 12, 0},
    {"P9 = PCC(CPR(P1, 13), CPR(P2, 13), B)", 5, -12, 0},
    {"P9 = PSC(S1, CPR(PXY(3, 0), 5), R)", 8, 0, 0},
    {"P9 = PSC(S1, CPR(PXY(3, 0), 5), L)", -2, 0, 0},
    {"P9 = PSS(S1, S2)", 0, 0, 0},
    {"S9 = SPA(PXY(5, 5), 45)", 0, 0, 0},
    {"S9 = SPS(PXY(3, 7), S1)", 0, 7, 0},
    {"S9 = SPA(PXY(-10, 0), 30)", 0, 5.773502691896258, 0},
    {"S9 = SPSA(PXY(-10, 0), S1, 45)", 0, 10, 0},
    {"S9 = SPSA(PXY(-10, 0), SPA(P1, 15), 30)", 0, 10, 0},
    {"S9 = SSD(S1, 4, A)", 0, 4, 0},
    {"S9 = SSD(S1, 4, B)", 0, -4, 0},
    {"S9 = SCA(C1, 0, A)", 0, 5, 0},
    {"S9 = SCA(C1, 0, B)", 0, -5, 0},
    {"S9 = SPC(P2, C1, A)", 0, 5.773502691896258, 0},
    {"S9 = SPC(P2, C1, B)", 0, -5.773502691896258, 0},
    {"S9 = SCC(CPR(P1, 2), CPR(P2, 2), A, A)", 0, 2, 0},
    {"S9 = SCC(CPR(P1, 2), CPR(P2, 2), B, B)", 0, -2, 0},
    {"C9 = CPS(PXY(3, 4), S1)", 3, 4, 4},
    {"C9 = CPC(PXY(3, 0), C1, L)", 3, 0, 8},
    {"C9 = CPPP(P1, P2, P3)", 5, 5, 7.0710678118654755},
    {"C9 = CPPR(P1, P2, 13, A)", 5, 12, 13},
    {"C9 = CPPR(P1, P2, 13, B)", 5, -12, 13},
    {"C9 = CPPR(P1, P2, 5, B)", 5, 0, 5},
    {"C9 = CPPS(P1, P2, SPA(PXY(-5, 0), 90), A)", 5, 8.660254037844387, 10},
    {"C9 = CPPS(P1, P2, S3, B)", 5, 9.375, 10.625},
    {"C9 = CPPC(P1, P2, CPR(PXY(5, 0), 20), I, A)", 5, 9.375, 10.625},
    {"C9 = CPSR(PXY(0, 2), S1, 5, R)", 4, 5, 5},
    {"C9 = CPSR(PXY(0, 2), S1, 5, L)", -4, 5, 5},
    {"C9 = CPSS(PXY(2, 1), S1, S2, A)", 5, 5, 5},
    {"C9 = CPSS(PXY(2, 1), S1, S2, B)", 1, 1, 1},
    {"C9 = CPSC(PXY(0, 2), S1, CPR(PXY(0, 10), 2), O, R)", 3.794733192202055, 4.6, 4.6},
    {"C9 = CPCR(P1, CPR(PXY(10, 0), 3), 5, O, A)", 3.05, 3.9620070671315064, 5},
    {"C9 = CPCC(P1, C2, C3, O, O, A)", 0, 8, 8},
    {"C9 = CSSR(S1, S2, 5, A, R)", 5, 5, 5},
    {"C9 = CSSR(S1, S2, 5, B, L)", -5, -5, 5},
    {"C9 = CSSS(S1, S2, S3, A, R, B)", 10, 10, 10},
    {"C9 = CSCR(S1, CPR(PXY(0, 10), 2), 5, A, O, R)", 4.898979485566356, 5, 5},
    {"C9 = CSSC(S1, S2, CPR(PXY(10, 10), 2), A, R, O, B)", 5.029437251522857, 5.029437251522857,
     5.029437251522857},
    {"C9 = CSCC(S1, CPR(PXY(-6, 3), 1), CPR(PXY(6, 3), 1), A, O, O, A)", 0, 5.5, 5.5},
    {"C9 = CCCR(C2, C3, 8, O, O, A)", 0, 8, 8},
    {"C9 = CCCR(C2, C3, 8, O, O, B)", 0, -8, 8},
    {"C9 = CCCC(C2, C3, CPR(PXY(0, 20), 2), O, O, O, A)", 0, 9.1, 8.9},
};

// The numbers of the value PRN printed last.
std::vector<double> Printed(const std::string& transcript) {
  std::vector<double> v;
  // Searching from the end finds the value behind the last "CIR:" or other type prefix. A CIR
  // statement run after PRN must therefore print no colon of its own. Without a colon the result
  // is empty, which the caller's size check reports.
  size_t at = transcript.rfind(':');
  if (at == std::string::npos) return v;
  const char* p = transcript.c_str() + at + 1;
  for (;;) {
    char* end = nullptr;
    double d = std::strtod(p, &end);
    // strtod leaves end at p when it finds no number, so text after the colon, as in an ERR:
    // message, also gives an empty result.
    if (end == p) break;
    v.push_back(d);
    // A comma means another number follows, and the line end stops the loop:
    // "+3.0E+00,+0.0E+00,+8.0E+00" yields 3, 0 and 8.
    if (*end != ',') break;
    p = end + 1;
  }
  return v;
}

TEST_F(LodraneTest, EachConstructionFindsItsKnownSolution) {
  for (const Known& k : kKnown) {
    SCOPED_TRACE(k.statement);
    // The rows share one drawing, so it is emptied before each run; otherwise the count of one
    // circle below would fail from the second circle row on.
    ASSERT_EQ(acedCommandS(RTSTR, L"ERASE", RTSTR, L"ALL", RTSTR, L"", RTNONE), RTNORM);
    std::string statement = k.statement;
    char kind = statement[0];
    // PRN has to name the item the statement defined. A straight is checked through a point
    // instead, so it yields two numbers like a P row, and only circles yield three.
    std::string check = kind == 'S' ? "PRN(PSS(S9, S2))\n" : kind == 'P' ? "PRN(P9)\n" : "PRN(C9)\n";
    std::string draw = kind == 'C' ? "CIR(C9, \"1\", \"CONTINUOUS\")\n" : "";
    std::string out;
    ASSERT_EQ(Run(Definition("t.pdf", std::string(kGivens) + statement + "\n" + check + draw), L"0", L"", &out),
              RTNORM)
        << out;
    std::vector<double> v = Printed(out);
    // This has to stop the test on a mismatch, because v[0] to v[2] are read without a further
    // check.
    ASSERT_EQ(v.size(), kind == 'C' ? 3u : 2u) << out;
    EXPECT_NEAR(v[0], k.x, 1e-9);
    EXPECT_NEAR(v[1], k.y, 1e-9);
    if (kind != 'C') continue;
    EXPECT_NEAR(v[2], k.r, 1e-9);
    int circles = 0;
    // The entity drawn by CIR must agree with the printed value. The circles among the givens are
    // only computed, so they must not appear in the drawing.
    tvxtest::ForEachEntity(hctest::Db(), [&](AcDbEntity* e) {
      auto* c = AcDbCircle::cast(e);
      if (!c) return;
      ++circles;
      EXPECT_NEAR(c->center().x, k.x, 1e-9);
      EXPECT_NEAR(c->center().y, k.y, 1e-9);
      EXPECT_NEAR(c->radius(), k.r, 1e-9);
    });
    EXPECT_EQ(circles, 1);
  }
}

}  // namespace

// The console host: each circle construction as its own definition placed by LOAD_PDF at its own
// point; the saved drawing passes the audit and holds every circle where the construction put it.
TEST(ConstructionsConsole, PlacedCirclesPassTheAuditWhereTheirConstructionsPutThem) {
  std::string script, expected;
  int placed = 0;
  for (const Known& k : kKnown) {
    if (k.statement[0] != 'C') continue;
    // Each circle needs a file of its own: the host starts only after the loop, when the script
    // refers to all the definitions at once.
    std::string def = tvxtest::SandboxDir() + "/c" + std::to_string(placed) + ".pdf";
    tvxtest::WriteFile(def, std::string(kGivens) + k.statement + "\nCIR(C9, \"1\", \"CONTINUOUS\")\n");
    std::string path;
    // The path goes into a quoted string of a Lisp expression, where a backslash is an escape
    // character and has to be doubled.
    for (char c : tvx_to_utf8(tvx_to_windows(def))) {
      if (c == '\\') path += '\\';
      path += c;
    }
    // Circles are placed 100 apart along x, and the definition's origin lands on dx,0. The third
    // one, CPPP with centre 5,5, is therefore expected at 205,5.
    double dx = 100.0 * placed;
    script += "(LOAD_PDF \"0\" \"" + path + "\" \"0\")\n\n" + std::to_string(dx) + ",0\n>> esc\n";
    char line[128];
    // The format has to match the Python print below character for character, as the two texts are
    // compared whole. The order of the circles counts too.
    std::snprintf(line, sizeof line, "CIRCLE %.6f,%.6f %.6f\n", k.x + dx, k.y, k.r);
    expected += line;
    ++placed;
  }
  std::string dxf = tvxtest::SandboxDir() + "/circles.dxf";
  std::string out =
      tvxtest::RunTvxcad("circles", script, "--save " + dxf + " --registry " + tvxtest::SandboxDir() + "/c.reg");
  // This check comes before the skip, so the host's run is still tested for failed statements on a
  // machine without ezdxf.
  EXPECT_EQ(out.find("ERR:"), std::string::npos) << out;
  if (tvxtest::EzdxfPython().empty()) GTEST_SKIP() << "no ezdxf";
  std::string report;
  // Problems met while loading and those found by a second audit both end the script with exit
  // code 1. Adding 0.0 to a coordinate turns a negative zero into a plain one, which would
  // otherwise print as "-0.000000".
  ASSERT_EQ(tvxtest::RunEzdxf("circles", R"PY(
import sys, ezdxf
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
if auditor.has_errors or doc.audit().has_errors:
    print("audit errors"); sys.exit(1)
for e in doc.modelspace().query("CIRCLE"):
    print("CIRCLE %.6f,%.6f %.6f" % (e.dxf.center[0] + 0.0, e.dxf.center[1] + 0.0, e.dxf.radius))
)PY",
                              dxf, report),
            0)
      << report << out;
  EXPECT_EQ(report, expected) << out;
}
