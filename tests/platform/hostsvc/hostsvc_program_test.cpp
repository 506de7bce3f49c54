// A stand-alone program built on the platform, run on its own: from a script (a file or standard
// input) and interactively at a terminal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "hostsvc_fixture.h"
#include "win/win.h"

using hostsvc::Result;

namespace {

std::string Child() {
  return hostsvc::TestBin() + "/tvx_form_child";
}
// Each run of the child gets this path through --registry, and SavedValue reads the same file, so
// a value left by one run stays there until a later run overwrites it.
std::string Registry() {
  return tvxtest::SandboxDir() + "/program-registry.db";
}
// Points this process at the registry file the child wrote, reads the one setting, then switches
// to a fresh registry so later settings calls no longer reach the child's file. Call it only after
// the child has ended. The default "-" tells a value that was never saved from one saved as empty.
std::wstring SavedValue() {
  tvx_registry_open(Registry().c_str());
  std::wstring v = GetSetting(L"TvxChildTest", L"Settings", L"Value", L"-");
  tvxtest::UseFreshRegistry();
  return v;
}

}  // namespace

TEST(StandAloneProgram, RunsAScriptOfDirectives) {
  // The line starting with ";" and the blank line are there to be skipped. The msgbox answer
  // follows the press because it is the press on cmdOK that raises the question.
  std::string script = tvxtest::WriteFile(tvxtest::SandboxDir() + "/child.scr",
                                          "; the form, then the question\n>> set CHILD.Text1 abc\n\n>> press CHILD.cmdOK\n"
                                          ">> msgbox yes\n");
  Result r = hostsvc::Spawn(Child(), {"--registry", Registry(), "--script", script});
  EXPECT_EQ(r.status, 0) << r.err << r.out;
  // Compared whole, not searched: the skipped lines and the set and press directives must print
  // nothing of their own.
  EXPECT_EQ(r.out, "[UI] message box \"tvx_form_child\": 設定を保存しますか? -> Yes\n") << r.out;
  EXPECT_EQ(SavedValue(), L"abc");
  // From standard input, with the form left open at the end: it closes as cancelled.
  std::string input = tvxtest::WriteFile(tvxtest::SandboxDir() + "/stdin.scr", ">> set CHILD.Text1 x\n");
  // With "-" as the script name the directives come from standard input, which Spawn fills from
  // the file named by its third argument.
  Result open = hostsvc::Spawn(Child(), {"--registry", Registry(), "--script", "-"}, input);
  EXPECT_EQ(open.status, 3) << open.err << open.out;
  EXPECT_NE(open.out.find("[UI] form \"子の設定\" not answered: Close\n"), std::string::npos) << open.out;
  // The first run left "abc" in this same registry file, so finding CANCEL proves that the second
  // run wrote its own value.
  EXPECT_EQ(SavedValue(), L"CANCEL");
}

