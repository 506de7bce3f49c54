// The new shape of a lengthened line, arc or elliptical arc.
#include <gtest/gtest.h>

#include <cmath>

#include "lengthen_shape.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

HenShape Line(double x1, double x2) {
  HenShape s;
  s.kind = kHenLine;
  s.start.set(x1, 0, 0);
  s.end.set(x2, 0, 0);
  return s;
}

// An arc of radius 10 about the origin; the ellipse of ratio 1 is the same circle.
HenShape Arc(double a, double b, int kind = kHenArc) {
  HenShape s;
  s.kind = kind;
  s.radius = 10;
  s.startAngle = a;
  s.endAngle = b;
  s.majorAxis.set(10, 0, 0);
  return s;
}

struct AngleCase {
  const char* name;
  HenShape shape;
  int mode, given;
  double value;
  AcGePoint3d decision;
  int result;
  double start, end;  // new angles in degrees
};

TEST(LengthenShape, ArcsAndEllipticalArcsGetTheirNewAngles) {
  const double q = kPi / 2;
  const AngleCase cases[] = {
      {"arc end by length", Arc(0, q), kHenIncrement, kHenLength, 10 * q, {0, 10, 0}, 1, 0, 180},
      {"arc start by angle", Arc(0, q), kHenIncrement, kHenAngle, 90, {10, 0, 0}, 1, -90, 90},
      // Shortened by more than its sweep: on from the fixed start the other way.
      {"arc end past zero", Arc(0, q), kHenIncrement, kHenAngle, -135, {0, 10, 0}, 1, -45, 0},
      {"arc ratio 50", Arc(0, q), kHenRatio, kHenLength, 50, {0, 10, 0}, 1, 0, 45},
      {"arc full turn refused", Arc(0, q), kHenTotal, kHenAngle, 360, {0, 10, 0}, 0, 0, 0},
      {"elliptical arc end by length", Arc(0, q, kHenEllipticalArc), kHenIncrement, kHenLength, 10 * q, {0, 10, 0}, 1,
       0, 180},
      {"elliptical arc start by length", Arc(0, q, kHenEllipticalArc), kHenIncrement, kHenLength, 10 * q,
       {10, 0, 0}, 1, 270, 90},
      {"elliptical arc full turn refused", Arc(0, q, kHenEllipticalArc), kHenTotal, kHenLength, 70, {0, 10, 0}, 0, 0,
       0},
      {"equally near both ends", Arc(0, q), kHenIncrement, kHenLength, 5, {-10, -10, 0}, 0, 0, 0},
  };
  for (const AngleCase& c : cases) {
    SCOPED_TRACE(c.name);
    HenResult r;
    ASSERT_EQ(Hen_ComputeShape(c.shape, c.mode, c.given, c.value, c.decision, c.decision, &r), c.result);
    if (!c.result) continue;
    auto deg = [](double a) { return std::remainder(a * 180 / kPi, 360.0); };
    EXPECT_NEAR(std::remainder(deg(r.startAngle) - c.start, 360.0), 0, 1e-6);
    EXPECT_NEAR(std::remainder(deg(r.endAngle) - c.end, 360.0), 0, 1e-6);
  }
  HenResult refused;
  Hen_ComputeShape(Arc(0, q), kHenTotal, kHenAngle, 360, {0, 10, 0}, {0, 10, 0}, &refused);
  ASSERT_NE(refused.message, nullptr);
  EXPECT_STREQ(refused.message, L"円弧は360度以上に伸縮できません.");
}

TEST(LengthenShape, LinesMoveTheNearerEnd) {
  HenResult r;
  // The dynamic mode follows the cursor's projection onto the line's extension.
  ASSERT_EQ(Hen_ComputeShape(Line(0, 20), kHenDynamic, kHenLength, 0, {19, 0, 0}, {32, 7, 0}, &r), 1);
  EXPECT_NEAR(r.end.x, 32, 1e-9);
  EXPECT_NEAR(r.start.x, 0, 1e-9);
  // Lengths only: an amount given as an angle leaves lines alone, as does a zero value.
  EXPECT_EQ(Hen_ComputeShape(Line(0, 20), kHenIncrement, kHenAngle, 10, {1, 0, 0}, {1, 0, 0}, &r), 0);
  EXPECT_EQ(Hen_ComputeShape(Line(0, 20), kHenIncrement, kHenLength, 0, {1, 0, 0}, {1, 0, 0}, &r), 0);
  EXPECT_EQ(Hen_ComputeShape(Line(0, 20), kHenIncrement, kHenLength, 5, {10, 3, 0}, {10, 3, 0}, &r), 0);
}

}  // namespace

namespace {

// The view [-20, 20] x [-10, 10] cuts the curves; the nearer bound of the visible interval holding
// the decision point's foot chooses the end.
TEST(LengthenOnScreen, EndOfTheVisiblePart) {
  HenShape line;
  line.kind = kHenLine;
  line.start.set(-100, 0, 0);
  line.end.set(10, 0, 0);
  HenShape inside = line;
  inside.start.set(-5, 0, 0);
  HenShape arc;
  arc.kind = kHenArc;
  arc.radius = 15;
  arc.startAngle = 0;
  arc.endAngle = kPi;
  struct Case {
    const char* name;
    HenShape shape;
    AcGePoint3d decision;
    bool found;
    AcGePoint3d end;
  };
  const Case cases[] = {
      {"near the view's edge: the start off screen", line, {-15, 1, 0}, true, {-100, 0, 0}},
      {"near the visible end", line, {5, 1, 0}, true, {10, 0, 0}},
      {"wholly inside the view", inside, {0, 1, 0}, false, {0, 0, 0}},
      {"arc: the visible piece at its start", arc, {15, 1, 0}, true, {15, 0, 0}},
      {"arc: the visible piece at its end", arc, {-15, 1, 0}, true, {-15, 0, 0}},
  };
  for (const Case& c : cases) {
    AcGePoint3d end;
    EXPECT_EQ(Hen_EndOnScreen(c.shape, AcGePoint3d::kOrigin, 40, 20, c.decision, &end), c.found) << c.name;
    if (c.found) EXPECT_TRUE(end.isEqualTo(c.end, AcGeTol())) << c.name << " " << end.x << "," << end.y;
  }
}

}  // namespace
