// The table dialogs' cell editors and number field: what reaches the control they sit on, Escape,
// a mouse choice, half-width numbers, a second edit discarding the first, and the input method's
// state saved while a number is typed and restored afterwards.
#include <gtest/gtest.h>

#include "table_inplace.h"
#include "test_support.h"

namespace {

constexpr UINT kTemplate = 9051;
constexpr UINT kListId = 1100;
constexpr UINT kNumberId = 1101;
// The tests that move the focus spell this number out in the directive "focus 1102", so a change
// here has to be made there too.
constexpr UINT kCommentId = 1102;
constexpr UINT kEditorId = 2000;

// The control the editors sit on: keeps every end-of-edit notification.
class RecordingList : public CListCtrl {
 public:
  struct Report {
    int row, column;
    std::wstring text;
    UINT_PTR id;
  };
  // Filled in order of arrival and emptied only by the tests, so a second report for one edit
  // shows up as a second element.
  std::vector<Report> reports;

 protected:
  // Only LVN_ENDLABELEDIT is caught here. It is answered with TRUE and not passed to the base
  // class, and the result is left unwritten. The text is copied into a std::wstring at once, so a
  // report stays valid after the editor has closed. That copy needs a non-null pszText. Every
  // other notification goes on to CListCtrl.
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    auto* info = reinterpret_cast<NMLVDISPINFO*>(lParam);
    if (info && info->hdr.code == LVN_ENDLABELEDIT) {
      reports.push_back({info->item.iItem, info->item.iSubItem, info->item.pszText, info->hdr.idFrom});
      return TRUE;
    }
    return CListCtrl::OnNotify(wParam, lParam, result);
  }
};

struct ImeState {
  BOOL open;
  DWORD conversion, sentence;
  bool operator==(const ImeState& o) const {
    return open == o.open && conversion == o.conversion && sentence == o.sentence;
  }
};

ImeState ImeOf(HWND hwnd) {
  HIMC himc = ImmGetContext(hwnd);
  // These values come back for a window without an input context. They equal neither kJapanese
  // (open is TRUE there) nor the switched-off state (its conversion mode is not 0xFFFF), so a
  // detached window cannot pass for either one.
  ImeState s{FALSE, 0xFFFF, 0xFFFF};
  if (!himc) return s;
  s.open = ImmGetOpenStatus(himc);
  ImmGetConversionStatus(himc, &s.conversion, &s.sentence);
  ImmReleaseContext(hwnd, himc);
  return s;
}

// Call this for a window that still has its input context, since the handle is not tested for
// null. The tests use the comment field, which no editor takes over.
void SetIme(HWND hwnd, const ImeState& s) {
  HIMC himc = ImmGetContext(hwnd);
  ImmSetOpenStatus(himc, s.open);
  ImmSetConversionStatus(himc, s.conversion, s.sentence);
  ImmReleaseContext(hwnd, himc);
}

const ImeState kJapanese{TRUE, IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE | IME_CMODE_ROMAN, IME_SMODE_PHRASEPREDICT};

class TableInplaceTest : public ::testing::Test {
 protected:
  // The template has to be registered before Create looks it up by number, and the dialog has to
  // exist before its controls can be subclassed. Subclassing the list routes the editors'
  // notifications to RecordingList::OnNotify, and subclassing the number field gives it the
  // behaviour of CURealNumEdit.
  void SetUp() override {
    tvx_app_start();
    tvx_imm_reset();
    TvxDlgTemplate t;
    t.id = kTemplate;
    t.caption = L"テスト";
    t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT;
    t.cx = 200;
    t.cy = 100;
    t.items.push_back({kListId, L"SysListView32", L"", LVS_REPORT | WS_BORDER, 5, 5, 150, 50});
    t.items.push_back({kNumberId, L"Edit", L"", WS_BORDER | WS_TABSTOP, 5, 58, 60, 12});
    t.items.push_back({kCommentId, L"Edit", L"", WS_BORDER | WS_TABSTOP, 70, 58, 60, 12});
    tvx_register_dialog(L"", t);
    ASSERT_TRUE(dlg_.Create(kTemplate));
    dlg_.ShowWindow(SW_SHOW);
    ASSERT_TRUE(list_.SubclassDlgItem(kListId, &dlg_));
    ASSERT_TRUE(number_.SubclassDlgItem(kNumberId, &dlg_));
  }
  // The editors are child windows of the list, so they go first. Destroying the dialog would take
  // any open editor window with it. A test may therefore end with an edit still open.
  void TearDown() override {
    Tvx_DestroyInplaceCombo();
    Tvx_DestroyInplaceEditNoEnter();
    dlg_.DestroyWindow();
    tvx_imm_reset();
    tvx_app_quit();
  }
  // Returns what the dispatcher returns, so a directive that it refuses fails the test at the call
  // instead of leaving the edit silently open.
  static bool Ui(const std::wstring& line) {
    std::wstring verb;
    std::vector<std::wstring> args;
    tvx_ui_split_directive(line, verb, args);
    return tvx_ui_dispatch(verb, args);
  }
  // Row 2, column 3 and kEditorId are what the report must bring back. The index selects the entry
  // offered first: 1 offers 品名, the second of the three.
  CInplaceComboBoxCtrl* BeginCombo(int index) {
    CInplaceComboBoxCtrl* combo = Tvx_GetInplaceCombo();
    EXPECT_TRUE(combo->BeginEdit(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(10, 10, 90, 120), &list_,
                                 kEditorId, 2, 3, {L"インポートしない", L"品名", L"数量"}, L"", index));
    return combo;
  }
  // The column is fixed at 2. Only the row varies, so that two edits in one test can be told apart
  // by their reports.
  CInplaceEditCtrlNoEnter* BeginEdit(DWORD style, const wchar_t* text, BOOL imeOff, int row = 1) {
    CInplaceEditCtrlNoEnter* edit = Tvx_GetInplaceEditNoEnter();
    EXPECT_TRUE(edit->BeginEdit(WS_CHILD | WS_BORDER | ES_AUTOHSCROLL | style, CRect(10, 10, 80, 28), &list_,
                                kEditorId, row, 2, text, imeOff));
    return edit;
  }
  CDialogEx dlg_{kTemplate};
  RecordingList list_;
  CURealNumEdit number_;
};

