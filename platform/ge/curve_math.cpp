/*
 * Models lines, circles, arcs, ellipses, bulged polylines and NURBS as one tagged class, and
 * evaluates, measures, converts and transforms them. The static builders store the fields a type
 * needs and then call finish(), which derives the in-plane x axis and, for types other than arcs
 * and ellipses, the parameter range that the other methods read. Positions and derivatives depend
 * on the type tag; polylines delegate to polySeg and splines to nurbsDerivs, and lengths, closest
 * points, extents and sampling are built on those results. fitSpline and toSpline build their
 * splines through the nurbs builder. The free functions at the end give line, circle and arc boxes
 * without constructing a curve.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "ge/curve_extents.h"
#include "ge/curve_math_internal.h"

namespace tvxge {

namespace {

// Whether v is exactly (0, 0, 1), signs of zeros included: nearly every normal of a drawing.
bool isExactZ(const AcGeVector3d& v) {
  return v.x == 0.0 && v.y == 0.0 && v.z == 1.0 && !std::signbit(v.x) && !std::signbit(v.y);
}

// The builders that take a normal pass it through here, so a zero-length normal becomes the Z axis
// instead of leaving a degenerate frame.
AcGeVector3d unitNormal(const AcGeVector3d& n) {
  if (isExactZ(n)) return n;  // what normal() gives it
  AcGeVector3d u = n.normal();
  return u.isZeroLength() ? AcGeVector3d::kZAxis : u;
}

// The x axis of a normal's entity system (perpVector), that of the Z axis worked out once.
AcGeVector3d xAxisOf(const AcGeVector3d& n) {
  // A function-local static is initialised on the first call, and the language makes that
  // initialisation thread-safe.
  static const AcGeVector3d zx = AcGeVector3d::kZAxis.perpVector();
  return isExactZ(n) ? zx : n.perpVector();
}

// The point at angle t of the circle of centre c, unit normal n, x axis x and radius r.
AcGePoint3d circlePoint(const AcGePoint3d& c, const AcGeVector3d& n, const AcGeVector3d& x, double r, double t) {
  // n cross x completes a right-handed frame, so t grows counter-clockwise seen from the tip of n.
  // The result lies at distance r only if n and x are perpendicular unit vectors.
  AcGeVector3d y = n.crossProduct(x);
  return c + (x * std::cos(t) + y * std::sin(t)) * r;
}

// Equal, signs of zeros included (atan2 tells them apart).
bool same(double a, double b) {
  // The sign matters when the other argument is negative: atan2(0.0, -1.0) is pi but atan2(-0.0,
  // -1.0) is -pi, so a plain == would merge two axes with different angles.
  return a == b && std::signbit(a) == std::signbit(b);
}

// The extents of the part t0 .. t1 of that circle: its ends and its extremes along each world
// axis (C(t) = c + A cos t + B sin t has them at atan2(B_k, A_k)). A save asks it of every circle
// and arc: an axis whose A_k, B_k an earlier axis had gives that axis's points again and is passed
// over, and a whole circle about the Z axis of a positive finite radius takes the angles and their
// cosines and sines from a table (they do not depend on the radius), the points made as
// circlePoint makes them.
AcGeExtents3d circularExtents(const AcGePoint3d& c, const AcGeVector3d& n, const AcGeVector3d& x, double r,
                              double t0, double t1) {
  AcGeExtents3d e;
  AcGeVector3d y = n.crossProduct(x);
  struct Angle {
    double t, cos, sin;
  };
  static const AcGeVector3d zx = xAxisOf(AcGeVector3d::kZAxis);
  // Holds the two ends and the candidate extremes of a whole turn. If zx is (1, 0, 0), the x axis
  // yields 0 and pi and the y axis pi/2 and 3pi/2; repeated angles are harmless because adding a
  // point twice does not change a box.
  static const std::vector<Angle> wholeZ = [] {
    std::vector<Angle> angles;
    AcGeVector3d A = zx, B = AcGeVector3d::kZAxis.crossProduct(zx);
    auto add = [&](double t) { angles.push_back({t, std::cos(t), std::sin(t)}); };
    add(0.0);
    add(AcGe::kTwoPi);
    for (int k = 0; k < 3; ++k) {
      double a = std::atan2(B[k], A[k]);
      for (double cand : {a, a + AcGe::kPi}) {
        double t = wrapFrom(cand, 0.0);
        if (t <= AcGe::kTwoPi) add(t);
      }
    }
    return angles;
  }();
  // The comparisons are exact, down to the signs of zeros, so that the table is used only where
  // the general path below would work from the same axes and angles. An infinite radius is kept
  // out because infinity times a zero component is NaN.
  if (t0 == 0.0 && t1 == AcGe::kTwoPi && r > 0.0 && std::isfinite(r) && isExactZ(n) && x.x == zx.x &&
      x.y == zx.y && x.z == zx.z && !std::signbit(x.y) && !std::signbit(x.z)) {
    for (const Angle& a : wholeZ) e.addPoint(c + (x * a.cos + y * a.sin) * r);
    return e;
  }
  auto point = [&](double t) { return c + (x * std::cos(t) + y * std::sin(t)) * r; };
  // Component k of the circle is c_k + A_k cos t + B_k sin t. Its derivative vanishes where tan t
  // = B_k / A_k, which has two solutions half a turn apart, one the maximum and one the minimum.
  AcGeVector3d A = x * r, B = y * r;
  e.addPoint(point(t0));
  e.addPoint(point(t1));
  for (int k = 0; k < 3; ++k) {
    bool seen = false;
    for (int j = 0; j < k && !seen; ++j) seen = same(A[j], A[k]) && same(B[j], B[k]);
    if (seen) continue;
    double a = std::atan2(B[k], A[k]);
    for (double cand : {a, a + AcGe::kPi}) {
      // Moves the candidate to its first occurrence at or after t0; if that lies beyond t1, the
      // extreme falls in the gap of the arc. For x = (1, 0, 0) about Z and a range of 0 to pi/2,
      // the angles 0 and pi/2 stay while pi and 3pi/2 are dropped, so a unit radius gives the box
      // 0..1 by 0..1.
      double t = wrapFrom(cand, t0);
      if (t <= t1) e.addPoint(point(t));
    }
  }
  return e;
}

// Index of the knot span holding u (The NURBS Book, A2.1), within the domain.
int findSpan(int n, int p, double u, const std::vector<double>& U) {
  // The search below uses half-open spans, which contain no u equal to the domain end, so the end
  // is handled apart. Stepping back over repeated knots finds a span of positive width: with p =
  // 2, n = 3 and U = {0,0,0,1,1,1,1}, u = 1 starts at k = 3, where U[3] is already 1, and ends at
  // k = 2.
  if (u >= U[n + 1]) {
    int k = n;
    while (k > p && U[k] >= U[n + 1]) --k;
    return k;
  }
  // The same at the domain start, stepping forward past knots that repeat the start value.
  if (u <= U[p]) {
    int k = p;
    while (k < n && U[k + 1] <= U[p]) ++k;
    return k;
  }
  // Bisection with U[lo] <= u < U[hi] kept true throughout. It ends because the two tests above
  // leave u strictly inside the domain and nurbs() rejects decreasing knots.
  int lo = p, hi = n + 1, mid = (lo + hi) / 2;
  while (u < U[mid] || u >= U[mid + 1]) {
    if (u < U[mid])
      hi = mid;
    else
      lo = mid;
    mid = (lo + hi) / 2;
  }
  return mid;
}

// Basis functions and their derivatives up to order nd at u (A2.3); ders[k][j].
void dersBasisFuns(int span, double u, int p, int nd, const std::vector<double>& U, double ders[3][16]) {
  // The width of 16 fits degrees up to 15, the limit nurbs() enforces. ndu holds two things: basis
  // functions on and above the diagonal, as ndu[r][j] of degree j, and knot differences below it,
  // as ndu[j][r].
  double ndu[16][16], left[16], right[16], a[2][16];
  ndu[0][0] = 1.0;
  for (int j = 1; j <= p; ++j) {
    left[j] = u - U[span + 1 - j];
    right[j] = U[span + j] - u;
    double saved = 0.0;
    for (int r = 0; r < j; ++r) {
      ndu[j][r] = right[r + 1] + left[j - r];
      // Repeated knots make the difference zero; such a term counts as 0 instead of being divided.
      // The derivative loop below follows the same convention.
      double temp = ndu[j][r] == 0.0 ? 0.0 : ndu[r][j - 1] / ndu[j][r];
      ndu[r][j] = saved + right[r + 1] * temp;
      saved = left[j - r] * temp;
    }
    ndu[j][j] = saved;
  }
  for (int j = 0; j <= p; ++j) ders[0][j] = ndu[j][p];
  for (int r = 0; r <= p; ++r) {
    // The two rows of a alternate: s1 is the row of the previous derivative order and s2 the one
    // being written. The swap at the end of each order makes the new row the old one.
    int s1 = 0, s2 = 1;
    a[0][0] = 1.0;
    // nd may not exceed p, or pk goes negative and indexes in front of the array, and it may not
    // exceed 2, since ders has three rows. secondDeriv caps its order at the degree for this
    // reason.
    for (int k = 1; k <= nd; ++k) {
      double d = 0.0;
      int rk = r - k, pk = p - k;
      if (r >= k) {
        a[s2][0] = ndu[pk + 1][rk] == 0.0 ? 0.0 : a[s1][0] / ndu[pk + 1][rk];
        d = a[s2][0] * ndu[rk][pk];
      }
      // These bounds keep rk + j within 0 .. pk, so only the basis functions that exist at degree
      // p - k are read.
      int j1 = rk >= -1 ? 1 : -rk;
      int j2 = (r - 1 <= pk) ? k - 1 : p - r;
      for (int j = j1; j <= j2; ++j) {
        a[s2][j] = ndu[pk + 1][rk + j] == 0.0 ? 0.0 : (a[s1][j] - a[s1][j - 1]) / ndu[pk + 1][rk + j];
        d += a[s2][j] * ndu[rk + j][pk];
      }
      if (r <= pk) {
        a[s2][k] = ndu[pk + 1][r] == 0.0 ? 0.0 : -a[s1][k - 1] / ndu[pk + 1][r];
        d += a[s2][k] * ndu[r][pk];
      }
      ders[k][r] = d;
      std::swap(s1, s2);
    }
  }
  // Applies the factor p (p - 1) ... (p - k + 1) left out so far: for a cubic the first
  // derivatives are multiplied by 3 and the second by 6.
  double f = p;
  for (int k = 1; k <= nd; ++k) {
    for (int j = 0; j <= p; ++j) ders[k][j] *= f;
    f *= (p - k);
  }
}

// Dense linear solve (Gaussian elimination, partial pivoting) of A x = b for each column of b.
bool solveDense(std::vector<std::vector<double>> A, std::vector<AcGeVector3d>& b) {
  // A is a copy because elimination overwrites it. b is changed in place and holds the solution
  // only when the function returns true.
  int n = static_cast<int>(A.size());
  for (int c = 0; c < n; ++c) {
    int piv = c;
    for (int r = c + 1; r < n; ++r)
      if (std::fabs(A[r][c]) > std::fabs(A[piv][c])) piv = r;
    // No usable pivot in this column or below means the system is singular to working precision; b
    // is then left partly eliminated.
    if (std::fabs(A[piv][c]) < 1e-14) return false;
    std::swap(A[c], A[piv]);
    std::swap(b[c], b[piv]);
    for (int r = c + 1; r < n; ++r) {
      double f = A[r][c] / A[c][c];
      if (f == 0.0) continue;
      for (int k = c; k < n; ++k) A[r][k] -= f * A[c][k];
      b[r] -= b[c] * f;
    }
  }
  // Back substitution runs from the last row upwards, because row r needs the unknowns after it to
  // be solved already.
  for (int r = n - 1; r >= 0; --r) {
    AcGeVector3d s = b[r];
    for (int k = r + 1; k < n; ++k) s -= b[k] * A[r][k];
    b[r] = s / A[r][r];
  }
  return true;
}

}  // namespace

// ---- construction ----

Curve Curve::lineSeg(const AcGePoint3d& s, const AcGePoint3d& e, const AcGeVector3d& n) {
  // finish() sets the end parameter to the length, so a segment's parameter is the distance from
  // its start.
  Curve c;
  c.type_ = CurveType::kLineSeg;
  c.p0_ = s;
  c.p1_ = e;
  c.normal_ = unitNormal(n);
  c.finish();
  return c;
}

// The direction is normalised so that the parameter is a distance along the line. A zero direction
// still returns a curve, but one marked invalid.
Curve Curve::xline(const AcGePoint3d& base, const AcGeVector3d& dir, const AcGeVector3d& n) {
  Curve c;
  c.type_ = CurveType::kXline;
  c.p0_ = base;
  c.major_ = dir.normal();
  c.valid_ = !c.major_.isZeroLength();
  c.normal_ = unitNormal(n);
  c.finish();
  return c;
}

// Starts from the unbounded line, then changes the type and runs finish() again, because a ray's
// range starts at 0 rather than at -kInfiniteParam.
Curve Curve::ray(const AcGePoint3d& base, const AcGeVector3d& dir, const AcGeVector3d& n) {
  Curve c = xline(base, dir, n);
  c.type_ = CurveType::kRay;
  c.finish();
  return c;
}

// A radius that is zero, negative or NaN fails r > 0.0 and marks the curve invalid; the other
// fields are filled in regardless.
Curve Curve::circle(const AcGePoint3d& center, const AcGeVector3d& n, double r) {
  Curve c;
  c.type_ = CurveType::kCircle;
  c.p0_ = center;
  c.normal_ = unitNormal(n);
  c.radius_ = r;
  c.valid_ = r > 0.0;
  c.finish();
  return c;
}

// The type has to be changed before finish(), which would otherwise reset the range to a whole
// circle. The end angle is moved past the start: 3pi/2 to pi/2 is stored as 3pi/2 .. 5pi/2, a
// sweep of pi, and equal angles mean a full turn.
Curve Curve::arc(const AcGePoint3d& center, const AcGeVector3d& n, double r, double a0, double a1) {
  Curve c = circle(center, n, r);
  c.type_ = CurveType::kArc;
  c.t0_ = a0;
  c.t1_ = wrapFrom(a1, a0);
  if (c.t1_ <= a0) c.t1_ = a0 + AcGe::kTwoPi;
  c.finish();
  return c;
}

Curve Curve::ellipse(const AcGePoint3d& center, const AcGeVector3d& n, const AcGeVector3d& major,
                     double ratio, double s, double e) {
  Curve c;
  c.type_ = CurveType::kEllipse;
  c.p0_ = center;
  c.normal_ = unitNormal(n);
  // Needs normal_ set first: the projection removes any part of the major axis along the normal,
  // so that normal cross major gives a true perpendicular of the same length. A major axis
  // parallel to the normal projects to zero and makes the ellipse invalid.
  c.major_ = major.orthoProject(c.normal_);
  c.ratio_ = ratio;
  c.valid_ = !c.major_.isZeroLength() && ratio > 0.0 && ratio <= 1.0 + 1e-12;
  c.t0_ = s;
  c.t1_ = wrapFrom(e, s);
  // End angles within 1e-12 of the start count as a whole turn, so rounding in stored angles does
  // not collapse a full ellipse to a point.
  if (c.t1_ <= s + 1e-12) c.t1_ = s + AcGe::kTwoPi;
  c.finish();
  return c;
}

Curve Curve::polyline(const std::vector<AcGePoint3d>& v, const std::vector<double>& b, bool closed,
                      const AcGeVector3d& n) {
  Curve c;
  c.type_ = CurveType::kPolyline;
  c.verts_ = v;
  c.bulges_ = b;
  // Gives each vertex a bulge, with missing ones straight and surplus ones dropped, because
  // polySeg indexes bulges_ by vertex number without checking.
  c.bulges_.resize(v.size(), 0.0);
  c.closed_ = closed;
  c.normal_ = unitNormal(n);
  c.valid_ = v.size() >= 2;
  c.finish();
  return c;
}

Curve Curve::nurbs(int degree, const std::vector<double>& knots, const std::vector<AcGePoint3d>& ctrl,
                   const std::vector<double>& weights, bool periodic) {
  Curve c;
  c.type_ = CurveType::kSpline;
  c.degree_ = degree;
  c.knots_ = knots;
  c.ctrl_ = ctrl;
  c.periodic_ = periodic;
  bool rational = false;
  // Weights that are all 1 to within 1e-15 are not stored: an empty weights_ is how nurbsDerivs
  // recognises a non-rational curve. A weight list of the wrong length is ignored as well.
  for (double w : weights) rational = rational || std::fabs(w - 1.0) > 1e-15;
  if (rational && weights.size() == ctrl.size()) c.weights_ = weights;
  // The degree limit protects the 16-wide work arrays of dersBasisFuns, and the counts keep the
  // knot and control point indexing in range: a cubic with 4 control points needs exactly 8 knots.
  c.valid_ = degree >= 1 && degree <= 15 && ctrl.size() >= static_cast<size_t>(degree) + 1 &&
             knots.size() == ctrl.size() + degree + 1;
  for (size_t i = 1; c.valid_ && i < knots.size(); ++i) c.valid_ = knots[i] >= knots[i - 1];
  for (double w : c.weights_) c.valid_ = c.valid_ && w > 0.0;
  // The usable domain runs from knots[degree] to knots[ctrl.size()] and must have positive length.
  // valid_ is tested first because only then are those indices known to exist.
  if (c.valid_ && c.knots_[degree] >= c.knots_[ctrl.size()]) c.valid_ = false;
  c.finish();
  return c;
}

// Derives the fields that depend on others, so it must run after the type, normal, points and
// knots are in place, and again whenever one of them changes.
void Curve::finish() {
  xAxis_ = xAxisOf(normal_);
  switch (type_) {
    case CurveType::kLineSeg:
      t0_ = 0.0;
      t1_ = p0_.distanceTo(p1_);
      break;
    case CurveType::kXline:
      t0_ = -kInfiniteParam;
      t1_ = kInfiniteParam;
      break;
    case CurveType::kRay:
      t0_ = 0.0;
      t1_ = kInfiniteParam;
      break;
    case CurveType::kCircle:
      t0_ = 0.0;
      t1_ = AcGe::kTwoPi;
      break;
    case CurveType::kArc:
    // Arcs and ellipses keep the range that their builder worked out from the given angles.
    case CurveType::kEllipse:
      break;
    case CurveType::kPolyline:
      t0_ = 0.0;
      t1_ = std::max(0, numSegments());
      break;
    case CurveType::kSpline:
      if (valid_) {
        t0_ = knots_[degree_];
        t1_ = knots_[ctrl_.size()];
      }
      break;
  }
}

// A closed polyline has one more segment, from the last vertex back to the first: three vertices
// give 2 segments open and 3 closed. Fewer than two vertices give none.
int Curve::numSegments() const {
  int v = static_cast<int>(verts_.size());
  if (v < 2) return 0;
  return closed_ ? v : v - 1;
}

bool Curve::isPeriodic() const {
  return type_ == CurveType::kCircle || (type_ == CurveType::kEllipse && t1_ - t0_ >= AcGe::kTwoPi - 1e-12) ||
         (type_ == CurveType::kSpline && periodic_);
}

bool Curve::isClosed() const {
  switch (type_) {
    case CurveType::kCircle:
      return true;
    case CurveType::kEllipse:
      return t1_ - t0_ >= AcGe::kTwoPi - 1e-12;
    case CurveType::kPolyline:
      // An open polyline whose ends coincide also counts as closed, but only with more than two
      // vertices, so that a single collapsed segment does not.
      return closed_ || (verts_.size() > 2 && verts_.front().isEqualTo(verts_.back()));
    case CurveType::kSpline:
      return valid_ && startPoint().isEqualTo(endPoint());
    default:
      return false;
  }
}

Curve::Seg Curve::polySeg(int i) const {
  Seg s;
  int n = static_cast<int>(verts_.size());
  // The modulo makes the closing segment of a closed polyline run from the last vertex to the
  // first. It needs at least one vertex; callers loop or clamp by numSegments().
  s.a = verts_[i % n];
  s.b = verts_[(i + 1) % n];
  double bulge = bulges_[i % n];
  double L = s.a.distanceTo(s.b);
  // A straight or practically zero-length segment returns early with only its end points set,
  // which also avoids dividing by L or by sin(0) below.
  if (bulge == 0.0 || L <= 1e-12) return s;
  s.arc = true;
  // The bulge is the tangent of a quarter of the sweep, and its sign gives the direction: a bulge
  // of 1 is a counter-clockwise half circle, -1 a clockwise one.
  s.sweep = 4.0 * std::atan(bulge);
  s.r = L / (2.0 * std::sin(std::fabs(s.sweep) / 2.0));
  AcGeVector3d chord = (s.b - s.a) / L;
  AcGeVector3d left = normal_.crossProduct(chord);
  // The centre lies on the chord's perpendicular through its midpoint. With L = 2 and a sweep of
  // pi/2, r is 1.414 and the offset 1 to the left; for a sweep beyond pi, or a small clockwise
  // one, the tangent is negative and the centre moves to the right.
  s.c = s.a + (s.b - s.a) * 0.5 + left * ((L / 2.0) / std::tan(s.sweep / 2.0));
  // The same in-plane axes that circles use, so that ang0 is measured in one frame for all arcs of
  // the polyline.
  s.x = xAxis_;
  s.y = normal_.crossProduct(xAxis_);
  AcGeVector3d d = s.a - s.c;
  s.ang0 = std::atan2(d.dotProduct(s.y), d.dotProduct(s.x));
  return s;
}

// Lines return false, as they lie in many planes. On false the output plane is left untouched.
bool Curve::getPlane(AcGePlane& plane) const {
  switch (type_) {
    case CurveType::kCircle:
    case CurveType::kArc:
    case CurveType::kEllipse:
      plane = AcGePlane(p0_, normal_);
      return true;
    case CurveType::kPolyline:
    case CurveType::kSpline: {
      const auto& pts = type_ == CurveType::kPolyline ? verts_ : ctrl_;
      if (pts.empty()) return false;
      bool hasArc = false;
      for (int i = 0; type_ == CurveType::kPolyline && i < numSegments(); ++i)
        hasArc = hasArc || polySeg(i).arc;
      // Newell's normal of the points; polylines with arcs keep their own normal.
      AcGeVector3d n;
      for (size_t i = 0; i < pts.size(); ++i) {
        const AcGePoint3d& a = pts[i];
        const AcGePoint3d& b = pts[(i + 1) % pts.size()];
        // Summed over the closed ring of points, these terms give a vector along the normal whose
        // length is twice the enclosed area. It therefore comes out near zero for collinear
        // points, and the test below then falls back to normal_.
        n += AcGeVector3d((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
      }
      if (hasArc || n.length() < 1e-12 * std::max(1.0, extents().minPoint().distanceTo(extents().maxPoint())))
        n = normal_;
      AcGePlane pl(pts[0], n);
      double size = std::max(1.0, extents().minPoint().distanceTo(extents().maxPoint()));
      // The tolerance grows with the size of the curve, since coordinates of large drawings carry
      // larger rounding errors; one point off the plane is enough to fail.
      for (const auto& p : pts)
        if (pl.distanceTo(p) > 1e-9 * size) return false;
      plane = pl;
      return true;
    }
    default:
      return false;
  }
}

// ---- evaluation ----

void Curve::nurbsDerivs(double u, int nd, AcGeVector3d* out) const {
  // Writes nd + 1 vectors to out. The parameter is clamped, so values outside the domain give the
  // results of the nearer end.
  int p = degree_, n = static_cast<int>(ctrl_.size()) - 1;
  u = std::clamp(u, t0_, t1_);
  int span = findSpan(n, p, u, knots_);
  double ders[3][16];
  dersBasisFuns(span, u, p, nd, knots_, ders);
  AcGeVector3d A[3];
  double W[3] = {0.0, 0.0, 0.0};
  // Sums the weighted points and the weights separately; the curve is their quotient A / W. Only
  // the p + 1 control points from span - p on have nonzero basis functions here.
  for (int k = 0; k <= nd; ++k)
    for (int j = 0; j <= p; ++j) {
      int i = span - p + j;
      double w = weights_.empty() ? 1.0 : weights_[i];
      A[k] += ctrl_[i].asVector() * (ders[k][j] * w);
      W[k] += ders[k][j] * w;
    }
  AcGeVector3d C0 = A[0] / W[0];
  out[0] = C0;
  // The quotient rule solved for the derivatives of C = A / W: C' = (A' - C W') / W, and C'' =
  // (A'' - 2 W' C' - C W'') / W. Each order uses the ones before it, so the sequence matters.
  if (nd >= 1) out[1] = (A[1] - C0 * W[1]) / W[0];
  if (nd >= 2) out[2] = (A[2] - out[1] * (2.0 * W[1]) - C0 * W[2]) / W[0];
}

AcGePoint3d Curve::pointAt(double t) const {
  switch (type_) {
    case CurveType::kLineSeg: {
      // t is a distance, so t / L is the fraction along the segment; values outside 0 .. L
      // extrapolate along the line.
      double L = t1_;
      return L == 0.0 ? p0_ : p0_ + (p1_ - p0_) * (t / L);
    }
    case CurveType::kXline:
    case CurveType::kRay:
      return p0_ + major_ * t;
    case CurveType::kCircle:
    case CurveType::kArc:
      return circlePoint(p0_, normal_, xAxis_, radius_, t);
    case CurveType::kEllipse: {
      // t is the eccentric angle of the ellipse, not the geometric angle of the point seen from
      // the centre, unless the ratio is 1.
      AcGeVector3d minor = normal_.crossProduct(major_) * ratio_;
      return p0_ + major_ * std::cos(t) + minor * std::sin(t);
    }
    case CurveType::kPolyline: {
      int n = numSegments();
      if (n == 0) return verts_.empty() ? AcGePoint3d() : verts_[0];
      t = std::clamp(t, 0.0, static_cast<double>(n));
      // The whole part of t is the segment and the fraction the place on it. The min puts the very
      // end on the last segment: with 3 segments, t = 3 becomes segment 2 at fraction 1 instead of
      // a segment past the end.
      int i = std::min(static_cast<int>(std::floor(t)), n - 1);
      return polySeg(i).at(t - i);
    }
    case CurveType::kSpline: {
      if (!valid_) return AcGePoint3d();
      AcGeVector3d d[3];
      nurbsDerivs(t, 0, d);
      return AcGePoint3d::kOrigin + d[0];
    }
  }
  return AcGePoint3d();
}

AcGeVector3d Curve::firstDeriv(double t) const {
  switch (type_) {
    case CurveType::kLineSeg:
      // A unit vector, because the parameter is a distance; a zero-length segment has a zero
      // derivative.
      return t1_ == 0.0 ? AcGeVector3d() : (p1_ - p0_) / t1_;
    case CurveType::kXline:
    case CurveType::kRay:
      return major_;
    case CurveType::kCircle:
    case CurveType::kArc: {
      AcGeVector3d y = normal_.crossProduct(xAxis_);
      return (xAxis_ * -std::sin(t) + y * std::cos(t)) * radius_;
    }
    case CurveType::kEllipse: {
      AcGeVector3d minor = normal_.crossProduct(major_) * ratio_;
      return major_ * -std::sin(t) + minor * std::cos(t);
    }
    case CurveType::kPolyline: {
      int n = numSegments();
      if (n == 0) return AcGeVector3d();
      t = std::clamp(t, 0.0, static_cast<double>(n));
      // At an interior vertex this picks the segment that starts there, so the derivative at a
      // corner is the outgoing one.
      int i = std::min(static_cast<int>(std::floor(t)), n - 1);
      return polySeg(i).d1(t - i);
    }
    case CurveType::kSpline: {
      if (!valid_) return AcGeVector3d();
      AcGeVector3d d[3];
      nurbsDerivs(t, 1, d);
      return d[1];
    }
  }
  return AcGeVector3d();
}

AcGeVector3d Curve::secondDeriv(double t) const {
  switch (type_) {
    case CurveType::kCircle:
    case CurveType::kArc:
    case CurveType::kEllipse:
      // From C(t) = c + A cos t + B sin t, the second derivative is -(A cos t + B sin t), the
      // vector from the point back to the centre.
      return -(pointAt(t) - p0_);
    case CurveType::kPolyline: {
      int n = numSegments();
      if (n == 0) return AcGeVector3d();
      t = std::clamp(t, 0.0, static_cast<double>(n));
      int i = std::min(static_cast<int>(std::floor(t)), n - 1);
      return polySeg(i).d2(t - i);
    }
    case CurveType::kSpline: {
      if (!valid_) return AcGeVector3d();
      AcGeVector3d d[3];
      // The order is capped at the degree because dersBasisFuns cannot go higher; a spline of
      // degree 1 has a zero second derivative.
      nurbsDerivs(t, std::min(2, degree_), d);
      return degree_ >= 2 ? d[2] : AcGeVector3d();
    }
    default:
      return AcGeVector3d();
  }
}

// ---- lengths ----

double Curve::ellipseDistBetween(double a, double b) const {
  // Ellipse arc length has no elementary closed form, so the speed is integrated numerically over
  // pieces of at most 1/32 turn; a whole ellipse takes 32 pieces.
  int n = std::max(1, static_cast<int>(std::ceil(std::fabs(b - a) / (AcGe::kTwoPi / 32.0))));
  double s = 0.0, h = (b - a) / n;
  for (int i = 0; i < n; ++i)
    s += integrate([this](double t) { return firstDeriv(t).length(); }, a + i * h, a + (i + 1) * h);
  return s;
}

double Curve::splineDistBetween(double a, double b) const {
  double s = 0.0;
  // Integrates one knot span at a time because the speed is smooth only inside a span. Empty spans
  // are skipped, and a start beyond the end gives 0.
  for (size_t k = 0; k + 1 < knots_.size(); ++k) {
    double lo = std::max(a, knots_[k]), hi = std::min(b, knots_[k + 1]);
    if (hi <= lo) continue;
    s += integrate([this](double t) { return firstDeriv(t).length(); }, lo, hi);
  }
  return s;
}

double Curve::distAtParam(double t) const {
  // Clamping keeps the result between 0 and the full length. For an unbounded line the distance is
  // counted from -kInfiniteParam.
  t = std::clamp(t, t0_, t1_);
  switch (type_) {
    case CurveType::kLineSeg:
    case CurveType::kXline:
    case CurveType::kRay:
      return t - t0_;
    case CurveType::kCircle:
    case CurveType::kArc:
      return radius_ * (t - t0_);
    case CurveType::kEllipse:
      return ellipseDistBetween(t0_, t);
    case CurveType::kPolyline: {
      int i = std::min(static_cast<int>(std::floor(t)), numSegments() - 1);
      double s = 0.0;
      for (int k = 0; k < i; ++k) s += polySeg(k).length();
      // Speed is constant within a segment, so the fraction of the parameter is the fraction of
      // the length: t = 3.25 is three whole segments plus a quarter of the fourth. Without
      // segments i is -1 and the result 0.
      return i < 0 ? 0.0 : s + polySeg(i).length() * (t - i);
    }
    case CurveType::kSpline:
      return valid_ ? splineDistBetween(t0_, t) : 0.0;
  }
  return 0.0;
}

double Curve::length() const {
  if (type_ == CurveType::kXline || type_ == CurveType::kRay) return kInfiniteParam;
  return distAtParam(t1_);
}

bool Curve::paramAtDist(double d, double& t) const {
  double L = length();
  // Distances outside the curve by no more than this are pulled back to its ends, so that a length
  // that has gone through rounding still finds a parameter. Anything further out fails and leaves
  // t unset.
  double eps = 1e-10 * std::max(1.0, L);
  if (d < -eps || d > L + eps) return false;
  d = std::clamp(d, 0.0, L);
  switch (type_) {
    case CurveType::kLineSeg:
    case CurveType::kXline:
    case CurveType::kRay:
      t = t0_ + d;
      return true;
    case CurveType::kCircle:
    case CurveType::kArc:
      t = t0_ + d / radius_;
      return true;
    case CurveType::kPolyline: {
      double s = 0.0;
      int n = numSegments();
      for (int i = 0; i < n; ++i) {
        double l = polySeg(i).length();
        // The last segment takes whatever is left, in case summed lengths fall a little short of
        // d. With segments of length 2 and 4, d = 3 gives t = 1 + (3 - 2) / 4 = 1.25.
        if (d <= s + l || i == n - 1) {
          t = i + (l > 0.0 ? std::clamp((d - s) / l, 0.0, 1.0) : 0.0);
          return true;
        }
        s += l;
      }
      t = n;
      return true;
    }
    default: {
      // Newton on the arc length, kept inside a bisection bracket.
      double lo = t0_, hi = t1_, x = t0_ + (t1_ - t0_) * (L > 0.0 ? d / L : 0.0);
      for (int it = 0; it < 100; ++it) {
        // Arc length grows with the parameter, so the sign of f tells which side of the root x is
        // on and which end of the bracket to move.
        double f = distAtParam(x) - d;
        if (std::fabs(f) <= 1e-12 * std::max(1.0, L)) break;
        if (f > 0.0)
          hi = x;
        else
          lo = x;
        // The derivative of arc length is the speed, which makes it the Newton slope. A step that
        // would leave the bracket, or a zero speed, is replaced by bisection, so the iteration
        // cannot run away.
        double sp = firstDeriv(x).length();
        double nx = sp > 0.0 ? x - f / sp : 0.5 * (lo + hi);
        x = (nx <= lo || nx >= hi) ? 0.5 * (lo + hi) : nx;
      }
      t = x;
      return true;
    }
  }
}

bool Curve::pointAtDist(double d, AcGePoint3d& p) const {
  double t;
  if (!paramAtDist(d, t)) return false;
  p = pointAt(t);
  return true;
}

// ---- closest point ----

namespace {

// Newton on (C(t) - p).C'(t) = 0 from t, kept in [lo, hi].
template <typename C>
double refineClosest(const C& c, const AcGePoint3d& p, double t, double lo, double hi) {
  for (int it = 0; it < 50; ++it) {
    AcGeVector3d r = c.pointAt(t) - p, d1 = c.firstDeriv(t), d2 = c.secondDeriv(t);
    // fp is the derivative of f, half the second derivative of the squared distance. Where it is
    // not positive a Newton step could head for a farthest point, so the next line uses the
    // squared speed alone, which steps towards smaller distance.
    double f = r.dotProduct(d1), fp = d1.dotProduct(d1) + r.dotProduct(d2);
    if (fp <= 0.0) fp = d1.dotProduct(d1);
    if (fp == 0.0) break;
    // Clamping lets the search settle on an end of the range: once the step keeps pushing
    // outwards, nt equals t and the loop stops.
    double nt = std::clamp(t - f / fp, lo, hi);
    if (std::fabs(nt - t) <= 1e-15 * std::max(1.0, std::fabs(t))) {
      t = nt;
      break;
    }
    t = nt;
  }
  return t;
}

}  // namespace

AcGePoint3d Curve::closestPoint(const AcGePoint3d& p, bool extend, double* param) const {
  double t = t0_;
  switch (type_) {
    case CurveType::kLineSeg: {
      AcGeVector3d d = p1_ - p0_;
      double L = t1_;
      // d has length L, so dividing the dot product by L gives a distance, the unit of a segment's
      // parameter.
      t = L == 0.0 ? 0.0 : (p - p0_).dotProduct(d) / L;
      if (!extend) t = std::clamp(t, 0.0, L);
      if (param) *param = t;
      return L == 0.0 ? p0_ : p0_ + d * (t / L);
    }
    case CurveType::kXline:
    case CurveType::kRay:
      t = (p - p0_).dotProduct(major_);
      if (type_ == CurveType::kRay && !extend) t = std::max(t, 0.0);
      break;
    case CurveType::kCircle:
    case CurveType::kArc: {
      AcGeVector3d d = (p - p0_).orthoProject(normal_);
      AcGeVector3d y = normal_.crossProduct(xAxis_);
      // A point on the circle's axis is equally far from the whole circle; the start angle is then
      // taken, as atan2 would have no direction to work on.
      double a = d.isZeroLength() ? t0_ : std::atan2(d.dotProduct(y), d.dotProduct(xAxis_));
      t = wrapFrom(a, t0_);
      // The point's angle falls in the gap of the arc. With extend the angle on the full circle is
      // kept; otherwise the nearer end point wins.
      if (type_ == CurveType::kArc && t > t1_ + 1e-15) {
        if (extend) break;
        t = pointAt(t0_).distanceTo(p) <= pointAt(t1_).distanceTo(p) ? t0_ : t1_;
      }
      break;
    }
    case CurveType::kEllipse:
    case CurveType::kSpline: {
      if (!valid_) break;
      bool whole = type_ == CurveType::kEllipse && extend;
      double lo = whole ? t0_ : t0_, hi = whole ? t0_ + AcGe::kTwoPi : t1_;
      // The distance can have several local minima and Newton finds only the one near its start,
      // so dense sampling picks the start first. Splines get more samples as their knot count
      // grows.
      int n = type_ == CurveType::kEllipse ? 64 : std::max(16, 8 * static_cast<int>(knots_.size()));
      double best = std::numeric_limits<double>::max();
      for (int i = 0; i <= n; ++i) {
        double s = lo + (hi - lo) * i / n;
        double dd = pointAt(s).distanceTo(p);
        if (dd < best) {
          best = dd;
          t = s;
        }
      }
      t = refineClosest(*this, p, t, lo, hi);
      if (whole) t = wrapFrom(t, t0_);
      break;
    }
    case CurveType::kPolyline: {
      int n = numSegments();
      if (n == 0) break;
      double best = std::numeric_limits<double>::max();
      for (int i = 0; i < n; ++i) {
        Seg s = polySeg(i);
        // Only the first and last segments of an open polyline can be extended, the first
        // backwards and the last forwards.
        bool extStart = extend && !closed_ && i == 0, extEnd = extend && !closed_ && i == n - 1;
        double f;
        if (!s.arc) {
          AcGeVector3d d = s.b - s.a;
          double l2 = d.lengthSqrd();
          f = l2 == 0.0 ? 0.0 : (p - s.a).dotProduct(d) / l2;
          // Where extension is allowed, f is compared with itself and so stays unbounded on that
          // side.
          f = std::min(f, extEnd ? f : 1.0);
          f = std::max(f, extStart ? f : 0.0);
        } else {
          AcGeVector3d d = (p - s.c).orthoProject(normal_);
          double a = d.isZeroLength() ? s.ang0 : std::atan2(d.dotProduct(s.y), d.dotProduct(s.x));
          // Angle fraction along the sweep, in [0, 2pi/|sweep|).
          double rel = s.sweep > 0.0 ? wrapFrom(a, s.ang0) - s.ang0 : wrapFrom(-a, -s.ang0) + s.ang0;
          f = rel / std::fabs(s.sweep);
          if (f > 1.0) {
            // Fractions are in units of the sweep, so a full circle is 2pi / |sweep| of them. For
            // a quarter arc that is 4: f = 3.5 is 2.5 past the end but only 0.5 before the start,
            // and becomes -0.5 when the start is extended.
            double toStart = AcGe::kTwoPi / std::fabs(s.sweep) - f;  // going back past the start
            if (extEnd && (!extStart || f - 1.0 <= toStart)) {
            } else if (extStart) {
              f = -toStart;
            } else {
              f = s.a.distanceTo(p) <= s.b.distanceTo(p) ? 0.0 : 1.0;
            }
          }
        }
        double dd = s.at(f).distanceTo(p);
        // The small margin keeps the earlier segment on a tie, such as a shared vertex, so the
        // answer does not flip with rounding.
        if (dd < best - 1e-15) {
          best = dd;
          t = i + f;
        }
      }
      if (param) *param = t;
      // Extension can take t below 0 or above n, where pointAt would clamp it. Here the end
      // segment is kept and its fraction runs outside 0 .. 1: t = -0.5 is segment 0 at -0.5.
      int i = std::clamp(static_cast<int>(std::floor(t)), 0, n - 1);
      return polySeg(i).at(t - i);
    }
  }
  if (param) *param = t;
  return pointAt(t);
}

// t receives the parameter of the closest point on the unextended curve even when the result is
// false.
bool Curve::paramAt(const AcGePoint3d& p, double& t, const AcGeTol& tol) const {
  AcGePoint3d c = closestPoint(p, false, &t);
  // Numerically found points (ellipses, splines) are accepted within a relative tolerance too.
  double eps = tol.equalPoint();
  if (type_ == CurveType::kEllipse || type_ == CurveType::kSpline)
    eps = std::max(eps, 1e-9 * std::max(1.0, p.asVector().length()));
  return c.distanceTo(p) <= eps;
}

// ---- area, extents, sampling ----

double Curve::area() const {
  switch (type_) {
    case CurveType::kCircle:
      return AcGe::kPi * radius_ * radius_;
    case CurveType::kArc: {
      double th = t1_ - t0_;
      // The region between the arc and its chord: the sector less the triangle. A half circle of
      // radius 1 gives pi/2, and a full turn the whole disc, as sin(2pi) vanishes.
      return 0.5 * radius_ * radius_ * (th - std::sin(th));
    }
    case CurveType::kEllipse: {
      double a = major_.length(), b = a * ratio_, th = t1_ - t0_;
      // The circular formula stretched by the axis ratio, which works because t is the eccentric
      // angle.
      return 0.5 * a * b * (th - std::sin(th));
    }
    case CurveType::kPolyline: {
      int n = numSegments();
      if (n == 0) return 0.0;
      AcGeVector3d y = normal_.crossProduct(xAxis_);
      auto uv = [&](const AcGePoint3d& p) {
        // Measuring from the first vertex makes the term for an open polyline's closing chord
        // zero, so the sum below needs no extra step to close the outline.
        AcGeVector3d d = p - verts_[0];
        return AcGePoint2d(d.dotProduct(xAxis_), d.dotProduct(y));
      };
      double s = 0.0;
      for (int i = 0; i < n; ++i) {
        Seg g = polySeg(i);
        AcGePoint2d a = uv(g.a), b = uv(g.b);
        s += 0.5 * (a.x * b.y - b.x * a.y);
        // Adds the area between chord and arc: counter-clockwise arcs count positive and clockwise
        // ones negative, matching the sign of the cross product sum. The absolute value at the end
        // removes the direction of travel.
        if (g.arc)
          s += (g.sweep > 0 ? 1.0 : -1.0) * 0.5 * g.r * g.r *
               (std::fabs(g.sweep) - std::sin(std::fabs(g.sweep)));
      }
      return std::fabs(s);
    }
    case CurveType::kSpline: {
      AcGePlane pl;
      // A spline that does not lie in a plane has no area here and gives 0.
      if (!valid_ || !getPlane(pl)) return 0.0;
      AcGePoint3d o;
      AcGeVector3d u, v;
      pl.getCoordSystem(o, u, v);
      double s = 0.0;
      for (size_t k = 0; k + 1 < knots_.size(); ++k) {
        double lo = std::max(t0_, knots_[k]), hi = std::min(t1_, knots_[k + 1]);
        if (hi <= lo) continue;
        s += gaussLegendre(
            [&](double t) {
              // Green's theorem: half the integral of u dv - v du along the boundary is the
              // enclosed area. It is taken span by span, as the integrand is smooth only between
              // knots.
              AcGeVector3d p = pointAt(t) - o, d = firstDeriv(t);
              return 0.5 * (p.dotProduct(u) * d.dotProduct(v) - p.dotProduct(v) * d.dotProduct(u));
            },
            lo, hi);
      }
      // Closes the outline with the straight chord from the end back to the start; for a closed
      // spline this adds practically nothing.
      AcGeVector3d a = endPoint() - o, b = startPoint() - o;
      s += 0.5 * (a.dotProduct(u) * b.dotProduct(v) - b.dotProduct(u) * a.dotProduct(v));
      return std::fabs(s);
    }
    default:
      return 0.0;
  }
}

AcGeExtents3d Curve::extents() const {
  AcGeExtents3d e;
  switch (type_) {
    case CurveType::kLineSeg:
      e.addPoint(p0_);
      e.addPoint(p1_);
      return e;
    case CurveType::kSpline: {
      if (!valid_) return e;
      // The ends, and every extreme along an axis: where that component of the derivative
      // changes sign between samples, found by bisection.
      e.addPoint(startPoint());
      e.addPoint(endPoint());
      // Walks only the spans of the domain, degree_ up to the last control point index, not the
      // outer knots.
      for (size_t k = degree_; k < ctrl_.size(); ++k) {
        double lo = knots_[k], hi = knots_[k + 1];
        if (hi <= lo) continue;
        const int n = 16;
        for (int i = 0; i < n; ++i) {
          double a = lo + (hi - lo) * i / n, b = lo + (hi - lo) * (i + 1) / n;
          AcGeVector3d da = firstDeriv(a), db = firstDeriv(b);
          for (int axis = 0; axis < 3; ++axis) {
            if ((da[axis] > 0.0) == (db[axis] > 0.0) || da[axis] == 0.0) continue;
            double x0 = a, x1 = b, f0 = da[axis];
            // Sixty halvings shrink the interval to about the limit of double precision. x0 stays
            // on the side with the original sign of the derivative, so the sign change remains
            // between x0 and x1.
            for (int it = 0; it < 60; ++it) {
              double m = 0.5 * (x0 + x1), fm = firstDeriv(m)[axis];
              if ((fm > 0.0) == (f0 > 0.0)) {
                x0 = m;
                f0 = fm;
              } else {
                x1 = m;
              }
            }
            e.addPoint(pointAt(0.5 * (x0 + x1)));
          }
        }
      }
      return e;
    }
    case CurveType::kCircle:
    case CurveType::kArc:
      return circularExtents(p0_, normal_, xAxis_, radius_, t0_, t1_);
    case CurveType::kEllipse: {
      // Extremes along each world axis: C(t) = c + A cos t + B sin t has them at atan2(B_k, A_k).
      AcGeVector3d A = major_, B = normal_.crossProduct(major_) * ratio_;
      e.addPoint(startPoint());
      e.addPoint(endPoint());
      for (int k = 0; k < 3; ++k) {
        double a = std::atan2(B[k], A[k]);
        for (double cand : {a, a + AcGe::kPi}) {
          double t = wrapFrom(cand, t0_);
          if (t <= t1_) e.addPoint(pointAt(t));
        }
      }
      return e;
    }
    case CurveType::kPolyline: {
      // The vertices alone bound the straight segments; arcs can bulge beyond them and are added
      // below.
      for (const auto& p : verts_) e.addPoint(p);
      for (int i = 0; i < numSegments(); ++i) {
        Seg s = polySeg(i);
        if (!s.arc) continue;
        // The arc in its own system through its end points (a clockwise one about the reversed
        // normal, so from a to b either way): its end angles and extents as an arc curve of that
        // system gives them (closestPoint, extents), with no curve made for it (a save asks every
        // polyline).
        AcGeVector3d n = unitNormal(s.sweep > 0 ? normal_ : -normal_);
        AcGeVector3d x = xAxisOf(n), y = n.crossProduct(x);
        auto angle = [&](const AcGePoint3d& p) {
          AcGeVector3d d = (p - s.c).orthoProject(n);
          return wrapFrom(d.isZeroLength() ? 0.0 : std::atan2(d.dotProduct(y), d.dotProduct(x)), 0.0);
        };
        double a0 = angle(s.a), a1 = wrapFrom(angle(s.b), a0);
        // Same rule as in arc(): an end angle not after the start means another full turn.
        if (a1 <= a0) a1 = a0 + AcGe::kTwoPi;
        e.addExt(circularExtents(s.c, n, x, s.r, a0, a1));
      }
      return e;
    }
    default:
      // Unbounded lines contribute just their base point.
      e.addPoint(p0_);
      return e;
  }
}

std::vector<AcGePoint3d> Curve::sample(int per) const {
  std::vector<AcGePoint3d> pts;
  // At least two steps per piece, so a curved piece is not reduced to its chord.
  per = std::max(per, 2);
  switch (type_) {
    case CurveType::kLineSeg:
      return {p0_, p1_};
    case CurveType::kXline:
    case CurveType::kRay:
      // An unbounded line is represented by its base point and a point one unit along it.
      return {p0_, p0_ + major_};
    case CurveType::kPolyline:
      for (int i = 0; i < numSegments(); ++i) {
        Seg s = polySeg(i);
        int m = s.arc ? per : 1;
        // Leaves out the segment's end, since the next segment starts there; the final point is
        // added once after the loop. Splines below do the same for each knot span.
        for (int k = 0; k < m; ++k) pts.push_back(s.at(double(k) / m));
      }
      if (!verts_.empty()) pts.push_back(closed_ ? verts_[0] : verts_.back());
      return pts;
    case CurveType::kSpline: {
      if (!valid_) return pts;
      for (size_t k = degree_; k < ctrl_.size(); ++k) {
        double lo = knots_[k], hi = knots_[k + 1];
        if (hi <= lo) continue;
        for (int i = 0; i < per; ++i) pts.push_back(pointAt(lo + (hi - lo) * i / per));
      }
      pts.push_back(endPoint());
      return pts;
    }
    default: {
      // per counts steps per quarter turn: a full circle with per = 8 gets 32 steps and 33 points,
      // the last repeating the first. Short arcs still get at least per steps.
      int m = std::max(per, static_cast<int>(std::ceil(per * 4 * (t1_ - t0_) / AcGe::kTwoPi)));
      for (int i = 0; i <= m; ++i) pts.push_back(pointAt(t0_ + (t1_ - t0_) * i / m));
      return pts;
    }
  }
}

// ---- fitting and conversion ----

Curve Curve::fitSpline(const std::vector<AcGePoint3d>& fitIn, const AcGeVector3d& startTan,
                       const AcGeVector3d& endTan, bool closed) {
  std::vector<AcGePoint3d> q;
  // Consecutive equal points are dropped because a zero chord would give two rows the same
  // parameter and make the system singular.
  for (const auto& p : fitIn)
    if (q.empty() || !q.back().isEqualTo(p)) q.push_back(p);
  if (closed && q.size() > 2 && !q.front().isEqualTo(q.back())) q.push_back(q.front());
  if (closed && q.size() > 1 && q.front().isEqualTo(q.back()) && q.size() <= 2) closed = false;
  int m = static_cast<int>(q.size()) - 1;
  if (m < 1) {
    Curve bad;
    bad.type_ = CurveType::kSpline;
    bad.valid_ = false;
    return bad;
  }
  AcGeVector3d t0 = startTan, t1 = endTan;
  if (closed) {
    // Matching end tangents close the curve smoothly.
    AcGeVector3d d = q[1] - q[m - 1];
    // q[m] repeats q[0] here, so q[1] and q[m - 1] are the neighbours of the seam. Their direction
    // is used at both ends, but only if the caller gave neither tangent.
    if (t0.isZeroLength() && t1.isZeroLength()) t0 = t1 = d.normal();
  }
  // Chord-length parameters.
  std::vector<double> u(m + 1, 0.0);
  double total = 0.0;
  for (int i = 1; i <= m; ++i) total += q[i].distanceTo(q[i - 1]);
  // Parameters run from 0 to 1 in proportion to the chords: chords of 1 and 3 give 0, 0.25 and 1.
  // The last is then set to exactly 1 so that summed rounding cannot leave it short of the domain
  // end.
  for (int i = 1; i <= m; ++i) u[i] = u[i - 1] + q[i].distanceTo(q[i - 1]) / total;
  u[m] = 1.0;
  // Free ends get the tangent of the parabola through the three points at that end (the chord
  // for two points): the host always interpolates with both end derivatives, n + 2 control
  // points of degree 3.
  auto endTangent = [&](int a, int b, int c) {
    if (m == 1) return q[1] - q[0];
    double h1 = std::fabs(u[b] - u[a]), h2 = std::fabs(u[c] - u[b]);
    if (h1 <= 0 || h2 <= 0) return q[b] - q[a];
    AcGeVector3d d1 = (q[b] - q[a]) / h1, d2 = (q[c] - q[b]) / h2;
    // The derivative at point a of the parabola through the three points; for equal spacing it is
    // 1.5 d1 - 0.5 d2.
    return d1 * ((2 * h1 + h2) / (h1 + h2)) - d2 * (h1 / (h1 + h2));
  };
  if (t0.isZeroLength()) t0 = endTangent(0, 1, 2);
  // The helper walks backwards from the last point here, so its result is negated to point along
  // the curve.
  if (t1.isZeroLength()) t1 = m == 1 ? q[1] - q[0] : -endTangent(m, m - 1, m - 2);
  bool hasT0 = !t0.isZeroLength(), hasT1 = !t1.isZeroLength();
  // One control point per condition, so the system is square. Three fit points with both tangents
  // give 5 control points and, at degree 3, 9 knots, the single interior one being u[1].
  int nCtrl = m + 1 + (hasT0 ? 1 : 0) + (hasT1 ? 1 : 0);
  int p = std::min(3, nCtrl - 1);
  // Knots: clamped; with both end derivatives the interior knots are the fit points' own
  // parameters, otherwise the parameters averaged (padded at the ends so the system stays well
  // posed).
  std::vector<double> par = u;
  if (hasT0) par.insert(par.begin(), 0.0);
  if (hasT1) par.push_back(1.0);
  std::vector<double> U(nCtrl + p + 1, 0.0);
  for (int j = nCtrl; j < nCtrl + p + 1; ++j) U[j] = 1.0;
  int nInterior = nCtrl - p - 1;
  for (int j = 1; j <= nInterior; ++j) {
    if (hasT0 && hasT1 && p == 3 && nInterior == m - 1) {
      U[j + p] = u[j];
      continue;
    }
    double s = 0.0;
    for (int i = j; i < j + p; ++i) s += par[std::min<int>(i, par.size() - 1)];
    U[j + p] = s / p;
  }
  // Built with placeholder control points so that nurbs() checks the degree and knots; the solved
  // points replace them below.
  Curve c = nurbs(p, U, std::vector<AcGePoint3d>(nCtrl), {});
  // Rows: interpolation of each fit point, then the end derivatives (scaled by the chord length).
  std::vector<std::vector<double>> A;
  std::vector<AcGeVector3d> b;
  auto basisRow = [&](double t, int der) {
    std::vector<double> row(nCtrl, 0.0);
    int span = findSpan(nCtrl - 1, p, t, U);
    double ders[3][16];
    dersBasisFuns(span, t, p, der, U, ders);
    for (int j = 0; j <= p; ++j) row[span - p + j] = ders[der][j];
    return row;
  };
  for (int i = 0; i <= m; ++i) {
    A.push_back(basisRow(u[i], 0));
    b.push_back(q[i].asVector());
    // The derivative row goes next to its end's interpolation row, which keeps the nonzero entries
    // close to the diagonal.
    if (i == 0 && hasT0) {
      A.push_back(basisRow(0.0, 1));
      // Only the direction of a tangent is used. Its length becomes the total chord length because
      // the parameter still runs 0 .. 1; once the knots are scaled below, the end derivative has
      // unit length.
      b.push_back(t0.normal() * total);
    }
  }
  if (hasT1) {
    // Insert the end derivative row before the last interpolation row.
    A.insert(A.end() - 1, basisRow(1.0, 1));
    b.insert(b.end() - 1, t1.normal() * total);
  }
  if (!solveDense(A, b)) {
    c.valid_ = false;
    return c;
  }
  for (int i = 0; i < nCtrl; ++i) c.ctrl_[i] = AcGePoint3d::kOrigin + b[i];
  // Parameters in chord length, as the host's fitted splines have.
  for (double& k : c.knots_) k *= total;
  c.finish();
  return c;
}

Curve Curve::toSpline() const {
  if (type_ != CurveType::kCircle && type_ != CurveType::kArc && type_ != CurveType::kEllipse) return *this;
  // Quadratic rational arcs of at most a quarter turn each.
  double a0 = t0_, a1 = t1_;
  // The 1e-9 keeps a turn that is a hair over whole quarters from gaining an extra piece. A full
  // circle gives 4 pieces, 9 control points and 12 knots.
  int n = std::max(1, static_cast<int>(std::ceil((a1 - a0) / AcGe::kHalfPi - 1e-9)));
  double d = (a1 - a0) / n, w = std::cos(d / 2.0);
  AcGeVector3d A, B;
  if (type_ == CurveType::kEllipse) {
    A = major_;
    B = normal_.crossProduct(major_) * ratio_;
  } else {
    A = xAxis_ * radius_;
    B = normal_.crossProduct(xAxis_) * radius_;
  }
  std::vector<AcGePoint3d> ctrl;
  std::vector<double> wts, knots = {a0, a0, a0};
  for (int i = 0; i < n; ++i) {
    double s = a0 + i * d, m = s + d / 2.0;
    ctrl.push_back(pointAt(s));
    wts.push_back(1.0);
    // The middle control point is where the end tangents of the piece meet, 1 / w times as far out
    // as the curve. For a quarter of a unit circle w is 0.7071 and the point 1.4142 from the
    // centre.
    ctrl.push_back(p0_ + (A * std::cos(m) + B * std::sin(m)) / w);
    wts.push_back(w);
    // Double interior knots make the pieces join at their shared end points, so that each one is a
    // quadratic arc of its own.
    if (i > 0) {
      knots.push_back(s);
      knots.push_back(s);
    }
  }
  ctrl.push_back(pointAt(a1));
  wts.push_back(1.0);
  knots.insert(knots.end(), {a1, a1, a1});
  // The knot values are the angles, but a rational quadratic arc is not parametrised by angle:
  // the spline keeps the shape, not the parameter.
  return nurbs(2, knots, ctrl, wts);
}

// ---- transform ----

void Curve::transformBy(const AcGeMatrix3d& m) {
  switch (type_) {
    case CurveType::kLineSeg:
      *this = lineSeg(m * p0_, m * p1_, (m * normal_).normal());
      return;
    case CurveType::kXline:
    case CurveType::kRay: {
      // The direction is normalised again by the builder, so parameters remain distances after a
      // scaling. The original type is put back afterwards because xline() sets its own.
      Curve c = xline(m * p0_, m * major_, (m * normal_).normal());
      c.type_ = type_;
      c.finish();
      *this = c;
      return;
    }
    case CurveType::kCircle:
    case CurveType::kArc:
    case CurveType::kEllipse: {
      AcGePoint3d c = m * p0_;
      AcGeVector3d A, B;
      if (type_ == CurveType::kEllipse) {
        A = m * major_;
        B = m * (normal_.crossProduct(major_) * ratio_);
      } else {
        A = m * (xAxis_ * radius_);
        B = m * (normal_.crossProduct(xAxis_) * radius_);
      }
      // Taking the normal from the transformed axes, not from the transformed normal, keeps the
      // curve counter-clockwise about it even under a mirroring, which flips it.
      AcGeVector3d n = A.crossProduct(B).normal();
      AcGePoint3d s = m * startPoint(), e = m * endPoint();
      if (type_ == CurveType::kEllipse) {
        // The images of conjugate diameters; with a uniform scale they stay the axes.
        Curve r = ellipse(c, n, A, B.length() / A.length(), 0.0, AcGe::kTwoPi);
        if (!isClosed()) {
          double ps = 0.0, pe = 0.0;
          double span = t1_ - t0_;
          // Eccentric angle of the transformed start, measured from the new major axis.
          AcGeVector3d ds = s - c;
          // Dividing each component by its semi-axis turns the position into an eccentric angle,
          // the parameter an ellipse uses.
          ps = std::atan2(ds.dotProduct(n.crossProduct(A).normal()) / B.length(),
                          ds.dotProduct(A.normal()) / A.length());
          pe = ps + span;
          r = ellipse(c, n, A, B.length() / A.length(), ps, pe);
        }
        *this = r;
        return;
      }
      // The radius comes from the image of the x axis alone, which fits maps that scale the
      // circle's plane uniformly.
      double r = A.length();
      if (type_ == CurveType::kCircle) {
        *this = circle(c, n, r);
        return;
      }
      // The new circle derives its x axis from the new normal, which need not be the image of the
      // old axis, so the old angles cannot be carried over. They are measured again from the
      // transformed end points.
      Curve full = circle(c, n, r);
      double as = 0.0, ae = 0.0;
      full.closestPoint(s, true, &as);
      full.closestPoint(e, true, &ae);
      *this = arc(c, n, r, as, ae);
      return;
    }
    case CurveType::kPolyline: {
      // A mirroring turns counter-clockwise arcs into clockwise ones about the transformed normal.
      double sign = m.det() < 0.0 ? -1.0 : 1.0;
      std::vector<AcGePoint3d> v;
      for (const auto& p : verts_) v.push_back(m * p);
      std::vector<double> b = bulges_;
      for (double& x : b) x *= sign;
      *this = polyline(v, b, closed_, m * normal_);
      return;
    }
    case CurveType::kSpline:
      // An affine map of the control points maps the whole curve, so the knots, weights and
      // parameter range stay as they are.
      for (auto& p : ctrl_) p = m * p;
      return;
  }
}

}  // namespace tvxge

// ---- extents without a curve ----

namespace tvxge {

AcGeExtents3d lineExtents(const AcGePoint3d& start, const AcGePoint3d& end) {
  AcGeExtents3d e;
  e.addPoint(start);
  e.addPoint(end);
  return e;
}

// As Curve::circle and Curve::arc set the curve up.
bool circleExtents(const AcGePoint3d& center, const AcGeVector3d& normal, double radius, AcGeExtents3d& out) {
  // Written as a negation so that a NaN radius is refused too; out is then left untouched.
  if (!(radius > 0.0)) return false;
  AcGeVector3d n = unitNormal(normal);
  out = circularExtents(center, n, xAxisOf(n), radius, 0.0, AcGe::kTwoPi);
  return true;
}

bool arcExtents(const AcGePoint3d& center, const AcGeVector3d& normal, double radius, double a0, double a1,
                AcGeExtents3d& out) {
  if (!(radius > 0.0)) return false;
  AcGeVector3d n = unitNormal(normal);
  // The end angle follows the rule of Curve::arc, so equal angles give the box of a full circle.
  double t1 = wrapFrom(a1, a0);
  if (t1 <= a0) t1 = a0 + AcGe::kTwoPi;
  out = circularExtents(center, n, xAxisOf(n), radius, a0, t1);
  return true;
}

}  // namespace tvxge
