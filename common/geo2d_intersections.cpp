// Plane geometry: intersections of lines and circles, tangent lines of circles.
#include <cmath>
#include <numbers>

#include "geo2d.h"
#include "geo2d_choice.h"

using geo2d_detail::Marked;
using geo2d_detail::NearestOf;

namespace {
// Finds where lines and circles meet and which lines touch one or two circles. Two circles are
// reduced to their radical line and one of them, and a line with a circle to a quadratic, so both
// end in the same solver. Tangents from a point or at an angle are drawn through touching points;
// common tangents are solved from signed radii. The solver and the signed-radius routine append at
// count and leave Geo2d_Tolerance alone, so their callers set both first.
constexpr double kBaseTolerance = 1e-7;
}

// Yields (Bx + q * kx) / A and (Bx - q * kx) / A with q = sqrt(D), and y likewise, so D decides
// between none, one and two points. An A that counts as 0 is a success without points.
int Geo2d_QuadraticPoints(double A, double Bx, double D, double kx, double By, double ky, int* count,
                          Geo2d_Point* points) {
  if (Geo2d_Sign(A) == 0 || Geo2d_Sign(D) < 0) return 1;
  if (Geo2d_Sign(D) == 0 || (Geo2d_Sign(kx) == 0 && Geo2d_Sign(ky) == 0)) {
    points[(*count)++] = {Bx / A, By / A};
    return 1;
  }
  // Components that count as 0 become exactly 0, so both points on an axis-parallel line share the
  // same x or y.
  if (Geo2d_Sign(kx) == 0) kx = 0;
  if (Geo2d_Sign(ky) == 0) ky = 0;
  double q = std::sqrt(D);
  points[(*count)++] = {(Bx + q * kx) / A, (By + q * ky) / A};
  points[(*count)++] = {(Bx - q * kx) / A, (By - q * ky) / A};
  return 1;
}

int Geo2d_IntersectLineCircle(Geo2d_Line line, double cx, double cy, double r, int* count,
                              Geo2d_Point points[2]) {
  Geo2d_Tolerance = r * kBaseTolerance;
  *count = 0;
  if (!Geo2d_IsValidLine(line.a, line.b) || !(r > 0)) return 0;
  double a = line.a, b = line.b, c = line.c;
  // m / sqrt(s) is the signed distance of the centre from the line, so r * r * s - m * m is
  // negative when the line misses. For y = 3 (a = 0, b = 1, c = -3) and radius 5 about the origin:
  // s = 1, m = -3, D = 16, points (4, 3) and (-4, 3).
  double s = a * a + b * b, m = a * cx + b * cy + c;
  return Geo2d_QuadraticPoints(s, b * b * cx - c * a - a * b * cy, r * r * s - m * m, b,
                               a * a * cy - (a * b * cx + c * b), -a, count, points);
}

int Geo2d_IntersectLineCircleByOption(Geo2d_Line line, double cx, double cy, double r, wchar_t letter,
                                      int* count, Geo2d_Point points[2]) {
  *count = 0;
  int n = 0;
  Geo2d_Point all[2];
  if (!Geo2d_IntersectLineCircle(line, cx, cy, r, &n, all)) return 0;
  // The perpendicular through the centre, which has one crossing on either side. A touching point
  // would lie on it, but Marked returns a single point without asking.
  Geo2d_Line across{line.b, -line.a, line.a * cy - line.b * cx, 0};
  return Marked(
      n, all,
      [&](int k, const Geo2d_Point* pts, int* flags) {
        return Geo2d_MarkPointsBySide(k, pts, letter, across, flags);
      },
      count, points);
}

int Geo2d_IntersectLineCircleNearest(Geo2d_Line line, double cx, double cy, double r, Geo2d_Point q1,
                                     Geo2d_Point q2, int* found, Geo2d_Point* point) {
  int n = 0;
  Geo2d_Point all[2];
  Geo2d_Point refs[2] = {q1, q2};
  int ok = Geo2d_IntersectLineCircle(line, cx, cy, r, &n, all);
  return NearestOf(ok, n, all, refs, 2, Geo2d_NearestPoint, found, point);
}

