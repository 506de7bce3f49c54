// The forms layer's flex grid: cells, sizes and the current cell, the `cell` event by button and
// selection mode, the cell rectangle, toolbar buttons by key alone, and the grid's inspect lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ed/ed.h"
#include "mfc/flexgrid.h"
#include "test_support.h"
#include "win/win.h"

namespace {

// Drives a vb::FlexGrid placed on a form, through direct calls, through vb::Dispatch and through
// queued event text run by vb::RunForms. The results are read from the grid's state, from its
// callbacks and from the transcript, which TranscriptLines cuts into non-empty lines so that whole
// lines can be compared. Event queues and transcript are shared between tests, so the fixture
// empties them first.
std::vector<std::wstring> TranscriptLines() {
  std::vector<std::wstring> out;
  std::wstring t = tvx_transcript();
  size_t start = 0;
  while (start < t.size()) {
    size_t nl = t.find(L'\n', start);
    std::wstring l = t.substr(start, nl == std::wstring::npos ? std::wstring::npos : nl - start);
    if (!l.empty()) out.push_back(l);
    // Text after the last newline has already been added at this point, so an unfinished last line
    // is kept.
    if (nl == std::wstring::npos) break;
    start = nl + 1;
  }
  return out;
}

class FlexGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_events_clear();
    tvx_ui_clear_events();
    tvx_transcript_clear();
  }
  void TearDown() override { tvx_events_clear(); }
};

TEST_F(FlexGridTest, ResizingKeepsCellsAndRefusesOutOfRange) {
  vb::Form f(L"F", L"grid");
  auto* g = f.Add<vb::FlexGrid>(L"G");
  g->SetCols(3);
  g->SetRows(3);
  // Indexes count from 0, so 2,2 is the last cell of a 3 by 3 grid and row 3 is the first one
  // refused.
  EXPECT_TRUE(g->SetTextMatrix(2, 2, L"x"));
  EXPECT_FALSE(g->SetTextMatrix(3, 0, L"y"));
  EXPECT_FALSE(g->SetRow(3));
  g->SetRows(5);
  EXPECT_EQ(g->TextMatrix(2, 2), L"x");
  EXPECT_EQ(g->TextMatrix(4, 2), L"");
  ASSERT_TRUE(g->SetRow(4));
  // Shrinking drops the cells outside and moves the current row from 4 to the last one left, 1.
  // Reading a dropped cell gives an empty text.
  g->SetRows(2);  // the current row follows into the grid
  EXPECT_EQ(g->Row(), 1);
  EXPECT_EQ(g->TextMatrix(2, 2), L"");
  // Asking for 0 rows also leaves one, so both counts end at 1.
  g->SetCols(1);  // the fixed column stays
  g->SetRows(0);
  EXPECT_EQ(g->Cols(), 1);
  EXPECT_EQ(g->Rows(), 1);
}

