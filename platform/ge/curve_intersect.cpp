// Intersections of two curves. Each curve is cut into primitives (bounded or extended lines,
// circular arcs, elliptical arcs, splines); lines, arcs and line/ellipse pairs are solved in
// closed form, other pairs by sampling and Levenberg-Marquardt refinement.
#include <algorithm>
#include <limits>

#include "ge/curve_math_internal.h"
#include "ge/geline.h"

namespace tvxge {

namespace {

// True infinity, apart from the kInfiniteParam of Curve: range tests work with it unchanged, but
// sampling needs finite bounds, which clipLine supplies.
const double kInf = std::numeric_limits<double>::infinity();

// Common form to which each curve is reduced, so that pair() can choose a solver by kind alone.
// The point p is the base of a line and the centre of an arc or ellipse.
struct Prim {
  enum Kind { kLine, kArc, kEll, kSpl } kind = kLine;
  // line: p + t v (v unit), t in [t0, t1] (may be infinite)
  // arc: c + r (x cos a + y sin a), a in [t0, t1]; ellipse: c + x cos t + y sin t (x, y semi-axes)
  AcGePoint3d p;
  // For an arc x and y are unit vectors and r carries the size; for an ellipse they carry the
  // semi-axis lengths themselves and r stays 0.
  AcGeVector3d v, x, y, n;
  double r = 0.0, t0 = 0.0, t1 = 0.0;
  // Not owned: it points at the curve passed to intersect(), which must outlive the primitive.
  const Curve* spline = nullptr;

