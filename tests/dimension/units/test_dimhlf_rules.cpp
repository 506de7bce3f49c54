// The half dimension's geometry and texts, and the answers its extension command accepts.
#include <gtest/gtest.h>

#include "dimhlf.h"

namespace {

struct ExtendCase {
  const char* name;
  double x1, y1, x2, y2;
  int type;
  double extension;
  double px, py;  // the moved first point
  double value;   // twice the distance along the direction
};

const ExtendCase kExtendCases[] = {
    {"horizontal", 0, 0, 10, 0, 0, 5, -5, 0, 20},
    {"a larger DIMSCALE doubles the extension", 0, 0, 10, 0, 0, 10, -10, 0, 20},
    {"second point left of the first", 0, 0, -10, 0, 0, 5, 5, 0, 20},
    {"same place along the direction: not moved", 3, 0, 3, 8, 0, 5, 3, 0, 0},
    {"offset across is kept", 0, 2, 10, 0, 0, 5, -5, 2, 20},
    {"vertical", 0, 0, 4, 10, 1, 5, 0, -5, 20},
    {"aligned with the points", 0, 0, 6, 8, 2, 5, -3, -4, 20},
};

TEST(DimHlfRules, ExtensionAndValue) {
  for (const ExtendCase& c : kExtendCases) {
    SCOPED_TRACE(c.name);
    ads_point first = {c.x1, c.y1, 0}, second = {c.x2, c.y2, 0}, out;
    double theta = DimHlf_Direction(c.type, 0, first, second);
    DimHlf_ExtendPoint(first, second, theta, c.extension, out);
    EXPECT_NEAR(out[0], c.px, 1e-9);
    EXPECT_NEAR(out[1], c.py, 1e-9);
    EXPECT_NEAR(DimHlf_HalfValue(first, second, theta), c.value, 1e-9);
  }
}

TEST(DimHlfRules, ValueTextKeepsOnlyATextThatIsNotTheValue) {
  struct Case {
    const wchar_t* text;
    const wchar_t* expected;
  } cases[] = {
      {L"<>", L"20"},
      {L"%%c<>", L"%%c20"},
      {L"*<>mm", L"*20mm"},
      {L"20", L"20"},          // typed and equal to the value: the formatted measurement
      {L"20.0000001", L"20"},  // within 1e-6
      {L"21", L"21"},          // typed and different: kept
      {L"ABC", L"ABC"},
  };
  for (const Case& c : cases) EXPECT_EQ(DimHlf_ValueText(c.text, 20.0, L"20"), CString(c.expected)) << c.text;
}

TEST(DimHlfRules, FitSizeForAGivenAngleSwitchesBeyondTheSecondPoint) {
  ads_point first = {0, 0, 0}, second = {10, 4, 0};
  int doubleSize = 1;
  struct Step {
    double cx, cy;
    double size;
    int doubleSize;
  } steps[] = {
      {5, 10, 20, 1},   // not beyond: twice the distance along
      {15, 2, 4, 0},    // beyond and beside the span across: the distance across
      {15, 10, 4, 0},   // beyond, outside the span: kept
      {5, 2, 20, 1},    // back inside
  };
  for (const Step& s : steps) {
    ads_point cursor = {s.cx, s.cy, 0};
    EXPECT_NEAR(DimHlf_FitDistance(3, 0.0, first, second, cursor, &doubleSize), s.size, 1e-9) << s.cx << "," << s.cy;
    EXPECT_EQ(doubleSize, s.doubleSize);
  }
  ads_point cursor = {15, 2, 0};
  EXPECT_NEAR(DimHlf_FitDistance(0, 0.0, first, second, cursor, &doubleSize), 20, 1e-9);
  EXPECT_EQ(doubleSize, 1);
}

TEST(DimHlfRules, ExtensionAnswers) {
  struct Case {
    const wchar_t* answer;
    bool accepted;
  } cases[] = {
      {L"0", true},       {L"7.5", true},   {L"-0.0000001", true}, {L"-1", false},   {L"abc", false},
      {L"５", false},     {L"1e999", false}, {L"3x", false},        {L"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(DimHlf_IsValidExtension(c.answer), c.accepted) << c.answer;
}

}  // namespace
