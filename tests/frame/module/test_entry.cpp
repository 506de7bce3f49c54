// TvxFunc7 as the host sees it: its command group in order with its flags, registered and removed
// at each load and unload.
#include <gtest/gtest.h>

#include <algorithm>

#include "host.h"
#include "module_session.h"
#include "test_support.h"

namespace {

// Loads TvxFunc7.arx into a started host and compares its command group with a fixed table: order,
// local names and flags. Each of the two rounds ends with an unload and a new load, so the second
// shows that registering again after a removal gives the same list, with nothing doubled.
constexpr const wchar_t* kGroup = L"TVX_DLL_COMMANDS7";

std::vector<std::wstring> GroupCommands() {
  std::vector<std::wstring> names;
  for (AcEdCommand* c : acedRegCmds->commands())
    if (c && std::wstring(c->groupName()) == kGroup) names.push_back(c->globalName());
  return names;
}

class FrameEntry : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
  }
  void TearDown() override {
    tvx_app_quit();
    // Frees modules still loaded, since the test ends with the module loaded again.
    tvxtest::FreeLeftModules();
  }
};

TEST_F(FrameEntry, RegistersFourCommandsAndRemovesThemAtEachUnload) {
  // A fatal failure inside a helper ends only the helper, so this wrapper is needed to stop the
  // test.
  ASSERT_NO_FATAL_FAILURE(tvxtest::LoadModules({L"TvxFunc7.arx"}));
  const struct {
    const wchar_t *global, *local;
    int flags;
  } rows[] = {{L"TVX_FRAME", L"FRAME", 2}, {L"TVX_SETTMPL", L"SETTMPL", 0}, {L"UCSYS", L"US", 1},
              {L"TVX_DWGSCALE", L"DWGSC", 0}};
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(GroupCommands(), (std::vector<std::wstring>{L"TVX_FRAME", L"TVX_SETTMPL", L"UCSYS", L"TVX_DWGSCALE"}));
    for (const auto& r : rows) {
      AcEdCommand* c = acedRegCmds->lookupGlobalCmd(r.global);
      ASSERT_NE(c, nullptr) << tvx_to_utf8(r.global);
      EXPECT_STREQ(c->localName(), r.local);
      EXPECT_EQ(c->commandFlags(), r.flags);
    }
    ASSERT_EQ(acedArxUnload(L"TvxFunc7.arx"), RTNORM);
    EXPECT_TRUE(GroupCommands().empty());
    ASSERT_EQ(acedArxLoad(L"TvxFunc7.arx"), RTNORM) << tvx_app_last_error();
  }
}

}  // namespace
