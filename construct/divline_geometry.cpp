/*
 * Works in two stages: a division is first set up from two objects or two points as a start,
 * directions and a step, and Tvx_DivisionLines then places line i at i steps from the start.
 * Angles are computed in radians, stored in degrees and turned back when the lines are made. Both
 * stages need the same n, since the step already contains it.
 */
#include "divline_geometry.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = 180.0 / kPi;

Geo2d_Line LineOf(const ConStraight& s, bool* ok) {
  Geo2d_Line line{0, 0, 0, 0};
  int found = 0;
  *ok = Geo2d_LineFromPoints(s.start.x, s.start.y, s.end.x, s.end.y, &found, &line) && found;
  return line;
}

double Norm2Pi(double a) {
  // fmod keeps the sign, so a negative angle gets one turn added: -90 degrees becomes 270.
  a = std::fmod(a, 2 * kPi);
  if (a < 0) a += 2 * kPi;
  if (a <= 1e-8) a = 0;
  return a;
}

// Of the two directions of the object's line from x, the one towards the pick.
double TowardPick(const ConStraight& s, Geo2d_Point x) {
  double a = Norm2Pi(std::atan2(s.end.y - s.start.y, s.end.x - s.start.x));
  double b = Norm2Pi(a + kPi);
  double d = std::hypot(s.pick.x - x.x, s.pick.y - x.y);
  // Goes the pick's distance from x in each direction and measures how far that lands from the
  // pick. With x at (0,0), a line along the X axis and the pick at (-3,0), angle 0 misses by 6 and
  // pi by 0, so pi wins.
  auto miss = [&](double t) { return std::hypot(x.x + d * std::cos(t) - s.pick.x, x.y + d * std::sin(t) - s.pick.y); };
  return miss(a) <= miss(b) ? a : b;
}

// The point a line stands for in the parallel case: a line's middle, a construction line's base.
Geo2d_Point Reference(const ConStraight& s) {
  if (!s.isLine) return s.start;
  return {(s.start.x + s.end.x) / 2, (s.start.y + s.end.y) / 2};
}

}  // namespace

bool Tvx_DivisionOfObjects(const ConStraight& first, const ConStraight& second, double n, ConDivision* out) {
  bool ok1 = false, ok2 = false;
  Geo2d_Line l1 = LineOf(first, &ok1), l2 = LineOf(second, &ok2);
  if (!ok1 || !ok2 || !(n > 0)) return false;
  Geo2d_Tolerance = 1e-8;
  // Has to precede the parallel test, since coinciding lines are parallel too but have no gap to
  // divide.
  if (Geo2d_IsSameLine(l1, l2)) return false;
  if (Geo2d_IsParallel(l1, l2)) {
    out->kind = 0;
    out->p0 = Reference(first);
    out->p1 = Reference(second);
    out->a = std::atan2(first.end.y - first.start.y, first.end.x - first.start.x) * kDeg;
    out->b = std::atan2(out->p1.y - out->p0.y, out->p1.x - out->p0.x) * kDeg;
    // The step runs along the join of the reference points, which may be slanted; the parts are
    // equal all the same. From (0,0) to (3,4) with n = 5 it is 1.
    out->step = std::hypot(out->p1.x - out->p0.x, out->p1.y - out->p0.y) / n;
    return true;
  }
  Geo2d_Point x{0, 0};
  int found = 0;
  if (!Geo2d_IntersectLines(l1, l2, &found, &x) || !found) return false;
  double h = TowardPick(first, x), l = TowardPick(second, x);
  if (h > l) std::swap(h, l);
  if (l - h < 1e-8) return false;
  // Over the smaller angle between the two directions.
  while (l - h > kPi) {
    // Directions of 10 and 350 degrees differ by 340, so 10 becomes 370 and the two swap: 350 to
    // 370. With n = 4 the step is 5 and the lines lie at 355, 360 and 365.
    h += 2 * kPi;
    if (h > l) std::swap(h, l);
  }
  out->kind = 1;
  out->p0 = x;
  out->a = h * kDeg;
  out->b = l * kDeg;
  out->step = (l - h) / n * kDeg;
  return true;
}

// n is not tested here and must be above 0.
void Tvx_DivisionOfPoints(Geo2d_Point p0, Geo2d_Point p1, double n, ConDivision* out) {
  out->kind = 2;
  out->p0 = p0;
  out->p1 = p1;
  out->a = std::atan2(p1.y - p0.y, p1.x - p0.x) * kDeg;
  out->b = out->a + 90.0;
  out->step = std::hypot(p1.x - p0.x, p1.y - p0.y) / n;
}

std::vector<ConXline> Tvx_DivisionLines(const ConDivision& d, double n) {
  std::vector<ConXline> lines;
  // The fraction is cut off here but not in the step: n = 4.7 gives three lines, each a gap / 4.7
  // apart. Below 2 there are none.
  int parts = static_cast<int>(n);
  for (int i = 1; i < parts; ++i) {
    switch (d.kind) {
      case 0: {
        double b = d.b / kDeg;
        lines.push_back({{d.p0.x + i * d.step * std::cos(b), d.p0.y + i * d.step * std::sin(b)}, d.a / kDeg});
        break;
      }
      case 1:
        lines.push_back({d.p0, (d.a + i * d.step) / kDeg});
        break;
      case 2: {
        double a = d.a / kDeg;
        lines.push_back({{d.p0.x + i * d.step * std::cos(a), d.p0.y + i * d.step * std::sin(a)}, d.b / kDeg});
        break;
      }
      default:
        break;
    }
  }
  return lines;
}

double Tvx_DivisionPreviewCount(double n) {
  return n > 100 ? 100 : n;
}
