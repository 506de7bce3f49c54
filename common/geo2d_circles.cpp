// Plane geometry: circles from a centre, a radius, three points or three lines.
#include <cmath>

#include "geo2d.h"
#include "geo2d_choice.h"

using geo2d_detail::CircleChoice;
using geo2d_detail::Marked;
using geo2d_detail::NearestCircleOf;
using geo2d_detail::NearestOf;

namespace {
// Builds circles from points, lines, other circles and radii. A base construction writes its
// solutions to an array and their number to count; it returns 0 for refused input or a failed
// step, and 1 with a count of 0 when no solution exists. Option forms run the base, then narrow
// its set by letters through Marked or CircleChoice; nearest forms hand it to NearestOf.
// Geo2d_Tolerance is shared state: a base that needs it sets it first, and the circle
// intersections it calls overwrite it, so the order of calls matters.
constexpr double kBaseTolerance = 1e-7;

// Called last by constructions that gather into a local array, so a failed step leaves the caller
// with the count of 0 set on entry.
void CopyOut(const Geo2d_Circle* all, int n, int* count, Geo2d_Circle* circles) {
  for (int i = 0; i < n; ++i) circles[i] = all[i];
  *count = n;
}
}  // namespace

int Geo2d_CircleCentreTouchingLine(Geo2d_Point p, Geo2d_Line line, int* count, Geo2d_Circle circles[1]) {
  *count = 0;
  double r = 0;
  if (!Geo2d_DistanceToLine(p.x, p.y, line, &r)) return 0;
  circles[0] = {p.x, p.y, r};
  *count = 1;
  return 1;
}

int Geo2d_CircleCentreThroughPoint(Geo2d_Point p1, Geo2d_Point p2, int* found, Geo2d_Circle* circle) {
  *found = 0;
  double r = 0;
  // Equal points would give a radius of 0, so they are refused rather than reported as a circle.
  if (Geo2d_SamePoint(p1, p2) || !Geo2d_Distance(p1.x, p1.y, p2.x, p2.y, &r)) return 0;
  *circle = {p1.x, p1.y, r};
  *found = 1;
  return 1;
}

// Solves for the point equally far from all three, then measures the radius to p1. For (0, 0), (2,
// 0), (0, 2): g = -8, h1 = 0, h2 = h3 = 4, so the centre is (1, 1) and the radius sqrt(2).
int Geo2d_CircleFrom3Points(Geo2d_Point p1, Geo2d_Point p2, Geo2d_Point p3, int* count,
                            Geo2d_Circle circles[1]) {
  Geo2d_Tolerance = kBaseTolerance;
  *count = 0;
  double x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y, x3 = p3.x, y3 = p3.y;
  // Four times the triangle's area, signed by the order of the points. It is the divisor below, so
  // collinear or coinciding points must leave first, as a success without a circle.
  double g = 2 * ((x3 - x1) * y2 + (x2 - x3) * y1 + (x1 - x2) * y3);
  if (Geo2d_Sign(g) == 0) return 1;
  double h1 = x1 * x1 + y1 * y1, h2 = x2 * x2 + y2 * y2, h3 = x3 * x3 + y3 * y3;
  double x = (-(y2 - y3) * h1 - (y3 - y1) * h2 - (y1 - y2) * h3) / g;
  double y = (h2 * (x3 - x1) + h1 * (x2 - x3) + h3 * (x1 - x2)) / g;
  double r = 0;
  if (!Geo2d_Distance(x, y, x1, y1, &r)) return 0;
  circles[0] = {x, y, r};
  *count = 1;
  return 1;
}

// ---- CPPR: through two points with a radius -----------------------------------------------------

