// Runs of tvxcad with the host-services test module, its streams captured.
#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "test_support.h"

extern char** environ;

namespace hostsvc {

inline std::string TestBin() {
  const char* dir = std::getenv("TVX_TESTBIN_DIR");
  return dir ? dir : tvxtest::BinDir() + "/../testbin";
}

struct Result {
  int status = -1;
  std::string out, err;
};

// Runs PROGRAM (a path) with the arguments, standard input from `input` (empty: /dev/null).
inline Result Spawn(const std::string& program, std::vector<std::string> args, const std::string& input = "") {
  std::string outFile = tvxtest::SandboxDir() + "/stdout.txt";
  std::string errFile = tvxtest::SandboxDir() + "/stderr.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input.empty() ? "/dev/null" : input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::string exe = program;
  std::vector<char*> argv{exe.data()};
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  Result run;
  pid_t pid = 0;
  if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128;
  }
  posix_spawn_file_actions_destroy(&actions);
  run.out = tvxtest::ReadFile(outFile);
  run.err = tvxtest::ReadFile(errFile);
  return run;
}

// tvxcad with the test module loaded, on a script; `extra` options come before the script.
inline Result RunScript(const std::string& text, std::vector<std::string> extra = {}) {
  std::string script = tvxtest::WriteFile(tvxtest::SandboxDir() + "/hostsvc.scr", text);
  std::vector<std::string> args = {"--no-startup", "--registry", tvxtest::SandboxDir() + "/registry.db",
                                   "--load", TestBin() + "/TvxHostSvcTest.arx"};
  args.insert(args.end(), extra.begin(), extra.end());
  args.push_back("--script");
  args.push_back(script);
  return Spawn(tvxtest::BinDir() + "/tvxcad", args);
}

inline size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + what.size())) ++n;
  return n;
}

}  // namespace hostsvc
