// The angular family's rules: the tolerance text in degrees, the direction kind that follows a TAD
// change, and the arc length on the side of the location.
#include <gtest/gtest.h>

#include <cmath>

#include "dimarc.h"

namespace {

TEST(DimAngRules, ToleranceText) {
  struct Case {
    const wchar_t *text, *upper, *lower;
    bool on;
    const wchar_t* unit;
    const wchar_t* expected;
  } cases[] = {
      {L"<>", L"0.5", L"0.3", true, L"°", L"<>{\\H1x;\\S+0.5°^-0.3°;}"},
      {L"<>", L"0.5", L"0.5", true, L"°", L"<>{\\H0.7x;±0.5°}"},
      {L"<>", L"0.5", L"-0.3", true, L"°", L"<>{\\H1x;\\S+0.5°^+0.3°;}"},
      {L"<>", L"-0.5", L"+0.3", true, L"°", L"<>{\\H1x;\\S-0.5°^-0.3°;}"},
      // A zero deviation is a blank and the number as typed, without its sign.
      {L"<>", L"0", L"0.3", true, L"°", L"<>{\\H1x;\\S 0°^-0.3°;}"},
      {L"<>", L"+0.1", L"0", true, L"°", L"<>{\\H1x;\\S+0.1°^ 0°;}"},
      {L"<>", L"-0", L"0.3", true, L"°", L"<>{\\H1x;\\S 0°^-0.3°;}"},
      // An overriding text keeps its text and gets the tolerance after it; prefix and tail stay.
      {L"45°", L"0.5", L"0.5", true, L"°", L"45°{\\H0.7x;±0.5°}"},
      {L"R<>mm", L"0.5", L"0.3", true, L"", L"R<>{\\H1x;\\S+0.5^-0.3;}mm"},
      {L"R<>mm", L"0.5", L"0.3", false, L"°", L"R<>mm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.upper << " " << c.lower);
    CString text = c.text;
    Dim_AngularToleranceText(text, L"", c.upper, c.lower, c.on, L"0.7", L"1", c.unit);
    EXPECT_EQ(std::wstring(text), c.expected);
  }
}

TEST(DimAngRules, TheDirectionKindFollowsTheTextPlacement) {
  struct Case {
    int kind, previous, tad, expected;
  } cases[] = {
      {0, 2, 3, 1}, {0, 2, 2, 0}, {0, 2, 1, 4},  // outside parallel
      {1, 3, 2, 0}, {1, 3, 3, 1}, {1, 3, 0, 4},  // JIS parallel
      {2, 2, 3, 3}, {3, 3, 2, 2},                // horizontal kinds stay horizontal
      {4, 1, 2, 4}, {0, 3, 2, 4},                // "その他" and a kind that did not match its TAD
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.previous << "->" << c.tad);
    EXPECT_EQ(Dim_KindForTad(c.kind, c.previous, c.tad), c.expected);
  }
}

TEST(DimArcRules, TheLengthOfTheArcOnTheLocationsSide) {
  const ads_point v = {1, 1, 0}, p1 = {11, 1, 0}, p2 = {1, 11, 0};
  struct Case {
    const char* name;
    ads_point location;
    double expected;
  } cases[] = {
      {"inside the sweep", {6, 6, 0}, 10 * M_PI / 2},
      {"outside", {-4, -4, 0}, 10 * 3 * M_PI / 2},
      {"on the first direction", {20, 1, 0}, 10 * M_PI / 2},
      {"on the second direction counts as outside", {1, 20, 0}, 10 * 3 * M_PI / 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(DimArc_Length(10, v, p1, p2, c.location), c.expected, 1e-9);
  }
  // Clockwise points: the counter-clockwise sweep is the long one.
  const ads_point inside = {-4, -4, 0};
  EXPECT_NEAR(DimArc_Length(10, v, p2, p1, inside), 10 * 3 * M_PI / 2, 1e-9);
}

TEST(DimArcRules, TheNumberInTheTemplate) {
  struct Case {
    const wchar_t* textTemplate;
    double lfac;
    int unit;
    const wchar_t* expected;
  } cases[] = {
      {L"<>", 1, 2, L"15.71"},          {L"R<>", 1, 2, L"R15.71"},   {L"*<>", 1, 2, L"*15.71"},
      {L"ABC", 1, 2, L"15.71"},         {L"<>", 2, 2, L"31.42"},     {L"<>", 1, 8, L"15.71"},
      {L"(<>)", 0.5, 2, L"(7.85)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.textTemplate);
    EXPECT_EQ(std::wstring(DimArc_LengthText(10 * M_PI / 2, c.textTemplate, c.lfac, c.unit, 2)), c.expected);
  }
}

}  // namespace
