// Unbounded lines, rays and segments in 2D and 3D. A line's parameter runs along its stored
// vector: point + t * vector (for a segment, t = 0 at the start and 1 at the end).
#pragma once
#include "ge/gecurve.h"
#include "ge/gemat.h"
#include "ge/geplane.h"

// Represents 2D lines, rays and segments with one layout, a base point, a vector and a bounds
// kind, so that the base class can answer every query for all three. The derived classes choose
// the kind at construction and fill in the point and vector through set(). The vector keeps its
// given length, because parameters are counted in multiples of it. The 3D classes repeat this
// design on top of AcGeCurve3d, which adds the curve-to-curve queries.
class TVX_PLATFORM_API AcGeLinearEnt2d {
 public:
  enum class Bounds { kLine, kRay, kSegment };
  AcGePoint2d pointOnLine() const { return p_; }
  // Unit direction.
  AcGeVector2d direction() const { return v_.normal(); }
  AcGePoint2d evalPoint(double t) const { return p_ + v_ * t; }
  // Not limited to the bounds: on a segment, -0.5 means half a length before the start.
  double paramOf(const AcGePoint2d& p) const;
  // Closest point within the bounds of the entity.
  AcGePoint2d closestPointTo(const AcGePoint2d& p) const;
  // Measured to the nearest point within the bounds, so isOn() is false for a point on the
  // extension of a segment.
  double distanceTo(const AcGePoint2d& p) const { return closestPointTo(p).distanceTo(p); }
  bool isOn(const AcGePoint2d& p, const AcGeTol& tol = AcGeContext::gTol) const {
    return distanceTo(p) <= tol.equalPoint();
  }
  // Intersection of two linear entities within both bounds; false when parallel or apart.
  bool intersectWith(const AcGeLinearEnt2d& other, AcGePoint2d& pnt,
                     const AcGeTol& tol = AcGeContext::gTol) const;
  bool isParallelTo(const AcGeLinearEnt2d& o, const AcGeTol& tol = AcGeContext::gTol) const {
    return v_.isParallelTo(o.v_, tol);
  }
  bool isPerpendicularTo(const AcGeLinearEnt2d& o, const AcGeTol& tol = AcGeContext::gTol) const {
    return v_.isPerpendicularTo(o.v_, tol);
  }
  bool isColinearTo(const AcGeLinearEnt2d& o, const AcGeTol& tol = AcGeContext::gTol) const;
  Bounds bounds() const { return bounds_; }
  // tolParam is in units of t, not a distance; divide a length by the length of the vector before
  // passing it.
  bool inBounds(double t, double tolParam = 0.0) const;

 protected:
  // Protected so that the kind comes from a derived constructor; there is no setter to change it
  // later.
  AcGeLinearEnt2d(Bounds b) : bounds_(b) {}
  AcGePoint2d p_;
  // May be of any length, even zero when set from two coincident points. paramOf() then returns 0
  // and intersectWith() returns false.
  AcGeVector2d v_ = AcGeVector2d::kXAxis;
  Bounds bounds_;
};

class TVX_PLATFORM_API AcGeLine2d : public AcGeLinearEnt2d {
 public:
  static const AcGeLine2d kXAxis;
  static const AcGeLine2d kYAxis;
  AcGeLine2d() : AcGeLinearEnt2d(Bounds::kLine) {}
  AcGeLine2d(const AcGePoint2d& p, const AcGeVector2d& v) : AcGeLinearEnt2d(Bounds::kLine) { set(p, v); }
  AcGeLine2d(const AcGePoint2d& p1, const AcGePoint2d& p2) : AcGeLinearEnt2d(Bounds::kLine) { set(p1, p2); }
  // v is stored without normalising, so with v = (0, 5) the parameter 2 lies 10 units from p.
  AcGeLine2d& set(const AcGePoint2d& p, const AcGeVector2d& v) {
    p_ = p;
    v_ = v;
    return *this;
  }
  // Storing the full difference puts p1 at t = 0 and p2 at t = 1, though the line runs on past
  // both.
  AcGeLine2d& set(const AcGePoint2d& p1, const AcGePoint2d& p2) {
    p_ = p1;
    v_ = p2 - p1;
    return *this;
  }
};

