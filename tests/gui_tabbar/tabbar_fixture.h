// The tab-bar GUI loaded as the start-up module installs it (TvxGUIMode missing: TvxGUI2), with the
// host's toolbar definitions of the installation.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "entry_util.h"
#include "host.h"
#include "module_session.h"
#include "test_support.h"
#include "tvx_regkey.h"
#include "tvx_settings.h"

namespace tabtest {

inline const wchar_t* const kBars[] = {L"作図補助", L"表示モード", L"画面操作", L"図形選択", L"尺度", L"線種"};

inline std::wstring ProfileKey() {
  return std::wstring(Tvx_GetProfileRegKey());
}

inline DWORD RegDword(const std::wstring& key, const wchar_t* name, DWORD def = 0xFFFFFFFF) {
  CTvxRegKey k;
  if (!k.Open(key.c_str(), 0)) return def;
  return k.GetDword(name, def);
}
inline std::wstring RegText(const std::wstring& key, const wchar_t* name) {
  CTvxRegKey k;
  wchar_t text[256] = L"";
  if (!k.Open(key.c_str(), 0) || !k.GetString(name, text)) return L"<none>";
  return text;
}
inline void SetDword(const std::wstring& key, const wchar_t* name, DWORD value) {
  CTvxRegKey k;
  ASSERT_TRUE(k.Open(key.c_str(), 1));
  k.SetDword(name, value);
}
inline void SetText(const std::wstring& key, const wchar_t* name, const wchar_t* value) {
  CTvxRegKey k;
  ASSERT_TRUE(k.Open(key.c_str(), 1));
  k.SetString(name, value);
}

inline TvxToolbarInfo Bar(const wchar_t* name) {
  return tvx_toolbar_info(tvx_toolbar_find(name, L"TX_TB"));
}

// The tab bar: the dialog inside the container of "Tvx2002_0".
inline HWND TabBar() {
  HWND container = tvx_toolbar_container(tvx_toolbar_find(L"Tvx2002_0"));
  return container ? GetWindow(container, GW_CHILD) : nullptr;
}
inline HWND Palette() {
  return FindWindowW(nullptr, L"TvxToolBase");
}
inline RECT WindowRect(HWND h) {
  RECT r{};
  GetWindowRect(h, &r);
  return r;
}

class TabBarTest : public ::testing::Test {
 protected:
  // Every test starts as a first run: a registry of its own (the product's settings and the host's
  // profile with its toolbar places) and no host toolbars left from the test before.
  void SetUp() override {
    static int run = 0;
    std::string hive = tvxtest::SandboxDir() + "/registry-" + std::to_string(++run) + ".db";
    ASSERT_EQ(tvx_registry_open(hive.c_str()), ERROR_SUCCESS);
    tvx_toolbars_reset();
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
  }
  // The host's exit, as far as the modules go: the GUI keeps a handle on itself (its resource
  // modules), which only the end of the host process drops.
  void TearDown() override {
    tvx_app_quit();
    tvxtest::FreeLeftModules();
  }

  void LoadModules() {
    ASSERT_EQ(acedArxLoad(L"TvxStartUp.arx"), RTNORM) << tvx_app_last_error();
    for (const wchar_t* name : {L"TvxDll.arx", L"TvxGUI.arx"}) {
      if (!IsLoaded(name)) {
        ASSERT_EQ(acedArxLoad(name), RTNORM) << tvx_app_last_error();
      }
    }
    Run(L"");
  }
  // Runs a script (commands, answers and directives), then what the modules typed.
  static void Run(const std::wstring& script) {
    if (!script.empty()) tvx_events_push(script, L"test");
    ASSERT_EQ(tvx_command_loop(true), RTNORM) << tvx_command_loop_error();
    tvx_pump_messages();
  }
  // A user set of the current profile: tab 1 ("作成") with the given buttons, the other tabs off.
  static void ImportUserSet(const std::vector<std::wstring>& buttons, int tabLot = 8) {
    std::wstring settings = ProfileKey() + L"\\Settings";
    SetDword(settings, L"Current", 0);
    SetDword(settings, L"DispMsg", 3510);
    // A set of the current button model: the customisation module's one-time upgrade would
    // otherwise add the buttons that later versions brought to a 作成 tab.
    SetDword(settings, L"Version", 3501);
    std::wstring user = settings + L"\\User00";
    SetDword(user, L"TabLot", static_cast<DWORD>(tabLot));
    SetDword(user, L"InitAllTab", 1);
    std::wstring tab = user + L"\\Tab01";
    SetDword(tab, L"Enabled", 1);
    SetText(tab, L"TabText", L"作成");
    SetDword(tab, L"BtnLot", static_cast<DWORD>(buttons.size()));
    for (size_t i = 0; i < buttons.size(); ++i) {
      wchar_t name[8];
      swprintf(name, 8, L"Btn%02zu", i);
      SetText(tab, name, buttons[i].c_str());
    }
  }
};

}  // namespace tabtest
