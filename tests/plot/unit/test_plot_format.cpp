// Lengths and scales of the plot dialog as text and back.
#include <gtest/gtest.h>

#include "plot_format.h"

namespace {

TEST(PlotFormat, HundredthsAsMillimetres) {
  const struct {
    int value;
    const wchar_t* text;
  } cases[] = {{1234, L"12.34"}, {1230, L"12.3"}, {1200, L"12.0"}, {5, L"0.05"},
               {-150, L"-1.5"},  {0, L"0.0"},     {42000, L"420.0"}, {-7, L"-0.07"}};
  for (const auto& c : cases) {
    CString out;
    Tvx_FormatHundredths(c.value, out);
    EXPECT_STREQ(out, c.text) << c.value;
  }
}

TEST(PlotFormat, DecimalTruncatedToOnePlace) {
  const struct {
    double x;
    int min;
    const wchar_t* text;
  } cases[] = {{2.96, 0, L"2.9"}, {3.0, 0, L"3"},       {3.0, 1, L"3.0"},     {420.0, 1, L"420.0"},
               {215.9, 1, L"215.9"}, {279.4, 1, L"279.4"}, {-1.25, 0, L"-1.2"}, {1.909, 0, L"1.9"}};
  for (const auto& c : cases) {
    CString out;
    Tvx_FormatDecimal(c.x, out, 1, c.min);
    EXPECT_STREQ(out, c.text) << c.x;
  }
}

TEST(PlotFormat, TypedLengthsAsWholeHundredths) {
  const struct {
    const wchar_t* text;
    int value;
  } cases[] = {{L"1.2345", 123}, {L"-1.2345", -123}, {L"", 0}, {L"0.29", 29}, {L"12.3", 1230}, {L"abc", 0}};
  for (const auto& c : cases) EXPECT_EQ(Tvx_ParseHundredths(c.text), c.value) << tvx_to_utf8(c.text);
}

TEST(PlotFormat, OutputScaleOfTheWholeDrawing) {
  const struct {
    int paperW, paperH;
    double w, h;
    const wchar_t *a, *b;
  } cases[] = {
      {42000, 29700, 841, 594, L"1", L"2"},    // 841 / 420 = 2.002 cut to 2
      {42000, 29700, 210, 148, L"2", L"1"},
      {42000, 29700, 220, 150, L"1.9", L"1"},  // 420 / 220 = 1.909, truncated
      {42000, 29700, 0, 0, L"1", L"1"},        // a drawing without size
      {0, 0, 300, 200, L"1", L"1"},            // no paper size: the drawing's own
  };
  for (const auto& c : cases) {
    CString a, b;
    Tvx_WholeDrawingScale(c.paperW, c.paperH, c.w, c.h, a, b);
    EXPECT_STREQ(a, c.a) << c.w << "x" << c.h;
    EXPECT_STREQ(b, c.b) << c.w << "x" << c.h;
  }
}

}  // namespace
