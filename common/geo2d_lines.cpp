// Plane geometry: representation, tolerance and lines.
#include <cmath>
#include <numbers>

#include "geo2d.h"

// Every Geo2d_Sign test reads this shared value, and the constructions rewrite it:
// Geo2d_ParallelsAtDistance and Geo2d_IntersectLines put it back to 1e-7, the tangency
// constructions scale it by the given radii or normals. The last value stays in force after a call
// returns, so a comparison depends on what ran before it.
double Geo2d_Tolerance = 1e-7;

namespace {
constexpr double kPi = std::numbers::pi;
constexpr double kBaseTolerance = 1e-7;
}  // namespace

// Both bounds are strict, so a value of exactly plus or minus the tolerance counts as zero, and so
// does NaN.
int Geo2d_Sign(double value) {
  if (value > Geo2d_Tolerance) return 1;
  if (value < -Geo2d_Tolerance) return -1;
  return 0;
}

int Geo2d_FoldHalfTurn(double* angle) {
  double t = *angle;
  if (t >= -kPi / 2 && t <= kPi / 2) return 1;
  // fmod keeps the sign of t and leaves |t| below pi, so a single correction by pi is enough:
  // 3pi/4 passes through unchanged and then becomes -pi/4.
  t = std::fmod(t, kPi);
  if (t > kPi / 2) t -= kPi;
  if (t < -kPi / 2) t += kPi;
  *angle = t;
  return 1;
}

int Geo2d_FoldFullTurn(double* angle) {
  double t = *angle;
  if (t >= -kPi && t <= kPi) return 1;
  // Here |t| drops below 2pi, so at most one full turn is taken off or added: 3pi/2 becomes -pi/2.
  t = std::fmod(t, 2 * kPi);
  if (t > kPi) t -= 2 * kPi;
  if (t < -kPi) t += 2 * kPi;
  *angle = t;
  return 1;
}

// atan2 covers the full turn, while a line has no sense of direction, so opposite directions are
// merged: y = 1, x = -1 gives 3pi/4 and then -pi/4.
double Geo2d_HalfTurnAngle(double y, double x) {
  double t = std::atan2(y, x);
  if (t > kPi / 2) t -= kPi;
  if (t < -kPi / 2) t += kPi;
  return t;
}

bool Geo2d_IsValidLine(double a, double b) {
  return !(a == 0.0 && b == 0.0);
}

bool Geo2d_IsValidCircle(double, double, double r) {
  return r > 0.0;
}

bool Geo2d_SamePoint(Geo2d_Point p, Geo2d_Point q) {
  return Geo2d_Sign(p.x - q.x) == 0 && Geo2d_Sign(p.y - q.y) == 0;
}

// Cross product of the two normals. They are not normalised here, so the tested value grows with
// both their lengths.
bool Geo2d_IsParallel(Geo2d_Line l1, Geo2d_Line l2) {
  return Geo2d_Sign(l2.b * l1.a - l1.b * l2.a) == 0;
}

// Lines coincide when their coefficient triples are proportional, which makes all three 2x2 minors
// vanish; {1, 1, 1} and {-2, -2, -2} are the same line.
bool Geo2d_IsSameLine(Geo2d_Line l1, Geo2d_Line l2) {
  return Geo2d_IsParallel(l1, l2) && Geo2d_Sign(l2.c * l1.a - l1.c * l2.a) == 0 &&
         Geo2d_Sign(l1.b * l2.c - l2.b * l1.c) == 0;
}

static int NormalizeLine(Geo2d_Line* line, bool rightward) {
  if (!Geo2d_IsValidLine(line->a, line->b)) return 0;
  // Flipping all three signs keeps the same points but makes a*x + b*y + c positive above the
  // line, or to its right when rightward is set. If the tested coefficient is zero, the caller's
  // orientation stays.
  if ((rightward ? line->a : line->b) < 0) {
    line->a = -line->a;
    line->b = -line->b;
    line->c = -line->c;
  }
  double n = std::sqrt(line->a * line->a + line->b * line->b);
  line->a /= n;
  line->b /= n;
  line->c /= n;
  // The line runs along (b, -a). {3, -4, 10} taken upward becomes {-0.6, 0.8, -2}, with direction
  // (0.8, 0.6) and an angle of about 0.6435.
  line->angle = Geo2d_HalfTurnAngle(-line->a, line->b);
  return 1;
}

