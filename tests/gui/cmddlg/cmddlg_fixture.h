// A drawing with the real settings hub and the GUI's LISP functions defined in it.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "cmddlg.h"
#include "common.h"
#include "gui_shell.h"
#include "test_support.h"

// The GUI's own templates that a case replaced, given back when the case ends so that a later case
// in the same process loads the GUI's layout.
inline std::map<UINT, TvxDlgTemplate>& ReplacedTemplates() {
  static std::map<UINT, TvxDlgTemplate> replaced;
  return replaced;
}

inline std::wstring GuiModuleKey() {
  HINSTANCE inst = Tvx_GuiInstance();
  return inst ? tvx_module_file_name(inst) : std::wstring();
}

inline void RestoreTemplates() {
  for (const auto& [id, tpl] : ReplacedTemplates()) tvx_register_dialog(GuiModuleKey(), tpl);
  ReplacedTemplates().clear();
}

// Replaces one of the GUI's templates with a test layout (after the GUI registered its own).
inline void UseTemplate(UINT id, std::vector<TvxDlgItem> items) {
  Tvx_RegisterCmdDlgTemplates();
  if (!ReplacedTemplates().count(id))
    if (const TvxDlgTemplate* own = tvx_find_dialog(Tvx_GuiInstance(), id)) ReplacedTemplates().emplace(id, *own);
  TvxDlgTemplate t;
  t.id = id;
  t.style = WS_CHILD | DS_SETFONT;
  t.cx = 110;
  t.cy = 120;
  t.items.push_back({0xFFFF, L"Static", L"[試験]", SS_LEFT, 4, 2, 100, 10});
  for (auto& i : items) t.items.push_back(i);
  t.items.push_back({4000, L"Button", L"ｷｬﾝｾﾙ", BS_PUSHBUTTON, 30, 100, 50, 14});
  tvx_register_dialog(GuiModuleKey(), t);
}

class CmdDlgFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // What an earlier case left is not this one's: the cancel an Escape typed at the command line,
    // the transcript and the message boxes it compares.
    tvx_events_clear();
    tvx_transcript_clear();
    tvx_msgbox_clear_log();
    // The free dialog's place, kept in the settings and (for the session) by the dialog bar.
    ASSERT_EQ(tvxtest::UseFreshRegistry(), ERROR_SUCCESS);
    Tvx_CmdDlgKeptPos() = CPoint(-1, -1);
    tvx_app_start();
    doc_ = tvx_doc_new();
    ASSERT_NE(doc_, nullptr);
    ASSERT_EQ(acedArxLoad(L"TvxDll.arx"), RTNORM) << tvx_app_last_error();
    ASSERT_EQ(Tvx_RegisterLispFunctions(), RTNORM);
  }
  void TearDown() override {
    acedRegCmds->removeGroup(L"TVXTEST");  // the cases' own commands
    RestoreTemplates();
    CMyWindow::Destroy();
    tvx_app_quit();
  }

  // The printed value of a LISP expression; "<error>" when the call failed (result 3).
  static std::wstring Eval(const std::wstring& expr) {
    resbuf* r = nullptr;
    if (tvx_lisp_eval(expr, &r) != RTNORM) return L"<error>";
    std::wstring s = tvx_lisp_format(r);
    if (r) acutRelRb(r);
    return s;
  }
  static CTvxCmdDlg* Dlg() { return Tvx_CurCmdDlg(); }
  static HWND Item(int id) { return Dlg() ? ::GetDlgItem(Dlg()->m_hWnd, id) : nullptr; }
  static std::wstring TextOf(int id) { return tvx_window_text(Item(id)); }
  static int Check(int id) { return static_cast<int>(::SendMessageW(Item(id), BM_GETCHECK, 0, 0)); }
  // The texts of the message boxes shown so far.
  static std::wstring Boxes() {
    std::wstring all;
    for (const TvxMsgBoxRecord& r : tvx_msgbox_log()) all += r.text + L"|";
    return all;
  }
  static bool Printed(const std::wstring& text) { return tvx_transcript().find(text) != std::wstring::npos; }
  // Loads a dialog by key and asserts it exists.
  static void Load(const wchar_t* key) {
    ASSERT_EQ(Eval(std::wstring(L"(Tvxads_LoadDlg \"") + key + L"\")"), L"nil");
    ASSERT_NE(Dlg(), nullptr) << Boxes();
  }
  // UI directives as a command would meet them in the event stream.
  static bool Ui(const std::wstring& line) {
    std::wstring verb;
    std::vector<std::wstring> args;
    return tvx_ui_split_directive(line, verb, args) && tvx_ui_dispatch(verb, args);
  }

  AcApDocument* doc_ = nullptr;
};