int Geo2d_Circles2PointsRadius(Geo2d_Point p1, Geo2d_Point p2, double r, int* count,
                               Geo2d_Circle circles[2]) {
  Geo2d_Tolerance = r * kBaseTolerance;
  *count = 0;
  // A radius not greater than 0 would leave the tolerance not positive: refuse it like every other
  // construction refuses an invalid radius.
  if (!(r > 0)) return 0;
  // Infinitely many circles pass through a doubled point, so none is returned; this also keeps the
  // divisor under the root below from being 0.
  if (Geo2d_SamePoint(p1, p2)) return 1;
  double dx = p1.x - p2.x, dy = p1.y - p2.y;
  // Squared diameter minus squared distance of the points. Below 0 they are too far apart for r;
  // at 0 they end a diameter and the centre is their midpoint.
  double f = 4 * r * r - dx * dx - dy * dy;
  int s = Geo2d_Sign(f);
  if (s < 0) return 1;
  if (s == 0) {
    circles[(*count)++] = {(p1.x + p2.x) / 2, (p1.y + p2.y) / 2, r};
    return 1;
  }
  // The centres lie g / 2 times the perpendicular (dy, -dx) to either side of the midpoint. For
  // (0, 0), (6, 0) and r = 5: f = 64, g = 4/3, centres (3, 4) and (3, -4).
  double g = std::sqrt(f / (dx * dx + dy * dy));
  circles[(*count)++] = {(p1.x + p2.x + g * dy) / 2, (p1.y + p2.y - g * dx) / 2, r};
  circles[(*count)++] = {(p1.x + p2.x - g * dy) / 2, (p1.y + p2.y + g * dx) / 2, r};
  return Geo2d_RemoveDuplicateCircles(count, circles);
}

int Geo2d_Circle2PointsRadiusByOption(Geo2d_Point p1, Geo2d_Point p2, double r, wchar_t extreme, int* count,
                                      Geo2d_Circle circles[2]) {
  *count = 0;
  int n = 0;
  Geo2d_Circle all[2];
  if (!Geo2d_Circles2PointsRadius(p1, p2, r, &n, all)) return 0;
  // A single circle, as for points a diameter apart, is returned without reading the extreme
  // letter.
  return Marked(
      n, all,
      [&](int k, const Geo2d_Circle* cs, int* flags) {
        return Geo2d_PickExtremeCircle(k, cs, extreme, flags);
      },
      count, circles);
}

int Geo2d_Circle2PointsRadiusNearest(Geo2d_Point p1, Geo2d_Point p2, double r, Geo2d_Point q, int* found,
                                     Geo2d_Circle* circle) {
  int n = 0;
  Geo2d_Circle all[2];
  int ok = Geo2d_Circles2PointsRadius(p1, p2, r, &n, all);
  // Scored with Geo2d_NearestCentre, where the other nearest forms here use Geo2d_NearestCircle.
  // After a failed construction ok is 0 and NearestOf leaves before it reads the array.
  return NearestOf(ok, n, all, &q, 1, Geo2d_NearestCentre, found, circle);
}

// ---- CPC: centre given, tangent to a circle -----------------------------------------------------

int Geo2d_CirclesCentreTouchingCircle(Geo2d_Point p, Geo2d_Circle c, int* count, Geo2d_Circle circles[2]) {
  Geo2d_Tolerance = c.r * kBaseTolerance;
  *count = 0;
  if (!(c.r > 0)) return 0;
  double d = 0;
  if (!Geo2d_Distance(p.x, p.y, c.x, c.y, &d)) return 0;
  // A circle about p either encloses the given one, with radius d + c.r, or touches its near side,
  // with radius |d - c.r|. For d = 5 and c.r = 3 the radii are 8 and 2.
  circles[(*count)++] = {p.x, p.y, d + c.r};
  double e = std::fabs(d - c.r);
  // With p on the given circle e is near 0 and would be a circle without extent, so it is dropped.
  // With p at the centre both radii equal c.r, a pair for the duplicate step.
  if (e > Geo2d_Tolerance) circles[(*count)++] = {p.x, p.y, e};
  return Geo2d_RemoveDuplicateCircles(count, circles);
}