int Geo2d_NormalizeLineUp(Geo2d_Line* line) {
  return NormalizeLine(line, false);
}

int Geo2d_NormalizeLineRight(Geo2d_Line* line) {
  return NormalizeLine(line, true);
}

int Geo2d_LineFromPointAngle(double x, double y, double angle, int* found, Geo2d_Line* line) {
  *found = 0;
  if (!std::isfinite(angle)) return 0;
  // Folding keeps the cosine, stored as b, from going negative, so the result is oriented as
  // Geo2d_NormalizeLineUp would leave it.
  Geo2d_FoldHalfTurn(&angle);
  double s = std::sin(angle), c = std::cos(angle);
  *line = {-s, c, x * s - y * c, angle};
  *found = 1;
  return 1;
}

int Geo2d_LineFromPoints(double x1, double y1, double x2, double y2, int* found, Geo2d_Line* line) {
  *found = 0;
  Geo2d_Line l{y1 - y2, x2 - x1, x1 * y2 - x2 * y1, 0};
  // Coinciding points give a = b = 0 and end here, with *line untouched.
  if (!Geo2d_NormalizeLineUp(&l)) return 0;
  *line = l;
  *found = 1;
  return 1;
}

int Geo2d_ParallelThroughPoint(double x, double y, Geo2d_Line line, int* found, Geo2d_Line* result) {
  *found = 0;
  Geo2d_Line l{line.a, line.b, -(line.a * x) - line.b * y, 0};
  if (!Geo2d_NormalizeLineUp(&l)) return 0;
  *result = l;
  *found = 1;
  return 1;
}

int Geo2d_LineAtAngleToLine(double x, double y, Geo2d_Line reference, double delta, Geo2d_Line* result) {
  if (!Geo2d_NormalizeLineUp(&reference)) return 0;
  int found = 0;
  Geo2d_Line l;
  if (!Geo2d_LineFromPointAngle(x, y, reference.angle + delta, &found, &l) || !found) return 0;
  *result = l;
  return 1;
}

// Axis-parallel lines get a fixed orientation so that the bisector sum and difference come out the
// same whichever way the caller wrote them.
static int BisectorForm(Geo2d_Line* line) {
  // The sign is fixed through the coefficient that is not near zero; oblique lines keep the
  // caller's sign and length.
  if (Geo2d_Sign(line->a) == 0) return Geo2d_NormalizeLineUp(line);
  if (Geo2d_Sign(line->b) == 0) return Geo2d_NormalizeLineRight(line);
  return Geo2d_IsValidLine(line->a, line->b) ? 1 : 0;
}

int Geo2d_Bisectors(Geo2d_Line l1, Geo2d_Line l2, int* count, Geo2d_Line lines[2]) {
  *count = 0;
  if (!BisectorForm(&l1) || !BisectorForm(&l2)) return 0;
  double m1 = std::sqrt(l1.a * l1.a + l1.b * l1.b), m2 = std::sqrt(l2.a * l2.a + l2.b * l2.b);
  Geo2d_Line out[2];
  int n = 0;
  // Cross-scaling gives both normals the length m1*m2, so the sum and the difference are the
  // bisectors: x = 0 and y = 0 yield x + y = 0 and x - y = 0.
  out[n++] = {l1.a * m2 + l2.a * m1, l1.b * m2 + l2.b * m1, l1.c * m2 + l2.c * m1, 0};
  if (Geo2d_Sign(l2.b * l1.a - l2.a * l1.b) != 0)
    out[n++] = {l1.a * m2 - l2.a * m1, l1.b * m2 - l2.b * m1, l1.c * m2 - l2.c * m1, 0};
  for (int i = 0; i < n; ++i)
    if (!Geo2d_NormalizeLineUp(&out[i])) return 0;
  for (int i = 0; i < n; ++i) lines[i] = out[i];
  *count = n;
  return 1;
}

int Geo2d_ParallelsAtDistance(Geo2d_Line line, double d, int* count, Geo2d_Line lines[2]) {
  Geo2d_Tolerance = kBaseTolerance;
  *count = 0;
  if (!Geo2d_IsValidLine(line.a, line.b) || Geo2d_Sign(d) <= 0) return 0;
  double n = std::sqrt(line.a * line.a + line.b * line.b);
  // Changing c by n*d moves the line by d. The first result lies against the normal, the second
  // along it: {0, 1, 0} with d = 2 gives y = -2, then y = 2.
  Geo2d_Line l1{line.a, line.b, line.c + n * d, 0}, l2{line.a, line.b, line.c - n * d, 0};
  if (!Geo2d_NormalizeLineUp(&l1) || !Geo2d_NormalizeLineUp(&l2)) return 0;
  lines[0] = l1;
  lines[1] = l2;
  *count = 2;
  return 1;
}

