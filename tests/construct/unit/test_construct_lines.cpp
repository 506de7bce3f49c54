// The geometry of LINE2P and the angle lines: which tangent the pick points choose, where the
// line is based, the pairs of parallel lines.
#include <gtest/gtest.h>

#include <cmath>

#include "construct_lines.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The kind is left at ConElement's default, which the solvers here take as a point.
ConElement P(double x, double y) {
  ConElement e;
  e.point = {x, y};
  return e;
}

// (px, py) is where the circle was picked. It need not lie exactly on the circle: (3,2) on the
// circle (4,0) r2 is about 0.24 outside it and still selects the upper tangent.
ConElement C(double x, double y, double r, double px, double py) {
  ConElement e;
  e.kind = kConCircle;
  e.circle = {x, y, r};
  e.point = {px, py};
  return e;
}

// The direction of a line folded to [0, pi): lines are undirected.
double Fold(double a) {
  // fmod keeps the sign of its argument, so a negative angle needs one more half turn: -pi/6
  // becomes 5pi/6.
  a = std::fmod(a, kPi);
  if (a < 0) a += kPi;
  // An angle a rounding error below pi is the same line as 0. Without this step the two would
  // compare as almost pi apart.
  if (a > kPi - 1e-9) a -= kPi;
  return a;
}

// The base and angle are compared only when a line is expected; rows with found false carry zeros
// there.
struct Line2PCase {
  const char* what;
  ConElement first, second;
  bool found;
  double bx, by, angle;
};

// The rows also fix where the line is based: at the first of two points, at the touching point
// when one element is a circle, whichever comes first, and at the first circle's touching point
// for two circles.
TEST(Line2P, PointsAndTangentsChosenByThePicks) {
  // The tangent from (0,0) is sqrt(16 - 4) = sqrt 12 long, so it touches at x = 12 / 4 = 3 and y =
  // 2 * sqrt 12 / 4 = sqrt 3, at an angle of asin(2 / 4) = pi/6.
  const double s = std::sqrt(3.0);
  const Line2PCase cases[] = {
      {"two points", P(1, 1), P(3, 3), true, 1, 1, kPi / 4},
      {"coinciding points", P(1, 1), P(1, 1 + 1e-7), false, 0, 0, 0},
      // From (0,0) to the circle (4,0) r2 the tangents touch at (3, ±sqrt 3).
      {"point, upper tangent", P(0, 0), C(4, 0, 2, 3, 2), true, 3, s, kPi / 6},
      {"point, lower tangent", P(0, 0), C(4, 0, 2, 3, -2), true, 3, -s, kPi - kPi / 6},
      {"circle first", C(4, 0, 2, 3, 2), P(0, 0), true, 3, s, kPi / 6},
      {"point inside", P(4, 0.5), C(4, 0, 2, 3, 2), false, 0, 0, 0},
      {"point on the circle", P(4, 2), C(4, 0, 2, 4, 2), true, 4, 2, 0},
      // Two circles r1 at (0,0) and (10,0): outer tangents y = ±1, crossing ones through (5,0).
      {"outer tangent", C(0, 0, 1, 0, 1), C(10, 0, 1, 10, 1), true, 0, 1, 0},
      {"other outer tangent", C(0, 0, 1, 0, -1), C(10, 0, 1, 10, -1), true, 0, -1, 0},
      {"crossing tangent", C(0, 0, 1, 0.2, 1), C(10, 0, 1, 9.8, -1), true, 0.2, std::sqrt(0.96),
       std::atan2(-1, std::sqrt(24.0)) + kPi},
      {"nested circles", C(0, 0, 1, 0, 1), C(0, 0, 3, 0, 3), false, 0, 0, 0},
  };
  for (const Line2PCase& c : cases) {
    ConXline out{};
    bool found = Tvx_Line2PSolve(c.first, c.second, &out);
    EXPECT_EQ(found, c.found) << c.what;
    // A wrong found flag is already reported above; comparing the base and angle as well would
    // only add noise.
    if (!found || !c.found) continue;
    EXPECT_NEAR(out.base.x, c.bx, 1e-6) << c.what;
    EXPECT_NEAR(out.base.y, c.by, 1e-6) << c.what;
    // Both sides are folded because the solver may run the line either way.
    EXPECT_NEAR(Fold(out.angle), Fold(c.angle), 1e-6) << c.what;
  }
}

