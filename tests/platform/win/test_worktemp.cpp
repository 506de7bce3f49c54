// Files of fixed names in a folder others can write: the run's private folder, and which files
// found under such a name are opened.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "test_support.h"
#include "win/paths.h"
#include "win/worktemp.h"

namespace {

namespace fs = std::filesystem;

// Each case opened for writing and for reading; a refused one is neither written through nor read.
TEST(SharedTempFile, OnlyAMissingFileOrTheUsersOwnUnsharedFileIsOpened) {
  const std::string dir = tvxtest::SandboxDir() + "/shared-temp";
  fs::create_directories(dir);
  const std::string victim = tvxtest::WriteFile(dir + "/victim.txt", "the user's own file\n");
  struct Case {
    const char* name;
    // Sets up what is found at path before the opens. A hard link shares the victim's owner and
    // mode, so only its link count tells it from the user's own file.
    void (*make)(const std::string& path, const std::string& victim);
    bool safe;
  } cases[] = {
      {"missing", [](const std::string&, const std::string&) {}, true},
      {"own file", [](const std::string& p, const std::string&) { tvxtest::WriteFile(p, "x"); }, true},
      {"link to a file", [](const std::string& p, const std::string& v) { fs::create_symlink(v, p); }, false},
      {"dangling link", [](const std::string& p, const std::string& v) { fs::create_symlink(v + ".none", p); }, false},
      {"second name of a file", [](const std::string& p, const std::string& v) { fs::create_hard_link(v, p); }, false},
      {"writable by others",
       [](const std::string& p, const std::string&) {
         tvxtest::WriteFile(p, "x");
         // Set explicitly because the umask may take the write bits away when a file is created.
         chmod(p.c_str(), 0666);
       },
       false},
      {"another user's file",
       [](const std::string& p, const std::string&) {
         tvxtest::WriteFile(p, "x");
         // Any id other than the caller's will do, and a group of -1 leaves the group as it is. A
         // failed ASSERT leaves only this lambda, not the test.
         ASSERT_EQ(chown(p.c_str(), geteuid() + 4321, static_cast<gid_t>(-1)), 0);
       },
       false},
      {"folder", [](const std::string& p, const std::string&) { fs::create_directories(p); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The row's index names the file, 0.ret for the first. The subtraction needs c to be a
    // reference into cases; a copy would give a meaningless index.
    const std::string path = dir + "/" + std::to_string(&c - cases) + ".ret";
    if (std::string(c.name) == "another user's file" && geteuid() != 0) continue;  // only root gives files away
    c.make(path, victim);
    const std::wstring win = tvx_to_windows(path);
    FILE* out = tvx_wfopen_shared(win.c_str(), L"wt");
    EXPECT_EQ(out != nullptr, c.safe);
    if (out) {
      std::fputs("answer\n", out);
      std::fclose(out);
      struct stat st {};
      ASSERT_EQ(stat(path.c_str(), &st), 0);
      // A file the call creates may have no group or other bits at all. One that already existed
      // keeps its mode, perhaps with read bits for others, so only the write bits are checked.
      EXPECT_EQ(st.st_mode & (std::string(c.name) == "missing" ? 077 : 022), 0u);  // made for the user alone
      EXPECT_EQ(tvxtest::ReadFile(path), "answer\r\n");  // a text mode's line end
    }
    // Reading has to come after writing: in the "missing" case the file exists only because the
    // write made it.
    FILE* in = tvx_wfopen_shared(win.c_str(), L"rt");
    EXPECT_EQ(in != nullptr, c.safe);
    if (in) std::fclose(in);
    // Checked in every case, since opening for writing through either kind of link would have
    // emptied this file.
    EXPECT_EQ(tvxtest::ReadFile(victim), "the user's own file\n");
  }
}

TEST(RunFolder, IsMadeOnceOnlyForTheUserInsideTheTemporaryFolder) {
  const std::string base = tvxtest::SandboxDir() + "/run-temp";
  fs::create_directories(base);
  const std::wstring folder = tvx_private_work_folder(tvx_to_windows(base));
  // A second call must give the same folder, and a trailing backslash on the base must make no
  // difference.
  EXPECT_EQ(tvx_private_work_folder(tvx_to_windows(base) + L"\\"), folder);
  struct stat st {};
  ASSERT_EQ(stat(tvx_to_posix(folder).c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // The folder must sit directly in the base, not deeper.
  EXPECT_EQ(fs::path(tvx_to_posix(folder)).parent_path(), fs::path(base));
}

}  // namespace
