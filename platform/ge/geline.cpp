/*
 * Implements the projection, bounds and intersection queries shared by lines, rays and segments.
 * The queries find a parameter on the unbounded line first and apply the bounds afterwards,
 * clamping it for nearest points and rejecting it for intersections. The 3D half mirrors the 2D
 * one, but must also reject lines that pass each other without meeting.
 */
#include "ge/geline.h"

#include <algorithm>
#include <limits>

const AcGeLine2d AcGeLine2d::kXAxis(AcGePoint2d::kOrigin, AcGeVector2d::kXAxis);
const AcGeLine2d AcGeLine2d::kYAxis(AcGePoint2d::kOrigin, AcGeVector2d::kYAxis);
const AcGeLine3d AcGeLine3d::kXAxis(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis);
const AcGeLine3d AcGeLine3d::kYAxis(AcGePoint3d::kOrigin, AcGeVector3d::kYAxis);
const AcGeLine3d AcGeLine3d::kZAxis(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis);

namespace {
// A template because the 2D and 3D bases each declare their own Bounds enum. tolParam loosens only
// the ends that exist: the start of a ray, both ends of a segment.
template <typename B>
bool paramInBounds(B bounds, double t, double tolParam) {
  if (bounds == B::kLine) return true;
  if (t < -tolParam) return false;
  return bounds == B::kRay || t <= 1.0 + tolParam;
}
// On a segment 1.7 becomes 1 and -0.3 becomes 0; a ray keeps 1.7.
template <typename B>
double clampParam(B bounds, double t) {
  if (bounds == B::kLine) return t;
  t = std::max(t, 0.0);
  return bounds == B::kRay ? t : std::min(t, 1.0);
}
}  // namespace

// ---- 2D ----

bool AcGeLinearEnt2d::inBounds(double t, double tolParam) const {
  return paramInBounds(bounds_, t, tolParam);
}

double AcGeLinearEnt2d::paramOf(const AcGePoint2d& p) const {
  double l2 = v_.lengthSqrd();
  // A zero vector yields 0, which selects p_ and avoids dividing by zero. With p_ = (1, 0), v_ =
  // (4, 0) and p = (4, 3) the result is 12 / 16 = 0.75.
  return l2 == 0.0 ? 0.0 : (p - p_).dotProduct(v_) / l2;
}

AcGePoint2d AcGeLinearEnt2d::closestPointTo(const AcGePoint2d& p) const {
  return evalPoint(clampParam(bounds_, paramOf(p)));
}

bool AcGeLinearEnt2d::isColinearTo(const AcGeLinearEnt2d& o, const AcGeTol& tol) const {
  // The temporary unbounded line lets o.p_ lie past the ends of this entity, so separate segments
  // on one line are colinear.
  return isParallelTo(o, tol) && AcGeLine2d(p_, v_).isOn(o.p_, tol);
}

bool AcGeLinearEnt2d::intersectWith(const AcGeLinearEnt2d& o, AcGePoint2d& pnt, const AcGeTol& tol) const {
  double den = v_.x * o.v_.y - v_.y * o.v_.x;
  double l1 = v_.length(), l2 = o.v_.length();
  // den is l1 * l2 times the sine of the angle between the vectors, so the scaled tolerance tests
  // the angle whatever the lengths. Overlapping colinear entities also return false here.
  if (l1 == 0.0 || l2 == 0.0 || std::fabs(den) <= tol.equalVector() * l1 * l2) return false;
  AcGeVector2d w = o.p_ - p_;
  // Crossing w with one vector eliminates the other unknown. For v_ = (4, 0), o.v_ = (0, 2) and w
  // = (1, -1): den = 8, t = 2 / 8 = 0.25, s = 4 / 8 = 0.5.
  double t = (w.x * o.v_.y - w.y * o.v_.x) / den;
  double s = (w.x * v_.y - w.y * v_.x) / den;
  // The tolerance is a length while t and s count multiples of the vectors, hence the division by
  // l1 and l2.
  if (!inBounds(t, tol.equalPoint() / l1) || !o.inBounds(s, tol.equalPoint() / l2)) return false;
  pnt = evalPoint(t);
  return true;
}

// ---- 3D ----

bool AcGeLinearEnt3d::inBounds(double t, double tolParam) const {
  return paramInBounds(bounds_, t, tolParam);
}

double AcGeLinearEnt3d::paramOf(const AcGePoint3d& p) const {
  double l2 = v_.lengthSqrd();
  return l2 == 0.0 ? 0.0 : (p - p_).dotProduct(v_) / l2;
}

AcGePoint3d AcGeLinearEnt3d::closestPointTo(const AcGePoint3d& p) const {
  return evalPoint(clampParam(bounds_, paramOf(p)));
}

bool AcGeLinearEnt3d::isColinearTo(const AcGeLinearEnt3d& o, const AcGeTol& tol) const {
  return isParallelTo(o, tol) && AcGeLine3d(p_, v_).isOn(o.p_, tol);
}

bool AcGeLinearEnt3d::intersectWith(const AcGeLinearEnt3d& o, AcGePoint3d& pnt, const AcGeTol& tol) const {
  AcGeVector3d c = v_.crossProduct(o.v_);
  double l1 = v_.length(), l2 = o.v_.length();
  if (l1 == 0.0 || l2 == 0.0 || c.length() <= tol.equalVector() * l1 * l2) return false;
  AcGeVector3d w = o.p_ - p_;
  double c2 = c.lengthSqrd();
  double t = w.crossProduct(o.v_).dotProduct(c) / c2;
  double s = w.crossProduct(v_).dotProduct(c) / c2;
  // a and b are the nearest points of the two unbounded lines, so the gap between them tells
  // crossing lines from skew ones.
  AcGePoint3d a = evalPoint(t), b = o.evalPoint(s);
  if (a.distanceTo(b) > tol.equalPoint()) return false;
  if (!inBounds(t, tol.equalPoint() / l1) || !o.inBounds(s, tol.equalPoint() / l2)) return false;
  pnt = a;
  return true;
}

tvxge::Curve AcGeLinearEnt3d::geCurve() const {
  switch (bounds_) {
    case Bounds::kLine:
      return tvxge::Curve::xline(p_, v_);
    case Bounds::kRay:
      return tvxge::Curve::ray(p_, v_);
    default:
      return tvxge::Curve::lineSeg(p_, p_ + v_);
  }
}
