// Whole sessions through tvxcad: the four commands with "Varnex.exe" mapped to a stub that logs
// each start, and with the selection module loaded in its place.
#include <sys/stat.h>

#include "tvxcad_run.h"

namespace {

const wchar_t kKey[] = L"Software\\VB and VBA Program Settings\\Tolvex2019\\Pelmar2\\Settings";

class LauncherConsole : public ::testing::Test {
 protected:
  // A stub that appends one line per start to varnex.log.
  std::string Stub() {
    log_ = tvxtest::SandboxDir() + "/varnex.log";
    std::string stub = tvxtest::WriteFile(tvxtest::SandboxDir() + "/varnex-stub.sh",
                                          "#!/bin/sh\necho started >> " + log_ + "\n");
    chmod(stub.c_str(), 0755);
    return stub;
  }
  // The run's registry value (type and text), read from its database after the run.
  static std::string Value(const wchar_t* name) {
    EXPECT_EQ(tvx_registry_open((tvxtest::SandboxDir() + "/tvxcad-registry.db").c_str()), ERROR_SUCCESS);
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return "-";
    wchar_t text[512] = L"";
    DWORD type = 0, size = sizeof(text);
    LONG rc = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS) return "-";
    return (type == REG_SZ ? "SZ:" : "?:") + tvx_to_utf8(text);
  }
  std::string log_;
};

TEST_F(LauncherConsole, EachCommandStartsTheMappedToolOnce) {
  edittest::TvxcadRun run = edittest::RunTvxcad("modes", "PMRDLG\nASN\nPMRTBL\nASDI\n",
                                                {"--program", "Varnex.exe=" + Stub()}, 60);
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_EQ(tvxtest::ReadFile(log_), "started\nstarted\nstarted\nstarted\n");
  EXPECT_EQ(Value(L"PmrNxt"), "SZ:0");
  EXPECT_EQ(Value(L"PmrMode"), "SZ:4");
  std::string home = Value(L"PmrHome");
  EXPECT_EQ(home.rfind("SZ:", 0), 0u) << home;
  EXPECT_EQ(home.substr(home.size() - 8), "\\ZIDIVUV") << home;
  EXPECT_EQ(Value(L"PmrTemp").rfind("SZ:", 0), 0u);
}

TEST_F(LauncherConsole, WithTheSelectionModuleNoProgramStarts) {
  edittest::TvxcadRun run = edittest::RunTvxcad(
      "pmrsel", "PMRDLG\nPMRNXT\n",
      {"--program", "Varnex.exe=" + Stub(), "--load", tvxtest::TestBinDir() + "/pmrsel.arx"}, 60);
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_NE(run.transcript.find("pmrsel: KestrunSel 1"), std::string::npos) << run.transcript;
  EXPECT_NE(run.transcript.find("pmrsel: KestrunSel 2"), std::string::npos) << run.transcript;
  EXPECT_EQ(tvxtest::ReadFile(log_), "");
  EXPECT_EQ(Value(L"PmrNxt"), "SZ:1");
}

}  // namespace
