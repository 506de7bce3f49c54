// The shared host services through tvxcad: a test module asks for files and calls the shell, the
// script answers.
#include <gtest/gtest.h>

#include <string>

#include "hostsvc_fixture.h"

using hostsvc::Result;

// Checks both ends of each request in a tvxcad run: the "[UI]" line in the transcript and the line
// the module prints about the result it got. Requests without a scripted answer take a default,
// which is Cancel for the file dialog and success for a shell call.
TEST(HostServicesConsole, GetFileDIsAnsweredOrCancelledByTheScript) {
  Result answered = hostsvc::RunScript("TVXHS_GETFILE\n>> file C:\\tpl\\base\n");
  ASSERT_EQ(answered.status, 0) << answered.err << answered.out;
  EXPECT_NE(answered.out.find("[UI] テンプレート図面を保存: C:\\tpl\\base\n"), std::string::npos) << answered.out;
  EXPECT_NE(answered.out.find("file 5100 C:\\tpl\\base.dwt"), std::string::npos) << answered.out;
  // The second command has no answer after it, yet must end like the cancelled one, so both lines
  // are counted twice.
  Result cancelled = hostsvc::RunScript("TVXHS_GETFILE\n>> cancel\nTVXHS_GETFILE\n");
  ASSERT_EQ(cancelled.status, 0) << cancelled.err << cancelled.out;
  EXPECT_EQ(hostsvc::Count(cancelled.out, "[UI] テンプレート図面を保存: Cancel\n"), 2u) << cancelled.out;
  EXPECT_EQ(hostsvc::Count(cancelled.out, "file -5002 none"), 2u) << cancelled.out;
}

TEST(HostServicesConsole, ShellCallsTakeTheDefaultOrTheScriptedResult) {
  // The directive applies to the next shell call and to that one alone: the results come out as
  // ok, failure 2, ok.
  Result r = hostsvc::RunScript("TVXHS_SHELL\n>> shellresult 2\nTVXHS_SHELL\nTVXHS_SHELL\n");
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  EXPECT_EQ(hostsvc::Count(r.out, "[UI] shell open \"wordpad.exe\" \"/p \"C:\\report.txt\"\"\n"), 3u) << r.out;
  size_t first = r.out.find("shell ok");
  size_t failed = r.out.find("wordpad.exe の起動に失敗しました(2) - [wordpad.exe /p \"C:\\report.txt\"]");
  ASSERT_NE(first, std::string::npos) << r.out;
  ASSERT_NE(failed, std::string::npos) << r.out;
  EXPECT_LT(first, failed);
  EXPECT_NE(r.out.find("shell ok", failed), std::string::npos) << r.out;
  // A result directive without a number stops the script with the line named.
  Result bad = hostsvc::RunScript("TVXHS_SHELL\n>> shellresult\nTVXHS_SHELL\n");
  EXPECT_NE(bad.status, 0);
  EXPECT_NE(bad.out.find("shellresult"), std::string::npos) << bad.out;
  // One "ok" belongs to the command before the bad line; the command after it must not have run.
  EXPECT_EQ(hostsvc::Count(bad.out, "shell ok"), 1u) << bad.out;
}
