// TvxFunc6 as the host sees it: its command group in table order with both names and their flags,
// its LISP function in every drawing, the group removed by name with a module that shares it, and
// TVX_PALSYMBOL's binding of the interpreter module.
#include <gtest/gtest.h>

#include <functional>

#include "ed/longtrans_edit.h"
#include "host.h"
#include "module_session.h"
#include "test_support.h"

namespace {

// Loads TvxFunc6.arx into a freshly started host with one empty drawing and checks what the host
// can then find: commands through acedRegCmds, the LISP function through acedInvoke, and command
// output through the transcript. Each test loads the module itself, because some need another
// module in place first or a module hidden afterwards. Whatever is still loaded at the end is
// released by the fixture.
constexpr const wchar_t* kGroup = L"TVX_DLL_COMMANDS6";

// Keeps the order in which the host lists the commands, so a caller can compare order as well as
// membership.
std::vector<std::wstring> GroupCommands() {
  std::vector<std::wstring> names;
  for (AcEdCommand* c : acedRegCmds->commands())
    if (c && std::wstring(c->groupName()) == kGroup) names.push_back(c->globalName());
  return names;
}

std::wstring Double(const char* name) {
  return tvx_from_utf8(tvxtest::TestBinDir() + "/symbols/" + name);
}

// RTNORM with a void result when the function ran.
int InvokeRescale(bool* isVoid) {
  resbuf* call = acutBuildList(RTSTR, L"TVXADS_RescaleSape", RTNONE);
  // Stays null when the call yields no result, which makes *isVoid false.
  resbuf* result = nullptr;
  int rc = acedInvoke(call, &result);
  *isVoid = result && result->restype == RTVOID && !result->rbnext;
  acutRelRb(call);
  acutRelRb(result);
  return rc;
}

class SymbolsEntry : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
  }
  // The host quits first, and only then are the modules it left behind freed.
  void TearDown() override {
    tvx_app_quit();
    tvxtest::FreeLeftModules();
  }
};

TEST_F(SymbolsEntry, RegistersElevenCommandsWithBothPrefixedNames) {
  ASSERT_EQ(acedArxLoad(L"TvxFunc6.arx"), RTNORM) << tvx_app_last_error();
  // The order of the rows matters: it is compared with the order of the group below.
  const struct {
    const wchar_t *global, *local;
    int flags;
  } rows[] = {{L"TVX_INSYMBOL", L"TVX_INSMB", 2}, {L"TVX_WBPARTS", L"TVX_WBPAR", 2},
              {L"TVX_WBSYMBOL", L"TVX_WBSMB", 2}, {L"TVX_FCONV", L"TVX_FCNV", 2},
              {L"TVX_FCONV2", L"TVX_FCNV2", 0x200000}, {L"TVX_PURGE", L"TVX_PURGE", 2},
              {L"TVX_PURGEM", L"TVX_PURGEM", 2}, {L"TVX_PALSYMBOL", L"TVX_PAS", 2},
              {L"TVX_INSERT", L"TVX_INS", 2}, {L"TVX_DSGCEN0", L"TVX_ASC0", 2},
              {L"TVX_LayerView", L"TVX_ALV", 2}};
  std::vector<std::wstring> order;
  for (const auto& r : rows) {
    order.push_back(r.global);
    AcEdCommand* c = acedRegCmds->lookupGlobalCmd(r.global);
    ASSERT_NE(c, nullptr) << tvx_to_utf8(r.global);
    EXPECT_STREQ(c->localName(), r.local);
    EXPECT_EQ(c->commandFlags(), r.flags) << tvx_to_utf8(r.global);
  }
  // The loop only proves that the listed names exist. This also fails on an extra command in the
  // group or a changed order.
  EXPECT_EQ(GroupCommands(), order);
}

