// Element relations, segment and arc intersections, angle helpers.
#include "def_relations.h"

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;

}  // namespace

// Identity goes by kind and item address, so two separate items with equal geometry count as
// different elements.
bool Def_SameElement(DefElement a, DefElement b) {
  return a.kind == b.kind && a.item == b.item;
}

// Compares the point's distance from the centre with the radius. For r = 100 the allowed deviation
// is about 1e-5. A missing point, circle or centre gives false.
bool Def_PointOnCircle(const PointItem* point, const CircleItem* circle) {
  if (!point || !circle || !circle->centre) return false;
  double d = std::hypot(point->x - circle->centre->x, point->y - circle->centre->y);
  // The tolerance is shared state that stays set between calls, so it has to be assigned before
  // Geo2d_Sign; otherwise the value left by an earlier relation would decide.
  Geo2d_Tolerance = circle->r * 1e-7;
  return Geo2d_Sign(d - circle->r) == 0;
}

bool Def_StraightLine(const StraightItem* straight, Geo2d_Line* line) {
  if (!straight || !straight->p1 || !straight->p2) return false;
  int found = 0;
  Geo2d_Tolerance = 1e-7;
  // found is tested as well as the return value, so a caller may read *line after true and has to
  // ignore it after false.
  return Geo2d_LineFromPoints(straight->p1->x, straight->p1->y, straight->p2->x, straight->p2->y, &found, line) &&
         found;
}

bool Def_PointOnLine(double x, double y, const Geo2d_Line& line) {
  Geo2d_Tolerance = 1e-7;
  return Geo2d_Sign(line.a * x + line.b * y + line.c) == 0;
}

// The kind decides which type the untyped item is cast to, so kind and item have to belong
// together. Kinds other than S and C give false.
bool Def_PointOnElement(const PointItem* point, DefElement element) {
  if (!point) return false;
  if (element.kind == L'S') {
    Geo2d_Line line;
    return Def_StraightLine(static_cast<const StraightItem*>(element.item), &line) &&
           Def_PointOnLine(point->x, point->y, line);
  }
  if (element.kind == L'C') return Def_PointOnCircle(point, static_cast<const CircleItem*>(element.item));
  return false;
}

// Takes the distance from the centre to the infinite line, so the touching point may lie beyond
// the straight's end points.
bool Def_StraightTangentToCircle(const StraightItem* straight, const CircleItem* circle) {
  Geo2d_Line line;
  if (!circle || !circle->centre || !Def_StraightLine(straight, &line)) return false;
  // Dividing by the length of (a, b) gives a true distance whatever the scale of the coefficients:
  // for 3x + 4y - 10 = 0 and a centre at the origin it is 10 / 5 = 2.
  double d = std::fabs(line.a * circle->centre->x + line.b * circle->centre->y + line.c) /
             std::hypot(line.a, line.b);
  // This has to follow Def_StraightLine, which leaves the shared tolerance at 1e-7.
  Geo2d_Tolerance = circle->r * 1e-7;
  return Geo2d_Sign(d - circle->r) == 0;
}

bool Def_ElementTangentToCircle(DefElement element, const CircleItem* circle) {
  if (element.kind == L'S')
    return Def_StraightTangentToCircle(static_cast<const StraightItem*>(element.item), circle);
  if (element.kind != L'C' || !circle || !circle->centre) return false;
  auto* other = static_cast<const CircleItem*>(element.item);
  if (!other || !other->centre) return false;
  double d = std::hypot(other->centre->x - circle->centre->x, other->centre->y - circle->centre->y);
  double r1 = other->r, r2 = circle->r;
  Geo2d_Tolerance = (r1 + r2) * 1e-7;
  // The sum of the radii is contact from outside, the differences contact from inside. With radii
  // 5 and 2 the centres are 7 or 3 apart; both orders of subtraction are tried because either
  // circle may be the larger.
  return Geo2d_Sign(d - (r1 + r2)) == 0 || Geo2d_Sign(d - (r2 - r1)) == 0 || Geo2d_Sign(d - (r1 - r2)) == 0;
}

// Both angles are cleared first, so an item without centre or end points gives 0 and 0. That looks
// like a real arc result, so the item functions below test start and end themselves.
void Def_ArcAngles(const CircleItem* arc, double* start, double* end) {
  *start = *end = 0;
  if (!arc || !arc->centre || !arc->start || !arc->end) return;
  *start = std::atan2(arc->start->y - arc->centre->y, arc->start->x - arc->centre->x);
  *end = std::atan2(arc->end->y - arc->centre->y, arc->end->x - arc->centre->x);
}

