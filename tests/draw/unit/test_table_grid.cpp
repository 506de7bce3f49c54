// The table grid's row operations and CSV lines, and the row heights of multi-line cells.
#include <gtest/gtest.h>

#include "cmd_table.h"
#include "draw_docdata.h"
#include "table_celldata.h"
#include "table_grid.h"

namespace {

// Row 0 the titles, column 0 the numbers, two data columns.
void Fill(CTvxTableGridCtrl& g, const std::vector<std::pair<std::wstring, std::wstring>>& rows) {
  g.SetColumnCount(3);
  g.SetRowCount(1);
  g.SetFixedRowCount(1);
  g.SetFixedColumnCount(1);
  g.SetItemText(0, 1, L"名称");
  g.SetItemText(0, 2, L"備考");
  for (const auto& r : rows) {
    int at = g.AppendRow(DT_EDITCONTROL);
    g.SetItemText(at, 1, r.first.c_str());
    g.SetItemText(at, 2, r.second.c_str());
  }
}

std::wstring Column(const CTvxTableGridCtrl& g, int col) {
  std::wstring s;
  for (int r = 0; r < g.GetRowCount(); ++r) s += std::wstring(g.GetItemText(r, col)) + L";";
  return s;
}

TEST(TableGrid, RowOperationsKeepTheHeaderAndTheNumbers) {
  struct Case {
    const char* name;
    std::function<void(CTvxTableGridCtrl&)> act;
    std::wstring numbers, names;
  } const cases[] = {
      {"insert before a header row is refused",
       [](CTvxTableGridCtrl& g) { EXPECT_EQ(g.InsertRowAt(0, DT_EDITCONTROL), -1); }, L";1;2;", L"名称;a;b;"},
      {"insert -1 appends", [](CTvxTableGridCtrl& g) { EXPECT_EQ(g.InsertRowAt(-1, DT_EDITCONTROL), 3); },
       L";1;2;3;", L"名称;a;b;;"},
      {"insert before the second row renumbers",
       [](CTvxTableGridCtrl& g) { EXPECT_EQ(g.InsertRowAt(2, DT_EDITCONTROL), 2); }, L";1;2;3;", L"名称;a;;b;"},
      {"insert beyond the end is refused",
       [](CTvxTableGridCtrl& g) { EXPECT_EQ(g.InsertRowAt(9, DT_EDITCONTROL), -1); }, L";1;2;", L"名称;a;b;"},
      {"delete renumbers", [](CTvxTableGridCtrl& g) { EXPECT_EQ(g.DeleteRowAt(1), 1); }, L";1;", L"名称;b;"},
      {"delete outside changes nothing", [](CTvxTableGridCtrl& g) { EXPECT_EQ(g.DeleteRowAt(7), 0); }, L";1;2;",
       L"名称;a;b;"},
      {"swap of data rows", [](CTvxTableGridCtrl& g) { g.SwapRowTexts(1, 2); }, L";1;2;", L"名称;b;a;"},
      {"swap with the header changes nothing", [](CTvxTableGridCtrl& g) { g.SwapRowTexts(0, 1); }, L";1;2;",
       L"名称;a;b;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTvxTableGridCtrl g;
    Fill(g, {{L"a", L"x"}, {L"b", L"y"}});
    c.act(g);
    EXPECT_EQ(Column(g, 0), c.numbers);
    EXPECT_EQ(Column(g, 1), c.names);
  }
  CTvxTableGridCtrl empty;
  EXPECT_EQ(empty.AppendRow(DT_EDITCONTROL), -1);
}

TEST(TableGrid, CsvLinesLeaveTheNumberColumnOut) {
  CTvxTableGridCtrl g;
  Fill(g, {{L"{\\W0.80;軸, 長}", L" 先頭"}, {L"", L"\"B\""}});
  EXPECT_EQ(g.GetHeaderCsvText(), L"名称,備考\n");
  EXPECT_EQ(g.GetRowCsvText(1), L"\"軸, 長\",\" 先頭\"\n");
  EXPECT_EQ(g.GetRowCsvText(2), L",\"\"\"B\"\"\"\n");
  EXPECT_EQ(g.GetItemFormat(1, 0), static_cast<UINT>(DT_VCENTER | DT_SINGLELINE));
  EXPECT_EQ(g.GetItemFormat(1, 1), static_cast<UINT>(DT_EDITCONTROL));
}

class TableBuild : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
  }
  void TearDown() override { tvx_app_quit(); }
};

TEST_F(TableBuild, RowLineCountIsTheMostLineFeedsOfARow) {
  CFuncTableCreate work(nullptr, 1803);
  work.m_pType = new CTableDisplayType;
  work.m_pType->SetDefaults(false);
  std::vector<CStringArray*> rows;
  const std::vector<std::vector<const wchar_t*>> texts = {
      {L"1", L"one"}, {L"2", L"two\r\nlines", L"x"}, {L"3", L"a\r\nb", L"c\r\nd\r\ne"}};
  for (const auto& r : texts) {
    auto* row = new CStringArray;
    for (const wchar_t* t : r) row->Add(t);
    rows.push_back(row);
  }
  work.m_pCells = new CTableCellData;
  work.m_pCells->FromCsvRows(&rows);
  for (CStringArray* r : rows) delete r;
  EXPECT_EQ(work.GetRowLineCount(0), 0);
  EXPECT_EQ(work.GetRowLineCount(1), 1);
  EXPECT_EQ(work.GetRowLineCount(2), 2);
  EXPECT_EQ(work.GetRowLineCount(9), 0);
}

}  // namespace