TEST_F(SymbolsEntry, UnloadRemovesTheGroupWithTheCommandsOfAModuleSharingIt) {
  // Loaded first, so the group already holds a foreign command when TvxFunc6 adds its own.
  ASSERT_EQ(acedArxLoad(Double("TvxGroupMate.arx").c_str()), RTNORM) << tvx_app_last_error();
  ASSERT_EQ(acedArxLoad(L"TvxFunc6.arx"), RTNORM) << tvx_app_last_error();
  // Without this the null after the unload would prove nothing, since the command might never have
  // been there.
  ASSERT_NE(acedRegCmds->lookupGlobalCmd(L"TVX_GROUPHELLO"), nullptr);
  ASSERT_EQ(acedArxUnload(L"TvxFunc6.arx"), RTNORM);
  EXPECT_TRUE(GroupCommands().empty());
  EXPECT_EQ(acedRegCmds->lookupGlobalCmd(L"TVX_GROUPHELLO"), nullptr);
}

TEST_F(SymbolsEntry, RescaleFunctionIsDefinedInEveryDrawingUntilUnload) {
  ASSERT_EQ(acedArxLoad(L"TvxFunc6.arx"), RTNORM) << tvx_app_last_error();
  bool isVoid = false;
  EXPECT_EQ(InvokeRescale(&isVoid), RTNORM);
  EXPECT_TRUE(isVoid);
  // The new drawing becomes the current one, so the next call tests a drawing opened after the
  // module was loaded.
  AcApDocument* later = tvx_doc_new();
  ASSERT_NE(later, nullptr);
  ASSERT_EQ(acDocManager->curDocument(), later);
  EXPECT_EQ(InvokeRescale(&isVoid), RTNORM);
  EXPECT_TRUE(isVoid);
  // Closing the drawing undefines the name in it, not in the others.
  tvx_doc_close(later);
  EXPECT_EQ(InvokeRescale(&isVoid), RTNORM);
  ASSERT_EQ(acedArxUnload(L"TvxFunc6.arx"), RTNORM);
  // The first drawing is current again, and the name it could call until now must be gone from it
  // as well.
  EXPECT_NE(InvokeRescale(&isVoid), RTNORM);
}

TEST_F(SymbolsEntry, PalSymbolRefusesInEditorsAndCallsTheInterpreterOnce) {
  ASSERT_EQ(acedArxLoad(L"TvxFunc6.arx"), RTNORM) << tvx_app_last_error();
  // The install folder holds the real interpreter: hidden, the binding finds no module.
  tvx_hide_module(L"Lodrane.arx");
  tvx_transcript_clear();
  // The local name is used here and the global one in the loop below, so both reach the command.
  tvx_run_command(L"TVX_PAS");
  EXPECT_EQ(tvx_to_utf8(tvx_transcript()), "\n cannot found Lodrane.arx.");
  tvx_unhide_all();

  // Loaded only after the check above, which needs the binding to find no module.
  ASSERT_EQ(acedArxLoad(Double("Lodrane.arx").c_str()), RTNORM) << tvx_app_last_error();
  // enter puts the host into the state to be tested and leave takes it out again, so each case
  // begins in plain drawing mode.
  const struct {
    const char* name;
    std::function<void()> enter, leave;
    const char* expected;
  } cases[] = {
      {"block editor", [] { acedCommandS(RTSTR, L"BEDIT", RTSTR, L"", RTNONE); }, [] { acedCommandS(RTSTR, L"BCLOSE", RTNONE); },
       "\n** ブロックエディタ内では「ﾊﾟﾗﾒﾄﾘｯｸ図形配置」ｺﾏﾝﾄﾞは使えません。 **"},
      {"reference edit",
       [] { tvx_longtrans_begin(acDocManager->curDocument(), L"VALVE", AcDbObjectId(), {}); },
       [] { tvx_longtrans_end(acDocManager->curDocument()); },
       "\n** インプレース参照編集中は「ﾊﾟﾗﾒﾄﾘｯｸ図形配置」ｺﾏﾝﾄﾞは使えません。 **"},
      {"drawing", [] {}, [] {}, "\n[Lodrane] placement"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.enter();
    // Cleared after enter, because the output of BEDIT would otherwise spoil the exact comparison.
    tvx_transcript_clear();
    tvx_run_command(L"TVX_PALSYMBOL");
    // The whole transcript is compared, so a second placement line, or one after a refusal, fails
    // the case.
    EXPECT_EQ(tvx_to_utf8(tvx_transcript()), c.expected);
    c.leave();
  }
}

}  // namespace
