// TVX_LENGTHEN run by the console host: the end nearer the pick moves by an increment, a ratio
// or to a total; full turns are refused; each pick is one step that can be taken back.
#include "tvxcad_run.h"

namespace {

const char kPanel[] = ">> target Tolvexｺﾏﾝﾄﾞ\n";

std::string Typed(const char* item, const std::string& text) {
  return std::string(">> focus ") + item + "\n>> set " + item + " " + text + "\n>> focus 4001\n";
}

class LengthenCommand : public edittest::TvxcadTest {};

struct LengthenCase {
  const char* name;
  const char* drawing;
  std::string script;  // after TVX_LENGTHEN and the panel target
  std::vector<std::string> result;
};

TEST_F(LengthenCommand, TheNearerEndMoves) {
  const char* line = "LINE 0,0 20,0\n\n";
  const char* arc = "ARC C 0,0 10,0 0,10\n";
  const std::vector<LengthenCase> cases = {
      {"increment at the start", line, Typed("4103", "10") + "1,0\n\n", {"LINE -10,0 20,0"}},
      {"negative increment shortens", line, Typed("4103", "-10") + "1,0\n\n", {"LINE 10,0 20,0"}},
      {"past zero continues beyond the fixed end", line, Typed("4103", "-25") + "1,0\n\n", {"LINE 25,0 20,0"}},
      {"ratio 50 at the end", line, ">> press 4002\n" + Typed("4103", "50") + "19,0\n\n", {"LINE 0,0 10,0"}},
      {"ratio 100 changes nothing", line, ">> press 4002\n" + Typed("4103", "100") + "19,0\n\n", {"LINE 0,0 20,0"}},
      {"total length", line, ">> press 4003\n" + Typed("4103", "30") + "19,0\n\n", {"LINE 0,0 30,0"}},
      {"arc by an angle increment", arc, ">> press 4006\n" + Typed("4104", "90") + "0,10\n\n", {"ARC 0,0 r10 0..180"}},
      // A total of the whole circumference would close the arc.
      {"arc of a full turn refused", arc, ">> press 4003\n>> press 4005\n" + Typed("4103", "62.832") + "0,10\n\n",
       {"ARC 0,0 r10 0..90"}},
  };
  for (const LengthenCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run("lengthen", std::string(c.drawing) + "TVX_LENGTHEN\n" + kPanel + c.script), c.result)
        << run_.transcript;
    if (std::string(c.name) == "arc of a full turn refused")
      EXPECT_NE(run_.transcript.find("円弧は360度以上に伸縮できません."), std::string::npos);
  }
}

// Three picks, then the step-back button three times: each pick comes back on its own.
TEST_F(LengthenCommand, StepBackTakesBackOnePickAtATime) {
  std::string picks = ">> press 4001\n" + Typed("4103", "5") + "1,0\n1,0\n1,0\n";
  EXPECT_EQ(Run("lengthen-back", std::string("LINE 0,0 20,0\n\nTVX_LENGTHEN\n") + kPanel + picks + "\n"),
            (std::vector<std::string>{"LINE -15,0 20,0"}))
      << run_.transcript;
  EXPECT_EQ(Run("lengthen-back2", std::string("LINE 0,0 20,0\n\nTVX_LENGTHEN\n") + kPanel + picks +
                                      ">> press 4008\n>> press 4008\n\n"),
            (std::vector<std::string>{"LINE -5,0 20,0"}))
      << run_.transcript;
}

// The values of one run are those of the next.
TEST_F(LengthenCommand, ValuesCarryOverToTheNextRun) {
  EXPECT_EQ(Run("lengthen-keep", std::string("LINE 0,0 20,0\n\nTVX_LENGTHEN\n") + kPanel + ">> press 4003\n" +
                                     Typed("4103", "30") + "19,0\n\nLINE 0,5 20,5\n\nTVX_LENGTHEN\n" + kPanel +
                                     "19,5\n\n"),
            (std::vector<std::string>{"LINE 0,0 30,0", "LINE 0,5 30,5"}))
      << run_.transcript;
}

// "画面上の見かけで判定": the line runs off the view at the left; a pick in its visible part near
// the view's edge moves the start, which the nearer-end rule would not.
TEST_F(LengthenCommand, OnScreenEndChoice) {
  const char* line = "LINE -100,100 100,100\n\n";
  const std::string total = ">> press 4003\n" + Typed("4103", "150");
  EXPECT_EQ(Run("lengthen-screen", std::string(line) + "TVX_LENGTHEN\n" + kPanel + total + ">> press 4009\n10,100\n\n"),
            (std::vector<std::string>{"LINE -50,100 100,100"}))
      << run_.transcript;
  EXPECT_EQ(Run("lengthen-near", std::string(line) + "TVX_LENGTHEN\n" + kPanel + total + "10,100\n\n"),
            (std::vector<std::string>{"LINE -100,100 50,100"}))
      << run_.transcript;
}

// The object under the cursor is dimmed while the new shape is shown, and gets its colour back.
TEST_F(LengthenCommand, DimmedObjectGetsItsColourBack) {
  Run("lengthen-dim", "COLOR 1\nLINE 0,0 20,0\n\nTVX_LENGTHEN\n" + std::string(kPanel) + Typed("4103", "5") +
                          ">> move 1,0.1\n>> move 2,0.1\n>> esc\n");
  std::string audit = edittest::EzdxfAudit(run_.dxf);
  EXPECT_EQ(audit, "");
  std::string dxf = tvxtest::ReadFile(run_.dxf);
  EXPECT_EQ(dxf.find("\n420\n"), std::string::npos) << "a true colour was left on the line";
}

}  // namespace
