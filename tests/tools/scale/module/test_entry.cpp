// TvxSc as the host sees it: its command group in table order with flags 3, removed at unload and
// registered again at the next load.
#include "sc_session.h"

namespace {

using sctest::ScSession;

std::vector<std::wstring> GroupCommands() {
  std::vector<std::wstring> names;
  for (AcEdCommand* c : acedRegCmds->commands())
    if (c && std::wstring(c->groupName()) == L"TVXDLL_OBJSCALE") names.push_back(c->globalName());
  return names;
}

TEST_F(ScSession, RegistersSevenCommandsInOrderAndRemovesThemAtUnload) {
  const struct {
    const wchar_t *global, *local;
  } rows[] = {{L"TVX_CHGOBJSC", L"CHGOBJSC"},       {L"TVX_GETCURSC", L"GETCURSC"},
              {L"TVX_REFOBJSC", L"REFOBJSC"},       {L"TVX_SETOBJSC", L"SETOBJSC"},
              {L"TVX_SETOBJSCVAL", L"SETOBJSCVAL"}, {L"TVX_CHKOBJSC", L"CHKOBJSC"},
              {L"TVX_UnHighlight", L"UH"}};
  std::vector<std::wstring> order;
  for (const auto& r : rows) order.push_back(r.global);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(GroupCommands(), order);
    for (const auto& r : rows) {
      AcEdCommand* c = acedRegCmds->lookupGlobalCmd(r.global);
      ASSERT_NE(c, nullptr) << tvx_to_utf8(r.global);
      EXPECT_STREQ(c->localName(), r.local);
      EXPECT_EQ(c->commandFlags(), 3);
    }
    ASSERT_EQ(acedArxUnload(L"TvxSc.arx"), RTNORM);
    EXPECT_TRUE(GroupCommands().empty());
    // The reactors went with the module: a new line is not stamped.
    Run(L"(tvx_setcfgloc \"TvxCurSc\" \"1/2\")\n");
    AcDbObjectId line = sctest::AddLine(0);
    EXPECT_EQ(sctest::StampOf(line), "-");
    ASSERT_EQ(acedArxLoad(L"TvxSc.arx"), RTNORM) << tvx_app_last_error();
  }
}

}  // namespace
