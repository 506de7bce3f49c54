// The display-type dialog's column list: loading and saving a type's columns (kept records in table
// editing), the checks and their messages, adding, deleting and moving columns, cell editing by
// script with the duplicate import-number warning, and the cell colours.
#include <gtest/gtest.h>

#include "table_collist.h"
#include "table_inplace.h"
#include "test_support.h"

namespace {

constexpr UINT kTemplate = 9053;
// The scripted edit lines below spell this number out as 1300, so the two have to change together.
constexpr UINT kListId = 1300;

struct Col {
  const wchar_t *name, *width, *style;
  // Import column numbers; 0 stands for no assignment and may occur in several columns.
  int csv, line;
};

// The caller receives a new record and hands it to a type through AddColumn. Fields not set here
// keep their constructor defaults, which is why the loaded list shows centred alignment and no
// fitting in rows 2 and 3.
CTableColumnSetting* Record(const Col& c) {
  auto* r = new CTableColumnSetting;
  r->Prompt = c.name;
  r->ColWidth = c.width;
  r->ColTxtStyle = c.style;
  r->CSVImportColNo = c.csv;
  r->LineImportColNo = c.line;
  return r;
}

class TableColList : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
    ASSERT_EQ(acedArxLoad(L"TvxDll.arx"), RTNORM) << tvx_to_utf8(tvx_app_last_error());
    // The tests count logged messages, so nothing from the start-up may remain.
    tvx_msgbox_clear_log();
    TvxDlgTemplate t;
    t.id = kTemplate;
    t.caption = L"テスト";
    t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT;
    t.cx = 300;
    t.cy = 160;
    t.items.push_back({kListId, L"SysListView32", L"",
                       LVS_REPORT | LVS_EDITLABELS | LVS_OWNERDRAWFIXED | WS_BORDER | WS_TABSTOP, 5,
                       5, 290, 150});
    // The template must be registered before Create can find it by its number, and the list can be
    // subclassed only after Create has made the child window.
    tvx_register_dialog(L"", t);
    ASSERT_TRUE(dlg_.Create(kTemplate));
    dlg_.ShowWindow(SW_SHOW);
    ASSERT_TRUE(list_.SubclassDlgItem(kListId, &dlg_));
  }
  void TearDown() override {
    // The window has to go while the application is still running.
    dlg_.DestroyWindow();
    tvx_app_quit();
  }
  // Replaces the columns of type_ and then fills the list from it. Mode 1 is the editing of an
  // already drawn table, where the import numbers are locked.
  void Load(const std::vector<Col>& cols, int mode = 0) {
    type_.FreeColumns();
    for (const Col& c : cols) type_.AddColumn(Record(c));
    ASSERT_TRUE(list_.LoadColumns(&type_, mode));
  }
  // Takes a line as it stands in a UI script and returns whether it was carried out; a refused
  // edit gives false.
  static bool Ui(const std::wstring& line) {
    std::wstring verb;
    std::vector<std::wstring> args;
    tvx_ui_split_directive(line, verb, args);
    return tvx_ui_dispatch(verb, args);
  }
  std::wstring Row(int row) {
    std::wstring s;
    // Starts at 1 because column 0 holds the property labels.
    for (int c = 1; c < list_.GetListColumnCount(); ++c) s += std::wstring(list_.GetItemText(row, c)) + L";";
    return s;
  }
  std::vector<std::wstring> Titles() {
    std::vector<std::wstring> out;
    for (int c = 0; c < list_.GetListColumnCount(); ++c) {
      wchar_t buf[64] = L"";
      LVCOLUMNW col{};
      col.mask = LVCF_TEXT;
      col.pszText = buf;
      // The control copies the heading into the caller's buffer, so both the pointer and the size
      // must be set before each call.
      col.cchTextMax = 64;
      list_.GetColumn(c, &col);
      out.emplace_back(buf);
    }
    return out;
  }
  CDialogEx dlg_{kTemplate};
  CColSettingListCtrl list_;
  CTableDisplayType type_;
};

