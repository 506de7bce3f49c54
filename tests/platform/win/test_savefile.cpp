// Saving files: the target's name holds the old or the new file at every instant, a crash leaves
// no temporary file, the file keeps its mode, links planted in the folder are never followed, and
// read-only files and folders are refused with nothing changed.
#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "test_support.h"
#include "win/crt.h"
#include "win/paths.h"
#include "win/savefile.h"

namespace {

std::string Folder(const std::string& name) {
  std::string dir = tvxtest::SandboxDir() + "/save-" + name;
  mkdir(dir.c_str(), 0777);
  return dir;
}

std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> out;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") out.push_back(e->d_name);
    closedir(d);
  }
  return out;
}

unsigned ModeOf(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(SaveFile, ReplacesWholeKeepsBackupAndMode) {
  std::string dir = Folder("basic");
  std::string target = tvxtest::WriteFile(dir + "/a.dwg", "old");
  chmod(target.c_str(), 0600);
  ASSERT_EQ(tvx_save_file(target, "new content", dir + "/a.bak"), 0);
  EXPECT_EQ(tvxtest::ReadFile(target), "new content");
  EXPECT_EQ(tvxtest::ReadFile(dir + "/a.bak"), "old");
  EXPECT_EQ(ModeOf(target), 0600u);
  // Saved again: the backup is the previous save, and nothing else is left in the folder.
  ASSERT_EQ(tvx_save_file(target, "third", dir + "/a.bak"), 0);
  EXPECT_EQ(tvxtest::ReadFile(dir + "/a.bak"), "new content");
  EXPECT_EQ(Entries(dir).size(), 2u);
  // A new file gets the usual mode for new files.
  mode_t old = umask(022);
  ASSERT_EQ(tvx_save_file(dir + "/fresh.txt", "x"), 0);
  umask(old);
  EXPECT_EQ(ModeOf(dir + "/fresh.txt"), 0644u);
}

// A save written in pieces, begun again halfway: the file holds the last content whole and only
// it, and the old file stays until the commit.
TEST(SaveFile, PiecesWrittenAndBegunAgainLeaveOnlyTheLastContent) {
  std::string dir = Folder("pieces");
  std::string target = tvxtest::WriteFile(dir + "/p.dxf", "old");
  TvxSaveFile save;
  ASSERT_EQ(tvx_save_begin(target, &save), 0);
  std::string big(300000, 'x');
  ASSERT_EQ(tvx_save_write(&save, big.data(), big.size()), 0);
  ASSERT_EQ(tvx_save_write(&save, "tail", 4), 0);
  EXPECT_EQ(tvxtest::ReadFile(target), "old");
  ASSERT_EQ(tvx_save_rewind(&save), 0);
  ASSERT_EQ(tvx_save_write(&save, "second", 6), 0);
  ASSERT_EQ(tvx_save_write(&save, " try", 4), 0);
  ASSERT_EQ(tvx_save_commit(&save), 0);
  EXPECT_EQ(tvxtest::ReadFile(target), "second try");
  EXPECT_EQ(Entries(dir).size(), 1u);
}

TEST(SaveFile, RefusesReadOnlyFilesAndFoldersUntouched) {
  std::string dir = Folder("refuse");
  std::string readOnly = tvxtest::WriteFile(dir + "/ro.dwg", "keep me");
  chmod(readOnly.c_str(), 0444);
  std::string folder = dir + "/sub.dwg";
  mkdir(folder.c_str(), 0777);
  struct Case {
    std::string path;
    int error;
  } cases[] = {{readOnly, EACCES}, {folder, EISDIR}};
  for (const Case& c : cases) {
    EXPECT_EQ(tvx_save_file(c.path, "new", dir + "/x.bak"), c.error) << c.path;
  }
  EXPECT_EQ(tvxtest::ReadFile(readOnly), "keep me");
  EXPECT_EQ(ModeOf(readOnly), 0444u);
  struct stat st;
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(Entries(dir).size(), 2u);  // no backup, no temporary file
}

TEST(SaveFile, PlantedLinksAreNotFollowedAndTargetLinksWriteThrough) {
  std::string dir = Folder("links");
  std::string victim = tvxtest::WriteFile(tvxtest::SandboxDir() + "/victim.txt", "victim");
  std::string target = tvxtest::WriteFile(dir + "/d.dwg", "old");
  // Links at names a save could be expected to use for its temporary file.
  const std::vector<std::string> planted = {"d.dwg.tmp", "d.dwg.tvxtmp", "d.dwg.tmp" + std::to_string(getpid()),
                                            ".d.dwg.tmp", "d.tmp"};
  for (const std::string& name : planted)
    ASSERT_EQ(symlink(victim.c_str(), (dir + "/" + name).c_str()), 0);
  ASSERT_EQ(tvx_save_file(target, "new"), 0);
  EXPECT_EQ(tvxtest::ReadFile(target), "new");
  EXPECT_EQ(tvxtest::ReadFile(victim), "victim");

  // A target that is a link: the file it points at gets the content, the link stays.
  std::string real = tvxtest::WriteFile(dir + "/real.dwg", "before");
  chmod(real.c_str(), 0640);
  std::string link = dir + "/link.dwg";
  ASSERT_EQ(symlink("real.dwg", link.c_str()), 0);
  ASSERT_EQ(tvx_save_file(link, "after"), 0);
  struct stat st;
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(tvxtest::ReadFile(real), "after");
  EXPECT_EQ(ModeOf(real), 0640u);

  // A link to nothing is no file to replace: the save is refused and makes no file anywhere.
  std::string dangling = dir + "/dangling.dwg";
  ASSERT_EQ(symlink((dir + "/made-by-save.dwg").c_str(), dangling.c_str()), 0);
  EXPECT_EQ(tvx_save_file(dangling, "new"), ENOENT);
  EXPECT_FALSE(std::filesystem::exists(dir + "/made-by-save.dwg"));
  ASSERT_EQ(lstat(dangling.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// A process that saves a large file over and over is watched, then killed at random moments: the
// target is always there, always one whole version, and the kills leave no temporary files.
TEST(SaveFile, KilledSavesNeverLoseTheFileNorLeaveTemporaries) {
  std::string dir = Folder("kill");
  const std::string a(1 << 20, 'a'), b(1 << 20, 'b');
  std::string target = tvxtest::WriteFile(dir + "/big.dwg", a);
  const int kKills = 12;
  int missing = 0, torn = 0;
  for (int k = 0; k < kKills; ++k) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0;; ++i) tvx_save_file(target, i % 2 ? a : b, dir + "/big.bak");
    }
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(40 + 17 * k);
    while (std::chrono::steady_clock::now() < until)
      if (access(target.c_str(), F_OK) != 0) ++missing;
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    std::string now = tvxtest::ReadFile(target);
    if (now != a && now != b) ++torn;
  }
  EXPECT_EQ(missing, 0);
  EXPECT_EQ(torn, 0);
  // A kill leaves a temporary file only in the instant between naming it and renaming it, and the
  // next save removes such a leftover.
  EXPECT_LE(Entries(dir).size(), 3u);
  ASSERT_EQ(tvx_save_file(target, a, dir + "/big.bak"), 0);
  EXPECT_EQ(Entries(dir).size(), 2u);
}

TEST(SaveFile, WriteOnlyStreamsSaveAtClose) {
  std::string dir = Folder("stream");
  std::string path = tvxtest::WriteFile(dir + "/p.arg", "old\r\n");
  chmod(path.c_str(), 0600);
  std::wstring wide = tvx_to_windows(path);
  FILE* f = _wfopen(wide.c_str(), L"wt");
  ASSERT_NE(f, nullptr);
  fputs("new\n", f);
  fflush(f);
  EXPECT_EQ(tvxtest::ReadFile(path), "old\r\n");  // the old file stays whole until the close
  ASSERT_EQ(fclose(f), 0);
  EXPECT_EQ(tvxtest::ReadFile(path), "new\r\n");
  EXPECT_EQ(ModeOf(path), 0600u);
  EXPECT_EQ(Entries(dir).size(), 1u);

  chmod(path.c_str(), 0444);
  EXPECT_EQ(_wfopen(wide.c_str(), L"w"), nullptr);
  EXPECT_EQ(tvxtest::ReadFile(path), "new\r\n");
}

}  // namespace
