// The scale bar's paper-size and ratio texts from the drawing's limits and dimension scale.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scale_texts.h"

// Checks the text helpers on plain values, without a host or a toolbar. Tables of cases cover the
// paper name with its found flag, the ratio, the splitting of typed scales and the merging of the
// list. Sizes are divided by the dimension scale before the paper is looked up, so 840 x 594 at 2
// is an A3 with ratio 1/2.
TEST(ScaleTexts, PaperAndRatioFollowTheLimitsAndTheDimensionScale) {
  const struct {
    double x, y, dimscale;
    const wchar_t* paper;
    bool found;
    const wchar_t* ratio;
  } kCases[] = {
      {420, 297, 1, L"A3", true, L"1/1"},
      {840, 594, 2, L"A3", true, L"1/2"},
      {297, 420, 1, L"A3ver", true, L"1/1"},
      {500, 300, 1, L"?", false, L"1/1"},
      {300, 500, 1, L"?ver", false, L"1/1"},
      {420.0005, 296.9995, 1, L"A3", true, L"1/1"},  // within 0.001
      {1456, 1030, 1, L"B0", true, L"1/1"},
      {105, 74, 0.5, L"A5", true, L"2/1"},
      {1050, 742.5, 2.5, L"A3", true, L"1/2.5"},
      {420, 297, 0, L"A3", true, L"1/1"},  // no dimension scale counts as 1
  };
  for (const auto& c : kCases) {
    // Keeps a dimension scale of 0 from dividing the limits by zero; 420 x 297 then stays A3.
    double d = c.dimscale <= 1e-8 ? 1.0 : c.dimscale;
    // Starts as the opposite of the expected value, so a function that never sets it fails.
    bool found = !c.found;
    EXPECT_EQ(std::wstring(Tvx_PaperSizeText(c.x / d, c.y / d, &found)), c.paper) << c.x << "," << c.y;
    EXPECT_EQ(found, c.found) << c.x << "," << c.y;
    EXPECT_EQ(std::wstring(Tvx_ScaleRatioText(c.dimscale, L"/")), c.ratio) << c.dimscale;
  }
  EXPECT_EQ(std::wstring(Tvx_ScaleRatioText(3, L":")), L"1:3");
  // The second argument limits the decimals; unused ones are dropped, so 50 with 8 stays "50".
  EXPECT_EQ(std::wstring(Tvx_TrimmedNumber(1.0 / 3.0, 4)), L"0.3333");
  EXPECT_EQ(std::wstring(Tvx_TrimmedNumber(50, 8)), L"50");
}

// ":", "/" and "x" all split the text. The separator is written even when a side is empty: "12"
// becomes "12/" and an empty text "/".
TEST(ScaleTexts, TypedScalesAreRebuiltWithTheSeparator) {
  const struct {
    const wchar_t* typed;
    const wchar_t* sep;
    const wchar_t* rebuilt;
    const wchar_t* numerator;
    const wchar_t* denominator;
  } kCases[] = {
      {L"1:50", L"/", L"1/50", L"1", L"50"}, {L"1/2.5", L":", L"1:2.5", L"1", L"2.5"},
      {L"/7", L"/", L"/7", L"", L"7"},       {L"12", L"/", L"12/", L"12", L""},
      {L"2x3", L"/", L"2/3", L"2", L"3"},    {L"", L"/", L"/", L"", L""},
  };
  for (const auto& c : kCases) {
    CString num, den;
    EXPECT_EQ(std::wstring(Tvx_RebuildScaleText(c.typed, c.sep, &num, &den)), c.rebuilt) << c.typed;
    EXPECT_EQ(std::wstring(num), c.numerator) << c.typed;
    EXPECT_EQ(std::wstring(den), c.denominator) << c.typed;
  }
}

// In the first case 0/5 and the repeated 1/2 drop out, then only 1/50 is still new among the old
// entries. DwgScale is not added by the merge itself: "2/1" gives just "2/1".
TEST(ScaleTexts, TheListTakesTheTextsPiecesThenTheOldEntriesEachOnce) {
  // Leaves a blank after each entry, hence the trailing blanks in the expected lists.
  auto joined = [](const std::vector<CString>& list) {
    std::wstring s;
    for (const CString& e : list) s += std::wstring(e) + L" ";
    return s;
  };
  const struct {
    const wchar_t* text;
    std::vector<CString> old;
    const wchar_t* sep;
    const wchar_t* list;
  } kCases[] = {
      {L"1/2 0/5 1/2 DWGSCALE", {L"1/50", L"1/2", L"DwgScale"}, L"/", L"1/2 DwgScale 1/50 "},
      // Blanks around and between, a piece too short, a missing number.
      {L"  1:5   2/ 3 /4 ", {}, L"/", L"1/5 "},
      // A new separator turns the old entries, the spelling of "DwgScale" is the list's.
      {L"", {L"1/2", L"dwgscale", L"1:2"}, L":", L"1:2 DwgScale "},
      {L"2/1", {L"", L"2/1"}, L"/", L"2/1 "},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(joined(Tvx_MergeScaleList(c.text, c.old, c.sep)), c.list) << c.text;
}