TEST_F(TableColList, LabelsAndLoadedColumns) {
  // The list is turned on its side: each of the nine rows is a property, and each list column
  // after the labels is one table column.
  EXPECT_EQ(list_.GetItemCount(), 9);
  EXPECT_EQ(std::wstring(list_.GetItemText(7, 0)), L"CSV取込列番号");
  EXPECT_EQ(list_.GetExtendedStyle(), DWORD{LVS_EX_GRIDLINES});
  Load({{L"品名", L"12.12345678901", L"Standard", 2, 0}, {L"数量", L"10", L"Standard", 0, 1}});
  EXPECT_EQ(Titles(), (std::vector<std::wstring>{L"", L"列1", L"列2"}));
  EXPECT_EQ(Row(0), L"品名;数量;");
  // The width is shown with eight decimals, so 12.12345678901 loses its last digits, and trailing
  // zeros are left off.
  EXPECT_EQ(Row(1), L"12.12345678;10;");
  EXPECT_EQ(Row(2), L"中央;中央;");
  EXPECT_EQ(Row(3), L"なし;なし;");
  EXPECT_EQ(Row(7), L"2;0;");
  EXPECT_EQ(Row(8), L"0;1;");
  EXPECT_FALSE(list_.LoadColumns(nullptr, 0));
}

TEST_F(TableColList, ValidationOrderAndMessages) {
  const std::wstring widthMessage = L"\r\n正の整数または、正の実数値で設定してください。";
  struct Case {
    const char* name;
    std::vector<Col> cols;
    std::wstring message;  // empty: passes
  } const cases[] = {
      {"no column", {}, L"列データが1件も設定されていません。"},
      {"a plain width passes", {{L"A", L"12.5", L"Standard", 0, 0}}, L""},
      {"zero width", {{L"A", L"12.5", L"Standard", 0, 0}, {L"B", L"0", L"Standard", 0, 0}},
       L"列2 項目名[B]の列幅は" + widthMessage},
      {"a width below the zero tolerance", {{L"A", L"0.0000001", L"Standard", 0, 0}},
       L"列1 項目名[A]の列幅は" + widthMessage},
      {"a negative width", {{L"A", L"-3", L"Standard", 0, 0}}, L"列1 項目名[A]の列幅は" + widthMessage},
      {"full-width digits", {{L"A", L"１２", L"Standard", 0, 0}}, L"列1 項目名[A]の列幅は" + widthMessage},
      {"the width goes before the import numbers",
       {{L"A", L"5", L"Standard", 3, 0}, {L"B", L"5", L"Standard", 3, 0}, {L"C", L"", L"Standard", 0, 0}},
       L"列3 項目名[C]の列幅は" + widthMessage},
      {"a CSV number used twice names the later column",
       {{L"A", L"5", L"Standard", 3, 2}, {L"B", L"5", L"Standard", 1, 2}, {L"C", L"5", L"Standard", 3, 0}},
       L"列3 項目名[C]のCSV取込列番号は\r\nすでに割りあてられています。"},
      {"a ruled-line number used twice",
       {{L"A", L"5", L"Standard", 0, 2}, {L"B", L"5", L"Standard", 0, 2}},
       L"列2 項目名[B]の罫線取込列番号は\r\nすでに割りあてられています。"},
      {"zeros never collide", {{L"A", L"5", L"Standard", 0, 0}, {L"B", L"5", L"Standard", 0, 0}}, L""},
  };
  // The widths of the columns are checked before the import numbers, so C's empty width is
  // reported although A and B share CSV number 3. CSV numbers come before ruled-line numbers: in
  // the row with both conflicts, the one between A and C wins over the shared 2 of A and B.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.cols);
    CString message;
    EXPECT_EQ(list_.ValidateColumns(message), c.message.empty());
    EXPECT_EQ(std::wstring(message), c.message);
  }
}

