// Curve math behind the database's curves (AcDbLine, AcDbXline, AcDbRay, AcDbCircle, AcDbArc,
// AcDbEllipse, AcDbSpline, AcDbPolyline, AcDb2dPolyline, AcDb3dPolyline): an entity builds a
// tvxge::Curve from its data (world coordinates) and delegates its AcDbCurve queries to it.
//
// Parameters, as the host defines them:
//   line segment: distance from the start (0 .. length); xline: distance from the base point along
//   the unit direction (-kInfiniteParam .. kInfiniteParam); ray: 0 .. kInfiniteParam;
//   circle: angle 0 .. 2pi; arc: angle, start .. end (end > start, so end may exceed 2pi);
//   ellipse: the eccentric angle (ellipse parameter), start .. end (end > start);
//   polyline: vertex index + fraction along the segment (angle fraction on a bulged segment),
//   0 .. number of segments; spline: its knot range.
// Angles of circles and arcs are measured from the X axis of the normal's entity coordinate
// system (arbitrary-axis rule), counter-clockwise about the normal, as ARC stores them.
#pragma once
#include <vector>

#include "ge/geextents.h"
#include "ge/geplane.h"

namespace tvxge {

enum class CurveType { kLineSeg, kXline, kRay, kCircle, kArc, kEllipse, kSpline, kPolyline };

// The values of AcDb::Intersect, so that the database casts one into the other.
enum class Extend { kOnBothOperands = 0, kExtendThis = 1, kExtendArg = 2, kExtendBoth = 3 };

inline constexpr double kInfiniteParam = 1e99;

class TVX_PLATFORM_API Curve {
 public:
  // ---- construction ----
  static Curve lineSeg(const AcGePoint3d& start, const AcGePoint3d& end,
                       const AcGeVector3d& normal = AcGeVector3d::kZAxis);
  static Curve xline(const AcGePoint3d& base, const AcGeVector3d& dir,
                     const AcGeVector3d& normal = AcGeVector3d::kZAxis);
  static Curve ray(const AcGePoint3d& base, const AcGeVector3d& dir,
                   const AcGeVector3d& normal = AcGeVector3d::kZAxis);
  static Curve circle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius);
  static Curve arc(const AcGePoint3d& center, const AcGeVector3d& normal, double radius, double startAngle,
                   double endAngle);
  // startParam == endParam (or a span of 2pi) is the whole ellipse.
  static Curve ellipse(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& majorAxis,
                       double radiusRatio, double startParam = 0.0, double endParam = 6.283185307179586);
  // Vertices in world coordinates; bulge i belongs to the segment from vertex i (tan of a quarter
  // of the included angle, positive counter-clockwise about the normal). Missing bulges are 0.
  static Curve polyline(const std::vector<AcGePoint3d>& vertices, const std::vector<double>& bulges,
                        bool closed, const AcGeVector3d& normal = AcGeVector3d::kZAxis);
  // NURBS by its data; weights empty means non-rational. Knots count = control points + degree + 1.
  static Curve nurbs(int degree, const std::vector<double>& knots,
                     const std::vector<AcGePoint3d>& controlPoints, const std::vector<double>& weights = {},
                     bool periodic = false);
  // Cubic interpolation through fit points as the host makes it: chord-length parameters, both end
  // derivatives (n + 2 control points); a zero tangent is estimated from the three points at that
  // end. closed repeats the first point and matches the ends.
  static Curve fitSpline(const std::vector<AcGePoint3d>& fitPoints,
                         const AcGeVector3d& startTangent = AcGeVector3d::kIdentity,
                         const AcGeVector3d& endTangent = AcGeVector3d::kIdentity, bool closed = false);
  // An arc, circle or ellipse as an exact rational spline (for previews); other kinds unchanged.
  Curve toSpline() const;

  // ---- data ----
  CurveType type() const { return type_; }
  bool isValid() const { return valid_; }
  AcGeVector3d normal() const { return normal_; }
  AcGePoint3d center() const { return p0_; }  // circle, arc, ellipse; base point of xline/ray
  double radius() const { return radius_; }
  AcGeVector3d majorAxis() const { return major_; }  // ellipse; unit direction of xline/ray
  double radiusRatio() const { return ratio_; }
  const std::vector<AcGePoint3d>& vertices() const { return verts_; }
  const std::vector<double>& bulges() const { return bulges_; }
  int degree() const { return degree_; }
  const std::vector<double>& knots() const { return knots_; }
  const std::vector<AcGePoint3d>& controlPoints() const { return ctrl_; }
  const std::vector<double>& weights() const { return weights_; }
  bool isRational() const { return !weights_.empty(); }
  bool isPeriodic() const;
  int numSegments() const;  // polyline

