// PLINE end to end: line and arc segments, widths, closing, Ctrl reversing an arc, undo inside and
// after the command, in both command models (with fibers the host's PLINE takes the answers); the
// saved polylines read back and audited by ezdxf.
#include "shapes_run.h"

namespace {

using shapetest::Case;
using shapetest::kPanel;
using shapetest::ShapeCommands;

// In the expected text, w gives a segment's start and end width and b its bulge, the tangent of a
// quarter of the included angle, negative when clockwise. Half widths are doubled, so H 0.5 and 2
// reads w1/4. A tangent arc turns through twice the angle between its start direction and its
// chord: 45 degrees to 20,10 gives 90 and b0.4142. Ctrl starts it the opposite way, giving -270
// and b-2.4142. After CE, the end pick sets only the direction: 10,-30 ends the arc at 10,-10, on
// the radius of 10.
TEST_F(ShapeCommands, PolylineSegments) {
  RunCasesInBothModels({
      {"widths: W 1 and Enter, then H 0.5 and 2; PLINEWID keeps the last end width",
       "TVX_PLINE\n0,0\nW\n1\n\n10,0\nH\n0.5\n2\n20,0\n\nPLINEWID\n\n",
       {"LWPOLYLINE 0,0w1/1 10,0w1/4 20,0"},
       "PLINEWID の新しい値を入力 <4.0000>"},
      {"the current width is shown at the start point",
       "TVX_PLINE\n0,0\n5,0\n\n",
       {"LWPOLYLINE 0,0 5,0"},
       "\n現在の線幅は 0.0000"},
      {"a tangent arc after a line turns a quarter: bulge tan 22.5 degrees",
       "TVX_PLINE\n0,0\n10,0\nA\n20,10\n\n",
       {"LWPOLYLINE 0,0 10,0b0.4142 20,10"}},
      {"C closes with a straight segment",
       "TVX_PLINE\n0,0\n10,0\n10,10\nC\n",
       {"LWPOLYLINE 0,0 10,0 10,10 closed"}},
      {"CL closes with an arc tangent to the last segment",
       "TVX_PLINE\n0,0\n10,0\nA\n20,10\nCL\n",
       {"LWPOLYLINE 0,0 10,0b0.4142 20,10b1.618 closed"}},
      {"Ctrl held at the end point reverses the arc's start direction",
       "TVX_PLINE\n0,0\n10,0\nA\n>> key down ctrl\n20,10\n>> key up ctrl\n\n",
       {"LWPOLYLINE 0,0 10,0b-2.4142 20,10"}},
      {"centre and end, centre and included angle",
       "TVX_PLINE\n0,0\nA\nCE\n10,0\n10,-30\nCE\n20,-10\nA\n90\n\n",
       {"LWPOLYLINE 0,0b0.4142 10,-10b0.4142 20,-20"}},
      {"radius and end, angle and radius with the chord direction",
       "TVX_PLINE\n0,0\nA\nR\n5\n10,0\nA\n90\nR\n10\n0\n\n",
       {"LWPOLYLINE 0,0b1 10,0b0.4142 24.1421,0"}},
      {"L at a line prompt: the length along the last segment",
       "TVX_PLINE\n0,0\n3,4\nL\n5\n\n",
       {"LWPOLYLINE 0,0 3,4 6,8"}},
      {"U takes back the last segment inside the command",
       "TVX_PLINE\n0,0\n10,0\n10,10\nU\n20,0\n\n",
       {"LWPOLYLINE 0,0 10,0 20,0"}},
      {"the whole polyline is one undo step",
       "TVX_PLINE\n0,0\n10,0\n20,0\nA\n30,10\n\nU\n",
       {}},
  });
  // The module's own dialogue: its message, its refusal and its tiles.
  RunCases({
      {"three points: an end on the line through start and second point is asked again",
       "TVX_PLINE\n0,0\nA\nS\n5,5\n10,10\n10,0\n\n",
       {"LWPOLYLINE 0,0b-1 10,0"}},
      {"U with one vertex: the message, nothing drawn; the command's step is empty (the second U takes "
       "the line back)",
       "LINE\n0,0\n5,5\n\nTVX_PLINE\n0,0\nU\n\nU\nU\n",
       {},
       "\n取り消すセグメントはもうありません。"},
      {"the dialog: tile 1 types A at the line prompt, tile 2 takes a segment back",
       std::string("TVX_PLINE\n0,0\n10,0\n10,10\n") + kPanel + ">> press 4002\n>> press 4001\n20,10\n\n",
       {"LWPOLYLINE 0,0 10,0b0.4142 20,10"}},
  });
}

TEST_F(ShapeCommands, PolylineTilesWithFibers) {
  // The tiles type the host's keywords; a Ctrl+C first leaves an option's prompt.
  const std::vector<std::string> fiber = {"--fiber-world"};
  // The 0 answers the pending length so that u is read at the next-point prompt; the polyline must
  // show no extra vertex at 3,4.
  RunCase({"tile 6 at the length prompt types 0 and u: back at the next point",
           std::string("TVX_PLINE\n0,0\n3,4\nL\n") + kPanel + ">> press 4006\n10,0\n\n",
           {"LWPOLYLINE 0,0 3,4 10,0"}},
          fiber);
  // In arc mode the tile must type L, where at a line prompt it types A. The abandoned centre
  // option leaves no bulge behind.
  RunCase({"tile 1 at the arc's centre prompt types Ctrl+C and L: a line follows",
           std::string("TVX_PLINE\n0,0\n10,0\nA\nCE\n") + kPanel + ">> press 4001\n20,0\n\n",
           {"LWPOLYLINE 0,0 10,0 20,0"}},
          fiber);
  // The refusal drops the whole three-point option, so 20,10 is read as the end of an ordinary
  // tangent arc, not as a new third point.
  RunCase({"the host's refusal of three points on a line shows on the panel; the arc prompt goes on",
           "TVX_PLINE\n0,0\n10,0\nA\nS\n5,0\n20,0\n20,10\n\n",
           {"LWPOLYLINE 0,0 10,0b0.4142 20,10"}},
          fiber);
  // The arc takes its direction from the segment that is last after the step back. That is 0,0 to
  // 10,0 again, so it leaves along x and turns a quarter.
  RunCase({"tile 2 takes a segment back, tile 1 then switches to arcs",
           std::string("TVX_PLINE\n0,0\n10,0\n10,10\n") + kPanel + ">> press 4002\n>> press 4001\n20,10\n\n",
           {"LWPOLYLINE 0,0 10,0b0.4142 20,10"}},
          fiber);
}

}  // namespace
