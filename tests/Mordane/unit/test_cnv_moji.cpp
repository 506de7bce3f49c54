// The text-match list editor: the grid's rows, texts and row menu, and lists read and written.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cnv_dialog.h"
#include "cnv_fixture.h"
#include "cnv_moji.h"
#include "cnv_rules.h"
#include "ed/msgbox.h"

namespace {

// Runs the list dialog as a real but modeless window, so a test can call the methods of the dialog
// and its grid directly or send the button commands. The grid exists only after Create, which is
// why SetUp asserts it before any test uses Grid().
class CnvMojiList : public cnvtest::Drawing {
 protected:
  void SetUp() override {
    cnvtest::Drawing::SetUp();
    // Create builds the window from its dialog template, so the templates have to be ensured
    // first.
    Tvx_EnsureCnvTemplates();
    dlg_ = new CMojiListDlg(nullptr);
    dlg_->m_strFolder = cnvtest::W(tvxtest::SandboxDir() + "/");
    ASSERT_TRUE(dlg_->Create(CMojiListDlg::IDD, nullptr));
    ASSERT_NE(dlg_->m_pGrid, nullptr);
    tvx_msgbox_clear_log();
  }
  void TearDown() override {
    // The window goes before the object that serves it. The check covers a Create that failed and
    // left no window to destroy.
    if (::IsWindow(dlg_->GetSafeHwnd())) dlg_->DestroyWindow();
    delete dlg_;
    cnvtest::Drawing::TearDown();
  }
  CTvxGrid& Grid() { return *dlg_->m_pGrid; }
  // Column 0 and column 1 of every row below the header, as "n:text".
  std::vector<std::wstring> Rows() {
    std::vector<std::wstring> out;
    for (int r = 1; r < Grid().GetRowCount(); ++r)
      out.push_back(std::wstring(Grid().GetItemText(r, 0)) + L":" + std::wstring(Grid().GetItemText(r, 1)));
    return out;
  }
  void Fill(const std::vector<const wchar_t*>& texts) {
    CStringArray list;
    for (const wchar_t* t : texts) list.Add(t);
    Grid().SetTexts(list);
  }
  CString Path(const char* name) { return cnvtest::W(tvxtest::SandboxDir() + "/" + name); }
  // Text mode turns line ends into a plain newline, so the expected texts need no carriage
  // returns. A file that cannot be opened gives an empty text, the same as an empty file. Lines
  // longer than the buffer arrive in pieces and are joined again.
  std::wstring ReadBack(const CString& path) {
    FILE* f = _wfopen(path, L"rt");
    std::wstring out;
    wchar_t line[512];
    while (f && fgetws(line, 512, f)) out += line;
    if (f) std::fclose(f);
    return out;
  }
  CMojiListDlg* dlg_ = nullptr;
};

TEST_F(CnvMojiList, GridStartsWithOneNumberedRowUnderItsHeader) {
  EXPECT_EQ(Grid().GetRowCount(), 2);
  EXPECT_EQ(Grid().GetColumnCount(), 2);
  EXPECT_EQ(Grid().GetFixedRowCount(), 1);
  EXPECT_EQ(Grid().GetFixedColumnCount(), 1);
  EXPECT_EQ(Grid().GetItemText(0, 1), CString(L"検索登録文字"));
  EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"1:"}));
  EXPECT_FALSE(dlg_->GetDlgItem(1013)->IsWindowVisible());
  EXPECT_EQ(Grid().GetDlgCtrlID(), 1307);
}

TEST_F(CnvMojiList, SetTextsGrowsTheGridAndGetTextsSkipsBlankRows) {
  // An empty list still leaves one empty row, the same state as after creation.
  Fill({});
  EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"1:"}));
  // Five texts and the header make six rows. The grid keeps the blank ones, here a space, a tab
  // and a full-width space, and only GetTexts drops them, which leaves two.
  Fill({L"A*", L" ", L"\t", L"\x3000", L"B"});
  EXPECT_EQ(Grid().GetRowCount(), 6);
  EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"1:A*", L"2: ", L"3:\t", L"4:\x3000", L"5:B"}));
  CStringArray texts;
  Grid().GetTexts(texts);
  ASSERT_EQ(texts.GetSize(), 2);
  EXPECT_EQ(texts[0], CString(L"A*"));
  EXPECT_EQ(texts[1], CString(L"B"));
  struct Row {
    const wchar_t* text;
    bool filled;
  } rows[] = {{L"", false}, {L" \t\x3000\r", false}, {L"\x3000x", true}, {L"あ", true}};
  // The length is printed on failure because the blank texts would be invisible in the message.
  for (const Row& r : rows) EXPECT_EQ(Tvx_IsFilledText(r.text), r.filled) << std::wstring(r.text).size();
}

