// The deterministic text-extents model.
#include "ge/text_metrics.h"

#include <vector>

#include "ge_test_util.h"

namespace {

using namespace tvxge;

TEST(TextMetrics, SingleLineWidths) {
  struct Case {
    const wchar_t* text;
    double height, widthFactor, width;
  } cases[] = {
      {L"ABC", 10, 1, 15},    {L"図図", 10, 1, 20},     {L"ｱｲｳ", 10, 1, 15},  // half-width katakana
      {L"Ｗ", 3.5, 1, 3.5},                                                   // full-width Latin
      {L"A図", 10, 0.8, 12},  {L"%%c10", 10, 1, 20},     // the diameter sign is a full-width character
      {L"%%p0.1", 10, 1, 25}, {L"%%uAB%%u", 10, 1, 10},  // underline toggles take no room
      {L"100%%%", 10, 1, 20}, {L"", 10, 1, 0},
  };
  for (const auto& c : cases) {
    TextBox b = SingleLineTextBox(c.text, c.height, c.widthFactor, 0.3);
    EXPECT_NEAR(b.upperRight.x, c.width, 1e-12) << "text " << testing::PrintToString(std::wstring(c.text));
    EXPECT_EQ(b.lowerLeft.x, 0.0);
    EXPECT_EQ(b.lowerLeft.y, 0.0);
    EXPECT_EQ(b.upperRight.y, c.height);
  }
  EXPECT_EQ(DisplayedText(L"%%C%%D%%P"), L"\u2300\u00B0\u00B1");
}

TEST(TextMetrics, AlignmentOffsets) {
  struct Case {
    int h, v;
    double x, y;
  } cases[] = {{0, 0, 0, 0}, {1, 0, -10, 0},  {2, 0, -20, 0}, {4, 0, -10, -2.5},
               {0, 1, 0, 0}, {0, 2, 0, -2.5}, {2, 3, -20, -5}};
  for (const auto& c : cases) {
    AcGeVector2d o = TextAlignmentOffset(c.h, c.v, 20, 5);
    EXPECT_DOUBLE_EQ(o.x, c.x) << c.h << "," << c.v;
    EXPECT_DOUBLE_EQ(o.y, c.y) << c.h << "," << c.v;
  }
}

TEST(TextMetrics, MTextLinesCodesAndStacks) {
  struct Case {
    const wchar_t* contents;
    double refWidth;
    std::vector<std::wstring> lines;
    double width;
  } cases[] = {
      {L"AB\\PCDE", 0, {L"AB", L"CDE"}, 15},
      {L"\\A0;{\\H0.7x;\\S+0.1^-0.1;}", 0, {L"+0.1/-0.1"}, 20},
      {L"%%c20{\\H0.7x;\\S+0.1^ 0;}", 0, {L"\u230020+0.1/0"}, 40},
      {L"\\W0.8;{\\C1;AB}\\~C", 0, {L"AB C"}, 16},  // squeezed to 0.8 of its width
      {L"{\\W0.5;AAAA} BBBB", 40, {L"AAAA BBBB"}, 35},  // a squeezed group fits where it would wrap
      {L"{\\W0.5;{\\W0.5x;AA}}B", 0, {L"AAB"}, 7.5},  // a relative factor multiplies the one in effect
      {L"\\W0;\\Wx;AB", 0, {L"AB"}, 10},            // no positive number: nothing changes
      {L"a\\\\b\\{", 0, {L"a\\b{"}, 20},
      {L"line1\nline2", 0, {L"line1", L"line2"}, 25},
      {L"AAAA BBBB", 25, {L"AAAA", L"BBBB"}, 20},
      {L"AAAA BBBB", 50, {L"AAAA BBBB"}, 45},
      {L"図図図図", 25, {L"図図", L"図図"}, 20},
      {L"AAAAAAAA", 25, {L"AAAAAAAA"}, 40},  // one word longer than the width overflows
  };
  for (const auto& c : cases) {
    MTextLayout l = LayoutMText(c.contents, 10, c.refWidth);
    ASSERT_EQ(l.lines.size(), c.lines.size()) << testing::PrintToString(std::wstring(c.contents));
    for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(l.lines[i].text, c.lines[i]);
    EXPECT_NEAR(l.actualWidth, c.width, 1e-12) << testing::PrintToString(std::wstring(c.contents));
    EXPECT_NEAR(l.actualHeight, 10 + (c.lines.size() - 1) * 50.0 / 3.0, 1e-12);
  }
  EXPECT_NEAR(LayoutMText(L"A\\PB\\PC", 3, 0, 2.0).actualHeight, 3 + 2 * 5.0 / 3.0 * 3 * 2.0, 1e-12);
  EXPECT_EQ(MTextPlainText(L"{\\fArial|b1;AB}\\PC"), L"AB\nC");
}

// As drawn: \H heights (relative or set, per group) and stacks of two parts one above the other,
// a fifth of their height apart.
TEST(TextMetrics, MTextDrawnSizeStacksTwoLinesHigh) {
  struct Case {
    const wchar_t* contents;
    double width, height;
  } cases[] = {
      {L"100", 15, 10},
      {L"100H7{\\H1x;\\S+0.025^ 0;}", 55, 24},           // the stack's parts as high as the text
      {L"100{\\H0.5x;\\S+0.1^-0.1;}", 15 + 10, 12},       // at half height: 12 high
      {L"100{\\H0.7x;\\S+0.1^-0.1;}", 15 + 14, 16.8},
      {L"{\\H20;AB}C", 20 + 5, 20},                         // a set height, the group ended after it
      {L"A\\P{\\H1x;\\S1^2;}", 5, 10 + 24 + 20.0 / 3},  // the second line 2.4 lines high
      {L"1/2 {\\S1/2;}", 20 + 5, 24},
  };
  for (const auto& c : cases) {
    MTextSize s = MTextDrawnSize(c.contents, 10);
    EXPECT_NEAR(s.width, c.width, 1e-12) << testing::PrintToString(std::wstring(c.contents));
    EXPECT_NEAR(s.height, c.height, 1e-12) << testing::PrintToString(std::wstring(c.contents));
  }
}

// A tolerance frame's cells at height 10 and gap 1, a separator 15 wide: text without format codes
// as the model measures it, a gdt letter that stands for a sign as wide as the plot draws the sign.
TEST(TextMetrics, ToleranceFrameCellsAreAsWideAsWhatTheyHold) {
  struct Case {
    const wchar_t* text;
    std::vector<double> rights;  // of the first row's cells
    double width;
  } cases[] = {
      {L"0.02%%vA", {28.5, 42}, 42},      // text alone keeps its size
      {L"{\\H2x;0.02}%%v%%v", {22}, 22},  // its format codes and the empty cells at its end take no room
      {L"{\\Fgdt;j}", {15.5}, 15.5},      // a sign alone
      {L"{\\Fgdt;j}%%v0.02%%v{\\Fgdt;m}A", {22, 57, 84}, 84},  // signs beside text
      {L"{\\Fgdt;q}", {7}, 7},                                 // a letter that stands for no sign
      {L"A^J{\\Fgdt;b}", {7}, 15.5},                           // the frame as wide as its widest row
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
    FrameLayout f = ToleranceFrameLayout(c.text, 10, 1);
    ASSERT_FALSE(f.rows.empty());
    ASSERT_EQ(f.rows[0].size(), c.rights.size());
    for (std::size_t i = 0; i < c.rights.size(); ++i) {
      EXPECT_NEAR(f.rows[0][i].left, i == 0 ? 0 : c.rights[i - 1], 1e-12) << i;
      EXPECT_NEAR(f.rows[0][i].right, c.rights[i], 1e-12) << i;
    }
    EXPECT_NEAR(f.width, c.width, 1e-12);
    EXPECT_NEAR(f.rowHeight, 12, 1e-12);
  }
  EXPECT_EQ(FrameCellText(L"{\\Fgdt;jm}0.1{\\Fgdt;q}"), L"\u2316\u24C20.1q");
}

TEST(TextMetrics, MTextBoxByAttachment) {
  MTextLayout l = LayoutMText(L"AAAA\\PBB", 10);  // 20 wide, 10 + 50/3 high
  double h = 10 + 50.0 / 3.0;
  struct Case {
    int attachment;
    double x0, y0;
  } cases[] = {{1, 0, -h}, {2, -10, -h}, {3, -20, -h}, {5, -10, -h / 2}, {7, 0, 0}, {9, -20, 0}};
  for (const auto& c : cases) {
    TextBox b = MTextBox(l, c.attachment);
    EXPECT_NEAR(b.lowerLeft.x, c.x0, 1e-12) << c.attachment;
    EXPECT_NEAR(b.lowerLeft.y, c.y0, 1e-12) << c.attachment;
    EXPECT_NEAR(b.upperRight.x - b.lowerLeft.x, 20, 1e-12);
    EXPECT_NEAR(b.upperRight.y - b.lowerLeft.y, h, 1e-12);
  }
}

TEST(TextMetrics, DeviceFonts) {
  DeviceFontMetrics m = DeviceFontMetricsFor(kDefaultGuiFontHeight);
  EXPECT_EQ(m.height, 12);
  EXPECT_EQ(m.ascent, 10);
  EXPECT_EQ(m.descent, 2);
  EXPECT_EQ(m.aveCharWidth, 6);
  EXPECT_EQ(m.externalLeading, 0);
  EXPECT_EQ(DeviceFontMetricsFor(-13).aveCharWidth, 7);  // round(6.5)
  EXPECT_EQ(DeviceTextWidth(L"Aあ", 12), 18);
  EXPECT_EQ(DeviceTextWidth(L"\t", 12), 48);
}

}  // namespace

namespace {

TEST(TextMetrics, CharacterBoxesOutlineEachDrawnCharacter) {
  auto boxes = tvxge::CharacterBoxes(L"A 図", 10);
  ASSERT_EQ(boxes.size(), 2u);  // the blank has no outline
  EXPECT_DOUBLE_EQ(boxes[0].upperRight.x, 5);
  EXPECT_DOUBLE_EQ(boxes[1].lowerLeft.x, 10);
  EXPECT_DOUBLE_EQ(boxes[1].upperRight.x, 20);
  EXPECT_DOUBLE_EQ(boxes[1].upperRight.y, 10);
}

}  // namespace
