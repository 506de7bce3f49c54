// The line-type pages under a tab control of their own: cell locks, layer binding, the defaults a
// layer takes from its row, and the refusals of the name column.
#include <gtest/gtest.h>

#include <algorithm>

#include "cfg_fixture.h"
#include "cfg_grid.h"
#include "cfg_pages.h"
#include "cfg_settings.h"

namespace cfgtest {
namespace {

// Runs the drawing page (index 0) and the draft page (index 1) on one model and one tab control,
// because layer lookups, the name check and the product switch reach across pages.
class CfgLinePages : public CfgHubTest {
 protected:
  void SetUp() override {
    CfgHubTest::SetUp();
    tvx_msgbox_clear_log();
    model_.Load();
    ASSERT_TRUE(host_.CreateEx(0, L"AfxWnd140u", L"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 600), nullptr, 0));
    ASSERT_TRUE(tab_.Create(WS_CHILD | WS_VISIBLE | TCS_OWNERDRAWFIXED, CRect(0, 0, 880, 560), &host_, 802));
    // The array holds the addresses of the font members, so it can be filled first; the fonts
    // themselves are created before the pages receive them.
    fonts_[0] = &header_;
    fonts_[1] = &row_;
    header_.CreatePointFont(100, L"ＭＳ ゴシック");
    row_.CreatePointFont(110, L"ＭＳ ゴシック");
    ASSERT_TRUE(draw_.CreateLinePage(&model_, CDrawLineSheet::IDD, fonts_, nullptr, &tab_));
    ASSERT_TRUE(draft_.CreateLinePage(&model_, CDraftLineSheet::IDD, fonts_, nullptr, &tab_));
    tab_.AddPage(L"作図線", &draw_, 0);
    tab_.AddPage(L"下書線", &draft_, 1);
    tab_.LoadAllPages();
  }
  // Both pages are detached from the tab control before their windows are destroyed, and the
  // parents follow the children.
  void TearDown() override {
    tab_.RemoveAllPages();
    draw_.DestroyWindow();
    draft_.DestroyWindow();
    tab_.DestroyWindow();
    host_.DestroyWindow();
    CfgHubTest::TearDown();
  }
  // Gives the row's ten fields joined by line feeds. Columns 0 to 4 are the element's name, line
  // type, colour, weight and file; column 5 is the layer's name and columns 6 to 9 are the layer's
  // own line type, colour, weight and file.
  static CString Row(CTabLineSheetDialog& page, int row) {
    CString text;
    page.m_grid.GetText(row, text);
    return text;
  }
  CCfgSettings model_;
  CWnd host_;
  CSheetTabCtrl tab_;
  CFont header_, row_;
  CFont* fonts_[2];
  CDrawLineSheet draw_;
  CDraftLineSheet draft_;
};

// Binding a new layer moves the row's attributes into columns 6 to 9 and leaves the element
// BYLAYER, 256, BYLAYER and no file. Values a layer cannot inherit are replaced: BYBLOCK, 0, (無指定)
// and an empty file become CONTINUOUS, 7, DEFAULT and TX.LIN. Colour -6 comes out as 5, while -1
// stays -1.
TEST_F(CfgLinePages, NewLayerTakesTheRowsAttributesAndClearingMovesThemBack) {
  const struct {
    const wchar_t* row;
    const wchar_t* bound;
    const wchar_t* back;
  } cases[] = {
      {L"A\nHIDDEN\n3\n0.25 mm\nACAD.LIN\n\n\n\n\n", L"A\nBYLAYER\n256\nBYLAYER\n\nL1\nHIDDEN\n3\n0.25 mm\nACAD.LIN",
       L"A\nHIDDEN\n3\n0.25 mm\nACAD.LIN\n\n\n\n\n"},
      {L"A\nBYBLOCK\n0\n(無指定)\n\n\n\n\n\n", L"A\nBYLAYER\n256\nBYLAYER\n\nL1\nCONTINUOUS\n7\nDEFAULT\nTX.LIN",
       L"A\nCONTINUOUS\n7\nDEFAULT\nTX.LIN\n\n\n\n\n"},
      {L"A\n(無指定)\n-6\nBYLAYER\nX.LIN\n\n\n\n\n", L"A\nBYLAYER\n256\nBYLAYER\n\nL1\nCONTINUOUS\n5\nDEFAULT\nX.LIN",
       L"A\nCONTINUOUS\n5\nDEFAULT\nX.LIN\n\n\n\n\n"},
      {L"A\nBYLAYER\n-1\n\nX.LIN\n\n\n\n\n", L"A\nBYLAYER\n256\nBYLAYER\n\nL1\nCONTINUOUS\n-1\nDEFAULT\nX.LIN",
       L"A\nCONTINUOUS\n-1\nDEFAULT\nX.LIN\n\n\n\n\n"},
  };
  for (const auto& c : cases) {
    draw_.m_grid.ResetContent();
    draw_.AddRow(c.row);
    // The cell is filled first and the handler then called by hand, as an edit would leave things.
    // Mind the argument order: SetCellText takes row then column, OnCellChanged column then row.
    draw_.m_grid.SetCellText(L"L1", 0, 5);
    draw_.OnCellChanged(L"L1", 5, 0);
    EXPECT_EQ(Row(draw_, 0), c.bound) << c.row;
    // Clearing the name brings back the layer's values, not the row's first ones: the BYBLOCK row
    // returns as CONTINUOUS with colour 7.
    draw_.m_grid.SetCellText(L"", 0, 5);
    draw_.OnCellChanged(L"", 5, 0);
    EXPECT_EQ(Row(draw_, 0), c.back) << c.row;
  }
}

// The colour cell's swatch shows the colour number's own colour (the host's colours come as
// COLORREF, red in the low byte).
TEST_F(CfgLinePages, TheColourSwatchShowsTheColourOfItsNumber) {
  struct Case {
    const wchar_t* colour;
    COLORREF shown;
  };
  const Case cases[] = {{L"1", RGB(255, 0, 0)}, {L"5", RGB(0, 0, 255)}, {L"3", RGB(0, 255, 0)}};
  CMyList& grid = draw_.m_grid;
  CRect item;
  ASSERT_NE(grid.GetItemRect(0, &item), LB_ERR);
  CRect cell;
  ASSERT_TRUE(grid.GetCellRect(0, 2, &cell));
  HDC screen = ::GetDC(nullptr);
  HDC mem = ::CreateCompatibleDC(screen);
  // The item is drawn at its own list coordinates, so the bitmap must reach its right and bottom
  // edges; the extra pixel keeps the size above zero.
  HBITMAP bits = ::CreateCompatibleBitmap(screen, item.right + 1, item.bottom + 1);
  HGDIOBJ old = ::SelectObject(mem, bits);
  for (const Case& c : cases) {
    grid.SetCellText(c.colour, 0, 2);
    // Zero-initialised, so itemState says neither selected nor focused and no highlight should
    // colour the sampled pixel.
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_LISTBOX;
    dis.itemID = 0;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.hDC = mem;
    dis.rcItem = item;
    grid.DrawItem(&dis);
    // Samples ten pixels inside the colour cell at half the row's height, to hit the swatch and
    // not the cell's border.
    EXPECT_EQ(::GetPixel(mem, cell.left + 10, (item.top + item.bottom) / 2), c.shown) << c.colour;
  }
  ::SelectObject(mem, old);
  ::DeleteObject(bits);
  ::DeleteDC(mem);
  ::ReleaseDC(nullptr, screen);
}

// When the layer is already bound on another page, its attributes win over the row's: HIDDEN, 3,
// 0.25 mm and ACAD.LIN give way to DL's DRAFT, 134 and TX.LIN. DL's (無指定) weight arrives as
// DEFAULT.
TEST_F(CfgLinePages, ALayerOfAnotherPageGivesItsAttributesAndTheDraftFile) {
  draft_.m_grid.ResetContent();
  draft_.AddRow(L"下書線\nBYLAYER\n256\nBYLAYER\nTX.LIN\nDL\nDRAFT\n134\n(無指定)\nTX.LIN");
  draw_.m_grid.ResetContent();
  draw_.AddRow(L"A\nHIDDEN\n3\n0.25 mm\nACAD.LIN\n\n\n\n\n");
  draw_.m_grid.SetCellText(L"DL", 0, 5);
  draw_.OnCellChanged(L"DL", 5, 0);
  EXPECT_EQ(Row(draw_, 0), L"A\nBYLAYER\n256\nBYLAYER\n\nDL\nDRAFT\n134\nDEFAULT\nTX.LIN");
  // On the draft page the element keeps the file of its row 0.
  draft_.AddRow(L"X\nHIDDEN\n3\nDEFAULT\nACAD.LIN\n\n\n\n\n");
  // Row 1 starts with ACAD.LIN but ends with TX.LIN in column 4, the file of row 0, where the
  // drawing page leaves that cell empty.
  draft_.m_grid.SetCellText(L"DL", 1, 5);
  draft_.OnCellChanged(L"DL", 5, 1);
  EXPECT_EQ(Row(draft_, 1), L"X\nBYLAYER\n256\nBYLAYER\nTX.LIN\nDL\nDRAFT\n134\nDEFAULT\nTX.LIN");
}

// A cell flag of 1 means locked. Row 0 has a layer, so only its element file is locked; row 1 has
// a layer name of two spaces, which also locks columns 6 to 9.
TEST_F(CfgLinePages, RowStatesLockByLayerFileAndProductSwitch) {
  draw_.m_grid.ResetContent();
  draw_.AddRow(L"A\nBYLAYER\n256\nBYLAYER\nTX.LIN\nL1\nHIDDEN\n3\nDEFAULT\nTX.LIN");
  draw_.AddRow(L"B\nBYLAYER\n7\nDEFAULT\nTX.LIN\n  \n\n\n\n");
  model_.m_nUseLineTypes = 1;
  // Row -1 refreshes all rows, as the flags of both are checked below.
  draw_.RefreshRowStates(-1);
  const int locked0[10] = {0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
  // A blank layer name counts for the file lock but not for the layer's own cells.
  const int locked1[10] = {0, 0, 0, 0, 1, 0, 1, 1, 1, 1};
  for (int c = 0; c < 10; ++c) {
    EXPECT_EQ(draw_.m_grid.GetCellFlag(0, c), locked0[c]) << "row 0 column " << c;
    EXPECT_EQ(draw_.m_grid.GetCellFlag(1, c), locked1[c]) << "row 1 column " << c;
  }
  // The product switch on one page locks the name column on every page.
  tab_.SetUseProductLineTypesAll(FALSE);
  model_.m_nUseLineTypes = 0;
  tab_.SetUseProductLineTypesAll(FALSE);
  // This name cell was open in the table above, so its lock comes from the switch; the draft row
  // checked next is one loaded from the model.
  EXPECT_EQ(draw_.m_grid.GetCellFlag(1, 0), 1);
  EXPECT_EQ(draft_.m_grid.GetCellFlag(0, 0), 1);
  EXPECT_EQ(draft_.m_check.GetCheck(), BST_UNCHECKED);
}

TEST_F(CfgLinePages, DraftRowLocksItsLineTypeWhileItIsDraft) {
  // Without a layer the draft row's line type is locked only while it is DRAFT, and its colour
  // stays open. With a layer both element cells are locked, and the DRAFT test moves to the
  // layer's line type in column 6.
  const struct {
    const wchar_t* row;
    int lock1, lock2, lock6;
  } cases[] = {
      {L"下書線\nDRAFT\n134\nDEFAULT\nTX.LIN\n\n\n\n\n", 1, 0, 1},
      {L"下書線\nHIDDEN\n134\nDEFAULT\nTX.LIN\n\n\n\n\n", 0, 0, 1},
      {L"下書線\nBYLAYER\n256\nBYLAYER\nTX.LIN\nDL\nDRAFT\n134\nDEFAULT\nTX.LIN", 1, 1, 1},
      {L"下書線\nBYLAYER\n256\nBYLAYER\nTX.LIN\nDL\nHIDDEN\n134\nDEFAULT\nTX.LIN", 1, 1, 0},
  };
  for (const auto& c : cases) {
    draft_.m_grid.ResetContent();
    draft_.AddRow(c.row);
    draft_.RefreshRowStates(-1);
    EXPECT_EQ(draft_.m_grid.GetCellFlag(0, 1), c.lock1) << c.row;
    EXPECT_EQ(draft_.m_grid.GetCellFlag(0, 2), c.lock2) << c.row;
    EXPECT_EQ(draft_.m_grid.GetCellFlag(0, 6), c.lock6) << c.row;
  }
}

TEST_F(CfgLinePages, AnErrorPlaceTurnsToItsPageAndCell) {
  draft_.m_grid.ResetContent();
  draft_.AddRow(L"下書線\nDRAFT\n134\nDEFAULT\nTX.LIN\n\n\n\n\n");
  draft_.AddRow(L"X\nHIDDEN\n3\nDEFAULT\nACAD.LIN\nL1\nHIDDEN\n3\nDEFAULT\n");
  // Starts on the other page with row 0 selected, so the first case has to turn the page as well
  // as move the cell.
  tab_.SelectPage(0);
  draft_.m_grid.SetCurSel(0);
  // Control 0 with a column and a row names a cell, as a negative control id does.
  const struct {
    // Column 9 needs a scroll to the right, and column 1 after it needs the way back; the order of
    // the cases tests both directions.
    int control, column, row;
  } cells[] = {{0, 9, 1}, {-1, 1, 0}, {0, 2, 1}};
  for (const auto& c : cells) {
    tab_.ShowErrorOnPage(1, c.control, c.column, c.row);
    EXPECT_EQ(tab_.GetCurSel(), 1) << c.column;
    EXPECT_TRUE(draft_.IsWindowVisible());
    EXPECT_FALSE(draw_.IsWindowVisible());
    EXPECT_EQ(draft_.m_grid.GetCurSel(), c.row) << c.column;
    EXPECT_EQ(draft_.m_grid.m_nCurCol, c.column);
    CRect cell;
    ASSERT_TRUE(draft_.m_grid.GetCellRect(c.row, c.column, &cell));
    EXPECT_GE(cell.left, 0) << "scrolled into sight, column " << c.column;
    // Scrolling goes in steps of four pixels, so the right edge may overshoot the header's width
    // by less than one step.
    EXPECT_LT(cell.right, draft_.m_grid.m_rcHeader.Width() + 4) << "to within one scroll unit, column " << c.column;
  }
  // No such page: nothing moves.
  tab_.ShowErrorOnPage(2, 0, 1, 0);
  // Only pages 0 and 1 exist, so index 2 is out of range; page 1 and column 2 remain from the last
  // case.
  EXPECT_EQ(tab_.GetCurSel(), 1);
  EXPECT_EQ(draft_.m_grid.m_nCurCol, 2);
}

TEST_F(CfgLinePages, TheScrollBarMovesTheGridInUnitsWithinItsRange) {
  CWnd* bar = draw_.GetDlgItem(902);
  ASSERT_NE(bar, nullptr);
  CMyList& grid = draw_.m_grid;
  // The highest position a scroll bar can reach is its range less the page size plus one. The
  // check that it exceeds 6 keeps the steps of 5 and 4 below from being clamped.
  const int limit = grid.m_nScrollRange - grid.m_nScrollPage + 1;
  ASSERT_GT(limit, 6) << "the ten columns are wider than the page";
  // An arrow moves one unit and a page click five, both held within 0 and the limit: a page left
  // from 3 would give -2 and stops at 0, and a thumb position of 9999 stops at the limit.
  const struct {
    UINT code, pos;
    int from, to;
  } cases[] = {
      {SB_LINERIGHT, 0, 0, 1},       {SB_LINELEFT, 0, 1, 0},          {SB_LINELEFT, 0, 0, 0},
      {SB_PAGERIGHT, 0, 0, 5},       {SB_PAGELEFT, 0, 3, 0},          {SB_THUMBTRACK, 4, 0, 4},
      {SB_THUMBPOSITION, 9999, 0, limit}, {SB_LINERIGHT, 0, limit, limit}, {SB_ENDSCROLL, 0, 2, 2},
  };
  for (const auto& c : cases) {
    // Writing the start position directly makes each case independent of the one before.
    grid.m_nScrollPos = c.from;
    // The position travels in the high word and counts for the thumb codes; the bar's handle in
    // lParam marks the message as coming from a scroll bar control.
    draw_.SendMessage(WM_HSCROLL, MAKEWPARAM(c.code, c.pos), reinterpret_cast<LPARAM>(bar->m_hWnd));
    EXPECT_EQ(grid.m_nScrollPos, c.to) << "code " << c.code << " from " << c.from;
  }
  // Cells follow: one unit is four pixels.
  grid.m_nScrollPos = 3;
  CRect cell;
  ASSERT_TRUE(grid.GetCellRect(0, 0, &cell));
  // Three units of four pixels move the first column to -12.
  EXPECT_EQ(cell.left, -12);
}

TEST_F(CfgLinePages, LineTypeListsComeFromTheRowsFileInTheCatalogue) {
  // Replaces the catalogue with two files. Entry 0 of each list is the file's name and the rest
  // are its line types.
  model_.m_nLinFileCount = 2;
  for (int i = 0; i < 2; ++i) model_.m_arrLinFiles[i].RemoveAll();
  for (const wchar_t* t : {L"X.LIN", L"DASHED", L"CENTER2"}) model_.m_arrLinFiles[0].Add(t);
  for (const wchar_t* t : {L"Y.LIN", L"PHANTOM"}) model_.m_arrLinFiles[1].Add(t);
  draw_.m_grid.ResetContent();
  draw_.AddRow(L"A\nDASHED\n7\nDEFAULT\nX.LIN\nL1\nPHANTOM\n7\nDEFAULT\nY.LIN");
  draw_.RefreshRowStates(-1);
  // Column 1 reads the file in column 4 (X.LIN) and column 6 the file in column 9 (Y.LIN), so
  // neither list may show the other's types.
  const struct {
    int column;
    std::vector<std::wstring> items;
  } cases[] = {
      {1, {L"CONTINUOUS", L"BYLAYER", L"BYBLOCK", L"DASHED", L"CENTER2", L"(無指定)"}},
      {6, {L"CONTINUOUS", L"PHANTOM", L"(無指定)"}},  // the layer's own: no BYLAYER or BYBLOCK
  };
  for (const auto& c : cases) {
    // BeginCellEdit receives only a column, so the row must be set before the call.
    draw_.m_nEditRow = 0;
    draw_.BeginCellEdit(c.column);
    CPtPopup* popup = draw_.m_grid.EnsurePopup();
    ASSERT_NE(popup, nullptr);
    CComboBox* list = popup->List(0);
    std::vector<std::wstring> items;
    for (int i = 0; i < list->GetCount(); ++i) {
      CString item;
      list->GetLBText(i, item);
      items.emplace_back(item);
    }
    std::vector<std::wstring> expected = c.items;
    // Sorting both sides leaves the order open, but a missing, extra or doubled entry still fails.
    std::sort(items.begin(), items.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(items, expected) << c.column;
    draw_.CancelCellEdit();
  }
}

// ValidateCell takes text, column and row. Names are compared without regard to case and across
// pages: "b" clashes with row 1, and 下書線 with the draft page. The row being edited is left out, so
// "a" passes in row 0.
TEST_F(CfgLinePages, NameColumnRefusesEmptyAndTakenNames) {
  draw_.m_grid.ResetContent();
  draw_.AddRow(L"A\nCONTINUOUS\n7\nDEFAULT\nTX.LIN\n\n\n\n\n");
  draw_.AddRow(L"B\nCONTINUOUS\n7\nDEFAULT\nTX.LIN\n\n\n\n\n");
  draft_.m_grid.ResetContent();
  draft_.AddRow(L"下書線\nDRAFT\n134\nDEFAULT\nTX.LIN\n\n\n\n\n");
  EXPECT_FALSE(draw_.ValidateCell(L"", 0, 0));
  EXPECT_FALSE(draw_.ValidateCell(L"b", 0, 0));
  EXPECT_FALSE(draw_.ValidateCell(L"下書線", 0, 0));
  EXPECT_TRUE(draw_.ValidateCell(L"a", 0, 0)) << "its own name again";
  EXPECT_TRUE(draw_.ValidateCell(L"", 3, 0)) << "only the name column is checked";
  const auto& log = tvx_msgbox_log();
  // Three refusals give one message each and the two accepted calls none; the size is asserted
  // first because the entries are then indexed.
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].text, L"線種名を入力してください.");
  EXPECT_EQ(log[1].text, L"既に同じ線種名が登録されています.");
  EXPECT_EQ(log[2].text, L"既に同じ線種名が登録されています.");
}

}  // namespace
}  // namespace cfgtest
