// LINELA run by the console host: each mode on a diagonal reference, line and point in either
// order, the double line, and the mode kept in the drawing's LLAPSTAT.
#include "construct_run.h"

namespace {

using constructtest::kPanel;
using RelativeScript = constructtest::ScriptTest;

std::vector<std::string> Xlines(const std::vector<std::string>& drawing) {
  std::vector<std::string> out;
  for (const std::string& s : drawing)
    if (s.rfind("XLINE ", 0) == 0) out.push_back(s);
  return out;
}

const char kReference[] = "LINE 0,0 10,10\n\n";
const char kPickReference[] = ">> move 5,5\n>> click left 5,5\n";

TEST_F(RelativeScript, EachModeOnADiagonalReference) {
  struct Case {
    const char* name;
    std::string events;
    std::vector<std::string> xlines;
  } cases[] = {
      {"parallel, line first", std::string(kPanel) + ">> press 平行\n" + kPickReference + "0,20\n",
       {"XLINE 0,20 0.7071,0.7071 [DRAFT]"}},
      {"perpendicular, point first", std::string(kPanel) + ">> press 垂直\n0,20\n" + kPickReference,
       {"XLINE 0,20 -0.7071,0.7071 [DRAFT]"}},
      {"both", std::string(kPanel) + ">> press 平行+垂直\n0,20\n" + kPickReference,
       {"XLINE 0,20 -0.7071,0.7071 [DRAFT]", "XLINE 0,20 0.7071,0.7071 [DRAFT]"}},
      {"angle list", "30\n" + std::string(kPickReference) + "20,0\n", {"XLINE 20,0 0.2588,0.9659 [DRAFT]"}},
      // Width 10 at the scale 1/2: 2.5 to each side of the point.
      {"double line", "(tvx_setcfgloc \"TvxCurSc\" \"1/2\")\n" + std::string(kPanel) +
                          ">> press 平行\n>> press 2重線\n>> focus 4105\n>> set 4105 10\n>> press 平行\n" + kPickReference +
                          "0,0\n",
       {"XLINE -1.7678,1.7678 0.7071,0.7071 [DRAFT]", "XLINE 1.7678,-1.7678 0.7071,0.7071 [DRAFT]"}},
  };
  for (const auto& c : cases) {
    std::string script = kReference;
    // The script's LISP line must run before the command starts.
    if (c.events.rfind("(", 0) == 0) {
      size_t eol = c.events.find('\n');
      script += c.events.substr(0, eol + 1) + "TVX_LINELA\n" + c.events.substr(eol + 1);
    } else {
      script += "TVX_LINELA\n" + c.events;
    }
    constructtest::Result r = Run("linela", script + ">> esc\n");
    EXPECT_EQ(Xlines(r.drawing), c.xlines) << c.name << "\n" << r.run.transcript;
  }
}

// The mode chosen is the next run's: no angle is asked for after the parallel mode was chosen.
TEST_F(RelativeScript, ModeIsKeptInTheDrawing) {
  constructtest::Result r = Run("llapstat", std::string(kReference) + "TVX_LLA\n" + kPanel + ">> press 平行\n>> esc\n" +
                                                "TVX_LLA\n" + kPickReference + "0,20\n>> esc\n");
  EXPECT_EQ(Xlines(r.drawing), (std::vector<std::string>{"XLINE 0,20 0.7071,0.7071 [DRAFT]"})) << r.run.transcript;
}

}  // namespace