int Geo2d_CircleCentreTouchingCircleByOption(Geo2d_Point p, Geo2d_Circle c, wchar_t radius, int* count,
                                             Geo2d_Circle circles[2]) {
  *count = 0;
  int n = 0;
  Geo2d_Circle all[2];
  if (!Geo2d_CirclesCentreTouchingCircle(p, c, &n, all)) return 0;
  return Marked(
      n, all,
      [&](int k, const Geo2d_Circle* cs, int* flags) {
        return Geo2d_PickCircleByRadius(k, cs, radius, flags);
      },
      count, circles);
}

int Geo2d_CircleCentreTouchingCircleNearest(Geo2d_Point p, Geo2d_Circle c, Geo2d_Point q, int* found,
                                            Geo2d_Circle* circle) {
  int n = 0;
  Geo2d_Circle all[2];
  int ok = Geo2d_CirclesCentreTouchingCircle(p, c, &n, all);
  return NearestCircleOf(ok, n, all, &q, 1, found, circle);
}

// ---- CPCR: through a point, tangent to a circle, with a radius ----------------------------------

int Geo2d_CirclesPointCircleRadius(Geo2d_Point p, Geo2d_Circle c, double r, int* count,
                                   Geo2d_Circle circles[4]) {
  Geo2d_Tolerance = (c.r + r) * kBaseTolerance;
  *count = 0;
  if (!(c.r > 0) || Geo2d_Sign(r) <= 0) return 0;
  // The power of p: negative inside c, 0 on it, positive outside. A circle through an inside point
  // can touch c only from within, so a radius above c.r has no solution and the outer distance c.r
  // + r is not tried.
  double w = (p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y) - c.r * c.r;
  bool inside = Geo2d_Sign(w) < 0;
  if (inside && c.r < r) return 1;
  Geo2d_Circle all[4];
  int n = 0;
  // A centre is r from p and s from the centre of c, so it is where those two circles cross. A
  // failed call counts as no centres: for c.r = r, s is 0 and Geo2d_IntersectCircles refuses it.
  // Two calls of at most two points fit the four slots.
  auto add_centres = [&](double s) {
    int k = 0;
    Geo2d_Point pts[2];
    if (!Geo2d_IntersectCircles(p.x, p.y, r, c.x, c.y, s, &k, pts)) return;
    for (int i = 0; i < k; ++i) all[n++] = {pts[i].x, pts[i].y, r};
  };
  add_centres(std::fabs(c.r - r));
  if (!inside) {
    add_centres(c.r + r);
    Geo2d_RemoveDuplicateCircles(&n, all);
  }
  CopyOut(all, n, count, circles);
  return 1;
}

int Geo2d_CirclePointCircleRadiusByOption(Geo2d_Point p, Geo2d_Circle c, double r, wchar_t tangency,
                                          wchar_t extreme, int* count, Geo2d_Circle circles[4]) {
  *count = 0;
  int n = 0;
  Geo2d_Circle all[4];
  if (!Geo2d_CirclesPointCircleRadius(p, c, r, &n, all)) return 0;
  // A lone solution is returned before either letter is used; otherwise a tangency letter that
  // does not mark it would leave nothing.
  if (n == 1) {
    CopyOut(all, 1, count, circles);
    return 1;
  }
  CircleChoice choice(n, all);
  if (!choice.Tangency(tangency, c)) return 0;
  return choice.Pick(extreme, count, circles);
}

int Geo2d_CirclePointCircleRadiusNearest(Geo2d_Point p, Geo2d_Circle c, double r, Geo2d_Point q, int* found,
                                         Geo2d_Circle* circle) {
  int n = 0;
  Geo2d_Circle all[4];
  int ok = Geo2d_CirclesPointCircleRadius(p, c, r, &n, all);
  return NearestCircleOf(ok, n, all, &q, 1, found, circle);
}

