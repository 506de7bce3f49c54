// The text a button's macro sends for its dispatch mode, and the DIESEL parts through the host's
// menu evaluation.
#include <gtest/gtest.h>

#include <string>

#include "ed/menucmd.h"
#include "toolbox_fixture.h"
#include "toolcmd.h"

namespace {

// Turns button macros and menu expressions into text and compares it character by character,
// control characters included. A macro passes through Tvx_ButtonCommandText, which also evaluates
// a $M= part, while the evaluator is tested directly and through acedMenuCmd, whose result waits
// for the next acedGetInput.
struct MacroCase {
  const wchar_t* macro;
  int mode;
  bool running;
  const wchar_t* sent;
};

// Mode 2 puts two cancels in front, mode 0 sends the macro's own, and mode -2 keeps them only
// while a command is running. A semicolon becomes a newline. A space is added unless the text ends
// in a control character, a backslash or a plus, so "X" gains one and "X+" does not.
TEST_F(ToolBoxRegTest, MacrosBecomeTheTextTheCommandLineReceives) {
  const MacroCase cases[] = {
      {L"TVX_LINE", 2, false, L"\x03\x03TVX_LINE "},
      {L"^C^CTVX_DIMLIN;", 0, false, L"\x03\x03TVX_DIMLIN\n"},
      {L"^C^CTVX_MOVE", -2, false, L"TVX_MOVE "},
      {L"^C^CTVX_MOVE", -2, true, L"\x03\x03TVX_MOVE "},
      {L"^C^CSKETCH \\", 0, false, L"\x03\x03SKETCH \\"},
      {L"^C^C.ZOOM;E;^P", 0, false, L"\x03\x03.ZOOM\nE\n\x10"},
      {L"a^cb", 2, false, L"\x03\x03" L"a^cb "},
      {L"  ^c^cX+", 0, false, L"\x03\x03X+"},
      {L"^C^CUSERI2;5;", 0, false, L"\x03\x03USERI2\n5\n"},
      {L"^B^G^O^E^H^M^I^Q^T^V^Z^D^X", 2, false, L"\x03\x03\x02\x07\x0f\x05\x08\x0d\x09\x11\x14\x16\x1a\x04^X "},
      {L"", 2, false, L"\x03\x03"},  // ends with a cancel: no space
  };
  for (const MacroCase& c : cases) {
    SCOPED_TRACE(tvx_to_utf8(c.macro));
    EXPECT_EQ(std::wstring(Tvx_ButtonCommandText(c.macro, c.mode, c.running)), c.sent);
  }
}

TEST_F(ToolBoxRegTest, DieselPartsAreEvaluatedOrLeftAsTheirExpression) {
  resbuf rb{};
  rb.restype = RTSHORT;
  // With TILEMODE at 1 the first condition holds and gives _MSPACE; the second compares 1 with 0
  // and gives _PSPACE.
  rb.resval.rint = 1;
  ASSERT_EQ(acedSetVar(L"TILEMODE", &rb), RTNORM);
  EXPECT_EQ(std::wstring(Tvx_ButtonCommandText(L"$M=$(if,$(getvar,tilemode),_MSPACE,_PSPACE)", 2, false)),
            L"\x03\x03_MSPACE ");
  EXPECT_EQ(std::wstring(Tvx_ButtonCommandText(L"^C^C$M=$(if,$(=,$(getvar,tilemode),0),_MSPACE,_PSPACE);X", 0,
                                               false)),
            L"\x03\x03_PSPACE\nX ");
  // An unknown function leaves "M=" and the expression.
  EXPECT_EQ(std::wstring(Tvx_ButtonCommandText(L"$M=$(nosuch,1)", 2, false)), L"\x03\x03M=$(nosuch,1) ");
}

struct DieselCase {
  const wchar_t* expression;
  const wchar_t* result;  // null: an error
};

TEST_F(ToolBoxRegTest, TheMenuEvaluatorKnowsItsSixFunctions) {
  // eq compares text, case included, while = compares numbers, so 2 equals 2.0. and and or work on
  // bits: 6 and 3 give 2; 4, 1 and 2 give 7.
  const DieselCase cases[] = {
      {L"$(if,1,a,b)", L"a"},
      {L"$(if,0,a,b)", L"b"},
      {L"$(if,0,a)", L""},
      {L"x$(eq,ab,ab)y", L"x1y"},
      {L"$(eq,ab,AB)", L"0"},
      {L"$(=,2,2.0)", L"1"},
      {L"$(and,6,3)", L"2"},
      {L"$(or,4,1,2)", L"7"},
      {L"$(if,$(and,$(getvar,tilemode),1),on,off)", L"on"},
      {L"$(if,1,a", nullptr},
      {L"$(frob,1)", nullptr},
      {L"$(if,1)", nullptr},
  };
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = 1;
  ASSERT_EQ(acedSetVar(L"TILEMODE", &rb), RTNORM);
  for (const DieselCase& c : cases) {
    SCOPED_TRACE(tvx_to_utf8(c.expression));
    std::wstring result;
    bool ok = tvx_diesel_eval(c.expression, &result);
    ASSERT_EQ(ok, c.result != nullptr);
    if (ok) EXPECT_EQ(result, c.result);
  }
  EXPECT_EQ(acedMenuCmd(L"M=$(eq,a,a)"), RTKWORD);
  TCHAR input[32] = L"";
  EXPECT_EQ(acedGetInput(input), RTNORM);
  EXPECT_STREQ(input, L"1");
  EXPECT_EQ(acedMenuCmd(L"$(eq,a,a)"), RTERROR);
  EXPECT_EQ(acedMenuCmd(L"M=$(eq,a"), RTERROR);
}

}  // namespace
