// Shared helpers of the plane-geometry tests.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>

#include "geo2d.h"

inline constexpr double kPi = std::numbers::pi;
inline constexpr double kEps = 1e-9;

inline std::ostream& operator<<(std::ostream& os, const Geo2d_Point& p) {
  return os << "(" << p.x << ", " << p.y << ")";
}
inline std::ostream& operator<<(std::ostream& os, const Geo2d_Circle& c) {
  return os << "(" << c.x << ", " << c.y << ", r " << c.r << ")";
}
inline std::ostream& operator<<(std::ostream& os, const Geo2d_Line& l) {
  return os << "(" << l.a << ", " << l.b << ", " << l.c << ", angle " << l.angle << ")";
}

inline ::testing::AssertionResult Near(const Geo2d_Point& got, const Geo2d_Point& want, double eps = kEps) {
  if (std::fabs(got.x - want.x) <= eps && std::fabs(got.y - want.y) <= eps)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << got << ", want " << want;
}

inline ::testing::AssertionResult Near(const Geo2d_Circle& got, const Geo2d_Circle& want, double eps = kEps) {
  if (std::fabs(got.x - want.x) <= eps && std::fabs(got.y - want.y) <= eps &&
      std::fabs(got.r - want.r) <= eps)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << got << ", want " << want;
}

// Same line as a·x + b·y + c = 0 written in upward form (a² + b² = 1, b >= 0), angle included.
inline ::testing::AssertionResult Near(const Geo2d_Line& got, const Geo2d_Line& want, double eps = kEps) {
  if (std::fabs(got.a - want.a) <= eps && std::fabs(got.b - want.b) <= eps &&
      std::fabs(got.c - want.c) <= eps && std::fabs(got.angle - want.angle) <= eps)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << got << ", want " << want;
}

// The same point set, whatever the scale and orientation of the coefficients.
inline ::testing::AssertionResult SameLineAs(const Geo2d_Line& got, double a, double b, double c,
                                             double eps = kEps) {
  double ng = std::hypot(got.a, got.b), nw = std::hypot(a, b);
  double s = (got.a * a + got.b * b) >= 0 ? 1 : -1;
  if (std::fabs(got.a / ng - s * a / nw) <= eps && std::fabs(got.b / ng - s * b / nw) <= eps &&
      std::fabs(got.c / ng - s * c / nw) <= eps)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got " << got << ", want the line (" << a << ", " << b << ", " << c << ")";
}

// Every test starts from the tolerance the kit has when a module is loaded, also when several tests
// run in one process.
class Geo2dTest : public ::testing::Test {
 protected:
  void SetUp() override { Geo2d_Tolerance = 1e-7; }
};

inline Geo2d_Line Line(double a, double b, double c) {
  return {a, b, c, 0};
}

// Signed distance of a point from a line, independent of the kit.
inline double SignedDistance(const Geo2d_Line& l, double x, double y) {
  return (l.a * x + l.b * y + l.c) / std::hypot(l.a, l.b);
}

// Tangency of two circles (either outside or inside) within eps.
inline bool CirclesTouch(const Geo2d_Circle& s, const Geo2d_Circle& g, double eps) {
  double d = std::hypot(s.x - g.x, s.y - g.y);
  return std::fabs(d - (s.r + g.r)) <= eps || std::fabs(d - std::fabs(s.r - g.r)) <= eps;
}
