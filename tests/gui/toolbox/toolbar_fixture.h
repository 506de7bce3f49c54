// The tool-box GUI loaded into the host with its toolbars laid out (TVX_StartTb): the handler
// window, the drawing-aids bar, scripts run through the host's command loop.
#pragma once

#include <string>

#include "mfc/ui_windows.h"
#include "toolbox_fixture.h"
#include "tvx_settings.h"

// Takes a test to the point where it can press a toolbar button and read the effect, from a system
// variable or from the button's own state. SetUp finds two windows: m_handler receives the presses
// as WM_COMMAND, and the control inside m_bar answers the state queries. Both exist only after the
// modules are loaded and the start command has run.
class ToolbarTest : public ToolBoxRegTest {
 protected:
  void SetUp() override {
    ToolBoxRegTest::SetUp();
    CTvxRegKey cfg;
    ASSERT_TRUE(cfg.Open(Tvx_GetProfileCfgRegKey(), 1));
    // Written before the start-up module loads, which installs the tab-bar GUI when this value is
    // missing.
    cfg.SetString(L"TvxGUIMode", L"0");
    cfg.Close();
    LoadDouble("TvxCst.arx");
    ASSERT_EQ(acedArxLoad(L"TvxStartUp.arx"), RTNORM) << tvx_to_utf8(tvx_app_last_error());
    for (const wchar_t* name : {L"TvxDll.arx", L"TvxGUI.arx"}) {
      if (!GetModuleHandleW(name)) {
        ASSERT_EQ(acedArxLoad(name), RTNORM) << tvx_to_utf8(tvx_app_last_error());
      }
    }
    tvx_pump_messages();
    ASSERT_NO_FATAL_FAILURE(Run(L"TVX_StartTb\n"));
    m_handler = GetDlgItem(adsw_acadMainWnd(), 5556);
    ASSERT_NE(m_handler, nullptr);
    m_bar = tvx_ui_find_window(L"作図補助");
    ASSERT_NE(m_bar, nullptr);
  }
  static void Run(const std::wstring& script) {
    tvx_events_push(script, L"test");
    ASSERT_EQ(tvx_command_loop(true), RTNORM) << tvx_command_loop_error();
    tvx_pump_messages();
  }
  void Press(int id) {
    SendMessageW(m_handler, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    // The empty script still turns the command loop, so what the press queued has run before the
    // caller checks.
    ASSERT_NO_FATAL_FAILURE(Run(L""));
  }
  static int Var(const wchar_t* name) {
    resbuf rb{};
    EXPECT_EQ(acedGetVar(name, &rb), RTNORM) << tvx_to_utf8(name);
    // For integer variables only.
    return rb.restype == RTSHORT ? rb.resval.rint : static_cast<int>(rb.resval.rlong);
  }
  static void SetVar(const wchar_t* name, int value) {
    resbuf rb{};
    rb.restype = RTSHORT;
    // Values must fit 16 bits: 40000 would arrive as -25536.
    rb.resval.rint = static_cast<short>(value);
    ASSERT_EQ(acedSetVar(name, &rb), RTNORM);
  }
  // The toolbar control (the overlay in the host toolbar) of a host toolbar window.
  static HWND ControlOf(HWND bar) {
    // Descends through the first child at each level; siblings are not visited.
    for (HWND h = GetWindow(bar, GW_CHILD); h; h = GetWindow(h, GW_CHILD)) {
      wchar_t cls[64] = L"";
      GetClassNameW(h, cls, 64);
      if (std::wstring(cls) == L"ToolbarWindow32") return h;
    }
    return nullptr;
  }
  HWND Control() const { return ControlOf(m_bar); }
  bool Checked(int id) const { return SendMessageW(Control(), TB_ISBUTTONCHECKED, id, 0) != 0; }
  bool Indeterminate(int id) const { return SendMessageW(Control(), TB_ISBUTTONINDETERMINATE, id, 0) != 0; }

  HWND m_handler = nullptr;
  HWND m_bar = nullptr;
};
