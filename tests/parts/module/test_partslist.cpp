// TVX_CREATEPALCEBOM driven by a script: dialog 152 answered from the event stream, the CSV file
// it writes, the tables it places and the values it writes back.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "entity_walk.h"
#include "parts_module_fixture.h"

namespace {

using partstest::PartsModule;

AcDbDatabase* Db() {
  return acDocManager->curDocument()->database();
}

// ASSERT_EQ in a void helper leaves only this function, so a failed open marks the test as failed
// while the caller's code still runs on.
void AddTextStyle(const wchar_t* name) {
  AcDbTextStyleTable* table = nullptr;
  ASSERT_EQ(Db()->getTextStyleTable(table, AcDb::kForWrite), Acad::eOk);
  auto* style = new AcDbTextStyleTableRecord();
  style->setName(name);
  style->setFileName(L"txt");
  table->add(style);
  style->close();
  table->close();
}

// Plain values copied out of a table entity, so a test can compare them after the walk has
// finished with the entity. The cells are indexed by row, then column.
struct Table {
  AcGePoint3d position;
  double width = 0, height = 0;
  std::vector<std::vector<std::wstring>> cells;
};

// Collects the tables in the order of the entity walk, and the tests index the result by that
// order. Entities of other kinds are passed over, so an empty result means that no table was
// placed.
std::vector<Table> Tables() {
  std::vector<Table> out;
  tvxtest::ForEachEntity([&](AcDbEntity* e) {
    if (auto* t = AcDbTable::cast(e)) {
      Table table{t->position(), t->width(), t->height(), {}};
      for (Adesk::UInt32 r = 0; r < t->numRows(); ++r) {
        std::vector<std::wstring> row;
        for (Adesk::UInt32 c = 0; c < t->numColumns(); ++c)
          row.push_back(t->tvxTextString(static_cast<int>(r), static_cast<int>(c)));
        table.cells.push_back(row);
      }
      out.push_back(table);
    }
  });
  return out;
}

// Binary mode keeps CR LF as two bytes, which the comparison with Ansi() needs. A file that cannot
// be opened reads as an empty string, so it fails against any expected text.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The text in the ANSI code page with CR LF line ends.
std::string Ansi(const std::wstring& text) {
  // The first call only measures. The length is passed explicitly, so the count has no terminating
  // null and the string gets exactly n bytes.
  int n = WideCharToMultiByte(932, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(932, 0, text.c_str(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  std::string crlf;
  // Working on single bytes is enough here: the second byte of a Shift-JIS character is 0x40 or
  // higher, so a byte equal to '\n' is a real line end.
  for (char c : out) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return crlf;
}

// Each part's drawing number (BOM1) by its balloon number.
std::map<std::wstring, std::wstring> DrawingNumbers() {
  // References with no BALLOONNO, or an empty one, are left out, and of two parts with the same
  // number the later one walked wins. Looking up a number that is absent with [] gives an empty
  // string, not a failure.
  std::map<std::wstring, std::wstring> out;
  tvxtest::ForEachEntity([&](AcDbEntity* e) {
    if (auto* ref = AcDbBlockReference::cast(e)) {
      std::wstring number, drawing;
      AcDbObjectIterator* ai = ref->attributeIterator();
      for (; !ai->done(); ai->step()) {
        AcDbAttribute* a = nullptr;
        if (acdbOpenObject(a, ai->objectId(), AcDb::kForRead) != Acad::eOk) continue;
        if (std::wstring(a->tagConst()) == L"BALLOONNO") number = a->textStringConst();
        if (std::wstring(a->tagConst()) == L"BOM1") drawing = a->textStringConst();
        a->close();
      }
      delete ai;
      if (!number.empty()) out[number] = drawing;
    }
  });
  return out;
}

// Starts each test with three placed parts and an empty transcript. The parts are made by the real
// placing command, so they carry its attributes and records.
class PartsList : public PartsModule {
 protected:
  void SetUp() override {
    PartsModule::SetUp();
    // The parts list command stops before its dialog without this style, so it has to exist before
    // a test runs the command.
    AddTextStyle(L"Std");
    std::wstring script;
    // Number, BOM1 text and insertion point. The placing order 2, 10, 3 is neither the numeric
    // order 2, 3, 10 nor the text order 10, 2, 3, so a list that comes out as 2, 3, 10 must have
    // been sorted by value. The comma in "D,2" tests how the CSV writes a separator inside a text.
    const wchar_t* parts[][3] = {{L"2", L"D-1", L"0,0"}, {L"10", L"D,2", L"0,-20"}, {L"3", L"D-3", L"0,-40"}};
    script += L"TVX_PARTSDEFINS\n";
    // The dialog comes back after each placement, so one run of the command places all three parts
    // and a single cancel ends it.
    for (auto& p : parts)
      script += std::wstring(L">> edit 1000 0 1 ") + p[0] + L"\n>> edit 1000 1 1 " + p[1] + L"\n>> press 実行\n" + p[2] + L"\n";
    script += L">> cancel\n";
    ASSERT_EQ(Run(script), RTNORM) << tvx_command_loop_error();
    tvx_transcript_clear();
  }
  // The process id keeps test processes running side by side off each other's file. Tests in one
  // process share the name, so each removes the file at its end.
  std::string Csv() const { return (std::filesystem::temp_directory_path() / ("bom_" + std::to_string(getpid()) + ".csv")).string(); }
};

// The value 2 in 1022 counts part rows without the header: three parts give a table of header + 2
// rows and one of header + 1. The second table starts where the first ends, at x = 100 + 150 =
// 250.
TEST_F(PartsList, CsvWithHeaderInNumberOrderAndTwoWrappedTables) {
  const std::string csv = Csv();
  // A file left by an earlier run must not pass for the one written here.
  std::remove(csv.c_str());
  ASSERT_EQ(Run(L"TVX_CREATEPALCEBOM\n>> check 1020 1\n>> set 1022 2\n>> press CSV作成\n>> file " + tvx_utf8_to_wide(csv) +
                L"\n>> press 実行\n100,100\n"),
            RTNORM);
  // "D,2" is expected without quotes, so its line has six commas where the others have five.
  EXPECT_EQ(Bytes(csv), Ansi(L"No,図番,名称,材質,数量,備考\n2,D-1,,,1,\n3,D-3,,,1,\n10,D,2,,,1,\n")) << tvx_to_utf8(tvx_transcript());
  std::vector<Table> tables = Tables();
  ASSERT_EQ(tables.size(), 2u) << tvx_to_utf8(tvx_transcript());
  EXPECT_TRUE(tables[0].position.isEqualTo(AcGePoint3d(100, 100, 0)));
  EXPECT_TRUE(tables[1].position.isEqualTo(AcGePoint3d(250, 100, 0)));
  ASSERT_EQ(tables[0].cells.size(), 3u);
  EXPECT_EQ(tables[0].cells[0][0], L"No");
  EXPECT_EQ(tables[0].cells[1][0], L"2");
  EXPECT_EQ(tables[0].cells[2][0], L"3");
  ASSERT_EQ(tables[1].cells.size(), 2u);
  EXPECT_EQ(tables[1].cells[1][1], L"D,2");
  std::remove(csv.c_str());
}

// With 1022 empty the list is not split: one table holds all three parts, and its row 0 is already
// part 2.
TEST_F(PartsList, HeaderOffGivesNeitherHeaderLineNorHeaderRow) {
  const std::string csv = Csv();
  ASSERT_EQ(Run(L"TVX_CREATEPALCEBOM\n>> check 1020 0\n>> set 1022 \"\"\n>> press CSV作成\n>> file " + tvx_utf8_to_wide(csv) +
                L"\n>> press 実行\n0,0\n"),
            RTNORM);
  EXPECT_EQ(Bytes(csv), Ansi(L"2,D-1,,,1,\n3,D-3,,,1,\n10,D,2,,,1,\n"));
  std::vector<Table> tables = Tables();
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_EQ(tables[0].cells.size(), 3u);
  EXPECT_EQ(tables[0].cells[0][0], L"2");
  std::remove(csv.c_str());
}

// A column header dragged to another place: the CSV follows the header's display order.
TEST_F(PartsList, CsvColumnsFollowAHeaderDrag) {
  // Dragging column 0 to place 2 turns No, 図番, 名称 into 図番, 名称, No. The values move along with
  // their headers.
  const std::string csv = Csv();
  ASSERT_EQ(Run(L"TVX_CREATEPALCEBOM\n>> check 1020 1\n>> set 1022 \"\"\n>> coldrag 1007 0 2\n>> press CSV作成\n>> file " +
                tvx_utf8_to_wide(csv) + L"\n>> cancel\n"),
            RTNORM)
      << tvx_command_loop_error();
  EXPECT_EQ(Bytes(csv), Ansi(L"図番,名称,No,材質,数量,備考\nD-1,,2,,1,\nD-3,,3,,1,\nD,2,,10,,1,\n")) << tvx_to_utf8(tvx_transcript());
  std::remove(csv.c_str());
}

// A text Shift-JIS has no form for refuses the file, naming the character, rather than being
// written as "?"; a file already there is left as it was.
TEST_F(PartsList, CsvRefusesACharacterTheFileCannotHold) {
  const std::string csv = Csv();
  { std::ofstream(csv, std::ios::binary) << "before"; }
  ASSERT_EQ(Run(L"TVX_CREATEPALCEBOM\n>> edit 1007 0 1 D\U0001F600X\n>> press CSV作成\n>> file " + tvx_utf8_to_wide(csv) +
                L"\n>> cancel\n"),
            RTNORM)
      << tvx_command_loop_error();
  // Opening the file for output would already have emptied it, so the old bytes show that the text
  // is checked before that.
  EXPECT_EQ(Bytes(csv), "before");
  std::wstring said = tvx_transcript();
  EXPECT_NE(said.find(L"部品表データの書き出しができません."), std::wstring::npos) << tvx_to_utf8(said);
  EXPECT_NE(said.find(L"\"\U0001F600\" (U+1F600)"), std::wstring::npos) << tvx_to_utf8(said);
  std::remove(csv.c_str());
}

// Row 0 is the part with the lowest number, 2, and column 1 its BOM1. Escaping at the point prompt
// drops the edit along with the table, so the second run has to type it again.
TEST_F(PartsList, EditedCellReachesThePartOnlyAfterPlacement) {
  ASSERT_EQ(Run(L"TVX_CREATEPALCEBOM\n>> edit 1007 0 1 CHANGED\n>> press 実行\n>> esc\n"), RTNORM);
  EXPECT_TRUE(Tables().empty());
  EXPECT_EQ(DrawingNumbers()[L"2"], L"D-1");
  ASSERT_EQ(Run(L"TVX_CREATEPALCEBOM\n>> edit 1007 0 1 CHANGED\n>> press 実行\n0,0\n"), RTNORM);
  EXPECT_EQ(Tables().size(), 1u);
  EXPECT_EQ(DrawingNumbers()[L"2"], L"CHANGED") << tvx_to_utf8(tvx_transcript());
  // One undo group: U takes the tables and the written value back together.
  ASSERT_EQ(Run(L"U\n"), RTNORM);
  EXPECT_TRUE(Tables().empty());
  EXPECT_EQ(DrawingNumbers()[L"2"], L"D-1");
}

TEST_F(PartsList, BottomRightCornerAtThePointAtTwiceTheSizeForDimscaleTwo) {
  Db()->setDimscale(2.0);
  ASSERT_EQ(Run(L"TVX_CREATEPALCEBOM\n>> check 1020 1\n>> set 1022 \"\"\n>> press 1016\n>> press 実行\n300,200\n"), RTNORM);
  std::vector<Table> tables = Tables();
  ASSERT_EQ(tables.size(), 1u) << tvx_to_utf8(tvx_transcript());
  // Header and three rows of 6 at scale 2; six columns of 150 in all.
  EXPECT_NEAR(tables[0].height, 48.0, 1e-6);
  EXPECT_NEAR(tables[0].width, 300.0, 1e-6);
  // The position is the table's top left corner, worked back from the picked bottom right one: x =
  // 300 - 300 = 0 and y = 200 + 48 = 248.
  EXPECT_TRUE(tables[0].position.isEqualTo(AcGePoint3d(0, 248, 0))) << tables[0].position.x << "," << tables[0].position.y;
}

TEST_F(PartsList, MissingTextStyleStopsBeforeTheDialog) {
  AcDbTextStyleTable* table = nullptr;
  ASSERT_EQ(Db()->getTextStyleTable(table, AcDb::kForRead), Acad::eOk);
  AcDbObjectId id;
  table->getAt(L"Std", id);
  table->close();
  AcDbTextStyleTableRecord* style = nullptr;
  ASSERT_EQ(acdbOpenObject(style, id, AcDb::kForWrite), Acad::eOk);
  // Renaming is enough to make the lookup by name fail. The script then holds no dialog events, as
  // the command must end by itself.
  style->setName(L"Other");
  style->close();
  ASSERT_EQ(Run(L"TVX_CREATEPALCEBOM\n"), RTNORM);
  EXPECT_NE(tvx_transcript().find(L"部品表用文字スタイル[Std]がありません。"), std::wstring::npos) << tvx_to_utf8(tvx_transcript());
  EXPECT_TRUE(Tables().empty());
}

// The fixture's style is still present here, so the refusal comes from paper space alone.
TEST_F(PartsList, RefusalsAndTheMissingTextStyle) {
  ASSERT_EQ(Run(L"TILEMODE\n0\nTVX_CREATEPALCEBOM\n"), RTNORM);
  EXPECT_NE(tvx_transcript().find(L"\n ペーパー空間上では実行できません。"), std::wstring::npos);
}

}  // namespace
