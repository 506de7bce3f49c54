// REDO puts back what the U or UNDO just before it took back, objects and header values alike.
#include "hostcmds_fixture.h"

using namespace hctest;

TEST_F(HostCmdTest, RedoPutsBackTheLastUndo) {
  const std::string kAtOrigin = "CIRCLE 0,0,0 r=5 [0 256 ByLayer]";
  const std::string kMoved = "CIRCLE 10,0,0 r=5 [0 256 ByLayer]";
  Run(L"CIRCLE 0,0 5\nMOVE L\n\n0,0 10,0\n");
  ASSERT_EQ(Drawing(), std::vector<std::string>{kMoved});
  Run(L"U\n");
  EXPECT_EQ(Drawing(), std::vector<std::string>{kAtOrigin});
  Run(L"REDO\n");
  EXPECT_EQ(Drawing(), std::vector<std::string>{kMoved});
  // A second REDO has nothing left to put back.
  tvx_transcript_clear();
  Run(L"REDO\n");
  EXPECT_NE(Transcript().find("REDO は U または UNDO の直後にのみ実行できます。"), std::string::npos);
  EXPECT_EQ(Drawing(), std::vector<std::string>{kMoved});
  // UNDO 2 takes two commands back; one REDO puts both back, saved and reloaded alike.
  Run(L"DIMSCALE 4\nUNDO 2\n");
  EXPECT_EQ(Drawing(), std::vector<std::string>{kAtOrigin});
  EXPECT_DOUBLE_EQ(tvx_sysvar_real(L"DIMSCALE"), 1);
  Run(L"REDO\n");
  EXPECT_EQ(Drawing(), std::vector<std::string>{kMoved});
  EXPECT_DOUBLE_EQ(tvx_sysvar_real(L"DIMSCALE"), 4);
  EXPECT_EQ(SavedAndReloaded(), std::vector<std::string>{kMoved});
  // U after REDO takes the redone commands back again, one by one.
  Run(L"U\n");
  EXPECT_EQ(Drawing(), std::vector<std::string>{kMoved});
  EXPECT_DOUBLE_EQ(tvx_sysvar_real(L"DIMSCALE"), 1);
  Run(L"U\n");
  EXPECT_EQ(Drawing(), std::vector<std::string>{kAtOrigin});
}

TEST_F(HostCmdTest, RedoIsForgottenOnceAnotherCommandRuns) {
  Run(L"CIRCLE 0,0 5\nERASE L\n\nU\nREDRAW\nREDO\n");
  EXPECT_EQ(Drawing(), std::vector<std::string>{"CIRCLE 0,0,0 r=5 [0 256 ByLayer]"});
  Run(L"ERASE L\n\nU\nPOINT 1,1\nREDO\n");
  EXPECT_EQ(Drawing(), (std::vector<std::string>{"CIRCLE 0,0,0 r=5 [0 256 ByLayer]", "POINT 1,1,0 [0 256 ByLayer]"}));
}
