// TvxFunc5 loaded by the start-up module into the host.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "host.h"
#include "test_support.h"

namespace {

// Names are kept in the spelling handed to the lookup, mixed case included. Plain functions and
// "C:" commands sit in one list because ExpectLispDefined treats them alike.
const wchar_t* const kLispNames[] = {
    L"TVXADS_GETDIMSCALEFROMDWG", L"TVXADS_LINETYPECREATE", L"TVXADS_YESNOMSGDLG", L"TVXADS_DELETEBLOCKTABLE",
    L"TVXADS_GETMTXTTOL",         L"TVXADS_MBSTRSTR",       L"TVXADS_Rdrw",        L"TVXADS_LyrList",
    L"TVXADS_Shell",              L"TVXADS_SendCmdToAutoCAD", L"Tvxads_ALTWDown",  L"C:TvxMakeGroup",
    L"C:TvxGroupPurge",           L"C:TvxRemoveGroup",      L"C:TvxExplodeGroup",  L"TvxGetGNameFromEntity",
};

// One expected registration: the global name, and the local name that must lead to the same
// command object.
struct CommandRow {
  const wchar_t* global;
  const wchar_t* local;
};
// The row order is part of the test: row i is compared with the i-th command of the group in the
// registry's own order, so a new command belongs at its place in the sequence, not simply at the
// end.
const CommandRow kCommands[] = {
    {L"TVX_DIMLIN", L"DLI"},       {L"TVX_DIMDIA", L"DDI"},         {L"TVX_DIMANG", L"DAN"},
    {L"TVX_DIMARC", L"DAR"},       {L"TVX_DIMOBL", L"DOB"},         {L"TVX_DIMRAD", L"DRA"},
    {L"TVX_DIMHLF", L"DHL"},       {L"TVX_DHLFEX", L"DHLFEX"},      {L"TVX_DIMCHM", L"DCH"},
    {L"TVX_DIMORD", L"DOR"},       {L"TVX_LEADER", L"LE"},          {L"TVX_DIMCAR", L"DCA"},
    {L"TVX_DIMCTH", L"DCT"},       {L"TVX_REFDIMSTYLE", L"DRS"},    {L"TVX_DELDIM", L"DELD"},
    {L"TVX_DIST", L"SDIST"},       {L"TVX_PDIST", L"PDIST"},        {L"TVX_DIMPAR", L"DPA"},
    {L"TVX_CHDIM", L"CHDIM"},      {L"TVX_DIMTOL", L"DTOL"},        {L"TVX_MOVEBYSCALE", L"MVBSCL"},
    {L"TVX_SETLEADER", L"SETLE"},  {L"TVX_EDIST", L"EDST"},         {L"TVX_EDITDIM", L"EDDIM"},
    {L"TVX_WELDSYM", L"WELDSYM"},  {L"TVX_WELDMOD", L"WELDMOD"},    {L"TVX_TOLSYM", L"TOLSYM"},
    {L"TVX_DATUMSYM", L"DATUMSYM"},
};
constexpr const wchar_t* kGroup = L"TVX_DLL_COMMANDS5";

// Counts by group name over the whole registry, so commands of other groups don't disturb the
// result. Null entries are skipped before their name is read.
int CountGroup() {
  auto commands = acedRegCmds->commands();
  return static_cast<int>(std::count_if(commands.begin(), commands.end(), [](AcEdCommand* c) {
    return c && std::wstring(c->groupName()) == kGroup;
  }));
}

class DimensionEntry : public ::testing::Test {
 protected:
  void SetUp() override { tvx_events_push(L""); }
  void TearDown() override { tvx_app_quit(); }
  // Loads the start-up module alone and expects the dimensioning module to have come with it. A
  // failed ASSERT here leaves this helper only, which is why callers wrap it in
  // ASSERT_NO_FATAL_FAILURE.
  void LoadModules() {
    ASSERT_EQ(acedArxLoad(L"TvxStartUp.arx"), RTNORM) << tvx_app_last_error();
    HMODULE module = GetModuleHandleW(L"TvxFunc5.arx");
    ASSERT_NE(module, nullptr) << "the start-up module loads the dimensioning module";
  }
  static void ExpectLispDefined(bool defined) {
    for (const wchar_t* name : kLispNames) EXPECT_EQ(tvx_lisp_defined(name), defined) << name;
  }
};

TEST_F(DimensionEntry, RegistersAllCommandsInOrderWithFlagTwo) {
  ASSERT_NE(tvx_doc_new(), nullptr);
  ASSERT_NO_FATAL_FAILURE(LoadModules());
  // Equals the number of rows in kCommands. The loop below walks those rows only, so an additional
  // command in the group would show up here.
  EXPECT_EQ(CountGroup(), 28);
  std::vector<std::wstring> order;
  for (AcEdCommand* c : acedRegCmds->commands())
    if (c && std::wstring(c->groupName()) == kGroup) order.push_back(c->globalName());
  for (size_t i = 0; i < std::size(kCommands); ++i) {
    const CommandRow& row = kCommands[i];
    SCOPED_TRACE(row.global);
    // The bound keeps a short registry from being read past its end; the missing command is then
    // reported by the lookup below. Two swapped registrations fail here at both positions although
    // their lookups succeed.
    if (i < order.size()) EXPECT_EQ(order[i], row.global);
    AcEdCommand* global = acedRegCmds->lookupGlobalCmd(row.global);
    ASSERT_NE(global, nullptr);
    EXPECT_STREQ(global->localName(), row.local);
    EXPECT_EQ(global->commandFlags(), 2);
    // Compares pointers: both names must reach one object, not two equal ones.
    EXPECT_EQ(acedRegCmds->lookupLocalCmd(row.local), global);
  }
}

// Rows whose commands come later run without a word.
TEST_F(DimensionEntry, PendingCommandsRunQuietly) {
  ASSERT_NE(tvx_doc_new(), nullptr);
  ASSERT_NO_FATAL_FAILURE(LoadModules());
  tvx_command_loop(false);
  // TVX_DIMLIN is a global name, the other two are local ones, so both ways of typing a command
  // are run.
  for (const wchar_t* typed : {L"TVX_DIMLIN", L"WELDSYM", L"DATUMSYM"}) {
    tvx_transcript_clear();
    EXPECT_EQ(tvx_run_command(typed), RTNORM) << typed;
    EXPECT_EQ(tvx_transcript().find(L"不明"), std::wstring::npos) << tvx_transcript();
  }
}

TEST_F(DimensionEntry, LispFunctionsLiveWithTheirDrawing) {
  AcApDocument* first = tvx_doc_new();
  ASSERT_NE(first, nullptr);
  ASSERT_NO_FATAL_FAILURE(LoadModules());
  ExpectLispDefined(true);
  // This drawing is created after the module was loaded, so its functions cannot come from the
  // load itself.
  AcApDocument* second = tvx_doc_new();
  ASSERT_NE(second, nullptr);
  ExpectLispDefined(true);
  tvx_doc_close(second);
  acDocManager->setCurDocument(first);
  ExpectLispDefined(true);
  tvx_doc_close(first);
  // Both earlier drawings are closed by now; the definitions must appear again in a fresh one
  // without another load.
  ASSERT_NE(tvx_doc_new(), nullptr);
  ExpectLispDefined(true);
}

TEST_F(DimensionEntry, UnloadRemovesTheGroupOnce) {
  ASSERT_NE(tvx_doc_new(), nullptr);
  ASSERT_NO_FATAL_FAILURE(LoadModules());
  HMODULE module = GetModuleHandleW(L"TvxFunc5.arx");
  // The entry point is called directly so that the unload message can be sent twice to the same
  // module.
  auto entry = reinterpret_cast<AcRx::AppRetCode (*)(AcRx::AppMsgCode, void*)>(
      GetProcAddress(module, "acrxEntryPoint"));
  ASSERT_NE(entry, nullptr);
  {
    TvxModuleScope scope(module);
    EXPECT_EQ(entry(AcRx::kUnloadAppMsg, module), AcRx::kRetOK);
    EXPECT_EQ(CountGroup(), 0);
    // Somebody else's command of the same group name is not the module's to remove twice.
    acedRegCmds->addCommand(kGroup, L"TVX_OTHER", L"OTHER", 2, [] {});
    EXPECT_EQ(entry(AcRx::kUnloadAppMsg, module), AcRx::kRetOK);
    // Stays 1 because the second message leaves the group alone; removing it by name again would
    // give 0.
    EXPECT_EQ(CountGroup(), 1);
    acedRegCmds->removeGroup(kGroup);
  }
}

}  // namespace