int Geo2d_IntersectCircles(double x1, double y1, double r1, double x2, double y2, double r2, int* count,
                           Geo2d_Point points[2]) {
  Geo2d_Tolerance = (r1 + r2) * kBaseTolerance;
  *count = 0;
  if (!(r1 > 0) || !(r2 > 0)) return 0;
  // Subtracting the two circle equations leaves this line, which holds every common point. For
  // radius 5 about (0, 0) and (8, 0) it is -8x + 32 = 0, so x = 4 and the points are (4, 3) and
  // (4, -3).
  Geo2d_Line radical{x1 - x2, y1 - y2, (x2 * x2 - x1 * x1 - y1 * y1 + y2 * y2 + r1 * r1 - r2 * r2) / 2, 0};
  // A common centre makes a = b = 0, which is no line. That is a success without points, even for
  // two equal circles.
  if (!Geo2d_NormalizeLineUp(&radical)) return 1;
  // Both circles cut the line in the same points. The call sets Geo2d_Tolerance again, from the
  // larger radius alone, and the caller is left with that value.
  if (r1 > r2) return Geo2d_IntersectLineCircle(radical, x1, y1, r1, count, points);
  return Geo2d_IntersectLineCircle(radical, x2, y2, r2, count, points);
}

int Geo2d_IntersectCirclesByOption(Geo2d_Circle c1, Geo2d_Circle c2, wchar_t letter, int* count,
                                   Geo2d_Point points[2]) {
  *count = 0;
  int n = 0;
  Geo2d_Point all[2];
  if (!Geo2d_IntersectCircles(c1.x, c1.y, c1.r, c2.x, c2.y, c2.r, &n, all)) return 0;
  return Marked(
      n, all,
      [&](int k, const Geo2d_Point* pts, int* flags) {
        int found = 0;
        Geo2d_Line centres;
        // The two crossings mirror each other in the line of centres, so it separates them.
        if (!Geo2d_LineFromPoints(c1.x, c1.y, c2.x, c2.y, &found, &centres) || !found) return 0;
        return Geo2d_MarkPointsBySide(k, pts, letter, centres, flags);
      },
      count, points);
}

int Geo2d_IntersectCirclesNearest(Geo2d_Circle c1, Geo2d_Circle c2, Geo2d_Point q1, Geo2d_Point q2,
                                  int* found, Geo2d_Point* point) {
  int n = 0;
  Geo2d_Point all[2];
  Geo2d_Point refs[2] = {q1, q2};
  int ok = Geo2d_IntersectCircles(c1.x, c1.y, c1.r, c2.x, c2.y, c2.r, &n, all);
  return NearestOf(ok, n, all, refs, 2, Geo2d_NearestPoint, found, point);
}

int Geo2d_TangentsFromPoint(double px, double py, double cx, double cy, double r, int* count,
                            Geo2d_Line lines[2]) {
  Geo2d_Tolerance = r * kBaseTolerance;
  *count = 0;
  if (!(r > 0)) return 0;
  double d = 0;
  if (!Geo2d_Distance(px, py, cx, cy, &d)) return 0;
  // Inside the circle there is no tangent, which is a success; on it there is one, whose normal is
  // the radius; outside there are two.
  int side = Geo2d_Sign(d - r);
  if (side < 0) return 1;
  if (side == 0) {
    Geo2d_Line at{px - cx, py - cy, -(px - cx) * px - (py - cy) * py, 0};
    if (!Geo2d_NormalizeLineUp(&at)) return 0;
    lines[(*count)++] = at;
    return 1;
  }
  // Length from the point to a touching point, by the right angle there: d = 5 and r = 3 give 4. A
  // circle of radius t about the point therefore cuts the given one at the touching points.
  double t = std::sqrt(d * d - r * r);
  int n = 0;
  Geo2d_Point touch[2];
  if (!Geo2d_IntersectCircles(cx, cy, r, px, py, t, &n, touch)) return 0;
  for (int i = 0; i < n; ++i) {
    int found = 0;
    Geo2d_Line l;
    if (!Geo2d_LineFromPoints(px, py, touch[i].x, touch[i].y, &found, &l)) return 0;
    if (found) lines[(*count)++] = l;
  }
  return 1;
}

