// Varnex's files: the start request, the prompted variables of a definition, the value table read
// into the grid and the work database and written back, with the mended faults of the format.
#include <gtest/gtest.h>

#include "dao/dao.h"
#include "varnex_fixture.h"

namespace {

using varnextest::Sjis;
using varnextest::VarnexTest;

// The symbol path survives only when PmrNxt is 1 or the mode is 4, and only if pelmar.ret2 names
// one. The library is the user's only when the file's second line is exactly PELMAR, so "pelmar"
// selects the system one. Modes 2, 3 and 4 are kept, while "abc" and 7 become 2. A home folder
// gains its closing backslash unless it has one, and an empty home leaves the bare database name.
TEST_F(VarnexTest, StartSettingsChooseSymbolLibraryAndMode) {
  const struct {
    const wchar_t *nxt, *mode, *home;
    const char* ret2;  // nullptr: no file
    const wchar_t* pdf;
    bool user;
    int pmrMode;
    const wchar_t *homeOut, *db;
  } cases[] = {
      {L"1", L"2", L"C:\\lib", "C:\\sym\\a.pdf\r\nPELMAR\r\n", L"C:\\sym\\a.pdf", true, 2, L"C:\\lib\\",
       L"C:\\lib\\PelmarUsr.mdb"},
      {L"1", L"2", L"C:\\lib\\", "C:\\sym\\a.pdf\r\npelmar\r\n", L"C:\\sym\\a.pdf", false, 2, L"C:\\lib\\",
       L"C:\\lib\\Pelmar2.mdb"},
      // A Cancel's one line: the system library and no symbol.
      {L"1", L"2", L"", "NO SELECT\r\n", L"", false, 2, L"", L""},
      {L"0", L"2", L"", "C:\\sym\\a.pdf\r\nPELMAR\r\n", L"", true, 2, L"", L""},
      {L"0", L"3", L"", "C:\\sym\\a.pdf\r\nZIDIVUV\r\n", L"", true, 3, L"", L""},
      {L"0", L"4", L"", "C:\\sym\\a.pdf\r\nZIDIVUV\r\n", L"C:\\sym\\a.pdf", false, 4, L"", L"Pelmar2.mdb"},
      {L"1", L"4", L"", nullptr, L"", false, 4, L"", L"Pelmar2.mdb"},
      // A mode that is no number, or none the launcher writes, is a variable input.
      {L"x", L"abc", L"", "C:\\sym\\a.pdf\r\nPELMAR\r\n", L"", true, 2, L"", L""},
      {L"1", L"7", L"", "C:\\sym\\a.pdf\r\nPELMAR\r\n", L"C:\\sym\\a.pdf", true, 2, L"", L"PelmarUsr.mdb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(tvx_to_utf8(std::wstring(c.nxt) + L"/" + c.mode + L"/" + (c.ret2 ? tvx_utf8_to_wide(c.ret2) : L"-")));
    Put(L"PmrNxt", c.nxt);
    Put(L"PmrMode", c.mode);
    Put(L"PmrHome", c.home);
    // The previous case's file would otherwise still be there, and the nullptr case needs it
    // absent.
    std::remove((temp_ + "/pelmar.ret2").c_str());
    if (c.ret2) tvxtest::WriteFile(temp_ + "/pelmar.ret2", c.ret2);
    // The settings record is not reset between cases, so every field must be overwritten here: the
    // seventh case expects an empty path right after the sixth left C:\sym\a.pdf.
    ReadStartSettings();
    EXPECT_EQ(Varnex().CurPdfPath, c.pdf);
    EXPECT_EQ(Varnex().UseUserDb, c.user);
    EXPECT_EQ(Varnex().PmrMode, c.pmrMode);
    EXPECT_EQ(Varnex().PmrHome, c.homeOut);
    EXPECT_EQ(Varnex().PmrTemp, L"C:\\tmp\\");
    // The database path is compared only where a symbol is expected; in the other cases the db
    // column is not read.
    if (*c.pdf) {
      EXPECT_EQ(Varnex().DbPathMain, std::wstring(c.db));
    }
  }
}

// Only V lines after a line that is exactly $VAR count, up to $GEO; "$VAR " with a blank starts
// nothing. Leading zeros and blanks in the number go, so V00001 gives V1 and "V 7" gives V7. The
// default ends at the first closing bracket, which turns SQRT(2)) into "SQRT(2", and a prompt
// without quotes is empty.
TEST_F(VarnexTest, PromptedVariablesBecomeRowsAndRecords) {
  const struct {
    const char* name;
    const char* section;
    std::vector<std::wstring> rows;  // column 0 | column 1, variable input
    std::vector<int> numbers;
  } cases[] = {
      {"four lines, two prompted",
       "$VAR\r\nV00001 = PRO(\"呼び径\",10)\r\nV00002 = 20\r\nD00003 = PRO(\"径\",5)\r\nV00004 = PRO(\"長さ\",30)\r\n$GEO\r\n"
       "V00005 = PRO(\"後\",1)\r\n",
       {L"V1(呼び径)|10", L"V4(長さ)|30"},
       {1, 4}},
      {"comma in the prompt, a call as default, no quotes",
       "$VAR\r\nV1 = PRO(\"a,b\",7)\r\nV2 = PRO(\"r\",SQRT(2))\r\nV3=PRO(abc,5)\r\n",
       {L"V1(a,b)|7", L"V2(r)|SQRT(2", L"V3()|5"},
       {1, 2, 3}},
      {"no section start; $GIO does not end it; bad lines skipped",
       "$VAR \r\nV1 = PRO(\"x\",1)\r\n$VAR\r\n$GIO\r\nV 7 = PRO(\"y\",2)\r\nVX = PRO(\"z\",3)\r\nV8 PRO(\"w\",4)\r\n",
       {L"V7(y)|2"},
       {7}},
      {"no $VAR", "V1 = PRO(\"x\",1)\r\n", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Definition(c.section);
    PmrVedt w;
    w.ReadDefinitionVariables();
    // An assertion, because the loops below index the grid by the expected rows.
    ASSERT_EQ(w.VarCount, static_cast<int>(c.rows.size()));
    if (c.rows.empty()) {
      EXPECT_EQ(w.NowGrid()->Rows(), 1);
      EXPECT_EQ(w.NowGrid()->Cols(), 1);
      EXPECT_EQ(w.NowGrid()->TextMatrix(0, 0), L"変数がありません");
    }
    for (size_t i = 0; i < c.rows.size(); ++i)
      EXPECT_EQ(w.NowGrid()->TextMatrix(static_cast<int>(i + 1), 0) + L"|" +
                    w.NowGrid()->TextMatrix(static_cast<int>(i + 1), 1),
                c.rows[i]);
    std::vector<NowRecord> recs = w.NowRecords();
    // Record 0 is an extra one before the variables, so record i belongs to grid row i. ValNum is
    // the running position and ValNo the variable's own number: V1 and V4 give 1/1 and 2/4. The
    // length is 10 until a table supplies one.
    ASSERT_EQ(recs.size(), c.rows.size() + 1);
    EXPECT_EQ(recs[0].ValNum, 0);
    EXPECT_EQ(recs[0].ValLen, 0);
    for (size_t i = 0; i < c.numbers.size(); ++i) {
      EXPECT_EQ(recs[i + 1].ValNum, static_cast<int>(i + 1));
      EXPECT_EQ(recs[i + 1].ValNo, c.numbers[i]);
      EXPECT_EQ(recs[i + 1].ValLen, 10);
    }
  }
  // Table edit shows the number and the prompt.
  Varnex().PmrMode = 3;
  Definition("$VAR\r\nV00012 = PRO(\"長さ\",30)\r\n");
  PmrVedt w;
  // The mode is read from the shared settings, so it has to be 3 before this call; column 1 then
  // holds the prompt instead of the default 30.
  w.ReadDefinitionVariables();
  EXPECT_EQ(w.NowGrid()->TextMatrix(1, 0), L"V12");
  EXPECT_EQ(w.NowGrid()->TextMatrix(1, 1), L"長さ");
}

TEST_F(VarnexTest, TheExampleTableReadsAndWritesBackByteForByte) {
  Varnex().PmrMode = 3;
  Definition(varnextest::kTwoVars);
  // Converted once to code page 932, because the comparison after writing is on bytes.
  std::string table = Sjis(varnextest::kExamplePmn);
  Pmn(table, "a.PMN");
  PmrVedt w;
  w.ReadDefinitionVariables();
  w.ReadValueTable();
  EXPECT_EQ(w.TblRowCount, 2);
  EXPECT_EQ(GridRows(w.TableGrid()), (std::vector<std::wstring>{L"|呼び径|長さ", L"1|10|25.0", L"2|12|30.5"}));
  // Table edit shows the column titles as the variables' names.
  EXPECT_EQ(w.NowGrid()->TextMatrix(1, 1), L"呼び径");
  // Reading the table fills the variables' records from its columns: V1 gets column 1 and width 6,
  // V4 column 2, width 8 and one decimal.
  std::vector<NowRecord> recs = w.NowRecords();
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_EQ(recs[1].ValDis, 1);
  EXPECT_EQ(recs[1].ValLen, 6);
  EXPECT_EQ(recs[2].ValDis, 2);
  EXPECT_EQ(recs[2].ValLen, 8);
  EXPECT_EQ(recs[2].ValSmall, 1);
  auto db = dao::OpenDatabase(WorkDbPath());
  auto rs = db->OpenRecordset(L"SELECT * FROM PmnTable");
  ASSERT_TRUE(rs);
  EXPECT_EQ(rs->FieldCount(), 3);
  EXPECT_EQ(rs->RecordCount(), 2);
  rs->Close();
  db->Close();
  w.WriteValueTable();
  // The file of the definition's own case, written through the temporary file.
  EXPECT_EQ(tvxtest::ReadFile(sym_ + "/a.PMN"), table);
  EXPECT_FALSE(vb::FileExists(L"C:\\sym\\a.TMP"));
}

TEST_F(VarnexTest, RepeatedKeysAreAlternativesOrNeighbours) {
  auto pmn = [](const std::vector<const char*>& keys) {
    std::string s = "\r\n2\r\n1\r\nV0001\r\n4\r\n0\r\nK\r\n2\r\nV0004\r\n4\r\n0\r\nL\r\n" + std::to_string(keys.size()) + "\r\n";
    int n = 0;
    for (const char* k : keys) {
      std::string v = std::to_string(++n);
      s += std::string(4 - std::string(k).size(), ' ') + k + std::string(4 - v.size(), ' ') + v + "\r\n";
    }
    return s;
  };
  const struct {
    int mode;
    std::vector<const char*> keys;
    std::vector<std::wstring> rows;
    int count;
  } cases[] = {
      {2, {"10", "10", "12", "12", "12"}, {L"|K|L", L"1|10|1", L"2|12|3"}, 5},
      {3, {"10", "10", "12", "12", "12"}, {L"|K|L", L"1|10|1", L"2|10|2", L"3|12|3", L"4|12|4", L"5|12|5"}, 5},
      {3, {"10", "12", "10"}, {L"|K|L", L"1|10|1", L"2|10|3", L"3|12|2"}, 3},
      // Blanks around a key do not count; case does.
      {2, {" a", "a ", "A"}, {L"|K|L", L"1|a|1", L"2|A|3"}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    Varnex().PmrMode = c.mode;
    Definition(varnextest::kTwoVars);
    Pmn(pmn(c.keys));
    PmrVedt w;
    w.ReadDefinitionVariables();
    w.ReadValueTable();
    EXPECT_EQ(GridRows(w.TableGrid()), c.rows);
    // The count is of file lines, not of grid rows: in the first case five lines show as two rows,
    // each with the first line of its key.
    EXPECT_EQ(w.TblRowCount, c.count);
    auto db = dao::OpenDatabase(WorkDbPath());
    // The work database keeps every line, including the alternatives the grid leaves out.
    EXPECT_EQ(db->OpenRecordset(L"PmnTable")->RecordCount(), static_cast<long long>(c.keys.size()));
  }
}

// In table edit a broken file still gives a grid with at least one row. When the second
// description has index 5 instead of 2, descriptions stop there; the next line, 1, is taken as the
// line count and "10" as the data, which leaves column 2 without title or value.
TEST_F(VarnexTest, MalformedTablesShowWhatWasReadAndStayUntouched) {
  const std::string head = "\r\n2\r\n1\r\nV0001\r\n6\r\n0\r\nK\r\n2\r\nV0004\r\n8\r\n1\r\nL\r\n";
  const struct {
    const char* name;
    std::string file;
    std::vector<std::wstring> rows;
    int count;
  } cases[] = {
      {"cut short in the data", head + "3\r\n    10    25.0\r\n", {L"|K|L", L"1|10|25.0"}, 1},
      {"count not a number", head + "x3\r\n    10    25.0\r\n", {L"|K|L", L"1||"}, 1},
      {"width not a number", "\r\n2\r\n1\r\nV0001\r\n6\r\n0\r\nK\r\n2\r\nV0004\r\nwide\r\n1\r\nL\r\n1\r\n    10    25.0\r\n",
       {L"|K", L"1|"}, 1},
      {"columns not a number", "\r\nzwei\r\n", {L"", L"1"}, 1},
      {"too many columns", "\r\n502\r\n", {L"", L"1"}, 1},
      {"index out of place: no more descriptions", "\r\n2\r\n1\r\nV0001\r\n2\r\n0\r\nK\r\n5\r\n1\r\n10\r\n", {L"|K|", L"1|10|"}, 1},
      {"empty file", "", {L"", L"1"}, 1},
  };
  Varnex().PmrMode = 3;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Definition(varnextest::kTwoVars);
    Pmn(c.file);
    PmrVedt w;
    w.ReadDefinitionVariables();
    w.ReadValueTable();
    EXPECT_EQ(GridRows(w.TableGrid()), c.rows);
    EXPECT_EQ(w.TblRowCount, c.count);
    // Reading must not rewrite the file, however little of it was understood.
    EXPECT_EQ(tvxtest::ReadFile(sym_ + "/a.pmn"), c.file);
  }
  // In variable input, resumed or not, a table that held no line is none.
  for (int mode : {2, 4}) {
    Varnex().PmrMode = mode;
    Definition(varnextest::kTwoVars);
    // Two columns are announced and nothing follows. Table edit would open an empty row for such a
    // file; these modes show the message and count 0.
    Pmn("\r\n2\r\n");
    PmrVedt w;
    w.ReadDefinitionVariables();
    w.ReadValueTable();
    EXPECT_EQ(GridRows(w.TableGrid()), std::vector<std::wstring>{L"テーブルはありません"}) << mode;
    EXPECT_EQ(w.TblRowCount, 0);
  }
}

TEST_F(VarnexTest, WritingWidensLongCellsAndKeepsColumnsWithoutVariables) {
  Varnex().PmrMode = 3;
  Definition(varnextest::kTwoVars);
  // Column 2 belongs to no prompted variable (V0009), column 3 to V4.
  Pmn(Sjis("\r\n3\r\n1\r\nｺﾒﾝﾄ\r\n4\r\n0\r\nK\r\n2\r\nV0009\r\n3\r\n0\r\nX\r\n3\r\nV0004\r\n4\r\n2\r\nL\r\n1\r\n  M6  x 1.5\r\n"));
  PmrVedt w;
  w.ReadDefinitionVariables();
  // The widths 4, 3 and 4 cut the line into "  M6", "  x" and " 1.5", and the blanks around each
  // value are dropped.
  w.ReadValueTable();
  EXPECT_EQ(GridRows(w.TableGrid()), (std::vector<std::wstring>{L"|K|X|L", L"1|M6|x|1.5"}));
  w.TableGrid()->SetTextMatrix(1, 1, L"M10全角");  // longer than its width of 4
  // Widths count characters, not bytes: M10全角 is five characters, so column 1 grows from 4 to 5.
  // The column without a variable is written as V0005 with width 10, hence the nine blanks before
  // x, while V4's column keeps its number and width.
  w.WriteValueTable();
  std::string expect = Sjis(
      "\r\n3\r\n1\r\nｺﾒﾝﾄ\r\n5\r\n0\r\nK\r\n2\r\nV0005\r\n10\r\n0\r\nX\r\n3\r\nV0004\r\n4\r\n2\r\nL\r\n1\r\n"
      "M10全角         x 1.5\r\n");
  EXPECT_EQ(tvxtest::ReadFile(sym_ + "/a.pmn"), expect);
  // And it reads back into the same cells.
  PmrVedt again;
  // A second window starts from the files alone, which shows that reader and writer count widths
  // alike.
  again.ReadDefinitionVariables();
  again.ReadValueTable();
  EXPECT_EQ(GridRows(again.TableGrid()), (std::vector<std::wstring>{L"|K|X|L", L"1|M10全角|x|1.5"}));
}

TEST_F(VarnexTest, TableEditWithoutAFileStartsANewOneRowTable) {
  Varnex().PmrMode = 3;
  Definition(varnextest::kTwoVars);
  PmrVedt w;
  w.ReadDefinitionVariables();
  // No table was written and SetUp empties the folder, so this starts from nothing.
  w.ReadValueTable();
  EXPECT_EQ(GridRows(w.TableGrid()), (std::vector<std::wstring>{L"|呼び|呼び径|長さ", L"1|||"}));
  EXPECT_EQ(w.TblRowCount, 1);
  EXPECT_TRUE(w.EditOnActivate);
  // Here record 0 stands for a column of its own, 呼び, in place 1, which moves V1 and V4 to columns
  // 2 and 3.
  std::vector<NowRecord> recs = w.NowRecords();
  ASSERT_EQ(recs.size(), 3u);
  for (int j = 0; j < 3; ++j) {
    EXPECT_EQ(recs[j].ValDis, j + 1);
    EXPECT_EQ(recs[j].ValLen, 10);
  }
  EXPECT_EQ(recs[0].ValName, L"呼び");
  // Variable input without a file shows no table.
  Varnex().PmrMode = 2;
  // A new window, so nothing of the table edit above remains in its grids or count.
  PmrVedt input;
  input.ReadDefinitionVariables();
  input.ReadValueTable();
  EXPECT_EQ(GridRows(input.TableGrid()), std::vector<std::wstring>{L"テーブルはありません"});
  EXPECT_EQ(input.TblRowCount, 0);
}

}  // namespace
