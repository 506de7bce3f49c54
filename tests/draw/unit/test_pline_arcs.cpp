// PLINE's arc constructions: bulges (tan of a quarter of the included angle, counter-clockwise
// positive), end points, the Ctrl reversal and the inputs that give no arc.
#include <gtest/gtest.h>

#include <cmath>

#include "pline_arcs.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
const AcGePoint2d kS(0, 0);

double Deg(double d) {
  return d * kPi / 180;
}

TEST(PlineArcs, TangentArcLeavesInTheDirection) {
  struct Row {
    const char* name;
    double direction;
    AcGePoint2d end;
    double bulge;
  } rows[] = {
      {"quarter turn to the left", 0, {10, 10}, std::tan(Deg(22.5))},
      {"quarter turn to the right", 0, {10, -10}, -std::tan(Deg(22.5))},
      {"half circle ahead", Deg(90), {-10, 0}, 1},
      {"opposite direction (Ctrl): the mirrored arc", Deg(180), {10, 10}, -std::tan(Deg(67.5))},
  };
  for (const Row& r : rows) {
    double b = 0;
    ASSERT_TRUE(Tvx_TangentArcBulge(kS, r.direction, r.end, &b)) << r.name;
    EXPECT_NEAR(b, r.bulge, 1e-9) << r.name;
  }
  double b = 0;
  EXPECT_FALSE(Tvx_TangentArcBulge(kS, 0, AcGePoint2d(5, 0), &b)) << "end ahead on the line";
  EXPECT_FALSE(Tvx_TangentArcBulge(kS, 0, AcGePoint2d(-5, 0), &b)) << "end behind on the line";
  EXPECT_FALSE(Tvx_TangentArcBulge(kS, 0, kS, &b)) << "end at the start";
}

TEST(PlineArcs, EndDirectionFollowsTheBulge) {
  // A counter-clockwise quarter arc from (0,0) to (10,10) leaving along x arrives along y.
  EXPECT_NEAR(Tvx_SegmentEndDirection(kS, AcGePoint2d(10, 10), std::tan(Deg(22.5))), Deg(90), 1e-9);
  EXPECT_NEAR(Tvx_SegmentEndDirection(kS, AcGePoint2d(10, 0), 0), 0, 1e-9);
  EXPECT_NEAR(Tvx_SegmentEndDirection(kS, AcGePoint2d(10, -10), -std::tan(Deg(22.5))), Deg(270), 1e-9);
}

TEST(PlineArcs, ThreePointArcRunsThroughTheSecondPoint) {
  double b = 0;
  // Upper half of the circle about (5,0): clockwise from (0,0) over (5,5) to (10,0).
  ASSERT_TRUE(Tvx_ThreePointArcBulge(kS, AcGePoint2d(5, 5), AcGePoint2d(10, 0), &b));
  EXPECT_NEAR(b, -1, 1e-9);
  ASSERT_TRUE(Tvx_ThreePointArcBulge(kS, AcGePoint2d(5, -5), AcGePoint2d(10, 0), &b));
  EXPECT_NEAR(b, 1, 1e-9);
  // About (0,10): the short way from (0,0) to (10,10) is counter-clockwise; through (-10,10) the
  // arc goes the long way round, 270 degrees clockwise.
  ASSERT_TRUE(Tvx_ThreePointArcBulge(kS, AcGePoint2d(-10, 10), AcGePoint2d(10, 10), &b));
  EXPECT_NEAR(b, -std::tan(Deg(67.5)), 1e-9);
  EXPECT_FALSE(Tvx_ThreePointArcBulge(kS, AcGePoint2d(5, 0), AcGePoint2d(10, 0), &b)) << "collinear";
}

TEST(PlineArcs, CentreConstructions) {
  const AcGePoint2d c(10, 0);
  AcGePoint2d e;
  double b = 0;
  // Centre and end: the end lies on the circle towards the point, counter-clockwise from S.
  ASSERT_TRUE(Tvx_CentreEndArc(kS, c, AcGePoint2d(10, -30), false, &e, &b));
  EXPECT_NEAR(e.x, 10, 1e-9);
  EXPECT_NEAR(e.y, -10, 1e-9);
  EXPECT_NEAR(b, std::tan(Deg(22.5)), 1e-9);
  // Ctrl: the other arc of the same circle, clockwise over three quarters.
  ASSERT_TRUE(Tvx_CentreEndArc(kS, c, AcGePoint2d(10, -30), true, &e, &b));
  EXPECT_NEAR(b, -std::tan(Deg(67.5)), 1e-9);
  EXPECT_FALSE(Tvx_CentreEndArc(kS, c, AcGePoint2d(-5, 0), false, &e, &b)) << "end at the start";

  // Centre and angle: S turned about C.
  ASSERT_TRUE(Tvx_CentreAngleArc(kS, c, Deg(180), false, &e, &b));
  EXPECT_NEAR(e.x, 20, 1e-9);
  EXPECT_NEAR(e.y, 0, 1e-9);
  EXPECT_NEAR(b, 1, 1e-9);
  EXPECT_FALSE(Tvx_CentreAngleArc(kS, c, 0, false, &e, &b)) << "zero angle";
  EXPECT_FALSE(Tvx_CentreAngleArc(kS, c, Deg(360), false, &e, &b)) << "full turn";

  // Centre and chord: the chord of the quarter circle.
  ASSERT_TRUE(Tvx_CentreChordArc(kS, c, 10 * std::sqrt(2.0), false, &e, &b));
  EXPECT_NEAR(e.x, 10, 1e-9);
  EXPECT_NEAR(e.y, -10, 1e-9);
  EXPECT_NEAR(b, std::tan(Deg(22.5)), 1e-9);
  EXPECT_FALSE(Tvx_CentreChordArc(kS, c, 20.5, false, &e, &b)) << "chord longer than the diameter";
  EXPECT_FALSE(Tvx_CentreChordArc(kS, c, 0, false, &e, &b)) << "zero chord";
}

TEST(PlineArcs, AngleRadiusAndRadiusEnd) {
  AcGePoint2d e;
  double b = 0;
  // 90 degrees on radius 10: chord 2 * 10 * sin 45 along the chord direction.
  ASSERT_TRUE(Tvx_AngleRadiusArc(kS, Deg(90), 10, Deg(0), false, &e, &b));
  EXPECT_NEAR(e.x, 10 * std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(e.y, 0, 1e-9);
  EXPECT_NEAR(b, std::tan(Deg(22.5)), 1e-9);
  EXPECT_FALSE(Tvx_AngleRadiusArc(kS, Deg(90), 0, 0, false, &e, &b)) << "zero radius";

  // Radius through the end: the smaller arc, or with Ctrl the larger one the other way round.
  ASSERT_TRUE(Tvx_RadiusEndArcBulge(kS, AcGePoint2d(10, 0), 5, false, &b));
  EXPECT_NEAR(b, 1, 1e-9);
  ASSERT_TRUE(Tvx_RadiusEndArcBulge(kS, AcGePoint2d(10 * std::sqrt(2.0), 0), 10, false, &b));
  EXPECT_NEAR(b, std::tan(Deg(22.5)), 1e-9);
  ASSERT_TRUE(Tvx_RadiusEndArcBulge(kS, AcGePoint2d(10 * std::sqrt(2.0), 0), 10, true, &b));
  EXPECT_NEAR(b, -std::tan(Deg(67.5)), 1e-9);
  EXPECT_FALSE(Tvx_RadiusEndArcBulge(kS, AcGePoint2d(30, 0), 10, false, &b)) << "too far for the radius";
}

}  // namespace
