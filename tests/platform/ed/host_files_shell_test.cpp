// The host's file dialog, the configuration folder and the shell, driven from the event stream.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ed/ed.h"
#include "ed/filenav.h"
#include "test_support.h"
#include "win/win.h"
#include "win/outside.h"
#include "ed/getfiled.h"

namespace {

class HostFilesShell : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_events_clear();
    tvx_transcript_clear();
    tvx_shell_clear_records();
    tvx_help_clear_records();
  }
  void TearDown() override { tvx_events_clear(); }
  static bool Shows(const std::wstring& line) { return tvx_transcript().find(line) != std::wstring::npos; }
};

TEST_F(HostFilesShell, GetFileDIsAnsweredOrCancelledFromTheStream) {
  struct Case {
    const wchar_t* stream;
    const wchar_t* ext;
    int status;
    const wchar_t* path;  // the answer, or null
    const wchar_t* line;
  };
  const Case cases[] = {
      {L">> file C:\\tpl\\base\n", L"dwt", RTNORM, L"C:\\tpl\\base.dwt", L"[UI] 保存: C:\\tpl\\base\n"},
      {L">> file \"C:\\my docs\\a.pdf\"\n", L"pdf", RTNORM, L"C:\\my docs\\a.pdf", L"[UI] 保存: C:\\my docs\\a.pdf\n"},
      {L">> cancel\n", L"dwt", RTCAN, nullptr, L"[UI] 保存: Cancel\n"},
      {L"", L"dwt", RTCAN, nullptr, L"[UI] 保存: Cancel\n"},
  };
  for (const Case& c : cases) {
    SetUp();
    tvx_events_push(c.stream);
    resbuf rb{};
    rb.restype = RTSHORT;
    EXPECT_EQ(acedGetFileD(L"保存", L"base", c.ext, 3, &rb), c.status) << c.stream;
    if (c.path) {
      ASSERT_EQ(rb.restype, RTSTR);
      EXPECT_STREQ(rb.resval.rstring, c.path);
      acutDelString(rb.resval.rstring);
    } else {
      EXPECT_EQ(rb.restype, RTNONE);
    }
    EXPECT_TRUE(Shows(c.line)) << tvx_transcript();
  }
  EXPECT_EQ(acedGetFileD(L"x", L"", L"", 0, nullptr), RTERROR);
}

// A folder given as the answer opens that folder, as typing it into the name field does; the next
// answer names the file, a bare name in that folder. Nothing more cancels.
TEST_F(HostFilesShell, AFolderAnswerOpensTheFolderAndTheNextAnswerNamesTheFile) {
  std::filesystem::create_directories(tvxtest::SandboxDir() + "/tpl");
  const std::wstring w = tvx_to_windows(tvxtest::SandboxDir() + "/tpl");
  struct Case {
    std::wstring stream;
    int status;
    std::wstring path;
    std::wstring line;
  };
  const Case cases[] = {
      {L">> file " + w + L"\n>> file base\n", RTNORM, w + L"\\base.dwt", L"[UI] 保存: " + w + L"\\base\n"},
      {L">> file " + w + L"\\\n>> file C:\\x\\a.dwt\n", RTNORM, L"C:\\x\\a.dwt", L"[UI] 保存: C:\\x\\a.dwt\n"},
      {L">> file " + w + L"\n", RTCAN, L"", L"[UI] 保存: Cancel\n"},
      {L">> file " + w + L"\n>> cancel\n", RTCAN, L"", L"[UI] 保存: Cancel\n"},
  };
  for (const Case& c : cases) {
    SetUp();
    tvx_events_push(c.stream);
    resbuf rb{};
    EXPECT_EQ(acedGetFileD(L"保存", L"base", L"dwt", 1, &rb), c.status) << tvx_to_utf8(c.stream);
    if (c.status == RTNORM) {
      ASSERT_EQ(rb.restype, RTSTR);
      EXPECT_EQ(std::wstring(rb.resval.rstring), c.path);
      acutDelString(rb.resval.rstring);
    }
    EXPECT_TRUE(Shows(L"[UI] 保存: folder " + w)) << tvx_to_utf8(tvx_transcript());
    EXPECT_TRUE(Shows(c.line)) << tvx_to_utf8(tvx_transcript());
  }
}

TEST_F(HostFilesShell, AnotherEventIsLeftForItsOwnConsumer) {
  tvx_events_push(L">> msgbox yes\n");
  resbuf rb{};
  EXPECT_EQ(acedGetFileD(L"開く", L"", L"pdf", 0, &rb), RTCAN);
  TvxDirective d;
  ASSERT_TRUE(tvx_events_peek_directive(&d));
  EXPECT_EQ(d.verb, L"msgbox");
}