  // A full turn needs no end tests in inRange; the slack absorbs rounding in t1 - t0.
  bool full() const { return (kind == kArc || kind == kEll) && t1 - t0 >= AcGe::kTwoPi - 1e-12; }
  AcGePoint3d at(double t) const {
    switch (kind) {
      case kLine:
        return p + v * t;
      case kArc:
        return p + (x * std::cos(t) + y * std::sin(t)) * r;
      case kEll:
        return p + x * std::cos(t) + y * std::sin(t);
      default:
        return spline->pointAt(t);
    }
  }
  // First and second derivatives are taken by the same parameter as at(), since numeric() combines
  // all three in its steps.
  AcGeVector3d d1(double t) const {
    switch (kind) {
      case kLine:
        return v;
      case kArc:
        return (x * -std::sin(t) + y * std::cos(t)) * r;
      case kEll:
        return x * -std::sin(t) + y * std::cos(t);
      default:
        return spline->firstDeriv(t);
    }
  }
  AcGeVector3d d2(double t) const {
    switch (kind) {
      case kLine:
        return AcGeVector3d();
      case kArc:
        return (x * std::cos(t) + y * std::sin(t)) * -r;
      case kEll:
        return (x * std::cos(t) + y * std::sin(t)) * -1.0;
      default:
        return spline->secondDeriv(t);
    }
  }
  bool planar() const { return kind == kArc || kind == kEll; }
};

// The range comes in multiples of dir and is stored as distance, so tolerances can be added to it
// directly. For dir (3,4,0) and 0..1, v is (0.6,0.8,0) and the range 0..5. A zero dir would divide
// by zero; callers with two end points test for it first.
Prim linePrim(const AcGePoint3d& a, const AcGeVector3d& dir, double t0, double t1) {
  Prim p;
  p.kind = Prim::kLine;
  double l = dir.length();
  p.p = a;
  p.v = dir / l;
  p.t0 = t0 * l;
  p.t1 = t1 * l;
  return p;
}

// The normal and x must be unit and perpendicular, so that y completes a right-handed frame and
// angles run counter-clockwise about n.
Prim arcPrim(const AcGePoint3d& c, const AcGeVector3d& n, const AcGeVector3d& x, double r, double t0,
             double t1) {
  Prim p;
  p.kind = Prim::kArc;
  p.p = c;
  p.n = n;
  p.x = x;
  p.y = n.crossProduct(x);
  p.r = r;
  p.t0 = t0;
  p.t1 = t1;
  return p;
}

// Appends to out: one primitive for a simple curve, one per segment for a polyline, and none for
// an invalid curve or a segment without length. A spline ignores extend.
void primitives(const Curve& c, bool extend, std::vector<Prim>& out) {
  if (!c.isValid()) return;
  switch (c.type()) {
    case CurveType::kLineSeg: {
      AcGeVector3d d = c.endPoint() - c.startPoint();
      if (d.isZeroLength()) return;
      out.push_back(linePrim(c.startPoint(), d, extend ? -kInf : 0.0, extend ? kInf : 1.0));
      return;
    }
    case CurveType::kXline:
      out.push_back(linePrim(c.center(), c.majorAxis(), -kInf, kInf));
      return;
    case CurveType::kRay:
      out.push_back(linePrim(c.center(), c.majorAxis(), extend ? -kInf : 0.0, kInf));
      return;
    case CurveType::kCircle:
    case CurveType::kArc: {
      AcGeVector3d n = c.normal(), x = n.perpVector();
      // Extending an arc means using its whole circle, counted from its own start angle.
      double a0 = c.startParam(), a1 = extend ? a0 + AcGe::kTwoPi : c.endParam();
      out.push_back(arcPrim(c.center(), n, x, c.radius(), a0, a1));
      return;
    }
    case CurveType::kEllipse: {
      Prim p;
      p.kind = Prim::kEll;
      p.p = c.center();
      p.n = c.normal();
      p.x = c.majorAxis();
      p.y = c.normal().crossProduct(c.majorAxis()) * c.radiusRatio();
      p.t0 = c.startParam();
      p.t1 = extend ? p.t0 + AcGe::kTwoPi : c.endParam();
      out.push_back(p);
      return;
    }
    case CurveType::kSpline: {
      Prim p;
      p.kind = Prim::kSpl;
      p.spline = &c;
      p.t0 = c.startParam();
      p.t1 = c.endParam();
      out.push_back(p);
      return;
    }
    case CurveType::kPolyline: {
      int n = c.numSegments();
      bool open = !c.isClosed();
      for (int i = 0; i < n; ++i) {
        Curve::Seg s = c.polySeg(i);
        // Only the outer ends of an open polyline extend; inner segments keep their bounds.
        bool extStart = extend && open && i == 0, extEnd = extend && open && i == n - 1;
        if (!s.arc) {
          AcGeVector3d d = s.b - s.a;
          if (d.isZeroLength()) continue;
          out.push_back(linePrim(s.a, d, extStart ? -kInf : 0.0, extEnd ? kInf : 1.0));
          continue;
        }
        // Arcs as counter-clockwise pieces about their own normal.
        AcGeVector3d n = s.sweep > 0 ? c.normal() : -c.normal();
        AcGeVector3d x = s.x;
        double a0 = s.ang0;
        // Reversing the normal while keeping x flips y, which negates angles. A clockwise arc from
        // 90 to 0 degrees becomes -90..0 about the reversed normal, with the same start and end
        // points.
        if (s.sweep < 0) a0 = -s.ang0;  // the angle measured about the reversed normal, x kept
        double span = std::fabs(s.sweep);
        double lo = a0, hi = a0 + span;
        // An arc at an extended end becomes the whole circle, whichever end it is.
        if (extStart || extEnd) hi = lo + AcGe::kTwoPi;
        out.push_back(arcPrim(s.c, n, x, s.r, lo, hi));
      }
      return;
    }
  }
}

// Parameter of point q on a primitive's carrier (angle for arcs, eccentric angle for ellipses).
double paramOn(const Prim& p, const AcGePoint3d& q) {
  AcGeVector3d d = q - p.p;
  switch (p.kind) {
    case Prim::kLine:
      return d.dotProduct(p.v);
    case Prim::kArc:
      return wrapFrom(std::atan2(d.dotProduct(p.y), d.dotProduct(p.x)), p.t0);
    case Prim::kEll: {
      double a = p.x.length(), b = p.y.length();
      // The axes of an ellipse are not unit vectors: the dot product with y is b squared times the
      // sine, so dividing by the squares leaves plain sine and cosine.
      return wrapFrom(std::atan2(d.dotProduct(p.y) / (b * b), d.dotProduct(p.x) / (a * a)), p.t0);
    }
    default:
      return 0.0;
  }
}

// Expects q to be on the carrier already and only decides whether it falls within the bounds.
bool inRange(const Prim& p, const AcGePoint3d& q, double tol) {
  if (p.kind == Prim::kLine) {
    double t = paramOn(p, q);
    return t >= p.t0 - tol && t <= p.t1 + tol;
  }
  if (p.full()) return true;
  double t = paramOn(p, q);
  // A point a hair before t0 wraps to nearly a full turn later and fails this test, though it
  // touches the start. The distance check below catches that case.
  if (t <= p.t1) return true;
  // Within the tolerance of either end point.
  return q.distanceTo(p.at(p.t0)) <= tol || q.distanceTo(p.at(p.t1)) <= tol;
}

// Distance from q to the carrier of a planar primitive (whole circle or ellipse).
bool onCarrier(const Prim& p, const AcGePoint3d& q, double tol) {
  AcGeVector3d d = q - p.p;
  if (std::fabs(d.dotProduct(p.n)) > tol) return false;
  if (p.kind == Prim::kArc) return std::fabs(d.length() - p.r) <= tol;
  // Closest point on the ellipse by Newton from the eccentric angle.
  double t = paramOn(p, q);
  for (int i = 0; i < 30; ++i) {
    AcGeVector3d r = p.at(t) - q, d1 = p.d1(t), d2 = p.p - p.at(t);
    // f is the slope of half the squared distance and fp its second derivative. Where fp is not
    // positive a step could head for a maximum, so the search stops at the current angle.
    double f = r.dotProduct(d1), fp = d1.dotProduct(d1) + r.dotProduct(d2);
    if (fp <= 0.0) break;
    double nt = t - f / fp;
    if (std::fabs(nt - t) < 1e-15) break;
    t = nt;
  }
  return p.at(t).distanceTo(q) <= tol;
}

// Carrier of a line within the plane of a planar primitive: the points of the line at distance
// r from the centre (circle) or on the ellipse, as line parameters.
int lineCarrier(const Prim& line, const Prim& pl, double out[2], double tol) {
  if (pl.kind == Prim::kArc) {
    double tm = (pl.p - line.p).dotProduct(line.v);
    AcGePoint3d foot = line.p + line.v * tm;
    double dist = foot.distanceTo(pl.p);
    if (dist > pl.r + tol) return 0;
    // Within the tolerance of touching, the foot of the perpendicular stands for both crossings,
    // so a tangent gives one point instead of two close ones.
    if (dist >= pl.r - tol) {
      out[0] = tm;
      return 1;
    }
    // Half the chord: radius 5 and distance 3 give 4 either side of the foot.
    double h = std::sqrt(pl.r * pl.r - dist * dist);
    out[0] = tm - h;
    out[1] = tm + h;
    // Large radii lose digits in r^2 - dist^2: polish with Newton on |p(t) - c| - r.
    for (int k = 0; k < 2; ++k) {
      double& t = out[k];
      for (int it = 0; it < 3; ++it) {
        AcGeVector3d d = line.at(t) - pl.p;
        double l = d.length(), fp = line.v.dotProduct(d) / l;
        // fp is the cosine between the line and the radius; near a tangency it approaches zero and
        // the step would blow up.
        if (std::fabs(fp) < 1e-6) break;
        t -= (l - pl.r) / fp;
      }
    }
    return 2;
  }
  // Ellipse: scale to the unit circle.
  double a = pl.x.length(), b = pl.y.length();
  AcGeVector3d ux = pl.x / a, uy = pl.y / b;
  AcGeVector3d q = line.p - pl.p;
  double px = q.dotProduct(ux) / a, py = q.dotProduct(uy) / b;
  double vx = line.v.dotProduct(ux) / a, vy = line.v.dotProduct(uy) / b;
  // In scaled coordinates the line must satisfy |p + t v| = 1, a quadratic in t whose middle is
  // tm. For semi-axes 2 and 1 and a line along the major axis through the centre, A is 0.25 and h
  // is 2, the true half length.
  double A = vx * vx + vy * vy, B = 2.0 * (px * vx + py * vy);
  double tm = -B / (2.0 * A);
  double fx = px + vx * tm, fy = py + vy * tm;
  double dist = std::hypot(fx, fy);  // distance of the scaled line from the centre
  double tolScaled = tol / b;
  if (dist > 1.0 + tolScaled) return 0;
  if (dist >= 1.0 - tolScaled) {
    out[0] = tm;
    return 1;
  }
  double h = std::sqrt((1.0 - dist * dist) / A);
  out[0] = tm - h;
  out[1] = tm + h;
  return 2;
}

void add(std::vector<AcGePoint3d>& pts, const AcGePoint3d& p) {
  pts.push_back(p);
}

// Line and line.
void lineLine(const Prim& a, const Prim& b, std::vector<AcGePoint3d>& out, double tol) {
  AcGeVector3d c = a.v.crossProduct(b.v);
  // Both directions are unit vectors, so the length of c is the sine of the angle between them.
  if (c.length() <= AcGeContext::gTol.equalVector()) return;  // parallel or collinear: no points
  AcGeVector3d w = b.p - a.p;
  double c2 = c.lengthSqrd();
  // t and s belong to the points where the two lines come closest. For the X axis and a line
  // through (2,-1,0) along Y they are 2 and 1. Skew lines have such points too, so the gap between
  // them is tested next.
  double t = w.crossProduct(b.v).dotProduct(c) / c2;
  double s = w.crossProduct(a.v).dotProduct(c) / c2;
  AcGePoint3d pa = a.at(t), pb = b.at(s);
  if (pa.distanceTo(pb) > tol) return;
  if (t < a.t0 - tol || t > a.t1 + tol || s < b.t0 - tol || s > b.t1 + tol) return;
  add(out, pa);
}

// Line and a planar primitive (arc or ellipse).
void linePlanar(const Prim& l, const Prim& p, std::vector<AcGePoint3d>& out, double tol) {
  double dn = l.v.dotProduct(p.n);
  // A line that pierces the plane can meet the curve only at that one point, which must then be on
  // the carrier and in range. A line parallel to the plane counts only if it lies in it.
  if (std::fabs(dn) > AcGeContext::gTol.equalVector()) {
    double t = (p.p - l.p).dotProduct(p.n) / dn;
    AcGePoint3d q = l.at(t);
    if (t >= l.t0 - tol && t <= l.t1 + tol && onCarrier(p, q, tol) && inRange(p, q, tol)) add(out, q);
    return;
  }
  if (std::fabs((l.p - p.p).dotProduct(p.n)) > tol) return;
  double ts[2];
  int n = lineCarrier(l, p, ts, tol);
  for (int i = 0; i < n; ++i) {
    AcGePoint3d q = l.at(ts[i]);
    if (ts[i] >= l.t0 - tol && ts[i] <= l.t1 + tol && inRange(p, q, tol)) add(out, q);
  }
}

// Arc and arc.
void arcArc(const Prim& a, const Prim& b, std::vector<AcGePoint3d>& out, double tol) {
  // Parallel or opposite normals both count, since a clockwise polyline arc carries a reversed
  // normal.
  bool coplanar = a.n.isParallelTo(b.n) && std::fabs((b.p - a.p).dotProduct(a.n)) <= tol;
  if (!coplanar) {
    AcGePlane pa(a.p, a.n), pb(b.p, b.n);
    AcGeLine3d l;
    if (!pa.intersectWith(pb, l)) return;
    // Points shared by arcs in different planes must lie on the line common to both planes. That
    // line is solved against a, and the hits are then checked against b.
    Prim lp = linePrim(l.pointOnLine(), l.direction(), -kInf, kInf);
    std::vector<AcGePoint3d> cand;
    linePlanar(lp, a, cand, tol);
    for (const auto& q : cand)
      if (onCarrier(b, q, tol) && inRange(b, q, tol)) add(out, q);
    return;
  }
  AcGeVector3d d = b.p - a.p;
  double D = d.length(), r1 = a.r, r2 = b.r;
  if (D <= tol) return;  // concentric: none, or overlapping
  // The circles are too far apart, or one is wholly inside the other.
  if (D > r1 + r2 + tol || D < std::fabs(r1 - r2) - tol) return;
  AcGeVector3d u = d / D, w = a.n.crossProduct(u);
  std::vector<AcGePoint3d> cand;
  if (std::fabs(D - (r1 + r2)) <= tol) {
    cand.push_back(a.p + u * r1);
  } else if (std::fabs(D - std::fabs(r1 - r2)) <= tol) {
    // When a is the smaller circle the touching point is on the side away from b: radii 2 and 5
    // with centres 3 apart touch 2 behind the centre of a.
    cand.push_back(a.p + u * (r1 >= r2 ? r1 : -r1));
  } else {
    // x is the distance from the centre of a to the common chord and h is half that chord. Two
    // radii of 5 with centres 6 apart give x = 3 and h = 4.
    double x = (r1 * r1 - r2 * r2 + D * D) / (2.0 * D);
    double h = std::sqrt(std::max(0.0, r1 * r1 - x * x));
    cand.push_back(a.p + u * x - w * h);
    cand.push_back(a.p + u * x + w * h);
    // Very large radii (nearly straight polyline bulges) lose digits in r1^2 - x^2: polish each
    // point with Newton steps on the two distance equations, in the plane.
    for (auto& q : cand) {
      for (int it = 0; it < 3; ++it) {
        AcGeVector3d g1 = q - a.p, g2 = q - b.p;
        double l1 = g1.length(), l2 = g2.length();
        double f1 = l1 - r1, f2 = l2 - r2;
        g1 /= l1;
        g2 /= l2;
        double a11 = g1.dotProduct(u), a12 = g1.dotProduct(w), a21 = g2.dotProduct(u), a22 = g2.dotProduct(w);
        double det = a11 * a22 - a12 * a21;
        // The two distance gradients are nearly parallel when the circles almost touch, and the 2
        // by 2 system can no longer be solved reliably.
        if (std::fabs(det) < 1e-6) break;
        double du = -(a22 * f1 - a12 * f2) / det, dw = -(a11 * f2 - a21 * f1) / det;
        q += u * du + w * dw;
      }
    }
  }
  // Everything above works on whole circles; the bounds of both arcs are applied here.
  for (const auto& q : cand)
    if (inRange(a, q, tol) && inRange(b, q, tol)) add(out, q);
}

// A bounded copy of a line primitive that covers the region of the other primitive.
Prim clipLine(const Prim& l, const AcGeExtents3d& box) {
  Prim c = l;
  AcGePoint3d lo = box.minPoint(), hi = box.maxPoint();
  // The window reaches a full diagonal plus 1 either side of the box centre, more than the half
  // diagonal needed, and stays non-empty for a box of one point. A bound the line already has is
  // kept if it is tighter.
  double diag = lo.distanceTo(hi) + 1.0;
  AcGePoint3d mid = lo + (hi - lo) * 0.5;
  double tm = (mid - l.p).dotProduct(l.v);
  c.t0 = std::max(l.t0, tm - diag);
  c.t1 = std::min(l.t1, tm + diag);
  return c;
}

// Needs a finite range, so unbounded lines must be clipped first. Samples can miss the outermost
// points of a spline, hence its own extents are added.
AcGeExtents3d primBox(const Prim& p) {
  AcGeExtents3d e;
  int n = 32;
  for (int i = 0; i <= n; ++i) e.addPoint(p.at(p.t0 + (p.t1 - p.t0) * i / n));
  if (p.kind == Prim::kSpl) e.addExt(p.spline->extents());
  return e;
}

// Number of chords used to find starting points: 1 for a line, 16 for a quarter arc, 80 for a
// spline with 5 control points.
int pieces(const Prim& p) {
  switch (p.kind) {
    case Prim::kLine:
      return 1;
    case Prim::kArc:
    case Prim::kEll:
      return std::max(4, static_cast<int>(std::ceil(64 * (p.t1 - p.t0) / AcGe::kTwoPi)));
    default:
      return std::max(32, 16 * static_cast<int>(p.spline->controlPoints().size()));
  }
}

// Closest parameters of two segments [a0, a1] and [b0, b1].
void segSeg(const AcGePoint3d& a0, const AcGePoint3d& a1, const AcGePoint3d& b0, const AcGePoint3d& b1,
            double& s, double& t) {
  AcGeVector3d d1 = a1 - a0, d2 = b1 - b0, r = a0 - b0;
  double a = d1.dotProduct(d1), e = d2.dotProduct(d2), f = d2.dotProduct(r);
  // Segments shrunk to a point are handled first, as the general formulas divide by both squared
  // lengths.
  if (a <= 1e-300 && e <= 1e-300) {
    s = t = 0.0;
    return;
  }
  if (a <= 1e-300) {
    s = 0.0;
    t = std::clamp(f / e, 0.0, 1.0);
    return;
  }
  double c = d1.dotProduct(r);
  if (e <= 1e-300) {
    t = 0.0;
    s = std::clamp(-c / a, 0.0, 1.0);
    return;
  }
  double b = d1.dotProduct(d2), den = a * e - b * b;
  // Parallel segments have no single answer, so s starts at 0. When t then has to be clamped, s is
  // computed again for the clamped t, since the old value belonged to a point off the segment.
  s = den > 0.0 ? std::clamp((b * f - c * e) / den, 0.0, 1.0) : 0.0;
  t = (b * s + f) / e;
  if (t < 0.0) {
    t = 0.0;
    s = std::clamp(-c / a, 0.0, 1.0);
  } else if (t > 1.0) {
    t = 1.0;
    s = std::clamp((b - c) / a, 0.0, 1.0);
  }
}

// Sampling and damped Gauss-Newton on A(s) - B(t) = 0.
void numeric(const Prim& A, const Prim& B, std::vector<AcGePoint3d>& result, double tol) {
  std::vector<AcGePoint3d> out;
  int na = pieces(A), nb = pieces(B);
  std::vector<AcGePoint3d> pa(na + 1), pb(nb + 1);
  for (int i = 0; i <= na; ++i) pa[i] = A.at(A.t0 + (A.t1 - A.t0) * i / na);
  for (int j = 0; j <= nb; ++j) pb[j] = B.at(B.t0 + (B.t1 - B.t0) * j / nb);
  double size = std::max({1.0, primBox(A).minPoint().distanceTo(primBox(A).maxPoint())});
  // The acceptance distance grows with the size of A, because large coordinates cannot be resolved
  // to a fixed tolerance.
  double accept = std::max(tol, 1e-9 * size);
  for (int i = 0; i < na; ++i) {
    AcGeExtents3d ea(pa[i], pa[i + 1]);
    double la = pa[i].distanceTo(pa[i + 1]);
    for (int j = 0; j < nb; ++j) {
      double lb = pb[j].distanceTo(pb[j + 1]);
      // Curves bulge away from their chords, so the boxes are widened in proportion to the chord
      // lengths before a pair is ruled out.
      double margin = 0.3 * (la + lb) + accept;
      AcGeExtents3d eb(pb[j], pb[j + 1]);
      AcGeExtents3d ga = ea;
      ga.expandBy(AcGeVector3d(margin, margin, margin));
      ga.expandBy(AcGeVector3d(-margin, -margin, -margin));
      if (eb.maxPoint().x < ga.minPoint().x || eb.minPoint().x > ga.maxPoint().x ||
          eb.maxPoint().y < ga.minPoint().y || eb.minPoint().y > ga.maxPoint().y ||
          eb.maxPoint().z < ga.minPoint().z || eb.minPoint().z > ga.maxPoint().z)
        continue;
      double fs, ft;
      segSeg(pa[i], pa[i + 1], pb[j], pb[j + 1], fs, ft);
      double s = A.t0 + (A.t1 - A.t0) * (i + fs) / na, t = B.t0 + (B.t1 - B.t0) * (j + ft) / nb;
      double lambda = 1e-12;
      for (int it = 0; it < 100; ++it) {
        AcGeVector3d r = A.at(s) - B.at(t), ja = A.d1(s), jb = -B.d1(t);
        double a11 = ja.dotProduct(ja), a12 = ja.dotProduct(jb), a22 = jb.dotProduct(jb);
        double g1 = ja.dotProduct(r), g2 = jb.dotProduct(r);
        // Lambda damps the step: near 0 it is a plain Gauss-Newton step, while large values give
        // short, cautious ones. The tiny constant keeps the diagonal from being zero where a
        // derivative vanishes.
        double d11 = a11 * (1.0 + lambda) + 1e-300, d22 = a22 * (1.0 + lambda) + 1e-300;
        double det = d11 * d22 - a12 * a12;
        if (det == 0.0) break;
        double ds = -(d22 * g1 - a12 * g2) / det, dt = -(d11 * g2 - a12 * g1) / det;
        // Clamping keeps the search on the bounded pieces, so an intersection at an end can be
        // reached but not one beyond it.
        double ns = std::clamp(s + ds, A.t0, A.t1), nt = std::clamp(t + dt, B.t0, B.t1);
        double nr = (A.at(ns) - B.at(nt)).length();
        // A step is taken only if it shortens the gap; otherwise the same point is tried again
        // with ten times the damping.
        if (nr < r.length()) {
          s = ns;
          t = nt;
          lambda *= 0.1;
        } else {
          lambda *= 10.0;
          if (lambda > 1e12) break;
        }
        if (std::fabs(ds) + std::fabs(dt) < 1e-16 * (1.0 + std::fabs(s) + std::fabs(t))) break;
      }
      // Near a tangency the residual is flat along the curves: polish with Newton on the
      // gradient of the squared distance (full Hessian), which lands on the touching point.
      AcGeVector3d ja = A.d1(s), jb = B.d1(t);
      // The cross product over the two lengths is the sine of the angle between the curves, so
      // this catches directions within about 0.001 radian.
      if (ja.crossProduct(jb).length() < 1e-3 * ja.length() * jb.length()) {
        for (int it = 0; it < 50; ++it) {
          AcGeVector3d r = A.at(s) - B.at(t);
          ja = A.d1(s);
          jb = -B.d1(t);
          double g1 = ja.dotProduct(r), g2 = jb.dotProduct(r);
          // The second-derivative terms are what Gauss-Newton leaves out; they matter when the
          // curves are nearly parallel and their curvature decides where they touch.
          double h11 = ja.dotProduct(ja) + r.dotProduct(A.d2(s)), h12 = ja.dotProduct(jb);
          double h22 = jb.dotProduct(jb) - r.dotProduct(B.d2(t));
          double det = h11 * h22 - h12 * h12;
          if (std::fabs(det) < 1e-300) break;
          double ds = -(h22 * g1 - h12 * g2) / det, dt = -(h11 * g2 - h12 * g1) / det;
          s = std::clamp(s + ds, A.t0, A.t1);
          t = std::clamp(t + dt, B.t0, B.t1);
          if (std::fabs(ds) + std::fabs(dt) < 1e-15 * (1.0 + std::fabs(s) + std::fabs(t))) break;
        }
      }
      AcGePoint3d qa = A.at(s), qb = B.at(t);
      // Many starts settle where the curves merely come close; this distance test discards them.
      if (qa.distanceTo(qb) <= accept) add(out, qa + (qb - qa) * 0.5);
    }
  }
  // A touching point is only located to about the square root of the machine precision along
  // the curves: the starts near it give a cluster, which counts once.
  double merge = 1e-6 * size;
  // The result may already hold points from earlier primitive pairs, and these are compared as
  // well.
  for (const auto& p : out) {
    bool dup = false;
    for (const auto& q : result) dup = dup || q.distanceTo(p) <= merge;
    if (!dup) result.push_back(p);
  }
}

// Closed forms are tried first, with the line put in front where linePlanar expects it. What
// reaches numeric() is a pair with a spline, or an ellipse against an arc or ellipse; an unbounded
// line is clipped to its partner's box on the way.
void pair(const Prim& a, const Prim& b, std::vector<AcGePoint3d>& out, double tol) {
  if (a.kind == Prim::kLine && b.kind == Prim::kLine) return lineLine(a, b, out, tol);
  if (a.kind == Prim::kLine && b.planar()) return linePlanar(a, b, out, tol);
  if (b.kind == Prim::kLine && a.planar()) return linePlanar(b, a, out, tol);
  if (a.kind == Prim::kArc && b.kind == Prim::kArc) return arcArc(a, b, out, tol);
  if (a.kind == Prim::kLine && std::isinf(a.t1 - a.t0)) return numeric(clipLine(a, primBox(b)), b, out, tol);
  if (b.kind == Prim::kLine && std::isinf(b.t1 - b.t0)) return numeric(a, clipLine(b, primBox(a)), out, tol);
  numeric(a, b, out, tol);
}

}  // namespace

// Each primitive of a is paired with each of b, so points come in the order of a's segments and
// not along b. An invalid curve yields no primitives and so an empty result.
std::vector<AcGePoint3d> intersect(const Curve& a, const Curve& b, Extend mode, const AcGeTol& tol) {
  std::vector<Prim> pa, pb;
  primitives(a, mode == Extend::kExtendThis || mode == Extend::kExtendBoth, pa);
  primitives(b, mode == Extend::kExtendArg || mode == Extend::kExtendBoth, pb);
  std::vector<AcGePoint3d> raw;
  double e = tol.equalPoint();
  for (const auto& x : pa)
    for (const auto& y : pb) pair(x, y, raw, e);
  // Merge points found twice (shared polyline vertices, numeric duplicates).
  std::vector<AcGePoint3d> out;
  for (const auto& p : raw) {
    // The first of several close points is kept. The distance is ten times the tolerance or, far
    // from the origin, relative: at 1e5 it is at least 1e-4.
    double merge = std::max(10.0 * e, 1e-9 * std::max(1.0, p.asVector().length()));
    bool dup = false;
    for (const auto& q : out) dup = dup || q.distanceTo(p) <= merge;
    if (!dup) out.push_back(p);
  }
  return out;
}

}  // namespace tvxge