// Marks lines by the side of the reference line on which each touches the circle (cx, cy, r).
static int MarkLinesByFoot(int n, const Geo2d_Line* lines, double cx, double cy, double r, wchar_t letter,
                           Geo2d_Line reference, int* flags) {
  // Four is the most that a caller here passes, for common tangents; a larger n would overrun the
  // array.
  Geo2d_Point feet[4];
  for (int i = 0; i < n; ++i)
    if (!Geo2d_FootOfCentre(cx, cy, r, lines[i], &feet[i])) return 0;
  return Geo2d_MarkPointsBySide(n, feet, letter, reference, flags);
}

int Geo2d_TangentFromPointByOption(double px, double py, double cx, double cy, double r, wchar_t letter,
                                   int* count, Geo2d_Line lines[2]) {
  *count = 0;
  int n = 0;
  Geo2d_Line all[2];
  if (!Geo2d_TangentsFromPoint(px, py, cx, cy, r, &n, all)) return 0;
  return Marked(
      n, all,
      [&](int k, const Geo2d_Line* ls, int* flags) {
        int found = 0;
        Geo2d_Line reference;
        // The line from the point to the centre runs between the two touching points.
        if (!Geo2d_LineFromPoints(px, py, cx, cy, &found, &reference) || !found) return 0;
        return MarkLinesByFoot(k, ls, cx, cy, r, letter, reference, flags);
      },
      count, lines);
}

int Geo2d_TangentFromPointNearest(double px, double py, double cx, double cy, double r, Geo2d_Point q,
                                  int* found, Geo2d_Line* line) {
  int n = 0;
  Geo2d_Line all[2];
  int ok = Geo2d_TangentsFromPoint(px, py, cx, cy, r, &n, all);
  return NearestOf(ok, n, all, &q, 1, Geo2d_NearestLine, found, line);
}

int Geo2d_TangentsAtAngle(double cx, double cy, double r, double angle, int* count, Geo2d_Line lines[2]) {
  Geo2d_Tolerance = r * kBaseTolerance;
  *count = 0;
  if (!(r > 0)) return 0;
  Geo2d_FoldHalfTurn(&angle);
  int found = 0;
  Geo2d_Line normal;
  // The radius to a touching point is at right angles to the tangent, so this line through the
  // centre hits both. For angle 0 and radius 2 about the origin they are (0, 2) and (0, -2),
  // giving y = 2 and y = -2.
  if (!Geo2d_LineFromPointAngle(cx, cy, angle + std::numbers::pi / 2, &found, &normal) || !found) return 0;
  int n = 0;
  Geo2d_Point touch[2];
  if (!Geo2d_IntersectLineCircle(normal, cx, cy, r, &n, touch)) return 0;
  for (int i = 0; i < n; ++i) {
    Geo2d_Line l;
    if (Geo2d_LineFromPointAngle(touch[i].x, touch[i].y, angle, &found, &l) && found) lines[(*count)++] = l;
  }
  return 1;
}