TEST_F(HostFilesShell, ShellCallsShowInTheTranscriptWithTheScriptedResult) {
  std::string file = tvxtest::WriteFile(tvxtest::SandboxDir() + "/Help.chm", "x");
  std::wstring wfile = tvx_utf8_to_wide(file);
  // Default success, then one failing call from the stream, then the default again.
  EXPECT_GT(reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", L"wordpad.exe", L"/p \"a.txt\"", nullptr, 1)),
            32);
  tvx_events_push(L">> shellresult 2\n");
  TvxDirective d;
  ASSERT_TRUE(tvx_events_peek_directive(&d));
  tvx_events_pop_directive();
  ASSERT_EQ(tvx_events_dispatch(d), RTNORM);
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.lpFile = wfile.c_str();
  EXPECT_FALSE(ShellExecuteExW(&info));
  EXPECT_EQ(reinterpret_cast<INT_PTR>(info.hInstApp), 2);
  EXPECT_TRUE(ShellExecuteExW(&info));
  EXPECT_EQ(reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, nullptr, L"explorer.exe", L"/e,C:\\data", nullptr, 1)),
            42);
  EXPECT_TRUE(Shows(L"[UI] shell open \"wordpad.exe\" \"/p \"a.txt\"\"\n"));
  EXPECT_TRUE(Shows(L"[UI] shell open \"" + wfile + L"\" \"\"\n"));
  EXPECT_TRUE(Shows(L"[UI] shell open \"explorer.exe\" \"/e,C:\\data\"\n"));
  EXPECT_EQ(tvx_shell_records().size(), 4u);
}

TEST_F(HostFilesShell, ShellResultWithoutANumberIsABadDirective) {
  for (const wchar_t* line : {L">> shellresult\n", L">> shellresult many\n", L">> shellresult 1 2\n"}) {
    tvx_events_clear();
    tvx_events_push(line);
    TvxDirective d;
    ASSERT_TRUE(tvx_events_peek_directive(&d));
    tvx_events_pop_directive();
    EXPECT_EQ(tvx_events_dispatch(d), RTERROR) << line;
  }
  EXPECT_GT(reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", L"x.txt", nullptr, nullptr, 1)), 32);
}

TEST_F(HostFilesShell, HelpRequestsShowFileAndTopic) {
  HH_POPUP popup{};
  popup.cbStruct = sizeof popup;
  popup.pszText = L"";
  EXPECT_NE(HtmlHelpW(nullptr, L"ms-its:C:\\acad\\acad_acr.chm::/ACR.s.004.htm", HH_DISPLAY_TOPIC, 0), nullptr);
  EXPECT_NE(HtmlHelpW(nullptr, L"C:\\x\\TvxHelp.chm", HH_DISPLAY_TOPIC,
                      reinterpret_cast<DWORD_PTR>(L"intro.htm")),
            nullptr);
  EXPECT_NE(HtmlHelpW(nullptr, nullptr, HH_DISPLAY_TEXT_POPUP, reinterpret_cast<DWORD_PTR>(&popup)), nullptr);
  EXPECT_TRUE(Shows(L"[UI] help \"C:\\acad\\acad_acr.chm\" \"ACR.s.004.htm\"\n"));
  EXPECT_TRUE(Shows(L"[UI] help \"C:\\x\\TvxHelp.chm\" \"intro.htm\"\n"));
  EXPECT_TRUE(Shows(L"[UI] help \"\" \"\"\n"));
  EXPECT_EQ(tvx_help_records().size(), 3u);
}

// The configuration folder ships as "CFG"; whatever case a module writes, one folder is used.
TEST_F(HostFilesShell, TheConfigurationFolderIsFoundAndNeverDoubledWhateverTheCase) {
  namespace fs = std::filesystem;
  std::string root = tvxtest::SandboxDir() + "/inst";
  fs::remove_all(root);
  tvxtest::WriteFile(root + "/CFG/TOLERANCE.DAT", "fit\r\n");
  std::wstring win = tvx_to_windows(root);
  for (const wchar_t* spelt : {L"\\Cfg\\", L"\\cfg\\", L"\\CFG\\"}) {
    std::wstring dir = win + spelt;
    EXPECT_NE(GetFileAttributesW((dir + L"tolerance.dat").c_str()), INVALID_FILE_ATTRIBUTES) << dir;
    EXPECT_FALSE(CreateDirectoryW(dir.c_str(), nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  }
  FILE* f = _wfopen((win + L"\\cfg\\new.txt").c_str(), L"w");
  ASSERT_NE(f, nullptr);
  fputs("x", f);
  fclose(f);
  EXPECT_TRUE(CreateDirectoryW((win + L"\\Cfg\\sub").c_str(), nullptr));
  HANDLE h = CreateFileW((win + L"\\cFg\\sub\\b.dat").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(root)) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"CFG"});
  EXPECT_TRUE(fs::exists(root + "/CFG/new.txt"));
  EXPECT_TRUE(fs::exists(root + "/CFG/sub/b.dat"));
}

}  // namespace
