// End-to-end runs of the console host on scripts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console_fixture.h"

using tvxconsole::Plugin;
using tvxconsole::Registry;
using tvxconsole::Result;
using tvxconsole::Tvxcad;

TEST(Console, ScriptLoadsAPluginRunsItsCommandAndCallsItsLispFunction) {
  std::string script = tvxtest::WriteFile(tvxtest::SandboxDir() + "/t.scr",
                                          "TVXTEST_HELLO\n(tvxtest-add 1 2 3)\n(tvxtest-greet \"world\")\n");
  Result r = Tvxcad({"--no-startup", "--registry", Registry(), "--load", Plugin(), "--script", script});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "\nコマンド: TVXTEST_HELLO"
            "\nHello from TVXTEST_HELLO in Drawing1.dwg"
            "\nコマンド: (tvxtest-add 1 2 3)\n6"
            "\nコマンド: (tvxtest-greet \"world\")\n\"Hello, world\""
            "\nコマンド: \n");
}

TEST(Console, HelpAndBadOptions) {
  Result help = Tvxcad({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--script FILE"), std::string::npos);
  Result bad = Tvxcad({"--frobnicate"});
  EXPECT_NE(bad.status, 0);
  EXPECT_NE(bad.err.find("unknown option --frobnicate"), std::string::npos);
  Result noValue = Tvxcad({"--script"});
  EXPECT_NE(noValue.status, 0);
  EXPECT_NE(noValue.err.find("needs a value"), std::string::npos);
}

TEST(Console, MissingFilesAndModulesFailClearly) {
  Result noScript = Tvxcad({"--no-startup", "--registry", Registry(), "--script", "/no/such.scr"});
  EXPECT_NE(noScript.status, 0);
  EXPECT_NE(noScript.err.find("script file not found: /no/such.scr"), std::string::npos);
  Result noDrawing = Tvxcad({"--no-startup", "--registry", Registry(), "/no/such.dxf"});
  EXPECT_NE(noDrawing.status, 0);
  EXPECT_NE(noDrawing.err.find("drawing not found"), std::string::npos);
  std::string script = tvxtest::WriteFile(tvxtest::SandboxDir() + "/empty.scr", "");
  Result noModule =
      Tvxcad({"--no-startup", "--registry", Registry(), "--load", "NoSuchModule", "--script", script});
  EXPECT_NE(noModule.status, 0);
  EXPECT_NE(noModule.err.find("cannot load module NoSuchModule"), std::string::npos);
}

TEST(Console, UnknownCommandStopsTheScriptAndNothingIsSaved) {
  std::string target = tvxtest::WriteFile(tvxtest::SandboxDir() + "/keep.dxf", "previous contents");
  std::string script =
      tvxtest::WriteFile(tvxtest::SandboxDir() + "/bad.scr", "NOSUCHCOMMAND\nTVXTEST_HELLO\n");
  Result r = Tvxcad(
      {"--no-startup", "--registry", Registry(), "--load", Plugin(), "--script", script, "--save", target});
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("bad.scr:1"), std::string::npos) << r.err;
  EXPECT_EQ(r.out.find("Hello from"), std::string::npos);  // the script stopped there
  EXPECT_EQ(tvxtest::ReadFile(target), "previous contents");
}

TEST(Console, SavesTheDrawingAsDxf) {
  std::string script = tvxtest::WriteFile(tvxtest::SandboxDir() + "/s.scr", "DIMSCALE 2\n");
  std::string target = tvxtest::SandboxDir() + "/out/saved.dxf";
  Result r = Tvxcad({"--no-startup", "--registry", Registry(), "--script", script, "--save", target});
  EXPECT_EQ(r.status, 0) << r.err;
  std::string dxf = tvxtest::ReadFile(target);
  EXPECT_NE(dxf.find("EOF"), std::string::npos);
  Result bad = Tvxcad({"--no-startup", "--registry", Registry(), "--script", script, "--save", "x.txt"});
  EXPECT_NE(bad.status, 0);
}

// The README's main job: the demo script through the whole start-up, checked with our reader and
// with an independent one.
TEST(Console, UnterminatedExpressionFailsTheScriptAndNothingIsSaved) {
  std::string target = tvxtest::WriteFile(tvxtest::SandboxDir() + "/keep2.dxf", "previous contents");
  std::string script = tvxtest::WriteFile(tvxtest::SandboxDir() + "/open.scr",
                                          "DIMSCALE 2\n(setq a \"never closed)\nDIMSCALE 3\n");
  Result r = Tvxcad({"--no-startup", "--registry", Registry(), "--script", script, "--save", target});
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("open.scr:2: malformed string on input"), std::string::npos) << r.err;
  EXPECT_EQ(tvxtest::ReadFile(target), "previous contents");
}

