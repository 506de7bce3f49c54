// RECTANG end to end: placement types, two corners at an angle, polyline kinds, the scale, undo and
// the values kept for the next run.
#include "shapes_run.h"

namespace {

using shapetest::Case;
using shapetest::kPanel;
using shapetest::ShapeCommands;
using shapetest::Type;

// Placement type 5 (tile 6) with 10 x 6.
const std::string kCentred = std::string(kPanel) + ">> press 4006\n" + Type(6, "10", 8) + Type(8, "6", 3);

TEST_F(ShapeCommands, Rectangles) {
  // Both PLINETYPE cases expect the same four vertices, so only the entity kind may differ. After
  // the cancel, 0,0 must be forgotten: the rectangle spans 1,1 to 3,2. In the undo case, U removes
  // the rectangle at 100,0, and the second run places 10 x 6 about 20,20 without any panel input.
  RunCases({
      {"placed by its centre: four lines round the point",
       "TVX_RECTANG\n" + kCentred + "0,0\n>> esc\n",
       {"LINE -5,-3 5,-3", "LINE -5,3 -5,-3", "LINE 5,-3 5,3", "LINE 5,3 -5,3"},
       "配置点を指示 :"},
      {"two corners at 30 degrees: the opposite corner is the pick, the first side leaves at 30",
       std::string("TVX_RECTANG\n") + kPanel + Type(3, "30", 4011) + "0,0\n10,10\n>> esc\n",
       {"LINE -1.8301,3.1699 10,10", "LINE 0,0 -1.8301,3.1699", "LINE 10,10 11.8301,6.8301",
        "LINE 11.8301,6.8301 0,0"},
       "反対側の頂点を指示 :"},
      {"polyline switch with PLINETYPE 0: one old-format closed polyline",
       "PLINETYPE 0\nTVX_RECTANG\n" + kCentred + ">> press ﾎﾟﾘﾗｲﾝ\n0,0\n>> esc\n",
       {"POLYLINE2D -5,3 -5,-3 5,-3 5,3 closed"}},
      {"polyline switch with PLINETYPE 2: one lightweight closed polyline",
       "PLINETYPE 2\nTVX_RECTANG\n" + kCentred + ">> press ﾎﾟﾘﾗｲﾝ\n0,0\n>> esc\n",
       {"LWPOLYLINE -5,3 -5,-3 5,-3 5,3 closed"}},
      {"a current scale of 2 doubles the typed distances",
       "(tvx_setcfgloc \"TvxCurSc\" \"2/1\")\nTVX_RECTANG\n" + kCentred + "0,0\n>> esc\n",
       {"LINE -10,-6 10,-6", "LINE -10,6 -10,-6", "LINE 10,-6 10,6", "LINE 10,6 -10,6"}},
      {"cancel at the opposite corner goes back to the first corner",
       "TVX_RECTANG\n0,0\n>> esc\n1,1\n3,2\n>> esc\n",
       {"LINE 1,1 1,2", "LINE 1,2 3,2", "LINE 3,1 1,1", "LINE 3,2 3,1"}},
      {"each rectangle is one undo step; the type and sizes carry over to the next run",
       "TVX_RECTANG\n" + kCentred + "0,0\n100,0\n>> esc\nU\nTVX_RECTANG\n20,20\n>> esc\n",
       {"LINE -5,-3 5,-3", "LINE -5,3 -5,-3", "LINE 15,17 25,17", "LINE 15,23 15,17", "LINE 25,17 25,23",
        "LINE 25,23 15,23", "LINE 5,-3 5,3", "LINE 5,3 -5,3"}},
      {"a placement type without sizes draws nothing and says so",
       std::string("TVX_RECTANG\n") + kPanel + ">> press 4002\n>> press ｸﾘｱ\n0,0\n>> esc\n",
       {},
       "ｵﾌﾞｼﾞｪｸﾄを描画できません."},
  });
}

}  // namespace
