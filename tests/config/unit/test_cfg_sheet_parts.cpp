// The settings sheet's building blocks without the host: the mode table, the layout arithmetic, the
// tab shading, the sheet window's sizing, the initialisation dialog, the grid's cell operations and
// drawing, the pop-up's list choice and the cell editors.
#include <gtest/gtest.h>

#include <cstdlib>

#include "cfg_fixture.h"
#include "cfg_grid.h"
#include "cfg_inplace.h"
#include "cfg_settings.h"
#include "cfg_sheet.h"
#include "tvx_productname.h"

namespace cfgtest {
namespace {

// Each row gives the exact page list in tab order, because the vectors are compared element by
// element: the same pages in another order fail. Mode 0 lists all eleven pages, 0 to 10.
TEST(CfgSheetTable, ModesShowTheirPagesInTabOrder) {
  const struct {
    int mode;
    std::vector<int> pages;
    const wchar_t* suffix;
  } cases[] = {
      {0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, L"   - 総合設定 -"},
      {1, {2, 3, 4, 5, 6, 7, 8}, L"   - 線種設定 -"},
      {2, {4}, L"   - 下書線種設定 -"},
      {3, {2, 3, 5, 6}, L"   - 作図線種設定 -"},
      {4, {8}, L"   - 文字設定 -"},
      {5, {7}, L"   - 寸法設定 -"},
      {6, {}, L""},
  };
  // Mode 6 lies past the modes that have pages. It must give an empty list and an empty suffix, so
  // a caller can use both results without checking the mode first.
  for (const auto& c : cases) {
    EXPECT_EQ(Tvx_SheetPagesOfMode(c.mode), c.pages) << c.mode;
    EXPECT_STREQ(Tvx_SheetCaptionSuffix(c.mode), c.suffix) << c.mode;
  }
  // Page 4 is the one page of mode 2, so this entry decides what that mode's single tab is called
  // and which dialog template it loads.
  EXPECT_STREQ(kTvxSheetPages[4].title, L"下書線");
  EXPECT_EQ(kTvxSheetPages[4].templateId, 130u);
}

TEST(CfgSheetLayout, FontsItemsAndTabSize) {
  // The height is points * dpi / 72, cut off and negated: 96 * 11 / 72 is 14.67 and must give -14,
  // where rounding would give -15. The sign matters to GDI, which takes a negative font height as
  // character height and a positive one as cell height.
  EXPECT_EQ(Tvx_SheetFontHeight(96, 10), -13);
  EXPECT_EQ(Tvx_SheetFontHeight(96, 11), -14);
  EXPECT_EQ(Tvx_SheetFontHeight(144, 11), -22);
  // Title 40, four paddings of 3 and a 24-pixel icon; the icon is taller than the text.
  EXPECT_EQ(Tvx_SheetTabItemSize(40, 13, 6, CSize(24, 24), 3), CSize(76, 30));
  // No title width: nine average characters.
  EXPECT_EQ(Tvx_SheetTabItemSize(0, 13, 6, CSize(0, 0), 3), CSize(54, 19));
  // The tabs' row, the control's own width and the widest page compete; so do the heights.
  EXPECT_EQ(Tvx_SheetTabSize(11, CSize(76, 30), CSize(579, 300), CSize(570, 285)), CSize(856, 315));
  // The row above gives 856 = 11 * 76 + 20 wide and 315 = 285 + 30 high, the page plus one row of
  // tabs. With one tab the row needs only 96, so here the control's own 579 wins over the page's
  // 570, and its 330 over 315.
  EXPECT_EQ(Tvx_SheetTabSize(1, CSize(76, 30), CSize(579, 330), CSize(570, 285)), CSize(579, 330));
  EXPECT_EQ(Tvx_SheetTabSize(1, CSize(76, 30), CSize(500, 100), CSize(570, 285)), CSize(570, 315));
}

TEST(CfgSheetLayout, OnlyTheSideBordersResize) {
  // Reporting the top, bottom and corner borders as client area stops Windows from starting a
  // resize there. The corners have to be included, since dragging one would change the height as
  // well as the width.
  for (LRESULT hit : {HTTOP, HTBOTTOM, HTTOPLEFT, HTTOPRIGHT, HTBOTTOMLEFT, HTBOTTOMRIGHT})
    EXPECT_EQ(Tvx_SheetHitTest(hit), HTCLIENT) << hit;
  // Left, right and caption keep their codes, so the sheet can still be widened and moved.
  for (LRESULT hit : {HTLEFT, HTRIGHT, HTCAPTION, HTCLIENT}) EXPECT_EQ(Tvx_SheetHitTest(hit), hit) << hit;
}

TEST(CfgTabShading, LightenAndDarkenInHsv) {
  const struct {
    COLORREF in;
    double f;
    bool lighten;
    COLORREF out;
  } cases[] = {
      {RGB(100, 50, 0), 1.4, true, RGB(140, 70, 0)},
      {RGB(100, 50, 0), 0.9, true, RGB(100, 50, 0)},     // lighten below 1 keeps the colour
      {RGB(200, 100, 50), 2.0, true, RGB(255, 200, 100)},  // value capped, components limited
      {RGB(200, 100, 50), 0.5, false, RGB(100, 50, 25)},
      {RGB(200, 100, 50), 1.5, false, RGB(200, 100, 50)},  // darken limited to 1
      {RGB(200, 100, 50), -1, false, RGB(0, 0, 0)},
      {RGB(128, 128, 128), 1.5, true, RGB(192, 192, 192)},
  };
  // The second bright case shows the order of scaling and limiting: (200, 100, 50) by 2.0 is (400,
  // 200, 100), and only then is red cut to 255. Capping the value first and keeping the ratios
  // would give about (255, 128, 64) instead. For darkening, the factor -1 must act as 0 and give
  // black.
  for (const auto& c : cases) {
    const COLORREF got = c.lighten ? Tvx_LightenColor(c.in, c.f) : Tvx_DarkenColor(c.in, c.f);
    EXPECT_EQ(got, c.out) << GetRValue(c.in) << "," << GetGValue(c.in) << "," << GetBValue(c.in) << " f " << c.f;
  }
}

// Adds nothing to CfgHubTest; the subclass only gives these tests a suite name of their own.
class CfgSheetWindow : public CfgHubTest {};

TEST_F(CfgSheetWindow, KeepsItsHeightAndMinimumWidthWithTheButtonsCentred) {
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, L"AfxWnd140u", L"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
  CCfgSettings model;
  model.Load();
  // Mode 2 has a single page and mode 1 has seven, so the checks run with a tab row far narrower
  // than a page and with a long one.
  for (int mode : {2, 1}) {
    CPtCfg sheet(mode, &model, &host);
    ASSERT_TRUE(sheet.Create(CPtCfg::IDD, &host));
    CString caption;
    sheet.GetWindowText(caption);
    EXPECT_EQ(caption, thunk_getTvxProductName() + Tvx_SheetCaptionSuffix(mode));
    EXPECT_EQ(sheet.m_tab.GetItemCount(), static_cast<int>(Tvx_SheetPagesOfMode(mode).size()));
    EXPECT_EQ(sheet.m_images.GetImageCount(), sheet.m_tab.GetItemCount()) << "an icon for every tab";
    CRect window;
    sheet.GetWindowRect(&window);
    MINMAXINFO mmi{};
    // A marker value: a maximum that still reads 5000 after the message was left alone by the
    // sheet's handler.
    mmi.ptMaxTrackSize = CPoint(5000, 5000);
    sheet.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    EXPECT_EQ(mmi.ptMinTrackSize.x, window.Width()) << mode;
    EXPECT_EQ(mmi.ptMinTrackSize.y, window.Height());
    // The height is pinned only for a window taller than 144, where minimum and maximum track
    // height become equal. At 144 or less the maximum keeps the 5000 passed in.
    EXPECT_EQ(mmi.ptMaxTrackSize.y, window.Height() > 144 ? window.Height() : 5000);
    EXPECT_EQ(mmi.ptMaxTrackSize.x, 5000) << "the width may grow";
    // Runs once before and once after widening. It returns the tab control's width so that the
    // caller can compare the two layouts.
    auto centred = [&sheet] {
      CRect client, ok, cancel, tab;
      sheet.GetClientRect(&client);
      sheet.GetDlgItem(IDOK)->GetWindowRect(&ok);
      sheet.GetDlgItem(IDCANCEL)->GetWindowRect(&cancel);
      // GetWindowRect gives screen coordinates; the button and tab rectangles must be moved into
      // the client area before they can be compared with its width.
      sheet.ScreenToClient(&ok);
      sheet.ScreenToClient(&cancel);
      // The middle of the gap between the two buttons is compared with the middle of the client
      // area. Both halves are integer divisions, so an odd width can put them one pixel apart.
      EXPECT_LE(std::abs((ok.right + cancel.left) / 2 - client.Width() / 2), 1) << ok.right << " " << cancel.left;
      EXPECT_EQ(ok.top, cancel.top);
      sheet.m_tab.GetWindowRect(&tab);
      sheet.ScreenToClient(&tab);
      EXPECT_LE(tab.bottom, ok.top) << "the buttons below the tabs";
      return tab.Width();
    };
    const int width = centred();
    // Widened by its side border: the tabs follow, the buttons stay centred.
    sheet.SetWindowPos(nullptr, 0, 0, window.Width() + 120, window.Height(), SWP_NOMOVE | SWP_NOZORDER);
    // The frame keeps its thickness, so 120 more pixels of window are 120 more of client area, and
    // the tab control must take all of them.
    EXPECT_EQ(centred(), width + 120) << mode;
    // The sheet was made with Create and is modeless, so nothing else ends it: its window has to
    // go before the C++ object leaves scope at the end of the round.
    sheet.DestroyWindow();
  }
  host.DestroyWindow();
}

class CfgInitDialog : public CfgHubTest {};

TEST_F(CfgInitDialog, CheckedBoxesGiveTheGroupSetAndEnableTheRunButton) {
  CWnd host;
  ASSERT_TRUE(host.CreateEx(0, L"AfxWnd140u", L"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
  const struct {
    std::vector<UINT> clicks;
    // A bit mask: box 511 gives 2, 512 gives 4, 513 gives 8 and 514 gives 1. So 512 with 514 gives
    // 4 + 1 = 5, and all four give 15.
    int groups;
  } cases[] = {
      {{}, 0}, {{511}, 2}, {{512}, 4}, {{513}, 8}, {{514}, 1}, {{512, 514}, 5}, {{511, 512, 513, 514}, 15},
      {{512, 512}, 0},  // checked and unchecked again
  };
  for (const auto& c : cases) {
    CInitDlg dialog(&host);
    ASSERT_TRUE(dialog.Create(CInitDlg::IDD, &host));
    // BM_CLICK toggles the box and sends its click notification as a mouse would; BM_SETCHECK
    // would change the mark without notifying the dialog.
    for (UINT id : c.clicks) dialog.GetDlgItem(id)->SendMessage(BM_CLICK);
    EXPECT_EQ(dialog.GetGroups(), c.groups) << c.clicks.size();
    // The button's state is compared only after at least one click. The pair 512, 512 covers the
    // way back: unchecking the last box must disable the button again.
    if (!c.clicks.empty()) EXPECT_EQ(dialog.GetDlgItem(IDOK)->IsWindowEnabled() != FALSE, c.groups != 0) << c.groups;
    dialog.DestroyWindow();
  }
  host.DestroyWindow();
}

// A host window with a five-column grid and its paired scroll bar, filled with two rows. The grid
// reaches the other two through its owner and scroll bar fields, which the tests change to see
// what depends on them.
class CfgGridTest : public CfgHubTest {
 protected:
  void SetUp() override {
    CfgHubTest::SetUp();
    ASSERT_TRUE(host_.CreateEx(0, L"AfxWnd140u", L"host", WS_POPUP, CRect(0, 0, 600, 400), nullptr, 0));
    // LBS_HASSTRINGS makes the list box keep each row's text, which the cell operations split at
    // line feeds; owner drawing hands the painting to DrawItem.
    ASSERT_TRUE(grid_.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, CRect(10, 40, 210, 200),
                             &host_, 901));
    ASSERT_TRUE(bar_.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(10, 200, 210, 217), &host_, 902));
    // Edit requests are posted to this window, where the layout test picks them up.
    grid_.m_pOwner = &host_;
    grid_.m_nTextHeight = 14;
    // LayoutColumns returns 0 while this handle is null, so it has to be set before a test expects
    // scrolling.
    grid_.m_hScrollBar = bar_.m_hWnd;
    grid_.SetColumnCount(5);
    // The widths add up to 420, more than the 196 pixels visible inside the grid, so scrolling is
    // needed. Column 3 has width 0 and takes no room: column 4 starts at 320, where column 2 ends.
    const int widths[5] = {120, 120, 80, 0, 100};
    for (int i = 0; i < 5; ++i) {
      CListDt c;
      c.m_nWidth = widths[i];
      c.m_nKind = i == 2 ? kKindColour : kKindText;
      grid_.SetColumn(i, c);
    }
    // This row stops after its third field, so columns 3 and 4 have no text to read. The second
    // row has an empty fourth field, which puts TX.LIN into column 4.
    grid_.AddString(L"A\nCONTINUOUS\n7");
    grid_.SetItemData(0, 0);
    grid_.AddString(L"B\nHIDDEN\n-6\n\nTX.LIN");
    grid_.SetItemData(1, 0);
  }
  // The child controls go before their host, and the base class comes last because its SetUp ran
  // first.
  void TearDown() override {
    grid_.DestroyWindow();
    bar_.DestroyWindow();
    host_.DestroyWindow();
    CfgHubTest::TearDown();
  }
  CWnd host_;
  CMyList grid_;
  CScrollBar bar_;
};

TEST_F(CfgGridTest, CellsReadAndWriteFieldsKeepingLocks) {
  EXPECT_EQ(grid_.GetCellText(0, 1), L"CONTINUOUS");
  EXPECT_EQ(grid_.GetCellText(0, 4), L"");  // a missing field reads empty
  EXPECT_EQ(grid_.GetCellText(5, 0), L"");
  // SetCellFlag returns the flag's former state: 0 here, and 1 when the lock is cleared further
  // down.
  EXPECT_EQ(grid_.SetCellFlag(0, 2, TRUE), 0);
  // The row has three fields and the text goes to index 4, so the missing fourth field is added
  // empty to keep X.LIN in its own column.
  EXPECT_EQ(grid_.SetCellText(L"X.LIN", 0, 4), 1);
  CString row;
  grid_.GetText(0, row);
  EXPECT_EQ(row, L"A\nCONTINUOUS\n7\n\nX.LIN");
  EXPECT_EQ(grid_.GetCellFlag(0, 2), 1) << "the lock mask stays with the replaced row";
  EXPECT_EQ(grid_.SetCellFlag(0, 2, FALSE), 1);
  EXPECT_EQ(grid_.GetCellFlag(0, 2), 0);
  // The grid has only rows 0 and 1. Writing to row 7 is refused with 0, while reading a missing
  // row above gives empty text.
  EXPECT_EQ(grid_.SetCellText(L"x", 7, 0), 0);
  EXPECT_EQ(grid_.SetCellFlag(0, 9, TRUE), 0) << "outside the columns";
  EXPECT_EQ(grid_.GetCellFlag(3, 0), 0);
  // -1 is the current cell.
  grid_.m_nCurRow = 1;
  grid_.m_nCurCol = 1;
  EXPECT_EQ(grid_.GetCellText(-1, -1), L"HIDDEN");
  // A column index out of range falls back to plain text, so asking for its kind needs no range
  // check by the caller.
  EXPECT_EQ(grid_.GetColumnKind(99), kKindText);
  EXPECT_EQ(grid_.GetColumnKind(2), kKindColour);
}

TEST_F(CfgGridTest, LayoutScrollAndEditLimits) {
  // Set to a column other than 0 so that the reset by LayoutColumns(TRUE) can be seen.
  grid_.m_nCurCol = 4;
  ASSERT_EQ(grid_.LayoutColumns(TRUE), 1);
  EXPECT_EQ(grid_.m_nCurCol, 0);
  EXPECT_EQ(grid_.m_nTotalWidth, 420);
  EXPECT_EQ(grid_.GetColumn(4)->m_nPos, 320);
  // The header lies directly above the grid, which starts at y 40: 18 pixels are the text height
  // 14 plus 4. It is inset by 2 on each side, from 12 to 208, which leaves 196 visible pixels.
  EXPECT_EQ(grid_.m_rcHeader, CRect(12, 22, 208, 40));
  // Scroll positions count in units of 4 pixels: 420 / 4 = 105.
  EXPECT_EQ(grid_.m_nScrollRange, 105);
  EXPECT_TRUE(bar_.IsWindowEnabled());
  // Column 0 is visible; column 4 needs the right end shown; back to column 1 scrolls left.
  EXPECT_EQ(grid_.ScrollToColumn(0), 0);
  // Column 4 ends at 420, so the view must start at 420 - 196 = 224 pixels, which is position 56.
  // The return value 1 says that the grid moved; column 0 above returned 0.
  EXPECT_EQ(grid_.ScrollToColumn(4), 1);
  EXPECT_EQ(grid_.m_nScrollPos, (420 - 196) / 4);
  EXPECT_EQ(bar_.GetScrollPos(), 56);
  EXPECT_EQ(grid_.ScrollToColumn(1), 1);
  // Column 1 starts at pixel 120, and 120 / 4 = 30: scrolling left puts the column's left edge at
  // the edge of the view.
  EXPECT_EQ(grid_.m_nScrollPos, 30);
  // No paired scroll bar: laid out, but no scrolling.
  grid_.m_hScrollBar = nullptr;
  EXPECT_EQ(grid_.LayoutColumns(FALSE), 0);
  EXPECT_EQ(grid_.m_nTotalWidth, 420);

  grid_.m_nCurRow = 1;
  grid_.m_nCurCol = 2;
  EXPECT_EQ(grid_.PostEditAction(kGridBeginEdit), 1);
  MSG msg{};
  // The request is posted, not sent, so it waits in the queue until it is fetched. The filter
  // takes this one message number and leaves others alone.
  ASSERT_TRUE(PeekMessageW(&msg, host_.m_hWnd, kGridEditMessage, kGridEditMessage, PM_REMOVE));
  EXPECT_EQ(msg.wParam, static_cast<WPARAM>(kGridBeginEdit));
  // The cell travels in one lParam, the row in the high word and the column in the low word.
  EXPECT_EQ(HIWORD(msg.lParam), 1);
  EXPECT_EQ(LOWORD(msg.lParam), 2);
  grid_.m_nCurRow = 2;
  EXPECT_EQ(grid_.PostEditAction(kGridBeginEdit), 0) << "no such row";
  grid_.m_nCurRow = 0;
  // Column indexes 0 to 9 can be edited, so 10 is the first one refused.
  grid_.m_nCurCol = 10;
  EXPECT_EQ(grid_.PostEditAction(kGridBeginEdit), 0) << "only ten columns edit";
}

TEST_F(CfgGridTest, RowsDrawTheirCellsAndColourStates) {
  const COLORREF grey = GetSysColor(COLOR_GRAYTEXT), normal = GetSysColor(COLOR_WINDOWTEXT);
  const struct {
    const wchar_t* row;
    std::vector<std::wstring> texts;
    // Normal text with a raised edge marks a set colour, grey text with a sunken edge an
    // unspecified one. An unspecified colour n is stored as -(n + 1): -6 shows as 5 and -257 as
    // BYLAYER, which is 256.
    COLORREF colourText;
    UINT edge;  // of the colour swatch; 0: none
  } cases[] = {
      {L"A\nCONTINUOUS\n5", {L"A", L"CONTINUOUS", L"5"}, normal, EDGE_RAISED},
      {L"A\nX\n-6\n\nTX.LIN", {L"A", L"X", L"5(無指定)", L"TX.LIN"}, grey, EDGE_SUNKEN},
      {L"A\nX\n0", {L"A", L"X", L"BYBLOCK"}, normal, EDGE_RAISED},
      {L"A\nX\n256", {L"A", L"X", L"BYLAYER"}, normal, EDGE_RAISED},
      {L"A\nX\n-257", {L"A", L"X", L"BYLAYER(無指定)"}, grey, EDGE_SUNKEN},
      {L"\nX\n3", {}, 0, 0},  // an empty first cell: the rest of the row is not drawn
  };
  for (const auto& c : cases) {
    grid_.ResetContent();
    grid_.AddString(c.row);
    grid_.SetItemData(0, 0);
    grid_.LayoutColumns(TRUE);
    HDC dc = ::CreateCompatibleDC(nullptr);
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_LISTBOX;
    dis.itemID = 0;
    dis.hDC = dc;
    // As wide as all the columns together, so no cell falls outside the row.
    dis.rcItem = RECT{0, 0, 420, 16};
    grid_.DrawItem(&dis);
    std::vector<std::wstring> texts;
    UINT edge = 0;
    COLORREF colourText = 0;
    for (const TvxGdiOp& op : tvx_dc_ops(dc)) {
      if (op.kind == "DrawText") {
        texts.push_back(op.text);
        // Cells are drawn from left to right, so the third text is the one of the colour column.
        // The empty fourth cell adds no text, which makes TX.LIN the fourth entry.
        if (texts.size() == 3) colourText = op.textColor;
      }
      if (op.kind == "DrawEdge") edge = op.rop;  // the edge kind
    }
    ::DeleteDC(dc);
    EXPECT_EQ(texts, c.texts) << tvx_to_utf8(c.row);
    // For the row that draws nothing, the empty list of texts is the whole check; its colour and
    // edge are not compared.
    if (c.edge) {
      EXPECT_EQ(colourText, c.colourText) << tvx_to_utf8(c.row);
      EXPECT_EQ(edge, c.edge) << tvx_to_utf8(c.row);
    }
  }
}

TEST_F(CfgGridTest, SwatchClickTogglesUnspecifiedColour) {
  // Narrow first columns, so that the colour column lies inside the rows.
  for (int i = 0; i < 2; ++i) {
    CListDt c;
    c.m_nWidth = 40;
    grid_.SetColumn(i, c);
  }
  // The new widths take effect in the cell positions only after a layout. Column 2 now runs from
  // 80 to 160, within the 196 visible pixels; before, it started at 240.
  grid_.LayoutColumns(TRUE);
  // The swatch of the cell as it lies now (a click may scroll the grid).
  auto click = [this] {
    CRect r;
    // A failed ASSERT here leaves only the lambda; the test itself goes on with the next check.
    ASSERT_TRUE(grid_.GetCellRect(0, 2, &r));
    // Three pixels inside the cell's left edge hits the swatch and not the text to its right.
    const CPoint swatch(r.left + 3, (r.top + r.bottom) / 2);
    grid_.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(swatch.x, swatch.y));
  };
  // The first click only moves the current cell and must not change the value; toggling starts
  // with a click on a cell that is already current.
  click();  // makes it current
  EXPECT_EQ(grid_.GetCellText(0, 2), L"7");
  ASSERT_EQ(grid_.m_nCurCol, 2);
  // Colour 7 becomes -(7 + 1) = -8, and the next click turns it back. The extra 1 gives colour 0 a
  // negative form too, which a plain change of sign could not.
  click();
  EXPECT_EQ(grid_.GetCellText(0, 2), L"-8") << grid_.m_nCurRow << " " << grid_.m_nCurCol << " " << grid_.m_nScrollPos;
  click();
  EXPECT_EQ(grid_.GetCellText(0, 2), L"7");
  // A locked cell never edits.
  grid_.SetCellFlag(0, 2, TRUE);
  click();
  EXPECT_EQ(grid_.GetCellText(0, 2), L"7");
}

TEST_F(CfgGridTest, PopupListChoosesExactThenPrefixedThenFirst) {
  CPtPopup* popup = grid_.EnsurePopup();
  ASSERT_NE(popup, nullptr);
  // The empty line ends the list: the four lines before it are added and NEVER is not.
  EXPECT_EQ(popup->FillList(3, L"(無指定)\nDEFAULT\nCENS(x)\nCENSUS\n\nNEVER"), 4);
  const struct {
    const wchar_t* text;
    const wchar_t* selected;
    // The bracketed part of a chosen item is dropped, so CENS(x) commits CENS. An item that begins
    // with the bracket is committed whole. The text CENS has no exact match and takes CENS(x), the
    // first item starting with it; NONE matches nothing and takes the first item.
    const wchar_t* committed;
  } cases[] = {{L"CENSUS", L"CENSUS", L"CENSUS"},
               {L"CENS", L"CENS(x)", L"CENS"},
               {L"NONE", L"(無指定)", L"(無指定)"},
               {L"DEFAULT", L"DEFAULT", L"DEFAULT"}};
  for (const auto& c : cases) {
    // Modes count from 1 and lists from 0, so mode 4 works on List(3), the one filled above.
    popup->Open(4, CRect(0, 0, 100, 16), c.text);
    CComboBox* box = popup->List(3);
    CString item;
    box->GetLBText(box->GetCurSel(), item);
    EXPECT_EQ(item, c.selected) << c.text;
    popup->SendMessage(WM_COMMAND, IDOK);
    EXPECT_EQ(popup->m_strResult, c.committed) << c.text;
    EXPECT_EQ(popup->m_nChanged, 1);
    // Committing hides the pop-up but keeps it, and the next round opens the same one again.
    EXPECT_FALSE(popup->IsWindowVisible());
  }
  // Cancel must clear both the change mark and the text left by the last commit, or the owner
  // would take over a stale result.
  popup->SendMessage(WM_COMMAND, IDCANCEL);
  EXPECT_EQ(popup->m_nChanged, 0);
  EXPECT_EQ(popup->m_strResult, L"");
  // The line-type and file lists (modes 1 and 2) are sorted and in upper case; the others keep
  // the order given.
  const struct {
    int list;
    std::vector<std::wstring> shown;
  } lists[] = {{0, {L"BYLAYER", L"CENTER", L"HIDDEN"}}, {1, {L"BYLAYER", L"CENTER", L"HIDDEN"}},
               {2, {L"hidden", L"CENTER", L"BYLAYER"}}};
  for (const auto& l : lists) {
    EXPECT_EQ(popup->FillList(l.list, L"hidden\nCENTER\nBYLAYER"), 3);
    std::vector<std::wstring> shown;
    for (int i = 0; i < popup->List(l.list)->GetCount(); ++i) {
      CString item;
      popup->List(l.list)->GetLBText(i, item);
      shown.emplace_back(item);
    }
    EXPECT_EQ(shown, l.shown) << l.list;
  }
}

// The list notifications an editor sends to its host.
class EditorHost : public CWnd {
 public:
  // Answers every notification itself and never calls the base class. The text belongs to the
  // sender, so it is copied into a CString; a null text is recorded as an empty one.
  BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* result) override {
    const auto* info = reinterpret_cast<const NMLVDISPINFO*>(lParam);
    if (info->hdr.code == LVN_ENDLABELEDIT) reports.push_back(info->item.pszText ? info->item.pszText : L"");
    if (result) *result = 0;
    return TRUE;
  }
  // The pop-up's side: OK with the text in a copy-data record, or Cancel.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    // For OK, lParam carries a record and not a control's window handle. A missing record or a
    // dwData other than 1 is logged as <bad>, so the comparison fails with a readable entry.
    if (wParam == IDOK) {
      const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      commands.push_back(data && data->dwData == 1 ? CString(static_cast<const wchar_t*>(data->lpData)) : L"<bad>");
      return TRUE;
    }
    if (wParam == IDCANCEL) {
      commands.push_back(L"<cancel>");
      return TRUE;
    }
    // Needed for the combo box: CWnd::OnCommand reflects a control's notification back to the
    // control, which is how the combo learns that its list has closed.
    return CWnd::OnCommand(wParam, lParam);
  }
  std::vector<CString> reports, commands;
};

