// The pick loops of the module typed in a script: a pick that hits nothing asks again, and a cancel
// after it ends the command. The host keeps ERRNO through a cancel, so a loop that reads it without
// clearing it first takes the cancel for another miss and never ends: each run has a time limit.
#include <gtest/gtest.h>

#include "tvxcad_run.h"

namespace {

TEST(PickCancelConsole, ACancelAfterAMissEndsTheCommand) {
  struct Case {
    const char* name;
    const char* command;  // up to the pick
    const char* after;    // what the command asks after the cancelled pick, up to its end
  } cases[] = {
      {"remove from a group", "TvxRemoveGroup\n", ""},
      {"explode a group", "TvxExplodeGroup\n", ""},
      {"arrow-head change", "TVX_DIMCAR\n>> target Tolvexｺﾏﾝﾄﾞ\n", ""},
      {"dimension attribute reference", "DIMLINEAR 0,0 30,0 15,10\nTVX_CHDIM\n>> press 20036\n", ">> cancel\n"},
      {"weld symbol change", "TVX_WELDMOD\n", ""},
      {"leader link", "TVX_SETLEADER\n\n", "X\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string name = "pickcancel" + std::to_string(&c - cases);
    edittest::TvxcadRun run = edittest::RunTvxcad(
        name, std::string("LINE 0,0 10,0\n\n") + c.command + "50,50\n>> esc\n" + c.after + "(princ \"ENDED\")\n",
        {"--registry", tvxtest::SandboxDir() + "/" + name + ".db"}, 20);
    ASSERT_EQ(run.status, 0) << run.transcript.substr(0, 4000);
    EXPECT_NE(run.transcript.find("ENDED"), std::string::npos) << run.transcript;
  }
}

}  // namespace
