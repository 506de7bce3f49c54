// Fixture of the common library's client tests: a started host with one drawing, the transcript
// cleared, and helpers that load the test doubles (or the real modules) under their product names.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common.h"
#include "module_session.h"
#include "test_support.h"

namespace clienttest {

inline std::wstring Wide(const std::string& s) {
  return tvx_from_utf8(s);
}

// The folder of the test doubles. The test-module folder is the install folder's sibling
// "testbin" when the environment does not name it.
inline std::string DoublesDir() {
  const char* testbin = std::getenv("TVX_TESTBIN_DIR");
  if (testbin && *testbin) return std::string(testbin) + "/common_client";
  return std::filesystem::path(tvxtest::BinDir()).parent_path().string() + "/testbin/common_client";
}

// Loads a double ("TvxDll.arx", "TvxStartUP.arx", "TvxGUI.arx") as the host loads a module.
inline bool LoadDouble(const std::string& file) {
  if (acedArxLoad(Wide(DoublesDir() + "/" + file).c_str()) == RTNORM) return true;
  ADD_FAILURE() << "cannot load " << DoublesDir() << "/" << file << ": " << tvx_to_utf8(tvx_app_last_error());
  return false;
}

// The real settings hub of the install folder, when it has been built.
inline std::string RealHubPath() {
  return tvxtest::BinDir() + "/TvxDll.arx";
}
inline bool RealHubBuilt() {
  return std::filesystem::exists(RealHubPath());
}
inline bool LoadRealHub() {
  if (acedArxLoad(Wide(RealHubPath()).c_str()) == RTNORM) return true;
  ADD_FAILURE() << "cannot load " << RealHubPath() << ": " << tvx_to_utf8(tvx_app_last_error());
  return false;
}

// An export of a loaded double, for its test switches.
template <typename Fn>
Fn DoubleExport(const wchar_t* module, const char* name) {
  HMODULE h = GetModuleHandleW(module);
  return h ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(h, name))) : nullptr;
}

class ClientTest : public ::testing::Test {
 protected:
  // Each case starts without the registry values, modules, hidden names, search folders or input
  // an earlier case left: the loader keeps a double mapped, and a hidden module cannot be loaded.
  void SetUp() override {
    ASSERT_EQ(tvxtest::UseFreshRegistry(), ERROR_SUCCESS);
    tvx_events_clear();
    tvx_app_start();
    doc_ = tvx_doc_new();
    ASSERT_NE(doc_, nullptr);
    tvx_transcript_clear();
  }
  void TearDown() override {
    tvx_app_quit();
    tvxtest::FreeLeftModules();
    tvx_unhide_all();
    tvx_clear_module_search_dirs();
  }
  // The transcript since the last call.
  std::wstring TakeTranscript() {
    std::wstring t = tvx_transcript();
    tvx_transcript_clear();
    return t;
  }
  AcApDocument* doc_ = nullptr;
};

}  // namespace clienttest