  // ---- AcDbCurve queries ----
  double startParam() const { return t0_; }
  double endParam() const { return t1_; }
  AcGePoint3d startPoint() const { return pointAt(t0_); }
  AcGePoint3d endPoint() const { return pointAt(t1_); }
  bool isClosed() const;
  // The plane of a planar curve (false for lines and non-planar polylines and splines).
  bool getPlane(AcGePlane& plane) const;
  AcGePoint3d pointAt(double param) const;
  AcGeVector3d firstDeriv(double param) const;
  AcGeVector3d secondDeriv(double param) const;
  // False when the point is farther than the tolerance from the curve.
  bool paramAt(const AcGePoint3d& p, double& param, const AcGeTol& tol = AcGeContext::gTol) const;
  // Arc length from the start to param (param clamped to the range).
  double distAtParam(double param) const;
  // False when dist is negative or beyond the length.
  bool paramAtDist(double dist, double& param) const;
  bool pointAtDist(double dist, AcGePoint3d& p) const;
  double length() const;
  // Closest point; with extend, lines are unbounded, arcs whole circles, elliptical arcs whole
  // ellipses and the end segments of open polylines extended.
  AcGePoint3d closestPoint(const AcGePoint3d& p, bool extend = false, double* param = nullptr) const;
  // Area enclosed by the curve closed with the chord from its end to its start (0 for lines).
  double area() const;
  AcGeExtents3d extents() const;

  // ---- editing ----
  // Pieces between the given parameters (sorted; those outside the open range are ignored). A closed
  // curve (circle, closed ellipse or polyline) is cut into as many pieces as distinct parameters,
  // running from each to the next round the curve.
  std::vector<Curve> split(std::vector<double> params) const;
  // Offset by d: positive to the right of the curve's direction looking down the normal, i.e.
  // outward for circles, arcs, ellipses and counter-clockwise closed polylines. Ellipses and splines
  // give interpolated splines. False when the offset degenerates (radius <= 0, line along the normal).
  bool offset(double d, std::vector<Curve>& out) const;
  // Moves the start (atStart) or end to a point on the curve's own extension (same line, circle,
  // ellipse; the end segment of a polyline). False when the point is off the extension or would
  // shorten the curve.
  bool extendTo(bool atStart, const AcGePoint3d& to);
  // Sets the start (param < start) or end (param > end) parameter of a line, arc or elliptical arc.
  bool extendToParam(double param);
  void transformBy(const AcGeMatrix3d& m);

  // Points along the curve for drawing (at least perSpan points per arc, span or segment; xlines and
  // rays give base point and one unit along).
  std::vector<AcGePoint3d> sample(int perSpan = 16) const;

  // Internal pieces shared by the intersection code.
  struct Seg;
  Seg polySeg(int i) const;

 private:
  void finish();
  double ellipseDistBetween(double a, double b) const;
  double splineDistBetween(double a, double b) const;
  void nurbsDerivs(double u, int n, AcGeVector3d* out) const;  // point (as vector), 1st, 2nd

  CurveType type_ = CurveType::kLineSeg;
  bool valid_ = true;
  AcGePoint3d p0_, p1_;
  AcGeVector3d normal_ = AcGeVector3d::kZAxis;
  AcGeVector3d xAxis_ = AcGeVector3d::kXAxis;  // entity system X axis (arcs, polylines)
  AcGeVector3d major_ = AcGeVector3d::kXAxis;  // ellipse major axis / xline and ray direction
  double radius_ = 0.0, ratio_ = 1.0;
  double t0_ = 0.0, t1_ = 0.0;
  std::vector<AcGePoint3d> verts_;
  std::vector<double> bulges_;
  bool closed_ = false;
  int degree_ = 0;
  bool periodic_ = false;
  std::vector<double> knots_;
  std::vector<AcGePoint3d> ctrl_;
  std::vector<double> weights_;
};

// Intersection points of two curves with the host's extend modes; a tangent point counts once,
// points closer than the tolerance are merged, overlapping (collinear, concentric equal) pieces
// give no points.
TVX_PLATFORM_API std::vector<AcGePoint3d> intersect(const Curve& a, const Curve& b, Extend mode,
                                                    const AcGeTol& tol = AcGeContext::gTol);

// The closest pair of points of two curves (pa on a, pb on b, as bounded as the curves are): a
// crossing point when they meet, else the pair at the smallest distance (closed form for lines,
// sampling plus refinement otherwise). Returns the distance.
TVX_PLATFORM_API double closestPair(const Curve& a, const Curve& b, AcGePoint3d& pa, AcGePoint3d& pb,
                                    const AcGeTol& tol = AcGeContext::gTol);

}  // namespace tvxge
