// TVX_MOVE, TVX_COPY, TVX_ROTATEM and TVX_ROTATEC run by the console host on scripts.
#include "tvxcad_run.h"

namespace {

// Ends in a line feed because it is spliced into the scripts as a line of its own; the ">> press",
// ">> focus" and ">> set" lines after it name no window themselves.
const char kPanel[] = ">> target Tolvexｺﾏﾝﾄﾞ\n";

class CopyMoveCommand : public edittest::TvxcadTest {};

struct CopyMoveCase {
  const char* name;
  // "L" selects the last object, here the line, and the blank line after it ends the selection.
  const char* script;  // after "LINE 0,0 10,0\n\n"
  std::vector<std::string> drawing;
};

// Rotations turn by new angle minus reference: 90 - 30 = 60 degrees puts the end at 10*cos 60,
// 10*sin 60 = 5,8.6603.
const CopyMoveCase kCases[] = {
    {"copy once, then a new selection", "TVX_COPY\nL\n\n0,0\n0,5\n\n", {"LINE 0,0 10,0", "LINE 0,5 10,5"}},
    {"copy with repeat returns to the same base point", "TVX_COPY\n>> press 4003\nL\n\n0,0\n0,5\n0,9\n>> esc\n\n",
     {"LINE 0,0 10,0", "LINE 0,5 10,5", "LINE 0,9 10,9"}},
    {"move once", "TVX_MOVE\nL\n\n0,0\n0,5\n\n", {"LINE 0,5 10,5"}},
    {"move with repeat goes on from where the objects were put",
     "TVX_MOVE\n>> press 4003\nL\n\n0,0\n0,5\n0,9\n>> esc\n\n", {"LINE 0,9 10,9"}},
    {"move switched to copy while the destination is asked", "TVX_MOVE\nL\n\n0,0\n>> press 4002\n0,5\n\n",
     {"LINE 0,0 10,0", "LINE 0,5 10,5"}},
    {"rotate", "TVX_ROTATEM\nL\n\n0,0\n90\n>> esc\n\n", {"LINE 0,0 0,10"}},
    {"rotate with angles typed in the dialog",
     "TVX_ROTATEM\nL\n\n0,0\n>> focus 4105\n>> set 4105 30\n>> focus 4001\n>> focus 4107\n>> set 4107 90\n"
     ">> focus 4001\n>> esc\n\n",
     {"LINE 0,0 5,8.6603"}},
    {"rotate with the reference angle shown by two points", "TVX_ROTATEM\nL\n\n0,0\n>> press 4004\n0,0\n10,10\n90\n>> esc\n\n",
     {"LINE 0,0 7.0711,7.0711"}},
    {"rotate with both angles shown by two points",
     "TVX_ROTATEM\nL\n\n0,0\n>> press 4004\n0,0\n10,10\n>> press 4005\n0,0\n0,10\n>> esc\n\n", {"LINE 0,0 7.0711,7.0711"}},
    {"rotate-copy keeps the source and erases the spare copy", "TVX_ROTATEC\nL\n\n0,0\n90\n>> esc\n\n",
     {"LINE 0,0 0,10", "LINE 0,0 10,0"}},
    {"base point handed over by the group selection",
     "(setq TvxGlobalSw2002 1 TvxGlobalPt2002 '(10 0 0))\nTVX_MOVE\nL\n\n20,0\n\n", {"LINE 10,0 20,0"}},
};

TEST_F(CopyMoveCommand, EachKindMakesItsGeometry) {
  for (const CopyMoveCase& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string script = std::string("LINE 0,0 10,0\n\n") + c.script;
    // The panel is targeted right after the command starts.
    size_t at = script.find("TVX_");
    // The search is case-sensitive, so the "TvxGlobal" names in the setq line don't match. A
    // script needs "TVX_" and a line feed after it; otherwise npos + 1 wraps to 0 and the panel
    // line lands at the start.
    at = script.find('\n', at) + 1;
    script.insert(at, kPanel);
    EXPECT_EQ(Run("copymove", script), c.drawing) << run_.transcript;
  }
}

// One undo group per command: U takes back the repeated copies together.
TEST_F(CopyMoveCommand, UTakesBackTheWholeCommand) {
  // With one group per copy, U would remove only the copy at 0,9 and leave the one at 0,5.
  EXPECT_EQ(Run("copymove-u",
                std::string("LINE 0,0 10,0\n\nTVX_COPY\n") + kPanel + ">> press 4003\nL\n\n0,0\n0,5\n0,9\n>> esc\n\nU\n"),
            (std::vector<std::string>{"LINE 0,0 10,0"}))
      << run_.transcript;
}

}  // namespace
