/*
 * Keeps a spline together with the fit data it may have come from. Fit constructors store points
 * and tangents and then compute the curve from them, while the other constructors fill the curve
 * directly and leave the fit data empty. Closing takes a different path for each kind, and
 * transforming has to move both the curve and its fit data. Evaluation and measuring are passed on
 * to the stored curve.
 */
#include "ge/genurbs.h"

#include <algorithm>

namespace {
std::vector<AcGePoint3d> toVec(const AcGePoint3dArray& a) {
  return a.vec();
}
}  // namespace

AcGeNurbCurve3d::AcGeNurbCurve3d(int degree, const AcGeKnotVector& knots, const AcGePoint3dArray& ctrl,
                                 bool periodic)
    : curve_(tvxge::Curve::nurbs(degree, knots.vec(), toVec(ctrl), {}, periodic)) {}

AcGeNurbCurve3d::AcGeNurbCurve3d(int degree, const AcGeKnotVector& knots, const AcGePoint3dArray& ctrl,
                                 const AcGeDoubleArray& weights, bool periodic)
    : curve_(tvxge::Curve::nurbs(degree, knots.vec(), toVec(ctrl), weights.vec(), periodic)) {}

AcGeNurbCurve3d::AcGeNurbCurve3d(const AcGePoint3dArray& fit, const AcGeVector3d& st, const AcGeVector3d& et,
                                 bool stDefined, bool etDefined, const AcGeTol& tol)
    : fit_(fit),
      startTangent_(stDefined ? st : AcGeVector3d()),
      endTangent_(etDefined ? et : AcGeVector3d()),
      fitTol_(tol) {
  refit();
}

AcGeNurbCurve3d::AcGeNurbCurve3d(const AcGePoint3dArray& fit, const AcGeTol& tol) : fit_(fit), fitTol_(tol) {
  refit();
}

// Recomputes the whole curve from the fit points, tangents and closed flag, so these must be set
// before the call.
void AcGeNurbCurve3d::refit() {
  curve_ = tvxge::Curve::fitSpline(fit_.vec(), startTangent_, endTangent_, closedFit_);
}

bool AcGeNurbCurve3d::isPeriodic(double& period) const {
  // period is left untouched when the curve is not periodic.
  if (!curve_.isPeriodic()) return false;
  period = curve_.endParam() - curve_.startParam();
  return true;
}

AcGeKnotVector AcGeNurbCurve3d::knots() const {
  AcGeKnotVector k;
  for (double v : curve_.knots()) k.append(v);
  return k;
}

void AcGeNurbCurve3d::getDefinitionData(int& degree, bool& rational, bool& periodic, AcGeKnotVector& knots,
                                        AcGePoint3dArray& ctrl, AcGeDoubleArray& weights) const {
  degree = curve_.degree();
  rational = curve_.isRational();
  periodic = curve_.isPeriodic();
  knots = this->knots();
  ctrl.removeAll();
  for (const auto& p : curve_.controlPoints()) ctrl.append(p);
  weights.removeAll();
  for (double w : curve_.weights()) weights.append(w);
}

bool AcGeNurbCurve3d::getFitPointAt(int i, AcGePoint3d& p) const {
  if (i < 0 || i >= fit_.length()) return false;
  p = fit_[i];
  return true;
}

bool AcGeNurbCurve3d::getFitData(AcGePoint3dArray& fit, AcGeTol& tol, bool& tangentsExist, AcGeVector3d& st,
                                 AcGeVector3d& et) const {
  if (fit_.isEmpty()) return false;
  fit = fit_;
  // A fitted curve closed by makeClosed gives closed fit data: the start again at the end.
  if (closedFit_ && fit.length() > 2 && !fit.first().isEqualTo(fit.last())) {
    // Copied before the append, so the new element does not depend on a reference into the growing
    // array.
    AcGePoint3d start = fit.first();
    fit.append(start);
  }
  tol = fitTol_;
  // One defined tangent is enough for true; the other may still be zero, so callers should test
  // each.
  tangentsExist = !startTangent_.isZeroLength() || !endTangent_.isZeroLength();
  st = startTangent_;
  et = endTangent_;
  return true;
}

AcGeNurbCurve3d& AcGeNurbCurve3d::makeClosed() {
  if (isClosed()) return *this;
  if (!fit_.isEmpty()) {
    closedFit_ = true;
    refit();
    return *this;
  }
  // Append the start as a new control point with a clamped end.
  std::vector<AcGePoint3d> ctrl = curve_.controlPoints();
  std::vector<double> k = curve_.knots(), w = curve_.weights();
  int p = curve_.degree();
  // The average knot span: a clamped curve has ctrl.size() - p spans, and the new span gets that
  // width.
  double end = k.back(), step = (end - k.front()) / std::max<size_t>(1, ctrl.size() - p);
  ctrl.push_back(ctrl.front());
  if (!w.empty()) w.push_back(w.front());
  // Interior knot at the old end, new end one step further.
  for (int i = 0; i <= p; ++i) k.pop_back();
  k.push_back(end);
  for (int i = 0; i <= p; ++i) k.push_back(end + step);
  curve_ = tvxge::Curve::nurbs(p, k, ctrl, w);
  return *this;
}

AcGePoint3d AcGeNurbCurve3d::evalPoint(double t, int n, AcGeVector3dArray& d) const {
  d.removeAll();
  if (n >= 1) d.append(curve_.firstDeriv(t));
  if (n >= 2) d.append(curve_.secondDeriv(t));
  return curve_.pointAt(t);
}

double AcGeNurbCurve3d::paramOf(const AcGePoint3d& p) const {
  double t = curve_.startParam();
  curve_.closestPoint(p, false, &t);
  return t;
}

double AcGeNurbCurve3d::length(double from, double to) const {
  // Reversed bounds give the same length.
  if (to < from) std::swap(from, to);
  return curve_.distAtParam(to) - curve_.distAtParam(from);
}

void AcGeNurbCurve3d::getSamplePoints(int n, AcGePoint3dArray& pts) const {
  pts.removeAll();
  double a = curve_.startParam(), b = curve_.endParam();
  // A single sample takes the start and avoids dividing by n - 1 = 0. Five samples over 0 to 1
  // fall at 0, 0.25, 0.5, 0.75 and 1.
  for (int i = 0; i < n; ++i) pts.append(curve_.pointAt(n == 1 ? a : a + (b - a) * i / (n - 1)));
}

AcGeNurbCurve3d& AcGeNurbCurve3d::transformBy(const AcGeMatrix3d& m) {
  curve_.transformBy(m);
  // Without moving the fit data too, a later makeClosed would refit the curve at its old place.
  for (auto& p : fit_) p = m * p;
  startTangent_ = m * startTangent_;
  endTangent_ = m * endTangent_;
  return *this;
}
