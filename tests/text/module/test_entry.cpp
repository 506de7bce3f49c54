// TvxFunc4 as the host sees it: its command group in order with its flags, its one export, and the
// group removed once however many unload messages arrive.
#include <gtest/gtest.h>

#include "host.h"
#include "module_session.h"
#include "test_support.h"

namespace {

// Runs the module in a host started afresh for each test and reads its command group back from the
// host's global command list. Each test loads the module first; then one repeats unload and load,
// one calls the module's entry point directly, and one types command names into the event queue.
// SetUp opens a document once the host has started, and TearDown quits the host before the modules
// are freed.
constexpr const wchar_t* kGroup = L"TVX_DLL_COMMANDS4";

// Keeps the order of the host's list, so comparing the result with an expected vector checks order
// and count as well as names. Null entries are passed over.
std::vector<std::wstring> GroupCommands() {
  std::vector<std::wstring> names;
  for (AcEdCommand* c : acedRegCmds->commands())
    if (c && std::wstring(c->groupName()) == kGroup) names.push_back(c->globalName());
  return names;
}

void Nothing() {}

class TextEntry : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
  }
  void TearDown() override {
    tvx_app_quit();
    tvxtest::FreeLeftModules();
  }
};

TEST_F(TextEntry, RegistersElevenCommandsUnderBothNamesAtEachLoad) {
  ASSERT_NO_FATAL_FAILURE(tvxtest::LoadModules({L"TvxFunc4.arx"}));
  const struct {
    const wchar_t *global, *local;
  } rows[] = {{L"TVX_DTEXT", L"DT"},     {L"TVX_INITTEXT", L"INITTXT"}, {L"TVX_PREFIX", L"PR"},
              {L"TVX_SUFFIX", L"SU"},    {L"TVX_DELTEXT", L"DTX"},      {L"TVX_MOVETEXT", L"MTX"},
              {L"TVX_REPCHAR", L"RC"},   {L"TVX_TEXTEDIT", L"TE"},      {L"TVX_CHTEXT", L"CT"},
              {L"TVX_TXED", L"TED"},     {L"TVX_TXTSPC", L"TSP"}};
  std::vector<std::wstring> order;
  for (const auto& r : rows) order.push_back(r.global);
  // Round 0 checks the load made by LoadModules, round 1 the reload that ends round 0. The reload
  // ending round 1 leaves the module in the process for GetModuleHandleW below.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(GroupCommands(), order);
    for (const auto& r : rows) {
      AcEdCommand* byGlobal = acedRegCmds->lookupGlobalCmd(r.global);
      ASSERT_NE(byGlobal, nullptr) << tvx_to_utf8(r.global);
      // Both names have to lead to the same command object, not just to some command.
      EXPECT_EQ(acedRegCmds->lookupLocalCmd(r.local), byGlobal) << tvx_to_utf8(r.local);
      EXPECT_EQ(byGlobal->commandFlags(), 2);
    }
    ASSERT_EQ(acedArxUnload(L"TvxFunc4.arx"), RTNORM);
    EXPECT_TRUE(GroupCommands().empty());
    ASSERT_EQ(acedArxLoad(L"TvxFunc4.arx"), RTNORM) << tvx_app_last_error();
  }
  HMODULE module = GetModuleHandleW(L"TvxFunc4.arx");
  ASSERT_NE(module, nullptr);
  EXPECT_NE(GetProcAddress(module, "dll_tvx_InitFunc"), nullptr);
}

TEST_F(TextEntry, UnloadThenQuitRemovesTheGroupOnce) {
  ASSERT_NO_FATAL_FAILURE(tvxtest::LoadModules({L"TvxFunc4.arx"}));
  using Entry = AcRx::AppRetCode (*)(AcRx::AppMsgCode, void*);
  // Calling the entry point directly, not through acedArxUnload, keeps the DLL mapped, so the
  // second message meets the state the first one left.
  auto entry = reinterpret_cast<Entry>(GetProcAddress(GetModuleHandleW(L"TvxFunc4.arx"), "acrxEntryPoint"));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry(AcRx::kUnloadAppMsg, nullptr), AcRx::kRetOK);
  EXPECT_TRUE(GroupCommands().empty());
  // A group of the same name made afterwards is not the module's: quit leaves it.
  acedRegCmds->addCommand(kGroup, L"TVX_PROBE", L"PROBE", ACRX_CMD_MODAL, &Nothing);
  EXPECT_EQ(entry(AcRx::kQuitMsg, nullptr), AcRx::kRetOK);
  EXPECT_EQ(GroupCommands(), std::vector<std::wstring>{L"TVX_PROBE"});
  acedRegCmds->removeGroup(kGroup);
}

TEST_F(TextEntry, TheCommandsStillToComeEndAtOnce) {
  ASSERT_NO_FATAL_FAILURE(tvxtest::LoadModules({L"TvxFunc4.arx"}));
  // Only the name and its Enter are queued, with no points or selection after it.
  for (const wchar_t* name : {L"TE", L"CT", L"DTX", L"MTX", L"RC", L"TED", L"INITTXT"}) {
    SCOPED_TRACE(tvx_to_utf8(name));
    tvx_events_push(std::wstring(name) + L"\n");
    tvx_command_loop();
    EXPECT_EQ(tvx_events_pending(), 0u);
  }
}

}  // namespace
