// PmrOcx in a session: the hand-over values of each mode, the program it starts and waits for,
// the selection module that replaces the program, and its command group.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "host.h"
#include "module_session.h"
#include "test_support.h"
#include "win/process.h"

namespace {

const wchar_t kKey[] = L"Software\\VB and VBA Program Settings\\Tolvex2019\\Pelmar2\\Settings";

// "<type>:<text>" of a hand-over value, "-" when missing.
std::string Value(const wchar_t* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return "-";
  wchar_t text[512] = L"";
  DWORD type = 0, size = sizeof(text);
  LONG rc = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(key);
  if (rc != ERROR_SUCCESS) return "-";
  return (type == REG_SZ ? "SZ:" : "?:") + tvx_to_utf8(text);
}

using Export = int (*)();

class Launcher : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(tvxtest::UseFreshRegistry(), ERROR_SUCCESS);
    tvx_events_push(L"");
    ASSERT_NE(tvx_doc_new(), nullptr);
    // The symbol module's file where the file search looks first: the current folder.
    tvxtest::WriteFile(tvxtest::SandboxDir() + "/Prog/Tvx/tvxfunc6.arx", "");
    ASSERT_TRUE(SetCurrentDirectoryW(L"C:\\Prog\\Tvx"));
    tvx_clear_process_records();
    tvx_set_program_runner(L"Varnex.exe", [this](const std::wstring&, const std::vector<std::wstring>&) {
      seen_.push_back(Value(L"PmrNxt") + " " + Value(L"PmrMode"));
      return 0;
    });
  }
  void TearDown() override {
    tvx_clear_programs();
    tvx_app_quit();
    tvxtest::FreeLeftModules();
    // The selection module's test folder would be found by every later case's launcher.
    tvx_clear_module_search_dirs();
  }
  void Load(std::initializer_list<const wchar_t*> modules) {
    ASSERT_NO_FATAL_FAILURE(tvxtest::LoadModules(modules));
    tvx_transcript_clear();
  }
  static Export Find(const char* name) {
    return reinterpret_cast<Export>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"PmrOcx.arx"), name)));
  }
  static std::string TempPrefix() {
    resbuf rb;
    EXPECT_EQ(acedGetVar(L"TEMPPREFIX", &rb), RTNORM);
    std::string s = tvx_to_utf8(rb.resval.rstring);
    acutDelString(rb.resval.rstring);
    return s;
  }
  std::vector<std::string> seen_;
};

struct Mode {
  const char* exportName;
  const wchar_t* command;
  const wchar_t* local;
  const char* values;  // PmrNxt and PmrMode as the program finds them
};
const Mode kModes[] = {
    {"dll_tvx_PmrDlg", L"PMRDLG", L"ASD", "SZ:0 SZ:2"},
    {"dll_tvx_PmrNxt", L"PMRNXT", L"ASN", "SZ:1 SZ:2"},
    {"dll_tvx_PmrTbl", L"PMRTBL", L"AST", "SZ:0 SZ:3"},
    {"dll_tvx_PmrDist", L"PMRDIST", L"ASDI", "SZ:0 SZ:4"},
};

TEST_F(Launcher, EachModeHandsOverItsTextsAndStartsTheToolOnce) {
  ASSERT_NO_FATAL_FAILURE(Load({L"PmrOcx.arx"}));
  for (const Mode& m : kModes) {
    SCOPED_TRACE(m.exportName);
    seen_.clear();
    tvx_clear_process_records();
    Export fn = Find(m.exportName);
    ASSERT_NE(fn, nullptr);
    EXPECT_EQ(fn(), RTNORM);
    EXPECT_EQ(seen_, std::vector<std::string>{m.values});
    EXPECT_EQ(Value(L"PmrHome"), "SZ:C:\\Prog\\Tvx\\ZIDIVUV");
    EXPECT_EQ(Value(L"PmrTemp"), "SZ:" + TempPrefix());
    std::vector<TvxProcessRecord> records = tvx_process_records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].application, L"C:\\Prog\\Tvx\\Varnex.exe");
    EXPECT_EQ(records[0].commandLine, L"\"C:\\Prog\\Tvx\\Varnex.exe\"");
    EXPECT_TRUE(records[0].started);
    // The command does the same.
    seen_.clear();
    EXPECT_EQ(tvx_run_command(m.local), RTNORM);
    EXPECT_EQ(seen_, std::vector<std::string>{m.values});
    AcEdCommand* c = acedRegCmds->lookupGlobalCmd(m.command);
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->groupName(), L"TVX_DLL_COMMANDS8");
    EXPECT_STREQ(c->localName(), m.local);
    EXPECT_EQ(c->commandFlags(), 2);
  }
  EXPECT_EQ(tvx_to_utf8(tvx_transcript()).find("cannot found"), std::string::npos);
}