TEST_F(TableColList, AddDeleteAndMoveColumns) {
  Load({{L"A", L"5", L"Standard", 0, 0}, {L"B", L"6", L"Standard", 0, 0}});
  // A new column goes directly after the selected one, with an empty name, width 10 and style
  // Standard.
  list_.m_nSelCol = 0;  // the label column: the new column comes first
  ASSERT_TRUE(list_.AddColumn());
  EXPECT_EQ(Row(0), L";A;B;");
  EXPECT_EQ(Row(1), L"10;5;6;");
  EXPECT_EQ(Row(6), L"Standard;Standard;Standard;");
  EXPECT_EQ(Row(7), L"0;0;0;");
  EXPECT_EQ(Titles().back(), L"列3");
  list_.m_nSelCol = 2;
  ASSERT_TRUE(list_.AddColumn());
  EXPECT_EQ(Row(0), L";A;;B;");
  // Adding left the selection on column 2, so it is A that moves. The selection follows it to 3,
  // while the selected row is reset.
  ASSERT_TRUE(list_.MoveColumnRight());
  EXPECT_EQ(Row(0), L";;A;B;");
  EXPECT_EQ(list_.m_nSelCol, 3);
  EXPECT_EQ(list_.m_nSelRow, -1);
  list_.m_nSelCol = 4;
  // A move at the edge changes nothing but still counts as success.
  ASSERT_TRUE(list_.MoveColumnRight());  // the last column stays
  EXPECT_EQ(Row(0), L";;A;B;");
  ASSERT_TRUE(list_.MoveColumnLeft());
  EXPECT_EQ(Row(0), L";;B;A;");
  list_.m_nSelCol = 1;
  ASSERT_TRUE(list_.MoveColumnLeft());  // the first data column stays
  EXPECT_EQ(Row(0), L";;B;A;");
  ASSERT_TRUE(list_.DeleteColumn());
  EXPECT_EQ(Row(0), L";B;A;");
  // The headings are numbered again after a deletion, so no gap remains.
  EXPECT_EQ(Titles(), (std::vector<std::wstring>{L"", L"列1", L"列2", L"列3"}));
  EXPECT_EQ(list_.m_nSelCol, -1);
  ASSERT_TRUE(list_.DeleteColumn());  // nothing selected: nothing deleted
  EXPECT_EQ(list_.GetListColumnCount(), 4);
}

TEST_F(TableColList, SavingKeepsTheRecordsOfADrawnTable) {
  Load({{L"A", L"5", L"Standard", 1, 0}, {L"B", L"6", L"Standard", 0, 0}}, 1);
  // The addresses are kept to prove later that the same records return, not equal copies.
  CTableColumnSetting* a = type_.GetColumn(0);
  CTableColumnSetting* b = type_.GetColumn(1);
  list_.m_nSelCol = 1;
  list_.AddColumn();  // new empty slot after A
  list_.SetItemText(0, 2, L"N");
  list_.m_nSelCol = 3;
  // The slots were A, new, B and become A, B, new. Each record has to travel with its slot for the
  // comparison below to hold.
  list_.MoveColumnLeft();  // B before the new column
  // type_ is both the source of the loaded records and the target. With the flag set, A and B go
  // back as the same objects, and a record is created only for the added slot.
  ASSERT_TRUE(list_.SaveColumns(type_, true));
  ASSERT_EQ(type_.GetColumnCount(), 3);
  EXPECT_EQ(type_.GetColumn(0), a);
  EXPECT_EQ(type_.GetColumn(1), b);
  EXPECT_NE(type_.GetColumn(2), a);
  EXPECT_EQ(std::wstring(type_.GetColumn(2)->Prompt), L"N");
  EXPECT_EQ(std::wstring(type_.GetColumn(2)->ColWidth), L"10");
  EXPECT_EQ(type_.GetColumn(2)->DataTxtBase, 4);
  // The import number survives although it cannot be edited in this mode.
  EXPECT_EQ(a->CSVImportColNo, 1);

  // Without the flag every record is new; with no data column nothing is added.
  Load({{L"A", L"5", L"Standard", 0, 0}});
  ASSERT_TRUE(list_.SaveColumns(type_, false));
  ASSERT_EQ(type_.GetColumnCount(), 1);
  EXPECT_EQ(std::wstring(type_.GetColumn(0)->Prompt), L"A");
  list_.m_nSelCol = 1;
  list_.DeleteColumn();
  // Saving accepts a list without data columns, which ValidateColumns would refuse; the check is a
  // separate step for the caller.
  ASSERT_TRUE(list_.SaveColumns(type_, false));
  EXPECT_EQ(type_.GetColumnCount(), 0);
}

