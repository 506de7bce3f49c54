// A session on a registry of its own with the settings hub loaded, the GUI module on the search path
// and helpers for the GUI's registry model below the profile key.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cst_module.h"
#include "host.h"
#include "test_support.h"
#include "tvx_regkey.h"
#include "tvx_settings.h"

namespace csttest {

inline std::string U(const CString& s) {
  return tvx_to_utf8(static_cast<const wchar_t*>(s));
}

class CstTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(tvxtest::UseFreshRegistry(), ERROR_SUCCESS);
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
    ASSERT_EQ(acedArxLoad(L"TvxDll.arx"), RTNORM) << tvx_to_utf8(tvx_app_last_error());
    acedSetEnv(L"ACAD", tvx_to_windows(tvxtest::BinDir()).c_str());
  }
  void TearDown() override {
    Tvx_DeleteCstResource();
    tvx_app_quit();
  }

  static CString Profile() { return Tvx_GetProfileRegKey(); }
  static CString SetKey(int set = 0) {
    CString k;
    k.Format(L"%s\\Settings\\User%02d", Profile().GetString(), set);
    return k;
  }
  static CString TabKey(int tab, int set = 0) {
    CString k;
    k.Format(L"%s\\Tab%02d", SetKey(set).GetString(), tab);
    return k;
  }
  static void SetDword(const CString& key, const wchar_t* name, DWORD v) {
    CTvxRegKey k;
    ASSERT_TRUE(k.Open(key, 1));
    ASSERT_TRUE(k.SetDword(name, v));
  }
  static void SetText(const CString& key, const wchar_t* name, const CString& v) {
    CTvxRegKey k;
    ASSERT_TRUE(k.Open(key, 1));
    ASSERT_TRUE(k.SetString(name, v));
  }
  // -1 when missing.
  static long Dword(const CString& key, const wchar_t* name) {
    CTvxRegKey k;
    if (!k.Open(key, 0)) return -1;
    DWORD v = k.GetDword(name, 0xFFFFFFFF);
    return v == 0xFFFFFFFF ? -1 : static_cast<long>(v);
  }
  static CString Text(const CString& key, const wchar_t* name) {
    CTvxRegKey k;
    CString out = L"(missing)";
    if (k.Open(key, 0)) Tvx_ReadText(k.GetHandle(), name, out);
    return out;
  }
  static bool Exists(const CString& key) {
    CTvxRegKey k;
    return k.Open(key, 0) != 0;
  }
  // A tab with these buttons (BtnLot = their number) and a caption.
  static void WriteTab(int tab, const std::vector<CString>& buttons, const wchar_t* caption = nullptr, int set = 0) {
    CString key = TabKey(tab, set);
    for (size_t i = 0; i < buttons.size(); ++i) {
      CString name;
      name.Format(L"Btn%02d", static_cast<int>(i));
      SetText(key, name, buttons[i]);
    }
    SetDword(key, L"BtnLot", static_cast<DWORD>(buttons.size()));
    if (caption) SetText(key, L"TabText", caption);
  }
  // Btn00 .. Btn(BtnLot - 1) as stored ("(missing)" for a missing value).
  static std::vector<CString> Buttons(int tab, int set = 0) {
    std::vector<CString> out;
    long lot = Dword(TabKey(tab, set), L"BtnLot");
    for (long i = 0; i < lot; ++i) {
      CString name;
      name.Format(L"Btn%02d", static_cast<int>(i));
      out.push_back(Text(TabKey(tab, set), name));
    }
    return out;
  }
  // The image source object with the GUI module found on the search path.
  static CMyResource* Resource() {
    Tvx_CreateCstResource();
    return Tvx_CstResource();
  }
};

}  // namespace csttest