// ---- CPSR: through a point, tangent to a line, with a radius ------------------------------------

int Geo2d_CirclesPointLineRadius(Geo2d_Point p, Geo2d_Line line, double r, int* count,
                                 Geo2d_Circle circles[2]) {
  Geo2d_Tolerance = r * kBaseTolerance;
  *count = 0;
  if (!Geo2d_IsValidLine(line.a, line.b) || Geo2d_Sign(r) <= 0) return 0;
  int found = 0;
  Geo2d_Line centre_line;
  // The centre lies r from the line on the side of p, and r from p itself. For the line y = 0, p =
  // (0, 1) and r = 1 the centre line is y = 1 and the centres are (1, 1) and (-1, 1).
  if (!Geo2d_ParallelAtDistanceTowards(line, r, p.x, p.y, &found, &centre_line) || !found) return 0;
  int n = 0;
  Geo2d_Point pts[2];
  // If p is more than 2r from the line, the centre line passes more than r away from p and there
  // is no crossing, which is not a failure of this call.
  if (!Geo2d_IntersectLineCircle(centre_line, p.x, p.y, r, &n, pts)) return 0;
  for (int i = 0; i < n; ++i) circles[i] = {pts[i].x, pts[i].y, r};
  *count = n;
  return Geo2d_RemoveDuplicateCircles(count, circles);
}

int Geo2d_CirclePointLineRadiusByOption(Geo2d_Point p, Geo2d_Line line, double r, wchar_t extreme, int* count,
                                        Geo2d_Circle circles[2]) {
  *count = 0;
  int n = 0;
  Geo2d_Circle all[2];
  if (!Geo2d_CirclesPointLineRadius(p, line, r, &n, all)) return 0;
  return Marked(
      n, all,
      [&](int k, const Geo2d_Circle* cs, int* flags) {
        return Geo2d_PickExtremeCircle(k, cs, extreme, flags);
      },
      count, circles);
}

int Geo2d_CirclePointLineRadiusNearest(Geo2d_Point p, Geo2d_Line line, double r, Geo2d_Point q, int* found,
                                       Geo2d_Circle* circle) {
  int n = 0;
  Geo2d_Circle all[2];
  int ok = Geo2d_CirclesPointLineRadius(p, line, r, &n, all);
  return NearestCircleOf(ok, n, all, &q, 1, found, circle);
}

// ---- CSSR: tangent to two lines, with a radius; the fillet ---------------------------------------

int Geo2d_Circles2LinesRadius(Geo2d_Line line1, Geo2d_Line line2, double r, int* count,
                              Geo2d_Circle circles[4]) {
  Geo2d_Tolerance = r * kBaseTolerance;
  *count = 0;
  if (!Geo2d_IsValidLine(line1.a, line1.b) || !Geo2d_IsValidLine(line2.a, line2.b) || Geo2d_Sign(r) <= 0)
    return 0;
  int n1 = 0, n2 = 0;
  Geo2d_Line par1[2], par2[2];
  // Each line has a parallel at r on either side, and each pair of parallels meets in one centre.
  // For the two axes and r = 1 the centres are (1, 1), (1, -1), (-1, 1) and (-1, -1).
  if (!Geo2d_ParallelsAtDistance(line1, r, &n1, par1) || !Geo2d_ParallelsAtDistance(line2, r, &n2, par2))
    return 0;
  Geo2d_Circle all[4];
  int n = 0;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) {
      int found = 0;
      Geo2d_Point x;
      // Parallel input lines have no such crossing, so they fail with 0 here instead of giving an
      // empty success.
      if (!Geo2d_IntersectLines(par1[i], par2[j], &found, &x) || !found) return 0;
      all[n++] = {x.x, x.y, r};
    }
  Geo2d_RemoveDuplicateCircles(&n, all);
  CopyOut(all, n, count, circles);
  return 1;
}