int Geo2d_ParallelAtDistanceTowards(Geo2d_Line line, double d, double x, double y, int* found,
                                    Geo2d_Line* result) {
  *found = 0;
  int n = 0;
  Geo2d_Line two[2];
  if (!Geo2d_ParallelsAtDistance(line, std::fabs(d), &n, two) || n != 2) return 0;
  Geo2d_Point ref{x, y};
  // A positive d keeps the parallel nearer the reference point, a negative d the other one. For y
  // = 0 and the point (0, 5), d = 3 gives y = 3 and d = -3 gives y = -3.
  int nearest = Geo2d_NearestLine(2, two, 1, &ref);
  if (nearest < 0) return 0;
  *result = d > Geo2d_Tolerance ? two[nearest] : two[1 - nearest];
  *found = 1;
  return 1;
}

int Geo2d_ParallelAtDistanceByOption(Geo2d_Line line, double d, wchar_t letter, int* count,
                                     Geo2d_Line result[1]) {
  *count = 0;
  int n = 0;
  Geo2d_Line two[2];
  if (!Geo2d_ParallelsAtDistance(line, d, &n, two) || n != 2) return 0;
  bool vertical_axis;  // A, B compare y on x = 0; L, R compare x on y = 0
  switch (letter) {
    case L'A':
    case L'B':
      vertical_axis = true;
      break;
    case L'L':
    case L'R':
      vertical_axis = false;
      break;
    default:
      return 0;
  }
  Geo2d_Line axis = vertical_axis ? Geo2d_Line{1, 0, 0, 0} : Geo2d_Line{0, 1, 0, 0};
  Geo2d_Point p[2];
  for (int i = 0; i < 2; ++i) {
    int found = 0;
    if (!Geo2d_IntersectLines(two[i], axis, &found, &p[i])) return 0;
    // Parallels that never cross the chosen axis cannot be ranked; this counts as success with no
    // result.
    if (!found) return 1;
  }
  double v0 = vertical_axis ? p[0].y : p[0].x, v1 = vertical_axis ? p[1].y : p[1].x;
  bool take_first = (letter == L'A' || letter == L'R') ? v0 > v1 : v0 < v1;
  result[0] = take_first ? two[0] : two[1];
  *count = 1;
  return 1;
}

int Geo2d_IntersectLines(Geo2d_Line l1, Geo2d_Line l2, int* found, Geo2d_Point* point) {
  Geo2d_Tolerance = kBaseTolerance;
  *found = 0;
  if (!Geo2d_IsValidLine(l1.a, l1.b) || !Geo2d_IsValidLine(l2.a, l2.b)) return 0;
  double det = l2.b * l1.a - l2.a * l1.b;
  // Parallel lines are a valid question without a point: the return is 1 with *found at 0, while 0
  // is kept for invalid lines.
  if (Geo2d_Sign(det) == 0) return 1;
  *point = {(l2.c * l1.b - l2.b * l1.c) / det, (l2.a * l1.c - l2.c * l1.a) / det};
  *found = 1;
  return 1;
}

int Geo2d_Distance(double x1, double y1, double x2, double y2, double* d) {
  double s = (x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2);
  // A sum of squares is not negative, so this catches NaN.
  if (!(s >= 0)) return 0;
  *d = std::sqrt(s);
  return 1;
}

int Geo2d_DistanceToLine(double x, double y, Geo2d_Line line, double* d) {
  if (!Geo2d_IsValidLine(line.a, line.b)) return 0;
  *d = std::fabs(line.a * x + line.b * y + line.c) / std::sqrt(line.a * line.a + line.b * line.b);
  return 1;
}

int Geo2d_FootOfCentre(double cx, double cy, double r, Geo2d_Line line, Geo2d_Point* point) {
  if (!(r > 0) || !Geo2d_IsValidLine(line.a, line.b)) return 0;
  double a = line.a, b = line.b, c = line.c, s = a * a + b * b;
  *point = {(b * b * cx - a * b * cy - c * a) / s, (a * a * cy - a * b * cx - c * b) / s};
  return 1;
}