// Directions are in degrees but the expected line angles are in radians. A spacing of 0 gives one
// line per direction, any other value here a pair with half the spacing on each side.
struct AngleCase {
  const char* what;
  ConElement element;
  std::vector<double> directions;
  double spacing;
  std::vector<ConXline> lines;
};

// For a circle the pick only decides the side, and the base is the exact touching point: a pick at
// (1,4) on the circle (0,0) r5 gives (0,5), one at (1,-4) gives (0,-5). Lines are compared in
// order, the pair's left one (seen along its direction) first.
TEST(AngleLines, DirectionsTangentsAndPairs) {
  const AngleCase cases[] = {
      {"horizontal through a point", P(2, 3), {0}, 0, {{{2, 3}, 0}}},
      {"both through a point", P(2, 3), {0, 90}, 0, {{{2, 3}, 0}, {{2, 3}, kPi / 2}}},
      {"horizontal tangent on the picked side", C(0, 0, 5, 1, 4), {0}, 0, {{{0, 5}, 0}}},
      {"horizontal tangent below", C(0, 0, 5, 1, -4), {0}, 0, {{{0, -5}, 0}}},
      {"vertical tangent", C(0, 0, 5, -4, 1), {90}, 0, {{{-5, 0}, kPi / 2}}},
      {"a pair 5 apart", P(0, 0), {0}, 5, {{{0, 2.5}, 0}, {{0, -2.5}, 0}}},
  };
  for (const AngleCase& c : cases) {
    std::vector<ConXline> out = Tvx_AngleLinesSolve(c.element, c.directions, c.spacing, nullptr);
    // The loop indexes both vectors by out's size, so a different count must stop the test here.
    ASSERT_EQ(out.size(), c.lines.size()) << c.what;
    for (size_t i = 0; i < out.size(); ++i) {
      EXPECT_NEAR(out[i].base.x, c.lines[i].base.x, 1e-9) << c.what;
      EXPECT_NEAR(out[i].base.y, c.lines[i].base.y, 1e-9) << c.what;
      // Unlike in the Line2P test the angle is not folded, so a line turned by pi fails.
      EXPECT_NEAR(out[i].angle, c.lines[i].angle, 1e-9) << c.what;
    }
  }
}

// The isometric mapping applies to lines through a point, not to tangents.
TEST(AngleLines, IsometricMappingOnlyThroughAPoint) {
  // Adding 0.5 rad makes a call visible: direction 0 comes back as 0.5 through the point and stays
  // 0 for the tangent.
  auto project = [](double& a) { a += 0.5; };
  EXPECT_NEAR(Tvx_AngleLinesSolve(P(0, 0), {0}, 0, project)[0].angle, 0.5, 1e-12);
  EXPECT_NEAR(Tvx_AngleLinesSolve(C(0, 0, 5, 1, 4), {0}, 0, project)[0].angle, 0.0, 1e-12);
}

}  // namespace

namespace {

// The reference is y = 0 running towards +x, so in the parallel cases a line's distance can be
// read straight from its base's y.
Geo2d_Line Horizontal() {
  Geo2d_Line line{};
  int found = 0;
  Geo2d_LineFromPoints(0, 0, 100, 0, &found, &line);
  return line;
}

// With spacings true each value is measured from the previous line, otherwise from the reference.
// The scale multiplies the values, and the cursor gives the side that counts as positive.
struct ParallelCase {
  const char* what;
  bool spacings;
  std::vector<double> values;
  double scale;
  Geo2d_Point cursor;
  std::vector<double> ys;  // the lines cross the perpendicular through the cursor here
};

// With the cursor at (50,-5) a distance of 10 lands at y = -10. With it at (50,3), -10 lands there
// too, because the sign is relative to the cursor's side.
TEST(ParallelLines, SpacingsDistancesSidesAndScale) {
  const ParallelCase cases[] = {
      {"spacings add up", true, {10, 10, 10}, 1, {50, 5}, {10, 20, 30}},
      {"distances each from the reference", false, {10, 10, 10}, 1, {50, 5}, {10, 10, 10}},
      {"the cursor's side", false, {10}, 1, {50, -5}, {-10}},
      {"the scale", false, {10}, 0.5, {50, 1}, {5}},
      {"a negative distance goes to the far side", false, {-10}, 1, {50, 3}, {-10}},
  };
  for (const ParallelCase& c : cases) {
    std::vector<ConXline> lines = Tvx_ParallelLinesSolve(c.spacings, Horizontal(), c.values, c.scale, c.cursor);
    ASSERT_EQ(lines.size(), c.ys.size()) << c.what;
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_NEAR(lines[i].base.x, c.cursor.x, 1e-9) << c.what;
      EXPECT_NEAR(lines[i].base.y, c.ys[i], 1e-9) << c.what;
      // The sine is zero for 0 and for pi, so either sense of the line is accepted.
      EXPECT_NEAR(std::sin(lines[i].angle), 0, 1e-12) << c.what;
    }
  }
}

