/*
 * Drives the control classes as children of a live parent window and checks both their state and
 * what they tell the parent. The ControlTest fixture gives each test a fresh CHost, which logs
 * command and notify messages and passes notify, draw and measure requests to callbacks that a
 * test may set. Tests act on a control by member calls, by sent mouse and key messages, or by
 * scripted events: tvx_ui_dispatch runs one at once, after a "target" event has named the host,
 * while tvx_ui_queue_event stores answers for a later modal loop or popup menu. Steps within a
 * test depend on the state left by earlier ones. The last test stands apart from the fixture and
 * checks handle accessors on null and live objects.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host.h"
#include "mfc/combo_ownerdraw.h"

namespace {

// A parent window that records the notifications of its children.
class CHost : public CWnd {
 public:
  // One entry serves both message kinds: a command's control id and notification code, or the
  // idFrom and code of a notify header.
  struct Note {
    UINT id;
    UINT code;
  };
  std::vector<Note> notes;
  // The return value becomes the control's answer from its parent, so a non-zero result can accept
  // or refuse an action depending on the code; callbacks here return 0 for codes they don't
  // handle.
  std::function<LRESULT(NMHDR*)> onNotify;
  std::function<void(LPDRAWITEMSTRUCT)> onDraw;
  std::function<void(LPMEASUREITEMSTRUCT)> onMeasure;
  std::vector<std::pair<UINT, UINT>> scrolls;
  // The low word of wParam is the control or menu id and the high word the code. Returning TRUE
  // marks the command as handled.
  BOOL OnCommand(WPARAM w, LPARAM l) override {
    notes.push_back({LOWORD(w), HIWORD(w)});
    return TRUE;
  }
  // The note is stored before the callback runs, so Saw finds it whatever the callback answers.
  // Without a callback the result is 0.
  BOOL OnNotify(WPARAM, LPARAM l, LRESULT* r) override {
    auto* h = reinterpret_cast<NMHDR*>(l);
    notes.push_back({static_cast<UINT>(h->idFrom), h->code});
    *r = onNotify ? onNotify(h) : 0;
    return TRUE;
  }
  // A test that sets onDraw takes over the drawing of every owner-drawn child; the control's own
  // DrawItem is then not reached through this handler.
  void OnDrawItem(int id, LPDRAWITEMSTRUCT dis) override {
    if (onDraw)
      onDraw(dis);
    else
      CWnd::OnDrawItem(id, dis);  // reflected to the control
  }
  void OnMeasureItem(int id, LPMEASUREITEMSTRUCT mis) override {
    if (onMeasure)
      onMeasure(mis);
    else
      CWnd::OnMeasureItem(id, mis);
  }
  void OnHScroll(UINT code, UINT pos, CScrollBar*) override { scrolls.push_back({code, pos}); }
  void OnVScroll(UINT code, UINT pos, CScrollBar*) override { scrolls.push_back({code, pos}); }
  // Looks through everything logged since notes was last cleared. To prove that a later step sends
  // nothing, clear notes before that step.
  bool Saw(UINT id, UINT code) const {
    for (auto& n : notes)
      if (n.id == id && n.code == code) return true;
    return false;
  }
};

class ControlTest : public ::testing::Test {
 protected:
  CHost host;
  // A failed ASSERT here keeps the test body from running against a missing host. The event queue
  // lives outside the fixture, so it is emptied both before and after a test to keep answers from
  // leaking into the next one.
  void SetUp() override {
    ASSERT_TRUE(
        host.CreateEx(0, L"AfxWnd140u", L"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 400), nullptr, 0));
    tvx_ui_clear_events();
  }
  void TearDown() override {
    host.DestroyWindow();
    tvx_ui_clear_events();
  }
  // Takes a position and a size, whereas CRect wants edges: R(0, 30, 100, 20) is the rectangle (0,
  // 30, 100, 50).
  CRect R(int x, int y, int w, int h) { return CRect(x, y, x + w, y + h); }
};

// ---- Edit ----------------------------------------------------------------------------------
TEST_F(ControlTest, Edit) {
  CEdit e;
  ASSERT_TRUE(e.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, R(0, 0, 100, 20), &host, 10));
  e.LimitText(5);
  e.SetWindowText(L"abcdefgh");  // SetWindowText is not limited
  CString s;
  e.GetWindowText(s);
  EXPECT_EQ(s, L"abcdefgh");
  e.SetWindowText(L"abc");
  e.SetSel(1, 2);
  e.ReplaceSel(L"XYZ");  // typed text is limited: room for 3 more characters
  e.GetWindowText(s);
  EXPECT_EQ(s, L"aXYZc");
  EXPECT_TRUE(host.Saw(10, EN_CHANGE));
  // The text already has the five characters that LimitText allows, so the insertion has no room
  // and the parent hears EN_MAXTEXT.
  e.ReplaceSel(L"!");
  EXPECT_TRUE(host.Saw(10, EN_MAXTEXT));
  int a, b;
  // An end of -1 means the end of the text, so the whole of "aXYZc" is selected and GetSel reports
  // 0 to 5. Copy depends on this selection.
  e.SetSel(0, -1);
  e.GetSel(a, b);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 5);
  e.Copy();
  std::wstring clip;
  ASSERT_TRUE(tvx_clipboard_get_text(clip));
  EXPECT_EQ(clip, L"aXYZc");
  e.SetReadOnly(TRUE);
  // A sent WM_CHAR follows the path of typed input, which read-only blocks.
  e.SendMessage(WM_CHAR, L'q');
  e.GetWindowText(s);
  EXPECT_EQ(s, L"aXYZc");
  EXPECT_TRUE(e.GetStyle() & ES_READONLY);

  CEdit num;
  num.Create(WS_CHILD | ES_NUMBER, R(0, 30, 100, 20), &host, 11);
  // ES_NUMBER filters typed characters one at a time: the "a" is dropped and both digits stay.
  for (wchar_t c : std::wstring(L"1a2")) num.SendMessage(WM_CHAR, c);
  num.GetWindowText(s);
  EXPECT_EQ(s, L"12");

  CEdit multi;
  multi.Create(WS_CHILD | ES_MULTILINE | ES_WANTRETURN, R(0, 60, 100, 60), &host, 12);
  multi.SetWindowText(L"one\r\ntwo\r\nthree");
  EXPECT_EQ(multi.GetLineCount(), 3);
  // Line breaks count as two characters: "one\r\n" and "two\r\n" take 5 each, so the third line
  // starts at 10.
  EXPECT_EQ(multi.LineIndex(2), 10);
  EXPECT_EQ(multi.LineLength(10), 5);
  wchar_t line[16];
  int n = multi.GetLine(1, line, 16);
  // The string is built from the returned length because the edit control's line copy is not
  // promised to end in a null.
  EXPECT_EQ(std::wstring(line, static_cast<std::size_t>(n)), L"two");
  multi.SetSel(-1, -1);
  // ES_WANTRETURN makes Return a line break in the text, which turns three lines into four and
  // leaves something to undo.
  multi.SendMessage(WM_CHAR, VK_RETURN);
  EXPECT_EQ(multi.GetLineCount(), 4);
  EXPECT_TRUE(multi.CanUndo());
}

// ---- Buttons -------------------------------------------------------------------------------
class COwnerButton : public CButton {
 public:
  // Gets one entry for each draw request, so its size also tells how often the button was asked to
  // paint.
  std::vector<UINT> states;
  void DrawItem(LPDRAWITEMSTRUCT dis) override {
    states.push_back(dis->itemState);
    CDC::FromHandle(dis->hDC)->FillSolidRect(&dis->rcItem, RGB(255, 0, 0));
  }
};

TEST_F(ControlTest, ButtonsCheckRadioGroupsAndOwnerDraw) {
  CButton check, r1, r2, r3, other;
  check.Create(L"check", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, R(0, 0, 80, 20), &host, 20);
  r1.Create(L"r1", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | WS_GROUP, R(0, 20, 80, 20), &host, 21);
  r2.Create(L"r2", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, R(0, 40, 80, 20), &host, 22);
  // WS_GROUP starts a second radio group here. Without it, clicking r3 would clear r1 and r2.
  r3.Create(L"r3", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | WS_GROUP, R(0, 60, 80, 20), &host, 23);
  struct Case {
    CButton* b;
    int c1, c2, c3;  // checks of r1, r2, r3 after clicking b
  } cases[] = {{&r1, 1, 0, 0}, {&r2, 0, 1, 0}, {&r3, 0, 1, 1}, {&r1, 1, 0, 1}};
  // The clicks are cumulative. After r2, clicking r3 leaves r2 checked because it is in another
  // group; the final click on r1 clears r2 but not r3.
  for (auto& c : cases) {
    c.b->Click();
    EXPECT_EQ(r1.GetCheck(), c.c1);
    EXPECT_EQ(r2.GetCheck(), c.c2);
    EXPECT_EQ(r3.GetCheck(), c.c3);
  }
  check.Click();
  EXPECT_EQ(check.GetCheck(), BST_CHECKED);
  check.Click();
  EXPECT_EQ(check.GetCheck(), BST_UNCHECKED);
  EXPECT_TRUE(host.Saw(20, BN_CLICKED));
  // The arguments are the first and last id of the range, then the one to check.
  host.CheckRadioButton(21, 22, 22);
  EXPECT_EQ(host.GetCheckedRadioButton(21, 22), 22);
  check.EnableWindow(FALSE);
  // The earlier clicks have already logged BN_CLICKED for id 20, so the log must be emptied before
  // the disabled click can be shown to send nothing.
  host.notes.clear();
  check.Click();  // disabled: no effect, no notification
  EXPECT_FALSE(host.Saw(20, BN_CLICKED));

  COwnerButton od;
  od.Create(L"od", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, R(100, 0, 40, 20), &host, 24);
  od.RedrawWindow();
  ASSERT_EQ(od.states.size(), 1u);  // reflected to the button's DrawItem
  auto ops = tvx_window_paint_ops(od.m_hWnd);
  ASSERT_FALSE(ops.empty());
  // The last recorded operation must be the red fill from DrawItem, which shows that nothing is
  // painted over the owner's drawing.
  EXPECT_EQ(ops.back().kind, "FillRect");
  EXPECT_EQ(ops.back().color, RGB(255, 0, 0));
}

// ---- Static --------------------------------------------------------------------------------
TEST_F(ControlTest, StaticTextAndImages) {
  CStatic st;
  st.Create(L"ラベル", WS_CHILD | WS_VISIBLE | SS_CENTER, R(0, 0, 100, 20), &host);
  st.RedrawWindow();
  bool drawn = false;
  // Searches all recorded operations, since the text need not be the first thing painted. The flag
  // test shows that SS_CENTER reached the drawing call as DT_CENTER.
  for (auto& op : tvx_window_paint_ops(st.m_hWnd))
    drawn |= op.kind == "DrawText" && op.text == L"ラベル" && (op.flags & DT_CENTER);
  EXPECT_TRUE(drawn);
  HICON icon = LoadIconW(nullptr, IDI_INFORMATION);
  ASSERT_NE(icon, nullptr);
  CStatic ic;
  ic.Create(L"", WS_CHILD | WS_VISIBLE | SS_ICON, R(0, 30, 32, 32), &host);
  // SetIcon returns the icon it replaces, and there is none yet.
  EXPECT_EQ(ic.SetIcon(icon), nullptr);
  EXPECT_EQ(ic.GetIcon(), icon);
}

// ---- Combo box -----------------------------------------------------------------------------
#ifndef CBS_UPPERCASE
#define CBS_UPPERCASE 0x2000L
#define CBS_LOWERCASE 0x4000L
#endif

TEST_F(ControlTest, ComboBoxCaseStylesConvertTheItems) {
  const struct {
    DWORD style;
    const wchar_t* first;
  } cases[] = {{CBS_UPPERCASE, L"ALPHA ｱ"}, {CBS_LOWERCASE, L"alpha ｱ"}, {0, L"AlPha ｱ"}};
  // Adding and inserting must convert alike, so each style is tried through both calls. The
  // half-width kana in the text has no case and must come through unchanged.
  for (const auto& c : cases) {
    CComboBox box;
    ASSERT_TRUE(box.Create(WS_CHILD | CBS_DROPDOWNLIST | c.style, R(0, 0, 120, 200), &host, 31));
    box.AddString(L"AlPha ｱ");
    // Index -1 appends, so this copy becomes item 1.
    box.InsertString(-1, L"AlPha ｱ");
    CString a, b;
    box.GetLBText(0, a);
    box.GetLBText(1, b);
    EXPECT_EQ(a, c.first);
    EXPECT_EQ(b, c.first);
    // The next round creates its combo with the same control id, so this one has to go first.
    box.DestroyWindow();
  }
}

TEST_F(ControlTest, ComboBoxKinds) {
  CComboBox drop;
  ASSERT_TRUE(drop.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | CBS_SORT, R(0, 0, 120, 200), &host, 30));
  for (const wchar_t* s : {L"beta", L"Alpha", L"gamma"}) drop.AddString(s);
  CString t;
  drop.GetLBText(0, t);
  EXPECT_EQ(t, L"Alpha");                    // sorted without case
  EXPECT_EQ(drop.FindString(-1, L"GA"), 2);  // prefix, without case
  // The whole text must match, though still without case: "BETA" finds "beta" at index 1, while
  // the prefix "bet" finds nothing.
  EXPECT_EQ(drop.FindStringExact(-1, L"BETA"), 1);
  EXPECT_EQ(drop.FindStringExact(-1, L"bet"), CB_ERR);
  EXPECT_EQ(drop.InsertString(0, L"zzz"), 0);  // InsertString does not sort
  // After the insertion the order is zzz, Alpha, beta, gamma. Index 1 is therefore Alpha here, and
  // index 2 below is beta.
  drop.SetItemData(1, 77);
  EXPECT_EQ(drop.GetItemData(1), 77u);
  CRect wr, dr;
  drop.GetWindowRect(&wr);
  drop.GetDroppedControlRect(&dr);
  EXPECT_EQ(wr.Height(), 22);  // the closed height; the given height is the open list's
  EXPECT_EQ(dr.Height(), 200);
  ASSERT_NE(drop.GetEditCtrl(), nullptr);  // the edit part, class "Edit"
  EXPECT_EQ(tvx_class_name(drop.GetEditCtrl()->m_hWnd), L"Edit");
  drop.SetCurSel(2);
  drop.GetWindowText(t);
  EXPECT_EQ(t, L"beta");
  EXPECT_EQ(drop.SetCurSel(9), CB_ERR);
  drop.ShowDropDown(TRUE);
  EXPECT_TRUE(drop.GetDroppedState());
  EXPECT_TRUE(host.Saw(30, CBN_DROPDOWN));
  EXPECT_EQ(drop.DeleteString(9), CB_ERR);
  // The return value is the number of items left: four less the deleted one. The failed call
  // before it removed nothing.
  EXPECT_EQ(drop.DeleteString(0), 3);

  CComboBox list;
  list.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, R(0, 30, 120, 200), &host, 31);
  list.AddString(L"一");
  list.AddString(L"二");
  // A drop-down list has no edit part to type into, so there is no edit control to return. Nothing
  // is selected either until a call chooses an item.
  EXPECT_EQ(list.GetEditCtrl(), nullptr);
  EXPECT_EQ(list.GetCurSel(), CB_ERR);
  EXPECT_EQ(list.SelectString(-1, L"二"), 1);
  EXPECT_EQ(list.GetCurSel(), 1);

  // Owner-drawn fixed: the parent measures once and draws each item.
  std::vector<UINT> drawn;
  // Both callbacks are set before Create, because a fixed-height owner-drawn combo asks for its
  // item height as it is created.
  host.onMeasure = [](LPMEASUREITEMSTRUCT m) { m->itemHeight = 24; };
  host.onDraw = [&](LPDRAWITEMSTRUCT d) { drawn.push_back(d->itemID); };
  CComboBox od;
  od.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, R(0, 60, 120, 200), &host, 32);
  od.AddString(reinterpret_cast<LPCWSTR>(static_cast<UINT_PTR>(5)));  // item data without strings
  od.SetCurSel(0);
  // The height is the 24 that onMeasure supplied. Without CBS_HASSTRINGS the "string" pointer
  // passed to AddString is itself the item data, so 5 comes back below.
  EXPECT_EQ(od.GetItemHeight(0), 24);
  EXPECT_EQ(od.GetItemData(0), 5u);
  od.RedrawWindow();
  EXPECT_EQ(drawn, std::vector<UINT>{0});
}

// The closed field of an owner-drawn drop list is the owner's to paint: the selected item (-1 for
// none) with ODS_COMBOBOXEDIT, greyed while disabled, selected and focused while it has the focus.
TEST_F(ControlTest, OwnerDrawnDropListFieldCarriesTheControlState) {
  std::vector<std::pair<UINT, UINT>> drawn;  // item, state
  host.onDraw = [&](LPDRAWITEMSTRUCT d) {
    // The host's callback sees draw requests from all its children, so it keeps just those of this
    // combo.
    if (d->CtlType == ODT_COMBOBOX && d->CtlID == 33) drawn.push_back({d->itemID, d->itemState});
  };
  CComboBox od;
  od.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, R(0, 60, 120, 200),
            &host, 33);
  od.AddString(L"a");
  const struct {
    int sel;
    bool enabled, focused;
    UINT item, state;
  } kCases[] = {
      {-1, true, false, static_cast<UINT>(-1), ODS_COMBOBOXEDIT},
      {0, true, false, 0, ODS_COMBOBOXEDIT},
      {0, false, false, 0, ODS_COMBOBOXEDIT | ODS_DISABLED},
      {0, true, true, 0, ODS_COMBOBOXEDIT | ODS_SELECTED | ODS_FOCUS},
  };
  // The rows share one control. The focused row is last because nothing in the loop takes the
  // focus away again, and a row after it would still be drawn as focused.
  for (const auto& c : kCases) {
    od.SetCurSel(c.sel);
    od.EnableWindow(c.enabled);
    if (c.focused) od.SetFocus();
    // Selecting, enabling and focusing may paint too. Clearing after them leaves the single draw
    // that RedrawWindow causes.
    drawn.clear();
    od.RedrawWindow();
    ASSERT_EQ(drawn.size(), 1u) << c.sel << c.enabled << c.focused;
    EXPECT_EQ(drawn[0].first, c.item);
    EXPECT_EQ(drawn[0].second, c.state) << c.sel << c.enabled << c.focused;
  }
}

// ---- List box ------------------------------------------------------------------------------
TEST_F(ControlTest, ListBoxSelectionColumnsAndHitTest) {
  CListBox lb;
  lb.Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_EXTENDEDSEL | LBS_MULTICOLUMN, R(0, 0, 300, 48), &host,
            40);
  for (int i = 0; i < 7; ++i) lb.AddString((L"item" + std::to_wstring(i)).c_str());
  lb.SetItemHeight(0, 16);
  lb.SetColumnWidth(96);
  CRect r;
  lb.GetItemRect(4, &r);  // 3 items per column of 48 pixels: item 4 is column 1, row 1
  EXPECT_EQ(r, CRect(96, 16, 192, 32));
  BOOL outside = TRUE;
  // The point (100, 20) is past one 96-pixel column and one 16-pixel row, so the index is 1 * 3 +
  // 1 = 4.
  EXPECT_EQ(lb.ItemFromPoint(CPoint(100, 20), outside), 4u);
  EXPECT_FALSE(outside);
  lb.SetSel(1);
  lb.SetSel(3);
  EXPECT_EQ(lb.GetSelCount(), 2);
  int items[4] = {};
  // The return value is how many indexes were written; they come in ascending order, so items[1]
  // is 3.
  EXPECT_EQ(lb.GetSelItems(4, items), 2);
  EXPECT_EQ(items[1], 3);
  EXPECT_EQ(lb.SetCurSel(1), LB_ERR);  // multiple selection has no single current selection
  CString t;
  lb.GetText(6, t);
  EXPECT_EQ(t, L"item6");
  // There are seven items, so index 9 must be refused before the null buffer matters.
  EXPECT_EQ(lb.GetText(9, nullptr), LB_ERR);
  // A click counts as the user's choice and is reported to the parent, which LBS_NOTIFY asks for.
  lb.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
  EXPECT_TRUE(host.Saw(40, LBN_SELCHANGE));
}

// ---- List control --------------------------------------------------------------------------
TEST_F(ControlTest, ACallbackItemAsksItsParentForEverySubItemWithoutAText) {
  CListCtrl lc;
  ASSERT_TRUE(lc.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, R(0, 0, 400, 200), &host, 51));
  for (int c = 0; c < 3; ++c) lc.InsertColumn(c, std::to_wstring(c).c_str(), LVCFMT_LEFT, 60);
  host.onNotify = [](NMHDR* h) -> LRESULT {
    if (h->code != LVN_GETDISPINFOW) return 0;
    auto* di = reinterpret_cast<NMLVDISPINFOW*>(h);
    // The answer spells out the row and sub-item of the request, so a wrong index shows in the
    // text: row 0, column 2 gives "cb0.2".
    std::wstring t = L"cb" + std::to_wstring(di->item.iItem) + L"." + std::to_wstring(di->item.iSubItem);
    wcsncpy(di->item.pszText, t.c_str(), static_cast<size_t>(di->item.cchTextMax - 1));
    return 0;
  };
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  // This marker stands in place of a text and tells the control to ask its parent with
  // LVN_GETDISPINFO whenever the text is needed.
  item.pszText = LPSTR_TEXTCALLBACKW;
  ASSERT_EQ(lc.InsertItem(&item), 0);
  EXPECT_EQ(lc.GetItemText(0, 0), L"cb0.0");
  EXPECT_EQ(lc.GetItemText(0, 2), L"cb0.2");
  // Storing a text stops the callback for this one cell; its neighbour in column 2 still asks.
  lc.SetItemText(0, 1, L"own");
  EXPECT_EQ(lc.GetItemText(0, 1), L"own");
  EXPECT_EQ(lc.GetItemText(0, 2), L"cb0.2");
  // An item with a text of its own asks for nothing.
  lc.InsertItem(1, L"plain");
  EXPECT_EQ(lc.GetItemText(1, 2), L"");
  host.onNotify = nullptr;
}

TEST_F(ControlTest, ListControlReportView) {
  CListCtrl lc;
  ASSERT_TRUE(lc.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_EDITLABELS, R(0, 0, 400, 200), &host, 50));
  lc.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES);
  EXPECT_EQ(lc.InsertColumn(0, L"名前", LVCFMT_LEFT, 100), 0);
  EXPECT_EQ(lc.InsertColumn(1, L"値", LVCFMT_RIGHT, 60), 1);
  EXPECT_EQ(tvx_class_name(::GetWindow(lc.m_hWnd, GW_CHILD)),
            L"SysHeader32");  // the header is the first child
  EXPECT_EQ(lc.GetHeaderCtrl()->GetItemCount(), 2);
  for (int i = 0; i < 3; ++i) {
    // The returned index is used for the calls that follow, as it is the place where the item
    // really landed.
    int at = lc.InsertItem(i, (L"行" + std::to_wstring(i)).c_str());
    // Column 1 gets 30, 20 and 10 from top to bottom, and the item data is 100, 101 and 102. The
    // sort further down relies on that data.
    lc.SetItemText(at, 1, std::to_wstring(10 * (3 - i)).c_str());
    lc.SetItemData(at, static_cast<DWORD_PTR>(100 + i));
  }
  EXPECT_EQ(lc.GetItemCount(), 3);
  EXPECT_EQ(lc.GetItemText(2, 1), L"10");
  EXPECT_EQ(lc.GetItemText(7, 0), L"");
  // A column inserted between others starts empty; the texts move with their columns, both ways.
  ASSERT_EQ(lc.InsertColumn(1, L"新", LVCFMT_LEFT, 40), 1);
  EXPECT_EQ(lc.GetItemText(2, 1), L"");
  EXPECT_EQ(lc.GetItemText(2, 2), L"10");
  ASSERT_TRUE(lc.DeleteColumn(1));
  EXPECT_EQ(lc.GetItemText(2, 1), L"10");
  // The check box is there because of LVS_EX_CHECKBOXES set above; an item starts unchecked.
  EXPECT_FALSE(lc.GetCheck(0));
  lc.SetCheck(0);
  EXPECT_TRUE(lc.GetCheck(0));
  lc.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
  lc.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_TRUE(host.Saw(50, LVN_ITEMCHANGED));
  std::vector<int> sel;
  // GetNextSelectedItem returns the current index and moves the position on, which becomes null
  // after the last selected item.
  for (POSITION p = lc.GetFirstSelectedItemPosition(); p;) sel.push_back(lc.GetNextSelectedItem(p));
  EXPECT_EQ(sel, (std::vector<int>{1, 2}));
  // Sort by item data, descending.
  lc.SortItems([](LPARAM a, LPARAM b, LPARAM) -> int { return static_cast<int>(b - a); }, 0);
  // The comparison returns b - a, so larger data comes first: 102, 101, 100. The rows now read 行2,
  // 行1, 行0, and the steps below count on this order.
  EXPECT_EQ(lc.GetItemText(0, 0), L"行2");
  // Hit test in the second column of the first row (header 20 high, rows 17).
  LVHITTESTINFO ht{{120, 25}, 0, -1, 0};
  // Column 0 ends at x = 100 and column 1 at 160, so x = 120 is in column 1. With the 20-pixel
  // header, y = 25 falls in the first row, which spans 20 to 37.
  EXPECT_EQ(lc.SubItemHitTest(&ht), 0);
  EXPECT_EQ(ht.iSubItem, 1);
  // The array lists column indexes in display order. It moves what is shown, not the indexes:
  // column 1 is still addressed as 1.
  int order[2] = {1, 0};
  lc.SetColumnOrderArray(2, order);
  CRect sub;
  lc.GetSubItemRect(0, 1, LVIR_BOUNDS, sub);
  EXPECT_EQ(sub.left, 0);  // column 1 is shown first now
  lc.SetColumnWidth(0, LVSCW_AUTOSIZE);
  EXPECT_EQ(lc.GetColumnWidth(0), 12 + 6 + 12);  // widest text "行2" (12 + 6 in the 12-pixel font) + margins

  // In-place label edit: the parent accepts with TRUE.
  host.onNotify = [](NMHDR* h) -> LRESULT { return h->code == LVN_ENDLABELEDITW ? TRUE : 0; };
  // The callback answers 0 to LVN_BEGINLABELEDIT, which lets the edit start; a non-zero answer
  // there would prevent it.
  CEdit* ed = lc.EditLabel(0);
  ASSERT_NE(ed, nullptr);
  EXPECT_TRUE(host.Saw(50, LVN_BEGINLABELEDITW));
  ed->SetWindowText(L"新しい名前");
  // Return ends the edit: the parent's TRUE stores the text, and the edit control is gone
  // afterwards.
  ed->SendMessage(WM_KEYDOWN, VK_RETURN);
  EXPECT_EQ(lc.GetItemText(0, 0), L"新しい名前");
  EXPECT_EQ(lc.GetEditControl(), nullptr);
  lc.EditLabel(1)->SendMessage(WM_KEYDOWN, VK_ESCAPE);  // cancelled: unchanged
  EXPECT_EQ(lc.GetItemText(1, 0), L"行1");
  // Scripted edit of a sub-item goes to the parent's LVN_ENDLABELEDIT with the sub-item.
  int subSeen = -1;
  std::wstring textSeen;
  // The callback writes to locals, so the test can see which sub-item and text the parent was
  // given.
  host.onNotify = [&](NMHDR* h) -> LRESULT {
    if (h->code == LVN_ENDLABELEDITW) {
      auto* di = reinterpret_cast<NMLVDISPINFOW*>(h);
      subSeen = di->item.iSubItem;
      textSeen = di->item.pszText;
    }
    return 0;
  };
  host.ShowWindow(SW_SHOW);
  // The target is named by its window handle written as a decimal number; the scripted event after
  // it is then resolved among this window's controls.
  tvx_ui_dispatch(L"target", {std::to_wstring(reinterpret_cast<UINT_PTR>(host.m_hWnd))});
  // The arguments are control id, row, column and text.
  EXPECT_TRUE(tvx_ui_dispatch(L"edit", {L"50", L"2", L"1", L"99"}));
  EXPECT_EQ(subSeen, 1);
  EXPECT_EQ(textSeen, L"99");
  EXPECT_TRUE(lc.DeleteItem(0));
  EXPECT_FALSE(lc.DeleteItem(5));
  EXPECT_TRUE(lc.DeleteAllItems());
  EXPECT_EQ(lc.GetItemCount(), 0);
}

// ---- Tree control --------------------------------------------------------------------------
TEST_F(ControlTest, TreeControl) {
  CTreeCtrl tc;
  ASSERT_TRUE(
      tc.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_LINESATROOT, R(0, 0, 200, 200), &host, 60));
  HTREEITEM root = tc.InsertItem(L"部品");
  HTREEITEM b = tc.InsertItem(L"ボルト", root);
  // TVI_FIRST puts this item ahead of the one inserted earlier, so a is the first child and b its
  // next sibling.
  HTREEITEM a = tc.InsertItem(L"座金", root, TVI_FIRST);
  tc.SetItemData(b, 42);
  EXPECT_EQ(tc.GetChildItem(root), a);
  EXPECT_EQ(tc.GetNextSiblingItem(a), b);
  EXPECT_EQ(tc.GetParentItem(b), root);
  EXPECT_EQ(tc.GetItemData(b), 42u);
  EXPECT_TRUE(tc.ItemHasChildren(root));
  int expanding = 0;
  host.onNotify = [&](NMHDR* h) -> LRESULT {
    if (h->code == TVN_ITEMEXPANDINGW) ++expanding;
    return 0;
  };
  tc.Expand(root, TVE_EXPAND);
  tc.Expand(root, TVE_COLLAPSE);
  tc.Expand(root, TVE_EXPAND);  // expanded once: no second ITEMEXPANDING for expanding
  // The first expand and the collapse each send one notification. The last expand sends none,
  // because the item has been expanded once before.
  EXPECT_EQ(expanding, 2);
  EXPECT_TRUE(tc.GetItemState(root, TVIS_EXPANDEDONCE));
  EXPECT_TRUE(tc.SelectItem(b));
  EXPECT_EQ(tc.GetSelectedItem(), b);
  EXPECT_TRUE(host.Saw(60, TVN_SELCHANGEDW));
  // A parent that refuses the change keeps the selection.
  host.onNotify = [](NMHDR* h) -> LRESULT { return h->code == TVN_SELCHANGINGW; };
  // The callback answers non-zero to TVN_SELCHANGING, which vetoes the change before it happens.
  EXPECT_FALSE(tc.SelectItem(a));
  EXPECT_EQ(tc.GetSelectedItem(), b);
  host.onNotify = nullptr;
  tc.SortChildren(root);
  EXPECT_EQ(tc.GetChildItem(root), b);  // ボ (U+30DC) sorts before 座 (U+5EA7)
  EXPECT_EQ(tc.GetCount(), 3u);
  // Deleting the root takes both children and the selection with it, so the count falls from 3 to
  // 0.
  EXPECT_TRUE(tc.DeleteItem(root));
  EXPECT_EQ(tc.GetCount(), 0u);
  EXPECT_EQ(tc.GetSelectedItem(), nullptr);
  // This handle went away together with the root. The tree must recognise it as stale and refuse,
  // not follow it.
  EXPECT_FALSE(tc.DeleteItem(b));
}

// A tree that goes away deletes its items one by one: the owner hears TVN_DELETEITEM for each and
// can free what it keeps in their data.
TEST_F(ControlTest, DestroyedTreeDeletesEachItem) {
  CTreeCtrl tc;
  ASSERT_TRUE(tc.Create(WS_CHILD | WS_VISIBLE, R(0, 0, 200, 200), &host, 61));
  HTREEITEM root = tc.InsertItem(L"a");
  tc.InsertItem(L"b", root);
  tc.InsertItem(L"c");
  std::vector<std::wstring> deleted;
  host.onNotify = [&](NMHDR* h) -> LRESULT {
    if (h->code == TVN_DELETEITEMW) {
      // The text is read inside the notification, so the item must still exist when the owner is
      // told of its deletion.
      auto* nm = reinterpret_cast<NMTREEVIEWW*>(h);
      deleted.push_back(tc.GetItemText(nm->itemOld.hItem).GetString());
    }
    return 0;
  };
  tc.DestroyWindow();
  // The callback refers to locals of this test, while the host lives on until TearDown; it is
  // removed before they go out of scope.
  host.onNotify = nullptr;
  // Children are reported before their parent, and siblings in order: b under a, then a, then c.
  EXPECT_EQ(deleted, (std::vector<std::wstring>{L"b", L"a", L"c"}));
}

// ---- Tab, slider, spin, progress -----------------------------------------------------------
TEST_F(ControlTest, TabControl) {
  CTabCtrl tab;
  tab.Create(WS_CHILD | WS_VISIBLE | TCS_FIXEDWIDTH, R(0, 0, 300, 200), &host, 70);
  tab.SetItemSize(CSize(80, 20));
  tab.InsertItem(0, L"一般");
  tab.InsertItem(1, L"表示");
  EXPECT_EQ(tab.GetCurSel(), 0);
  CRect r1;
  tab.GetItemRect(1, &r1);
  EXPECT_EQ(r1.Width(), 80);
  // Aims 5 pixels inside the second tab, using the rectangle just read rather than fixed
  // coordinates.
  TCHITTESTINFO ht{{r1.left + 5, r1.top + 5}, 0};
  EXPECT_EQ(tab.HitTest(&ht), 1);
  CRect area(0, 0, 300, 200);
  // FALSE asks for the page area that fits in a given window rectangle. Its top comes out as the
  // 20-pixel tab height plus a 4-pixel margin.
  tab.AdjustRect(FALSE, &area);
  EXPECT_EQ(area.top, 24);
  tab.SetCurSel(1);  // no notification
  EXPECT_FALSE(host.Saw(70, TCN_SELCHANGE));
  // The point (10, 10) is inside the first tab. Unlike SetCurSel, a click notifies the parent.
  tab.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(10, 10));
  EXPECT_EQ(tab.GetCurSel(), 0);
  EXPECT_TRUE(host.Saw(70, TCN_SELCHANGE));
}

TEST_F(ControlTest, SliderSpinProgress) {
  CSliderCtrl sl;
  sl.Create(WS_CHILD | WS_VISIBLE | TBS_AUTOTICKS, R(0, 0, 216, 30), &host, 80);
  sl.SetRange(0, 10);
  sl.SetTicFreq(2);
  sl.SetPos(15);
  EXPECT_EQ(sl.GetPos(), 10);      // clamped
  EXPECT_EQ(sl.GetNumTics(), 6u);  // ends plus 2, 4, 6, 8
  CRect ch, th;
  sl.GetChannelRect(&ch);
  sl.GetThumbRect(&th);
  // At the maximum position the thumb is centred on the channel's right end.
  EXPECT_EQ(th.CenterPoint().x, ch.right);
  // Index 0 is the first tick after the start, at value 2 of 10: 40 pixels is two tenths of a
  // 200-pixel channel.
  EXPECT_EQ(sl.GetTicPos(0), ch.left + 40);

  CEdit buddy;
  buddy.Create(WS_CHILD | WS_VISIBLE, R(0, 40, 60, 20), &host, 81);
  CSpinButtonCtrl sp;
  sp.Create(WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT, R(0, 0, 10, 10), &host, 82);
  // With UDS_SETBUDDYINT the spin control writes its position into this edit, so both the value
  // and the edit's width are checked below. Position 25 is clamped to the range's 20 before it is
  // written.
  sp.SetBuddy(&buddy);
  sp.SetRange32(1, 20);
  sp.SetPos32(25);
  EXPECT_EQ(sp.GetPos32(), 20);
  CString t;
  buddy.GetWindowText(t);
  EXPECT_EQ(t, L"20");
  CRect br;
  buddy.GetWindowRect(&br);
  EXPECT_EQ(br.Width(), 60 - 17);  // the arrows took their place at the buddy's right
  buddy.SetWindowText(L"7");
  EXPECT_EQ(sp.GetPos32(), 7);  // the buddy's number is the position
  host.onNotify = [](NMHDR* h) -> LRESULT {
    if (h->code == UDN_DELTAPOS) reinterpret_cast<NMUPDOWN*>(h)->iDelta = 1;  // the parent changes the step
    return 0;
  };
  host.ShowWindow(SW_SHOW);
  tvx_ui_dispatch(L"target", {std::to_wstring(reinterpret_cast<UINT_PTR>(host.m_hWnd))});
  // The position is 7, so asking for 12 proposes a step of 5. The parent's handler replaces it
  // with 1, and the result is 8.
  EXPECT_TRUE(tvx_ui_dispatch(L"set", {L"82", L"12"}));
  EXPECT_EQ(sp.GetPos32(), 8);

  CProgressCtrl pr;
  pr.Create(WS_CHILD | WS_VISIBLE, R(0, 70, 100, 10), &host, 83);
  pr.SetRange32(0, 1000);
  pr.SetStep(400);
  pr.StepIt();
  pr.StepIt();
  EXPECT_EQ(pr.GetPos(), 800);
  pr.StepIt();  // past the end: wraps
  // The third step would reach 800 + 400 = 1200, which is 200 past the end, so the bar restarts at
  // 200. SetPos does not wrap: 5000 stops at 1000.
  EXPECT_EQ(pr.GetPos(), 200);
  pr.SetPos(5000);
  EXPECT_EQ(pr.GetPos(), 1000);
  int lo, hi;
  pr.GetRange(lo, hi);
  EXPECT_EQ(hi, 1000);
}

// ---- Toolbar and tooltips ------------------------------------------------------------------
TEST_F(ControlTest, ToolbarLayoutStatesAndHitTest) {
  CToolBarCtrl tb;
  ASSERT_TRUE(tb.Create(WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT, R(0, 0, 10, 10), &host, 90));
  tb.SetButtonStructSize(sizeof(TBBUTTON));
  tb.SetButtonSize(CSize(24, 22));
  TBBUTTON b[4] = {};
  // The first fields are image index, command id, state and style. The separator has command 0 and
  // takes part in the indexes, so command 103 is index 3.
  b[0] = {0, 101, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0};
  b[1] = {0, 0, 0, TBSTYLE_SEP, {}, 0, 0};
  // TBSTATE_WRAP ends the row after this button, so the next one starts at x = 0 in the second
  // row.
  b[2] = {1, 102, TBSTATE_ENABLED | TBSTATE_WRAP, TBSTYLE_CHECK, {}, 0, 0};
  b[3] = {2, 103, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0};
  ASSERT_TRUE(tb.AddButtons(4, b));
  CRect r;
  tb.GetItemRect(2, &r);
  EXPECT_EQ(r, CRect(30, 0, 54, 22));  // 24 + flat separator 6
  tb.GetItemRect(3, &r);
  EXPECT_EQ(r, CRect(0, 22, 24, 44));  // wrapped to the second row
  EXPECT_EQ(tb.GetRows(), 2);
  CPoint p(35, 5);
  // The point (35, 5) lies in the check button, which spans 30 to 54. The same point is clicked
  // below.
  EXPECT_EQ(tb.HitTest(&p), 2);
  tb.CheckButton(102);
  EXPECT_TRUE(tb.IsButtonChecked(102));
  tb.EnableButton(103, FALSE);
  EXPECT_FALSE(tb.IsButtonEnabled(103));
  EXPECT_EQ(tb.CommandToIndex(103), 3u);
  tb.AutoSize();
  CRect wr;
  tb.GetWindowRect(&wr);
  // The size fits the buttons, not the 10 by 10 given to Create: the wider row ends at 54, and two
  // rows of 22 make 44.
  EXPECT_EQ(wr.Width(), 54);
  EXPECT_EQ(wr.Height(), 44);
  tb.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(35, 5));
  // A toolbar command carries code 0, which is also the value of BN_CLICKED, so the same check
  // works for both.
  EXPECT_TRUE(host.Saw(102, BN_CLICKED));
  EXPECT_FALSE(tb.IsButtonChecked(102));  // a check button toggles on click
}

TEST_F(ControlTest, TooltipsAskTheOwnerForText) {
  CButton btn;
  btn.Create(L"b", WS_CHILD | WS_VISIBLE, R(0, 0, 30, 20), &host, 95);
  CToolTipCtrl tip;
  ASSERT_TRUE(tip.Create(&host));
  EXPECT_EQ(tvx_class_name(tip.m_hWnd), L"tooltips_class32");
  tip.AddTool(&btn);  // callback text
  host.onNotify = [&](NMHDR* h) -> LRESULT {
    // The text goes into the structure's fixed szText buffer, so an answer given this way has to
    // be short enough for it.
    if (h->code == TTN_NEEDTEXTW) wcscpy(reinterpret_cast<NMTTDISPINFOW*>(h)->szText, L"線分");
    return 0;
  };
  EXPECT_EQ(tip.GetText(&btn), L"線分");
  // A text set here replaces the callback for this tool, so the owner's answer is no longer used.
  tip.UpdateTipText(L"固定", &btn);
  EXPECT_EQ(tip.GetText(&btn), L"固定");
  EXPECT_EQ(tip.GetToolCount(), 1);
  tip.DelTool(&btn);
  EXPECT_EQ(tip.GetToolCount(), 0);
}

// ---- Menus ---------------------------------------------------------------------------------
TEST_F(ControlTest, MenusFromDataAndScriptedPopups) {
  // The initialiser nests a popup and its entries: text, id, flags, then children. The entry with
  // no text and id 0 becomes the separator, which still counts as one of the four items.
  tvx_register_menu(
      L"", 300,
      {{L"編集(&E)",
        0,
        0,
        {{L"コピー(&C)\tCtrl+C", 401}, {L"", 0}, {L"貼り付け(&P)", 402, MF_GRAYED}, {L"削除", 403}}}});
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(300));
  CMenu* pop = menu.GetSubMenu(0);
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(pop->GetMenuItemCount(), 4u);
  EXPECT_EQ(pop->GetMenuItemID(1), 0u);  // separator
  EXPECT_TRUE(pop->GetMenuState(402, MF_BYCOMMAND) & MF_GRAYED);
  pop->CheckMenuItem(401, MF_CHECKED);
  EXPECT_TRUE(menu.GetMenuState(401, MF_BYCOMMAND) & MF_CHECKED);  // found through the sub-menu
  // Checks 403 and clears the rest of the range 401 to 403, which removes the mark just set on
  // 401.
  pop->CheckMenuRadioItem(401, 403, 403, MF_BYCOMMAND);
  EXPECT_FALSE(pop->GetMenuState(401, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_TRUE(pop->GetMenuState(403, MF_BYCOMMAND) & MF_CHECKED);
  struct Case {
    const wchar_t* answer;  // null: no event
    UINT expected;
  } cases[] = {{L"menu 401", 401}, {L"menu 削除", 403}, {L"menu 402", 0}, {L"menu 0", 0}, {nullptr, 0}};
  // An entry can be chosen by id or by text. The greyed 402 cannot be chosen and gives 0, as do
  // the answer 0 and an empty queue.
  for (auto& c : cases) {
    // Drops an answer that the previous case may have left, so each call sees its own event or
    // none.
    tvx_ui_clear_events();
    if (c.answer) tvx_ui_queue_event(c.answer);
    EXPECT_EQ(static_cast<UINT>(pop->TrackPopupMenu(TPM_RETURNCMD | TPM_LEFTBUTTON, 0, 0, &host)), c.expected)
        << (c.answer ? tvx_to_utf8(c.answer) : "none");
  }
  // Without TPM_RETURNCMD the choice arrives as WM_COMMAND.
  tvx_ui_queue_event(L"menu 403");
  host.notes.clear();
  pop->TrackPopupMenu(TPM_LEFTBUTTON, 0, 0, &host);
  // The command is looked for after the message queue has been pumped, since the call itself need
  // not deliver it before returning.
  tvx_pump_messages();
  // A menu choice arrives with notification code 0.
  EXPECT_TRUE(host.Saw(403, 0));
  // An event that is not a menu answer stays for the next consumer.
  tvx_ui_queue_event(L"press 1");
  EXPECT_EQ(pop->TrackPopupMenu(TPM_RETURNCMD, 0, 0, &host), 0);
  std::wstring verb;
  std::vector<std::wstring> args;
  EXPECT_TRUE(tvx_ui_next_event(verb, args));
  EXPECT_EQ(verb, L"press");
  CMenu* sys = host.GetSystemMenu(FALSE);
  EXPECT_TRUE(sys->DeleteMenu(SC_CLOSE, MF_BYCOMMAND));
  // The state of an item that does not exist is reported as -1, which shows that the deletion took
  // effect.
  EXPECT_EQ(sys->GetMenuState(SC_CLOSE, MF_BYCOMMAND), static_cast<UINT>(-1));
}

// ---- Grid ----------------------------------------------------------------------------------
TEST_F(ControlTest, GridCellsEditingAndClipboard) {
  CGridCtrl grid;
  ASSERT_TRUE(grid.Create(R(0, 0, 300, 200), &host, 100));
  EXPECT_EQ(tvx_class_name(grid.m_hWnd), L"TVXGridCtrl");
  grid.SetColumnCount(3);
  grid.SetRowCount(4);
  grid.SetFixedRowCount(1);
  grid.SetFixedColumnCount(1);
  grid.SetItemText(0, 1, L"寸法");
  grid.SetItemText(1, 1, L"10");
  EXPECT_FALSE(grid.IsCellEditable(0, 1));  // fixed
  // EditCell behaves like an edit by the user: it asks the parent through GVN_ENDLABELEDIT and
  // marks the cell as modified.
  EXPECT_TRUE(grid.EditCell(1, 2, L"公差"));
  EXPECT_EQ(grid.GetItemText(1, 2), L"公差");
  EXPECT_TRUE(grid.GetModified(1, 2));
  EXPECT_TRUE(host.Saw(100, GVN_ENDLABELEDIT));
  // For this notification -1 means refusal, while the 0 given by default accepts the text.
  host.onNotify = [](NMHDR* h) -> LRESULT { return h->code == GVN_ENDLABELEDIT ? -1 : 0; };
  EXPECT_FALSE(grid.EditCell(1, 2, L"拒否"));  // the parent rejects: old text kept
  EXPECT_EQ(grid.GetItemText(1, 2), L"公差");
  host.onNotify = nullptr;
  grid.SetSelectedRange(1, 1, 1, 2);
  // Columns are separated by tabs and each row ends in a line break, the last one included.
  EXPECT_EQ(grid.CopyText(), L"10\t公差\r\n");
  grid.SetFocusCell(2, 1);
  // Pasting starts at the focus cell (2, 1): "a" and "b" fill row 2, "c" and "d" row 3, so "d"
  // ends in column 2.
  EXPECT_TRUE(grid.PasteText(L"a\tb\r\nc\td\r\n"));
  EXPECT_EQ(grid.GetItemText(3, 2), L"d");
  EXPECT_EQ(grid.InsertRow(L"new", 1), 1);
  EXPECT_EQ(grid.GetRowCount(), 5);
  EXPECT_TRUE(grid.DeleteRow(1));
  EXPECT_FALSE(grid.DeleteRow(9));
  EXPECT_EQ(grid.GetItemText(9, 9), L"");
  // The point lies beyond the fixed row and column at their default sizes, in the first data cell.
  CCellID c = grid.GetCellFromPt(CPoint(70, 25));
  EXPECT_EQ(c.row, 1);
  EXPECT_EQ(c.col, 1);
}

// A paint draws the cells that reach into the window, the one cut by its edge included, and none
// beyond: a grid of many rows or columns costs a window's worth of drawing.
TEST_F(ControlTest, GridPaintsTheCellsInTheWindow) {
  CGridCtrl grid;
  ASSERT_TRUE(grid.Create(R(0, 0, 300, 200), &host, 101));
  grid.SetColumnCount(200);
  grid.SetRowCount(5000);
  // Text goes into scattered cells only, yet the count below expects one DrawText for each cell in
  // view, the blank ones included.
  for (int r = 0; r < 5000; r += 7)
    for (int c = 0; c < 200; c += 3) grid.SetItemText(r, c, (std::to_wstring(r) + L"," + std::to_wstring(c)).c_str());
  CRect first, client;
  ASSERT_TRUE(grid.GetCellRect(0, 0, &first));
  grid.GetClientRect(&client);
  // Rounds up so that a cell cut by the edge counts: with rows 22 pixels high, 200 pixels would
  // give 221 / 22 = 10. It takes the first cell's size as that of all cells.
  const int rows = (client.Height() + first.Height() - 1) / first.Height(),
            cols = (client.Width() + first.Width() - 1) / first.Width();
  grid.Invalidate();
  grid.UpdateWindow();
  int drawn = 0;
  bool beyond = false;
  for (const TvxGdiOp& op : tvx_window_paint_ops(grid.m_hWnd)) {
    if (op.kind != "DrawText") continue;
    ++drawn;
    beyond = beyond || op.rc.left >= client.right || op.rc.top >= client.bottom;
  }
  EXPECT_EQ(drawn, rows * cols);
  EXPECT_FALSE(beyond);
  // These bounds make sure the grid really exceeds the window; otherwise the count above would
  // prove nothing.
  EXPECT_LT(rows, 5000);
  EXPECT_LT(cols, 200);
}

// A grid whose header cells are edited by its own editors, opened by the fixed-row click: a
// drop-down list over column 1, an edit box over column 2. Each writes its text into the header
// cell when it loses the focus, unless Escape ended it.
class CHeaderCombo : public CComboBox {
 public:
  CGridCtrl* grid = nullptr;
  int col = 0;
  bool escaped = false;
  void OnChar(UINT ch, UINT rep, UINT flags) override {
    if (ch == VK_ESCAPE) {
      // The flag must be set before the focus moves, because SetFocus runs OnKillFocus before it
      // returns.
      escaped = true;
      grid->SetFocus();
      return;
    }
    CComboBox::OnChar(ch, rep, flags);
  }
  void OnKillFocus(CWnd* next) override {
    // The base class handles the focus loss first, then the text is read while the window still
    // exists. DestroyWindow comes last and ends the window only; the object is a member of the
    // grid and is created again at the next click.
    CComboBox::OnKillFocus(next);
    CString text;
    GetWindowText(text);
    if (!escaped) grid->SetItemText(0, col, text);
    DestroyWindow();
  }
};
class CHeaderEdit : public CEdit {
 public:
  CGridCtrl* grid = nullptr;
  int col = 0;
  // This editor has no escape flag, so each loss of focus writes its text to the header cell.
  void OnKillFocus(CWnd* next) override {
    CEdit::OnKillFocus(next);
    CString text;
    GetWindowText(text);
    grid->SetItemText(0, col, text);
    DestroyWindow();
  }
};
class CHeaderGrid : public CGridCtrl {
 public:
  std::vector<int> clicks;
  CHeaderCombo combo;
  CHeaderEdit edit;
  // Runs for a completed click on a fixed-row cell. The click is logged before the column is
  // looked at, so a click on column 3 is recorded although it opens no editor.
  void OnFixedRowClick(CCellID& cell) override {
    clicks.push_back(cell.col);
    CRect rc;
    GetCellRect(cell.row, cell.col, &rc);
    if (cell.col == 1) {
      // The link to the grid and the column must be set before the editor gets the focus, since
      // losing it uses both. The escaped flag is reset because the same object serves every click
      // and could still hold an earlier Escape.
      combo.grid = this;
      combo.col = cell.col;
      combo.escaped = false;
      combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, rc, this, 900);
      for (const wchar_t* item : {L"インポートしない", L"図番", L"名称"}) combo.AddString(item);
      combo.SetCurSel(0);
      combo.SetFocus();
    } else if (cell.col == 2) {
      edit.grid = this;
      edit.col = cell.col;
      edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, rc, this, 901);
      edit.SetFocus();
    }
  }
};

TEST_F(ControlTest, GridHeaderCellsByTheirOwnEditors) {
  CHeaderGrid grid;
  ASSERT_TRUE(grid.Create(R(0, 0, 300, 200), &host, 100));
  grid.SetColumnCount(4);
  grid.SetRowCount(3);
  grid.SetFixedRowCount(1);
  grid.SetFixedColumnCount(1);
  for (int c = 1; c < 4; ++c) grid.SetItemText(0, c, L"インポートしない");
  tvx_ui_dispatch(L"target", {std::to_wstring(reinterpret_cast<UINT_PTR>(host.m_hWnd))});
  struct Case {
    const wchar_t *row, *col, *text;
    bool ok;
    int header;  // the column whose header is checked
    const wchar_t* expected;
  } const cases[] = {
      {L"0", L"1", L"名称", true, 1, L"名称"},
      {L"0", L"1", L"図番", true, 1, L"図番"},
      {L"0", L"1", L"無い項目", false, 1, L"図番"},  // no such entry: nothing committed
      {L"0", L"2", L"自由な見出し", true, 2, L"自由な見出し"},
      {L"0", L"3", L"x", false, 3, L"インポートしない"},  // the click opened no editor
      {L"0", L"0", L"x", false, 0, L""},                  // the fixed column is never edited
  };
  // The cases build on one another: the failed choice of a missing entry must leave the 図番 that
  // the case before it stored.
  for (const Case& c : cases) {
    SCOPED_TRACE(tvx_to_utf8(std::wstring(c.col) + L" " + c.text));
    EXPECT_EQ(tvx_ui_dispatch(L"edit", {L"100", c.row, c.col, c.text}), c.ok);
    EXPECT_EQ(std::wstring(grid.GetItemText(0, c.header)), c.expected);
    // No editor may stay open after a case, whether it succeeded or failed, as the next click
    // creates it again.
    EXPECT_FALSE(::IsWindow(grid.combo.m_hWnd));
    EXPECT_FALSE(::IsWindow(grid.edit.m_hWnd));
  }
  // The six cases give five clicks, because the one on the fixed column 0 never reaches
  // OnFixedRowClick.
  EXPECT_EQ(grid.clicks, (std::vector<int>{1, 1, 1, 2, 3}));
  // A press on one header cell released over another is no click; a data cell is not one either.
  grid.clicks.clear();
  CRect a, b, d;
  grid.GetCellRect(0, 1, &a);
  grid.GetCellRect(0, 3, &b);
  grid.GetCellRect(1, 3, &d);
  // Pressed on column 1 and released on column 3, so neither header cell is clicked. The press on
  // the data cell that follows still moves the focus cell to (1, 3).
  grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(a.CenterPoint().x, a.CenterPoint().y));
  grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(b.CenterPoint().x, b.CenterPoint().y));
  grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(d.CenterPoint().x, d.CenterPoint().y));
  grid.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(d.CenterPoint().x, d.CenterPoint().y));
  EXPECT_TRUE(grid.clicks.empty());
  EXPECT_EQ(grid.GetFocusCell(), CCellID(1, 3));
  // The plain grid's header click makes the header cell the focus cell and selects it.
  CGridCtrl plain;
  ASSERT_TRUE(plain.Create(R(0, 0, 300, 200), &host, 101));
  plain.SetColumnCount(3);
  plain.SetRowCount(2);
  plain.SetFixedRowCount(1);
  plain.SetFixedColumnCount(1);
  // The event fails because no editor opened, but its click was carried out, as the focus and the
  // selection show.
  EXPECT_FALSE(tvx_ui_dispatch(L"edit", {L"101", L"0", L"2", L"x"}));
  EXPECT_EQ(plain.GetFocusCell(), CCellID(0, 2));
  EXPECT_TRUE(plain.IsCellSelected(0, 2));
}

// ---- Property sheet ------------------------------------------------------------------------
class CPage : public CPropertyPage {
 public:
  explicit CPage(UINT id) : CPropertyPage(id) {}
  int activations = 0;
  BOOL OnSetActive() override {
    ++activations;
    return CPropertyPage::OnSetActive();
  }
  CString text;
  // Runs in both directions: it fills the edit box from text when the page opens and reads it back
  // when the sheet is accepted.
  void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, 2001, text); }
};

TEST_F(ControlTest, PropertySheetPagesAndTabs) {
  TvxDlgTemplate p1;
  p1.id = 5001;
  p1.caption = L"一般";
  p1.style = WS_CHILD | DS_SETFONT;
  p1.cx = 150;
  p1.cy = 80;
  p1.items = {{2001, L"Edit", L"", WS_BORDER | WS_TABSTOP, 10, 10, 100, 14}};
  // The second page reuses the first one's layout, edit id 2001 included, so a scripted value for
  // 2001 goes to the page that is active.
  TvxDlgTemplate p2 = p1;
  p2.id = 5002;
  p2.caption = L"詳細";
  tvx_register_dialog(L"", p1);
  tvx_register_dialog(L"", p2);
  CPage a(5001), b(5002);
  a.text = L"初期値";
  CPropertySheet sheet(L"オプション");
  sheet.AddPage(&a);
  sheet.AddPage(&b);
  // DoModal does not return until the sheet closes, so its input is queued beforehand. The order
  // matters: switch the tab, fill the edit, then press OK.
  tvx_ui_queue_event(L"select 12320 詳細");  // AFX_IDC_TAB_CONTROL
  tvx_ui_queue_event(L"set 2001 詳細の値");
  tvx_ui_queue_event(L"ok");
  EXPECT_EQ(sheet.DoModal(), IDOK);
  // The first page's value makes the trip into its control and back unchanged; the scripted text
  // reached just the second page, which was activated once by the tab change.
  EXPECT_EQ(a.text, L"初期値");
  EXPECT_EQ(b.text, L"詳細の値");
  EXPECT_EQ(b.activations, 1);
}

}  // namespace

namespace {

// The in-place editor pattern: Enter/Escape through PreTranslateMessage move the focus to the list;
// losing the focus reports the text and destroys the edit inside its own handler.
class CCellEdit : public CEdit {
 public:
  bool escaped = false;
  BOOL PreTranslateMessage(MSG* msg) override {
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) {
      // Set before the focus moves, because OnKillFocus runs inside SetFocus and reads it there.
      escaped = msg->wParam == VK_ESCAPE;
      GetParent()->SetFocus();
      // By now the edit window has been destroyed by the focus change. Returning TRUE ends the
      // handling of the key, so it is not passed on to that window.
      return TRUE;
    }
    return CEdit::PreTranslateMessage(msg);
  }
  void OnKillFocus(CWnd* next) override {
    CEdit::OnKillFocus(next);
    if (!escaped) {
      CString text;
      GetWindowText(text);
      // The structure and the text live on the stack. That works because SendMessage returns after
      // the parent has dealt with them; a posted message would leave it with dangling pointers.
      NMLVDISPINFOW di{};
      di.hdr.hwndFrom = GetParent()->m_hWnd;
      di.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
      di.hdr.code = LVN_ENDLABELEDITW;
      di.item.mask = LVIF_TEXT;
      di.item.pszText = const_cast<LPWSTR>(text.GetString());
      // The message goes to the list's parent as if the list had sent it, with the list's id in
      // wParam, while idFrom carries the edit's own id.
      GetParent()->GetParent()->SendMessage(WM_NOTIFY, GetParent()->GetDlgCtrlID(),
                                            reinterpret_cast<LPARAM>(&di));
    }
    // The parent is reached through the window, so this has to come before DestroyWindow.
    GetParent()->Invalidate();
    DestroyWindow();
  }
};

TEST_F(ControlTest, InPlaceEditorEndsOnEnterAndEscape) {
  CListCtrl lc;
  lc.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, R(0, 0, 300, 200), &host, 110);
  std::wstring reported;
  host.onNotify = [&](NMHDR* h) -> LRESULT {
    if (h->code == LVN_ENDLABELEDITW) reported = reinterpret_cast<NMLVDISPINFOW*>(h)->item.pszText;
    return 0;
  };
  host.ShowWindow(SW_SHOW);
  tvx_ui_dispatch(L"target", {std::to_wstring(reinterpret_cast<UINT_PTR>(host.m_hWnd))});
  struct Case {
    const wchar_t* key;
    const wchar_t* reported;
  } cases[] = {{L"enter", L"１２"}, {L"esc", L""}};
  for (auto& c : cases) {
    reported.clear();
    CCellEdit ed;
    ASSERT_TRUE(ed.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, R(0, 20, 80, 18), &lc, 111));
    // The edit must hold the focus, as its loss is what reports the text and closes it.
    ed.SetFocus();
    ed.SetWindowText(L"１２");
    EXPECT_TRUE(tvx_ui_dispatch(L"vkey", {L"111", c.key}));
    // Just the window is gone; the object is a local that lasts until the end of the round. Enter
    // reports the text, Escape nothing, and both leave the focus on the list.
    EXPECT_EQ(ed.m_hWnd, nullptr) << tvx_to_utf8(c.key);  // destroyed in its own handler
    EXPECT_EQ(reported, c.reported);
    EXPECT_EQ(GetFocus(), lc.m_hWnd);
  }
}

}  // namespace

namespace {

TEST_F(ControlTest, ComboBoxExItemsWithImagesAndIndent) {
  CComboBoxEx cx;
  ASSERT_TRUE(cx.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, R(0, 0, 150, 200), &host, 120));
  EXPECT_EQ(tvx_class_name(cx.GetComboBoxCtrl()->m_hWnd), L"ComboBox");
  COMBOBOXEXITEMW it{};
  it.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_INDENT | CBEIF_LPARAM;
  it.iItem = 0;
  it.pszText = const_cast<LPWSTR>(L"実線");
  it.iImage = 3;
  it.iIndent = 1;
  it.lParam = 77;
  EXPECT_EQ(cx.InsertItem(&it), 0);
  // The structure is used again with a new position and text only, so the second item has the same
  // image, indent and data as the first. That is why image 3 is expected from it below.
  it.iItem = -1;  // at the end
  it.pszText = const_cast<LPWSTR>(L"破線");
  EXPECT_EQ(cx.InsertItem(&it), 1);
  EXPECT_EQ(cx.GetCount(), 2);
  cx.SetCurSel(1);
  wchar_t buf[32] = {};
  COMBOBOXEXITEMW got{};
  got.mask = CBEIF_TEXT | CBEIF_IMAGE | CBEIF_INDENT;
  got.iItem = -1;  // the selected item
  // The caller supplies the buffer and its size in characters; GetItem copies the text into it.
  got.pszText = buf;
  got.cchTextMax = 32;
  ASSERT_TRUE(cx.GetItem(&got));
  EXPECT_STREQ(buf, L"破線");
  EXPECT_EQ(got.iImage, 3);
  EXPECT_EQ(cx.GetItemData(0), 77u);
  host.ShowWindow(SW_SHOW);
  tvx_ui_dispatch(L"target", {std::to_wstring(reinterpret_cast<UINT_PTR>(host.m_hWnd))});
  // The script names the extended combo's id, yet the selection has to reach the inner combo box
  // that holds the items.
  EXPECT_TRUE(tvx_ui_dispatch(L"select", {L"120", L"実線"}));
  EXPECT_EQ(cx.GetCurSel(), 0);
  EXPECT_TRUE(host.Saw(120, CBN_SELCHANGE));  // the inner combo's notification, from the extended combo
}

// Callers reach a control that may be missing (GetDlgItem(id)->GetSafeHwnd()): through a null
// object the safe accessors answer null. The calls are kept out of the sanitizers' null-call check,
// which flags what the framework allows.
struct SafeHandles {
  // The as- fields hold what the conversion operators give, the others what the named accessors
  // give, so both routes can be compared.
  HWND hwnd, asHwnd;
  HDC hdc;
  HGDIOBJ gdi;
  HIMAGELIST images, asImages;
};
// The objects come through a call the compiler cannot see into, as GetDlgItem's answer does: a
// compiler that assumes `this` is never null drops the test and reads through the null object.
template <class T>
[[gnu::noinline]] T* Opaque(T* p) {
  static T* volatile through;
  // Because the pointer is volatile, the store and the load after it must both take place, and the
  // compiler cannot carry over what it knows about p. Each type T has its own static.
  through = p;
  return through;
}
// Every object goes through Opaque before its accessor is called, so the same function serves null
// and live objects without the null tests being optimised away.
TVX_NULL_SAFE SafeHandles SafeHandlesOf(CWnd* w, CDC* dc, CGdiObject* gdi, CImageList* images) {
  return {Opaque(w)->GetSafeHwnd(),      static_cast<HWND>(*Opaque(w)),
          Opaque(dc)->GetSafeHdc(),      Opaque(gdi)->GetSafeHandle(),
          Opaque(images)->GetSafeHandle(), static_cast<HIMAGELIST>(*Opaque(images))};
}

TEST(SafeHandles, ANullObjectAnswersNullAndALiveOneItsHandle) {
  SafeHandles none = SafeHandlesOf(nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(none.hwnd, nullptr);
  EXPECT_EQ(none.asHwnd, nullptr);
  EXPECT_EQ(none.hdc, nullptr);
  EXPECT_EQ(none.gdi, nullptr);
  EXPECT_EQ(none.images, nullptr);
  EXPECT_EQ(none.asImages, nullptr);

  HWND top = CreateWindowExW(0, L"AfxWnd140u", L"T", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                             nullptr, nullptr);
  ASSERT_NE(top, nullptr);
  CWnd w;
  w.Attach(top);
  CDC dc;
  dc.Attach(GetDC(top));
  CPen pen;
  pen.CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
  CImageList images;
  images.Create(16, 16, ILC_COLOR32, 1, 1);
  // The pen is passed as its base class CGdiObject, whose accessor is the one under test.
  SafeHandles live = SafeHandlesOf(&w, &dc, &pen, &images);
  EXPECT_EQ(live.hwnd, top);
  EXPECT_EQ(live.asHwnd, top);
  EXPECT_EQ(live.hdc, dc.m_hDC);
  EXPECT_NE(live.gdi, nullptr);
  EXPECT_EQ(live.gdi, pen.m_hObject);
  EXPECT_NE(live.images, nullptr);
  EXPECT_EQ(live.asImages, live.images);
  // The DC is released while its window still exists. Detach takes each handle out of its wrapper,
  // so the destructors at the end of the test do not release the DC or destroy the window a second
  // time.
  ReleaseDC(top, dc.Detach());
  w.Detach();
  DestroyWindow(top);
}

}  // namespace
