// Table cell data: width codes unwrapped, CSV rows, drawn tables, ruled-line cells and grids.
#include <gtest/gtest.h>

#include <string>

#include "table_celldata.h"
#include "table_grid.h"
#include "table_types.h"
#include "test_support.h"

namespace {

TEST(TableCellData, UnwrapsWidthCodesAndLineBreaks) {
  struct Row {
    const wchar_t* cell;
    const wchar_t* text;
  } rows[] = {{L"{\\W0.80;ABC}", L"ABC"},      {L"{\\w0.80;ABC}", L"ABC"}, {L"{\\W0.80;A}B", L"{\\W0.80;A}B"},
              {L"\\W0.8;ABC", L"ABC"},         {L"one\\Ptwo", L"one\r\ntwo"}, {L"a\nb", L"a\r\nb"},
              {L"{\\W0.5;x\\Py}", L"x\r\ny"}, {L"plain", L"plain"}};
  // The width code goes only when it applies to the whole cell; with text after the closing brace
  // the cell stays as it is. Both \P and a bare line feed become CR LF, also inside a removed
  // wrapper.
  for (const Row& r : rows) EXPECT_EQ(TableCell_Unwrap(r.cell), CString(r.text)) << tvx_to_utf8(r.cell);
}

TEST(TableCellData, CsvRowsOfUnevenLength) {
  CStringArray a, b, c;
  for (const wchar_t* f : {L"1", L"2", L"3"}) a.Add(f);
  for (const wchar_t* f : {L"a", L"b", L"c", L"d", L"e"}) b.Add(f);
  for (const wchar_t* f : {L"w", L"x", L"y", L"z"}) c.Add(f);
  // The column count comes from the longest row, here five fields. The null entry still takes row
  // 1, so the fields of b are found in row 2.
  std::vector<CStringArray*> rows = {&a, nullptr, &b, &c};
  CTableCellData data;
  EXPECT_FALSE(data.HasData());
  ASSERT_TRUE(data.FromCsvRows(&rows));
  EXPECT_TRUE(data.HasData());
  EXPECT_EQ(data.RowCount(), 4);
  EXPECT_EQ(data.ColumnCount(), 5);
  CString t;
  EXPECT_TRUE(data.GetText(2, 4, t));
  EXPECT_EQ(t, CString(L"e"));
  EXPECT_FALSE(data.GetText(0, 3, t)) << "a short row leaves its missing cells absent";
  EXPECT_FALSE(data.GetText(1, 0, t)) << "a null row counts but stores nothing";
  EXPECT_FALSE(data.FromCsvRows(nullptr));
}

TEST(TableCellData, DrawnTableWithAndWithoutItsHeaderRow) {
  tvx_app_start();
  AcDbTable table;
  table.setNumColumns(2);
  table.setNumRows(3);
  table.setTextString(0, 0, L"No");
  table.setTextString(1, 1, L"{\\W0.78;長い名前}");
  table.setTextString(2, 0, L"a\\Pb");
  // With a header, row 0 is skipped and the other rows move up by one: drawn row 1 becomes data
  // row 0 and the count falls from 3 to 2.
  for (bool header : {true, false}) {
    CTableCellData data;
    ASSERT_TRUE(data.FromTable(&table, header));
    EXPECT_EQ(data.RowCount(), header ? 2 : 3);
    CString t;
    ASSERT_TRUE(data.GetText(header ? 0 : 1, 1, t));
    EXPECT_EQ(t, CString(L"長い名前"));
    ASSERT_TRUE(data.GetText(header ? 1 : 2, 0, t));
    EXPECT_EQ(t, CString(L"a\r\nb"));
  }
  tvx_app_quit();
}

// The first corner must be the lower left and the second the upper right, since they are stored as
// minimum and maximum without sorting.
TableTextItem Item(const wchar_t* text, double x0, double y0, double x1, double y1) {
  TableTextItem t;
  t.text = text;
  t.minPt.set(x0, y0, 0);
  t.maxPt.set(x1, y1, 0);
  return t;
}

TEST(TableCellData, RuledLineCellsGatherTheirTexts) {
  // Three columns (x 0, 10, 20, 30) and two rows (y 20, 10, 0).
  std::vector<TableRuledLine> vertical, horizontal;
  for (double x : {0.0, 10.0, 20.0, 30.0}) vertical.push_back({{x, 0, 0}, {x, 20, 0}, 20, true});
  for (double y : {20.0, 10.0, 0.0}) horizontal.push_back({{0, y, 0}, {30, y, 0}, 30, false});
  // The items are deliberately not in reading order. C lies higher, at y 16 to 18; A and B share y
  // 12 to 14 and are ordered by x, 1 before 5. The last text runs from x 8 to 12 and so crosses
  // the line at 10.
  std::vector<TableTextItem> texts = {Item(L"B", 5, 12, 9, 14), Item(L"A", 1, 12, 4, 14), Item(L"C", 1, 16, 4, 18),
                                      Item(L"alone", 11, 2, 19, 4), Item(L"across", 8, 2, 12, 4)};
  CTableCellData data;
  ASSERT_TRUE(data.FromLines(vertical, horizontal, texts));
  EXPECT_EQ(data.RowCount(), 2);
  EXPECT_EQ(data.ColumnCount(), 3);
  CString t;
  ASSERT_TRUE(data.GetText(0, 0, t));
  EXPECT_EQ(t, CString(L"C\r\nA\r\nB")) << "lines from the top, items from the left";
  ASSERT_TRUE(data.GetText(1, 1, t));
  EXPECT_EQ(t, CString(L"alone"));
  // FromLines marks the consumed texts in the caller's own list.
  EXPECT_TRUE(texts[3].used);
  // GetText succeeds with an empty text here, whereas a cell left out of a short CSV row makes it
  // fail.
  ASSERT_TRUE(data.GetText(1, 0, t));
  EXPECT_EQ(t, CString(L"")) << "a text across two cells belongs to neither";
}

// The type's columns reordered, one renamed, one deleted and one added: the surviving column
// objects keep their grid texts and widths, whatever their names now.
TEST(TableCellData, RemapFollowsTheColumnObjects) {
  CTableDisplayType type;
  const wchar_t* names[] = {L"品名", L"材質", L"数量"};
  for (const wchar_t* name : names) {
    auto* column = new CTableColumnSetting;
    column->Prompt = name;
    column->ColWidth = L"20";
    type.AddColumn(column);
  }
  CTvxTableGridCtrl grid;
  // Column 0 and row 0 are the fixed headings, so the data columns are 1 to 3 and AppendRow
  // supplies the row index for the texts.
  grid.SetColumnCount(4);
  grid.SetRowCount(1);
  grid.SetFixedRowCount(1);
  grid.SetFixedColumnCount(1);
  for (int r = 0; r < 2; ++r) {
    int at = grid.AppendRow(DT_EDITCONTROL);
    for (int c = 1; c <= 3; ++c) grid.SetItemText(at, c, (std::wstring(names[c - 1]) + std::to_wstring(r)).c_str());
  }
  // Widths 111, 211 and 311 differ from each other, so a result shows which grid column it came
  // from.
  for (int c = 1; c <= 3; ++c) grid.SetColumnWidth(c, 100 * c + 11);
  std::vector<CTableColumnSetting*> old = type.ReleaseColumns();
  // Keeps the old order by address. The entry of the column deleted below stays in the list, but
  // from then on it must not be followed.
  std::vector<const CTableColumnSetting*> before(old.begin(), old.end());
  old[2]->Prompt = L"個数";
  auto* added = new CTableColumnSetting;
  added->ColWidth = L"15";
  // Deleted only now: a new column at the freed address would count as the old one.
  delete old[1];
  for (CTableColumnSetting* column : {old[2], old[0], added}) type.AddColumn(column);

  CTableCellData data;
  std::vector<int> widths;
  ASSERT_TRUE(data.RemapFromGrid(&grid, &type, before, widths));
  EXPECT_EQ(data.RowCount(), 2);
  EXPECT_EQ(data.ColumnCount(), 3);
  // The order is old third, old first, new. The survivors bring their grid widths 311 and 111; the
  // new column has none, so its ColWidth 15 becomes 150.
  EXPECT_EQ(widths, (std::vector<int>{311, 111, 150}));
  // The renamed column keeps its old texts, and the new one gets cells that exist but are empty.
  const wchar_t* expected[2][3] = {{L"数量0", L"品名0", L""}, {L"数量1", L"品名1", L""}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) {
      CString t;
      ASSERT_TRUE(data.GetText(r, c, t)) << r << "," << c;
      EXPECT_EQ(t, CString(expected[r][c])) << r << "," << c;
    }
  EXPECT_FALSE(data.RemapFromGrid(nullptr, &type, before, widths));
  EXPECT_FALSE(data.RemapFromGrid(&grid, nullptr, before, widths));
}

}  // namespace
