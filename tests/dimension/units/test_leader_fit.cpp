// The geometric rules of the leader re-fits: the side a text faces, and the turn about a centre.
#include <gtest/gtest.h>

#include <cmath>

#include "dim_helpers.h"
#include "leader_fit.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(LeaderFitRules, TextFacesLeader) {
  struct Case {
    double landing, text;
    int expected;
  } cases[] = {
      {0.0, 0.0, 1},                 // same sense: anchored left
      {kPi, 0.0, 0},                 // landing to the left, text reads right: anchored right
      {kPi, kPi, 1},
      {2 * kPi - 0.0005, 0.0, 1},    // snapped to 2π, parallel to 0
      {0.0, 0.03, 2},                // turned by more than 0.02: not parallel
      {0.0, 0.015, 1},               // within 0.02
      {kPi / 2, 3 * kPi / 2, 0},     // vertical, opposite
      {0.0, kPi / 2, 2},             // perpendicular
  };
  for (const Case& c : cases) EXPECT_EQ(Chm_TextFacesLeader(c.landing, c.text), c.expected) << c.landing << " " << c.text;
}

TEST(LeaderFitRules, RotateAboutACentre) {
  double id[16], out[16];
  Tvx_Matrix4Identity(id);
  ads_point centre = {2, 1, 0};
  Tvx_Matrix4RotateAbout(centre, kPi / 2, id, out);
  // The point (3,1) turns a quarter about (2,1) to (2,2).
  double x = out[0] * 3 + out[1] * 1 + out[3], y = out[4] * 3 + out[5] * 1 + out[7];
  EXPECT_NEAR(x, 2, 1e-12);
  EXPECT_NEAR(y, 2, 1e-12);
  // Applied after a translation given as `in`.
  double move[16];
  Tvx_Matrix4Identity(move);
  move[3] = 1;
  Tvx_Matrix4RotateAbout(centre, kPi, move, out);
  x = out[0] * 2 + out[1] * 1 + out[3];  // (2,1) moved to (3,1), then half a turn about (2,1)
  y = out[4] * 2 + out[5] * 1 + out[7];
  EXPECT_NEAR(x, 1, 1e-12);
  EXPECT_NEAR(y, 1, 1e-12);
}

}  // namespace
