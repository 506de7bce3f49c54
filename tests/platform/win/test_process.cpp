// Processes (real children, never a shell) and the recorded shell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"
#include "win/win.h"
#include "win_test_util.h"

namespace {

// The program table and the process records outlive a single test. Clearing both first keeps the
// count of records exact, and clearing the programs afterwards keeps a mapping or a runner from
// reaching later tests.
class ProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_clear_programs();
    tvx_clear_process_records();
    // The entry is a bare file name. The tests start it by a full path in upper case and by the
    // name alone, and both have to lead to the same host program.
    tvx_set_program_map(L"Varnex.exe", wintest::TestBin() + "/tvx_win_child");
  }
  void TearDown() override { tvx_clear_programs(); }
};

TEST_F(ProcessTest, RunsAMappedProgramWithTheHostCommandLine) {
  // The child is a plain program: it gets a POSIX path to write to.
  std::wstring out = tvx_utf8_to_wide(tvxtest::SandboxDir() + "/child.txt");
  // The child takes the output path and its exit code first and writes the remaining arguments to
  // the file, one on each line. The text is held in a std::wstring because CreateProcessW wants a
  // command line it may write to.
  std::wstring cmd =
      L"\"C:\\Program Files\\Tolvex\\VARNEX.EXE\" \"" + out + L"\" 7 \"two words\" a\\\"q plain";
  STARTUPINFOW si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  ASSERT_TRUE(CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, L"C:\\", &si, &pi))
      << GetLastError();
  EXPECT_EQ(WaitForInputIdle(pi.hProcess, 20000), 0u);
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
  EXPECT_EQ(code, 7u);
  // The caller owns both the process and the thread handle and has to close each.
  EXPECT_TRUE(CloseHandle(pi.hProcess));
  EXPECT_TRUE(CloseHandle(pi.hThread));
  // The child gets the arguments split as the host's run time splits them, and its folder.
  EXPECT_EQ(tvxtest::ReadFile(tvxtest::SandboxDir() + "/child.txt"),
            "two words\na\"q\nplain\ncwd=" + tvxtest::SandboxDir() + "\n");
  ASSERT_EQ(tvx_process_records().size(), 1u);
  EXPECT_TRUE(tvx_process_records()[0].started);
}

TEST_F(ProcessTest, ExitCodeIsStillActiveUntilTheChildEnds) {
  // The child sleeps long enough to be still running during the checks below, and is then ended
  // early.
  std::wstring cmd = L"Varnex.exe sleep 3";
  PROCESS_INFORMATION pi = {};
  STARTUPINFOW si = {};
  ASSERT_TRUE(CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
  EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
  // A timeout of zero just asks for the state and returns at once.
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, 0), WAIT_TIMEOUT);
  ASSERT_TRUE(TerminateProcess(pi.hProcess, 9));
  // There is no wait after the termination, so the code passed to it has to be readable as soon as
  // TerminateProcess returns.
  ASSERT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
  EXPECT_EQ(code, 9u);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
}

TEST_F(ProcessTest, StandardHandlesNameTheChildsFiles) {
  // A program that writes to both standard files: /bin/sh runs its -c text.
  tvx_set_program_map(L"lister", "/bin/sh");
  std::wstring outPath = tvx_to_windows(tvxtest::SandboxDir() + "/out.csv");
  std::wstring errPath = tvx_to_windows(tvxtest::SandboxDir() + "/err.txt");
  struct Case {
    bool both;  // output and error redirected, else the output alone and a null error handle
    const char* out;
  };
  for (const Case& c : {Case{true, "rows\n"}, Case{false, "rows\n"}}) {
    SCOPED_TRACE(c.both);
    // An error file left by the first pass would make the existence check below fail in the
    // second, which expects none.
    DeleteFileW(errPath.c_str());
    HANDLE out = CreateFileW(outPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    HANDLE err = c.both ? CreateFileW(errPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                      nullptr)
                        : nullptr;
    ASSERT_NE(out, INVALID_HANDLE_VALUE);
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    // The handles in the structure count only with this flag set.
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = out;
    si.hStdError = err;
    PROCESS_INFORMATION pi = {};
    std::wstring cmd = L"lister -c \"echo rows; echo oops >&2\"";
    ASSERT_TRUE(CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi));
    // The output is complete only when the child has ended, so the wait has to come before the
    // files are read.
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, INFINITE), WAIT_OBJECT_0);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    CloseHandle(out);
    if (err) CloseHandle(err);
    // Both passes expect the same output: with a null error handle "oops" must not end up among
    // the rows.
    EXPECT_EQ(tvxtest::ReadFile(tvxtest::SandboxDir() + "/out.csv"), c.out);
    EXPECT_EQ(GetFileAttributesW(errPath.c_str()) != INVALID_FILE_ATTRIBUTES, c.both);
    if (c.both) EXPECT_EQ(tvxtest::ReadFile(tvxtest::SandboxDir() + "/err.txt"), "oops\n");
  }
}

