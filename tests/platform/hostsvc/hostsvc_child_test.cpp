// Outside programs through tvxcad: a test module starts a mapped child program built on the
// platform; the same script answers the child's form and message box, the child's lines appear in
// tvxcad's transcript in order, and the module reads back what the child saved.
#include <gtest/gtest.h>

#include <string>

#include "hostsvc_fixture.h"

using hostsvc::Result;

namespace {
// Each test hands one script to a tvxcad run that has the test module loaded, then searches the
// captured output for fixed lines. Lines beginning with ">>" answer forms and message boxes, and
// the other lines are commands of the module. What the child's form held comes back as the
// module's "child exit N value" line, so one search checks both the exit code and the saved text.
// ChildMap supplies the value for --program that maps the name TvxChild to the built
// tvx_form_child.
std::string ChildMap() {
  return "TvxChild=" + hostsvc::TestBin() + "/tvx_form_child";
}
}  // namespace

TEST(HostServicesChild, TheScriptAnswersTheChildsFormAndTheModuleReadsItsValue) {
  // Both commands run the same script and must satisfy the same checks, so they have to stay
  // interchangeable in what the user sees.
  for (const char* command : {"TVXHS_CHILD", "TVXHS_CHILDPOLL"}) {
    Result r = hostsvc::RunScript(std::string(command) +
                                      "\n>> set CHILD.Text1 \"寸法 A\"\n>> press CHILD.cmdOK\n>> msgbox yes\nTVXHS_SHELL\n",
                                  {"--program", ChildMap()});
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    size_t box = r.out.find("[UI] message box \"");
    size_t value = r.out.find("child exit 0 value \"寸法 A\"");
    size_t shell = r.out.find("shell ok");
    // find returns npos, the largest size_t, when a text is missing. Without these two asserts a
    // missing value line would still satisfy box < value.
    ASSERT_NE(box, std::string::npos) << r.out;
    ASSERT_NE(value, std::string::npos) << r.out;
    EXPECT_NE(r.out.find("設定を保存しますか? -> Yes\n"), std::string::npos) << r.out;
    EXPECT_LT(box, value);
    EXPECT_LT(value, shell);  // the line after the child's events is tvxcad's again
  }
}

TEST(HostServicesChild, AFormLeftUnansweredAtTheEndOfTheScriptClosesAsCancelled) {
  // The text is set but cmdOK is not pressed, so the form is still open when the script runs out.
  // inspect shows "half" in the box, yet the module reads CANCEL with exit code 3 and not the
  // half-entered text.
  Result r = hostsvc::RunScript("TVXHS_CHILD\n>> set CHILD.Text1 half\n>> inspect CHILD\n", {"--program", ChildMap()});
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  EXPECT_NE(r.out.find("[UI] form CHILD \"子の設定\"\n[UI]   CHILD.Text1 text \"half\" enabled visible\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("[UI] form \"子の設定\" not answered: Close\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("child exit 3 value \"CANCEL\""), std::string::npos) << r.out;
}

TEST(HostServicesChild, AChildsFrameworkDialogIsAnsweredTheSameWay) {
  Result r = hostsvc::RunScript("TVXHS_CHILDDIALOG\n>> set 1001 dlg\n>> press OK\n>> msgbox yes\n",
                                {"--program", ChildMap()});
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  EXPECT_NE(r.out.find("child exit 0 value \"dlg\""), std::string::npos) << r.out;
  Result open = hostsvc::RunScript("TVXHS_CHILDDIALOG\n", {"--program", ChildMap()});
  EXPECT_NE(open.out.find("[UI] dialog \"子の設定\" not answered: Cancel\n"), std::string::npos) << open.out;
}

TEST(HostServicesChild, AGrandchildTakesTheStreamBeforeItsParent) {
  // The first three events answer the inner form and the next three the outer one. If the parent
  // read the stream first, the value read back at the end would not be "outer".
  Result r = hostsvc::RunScript(
      "TVXHS_CHILDNESTED\n>> set CHILD.Text1 inner\n>> press CHILD.cmdOK\n>> msgbox yes\n>> set CHILD.Text1 outer\n"
      ">> press CHILD.cmdOK\n"
      ">> msgbox yes\n",
      {"--program", ChildMap()});
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  EXPECT_EQ(hostsvc::Count(r.out, "設定を保存しますか? -> Yes\n"), 2u) << r.out;
  EXPECT_NE(r.out.find("child exit 0 value \"outer\""), std::string::npos) << r.out;
}

TEST(HostServicesChild, ProgramsThatAreNeitherMappedNorFoundFailAsNotFound) {
  // Without a mapping the start fails with code 2. The module reports it and the run itself still
  // ends with status 0.
  Result r = hostsvc::RunScript("TVXHS_CHILD\n");
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  EXPECT_NE(r.out.find("child not started (2)"), std::string::npos) << r.out;
}

TEST(HostServicesChild, BadProgramOptionsStopBeforeAnythingRuns) {
  // A file with known content stands at the --save path. It must still read "old" afterwards,
  // which shows that a refused option does not lead to a save.
  std::string saved = tvxtest::SandboxDir() + "/kept.dxf";
  tvxtest::WriteFile(saved, "old");
  // The three cases are an option without "=", one with an empty name, and one whose target does
  // not exist.
  for (const std::string& bad : {std::string("TvxChild"), std::string("=x"), "TvxChild=" + tvxtest::SandboxDir() + "/none"}) {
    Result r = hostsvc::RunScript("TVXHS_SHELL\n", {"--program", bad, "--save", saved});
    EXPECT_NE(r.status, 0) << bad;
    EXPECT_NE(r.err.find("--program"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("shell ok"), std::string::npos) << r.out;
  }
  EXPECT_EQ(tvxtest::ReadFile(saved), "old");
}

TEST(HostServicesChild, AnUnknownDirectiveForTheChildEndsItsEventsWithAMessage) {
  // The child refuses the line and its form closes; the lines after it are tvxcad's again, where
  // no form is open to press: the script stops.
  Result r = hostsvc::RunScript("TVXHS_CHILD\n>> frobnicate 1001\n>> press CHILD.cmdOK\n", {"--program", ChildMap()});
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.out.find("; 指示を実行できません: unknown verb: >> frobnicate 1001\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("child exit 3 value \"CANCEL\""), std::string::npos) << r.out;
}

TEST(HostServicesChild, AnEventTheChildsFormRefusesStopsTheChildAndLeavesTheNextLineToTvxcad) {
  Result r = hostsvc::RunScript("TVXHS_CHILD\n>> select CHILD.Text1 C:\\LIB\\\nTVXHS_SHELL\n", {"--program", ChildMap()});
  // Unlike the unknown verb above, which is followed by a press with no form open, the next line
  // here is a command tvxcad can run, so the status is 0.
  EXPECT_EQ(r.status, 0) << r.err << r.out;
  EXPECT_NE(r.out.find("; 指示を実行できません: event not applicable to \"子の設定\": select CHILD.Text1 C:\\LIB\\\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("child exit 3 value \"CANCEL\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("shell ok"), std::string::npos) << r.out;  // TVXHS_SHELL was tvxcad's line
  EXPECT_EQ(r.out.find("指示ではありません"), std::string::npos) << r.out;
}
