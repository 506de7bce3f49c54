// The in-place cell editor: what it reports to its list control on Enter, on a loss of focus and for
// numbers-only cells, that Escape reports nothing, and the module's shared instance.
#include <memory>

#include "dialogs_fixture.h"
#include "tvx_inplace.h"

namespace {

using dlgtest::DialogTest;

constexpr UINT kListId = 1100;
constexpr UINT kOtherId = 1101;
constexpr UINT kEditId = 2000;

// The list control the editor reports to: keeps every end-of-edit notification it receives.
class RecordingList : public CListCtrl {
 public:
  struct Report {
    WPARAM wParam;
    HWND from;
    UINT_PTR id;
    UINT code;
    UINT mask;
    int row, column;
    std::wstring text;
    int length;
  };
  std::vector<Report> reports;

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    auto* info = reinterpret_cast<NMLVDISPINFO*>(lParam);
    if (info && info->hdr.code == LVN_ENDLABELEDIT) {
      reports.push_back({wParam, info->hdr.hwndFrom, info->hdr.idFrom, info->hdr.code, info->item.mask,
                         info->item.iItem, info->item.iSubItem, info->item.pszText ? info->item.pszText : L"",
                         info->item.cchTextMax});
      return TRUE;
    }
    return CListCtrl::OnNotify(wParam, lParam, result);
  }
};

class InplaceEditTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    TvxDlgTemplate t = Template(WS_SYSMENU);
    t.items.push_back({kListId, L"SysListView32", L"", LVS_REPORT | WS_BORDER, 5, 5, 150, 50});
    t.items.push_back({kOtherId, L"Edit", L"", WS_BORDER | WS_TABSTOP, 5, 58, 60, 12});
    tvx_register_dialog(L"", t);
    ASSERT_TRUE(dlg_.Create(dlgtest::kTemplate));
    dlg_.ShowWindow(SW_SHOW);
    ASSERT_TRUE(list_.SubclassDlgItem(kListId, &dlg_));
    edit_ = Tvx_CreateInplaceEdit();
  }
  void TearDown() override {
    Tvx_DestroyInplaceEdit();
    DialogTest::TearDown();
  }
  void Begin(DWORD style, const wchar_t* text, int row = 3, int column = 1) {
    ASSERT_TRUE(edit_->BeginEdit(WS_CHILD | WS_BORDER | ES_AUTOHSCROLL | style, CRect(10, 10, 80, 28), &list_,
                                 kEditId, row, column, text));
  }
  static bool Ui(const std::wstring& line) {
    std::wstring verb;
    std::vector<std::wstring> args;
    tvx_ui_split_directive(line, verb, args);
    return tvx_ui_dispatch(verb, args);
  }
  CDialogEx dlg_{dlgtest::kTemplate};
  RecordingList list_;
  CInplaceEditCtrl* edit_ = nullptr;
};

TEST_F(InplaceEditTest, EditStartsOverTheCellWithItsTextSelected) {
  Begin(0, L"abc");
  ASSERT_TRUE(IsWindow(edit_->m_hWnd));
  EXPECT_EQ(GetFocus(), edit_->m_hWnd);
  EXPECT_TRUE(edit_->IsWindowVisible());
  CString text;
  edit_->GetWindowText(text);
  EXPECT_EQ(std::wstring(text), L"abc");
  int start = -1, end = -1;
  edit_->GetSel(start, end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 3);
  EXPECT_EQ(edit_->SendMessage(WM_GETFONT), list_.SendMessage(WM_GETFONT));
  EXPECT_EQ(edit_->m_nRow, 3);
  EXPECT_EQ(edit_->m_nColumn, 1);
}