namespace tvxge {

namespace {

bool lineLike(const Curve& c) {
  return c.type() == CurveType::kLineSeg || c.type() == CurveType::kXline || c.type() == CurveType::kRay;
}

// Line-like curve as base + t * unit direction, t in [lo, hi].
void lineForm(const Curve& c, AcGePoint3d& p, AcGeVector3d& u, double& lo, double& hi) {
  p = c.startParam() <= -kInfiniteParam ? c.center() : c.startPoint();
  if (c.type() == CurveType::kLineSeg) {
    u = (c.endPoint() - c.startPoint()).normal();
    lo = 0.0;
    hi = c.length();
  } else {
    p = c.center();
    u = c.majorAxis();
    lo = c.type() == CurveType::kRay ? 0.0 : -kInf;
    hi = kInf;
  }
}

// Parameters spread over the curve; unbounded lines are sampled around the other curve's box.
std::vector<double> sampleParams(const Curve& c, const AcGeExtents3d& near) {
  double lo = c.startParam(), hi = c.endParam();
  int n = 64;
  if (lineLike(c) && (lo <= -kInfiniteParam || hi >= kInfiniteParam)) {
    AcGePoint3d a = near.minPoint(), b = near.maxPoint();
    double diag = a.distanceTo(b) + 1.0;
    AcGePoint3d foot = c.closestPoint(a + (b - a) * 0.5, true);
    // Distance along the axis from the base point, the same measure as the parameters of a ray or
    // unbounded line. The window of twice the diagonal is then cut to the bounds the curve has.
    double tm = (foot - c.center()).dotProduct(c.majorAxis());
    lo = std::max(lo, tm - 2 * diag);
    hi = std::min(hi, tm + 2 * diag);
  }
  if (c.type() == CurveType::kPolyline) n = std::max(64, 16 * c.numSegments());
  if (c.type() == CurveType::kSpline) n = std::max(64, 16 * static_cast<int>(c.controlPoints().size()));
  std::vector<double> t(n + 1);
  for (int i = 0; i <= n; ++i) t[i] = lo + (hi - lo) * i / n;
  return t;
}

// A ray or unbounded line has no finite box, so its base point stands in for it when the other
// curve's sampling window is set.
AcGeExtents3d boxOf(const Curve& c) {
  if (!lineLike(c) || c.type() == CurveType::kLineSeg) return c.extents();
  AcGeExtents3d e;
  e.addPoint(c.center());
  return e;
}

}  // namespace

// Tries three ways in turn: an intersection gives 0 at once, two line-like curves are solved
// directly, and other pairs take the best of end points and refined samples. The points go to pa
// and pb, each on its own curve.
double closestPair(const Curve& a, const Curve& b, AcGePoint3d& pa, AcGePoint3d& pb, const AcGeTol& tol) {
  std::vector<AcGePoint3d> x = intersect(a, b, Extend::kOnBothOperands, tol);
  if (!x.empty()) {
    pa = pb = x[0];
    return 0.0;
  }
  if (lineLike(a) && lineLike(b)) {
    AcGePoint3d p, q;
    AcGeVector3d u, v;
    double lo1, hi1, lo2, hi2;
    lineForm(a, p, u, lo1, hi1);
    lineForm(b, q, v, lo2, hi2);
    AcGeVector3d w = p - q;
    // With unit directions den is the squared sine of the angle between the lines, and close to
    // zero it cannot be divided by.
    double uv = u.dotProduct(v), den = 1.0 - uv * uv;
    double s = den > 1e-24 ? (uv * v.dotProduct(w) - u.dotProduct(w)) / den : 0.0;
    // Parallel lines are equally far apart all along, so a finite end of a is the starting choice,
    // or 0 if it has none.
    if (den <= 1e-24) s = std::isinf(lo1) ? (std::isinf(hi1) ? 0.0 : hi1) : lo1;
    s = std::clamp(s, lo1, hi1);
    double t = std::clamp((p + u * s - q).dotProduct(v), lo2, hi2);
    // Clamping t can move the nearest point on a, so s is projected once more from the final point
    // on b.
    s = std::clamp((q + v * t - p).dotProduct(u), lo1, hi1);
    pa = p + u * s;
    pb = q + v * t;
    return pa.distanceTo(pb);
  }
  double best = kInf;
  auto consider = [&](const AcGePoint3d& p, const AcGePoint3d& q) {
    double d = p.distanceTo(q);
    if (d < best) {
      best = d;
      pa = p;
      pb = q;
    }
  };
  // Minima at an end of either curve.
  auto ends = [](const Curve& c) {
    std::vector<AcGePoint3d> e;
    // A closed curve has no ends where a minimum could sit, an unbounded line has none at all, and
    // a ray has only its start.
    if (c.isClosed() || c.type() == CurveType::kXline) return e;
    e.push_back(c.startPoint());
    if (c.type() != CurveType::kRay) e.push_back(c.endPoint());
    return e;
  };
  for (const auto& e : ends(a)) consider(e, b.closestPoint(e));
  for (const auto& e : ends(b)) consider(a.closestPoint(e), e);
  // Interior minima: the best sample pairs, refined by alternating projections.
  std::vector<double> sa = sampleParams(a, boxOf(b)), sb = sampleParams(b, boxOf(a));
  std::vector<AcGePoint3d> qa, qb;
  for (double t : sa) qa.push_back(a.pointAt(t));
  for (double t : sb) qb.push_back(b.pointAt(t));
  struct Pair {
    double d;
    size_t i, j;
  };
  std::vector<Pair> pairs;
  for (size_t i = 0; i < qa.size(); ++i)
    for (size_t j = 0; j < qb.size(); ++j) pairs.push_back({qa[i].distanceTo(qb[j]), i, j});
  // Several starts are refined because the closest samples need not lie by the closest true
  // points. With 64 intervals on both curves there are 4225 pairs, and the partial sort orders
  // just the best four.
  size_t keep = std::min<size_t>(4, pairs.size());
  std::partial_sort(pairs.begin(), pairs.begin() + keep, pairs.end(),
                    [](const Pair& l, const Pair& r) { return l.d < r.d; });
  for (size_t k = 0; k < keep; ++k) {
    AcGePoint3d p = qa[pairs[k].i], q = qb[pairs[k].j];
    for (int it = 0; it < 500; ++it) {
      // Each projection goes to the nearest point on the other curve, so the gap does not grow
      // from round to round. The loop ends once both points have stopped moving, or after 500
      // rounds if they creep.
      AcGePoint3d np = a.closestPoint(q), nq = b.closestPoint(np);
      bool done = np.distanceTo(p) + nq.distanceTo(q) <= 1e-14 * std::max(1.0, p.asVector().length());
      p = np;
      q = nq;
      if (done) break;
    }
    consider(p, q);
  }
  return best;
}

}  // namespace tvxge