// The corners may come in any order. The margin matters for horizontal and vertical segments,
// whose box has no width in one direction. The test suits points already known to lie on the
// segment's line.
bool Def_WithinBox(double x, double y, double x1, double y1, double x2, double y2) {
  const double tol = 1e-7;
  return x >= std::fmin(x1, x2) - tol && x <= std::fmax(x1, x2) + tol && y >= std::fmin(y1, y2) - tol &&
         y <= std::fmax(y1, y2) + tol;
}

// Looks at the direction from the centre and not at the distance, so the point has to be on the
// circle already. With start 3.0 and end -3.0 after folding, the angle 3.1 is inside, while 0 lies
// in the gap between end and start and is outside.
bool Def_WithinArc(double x, double y, double cx, double cy, double start, double end) {
  double a = std::atan2(y - cy, x - cx);
  Geo2d_FoldFullTurn(&start);
  Geo2d_FoldFullTurn(&end);
  const double tol = 1e-7;
  if (start <= end) return a >= start - tol && a <= end + tol;
  // The range crosses pi.
  return !(a > end + tol && a < start - tol);
}

// Intersects the two infinite lines, then keeps the crossing if it falls in the boxes of both
// segments. A result of 1 with *count 0 means the calculation worked but the segments do not meet.
int Def_IntersectSegments(const double a1[2], const double a2[2], const double b1[2], const double b2[2],
                          int* count, Geo2d_Point points[1]) {
  *count = 0;
  Geo2d_Line la, lb;
  int found = 0;
  Geo2d_Tolerance = 1e-7;
  if (!Geo2d_LineFromPoints(a1[0], a1[1], a2[0], a2[1], &found, &la) || !found) return 0;
  if (!Geo2d_LineFromPoints(b1[0], b1[1], b2[0], b2[1], &found, &lb) || !found) return 0;
  Geo2d_Point p;
  if (!Geo2d_IntersectLines(la, lb, &found, &p)) return 0;
  if (found && Def_WithinBox(p.x, p.y, a1[0], a1[1], a2[0], a2[1]) &&
      Def_WithinBox(p.x, p.y, b1[0], b1[1], b2[0], b2[1]))
    points[(*count)++] = p;
  return 1;
}

// The infinite line can hit the circle twice; the box test drops hits beyond the segment's ends,
// so 0, 1 or 2 points remain and the caller's array needs room for two.
int Def_IntersectSegmentCircle(const double a1[2], const double a2[2], double cx, double cy, double r,
                               int* count, Geo2d_Point points[2]) {
  *count = 0;
  Geo2d_Line line;
  int found = 0;
  Geo2d_Tolerance = 1e-7;
  if (!Geo2d_LineFromPoints(a1[0], a1[1], a2[0], a2[1], &found, &line) || !found) return 0;
  Geo2d_Point hits[2];
  int n = 0;
  if (!Geo2d_IntersectLineCircle(line, cx, cy, r, &n, hits)) return 0;
  for (int i = 0; i < n; ++i)
    if (Def_WithinBox(hits[i].x, hits[i].y, a1[0], a1[1], a2[0], a2[1])) points[(*count)++] = hits[i];
  return 1;
}

int Def_IntersectSegmentArc(const double a1[2], const double a2[2], double cx, double cy, double r,
                            double start, double end, int* count, Geo2d_Point points[2]) {
  Geo2d_Point hits[2];
  int n = 0;
  *count = 0;
  // The hits are already limited to the segment here, so the sweep test is the one filter left.
  if (!Def_IntersectSegmentCircle(a1, a2, cx, cy, r, &n, hits)) return 0;
  for (int i = 0; i < n; ++i)
    if (Def_WithinArc(hits[i].x, hits[i].y, cx, cy, start, end)) points[(*count)++] = hits[i];
  return 1;
}

int Def_IntersectArcs(double cx1, double cy1, double r1, double s1, double e1, double cx2, double cy2, double r2,
                      double s2, double e2, int* count, Geo2d_Point points[2]) {
  *count = 0;
  Geo2d_Point hits[2];
  int n = 0;
  if (!Geo2d_IntersectCircles(cx1, cy1, r1, cx2, cy2, r2, &n, hits)) return 0;
  // A crossing of the full circles counts when it lies in the sweep of both arcs.
  for (int i = 0; i < n; ++i)
    if (Def_WithinArc(hits[i].x, hits[i].y, cx1, cy1, s1, e1) && Def_WithinArc(hits[i].x, hits[i].y, cx2, cy2, s2, e2))
      points[(*count)++] = hits[i];
  return 1;
}

