// The definition language through the export dll_tvx_pelmar3_2: values, the lexer's quirks,
// expressions, statements, the built-ins of this module and the error report, byte for byte.
#include "lodrane_fixture.h"

using lodtest::LodraneTest;

namespace {

std::string Err(const std::string& line, size_t column, const std::string& message) {
  return LodraneTest::Report(line, column, message);
}
// PRN's trace.
std::string Prn(const std::string& line, const std::string& value) {
  return line + "\n" + value + "\n";
}
std::string Num(const std::string& text) {
  return "NUM:" + text;
}

const std::string kSyntax = "ERR:文法エラーです。";
const std::string kMismatch = "ERR:左辺と右辺のタイプが違います。";
const std::string kRange = "ERR:引き数の値が範囲外です。";
const std::string kArgs = "ERR:引き数が不正です。";
const std::string kKind = "ERR:引き数のタイプが違います。";

struct Row {
  const char* name;
  std::string file;
  std::string transcript;  // after the run's first "\n"
  int rc = RTNORM;
};

class DefinitionTable : public LodraneTest {
 protected:
  void RunRows(const std::vector<Row>& rows) {
    for (const Row& r : rows) {
      SCOPED_TRACE(r.name);
      std::string out;
      EXPECT_EQ(Run(Definition("t.pdf", r.file), L"0", L"", &out), r.rc);
      EXPECT_EQ(out, "\n" + r.transcript);
    }
  }
};

TEST_F(DefinitionTable, DefinitionLinesRunAsTheFormatReadsThem) {
  const std::string ten = Num("+1.000000000000000E+01");
  const std::vector<Row> rows = {
      {"a later assignment of a set variable is skipped", "V1 = 10\nV1 = 20\nPRN(V1)\n", Prn("PRN(V1)", ten)},
      {"a skipped assignment reads nothing of its line", "V1 = 10\nV1 = (\nPRN(V1)\n", Prn("PRN(V1)", ten)},
      {"points are replaced", "P1 = PXY(0,0)\nP1 = PXY(1,1)\nPRN(P1)\n",
       Prn("PRN(P1)", "PNT:+1.000000000000000E+00,+1.000000000000000E+00")},
      {"D stores half", "D2 = 30\nV3 = D2*2\nPRN(D2)\nPRN(V3)\n",
       Prn("PRN(D2)", Num("+1.500000000000000E+01")) + Prn("PRN(V3)", Num("+3.000000000000000E+01"))},
      {"exponent with sign", "V1 = 1.5E+2\nPRN(V1)\n", Prn("PRN(V1)", Num("+1.500000000000000E+02"))},
      {"exponent without sign", "V1 = 1.5E2\n", Err("V1 = 1.5E2", 7, kSyntax), RTERROR},
      {"a point without fraction is no value", "V1 = 5.\n", Err("V1 = 5.", 7, kMismatch), RTERROR},
      {"an exponent without fraction is a word", "V1 = 1E5\n", Err("V1 = 1E5", 5, kMismatch), RTERROR},
      {"blanks inside words", "V 0 0 1 = 4\nPRN(V00001)\n", Prn("PRN(V00001)", Num("+4.000000000000000E+00"))},
      {"a digit and a letter make one word", "V1 = 5 X\n", Err("V1 = 5 X", 5, kMismatch), RTERROR},
      {"what cannot continue the statement is not read", "V1 = 5 )\nPRN(V1)\n",
       Prn("PRN(V1)", Num("+5.000000000000000E+00"))},
      {"a tab is not a blank", "V1\t= 1\n", Err("V1\t= 1", 0, "ERR:この変数は定義されていません。"), RTERROR},
      {"sign runs", "V1 = -3\nV2 = 3 - -2\nV3 = --5\nPRN(V1)\nPRN(V2)\nPRN(V3)\n",
       Prn("PRN(V1)", Num("-3.000000000000000E+00")) + Prn("PRN(V2)", Num("+1.000000000000000E+00")) +
           Prn("PRN(V3)", Num("-5.000000000000000E+00"))},
      {"one power only", "V1 = 2^3^2\nPRN(V1)\n", Prn("PRN(V1)", Num("+8.000000000000000E+00"))},
      {"parentheses", "V1 = (2 + 3) * 4\nPRN(V1)\n", Prn("PRN(V1)", Num("+2.000000000000000E+01"))},
      {"open parenthesis", "V1 = (2 + 3\n", Err("V1 = (2 + 3", 10, "ERR:括弧が閉じていません。"), RTERROR},
      {"lower case", "v1 = pi\nPRN(V1)\n", Prn("PRN(V1)", Num("+3.141592653589793E+00"))},
      {"comments", "V1 = 2 { comment } + 1\nV2 = 2 { open comment\nPRN(V1)\nPRN(V2)\n",
       Prn("PRN(V1)", Num("+3.000000000000000E+00")) + Prn("PRN(V2)", Num("+2.000000000000000E+00"))},
      {"a number into a point", "P1 = 5\n", Err("P1 = 5", 5, kMismatch), RTERROR},
      {"an item read without assignment", "V9 = 1\nV9\n", Err("V9", 0, kSyntax), RTERROR},
      {"an undefined item", "V9 = V8\n", Err("V9 = V8", 5, "ERR:この変数は定義されていません。"), RTERROR},
      {"an item name with a letter after its digits", "V1A = 3\n", Err("V1A = 3", 0, kSyntax), RTERROR},
      {"an item number of seven digits", "V1234567 = 3\n", Err("V1234567 = 3", 0, kSyntax), RTERROR},
      {"leading zeros do not count", "V0000001 = 3\nPRN(V1)\n", Prn("PRN(V1)", Num("+3.000000000000000E+00"))},
      {"empty, blank and comment lines", "\n   \n{ note }\n", ""},
      {"section markers", "$var\n$geo\n$GIO\n$CON\n$ATR\n",
       "=== 変数設定ブロック ===\n=== 形状定義ブロック ===\n=== 形状定義ブロック ===\n=== 形状描画ブロック ===\n"
       "=== 文字、寸法線描画ブロック ===\n"},
      {"an unknown word", "$FOO\n", Err("$FOO", 0, kSyntax), RTERROR},
      {"the last line without its line end", "V1 = 1\nPRN(V1)", ""},
      {"strings are raw", "PRN(\"A b {c}\")\n", Prn("PRN(\"A b {c}\")", "TXT:A b {c}")},
      {"an open string", "PRN(\"abc\n", Err("PRN(\"abc", 4, "ERR:文字列が閉じていません。"), RTERROR},
      {"a line of 255 characters", "V1 = 1" + std::string(249, ' ') + "\nPRN(V1)\n",
       Prn("PRN(V1)", Num("+1.000000000000000E+00"))},
      {"a line of 256 characters", "V1 = 1" + std::string(250, ' ') + "\n",
       Err("V1 = 1" + std::string(250, ' '), 255, kSyntax), RTERROR},
      {"three exponent digits", "V1 = 1.0E+100 * 10\nP1 = PXY(V1, 2)\nV2 = XP(P1) / V1\nPRN(V1)\nPRN(V2)\n",
       Prn("PRN(V1)", Num("+1.000000000000000E+101")) + Prn("PRN(V2)", Num("+1.000000000000000E+00"))},
      {"division by zero", "V1 = 1 / 0\n", Err("V1 = 1 / 0", 9, kRange), RTERROR},
      {"overflow", "V1 = 1.0E+300 * 1.0E+300\n", Err("V1 = 1.0E+300 * 1.0E+300", 21, kRange), RTERROR},
      {"logarithm of zero", "V1 = LOG(0)\n", Err("V1 = LOG(0)", 5, kRange), RTERROR},
      {"remainder by zero", "V1 = FMOD(1, 0)\n", Err("V1 = FMOD(1, 0)", 5, kRange), RTERROR},
  };
  RunRows(rows);
}

TEST_F(DefinitionTable, FunctionsAndConstructionsGiveTheirValuesOrTheirFailures) {
  const std::vector<Row> rows = {
      {"sine in degrees", "V1 = SIN(30)\nPRN(V1)\n", Prn("PRN(V1)", Num("+4.999999999999999E-01"))},
      {"atan2", "V1 = ATAN2(1, 1)\nPRN(V1)\n", Prn("PRN(V1)", Num("+4.500000000000000E+01"))},
      {"atan2 of the origin", "V1 = ATAN2(0, 0)\n", Err("V1 = ATAN2(0, 0)", 11, kRange), RTERROR},
      {"square root of a negative", "V1 = SQRT(-1)\n", Err("V1 = SQRT(-1)", 10, kRange), RTERROR},
      {"arc cosine of 2", "V1 = ACOS(2)\n", Err("V1 = ACOS(2)", 10, kRange), RTERROR},
      {"degrees and radians", "V1 = DTR(180)\nV2 = RTD(PI)\nPRN(V1)\nPRN(V2)\n",
       Prn("PRN(V1)", Num("+3.141592653589793E+00")) + Prn("PRN(V2)", Num("+1.800000000000000E+02"))},
      {"a function of a text", "V1 = ABS(\"x\")\n", Err("V1 = ABS(\"x\")", 9, kKind), RTERROR},
      {"a function with two arguments for one", "V1 = ABS(1, 2)\n", Err("V1 = ABS(1, 2)", 9, kArgs), RTERROR},
      {"points", "P1 = PXY(10, 20)\nP2 = PPDA(P1, 10, 90)\nP3 = PDA(2, 180)\nP4 = PPXY(P1, 1, -1)\n"
                 "PRN(P2)\nPRN(P3)\nPRN(P4)\n",
       Prn("PRN(P2)", "PNT:+1.000000000000000E+01,+3.000000000000000E+01") +
           Prn("PRN(P3)", "PNT:-2.000000000000000E+00,+2.449293598294706E-16") +
           Prn("PRN(P4)", "PNT:+1.100000000000000E+01,+1.900000000000000E+01")},
      {"measures", "C1 = CPR(PXY(3, 4), 5)\nV1 = XP(PC(C1)) + YP(PC(C1)) * 10 + RC(C1) * 100\nPRN(V1)\nPRN(C1)\n",
       Prn("PRN(V1)", Num("+5.430000000000000E+02")) +
           Prn("PRN(C1)", "CIR:+3.000000000000000E+00,+4.000000000000000E+00,+5.000000000000000E+00")},
      {"a circle through a point", "C1 = CPP(PXY(0, 0), PXY(3, 4))\nPRN(RC(C1))\n",
       Prn("PRN(RC(C1))", Num("+5.000000000000000E+00"))},
      {"a circle through its centre", "C1 = CPP(PXY(1, 1), PXY(1, 1))\n",
       Err("C1 = CPP(PXY(1, 1), PXY(1, 1))", 5, "ERR:円を求められません。"), RTERROR},
      {"straight angle", "S1 = SPP(PXY(0, 0), PXY(1, 1))\nV1 = AS(S1)\nPRN(V1)\n",
       Prn("PRN(V1)", Num("+4.500000000000000E+01"))},
      {"straight through one point", "P1 = PXY(1, 1)\nS1 = SPP(P1, P1)\n",
       Err("S1 = SPP(P1, P1)", 5, "ERR:直線を求められません。"), RTERROR},
      {"a number for a point", "C1 = CPR(5, 5)\n", Err("C1 = CPR(5, 5)", 9, kKind), RTERROR},
      {"a wrong separator", "P1 = PXY(1; 2)\n", Err("P1 = PXY(1; 2)", 9, kArgs), RTERROR},
      {"a construction without assignment", "PXY(1, 2)\n", Err("PXY(1, 2)", 7, kSyntax), RTERROR},
  };
  RunRows(rows);
}
}  // namespace
