// Rules of the diameter and radius dialog: the mark switch and the fit-list switch.
#include <gtest/gtest.h>

#include "dimdia.h"

namespace {

// Switching off removes the mark in front of "<>", in either case or as a bare "c", and keeps what
// precedes it: "2-c<>" becomes "2-<>". Switching on inserts it right before "<>". A text without
// "<>" is returned unchanged.
TEST(DimDiaRules, MarkSwitch) {
  struct Case {
    const wchar_t* text;
    bool diameter;
    bool on;
    const wchar_t* expected;
  } cases[] = {
      {L"%%c<>", true, false, L"<>"},        {L"<>", true, true, L"%%c<>"},
      {L"*%%C<>H7", true, false, L"*<>H7"},  {L"2-%%c<>", true, false, L"2-<>"},
      {L"2-c<>", true, false, L"2-<>"},      {L"2-<>", true, true, L"2-%%c<>"},
      {L"R<>", false, false, L"<>"},         {L"<>", false, true, L"R<>"},
      {L"12.5", true, true, L"12.5"},
  };
  for (const Case& c : cases)
    EXPECT_STREQ(Dim_SwitchMark(c.text, c.diameter, c.on), c.expected) << c.text;
}

// A fit is carried over by matching its name without regard to case, so "h7" becomes "H7". One
// with no counterpart, like "g6", falls back to "なし".
TEST(DimDiaRules, FitListSwitch) {
  CStringArray holes, shafts;
  holes.Add(L"なし");
  holes.Add(L"H7");
  shafts.Add(L"なし");
  shafts.Add(L"h7");
  EXPECT_STREQ(Dim_SwitchFitList(L"h7", true, holes), L"H7");
  EXPECT_STREQ(Dim_SwitchFitList(L"g6", true, holes), L"なし");
  EXPECT_STREQ(Dim_SwitchFitList(L"H7", false, shafts), L"h7");
  EXPECT_STREQ(Dim_SwitchFitList(L"H7", true, holes), L"H7");
  EXPECT_STREQ(Dim_SwitchFitList(L"なし", true, holes), L"なし");
  // Counts the digits after the point; without a point the result is 0.
  EXPECT_EQ(Dim_DecimalDigits(L"0.025"), 3);
  EXPECT_EQ(Dim_DecimalDigits(L"0"), 0);
}

}  // namespace
