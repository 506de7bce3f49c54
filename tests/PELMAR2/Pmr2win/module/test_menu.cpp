// PELMAR in a session: the menu loop, its single undo group, the restored current folder, the
// missing modules, the Explorer on the data folder and the command group it shares.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host.h"
#include "module_session.h"
#include "test_support.h"

namespace {

// The buffer starts as an empty string, so a call that writes nothing into it yields an empty
// path.
std::wstring CurrentDir() {
  wchar_t buf[MAX_PATH + 1] = L"";
  GetCurrentDirectoryW(MAX_PATH + 1, buf);
  return buf;
}

// Each case starts with a new document and Pmr2win.arx loaded, and ends by quitting the
// application and freeing what modules are left. Run clears the transcript but not the command
// log, so a case that calls it twice must clear the log itself.
class Menu : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_events_push(L"");
    ASSERT_NE(tvx_doc_new(), nullptr);
    // Read before the module loads, because this is the folder the command is expected to restore.
    loadDir_ = CurrentDir();
    // A fatal failure inside the helper only leaves the helper; the wrapper makes it stop SetUp
    // too.
    ASSERT_NO_FATAL_FAILURE(tvxtest::LoadModules({L"Pmr2win.arx"}));
    tvx_transcript_clear();
    tvx_command_log_clear();
  }
  void TearDown() override {
    tvx_app_quit();
    tvxtest::FreeLeftModules();
  }
  // Returns only what this script printed. The loop's result is checked without aborting, so the
  // caller still gets the transcript to show.
  static std::string Run(const std::wstring& script) {
    tvx_transcript_clear();
    tvx_events_push(script);
    EXPECT_EQ(tvx_command_loop(), RTNORM) << tvx_to_utf8(tvx_command_loop_error());
    return tvx_to_utf8(tvx_transcript());
  }
  static size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }
  std::wstring loadDir_;
};

TEST_F(Menu, ExitAtTheFirstMenuOpensAndClosesOneUndoGroup) {
  tvxtest::WriteFile(tvxtest::SandboxDir() + "/elsewhere/x", "");
  std::string t = Run(L"PELMAR\n>> press 2\n");
  EXPECT_EQ(Count(t, "処理を選択してください"), 1u) << t;
  // The whole log is compared, so a second undo group or one left open would fail here.
  EXPECT_EQ(tvx_command_log(), (std::vector<std::wstring>{L"UNDO BE", L"", L"", L"UNDO E"}));
  EXPECT_EQ(CurrentDir(), loadDir_);
}

TEST_F(Menu, EndsByCloseBoxOrEscapeLikeTheExitButton) {
  for (const wchar_t* ending : {L">> close\n", L">> key esc\n"}) {
    SCOPED_TRACE(tvx_to_utf8(ending));
    tvx_command_log_clear();
    // The LINE gives the loop more input after the menu closes; a menu shown again would raise the
    // count below to 2.
    std::string t = Run(std::wstring(L"PMR\n") + ending + L"LINE 0,0 10,0 \n");
    EXPECT_EQ(Count(t, "処理を選択してください"), 1u) << t;
    EXPECT_EQ(tvx_command_log(), (std::vector<std::wstring>{L"UNDO BE", L"", L"", L"UNDO E"}));
  }
}

TEST_F(Menu, MissingModulesArePrintedAndTheMenuComesBack) {
  // The presses of 1022 and 1025 must find this module absent.
  if (tvxtest::IsLoaded(L"Lodrane.arx")) ASSERT_EQ(acedArxUnload(L"Lodrane.arx"), RTNORM);
  // 1021 starts the authoring module's definition; Esc at its selection brings the menu back.
  std::string t = Run(L"PELMAR\n>> press 1021\n>> esc\n>> press 1022\n>> press 1025\n>> press 2\n");
  EXPECT_NE(t.find("\nパラメトリック定義する図形を指示："), std::string::npos) << t;
  EXPECT_EQ(Count(t, "\n cannot found Lodrane.arx."), 2u) << t;
  // Once at the start, then once more after each of 1021, 1022 and 1025.
  EXPECT_EQ(Count(t, "処理を選択してください"), 4u) << t;
  EXPECT_EQ(tvx_command_log(), (std::vector<std::wstring>{L"UNDO BE", L"", L"", L"UNDO E"}));
}

TEST_F(Menu, UtilityOpensTheDataFolderInTheExplorer) {
  tvxtest::WriteFile(tvxtest::SandboxDir() + "/Prog/Tvx/pmr2win.arx", "");
  // Leaves the load-time folder, so that the last check can tell a restored folder from one that
  // never changed.
  ASSERT_TRUE(SetCurrentDirectoryW(L"C:\\Prog\\Tvx"));
  // The first press gets the default shell result and the second gets 2, hence two shell lines but
  // one failure message.
  std::string t = Run(L"PELMAR\n>> press 1026\n>> shellresult 2\n>> press 1026\n>> press 2\n");
  const std::string shell = "[UI] shell open \"C:\\WINDOWS\\explorer.exe\" \"/e,C:\\Prog\\Tvx\\zidivuv\\data\"";
  EXPECT_EQ(Count(t, shell), 2u) << t;
  EXPECT_NE(t.find("ｴｸｽﾌﾟﾛｰﾗの起動に失敗しました(2) - [C:\\WINDOWS\\explorer.exe /e,C:\\Prog\\Tvx\\zidivuv\\data]"),
            std::string::npos)
      << t;
  EXPECT_EQ(Count(t, "ｴｸｽﾌﾟﾛｰﾗの起動に失敗"), 1u) << t;
  // The guard put the load-time folder back.
  EXPECT_EQ(CurrentDir(), loadDir_);
}

TEST_F(Menu, TheSharedGroupGoesWithWhicheverModuleUnloads) {
  AcEdCommand* c = acedRegCmds->lookupGlobalCmd(L"PELMAR");
  ASSERT_NE(c, nullptr);
  EXPECT_STREQ(c->groupName(), L"TVX_DLL_COMMANDS6");
  EXPECT_STREQ(c->localName(), L"PMR");
  EXPECT_EQ(c->commandFlags(), 2);
  tvx_add_module_search_dir(tvxtest::TestBinDir().c_str());
  ASSERT_EQ(acedArxLoad(L"TvxGroupMate.arx"), RTNORM) << tvx_app_last_error();
  ASSERT_NE(acedRegCmds->lookupGlobalCmd(L"TVX_GROUPMATE"), nullptr);
  // The group is removed by name, so the mate's command goes too although the mate stays loaded.
  ASSERT_EQ(acedArxUnload(L"Pmr2win.arx"), RTNORM);
  EXPECT_EQ(acedRegCmds->lookupGlobalCmd(L"PELMAR"), nullptr);
  EXPECT_EQ(acedRegCmds->lookupGlobalCmd(L"TVX_GROUPMATE"), nullptr);
  ASSERT_EQ(acedArxLoad(L"Pmr2win.arx"), RTNORM) << tvx_app_last_error();
  ASSERT_NE(acedRegCmds->lookupGlobalCmd(L"PELMAR"), nullptr);
  // The reverse direction: the mate no longer has a command of its own, yet its unload removes the
  // group that the reloaded module has just filled.
  ASSERT_EQ(acedArxUnload(L"TvxGroupMate.arx"), RTNORM);
  EXPECT_EQ(acedRegCmds->lookupGlobalCmd(L"PELMAR"), nullptr);
}

}  // namespace