TEST_F(TableInplaceTest, ComboReportsTheChoiceUnlessEscaped) {
  struct Case {
    const char* name;
    std::function<void(CInplaceComboBoxCtrl*)> act;
    bool reported;
    std::wstring text;
  } const cases[] = {
      {"enter keeps the offered item", [](CInplaceComboBoxCtrl*) { ASSERT_TRUE(Ui(L"key enter")); }, true, L"品名"},
      {"escape reports nothing", [](CInplaceComboBoxCtrl*) { ASSERT_TRUE(Ui(L"key esc")); }, false, L""},
      {"a mouse choice commits when the list closes",
       [](CInplaceComboBoxCtrl* c) {
         // Choosing an entry by code while the list is open is not yet a commit. It is the closing
         // of the list that has to report entry 2, 数量, in place of the offered 品名.
         c->ShowDropDown(TRUE);
         c->SetCurSel(2);
         c->ShowDropDown(FALSE);
       },
       true, L"数量"},
      {"the focus moving elsewhere commits", [](CInplaceComboBoxCtrl*) { ASSERT_TRUE(Ui(L"focus 1102")); }, true,
       L"品名"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list_.reports.clear();
    CInplaceComboBoxCtrl* combo = BeginCombo(1);
    ASSERT_TRUE(IsWindow(combo->m_hWnd));
    EXPECT_EQ(GetFocus(), combo->m_hWnd);
    EXPECT_EQ(combo->GetCount(), 3);
    EXPECT_EQ(std::wstring(combo->m_strInitText), L"品名");
    // The handle is kept because the object outlives its window, and once the edit has ended
    // m_hWnd can no longer be used to ask about the old window.
    HWND window = combo->m_hWnd;
    c.act(combo);
    // Handles whatever the ending has left in the queue before the window and the reports are
    // checked.
    tvx_pump_messages();
    EXPECT_FALSE(IsWindow(window));  // closed; the object waits for the next cell
    // Exactly one report is required: ending the edit also moves the focus, and that must not
    // report the same choice twice. The check is fatal because reports[0] is read next.
    ASSERT_EQ(list_.reports.size(), c.reported ? 1u : 0u);
    if (c.reported) {
      EXPECT_EQ(list_.reports[0].row, 2);
      EXPECT_EQ(list_.reports[0].column, 3);
      EXPECT_EQ(list_.reports[0].text, c.text);
      EXPECT_EQ(list_.reports[0].id, UINT_PTR{kEditorId});
    }
    // The same object serves each case, so a finished edit must leave it ready for the next
    // BeginEdit.
    EXPECT_EQ(Tvx_GetInplaceCombo(), combo);
  }
}

TEST_F(TableInplaceTest, EditReportsOnlyWhenAnotherWindowTakesTheFocus) {
  struct Case {
    const char* name;
    // ES_NUMBER is what asks for half width. Without it 部品 Ａ keeps its full-width letter. With it
    // １２３ becomes 123, and the three characters of ガイド become five, because in half width each
    // voiced mark is a character of its own.
    DWORD style;
    const wchar_t* typed;
    const wchar_t* ending;
    bool reported;
    std::wstring text;
  } const cases[] = {
      {"enter", 0, L"部品 Ａ", L"key enter", true, L"部品 Ａ"},
      {"focus elsewhere", 0, L"x", L"focus 1102", true, L"x"},
      {"escape", 0, L"x", L"key esc", false, L""},
      {"numbers in half width", ES_NUMBER, L"１２３", L"key enter", true, L"123"},
      {"katakana in half width", ES_NUMBER, L"ガイド", L"key enter", true, L"ｶﾞｲﾄﾞ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list_.reports.clear();
    CInplaceEditCtrlNoEnter* edit = BeginEdit(c.style, L"old", FALSE);
    HWND window = edit->m_hWnd;
    ASSERT_TRUE(IsWindow(window));
    EXPECT_EQ(GetFocus(), window);
    // Replaces the initial "old", so the report has to carry the text as it stands at the end of
    // the edit and not the one passed to BeginEdit.
    edit->SetWindowText(c.typed);
    ASSERT_TRUE(Ui(c.ending));
    tvx_pump_messages();
    EXPECT_FALSE(IsWindow(window));
    ASSERT_EQ(list_.reports.size(), c.reported ? 1u : 0u);
    if (c.reported) {
      EXPECT_EQ(list_.reports[0].row, 1);
      EXPECT_EQ(list_.reports[0].column, 2);
      EXPECT_EQ(list_.reports[0].text, c.text);
    }
  }
}

TEST_F(TableInplaceTest, ASecondEditDiscardsTheFirst) {
  CInplaceEditCtrlNoEnter* first = BeginEdit(0, L"a", TRUE, 1);
  HWND window = first->m_hWnd;
  first->SetWindowText(L"not kept");
  // Starts while the first edit is still open. The first window must be gone when BeginEdit
  // returns, with nothing reported for row 1, or "not kept" would reach the table.
  CInplaceEditCtrlNoEnter* second = BeginEdit(0, L"b", TRUE, 4);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_TRUE(list_.reports.empty());
  ASSERT_TRUE(Ui(L"key enter"));
  // No messages are pumped between the key and this check, so the report has to have arrived by
  // the time the directive returns.
  ASSERT_EQ(list_.reports.size(), 1u);
  EXPECT_EQ(list_.reports[0].row, 4);
  EXPECT_EQ(list_.reports[0].text, L"b");
  EXPECT_EQ(second->m_nRow, 4);
}

TEST_F(TableInplaceTest, InputMethodIsOffWhileANumberIsTypedAndComesBackAfter) {
  // While a number is typed the field has no context of its own to ask, so the comment field,
  // which shares the dialog's context, shows the state instead.
  HWND comment = dlg_.GetDlgItem(kCommentId)->m_hWnd;
  struct Case {
    const char* name;
    std::function<HWND()> begin;
    const wchar_t* leave;
  } const cases[] = {
      {"number field",
       [&] {
         ::SetFocus(comment);
         number_.SetFocus();
         return number_.m_hWnd;
       },
       L"focus 1102"},
      {"cell edit with the input method off", [&] { return BeginEdit(ES_NUMBER, L"1", TRUE)->m_hWnd; },
       L"key enter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tvx_imm_reset();
    // The state has to be set before the field takes the focus, since that is the state that must
    // come back afterwards.
    SetIme(comment, kJapanese);
    HWND field = c.begin();
    ASSERT_EQ(GetFocus(), field);
    // Detached: nothing can be composed in the field; the shared context is closed, alphanumeric.
    EXPECT_EQ(ImmGetContext(field), nullptr);
    // The sentence mode keeps the value from kJapanese. Only the open status and the conversion
    // mode are changed.
    EXPECT_EQ(ImeOf(comment), (ImeState{FALSE, IME_CMODE_ALPHANUMERIC, IME_SMODE_PHRASEPREDICT}));
    ASSERT_TRUE(Ui(c.leave));
    tvx_pump_messages();
    EXPECT_EQ(ImeOf(comment), kJapanese);
    // The number field outlives the loss of focus and must have its context back. The cell edit's
    // window is gone by now, so there is nothing left to ask.
    if (IsWindow(field)) EXPECT_EQ(ImeOf(field), kJapanese);
  }
  // A cell edit without the flag leaves the input method alone.
  tvx_imm_reset();
  SetIme(comment, kJapanese);
  HWND plain = BeginEdit(0, L"", FALSE)->m_hWnd;
  // This also proves that the edit still has a context, since ImeOf would otherwise return its
  // closed default.
  EXPECT_EQ(ImeOf(plain), kJapanese);
}

}  // namespace