class CfgEditorTest : public CfgHubTest {
 protected:
  void SetUp() override {
    CfgHubTest::SetUp();
    // Visible, unlike the grid's host, because these tests move the keyboard focus between the
    // editor and this window.
    ASSERT_TRUE(host_.CreateEx(0, L"AfxWnd140u", L"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
  }
  // The shared editors are children of the host and are released while it still exists. The
  // pop-up's edit and the combo box are not covered here, so their tests release them at their own
  // end.
  void TearDown() override {
    tvxcfg::CInplaceEditCtrl::ReleaseInstance();
    CInplaceEditCtrlNoEnter::ReleaseInstance();
    host_.DestroyWindow();
    CfgHubTest::TearDown();
  }
  // Gives the key straight to PreTranslateMessage, where the editors look for Enter and Escape
  // before normal dispatch. TRUE means the key was used up and would not reach the control.
  template <class T>
  void Key(T* edit, UINT key) {
    MSG msg{edit->m_hWnd, WM_KEYDOWN, key, 1, 0, {0, 0}};
    EXPECT_TRUE(edit->PreTranslateMessage(&msg));
  }
  EditorHost host_;
};

TEST_F(CfgEditorTest, EnterOnlyEditCommitsOnEnterAndDiscardsOtherwise) {
  auto* edit = tvxcfg::CInplaceEditCtrl::GetInstance();
  EXPECT_EQ(edit, tvxcfg::CInplaceEditCtrl::GetInstance());
  ASSERT_TRUE(edit->BeginEdit(WS_CHILD | WS_VISIBLE | ES_NUMBER, CRect(0, 0, 80, 16), &host_, 50, 2, 1, L"12"));
  // ES_NUMBER filters typed characters only, so setting the text directly is a way to get
  // full-width digits into the field.
  edit->SetWindowText(L"１２３");
  Key(edit, VK_RETURN);
  // Lets messages the editor has posted to itself or to the host run before the reports are
  // counted.
  tvx_pump_messages();
  ASSERT_EQ(host_.reports.size(), 1u);
  EXPECT_EQ(host_.reports[0], L"123") << "number-only text in half-width digits";
  ASSERT_TRUE(edit->BeginEdit(WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 16), &host_, 50, 2, 1, L"ab"));
  edit->SetWindowText(L"typed");
  host_.SetFocus();  // clicked elsewhere
  tvx_pump_messages();
  // Still the one report from the first edit: losing the focus throws the typed text away, the
  // opposite of CInplaceEditCtrlNoEnter below.
  EXPECT_EQ(host_.reports.size(), 1u);
}

TEST_F(CfgEditorTest, PopupEditSendsOkWithItsTextOrCancel) {
  auto* edit = CInplaceEditCtrlForPtPopup::GetInstance();
  ASSERT_TRUE(edit->BeginEdit(WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 16), &host_, 52, 0, 0, L"a"));
  edit->SetWindowText(L"typed");
  Key(edit, VK_RETURN);
  tvx_pump_messages();
  ASSERT_TRUE(edit->BeginEdit(WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 16), &host_, 52, 0, 0, L"b"));
  edit->SetWindowText(L"dropped");
  Key(edit, VK_ESCAPE);
  tvx_pump_messages();
  // One entry per edit, in order. The escaped edit reports only that it was cancelled, and its
  // text appears nowhere.
  EXPECT_EQ(host_.commands, (std::vector<CString>{L"typed", L"<cancel>"}));
  EXPECT_TRUE(host_.reports.empty()) << "no list notification";
  CInplaceEditCtrlForPtPopup::ReleaseInstance();
}

