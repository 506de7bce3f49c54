// TvxCfg as the host sees it: its two command groups in order with their flags, registered once and
// removed at each unload, and its exports.
#include <gtest/gtest.h>

#include "host.h"
#include "module_session.h"
#include "test_support.h"
#include "tvx_exports.h"
#include "tvx_settings.h"

namespace {

// Loads the module into a running host and reads its effects back from the host's command stack
// and from its exported functions. The fixture starts the host and a document before a test and
// quits the host afterwards. This helper turns the stack into a list of global names for one
// group, in stack order, so one vector comparison catches a missing, extra or misplaced command.
// It skips null entries and returns an empty list once a group is gone.
std::vector<std::wstring> GroupCommands(const wchar_t* group) {
  std::vector<std::wstring> names;
  for (AcEdCommand* c : acedRegCmds->commands())
    if (c && std::wstring(c->groupName()) == group) names.push_back(c->globalName());
  return names;
}

class CfgEntry : public ::testing::Test {
 protected:
  // The host has to be up before it can hold a document; without a document the fatal assertion
  // skips the test body, but TearDown still runs.
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
  }
  void TearDown() override {
    tvx_app_quit();
    tvxtest::FreeLeftModules();
  }
};

TEST_F(CfgEntry, RegistersTwentyCommandsOnceAndRemovesBothGroupsAtEachUnload) {
  ASSERT_NO_FATAL_FAILURE(tvxtest::LoadModules({L"TvxCfg.arx"}));
  const std::vector<std::wstring> sysvar = {L"TVX_DYNSELMODE", L"TVX_SNAPLOCKMODE", L"TVX_HOJOMODE", L"HjmdDflt",
                                            L"TVXTBDELAY"};
  const std::vector<std::wstring> config = {
      L"TVX_TEXTNUM",  L"TVX_DRAFTCOL", L"TVX_DRAFTLINE", L"TVX_TEXTLINESPC", L"TVX_CONFIG",    L"TVX_LINECFG",
      L"TVX_DRAFTCFG", L"TVX_DRAWCFG",  L"TVX_TEXTCFG",   L"TVX_DIMCFG",      L"TVX_RETRYCFG",  L"TVX_TEXTINIT",
      L"TVX_TEXTFLIP1", L"TVX_TEXTFLIP2", L"TVX_RBMODE"};
  // A sample of the twenty commands, for what the name lists do not show. A local name need not
  // follow its global one: TVX_DYNSELMODE drops its prefix, TVX_HOJOMODE becomes TVXHOJOMODE and
  // TVX_CONFIG stays as it is.
  const struct {
    const wchar_t *global, *local;
    int flags;
  } rows[] = {{L"TVX_DYNSELMODE", L"DYNSELMODE", 3}, {L"TVX_SNAPLOCKMODE", L"SNAPLOCKMODE", 3},
              {L"TVX_HOJOMODE", L"TVXHOJOMODE", 3},  {L"TVX_TEXTNUM", L"TVXTEXTNUM", 0},
              {L"TVX_DRAFTLINE", L"TVXDRAFTLINE", 0}, {L"TVX_CONFIG", L"TVX_CONFIG", 0},
              {L"TVX_RETRYCFG", L"TVX_RETRYCFG", 3}, {L"TVX_TEXTFLIP1", L"TEXTFLIP1", 0},
              {L"TVX_RBMODE", L"TVXRBMODE", 0},      {L"HjmdDflt", L"HjmdDflt", 0},
              {L"TVXTBDELAY", L"TVXTBDELAY", 0}};
  // The second round repeats the checks on a module that was unloaded and loaded again.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(GroupCommands(L"TVX_SYSVAR"), sysvar);
    EXPECT_EQ(GroupCommands(L"TVX_CONFIG"), config);
    for (const auto& r : rows) {
      AcEdCommand* c = acedRegCmds->lookupGlobalCmd(r.global);
      ASSERT_NE(c, nullptr) << tvx_to_utf8(r.global);
      EXPECT_STREQ(c->localName(), r.local);
      EXPECT_EQ(c->commandFlags(), r.flags) << tvx_to_utf8(r.global);
    }
    // A second initialisation message registers nothing more.
    HMODULE module = GetModuleHandleW(L"TvxCfg.arx");
    auto entry = reinterpret_cast<AcRx::AppRetCode (*)(AcRx::AppMsgCode, void*)>(
        reinterpret_cast<void*>(GetProcAddress(module, "acrxEntryPoint")));
    ASSERT_NE(entry, nullptr);
    entry(AcRx::kInitAppMsg, module);
    EXPECT_EQ(GroupCommands(L"TVX_CONFIG").size(), config.size());
    // Unloading has to succeed first, since the empty groups below are its result. The load that
    // ends the round leaves the module in place, so after the second round TearDown finds it still
    // loaded.
    ASSERT_EQ(acedArxUnload(L"TvxCfg.arx"), RTNORM);
    EXPECT_TRUE(GroupCommands(L"TVX_SYSVAR").empty());
    EXPECT_TRUE(GroupCommands(L"TVX_CONFIG").empty());
    ASSERT_EQ(acedArxLoad(L"TvxCfg.arx"), RTNORM) << tvx_app_last_error();
  }
}

TEST_F(CfgEntry, ExportsAnswerTheSwitchesAndTheSheet) {
  ASSERT_NO_FATAL_FAILURE(tvxtest::LoadModules({L"TvxCfg.arx"}));
  HMODULE module = GetModuleHandleW(L"TvxCfg.arx");
  // A missing export gives null here without failing, so the assertion below checks the pointers
  // before one is called. dll_tvx_dimtolconfig is checked for its presence alone.
  auto bind = [&](const char* name) { return reinterpret_cast<void*>(GetProcAddress(module, name)); };
  auto gisyaku = reinterpret_cast<PFN_dll_tvx_IsDimtolGisyakuOn>(bind("dll_tvx_IsDimtolGisyakuOn"));
  auto mtext = reinterpret_cast<PFN_dll_tvx_IsDimtolMTextOn>(bind("dll_tvx_IsDimtolMTextOn"));
  auto text = reinterpret_cast<PFN_dll_tvx_IsDimtolTextOn>(bind("dll_tvx_IsDimtolTextOn"));
  auto config = reinterpret_cast<PFN_dll_tvx_config>(bind("dll_tvx_config"));
  ASSERT_TRUE(gisyaku && mtext && text && config && bind("dll_tvx_dimtolconfig"));
  EXPECT_EQ(gisyaku(), 0);
  // The stored text is 2 but the answer is 1: the export answers yes or no, not the stored number.
  // The plain text switch must stay at 0, which shows that the two settings are read apart.
  Tvx_SetCfgCmnStr(L"DimtolMTextOn", L"2");
  EXPECT_EQ(mtext(), 1);
  EXPECT_EQ(text(), 0);
  EXPECT_EQ(config(), 0);  // the sheet is not answered: cancelled
}

}  // namespace
