// PARSPC and PARDST run by the console host: values from the command line and the dialog, the
// side shown by the cursor, the list kept for the next run of the same command.
#include "construct_run.h"

namespace {

using constructtest::kPanel;
using ParallelScript = constructtest::ScriptTest;

// Two more values typed into the dialog (leaving the field reports it).
const std::string kTwoMore = std::string(kPanel) +
                             ">> focus 4102\n>> set 4102 10\n>> focus 4201\n"
                             ">> focus 4102\n>> set 4102 10\n>> focus 4201\n";

TEST_F(ParallelScript, SpacingsAndDistances) {
  constructtest::Result spacing =
      Run("parspc", "LINE 0,0 100,0\n\nTVX_PARSPC\n10\n" + kTwoMore + ">> move 50,0\n>> click left 50,0\n50,5\n>> esc\n");
  EXPECT_EQ(spacing.drawing, (std::vector<std::string>{"LINE 0,0 100,0", "XLINE 50,10 1,0 [DRAFT]",
                                                       "XLINE 50,20 1,0 [DRAFT]", "XLINE 50,30 1,0 [DRAFT]"}))
      << spacing.run.transcript;
  constructtest::Result distance =
      Run("pardst", "LINE 0,0 100,0\n\nTVX_PARDST\n10\n" + kTwoMore + ">> move 50,0\n>> click left 50,0\n50,-5\n>> esc\n");
  EXPECT_EQ(distance.drawing, (std::vector<std::string>{"LINE 0,0 100,0", "XLINE 50,-10 1,0 [DRAFT]",
                                                        "XLINE 50,-10 1,0 [DRAFT]", "XLINE 50,-10 1,0 [DRAFT]"}))
      << distance.run.transcript;
}

// With the keep switch PARSPC's list comes back in the next PARSPC, not in PARDST; the scale 1/2
// halves the values.
TEST_F(ParallelScript, KeptListBelongsToItsCommand) {
  constructtest::Result r = Run("kept", "LINE 0,0 100,0\n\n(tvx_setcfgloc \"TvxCurSc\" \"1/2\")\n"
                                        "TVX_LSP\n8\n" + std::string(kPanel) + ">> press ﾘｽﾄ保持\n>> esc\n"
                                        "TVX_LSP\n>> move 50,0\n>> click left 50,0\n50,1\n>> esc\n"
                                        "TVX_LDS\n6\n>> move 50,0\n>> click left 50,0\n50,1\n>> esc\n");
  EXPECT_EQ(r.drawing, (std::vector<std::string>{"LINE 0,0 100,0", "XLINE 50,3 1,0 [DRAFT]", "XLINE 50,4 1,0 [DRAFT]"}))
      << r.run.transcript;
}

}  // namespace
