// The text, path and angle routines of the parts module, and the record version comparison.
#include <cmath>

#include "balloon_xdata.h"
#include "parts_unit_fixture.h"
#include "tvx_halfwidth.h"
#include "tvx_pathangle.h"

namespace {

using partstest::PartsUnit;
using PartsRoutines = PartsUnit;

// Text counts when it is all ASCII digits with at least one that is not zero. The 20-digit row
// exceeds a 64-bit integer, so the answer must not depend on converting the text to a number.
TEST(PartsText, PositiveIntegerText) {
  struct Case {
    const wchar_t* text;
    bool positive;
  } const kCases[] = {
      {L"12", true},    {L"012", true},  {L"0", false}, {L"000", false}, {L"1.0", false}, {L"１２", false},
      {L"-3", false},   {L"", false},    {L"1a", false}, {L" 1", false}, {L"99999999999999999999", true},
  };
  for (const Case& c : kCases) EXPECT_EQ(Tvx_IsPositiveIntegerText(c.text), c.positive) << c.text;
}

TEST(PartsText, HalfWidthText) {
  // A count of -1 covers the whole string; a positive count limits the check to that many
  // characters.
  EXPECT_TRUE(Tvx_IsHalfWidthText(L"A-12 b", -1));
  EXPECT_TRUE(Tvx_IsHalfWidthText(L"ｶﾞ", -1));
  EXPECT_FALSE(Tvx_IsHalfWidthText(L"A１", -1));
  EXPECT_TRUE(Tvx_IsHalfWidthText(L"A１", 1));  // only the first character is looked at
  EXPECT_FALSE(Tvx_IsHalfWidthText(L"部品", -1));
}

// Parts compare as numbers and absent ones count as zero: 1.10.0 is above 1.9.0 because 10 > 9,
// and 1.1 equals 1.1.0. Empty text ranks below 1.1.0.
TEST(PartsText, CompareVersion) {
  struct Case {
    const wchar_t* a;
    const wchar_t* b;
    int result;
  } const kCases[] = {
      {L"1.1.0", L"1.1.0", 0}, {L"1.1", L"1.1.0", 0},  {L"", L"1.1.0", -1},     {L"1.0.9", L"1.1.0", -1},
      {L"1.10.0", L"1.9.0", 1}, {L"2", L"1.1.0", 1},   {L"1.1.0.1", L"1.1.0", 1}, {L"1.01", L"1.1", 0},
  };
  for (const Case& c : kCases) EXPECT_EQ(Tvx_CompareVersion(c.a, c.b), c.result) << c.a << " vs " << c.b;
}

TEST_F(PartsRoutines, PathCombineAndWorldAngleInTheWorldUcs) {
  CString out;
  EXPECT_EQ(Tvx_PathCombine(out, L"C:\\parts", L"a.pld"), L"C:\\parts\\a.pld");
  EXPECT_EQ(Tvx_PathCombine(out, L"C:\\parts\\", L"a.pld"), L"C:\\parts\\a.pld");
  EXPECT_NEAR(Tvx_WcsAngleToUcs(0.5), 0.5, 1e-12);
  // A negative angle comes back as it is, not wrapped into 0 to 2π.
  EXPECT_NEAR(Tvx_WcsAngleToUcs(-2.0), -2.0, 1e-12);
}

}  // namespace
