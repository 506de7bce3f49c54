// The parts-table page on scripts: the row-height check, a duplicate item name, display types
// added, applied and deleted into the "PartsTable/" keys.
#include "cfg_run.h"

namespace cfgtest {
namespace {

// Runs scripts that open the settings sheet on its parts-table page, fill in controls and press
// OK, then reads the stored keys back from the transcript. A refused OK leaves the page open, so
// several scripts correct the value and press OK again in the same run; a message count of one
// then shows that the first attempt failed and the second passed. The last two tests go on from
// the page to the parts-list dialog and read the file it saves.
class CfgPartsPageRun : public CfgCommandTest {};

// Ends with a line end, so a test appends its own events directly.
const std::string kOpen = "TVX_CONFIG\n>> select 802 部品表\n";

TEST_F(CfgPartsPageRun, RowHeightTooSmallForTheTextFails) {
  // DIMZIN 0 keeps trailing zeros in formatted numbers, which is why the message says 5.80 and not
  // 5.8. The first row height of 5.0 lies below that limit and the second of 6.0 above it, while
  // margin and text height stay the same.
  TvxcadRun run = Run("rowheight", "(setvar \"DIMZIN\" 0)\n" + kOpen +
                                       ">> set 10151 5.0\n>> set 10153 0.8\n>> set 10154 3.15\n>> ok\n"
                                       ">> set 10151 6.0\n>> ok\n" +
                                       Show("PartsTable/RowHeight") + Show("PartsTable/TextHeight"));
  EXPECT_EQ(Count(run.transcript, "文字高さ[ 3.15 ]に対して設定できる最小行高さは [ 5.80 ]です。"), 1u) << run.transcript;
  EXPECT_EQ(Shown(run.transcript, "PartsTable/RowHeight"), "6.0");
  EXPECT_EQ(Shown(run.transcript, "PartsTable/TextHeight"), "3.15");
}

// Rows count from 0 in the script and in the key numbers, but from 1 in the message: row 2 is the
// third row and is stored as Name002. The name is typed in lower case and still clashes with BOM1.
TEST_F(CfgPartsPageRun, ADuplicateItemNameFailsWithItsRows) {
  TvxcadRun run = Run("dupname", kOpen + ">> edit 10351 2 1 bom1\n>> ok\n>> edit 10351 2 1 bom7\n>> ok\n" +
                                     Show("PartsTable/List/Name002"));
  EXPECT_EQ(Count(run.transcript, "名称[BOM1]が重複しています。(2行目と3行目)"), 1u) << run.transcript;
  EXPECT_EQ(Shown(run.transcript, "PartsTable/List/Name002"), "BOM7") << "stored in upper case";
}

TEST_F(CfgPartsPageRun, DisplayTypesAddedAppliedAndDeleted) {
  // The first name differs from the existing "Default" by case alone and is refused; the name
  // dialog stays open and takes SHORT. GONE is then added and deleted before OK.
  TvxcadRun run = Run("types", kOpen +
                                   ">> press 10101\n>> set 519 default\n>> ok\n>> set 519 SHORT\n>> ok\n"
                                   ">> press 10101\n>> set 519 GONE\n>> ok\n>> press 10102\n>> msgbox ok\n"
                                   ">> ok\n" +
                                   Show("PartsTable/DisplayTypeLot") + Show("PartsTable/Type001/DisplayType") +
                                   Show("PartsTable/Type001/DisplayLot") + Show("PartsTable/DefDisplayType") +
                                   Show("PartsTable/Type002/DisplayType"));
  EXPECT_EQ(Count(run.transcript, "その名前はすでに登録されています。"), 1u) << run.transcript;
  EXPECT_NE(run.transcript.find("表示タイプ[GONE]を削除してもよろしいですか。"), std::string::npos);
  // Default and SHORT remain. GONE would have been number 002, and its key stays empty because it
  // was deleted before anything was stored.
  EXPECT_EQ(Shown(run.transcript, "PartsTable/DisplayTypeLot"), "2");
  EXPECT_EQ(Shown(run.transcript, "PartsTable/Type001/DisplayType"), "SHORT");
  EXPECT_EQ(Shown(run.transcript, "PartsTable/Type001/DisplayLot"), "0") << "a new type starts empty";
  EXPECT_EQ(Shown(run.transcript, "PartsTable/DefDisplayType"), "Default") << "item 0 after the delete";
  EXPECT_EQ(Shown(run.transcript, "PartsTable/Type002/DisplayType"), "");
}

// The colour is picked by name and stored as its index, so red becomes 1.
TEST_F(CfgPartsPageRun, TextSettingsReachTheKeys) {
  TvxcadRun run = Run("partstext", kOpen + ">> set 10154 2.5\n>> set 10151 6.5\n>> select 10202 red\n>> ok\n" +
                                       Show("PartsTable/TextHeight") + Show("PartsTable/TextColorIndex"));
  EXPECT_EQ(Shown(run.transcript, "PartsTable/TextHeight"), "2.5") << run.transcript;
  EXPECT_EQ(Shown(run.transcript, "PartsTable/TextColorIndex"), "1");
}

// The script's row number is also the key's number, and column 5 holds the alignment. What is
// stored is the chosen text itself, not its position in the list.
TEST_F(CfgPartsPageRun, TheAlignmentColumnTakesAChoiceOfItsList) {
  TvxcadRun run = Run("align", kOpen + ">> edit 10351 1 5 右下\n>> edit 10351 2 5 左中央\n>> ok\n" +
                                   Show("PartsTable/List/TxtBase001") + Show("PartsTable/List/TxtBase002"));
  EXPECT_EQ(Shown(run.transcript, "PartsTable/List/TxtBase001"), "右下") << run.transcript;
  EXPECT_EQ(Shown(run.transcript, "PartsTable/List/TxtBase002"), "左中央");
}

// Parts-list creation from the page's button: a CSV import (its first line is data, an empty line
// an empty row), a row added and typed into, a row moved up, and the file saved; the empty row is
// left out, every item of the other rows written.
TEST_F(CfgPartsPageRun, PartsListCreationImportsEditsAndSaves) {
  const std::string dir = tvxtest::SandboxDir();
  // The comma inside the quotes must stay within one cell, so the second line gives three cells
  // and not four.
  tvxtest::WriteFile(dir + "/parts.csv", "No,Name,Qty\r\n1,\"Bolt, M8\",4\r\n\r\n");
  // The script's file dialog is answered with a Windows path, while the test reads and writes the
  // same files by their native paths.
  const std::string csv = tvx_to_utf8(tvx_to_windows(dir + "/parts.csv"));
  const std::string pld = tvx_to_utf8(tvx_to_windows(dir + "/made.pld"));
  // The import fills rows 0 to 2, the last one empty. The added row is row 3, where Washer is
  // typed, and moving it up puts it above the empty row. The first Cancel closes the list dialog
  // and the second the sheet.
  TvxcadRun run = Run("pldlist", kOpen + ">> press 10108\n>> press 560\n>> file " + csv + "\n>> inspect #32770" +
                                     "\n>> press 562\n>> edit 566 3 1 Washer\n>> press 564\n>> press 561\n>> file " +
                                     pld + "\n>> cancel\n>> cancel\n");
  EXPECT_NE(run.transcript.find("部品リスト作成     - parts.pld -"), std::string::npos) << run.transcript;
  const std::string file = tvxtest::ReadFile(dir + "/made.pld");
  // The angle brackets make the search match the whole text of an element, so "No" inside a longer
  // text does not count.
  const size_t no = file.find(">No<"), bolt = file.find(">Bolt, M8<"), washer = file.find(">Washer<");
  ASSERT_NE(no, std::string::npos) << file;
  ASSERT_NE(bolt, std::string::npos) << file;
  ASSERT_NE(washer, std::string::npos) << file;
  EXPECT_LT(no, bolt);
  // Four rows were in the grid and three are in the file. The CSV has three columns, so the fourth
  // item has no text in these rows and is written as an empty element each time.
  EXPECT_EQ(Count(file, "<Group>"), 3u) << file;
  EXPECT_EQ(Count(file, "<PartsInfo Item=\"BOM4\" />"), 3u) << file;
}

// Workbook imports through the spreadsheet's stand-in: a damaged workbook changes nothing and says
// nothing, then each form fills the grid from row 1 of its first sheet (the empty row 1 is left
// out of the file) and names the list after the workbook.
TEST_F(CfgPartsPageRun, PartsListCreationImportsWorkbooks) {
  const std::string dir = tvxtest::SandboxDir();
  const std::string books = tvxtest::SourceDir() + "/tests/config/fixtures/workbooks/";
  // The program is given copies in the sandbox, so the fixtures themselves are not touched.
  for (const char* name : {"parts.xlsx", "parts.xls", "damaged.xlsx"})
    tvxtest::WriteFile(dir + "/" + name, tvxtest::ReadFile(books + name));
  auto windows = [&dir](const std::string& name) { return tvx_to_utf8(tvx_to_windows(dir + "/" + name)); };
  for (const char* name : {"parts.xlsx", "parts.xls"}) {
    // The damaged book goes first and the good one follows in the same dialog, which also shows
    // that the failed import leaves the dialog usable.
    TvxcadRun run = Run(std::string("book_") + name,
                        kOpen + ">> press 10108\n>> press 560\n>> file " + windows("damaged.xlsx") +
                            "\n>> inspect #32770\n>> press 560\n>> file " + windows(name) +
                            "\n>> inspect #32770\n>> press 561\n>> file " + windows("made.pld") +
                            "\n>> cancel\n>> cancel\n");
    // A successful import would have put this name into the dialog's title.
    EXPECT_EQ(run.transcript.find("damaged.pld"), std::string::npos) << run.transcript;
    EXPECT_EQ(run.transcript.find("[UI] msgbox"), std::string::npos) << run.transcript;
    EXPECT_NE(run.transcript.find("部品リスト作成     - parts.pld -"), std::string::npos) << run.transcript;
    const std::string file = tvxtest::ReadFile(dir + "/made.pld");
    // The three rows are the headings, the bolt with 4 and the washer with 2.5; the same texts are
    // expected from both workbook formats.
    EXPECT_EQ(Count(file, "<Group>"), 3u) << name << file;
    for (const char* text : {">No<", ">品名<", ">ボルト M8<", ">4<", ">座金<", ">2.5<"})
      EXPECT_NE(file.find(text), std::string::npos) << name << " " << text << file;
    EXPECT_EQ(file.find("beyond"), std::string::npos) << "column F lies beyond the grid";
  }
}

}  // namespace
}  // namespace cfgtest