TEST_F(CfgEditorTest, ComboReportsTheChosenItemWhenTheListClosesAndNothingOnEscape) {
  CStringList items;
  for (const wchar_t* t : {L"左寄せ", L"中央", L"右寄せ"}) items.AddTail(t);
  auto* combo = CInplaceComboBoxCtrl::GetInstance();
  ASSERT_TRUE(combo->BeginEdit(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 80, 120), &host_, 53, 1, 2, items,
                               L"", 1));
  EXPECT_EQ(combo->GetCount(), 3);
  // With an empty initial text, the index in the last argument picks the starting item: 1 is the
  // second of the three.
  EXPECT_EQ(combo->m_strInitText, L"中央");
  combo->SetCurSel(2);
  // SetCurSel sends no notification, so the closing of the list is announced by hand, with the
  // editor's control id 53 and its handle as a real combo box would send them.
  host_.SendMessage(WM_COMMAND, MAKEWPARAM(53, CBN_CLOSEUP), reinterpret_cast<LPARAM>(combo->m_hWnd));
  tvx_pump_messages();
  ASSERT_EQ(host_.reports.size(), 1u);
  EXPECT_EQ(host_.reports[0], L"右寄せ");
  ASSERT_TRUE(combo->BeginEdit(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 80, 120), &host_, 53, 1, 2, items,
                               L"", 0));
  combo->SetFocus();
  Key(combo, VK_ESCAPE);
  tvx_pump_messages();
  EXPECT_EQ(host_.reports.size(), 1u);
  CInplaceComboBoxCtrl::ReleaseInstance();
}

TEST_F(CfgEditorTest, NoEnterEditReportsOnLeavingAndNotOnEscape) {
  auto* edit = CInplaceEditCtrlNoEnter::GetInstance();
  ASSERT_TRUE(edit->BeginEdit(WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 16), &host_, 51, 0, 0, L"a"));
  edit->SetWindowText(L"left");
  host_.SetFocus();
  // Checked without pumping messages: the report has to arrive during the change of focus itself.
  ASSERT_EQ(host_.reports.size(), 1u);
  EXPECT_EQ(host_.reports[0], L"left");
  ASSERT_TRUE(edit->BeginEdit(WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 16), &host_, 51, 0, 0, L"a"));
  edit->SetWindowText(L"gone");
  Key(edit, VK_ESCAPE);
  // Escape ends the edit without a second report, although ending it also takes the focus away
  // from the field.
  EXPECT_EQ(host_.reports.size(), 1u);
}

}  // namespace
}  // namespace cfgtest
