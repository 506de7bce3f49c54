// Many console hosts started at once over one install folder, as a batch over many drawings starts
// them: each copies the chosen GUI variant over TvxGUI.arx at start-up, and every one must load a
// whole module.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console_fixture.h"

namespace {

namespace fs = std::filesystem;

TEST(ConsoleParallel, SixteenStartsOverOneInstallFolderAllLoadTheGuiModule) {
  const fs::path install = tvxtest::SandboxDir() + "/install";
  const std::string folder = install.string();
  std::error_code ec;
  fs::remove_all(install, ec);
  // Links to the real install folder's files, the GUI module a file of its own.
  fs::create_directories(install, ec);
  for (const auto& entry : fs::directory_iterator(tvxtest::BinDir()))
    if (entry.path().filename() != "TvxGUI.arx")
      fs::create_symlink(entry.path(), install / entry.path().filename(), ec);
  ASSERT_FALSE(ec) << ec.message();
  // A half-written module stands there, so that every start has to replace it.
  const std::string variant1 = tvxtest::ReadFile(folder + "/TvxGUI1.arx");
  const std::string variant2 = tvxtest::ReadFile(folder + "/TvxGUI2.arx");
  tvxtest::WriteFile(folder + "/TvxGUI.arx", variant1.substr(0, variant1.size() / 2));
  const std::string script =
      tvxtest::WriteFile(tvxtest::SandboxDir() + "/started.scr", "(princ \"started\")\n");

  // Every run uses this one install folder.
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("TVX_INSTALL_DIR=", 0) != 0) env.push_back(*e);
  env.push_back("TVX_INSTALL_DIR=" + folder);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  constexpr int kRuns = 16;
  std::string exe = folder + "/tvxcad";
  std::vector<pid_t> pids;
  for (int i = 0; i < kRuns; ++i) {
    std::string dir = tvxtest::SandboxDir() + "/run" + std::to_string(i);
    fs::create_directories(dir);
    std::vector<std::string> args = {exe, "--script", script, "--registry", dir + "/registry.db"};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, (dir + "/out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, (dir + "/err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    pids.push_back(pid);
  }
  for (int i = 0; i < kRuns; ++i) {
    int wstatus = 0;
    waitpid(pids[i], &wstatus, 0);
    std::string dir = tvxtest::SandboxDir() + "/run" + std::to_string(i);
    std::string out = tvxtest::ReadFile(dir + "/out.txt"), err = tvxtest::ReadFile(dir + "/err.txt");
    EXPECT_TRUE(WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0) << "run " << i << ": " << out << err;
    EXPECT_NE(out.find("started"), std::string::npos) << "run " << i << ": " << out << err;
    EXPECT_EQ(out.find("TvxGUI"), std::string::npos) << "run " << i << ": " << out << err;
    EXPECT_EQ(out.find("切り替えに失敗"), std::string::npos) << "run " << i << ": " << out << err;
  }
  // The variant is in place, whole, and no temporary copy is left beside it.
  const std::string installed = tvxtest::ReadFile(folder + "/TvxGUI.arx");
  EXPECT_TRUE(installed == variant1 || installed == variant2) << installed.size() << " bytes";
  for (const auto& entry : fs::directory_iterator(install))
    EXPECT_EQ(entry.path().filename().string().find("tvxcopy"), std::string::npos) << entry.path();
  fs::remove_all(install, ec);
}

}  // namespace