TEST_F(InplaceEditTest, EnterOrFocusElsewhereReportsTheTextAndEndsTheEdit) {
  const wchar_t* endings[] = {L"key enter", L"focus 1101"};
  for (const wchar_t* ending : endings) {
    SCOPED_TRACE(tvx_to_utf8(ending));
    list_.reports.clear();
    Begin(0, L"abc");
    HWND window = edit_->m_hWnd;
    ASSERT_TRUE(Ui(L"set 2000 \"new text\""));
    ASSERT_TRUE(Ui(ending));
    ASSERT_EQ(list_.reports.size(), 1u);
    const RecordingList::Report& r = list_.reports[0];
    EXPECT_EQ(r.wParam, static_cast<WPARAM>(kListId));
    EXPECT_EQ(r.from, list_.m_hWnd);
    EXPECT_EQ(r.id, static_cast<UINT_PTR>(kEditId));
    EXPECT_EQ(r.code, static_cast<UINT>(LVN_ENDLABELEDIT));
    EXPECT_EQ(r.mask, static_cast<UINT>(LVIF_TEXT));
    EXPECT_EQ(r.row, 3);
    EXPECT_EQ(r.column, 1);
    EXPECT_EQ(r.text, L"new text");
    EXPECT_EQ(r.length, 8);
    EXPECT_FALSE(IsWindow(window));
  }
}

TEST_F(InplaceEditTest, EscapeReportsNothingAndRepaintsTheList) {
  Begin(0, L"abc");
  HWND window = edit_->m_hWnd;
  ASSERT_TRUE(Ui(L"set 2000 changed"));
  list_.UpdateWindow();
  tvx_set_message_logging(list_.m_hWnd, true);
  ASSERT_TRUE(Ui(L"key esc"));
  EXPECT_TRUE(list_.reports.empty());
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(GetFocus(), list_.m_hWnd);
  bool repainted = false;
  for (const MSG& m : tvx_message_log(list_.m_hWnd)) repainted = repainted || m.message == WM_ERASEBKGND;
  EXPECT_TRUE(repainted);
  // The object stays for the next cell, and a new edit reports again.
  Begin(0, L"x", 4, 2);
  ASSERT_TRUE(Ui(L"key enter"));
  ASSERT_EQ(list_.reports.size(), 1u);
  EXPECT_EQ(list_.reports[0].row, 4);
  EXPECT_EQ(list_.reports[0].text, L"x");
}

TEST_F(InplaceEditTest, NumbersOnlyCellsReportHalfWidthDigits) {
  Begin(ES_NUMBER, L"");
  edit_->SetWindowText(L"１２３");  // typed through the input method
  ASSERT_TRUE(Ui(L"key enter"));
  ASSERT_EQ(list_.reports.size(), 1u);
  EXPECT_EQ(list_.reports[0].text, L"123");
  EXPECT_EQ(list_.reports[0].length, 3);
}

TEST_F(InplaceEditTest, ASecondBeginOnALiveEditOnlySwitchesTheNumbersStyle) {
  Begin(0, L"abc");
  HWND window = edit_->m_hWnd;
  EXPECT_TRUE(edit_->BeginEdit(WS_CHILD | ES_NUMBER, CRect(0, 0, 5, 5), &list_, kEditId, 7, 0, L"z"));
  EXPECT_EQ(edit_->m_hWnd, window);
  EXPECT_TRUE(edit_->GetStyle() & ES_NUMBER);
  EXPECT_EQ(edit_->m_nRow, 7);
  EXPECT_TRUE(edit_->BeginEdit(WS_CHILD, CRect(0, 0, 5, 5), &list_, kEditId, 7, 0, L"z"));
  EXPECT_FALSE(edit_->GetStyle() & ES_NUMBER);
}

TEST(InplaceEditShared, OneInstanceUntilDestroyed) {
  CInplaceEditCtrl* first = Tvx_CreateInplaceEdit();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->m_nRow, -1);
  EXPECT_TRUE(first->m_strInitText.IsEmpty());
  EXPECT_EQ(Tvx_CreateInplaceEdit(), first);
  Tvx_DestroyInplaceEdit();
  Tvx_DestroyInplaceEdit();  // nothing left to delete
  CInplaceEditCtrl* second = Tvx_CreateInplaceEdit();
  EXPECT_NE(second, nullptr);
  Tvx_DestroyInplaceEdit();
}

}  // namespace
