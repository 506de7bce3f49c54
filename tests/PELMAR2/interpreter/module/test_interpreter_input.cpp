// What a definition takes from outside: values handed over in pelmar.ret, answers to PRO and
// PAUSE, and the files it cannot open.
#include "lodrane_fixture.h"

using lodtest::LodraneTest;

namespace {

TEST_F(LodraneTest, HandedOverValuesAreStoredBeforeTheFirstLine) {
  const struct {
    const char* name;
    std::string handOver;
    std::string printed;
  } rows[] = {
      {"names with prompts, values after blanks", "2\nV1(長さ)\n 100\nV3()\n25.5\n",
       "PRN(V1)\nNUM:+1.000000000000000E+02\nPRN(V3)\nNUM:+2.550000000000000E+01\n"},
      {"a D entry keeps half, other letters are skipped", "2\nD1\n30\nX3\n9\n",
       "PRN(D1)\nNUM:+1.500000000000000E+01\nPRN(V3)\nNUM:+2.000000000000000E+00\n"},
      {"a file shorter than its count keeps what was read", "3\nV1\n7\nV3\n",
       "PRN(V1)\nNUM:+7.000000000000000E+00\nPRN(V3)\nNUM:+2.000000000000000E+00\n"},
  };
  std::wstring file = Definition("t.pdf", "V1 = 10\nV1 = 20\nD1 = 4\nV3 = 2\nPRN(V1)\nPRN(V3)\n");
  std::wstring fileD = Definition("d.pdf", "D1 = 4\nV3 = 2\nPRN(D1)\nPRN(V3)\n");
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    HandOver(r.handOver);
    std::string out;
    bool dItem = r.printed.rfind("PRN(D1)", 0) == 0;
    EXPECT_EQ(Run(dItem ? fileD : file, L"1", L"", &out), RTNORM);
    EXPECT_EQ(out, "\n" + r.printed);
  }
}

TEST_F(LodraneTest, ProAsksOnlyForWhatWasNotHandedOver) {
  std::wstring file = Definition("t.pdf", "V1 = PRO(\"長さ\", 25.5)\nPRN(V1)\n");
  const struct {
    const char* name;
    std::wstring answer;
    int rc;
    std::string tail;
  } rows[] = {
      {"empty answer takes the default", L"\n", RTNORM, "PRN(V1)\nNUM:+2.550000000000000E+01\n"},
      {"a number", L"10\n", RTNORM, "PRN(V1)\nNUM:+1.000000000000000E+01\n"},
      {"an expression", L"2*3\n", RTNORM, "PRN(V1)\nNUM:+6.000000000000000E+00\n"},
      {"a word", L"abc\n", RTERROR,
       "abc\n^\nERR:入力式が不正です。\n\n\nエラー発生、処理を中止します。"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    std::string out;
    EXPECT_EQ(Run(file, L"0", r.answer, &out), r.rc);
    EXPECT_EQ(out.rfind("\n長さ<25.5>", 0), 0u) << out;
    EXPECT_NE(out.find(r.tail), std::string::npos) << out;
  }
  // Esc ends the run without a report.
  std::string out;
  EXPECT_EQ(Run(file, L"0", L">> esc\n", &out), RTERROR);
  EXPECT_EQ(out.find("エラー発生"), std::string::npos) << out;
  EXPECT_EQ(out.find("PRN"), std::string::npos) << out;
  // A handed-over value: no prompt at all.
  HandOver("1\nV1(長さ)\n42\n");
  EXPECT_EQ(Run(file, L"1", L"", &out), RTNORM);
  EXPECT_EQ(out, "\nPRN(V1)\nNUM:+4.200000000000000E+01\n");
}

TEST_F(LodraneTest, PauseWaitsForEnterAndEscEndsTheRun) {
  std::wstring file = Definition("t.pdf", "PAUSE\nPRN(1)\n");
  std::string out;
  EXPECT_EQ(Run(file, L"0", L"\n", &out), RTNORM);
  EXPECT_EQ(out.rfind("\n*** リターンキーを押して下さい ***\n", 0), 0u) << out;
  EXPECT_NE(out.find("PRN(1)\nNUM:+1.000000000000000E+00\n"), std::string::npos) << out;
  EXPECT_EQ(Run(file, L"0", L">> esc\n", &out), RTERROR);
  EXPECT_EQ(out.find("PRN(1)"), std::string::npos) << out;
  EXPECT_EQ(out.find("エラー発生"), std::string::npos) << out;
}

TEST_F(LodraneTest, FilesThatCannotBeOpenedEndTheRun) {
  std::string out;
  EXPECT_EQ(Run(L"C:\\nowhere\\missing.pdf", L"0", L"", &out), RTERROR);
  EXPECT_EQ(out, "読み込みファイルをオープンできません。");
  // Mode 1 needs the hand-over file.
  EXPECT_EQ(Run(Definition("t.pdf", "V1 = 1\n"), L"1", L"", &out), RTERROR);
  EXPECT_EQ(out, "テーブルファイルをオープンできません。");
}

TEST_F(LodraneTest, PathsMayUseBackslashesAndAnyCase) {
  std::wstring path = Definition("Sym/Part.pdf", "PRN(2)\n");
  for (auto& c : path)
    if (c == L'/') c = L'\\';
  std::wstring upper = path;
  size_t dot = upper.rfind(L"Part.pdf");
  upper.replace(dot, 8, L"PART.PDF");
  std::string out;
  EXPECT_EQ(Run(upper, L"0", L"", &out), RTNORM);
  EXPECT_EQ(out, "\nPRN(2)\nNUM:+2.000000000000000E+00\n");
}

}  // namespace
