// Keys and typed text in the controls of a window, and list selection by click and Ctrl+click: as
// a user's hand would do them.
#include <gtest/gtest.h>

#include "host.h"

namespace {

class UiKeys : public ::testing::Test {
 protected:
  CWnd frame;
  void SetUp() override {
    tvx_ui_clear_events();
    tvx_reset_keys();
    ASSERT_TRUE(frame.CreateEx(0, L"AfxWnd140u", L"keys", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
    ASSERT_TRUE(tvx_ui_dispatch(L"target", {L"keys"}));
  }
  void TearDown() override {
    frame.DestroyWindow();
    tvx_reset_keys();
    tvx_ui_clear_events();
  }
  static std::wstring Text(CWnd& w) {
    CString s;
    w.GetWindowText(s);
    return s.GetString();
  }
};

TEST_F(UiKeys, OnlyKeysThatMakeACharacterTypeOne) {
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 200, 100), &frame, 300));
  struct Case {
    std::vector<const wchar_t*> keys;
    const wchar_t* typed;
  };
  const Case cases[] = {
      {{L"down", L"up", L"left", L"right", L"home", L"end", L"delete", L"f1"}, L""},
      {{L"a", L"1", L"space"}, L"a1 "},
      {{L"0xBE", L".", L"-", L"190"}, L"..-."},  // 190 is 0xBE
      {{L"shift:a", L"shift:1", L"shift:0xBE", L"shift:0xBD"}, L"A!>_"},
  };
  for (const Case& c : cases) {
    edit.SetWindowText(L"");
    for (const wchar_t* k : c.keys) {
      std::wstring key = k;
      bool shift = key.rfind(L"shift:", 0) == 0;
      if (shift) key.erase(0, 6);
      tvx_set_key_state(VK_SHIFT, shift);
      EXPECT_TRUE(tvx_ui_dispatch(L"vkey", {L"300", key})) << tvx_to_utf8(key);
    }
    tvx_set_key_state(VK_SHIFT, false);
    EXPECT_EQ(Text(edit), c.typed) << tvx_to_utf8(c.keys.front());
  }
  // A key no name gives, or a shifted character as a name, is refused.
  EXPECT_FALSE(tvx_ui_dispatch(L"vkey", {L"300", L"nosuchkey"}));
  EXPECT_FALSE(tvx_ui_dispatch(L"vkey", {L"300", L"%"}));
}

TEST_F(UiKeys, TypedTextGoesIntoTheFocusedControlOneCharacterEach) {
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(0, 0, 200, 20), &frame, 300));
  CButton button;
  ASSERT_TRUE(button.Create(L"OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 30, 80, 50), &frame, 301));
  for (const wchar_t* text : {L"1. MATERIAL S45C", L"φ", L"M10×1.25", L"部品 表"}) {
    edit.SetWindowText(L"");
    edit.SetFocus();
    EXPECT_TRUE(tvx_ui_dispatch(L"type", {text})) << tvx_to_utf8(text);
    EXPECT_EQ(Text(edit), text);
  }
  // Unquoted words are joined by one space, as typed.
  edit.SetWindowText(L"");
  EXPECT_TRUE(tvx_ui_dispatch(L"type", {L"A", L"B"}));
  EXPECT_EQ(Text(edit), L"A B");
  // A button takes no characters; nor does a window without the focus.
  button.SetFocus();
  EXPECT_FALSE(tvx_ui_dispatch(L"type", {L"x"}));
  EXPECT_FALSE(tvx_ui_dispatch(L"type", {}));
  EXPECT_EQ(Text(button), L"OK");
}

TEST_F(UiKeys, SelectReplacesTheSelectionAndAddAddsToIt) {
  for (DWORD style : {static_cast<DWORD>(LBS_EXTENDEDSEL), static_cast<DWORD>(LBS_MULTIPLESEL)}) {
    CListBox lb;
    ASSERT_TRUE(lb.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY | style, CRect(0, 0, 200, 100), &frame, 310));
    for (const wchar_t* s : {L"A", L"B", L"C", L"D"}) lb.AddString(s);
    auto selected = [&] {
      std::wstring out;
      int items[8] = {};
      int n = lb.GetSelItems(8, items);
      for (int i = 0; i < n; ++i) out += static_cast<wchar_t>(L'A' + items[i]);
      return out;
    };
    EXPECT_TRUE(tvx_ui_dispatch(L"select", {L"310", L"B"}));
    EXPECT_TRUE(tvx_ui_dispatch(L"select", {L"310", L"D"}));
    EXPECT_EQ(selected(), L"D") << style;
    EXPECT_TRUE(tvx_ui_dispatch(L"select", {L"310", L"A", L"add"}));
    EXPECT_TRUE(tvx_ui_dispatch(L"select", {L"310", L"C", L"ADD"}));
    EXPECT_EQ(selected(), L"ACD") << style;
    EXPECT_TRUE(tvx_ui_dispatch(L"select", {L"310", L"B"}));
    EXPECT_EQ(selected(), L"B") << style;
    EXPECT_FALSE(tvx_ui_dispatch(L"select", {L"310", L"Z"}));
    EXPECT_FALSE(tvx_ui_dispatch(L"select", {L"310", L"A", L"more"}));
    lb.DestroyWindow();
  }
  // A list of one selection and a combo box have no selection to add to.
  CListBox single;
  ASSERT_TRUE(single.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY, CRect(0, 0, 200, 100), &frame, 311));
  single.AddString(L"A");
  EXPECT_FALSE(tvx_ui_dispatch(L"select", {L"311", L"A", L"add"}));
  EXPECT_TRUE(tvx_ui_dispatch(L"select", {L"311", L"A"}));
  // A list control with several selected items: a click leaves only its item selected.
  CListCtrl lc;
  ASSERT_TRUE(lc.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 110, 300, 250), &frame, 312));
  lc.InsertColumn(0, L"name", LVCFMT_LEFT, 100);
  for (int i = 0; i < 3; ++i) lc.InsertItem(i, std::wstring(1, static_cast<wchar_t>(L'A' + i)).c_str());
  EXPECT_TRUE(tvx_ui_dispatch(L"select", {L"312", L"A"}));
  EXPECT_TRUE(tvx_ui_dispatch(L"select", {L"312", L"C", L"add"}));
  EXPECT_EQ(lc.GetSelectedCount(), 2u);
  EXPECT_TRUE(tvx_ui_dispatch(L"select", {L"312", L"B"}));
  EXPECT_EQ(lc.GetSelectedCount(), 1u);
  EXPECT_EQ(lc.GetNextItem(-1, LVNI_SELECTED), 1);
}

}  // namespace
