// TVX_DIMARC typed in a script: the host's arc-length dimension with the arc symbol of the list;
// with "TvxUseArcDim" 0 angular dimensions carrying the computed arc length, switching to the other
// arc as the cursor crosses, the text templates and chains re-texted with NEWTEXT.
#include "dimang_support.h"
#include "dimlin_support.h"

namespace {

using dimtest::AngSeen;
using dimtest::Count;
using dimtest::DescribeAll;
using dimtest::kPanel;
using dimtest::ReadAngular;

struct ArcRun {
  edittest::TvxcadRun run;
  std::vector<AngSeen> dims;
};

const char* const kComputed = "(tvx_setcfgcmn \"TvxUseArcDim\" \"0\")\n";

ArcRun RunDimarc(const std::string& name, const std::string& before, const std::string& answers) {
  ArcRun r;
  r.run = edittest::RunTvxcad(name, before + "TVX_DIMARC\n" + kPanel + answers);
  EXPECT_EQ(r.run.status, 0) << r.run.transcript;
  EXPECT_EQ(edittest::EzdxfAudit(r.run.dxf), "") << name;
  EXPECT_EQ(r.run.transcript.find("TvxGUI Error"), std::string::npos) << r.run.transcript;
  r.dims = ReadAngular(r.run.dxf);
  return r;
}

TEST(DimArcConsole, TheHostsArcLengthDimensionWithTheArcSymbol) {
  struct Case {
    const char* name;
    const char* dialog;
    int arcsym;
  } cases[] = {{"the drawing's symbol", "", 0}, {"none from the list", ">> dblclick 4205 2:なし\n", 2},
               {"above from the list", ">> dblclick 4205 1:寸法値の上\n", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ArcRun r = RunDimarc("arcnew", "ARC C 0,0 10,0 0,10\n",
                         std::string(c.dialog) + ">> click left 7.0711,7.0711\n8,8\n>> esc\n");
    ASSERT_EQ(r.dims.size(), 1u) << r.run.transcript;
    EXPECT_EQ(DescribeAll(r.dims)[0], "AcDbArcDimension 15.708 <>");
    EXPECT_EQ(r.dims[0].arcsym, c.arcsym);
  }
  // Only arcs are taken.
  ArcRun line = RunDimarc("arcnewline", "LINE 0,0 10,0\n\n", ">> click left 5,0\n>> esc\n");
  EXPECT_NE(line.run.transcript.find("[UI] status: 円弧を選択してください."), std::string::npos) << line.run.transcript;
  EXPECT_TRUE(line.dims.empty());
}

struct ComputedCase {
  const char* name;
  const char* before;
  const char* answers;
  std::vector<std::string> dims;
};

const ComputedCase kComputedCases[] = {
    {"an arc", "ARC C 0,0 10,0 0,10\n", ">> click left 7.0711,7.0711\n>> move 8,8\n8,8\n>> esc\n",
     {"AcDb3PointAngularDimension 90 15.71"}},
    {"a vertex placed on the other arc", "", "0,0\n10,0\n0,10\n>> move -5,-5\n-5,-5\n>> esc\n",
     {"AcDb3PointAngularDimension 270 47.12"}},
    {"the template R<>", "", ">> focus 4110\n>> set 4110 R<>\n>> focus 4107\n0,0\n10,0\n0,10\n>> move 5,5\n5,5\n>> esc\n",
     {"AcDb3PointAngularDimension 90 R15.71"}},
    {"a text without <> gives the bare number", "",
     ">> focus 4110\n>> set 4110 ABC\n>> focus 4107\n0,0\n10,0\n0,10\n>> move 5,5\n5,5\n>> esc\n",
     {"AcDb3PointAngularDimension 90 15.71"}},
    {"the kept template *<>", "",
     ">> focus 4110\n>> set 4110 *<>\n>> focus 4107\n0,0\n10,0\n0,10\n>> move 5,5\n5,5\n0,0\n20,0\n0,20\n>> move "
     "5,5\n5,5\n>> esc\n",
     {"AcDb3PointAngularDimension 90 15.71", "AcDb3PointAngularDimension 90 31.42"}},
    // The chain's text comes from the new dimension's own angle and is put on with NEWTEXT.
    {"a continued chain", "", ">> press 4007\n0,0\n10,0\n0,10\n>> move 5,5\n5,5\n-10,0\n>> esc\n",
     {"AcDb3PointAngularDimension 90 15.71", "AcDb3PointAngularDimension 90 15.71"}},
};

TEST(DimArcConsole, ComputedArcLengths) {
  for (const ComputedCase& c : kComputedCases) {
    SCOPED_TRACE(c.name);
    ArcRun r = RunDimarc("computed", std::string(kComputed) + c.before, c.answers);
    EXPECT_EQ(DescribeAll(r.dims), c.dims) << r.run.transcript;
  }
}

// Each crossing to the other arc types the host command once more; moves on the same side do not.
TEST(DimArcConsole, TheCursorSwitchesToTheOtherArcOncePerCrossing) {
  ArcRun r = RunDimarc("track", std::string(kComputed) + "CIRCLE 0,0 10\n",
                       ">> click left 10,0\n10,0\n0,10\n>> move 5,5\n>> move 4,6\n>> move -5,-5\n>> move -6,-4\n>> move "
                       "6,6\n6,6\n>> esc\n");
  EXPECT_EQ(DescribeAll(r.dims), std::vector<std::string>{"AcDb3PointAngularDimension 90 15.71"}) << r.run.transcript;
  EXPECT_EQ(Count(r.run.transcript, "寸法値を入力 <"), 3u) << r.run.transcript;
}

TEST(DimArcConsole, UTakesBackOneDimensionPerPass) {
  edittest::TvxcadRun run = edittest::RunTvxcad(
      "arcundo", std::string(kComputed) + "TVX_DIMARC\n0,0\n10,0\n0,10\n5,5\n0,0\n20,0\n0,20\n5,5\n>> esc\nU\nU\n");
  EXPECT_EQ(ReadAngular(run.dxf).size(), 1u) << run.transcript;
}

}  // namespace
