// Splitting, offsetting and extending curves.
#include <algorithm>

#include "ge/curve_math_internal.h"

namespace tvxge {

namespace {

// Homogeneous control point: x, y and z are stored already multiplied by w. That is why plain sums
// and scalings of V4 are enough to blend rational control points; the division by w waits until
// split() has finished cutting.
struct V4 {
  double x = 0, y = 0, z = 0, w = 1;
  V4 operator*(double s) const { return {x * s, y * s, z * s, w * s}; }
  V4 operator+(const V4& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
};

// The search starts at p and stops at n, so the result lies in p..n even when u is the end of the
// domain. With U = {0,0,0,1,2,2,2}, p = 2, n = 3 and u = 1 it returns 3.
int spanOf(const std::vector<double>& U, int p, int n, double u) {
  // Last k with U[k] <= u < U[k+1], inside the domain.
  int k = p;
  while (k < n && U[k + 1] <= u) ++k;
  return k;
}

// Inserts u once (The NURBS Book, A5.1) into the homogeneous control polygon.
void insertKnot(std::vector<double>& U, std::vector<V4>& P, int p, double u) {
  // The p points at k-p+1..k are replaced by blends, those before are copied and those after move
  // up one place. With p = 1, U = {0,0,1,1} and u = 0.25, k is 1 and the new middle point is 0.25
  // P1 + 0.75 P0.
  int n = static_cast<int>(P.size()) - 1;
  int k = spanOf(U, p, n, u);
  std::vector<V4> Q(P.size() + 1);
  for (int i = 0; i <= k - p; ++i) Q[i] = P[i];
  for (int i = k - p + 1; i <= k; ++i) {
    double den = U[i + p] - U[i];
    double a = den == 0.0 ? 0.0 : (u - U[i]) / den;
    Q[i] = P[i] * a + P[i - 1] * (1.0 - a);
  }
  for (int i = k + 1; i <= n + 1; ++i) Q[i] = P[i - 1];
  // The knot goes in only after the blends, because their ratios are taken from the old knot
  // vector.
  U.insert(U.begin() + k + 1, u);
  P = Q;
}

// Compares exactly, so cutNurbs first snaps nearly equal knots to u.
int multiplicity(const std::vector<double>& U, double u) {
  return static_cast<int>(std::count(U.begin(), U.end(), u));
}

// Right-hand (keepRight) or left-hand piece of a NURBS cut at u (strictly inside the domain).
void cutNurbs(std::vector<double>& U, std::vector<V4>& P, int p, double u, bool keepRight) {
  // Without this snap a knot that differs from u by rounding would not be counted, and the
  // insertions would leave a tiny span beside the cut.
  for (double& k : U)
    if (std::fabs(k - u) <= 1e-13 * std::max(1.0, std::fabs(u))) k = u;
  int s = multiplicity(U, u);
  // Raising u to multiplicity p makes the curve pass through a control point there, so both pieces
  // can share it. A cubic with u already present once needs two insertions.
  for (int i = s; i < p; ++i) insertKnot(U, P, p, u);
  int first = static_cast<int>(std::find(U.begin(), U.end(), u) - U.begin());
  int last = first + multiplicity(U, u) - 1;
  // With u of multiplicity p at first..first+p-1, the curve passes through P[last - p + 1 - 1 + ...].
  int cp = last - p;  // index of the control point at u
  // Each piece needs u p+1 times at its cut end, hence the one extra u. For a cubic with knots
  // {0,0,0,0,1,2,2,2,2} cut at 1, first is 4, last is 6 and cp is 3; either side gets 8 knots and
  // 4 points.
  if (keepRight) {
    std::vector<double> nu(1, u);
    nu.insert(nu.end(), U.begin() + last - p + 1, U.end());
    std::vector<V4> np(P.begin() + cp, P.end());
    U = nu;
    P = np;
  } else {
    std::vector<double> nu(U.begin(), U.begin() + first + p);
    nu.push_back(u);
    std::vector<V4> np(P.begin(), P.begin() + cp + 1);
    U = nu;
    P = np;
  }
}

// Signed angle from angA to angB in the sense of sweepSign. From 350 to 10 degrees this is +20 for
// a positive sign and -340 for a negative one; the second case measures the opposite way and
// negates it.
double sweepBetween(double angA, double angB, double sweepSign) {
  if (sweepSign > 0) return wrapFrom(angB, angA) - angA;
  return -(wrapFrom(angA, angB) - angB);
}

}  // namespace

// ---- split ----

std::vector<Curve> Curve::split(std::vector<double> params) const {
  // Cut parameters are first brought into the domain, sorted and thinned out, then piece() builds
  // one curve for each interval. An invalid curve gives an empty list.
  std::vector<Curve> out;
  if (!valid_) return out;
  bool cyclic = type_ == CurveType::kCircle || (type_ == CurveType::kEllipse && isClosed()) ||
                (type_ == CurveType::kPolyline && closed_);
  double period = t1_ - t0_;
  const double eps =
      1e-12 * std::max(1.0, std::fabs(t1_ - t0_) < kInfiniteParam ? std::fabs(t1_ - t0_) : 1.0);
  std::vector<double> ps;
  for (double t : params) {
    if (cyclic) {
      // fmod keeps the sign of its first operand, so a negative remainder needs one more period.
      // On a circle from 0 to 2 pi, -pi/2 becomes 3 pi/2. A cut at the end is moved to the start,
      // since both are the same point.
      t = t0_ + std::fmod(t - t0_, period);
      if (t < t0_) t += period;
      if (t >= t1_ - eps) t = t0_;
    } else if (t <= t0_ + eps || t >= t1_ - eps) {
      continue;
    }
    ps.push_back(t);
  }
  std::sort(ps.begin(), ps.end());
  ps.erase(std::unique(ps.begin(), ps.end(), [&](double a, double b) { return b - a <= eps; }), ps.end());
  // The first and last cuts can still coincide across the seam, which the sorted comparison does
  // not see.
  if (cyclic && ps.size() > 1 && ps.back() + eps >= ps.front() + period) ps.pop_back();

  // On a cyclic curve b may lie past t1_, because the last piece runs over the seam; the branches
  // for circle, ellipse and polyline must accept that.
  auto piece = [&](double a, double b) -> Curve {
    switch (type_) {
      case CurveType::kLineSeg:
        return lineSeg(pointAt(a), pointAt(b), normal_);
      case CurveType::kXline:
      case CurveType::kRay:
        // The piece before the first cut of an unbounded line is a ray that starts at the cut and
        // points backwards, so its direction is opposite to that of the source.
        if (a <= -kInfiniteParam) return ray(pointAt(b), -major_, normal_);
        if (b >= kInfiniteParam) return ray(pointAt(a), major_, normal_);
        return lineSeg(pointAt(a), pointAt(b), normal_);
      case CurveType::kCircle:
      case CurveType::kArc:
        return arc(p0_, normal_, radius_, a, b);
      case CurveType::kEllipse:
        return ellipse(p0_, normal_, major_, ratio_, a, b);
      case CurveType::kPolyline: {
        int n = numSegments();
        std::vector<AcGePoint3d> v;
        std::vector<double> bl;
        double cur = a;
        AcGePoint3d endP = pointAt(a);
        while (cur < b - 1e-12) {
          // A polyline parameter is the segment index plus a fraction. From 1.25 to 3 this takes
          // segment 1 from 0.25 to 1, then all of segment 2. The small nudge keeps a value just
          // below a whole number from making a sliver, and the modulo wraps past the seam.
          double fl = std::floor(cur + 1e-12);
          int idx = static_cast<int>(fl) % n;
          double f0 = std::max(0.0, cur - fl), stop = std::min(fl + 1.0, b), f1 = stop - fl;
          Seg s = polySeg(idx);
          v.push_back(s.at(f0));
          // A bulge is the tangent of a quarter of the sweep, so it has to be worked out again for
          // a partial arc. Half of a semicircle (bulge 1) gets tan(pi/8), about 0.414.
          bl.push_back(s.arc ? std::tan((f1 - f0) * s.sweep / 4.0) : 0.0);
          endP = s.at(f1);
          cur = stop;
        }
        v.push_back(endP);
        bl.push_back(0.0);
        return polyline(v, bl, false, normal_);
      }
      case CurveType::kSpline: {
        std::vector<double> U = knots_;
        std::vector<V4> P;
        for (size_t i = 0; i < ctrl_.size(); ++i) {
          double w = weights_.empty() ? 1.0 : weights_[i];
          P.push_back({ctrl_[i].x * w, ctrl_[i].y * w, ctrl_[i].z * w, w});
        }
        // The cut at a comes first and leaves the domain [a, t1_], in which b is still an inner
        // parameter. An end that coincides with the curve's own needs no cut.
        if (a > t0_) cutNurbs(U, P, degree_, a, true);
        if (b < t1_) cutNurbs(U, P, degree_, b, false);
        std::vector<AcGePoint3d> c;
        std::vector<double> w;
        for (const auto& q : P) {
          c.emplace_back(q.x / q.w, q.y / q.w, q.z / q.w);
          w.push_back(q.w);
        }
        // A spline without weights stays without them: its w values were all 1, and the blends
        // keep them there.
        return nurbs(degree_, U, c, weights_.empty() ? std::vector<double>{} : w);
      }
    }
    return *this;
  };

  if (cyclic) {
    if (ps.empty()) return {*this};
    // One cut on a cyclic curve gives one piece that runs a full period from the cut back to
    // itself; k cuts give k pieces, against k+1 on an open curve.
    for (size_t i = 0; i < ps.size(); ++i) {
      double a = ps[i], b = i + 1 < ps.size() ? ps[i + 1] : ps[0] + period;
      out.push_back(piece(a, b));
    }
    return out;
  }
  std::vector<double> bounds = {t0_};
  bounds.insert(bounds.end(), ps.begin(), ps.end());
  bounds.push_back(t1_);
  for (size_t i = 0; i + 1 < bounds.size(); ++i) out.push_back(piece(bounds[i], bounds[i + 1]));
  return out;
}

// ---- offset ----

bool Curve::offset(double d, std::vector<Curve>& out) const {
  // The output is emptied even when the call then fails.
  out.clear();
  if (!valid_) return false;
  const double eps = AcGeContext::gTol.equalPoint();
  switch (type_) {
    case CurveType::kLineSeg:
    case CurveType::kXline:
    case CurveType::kRay: {
      AcGeVector3d dir = type_ == CurveType::kLineSeg ? (p1_ - p0_).normal() : major_;
      // For a direction along +X and a normal along +Z this points to -Y, so a positive d moves to
      // the right of travel. That is outward for a counter-clockwise arc, which agrees with the
      // radius growing by d below.
      AcGeVector3d side = dir.crossProduct(normal_);
      if (side.isZeroLength()) return false;
      Curve c = *this;
      c.p0_ += side.normal() * d;
      c.p1_ += side.normal() * d;
      out.push_back(c);
      return true;
    }
    case CurveType::kCircle:
    case CurveType::kArc: {
      // An inward offset that uses up the radius has no result: radius 5 with d = -5 is refused.
      if (radius_ + d <= eps) return false;
      Curve c = *this;
      c.radius_ = radius_ + d;
      out.push_back(c);
      return true;
    }
    case CurveType::kEllipse:
    case CurveType::kSpline: {
      bool closed = isClosed();
      // The offset is approximated by a spline fitted through displaced samples. A whole ellipse
      // uses 64 intervals, a quarter 16, and a spline with 5 control points 40.
      int n = type_ == CurveType::kEllipse
                  ? std::max(8, static_cast<int>(std::ceil(64 * (t1_ - t0_) / AcGe::kTwoPi)))
                  : std::max(16, 8 * static_cast<int>(ctrl_.size()));
      std::vector<AcGePoint3d> pts;
      AcGeVector3d nrm = normal_;
      AcGePlane pl;
      // A planar spline offsets in its own plane, looking down the side of it that faces the
      // default normal (+Z for a spline in the XY plane).
      if (type_ == CurveType::kSpline && getPlane(pl)) {
        nrm = pl.normal();
        if (nrm.dotProduct(normal_) < 0.0) nrm = -nrm;
      }
      for (int i = 0; i <= n; ++i) {
        // On a closed curve the last sample would repeat the first, and the fit is told about the
        // closure separately.
        if (closed && i == n) break;
        double t = t0_ + (t1_ - t0_) * i / n;
        AcGeVector3d side = firstDeriv(t).crossProduct(nrm).normal();
        pts.push_back(pointAt(t) + side * d);
      }
      Curve c = fitSpline(pts, AcGeVector3d(), AcGeVector3d(), closed);
      if (!c.valid_) return false;
      out.push_back(c);
      return true;
    }
    case CurveType::kPolyline: {
      struct OSeg {
        bool arc;
        AcGePoint3d a, b, c;
        double r, sweep;
        AcGePoint3d corner;  // the original start vertex
      };
      std::vector<OSeg> segs;
      int n = numSegments();
      AcGeVector3d yAx = normal_.crossProduct(xAxis_);
      auto angleOf = [&](const AcGePoint3d& c, const AcGePoint3d& p) {
        AcGeVector3d v = p - c;
        return std::atan2(v.dotProduct(yAx), v.dotProduct(xAxis_));
      };
      for (int i = 0; i < n; ++i) {
        Seg s = polySeg(i);
        // A segment of no length has no direction to offset along; its neighbours are joined
        // directly instead.
        if (s.length() <= eps) continue;
        OSeg o{s.arc, s.a, s.b, s.c, s.r, s.sweep, s.a};
        if (!s.arc) {
          AcGeVector3d side = (s.b - s.a).normal().crossProduct(normal_).normal() * d;
          o.a += side;
          o.b += side;
        } else {
          // Right of travel is away from the centre on a counter-clockwise arc and towards it on a
          // clockwise one. An arc whose radius is used up drops out, and the segments around it
          // meet in the joining loop.
          o.r = s.r + (s.sweep > 0 ? d : -d);
          if (o.r <= eps) continue;
          o.a = s.c + (s.a - s.c).normal() * o.r;
          o.b = s.c + (s.b - s.c).normal() * o.r;
        }
        segs.push_back(o);
      }
      if (segs.empty()) return false;
      // Whole circles and unbounded lines let a corner be found beyond the ends of the offset
      // segments.
      auto asCurve = [&](const OSeg& o) {
        return o.arc ? circle(o.c, normal_, o.r) : xline(o.a, o.b - o.a, normal_);
      };
      std::vector<OSeg> joined;
      size_t m = segs.size();
      size_t pairs = closed_ ? m : m - 1;
      // Trimmed ends are kept apart from segs, so that moving one corner does not change the
      // distances tested at the next.
      std::vector<AcGePoint3d> starts(m), ends(m);
      std::vector<bool> bridge(m, false);
      for (size_t i = 0; i < m; ++i) {
        starts[i] = segs[i].a;
        ends[i] = segs[i].b;
      }
      for (size_t i = 0; i < pairs; ++i) {
        OSeg& s = segs[i];
        OSeg& t = segs[(i + 1) % m];
        if (ends[i].isEqualTo(starts[(i + 1) % m])) continue;
        std::vector<AcGePoint3d> x = intersect(asCurve(s), asCurve(t), Extend::kExtendBoth);
        AcGePoint3d corner = t.corner;
        double best = std::numeric_limits<double>::max();
        AcGePoint3d pick;
        for (const auto& p : x)
          if (p.distanceTo(corner) < best) {
            best = p.distanceTo(corner);
            pick = p;
          }
        // The crossing nearest the original vertex is taken unless it lies too far off, as at a
        // sharp spike. For a square corner with d = 1 it is about 1.41 away and the limit is about
        // 3.41.
        if (!x.empty() && best <= 2.0 * std::fabs(d) + s.b.distanceTo(t.a) + eps) {
          ends[i] = pick;
          starts[(i + 1) % m] = pick;
        } else {
          bridge[i] = true;
        }
      }
      std::vector<AcGePoint3d> v;
      std::vector<double> bl;
      for (size_t i = 0; i < m; ++i) {
        const OSeg& s = segs[i];
        double bulge = 0.0;
        // The centre and sense of the arc are unchanged, but its ends may have moved, so the bulge
        // follows from the new end angles.
        if (s.arc)
          bulge = std::tan(sweepBetween(angleOf(s.c, starts[i]), angleOf(s.c, ends[i]), s.sweep) / 4.0);
        v.push_back(starts[i]);
        bl.push_back(bulge);
        // A bridged gap needs the segment's own end as an extra vertex, followed by a straight
        // link. Elsewhere that end coincides with the next start and is left out.
        if (bridge[i]) {
          v.push_back(ends[i]);
          bl.push_back(0.0);
        }
      }
      if (!closed_) {
        v.push_back(ends[m - 1]);
        bl.push_back(0.0);
      }
      out.push_back(polyline(v, bl, closed_, normal_));
      return true;
    }
  }
  return false;
}

// ---- extend ----

bool Curve::extendTo(bool atStart, const AcGePoint3d& to) {
  if (!valid_) return false;
  // The tolerance grows with the size of the coordinates: for a point 1e6 from the origin it is at
  // least 1e-3.
  const double eps = std::max(AcGeContext::gTol.equalPoint(), 1e-9 * std::max(1.0, to.asVector().length()));
  switch (type_) {
    case CurveType::kLineSeg: {
      Curve line = xline(p0_, p1_ - p0_, normal_);
      double t;
      if (t1_ == 0.0 || line.closestPoint(to, true, &t).distanceTo(to) > eps) return false;
      // The point must lie at or beyond the end being moved, so the call lengthens a segment and
      // does not trim it.
      if (atStart ? t > 0.0 : t < t1_) return false;
      (atStart ? p0_ : p1_) = to;
      finish();
      return true;
    }
    case CurveType::kRay: {
      double t;
      if (!atStart || closestPoint(to, true, &t).distanceTo(to) > eps || t > 0.0) return false;
      p0_ = to;
      return true;
    }
    case CurveType::kArc:
    case CurveType::kEllipse: {
      if (isClosed()) return false;
      double t;
      if (closestPoint(to, true, &t).distanceTo(to) > eps) return false;
      t = wrapFrom(t, t0_);
      if (t < t1_ - 1e-12 && t > t0_ + 1e-12) return false;  // inside: that would trim
      double s0 = t0_, s1 = t1_;
      if (atStart) {
        // An arc from 0 to 90 degrees taken to 300 becomes -60..90 when its start moves, and
        // 0..300 when its end does.
        s0 = t;
        if (s0 > s1) s0 -= AcGe::kTwoPi;
      } else {
        s1 = t;
        if (s1 < s0) s1 += AcGe::kTwoPi;
      }
      if (s1 - s0 > AcGe::kTwoPi) return false;
      if (type_ == CurveType::kArc) {
        *this = arc(p0_, normal_, radius_, s0, s1);
      } else {
        *this = ellipse(p0_, normal_, major_, ratio_, s0, s1);
      }
      return true;
    }
    case CurveType::kPolyline: {
      int n = numSegments();
      if (closed_ || n == 0) return false;
      int i = atStart ? 0 : n - 1;
      Seg s = polySeg(i);
      if (!s.arc) {
        Curve l = lineSeg(s.a, s.b, normal_);
        // The temporary segment does all the checks for a straight end, and the vertex is written
        // only once it has accepted the point.
        if (!l.extendTo(atStart, to)) return false;
        verts_[atStart ? 0 : n] = to;
        return true;
      }
      AcGeVector3d v = to - s.c;
      if (std::fabs(v.orthoProject(normal_).length() - s.r) > eps || std::fabs(v.dotProduct(normal_)) > eps)
        return false;
      double ang = std::atan2(v.dotProduct(s.y), v.dotProduct(s.x));
      double a0 = s.ang0, a1 = s.ang0 + s.sweep;
      // The far end of the arc stays fixed and the sense is kept. A smaller sweep would be a trim
      // and is refused; a 90 degree arc extended to 180 gets bulge 1.
      double sw = atStart ? sweepBetween(ang, a1, s.sweep) : sweepBetween(a0, ang, s.sweep);
      if (std::fabs(sw) < std::fabs(s.sweep)) return false;
      verts_[atStart ? 0 : n] = to;
      bulges_[i] = std::tan(sw / 4.0);
      return true;
    }
    default:
      return false;
  }
}

bool Curve::extendToParam(double t) {
  // A parameter already inside the domain is refused, since it would not extend anything.
  if (!valid_ || (t >= t0_ && t <= t1_)) return false;
  switch (type_) {
    case CurveType::kLineSeg: {
      AcGePoint3d p = pointAt(t);
      if (t1_ == 0.0) return false;
      // The parameter is linear along the segment: with t1_ = 4, t = 6 puts the end at 1.5 times
      // the old length. A negative t moves the start instead.
      p = p0_ + (p1_ - p0_) * (t / t1_);
      if (t < 0.0) {
        p0_ = p;
      } else {
        p1_ = p;
      }
      finish();
      return true;
    }
    case CurveType::kArc:
    case CurveType::kEllipse: {
      // Whichever side t falls on, min and max move just that end. The slack in the next test
      // admits an exact full turn despite rounding.
      double s0 = std::min(t, t0_), s1 = std::max(t, t1_);
      if (s1 - s0 > AcGe::kTwoPi + 1e-12) return false;
      *this = type_ == CurveType::kArc ? arc(p0_, normal_, radius_, s0, s1)
                                       : ellipse(p0_, normal_, major_, ratio_, s0, s1);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace tvxge