// The row menu of a click on a row number, its greying, and the row operations.
TEST_F(CnvMojiList, RowMenuGreysWhatCannotMoveAndEditsRows) {
  Fill({L"A", L"B", L"C"});
  CRect cell;
  // Gives the centre of a cell, which PrepareRowMenu takes as the point of the click.
  auto clickRow = [&](int row, int col) {
    Grid().GetCellRect(row, col, &cell);
    return cell.CenterPoint();
  };
  // Lists the greyed commands in rising order, or "none" when the click gets no menu, so that a
  // missing menu differs from one with nothing greyed.
  auto greyed = [&](int row) {
    CMenu menu;
    CMenu* popup = Grid().PrepareRowMenu(menu, clickRow(row, 0));
    std::wstring out;
    if (!popup) return std::wstring(L"none");
    for (UINT id = 40039; id <= 40043; ++id)
      if (popup->GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED) out += std::to_wstring(id) + L" ";
    return out;
  };
  // On the header only 40041 stays enabled, since it adds a row below the clicked one. The first
  // row cannot move up (40042) and the last cannot move down (40043).
  EXPECT_EQ(greyed(0), L"40039 40040 40042 40043 ");
  EXPECT_EQ(greyed(1), L"40042 ");
  EXPECT_EQ(greyed(2), L"");
  EXPECT_EQ(greyed(3), L"40043 ");
  CMenu menu;
  EXPECT_EQ(Grid().PrepareRowMenu(menu, clickRow(2, 1)), nullptr);  // a text cell

  // Each operation works on the rows the previous one left, so the order of the table matters.
  // 40043 and 40042 swap with the row below or above, 40039 and 40041 insert an empty row before
  // or after, and 40040 deletes. The numbers in column 0 are consecutive again after each step.
  struct Op {
    int row;
    UINT command;
    std::vector<std::wstring> rows;
  } ops[] = {
      {2, 40043, {L"1:A", L"2:C", L"3:B"}},          {2, 40042, {L"1:C", L"2:A", L"3:B"}},
      {2, 40039, {L"1:C", L"2:", L"3:A", L"4:B"}},   {2, 40040, {L"1:C", L"2:A", L"3:B"}},
      {3, 40041, {L"1:C", L"2:A", L"3:B", L"4:"}},   {1, 40041, {L"1:C", L"2:", L"3:A", L"4:B", L"5:"}},
      {0, 40041, {L"1:", L"2:C", L"3:", L"4:A", L"5:B", L"6:"}},
  };
  for (const Op& op : ops) {
    SCOPED_TRACE(testing::Message() << op.row << " " << op.command);
    CMenu m;
    // Preparing the menu records the clicked row, and the command then acts on that row; without
    // this call it would use the row of the previous operation.
    Grid().PrepareRowMenu(m, clickRow(op.row, 0));
    EXPECT_EQ(Grid().m_nClickedRow, op.row);
    Grid().OnRowCommand(op.command);
    EXPECT_EQ(Rows(), op.rows);
  }
}

TEST_F(CnvMojiList, ListsReadAndWriteInTheirFormat) {
  // The header in lower case is accepted; empty lines become empty rows and are not written again.
  const CString in = Path("in.LIST");
  cnvtest::WriteRuleFile(tvxtest::SandboxDir() + "/in.LIST", L"*** mojilist ***\nABC*\n\n#12\n");
  ASSERT_TRUE(dlg_->ReadList(in));
  EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"1:ABC*", L"2:", L"3:#12"}));
  const CString out = Path("out.LIST");
  ASSERT_TRUE(dlg_->WriteList(out));
  EXPECT_EQ(ReadBack(out), L"*** MOJILIST ***\nABC*\n#12\n");
  dlg_->OnNew();
  ASSERT_TRUE(dlg_->WriteList(out));
  // A new list still has its one empty row in the grid, but blank rows are not written, so only
  // the header remains.
  EXPECT_EQ(ReadBack(out), L"*** MOJILIST ***\n");
  // The engine's reader takes what the editor wrote.
  Fill({L"X1", L"Y?"});
  ASSERT_TRUE(dlg_->WriteList(out));
  CString patterns[kCnvMaxPatterns];
  int count = 0;
  ASSERT_TRUE(ReadMatchList(out, patterns, count, false));
  // The count is asserted before the second pattern is read; the entry also shows that order and
  // wildcard survive the trip through the file.
  ASSERT_EQ(count, 2);
  EXPECT_EQ(patterns[1], CString(L"Y?"));
}

