#include <gtest/gtest.h>

#include <set>

#include "ge/stroke_font.h"
#include "ge/text_metrics.h"

namespace {

using Strokes = std::vector<std::vector<AcGePoint2d>>;

// Every printable character is drawn, inside its advance and between its descender and its height,
// and no two characters look alike.
TEST(StrokeFont, EveryPrintableCharacterIsItsOwnGlyphInsideItsCell) {
  const double h = 6;
  std::set<std::vector<std::pair<double, double>>> seen;
  for (wchar_t c = 0x21; c <= 0x7E; ++c) {
    SCOPED_TRACE(static_cast<char>(c));
    Strokes s = tvxge::TextStrokes(std::wstring(1, c), h);
    ASSERT_FALSE(s.empty());
    std::vector<std::pair<double, double>> shape;
    for (const auto& stroke : s) {
      EXPECT_GE(stroke.size(), 2u);
      for (const AcGePoint2d& p : stroke) {
        EXPECT_GE(p.x, 0);
        EXPECT_LE(p.x, tvxge::CharAdvance(c, h));
        EXPECT_GE(p.y, -h / 3 - 1e-9);
        EXPECT_LE(p.y, h * 7 / 6 + 1e-9);
        shape.emplace_back(p.x, p.y);
      }
      shape.emplace_back(-1, -1);
    }
    EXPECT_TRUE(seen.insert(shape).second);
  }
}

TEST(StrokeFont, TextsRunAtTheModelsAdvances) {
  struct Case {
    const wchar_t* text;
    double widthFactor;
  } cases[] = {{L"V1", 1}, {L"AB", 0.5}, {L"図A", 1}, {L"ＡB", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
    Strokes s = tvxge::TextStrokes(c.text, 10, c.widthFactor);
    double right = 0;
    for (const auto& stroke : s)
      for (const AcGePoint2d& p : stroke) right = std::max(right, p.x);
    double width = tvxge::TextWidth(c.text, 10, c.widthFactor);
    EXPECT_LE(right, width);
    EXPECT_GT(right, width - 0.5 * 10 * c.widthFactor);  // the last character is drawn
  }
  // A full-width letter is its half-width one in the middle of a wider cell; a space draws nothing.
  Strokes full = tvxge::TextStrokes(L"Ａ", 10), half = tvxge::TextStrokes(L"A", 10);
  ASSERT_EQ(full.size(), half.size());
  EXPECT_DOUBLE_EQ(full[0][0].x - half[0][0].x, 2.5);
  EXPECT_TRUE(tvxge::TextStrokes(L" \u3000", 10).empty());
  EXPECT_TRUE(tvxge::TextStrokes(L"A", 0).empty());
}

}  // namespace
