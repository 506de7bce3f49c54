// A drawing with the real settings hub and the GUI's command line created over the host's
// command-line windows; what the command line types into the host is captured.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cmdline.h"
#include "common.h"
#include "test_support.h"
#include "tvx_regkey.h"
#include "tvx_settings.h"

inline const wchar_t* const kArxCmdNames[] = {
    L"ArxCmd_DispDlg",     L"ArxCmd_LoadDlg",      L"ArxCmd_EndJob",  L"ArxCmd_ShowText",
    L"ArxCmd_ModeText",    L"ArxCmd_SetFocusText", L"ArxCmd_SetText", L"ArxCmd_GetText",
    L"ArxCmd_SetTile",     L"ArxCmd_GetTile",      L"ArxCmd_GetHWnd", L"ArxCmd_SetLastPt",
    L"ArxCmd_SendAcadCmd", L"ArxCmd_CoordAuto",    L"ArxCmd_Step",    L"ArxCmd_NULL",
    L"ArxCmd_TakeOverHWND"};
inline int (*const kArxCmdHandlers[])() = {
    ArxCmd_DispDlg,      ArxCmd_LoadDlg,     ArxCmd_EndJob,      ArxCmd_ShowText,  ArxCmd_ModeText,
    ArxCmd_SetFocusText, ArxCmd_SetText,     ArxCmd_GetText,     ArxCmd_SetTile,   ArxCmd_GetTile,
    ArxCmd_GetHWnd,      ArxCmd_SetLastPt,   ArxCmd_SendAcadCmd, ArxCmd_CoordAuto, ArxCmd_Step,
    ArxCmd_NULL,         ArxCmd_TakeOverHWND};

class CmdLineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The bar's Stay and CoordAuto and the history are kept in the registry: each case starts
    // without what an earlier one stored.
    ASSERT_EQ(tvxtest::UseFreshRegistry(), ERROR_SUCCESS);
    tvx_app_start();
    doc_ = tvx_doc_new();
    ASSERT_NE(doc_, nullptr);
    ASSERT_EQ(acedArxLoad(L"TvxDll.arx"), RTNORM) << tvx_app_last_error();
    // The editor installs its own copy-data hook with its first event; ours replaces it after that.
    tvx_events_type(L"");
    tvx_events_clear();
    tvx_set_copydata_hook([this](HWND, const COPYDATASTRUCT* data) -> LRESULT {
      std::wstring text(static_cast<const wchar_t*>(data->lpData), data->cbData / sizeof(wchar_t));
      while (!text.empty() && text.back() == L'\0') text.pop_back();
      sent_ += text;
      return 1;
    });
    for (int i = 0; i < 17; ++i) {
      acedDefun(kArxCmdNames[i], 1000 + i);
      acedRegFunc(kArxCmdHandlers[i], 1000 + i);
    }
  }
  void TearDown() override {
    Tvx_DeleteCmdLine();
    tvx_app_quit();
  }

  static CString RegPath() { return Tvx_GetProfileRegKey() + L"\\TvxGUI\\CmdLine"; }
  static void WriteRegistry(int stay, int coordAuto) {
    CTvxRegKey key;
    ASSERT_TRUE(key.Open(RegPath(), 1));
    key.SetDword(L"Stay", static_cast<DWORD>(stay));
    key.SetDword(L"CoordAuto", static_cast<DWORD>(coordAuto));
  }
  void Create(int stay = 1, int coordAuto = 1) {
    WriteRegistry(stay, coordAuto);
    ASSERT_EQ(Tvx_CreateCmdLine(), 1);
    cap_ = Tvx_GetCmdLine();
    ASSERT_NE(cap_, nullptr);
    bar_ = cap_->GetDocBar();
    ASSERT_NE(bar_, nullptr);
  }

  // Calls a LISP function with the arguments built by acutBuildList (name first). The text of a
  // string result, "T", "nil", or "<failed>".
  std::wstring Call(resbuf* args) {
    resbuf* result = nullptr;
    int rc = acedInvoke(args, &result);
    acutRelRb(args);
    std::wstring out = rc != RTNORM ? L"<failed>" : L"nil";
    if (result && result->restype == RTSTR) out = result->resval.rstring;
    if (result && result->restype == RTT) out = L"T";
    acutRelRb(result);
    return out;
  }
  std::wstring LoadDlg(const wchar_t* key) {
    return Call(acutBuildList(RTSTR, L"ArxCmd_LoadDlg", RTSTR, key, 0));
  }

  std::wstring Text(int id) const { return std::wstring(bar_->ItemText(id)); }
  bool Visible(int id) const {
    CWnd* w = bar_->GetDlgItem(id);
    return w && (w->GetStyle() & WS_VISIBLE) != 0;
  }
  bool Checked(int id) const { return bar_->IsDlgButtonChecked(id) == BST_CHECKED; }
  void Type(CClnEdit& edit, const std::wstring& text) {
    for (wchar_t c : text) edit.SendMessage(WM_CHAR, c, 1);
  }
  void KeyDown(CWnd& wnd, UINT vk) { wnd.SendMessage(WM_KEYDOWN, vk, 1); }
  std::wstring Store(const wchar_t* key, bool common = false, const wchar_t* def = L"<unset>") {
    TCHAR out[256] = L"";
    if (common)
      Tvx_GetCfgCmnStr(key, out, def);
    else
      Tvx_GetCfgCurStr(key, out, def);
    return out;
  }
  std::wstring TakeSent() {
    std::wstring s = sent_;
    sent_.clear();
    return s;
  }

  AcApDocument* doc_ = nullptr;
  CCapWnd* cap_ = nullptr;
  CMyBar* bar_ = nullptr;
  std::wstring sent_;
};