class TVX_PLATFORM_API AcGeRay2d : public AcGeLinearEnt2d {
 public:
  AcGeRay2d() : AcGeLinearEnt2d(Bounds::kRay) {}
  AcGeRay2d(const AcGePoint2d& p, const AcGeVector2d& v) : AcGeLinearEnt2d(Bounds::kRay) { set(p, v); }
  // The second point only gives the direction and scale: the ray passes through p2 at t = 1 and
  // continues.
  AcGeRay2d(const AcGePoint2d& p1, const AcGePoint2d& p2) : AcGeLinearEnt2d(Bounds::kRay) {
    set(p1, p2 - p1);
  }
  AcGeRay2d& set(const AcGePoint2d& p, const AcGeVector2d& v) {
    p_ = p;
    v_ = v;
    return *this;
  }
};

// The vector must stay the full span from start to end: endPoint(), length() and the clamping of t
// to 0..1 depend on it, and normalising it would move the end point.
class TVX_PLATFORM_API AcGeLineSeg2d : public AcGeLinearEnt2d {
 public:
  AcGeLineSeg2d() : AcGeLinearEnt2d(Bounds::kSegment) { v_ = AcGeVector2d::kXAxis; }
  AcGeLineSeg2d(const AcGePoint2d& p1, const AcGePoint2d& p2) : AcGeLinearEnt2d(Bounds::kSegment) {
    set(p1, p2);
  }
  AcGeLineSeg2d& set(const AcGePoint2d& p1, const AcGePoint2d& p2) {
    p_ = p1;
    v_ = p2 - p1;
    return *this;
  }
  AcGePoint2d startPoint() const { return p_; }
  AcGePoint2d endPoint() const { return p_ + v_; }
  AcGePoint2d midPoint() const { return p_ + v_ * 0.5; }
  double length() const { return v_.length(); }
};

