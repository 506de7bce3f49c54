// OVAL end to end: the four types, the polyline output, centre lines, the scale, undo and the values
// kept for the next run.
#include "shapes_run.h"

namespace {

using shapetest::Case;
using shapetest::kPanel;
using shapetest::ShapeCommands;
using shapetest::Type;

// Radius 2 typed into its box.
const std::string kRadius2 = std::string(kPanel) + Type(4, "2", 4009);
// Two half circles of radius 2 about 0,0 and 10,0, joined by sides at y = -2 and y = 2. Expected
// lists here are in text order, not drawing order, so entities of separate ovals interleave.
const std::vector<std::string> kType0 = {"ARC 0,0 r2 90..270", "ARC 10,0 r2 270..90", "LINE 0,-2 10,-2",
                                         "LINE 0,2 10,2"};

// With radius 2 and picks 10 apart, type 1 moves each centre in by the radius, to x = 2 and x = 8.
// Radius 5 would put both centres at x = 5 and leave no straight side, hence the refusal. Type 3
// takes both radii off the overall length: 10 - 4 leaves 6, so the centres lie at -3 and 3. The
// scale changes the typed radius but not the picked points. In the undo case, U removes only the
// oval at y = 20, and the second run types no radius.
TEST_F(ShapeCommands, Ovals) {
  RunCases({
      {"type 0: the points are the arc centres", "TVX_OVAL\n" + kRadius2 + "0,0\n10,0\n>> esc\n", kType0},
      {"type 1: the points are the outer ends",
       "TVX_OVAL\n" + kRadius2 + ">> press 4002\n0,0\n10,0\n>> esc\n",
       {"ARC 2,0 r2 90..270", "ARC 8,0 r2 270..90", "LINE 2,-2 8,-2", "LINE 2,2 8,2"}},
      {"type 1 with radius 5 on a length of 10: nothing is drawn",
       std::string("TVX_OVAL\n") + kPanel + Type(4, "5", 4009) + ">> press 4002\n0,0\n10,0\n>> esc\n",
       {},
       "ｵﾌﾞｼﾞｪｸﾄを描画できません."},
      {"type 2: centre distance and angle about the centre",
       "TVX_OVAL\n" + kRadius2 + ">> press 4003\n" + Type(6, "10", 8) + Type(8, "90", 4) + "0,0\n>> esc\n",
       {"ARC 0,-5 r2 180..0", "ARC 0,5 r2 0..180", "LINE -2,-5 -2,5", "LINE 2,-5 2,5"}},
      {"type 3: overall length",
       "TVX_OVAL\n" + kRadius2 + ">> press 4004\n" + Type(6, "10", 8) + "0,0\n>> esc\n",
       {"ARC -3,0 r2 90..270", "ARC 3,0 r2 270..90", "LINE -3,-2 3,-2", "LINE -3,2 3,2"}},
      {"the polyline switch: one closed polyline through the host's PLINE",
       "TVX_OVAL\n" + kRadius2 + ">> press ﾎﾟﾘﾗｲﾝ\n0,0\n10,0\n>> esc\n",
       {"LWPOLYLINE 0,-2 10,-2b1 10,2 0,2b1 closed"}},
      {"a current scale of 2 doubles the radius",
       "(tvx_setcfgloc \"TvxCurSc\" \"2/1\")\nTVX_OVAL\n" + kRadius2 + "0,0\n10,0\n>> esc\n",
       {"ARC 0,0 r4 90..270", "ARC 10,0 r4 270..90", "LINE 0,-4 10,-4", "LINE 0,4 10,4"}},
      {"each oval is one undo step; the type and radius carry over to the next run",
       "TVX_OVAL\n" + kRadius2 + "0,0\n10,0\n0,20\n10,20\n>> esc\nU\nTVX_OVAL\n0,40\n10,40\n>> esc\n",
       {"ARC 0,0 r2 90..270", "ARC 0,40 r2 90..270", "ARC 10,0 r2 270..90", "ARC 10,40 r2 270..90",
        "LINE 0,-2 10,-2", "LINE 0,2 10,2", "LINE 0,38 10,38", "LINE 0,42 10,42"}},
      {"a cancel at the second point starts the oval again",
       "TVX_OVAL\n" + kRadius2 + "5,5\n>> esc\n0,0\n10,0\n>> esc\n", kType0},
  });
}

// The overhang is measured from the arc centres: 1.2 * 2 = 2.4, so the long line runs from -2.4 to
// 12.4 and the cross lines from 2.4 to -2.4. In the diameter case, 4 must come out as radius 2,
// which gives the same entities as the plain oval.
TEST_F(ShapeCommands, OvalCentreLinesAndDiameter) {
  RunCases({
      {"centre lines on the centre-line element, overhang 1.2 times the radius",
       "TVX_OVAL\n" + kRadius2 + ">> press 中心線\n0,0\n10,0\n>> esc\n",
       {"ARC 0,0 r2 90..270", "ARC 10,0 r2 270..90", "LINE -2.4,0 12.4,0 [CENS] c1",
        "LINE 0,-2 10,-2", "LINE 0,2 10,2", "LINE 0,2.4 0,-2.4 [CENS] c1",
        "LINE 10,2.4 10,-2.4 [CENS] c1"}},
      {"the diameter switch halves the box; it is stored for the next run",
       "TVX_OVAL\n" + std::string(kPanel) + ">> press 直径で入力\n" + Type(4, "4", 4005) +
           "0,0\n10,0\n>> esc\n(princ (tvx_getcfgcmn \"TvxNoRadius3\"))\n",
       kType0},
  });
}

}  // namespace