TEST(StandAloneProgram, BadInputGivesAMessageAndANonZeroStatus) {
  struct Case {
    std::vector<std::string> args;
    const char* script;
    const char* shown;  // on standard output, or null for standard error
    const char* err;
  };
  const Case cases[] = {
      {{"--bogus"}, nullptr, nullptr, "unknown option --bogus"},
      {{"--script"}, nullptr, nullptr, "option needs a value"},
      {{"--script", "/nonexistent/x.scr"}, nullptr, nullptr, "script file not found"},
      {{}, ">> set CHILD.Text1 a\nhello\n>> press CHILD.cmdOK\n", "; 指示を実行できません (2 行): 指示ではありません: hello", nullptr},
      {{}, ">> bogus 1\n", "; 指示を実行できません (1 行): unknown verb: >> bogus 1", nullptr},
  };
  for (const Case& c : cases) {
    // The row's arguments go last, so the row with a bare "--script" really ends the command line
    // there and leaves the option without a value.
    std::vector<std::string> args = {"--registry", Registry()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    if (c.script) {
      args.push_back("--script");
      args.push_back(tvxtest::WriteFile(tvxtest::SandboxDir() + "/bad.scr", c.script));
    }
    Result r = hostsvc::Spawn(Child(), args);
    EXPECT_NE(r.status, 0) << c.args.size();
    if (c.shown) EXPECT_NE(r.out.find(c.shown), std::string::npos) << r.out;
    if (c.err) EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  }
}

// The refused flag drives two checks at once: a refused script must end with a non-zero status and
// never reach the save question, an accepted one must do the opposite.
TEST(StandAloneProgram, TakesEveryVerbOfTheFormsAndStopsAtTheFirstEventAFormRefuses) {
  struct Case {
    const char* script;
    const char* shown;
    bool refused;
  };
  const Case cases[] = {
      {">> resize CHILD 5000 2500\n>> set CHILD.Text1 x\n>> press CHILD.cmdOK\n>> msgbox yes\n", "[UI] CHILD 5000 x 2500",
       false},
      // Verbs of the forms that these controls do not take: refused by the form, not as unknown.
      {">> drag CHILD.Text1 10,10\n>> press CHILD.cmdOK\n>> msgbox yes\n", nullptr, false},
      {">> dropdown CHILD.Text1\n>> press CHILD.cmdOK\n>> msgbox yes\n",
       "; 指示を実行できません (1 行): event not applicable to \"子の設定\": dropdown CHILD.Text1", true},
      {">> minimize CHILD\n>> resize CHILD 5000 2500\n>> press CHILD.cmdOK\n>> msgbox yes\n", "[UI] CHILD 5000 x 2500",
       false},
      // The line after a refused one is never run: the form is left unanswered.
      {">> select CHILD.Text1 C:\\LIB\\\n>> press CHILD.cmdOK\n>> msgbox yes\n",
       "; 指示を実行できません (1 行): event not applicable to \"子の設定\": select CHILD.Text1 C:\\LIB\\", true},
  };
  for (const Case& c : cases) {
    std::string script = tvxtest::WriteFile(tvxtest::SandboxDir() + "/verbs.scr", c.script);
    Result r = hostsvc::Spawn(Child(), {"--registry", Registry(), "--script", script});
    EXPECT_EQ(r.out.find("unknown verb"), std::string::npos) << c.script << r.out;
    // The drag row has no text to look for; its zero status and the question are what show that
    // the script went on past the drag.
    if (c.shown) EXPECT_NE(r.out.find(c.shown), std::string::npos) << c.script << r.out;
    EXPECT_EQ(r.status != 0, c.refused) << c.script << r.out;
    // The question comes only from pressing cmdOK, so its absence shows that the press after a
    // refused line was not carried out.
    EXPECT_EQ(r.out.find("設定を保存しますか?") == std::string::npos, c.refused) << c.script << r.out;
  }
}

// At a terminal (tmux) the program reads its events with a line editor.
TEST(StandAloneProgram, RunsInteractivelyAtATerminal) {
  if (system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
  std::string session = "tvxchild" + std::to_string(getpid());
  // A socket of its own gives the test a private tmux server, so the kill-server at the end cannot
  // touch sessions of the user.
  std::string socket = tvxtest::SandboxDir() + "/tmux.sock";
  std::string done = tvxtest::SandboxDir() + "/done.txt";
  std::string tmux = "tmux -S '" + socket + "' ";
  // The backslash keeps the outer shell from expanding $? inside the double quotes; the shell
  // within tmux expands it once the program has ended. The sleep holds the pane open afterwards so
  // that the last screen can still be captured.
  std::string cmd = tmux + "new-session -d -s " + session + " -x 120 -y 30 \"'" + Child() + "' --registry '" +
                    Registry() + "'; echo status=\\$? > '" + done + "'; sleep 30\"";
  ASSERT_EQ(system(cmd.c_str()), 0) << cmd;
  // The session and its program end with the test, whatever it found.
  struct KillServer {
    std::string command;
    // As a destructor it also runs when a failed ASSERT leaves the test early.
    ~KillServer() { system(command.c_str()); }
  } killServer{tmux + "kill-server 2>/dev/null"};
  // With -l tmux types the text literally instead of looking up key names, so Enter has to go in a
  // second call without it. A failed ASSERT in here leaves only the lambda, not the test.
  auto send = [&](const std::string& line) {
    std::string keys = tmux + "send-keys -t " + session + " -l '" + line + "'";
    ASSERT_EQ(system(keys.c_str()), 0);
    ASSERT_EQ(system((tmux + "send-keys -t " + session + " Enter").c_str()), 0);
  };
  // The prompt shows once the program waits for its first event.
  std::string screen;
  auto capture = [&] {
    system((tmux + "capture-pane -p -t " + session + " > '" + tvxtest::SandboxDir() + "/screen.txt'").c_str());
    screen = tvxtest::ReadFile(tvxtest::SandboxDir() + "/screen.txt");
  };
  // Waits up to 200 x 50 ms, about 10 seconds, and stops as soon as the prompt is seen.
  for (int i = 0; i < 200 && screen.find("tvx_form_child>") == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    capture();
  }
  ASSERT_NE(screen.find("tvx_form_child>"), std::string::npos) << screen;
  send(">> set CHILD.Text1 typed");
  send(">> press CHILD.cmdOK");
  send(">> msgbox yes");
  std::string status;
  // The shell writes done.txt only after the program has exited, so a non-empty status also means
  // that the setting has been saved.
  for (int i = 0; i < 200 && status.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    status = tvxtest::ReadFile(done);
  }
  // The screen text still dates from the wait for the prompt and must be taken again to include
  // the message box line.
  capture();
  EXPECT_EQ(status, "status=0\n") << screen;
  EXPECT_NE(screen.find("[UI] message box \"tvx_form_child\": 設定を保存しますか? -> Yes"), std::string::npos) << screen;
  EXPECT_EQ(SavedValue(), L"typed");
}
