// AcGeNurbCurve3d (with AcGeInterval): a NURBS curve from definition data or from fit points,
// evaluated over its knot range. The math lives in tvxge::Curve.
#pragma once
#include "ge/gearrays.h"
#include "ge/gecurve.h"

// A pair of parameter bounds, stored as given without ordering them. The default interval is 0 to
// 0.
class TVX_PLATFORM_API AcGeInterval {
 public:
  AcGeInterval() = default;
  AcGeInterval(double lower, double upper) : lo_(lower), hi_(upper) {}
  double lowerBound() const { return lo_; }
  double upperBound() const { return hi_; }
  void getBounds(double& lower, double& upper) const {
    lower = lo_;
    upper = hi_;
  }
  AcGeInterval& set(double lower, double upper) {
    lo_ = lower;
    hi_ = upper;
    return *this;
  }
  // Negative when the bounds were given in reverse.
  double length() const { return hi_ - lo_; }
  // Both ends belong to the interval; reversed bounds contain nothing.
  bool contains(double v) const { return v >= lo_ && v <= hi_; }

 private:
  double lo_ = 0.0, hi_ = 0.0;
};

// curve_ is what evaluation reads, and fit_ is the source it can be recomputed from. An empty fit_
// marks a curve made from definition data, so changes must keep the two in step.
class TVX_PLATFORM_API AcGeNurbCurve3d : public AcGeCurve3d {
 public:
  using AcGeCurve3d::closestPointTo;
  using AcGeCurve3d::distanceTo;
  // Hands out a copy, so changing the result does not affect this object.
  tvxge::Curve geCurve() const override { return curve_; }
  AcGeNurbCurve3d() = default;
  AcGeNurbCurve3d(int degree, const AcGeKnotVector& knots, const AcGePoint3dArray& controlPoints,
                  bool isPeriodic = false);
  AcGeNurbCurve3d(int degree, const AcGeKnotVector& knots, const AcGePoint3dArray& controlPoints,
                  const AcGeDoubleArray& weights, bool isPeriodic = false);
  // Interpolation through fit points (cubic); undefined tangents leave the ends free.
  AcGeNurbCurve3d(const AcGePoint3dArray& fitPoints, const AcGeVector3d& startTangent,
                  const AcGeVector3d& endTangent, bool startTangentDefined = true,
                  bool endTangentDefined = true, const AcGeTol& fitTolerance = AcGeContext::gTol);
  // Both tangents stay zero here, which leaves the ends free.
  explicit AcGeNurbCurve3d(const AcGePoint3dArray& fitPoints,
                           const AcGeTol& fitTolerance = AcGeContext::gTol);
  // Accepts a curve of any type; isValid() tells whether it really is a spline. No fit data is
  // recorded.
  explicit AcGeNurbCurve3d(const tvxge::Curve& spline) : curve_(spline) {}

  bool isValid() const { return curve_.isValid() && curve_.type() == tvxge::CurveType::kSpline; }
  int degree() const { return curve_.degree(); }
  int order() const { return curve_.degree() + 1; }
  bool isRational() const { return curve_.isRational(); }
  bool isPeriodic(double& period) const;
  bool isClosed() const { return curve_.isClosed(); }
  int numControlPoints() const { return static_cast<int>(curve_.controlPoints().size()); }
  // The index is not checked here; it must lie from 0 to numControlPoints() - 1.
  AcGePoint3d controlPointAt(int i) const { return curve_.controlPoints()[i]; }
  int numWeights() const { return static_cast<int>(curve_.weights().size()); }
  // A curve without weights answers 1.0 for any index, the weight that leaves a control point
  // neutral.
  double weightAt(int i) const { return curve_.isRational() ? curve_.weights()[i] : 1.0; }
  int numKnots() const { return static_cast<int>(curve_.knots().size()); }
  double knotAt(int i) const { return curve_.knots()[i]; }
  AcGeKnotVector knots() const;
  void getDefinitionData(int& degree, bool& rational, bool& periodic, AcGeKnotVector& knots,
                         AcGePoint3dArray& controlPoints, AcGeDoubleArray& weights) const;

  // Decides which way makeClosed goes and whether getFitData succeeds.
  bool hasFitData() const { return !fit_.isEmpty(); }
  int numFitPoints() const { return fit_.length(); }
  bool getFitPointAt(int i, AcGePoint3d& p) const;
  bool getFitData(AcGePoint3dArray& fitPoints, AcGeTol& fitTolerance, bool& tangentsExist,
                  AcGeVector3d& startTangent, AcGeVector3d& endTangent) const;

  // Closes the curve: a fitted curve is refitted closed (matching end tangents); otherwise the
  // start control point is appended so that the curve returns to its start.
  AcGeNurbCurve3d& makeClosed();

  void getInterval(AcGeInterval& range) const { range.set(curve_.startParam(), curve_.endParam()); }
  AcGePoint3d startPoint() const { return curve_.startPoint(); }
  AcGePoint3d endPoint() const { return curve_.endPoint(); }
  AcGePoint3d evalPoint(double param) const { return curve_.pointAt(param); }
  // The point and numDeriv derivatives (at most 2) in derivs.
  AcGePoint3d evalPoint(double param, int numDeriv, AcGeVector3dArray& derivs) const;
  // Gives the parameter of the nearest curve point, so a point off the curve gets an answer too;
  // compare evalPoint of the result with p to tell the difference.
  double paramOf(const AcGePoint3d& p) const;
  AcGePoint3d closestPointTo(const AcGePoint3d& p) const { return curve_.closestPoint(p); }
  double length(double fromParam, double toParam) const;
  // numSample points evenly spaced in parameter over the knot range.
  void getSamplePoints(int numSample, AcGePoint3dArray& points) const;
  AcGeNurbCurve3d& transformBy(const AcGeMatrix3d& m);

  // The reference lives as long as this object and shows later changes by makeClosed or
  // transformBy; copy it to keep a snapshot.
  const tvxge::Curve& curve() const { return curve_; }

 private:
  void refit();
  // The default is a degree 1 curve with both control points at the origin, so a
  // default-constructed object has a curve to evaluate. Its four knots match 2 points + degree 1 +
  // 1.
  tvxge::Curve curve_ = tvxge::Curve::nurbs(1, {0, 0, 1, 1}, {AcGePoint3d::kOrigin, AcGePoint3d::kOrigin});
  AcGePoint3dArray fit_;
  // A zero vector means that the tangent is not defined.
  AcGeVector3d startTangent_, endTangent_;
  // Set by makeClosed for fitted curves and passed on at each refit, so a closed fit stays closed.
  bool closedFit_ = false;
  // Only stored and given back by getFitData; refit does not use it.
  AcGeTol fitTol_;
};
