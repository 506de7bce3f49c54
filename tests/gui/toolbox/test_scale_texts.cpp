// The scale bar's paper-size and ratio texts from the drawing's limits and dimension scale.
#include <gtest/gtest.h>

#include <string>

#include "scale_texts.h"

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
    double d = c.dimscale <= 1e-8 ? 1.0 : c.dimscale;
    bool found = !c.found;
    EXPECT_EQ(std::wstring(Tvx_PaperSizeText(c.x / d, c.y / d, &found)), c.paper) << c.x << "," << c.y;
    EXPECT_EQ(found, c.found) << c.x << "," << c.y;
    EXPECT_EQ(std::wstring(Tvx_ScaleRatioText(c.dimscale, L"/")), c.ratio) << c.dimscale;
  }
  EXPECT_EQ(std::wstring(Tvx_ScaleRatioText(3, L":")), L"1:3");
  EXPECT_EQ(std::wstring(Tvx_TrimmedNumber(1.0 / 3.0, 4)), L"0.3333");
  EXPECT_EQ(std::wstring(Tvx_TrimmedNumber(50, 8)), L"50");
}
