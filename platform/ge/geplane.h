// An unbounded plane with an orthonormal coordinate system (origin, u axis, v axis, normal).
#pragma once
#include "ge/gevec.h"

class AcGeLinearEnt3d;
class AcGeLine3d;

class TVX_PLATFORM_API AcGePlane {
 public:
  static const AcGePlane kXYPlane;
  static const AcGePlane kYZPlane;
  static const AcGePlane kZXPlane;

  AcGePlane() = default;
  // The u axis follows the arbitrary-axis rule of the normal, as entity coordinate systems do.
  AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& normal) { set(origin, normal); }
  AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& uAxis, const AcGeVector3d& vAxis) {
    set(origin, uAxis, vAxis);
  }
  AcGePlane(const AcGePoint3d& p1, const AcGePoint3d& origin, const AcGePoint3d& p2) {
    set(origin, p1 - origin, p2 - origin);
  }
  // Plane a*x + b*y + c*z + d = 0.
  AcGePlane(double a, double b, double c, double d);

  AcGePlane& set(const AcGePoint3d& origin, const AcGeVector3d& normal);
  AcGePlane& set(const AcGePoint3d& origin, const AcGeVector3d& uAxis, const AcGeVector3d& vAxis);

  AcGeVector3d normal() const { return normal_; }
  AcGePoint3d pointOnPlane() const { return origin_; }
  void getCoordSystem(AcGePoint3d& origin, AcGeVector3d& axis1, AcGeVector3d& axis2) const {
    origin = origin_;
    axis1 = u_;
    axis2 = v_;
  }
  void getCoefficients(double& a, double& b, double& c, double& d) const;
  AcGePoint3d evalPoint(const AcGePoint2d& uv) const { return origin_ + u_ * uv.x + v_ * uv.y; }
  AcGePoint2d paramOf(const AcGePoint3d& p) const;
  double signedDistanceTo(const AcGePoint3d& p) const { return (p - origin_).dotProduct(normal_); }
  double distanceTo(const AcGePoint3d& p) const { return std::fabs(signedDistanceTo(p)); }
  AcGePoint3d closestPointTo(const AcGePoint3d& p) const { return p - normal_ * signedDistanceTo(p); }
  bool isOn(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const {
    return distanceTo(p) <= tol.equalPoint();
  }
  bool isParallelTo(const AcGePlane& p, const AcGeTol& tol = AcGeContext::gTol) const {
    return normal_.isParallelTo(p.normal_, tol);
  }
  bool isCoplanarTo(const AcGePlane& p, const AcGeTol& tol = AcGeContext::gTol) const {
    return isParallelTo(p, tol) && isOn(p.origin_, tol);
  }
  // Intersection with a line, ray or segment (its bounds respected); false when parallel or outside.
  bool intersectWith(const AcGeLinearEnt3d& line, AcGePoint3d& pnt,
                     const AcGeTol& tol = AcGeContext::gTol) const;
  // Intersection line of two planes; false when parallel.
  bool intersectWith(const AcGePlane& other, AcGeLine3d& line, const AcGeTol& tol = AcGeContext::gTol) const;
  AcGePlane& transformBy(const AcGeMatrix3d& m);

 private:
  AcGePoint3d origin_;
  AcGeVector3d u_ = AcGeVector3d::kXAxis;
  AcGeVector3d v_ = AcGeVector3d::kYAxis;
  AcGeVector3d normal_ = AcGeVector3d::kZAxis;
};
