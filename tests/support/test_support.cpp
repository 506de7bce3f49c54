/*
 * Shares folder lookup, file access and child-program runs among the test programs. The folder
 * getters take a non-empty environment variable first and the path built in at compile time
 * otherwise. The runners write their script into the current sandbox, start a shell command and
 * hand back the text it printed, so a second run under the same name replaces the files of the
 * first. Paths enter those commands unquoted and must hold no blanks or shell characters.
 */
#include "test_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "win/registry.h"

namespace tvxtest {

namespace {
std::string EnvOr(const char* name, const std::string& fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::string(v) : fallback;
}
}  // namespace

std::string BinDir() { return EnvOr("TVX_BIN_DIR", TVX_DEFAULT_BIN_DIR); }
std::string TestBinDir() { return EnvOr("TVX_TESTBIN_DIR", TVX_DEFAULT_TESTBIN_DIR); }
std::string SourceDir() { return EnvOr("TVX_SOURCE_DIR", TVX_DEFAULT_SOURCE_DIR); }

// The counter runs for the whole process, so two calls in one sandbox open registry-1.db and
// registry-2.db.
long UseFreshRegistry() {
  static int count = 0;
  return tvx_registry_open((SandboxDir() + "/registry-" + std::to_string(++count) + ".db").c_str());
}

std::string WriteFile(const std::string& path, const std::string& bytes) {
  std::filesystem::path p(path);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out << bytes;
  return path;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string EzdxfPython() {
  // Each probe starts an interpreter, so the first answer is kept for the process, an empty one
  // too.
  static const std::string found = [] {
    for (const char* py : {"python3", "/usr/bin/python3"})
      if (std::system((std::string(py) + " -c 'import ezdxf' >/dev/null 2>&1").c_str()) == 0) return std::string(py);
    return std::string();
  }();
  return found;
}

int RunEzdxf(const std::string& name, const std::string& script, const std::string& file, std::string& output) {
  std::string py = WriteFile(SandboxDir() + "/" + name + ".py", script);
  std::string out = SandboxDir() + "/" + name + ".txt";
  // std::system gives a wait status: on Linux a script ending with exit code 1 yields 256, and
  // success is 0.
  int rc = std::system((EzdxfPython() + " " + py + " " + file + " > " + out + " 2>&1").c_str());
  output = ReadFile(out);
  return rc;
}

std::string RunTvxcad(const std::string& name, const std::string& script, const std::string& args) {
  std::string path = WriteFile(SandboxDir() + "/" + name + ".scr", script);
  std::string cmd = "cd " + SandboxDir() + " && " + BinDir() + "/tvxcad --script " + path + " " + args + " 2>&1";
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

std::string RunFile(const std::string& tempDir, const std::string& name) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::string best;
  fs::file_time_type bestTime{};
  for (fs::directory_iterator it(tempDir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().filename().string().rfind("tvx-work-", 0) != 0) continue;
    fs::path file = it->path() / name;
    // An error code of its own: a work folder without the file must not set `ec`, which would end
    // the loop.
    std::error_code fileEc;
    fs::file_time_type time = fs::last_write_time(file, fileEc);
    if (fileEc) continue;
    // The first hit is taken by `best.empty()`, as the clock's zero time may lie later than real
    // file times.
    if (best.empty() || time > bestTime) {
      best = file.string();
      bestTime = time;
    }
  }
  return best;
}

}  // namespace tvxtest