// The 3D base keeps its own Bounds enum and adds geCurve(), through which the inherited
// curve-to-curve queries see the entity. Point queries and intersections with another linear
// entity are computed here directly from the parameter.
class TVX_PLATFORM_API AcGeLinearEnt3d : public AcGeCurve3d {
 public:
  enum class Bounds { kLine, kRay, kSegment };
  using AcGeCurve3d::closestPointTo;
  using AcGeCurve3d::distanceTo;
  // Carries the bounds over, so that curve-to-curve distances respect the ends of a ray or
  // segment.
  tvxge::Curve geCurve() const override;
  AcGePoint3d pointOnLine() const { return p_; }
  // Unit direction.
  AcGeVector3d direction() const { return v_.normal(); }
  AcGePoint3d evalPoint(double t) const { return p_ + v_ * t; }
  double paramOf(const AcGePoint3d& p) const;
  // Closest point within the bounds of the entity.
  AcGePoint3d closestPointTo(const AcGePoint3d& p) const;
  double distanceTo(const AcGePoint3d& p) const { return closestPointTo(p).distanceTo(p); }
  bool isOn(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const {
    return distanceTo(p) <= tol.equalPoint();
  }
  // Intersection within both bounds; false when parallel, skew (farther apart than the tolerance)
  // or outside a bound.
  bool intersectWith(const AcGeLinearEnt3d& other, AcGePoint3d& pnt,
                     const AcGeTol& tol = AcGeContext::gTol) const;
  // Forwards to the plane, which does the work and receives this entity with its bounds kind.
  bool intersectWith(const AcGePlane& plane, AcGePoint3d& pnt, const AcGeTol& tol = AcGeContext::gTol) const {
    return plane.intersectWith(*this, pnt, tol);
  }
  bool isParallelTo(const AcGeLinearEnt3d& o, const AcGeTol& tol = AcGeContext::gTol) const {
    return v_.isParallelTo(o.v_, tol);
  }
  bool isPerpendicularTo(const AcGeLinearEnt3d& o, const AcGeTol& tol = AcGeContext::gTol) const {
    return v_.isPerpendicularTo(o.v_, tol);
  }
  bool isColinearTo(const AcGeLinearEnt3d& o, const AcGeTol& tol = AcGeContext::gTol) const;
  // Orthogonal projection onto a plane (the foot of pointOnLine and the projected vector).
  Bounds bounds() const { return bounds_; }
  // Same rule as in 2D: a line accepts any t, a ray needs t >= -tolParam, and a segment also needs
  // t <= 1 + tolParam.
  bool inBounds(double t, double tolParam = 0.0) const;

 protected:
  AcGeLinearEnt3d(Bounds b) : bounds_(b) {}
  AcGePoint3d p_;
  AcGeVector3d v_ = AcGeVector3d::kXAxis;
  Bounds bounds_;
};

class TVX_PLATFORM_API AcGeLine3d : public AcGeLinearEnt3d {
 public:
  static const AcGeLine3d kXAxis;
  static const AcGeLine3d kYAxis;
  static const AcGeLine3d kZAxis;
  AcGeLine3d() : AcGeLinearEnt3d(Bounds::kLine) {}
  AcGeLine3d(const AcGePoint3d& p, const AcGeVector3d& v) : AcGeLinearEnt3d(Bounds::kLine) { set(p, v); }
  AcGeLine3d(const AcGePoint3d& p1, const AcGePoint3d& p2) : AcGeLinearEnt3d(Bounds::kLine) { set(p1, p2); }
  // Keeps the length of v, which sets the scale of evalPoint() and paramOf(); use direction()
  // where a unit vector is needed.
  AcGeLine3d& set(const AcGePoint3d& p, const AcGeVector3d& v) {
    p_ = p;
    v_ = v;
    return *this;
  }
  AcGeLine3d& set(const AcGePoint3d& p1, const AcGePoint3d& p2) {
    p_ = p1;
    v_ = p2 - p1;
    return *this;
  }
};

// Bounded only at its base point: a point behind it has a negative parameter, and closestPointTo()
// then returns the base point itself.
class TVX_PLATFORM_API AcGeRay3d : public AcGeLinearEnt3d {
 public:
  AcGeRay3d() : AcGeLinearEnt3d(Bounds::kRay) {}
  AcGeRay3d(const AcGePoint3d& p, const AcGeVector3d& v) : AcGeLinearEnt3d(Bounds::kRay) { set(p, v); }
  AcGeRay3d(const AcGePoint3d& p1, const AcGePoint3d& p2) : AcGeLinearEnt3d(Bounds::kRay) {
    set(p1, p2 - p1);
  }
  AcGeRay3d& set(const AcGePoint3d& p, const AcGeVector3d& v) {
    p_ = p;
    v_ = v;
    return *this;
  }
};

class TVX_PLATFORM_API AcGeLineSeg3d : public AcGeLinearEnt3d {
 public:
  AcGeLineSeg3d() : AcGeLinearEnt3d(Bounds::kSegment) {}
  AcGeLineSeg3d(const AcGePoint3d& p1, const AcGePoint3d& p2) : AcGeLinearEnt3d(Bounds::kSegment) {
    set(p1, p2);
  }
  // Swapping p1 and p2 gives the same set of points but reverses the parameter, so t becomes 1 -
  // t.
  AcGeLineSeg3d& set(const AcGePoint3d& p1, const AcGePoint3d& p2) {
    p_ = p1;
    v_ = p2 - p1;
    return *this;
  }
  AcGePoint3d startPoint() const { return p_; }
  AcGePoint3d endPoint() const { return p_ + v_; }
  AcGePoint3d midPoint() const { return p_ + v_ * 0.5; }
  // Zero for coincident end points; closestPointTo() then returns the start point for any input.
  double length() const { return v_.length(); }
};
