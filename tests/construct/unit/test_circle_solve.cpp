// The circle constructions: every combination of points, lines and circles with the solution the
// pick points choose, and the centre-mark lengths.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "circle_solve.h"

namespace {

ConElement P(double x, double y) {
  ConElement e;
  e.kind = kConPoint;
  e.point = {x, y};
  return e;
}

// A line through two points, picked at (px, py).
ConElement L(double x1, double y1, double x2, double y2, double px, double py) {
  ConElement e;
  e.kind = kConLine;
  int found = 0;
  Geo2d_LineFromPoints(x1, y1, x2, y2, &found, &e.line);
  e.point = {px, py};
  return e;
}

ConElement C(double x, double y, double r, double px, double py) {
  ConElement e;
  e.kind = kConCircle;
  e.circle = {x, y, r};
  e.point = {px, py};
  return e;
}

struct Case {
  const char* solver;
  int mode;
  std::vector<ConElement> elements;
  double radius;
  bool found;
  double x, y, r;
};

// Most rows construct the circle (0,2) r2: through (0,4) and (-2,2), touching y=0 at (0,0), x=2
// and the circles (4,2) r2 and (-4,2) r2 at (2,2) and (-2,2), and (0,6) r2 at (0,4). The rows
// with other picks show which of the solutions the pick points choose.
const Case kCases[] = {
    {"PPP", 1, {P(0, 4), P(-2, 2), P(2, 2)}, 0, true, 0, 2, 2},
    {"PPP", 1, {P(0, 0), P(1, 0), P(2, 0)}, 0, false, 0, 0, 0},
    {"PPL", 1, {P(0, 4), L(-5, 0, 5, 0, 0, 0), P(-2, 2)}, 0, true, 0, 2, 2},
    {"PPL", 1, {P(0, 1), P(0, 3), L(-5, 0, 5, 0, 2, 0)}, 0, true, std::sqrt(3.0), 2, 2},
    {"PPL", 1, {P(0, 1), P(0, 3), L(-5, 0, 5, 0, -2, 0)}, 0, true, -std::sqrt(3.0), 2, 2},
    {"PPC", 1, {C(4, 2, 2, 2, 2), P(0, 4), P(-2, 2)}, 0, true, 0, 2, 2},
    {"PLL", 1, {L(-5, 0, 5, 0, 0, 0), P(0, 4), L(2, -5, 2, 5, 2, 2)}, 0, true, 0, 2, 2},
    {"PLC", 1, {P(0, 4), C(4, 2, 2, 2, 2), L(-5, 0, 5, 0, 0, 0)}, 0, true, 0, 2, 2},
    {"PCC", 1, {C(4, 2, 2, 2, 2), P(0, 0), C(-4, 2, 2, -2, 2)}, 0, true, 0, 2, 2},
    {"LLL", 1, {L(-5, 0, 5, 0, 0, 0), L(2, -5, 2, 5, 2, 2), L(-5, 4, 5, 4, 0, 4)}, 0, true, 0, 2, 2},
    {"LLL", 1, {L(-5, 0, 5, 0, 4, 0), L(2, -5, 2, 5, 2, 2), L(-5, 4, 5, 4, 4, 4)}, 0, true, 4, 2, 2},
    {"LLC", 1, {C(4, 2, 2, 2, 2), L(-5, 0, 5, 0, 0, 0), L(-5, 4, 5, 4, 0, 4)}, 0, true, 0, 2, 2},
    {"LCC", 1, {C(4, 2, 2, 2, 2), C(-4, 2, 2, -2, 2), L(-5, 0, 5, 0, 0, 0)}, 0, true, 0, 2, 2},
    {"CCC", 1, {C(4, 2, 2, 2, 2), C(-4, 2, 2, -2, 2), C(0, 6, 2, 0, 4)}, 0, true, 0, 2, 2},
    {"CCC", 1, {C(-3, 0, 1, -2, 0), C(3, 0, 1, 2, 0), C(0, -3, 1, 0, -2)}, 0, true, 0, 0, 2},
    {"CCC", 1, {C(-3, 0, 1, -4, 0), C(3, 0, 1, 4, 0), C(0, -3, 1, 0, -4)}, 0, true, 0, 0, 4},
    {"CPoint", 2, {P(0, 2), P(0, 4)}, 0, true, 0, 2, 2},
    {"CPoint", 2, {P(0, 2), P(0, 2)}, 0, false, 0, 0, 0},
    {"CLine", 2, {P(0, 2), L(-5, 0, 5, 0, 1, 0)}, 0, true, 0, 2, 2},
    {"CLine", 2, {L(-5, 0, 5, 0, 1, 0), P(0, 2)}, 0, true, 0, 2, 2},  // the object first: the point is the centre
    {"CLine", 2, {P(3, 0), L(-5, 0, 5, 0, 1, 0)}, 0, false, 0, 0, 0},  // a centre on the line
    {"CCircle", 2, {P(0, 2), C(4, 2, 2, 2, 2)}, 0, true, 0, 2, 2},
    {"CCircle", 2, {P(0, 2), C(4, 2, 2, 6, 2)}, 0, true, 0, 2, 6},
    {"CCircle", 2, {P(2, 2), C(4, 2, 2, 2, 2)}, 0, false, 0, 0, 0},  // the centre on the pick point
    {"PPR", 3, {P(-2, 2), P(2, 2)}, std::sqrt(8.0), true, 0, 4, std::sqrt(8.0)},
    {"PPR", 3, {P(2, 2), P(-2, 2)}, std::sqrt(8.0), true, 0, 0, std::sqrt(8.0)},
    {"PLR", 3, {L(-5, 0, 5, 0, 0, 0), P(0, 4)}, 2, true, 0, 2, 2},
    {"PCR", 3, {P(0, 4), C(4, 2, 2, 2, 2)}, 2, true, 0, 2, 2},
    {"PCR", 3, {P(0, 4), C(4, 2, 2, 2.8, 3.6)}, 2, true, 1.6, 5.2, 2},
    {"LLR", 3, {L(-5, 0, 5, 0, 0, 0), L(2, -5, 2, 5, 2, 2)}, 2, true, 0, 2, 2},
    {"LLR", 3, {L(-5, 0, 5, 0, 4, 0), L(2, -5, 2, 5, 2, -2)}, 2, true, 4, -2, 2},
    {"LCR", 3, {C(4, 2, 2, 2, 2), L(-5, 0, 5, 0, 0, 0)}, 2, true, 0, 2, 2},
    {"CCR", 3, {C(4, 2, 2, 2, 2), C(-4, 2, 2, -2, 2)}, 2, true, 0, 2, 2},
    {"CCR", 3, {C(4, 2, 2, 2, 2), C(-4, 2, 2, -2, 2)}, 0, false, 0, 0, 0},  // no radius
};

TEST(CircleSolve, EachCombinationTakesItsSolverAndThePickedSolution) {
  for (const Case& c : kCases) {
    const std::string label = std::string(c.solver) + " " + std::to_string(c.mode);
    EXPECT_STREQ(Tvx_CircleSolverName(c.mode, c.elements.data(), static_cast<int>(c.elements.size())), c.solver)
        << label;
    Geo2d_Circle out{0, 0, 0};
    bool found = Tvx_SolveCircle(c.mode, c.elements.data(), static_cast<int>(c.elements.size()), c.radius, &out);
    EXPECT_EQ(found, c.found) << label;
    if (!found) continue;
    EXPECT_NEAR(out.x, c.x, 1e-6) << label;
    EXPECT_NEAR(out.y, c.y, 1e-6) << label;
    EXPECT_NEAR(out.r, c.r, 1e-6) << label;
  }
}

TEST(CircleSolve, WrongElementCountsGiveNoCircle) {
  ConElement two[] = {P(0, 0), P(1, 0)};
  ConElement lines[] = {L(-5, 0, 5, 0, 0, 0), L(2, -5, 2, 5, 2, 2)};
  Geo2d_Circle out;
  EXPECT_FALSE(Tvx_SolveCircle(1, two, 2, 0, &out));
  EXPECT_FALSE(Tvx_SolveCircle(2, lines, 2, 0, &out));  // no centre among the elements
  EXPECT_TRUE(Tvx_SolveCircle(4, two, 1, 0, &out));
  EXPECT_DOUBLE_EQ(out.x, 0);
}

TEST(CenterMark, HalfLengthByTheExtensionText) {
  struct Row {
    const wchar_t* text;
    double value, radius, dimscale, half;
  };
  const Row rows[] = {
      {L"1.2", 1.2, 10, 1, 12},  // the line is 2.4 r long
      {L"A3", 0, 10, 1, 13},     // 2r + 6
      {L"a3", 0, 10, 10, 40},    // 2r + 60 at DIMSCALE 10
      {L"a3", 0, 10, 0, 13},     // DIMSCALE not above 0 counts as 1
      {L"0", 0, 10, 1, 10},      // 0 gives the radius
  };
  for (const Row& r : rows)
    EXPECT_DOUBLE_EQ(Tvx_CenterMarkHalfLength(r.text, r.value, r.radius, r.dimscale), r.half) << r.text;
}

}  // namespace
