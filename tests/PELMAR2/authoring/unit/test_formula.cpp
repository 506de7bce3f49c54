// The formula check of typed values and offsets: what passes, what is refused with which message
// and where the caret goes.
#include "crendal_fixture.h"
#include "def_formula.h"

namespace crendaltest {
namespace {

TEST(FormulaCheck, AcceptsOrRefusesWithMessageAndCaret) {
  struct Case {
    const wchar_t* text;
    std::set<long> declared;
    const wchar_t* message;  // nullptr: the text passes
    // Zero-based index into text of the character at fault: in ABS(V1)+SIN(V2) the undeclared V2
    // starts at 12. A missing part is reported where it was expected, so SIN(V1 gives 6, the
    // length of the text. Not compared when the text passes.
    size_t column;
  };
  const wchar_t* undefined = L"ERR:この変数は定義されていません。";
  const wchar_t* noSuch = L"ERR:そのような変数名はありません。";
  const wchar_t* syntax = L"ERR:文法エラーです。";
  const wchar_t* badArg = L"ERR:引き数が不正です。";
  const wchar_t* argKind = L"ERR:引き数のタイプが違います。";
  const wchar_t* open = L"ERR:括弧が閉じていません。";
  // A wrong argument count is faulted at the character that reveals it: the closing bracket at 8
  // in ATAN2(V1), the comma at 6 in SIN(V1,V2).
  const Case cases[] = {
      {L"V1*2+V2", {1, 2}, nullptr, 0},
      {L"V1*2+V2", {1}, undefined, 5},
      {L"V2*V1", {1}, undefined, 0},
      {L"V1*V2", {1}, undefined, 3},
      {L"V3/2", {1, 2, 3}, nullptr, 0},
      {L"V3/2", {1, 2}, undefined, 0},
      {L"V00001+1", {1}, nullptr, 0},
      {L"v 1 * 2 {half} + 1.5E+3", {1}, nullptr, 0},
      {L"PI*DSCL-FMOD(V1,2)", {1}, nullptr, 0},
      {L"ATAN2(V1,V2)", {1, 2}, nullptr, 0},
      {L"ATAN2(V1)", {1}, badArg, 8},
      {L"SIN(V1,V2)", {1, 2}, badArg, 6},
      {L"SIN(V1", {1}, open, 6},
      {L"SIN(\"a\")", {}, argKind, 4},
      {L"SIN(P1)", {}, argKind, 4},
      {L"SIN()", {}, syntax, 4},
      {L"ABS(V1)+SIN(V2)", {1}, undefined, 12},
      {L"(V1+2))", {1}, L"ERR:右括弧が余分です。", 6},
      {L"(V1", {1}, open, 3},
      {L"(V1,2)", {1}, badArg, 3},
      {L"V1,2", {1}, L"ERR:入力式が不正です。", 2},
      {L"Q1", {1}, noSuch, 0},
      {L"D1", {1}, noSuch, 0},
      {L"VX", {1}, syntax, 0},
      {L"V", {1}, syntax, 0},
      {L"-V1", {1}, nullptr, 0},
      {L"V1+", {1}, syntax, 3},
      {L"", {}, syntax, 0},
      {L"*2", {}, syntax, 0},
      // Points, straights and circles pass alone and in sums, never as factors.
      {L"P1+S2-C3", {}, nullptr, 0},
      {L"2*P1", {}, syntax, 2},
      {L"P1^2", {}, syntax, 0},
      {L"2^V2", {1}, undefined, 2},
      {L"V1^2^V1", {1}, nullptr, 0},
      {L"1.5E3", {}, syntax, 4},
      {L"\"abc", {}, L"ERR:文字列が閉じていません。", 0},
      {L"\"abc\"", {}, nullptr, 0},
      // No definition has a variable 0.
      {L"V0", {1}, undefined, 0},
  };
  for (const Case& c : cases) {
    DefFormulaFault fault;
    bool passed = Def_CheckFormulaText(c.text, c.declared, &fault);
    SCOPED_TRACE(tvx_to_utf8(c.text));
    EXPECT_EQ(passed, c.message == nullptr) << tvx_to_utf8(fault.message);
    // A text meant to pass has no message or caret to compare. One that passed against expectation
    // has already failed the check above, so its fault is not compared either.
    if (!c.message || passed) continue;
    EXPECT_EQ(tvx_to_utf8(fault.message), tvx_to_utf8(c.message));
    EXPECT_EQ(fault.column, c.column);
  }
}

TEST(FormulaCheck, AlertShowsTheCaretUnderTheFaultAtMost81BlanksIn) {
  // Column 5 puts five blanks before the caret, so it stands under the V of V2.
  DefFormulaFault fault{L"ERR:この変数は定義されていません。", 5};
  EXPECT_EQ(tvx_to_utf8(Def_FormulaAlertText(L"V1*2+V2", fault)),
            "V1*2+V2\n     ^\nERR:この変数は定義されていません。\n\n");
  std::wstring longText(100, L'1');
  fault.column = 99;
  std::wstring alert = Def_FormulaAlertText(longText, fault);
  // The 100 digits and their line break fill indexes 0 to 100, so the caret line starts at 101.
  // Its 83 characters are 81 blanks, the caret and a line break, although the column is 99.
  EXPECT_EQ(alert.substr(101, 83), std::wstring(81, L' ') + L"^\n");
}

TEST_F(ModelTest, DeclarationNamesTheNumberedVariablesAndForAnOffsetTheNextOne) {
  // The item numbered 0 sits between the two numbered ones and must leave no name in the
  // declaration.
  for (int number : {1, 0, 2}) {
    VariableItem v;
    v.kind = L'H';
    v.number = number;
    Def_AddVariableItem(v);
  }
  EXPECT_EQ(tvx_to_utf8(Def_FormulaDeclaration(kDefCheckValue)), "( V1 V2)");
  EXPECT_EQ(tvx_to_utf8(Def_FormulaDeclaration(kDefCheckOffset)), "( V1 V2 V3)");
  EXPECT_EQ(Def_DeclaredVariables(L"( V1 V2 V3)"), (std::set<long>{1, 2, 3}));
  // Empty brackets are a valid declaration of no variables.
  EXPECT_EQ(Def_DeclaredVariables(L"()"), std::set<long>{});

  // The value of the variable being defined may not name it; its dimension line's offset may.
  EXPECT_EQ(Def_CheckFormula(L"V3/2", kDefCheckValue), kDefFormulaRefused);
  EXPECT_EQ(Def_CheckFormula(L"V3/2", kDefCheckOffset), kDefFormulaAccepted);
  // An offset reaches only one number past the existing variables: V3 is declared, V4 is not.
  EXPECT_EQ(Def_CheckFormula(L"V4/2", kDefCheckOffset), kDefFormulaRefused);
}

}  // namespace
}  // namespace crendaltest