// Under isometric snap each distance is first turned into its image for the reference's angle.
TEST(ParallelLines, IsometricLengthOfEachDistance) {
  // The callback changes the length in place; its second argument, the angle, is not needed here.
  // The spacings 10 and 5 become 20 and 10, which add up to 20 and 30.
  auto doubled = [](double& length, double) { length *= 2; };
  std::vector<ConXline> lines = Tvx_ParallelLinesSolve(true, Horizontal(), {10, 5}, 1, {50, 1}, doubled);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NEAR(lines[0].base.y, 20, 1e-9);
  EXPECT_NEAR(lines[1].base.y, 30, 1e-9);
}

}  // namespace

namespace {

// Offsets are degrees added to the reference's angle: -15 on the 45 degree diagonal gives 30
// degrees, pi/6. For the double line the point moves 5 along the normal, 5 / sqrt 2 in x and in y,
// and the left line comes first.
TEST(RelativeLines, OffsetsFromTheReferenceAndTheDoubleLine) {
  Geo2d_Line diagonal{};
  int found = 0;
  Geo2d_LineFromPoints(0, 0, 10, 10, &found, &diagonal);
  struct Case {
    const char* what;
    std::vector<double> offsets;
    double spacing;
    std::vector<ConXline> lines;
  } cases[] = {
      {"parallel", {0}, 0, {{{0, 20}, kPi / 4}}},
      {"both", {0, 90}, 0, {{{0, 20}, kPi / 4}, {{0, 20}, 3 * kPi / 4}}},
      {"a list", {30, -15}, 0, {{{0, 20}, kPi / 4 + kPi / 6}, {{0, 20}, kPi / 6}}},
      // Only the first offset, as two lines; 10 wide: 5 to each side of the point.
      {"double line", {0, 90}, 10, {{{-5 / std::sqrt(2.0), 20 + 5 / std::sqrt(2.0)}, kPi / 4},
                                    {{5 / std::sqrt(2.0), 20 - 5 / std::sqrt(2.0)}, kPi / 4}}},
  };
  for (const auto& c : cases) {
    // Null callbacks leave out the isometric mapping, so the angles are the plain sums.
    std::vector<ConXline> out = Tvx_RelativeLinesSolve(diagonal, {0, 20}, c.offsets, c.spacing, nullptr, nullptr);
    ASSERT_EQ(out.size(), c.lines.size()) << c.what;
    for (size_t i = 0; i < out.size(); ++i) {
      EXPECT_NEAR(out[i].base.x, c.lines[i].base.x, 1e-9) << c.what;
      EXPECT_NEAR(out[i].base.y, c.lines[i].base.y, 1e-9) << c.what;
      EXPECT_NEAR(out[i].angle, c.lines[i].angle, 1e-9) << c.what;
    }
  }
}

// Under isometric snap the offset is added in the plane's own axes: taken back, added, mapped.
TEST(RelativeLines, IsometricMappingsAroundTheOffset) {
  Geo2d_Line horizontal{};
  int found = 0;
  Geo2d_LineFromPoints(0, 0, 10, 0, &found, &horizontal);
  // Subtracting and doubling do not commute, so the result proves the order: (0 - 1 + pi/2) * 2 is
  // about 1.14, while mapping before the offset is added would give about -0.43.
  auto unproject = [](double& a) { a -= 1.0; };
  auto project = [](double& a) { a *= 2.0; };
  std::vector<ConXline> out = Tvx_RelativeLinesSolve(horizontal, {0, 0}, {90}, 0, unproject, project);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_NEAR(out[0].angle, 2.0 * (-1.0 + kPi / 2), 1e-12);
}

}  // namespace
