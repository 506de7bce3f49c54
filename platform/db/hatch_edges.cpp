// Edge loops of hatches (lines, circular and elliptic arcs, splines): the polyline the hatch
// measures and draws them with, and their transformation in the hatch's plane.
#include <algorithm>
#include <cmath>

#include "db/dbents.h"
#include "db/hatch_edges.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

// Clockwise arcs and elliptic arcs store their angles mirrored (360 - angle, start and end
// swapped); the arc as drawn runs from `from` by `sweep` (negative: clockwise), in radians.
void arcSpan(const AcDbHatch::Edge& e, double& from, double& sweep) {
  double s = e.startAngle, t = e.endAngle;
  double span = std::fmod(t - s, 360.0);
  if (span <= 0) span += 360.0;
  if (std::fabs(t - s) >= 360.0 - 1e-9) span = 360.0;
  if (e.ccw) {
    from = s * kDeg;
    sweep = span * kDeg;
  } else {
    from = (360.0 - s) * kDeg;
    sweep = -span * kDeg;
  }
}

AcGePoint2d ellipsePoint(const AcDbHatch::Edge& e, double param) {
  AcGeVector2d major(e.p1.x, e.p1.y), minor(-e.p1.y * e.radius, e.p1.x * e.radius);
  return e.p0 + major * std::cos(param) + minor * std::sin(param);
}

// A point of a (rational) B-spline by de Boor's algorithm.
AcGePoint2d splinePoint(const AcDbHatch::Edge& e, double u) {
  int p = e.degree, n = static_cast<int>(e.controls.size());
  const std::vector<double>& k = e.knots;
  int span = p;
  while (span < n - 1 && u >= k[static_cast<size_t>(span + 1)]) ++span;
  std::vector<double> x(static_cast<size_t>(p + 1)), y(x), w(x);
  for (int j = 0; j <= p; ++j) {
    size_t i = static_cast<size_t>(span - p + j);
    double wt = e.rational && i < e.weights.size() ? e.weights[i] : 1.0;
    x[static_cast<size_t>(j)] = e.controls[i].x * wt;
    y[static_cast<size_t>(j)] = e.controls[i].y * wt;
    w[static_cast<size_t>(j)] = wt;
  }
  for (int r = 1; r <= p; ++r)
    for (int j = p; j >= r; --j) {
      size_t i = static_cast<size_t>(span - p + j);
      double d = k[i + static_cast<size_t>(p - r + 1)] - k[i];
      double a = d == 0 ? 0 : (u - k[i]) / d;
      size_t J = static_cast<size_t>(j);
      x[J] = (1 - a) * x[J - 1] + a * x[J];
      y[J] = (1 - a) * y[J - 1] + a * y[J];
      w[J] = (1 - a) * w[J - 1] + a * w[J];
    }
  size_t P = static_cast<size_t>(p);
  return w[P] == 0 ? AcGePoint2d(x[P], y[P]) : AcGePoint2d(x[P] / w[P], y[P] / w[P]);
}

bool splineUsable(const AcDbHatch::Edge& e) {
  return e.degree >= 1 && e.controls.size() > static_cast<size_t>(e.degree) &&
         e.knots.size() == e.controls.size() + static_cast<size_t>(e.degree) + 1;
}
}  // namespace

void tvxHatchEdgesToPolyline(const std::vector<AcDbHatch::Edge>& edges, std::vector<AcGePoint2d>& vertices,
                             std::vector<double>& bulges) {
  vertices.clear();
  bulges.clear();
  auto add = [&](const AcGePoint2d& p, double bulge) {
    vertices.push_back(p);
    bulges.push_back(bulge);
  };
  for (const auto& e : edges) {
    switch (e.type) {
      case AcDbHatch::kLine:
        add(e.p0, 0);
        break;
      case AcDbHatch::kCirArc: {
        double from, sweep;
        arcSpan(e, from, sweep);
        AcGeVector2d dir(std::cos(from), std::sin(from));
        if (std::fabs(sweep) >= 2 * kPi - 1e-9) {
          // A whole circle: two half arcs.
          double b = sweep > 0 ? 1.0 : -1.0;
          add(e.p0 + dir * e.radius, b);
          add(e.p0 - dir * e.radius, b);
        } else {
          add(e.p0 + dir * e.radius, std::tan(sweep / 4));
        }
        break;
      }
      case AcDbHatch::kEllArc: {
        double from, sweep;
        arcSpan(e, from, sweep);
        int steps = std::max(4, static_cast<int>(std::ceil(std::fabs(sweep) / (2 * kPi) * 32)));
        for (int i = 0; i < steps; ++i) add(ellipsePoint(e, from + sweep * i / steps), 0);
        break;
      }
      case AcDbHatch::kSpline: {
        if (!splineUsable(e)) {
          for (const auto& p : e.fits.empty() ? e.controls : e.fits) add(p, 0);
          break;
        }
        double u0 = e.knots[static_cast<size_t>(e.degree)], u1 = e.knots[e.controls.size()];
        int steps = static_cast<int>(std::min<size_t>(e.controls.size() * 8, 4096));
        for (int i = 0; i < steps; ++i) add(splinePoint(e, u0 + (u1 - u0) * i / steps), 0);
        break;
      }
      default:
        break;
    }
  }
}

bool tvxHatchEdgesTransform(std::vector<AcDbHatch::Edge>& edges, const TvxPlaneTransform& t) {
  // Only a turn, a uniform scale and a move keep circles circles and angles measurable.
  double a = t.xx, b = t.xy, c = t.yx, d = t.yy;
  double sx = std::hypot(a, c), sy = std::hypot(b, d);
  bool similar = std::fabs(sx - sy) <= 1e-9 * std::max(1.0, sx) && std::fabs(a * b + c * d) <= 1e-9 * sx * sx &&
                 a * d - b * c > 0;
  if (!similar || sx == 0) return false;
  double turn = std::atan2(c, a) / kDeg;
  auto point = [&](AcGePoint2d& p) { p.set(a * p.x + b * p.y + t.dx, c * p.x + d * p.y + t.dy); };
  auto vector = [&](AcGePoint2d& v) { v.set(a * v.x + b * v.y, c * v.x + d * v.y); };
  for (auto& e : edges) {
    switch (e.type) {
      case AcDbHatch::kLine:
        point(e.p0);
        point(e.p1);
        break;
      case AcDbHatch::kCirArc:
      {
        point(e.p0);
        e.radius *= sx;
        // Stored mirrored when clockwise: a turn goes the other way there.
        double span = std::fmod(e.endAngle - e.startAngle, 360.0);
        if (span <= 0) span += 360.0;
        e.startAngle = std::fmod(e.startAngle + (e.ccw ? turn : -turn), 360.0);
        if (e.startAngle < 0) e.startAngle += 360.0;
        e.endAngle = e.startAngle + span;
        break;
      }
      case AcDbHatch::kEllArc:
        // Angles are parameters from the major axis: they turn with it.
        point(e.p0);
        vector(e.p1);
        break;
      case AcDbHatch::kSpline:
        for (auto& p : e.controls) point(p);
        for (auto& p : e.fits) point(p);
        vector(e.startTangent);
        vector(e.endTangent);
        break;
      default:
        break;
    }
  }
  return true;
}
