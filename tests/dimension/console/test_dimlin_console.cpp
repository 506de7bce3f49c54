// TVX_DIMLIN typed in a script: the single flows (horizontal, aligned, at an angle, a picked line,
// a picked circle handed to the diameter dimension), the continued and baseline chains, the free
// text movement, the kept "*" text, the fit following the cursor and U per pass.
#include "dimlin_support.h"

namespace {

using dimtest::Count;
using dimtest::DimSeen;
using dimtest::kPanel;
using dimtest::ReadDimensions;

struct DimlinRun {
  edittest::TvxcadRun run;
  std::vector<DimSeen> dims;
};

DimlinRun RunDimlin(const std::string& name, const std::string& before, const std::string& answers) {
  DimlinRun r;
  r.run = edittest::RunTvxcad(name, before + "TVX_DIMLIN\n" + kPanel + answers);
  EXPECT_EQ(r.run.status, 0) << r.run.transcript;
  EXPECT_EQ(edittest::EzdxfAudit(r.run.dxf), "") << name;
  r.dims = ReadDimensions(r.run.dxf);
  return r;
}

std::string Describe(const DimSeen& d) {
  return d.kind + " " + edittest::Num(d.measurement) + " " + d.text;
}

std::vector<std::string> DescribeAll(const std::vector<DimSeen>& dims) {
  std::vector<std::string> out;
  for (const DimSeen& d : dims) out.push_back(Describe(d));
  return out;
}

struct SingleCase {
  const char* name;
  const char* before;
  const char* answers;
  std::vector<std::string> dims;
};

const SingleCase kSingles[] = {
    {"horizontal", "", "0,0\n30,10\n15,20\n>> esc\n", {"AcDbRotatedDimension 30 <>"}},
    {"vertical by the cursor", "", "0,0\n30,10\n40,5\n>> esc\n", {"AcDbRotatedDimension 10 <>"}},
    {"aligned", "", ">> press 4002\n0,0\n30,10\n20,20\n>> esc\n", {"AcDbAlignedDimension 31.6228 <>"}},
    {"at a typed angle", "",
     ">> press 4003\n>> focus 4102\n>> set 4102 30\n>> focus 4111\n0,0\n30,0\n15,20\n>> esc\n",
     {"AcDbRotatedDimension 25.9808 <>"}},
    {"a picked line whole", "LINE 0,0 40,0\n\n", ">> click left 20,0\n20,10\n>> esc\n",
     {"AcDbRotatedDimension 40 <>"}},
    // The circle goes to the diameter dimension; the linear command goes on with its dialog.
    {"a circle, then a linear dimension", "CIRCLE 100,0 10\n",
     ">> click left 110,0\n120,5\n>> press 4002\n0,0\n30,10\n20,20\n>> esc\n",
     {"AcDbDiametricDimension 20 <>", "AcDbAlignedDimension 31.6228 <>"}},
    {"escape at the placement drops that dimension only", "",
     "0,0\n10,0\n>> esc\n0,0\n20,0\n10,10\n>> esc\n", {"AcDbRotatedDimension 20 <>"}},
    {"a kept text stays for the next dimension", "",
     ">> focus 4111\n>> set 4111 *A<>\n>> focus 4108\n0,0\n10,0\n5,5\n20,0\n30,0\n25,5\n>> esc\n",
     {"AcDbRotatedDimension 10 A<>", "AcDbRotatedDimension 10 A<>"}},
    // The sign is switched off again: the setting is kept in the common store.
    {"the diameter sign", "", ">> press 4014\n0,0\n10,0\n5,5\n>> press 4014\n>> esc\n",
     {"AcDbRotatedDimension 10 %%c<>"}},
};

TEST(DimlinConsole, SingleDimensions) {
  for (const SingleCase& c : kSingles) {
    SCOPED_TRACE(c.name);
    DimlinRun r = RunDimlin("single", c.before, c.answers);
    EXPECT_EQ(DescribeAll(r.dims), c.dims) << r.run.transcript;
    EXPECT_EQ(r.run.transcript.find("Error"), std::string::npos) << r.run.transcript;
  }
}

TEST(DimlinConsole, AnAngleTextThatIsNoNumberIsRefused) {
  DimlinRun r = RunDimlin("angle", "",
                         ">> press 4003\n>> focus 4102\n>> set 4102 abc\n>> focus 4111\n0,0\n30,0\n15,20\n>> esc\n");
  // The angle stays at its start value 0.
  EXPECT_EQ(DescribeAll(r.dims), std::vector<std::string>{"AcDbRotatedDimension 30 <>"}) << r.run.transcript;
}

// The chains from the last dimension carry the extension line 1 and the text movement as
// overrides; baseline steps one DIMDLI out.
TEST(DimlinConsole, ContinuedAndBaselineChains) {
  DimlinRun r = RunDimlin("chains", "",
                          "0,0\n10,0\n5,10\n>> press 4006\n20,0\n>> press 4007\n40,0\n>> esc\n");
  ASSERT_EQ(DescribeAll(r.dims), (std::vector<std::string>{"AcDbRotatedDimension 10 <>",
                                                           "AcDbRotatedDimension 10 <>",
                                                           "AcDbRotatedDimension 30 <>"}))
      << r.run.transcript;
  EXPECT_EQ(Count(r.run.transcript, "寸法編集のタイプを入力"), 2u);
  EXPECT_NEAR(r.dims[1].x1.x, 10.0, 1e-9);
  EXPECT_NEAR(r.dims[1].dimLine.y, 10.0, 1e-9);
  EXPECT_NEAR(r.dims[2].x1.x, 10.0, 1e-9);
  EXPECT_GT(r.dims[2].dimLine.y, 10.0);
}

TEST(DimlinConsole, AChainFromAPickedBase) {
  DimlinRun r = RunDimlin("picked", "",
                          "0,0\n10,0\n5,10\n30,0\n40,0\n35,10\n>> press 4006\n>> click left 5,10\n25,0\n>> esc\n");
  ASSERT_EQ(r.dims.size(), 3u) << r.run.transcript;
  EXPECT_EQ(Describe(r.dims[2]), "AcDbRotatedDimension 15 <>");
  EXPECT_NEAR(r.dims[2].x1.x, 10.0, 1e-9);
}

TEST(DimlinConsole, ANonDimensionAsBaseIsRefusedOnTheStatusBar) {
  DimlinRun r = RunDimlin("nobase", "LINE 0,-20 40,-20\n\n",
                          "0,0\n10,0\n5,10\n>> press 4006\n>> click left 20,-20\n>> esc\n");
  EXPECT_NE(r.run.transcript.find("[UI] status: 長さの自動調整寸法ｵﾌﾞｼﾞｪｸﾄを選択してください."), std::string::npos)
      << r.run.transcript;
  EXPECT_EQ(r.dims.size(), 1u);
}

TEST(DimlinConsole, FreeTextMovementLeavesItsOverride) {
  DimlinRun r = RunDimlin("free", "", ">> dblclick 4203 2:自由\n0,0\n10,0\n5,10\n>> esc\n");
  ASSERT_EQ(r.dims.size(), 1u) << r.run.transcript;
  EXPECT_EQ(r.dims[0].tmove, 2);
}

// A mode tile ends the waiting dimension-line input at once; the next prompt is the chain's.
TEST(DimlinConsole, AModeTileEndsTheWaitingInput) {
  DimlinRun r = RunDimlin("mode", "", "0,0\n10,0\n5,10\n0,0\n20,0\n>> press 4006\n30,0\n>> esc\n");
  EXPECT_EQ(DescribeAll(r.dims), (std::vector<std::string>{"AcDbRotatedDimension 10 <>",
                                                           "AcDbRotatedDimension 20 <>"}))
      << r.run.transcript;
  EXPECT_NE(r.run.transcript.find("次の点、または基準となる寸法図形を指示:30,0"), std::string::npos);
}

// The fit deviations follow the size under the cursor: one restart per change of the texts.
TEST(DimlinConsole, TheFitFollowsTheCursor) {
  DimlinRun r = RunDimlin("fit", "",
                          ">> press 4012\n>> dblclick 4205 h7\n0,0\n30,5\n>> move 15,20\n>> move 40,2\n"
                          ">> move 45,3\n>> move 15,25\n15,25\n>> esc\n");
  ASSERT_EQ(r.dims.size(), 1u) << r.run.transcript;
  EXPECT_EQ(Count(r.run.transcript, "回転(R)]: *キャンセル*"), 3u) << r.run.transcript;
  EXPECT_NE(r.dims[0].text.find("h7"), std::string::npos);
  EXPECT_NE(r.dims[0].text.find("0.000^-0.021"), std::string::npos) << r.dims[0].text;
}

// Each pass is an undo step of its own.
TEST(DimlinConsole, UTakesBackOneDimensionPerPass) {
  for (int undos : {2, 3}) {
    std::string script = "TVX_DIMLIN\n0,0\n10,0\n5,5\n20,0\n30,0\n25,5\n>> esc\n";
    for (int i = 0; i < undos; ++i) script += "U\n";
    edittest::TvxcadRun run = edittest::RunTvxcad("undo", script);
    EXPECT_EQ(ReadDimensions(run.dxf).size(), static_cast<size_t>(3 - undos)) << run.transcript;
  }
}

}  // namespace
