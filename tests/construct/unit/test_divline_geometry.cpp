// DIVLINE's divisions: parallel objects, objects meeting at a point (over the smaller angle, from
// the picked directions), two points, fractional counts and the preview's cap.
#include <gtest/gtest.h>

#include <cmath>

#include "divline_geometry.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

ConStraight Line(double x1, double y1, double x2, double y2, double px, double py) {
  ConStraight s;
  s.start = {x1, y1};
  s.end = {x2, y2};
  s.pick = {px, py};
  return s;
}

ConStraight Xline(double x, double y, double dx, double dy, double px, double py) {
  ConStraight s = Line(x, y, x + dx, y + dy, px, py);
  s.isLine = false;
  return s;
}

struct Case {
  const char* what;
  ConStraight first, second;
  double n;
  bool ok;
  std::vector<ConXline> lines;  // angles in degrees here
};

TEST(DivisionOfObjects, LinesOfEachKindOfDivision) {
  const Case cases[] = {
      {"parallel lines, N 2: the middle line", Line(0, 0, 10, 0, 5, 0), Line(0, 10, 10, 10, 5, 10), 2, true,
       {{{5, 5}, 0}}},
      // Reference points: a line's middle, a construction line's base.
      {"parallel xline and line, N 4", Xline(-50, 0, 1, 0, 0, 0), Line(0, 8, 10, 8, 5, 8), 4, true,
       {{{-36.25, 2}, 0}, {{-22.5, 4}, 0}, {{-8.75, 6}, 0}}},
      {"meeting lines, N 2: the bisector", Line(0, 0, 10, 0, 5, 0), Line(0, 0, 0, 10, 0, 5), 2, true,
       {{{0, 0}, 45}}},
      // Picked on the far sides: the directions 180 and 90 from the crossing at (0,0).
      {"picks choose the directions", Line(-10, 0, 10, 0, -5, 0), Line(0, -10, 0, 10, 0, 5), 2, true,
       {{{0, 0}, 135}}},
      // Directions 10 and 300 degrees lie 290 apart one way, 70 the other: the smaller angle.
      {"more than 180 degrees", Line(0, 0, std::cos(10 * kPi / 180), std::sin(10 * kPi / 180), 5 * std::cos(10 * kPi / 180),
                                     5 * std::sin(10 * kPi / 180)),
       Line(0, 0, std::cos(300 * kPi / 180), std::sin(300 * kPi / 180), 5 * std::cos(300 * kPi / 180),
            5 * std::sin(300 * kPi / 180)),
       2, true, {{{0, 0}, 335}}},
      {"fractional N: lines for 1 and 2, spacing by 3.25", Line(0, 0, 10, 0, 5, 0), Line(0, 13, 10, 13, 5, 13), 3.25,
       true, {{{5, 4}, 0}, {{5, 8}, 0}}},
      {"on one line", Line(0, 0, 10, 0, 5, 0), Line(20, 0, 30, 0, 25, 0), 2, false, {}},
  };
  for (const Case& c : cases) {
    ConDivision d;
    bool ok = Tvx_DivisionOfObjects(c.first, c.second, c.n, &d);
    ASSERT_EQ(ok, c.ok) << c.what;
    if (!ok) continue;
    std::vector<ConXline> lines = Tvx_DivisionLines(d, c.n);
    ASSERT_EQ(lines.size(), c.lines.size()) << c.what;
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_NEAR(lines[i].base.x, c.lines[i].base.x, 1e-9) << c.what;
      EXPECT_NEAR(lines[i].base.y, c.lines[i].base.y, 1e-9) << c.what;
      double deg = std::fmod(lines[i].angle * 180 / kPi + 720, 360);
      EXPECT_NEAR(deg, c.lines[i].angle, 1e-9) << c.what;
    }
  }
}

TEST(DivisionOfPoints, PerpendicularsAtTheDivisionPoints) {
  ConDivision d;
  Tvx_DivisionOfPoints({0, 0}, {0, 30}, 3, &d);
  std::vector<ConXline> lines = Tvx_DivisionLines(d, 3);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NEAR(lines[0].base.y, 10, 1e-9);
  EXPECT_NEAR(lines[1].base.y, 20, 1e-9);
  EXPECT_NEAR(std::cos(lines[0].angle), -1, 1e-9);  // 90 + 90 degrees: across the segment
}

TEST(DivisionOfPoints, PreviewIsCappedAtAHundredParts) {
  ConDivision d;
  const double n = 500;
  Tvx_DivisionOfPoints({0, 0}, {1000, 0}, Tvx_DivisionPreviewCount(n), &d);
  std::vector<ConXline> preview = Tvx_DivisionLines(d, Tvx_DivisionPreviewCount(n));
  EXPECT_EQ(preview.size(), 99u);
  EXPECT_NEAR(preview[0].base.x, 10, 1e-9);
  Tvx_DivisionOfPoints({0, 0}, {1000, 0}, n, &d);
  EXPECT_EQ(Tvx_DivisionLines(d, n).size(), 499u);
}

}  // namespace
