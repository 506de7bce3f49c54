// A whole program run the way the benchmarks measure it: spawned with its input and output on
// /dev/null, its wall time, CPU time (user + system) and peak resident memory.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace tvxbench {

struct Program {
  std::vector<std::string> args;  // the program's path first
  std::vector<std::string> env;   // "NAME=value", each over this process's own NAME
  std::string workDir;            // empty: this process's
  // Non-empty: the peak is read from this file that /usr/bin/time writes. A child spawned from the
  // benchmark (the drawings it holds) would count the benchmark's memory in its own peak; /usr/bin/time
  // forks the program from a small process.
  std::string peakFile;
};

struct ProgramRun {
  bool ok = false;  // exited with 0 (and, through /usr/bin/time, its peak was read)
  double seconds = 0, cpuSeconds = 0, peakMb = 0;
};

inline ProgramRun RunProgram(Program p) {
  if (!p.peakFile.empty()) p.args.insert(p.args.begin(), {"/usr/bin/time", "-f", "%M", "-o", p.peakFile});
  std::vector<char*> argv;
  for (auto& a : p.args) argv.push_back(a.data());
  argv.push_back(nullptr);
  auto name = [](const std::string& entry) { return entry.substr(0, entry.find('=') + 1); };
  std::vector<std::string> envStore = p.env;
  for (char** e = environ; *e; ++e) {
    bool replaced = false;
    for (const std::string& mine : p.env) replaced = replaced || name(*e) == name(mine);
    if (!replaced) envStore.push_back(*e);
  }
  std::vector<char*> envp;
  for (auto& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  if (!p.workDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, p.workDir.c_str());
  ProgramRun r;
  auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return r;
  int status = 0;
  rusage u{};
  if (wait4(pid, &status, 0, &u) != pid) return r;
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  r.cpuSeconds = static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
                 static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  double kb = static_cast<double>(u.ru_maxrss);
  if (!p.peakFile.empty()) {
    kb = 0;
    if (FILE* f = std::fopen(p.peakFile.c_str(), "r")) {
      if (std::fscanf(f, "%lf", &kb) != 1) kb = 0;
      std::fclose(f);
    }
    r.ok = r.ok && kb > 0;
  }
  r.peakMb = kb / 1024.0;
  return r;
}

// tvxcad beside this benchmark's build, and a private work folder (made from `pattern`, a mkdtemp
// template) holding "install", a folder of links to the build's programs and modules: the start-up
// module copies its GUI variant over the install folder's own, which must not touch the build.
// False when tvxcad is not built or the folder cannot be made.
inline bool PrepareTvxcadWork(const char* pattern, std::filesystem::path* tvxcad, std::filesystem::path* work) {
  namespace fs = std::filesystem;
  fs::path bin = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin";
  *tvxcad = bin / "tvxcad";
  std::error_code ec;
  if (!fs::exists(*tvxcad, ec)) return false;
  std::string tmpl = pattern;
  if (!mkdtemp(tmpl.data())) return false;
  *work = tmpl;
  fs::create_directory(*work / "install", ec);
  for (const auto& e : fs::directory_iterator(bin, ec))
    fs::create_symlink(fs::canonical(e.path(), ec), *work / "install" / e.path().filename(), ec);
  return true;
}

}  // namespace tvxbench
