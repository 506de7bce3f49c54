// TVX_DIMPAR typed in a script: the parallel test, the origins and extension lines following the
// cursor, construction lines, continued and baseline chains and the TVX_PAR_XD record.
#include "dimlin_support.h"

namespace {

using dimtest::Count;
using dimtest::DimSeen;
using dimtest::ReadDimensions;

const char kLines[] = "LINE 0,0 0,20\n\nLINE 10,0 10,20\n\nLINE 30,5 30,25\n\nLINE 50,0 52,20\n\n";

struct ParRun {
  edittest::TvxcadRun run;
  std::vector<DimSeen> dims;
  std::map<std::string, std::string> byHandle;
  // The measured objects of a dimension's record, as the drawing describes them.
  std::vector<std::string> Measured(size_t i) const {
    std::vector<std::string> out;
    for (size_t k = 1; k < dims[i].xdata.size(); ++k) {
      auto it = byHandle.find(dims[i].xdata[k]);
      out.push_back(it == byHandle.end() ? "?" + dims[i].xdata[k] : it->second);
    }
    return out;
  }
};

ParRun RunDimpar(const std::string& name, const std::string& before, const std::string& answers) {
  ParRun r;
  r.run = edittest::RunTvxcad(name, before + "TVX_DIMPAR\n" + dimtest::kPanel + answers);
  EXPECT_EQ(r.run.status, 0) << r.run.transcript;
  EXPECT_EQ(edittest::EzdxfAudit(r.run.dxf), "") << name;
  r.dims = ReadDimensions(r.run.dxf);
  edittest::ReadDrawing(r.run.dxf, &r.byHandle);
  return r;
}

// A line at a slant is refused with the alert; the next pick is asked again.
TEST(DimParConsole, ASingleDimensionRecordsBothLines) {
  ParRun r = RunDimpar("single", kLines,
                       ">> click left 0,10\n>> click left 50,10\n>> click left 10,10\n5,30\n>> esc\n");
  ASSERT_EQ(r.dims.size(), 1u) << r.run.transcript;
  EXPECT_EQ(Count(r.run.transcript, "*** 指示した直線は平行ではありません ***"), 1u);
  EXPECT_EQ(r.dims[0].kind, "AcDbRotatedDimension");
  EXPECT_NEAR(r.dims[0].measurement, 10, 1e-9);
  EXPECT_NEAR(r.dims[0].rotation, 180, 1e-9);
  ASSERT_EQ(r.dims[0].xdata.size(), 3u);
  EXPECT_EQ(r.dims[0].xdata[0], "TVX_PAR_XD");
  EXPECT_EQ(r.Measured(0), (std::vector<std::string>{"LINE 0,0 0,20", "LINE 10,0 10,20"}));
}

// Beside the lines the extension lines are suppressed; past their ends they come back, from the
// ends nearer the cursor. One restart per change.
TEST(DimParConsole, ExtensionLinesFollowTheCursor) {
  struct Case {
    const char* moves;
    size_t restarts;
    int se;
    double originY;
  } cases[] = {
      {">> move 5,15\n5,15\n", 1, 1, 20},
      {">> move 5,15\n>> move 5,16\n>> move 5,30\n5,30\n", 2, 0, 20},
      {">> move 5,-10\n5,-10\n", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moves);
    ParRun r = RunDimpar("cursor", kLines, std::string(">> click left 0,5\n>> click left 10,5\n") + c.moves + ">> esc\n");
    ASSERT_EQ(r.dims.size(), 1u) << r.run.transcript;
    EXPECT_EQ(Count(r.run.transcript, "回転(R)]: *キャンセル*"), c.restarts) << r.run.transcript;
    EXPECT_EQ(r.dims[0].se1, c.se);
    EXPECT_EQ(r.dims[0].se2, c.se);
    EXPECT_NEAR(r.dims[0].x1.y, c.originY, 1e-9);
    EXPECT_NEAR(r.dims[0].x2.y, c.originY, 1e-9);
  }
}

TEST(DimParConsole, AConstructionLineStartsAtTheFootOfThePick) {
  ParRun r = RunDimpar("xline", "XLINE\n0,0\n0,10\n\nLINE 10,0 10,20\n\n",
                       ">> click left 0,7\n>> click left 10,5\n>> move 5,30\n5,30\n>> esc\n");
  ASSERT_EQ(r.dims.size(), 1u) << r.run.transcript;
  EXPECT_NEAR(r.dims[0].x1.x, 0, 1e-9);
  EXPECT_NEAR(r.dims[0].x1.y, 7, 1e-9);
  EXPECT_EQ(r.dims[0].se1, 1);
  EXPECT_NEAR(r.dims[0].measurement, 10, 1e-9);
}

TEST(DimParConsole, ContinuedChainFromTheLastDimension) {
  ParRun r = RunDimpar("continue", kLines,
                       ">> click left 0,10\n>> click left 10,10\n5,30\n>> press 4002\n>> click left 30,10\n>> esc\n");
  ASSERT_EQ(r.dims.size(), 2u) << r.run.transcript;
  EXPECT_NEAR(r.dims[1].measurement, 20, 1e-9);
  EXPECT_NEAR(r.dims[1].x1.x, 10, 1e-9);
  EXPECT_NEAR(r.dims[1].dimLine.y, 30, 1e-9);  // the same place along the lines
  EXPECT_EQ(r.Measured(1), (std::vector<std::string>{"LINE 10,0 10,20", "LINE 30,5 30,25"}));
}

TEST(DimParConsole, BaselineChainStepsOneSpacingOut) {
  ParRun r = RunDimpar("baseline", kLines,
                       ">> click left 0,10\n>> click left 10,10\n5,30\n>> press 4003\n>> click left 30,10\n>> esc\n");
  ASSERT_EQ(r.dims.size(), 2u) << r.run.transcript;
  EXPECT_NEAR(r.dims[1].measurement, 30, 1e-9);
  EXPECT_NEAR(r.dims[1].x1.x, 0, 1e-9);
  EXPECT_GT(r.dims[1].dimLine.y, 30);
  EXPECT_EQ(r.Measured(1), (std::vector<std::string>{"LINE 0,0 0,20", "LINE 30,5 30,25"}));
}

// A picked dimension is the reference: the chain goes on from its object on the side of the pick.
TEST(DimParConsole, ChainFromAPickedReference) {
  ParRun r = RunDimpar("reference", kLines,
                       ">> click left 0,10\n>> click left 10,10\n5,30\n>> press 4002\n>> click left 2,30\n"
                       ">> click left 30,10\n>> esc\n");
  ASSERT_EQ(r.dims.size(), 2u) << r.run.transcript;
  EXPECT_NEAR(r.dims[1].measurement, 30, 1e-9);
  EXPECT_EQ(r.Measured(1), (std::vector<std::string>{"LINE 0,0 0,20", "LINE 30,5 30,25"}));
}

TEST(DimParConsole, ANonParallelChainPickIsRefusedOnTheStatusBar) {
  ParRun r = RunDimpar("chainslant", kLines,
                       ">> click left 0,10\n>> click left 10,10\n5,30\n>> press 4002\n>> click left 51,10\n>> esc\n");
  EXPECT_NE(r.run.transcript.find("[UI] status: 平行な線分、XLINE、RAYを選択してください."), std::string::npos)
      << r.run.transcript;
  EXPECT_EQ(r.dims.size(), 1u);
}

// Each pass is an undo step of its own.
TEST(DimParConsole, UTakesBackOneDimensionPerPass) {
  edittest::TvxcadRun run = edittest::RunTvxcad(
      "parundo", std::string(kLines) + "TVX_DIMPAR\n>> click left 0,10\n>> click left 10,10\n5,30\n"
                                       ">> click left 10,10\n>> click left 30,10\n20,30\n>> esc\nU\nU\n");
  EXPECT_EQ(ReadDimensions(run.dxf).size(), 1u) << run.transcript;
}

}  // namespace
