// The circle commands run by the console host on scripts: constructions typed or picked, the
// drawing scale, the radius list and the centre mark; each circle one undo step.
#include "construct_run.h"

namespace {

using constructtest::Has;
using constructtest::RunScript;

using CircleScript = constructtest::ScriptTest;

using constructtest::kPanel;

// The first CIRCLE after loading: concentric mode, centre mark on (element 0, 1.2 × r each side),
// the current properties for the circle; U takes the circle and its mark back together.
TEST_F(CircleScript, FirstCircleIsConcentricWithItsCentreMark) {
  constructtest::Result r = Run("circle", "TVX_C\n10\n5,5\n\n");
  EXPECT_EQ(r.drawing, (std::vector<std::string>{"CIRCLE 5,5 r10", "LINE 17,5 -7,5 [CENS]", "LINE 5,17 5,-7 [CENS]"}))
      << r.run.transcript;
  constructtest::Result undone = Run("circle-u", "TVX_C\n10\n5,5\n\nU\n");
  EXPECT_TRUE(undone.drawing.empty()) << ::testing::PrintToString(undone.drawing);
}

struct TypedCase {
  const char* name;
  const char* script;
  std::vector<std::string> drawing;
};

// Elements typed without any cursor movement still draw (the preview never ran for them).
TEST_F(CircleScript, ConstructionCirclesFromTypedElements) {
  const TypedCase cases[] = {
      {"c3p", "TVX_CIRCLE3P\n0,4\n-2,2\n2,2\n\n", {"CIRCLE 0,2 r2 [DRAFT]"}},
      {"ccp", "TVX_CIRCLECP\n0,2\n0,4\n\n", {"CIRCLE 0,2 r2 [DRAFT]"}},
      {"cpr", "TVX_CIRCLE2PR\n4\n-2,0\n2,0\n\n", {"CIRCLE 0,3.4641 r4 [DRAFT]"}},
      {"cpr-swapped", "TVX_CIRCLE2PR\n4\n2,0\n-2,0\n\n", {"CIRCLE 0,-3.4641 r4 [DRAFT]"}},
      {"collinear", "TVX_CIRCLE3P\n0,0\n1,0\n2,0\n\n", {}},
  };
  for (const TypedCase& c : cases) {
    constructtest::Result r = Run(c.name, c.script);
    EXPECT_EQ(r.drawing, c.drawing) << c.name << "\n" << r.run.transcript;
    for (const std::string& p : r.props) EXPECT_EQ(p.substr(0, 21), "AcDbCircle 134 DRAFT ") << c.name;
  }
  constructtest::Result none = Run("collinear-msg", "TVX_CIRCLE3P\n0,0\n1,0\n2,0\n\n");
  EXPECT_TRUE(Has(none.run.transcript, "[UI] status: ｵﾌﾞｼﾞｪｸﾄを描画できません.")) << none.run.transcript;
}

// A picked circle: the centre given first, the circle picked on its near side.
TEST_F(CircleScript, CentreAndAPickedCircle) {
  constructtest::Result r =
      Run("ccp-circle", "CIRCLE 4,2 2\nTVX_CCP\n0,2\n>> move 2,2\n>> click left 2,2\n>> esc\n");
  EXPECT_TRUE(std::count(r.drawing.begin(), r.drawing.end(), "CIRCLE 0,2 r2 [DRAFT]") == 1)
      << ::testing::PrintToString(r.drawing) << r.run.transcript;
}

// TvxCurSc 1/2 halves the typed radius; the diameter switch halves it again.
TEST_F(CircleScript, RadiusFollowsTheScaleAndTheDiameterSwitch) {
  const std::string scale = "(tvx_setcfgloc \"TvxCurSc\" \"1/2\")\n";
  constructtest::Result r = Run("scale", scale + "TVX_CPR\n10\n-2,0\n2,0\n\n");
  ASSERT_EQ(r.drawing.size(), 1u) << r.run.transcript;
  EXPECT_TRUE(Has(r.drawing[0], " r5 ")) << r.drawing[0];
  constructtest::Result d = Run("diameter", scale + "TVX_CPR\n" + kPanel + ">> press 直径\n10\n-2,0\n2,0\n\n");
  ASSERT_EQ(d.drawing.size(), 1u) << d.run.transcript;
  EXPECT_TRUE(Has(d.drawing[0], " r2.5 ")) << d.drawing[0];
}

// Radii typed into the dialog make the list; each centre then gets one circle per radius, as one
// undo step.
TEST_F(CircleScript, ConcentricCirclesFromTheRadiusList) {
  const std::string list = std::string("TVX_CIRCLECR\n") + kPanel +
                           ">> focus 4103\n>> set 4103 10\n>> focus 4106\n"
                           ">> focus 4103\n>> set 4103 5*4\n>> focus 4106\n";
  constructtest::Result r = Run("ccr", list + "50,50\n\n");
  EXPECT_EQ(r.drawing, (std::vector<std::string>{"CIRCLE 50,50 r10 [DRAFT]", "CIRCLE 50,50 r20 [DRAFT]"}))
      << r.run.transcript;
  constructtest::Result undone = Run("ccr-u", list + "50,50\n0,0\n\nU\n");
  EXPECT_EQ(undone.drawing, r.drawing) << undone.run.transcript;
}

}  // namespace
