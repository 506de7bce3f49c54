#include "odrw_search.h"

#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTol = 1e-8;

bool Inside(const AcGePoint3d& p, const AcGePoint3d& lo, const AcGePoint3d& hi) {
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
}

double Norm(double a) {
  a = std::fmod(a, 2 * kPi);
  return a < 0 ? a + 2 * kPi : a;
}

// The element's points by signed distance s from the point under the cursor: along a straight
// element, or round a circle (s = radius × angle).
struct Track {
  bool curved = false;
  AcGePoint3d origin, center;
  AcGeVector3d dir;
  double angle = 0, radius = 0;
  double limit[2] = {0, 0};  // how far each way (+, -) the search may go
  AcGePoint3d At(double s) const {
    if (!curved) return origin + dir * s;
    double a = angle + s / radius;
    return center + AcGeVector3d(std::cos(a), std::sin(a), 0) * radius;
  }
  // The signed distance of a point of the element.
  double Param(const AcGePoint3d& p) const {
    if (!curved) return (p - origin).dotProduct(dir);
    double d = std::atan2(p.y - center.y, p.x - center.x) - angle;
    while (d > kPi) d -= 2 * kPi;
    while (d <= -kPi) d += 2 * kPi;
    return d * radius;
  }
};

// Steps are searched in the order +1, -1, +2, -2, ...; the first step holding an intersection wins
// and, within it, the intersection nearest to the step's end. A batch of steps is taken with one
// crossing selection over the box of its stretch of the element.
bool SearchBatch(const AcDbEntity* element, AcDbObjectId elementId, const Track& t, double step, int k0, int k1,
                 const AcGePoint3d& current, AcGePoint3d* best) {
  double lo = -std::min(k1 * step, t.limit[1]), hi = std::min(k1 * step, t.limit[0]);
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  int samples = t.curved ? 64 : 1;
  for (int i = 0; i <= samples; ++i) {
    AcGePoint3d p = t.At(lo + (hi - lo) * i / samples);
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
  }
  // A zero-height box along an axis would hold nothing: a hair's breadth around it.
  const double pad = t.curved ? step : 1e-6;
  ads_point c1 = {minX - pad, minY - pad, 0}, c2 = {maxX + pad, maxY + pad, 0};
  ads_name ss{};
  if (acedSSGet(L"C", c1, c2, nullptr, ss) != RTNORM) return false;
  int bestKey = -1;
  double bestDistance = 0;
  Adesk::Int32 n = 0;
  acedSSLength(ss, &n);
  for (Adesk::Int32 i = 0; i < n; ++i) {
    ads_name en;
    AcDbObjectId id;
    if (acedSSName(ss, i, en) != RTNORM || acdbGetObjectId(id, en) != Acad::eOk || id == elementId) continue;
    AcDbEntity* other = nullptr;
    if (acdbOpenObject(other, id, AcDb::kForRead) != Acad::eOk) continue;
    AcGePoint3dArray points;
    if (auto* point = AcDbPoint::cast(other))
      points.append(point->position());
    else
      element->intersectWith(other, AcDb::kOnBothOperands, points);
    other->close();
    for (int k = 0; k < points.length(); ++k) {
      AcGePoint3d p(points[k].x, points[k].y, 0);
      if (p.distanceTo(AcGePoint3d(current.x, current.y, 0)) <= kTol) continue;
      double s = t.Param(p);
      int side = s >= 0 ? 0 : 1;
      if (std::fabs(s) > t.limit[side] + kTol) continue;
      int stepIndex = std::max(1, static_cast<int>(std::ceil(std::fabs(s) / step - 1e-9)));
      if (stepIndex < k0 || stepIndex > k1) continue;
      int key = 2 * stepIndex + side;
      AcGePoint3d stepEnd = t.At((side == 0 ? 1 : -1) * std::min(stepIndex * step, t.limit[side]));
      double d = p.distanceTo(stepEnd);
      if (bestKey < 0 || key < bestKey || (key == bestKey && d < bestDistance)) {
        bestKey = key;
        bestDistance = d;
        *best = p;
      }
    }
  }
  acedSSFree(ss);
  return bestKey >= 0;
}