int Geo2d_Circle2LinesRadiusByOption(Geo2d_Line line1, Geo2d_Line line2, double r, wchar_t side1,
                                     wchar_t side2, int* count, Geo2d_Circle circles[4]) {
  *count = 0;
  int n = 0;
  Geo2d_Circle all[4];
  if (!Geo2d_Circles2LinesRadius(line1, line2, r, &n, all)) return 0;
  // There is no shortcut for a single solution: a circle is returned only if it is marked for both
  // lines.
  CircleChoice choice(n, all);
  if (!choice.Side(side1, line1) || !choice.Side(side2, line2)) return 0;
  return choice.All(count, circles);
}

// Picks the corner to round: the centre must lie on the side of line2 where p1 is and on the side
// of line1 where p2 is. With line1 y = 0, line2 x = 0, r = 1, p1 = (5, 0) and p2 = (0, 5), only
// the centre (1, 1) is kept.
int Geo2d_FilletCircles2Lines(Geo2d_Line line1, Geo2d_Line line2, double r, Geo2d_Point p1, Geo2d_Point p2,
                              int* count, Geo2d_Circle circles[4]) {
  *count = 0;
  int n = 0;
  Geo2d_Circle all[4];
  if (!Geo2d_Circles2LinesRadius(line1, line2, r, &n, all)) return 0;
  auto value = [](Geo2d_Line l, double x, double y) { return l.a * x + l.b * y + l.c; };
  // The test is crosswise because a pick lying on its own line says nothing about the side of that
  // line. A pick that is also on the other line has sign 0 and matches only centres whose sign
  // there is 0.
  int side2_of_pick1 = Geo2d_Sign(value(line2, p1.x, p1.y));
  int side1_of_pick2 = Geo2d_Sign(value(line1, p2.x, p2.y));
  for (int i = 0; i < n; ++i)
    if (Geo2d_Sign(value(line2, all[i].x, all[i].y)) == side2_of_pick1 &&
        Geo2d_Sign(value(line1, all[i].x, all[i].y)) == side1_of_pick2)
      circles[(*count)++] = all[i];
  return 1;
}

// ---- CSCR: tangent to a line and a circle, with a radius ----------------------------------------

int Geo2d_CirclesLineCircleRadius(Geo2d_Line line, Geo2d_Circle c, double r, int* count,
                                  Geo2d_Circle circles[8]) {
  Geo2d_Tolerance = (c.r + r) * kBaseTolerance;
  *count = 0;
  if (!Geo2d_IsValidLine(line.a, line.b) || !(c.r > 0) || Geo2d_Sign(r) <= 0) return 0;
  int np = 0;
  Geo2d_Line par[2];
  // Both parallels are required, since the lambda below reads par[0] and par[1] without looking at
  // np.
  if (!Geo2d_ParallelsAtDistance(line, r, &np, par) || np != 2) return 0;
  Geo2d_Circle all[8];
  int n = 0;
  // Crosses both parallels with the circle of radius s about the centre of c. Two values of s, two
  // parallels and two points make at most eight, the size of all. A line through the centre of c
  // with c.r = 5 and r = 1 reaches that, with s = 6 and 4.
  auto add_centres = [&](double s) {
    for (int i = 0; i < 2; ++i) {
      int k = 0;
      Geo2d_Point pts[2];
      if (!Geo2d_IntersectLineCircle(par[i], c.x, c.y, s, &k, pts)) continue;
      for (int j = 0; j < k; ++j) all[n++] = {pts[j].x, pts[j].y, r};
    }
  };
  add_centres(c.r + r);
  // With equal radii the inner centre distance is 0, which would make the result c itself, so it
  // is left out.
  if (Geo2d_Sign(c.r - r) != 0) add_centres(std::fabs(c.r - r));
  Geo2d_RemoveDuplicateCircles(&n, all);
  CopyOut(all, n, count, circles);
  return 1;
}

