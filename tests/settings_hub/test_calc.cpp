// The expression evaluator: worked examples and invalid forms.
#include <gtest/gtest.h>

#include "tvxdll_exports.h"

namespace {

// Runs texts through dll_tvxlt_calc and checks its answer together with the number it writes. A
// valid text gives 1 and a value; an invalid, overlong or non-finite one gives 0 and must leave
// the caller's variable alone, which is why the failure tests preset it.
struct CalcCase {
  const wchar_t* text;
  double value;
};

// Power binds tighter than a leading sign (-2^2 is -4) and groups from the right (2^3^2 is 2^9,
// 512). A colon divides, and angles are in degrees.
const CalcCase kValid[] = {
    {L"1+2*3", 7},
    {L"(1+2)*3", 9},
    {L"-2^2", -4},
    {L"2^3^2", 512},
    {L"8/2:2", 2},
    {L"sin(30)", 0.5},
    {L"atan(1)", 45},
    {L"sqr(16)", 4},
    {L"PI", 3.141592653589793},
    {L".5*4", 2},
    {L"1 0 + 1", 11},
    {L"2,5", 2},
    {L"(2)abc", 2},
    {L"1.2.3", 1.2},
    {L"2*(3+4)", 14},
    {L"100*sin(30)", 50},
    {L"cos(60)", 0.5},
    {L"TAN(45)", 1},
    {L"+3-1-1", 1},
    {L"-(2+3)*2", -10},
    {L"sin(-30)", -0.5},
    {L"pi*2", 6.283185307179586},
    {L" ( 2 ) ", 2},
    {L"2..", 2},
    {L"10-2-3", 5},
    {L"2^(0-1)", 0.5},
};

TEST(HubCalc, WorkedExamples) {
  for (const CalcCase& c : kValid) {
    double v = -999;
    EXPECT_EQ(dll_tvxlt_calc(c.text, &v), 1) << c.text;
    EXPECT_NEAR(v, c.value, 1e-12) << c.text;
  }
}

TEST(HubCalc, InvalidFormsLeaveTheOutputUntouched) {
  // A sign directly after an operator is refused, so 2^-1 fails where 2^(0-1) gives 0.5.
  const wchar_t* invalid[] = {L"",    L"   ",    L"2x", L"2*-3", L"foo", L"cosh(1)", L"(2",
                              L"2)",  L"sin(30", L"*2", L"2+",   L"()",  L".5.5",    L"2 3x",
                              L"sqr", L"1+(2",   L"@",  L"(1))", L"2^-1"};
  for (const wchar_t* text : invalid) {
    double v = 42.0;
    EXPECT_EQ(dll_tvxlt_calc(text, &v), 0) << text;
    EXPECT_EQ(v, 42.0) << text;
  }
  double v = 1;
  EXPECT_EQ(dll_tvxlt_calc(nullptr, &v), 0);
  EXPECT_EQ(dll_tvxlt_calc(L"1", nullptr), 0);
}

// Not-a-number and infinite results are failures, never a success with a useless value.
TEST(HubCalc, NonFiniteResultsFail) {
  // 10^400 exceeds the range of a double. 1/(1/0) would end as a finite 0, yet the infinite inner
  // result already makes it fail.
  for (const wchar_t* text : {L"1/0", L"sqr(-1)", L"0:0", L"10^400", L"1/(1/0)", L"-1/0"}) {
    double v = 42.0;
    EXPECT_EQ(dll_tvxlt_calc(text, &v), 0) << text;
    EXPECT_EQ(v, 42.0) << text;
  }
}

TEST(HubCalc, OverlongTextsAndTokensAreInvalid) {
  double v = 42.0;
  std::wstring sum;
  for (int i = 0; i < 130; ++i) sum += L"1+";
  sum += L"1";  // 261 characters
  EXPECT_EQ(dll_tvxlt_calc(sum.c_str(), &v), 0);
  std::wstring digits(100, L'1');  // a number of 100 characters
  EXPECT_EQ(dll_tvxlt_calc(digits.c_str(), &v), 0);
  EXPECT_EQ(v, 42.0);
  // Together with the 100 digits above, this puts the longest accepted number between 79 and 99
  // characters.
  std::wstring fits(79, L'1');
  EXPECT_EQ(dll_tvxlt_calc(fits.c_str(), &v), 1);
}

}  // namespace
