// Modules: lookup without regard to case, loaded-only handles, reference counts, hiding switches.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "test_support.h"
#include "win/win.h"
#include "win_test_util.h"

namespace {

using GetCfg = int (*)(int);
using Count = int (*)();

class ModulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_clear_module_search_dirs();
    tvx_add_module_search_dir(wintest::TestBin().c_str());
  }
  void TearDown() override {
    tvx_unhide_all();
    for (HMODULE m : tvx_loaded_modules())
      while (tvx_module_ref_count(m) > 0 && FreeLibrary(m)) {
      }
  }
};

TEST_F(ModulesTest, FileNamesMatchWithoutRegardToCase) {
  for (const wchar_t* name : {L"TvxWinTest.arx", L"TVXWINTEST.ARX", L"tvxwintest.Arx"}) {
    HMODULE m = LoadLibraryW(name);
    ASSERT_NE(m, nullptr) << name;
    EXPECT_EQ(GetModuleHandleW(L"tvxWINtest.arx"), m);
    EXPECT_EQ(tvx_module_file_name(m), L"TvxWinTest.arx");
    FreeLibrary(m);
  }
}

TEST_F(ModulesTest, GetModuleHandleFindsOnlyLoadedModules) {
  EXPECT_EQ(GetModuleHandleW(L"TvxWinTest.arx"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  EXPECT_TRUE(tvx_loaded_modules().empty());  // the lookup did not load it
  HMODULE m = LoadLibraryW(L"TvxWinTest.arx");
  ASSERT_NE(m, nullptr);
  wchar_t path[MAX_PATH];
  ASSERT_GT(GetModuleFileNameW(m, path, MAX_PATH), 0u);
  // With its folder, in Windows form, in any case.
  std::wstring upper = path;
  for (auto& c : upper) c = towupper(c);
  EXPECT_EQ(GetModuleHandleW(path), m);
  EXPECT_EQ(GetModuleHandleW(upper.c_str()), m);
  EXPECT_NE(GetModuleHandleW(nullptr), nullptr);  // the program itself
}

TEST_F(ModulesTest, ExportsAreFoundByName) {
  HMODULE m = LoadLibraryW(L"TvxWinTest.arx");
  ASSERT_NE(m, nullptr);
  auto fn = reinterpret_cast<GetCfg>(GetProcAddress(m, "dll_tvx_getcfgCmn"));
  ASSERT_NE(fn, nullptr);
  EXPECT_EQ(fn(21), 42);
  char built[64];
  std::snprintf(built, sizeof built, "dll_tvx_%s", "count");  // names built at run time
  EXPECT_NE(GetProcAddress(m, built), nullptr);
  EXPECT_EQ(GetProcAddress(m, "dll_tvx_missing"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  EXPECT_EQ(GetProcAddress(m, "DLL_TVX_GETCFGCMN"), nullptr);  // export names keep their case
}

TEST_F(ModulesTest, FreeLibraryIsReferenceCounted) {
  HMODULE a = LoadLibraryW(L"TvxWinTest.arx");
  HMODULE b = LoadLibraryExW(L"tvxwintest.arx", nullptr, DONT_RESOLVE_DLL_REFERENCES);
  ASSERT_EQ(a, b);
  EXPECT_EQ(tvx_module_ref_count(a), 2);
  auto count = reinterpret_cast<Count>(GetProcAddress(a, "dll_tvx_count"));
  EXPECT_EQ(count(), 1);
  EXPECT_TRUE(FreeLibrary(b));
  EXPECT_EQ(GetModuleHandleW(L"TvxWinTest.arx"), a);  // still loaded
  EXPECT_EQ(count(), 2);
  EXPECT_TRUE(FreeLibrary(a));
  EXPECT_EQ(GetModuleHandleW(L"TvxWinTest.arx"), nullptr);
  EXPECT_FALSE(FreeLibrary(a));
}

// A module file replaced while the name is free again loads the new file, even when the old copy
// cannot leave memory (the start-up module copies a GUI variant over TvxGUI.arx at each load).
TEST_F(ModulesTest, AReplacedModuleFileLoadsAnew) {
  std::string dir = tvxtest::SandboxDir() + "/swap";
  std::string source = wintest::TestBin() + "/TvxWinPinned.arx";
  std::string bytes = tvxtest::ReadFile(source);
  ASSERT_FALSE(bytes.empty());
  tvxtest::WriteFile(dir + "/Swap.arx", bytes);
  tvx_add_module_search_dir(dir.c_str());
  std::wstring from = tvx_utf8_to_wide(source), to = tvx_utf8_to_wide(dir + "/Swap.arx");
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(CopyFileW(from.c_str(), to.c_str(), FALSE));
    HMODULE m = LoadLibraryW(L"Swap.arx");
    ASSERT_NE(m, nullptr) << round;
    auto count = reinterpret_cast<Count>(GetProcAddress(m, "dll_tvx_count"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count(), 1) << "round " << round;
    EXPECT_EQ(count(), 2) << "round " << round;
    EXPECT_TRUE(FreeLibrary(m));
  }
}

TEST_F(ModulesTest, NoResolveLoadsAreMarked) {
  HMODULE m = LoadLibraryExW(L"TvxWinTest.arx", nullptr, DONT_RESOLVE_DLL_REFERENCES);
  ASSERT_NE(m, nullptr);
  EXPECT_FALSE(tvx_module_is_resolved(m));
  EXPECT_NE(GetProcAddress(m, "dll_tvx_getcfgCmn"), nullptr);
  LoadLibraryW(L"TvxWinTest.arx");
  EXPECT_TRUE(tvx_module_is_resolved(m));
}

TEST_F(ModulesTest, MissingModulesFail) {
  struct Case {
    const wchar_t* name;
  };
  const Case cases[] = {{L"NoSuch.arx"}, {L"geomcal"}, {L"TvxWinTest"}, {L"C:\\nowhere\\TvxWinTest.arx"}};
  for (const auto& c : cases) {
    EXPECT_EQ(LoadLibraryW(c.name), nullptr) << c.name;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND)) << c.name;
  }
  // A file that is not a shared object.
  tvxtest::WriteFile(tvxtest::SandboxDir() + "/Broken.arx", "not a module");
  tvx_add_module_search_dir(tvxtest::SandboxDir().c_str());
  EXPECT_EQ(LoadLibraryW(L"broken.ARX"), nullptr);
  EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
}

TEST_F(ModulesTest, HiddenModulesAndExports) {
  HMODULE m = LoadLibraryW(L"TvxWinTest.arx");
  ASSERT_NE(m, nullptr);
  tvx_hide_export(L"tvxwintest.arx", "dll_tvx_getcfgCmn");
  EXPECT_EQ(GetProcAddress(m, "dll_tvx_getcfgCmn"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  EXPECT_NE(GetProcAddress(m, "dll_tvx_count"), nullptr);

  tvx_hide_module(L"TVXWINTEST.ARX");
  EXPECT_EQ(GetModuleHandleW(L"TvxWinTest.arx"), nullptr);  // hidden even though loaded
  EXPECT_EQ(LoadLibraryW(L"TvxWinTest.arx"), nullptr);
  EXPECT_EQ(LoadLibraryExW(L"TvxWinTest.arx", nullptr, DONT_RESOLVE_DLL_REFERENCES), nullptr);

  tvx_unhide_all();
  EXPECT_EQ(GetModuleHandleW(L"TvxWinTest.arx"), m);
  EXPECT_NE(GetProcAddress(m, "dll_tvx_getcfgCmn"), nullptr);
}

// Handles and exports looked up once are not kept past a hiding or an unload.
TEST_F(ModulesTest, LookUpsMadeEarlierDoNotOutliveHidingOrUnloading) {
  HMODULE m = LoadLibraryW(L"TvxWinTest.arx");
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(GetModuleHandleW(L"TvxWinTest.arx"), m);
  ASSERT_NE(GetProcAddress(m, "dll_tvx_getcfgCmn"), nullptr);
  ASSERT_EQ(GetProcAddress(m, "dll_tvx_missing"), nullptr);
  tvx_hide_export(L"TvxWinTest.arx", "dll_tvx_getcfgCmn");
  EXPECT_EQ(GetProcAddress(m, "dll_tvx_getcfgCmn"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  tvx_hide_module(L"TvxWinTest.arx");
  EXPECT_EQ(GetModuleHandleW(L"TvxWinTest.arx"), nullptr);
  tvx_unhide_all();
  EXPECT_EQ(GetModuleHandleW(L"TvxWinTest.arx"), m);
  EXPECT_NE(GetProcAddress(m, "dll_tvx_getcfgCmn"), nullptr);
  EXPECT_EQ(GetProcAddress(m, "dll_tvx_missing"), nullptr);
  EXPECT_TRUE(FreeLibrary(m));
  EXPECT_EQ(GetModuleHandleW(L"TvxWinTest.arx"), nullptr);
  EXPECT_EQ(GetModuleHandleW(L"tvxwintest"), nullptr);
}

TEST_F(ModulesTest, ModuleFileNameIsInWindowsForm) {
  HMODULE m = LoadLibraryW(L"TvxWinTest.arx");
  wchar_t path[MAX_PATH];
  DWORD n = GetModuleFileNameW(m, path, MAX_PATH);
  ASSERT_GT(n, 3u);
  EXPECT_EQ(path[1], L':');
  EXPECT_EQ(path[2], L'\\');
  EXPECT_EQ(std::wstring(path).find(L'/'), std::wstring::npos);
  EXPECT_EQ(tvx_to_posix(path), tvx_module_posix_path(m));
  wchar_t small[5];
  EXPECT_EQ(GetModuleFileNameW(m, small, 5), 5u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(std::wstring(small), std::wstring(path, 4));
}

}  // namespace

// A module planted in the folder the host starts in is not loaded by its bare name: only the
// install folder and the folders configured on purpose are searched.
TEST_F(ModulesTest, AModuleInTheCurrentFolderIsNotLoaded) {
  std::string dir = tvxtest::SandboxDir() + "/planted";
  tvxtest::WriteFile(dir + "/Planted.arx", tvxtest::ReadFile(wintest::TestBin() + "/TvxWinPinned.arx"));
  char saved[4096];
  ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
  ASSERT_EQ(chdir(dir.c_str()), 0);
  HMODULE planted = LoadLibraryW(L"Planted.arx");
  DWORD error = GetLastError();
  ASSERT_EQ(chdir(saved), 0);
  EXPECT_EQ(planted, nullptr);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  // Named with its folder, or with the folder configured, it is the user's choice.
  tvx_add_module_search_dir(dir.c_str());
  HMODULE chosen = LoadLibraryW(L"Planted.arx");
  EXPECT_NE(chosen, nullptr);
  if (chosen) FreeLibrary(chosen);
}

// The copy over a loaded module goes through a temporary file of its own: a link planted under the
// name a copy once used is neither followed nor replaced.
TEST_F(ModulesTest, CopyOverAModuleDoesNotFollowAPlantedLink) {
  std::string dir = tvxtest::SandboxDir() + "/copy";
  std::string victim = dir + "/victim.txt", to = dir + "/TvxGUI.arx";
  tvxtest::WriteFile(victim, "keep me");
  tvxtest::WriteFile(dir + "/TvxGUI1.arx", "variant one");
  tvxtest::WriteFile(to, "old");
  std::string link = to + ".tvxcopy-" + std::to_string(getpid());
  ASSERT_EQ(symlink(victim.c_str(), link.c_str()), 0);
  std::wstring from = tvx_utf8_to_wide(dir + "/TvxGUI1.arx");
  ASSERT_TRUE(CopyFileW(from.c_str(), tvx_utf8_to_wide(to).c_str(), FALSE));
  EXPECT_EQ(tvxtest::ReadFile(to), "variant one");
  EXPECT_EQ(tvxtest::ReadFile(victim), "keep me");
  struct stat st {};
  EXPECT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}
