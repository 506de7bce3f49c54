#include "ge/geellipse.h"

AcGeEllipArc3d& AcGeEllipArc3d::set(const AcGePoint3d& c, const AcGeVector3d& major,
                                    const AcGeVector3d& minor, double majR, double minR, double s, double e) {
  center_ = c;
  major_ = major.normal();
  // The minor axis is kept perpendicular to the major one, in the plane the two span.
  AcGeVector3d n = major.crossProduct(minor);
  minor_ = n.crossProduct(major_).normal();
  if (minor_.isZeroLength()) minor_ = AcGeVector3d::kZAxis.crossProduct(major_).normal();
  majorRadius_ = majR;
  minorRadius_ = minR;
  startAng_ = s;
  endAng_ = e;
  if (endAng_ - startAng_ > AcGe::kTwoPi) endAng_ = startAng_ + AcGe::kTwoPi;
  while (endAng_ < startAng_) endAng_ += AcGe::kTwoPi;
  return *this;
}

tvxge::Curve AcGeEllipArc3d::geCurve() const {
  // The curve math wants the major radius the larger; swap the axes (shifting the angles) if not.
  if (minorRadius_ > majorRadius_) {
    AcGeVector3d n = normal();
    return tvxge::Curve::ellipse(center_, n, minor_ * minorRadius_, majorRadius_ / minorRadius_,
                                 startAng_ - AcGe::kHalfPi, endAng_ - AcGe::kHalfPi);
  }
  if (isClosed())
    return tvxge::Curve::ellipse(center_, normal(), major_ * majorRadius_, minorRadius_ / majorRadius_);
  return tvxge::Curve::ellipse(center_, normal(), major_ * majorRadius_, minorRadius_ / majorRadius_,
                               startAng_, endAng_);
}

double AcGeEllipArc3d::paramOf(const AcGePoint3d& p) const {
  double t = 0.0;
  tvxge::Curve c = geCurve();
  c.closestPoint(p, false, &t);
  if (minorRadius_ > majorRadius_) t += AcGe::kHalfPi;
  return t;
}

AcGePoint3d AcGeEllipArc3d::closestPointTo(const AcGePoint3d& p) const {
  return geCurve().closestPoint(p);
}
