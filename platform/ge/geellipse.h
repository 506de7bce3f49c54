// AcGeEllipArc3d: an elliptical arc by centre, axes and radii. The parameter is the eccentric
// angle: point = centre + majorRadius cos t majorAxis + minorRadius sin t minorAxis.
#pragma once
#include "ge/gecurve.h"

// Describes an elliptical arc by two perpendicular axes with separate radii and an angle range,
// and evaluates points directly from them. set() normalises the axes and the angle range that the
// rest relies on. Nearest-point and parameter queries go through geCurve() instead, with
// distanceTo() and isOn() built on closestPointTo().
class TVX_PLATFORM_API AcGeEllipArc3d : public AcGeCurve3d {
 public:
  using AcGeCurve3d::closestPointTo;
  using AcGeCurve3d::distanceTo;

  AcGeEllipArc3d() = default;
  AcGeEllipArc3d(const AcGePoint3d& center, const AcGeVector3d& majorAxis, const AcGeVector3d& minorAxis,
                 double majorRadius, double minorRadius, double startAng = 0.0,
                 double endAng = AcGe::kTwoPi) {
    set(center, majorAxis, minorAxis, majorRadius, minorRadius, startAng, endAng);
  }
  // A sweep longer than one turn is cut to one, and an end below the start is raised by whole
  // turns: in degrees, 350 to 10 is stored as 350 to 370. majorRadius may be the smaller radius;
  // geCurve() then swaps the axes.
  AcGeEllipArc3d& set(const AcGePoint3d& center, const AcGeVector3d& majorAxis, const AcGeVector3d& minorAxis,
                      double majorRadius, double minorRadius, double startAng = 0.0,
                      double endAng = AcGe::kTwoPi);

  AcGePoint3d center() const { return center_; }
  AcGeVector3d majorAxis() const { return major_; }
  AcGeVector3d minorAxis() const { return minor_; }
  double majorRadius() const { return majorRadius_; }
  double minorRadius() const { return minorRadius_; }
  AcGeVector3d normal() const { return major_.crossProduct(minor_).normal(); }
  double startAng() const { return startAng_; }
  double endAng() const { return endAng_; }
  bool isClosed() const { return endAng_ - startAng_ >= AcGe::kTwoPi - 1e-12; }
  bool isCircular(const AcGeTol& tol = AcGeContext::gTol) const {
    return std::fabs(majorRadius_ - minorRadius_) <= tol.equalPoint();
  }
  // t is not the polar angle of the point: with radii 2 and 1, t = 45 degrees gives (1.414, 0.707)
  // along the axes, which lies at about 26.6 degrees.
  AcGePoint3d evalPoint(double t) const {
    return center_ + major_ * (majorRadius_ * std::cos(t)) + minor_ * (minorRadius_ * std::sin(t));
  }
  AcGePoint3d startPoint() const { return evalPoint(startAng_); }
  AcGePoint3d endPoint() const { return evalPoint(endAng_); }
  double paramOf(const AcGePoint3d& p) const;
  // Declaring this overload would hide the curve-to-curve one of the base; the using declarations
  // above keep both callable.
  AcGePoint3d closestPointTo(const AcGePoint3d& p) const;
  double distanceTo(const AcGePoint3d& p) const { return closestPointTo(p).distanceTo(p); }
  bool isOn(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const {
    return distanceTo(p) <= tol.equalPoint();
  }
  tvxge::Curve geCurve() const override;

 private:
  AcGePoint3d center_;
  AcGeVector3d major_ = AcGeVector3d::kXAxis, minor_ = AcGeVector3d::kYAxis;
  double majorRadius_ = 1.0, minorRadius_ = 1.0, startAng_ = 0.0, endAng_ = AcGe::kTwoPi;
};