int Geo2d_TangentAtAngleByOption(double cx, double cy, double r, double angle, wchar_t letter, int* count,
                                 Geo2d_Line lines[2]) {
  *count = 0;
  int n = 0;
  Geo2d_Line all[2];
  // A circle has two tangents in a given direction, so another number is a failure; the check also
  // keeps n within the two flags below.
  if (!Geo2d_TangentsAtAngle(cx, cy, r, angle, &n, all) || n != 2) return 0;
  int found = 0;
  Geo2d_Line reference;
  if (!Geo2d_LineFromPointAngle(cx, cy, angle, &found, &reference) || !found) return 0;
  int flags[2] = {};
  if (!MarkLinesByFoot(n, all, cx, cy, r, letter, reference, flags)) return 0;
  for (int i = 0; i < n; ++i)
    if (flags[i]) lines[(*count)++] = all[i];
  return 1;
}

int Geo2d_TangentAtAngleNearest(double cx, double cy, double r, double angle, Geo2d_Point q, int* found,
                                Geo2d_Line* line) {
  int n = 0;
  Geo2d_Line all[2];
  int ok = Geo2d_TangentsAtAngle(cx, cy, r, angle, &n, all);
  return NearestOf(ok, n, all, &q, 1, Geo2d_NearestLine, found, line);
}

// Works on a copy and appends it only once normalised, so a failure leaves count as it was.
static int AppendNormalized(Geo2d_Line l, int* count, Geo2d_Line* lines) {
  if (!Geo2d_NormalizeLineUp(&l)) return 0;
  lines[(*count)++] = l;
  return 1;
}

// Finds lines whose signed distances from the centres are in the relation of rho1 to rho2: equal
// signs keep both circles on one side, opposite signs put the line between them.
int Geo2d_TangentsForRadii(double x1, double y1, double rho1, double x2, double y2, double rho2, int* count,
                           Geo2d_Line* lines) {
  double delta = rho1 - rho2, dx = x1 - x2, dy = y1 - y2;
  // The y coefficient of both general solutions. It is 0 when |delta| = |dx|, where a tangent is
  // vertical, and that case is handled below.
  double g = (delta + dx) * (delta - dx);
  if (Geo2d_Sign(g) != 0) {
    // Squared length between the touching points; below 0 there is no such line. Unit circles 10
    // apart give 100, or 96 with one radius negated. A value that counts as 0 is cleared first, so
    // the root gets no tiny negative.
    double o = dx * dx + dy * dy - delta * delta;
    if (Geo2d_Sign(o) == 0) o = 0;
    if (Geo2d_Sign(o) < 0) return 1;
    double t = std::sqrt(o);
    double v = rho2 * x1 - x2 * rho1;
    double l = (y2 * x1 - x2 * y1) * dx + (rho2 * y1 - y2 * rho1) * delta;
    if (!AppendNormalized({delta * t + dx * dy, g, v * t + l, 0}, count, lines)) return 0;
    // Here the terms with t vanish and the second line would repeat the first.
    if (Geo2d_Sign(t) == 0 || (Geo2d_Sign(delta) == 0 && Geo2d_Sign(v) == 0)) return 1;
    return AppendNormalized({dx * dy - delta * t, g, l - v * t, 0}, count, lines);
  }
  if (Geo2d_Sign(delta) != 0) {
    Geo2d_Line first{
        (delta + dy) * (delta - dy) * delta, 2 * delta * dx * dy,
        -(x2 * rho1 - rho2 * x1) * delta * delta -
            ((2 * x1 * y2 - y2 * x2 - x2 * y1) * rho1 + (2 * x2 * y1 - y1 * x1 - y2 * x1) * rho2) * dy,
        0};
    if (!AppendNormalized(first, count, lines)) return 0;
    // The vertical tangent is x = -c. If delta = dx it is the shared edge x1 - rho1 = x2 - rho2,
    // otherwise x1 + rho1 = x2 + rho2. With x1 = rho1 = 3 and x2 = rho2 = 1 it is x = 0.
    double c = Geo2d_Sign(delta - dx) != 0 ? -rho1 - x1 : rho1 - x1;
    return AppendNormalized({1, 0, c, 0}, count, lines);
  }
  // The signed radii are equal and the centres share their x. If y agrees too, the circles
  // coincide and no tangent is listed; otherwise the tangents are x = x1 - rho1 and x = x1 + rho1.
  if (Geo2d_Sign(dy) == 0) return 1;
  if (!AppendNormalized({1, 0, rho1 - x1, 0}, count, lines)) return 0;
  return AppendNormalized({1, 0, -rho1 - x1, 0}, count, lines);
}

