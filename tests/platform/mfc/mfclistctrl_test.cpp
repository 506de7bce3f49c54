// The report list with per-cell colours and fonts: its defaults are the list's own colours, the
// painting asks every cell (or, owner-drawn, hands each row to the list), a header click reaches the
// list's reflected handler and a refused label edit opens no editor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host.h"
#include "test_support.h"

namespace {

// The painting test takes a fill of this colour as proof that the cell was asked, so nothing else
// in the list may use it.
constexpr COLORREF kYellow = RGB(255, 254, 0);

// Overrides the per-cell hooks and records the calls that the list makes to its handlers, so the
// tests can check both the painting and the order of events.
class CCellList : public CMFCListCtrl {
 public:
  std::vector<int> clicked;
  int refused = 0;
  std::vector<UINT> drawn;
  // Owned by the test that sets it, which also deletes it. While it is null, cell (0,1) uses the
  // list's font like the others.
  HFONT font = nullptr;

  COLORREF OnGetCellBkColor(int row, int column) override {
    return row == 1 && column == 1 ? kYellow : CMFCListCtrl::OnGetCellBkColor(row, column);
  }
  HFONT OnGetCellFont(int row, int column, DWORD) override { return row == 0 && column == 1 ? font : nullptr; }
  // Draws nothing itself, so an owner-drawn row leaves no text among the paint operations.
  void DrawItem(LPDRAWITEMSTRUCT dis) override { drawn.push_back(dis->itemID); }

 protected:
  void OnColumnClick(NMHDR* hdr, LRESULT* result) {
    clicked.push_back(reinterpret_cast<NMLISTVIEW*>(hdr)->iSubItem);
    *result = 0;
  }
  // TRUE refuses the edit, so no edit control is created.
  void OnBeginLabelEdit(NMHDR*, LRESULT* result) {
    ++refused;
    *result = TRUE;
  }
  DECLARE_MESSAGE_MAP()
};

// The list sends these notifications to its parent, which reflects them back. Without the entries
// here the handlers would not be called.
BEGIN_MESSAGE_MAP(CCellList, CMFCListCtrl)
ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, &CCellList::OnColumnClick)
ON_NOTIFY_REFLECT(LVN_BEGINLABELEDITW, &CCellList::OnBeginLabelEdit)
END_MESSAGE_MAP()

class MfcListCtrl : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host_.CreateEx(0, L"AfxWnd140u", L"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
  }
  void TearDown() override { host_.DestroyWindow(); }
  // Fills two rows and two columns, giving A0 and B0 above A1 and B1. The columns are 50 wide, so
  // column 1 covers x 50 to 99, which the header clicks rely on.
  void Make(DWORD style) {
    ASSERT_TRUE(list_.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | style, CRect(0, 0, 300, 200), &host_, 50));
    for (int c = 0; c < 2; ++c) list_.InsertColumn(c, std::to_wstring(c).c_str(), LVCFMT_LEFT, 50);
    for (int r = 0; r < 2; ++r) {
      list_.InsertItem(r, (L"A" + std::to_wstring(r)).c_str());
      list_.SetItemText(r, 1, (L"B" + std::to_wstring(r)).c_str());
    }
  }
  // UpdateWindow paints at once, so the operations returned come from a painting made after the
  // test's last change.
  std::vector<TvxGdiOp> Painted() {
    list_.Invalidate();
    list_.UpdateWindow();
    return tvx_window_paint_ops(list_.m_hWnd);
  }
  // The result points into ops, so the caller's vector must outlive it. It is null when no such
  // text was drawn.
  static const TvxGdiOp* Text(const std::vector<TvxGdiOp>& ops, const std::wstring& text) {
    for (const TvxGdiOp& op : ops)
      if (op.kind == "DrawText" && op.text == text) return &op;
    return nullptr;
  }
  CWnd host_;
  CCellList list_;
};

TEST_F(MfcListCtrl, DefaultsAreTheListsOwnColours) {
  Make(0);
  list_.SetTextColor(RGB(1, 2, 3));
  list_.SetBkColor(RGB(4, 5, 6));
  EXPECT_EQ(list_.GetTextColor(), RGB(1, 2, 3));
  EXPECT_EQ(list_.OnGetCellTextColor(0, 0), RGB(1, 2, 3));
  EXPECT_EQ(list_.OnGetCellBkColor(0, 0), RGB(4, 5, 6));
  EXPECT_EQ(list_.OnGetCellBkColor(1, 1), kYellow);
  // The qualified call goes past the override to the base default, where null means that the cell
  // has no font of its own.
  EXPECT_EQ(list_.CMFCListCtrl::OnGetCellFont(0, 0), nullptr);
}

TEST_F(MfcListCtrl, PaintingAsksEveryCell) {
  Make(0);
  list_.SetTextColor(RGB(1, 2, 3));
  list_.font = ::CreateFontW(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"CellFace");
  std::vector<TvxGdiOp> ops = Painted();
  const TvxGdiOp* b0 = Text(ops, L"B0");
  const TvxGdiOp* b1 = Text(ops, L"B1");
  const TvxGdiOp* a0 = Text(ops, L"A0");
  ASSERT_TRUE(b0 && b1 && a0);
  EXPECT_EQ(b1->textColor, RGB(1, 2, 3));
  // Only B0 has the special font. A0 shares its row and B1 its column, so a font applied to a
  // whole row or column would fail here.
  EXPECT_EQ(std::wstring(b0->font.lfFaceName), L"CellFace");
  EXPECT_NE(std::wstring(a0->font.lfFaceName), L"CellFace");
  EXPECT_NE(std::wstring(b1->font.lfFaceName), L"CellFace");
  bool yellowCell = false;
  for (const TvxGdiOp& op : ops) yellowCell = yellowCell || (op.kind == "FillRect" && op.color == kYellow);
  EXPECT_TRUE(yellowCell);
  EXPECT_TRUE(list_.drawn.empty());
  ::DeleteObject(list_.font);
}

TEST_F(MfcListCtrl, AnOwnerDrawnListDrawsEachRowItself) {
  Make(LVS_OWNERDRAWFIXED);
  std::vector<TvxGdiOp> ops = Painted();
  // One call for each row, not for each cell, and in row order. An extra painting before this one
  // would add entries and break the equality.
  EXPECT_EQ(list_.drawn, (std::vector<UINT>{0, 1}));
  EXPECT_EQ(Text(ops, L"B0"), nullptr);
}

TEST_F(MfcListCtrl, HeaderClickAndRefusedLabelEdit) {
  // Label editing must be enabled, or EditLabel would return null without asking the handler. The
  // count of one refusal below shows that the handler was asked.
  Make(LVS_EDITLABELS);
  HWND header = list_.GetHeaderCtrl()->m_hWnd;
  ::SendMessageW(header, WM_LBUTTONUP, 0, MAKELPARAM(75, 5));
  ::SendMessageW(header, WM_LBUTTONUP, 0, MAKELPARAM(10, 5));
  EXPECT_EQ(list_.clicked, (std::vector<int>{1, 0}));
  EXPECT_EQ(list_.EditLabel(0), nullptr);
  EXPECT_EQ(list_.GetEditControl(), nullptr);
  EXPECT_EQ(list_.refused, 1);
}

}  // namespace