// The header has to be checked before the grid is touched, otherwise the row KEEP would be gone
// after a refusal. An empty file counts as one without a header, while a missing file has a
// message of its own.
TEST_F(CnvMojiList, RefusedFilesLeaveTheGridAsItWas) {
  Fill({L"KEEP"});
  struct Row {
    const char* name;
    const wchar_t* content;  // null: no file
    const wchar_t* message;
  } rows[] = {{"missing.LIST", nullptr, L"ファイルを開くことができませんでした"},
              {"noheader.LIST", L"ABC\nDEF\n", L"選択されたファイルは使用できません"},
              {"empty.LIST", L"", L"選択されたファイルは使用できません"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    tvx_msgbox_clear_log();
    if (r.content) cnvtest::WriteRuleFile(tvxtest::SandboxDir() + "/" + r.name, r.content);
    EXPECT_FALSE(dlg_->ReadList(Path(r.name)));
    ASSERT_FALSE(tvx_msgbox_log().empty());
    EXPECT_EQ(tvx_msgbox_log().back().text, r.message);
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"1:KEEP"}));
  }
  tvx_msgbox_clear_log();
  // Missing folders are not created; writing fails with the message also used when a file cannot
  // be opened for reading.
  EXPECT_FALSE(dlg_->WriteList(Path("no/such/folder/x.LIST")));
  EXPECT_EQ(tvx_msgbox_log().back().text, L"ファイルを開くことができませんでした");
}

// Loading asks again after a refused file; saving takes the chosen name as the definition name.
TEST_F(CnvMojiList, LoadAndSaveButtonsGoThroughTheFileChooser) {
  cnvtest::WriteRuleFile(tvxtest::SandboxDir() + "/bad.LIST", L"nothing\n");
  cnvtest::WriteRuleFile(tvxtest::SandboxDir() + "/good.LIST", L"*** MOJILIST ***\nA\nB\n");
  // The answers are queued before the click, because the file chooser runs inside the SendMessage
  // call and the test gets control back only when the handler has finished. The refused bad.LIST
  // uses up the first answer, good.LIST the second.
  tvx_ui_queue_event(L"file \"" + std::wstring(Path("bad.LIST")) + L"\"");
  tvx_ui_queue_event(L"file \"" + std::wstring(Path("good.LIST")) + L"\"");
  dlg_->SendMessage(WM_COMMAND, MAKEWPARAM(1021, BN_CLICKED), 0);
  EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"1:A", L"2:B"}));
  // The definition name is the file name without its folder, and the dialog shows the same text.
  EXPECT_EQ(dlg_->m_strDefName, CString(L"good.LIST"));
  CString shown;
  dlg_->GetDlgItemText(1225, shown);
  EXPECT_EQ(shown, CString(L"good.LIST"));
  tvx_ui_queue_event(L"file \"" + std::wstring(Path("saved.LIST")) + L"\"");
  dlg_->SendMessage(WM_COMMAND, MAKEWPARAM(1022, BN_CLICKED), 0);
  EXPECT_EQ(dlg_->m_strDefName, CString(L"saved.LIST"));
  EXPECT_EQ(ReadBack(Path("saved.LIST")), L"*** MOJILIST ***\nA\nB\n");
  // Starting a new list clears the name along with the rows, so the name of the saved file does
  // not stick to an empty list.
  dlg_->SendMessage(WM_COMMAND, MAKEWPARAM(1023, BN_CLICKED), 0);
  EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"1:"}));
  EXPECT_TRUE(dlg_->m_strDefName.IsEmpty());
}

}  // namespace
