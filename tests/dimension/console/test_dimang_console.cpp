// TVX_DIMANG typed in a script: two lines, an arc, a circle, a vertex and two points; the refusals;
// continued and baseline chains; the direction kinds with the text placement; the tolerance texts
// in degrees; the kept variables and U per pass.
#include "dimang_support.h"
#include "dimlin_support.h"

namespace {

using dimtest::AngSeen;
using dimtest::DescribeAll;
using dimtest::kPanel;
using dimtest::ReadAngular;

// One finished script run, with the dimensions read back from the DXF it saved rather than from
// the transcript.
struct AngRun {
  edittest::TvxcadRun run;
  std::vector<AngSeen> dims;
};

// Joins the script as `before`, the command, the panel target, `answers`, `after`. Each piece has
// to end with a newline, and `answers` has to end the command with its last esc, or `after` would
// be read as input to the dialog or a prompt. The checks are EXPECT because ASSERT cannot be used
// in a function that returns a value; a failed run therefore still returns, perhaps with no
// dimensions, and callers must check the size before they index `dims`.
AngRun RunDimang(const std::string& name, const std::string& before, const std::string& answers,
                 const std::string& after = "") {
  AngRun r;
  r.run = edittest::RunTvxcad(name, before + "TVX_DIMANG\n" + kPanel + answers + after);
  EXPECT_EQ(r.run.status, 0) << r.run.transcript;
  EXPECT_EQ(edittest::EzdxfAudit(r.run.dxf), "") << name;
  EXPECT_EQ(r.run.transcript.find("TvxGUI Error"), std::string::npos) << r.run.transcript;
  r.dims = ReadAngular(r.run.dxf);
  return r;
}

// A horizontal line and a diagonal from the same origin, so the angle between them is 45. The
// empty line after each ends LINE.
const char* const kTwoLines = "LINE 0,0 30,0\n\nLINE 0,0 20,20\n\n";
// Vertex, first point, second point and placement: the directions 0 and 90 degrees with the text
// between them give 90.
const char* const kVertex = "0,0\n10,0\n0,10\n5,5\n";

struct SingleCase {
  const char* name;
  const char* before;
  const char* answers;
  std::vector<std::string> dims;
};

// The last point before an esc is normally the placement. A refused pick is simply answered again:
// in the parallel case 15,5 hits the line at y 5, and 10,10 then answers the same prompt. Three
// equal points instead restart the pass, so the vertex 0,0 is given once more. After Enter the
// vertex stays and 10,0 replaces 5,5 as first point. The text *A<> is set once but appears as A<>
// on both dimensions.
const SingleCase kSingles[] = {
    {"two lines, each with its pick point", kTwoLines, ">> click left 15,0\n>> click left 10,10\n20,8\n>> esc\n",
     {"AcDb2LineAngularDimension 45 <>"}},
    {"an arc", "ARC C 0,0 10,0 0,10\n", ">> click left 7.0711,7.0711\n8,8\n>> esc\n",
     {"AcDb3PointAngularDimension 90 <>"}},
    // The circle's centre is the vertex; neither point need lie on the circle.
    {"a circle and two points", "CIRCLE 0,0 10\n", ">> click left 10,0\n20,0\n0,5\n5,5\n>> esc\n",
     {"AcDb3PointAngularDimension 90 <>"}},
    {"a vertex and two points", "", "0,0\n20,0\n20,20\n15,5\n>> esc\n", {"AcDb3PointAngularDimension 45 <>"}},
    {"a parallel second line is refused", "LINE 0,0 30,0\n\nLINE 0,5 30,5\n\nLINE 0,0 20,20\n\n",
     ">> click left 15,0\n>> click left 15,5\n>> click left 10,10\n20,8\n>> esc\n",
     {"AcDb2LineAngularDimension 45 <>"}},
    {"the same vertex and points are refused", "", "0,0\n0,0\n0,0\n0,0\n10,0\n0,10\n5,5\n>> esc\n",
     {"AcDb3PointAngularDimension 90 <>"}},
    {"Enter at the second point asks the first again", "", "0,0\n5,5\n\n10,0\n0,10\n5,5\n>> esc\n",
     {"AcDb3PointAngularDimension 90 <>"}},
    {"escape at the placement drops that dimension only", "", "0,0\n10,0\n0,10\n>> esc\n0,0\n20,0\n20,20\n15,5\n>> esc\n",
     {"AcDb3PointAngularDimension 45 <>"}},
    {"a kept text stays for the next dimension", "",
     ">> focus 4110\n>> set 4110 *A<>\n>> focus 4107\n0,0\n10,0\n0,10\n5,5\n0,0\n20,0\n20,20\n15,5\n>> esc\n",
     {"AcDb3PointAngularDimension 90 A<>", "AcDb3PointAngularDimension 45 A<>"}},
};

// Whole lists are compared, so a surplus dimension left by a refused or escaped pass fails as well
// as a wrong angle.
TEST(DimAngConsole, SingleDimensions) {
  for (const SingleCase& c : kSingles) {
    SCOPED_TRACE(c.name);
    AngRun r = RunDimang("single", c.before, c.answers);
    EXPECT_EQ(DescribeAll(r.dims), c.dims) << r.run.transcript;
    EXPECT_EQ(r.run.transcript.find("Error"), std::string::npos) << r.run.transcript;
  }
}

// The two refusals differ: a parallel second line is passed over without any status line, while
// three coinciding points are reported.
TEST(DimAngConsole, RefusalsAndTheirMessages) {
  AngRun parallel = RunDimang("parallel", "LINE 0,0 30,0\n\nLINE 0,5 30,5\n\nLINE 0,0 20,20\n\n",
                              ">> click left 15,0\n>> click left 15,5\n>> click left 10,10\n20,8\n>> esc\n");
  EXPECT_EQ(parallel.run.transcript.find("[UI] status"), std::string::npos) << parallel.run.transcript;
  AngRun same = RunDimang("same", "", "0,0\n0,0\n0,0\n>> esc\n");
  EXPECT_NE(same.run.transcript.find("[UI] status: 頂点､1点目および2点目が同じ点です."), std::string::npos)
      << same.run.transcript;
}

struct ChainCase {
  const char* name;
  const char* answers;
  std::vector<std::string> dims;
};

// The base runs from 0 to 90 degrees and the next point -10,10 lies at 135. Continuing measures
// from the base's end, 135 - 90 = 45; baseline measures from its start, 135 - 0 = 135. In the last
// case the tolerance is switched on after the base is placed, so only the chained dimension
// carries it.
const ChainCase kChains[] = {
    {"continued from the last dimension", ">> press 4007\n0,0\n10,0\n0,10\n5,5\n-10,10\n>> esc\n",
     {"AcDb3PointAngularDimension 90 <>", "AcDb3PointAngularDimension 45 <>"}},
    {"baseline from the last dimension", ">> press 4008\n0,0\n10,0\n0,10\n5,5\n-10,10\n>> esc\n",
     {"AcDb3PointAngularDimension 90 <>", "AcDb3PointAngularDimension 135 <>"}},
    // A picked dimension is the base; the next point is asked after it.
    {"continued from a picked dimension",
     "0,0\n10,0\n0,10\n5,5\n>> press 4007\n>> click left 5,5\n-10,10\n>> esc\n",
     {"AcDb3PointAngularDimension 90 <>", "AcDb3PointAngularDimension 45 <>"}},
    {"a chain text with the tolerance",
     ">> press 4007\n0,0\n10,0\n0,10\n5,5\n>> press 4011\n>> focus 4113\n>> set 4113 0.5\n>> focus 4115\n>> set 4115 "
     "0.5\n>> focus 4107\n-10,10\n>> esc\n",
     {"AcDb3PointAngularDimension 90 <>", "AcDb3PointAngularDimension 45 <>{\\H0.7000000000x;±0.5°}"}},
};

TEST(DimAngConsole, Chains) {
  for (const ChainCase& c : kChains) {
    SCOPED_TRACE(c.name);
    AngRun r = RunDimang("chain", "", c.answers);
    EXPECT_EQ(DescribeAll(r.dims), c.dims) << r.run.transcript;
    // A wrong count has already been reported above; the guard only keeps the index valid. The
    // chained dimension must show its first extension line and share the base's vertex.
    if (r.dims.size() == 2) {
      EXPECT_EQ(r.dims[1].se1, 0);
      EXPECT_NEAR(r.dims[1].centre.distanceTo(AcGePoint3d(0, 0, 0)), 0.0, 1e-9);
    }
  }
}

// A host command ended by a right click is not taken as the chain's last dimension: the next pass
// is a single step again.
TEST(DimAngConsole, ARightClickInTheHostCommandLeavesNoChainBase) {
  // Chaining is on, yet the four answers from 0,0 to 15,5 are read as vertex, two points and
  // placement, which gives 45.
  AngRun r = RunDimang("rclick", "", ">> press 4007\n0,0\n10,0\n0,10\n>> click right\n5,5\n0,0\n20,0\n20,20\n15,5\n>> esc\n");
  EXPECT_EQ(DescribeAll(r.dims),
            (std::vector<std::string>{"AcDb3PointAngularDimension 90 <>", "AcDb3PointAngularDimension 45 <>"}))
      << r.run.transcript;
}

TEST(DimAngConsole, DirectionKindsSetTheTextPlacement) {
  // Runs after the command has ended, so it shows the values left in the drawing. An echo of this
  // expression cannot match, as no digit follows its "TAD=".
  const std::string report = "(princ (strcat \"TAD=\" (itoa (getvar \"DIMTAD\")) \" TIH=\" (itoa (getvar \"DIMTIH\"))))\n";
  struct Case {
    const char* name;
    const char* dialog;
    const char* expected;
  } cases[] = {
      {"outside, parallel", ">> press 4001\n", "TAD=2 TIH=0"},
      {"JIS, parallel", ">> press 4002\n", "TAD=3 TIH=0"},
      {"outside, horizontal", ">> press 4003\n", "TAD=2 TIH=1"},
      {"JIS, horizontal", ">> press 4004\n", "TAD=3 TIH=1"},
      // "1:上" leaves the outside kind for "その他"; "3:JIS" makes it the JIS kind.
      {"TAD 1 gives the other kind", ">> press 4001\n>> dblclick 4201 1:上\n", "TAD=1 TIH=0"},
      {"TAD 3 gives the JIS kind", ">> press 4003\n>> dblclick 4201 3:JIS\n", "TAD=3 TIH=1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AngRun r = RunDimang("kinds", "", std::string(c.dialog) + kVertex + ">> esc\n", report);
    EXPECT_NE(r.run.transcript.find(c.expected), std::string::npos) << r.run.transcript;
    ASSERT_EQ(r.dims.size(), 1u) << r.run.transcript;
  }
}

// Unequal values are stacked, upper^lower, at height factor 1; equal ones merge into one ± text at
// 0.7. The lower value is entered without its minus: 0.3 is written as -0.3°, and -0.3 as +0.3°. A
// zero gets a space in place of the sign.
TEST(DimAngConsole, ToleranceTexts) {
  struct Case {
    const char *upper, *lower, *text;
  } cases[] = {
      {"0.5", "0.3", "<>{\\H1.0000000000x;\\S+0.5°^-0.3°;}"},
      {"0.5", "0.5", "<>{\\H0.7000000000x;±0.5°}"},
      {"0", "0.3", "<>{\\H1.0000000000x;\\S 0°^-0.3°;}"},
      {"0.5", "-0.3", "<>{\\H1.0000000000x;\\S+0.5°^+0.3°;}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    AngRun r = RunDimang("tol", "",
                         std::string(">> press 4011\n>> focus 4113\n>> set 4113 ") + c.upper + "\n>> focus 4115\n>> set 4115 " +
                             c.lower + "\n>> focus 4107\n" + kVertex + ">> esc\n");
    ASSERT_EQ(r.dims.size(), 1u) << r.run.transcript;
    EXPECT_EQ(r.dims[0].text, c.text);
  }
  // 0.05 needs two decimals and 0.1 only one; the stored setting must be 2, enough for both.
  AngRun decimals = RunDimang("atdec", "",
                              ">> press 4011\n>> focus 4113\n>> set 4113 0.05\n>> focus 4115\n>> set 4115 0.1\n>> focus "
                              "4107\n" + std::string(kVertex) + ">> esc\n",
                              "(princ (strcat \"ATDEC=\" (tvx_getcfgcmn \"DIMATDEC\")))\n");
  EXPECT_NE(decimals.run.transcript.find("ATDEC=2"), std::string::npos) << decimals.run.transcript;
}

// Both variables are set before the command and read after it; rtos with mode 2 and two places
// prints the factor 2 as 2.00.
TEST(DimAngConsole, TheKeptVariablesAreBackAfterEachPass) {
  AngRun r = RunDimang("kept", "DIMPOST\nmm\nDIMLFAC\n2\n", std::string(kVertex) + ">> esc\n",
                       "(princ (strcat \"POST=\" (getvar \"DIMPOST\") \" LFAC=\" (rtos (getvar \"DIMLFAC\") 2 2)))\n");
  EXPECT_NE(r.run.transcript.find("POST=mm LFAC=2.00"), std::string::npos) << r.run.transcript;
}

// Two passes draw 90 and 45 degrees, and after two U one dimension must remain. Only the number is
// checked, not which one stays.
TEST(DimAngConsole, UTakesBackOneDimensionPerPass) {
  edittest::TvxcadRun run = edittest::RunTvxcad(
      "angundo", std::string("TVX_DIMANG\n") + kVertex + "0,0\n20,0\n20,20\n15,5\n>> esc\nU\nU\n");
  EXPECT_EQ(ReadAngular(run.dxf).size(), 1u) << run.transcript;
}

}  // namespace
