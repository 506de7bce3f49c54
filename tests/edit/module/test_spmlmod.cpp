// TVX_SPMLMOD through tvxcad: steps from the dialog's amounts at the drawing scale, rotations about
// one base point, the step back, excluding everything, one undo group per step.
#include "edit_module_fixture.h"
#include "tvxcad_run.h"

namespace {

// Drives TVX_SPMLMOD with scripts of points, empty lines and dialog presses, and compares the
// saved drawing with the expected lines. A script starts the command, presses a mode button, may
// type an amount, then picks the objects and a base point. After that an empty line takes one step
// by the current amount, and Esc ends the command before the drawing is saved.
class SuperMultiCommand : public edittest::TvxcadTest {};

// The empty line ends LINE, and the target line must come before any press, as it names the dialog
// the later presses go to.
const char kStart[] = "LINE 0,0 0,5\n\nTVX_SPMLMOD\n>> target Tolvexｺﾏﾝﾄﾞ\n";

using edittest::Typed;

struct Case {
  const char* name;
  std::string script;
  std::vector<std::string> drawing;
};

TEST_F(SuperMultiCommand, StepsFromTheDialogAndFromPicks) {
  // The amount is scaled by the drawing scale: 10 at 1/2 gives copies at 5, 10 and 15. A picked
  // point becomes the amount of the next step, so 3,4 and an empty line end at 6,8. In the last
  // case two steps, one back and one more make 2 - 1 + 1 = 2 steps of 10, hence x = 20.
  const Case cases[] = {
      {"parallel copy X 10 three times", std::string(kStart) + ">> press 4002\n" + Typed("4105", "10") + "0,2\n\n0,0\n\n\n\n>> esc\n",
       {"LINE 0,0 0,5", "LINE 10,0 10,5", "LINE 20,0 20,5", "LINE 30,0 30,5"}},
      {"the same at drawing scale 1/2", "(tvx_setcfgloc \"TvxCurSc\" \"1/2\")\n" + std::string(kStart) + ">> press 4002\n" +
                                            Typed("4105", "10") + "0,2\n\n0,0\n\n\n\n>> esc\n",
       {"LINE 0,0 0,5", "LINE 10,0 10,5", "LINE 15,0 15,5", "LINE 5,0 5,5"}},
      {"parallel move to a picked point, then by the amount it shows", std::string(kStart) + ">> press 4001\n0,2\n\n0,0\n3,4\n\n>> esc\n",
       {"LINE 6,8 6,13"}},
      {"rotation by 90 twice about the base point", "LINE 0,0 5,0\n\nTVX_SPMLMOD\n>> target Tolvexｺﾏﾝﾄﾞ\n>> press 4003\n" +
                                                        Typed("4109", "90") + "2,0\n\n0,0\n\n\n>> esc\n",
       {"LINE 0,0 -5,0"}},
      {"back one step moves the base point back", std::string(kStart) + ">> press 4001\n" + Typed("4105", "10") +
                                                      "0,2\n\n0,0\n\n\n>> press 4013\n\n>> esc\n",
       {"LINE 20,0 20,5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run("spmlmod", c.script), c.drawing) << run_.transcript;
  }
}

// Each step is its own undo group.
TEST_F(SuperMultiCommand, UTakesBackOneStep) {
  // Two steps bring the line to x = 20, and a single U after the command leaves it at 10. One
  // group for the whole command would give 0.
  EXPECT_EQ(Run("spmlmod-u", std::string(kStart) + ">> press 4001\n" + Typed("4105", "10") + "0,2\n\n0,0\n\n\n>> esc\nU\n"),
            (std::vector<std::string>{"LINE 10,0 10,5"}))
      << run_.transcript;
}

// Excluding every object asks for a new selection.
TEST_F(SuperMultiCommand, ExcludingEverythingAsksForANewSelection) {
  Run("spmlmod-ex", std::string(kStart) + ">> press 4001\n0,2\n\n0,0\n>> press 4011\n0,2\n\n>> esc\n");
  std::string::size_type first = run_.transcript.find("オブジェクトを選択:");
  ASSERT_NE(first, std::string::npos) << run_.transcript;
  // Searching from first + 1 passes over the prompt of the initial selection, so a later one must
  // exist.
  EXPECT_NE(run_.transcript.find("オブジェクトを選択:", first + 1), std::string::npos) << run_.transcript;
  EXPECT_EQ(edittest::ReadDrawing(run_.dxf), (std::vector<std::string>{"LINE 0,0 0,5"}));
}

}  // namespace