// How far the element runs from s = 0 each way before it leaves the view window (at most limit).
double InWindow(const Track& t, int side, double limit, double step, const AcGePoint3d& lo, const AcGePoint3d& hi) {
  double sign = side == 0 ? 1.0 : -1.0;
  double s = 0;
  while (s < limit) {
    double next = std::min(limit, s + step * 64);
    if (!Inside(t.At(sign * next), lo, hi)) {
      // Refine to the step where it leaves.
      while (s < next && Inside(t.At(sign * (s + step)), lo, hi)) s += step;
      return std::min(limit, s + step);
    }
    s = next;
  }
  return limit;
}

}  // namespace

bool Tvx_OdrwReadElement(AcDbObjectId id, OdrwElement* out) {
  AcDbEntity* e = nullptr;
  if (id.isNull() || acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) return false;
  out->id = id;
  out->kind = 0;
  if (auto* line = AcDbLine::cast(e)) {
    out->kind = 1;
    out->start = line->startPoint();
    out->end = line->endPoint();
  } else if (auto* arc = AcDbArc::cast(e)) {
    out->kind = 4;
    out->center = arc->center();
    out->radius = arc->radius();
    out->startAngle = arc->startAngle();
    out->endAngle = arc->endAngle();
  } else if (auto* circle = AcDbCircle::cast(e)) {
    out->kind = 2;
    out->center = circle->center();
    out->radius = circle->radius();
  } else if (auto* x = AcDbXline::cast(e)) {
    out->kind = 8;
    out->start = x->basePoint();
    out->dir = x->unitDir();
  } else if (auto* r = AcDbRay::cast(e)) {
    out->kind = 16;
    out->start = r->basePoint();
    out->dir = r->unitDir();
  }
  e->close();
  return out->kind != 0;
}

bool Tvx_OdrwSearch(const OdrwElement& el, const AcGePoint3d& cursor, const AcGePoint3d& current, double step,
                    const AcGePoint3d& windowMin, const AcGePoint3d& windowMax, OdrwSegment* out) {
  if (!(step > 0)) return false;
  Track t;
  t.curved = el.kind == 2 || el.kind == 4;
  double limit[2] = {0, 0};
  if (!t.curved) {
    AcGeVector3d dir = el.kind == 1 ? (el.end - el.start) : el.dir;
    double length = dir.length();
    if (length <= 1e-12) return false;
    t.dir = dir / length;
    double t0 = (cursor - el.start).dotProduct(t.dir);
    t.origin = el.start + t.dir * t0;
    // A line ends at its ends, a ray at its base, a construction line nowhere.
    limit[0] = el.kind == 1 ? std::max(0.0, length - t0) : 1e300;
    limit[1] = el.kind == 8 ? 1e300 : std::max(0.0, t0);
  } else {
    if (el.radius <= 1e-12) return false;
    t.center = el.center;
    t.radius = el.radius;
    t.angle = std::atan2(cursor.y - el.center.y, cursor.x - el.center.x);
    double span = kPi;
    if (el.kind == 4) span = std::min(kPi, std::max(Norm(el.endAngle - t.angle), Norm(t.angle - el.startAngle)));
    limit[0] = limit[1] = span * el.radius;
  }
  for (int side = 0; side < 2; ++side) t.limit[side] = InWindow(t, side, limit[side], step, windowMin, windowMax);
  AcDbEntity* element = nullptr;
  if (acdbOpenObject(element, el.id, AcDb::kForRead) != Acad::eOk) return false;
  AcGePoint3d candidate;
  bool found = false;
  int maxSteps = static_cast<int>(std::ceil(std::max(t.limit[0], t.limit[1]) / step));
  for (int k0 = 1, k1 = 2; !found && k0 <= maxSteps; k0 = k1 + 1, k1 *= 4)
    found = SearchBatch(element, el.id, t, step, k0, std::min(k1, maxSteps), current, &candidate);
  element->close();
  if (!found) return false;
  out->arc = false;
  out->start = current;
  out->end = candidate;
  if (t.curved && candidate.distanceTo(current) > kTol && std::fabs(current.distanceTo(el.center) - el.radius) <= kTol) {
    out->arc = true;
    out->center = el.center;
    out->radius = el.radius;
  }
  return true;
}

void Tvx_OdrwArcPoints(const OdrwSegment& s, const AcGePoint3d& cursor, AcGePoint3d points[3]) {
  // The three points fix the arc: of the two between the ends, the one through the cursor's angle.
  double c = std::atan2(cursor.y - s.center.y, cursor.x - s.center.x);
  points[0] = s.start;
  points[1] = s.center + AcGeVector3d(std::cos(c), std::sin(c), 0) * s.radius;
  points[2] = s.end;
}
