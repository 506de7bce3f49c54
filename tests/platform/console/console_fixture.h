// Runs of the console host: tvxcad started as a user starts it, its streams captured.
#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "test_support.h"

extern char** environ;

namespace tvxconsole {

// The folder of the test plug-in. (The test environment may carry only TVX_BIN_DIR; the test
// modules are built next to it.)
inline std::string PluginDir() {
  const char* dir = std::getenv("TVX_TESTBIN_DIR");
  return dir ? dir : tvxtest::BinDir() + "/../testbin";
}
inline std::string Registry() {
  return tvxtest::SandboxDir() + "/console-registry.db";
}
inline std::string Plugin() {
  return PluginDir() + "/TvxTestPlugin.arx";
}

struct Result {
  int status = -1;
  std::string out, err;
};

// Runs a program (a path) with the arguments (no shell), capturing both streams; standard input is
// the file `input` (empty: /dev/null).
inline Result Run(const std::string& program, std::vector<std::string> args, const std::string& input = "") {
  std::string exe = program;
  std::string outFile = tvxtest::SandboxDir() + "/stdout.txt";
  std::string errFile = tvxtest::SandboxDir() + "/stderr.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input.empty() ? "/dev/null" : input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> argv;
  argv.push_back(exe.data());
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

// Runs tvxcad with the arguments.
inline Result Tvxcad(std::vector<std::string> args, const std::string& input = "") {
  return Run(tvxtest::BinDir() + "/tvxcad", std::move(args), input);
}

// The entities of a DXF file's ENTITIES section, each as its groups (code -> first value).
inline std::vector<std::multimap<int, std::string>> DxfEntities(const std::string& text) {
  std::vector<std::multimap<int, std::string>> out;
  size_t pos = 0;
  bool inEntities = false;
  auto next = [&](std::string& line) {
    if (pos >= text.size()) return false;
    size_t nl = text.find('\n', pos);
    line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
    pos = nl == std::string::npos ? text.size() : nl + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  };
  std::string code, value;
  while (next(code) && next(value)) {
    int c = std::atoi(code.c_str());
    size_t a = value.find_first_not_of(' ');
    value = a == std::string::npos ? "" : value.substr(a);
    if (c == 2 && value == "ENTITIES") inEntities = true;
    if (c == 0 && value == "ENDSEC") inEntities = false;
    if (!inEntities) continue;
    if (c == 0) out.emplace_back();
    if (!out.empty()) out.back().emplace(c, value);
  }
  return out;
}

}  // namespace tvxconsole
