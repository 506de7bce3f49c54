// BHAT and HATCH end to end: the dialog's values reach the host's BHATCH with the hatch element's
// properties, the preview can take a hatch back, and the variables come back afterwards.
#include "shapes_run.h"

namespace {

using shapetest::Case;
using shapetest::ShapeCommands;

// Closing with C also ends LINE, so the next command can follow without an extra Enter.
const std::string kSquare = "LINE 0,0 10,0 10,10 0,10 C\n";
// In string order, not drawing order: the closing side 0,10 to 0,0 comes second.
const std::vector<std::string> kSquareLines = {"LINE 0,0 10,0", "LINE 0,10 0,0", "LINE 10,0 10,10",
                                               "LINE 10,10 0,10"};

// Takes both lists by value, so the shared square stays unchanged. Sorting again lets callers add
// their lines in any order; HATCH lines end up before the LINE ones.
std::vector<std::string> With(std::vector<std::string> lines, std::vector<std::string> more) {
  lines.insert(lines.end(), more.begin(), more.end());
  std::sort(lines.begin(), lines.end());
  return lines;
}

// Spacing 2 at DIMSCALE 10 must arrive as 20. The line drawn after the first hatch is expected
// without a colour, which shows that the element's properties did not stay current. In continuous
// mode both hatches read the same, so the line has to appear twice in the expected list.
TEST_F(ShapeCommands, HatchingByTheDialog) {
  RunCases({
      {"by a point: user pattern, angle, spacing times DIMSCALE, the element's colour and line type",
       kSquare + "DIMSCALE 10\nTVX_BHAT\n>> set 1009 30\n>> set 1010 2\n>> press 1001\n5,5\nLINE 20,0 30,0 \n",
       With(kSquareLines, {"HATCH _USER a30 s20 st0 [Continuous] c2", "LINE 20,0 30,0"}),
       "内側の点を指示:"},
      {"by objects with the island style outer only",
       "PLINE 0,0 10,0 10,10 0,10 C\nTVX_BHAT\n>> set 1010 1\n>> press 1007\n>> press 1000\nALL\n\n",
       {"LWPOLYLINE 0,0 10,0 10,10 0,10 closed", "HATCH _USER a0 s1 st1 [Continuous] c2"}},
      {"an angle that does not evaluate is 0; continuous mode hatches until cancelled",
       kSquare + "LINE 20,0 30,0 30,10 20,10 C\nTVX_BHAT\n>> set 1009 abc\n>> set 1010 1\n>> check 1004 1\n"
                 ">> press 1001\n5,5\n25,5\n>> esc\n",
       With(kSquareLines, {"HATCH _USER a0 s1 st0 [Continuous] c2", "HATCH _USER a0 s1 st0 [Continuous] c2",
                           "LINE 20,0 30,0", "LINE 20,10 20,0", "LINE 30,0 30,10", "LINE 30,10 20,10"})},
      {"preview answered No: the hatch is erased and the dialog comes back",
       kSquare + "TVX_BHAT\n>> set 1010 1\n>> check 1005 1\n>> press 1001\n5,5\n>> msgbox no\n>> press 2\n",
       kSquareLines,
       "よろしいですか？"},
  });
}

// Three runs in one script. The first saves 45 and 3 and then cancels the main dialog, which must
// not undo the saving; the second cancels the save of 60; the third sets nothing and must hatch
// with 45 and 3.
TEST_F(ShapeCommands, HatchingSettingsAreStoredOnlyByTheSaveDialog) {
  RunCase({"saved with OK, not changed by a cancelled save, taken by the next run",
           kSquare + "TVX_BHAT\n>> set 1009 45\n>> set 1010 3\n>> press 1002\n>> press 1\n>> press 2\n"
                     "TVX_BHAT\n>> set 1009 60\n>> press 1002\n>> press 2\n>> press 2\nTVX_BHAT\n>> press 1001\n5,5\n",
           With(kSquareLines, {"HATCH _USER a45 s3 st0 [Continuous] c2"})});
}

// The objects drawn after TVX_HATCH are the probes: the line shows that CECOLOR is 3 again, and
// the host's own hatch in the second square, also c3, shows that HPCOLOR no longer holds the
// element's colour.
TEST_F(ShapeCommands, HatchWithTheHostDialogRestoresTheCurrentProperties) {
  RunCase({"HATCH: the element while BHATCH runs; CECOLOR and HPCOLOR come back",
           kSquare + "LINE 20,0 30,0 30,10 20,10 C\nCECOLOR 3\nTVX_HATCH\n5,5\n\nLINE 40,0 50,0 \n-BHATCH 25,5 \n",
           With(kSquareLines, {"HATCH ANSI31 a0 s1 st0 c3", "HATCH ANSI31 a0 s1 st0 [Continuous] c2",
                               "LINE 20,0 30,0", "LINE 20,10 20,0", "LINE 30,0 30,10", "LINE 30,10 20,10",
                               "LINE 40,0 50,0 c3"})});
}

}  // namespace
