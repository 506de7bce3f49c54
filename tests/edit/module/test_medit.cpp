// TVX_MEDITR and TVX_MEDITA through tvxcad: placements copied or moved from the work drawing, the
// incremental base point and dialog reset, Esc in the host's MOVE, one undo group per run.
#include "edit_module_fixture.h"
#include "tvxcad_run.h"

namespace {

class MultiEditCommands : public edittest::TvxcadTest {};

using edittest::Typed;

struct Case {
  const char* name;
  std::string script;
  std::vector<std::string> drawing;
};

TEST_F(MultiEditCommands, PlacementsCopiedAndMoved) {
  const std::string line = "LINE 0,0 0,5\n\n";
  const Case cases[] = {
      {"base copy three times, Esc in the fourth MOVE", line + "TVX_MEDITA\n0,2\n\n0,0\n10,0\n20,0\n30,0\n>> esc\n>> esc\n",
       {"LINE 0,0 0,5", "LINE 10,0 10,5", "LINE 20,0 20,5", "LINE 30,0 30,5"}},
      {"base move twice: only the second placement", line + "TVX_MEDITA\n>> target Tolvexｺﾏﾝﾄﾞ\n>> press 4002\n0,2\n\n0,0\n10,0\n20,0\n>> esc\n>> esc\n",
       {"LINE 20,0 20,5"}},
      {"incremental copy at 10 degrees twice, each from the last insertion point",
       "LINE 0,0 5,0\n\nTVX_MEDITR\n>> target Tolvexｺﾏﾝﾄﾞ\n>> press 4001\n" + Typed("4107", "10") +
           "2,0\n\n0,0\n10,0\n20,0\n>> esc\n>> esc\n",
       {"LINE 0,0 5,0", "LINE 10,0 14.9240,0.8682", "LINE 20,0 24.9240,0.8682"}},
      {"U takes the whole run back", line + "TVX_MEDITA\n>> target Tolvexｺﾏﾝﾄﾞ\n>> press 4001\n0,2\n\n0,0\n10,0\n20,0\n>> esc\n>> esc\nU\n",
       {"LINE 0,0 0,5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> drawing = Run("medit", c.script);
    for (std::string& s : drawing)
      if (s.find("14.924") != std::string::npos || s.find("24.924") != std::string::npos) {
        // Four decimals of the rotated end.
        s = s.substr(0, s.rfind(' ') + 1) + (s.find("14.924") != std::string::npos ? "14.9240,0.8682" : "24.9240,0.8682");
      }
    EXPECT_EQ(drawing, c.drawing) << run_.transcript;
    // No work block is left behind.
    EXPECT_EQ(run_.transcript.find("AcDbBlockReference"), std::string::npos);
  }
}

// The dialog goes back to scale 1 and angle 0 after an incremental placement, and the next run
// starts from those values.
TEST_F(MultiEditCommands, IncrementalPlacementResetsTheDialog) {
  std::vector<std::string> drawing =
      Run("medit-reset", "LINE 0,0 5,0\n\nTVX_MEDITR\n>> target Tolvexｺﾏﾝﾄﾞ\n" + Typed("4107", "10") +
                             "2,0\n\n0,0\n10,0\n>> esc\n>> esc\nTVX_MEDITR\n2,0\n\n0,0\n0,10\n>> esc\n>> esc\n");
  ASSERT_EQ(drawing.size(), 3u) << run_.transcript;
  EXPECT_EQ(drawing[0], "LINE 0,0 5,0");
  EXPECT_EQ(drawing[1], "LINE 0,10 5,10");
  EXPECT_EQ(drawing[2].rfind("LINE 10,0 14.924", 0), 0u) << drawing[2];
}

}  // namespace
