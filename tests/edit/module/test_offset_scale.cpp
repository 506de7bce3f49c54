// TVX_OFFSET and TVX_SCALE run by the console host on scripts: the offsets and scalings the
// host's commands were handed, and what the dialog changes while an input waits.
#include "tvxcad_run.h"

namespace {

const char kPanel[] = ">> target Tolvexｺﾏﾝﾄﾞ\n";

std::string Typed(const char* item, const std::string& text) {
  return std::string(">> focus ") + item + "\n>> set " + item + " " + text + "\n>> focus 4001\n";
}

struct Case {
  const char* name;
  std::string script;  // after the command name and the panel target
  const char* before;  // drawing made before the command
  std::vector<std::string> drawing;
};

class OffsetScaleCommands : public edittest::TvxcadTest {
 protected:
  void RunCases(const char* command, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      std::string script = std::string(c.before) + command + "\n" + kPanel + c.script;
      EXPECT_EQ(Run("offset-scale", script), c.drawing) << run_.transcript;
    }
  }
};

const char kLine[] = "LINE 0,0 10,0\n\n";

TEST_F(OffsetScaleCommands, OffsetMakesOneCopyPerDistanceOrPassesThroughThePoint) {
  RunCases("TVX_OFFSET",
           {
               // Paper distances at the drawing scale 1/2.
               {"two distances at scale 1/2", Typed("4102", "5") + Typed("4102", "10") + "5,0\n5,3\n\n",
                "(tvx_setcfgloc \"TvxCurSc\" \"1/2\")\nLINE 0,0 10,0\n\n",
                {"LINE 0,0 10,0", "LINE 0,2.5 10,2.5", "LINE 0,5 10,5"}},
               {"through mode", ">> press 4005\n5,0\n3,7\n\n", kLine, {"LINE 0,0 10,0", "LINE 0,7 10,7"}},
               {"distance measured by two points", ">> press 4001\n0,0\n0,4\n5,0\n5,-1\n\n", kLine,
                {"LINE 0,-4 10,-4", "LINE 0,0 10,0"}},
               // The base line and two lines touching it become one polyline, offset inwards.
               {"joined into a polyline first", ">> press 4003\n" + Typed("4102", "1") + "5,0\n10,5\n5,10\n\n5,5\n\n",
                "LINE 0,0 10,0 10,10 0,10\n\n", {"AcDbPolyline", "AcDbPolyline"}},
           });
}

TEST_F(OffsetScaleCommands, OffsetListIsKeptOnlyWhenAsked) {
  // Kept: the second run offsets at once by 3.
  EXPECT_EQ(Run("offset-keep", std::string(kLine) + "TVX_OFFSET\n" + kPanel + ">> press 4004\n" + Typed("4102", "3") +
                                   "5,0\n5,1\n\nTVX_OFFSET\n" + kPanel + "5,3\n5,9\n\n"),
            (std::vector<std::string>{"LINE 0,0 10,0", "LINE 0,3 10,3", "LINE 0,6 10,6"}))
      << run_.transcript;
  // Not kept: the second run waits for a distance and the pick finds none.
  EXPECT_EQ(Run("offset-forget", std::string(kLine) + "TVX_OFFSET\n" + kPanel + Typed("4102", "3") +
                                     "5,0\n5,1\n\nTVX_OFFSET\n" + kPanel + "5,3\n\n"),
            (std::vector<std::string>{"LINE 0,0 10,0", "LINE 0,3 10,3"}))
      << run_.transcript;
  EXPECT_NE(run_.transcript.rfind("間隔(正の数)を入力 :"), std::string::npos);
}

TEST_F(OffsetScaleCommands, TheHundredTwentyNinthDistanceIsRefused) {
  std::string script = std::string(kLine) + "TVX_OFFSET\n" + kPanel + ">> focus 4102\n";
  for (int i = 1; i <= 129; ++i) script += ">> set 4102 " + std::to_string(i) + "\n>> focus 4001\n>> focus 4102\n";
  script += ">> esc\n";
  Run("offset-full", script);
  EXPECT_NE(run_.transcript.find("入力項目は 128 個までです"), std::string::npos) << run_.transcript;
}

TEST_F(OffsetScaleCommands, ScaleByFactorOrReference) {
  RunCases("TVX_SCALE",
           {
               {"factor 2", Typed("4107", "2") + "L\n\n0,0\n\n", kLine, {"LINE 0,0 20,0"}},
               // A reference length of 0 makes the command wait until the dialog holds one.
               {"reference waits for its lengths", ">> press 4002\n" + Typed("4104", "0") + Typed("4104", "10") +
                                                       Typed("4106", "5") + "L\n\n0,0\n\n",
                kLine, {"LINE 0,0 5,0"}},
               {"new length measured by two points",
                ">> press 4002\n" + Typed("4104", "10") + ">> press 4004\n0,0\n30,0\nL\n\n0,0\n\n", kLine,
                {"LINE 0,0 30,0"}},
               {"base point handed over by the group selection", Typed("4107", "2") + "L\n\n\n",
                "(setq TvxGlobalSw2002 1 TvxGlobalPt2002 '(10 0 0))\nLINE 0,0 10,0\n\n", {"LINE -10,0 10,0"}},
               {"two selections in one run", Typed("4107", "2") + "L\n\n0,0\nL\n\n0,0\n\n", kLine,
                {"LINE 0,0 40,0"}},
           });
}

// One outer undo group: U takes back every scaling of the run.
TEST_F(OffsetScaleCommands, UTakesBackTheWholeScaleCommand) {
  EXPECT_EQ(Run("scale-u", std::string(kLine) + "TVX_SCALE\n" + kPanel + Typed("4107", "3") +
                               "L\n\n0,0\nL\n\n0,0\n\nU\n"),
            (std::vector<std::string>{"LINE 0,0 10,0"}))
      << run_.transcript;
}

}  // namespace
