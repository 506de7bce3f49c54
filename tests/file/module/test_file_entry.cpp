// TvxFile as the host sees it: its command group in order with its flags, the LISP function of
// every drawing, the save message, and the file choice of (Tvxads_TvxOpen).
#include <gtest/gtest.h>

#include <filesystem>

#include "host.h"
#include "module_session.h"
#include "test_support.h"

namespace {

// Starts the console host with one drawing, loads TvxFile.arx into it and reads the result from
// outside, through the command registry, the LISP definitions and the transcript. Each case gets a
// fresh registry and a freshly loaded module. LISP calls go through the command loop as typed
// input, with queued ">>" events answering the dialog they open, so expectations are searches in
// the transcript text.
constexpr const wchar_t* kGroup = L"TVX_DLL_COMMANDS62";

// Keeps the registry's own iteration order, so comparing the result with a list checks the order
// of registration and finds duplicates as well as missing names.
std::vector<std::wstring> GroupCommands() {
  std::vector<std::wstring> names;
  for (AcEdCommand* c : acedRegCmds->commands())
    if (c && std::wstring(c->groupName()) == kGroup) names.push_back(c->globalName());
  return names;
}

class FileEntry : public ::testing::Test {
 protected:
  void SetUp() override {
    // The order matters: the drawing has to exist before the module is loaded, and the transcript
    // is emptied last so that output from starting and loading cannot satisfy a search in a case.
    ASSERT_EQ(tvxtest::UseFreshRegistry(), ERROR_SUCCESS);
    tvx_events_clear();
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
    ASSERT_NO_FATAL_FAILURE(tvxtest::LoadModules({L"TvxFile.arx"}));
    tvx_transcript_clear();
  }
  void TearDown() override {
    tvx_app_quit();
    tvxtest::FreeLeftModules();
  }
  // What the command line shows for a LISP expression typed with the events that answer it.
  std::wstring Typed(const std::wstring& expression, const std::wstring& answers = L"") {
    tvx_transcript_clear();
    // The expression is the first input line and the answers follow on their own lines, for
    // example "(Tvxads_TvxOpen)" and then ">> cancel", so that the dialog finds its answer waiting
    // when it opens.
    tvx_events_push(expression + (answers.empty() ? L"" : L"\n" + answers));
    EXPECT_EQ(tvx_command_loop(), RTNORM) << tvx_to_utf8(tvx_transcript());
    return tvx_transcript();
  }
};

TEST_F(FileEntry, RegistersFiveCommandsAndRemovesThemAtEachUnload) {
  const struct {
    const wchar_t* name;
    int flags;
  } rows[] = {{L"TVX_OPEN", 0},
              {L"TVX_SDIOPEN", 0},
              {L"TVX_MDIOPEN", ACRX_CMD_SESSION},
              {L"TVX_SAVE", 0},
              {L"TVX_QSAVE", 0}};
  // The second round runs on the module loaded again at the end of the first. Leftovers of an
  // unload would show up there as duplicates or a changed order.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(GroupCommands(),
              (std::vector<std::wstring>{L"TVX_OPEN", L"TVX_SDIOPEN", L"TVX_MDIOPEN", L"TVX_SAVE", L"TVX_QSAVE"}));
    for (const auto& r : rows) {
      AcEdCommand* c = acedRegCmds->lookupGlobalCmd(r.name);
      ASSERT_NE(c, nullptr) << tvx_to_utf8(r.name);
      EXPECT_STREQ(c->localName(), r.name);
      EXPECT_EQ(c->commandFlags(), r.flags);
    }
    EXPECT_TRUE(tvx_lisp_defined(L"Tvxads_TvxOpen"));
    ASSERT_EQ(acedArxUnload(L"TvxFile.arx"), RTNORM);
    EXPECT_TRUE(GroupCommands().empty());
    ASSERT_EQ(acedArxLoad(L"TvxFile.arx"), RTNORM) << tvx_app_last_error();
  }
}

TEST_F(FileEntry, LispFunctionIsDefinedInEachDrawingAndGoesWithIt) {
  AcApDocument* second = tvx_doc_new();
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(tvx_lisp_defined(L"Tvxads_TvxOpen"));
  // Closing the second drawing must not take the function away from the drawing that remains.
  tvx_doc_close(second);
  EXPECT_TRUE(tvx_lisp_defined(L"Tvxads_TvxOpen"));
}

TEST_F(FileEntry, TvxOpenListsTheChosenFolderAndNames) {
  std::string work = tvxtest::SandboxDir() + "/Work";
  tvxtest::WriteFile(work + "/a.dwg", "x");
  tvxtest::WriteFile(work + "/b.dwg", "x");
  tvxtest::WriteFile(tvxtest::SandboxDir() + "/top.dwg", "x");
  // Results are written as LISP prints them, with backslashes doubled: C:\Work appears as
  // "C:\\Work", which takes four backslashes in the C++ literal. A file in the root of the drive
  // gives the folder "C:" without a trailing backslash.
  struct Case {
    std::wstring answer, result;
  } cases[] = {
      {L">> file C:\\Work\\a.dwg C:\\Work\\b.dwg", L"(\"C:\\\\Work\" (\"a.dwg\" \"b.dwg\"))"},
      {L">> file C:\\top.dwg", L"(\"C:\" (\"top.dwg\"))"},
      {L">> cancel", L"nil"},
  };
  for (const Case& c : cases) {
    std::wstring shown = Typed(L"(Tvxads_TvxOpen)", c.answer);
    // The leading line break ties the match to the start of an output line, so the echo of the
    // typed expression cannot match.
    EXPECT_NE(shown.find(L"\n" + c.result), std::wstring::npos) << tvx_to_utf8(shown);
    EXPECT_NE(shown.find(L"[UI] ﾌｧｲﾙを選択: "), std::wstring::npos) << tvx_to_utf8(shown);
  }
  // The chosen names do not stay for the next call.
  std::wstring shown = Typed(L"(Tvxads_TvxOpen \"C:\\\\Work\")", L">> file C:\\Work\\b.dwg");
  // Earlier calls chose a.dwg as well. A list holding b.dwg alone shows that the selection was
  // emptied in between.
  EXPECT_NE(shown.find(L"\n(\"C:\\\\Work\" (\"b.dwg\"))"), std::wstring::npos) << tvx_to_utf8(shown);
}

TEST_F(FileEntry, TvxOpenRefusesAnArgumentThatIsNoText) {
  std::wstring shown = Typed(L"(Tvxads_TvxOpen 12)");
  EXPECT_NE(shown.find(L"TVXｴﾗｰ Tvxads_TvxOpen : 引き数が間違っています."), std::wstring::npos) << tvx_to_utf8(shown);
  // The argument is checked before the dialog opens, so no prompt for a file may appear.
  EXPECT_EQ(shown.find(L"[UI] ﾌｧｲﾙを選択"), std::wstring::npos) << tvx_to_utf8(shown);
}

}  // namespace