// The product's LISP file comes from the install folder, also for the first drawing of a run; a
// file of its name beside a drawing from elsewhere never runs.
TEST(Console, TheLispFileBesideADrawingIsNotTheProducts) {
  std::string dir = tvxtest::SandboxDir() + "/untrusted";
  std::string drawing = dir + "/from-elsewhere.dxf";
  std::string make = tvxtest::WriteFile(tvxtest::SandboxDir() + "/make.scr", "DIMSCALE 2\n");
  ASSERT_EQ(Tvxcad({"--no-startup", "--registry", Registry(), "--script", make, "--save", drawing}).status, 0);
  tvxtest::WriteFile(dir + "/TvxFuncs.lsp", "(princ \"PLANTED FILE RAN\")\n");
  std::string script = tvxtest::WriteFile(tvxtest::SandboxDir() + "/look.scr", "(princ \"done\")\n");
  Result r = Tvxcad({"--registry", Registry(), "--script", script, drawing});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out.find("PLANTED FILE RAN"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("TvxFuncs.lsp\")"), std::string::npos) << r.out;  // the product's own, by path
  EXPECT_EQ(r.out.find("LOAD failed"), std::string::npos) << r.out;
}

// The host's image modules are native code: taken from the install folder only, never from the
// search path that begins with the drawing's folder.
TEST(Console, ImageModulesBesideADrawingAreNotLoaded) {
  std::string dir = tvxtest::SandboxDir() + "/planted";
  std::string drawing = dir + "/from-elsewhere.dxf";
  std::string make = tvxtest::WriteFile(tvxtest::SandboxDir() + "/make-planted.scr", "DIMSCALE 2\n");
  ASSERT_EQ(Tvxcad({"--no-startup", "--registry", Registry(), "--script", make, "--save", drawing}).status, 0);
  const std::string planted = tvxtest::ReadFile(PluginDir() + "/console_planted/planted.so");
  ASSERT_FALSE(planted.empty());
  for (const char* name : {"AcadBtn.dll", "AcadRes.dll", "AcadM.dll", "AcadMPP.dll"})
    tvxtest::WriteFile(dir + "/" + name, planted);
  std::string script = tvxtest::WriteFile(tvxtest::SandboxDir() + "/look-planted.scr", "(princ \"done\")\n");
  Result r = Tvxcad({"--registry", Registry(), "--script", script, drawing});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out.find("PLANTED MODULE RAN"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("done"), std::string::npos) << r.out;
}

// Quitting closes the drawings before the modules are told to quit, so the settings hub saves the
// common settings of a run that does not end with CLOSE; the next run reads them back.
TEST(Console, CommonSettingsOutliveARunWithoutClose) {
  std::string registry = tvxtest::SandboxDir() + "/quit-registry.db";
  std::string set = tvxtest::WriteFile(tvxtest::SandboxDir() + "/set.scr", "(tvx_setcfgCmn \"TvxScSym\" \"-\")\n");
  Result first = Tvxcad({"--registry", registry, "--script", set});
  ASSERT_EQ(first.status, 0) << first.out << first.err;
  std::string get = tvxtest::WriteFile(tvxtest::SandboxDir() + "/get.scr", "(tvx_getcfgCmn \"TvxScSym\")\n");
  Result second = Tvxcad({"--registry", registry, "--script", get});
  ASSERT_EQ(second.status, 0) << second.out << second.err;
  EXPECT_NE(second.out.find("(tvx_getcfgCmn \"TvxScSym\")\n\"-\""), std::string::npos) << second.out;
}

// The command line's coordinate panel scales a typed distance by the current scale, read with the
// user's separator: "1-2" with separator "-" halves it.
TEST(Console, CoordinatePanelScalesWithTheUserSeparator) {
  std::string script = tvxtest::WriteFile(tvxtest::SandboxDir() + "/coord.scr",
                                          "(tvx_setcfgCmn \"TvxScSym\" \"-\")\n"
                                          "(tvx_setcfgLoc \"TvxCurSc\" \"1-2\")\n"
                                          // The GUI hides its bar for a host command typed at
                                          // the prompt: a LISP expression runs it with the panel.
                                          "(progn (ArxCmd_LoadDlg \"COORD\") (command \"CIRCLE\" \"0,0\"))\n"
                                          ">> target TVXCAD\n"
                                          ">> set 4103 10\n"
                                          ">> key press enter\n"
                                          "LIST\nL\n\n");
  Result r = Tvxcad({"--registry", tvxtest::SandboxDir() + "/coord-registry.db", "--script", script});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("半径 5.0000"), std::string::npos) << r.out;
}
