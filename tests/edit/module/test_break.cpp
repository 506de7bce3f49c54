// TVX_BREAK run by the console host on scripts; the saved drawings read back.
#include "tvxcad_run.h"

namespace {

class BreakCommand : public edittest::TvxcadTest {};

// Split: boundaries by a window, objects to cut by a pick; Esc at the next boundary prompt ends.
const char kCircleAndLine[] = "CIRCLE 0,0 10\nLINE 0,-20 0,20\n\n";
const char kSplitCircle[] = "TVX_BREAK\nW -1,-21 1,21\n\n7.0711,7.0711\n\n>> esc\n";

TEST_F(BreakCommand, CircleCrossedByOneLineBecomesFourQuarterArcs) {
  EXPECT_EQ(Run("circle", std::string(kCircleAndLine) + kSplitCircle),
            (std::vector<std::string>{"ARC 0,0 r10 0..90", "ARC 0,0 r10 180..270", "ARC 0,0 r10 270..360",
                                      "ARC 0,0 r10 90..180", "LINE 0,-20 0,20"}));
}

TEST_F(BreakCommand, UAfterTheCommandRestoresTheDrawing) {
  EXPECT_EQ(Run("undo", std::string(kCircleAndLine) + kSplitCircle + "U\n"),
            (std::vector<std::string>{"CIRCLE 0,0 r10", "LINE 0,-20 0,20"}));
}

// The points are applied from the largest key down: the xline keeps the part before each point,
// so its pieces come out whole: a ray, the middle line and a ray the other way.
TEST_F(BreakCommand, XlineCrossedByTwoBoundariesBecomesThreePieces) {
  EXPECT_EQ(Run("xline",
                "XLINE 0,0 10,0\n\nLINE -5,-10 -5,10\n\nLINE 5,-10 5,10\n\n"
                "TVX_BREAK\nW -6,-11 6,11\n\n1,0\n\n>> esc\n"),
            (std::vector<std::string>{"LINE -5,-10 -5,10", "LINE 5,-10 5,10", "LINE 5,0 -5,0", "RAY -5,0 -1,0",
                                      "RAY 5,0 1,0"}));
}

// More than 1024 objects to cut: the message, and nothing is cut.
TEST_F(BreakCommand, MoreThan1024ObjectsCutNothing) {
  std::string script = "LINE -1,0 -1,2000\n\n";
  for (int i = 0; i < 1025; ++i) script += "LINE -2," + std::to_string(i) + " 2," + std::to_string(i) + "\n\n";
  script += "TVX_BREAK\n-1,1000\n\nC -3,-1 3,1030\n\n>> esc\n";
  std::vector<std::string> drawing = Run("many", script);
  EXPECT_EQ(drawing.size(), 1026u);
  EXPECT_NE(run_.transcript.find("\n選択図形が多すぎます(最大1024個)"), std::string::npos);
}

// The mode tile pressed while the boundaries are asked for ends that selection and starts the
// partial erase at once; a line and an arc each lose the part between the two points.
TEST_F(BreakCommand, ModeTileWhileSelectingThenPartialEraseOfALineAndAnArc) {
  EXPECT_EQ(Run("erase",
                "LINE 0,0 10,0\n\nARC C 20,0 25,0 15,0\n"
                "TVX_BREAK\n>> target TVXCAD\n>> press 部分削除\n"
                ">> move 5,0\n>> click left 5,0\n3,0\n7,0\n"
                ">> move 20,5\n>> click left 20,5\nNON 22.5,4.330127\nNON 17.5,4.330127\n>> esc\n"),
            (std::vector<std::string>{"ARC 20,0 r5 0..60", "ARC 20,0 r5 120..180", "LINE 0,0 3,0", "LINE 7,0 10,0"}));
  EXPECT_NE(run_.transcript.find("オブジェクトを選択: *キャンセル*\n部分削除するｵﾌﾞｼﾞｪｸﾄを指示"), std::string::npos)
      << run_.transcript;
}

// The part between the points gets the hidden-line element's line type (without the host's
// current one): the middle of a line, and of a circle the side that was picked.
TEST_F(BreakCommand, LineTypeChangeOfALineAndOfThePickedSideOfACircle) {
  EXPECT_EQ(Run("ltype",
                "LINE 0,0 10,0\n\nCIRCLE 30,0 5\n"
                "TVX_BREAK\n>> target TVXCAD\n>> press 線種変更\n>> press ACAD現在値\n"
                ">> move 5,0\n>> click left 5,0\n3,0\n7,0\n"
                ">> move 30,-5\n>> click left 30,-5\nNON 25,0\nNON 35,0\n>> esc\n"),
            (std::vector<std::string>{"ARC 30,0 r5 0..180", "ARC 30,0 r5 180..0 [HIDS]", "LINE 0,0 3,0",
                                      "LINE 3,0 7,0 [HIDS]", "LINE 7,0 10,0"}));
}

}  // namespace
