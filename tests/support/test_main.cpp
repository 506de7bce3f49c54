// Test entry: gives the process its own sandbox before any platform service starts, quits the
// application at the end and removes the sandbox unless TVX_KEEP_SANDBOX is set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ed/app.h"
#include "test_support.h"

namespace tvxtest {
namespace {
std::string g_sandbox;
}
const std::string& SandboxDir() { return g_sandbox; }
}  // namespace tvxtest

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  std::string tmpl = (fs::temp_directory_path() / "tvxtest-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) return 2;
  tvxtest::g_sandbox = tmpl;
  fs::create_directories(tmpl + "/tmp");
  setenv("TVX_SANDBOX", tmpl.c_str(), 1);
  setenv("TVX_REGISTRY", (tmpl + "/registry.db").c_str(), 1);
  setenv("TVX_TEMP", (tmpl + "/tmp").c_str(), 1);
  ::testing::InitGoogleTest(&argc, argv);
  int rc = RUN_ALL_TESTS();
  // The application quits as the host's does: drawings still open are closed, modules unloaded.
  tvx_app_quit();
  if (!std::getenv("TVX_KEEP_SANDBOX")) {
    std::error_code ec;
    fs::remove_all(tmpl, ec);
  }
  return rc;
}
