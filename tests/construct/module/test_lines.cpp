// LINE2P and the angle-line commands run by the console host on scripts.
#include "construct_run.h"

namespace {

using constructtest::kPanel;
using LineScript = constructtest::ScriptTest;

struct LineCase {
  const char* name;
  std::string script;
  std::vector<std::string> drawing;  // besides the circles the script draws first
};

std::vector<std::string> WithoutCircles(const std::vector<std::string>& drawing) {
  std::vector<std::string> out;
  for (const std::string& s : drawing)
    if (s.rfind("CIRCLE ", 0) != 0) out.push_back(s);
  return out;
}

TEST_F(LineScript, ConstructionLinesThroughPointsAndTangentToCircles) {
  const std::string circle = "CIRCLE 4,0 2\n";
  const LineCase cases[] = {
      {"l2p-points", "TVX_LINE2P\n1,1\n3,3\n>> esc\n", {"XLINE 1,1 0.7071,0.7071 [DRAFT]"}},
      {"l2p-tangent", circle + "TVX_L2P\n0,0\n>> move 3,2\n>> click left 3,2\n>> esc\n",
       {"XLINE 3,1.7321 0.866,0.5 [DRAFT]"}},
      {"lineh-point", "TVX_LINEH\n2,3\n>> esc\n", {"XLINE 2,3 1,0 [DRAFT]"}},
      {"linev-tangent", circle + "TVX_LV\n>> move 2,0.5\n>> click left 2,0.5\n>> esc\n",
       {"XLINE 2,0 0,1 [DRAFT]"}},
      {"both", "TVX_LINEH\n" + std::string(kPanel) + ">> press 水平+垂直\n5,5\n>> esc\n",
       {"XLINE 5,5 0,1 [DRAFT]", "XLINE 5,5 1,0 [DRAFT]"}},
      {"linea-list", "TVX_LINEA\n30\n" + std::string(kPanel) +
                         ">> focus 4102\n>> set 4102 45\n>> press 角度指定\n0,0\n>> esc\n",
       {"XLINE 0,0 0.7071,0.7071 [DRAFT]", "XLINE 0,0 0.866,0.5 [DRAFT]"}},
      // A spacing of 10 at the scale 1/2: two lines 2.5 to each side, none through the point.
      {"pair", "(tvx_setcfgloc \"TvxCurSc\" \"1/2\")\nTVX_LINEH\n" + std::string(kPanel) +
                   ">> press 2本線\n>> focus 4105\n>> set 4105 10\n>> press 水平\n0,0\n>> esc\n",
       {"XLINE 0,-2.5 1,0 [DRAFT]", "XLINE 0,2.5 1,0 [DRAFT]"}},
  };
  for (const LineCase& c : cases) {
    constructtest::Result r = Run(c.name, c.script);
    EXPECT_EQ(WithoutCircles(r.drawing), c.drawing) << c.name << "\n" << r.run.transcript;
  }
}

// Each point's lines are one undo step.
TEST_F(LineScript, EachPointIsOneUndoStep) {
  constructtest::Result r =
      Run("undo", "TVX_LINEH\n" + std::string(kPanel) + ">> press 水平+垂直\n0,0\n5,5\n>> esc\nU\n");
  EXPECT_EQ(r.drawing, (std::vector<std::string>{"XLINE 0,0 0,1 [DRAFT]", "XLINE 0,0 1,0 [DRAFT]"}))
      << r.run.transcript;
}

// With the draft mode off the lines keep the current properties.
TEST_F(LineScript, WithoutDraftModeTheCurrentProperties) {
  constructtest::Result r = Run("nodraft", "(tvx_setcfgloc \"TvxHojoMode\" 0)\nTVX_LINE2P\n0,0\n1,0\n>> esc\n");
  EXPECT_EQ(r.drawing, (std::vector<std::string>{"XLINE 0,0 1,0"})) << r.run.transcript;
  EXPECT_EQ(r.props, (std::vector<std::string>{"AcDbXline 256 ByLayer 0"}));
}

}  // namespace
