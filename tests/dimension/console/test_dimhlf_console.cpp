// TVX_DIMHLF and TVX_DHLFEX typed in a script: the first point pushed past the centre line, the
// doubled value, the first extension line on the dimension line, the arrow variables set back and
// the extension length's answers.
#include "dimlin_support.h"

namespace {

using dimtest::Count;
using dimtest::DimSeen;
using dimtest::ReadDimensions;

struct HalfCase {
  const char* name;
  const char* before;
  const char* points;
  double x1, y1;  // first extension-line origin (pushed, then on the dimension line)
  double measurement;
  const char* text;
};

const HalfCase kCases[] = {
    {"horizontal", "", "0,0\n10,0\n2,10\n", -5, 10, 15, "20.00"},
    {"DIMSCALE 2 doubles the extension", "DIMSCALE\n2\n", "0,0\n10,0\n2,10\n", -10, 10, 20, "20.00"},
    {"points the other way round", "", "10,0\n0,0\n5,-10\n", 15, -10, 15, "20.00"},
    {"same place along the direction", "", "0,0\n0,10\n5,5\n", 0, 5, 0, "0.00"},
    {"vertical", "", ">> press 4002\n0,0\n3,10\n10,5\n", 10, -5, 15, "20.00"},
};

TEST(DimHlfConsole, TheFirstPointGoesPastTheCentreLine) {
  for (const HalfCase& c : kCases) {
    SCOPED_TRACE(c.name);
    edittest::TvxcadRun run = edittest::RunTvxcad(
        "half", std::string(c.before) + "TVX_DIMHLF\n" + dimtest::kPanel + c.points + ">> esc\n");
    EXPECT_EQ(run.status, 0) << run.transcript;
    EXPECT_EQ(edittest::EzdxfAudit(run.dxf), "");
    std::vector<DimSeen> dims = ReadDimensions(run.dxf);
    ASSERT_EQ(dims.size(), 1u) << run.transcript;
    EXPECT_EQ(dims[0].kind, "AcDbRotatedDimension");
    EXPECT_NEAR(dims[0].x1.x, c.x1, 1e-9);
    EXPECT_NEAR(dims[0].x1.y, c.y1, 1e-9);
    EXPECT_NEAR(dims[0].measurement, c.measurement, 1e-9);
    EXPECT_EQ(dims[0].text, c.text);
    EXPECT_EQ(dims[0].se1, 1);
  }
}

// A typed text equal to the value is replaced by the measurement; another text stays.
TEST(DimHlfConsole, TypedTexts) {
  edittest::TvxcadRun run = edittest::RunTvxcad(
      "typed", std::string("TVX_DIMHLF\n") + dimtest::kPanel +
                   ">> focus 4111\n>> set 4111 20\n>> focus 4108\n0,0\n10,0\n2,10\n"
                   ">> focus 4111\n>> set 4111 ABC\n>> focus 4108\n0,20\n10,20\n2,30\n>> esc\n");
  std::vector<DimSeen> dims = ReadDimensions(run.dxf);
  ASSERT_EQ(dims.size(), 2u) << run.transcript;
  EXPECT_EQ(dims[0].text, "20.00");
  EXPECT_EQ(dims[1].text, "ABC");
}

// DIMSAH, DIMBLK, DIMBLK1 and DIMBLK2 are back after the command; DIMSE1 after each pass.
TEST(DimHlfConsole, ArrowVariablesAreSetBack) {
  edittest::TvxcadRun run = edittest::RunTvxcad(
      "arrows", std::string("DIMBLK1\n_DOT\nTVX_DIMHLF\n0,0\n10,0\n2,10\n>> esc\n") +
                    "(list (getvar \"DIMSAH\") (getvar \"DIMBLK\") (getvar \"DIMBLK1\") (getvar \"DIMBLK2\") "
                    "(getvar \"DIMSE1\"))\n");
  EXPECT_NE(run.transcript.find("(0 \"\" \"_Dot\" \"\" 0)"), std::string::npos) << run.transcript;
  EXPECT_EQ(ReadDimensions(run.dxf).size(), 1u);
}

TEST(DimHlfConsole, ExtensionLengthAnswers) {
  edittest::TvxcadRun run = edittest::RunTvxcad(
      "extend", "TVX_DHLFEX\n-1\nabc\n1e999\n7.5\nTVX_DHLFEX\n\nTVX_DHLFEX\n0\nTVX_DHLFEX\n\nTVX_DHLFEX\n5.0\n");
  EXPECT_EQ(run.status, 0) << run.transcript;
  EXPECT_EQ(Count(run.transcript, "0 以上の実数を入力してください."), 3u) << run.transcript;
  EXPECT_NE(run.transcript.find("判断面寸法線の延長長さの現在値 <7.5> : \n"), std::string::npos) << run.transcript;
  EXPECT_NE(run.transcript.find("判断面寸法線の延長長さの現在値 <0> : \n"), std::string::npos) << run.transcript;
}

}  // namespace
