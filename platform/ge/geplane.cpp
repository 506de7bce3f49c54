/*
 * Builds planes from a normal, two axes or equation coefficients, and intersects them with lines
 * and with each other. Both set() forms leave u_, v_ and normal_ as a right-handed orthonormal
 * frame, and the coefficient constructor and transformBy() go through them. The measuring code
 * depends on that frame, because it reads plain dot products as distances and parameters.
 */
#include "ge/geplane.h"

#include "ge/geline.h"

const AcGePlane AcGePlane::kXYPlane(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis);
const AcGePlane AcGePlane::kYZPlane(AcGePoint3d::kOrigin, AcGeVector3d::kYAxis, AcGeVector3d::kZAxis);
const AcGePlane AcGePlane::kZXPlane(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, AcGeVector3d::kXAxis);

AcGePlane::AcGePlane(double a, double b, double c, double d) {
  AcGeVector3d n(a, b, c);
  double l2 = n.lengthSqrd();
  // A zero normal keeps the default XY plane. Otherwise 2z - 6 = 0 gives l2 = 4 and the origin (0,
  // 0, 3).
  if (l2 == 0.0) return;
  set(AcGePoint3d::kOrigin + n * (-d / l2), n);
}

AcGePlane& AcGePlane::set(const AcGePoint3d& origin, const AcGeVector3d& normal) {
  origin_ = origin;
  normal_ = normal.normal();
  if (normal_.isZeroLength()) normal_ = AcGeVector3d::kZAxis;
  u_ = normal_.perpVector();
  v_ = normal_.crossProduct(u_).normal();
  return *this;
}

AcGePlane& AcGePlane::set(const AcGePoint3d& origin, const AcGeVector3d& uAxis, const AcGeVector3d& vAxis) {
  AcGeVector3d n = uAxis.crossProduct(vAxis).normal();
  if (n.isZeroLength()) return set(origin, AcGeVector3d::kZAxis);
  origin_ = origin;
  normal_ = n;
  u_ = uAxis.normal();
  // Recomputing v_ squares up skewed axes: (2, 0, 0) and (1, 1, 0) yield X and Y.
  v_ = normal_.crossProduct(u_).normal();
  return *this;
}

void AcGePlane::getCoefficients(double& a, double& b, double& c, double& d) const {
  a = normal_.x;
  b = normal_.y;
  c = normal_.z;
  d = -normal_.dotProduct(origin_.asVector());
}

AcGePoint2d AcGePlane::paramOf(const AcGePoint3d& p) const {
  AcGeVector3d d = p - origin_;
  return {d.dotProduct(u_), d.dotProduct(v_)};
}

bool AcGePlane::intersectWith(const AcGeLinearEnt3d& line, AcGePoint3d& pnt, const AcGeTol& tol) const {
  AcGeVector3d v = line.evalPoint(1.0) - line.evalPoint(0.0);
  double dn = v.dotProduct(normal_);
  // dn over the length is the sine of the angle to the plane; a zero-length v also stops here,
  // before the divisions.
  if (std::fabs(dn) <= tol.equalVector() * v.length()) return false;
  double t = -signedDistanceTo(line.pointOnLine()) / dn;
  // Dividing by the length turns the distance tolerance into a parameter tolerance.
  if (!line.inBounds(t, tol.equalPoint() / v.length())) return false;
  pnt = line.evalPoint(t);
  return true;
}

bool AcGePlane::intersectWith(const AcGePlane& o, AcGeLine3d& line, const AcGeTol& tol) const {
  AcGeVector3d dir = normal_.crossProduct(o.normal_);
  if (dir.length() <= tol.equalVector()) return false;
  // Point on both planes closest to the origin of the first.
  double d1 = normal_.dotProduct(origin_.asVector()), d2 = o.normal_.dotProduct(o.origin_.asVector());
  // For the planes z = 2 and x = 5 this gives (5, 0, 2).
  AcGeVector3d p = (o.normal_.crossProduct(dir) * d1 + dir.crossProduct(normal_) * d2) / dir.lengthSqrd();
  line.set(AcGePoint3d::kOrigin + p, dir.normal());
  return true;
}

AcGePlane& AcGePlane::transformBy(const AcGeMatrix3d& m) {
  AcGePoint3d o = m * origin_;
  AcGeVector3d u = m * u_, v = m * v_;
  // The normal is rebuilt from the moved axes, so it stays perpendicular to them even under uneven
  // scaling.
  return set(o, u, v);
}
