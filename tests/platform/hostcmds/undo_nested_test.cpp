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

}  // namespace

// A command that draws through host commands and brackets its cycles with UNDO BEgin/End: each
// bracket is a step of its own, also when empty, for U typed inside the command and after it.
namespace {

std::vector<std::vector<std::wstring>> g_calls;  // the command's acedCmdS calls, token by token

int RunCalls() {
  for (const auto& call : g_calls) {
    resbuf* head = nullptr;
    resbuf* tail = nullptr;
    for (const auto& token : call) {
      resbuf* rb = acutNewRb(RTSTR);
      rb->resval.rstring = acutNewString(token.c_str());
      (head ? tail->rbnext : head) = rb;
      tail = rb;
    }
    acedCmdS(head);
    acutRelRb(head);
  }
  return RTNORM;
}

// A segment along x starting at x.
std::vector<std::wstring> Seg(int x) {
  return {L"._LINE", std::to_wstring(x) + L",0", std::to_wstring(x + 10) + L",0", L""};
}
std::string SegText(int x) {
  return E("LINE " + std::to_string(x) + ",0,0 " + std::to_string(x + 10) + ",0,0");
}

struct StepCase {
  const char* name;
  std::vector<std::vector<std::wstring>> calls;
  std::vector<int> after;                  // segments when the command has ended
  std::vector<std::vector<int>> eachU;     // segments after each U typed then
};

TEST_F(HostCmdTest, UndoGroupsInsideACommandAreStepsOfTheirOwn) {
  const std::vector<std::wstring> be{L"._UNDO", L"BE"}, end{L"._UNDO", L"E"}, u{L"U"};
  const std::vector<std::wstring> one{L"._UNDO", L"1"}, two{L"._UNDO", L"2"};
  const std::vector<StepCase> rows = {
      {"one U after the command takes back one bracketed segment",
       {be, Seg(0), end, be, Seg(10), end},
       {0, 10},
       {{0}, {}}},
      {"an empty bracket is a step that U takes back alone",
       {be, Seg(0), end, be, end},
       {0},
       {{0}, {}}},
      {"U inside after an empty bracket keeps the segment before it",
       {be, Seg(0), end, be, end, u},
       {0},
       {{}}},
      {"U inside takes back the last closed bracket only",
       {be, Seg(0), end, be, Seg(10), end, u},
       {0},
       {{}}},
      {"U inside an open bracket takes back that bracket and ends it",
       {be, Seg(0), end, be, Seg(10), u, be, Seg(20), end},
       {0, 20},
       {{0}, {}}},
      {"changes outside the brackets go with the bracket before them, or the first one",
       {Seg(0), be, Seg(10), end, Seg(20), be, Seg(30), end},
       {0, 10, 20, 30},
       {{0, 10, 20}, {}}},
      {"U inside takes back the changes since the last bracket with that bracket",
       {be, Seg(0), end, be, Seg(10), end, Seg(20), u},
       {0},
       {{}}},
      // A dialog inside the command that ends a step and begins the next around each action, and
      // undoes its last action with UNDO 1: the open step holding nothing is not counted, nor the
      // empty brackets between two actions; an action that changed nothing is one empty step.
      {"UNDO 1 inside takes back the last step that changed something",
       {be, Seg(0), end, be, end, be, Seg(10), end, be, one},
       {0},
       {}},
      {"UNDO 1 twice inside takes back two actions",
       {be, Seg(0), end, be, end, be, Seg(10), end, be, one, one, be, Seg(20), end, be, end},
       {20},
       {}},
      {"UNDO 1 after an action that changed nothing takes back only its empty step",
       {be, Seg(0), end, be, end, be, end, be, one, be, Seg(10), end, be, one, one},
       {},
       {}},
      {"UNDO 2 inside counts the actions too",
       {be, Seg(0), end, be, end, be, Seg(10), end, be, end, be, Seg(20), end, be, two},
       {0},
       {}},
  };
  acedRegCmds->addCommand(L"TVX_PROBE", L"TVX_STEPS", L"TVX_STEPS", ACRX_CMD_MODAL, [] { RunCalls(); });
  for (const StepCase& r : rows) {
    SCOPED_TRACE(r.name);
    hctest::FreshDrawing();
    g_calls = r.calls;
    auto segments = [](const std::vector<int>& xs) {
      std::vector<std::string> out;
      for (int x : xs) out.push_back(SegText(x));
      return out;
    };
    ASSERT_EQ(Run(L"TVX_STEPS\n"), RTNORM);
    EXPECT_EQ(hctest::Drawing(), segments(r.after)) << Transcript();
    resbuf rb{};
    ASSERT_EQ(acedGetVar(L"UNDOCTL", &rb), RTNORM);
    EXPECT_FALSE(rb.resval.rint & 8);
    for (const auto& expected : r.eachU) {
      ASSERT_EQ(Run(L"U\n"), RTNORM);
      EXPECT_EQ(hctest::Drawing(), segments(expected)) << Transcript();
    }
  }
  acedRegCmds->removeGroup(L"TVX_PROBE");
}

}  // namespace

// With undo off the journal keeps no groups, also not the names of commands that changed nothing,
// so a script that runs for long under UNDO C N does not grow.
TEST_F(HostCmdTest, UndoOffKeepsNoGroups) {
  Run(L"UNDO C N\n");
  for (int i = 0; i < 3; ++i) Run(L"LINE 0,0 1,1\n\nREGEN\nUNDO BE\nUNDO E\n");
  EXPECT_EQ(hctest::Db()->tvxUndoGroupCount(), 0);
  Run(L"UNDO C A\nLINE 0,0 2,2\n\n");
  EXPECT_EQ(hctest::Db()->tvxUndoGroupCount(), 1);
}