TEST_F(ProcessTest, InProcessRunnersStandInForPrograms) {
  std::vector<std::wstring> seen;
  // The runner writes to a local of this test through a reference, so it must not be started once
  // the test body has returned. It is registered in lower case and found as KestrunSel.exe.
  tvx_set_program_runner(L"kestrunsel.exe",
                         [&](const std::wstring& program, const std::vector<std::wstring>& args) {
                           seen = args;
                           return 3;
                         });
  std::wstring cmd = L"\"C:\\Tools\\KestrunSel.exe\" /mode 1";
  PROCESS_INFORMATION pi = {};
  STARTUPINFOW si = {};
  ASSERT_TRUE(CreateProcessW(L"C:\\Tools\\KestrunSel.exe", cmd.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             nullptr, &si, &pi));
  DWORD code = 0;
  // The code is read without a wait, so the runner has to be finished by the time CreateProcessW
  // returns.
  GetExitCodeProcess(pi.hProcess, &code);
  EXPECT_EQ(code, 3u);
  // The runner gets the arguments without the program name in front.
  EXPECT_EQ(seen, (std::vector<std::wstring>{L"/mode", L"1"}));
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
}

TEST_F(ProcessTest, MissingProgramsFailQuietly) {
  struct Case {
    const wchar_t* app;
    std::wstring cmd;
  };
  // The rows are a name that is not mapped, an explicit path that does not exist, and nothing to
  // start at all.
  Case cases[] = {{nullptr, L"autoedt.exe x"}, {L"C:\\none\\prog.exe", L"prog"}, {nullptr, L""}};
  for (auto& c : cases) {
    PROCESS_INFORMATION pi = {};
    STARTUPINFOW si = {};
    EXPECT_FALSE(CreateProcessW(c.app, c.cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        << c.cmd;
    EXPECT_EQ(pi.hProcess, nullptr);
  }
  // This looks at the error of the last row, where both the application and the command line are
  // empty.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(WaitForSingleObject(reinterpret_cast<HANDLE>(0x12345), 0), WAIT_FAILED);
}

TEST(CommandLine, SplitsAsTheHostRunTimeDoes) {
  struct Case {
    const wchar_t* line;
    std::vector<std::wstring> args;
  };
  // In the second row two backslashes before a quote give one backslash, and the quote then opens
  // a quoted part. In the third the backslashes are literal because no quote follows them, and a
  // doubled quote inside quotes gives one quote character.
  const Case cases[] = {
      {L"\"C:\\a b\\x.exe\" \"%s\" plain", {L"C:\\a b\\x.exe", L"%s", L"plain"}},
      {L"x.exe a\\\\\"b c\"", {L"x.exe", L"a\\b c"}},
      {L"x.exe C:\\dir\\ \"q\"\"q\"", {L"x.exe", L"C:\\dir\\", L"q\"q"}},
      {L"  x.exe   ", {L"x.exe"}},
  };
  for (const auto& c : cases) EXPECT_EQ(tvx_split_command_line(c.line), c.args) << c.line;
}

TEST(Shell, CallsAreRecordedWithAScriptableResult) {
  tvx_shell_clear_records();
  HINSTANCE r = ShellExecuteW(nullptr, L"open", L"wordpad.exe", L"/p \"C:\\a.txt\"", nullptr, SW_SHOWNORMAL);
  // ShellExecuteW reports success by a value above 32; smaller values are error codes.
  EXPECT_GT(reinterpret_cast<INT_PTR>(r), 32);
  tvx_shell_set_result(SE_ERR_FNF);
  SHELLEXECUTEINFOW info = {};
  info.cbSize = sizeof info;
  // This flag asks for a process handle, which the caller then has to close.
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.lpVerb = L"open";
  // The file has to exist, since a missing one is refused before the scripted result counts.
  std::string help = tvxtest::WriteFile(tvxtest::SandboxDir() + "/TvxHelp.chm", "help");
  // Each byte becomes one wide character, which is right for a path in plain ASCII.
  std::wstring helpPath(help.begin(), help.end());
  info.lpFile = helpPath.c_str();
  EXPECT_FALSE(ShellExecuteExW(&info));
  EXPECT_EQ(reinterpret_cast<INT_PTR>(info.hInstApp), SE_ERR_FNF);
  EXPECT_EQ(info.hProcess, nullptr);
  tvx_shell_set_result(42);
  EXPECT_TRUE(ShellExecuteExW(&info));
  ASSERT_NE(info.hProcess, nullptr);
  EXPECT_EQ(WaitForSingleObject(info.hProcess, INFINITE), WAIT_OBJECT_0);
  CloseHandle(info.hProcess);
  auto rec = tvx_shell_records();
  // The refused call is recorded too, so the successful one is the third entry, at index 2.
  ASSERT_EQ(rec.size(), 3u);
  EXPECT_EQ(rec[0].file, L"wordpad.exe");
  EXPECT_EQ(rec[0].parameters, L"/p \"C:\\a.txt\"");
  EXPECT_EQ(rec[2].file, helpPath);
  // An empty name or a missing file is not found whatever the scripted result.
  for (const wchar_t* missing : {L"", L"C:\\Tolvex\\NoSuch.chm"}) {
    info.lpFile = missing;
    // The earlier handle is closed, so the field is cleared before the structure is used again.
    info.hProcess = nullptr;
    EXPECT_FALSE(ShellExecuteExW(&info)) << missing;
    EXPECT_EQ(reinterpret_cast<INT_PTR>(info.hInstApp), SE_ERR_FNF);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  }
  // A web address is not looked up as a file, so the scripted result of 42 applies again.
  info.lpFile = L"https://example.invalid/help";
  EXPECT_TRUE(ShellExecuteExW(&info));
  if (info.hProcess) CloseHandle(info.hProcess);
}

}  // namespace

namespace {

// The parameter is the event to wait for, and the returned value becomes the exit code of the
// thread.
DWORD Worker(LPVOID param) {
  HANDLE go = static_cast<HANDLE>(param);
  WaitForSingleObject(go, INFINITE);
  return 17;
}

TEST(Threads, ThreadsAndEventsWaitForEachOther) {
  // The event starts unset and holds the worker back, so the "still active" checks do not depend
  // on timing.
  HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE t = CreateThread(nullptr, 0, Worker, go, 0, nullptr);
  ASSERT_NE(t, nullptr);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeThread(t, &code));
  EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
  EXPECT_EQ(WaitForSingleObject(t, 0), WAIT_TIMEOUT);
  ASSERT_TRUE(SetEvent(go));
  EXPECT_EQ(WaitForSingleObject(t, INFINITE), WAIT_OBJECT_0);
  ASSERT_TRUE(GetExitCodeThread(t, &code));
  EXPECT_EQ(code, 17u);
  EXPECT_EQ(WaitForSingleObject(go, 0), WAIT_OBJECT_0);  // a manual-reset event stays set
  CloseHandle(t);
  CloseHandle(go);

  // This event starts set and resets itself: the first wait takes the signal and the second finds
  // none.
  HANDLE once = CreateEventW(nullptr, FALSE, TRUE, nullptr);
  EXPECT_EQ(WaitForSingleObject(once, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(once, 0), WAIT_TIMEOUT);  // an auto-reset event is consumed
  CloseHandle(once);
}

}  // namespace