int Def_IntersectArcCircle(double cx1, double cy1, double r1, double s1, double e1, double cx2, double cy2,
                           double r2, int* count, Geo2d_Point points[2]) {
  *count = 0;
  Geo2d_Point hits[2];
  int n = 0;
  if (!Geo2d_IntersectCircles(cx1, cy1, r1, cx2, cy2, r2, &n, hits)) return 0;
  for (int i = 0; i < n; ++i)
    if (Def_WithinArc(hits[i].x, hits[i].y, cx1, cy1, s1, e1)) points[(*count)++] = hits[i];
  return 1;
}

int Def_IntersectStraightCircleItems(const StraightItem* s, const CircleItem* c, int* count, Geo2d_Point points[2]) {
  *count = 0;
  if (!s || !s->p1 || !s->p2 || !c || !c->centre) return 0;
  double a1[2] = {s->p1->x, s->p1->y}, a2[2] = {s->p2->x, s->p2->y};
  // A circle item lacking either end point is taken as a full circle, so no sweep test is applied.
  if (!c->start || !c->end) return Def_IntersectSegmentCircle(a1, a2, c->centre->x, c->centre->y, c->r, count, points);
  double start, end;
  Def_ArcAngles(c, &start, &end);
  return Def_IntersectSegmentArc(a1, a2, c->centre->x, c->centre->y, c->r, start, end, count, points);
}

int Def_IntersectCircleItems(const CircleItem* a, const CircleItem* b, int* count, Geo2d_Point points[2]) {
  *count = 0;
  if (!a || !a->centre || !b || !b->centre) return 0;
  // Each item is classed as arc or full circle first, and the four combinations are then handled
  // in turn. Angles are computed for arcs alone; the zeros of a full circle are not used.
  bool arcA = a->start && a->end, arcB = b->start && b->end;
  double sa = 0, ea = 0, sb = 0, eb = 0;
  if (arcA) Def_ArcAngles(a, &sa, &ea);
  if (arcB) Def_ArcAngles(b, &sb, &eb);
  if (arcA && arcB)
    return Def_IntersectArcs(a->centre->x, a->centre->y, a->r, sa, ea, b->centre->x, b->centre->y, b->r, sb, eb,
                             count, points);
  if (arcA)
    return Def_IntersectArcCircle(a->centre->x, a->centre->y, a->r, sa, ea, b->centre->x, b->centre->y, b->r, count,
                                  points);
  // The arguments are swapped because Def_IntersectArcCircle applies the sweep to its first
  // circle.
  if (arcB)
    return Def_IntersectArcCircle(b->centre->x, b->centre->y, b->r, sb, eb, a->centre->x, a->centre->y, a->r, count,
                                  points);
  Geo2d_Point hits[2];
  int n = 0;
  if (!Geo2d_IntersectCircles(a->centre->x, a->centre->y, a->r, b->centre->x, b->centre->y, b->r, &n, hits)) return 0;
  for (int i = 0; i < n; ++i) points[(*count)++] = hits[i];
  return 1;
}

// The result is in radians from -pi to pi and depends on the order of the points: swapping them
// turns it by half a turn.
double Def_Direction(double x1, double y1, double x2, double y2) {
  return std::atan2(y2 - y1, x2 - x1);
}

// Opposite directions give the same result, as a line has no sense of travel: 3pi/4 becomes -pi/4.
// fmod first removes whole half turns, so one added or subtracted pi is enough.
double Def_FoldDirection(double angle) {
  if (angle > -kPi / 2 && angle <= kPi / 2) return angle;
  angle = std::fmod(angle, kPi);
  if (angle <= -kPi / 2) angle += kPi;
  if (angle > kPi / 2) angle -= kPi;
  return angle;
}

double Def_Degrees(double radians) {
  return radians * 180.0 / kPi;
}

double Def_Radians(double degrees) {
  return degrees * kPi / 180.0;
}

// Shifts to the origin (ox, oy), then turns by -angle. With the origin at 0,0 and an angle of
// pi/2, the point (0, 2) becomes lx = 2, ly = 0.
void Def_ToLocal(double ox, double oy, double angle, double x, double y, double* lx, double* ly) {
  double dx = x - ox, dy = y - oy;
  *lx = dx * std::cos(angle) + dy * std::sin(angle);
  *ly = dy * std::cos(angle) - dx * std::sin(angle);
}

// The inverse of Def_ToLocal for the same origin and angle: it turns by +angle first and shifts
// afterwards.
void Def_FromLocal(double ox, double oy, double angle, double lx, double ly, double* x, double* y) {
  *x = ox + lx * std::cos(angle) - ly * std::sin(angle);
  *y = oy + lx * std::sin(angle) + ly * std::cos(angle);
}
