// Circular arcs and circles. The parameter is the angle from the reference vector, counter-clockwise
// about the normal (3D) or counter-clockwise unless the arc is clockwise (2D); endAng > startAng,
// and an arc that spans 2pi is a full circle.
#pragma once
#include "ge/geline.h"

class TVX_PLATFORM_API AcGeCircArc2d {
 public:
  AcGeCircArc2d() = default;
  AcGeCircArc2d(const AcGePoint2d& center, double radius) : center_(center), radius_(radius) {}
  AcGeCircArc2d(const AcGePoint2d& center, double radius, double startAng, double endAng,
                const AcGeVector2d& refVec = AcGeVector2d::kXAxis, bool isClockWise = false);
  // The arc through three points (false from isValid() when they are collinear).
  AcGeCircArc2d(const AcGePoint2d& start, const AcGePoint2d& mid, const AcGePoint2d& end);
  // The arc of a polyline segment: bulge = tan(included angle / 4), positive counter-clockwise
  // (bulgeFlag false: the value is the signed height of the arc over the chord).
  AcGeCircArc2d(const AcGePoint2d& start, const AcGePoint2d& end, double bulge, bool bulgeFlag = true);

  AcGePoint2d center() const { return center_; }
  double radius() const { return radius_; }
  double startAng() const { return startAng_; }
  double endAng() const { return endAng_; }
  AcGeVector2d refVec() const { return refVec_; }
  bool isClockWise() const { return clockwise_; }
  bool isClosed() const { return endAng_ - startAng_ >= AcGe::kTwoPi - 1e-12; }
  bool isValid() const { return radius_ > 0.0; }
  AcGePoint2d startPoint() const { return evalPoint(startAng_); }
  AcGePoint2d endPoint() const { return evalPoint(endAng_); }
  double length() const { return radius_ * (endAng_ - startAng_); }
  AcGePoint2d evalPoint(double ang) const;
  // Angle of p measured as the arc measures it, in [startAng, startAng + 2pi).
  double paramOf(const AcGePoint2d& p) const;
  bool isInside(const AcGePoint2d& p, const AcGeTol& tol = AcGeContext::gTol) const {
    return center_.distanceTo(p) < radius_ - tol.equalPoint();
  }
  bool isOn(const AcGePoint2d& p, const AcGeTol& tol = AcGeContext::gTol) const;
  AcGePoint2d closestPointTo(const AcGePoint2d& p) const;
  // Intersections within both bounds (0, 1 or 2 points; a tangent point counts once).
  bool intersectWith(const AcGeLinearEnt2d& line, int& num, AcGePoint2d& p1, AcGePoint2d& p2,
                     const AcGeTol& tol = AcGeContext::gTol) const;
  bool intersectWith(const AcGeCircArc2d& arc, int& num, AcGePoint2d& p1, AcGePoint2d& p2,
                     const AcGeTol& tol = AcGeContext::gTol) const;
  AcGeCircArc2d& setCenter(const AcGePoint2d& c) {
    center_ = c;
    return *this;
  }
  AcGeCircArc2d& setRadius(double r) {
    radius_ = r;
    return *this;
  }
  AcGeCircArc2d& setAngles(double startAng, double endAng);
  AcGeCircArc2d& setRefVec(const AcGeVector2d& v) {
    refVec_ = v.normal();
    return *this;
  }

 private:
  bool onArc(const AcGePoint2d& p, const AcGeTol& tol) const;
  AcGePoint2d center_;
  double radius_ = 1.0;
  double startAng_ = 0.0, endAng_ = AcGe::kTwoPi;
  AcGeVector2d refVec_ = AcGeVector2d::kXAxis;
  bool clockwise_ = false;
};

class TVX_PLATFORM_API AcGeCircArc3d : public AcGeCurve3d {
 public:
  using AcGeCurve3d::closestPointTo;
  using AcGeCurve3d::distanceTo;
  tvxge::Curve geCurve() const override;
  AcGeCircArc3d() = default;
  AcGeCircArc3d(const AcGePoint3d& center, const AcGeVector3d& normal, double radius);
  AcGeCircArc3d(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& refVec,
                double radius, double startAng = 0.0, double endAng = AcGe::kTwoPi);
  // The arc from start through mid to end (isValid() false when they are collinear).
  AcGeCircArc3d(const AcGePoint3d& start, const AcGePoint3d& mid, const AcGePoint3d& end);

  AcGeCircArc3d& set(const AcGePoint3d& center, const AcGeVector3d& normal, double radius);
  AcGeCircArc3d& set(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& refVec,
                     double radius, double startAng, double endAng);
  AcGeCircArc3d& set(const AcGePoint3d& start, const AcGePoint3d& mid, const AcGePoint3d& end);

  AcGePoint3d center() const { return center_; }
  AcGeVector3d normal() const { return normal_; }
  AcGeVector3d refVec() const { return refVec_; }
  double radius() const { return radius_; }
  double startAng() const { return startAng_; }
  double endAng() const { return endAng_; }
  bool isClosed() const { return endAng_ - startAng_ >= AcGe::kTwoPi - 1e-12; }
  bool isValid() const { return radius_ > 0.0; }
  AcGePlane getPlane() const { return AcGePlane(center_, refVec_, normal_.crossProduct(refVec_)); }
  AcGePoint3d startPoint() const { return evalPoint(startAng_); }
  AcGePoint3d endPoint() const { return evalPoint(endAng_); }
  double length() const { return radius_ * (endAng_ - startAng_); }
  AcGePoint3d evalPoint(double ang) const;
  // Angle of p (projected onto the arc's plane), in [startAng, startAng + 2pi).
  double paramOf(const AcGePoint3d& p) const;
  bool isOn(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const;
  AcGePoint3d closestPointTo(const AcGePoint3d& p) const;
  bool intersectWith(const AcGeLinearEnt3d& line, int& num, AcGePoint3d& p1, AcGePoint3d& p2,
                     const AcGeTol& tol = AcGeContext::gTol) const;
  bool intersectWith(const AcGeCircArc3d& arc, int& num, AcGePoint3d& p1, AcGePoint3d& p2,
                     const AcGeTol& tol = AcGeContext::gTol) const;
  AcGeCircArc3d& setCenter(const AcGePoint3d& c) {
    center_ = c;
    return *this;
  }
  AcGeCircArc3d& setRadius(double r) {
    radius_ = r;
    return *this;
  }
  AcGeCircArc3d& setAngles(double startAng, double endAng);
  AcGeCircArc3d& transformBy(const AcGeMatrix3d& m);

 private:
  AcGePoint3d center_;
  AcGeVector3d normal_ = AcGeVector3d::kZAxis;
  AcGeVector3d refVec_ = AcGeVector3d::kXAxis;
  double radius_ = 1.0;
  double startAng_ = 0.0, endAng_ = AcGe::kTwoPi;
};
