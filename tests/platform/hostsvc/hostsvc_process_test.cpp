// Outside programs in-process: the program map and its defaults, what a child inherits, and real
// waits that a posted message ends.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "hostsvc_fixture.h"
#include "mfc/mfc.h"
#include "win/win.h"
#include "win/outside.h"
#include "mfc/msgwait.h"

namespace {

class Programs : public ::testing::Test {
 protected:
  void SetUp() override { tvx_clear_programs(); }
  void TearDown() override { tvx_clear_programs(); }
  static PROCESS_INFORMATION Start(const std::wstring& commandLine) {
    std::wstring cmd = commandLine;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    EXPECT_TRUE(CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        << GetLastError();
    return pi;
  }
};

TEST_F(Programs, TheBuiltProgramsAreMappedWhenPresentAndAnOptionOverridesThem) {
  std::string dir = tvx_install_dir();
  std::string varnex = dir + "/Varnex";
  // The test's install folder links to the built programs: the stand-in must replace the link,
  // never write through it into the real program, and the link comes back at the end.
  std::error_code ec;
  const std::filesystem::path linked = std::filesystem::read_symlink(varnex, ec);
  std::filesystem::remove(varnex, ec);
  struct RestoreLink {
    std::string link;
    std::filesystem::path target;
    ~RestoreLink() {
      std::error_code e;
      std::filesystem::remove(link, e);
      if (!target.empty()) std::filesystem::create_symlink(target, link, e);
    }
  } restore{varnex, linked};
  tvxtest::WriteFile(varnex, "#!/bin/false\n");
  chmod(varnex.c_str(), 0755);
  // KestrunSav is built as "KestrunSav.exe"; a program missing from the folder stays unmapped.
  std::string kestrun = dir + "/KestrunSav.exe";
  bool built = std::filesystem::exists(kestrun);
  tvx_map_built_programs();
  EXPECT_EQ(tvx_program_map_lookup(L"C:\\Tolvex\\VARNEX.EXE"), varnex);
  EXPECT_EQ(tvx_program_map_lookup(L"kestrunsav.exe"), built ? kestrun : "");
  tvx_clear_programs();
  std::filesystem::remove(varnex);
  tvx_map_built_programs();
  EXPECT_EQ(tvx_program_map_lookup(L"Varnex.exe"), "");
  tvxtest::WriteFile(varnex, "#!/bin/false\n");
  chmod(varnex.c_str(), 0755);
  std::string other = hostsvc::TestBin() + "/tvx_form_child";
  std::string why;
  ASSERT_TRUE(tvx_map_program_option("varnex=" + other, &why)) << why;
  tvx_map_built_programs();
  EXPECT_EQ(tvx_program_map_lookup(L"Varnex.exe"), other);
  std::filesystem::remove(varnex);
  // Bad values say why.
  for (const std::string& bad : {std::string("Varnex"), std::string("=x"), std::string("Varnex="),
                                 "Varnex=" + dir + "/none", "Varnex=" + dir}) {
    EXPECT_FALSE(tvx_map_program_option(bad, &why)) << bad;
    EXPECT_NE(why.find("--program"), std::string::npos) << why;
  }
}

TEST_F(Programs, AChildInheritsTheRunsRegistryTemporaryFolderSandboxAndInstallFolder) {
  std::string registry = tvxtest::SandboxDir() + "/run-registry.db";
  ASSERT_EQ(tvx_registry_open(registry.c_str()), ERROR_SUCCESS);
  tvx_set_program_map(L"TvxChild.exe", hostsvc::TestBin() + "/tvx_form_child");
  std::string out = tvxtest::SandboxDir() + "/env.txt";
  PROCESS_INFORMATION pi = Start(L"\"TvxChild.exe\" env \"" + tvx_utf8_to_wide(out) + L"\"");
  ASSERT_EQ(WaitForSingleObject(pi.hProcess, 20000), WAIT_OBJECT_0);
  DWORD code = 99;
  GetExitCodeProcess(pi.hProcess, &code);
  EXPECT_EQ(code, 0u);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  std::string env = tvxtest::ReadFile(out);
  EXPECT_NE(env.find("registry=" + registry + "\n"), std::string::npos) << env;
  EXPECT_NE(env.find("TVX_SANDBOX=" + std::string(std::getenv("TVX_SANDBOX")) + "\n"), std::string::npos) << env;
  EXPECT_NE(env.find("TVX_TEMP=" + std::string(std::getenv("TVX_TEMP")) + "\n"), std::string::npos) << env;
  EXPECT_NE(env.find("TVX_INSTALL_DIR=" + tvx_install_dir() + "\n"), std::string::npos) << env;
  tvxtest::UseFreshRegistry();
}

TEST_F(Programs, AChildOfAChildFindsTheProgramsOfTheRunsMap) {
  // Only this process maps the names: the first child finds itself again, the second the probe.
  tvx_set_program_map(L"TvxChild.exe", hostsvc::TestBin() + "/tvx_form_child");
  tvx_set_program_map(L"probe", hostsvc::TestBin() + "/tvx_win_child");
  std::string out = tvxtest::SandboxDir() + "/probe.txt";
  PROCESS_INFORMATION pi = Start(L"\"TvxChild.exe\" run tvxchild.EXE run Probe.exe \"" + tvx_utf8_to_wide(out) +
                                 L"\" 7 deep");
  ASSERT_EQ(WaitForSingleObject(pi.hProcess, 20000), WAIT_OBJECT_0);
  DWORD code = 99;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  EXPECT_EQ(code, 7u);
  EXPECT_EQ(tvxtest::ReadFile(out).substr(0, 5), "deep\n");
  // Removing an entry here removes it for the children started afterwards.
  tvx_set_program_map(L"Probe.exe", "");
  pi = Start(L"\"TvxChild.exe\" run TvxChild.exe run Probe.exe \"" + tvx_utf8_to_wide(out) + L"\" 7 deep");
  ASSERT_EQ(WaitForSingleObject(pi.hProcess, 20000), WAIT_OBJECT_0);
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  EXPECT_EQ(code, 6u);  // the innermost start fails as not found
}

TEST_F(Programs, AnUnmappedMissingProgramIsNotFound) {
  std::wstring cmd = L"\"C:\\Tolvex\\kestrunsel.exe\" 1";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  EXPECT_FALSE(CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(pi.hProcess, nullptr);
}

TEST_F(Programs, WaitsOnARunningChildAreRealAndAPostedMessageEndsThem) {
  tvx_set_program_map(L"sleeper.exe", hostsvc::TestBin() + "/tvx_win_child");
  PROCESS_INFORMATION pi = Start(L"sleeper.exe sleep 7");
  ASSERT_NE(pi.hProcess, nullptr);
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, 30), WAIT_TIMEOUT);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
  EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
  // A message posted from another thread while the wait blocks ends it.
  std::thread poster([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    PostMessageW(nullptr, WM_USER + 5, 1, 2);
  });
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &pi.hProcess, FALSE, 20000, QS_ALLINPUT), WAIT_OBJECT_0 + 1);
  poster.join();
  // With the message still queued the wait returns at once; once it is taken the wait goes on.
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &pi.hProcess, FALSE, INFINITE, QS_ALLINPUT), WAIT_OBJECT_0 + 1);
  MSG m{};
  ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 5));
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &pi.hProcess, FALSE, 30, QS_ALLINPUT), WAIT_TIMEOUT);
  // The child's end ends the wait, and the exit-code loop.
  ASSERT_TRUE(TerminateProcess(pi.hProcess, 9));
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &pi.hProcess, FALSE, INFINITE, QS_ALLINPUT), WAIT_OBJECT_0);
  ASSERT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
  EXPECT_EQ(code, 9u);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
}

TEST_F(Programs, AnExitCodeLoopEndsWhenTheChildEnds) {
  tvx_set_program_map(L"quick.exe", hostsvc::TestBin() + "/tvx_win_child");
  std::string out = tvxtest::SandboxDir() + "/quick.txt";
  PROCESS_INFORMATION pi = Start(L"quick.exe \"" + tvx_utf8_to_wide(out) + L"\" 4 a");
  DWORD code = STILL_ACTIVE;
  int turns = 0;
  while (GetExitCodeProcess(pi.hProcess, &code) && code == STILL_ACTIVE && turns < 100000) {
    MSG m;
    if (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
    ++turns;
  }
  EXPECT_EQ(code, 4u);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
}

}  // namespace
