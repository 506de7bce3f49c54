// Global geometry constants and the tolerance object the host's geometry library works with.
#pragma once
#include <cmath>
#include "win/wintypes.h"

namespace AcGe {
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kHalfPi = kPi / 2.0;
inline constexpr double kTwoPi = kPi * 2.0;
inline constexpr double kDegToRad = kPi / 180.0;
inline constexpr double kRadToDeg = 180.0 / kPi;
}  // namespace AcGe

// equalPoint: two points closer than this are equal; equalVector: two unit-scale vectors whose
// difference is shorter than this are equal (also the parallel and perpendicular test).
class TVX_PLATFORM_API AcGeTol {
 public:
  AcGeTol() = default;
  AcGeTol(double eqPoint, double eqVector) : equalPoint_(eqPoint), equalVector_(eqVector) {}
  double equalPoint() const { return equalPoint_; }
  double equalVector() const { return equalVector_; }
  void setEqualPoint(double v) { equalPoint_ = v; }
  void setEqualVector(double v) { equalVector_ = v; }

 private:
  double equalPoint_ = 1e-10;
  double equalVector_ = 1e-12;
};

struct TVX_PLATFORM_API AcGeContext {
  // The global tolerance every default argument refers to (the host's default values).
  static AcGeTol gTol;
};
