// The fit table: rows read from the file's text, lookups at the row bounds, symbol lists and the
// deviation texts written into dimensions.
#include <gtest/gtest.h>
#include <unistd.h>

#include "fit_table.h"
#include "host.h"
#include "test_support.h"

namespace {

class FitTable : public ::testing::Test {
 protected:
  void TearDown() override { Fit_Free(); }
};

TEST_F(FitTable, LookupAtTheRowBounds) {
  ASSERT_EQ(Fit_LoadText(L"H7,10,18,18,0\nH7,18,30,21,0\nh7,10,18,0,-18\n", L"T"), 0);
  struct Case {
    const wchar_t* symbol;
    double size;
    int row;
  } cases[] = {
      {L"H7", 18.0, 0},         // the upper bound belongs to the row
      {L"H7", 18.0 + 5e-7, 0},  // above it by less than the tolerance still does
      {L"H7", 18.0 + 2e-6, 1},
      {L"H7", 10.0, -1},        // the lower bound belongs to the row before
      {L"H7", 10.0 + 5e-7, -1},
      {L"h7", 12.0, 2},         // symbols compare with case
      {L"H8", 12.0, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(Fit_FindRow(c.symbol, c.size), c.row) << c.symbol << " " << c.size;
}

TEST_F(FitTable, FirstOfOverlappingRowsWins) {
  ASSERT_EQ(Fit_LoadText(L"g6,0,20,-7,-20\ng6,10,30,-9,-25\n", L"T"), 0);
  double upper = 1, lower = 1;
  CString upperText, lowerText;
  ASSERT_EQ(Fit_GetDeviations(L"g6", 15.0, &upper, &lower, upperText, lowerText), 0);
  EXPECT_DOUBLE_EQ(upper, -0.007);
  EXPECT_DOUBLE_EQ(lower, -0.020);
  EXPECT_STREQ(upperText, L"-0.007");
  EXPECT_STREQ(lowerText, L"0.020");
  upper = 42;
  upperText = L"kept";
  EXPECT_EQ(Fit_GetDeviations(L"g6", 31.0, &upper, &lower, upperText, lowerText), -1);
  EXPECT_EQ(upper, 42);
  EXPECT_STREQ(upperText, L"kept");
}

TEST_F(FitTable, SymbolListsHoldEachSymbolOnceAfterNone) {
  ASSERT_EQ(Fit_LoadText(L"H7,0,3,10,0\nh7,0,3,0,-10\nJS7,0,3,5,-5\nH7,3,6,12,0\njs7,0,3,5,-5\n", L"T"), 0);
  CStringArray shafts, holes;
  shafts.Add(L"old");
  ASSERT_EQ(Fit_GetSymbolLists(shafts, holes), 0);
  ASSERT_EQ(shafts.GetSize(), 3);
  EXPECT_STREQ(shafts[0], L"なし");
  EXPECT_STREQ(shafts[1], L"h7");
  EXPECT_STREQ(shafts[2], L"js7");
  ASSERT_EQ(holes.GetSize(), 3);
  EXPECT_STREQ(holes[0], L"なし");
  EXPECT_STREQ(holes[1], L"H7");
  EXPECT_STREQ(holes[2], L"JS7");
}

TEST_F(FitTable, DeviationTexts) {
  struct Case {
    const wchar_t* text;
    bool upper;
    const wchar_t* expected;
  } cases[] = {
      {L"25", true, L"0.025"},    {L"+25", true, L"0.025"},   {L"-25", true, L"-0.025"},
      {L"-25", false, L"0.025"},  {L"+10", false, L"-0.010"}, {L"10", false, L"-0.010"},
      {L"0", true, L"0"},         {L"0", false, L"0"},        {L"-0", false, L"0"},
      {L"5", true, L"0.005"},     {L"125", true, L"0.125"},   {L"1250", true, L"1.250"},
      {L"2.5", true, L"0.0025"},  {L"-4.5", false, L"0.0045"}, {L"12345678901", true, L"12345678.901"},
  };
  for (const Case& c : cases) EXPECT_STREQ(Fit_FormatDeviation(c.text, c.upper), c.expected) << c.text;
}

// A short line stops the loading with the number of its first missing field; the rows before stay.
TEST_F(FitTable, BadLinesStopTheLoading) {
  struct Case {
    const wchar_t* text;
    const wchar_t* message;
    size_t rows;
  } cases[] = {
      {L"H7,0,3,10,0\nH7,3\nH7,3,6,12,0\n", L"(3)", 1},
      {L"H7,0,3,10,0\n\nH7,3,6,12,0\n", L"(2)", 1},
      {L",,,", L"(1)", 0},
      {L"H7,0,3,10\n", L"(5)", 0},
      {L"H7,0,3,10,\n", L"(5)", 0},
      // Numbers a size or a dimension text cannot be made from are refused as missing ones are.
      {L"H7,0,3,10,0\nH7,nan,6,12,0\n", L"(2)", 1},
      {L"H7,0,inf,10,0\n", L"(3)", 0},
      {L"H7,0,3,nan,0\n", L"(4)", 0},
      {L"H7,0,3,1e308,0\n", L"(4)", 0},
      {L"H7,0,3,10,-1e308\n", L"(5)", 0},
      {L"H7,0,3,10,+\n", L"(5)", 0},
      {L"H7,0,3,1.2.3,0\n", L"(4)", 0},
  };
  for (const Case& c : cases) {
    tvx_transcript_clear();
    EXPECT_EQ(Fit_LoadText(c.text, L"C:\\CFG\\TOLERANCE.DAT"), -1) << c.message;
    EXPECT_EQ(Fit_Rows().size(), c.rows) << c.message;
    EXPECT_EQ(tvx_transcript(),
              std::wstring(L"\nはめあいﾃﾞｰﾀﾌｧｲﾙ[C:\\CFG\\TOLERANCE.DAT]から正しく公差情報を取得できませんでした.") +
                  c.message);
  }
}

// Symbols and texts longer than the record's old fixed fields are kept whole; fields after the
// fifth are ignored.
TEST_F(FitTable, LongFieldsAreKeptWhole) {
  ASSERT_EQ(Fit_LoadText(L"VERYLONGSYMBOL7,0,3,1234567890,-1234567890,extra\r\n", L"T"), 0);
  ASSERT_EQ(Fit_Rows().size(), 1u);
  EXPECT_EQ(Fit_Rows()[0].symbol, L"VERYLONGSYMBOL7");
  EXPECT_EQ(Fit_Rows()[0].upperText, L"1234567890");
  EXPECT_EQ(Fit_Rows()[0].lowerText, L"-1234567890");
}

// The file is searched on the support path, the current folder before the install folder; a file
// with a two-field line gives the message with the path that was found.
TEST_F(FitTable, LoadsTheFileFoundOnTheSupportPath) {
  ASSERT_EQ(chdir(tvxtest::SandboxDir().c_str()), 0);
  tvxtest::WriteFile(tvxtest::SandboxDir() + "/CFG/TOLERANCE.DAT", "H7,0,3,10,0\r\nH7,3\r\n");
  TCHAR found[MAX_PATH] = L"";
  ASSERT_EQ(acedFindFile(L"CFG\\TOLERANCE.DAT", found, MAX_PATH), RTNORM);
  tvx_transcript_clear();
  EXPECT_EQ(Fit_Load(), -1);
  EXPECT_EQ(Fit_Rows().size(), 1u);
  EXPECT_EQ(tvx_transcript(), std::wstring(L"\nはめあいﾃﾞｰﾀﾌｧｲﾙ[") + found + L"]から正しく公差情報を取得できませんでした.(3)");
  CStringArray shafts, holes;
  Fit_GetSymbolLists(shafts, holes);
  EXPECT_EQ(shafts.GetSize(), 1);
  EXPECT_EQ(holes.GetSize(), 2);
}

// A file that is not on the support path leaves an empty table behind the open message (with an
// empty path): lookups find nothing and each list holds only "なし".
TEST_F(FitTable, MissingFileLeavesAnEmptyTable) {
  ASSERT_EQ(Fit_LoadText(L"H7,0,3,10,0\nh7,0,3,0,-10\n", L"T"), 0);
  tvx_transcript_clear();
  EXPECT_EQ(Fit_Load(L"CFG\\NO_SUCH_TABLE.DAT"), 0);
  EXPECT_EQ(tvx_transcript(), L"\nはめあいﾃﾞｰﾀﾌｧｲﾙ[]をｵｰﾌﾟﾝできません.");
  EXPECT_TRUE(Fit_Rows().empty());
  CString upper = L"kept", lower = L"kept";
  EXPECT_EQ(Fit_GetDeviations(L"H7", 2.0, nullptr, nullptr, upper, lower), -1);
  EXPECT_STREQ(upper, L"kept");
  CStringArray shafts, holes;
  Fit_GetSymbolLists(shafts, holes);
  ASSERT_EQ(shafts.GetSize(), 1);
  ASSERT_EQ(holes.GetSize(), 1);
  EXPECT_STREQ(shafts[0], L"なし");
  EXPECT_STREQ(holes[0], L"なし");
}

// The shipped table: known ISO 286 values at a few sizes.
TEST_F(FitTable, ShippedTableHoldsIsoFits) {
  std::string bytes = tvxtest::ReadFile(tvxtest::BinDir() + "/CFG/TOLERANCE.DAT");
  ASSERT_FALSE(bytes.empty());
  ASSERT_EQ(Fit_LoadText(std::wstring(bytes.begin(), bytes.end()), L"T"), 0) << tvx_transcript();
  struct Case {
    const wchar_t* symbol;
    double size;
    const wchar_t* upper;
    const wchar_t* lower;
  } cases[] = {
      {L"H7", 25.0, L"0.021", L"0"},      {L"h7", 25.0, L"0", L"0.021"},   {L"K7", 20.0, L"0.006", L"0.015"},
      {L"g6", 30.0, L"-0.007", L"0.020"}, {L"p6", 50.0, L"0.042", L"-0.026"}, {L"JS7", 100.0, L"0.017", L"0.017"},
      {L"js5", 20.0, L"0.0045", L"0.0045"}, {L"H11", 500.0, L"0.400", L"0"}, {L"M6", 300.0, L"-0.009", L"0.041"},
  };
  for (const Case& c : cases) {
    CString upper, lower;
    ASSERT_EQ(Fit_GetDeviations(c.symbol, c.size, nullptr, nullptr, upper, lower), 0) << c.symbol;
    EXPECT_STREQ(upper, c.upper) << c.symbol;
    EXPECT_STREQ(lower, c.lower) << c.symbol;
  }
}

}  // namespace