// No program of that name: nothing but the hand-over happens, silently, and the mode still
// answers RTNORM.
TEST_F(Launcher, AMissingToolIsSilent) {
  ASSERT_NO_FATAL_FAILURE(Load({L"PmrOcx.arx"}));
  tvx_set_program_runner(L"Varnex.exe", nullptr);
  EXPECT_EQ(Find("dll_tvx_PmrTbl")(), RTNORM);
  EXPECT_EQ(Value(L"PmrMode"), "SZ:3");
  std::vector<TvxProcessRecord> records = tvx_process_records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_FALSE(records[0].started);
  EXPECT_EQ(tvx_transcript(), L"");
}

TEST_F(Launcher, TheSelectionModuleTakesTheRequestInsteadOfTheTool) {
  tvx_add_module_search_dir(tvxtest::TestBinDir().c_str());
  ASSERT_NO_FATAL_FAILURE(Load({L"PmrOcx.arx", L"pmrsel.arx"}));
  ASSERT_TRUE(tvxtest::IsLoaded(L"pmrsel.arx"));
  EXPECT_EQ(Find("dll_tvx_PmrNxt")(), RTNORM);
  EXPECT_TRUE(tvx_process_records().empty());
  EXPECT_TRUE(seen_.empty());
  auto calls = reinterpret_cast<Export>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"pmrsel.arx"), "PmrselTest_Calls")));
  ASSERT_NE(calls, nullptr);
  EXPECT_EQ(calls(), 1);
  EXPECT_EQ(Value(L"PmrNxt"), "SZ:1");
  EXPECT_EQ(Value(L"PmrHome"), "SZ:C:\\Prog\\Tvx\\ZIDIVUV");
}

TEST_F(Launcher, ARegisteredSelectionCommandWithoutItsModuleFallsBackToTheTool) {
  ASSERT_NO_FATAL_FAILURE(Load({L"PmrOcx.arx"}));
  ASSERT_FALSE(tvxtest::IsLoaded(L"pmrsel.arx"));
  ASSERT_EQ(acedRegCmds->addCommand(L"PMRSEL_ELSEWHERE", L"TVX_PMRSEL_ABOUT", L"TVX_PMRSEL_ABOUT", 0, [] {}),
            Acad::eOk);
  EXPECT_EQ(Find("dll_tvx_PmrDist")(), RTNORM);
  EXPECT_EQ(tvx_transcript(), L"\n cannot found pmrsel.arx.");
  EXPECT_EQ(seen_, std::vector<std::string>{"SZ:0 SZ:4"});
  acedRegCmds->removeGroup(L"PMRSEL_ELSEWHERE");
}

// A real program: the export comes back only once it has ended.
TEST_F(Launcher, TheExportReturnsOnlyAfterTheProgramEnded) {
  ASSERT_NO_FATAL_FAILURE(Load({L"PmrOcx.arx"}));
  std::string marker = tvxtest::SandboxDir() + "/ended.txt";
  std::string stub = tvxtest::WriteFile(tvxtest::SandboxDir() + "/varnex-stub.sh",
                                        "#!/bin/sh\nsleep 0.5\necho ended > " + marker + "\n");
  chmod(stub.c_str(), 0755);
  tvx_set_program_runner(L"Varnex.exe", nullptr);
  tvx_set_program_map(L"Varnex.exe", stub);
  EXPECT_EQ(Find("dll_tvx_PmrDist")(), RTNORM);
  EXPECT_EQ(tvxtest::ReadFile(marker), "ended\n");
}

TEST_F(Launcher, UnloadRemovesTheGroup) {
  ASSERT_NO_FATAL_FAILURE(Load({L"PmrOcx.arx"}));
  ASSERT_NE(acedRegCmds->lookupGlobalCmd(L"PMRDLG"), nullptr);
  ASSERT_EQ(acedArxUnload(L"PmrOcx.arx"), RTNORM);
  for (const Mode& m : kModes) EXPECT_EQ(acedRegCmds->lookupGlobalCmd(m.command), nullptr);
}

}  // namespace