int Geo2d_CommonTangents(Geo2d_Circle c1, Geo2d_Circle c2, int* count, Geo2d_Line lines[4]) {
  Geo2d_Tolerance = (c1.r + c2.r) * kBaseTolerance;
  *count = 0;
  if (!(c1.r > 0) || !(c2.r > 0)) return 0;
  int n = 0;
  Geo2d_Line all[4];
  if (!Geo2d_TangentsForRadii(c1.x, c1.y, c1.r, c2.x, c2.y, c2.r, &n, all)) return 0;
  // Negating one radius yields the inner tangents, appended after the outer ones through the same
  // n. Two unit circles 10 apart give 2 + 2; circles that cross give just the outer pair.
  if (!Geo2d_TangentsForRadii(c1.x, c1.y, -c1.r, c2.x, c2.y, c2.r, &n, all)) return 0;
  for (int i = 0; i < n; ++i) lines[i] = all[i];
  *count = n;
  return 1;
}

int Geo2d_CommonTangentByOption(Geo2d_Circle c1, Geo2d_Circle c2, wchar_t letter1, wchar_t letter2,
                                int* count, Geo2d_Line lines[4]) {
  *count = 0;
  int n = 0;
  Geo2d_Line all[4];
  if (!Geo2d_CommonTangents(c1, c2, &n, all)) return 0;
  return Marked(
      n, all,
      [&](int k, const Geo2d_Line* ls, int* flags) {
        int found = 0;
        Geo2d_Line centres;
        if (!Geo2d_LineFromPoints(c1.x, c1.y, c2.x, c2.y, &found, &centres) || !found) return 0;
        int f1[4] = {}, f2[4] = {};
        if (!MarkLinesByFoot(k, ls, c1.x, c1.y, c1.r, letter1, centres, f1)) return 0;
        if (!MarkLinesByFoot(k, ls, c2.x, c2.y, c2.r, letter2, centres, f2)) return 0;
        // Outer tangents touch both circles on the same side of the line of centres, inner ones on
        // opposite sides, so both touching points have to match their letters.
        for (int i = 0; i < k; ++i) flags[i] = f1[i] && f2[i];
        return 1;
      },
      count, lines);
}

int Geo2d_CommonTangentNearest(Geo2d_Circle c1, Geo2d_Circle c2, Geo2d_Point q1, Geo2d_Point q2, int* found,
                               Geo2d_Line* line) {
  int n = 0;
  Geo2d_Line all[4];
  Geo2d_Point refs[2] = {q1, q2};
  int ok = Geo2d_CommonTangents(c1, c2, &n, all);
  return NearestOf(ok, n, all, refs, 2, Geo2d_NearestLine, found, line);
}

// The point where the radical line crosses the line of centres. For radius 5 about (0, 0) and
// radius 3 about (8, 0), x = 4 + 1 = 5, where the circles touch. Equal centres are refused because
// d2 would be a divisor of 0.
int Geo2d_RadicalPoint(double x1, double y1, double r1, double x2, double y2, double r2, Geo2d_Point* point) {
  if (!(r1 > 0) || !(r2 > 0) || Geo2d_SamePoint({x1, y1}, {x2, y2})) return 0;
  double dx = x1 - x2, dy = y1 - y2, d2 = dx * dx + dy * dy;
  *point = {(x1 + x2) / 2 - (r1 + r2) * dx * (r1 - r2) / (2 * d2),
            (y1 + y2) / 2 - (r1 + r2) * dy * (r1 - r2) / (2 * d2)};
  return 1;
}