TEST_F(FlexGridTest, CellEventsClickByButtonAndSelectionMode) {
  vb::Form f(L"F", L"grid");
  auto* g = f.Add<vb::FlexGrid>(L"G");
  g->SetCols(4);
  g->SetRows(4);
  std::vector<std::wstring> log;
  g->MouseDown = [&](int button, int, float, float) {
    log.push_back(L"down " + std::to_wstring(button) + L" " + std::to_wstring(g->MouseRow) + L"," +
                  std::to_wstring(g->MouseCol));
  };
  g->Click = [&] { log.push_back(L"click " + std::to_wstring(g->Row()) + L"," + std::to_wstring(g->Col())); };
  const struct {
    int mode;
    std::wstring event;
    // Cell and selection end expected after the event. In the 4 by 4 grid a click on 2,2 by row
    // extends to column 3, and a click on 1,1 by column extends to row 3.
    int row, col, rowSel, colSel;
  } cases[] = {
      {vb::flexSelectionFree, L"2 3", 2, 3, 2, 3},
      {vb::flexSelectionByRow, L"2 2", 2, 2, 2, 3},
      {vb::flexSelectionByColumn, L"1 1 left", 1, 1, 3, 1},
      // A right click and a click on a fixed cell leave the current cell where it was.
      {vb::flexSelectionFree, L"1 1 right", 2, 3, 2, 3},
      {vb::flexSelectionFree, L"0 2", 2, 3, 2, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(tvx_to_utf8(c.event));
    // Each case starts from cell 2,3, so a click that must not move the current cell can be told
    // from one that does.
    g->SetRow(2);
    g->SetCol(3);
    g->SelectionMode = c.mode;
    log.clear();
    // Splits the event at spaces into the arguments Dispatch expects: "1 1 left" becomes F.G, 1,
    // 1, left.
    std::vector<std::wstring> args{L"F.G"};
    size_t start = 0;
    while (start < c.event.size()) {
      size_t sp = c.event.find(L' ', start);
      args.push_back(c.event.substr(start, sp == std::wstring::npos ? std::wstring::npos : sp - start));
      start = sp == std::wstring::npos ? c.event.size() : sp + 1;
    }
    f.Show();
    ASSERT_TRUE(vb::Dispatch(L"cell", args));
    EXPECT_EQ(g->Row(), c.row);
    EXPECT_EQ(g->Col(), c.col);
    EXPECT_EQ(g->RowSel(), c.rowSel);
    EXPECT_EQ(g->ColSel(), c.colSel);
    // The mouse-down and the click are both raised in each case, in that order, even when the
    // current cell stays put.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], L"click " + std::to_wstring(c.row) + L"," + std::to_wstring(c.col));
  }
  // Refused are row 4 of a grid with rows 0 to 3, a missing column, a column that is no number,
  // and an unknown button name.
  for (const auto& bad : std::vector<std::vector<std::wstring>>{
           {L"F.G", L"4", L"1"}, {L"F.G", L"1"}, {L"F.G", L"1", L"x"}, {L"F.G", L"1", L"1", L"middle"}})
    EXPECT_FALSE(vb::Dispatch(L"cell", bad)) << tvx_to_utf8(bad[1]);
}

TEST_F(FlexGridTest, CellRectangleAddsTheWidthsAndHeightsBeforeIt) {
  vb::Form f(L"F", L"grid");
  auto* g = f.Add<vb::FlexGrid>(L"G");
  g->SetCols(3);
  g->SetRows(3);
  g->SetColWidth(0, 500);
  g->SetColWidth(1, 1750);
  g->SetRowHeight(1, 300);
  g->SetRow(2);
  g->SetCol(2);
  // Columns 0 and 1 lie before the cell: 500 + 1750 = 2250. For the top, row 0 still has the
  // default height and row 1 adds 300.
  EXPECT_EQ(g->CellLeft(), 2250);
  EXPECT_EQ(g->CellTop(), g->DefaultRowHeight + 300);
  EXPECT_EQ(g->CellWidth(), g->DefaultColWidth);
  EXPECT_EQ(g->CellHeight(), g->DefaultRowHeight);
}

TEST_F(FlexGridTest, InspectListsTheRowsAndToolbarKeysNeedNoToolbarName) {
  vb::Form f(L"PMR_X", L"窓");
  auto* g = f.Add<vb::FlexGrid>(L"Grid");
  g->SetCols(3);
  g->SetRows(2);
  g->SetTextMatrix(0, 1, L"呼び径");
  g->SetTextMatrix(0, 2, L"長さ");
  g->SetTextMatrix(1, 0, L"1");
  g->SetTextMatrix(1, 1, L"10");
  auto* tb = f.Add<vb::Toolbar>(L"Tools");
  tb->Add(L"TB_POINT");
  std::wstring pressed;
  tb->ButtonClick = [&](vb::ToolbarButton* b) { pressed = b->Key; };
  f.Show();
  // The button is named without its toolbar "Tools", so the form has to find it by key. The close
  // at the end lets RunForms return.
  tvx_events_push(L">> press PMR_X.TB_POINT\n>> inspect PMR_X\n>> close PMR_X\n");
  vb::RunForms();
  EXPECT_EQ(pressed, L"TB_POINT");
  std::vector<std::wstring> lines = TranscriptLines();
  // The quoted text after "flexgrid" is that of the current cell, 1,1. Cells 0,0 and 1,2 were not
  // set and show as empty places between the separators.
  for (const wchar_t* want : {L"[UI]   PMR_X.Grid flexgrid \"10\" enabled visible rows 2 cols 3 current 1,1 selection 1,1",
                              L"[UI]     PMR_X.Grid 0:  | 呼び径 | 長さ", L"[UI]     PMR_X.Grid 1: 1 | 10 | "})
    EXPECT_NE(std::find(lines.begin(), lines.end(), want), lines.end()) << tvx_to_utf8(tvx_transcript());
}

}  // namespace
