// A session with the settings hub loaded on a registry of its own, for the module's routines that
// read and write common settings.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "host.h"
#include "test_support.h"
#include "tvx_bind.h"
#include "tvx_settings.h"

namespace cfgtest {

class CfgHubTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(tvxtest::UseFreshRegistry(), ERROR_SUCCESS);
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
    ASSERT_EQ(acedArxLoad(L"TvxDll.arx"), RTNORM) << tvx_to_utf8(tvx_app_last_error());
  }
  void TearDown() override { tvx_app_quit(); }

  static void Set(const CString& key, const wchar_t* value) { Tvx_SetCfgCmnStr(key, value); }
  // The stored text, "<none>" when missing.
  static CString Get(const CString& key) {
    TCHAR out[1024] = L"";
    return Tvx_GetCfgCmnStr(key, out, L"<none>") ? CString(out) : CString(L"<none>");
  }
  static void Del(const CString& key) { thunk_tvx_delcfgCmn(key); }
};

inline std::string U(const CString& s) {
  return tvx_to_utf8(static_cast<const wchar_t*>(s));
}

inline size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

}  // namespace cfgtest