TEST_F(TableColList, ScriptedCellEditsAndTheDuplicateWarning) {
  Load({{L"A", L"5", L"Standard", 3, 0}, {L"B", L"6", L"Standard", 0, 0}});
  struct Case {
    const char* name;
    // The directive gives the control, the row, the column and the new text. The cases build on
    // each other: CSV number 3 is taken in the fifth, set to 0 in the sixth, and 4 is still free
    // in the seventh.
    std::wstring line;
    int row;
    std::wstring after;
    bool warned;
  } const cases[] = {
      {"name", L"edit 1300 0 2 部品名", 0, L"A;部品名;", false},
      {"width", L"edit 1300 1 1 7.5", 1, L"7.5;6;", false},
      {"fit drop-down", L"edit 1300 3 2 あり", 3, L"なし;あり;", false},
      {"alignment drop-down", L"edit 1300 4 1 右下", 4, L"右下;中央;", false},
      {"a used CSV number keeps the old one", L"edit 1300 7 2 3", 7, L"3;0;", true},
      {"zero never warns", L"edit 1300 7 1 0", 7, L"0;0;", false},
      {"a free number is taken", L"edit 1300 7 2 4", 7, L"0;4;", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tvx_msgbox_clear_log();
    ASSERT_TRUE(Ui(c.line));
    // Lets queued messages run before the cell and the message log are read.
    tvx_pump_messages();
    EXPECT_EQ(Row(c.row), c.after);
    ASSERT_EQ(tvx_msgbox_log().size(), c.warned ? 1u : 0u);
    if (c.warned) {
      EXPECT_EQ(tvx_msgbox_log()[0].text, L"すでに割り当てられています.");
      EXPECT_EQ(tvx_msgbox_log()[0].caption, L"表作成 - 表示タイプ設定 -");
      // The mask leaves only the icon bits, so the buttons of the message box do not matter.
      EXPECT_EQ(tvx_msgbox_log()[0].type & 0xF0u, UINT{MB_ICONWARNING});
    }
  }
}

TEST_F(TableColList, TableEditingLocksTheImportNumbers) {
  Load({{L"A", L"5", L"Standard", 3, 0}, {L"B", L"6", L"Standard", 0, 0}}, 1);
  // The directive itself is refused, and without a warning box being expected; the cell keeps its
  // 0.
  EXPECT_FALSE(Ui(L"edit 1300 7 2 5"));
  EXPECT_EQ(Row(7), L"3;0;");
  // Both import rows take the shadow colour in this mode, and the label column has the button face
  // colour.
  EXPECT_EQ(list_.OnGetCellBkColor(7, 1), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(list_.OnGetCellBkColor(8, 2), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(list_.OnGetCellBkColor(0, 0), GetSysColor(COLOR_BTNFACE));
}

TEST_F(TableColList, AMissingTextStyleIsYellowAndOfferedInUpperCase) {
  Load({{L"A", L"5", L"NoSuchStyle", 0, 0}, {L"B", L"6", L"standard", 0, 0}});
  list_.m_nSelCol = 2;
  // Row -1 with a column set means that the whole column is selected.
  list_.m_nSelRow = -1;
  EXPECT_EQ(list_.OnGetCellBkColor(6, 1), RGB(255, 254, 0));
  EXPECT_EQ(list_.OnGetCellBkColor(6, 2), GetSysColor(COLOR_HIGHLIGHT));  // the name matches without case
  EXPECT_EQ(list_.OnGetCellBkColor(1, 1), static_cast<COLORREF>(list_.SendMessage(LVM_GETBKCOLOR)));
  list_.m_nSelRow = 3;
  // With a row selected as well, only the cell where row and column meet is highlighted; the rest
  // of the column falls back to the list's own background.
  EXPECT_EQ(list_.OnGetCellBkColor(1, 2), static_cast<COLORREF>(list_.SendMessage(LVM_GETBKCOLOR)));
  EXPECT_EQ(list_.OnGetCellBkColor(3, 2), GetSysColor(COLOR_HIGHLIGHT));
  list_.EditCell(6, 1);
  CInplaceComboBoxCtrl* combo = Tvx_GetInplaceCombo();
  ASSERT_TRUE(IsWindow(combo->m_hWnd));
  ASSERT_FALSE(combo->m_items.empty());
  // The style unknown to the drawing is added behind the existing ones and preselected, so opening
  // the cell does not change its value to another style.
  EXPECT_EQ(std::wstring(combo->m_items.back()), L"NOSUCHSTYLE");
  EXPECT_EQ(std::wstring(combo->m_items.front()), L"STANDARD");
  EXPECT_EQ(combo->GetCurSel(), static_cast<int>(combo->m_items.size()) - 1);
}

}  // namespace
