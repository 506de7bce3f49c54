// The editors' readers of outside values: TVX_Editor's count arguments and the stored counts.
#include <gtest/gtest.h>

#include <climits>

#include "orn_values.h"

namespace {

TEST(OrnValues, CountArgumentsOfEachType) {
  struct Case {
    short type;
    long long i;
    double r;
    const wchar_t* s;
    OrnCount read;
    // Reals are cut towards zero (2.9 to 2, -1.5 to -1) and values too large stop at INT_MAX. A
    // string gives its leading number, so one without digits is still kOk, with 0.
    int value;
  } cases[] = {
      {RTSHORT, 2, 0, nullptr, OrnCount::kOk, 2},
      {RTLONG, 70000, 0, nullptr, OrnCount::kOk, 70000},
      {RTREAL, 0, 2.9, nullptr, OrnCount::kOk, 2},
      {RTREAL, 0, -1.5, nullptr, OrnCount::kOk, -1},
      {RTREAL, 0, 1e300, nullptr, OrnCount::kOk, INT_MAX},
      {RTSTR, 0, 0, L"2", OrnCount::kOk, 2},
      {RTSTR, 0, 0, L" -1", OrnCount::kOk, -1},
      {RTSTR, 0, 0, L"3abc", OrnCount::kOk, 3},
      {RTSTR, 0, 0, L"abc", OrnCount::kOk, 0},
      {RTSTR, 0, 0, L"99999999999999999999", OrnCount::kOk, INT_MAX},
      {RTLB, 0, 0, nullptr, OrnCount::kWrong, 0},
      {RTPOINT, 0, 0, nullptr, OrnCount::kWrong, 0},
      {RTNIL, 0, 0, nullptr, OrnCount::kWrong, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    resbuf rb{};
    rb.restype = c.type;
    if (c.type == RTSHORT) rb.resval.rint = static_cast<short>(c.i);
    if (c.type == RTLONG) rb.resval.rlong = static_cast<int>(c.i);
    if (c.type == RTREAL) rb.resval.rreal = c.r;
    // The cast is harmless because rb lives on the stack and is not passed to acutRelRb, which
    // would free the literal.
    if (c.type == RTSTR) rb.resval.rstring = const_cast<wchar_t*>(c.s);
    int value = 0;
    EXPECT_EQ(Orn_ReadCount(&rb, &value), c.read);
    EXPECT_EQ(value, c.value);
  }
  int value = 0;
  EXPECT_EQ(Orn_ReadCount(nullptr, &value), OrnCount::kMissing);
}

// Unlike a count argument, a stored count must be a whole number from end to end, blanks around it
// aside: "3x" gives the default here, while Orn_ReadCount takes 3 from "3abc".
TEST(OrnValues, StoredCountsThatAreNoNumberReadAsTheDefault) {
  struct Case {
    const wchar_t* text;
    int value;
  } cases[] = {{L"3", 3}, {L" 12 ", 12}, {L"-4", -4}, {L"", 99}, {L"x", 99}, {L"3x", 99}, {L"1.5", 99}, {L"+", 99}};
  for (const Case& c : cases) EXPECT_EQ(Orn_ParseStoredCount(c.text, 99), c.value) << tvx_to_utf8(c.text);
  // A second default, 7, shows that a null text returns the caller's value and not a fixed one.
  EXPECT_EQ(Orn_ParseStoredCount(nullptr, 7), 7);
}

// Only control characters at the end go; blanks stay on both sides, and a text of nothing but
// controls becomes empty.
TEST(OrnValues, ListEntriesLoseTheirTrailingControlCharacters) {
  EXPECT_STREQ(Orn_StripTrailingControls(L"φ10\r\n\t"), L"φ10");
  EXPECT_STREQ(Orn_StripTrailingControls(L" a b "), L" a b ");
  EXPECT_STREQ(Orn_StripTrailingControls(L"\n"), L"");
}

}  // namespace
