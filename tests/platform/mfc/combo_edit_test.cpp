// An editable combo box as the user meets it: typed text and keys aimed at the combo box reach its
// edit part, typing leaves no list item selected, and disabling the combo box disables its edit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host.h"

namespace {

class CPanel : public CWnd {
 public:
  std::vector<UINT> codes;  // the combo box's notifications
  BOOL OnCommand(WPARAM w, LPARAM l) override {
    if (LOWORD(w) == 77) codes.push_back(HIWORD(w));
    return CWnd::OnCommand(w, l);
  }
};

std::vector<UINT> g_keys;  // WM_KEYDOWN / WM_KEYUP seen by the edit part
WNDPROC g_editProc = nullptr;
LRESULT CALLBACK LogKeys(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_KEYDOWN || msg == WM_KEYUP) g_keys.push_back(msg << 16 | static_cast<UINT>(w));
  return CallWindowProcW(g_editProc, h, msg, w, l);
}

class ComboEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_ui_clear_events();
    g_keys.clear();
    ASSERT_TRUE(panel.CreateEx(0, L"AfxWnd140u", L"combo panel", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 100),
                               nullptr, 0));
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | CBS_HASSTRINGS, CRect(10, 10, 110, 200), &panel, 77));
    combo.AddString(L"1/2");
    combo.AddString(L"DwgScale");
    combo.SetCurSel(1);
    edit = GetWindow(combo.m_hWnd, GW_CHILD);
    ASSERT_NE(edit, nullptr);
    g_editProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LogKeys)));
    ASSERT_TRUE(tvx_ui_dispatch(L"target", {L"combo panel"}));
    panel.codes.clear();
  }
  void TearDown() override { panel.DestroyWindow(); }
  CPanel panel;
  CComboBox combo;
  HWND edit = nullptr;
};

TEST_F(ComboEdit, TypedTextGoesToTheEditAndLeavesNoItemSelected) {
  ASSERT_TRUE(tvx_ui_dispatch(L"set", {L"77", L"1:50"}));
  CString text;
  combo.GetWindowText(text);
  EXPECT_EQ(text, L"1:50");
  EXPECT_EQ(tvx_window_text(edit), L"1:50");
  EXPECT_EQ(combo.GetCurSel(), CB_ERR);
  EXPECT_EQ(panel.codes, (std::vector<UINT>{CBN_EDITUPDATE, CBN_EDITCHANGE}));
  // Choosing an item puts its text back into the edit.
  combo.SetCurSel(0);
  EXPECT_EQ(tvx_window_text(edit), L"1/2");
}

TEST_F(ComboEdit, KeysAimedAtTheComboReachItsEdit) {
  ASSERT_TRUE(tvx_ui_dispatch(L"vkey", {L"77", L"enter"}));
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_EQ(g_keys, (std::vector<UINT>{WM_KEYDOWN << 16 | VK_RETURN, WM_KEYUP << 16 | VK_RETURN}));
  // A typed character lands in the edit text too.
  g_keys.clear();
  ASSERT_TRUE(tvx_ui_dispatch(L"vkey", {L"77", L"5"}));
  EXPECT_EQ(g_keys.size(), 2u);
  EXPECT_EQ(combo.GetCurSel(), CB_ERR);
}

TEST_F(ComboEdit, DisablingTheComboDisablesItsEdit) {
  combo.EnableWindow(FALSE);
  EXPECT_FALSE(IsWindowEnabled(edit));
  combo.EnableWindow(TRUE);
  EXPECT_TRUE(IsWindowEnabled(edit));
}

}  // namespace
