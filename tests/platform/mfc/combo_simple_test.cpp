// A simple combo box (CBS_SIMPLE, as the frame dialog's frame type box): an edit field over a list
// that is always open. Typed text stays in the edit, choosing an item fills it, and the list keeps
// its height whatever the closed height of other combo boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "host.h"

namespace {

class CPanel : public CWnd {
 public:
  std::vector<UINT> codes;
  BOOL OnCommand(WPARAM w, LPARAM l) override {
    if (LOWORD(w) == 1051) codes.push_back(HIWORD(w));
    return CWnd::OnCommand(w, l);
  }
};

TEST(ComboSimple, EditOverAnAlwaysOpenList) {
  tvx_ui_clear_events();
  CPanel panel;
  ASSERT_TRUE(panel.CreateEx(0, L"AfxWnd140u", L"simple panel", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200),
                             nullptr, 0));
  CComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_SIMPLE, CRect(10, 10, 160, 110), &panel, 1051));
  combo.AddString(L"(なし)");
  combo.AddString(L"社内標準");
  // Not sorted: the order of adding.
  CString second;
  combo.GetLBText(1, second);
  EXPECT_EQ(second, L"社内標準");
  HWND edit = GetWindow(combo.m_hWnd, GW_CHILD);
  ASSERT_NE(edit, nullptr);
  CRect rect;
  combo.GetWindowRect(&rect);
  EXPECT_EQ(rect.Height(), 100);  // the list is part of the box, open all the time
  ASSERT_TRUE(tvx_ui_dispatch(L"target", {L"simple panel"}));
  ASSERT_TRUE(tvx_ui_dispatch(L"set", {L"1051", L"新規"}));
  CString text;
  panel.GetDlgItemText(1051, text);
  EXPECT_EQ(text, L"新規");
  EXPECT_EQ(combo.GetCurSel(), CB_ERR);
  panel.codes.clear();
  ASSERT_TRUE(tvx_ui_dispatch(L"select", {L"1051", L"社内標準"}));
  EXPECT_EQ(combo.GetCurSel(), 1);
  panel.GetDlgItemText(1051, text);
  EXPECT_EQ(text, L"社内標準");
  EXPECT_NE(std::find(panel.codes.begin(), panel.codes.end(), static_cast<UINT>(CBN_SELCHANGE)), panel.codes.end());
  panel.DestroyWindow();
}

}  // namespace