int Geo2d_CircleLineCircleRadiusByOption(Geo2d_Line line, Geo2d_Circle c, double r, wchar_t side,
                                         wchar_t tangency, wchar_t extreme, int* count,
                                         Geo2d_Circle circles[8]) {
  *count = 0;
  int n = 0;
  Geo2d_Circle all[8];
  if (!Geo2d_CirclesLineCircleRadius(line, c, r, &n, all)) return 0;
  CircleChoice choice(n, all);
  // A lone solution still has to carry both marks here, unlike in
  // Geo2d_CirclePointCircleRadiusByOption.
  if (!choice.Side(side, line) || !choice.Tangency(tangency, c)) return 0;
  return choice.Pick(extreme, count, circles);
}

int Geo2d_CircleLineCircleRadiusNearest(Geo2d_Line line, Geo2d_Circle c, double r, Geo2d_Point q1,
                                        Geo2d_Point q2, int* found, Geo2d_Circle* circle) {
  int n = 0;
  Geo2d_Circle all[8];
  Geo2d_Point refs[2] = {q1, q2};
  int ok = Geo2d_CirclesLineCircleRadius(line, c, r, &n, all);
  return NearestCircleOf(ok, n, all, refs, 2, found, circle);
}

// ---- CCCR: tangent to two circles, with a radius ------------------------------------------------

int Geo2d_Circles2CirclesRadius(Geo2d_Circle c1, Geo2d_Circle c2, double r, int* count,
                                Geo2d_Circle circles[8]) {
  Geo2d_Tolerance = (c1.r + c2.r + r) * kBaseTolerance;
  *count = 0;
  if (!(c1.r > 0) || !(c2.r > 0) || Geo2d_Sign(r) <= 0) return 0;
  // Index 0 holds the centre distance for outer tangency, index 1 for inner. Two circles of radius
  // 3 with centres 10 apart and r = 5 have distances 8 and 2: the pair 8, 8 gives two centres, 8,
  // 2 and 2, 8 one each, 2, 2 none.
  double s1[2] = {c1.r + r, std::fabs(c1.r - r)}, s2[2] = {c2.r + r, std::fabs(c2.r - r)};
  // The inner distance is last in its array, so a loop limit of 1 drops it when it counts as 0.
  int n1 = Geo2d_Sign(c1.r - r) != 0 ? 2 : 1, n2 = Geo2d_Sign(c2.r - r) != 0 ? 2 : 1;
  Geo2d_Circle all[8];
  int n = 0;
  for (int i = 0; i < n1; ++i)
    for (int j = 0; j < n2; ++j) {
      int k = 0;
      Geo2d_Point pts[2];
      if (!Geo2d_IntersectCircles(c1.x, c1.y, s1[i], c2.x, c2.y, s2[j], &k, pts)) continue;
      for (int m = 0; m < k; ++m) all[n++] = {pts[m].x, pts[m].y, r};
    }
  Geo2d_RemoveDuplicateCircles(&n, all);
  CopyOut(all, n, count, circles);
  return 1;
}

int Geo2d_Circle2CirclesRadiusByOption(Geo2d_Circle c1, Geo2d_Circle c2, double r, wchar_t tangency1,
                                       wchar_t tangency2, wchar_t extreme, int* count,
                                       Geo2d_Circle circles[8]) {
  *count = 0;
  int n = 0;
  Geo2d_Circle all[8];
  if (!Geo2d_Circles2CirclesRadius(c1, c2, r, &n, all)) return 0;
  CircleChoice choice(n, all);
  // Each letter is judged against its own circle, and Pick sees only circles that carry both
  // marks.
  if (!choice.Tangency(tangency1, c1) || !choice.Tangency(tangency2, c2)) return 0;
  return choice.Pick(extreme, count, circles);
}

