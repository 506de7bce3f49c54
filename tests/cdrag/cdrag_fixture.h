// A drawing with the real settings hub, the GUI shell and the test command module loaded.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "cdrag_test_log.h"
#include "common.h"
#include "test_support.h"

template <class F>
F ExportOf(HMODULE module, const char* name) {
  return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

inline void SetShortVar(const wchar_t* name, int value) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = static_cast<short>(value);
  acedSetVar(name, &rb);
}

class CdragFixture : public ::testing::Test {
 protected:
  // Modes as the user left them before the modules start (the GUI keeps them).
  void StartWith(int osmode, int dragMode) {
    doc_ = tvx_doc_new();
    ASSERT_NE(doc_, nullptr);
    SetShort(L"OSMODE", osmode);
    SetShort(L"DRAGMODE", dragMode);
    // The start-up module comes first, as in a real session: the others ask it for the product.
    ASSERT_EQ(acedArxLoad(L"TvxStartUp.arx"), RTNORM) << tvx_app_last_error();
    for (const wchar_t* name : {L"TvxDll.arx", L"TvxGUI.arx"}) {
      if (!GetModuleHandleW(name)) {
        ASSERT_EQ(acedArxLoad(name), RTNORM) << tvx_app_last_error();
      }
    }
    // The test folder sits beside the install folder (the discovered tests get only TVX_BIN_DIR).
    std::wstring module = Wide(tvxtest::BinDir() + "/../testbin/TvxCdragTest.arx");
    ASSERT_EQ(acedArxLoad(module.c_str()), RTNORM) << tvx_app_last_error();
    HMODULE handle = GetModuleHandleW(L"TvxCdragTest.arx");
    ASSERT_NE(handle, nullptr);
    setOptions_ = ExportOf<void (*)(std::uint32_t)>(handle, "cdragtest_set_options");
    log_ = ExportOf<const CdragTestLog* (*)()>(handle, "cdragtest_log");
    ASSERT_NE(setOptions_, nullptr);
    ASSERT_NE(log_, nullptr);
  }
  void TearDown() override { tvx_app_quit(); }

  int RunDrag(std::uint32_t options, const std::wstring& events) {
    setOptions_(options);
    tvx_events_push(events);
    return tvx_run_command(L"TVX_DRAGTEST");
  }
  const CdragTestLog& Log() { return *log_(); }

  static void SetShort(const wchar_t* name, int value) { SetShortVar(name, value); }
  static std::wstring Key(const wchar_t* key) {
    wchar_t out[256] = L"";
    thunk_tvx_getcfgLoc(nullptr, key, out, L"<unset>");
    return out;
  }
  static std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

  AcApDocument* doc_ = nullptr;
  void (*setOptions_)(std::uint32_t) = nullptr;
  const CdragTestLog* (*log_)() = nullptr;
};
