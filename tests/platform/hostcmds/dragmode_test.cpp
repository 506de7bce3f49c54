// DRAGMODE typed as a command: the host's command with ON, OFF and Auto (also the values 0-2),
// refusing anything else and asking again.
#include "hostcmds_fixture.h"

using hctest::HostCmdTest;

namespace {

short DragMode() {
  resbuf rb{};
  EXPECT_EQ(acedGetVar(L"DRAGMODE", &rb), RTNORM);
  return rb.resval.rint;
}

}  // namespace

TEST_F(HostCmdTest, DragModeTypedAsACommandTakesOnOffAndAuto) {
  const struct {
    const wchar_t* answer;
    short value;
  } kCases[] = {{L"of", 0}, {L"a", 2}, {L"ON", 1}, {L"OFF", 0}, {L"auto", 2}, {L"1", 1}, {L"", 2}, {L"x\nof", 0}};
  for (const auto& c : kCases) {
    ASSERT_EQ(Run(L"'DragMode\n" + std::wstring(c.answer) + L"\n"), RTNORM) << tvx_to_utf8(c.answer);
    EXPECT_EQ(DragMode(), c.value) << tvx_to_utf8(c.answer);
  }
  EXPECT_NE(Transcript().find("キーワードが無効です。"), std::string::npos) << Transcript();
}
