// Runs of tvxcad with the host-services test module, and of the test child program.
#pragma once
#include <cstdlib>
#include <string>
#include <vector>

#include "../console/console_fixture.h"
#include "test_support.h"

namespace hostsvc {

inline std::string TestBin() {
  return tvxconsole::PluginDir();
}

using Result = tvxconsole::Result;

// Runs PROGRAM (a path) with the arguments, standard input from `input` (empty: /dev/null).
inline Result Spawn(const std::string& program, std::vector<std::string> args, const std::string& input = "") {
  return tvxconsole::Run(program, std::move(args), input);
}

// tvxcad with the test module loaded, on a script; `extra` options come before the script.
inline Result RunScript(const std::string& text, std::vector<std::string> extra = {}) {
  std::string script = tvxtest::WriteFile(tvxtest::SandboxDir() + "/hostsvc.scr", text);
  std::vector<std::string> args = {"--no-startup", "--registry", tvxtest::SandboxDir() + "/registry.db",
                                   "--load", TestBin() + "/TvxHostSvcTest.arx"};
  args.insert(args.end(), extra.begin(), extra.end());
  args.push_back("--script");
  args.push_back(script);
  return tvxconsole::Tvxcad(args);
}

inline size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + what.size())) ++n;
  return n;
}

}  // namespace hostsvc
