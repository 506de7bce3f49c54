// A started host with one drawing and helpers that write and read the tool box's registry records
// of the current profile; the doubles of the customisation and start-up modules load on demand.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host.h"
#include "module_session.h"
#include "test_support.h"
#include "toolbox_reg.h"
#include "tvx_regkey.h"

class ToolBoxRegTest : public ::testing::Test {
 protected:
  // Each case is a first run: a registry of its own (the records, the GUI variant, the host's
  // profile), no host toolbars or unread input an earlier case left, none of its modules loaded.
  void SetUp() override {
    ASSERT_EQ(tvxtest::UseFreshRegistry(), ERROR_SUCCESS);
    tvx_events_clear();
    tvx_toolbars_reset();
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
    tvx_transcript_clear();
  }
  void TearDown() override {
    tvx_app_quit();
    tvxtest::FreeLeftModules();
  }

  static std::string DoublesDir() {
    const char* testbin = std::getenv("TVX_TESTBIN_DIR");
    if (testbin && *testbin) return std::string(testbin) + "/gui_toolbox";
    return std::filesystem::path(tvxtest::BinDir()).parent_path().string() + "/testbin/gui_toolbox";
  }
  // Loads a double ("TvxCst.arx", "TvxStartUP.arx") as the host loads a module.
  static void LoadDouble(const char* file) {
    std::wstring path = tvx_from_utf8(DoublesDir() + "/" + file);
    ASSERT_EQ(acedArxLoad(path.c_str()), RTNORM) << tvx_to_utf8(tvx_app_last_error());
  }
  static std::wstring CstCalls() {
    HMODULE h = GetModuleHandleW(L"TvxCst.arx");
    auto fn =
        h ? reinterpret_cast<const TCHAR* (*)()>(reinterpret_cast<void*>(GetProcAddress(h, "fake_cst_calls")))
          : nullptr;
    return fn ? fn() : L"<no double>";
  }

  static CString SettingsPath() { return Tvx_GetProfileRegKey() + L"\\Settings"; }
  static CString SetPath(int set) {
    CString p;
    p.Format(L"%s\\User%02d", SettingsPath().GetString(), set);
    return p;
  }
  static CString TabPath(int set, int tab) {
    CString p;
    p.Format(L"%s\\Tab%02d", SetPath(set).GetString(), tab);
    return p;
  }

  static void PutDword(const CString& path, const TCHAR* name, DWORD value) {
    CTvxRegKey key;
    ASSERT_TRUE(key.Open(path, 1));
    ASSERT_TRUE(key.SetDword(name, value));
  }
  static void PutString(const CString& path, const TCHAR* name, const std::wstring& text) {
    CTvxRegKey key;
    ASSERT_TRUE(key.Open(path, 1));
    ASSERT_TRUE(key.SetString(name, text.c_str()));
  }
  // A DWORD value, or -2 when it is missing or not a DWORD.
  static long long GetDword(const CString& path, const TCHAR* name) {
    CTvxRegKey key;
    if (!key.Open(path, 0)) return -2;
    DWORD a = key.GetDword(name, 0xAAAAAAAA), b = key.GetDword(name, 0x55555555);
    return a == b ? static_cast<long long>(a) : -2;
  }
  // A text value, or "<missing>".
  static std::wstring GetString(const CString& path, const TCHAR* name) {
    CTvxRegKey key;
    TCHAR buffer[256] = {};
    if (!key.Open(path, 0) || !key.GetString(name, buffer)) return L"<missing>";
    return buffer;
  }
  static bool KeyExists(const CString& path) {
    CTvxRegKey key;
    return key.Open(path, 0) != 0;
  }

  // Makes a user set current and gives one of its tabs an enabled record with these definitions.
  static void PutTab(int set, int tab, const std::vector<std::wstring>& defs, int color = 10) {
    PutDword(SettingsPath(), L"Current", static_cast<DWORD>(set));
    CString path = TabPath(set, tab);
    PutDword(path, L"Enabled", 1);
    PutDword(path, L"Color", static_cast<DWORD>(color));
    PutDword(path, L"BtnLot", static_cast<DWORD>(defs.size()));
    for (size_t i = 0; i < defs.size(); ++i) {
      CString name;
      name.Format(L"Btn%02d", static_cast<int>(i));
      PutString(path, name, defs[i]);
    }
  }

  static COLORREF Aci(int index) {
    Adesk::UInt32 rgb = AcCmEntityColor::lookUpRGB(static_cast<Adesk::UInt8>(index));
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
  }
};
