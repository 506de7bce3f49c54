// UNDO BEgin while a group is open begins a step of that group: U takes back the step alone.
#include "hostcmds_fixture.h"

namespace {

using hctest::E;
using hctest::HostCmdTest;

TEST_F(HostCmdTest, UndoBeginInsideAnOpenGroupIsAStepThatUTakesBackAlone) {
  ASSERT_EQ(Run(L"UNDO BE\nLINE 0,0 10,0\n\nUNDO BE\nCIRCLE 0,0 5\n"), RTNORM);
  EXPECT_EQ(hctest::Drawing().size(), 2u);
  ASSERT_EQ(Run(L"U\n"), RTNORM);
  EXPECT_EQ(hctest::Drawing(), std::vector<std::string>{E("LINE 0,0,0 10,0,0")});
  // The step has ended; the outer group is still open and keeps the line.
  resbuf rb{};
  ASSERT_EQ(acedGetVar(L"UNDOCTL", &rb), RTNORM);
  EXPECT_TRUE(rb.resval.rint & 8);
  ASSERT_EQ(Run(L"UNDO E\nU\n"), RTNORM);
  EXPECT_TRUE(hctest::Drawing().empty());
  // A step that is ended leaves its changes in the group: U takes back both.
  ASSERT_EQ(Run(L"UNDO BE\nLINE 0,0 10,0\n\nUNDO BE\nCIRCLE 0,0 5\nUNDO E\nUNDO E\nU\n"), RTNORM);
  EXPECT_TRUE(hctest::Drawing().empty());
  ASSERT_EQ(acedGetVar(L"UNDOCTL", &rb), RTNORM);
  EXPECT_FALSE(rb.resval.rint & 8);
}

// Inside a group that stays open (a command's), each ended step is a group of its own for U, the
// last one first; what ran outside the steps stays until the group itself is taken back.
TEST_F(HostCmdTest, UTakesBackTheLastEndedStepWhileTheGroupIsOpen) {
  ASSERT_EQ(Run(L"UNDO BE\nLINE 0,0 10,0\n\n"
                L"UNDO BE\nCIRCLE 0,0 5\nUNDO E\n"
                L"UNDO BE\nCIRCLE 20,0 5\nUNDO E\n"),
            RTNORM);
  EXPECT_EQ(hctest::Drawing().size(), 3u);
  ASSERT_EQ(Run(L"U\n"), RTNORM);
  EXPECT_EQ(hctest::Drawing().size(), 2u);
  ASSERT_EQ(Run(L"U\n"), RTNORM);
  EXPECT_EQ(hctest::Drawing(), std::vector<std::string>{E("LINE 0,0,0 10,0,0")});
  resbuf rb{};
  ASSERT_EQ(acedGetVar(L"UNDOCTL", &rb), RTNORM);
  EXPECT_TRUE(rb.resval.rint & 8);
  ASSERT_EQ(Run(L"U\n"), RTNORM);
  EXPECT_TRUE(hctest::Drawing().empty());
}

}  // namespace
