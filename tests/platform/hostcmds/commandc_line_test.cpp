// A module command that drives the host's LINE one segment at a time: it runs an internal command
// of its own through acedCommandS, whose function starts "_.LINE" with a pause through acedCommandC;
// the callback asks for the next point once and then ends LINE with an empty answer. The whole
// exchange happens inside the outer acedCommandS call; after a cancel the callback still runs once,
// and finds LINE gone from CMDNAMES.
#include "hostcmds_fixture.h"

namespace {

using hctest::E;
using hctest::HostCmdTest;

struct Probe {
  int state = 0;              // 1 internal command ran, 2 first point pending, 3 next point, 4 done
  int callbacks = 0;
  bool lineGoneInCallback = false;  // the callback found LINE no longer running
  int outer = -1;             // the outer acedCommandS result
  std::wstring namesInside;   // CMDNAMES seen by the internal command
};
Probe g_probe;

int LineCallback(void* data) {
  auto* p = static_cast<Probe*>(data);
  ++p->callbacks;
  if (tvx_cmdnames().find(L"LINE") == std::wstring::npos) {
    p->lineGoneInCallback = true;
    return 0;
  }
  resbuf* tokens = nullptr;
  if (p->state == 2) {
    p->state = 3;
    tokens = acutBuildList(RTSTR, L"\\", 0);
    acedCommandC(&LineCallback, p, tokens);
  } else {
    tokens = acutBuildList(RTSTR, L"", 0);
    acedCommandC(nullptr, nullptr, tokens);
    p->state = 4;
  }
  acutRelRb(tokens);
  return 0;
}

TEST_F(HostCmdTest, InternalCommandDrivesLineThroughCommandCInsideTheOuterCall) {
  acedRegCmds->addCommand(L"TVX_PROBE", L"TVX_#$&SUB&$#", L"#$&SUB&$#", ACRX_CMD_MODAL, [] {
    if (g_probe.state != 1) return;
    g_probe.state = 2;
    g_probe.namesInside = tvx_cmdnames();
    resbuf* tokens = acutBuildList(RTSTR, L"_.LINE", RTSTR, L"\\", 0);
    acedCommandC(&LineCallback, &g_probe, tokens);
    acutRelRb(tokens);
  });
  acedRegCmds->addCommand(L"TVX_PROBE", L"TVX_SEGMENT", L"TVX_SEGMENT", ACRX_CMD_MODAL, [] {
    g_probe.state = 1;
    g_probe.outer = acedCommandS(RTSTR, L"TVX_#$&SUB&$#", RTNONE);
  });
  struct Row {
    const char* name;
    std::wstring answers;
    int outer, state, callbacks;
    bool lineGone;  // the last callback came after LINE was cancelled
    std::vector<std::string> drawing;
  } rows[] = {
      {"two points: one segment, LINE ended by the callback", L"0,0\n10,5\n", RTNORM, 4, 2, false,
       {E("LINE 0,0,0 10,5,0")}},
      {"UI events and transparent commands are no answers",
       L">> move 3,3\n0,0\n'SETVAR USERI1 5\n>> move 4,4\n10,5\n", RTNORM, 4, 2,
       false, {E("LINE 0,0,0 10,5,0")}},
      {"cancel at the second point: nothing drawn", L"0,0\n>> esc\n", RTCAN, 3, 2, true, {}},
      {"cancel at the first point", L">> esc\n", RTCAN, 2, 1, true, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    hctest::FreshDrawing();
    g_probe = Probe{};
    ASSERT_EQ(Run(L"TVX_SEGMENT\n" + r.answers + L"AFTER_IS_NO_ANSWER\n"), RTNORM);
    EXPECT_EQ(g_probe.outer, r.outer);
    EXPECT_EQ(g_probe.state, r.state);
    EXPECT_EQ(g_probe.callbacks, r.callbacks);
    EXPECT_EQ(g_probe.lineGoneInCallback, r.lineGone);
    EXPECT_EQ(g_probe.namesInside, L"TVX_SEGMENT'TVX_#$&SUB&$#");
    EXPECT_EQ(hctest::Drawing(), r.drawing) << Transcript();
    // The line that follows is read at the command prompt again, as an unknown command.
    EXPECT_NE(Transcript().find("AFTER_IS_NO_ANSWER"), std::string::npos);
  }
  acedRegCmds->removeGroup(L"TVX_PROBE");
}

}  // namespace
