// What a script run shows and accepts: message boxes and status texts in the transcript, refused
// drawings with the reader's reason, the fiber-model switch, typed text, a script on standard input.
#include <gtest/gtest.h>

#include <string>

#include "console_fixture.h"

using tvxconsole::Plugin;
using tvxconsole::Registry;
using tvxconsole::Result;
using tvxconsole::Tvxcad;

namespace {
Result RunScript(const std::string& text, std::vector<std::string> extra = {}) {
  std::string script = tvxtest::WriteFile(tvxtest::SandboxDir() + "/ui.scr", text);
  std::vector<std::string> args = {"--no-startup", "--registry", Registry(), "--load", Plugin(), "--script", script};
  args.insert(args.end(), extra.begin(), extra.end());
  return Tvxcad(args);
}
}  // namespace

TEST(ConsoleUi, MessageBoxesAndStatusTextsAreLinesOfTheTranscript) {
  // The question is answered by the script, the alert by its default button; the status text set
  // twice shows once.
  Result r = RunScript("TVXTEST_BOX\n>> msgbox no\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "\nコマンド: TVXTEST_BOX"
            "\n[UI] message box \"TVXCAD\": 寸法を作成しますか?\\n(作図済みの寸法は残ります) -> No\n"
            "\nanswer 7"
            "\n[UI] message box \"TVXCAD\": 円または円弧を選択してください. -> OK\n"
            "[UI] status: 線分を選択してください.\n"
            "[UI] status: 頂点を指定してください.\n"
            "\nコマンド: \n");
  // Unanswered, the question takes its default button.
  Result unanswered = RunScript("TVXTEST_BOX\n");
  ASSERT_EQ(unanswered.status, 0) << unanswered.err;
  EXPECT_NE(unanswered.out.find("(作図済みの寸法は残ります) -> Yes\n\nanswer 6"), std::string::npos)
      << unanswered.out;
}

TEST(ConsoleUi, ARefusedDrawingGivesTheReadersReasonAndLine) {
  std::string bad = tvxtest::WriteFile(tvxtest::SandboxDir() + "/bad.dxf",
                                       "  0\nSECTION\n  2\nHEADER\nxyz\n$ACADVER\n  0\nENDSEC\n  0\nEOF\n");
  std::string script = tvxtest::WriteFile(tvxtest::SandboxDir() + "/none.scr", "");
  Result r = Tvxcad({"--no-startup", "--registry", Registry(), "--script", script, bad});
  EXPECT_NE(r.status, 0);
  std::string reason = "図面を読み込めません: " + bad + ": line 5: ";
  EXPECT_NE(r.err.find(reason), std::string::npos) << r.err;
  EXPECT_NE(r.out.find(reason), std::string::npos) << r.out;
  EXPECT_EQ(r.err.find("(error"), std::string::npos) << r.err;
}

TEST(ConsoleUi, FiberWorldIsChosenForTheWholeRun) {
  struct Row {
    std::vector<std::string> option;
    const char* shown;
  } rows[] = {{{}, "fiber world at load: 0, now: 0"}, {{"--fiber-world"}, "fiber world at load: 1, now: 1"}};
  for (const Row& row : rows) {
    Result r = RunScript("TVXTEST_FIBER\n", row.option);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(row.shown), std::string::npos) << r.out;
  }
}

TEST(ConsoleUi, UnknownCommandsTypedByAModuleAreReportedAndTheScriptGoesOn) {
  // The macro's text (WM_COPYDATA), then the document's (sendStringToExecute), both before the
  // script's next line.
  Result r = RunScript("TVXTEST_TYPE\n(tvxtest-add 1 2)\n>> text NOSUCH_DIRECTIVE_TEXT\n(tvxtest-add 3 4)\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "\nコマンド: TVXTEST_TYPE"
            "\nコマンド: NOSUCH_TYPED"
            "\n不明なコマンド \"NOSUCH_TYPED\"。F1 キーを押してヘルプを参照してください。"
            "\nコマンド: NOSUCH_SENT"
            "\n不明なコマンド \"NOSUCH_SENT\"。F1 キーを押してヘルプを参照してください。"
            "\nコマンド: TVXTEST_HELLO"
            "\nHello from TVXTEST_HELLO in Drawing1.dwg"
            "\nコマンド: (tvxtest-add 1 2)\n3"
            "\nコマンド: NOSUCH_DIRECTIVE_TEXT"
            "\n不明なコマンド \"NOSUCH_DIRECTIVE_TEXT\"。F1 キーを押してヘルプを参照してください。"
            "\nコマンド: (tvxtest-add 3 4)\n7"
            "\nコマンド: \n");
  // The script's own unknown command still stops the run.
  Result own = RunScript("TVXTEST_TYPE\nNOSUCH_OWN\nTVXTEST_FIBER\n");
  EXPECT_NE(own.status, 0);
  EXPECT_NE(own.err.find("ui.scr:2"), std::string::npos) << own.err;
  EXPECT_EQ(own.out.find("fiber world"), std::string::npos) << own.out;
}

TEST(ConsoleUi, AScriptOnStandardInput) {
  std::string input = tvxtest::WriteFile(tvxtest::SandboxDir() + "/piped.scr", "TVXTEST_HELLO\n(tvxtest-add 1 2 3)\n");
  std::string target = tvxtest::SandboxDir() + "/piped.dxf";
  Result r = Tvxcad({"--no-startup", "--registry", Registry(), "--load", Plugin(), "--script", "-", "--save", target},
                    input);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "\nコマンド: TVXTEST_HELLO"
            "\nHello from TVXTEST_HELLO in Drawing1.dwg"
            "\nコマンド: (tvxtest-add 1 2 3)\n6"
            "\nコマンド: \n");
  EXPECT_NE(tvxtest::ReadFile(target).find("EOF"), std::string::npos);
  // A failing line is named by the input it came from.
  std::string failing = tvxtest::WriteFile(tvxtest::SandboxDir() + "/failing.scr", "\nNOSUCH\n");
  Result bad = Tvxcad({"--no-startup", "--registry", Registry(), "--script", "-"}, failing);
  EXPECT_NE(bad.status, 0);
  EXPECT_NE(bad.err.find("stdin:2"), std::string::npos) << bad.err;
}
