// SOLID, POLYGON and DONUT end to end: the module asks its own inputs and the host's commands draw.
#include "shapes_run.h"

namespace {

using shapetest::Case;
using shapetest::kPanel;
using shapetest::ShapeCommands;
using shapetest::Type;

// With Enter after three corners the third is repeated as the fourth. With six corners the second
// solid starts from 0,10 and 10,10, the last two of the first, so two more points are enough. Only
// the effect of U depends on the command model, so it is checked apart from the shared table.
TEST_F(ShapeCommands, Solids) {
  RunCasesInBothModels({
      {"three corners and Enter: one triangle",
       "TVX_SOLID\n0,0\n10,0\n0,10\n\n>> esc\n",
       {"SOLID 0,0 10,0 0,10 0,10"}},
      {"six corners: the second solid continues from the last edge",
       "TVX_SOLID\n0,0\n10,0\n0,10\n10,10\n0,20\n10,20\n>> esc\n",
       {"SOLID 0,0 10,0 0,10 10,10", "SOLID 0,10 10,10 0,20 10,20"}},
      {"a cancel before the third corner draws nothing",
       "TVX_SOLID\n0,0\n10,0\n>> esc\n",
       {}},
  });
  // Without fibers each solid is one undo step; with fibers the host's one SOLID drew them all.
  RunCase({"each solid is one undo step",
           "TVX_SOLID\n0,0\n10,0\n0,10\n10,10\n0,20\n10,20\n>> esc\nU\n",
           {"SOLID 0,0 10,0 0,10 10,10"}});
  RunCase({"one undo step takes back the host's SOLID", "TVX_SOLID\n0,0\n10,0\n0,10\n10,10\n0,20\n10,20\n>> esc\nU\n",
           {}},
          {"--fiber-world"});
}

// Four sides apply where none are chosen, so radius 5 puts the corners at 5 / √2 = 3.5355. Six
// sides with radius 10 give 10·cos 60° = 5 and 10·sin 60° = 8.6603; the script enters the centre
// once, although the number changes after it. In the last case 20,0 is given up at the radius
// prompt and U removes the polygon at 40,0, so only the first remains.
TEST_F(ShapeCommands, Polygons) {
  RunCasesInBothModels({
      {"by centre, inscribed: the host asks the radius",
       "TVX_POLYGON\n0,0\n5\n>> esc\n",
       {"LWPOLYLINE 3.5355,-3.5355 3.5355,3.5355 -3.5355,3.5355 -3.5355,-3.5355 closed"},
       "ﾎﾟﾘｺﾞﾝの中心 :"},
      {"by edge: the host asks the second point; the type is kept for the next run",
       std::string("TVX_POLYGON\n") + kPanel + ">> press ｴｯｼﾞ\n0,0\n10,0\n>> esc\nTVX_POLYGON\n20,0\n30,0\n>> esc\n",
       {"LWPOLYLINE 0,0 10,0 10,10 0,10 closed", "LWPOLYLINE 20,0 30,0 30,10 20,10 closed"},
       "ｴｯｼﾞの1点目 :"},
      {"six sides chosen while the host asks the radius: the same centre again",
       std::string("TVX_POLYGON\n") + kPanel + "0,0\n>> select 4201 6\n>> focus 4201\n>> focus 4101\n10\n>> esc\n",
       {"LWPOLYLINE 5,-8.6603 10,0 5,8.6603 -5,8.6603 -10,0 -5,-8.6603 closed"}},
      {"a cancel at the host's radius prompt starts a new pass; U takes back one polygon",
       "TVX_POLYGON\n0,0\n5\n20,0\n>> esc\n40,0\n5\n>> esc\nU\n",
       {"LWPOLYLINE 3.5355,-3.5355 3.5355,3.5355 -3.5355,3.5355 -3.5355,-3.5355 closed"}},
  });
}

// The script goes on after the refusal, and the square of radius 5 proves that the earlier number,
// four, is still in force.
TEST_F(ShapeCommands, NumberOfSidesOutOfRange) {
  Case c{"1025 sides are refused and the kept number shown again",
         std::string("TVX_POLYGON\n") + kPanel + ">> focus 4201\n>> set 4201 1025\n>> focus 4101\n0,0\n5\n>> esc\n",
         {"LWPOLYLINE 3.5355,-3.5355 3.5355,3.5355 -3.5355,3.5355 -3.5355,-3.5355 closed"},
         "TvxDrawｴﾗｰ:ﾎﾟﾘｺﾞﾝの頂点は3～1024で指定してください."};
  RunCase(c);
}

TEST_F(ShapeCommands, Donuts) {
  RunCasesInBothModels({
      {"first use takes the host's defaults 0.5 and 1.0",
       "TVX_DONUT\n50,50\n\n",
       {"LWPOLYLINE 49.625,50b1w0.25/0.25 50.375,50b1w0.25/0.25 closed"}},
      {"typed expressions replace the diameters while the centre is asked",
       std::string("TVX_DONUT\n") + kPanel + Type(3, "2*2", 5) + Type(5, "3+3", 3) + "0,0\n\n",
       {"LWPOLYLINE -2.5,0b1w1/1 2.5,0b1w1/1 closed"}},
      {"the current scale doubles the diameters; they are kept for the next run",
       std::string("TVX_DONUT\n") + kPanel + Type(3, "4", 5) + Type(5, "6", 3) +
           "0,0\n\n(tvx_setcfgloc \"TvxCurSc\" \"2/1\")\nTVX_DONUT\n20,0\n\n",
       {"LWPOLYLINE -2.5,0b1w1/1 2.5,0b1w1/1 closed", "LWPOLYLINE 15,0b1w2/2 25,0b1w2/2 closed"}},
      {"the outer diameter measured by two points; each run of the host's DONUT is one undo step",
       std::string("TVX_DONUT\n") + kPanel + "9,9\n>> press 4002\n0,0\n3,0\n0,0\n\nU\n",
       {"LWPOLYLINE 8.625,9b1w0.25/0.25 9.375,9b1w0.25/0.25 closed"}},
  });
}

}  // namespace