int Geo2d_Circle2CirclesRadiusNearest(Geo2d_Circle c1, Geo2d_Circle c2, double r, Geo2d_Point q1,
                                      Geo2d_Point q2, int* found, Geo2d_Circle* circle) {
  int n = 0;
  Geo2d_Circle all[8];
  Geo2d_Point refs[2] = {q1, q2};
  int ok = Geo2d_Circles2CirclesRadius(c1, c2, r, &n, all);
  return NearestCircleOf(ok, n, all, refs, 2, found, circle);
}

// ---- CSSS: tangent to three lines ---------------------------------------------------------------

int Geo2d_Circles3Lines(Geo2d_Line line1, Geo2d_Line line2, Geo2d_Line line3, int* count,
                        Geo2d_Circle circles[4]) {
  Geo2d_Tolerance = kBaseTolerance;
  *count = 0;
  if (!Geo2d_IsValidLine(line1.a, line1.b) || !Geo2d_IsValidLine(line2.a, line2.b) ||
      !Geo2d_IsValidLine(line3.a, line3.b))
    return 0;
  int f12 = 0, f13 = 0;
  Geo2d_Point x12, x13;
  Geo2d_IntersectLines(line1, line2, &f12, &x12);
  Geo2d_IntersectLines(line1, line3, &f13, &x13);
  // Three lines through one point leave only a circle of radius 0, so none is returned. The flags
  // come first because the two points mean something only if the lines met.
  if (f12 && f13 && Geo2d_SamePoint(x12, x13)) return 1;
  int n12 = 0, n23 = 0;
  Geo2d_Line b12[2], b23[2];
  // A point on a bisector of line1 and line2 and on one of line2 and line3 is equally far from all
  // three, so the third pair is not needed. For x = 0, y = 0 and 4x + 3y = 12 the four radii are
  // 1, 2, 3 and 6.
  if (!Geo2d_Bisectors(line1, line2, &n12, b12) || !Geo2d_Bisectors(line2, line3, &n23, b23)) return 0;
  Geo2d_Circle all[4];
  int n = 0;
  for (int i = 0; i < n12; ++i)
    for (int j = 0; j < n23; ++j) {
      int found = 0;
      Geo2d_Point x;
      if (!Geo2d_IntersectLines(b12[i], b23[j], &found, &x)) return 0;
      // Parallel bisectors are normal, for instance when line1 and line3 are parallel, so the pair
      // is skipped rather than failed.
      if (!found) continue;
      double r = 0;
      if (!Geo2d_DistanceToLine(x.x, x.y, line1, &r)) return 0;
      all[n++] = {x.x, x.y, r};
    }
  Geo2d_RemoveDuplicateCircles(&n, all);
  CopyOut(all, n, count, circles);
  return 1;
}

int Geo2d_Circle3LinesByOption(Geo2d_Line line1, Geo2d_Line line2, Geo2d_Line line3, wchar_t side1,
                               wchar_t side2, wchar_t side3, int* count, Geo2d_Circle circles[4]) {
  *count = 0;
  int n = 0;
  Geo2d_Circle all[4];
  if (!Geo2d_Circles3Lines(line1, line2, line3, &n, all)) return 0;
  CircleChoice choice(n, all);
  // The side marks alone decide, with no extreme letter after them, so more than one circle can be
  // returned.
  if (!choice.Side(side1, line1) || !choice.Side(side2, line2) || !choice.Side(side3, line3)) return 0;
  return choice.All(count, circles);
}

int Geo2d_Circle3LinesNearest(Geo2d_Line line1, Geo2d_Line line2, Geo2d_Line line3, Geo2d_Point q1,
                              Geo2d_Point q2, Geo2d_Point q3, int* found, Geo2d_Circle* circle) {
  int n = 0;
  Geo2d_Circle all[4];
  Geo2d_Point refs[3] = {q1, q2, q3};
  int ok = Geo2d_Circles3Lines(line1, line2, line3, &n, all);
  return NearestCircleOf(ok, n, all, refs, 3, found, circle);
}
