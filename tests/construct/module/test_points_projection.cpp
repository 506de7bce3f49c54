// Registration, PT, DIVPT, PRJCT and DELDRAFT run by the console host on scripts.
#include "construct_run.h"

namespace {

using constructtest::Has;
using constructtest::RunScript;

using ConstructScript = constructtest::ScriptTest;

// Every command answers to its local name as well; PT's short name is its name.
TEST_F(ConstructScript, LocalNamesStartTheirCommands) {
  constructtest::Result r =
      Run("names", "TVX_C\n>> esc\nTVX_PT\n\nTVX_LA\n>> esc\nTVX_PRJ\n\nTVX_DVP\n\nTVX_DDR\n");
  for (const char* prompt : {"半径を入力:", "点を指示 :", "角度を入力 :", "元図形の基点を指示 :", "図形を指示 :",
                             "下書き線を検索中!!  しばらくお待ちください。"})
    EXPECT_TRUE(Has(r.run.transcript, prompt)) << prompt << "\n" << r.run.transcript;
  EXPECT_FALSE(Has(r.run.transcript, "不明なコマンド")) << r.run.transcript;
}

struct ProjectionCase {
  const char* tile;       // left then down, down then left, right then down, down then right
  const char* target;     // the line through the target base point
  const char* projected;  // the line of the reference point
};

// Source base (0,0), target base (100,0), reference point (10,20); the marker at the source base
// goes with the command and the point style comes back.
TEST_F(ConstructScript, ProjectionLinesForEachDirection) {
  const ProjectionCase cases[] = {{"4001", "XLINE 100,0 0,1", "XLINE 120,0 0,1"},
                                  {"4002", "XLINE 100,0 1,0", "XLINE 100,10 1,0"},
                                  {"4003", "XLINE 100,0 0,1", "XLINE 80,0 0,1"},
                                  {"4004", "XLINE 100,0 1,0", "XLINE 100,-10 1,0"}};
  for (const ProjectionCase& c : cases) {
    constructtest::Result r =
        Run("prjct", std::string("PDMODE 3\nTVX_PRJCT\n>> target Tolvexｺﾏﾝﾄﾞ\n>> press ") + c.tile + "\n0,0\n100,0\n10,20\n\n");
    ASSERT_EQ(r.drawing.size(), 2u) << c.tile << "\n" << r.run.transcript;
    EXPECT_TRUE(Has(r.drawing[0] + r.drawing[1], c.target)) << c.tile << ": " << r.drawing[0] << " / " << r.drawing[1];
    EXPECT_TRUE(Has(r.drawing[0] + r.drawing[1], c.projected)) << c.tile << ": " << r.drawing[0] << " / " << r.drawing[1];
    EXPECT_TRUE(r.points.empty()) << c.tile;
    EXPECT_EQ(r.pdmode, 3) << c.tile;
  }
}

// The direction chosen is kept for the next run; the draft mode gives the lines the draft line's
// colour and line type.
TEST_F(ConstructScript, ProjectionDirectionIsKeptAndLinesAreDraft) {
  constructtest::Result r = Run("prjct2",
                                "TVX_PRJCT\n>> target Tolvexｺﾏﾝﾄﾞ\n>> press 4003\n0,0\n100,0\n\n"
                                "TVX_PRJCT\n0,0\n200,0\n10,20\n\n");
  EXPECT_TRUE(std::count(r.drawing.begin(), r.drawing.end(), "XLINE 180,0 0,1 [DRAFT]") == 1)
      << ::testing::PrintToString(r.drawing);
  for (const std::string& p : r.props) EXPECT_EQ(p.substr(0, 20), "AcDbXline 134 DRAFT ") << p;
}

// PT writes the style of the tile chosen and places its points; the size unit tile writes the
// size with its sign.
TEST_F(ConstructScript, PointStyleAndSizeAreWritten) {
  constructtest::Result r = Run("pt",
                                "PDSIZE -5\nTVX_PT\n>> target Tolvexｺﾏﾝﾄﾞ\n>> press 4020\n>> press 絶対単位でｻｲｽﾞを設定\n"
                                "5,5\n7,8\n\n");
  EXPECT_EQ(r.points, (std::vector<std::string>{"POINT 5,5", "POINT 7,8"}));
  EXPECT_EQ(r.pdmode, 100);
  EXPECT_DOUBLE_EQ(r.pdsize, 5.0);
}

// Without a count typed the division is in two; the style tile chosen is written.
TEST_F(ConstructScript, DivisionPointsInTwoByDefault) {
  constructtest::Result r = Run("divpt", "LINE 0,0 120,0\n\nTVX_DIVPT\n>> target Tolvexｺﾏﾝﾄﾞ\n>> press 4009\n"
                                         ">> move 30,0\n>> click left 30,0\n\n");
  EXPECT_EQ(r.points, (std::vector<std::string>{"POINT 60,0"})) << r.run.transcript;
  EXPECT_EQ(r.pdmode, 35);
}

TEST_F(ConstructScript, DivisionPointsOnEmptySpaceShowTheMessage) {
  constructtest::Result r = Run("divpt-miss", "TVX_DIVPT\n>> move 30,30\n>> click left 30,30\n\n");
  EXPECT_TRUE(Has(r.run.transcript, "[UI] status: この図形には等分割点を作成できません.")) << r.run.transcript;
}

// DELDRAFT: draft lines are DRAFT in colour 134 by default; HOJO goes in the erase-all mode.
const char kDrafts[] =
    "LINE 0,0 10,0\n\nCHPROP L  C 134 LT DRAFT \n"
    "LINE 0,1 10,1\n\nCHPROP L  C 7 LT DRAFT \n"
    "LINE 0,2 10,2\n\nCHPROP L  C 134 \n"
    "LINE 0,3 10,3\n\nCHPROP L  LT HOJO \n";

std::string DraftLines() {
  std::string lin = tvxtest::WriteFile(tvxtest::SandboxDir() + "/HOJO.LIN", "*HOJO,old draft\nA,1,-1\n");
  return "LINETYPE L DRAFT TX\nL HOJO " + lin + "\n\n" + kDrafts;
}

TEST_F(ConstructScript, DeleteAllDraftLinesIsOneUndoStep) {
  constructtest::Result r = Run("deldraft", DraftLines() + "TVX_DELDRAFT\n");
  EXPECT_EQ(r.drawing, (std::vector<std::string>{"LINE 0,1 10,1 [DRAFT]", "LINE 0,2 10,2"})) << r.run.transcript;
  EXPECT_TRUE(Has(r.run.transcript, "\n下書き線を削除しました。")) << r.run.transcript;
  constructtest::Result undone =
      Run("deldraft-u", DraftLines() + "TVX_DELDRAFT\nU\n");
  EXPECT_EQ(undone.drawing.size(), 4u) << undone.run.transcript;
}

// In the selection mode a HOJO object passes the filter but is erased only when the draft line
// type is HOJO.
TEST_F(ConstructScript, DeleteSelectedDraftLines) {
  constructtest::Result r = Run("deldraft-sel", DraftLines() +
                                                    "(tvx_setcfgcmn \"TvxDraftDel\" 1)\nTVX_DELDRAFT\nC -1,-1 11,4\n\n");
  EXPECT_EQ(r.drawing, (std::vector<std::string>{"LINE 0,1 10,1 [DRAFT]", "LINE 0,2 10,2", "LINE 0,3 10,3 [HOJO]"}))
      << r.run.transcript;
}

}  // namespace
