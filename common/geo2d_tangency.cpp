// Plane geometry: circles by tangency. Each construction eliminates the radius to get a locus line
// of the centre, then solves the remaining tangency condition along that line: writing the centre
// as X = P0 + t·u (u the unit direction of the locus) turns it into alpha·t² + 2·beta·t + gamma = 0.
// The root step tests scaled values of alpha and of the discriminant against the tolerance; the
// scales keep those tests where a construction's tolerance expects them.
#include <cmath>

#include "geo2d.h"
#include "geo2d_choice.h"

using geo2d_detail::CircleChoice;
using geo2d_detail::Marked;
using geo2d_detail::NearestCircleOf;

namespace {
// Constructions multiply this by radii or normal lengths before they start, so that the tests on
// scaled quantities follow the size of the input.
constexpr double kBaseTolerance = 1e-7;

// Parameter form of the locus. Because u has unit length, t is a length along the line and the t²
// term of |X - C|² has the coefficient 1, which every alpha below relies on.
struct Frame {
  double p0x, p0y;  // the point of the locus nearest the origin
  double ux, uy;    // unit direction (m, -l)/|n|
  double n;         // |n| of the locus as given
};

bool LocusFrame(Geo2d_Line locus, Frame* f) {
  // A locus with a zero normal is no line. Callers answer it with no centres and a return of 1, so
  // such a sign case simply adds nothing.
  if (!Geo2d_IsValidLine(locus.a, locus.b)) return false;
  double s = locus.a * locus.a + locus.b * locus.b;
  f->n = std::sqrt(s);
  f->ux = locus.b / f->n;
  f->uy = -locus.a / f->n;
  // Projects the origin onto the line. For 3x + 4y - 10 = 0, s is 25, n is 5, u is (0.8, -0.6) and
  // P0 is (1.2, 1.6).
  f->p0x = -locus.a * locus.c / s;
  f->p0y = -locus.b * locus.c / s;
  return true;
}

// The quadratic along the locus. K scales alpha to the leading coefficient A the tolerance acts on,
// D is the scaled discriminant and kscale·u the step vector of the root step.
struct Along {
  // beta is half the linear coefficient, so the unscaled discriminant is beta² - alpha·gamma,
  // without the usual factor 4.
  double alpha, beta, gamma;
  // The three scales belong together: kscale²·D must equal K²·(beta² - alpha·gamma). Then
  // kscale·sqrt(D) / A is the true half distance between the roots, and a change of scale moves
  // only the tolerance tests, not the centres. Whoever alters one of them has to adjust another.
  double K, D, kscale;
};

// Appends at points[*count], so the caller must set the counter to zero first and provide room for
// two centres.
void SolveAlong(const Frame& f, const Along& q, int* count, Geo2d_Point* points) {
  double A = q.K * q.alpha;
  if (Geo2d_Sign(A) == 0) {
    // Linear along the locus: the one root that stays finite as alpha vanishes. When alpha is only
    // small (nearly parallel givens) and the quadratic has no real root, the linear reading would
    // invent a centre that touches nothing: there is none.
    if (Geo2d_Sign(q.K * q.beta) == 0 || Geo2d_Sign(q.D) < 0) return;
    // Uses the root formula with gamma on top, which has no division by alpha and so holds down to
    // alpha = 0.
    double disc = q.beta * q.beta - q.alpha * q.gamma;
    // A discriminant slightly below zero can pass the tolerance test above; it is taken as zero.
    double root = disc > 0 ? std::sqrt(disc) : 0;
    // The root takes the sign of beta, so the two terms add instead of cancelling. With alpha = 0,
    // beta = 2 and gamma = -8, root is 2 and t = 8 / 4 = 2, which solves 2·2·t - 8 = 0.
    double t = -q.gamma / (q.beta + (q.beta > 0 ? root : -root));
    points[(*count)++] = {f.p0x + t * f.ux, f.p0y + t * f.uy};
    return;
  }
  // The midpoint between the two roots. It is handed on multiplied by A, to match the leading
  // coefficient passed with it.
  double t0 = -q.beta / q.alpha;
  double x0 = f.p0x + t0 * f.ux, y0 = f.p0y + t0 * f.uy;
  Geo2d_QuadraticPoints(A, A * x0, q.D, q.kscale * f.ux, A * y0, q.kscale * f.uy, count, points);
}

// E1 (through P, tangent to L) and E2 (tangent to L and to a circle C of signed radius h): with
// h = 0 and C = P they are the same condition |X − C|² − (δL(X) + h)²; they differ in the scales.
int CentresLineCondition(Geo2d_Line locus, double cx, double cy, Geo2d_Line line, double h,
                         bool through_point, int* count, Geo2d_Point* points) {
  Frame f;
  if (!LocusFrame(locus, &f) || !Geo2d_IsValidLine(line.a, line.b)) return 1;
  double nl = std::sqrt(line.a * line.a + line.b * line.b);
  // The sine between the line's normal and the locus. Its square equals 1 - e² for unit vectors,
  // but is formed without subtracting two nearly equal numbers when the locus is almost
  // perpendicular to the line. There alpha vanishes and SolveAlong takes its linear branch,
  // because a parabola meets a line parallel to its axis only once.
  double cross = (line.a * f.uy - line.b * f.ux) / nl;  // 1 − e², e = nL·u / |nL|
  double e = (line.a * f.ux + line.b * f.uy) / nl;
  // Signed distance from P0 to the line, shifted by h. Along the locus it grows by e per unit of
  // t.
  double d0 = (line.a * f.p0x + line.b * f.p0y + line.c) / nl + h;
  double wx = f.p0x - cx, wy = f.p0y - cy;
  Along q;
  // Coefficients of |P0 + t·u - C|² - (d0 + t·e)². For the point (0, 1), the line y = 0 and the
  // locus y = 1, P0 is (0, 1), u is (1, 0), e is 0 and d0 is 1. This gives alpha = 1, beta = 0,
  // gamma = -1, hence t = ±1 and the centres (1, 1) and (-1, 1).
  q.alpha = cross * cross;
  q.beta = f.ux * wx + f.uy * wy - d0 * e;
  q.gamma = wx * wx + wy * wy - d0 * d0;
  double delta = q.beta * q.beta - q.alpha * q.gamma;
  double nl2 = nl * nl, nm2 = f.n * f.n;
  q.K = nl2 * nm2;
  // Both branches keep kscale²·D equal to K²·delta. The point case carries an extra nl² in D, so
  // its discriminant test reacts to the length of the line's normal differently from the circle
  // case.
  if (through_point) {
    q.D = nl2 * nl2 * nm2 * delta;
    q.kscale = f.n;
  } else {
    q.D = nl2 * nm2 * delta;
    q.kscale = nl * f.n;
  }
  SolveAlong(f, q, count, points);
  // Returns 1 with or without centres; only the counter tells whether any were found.
  return 1;
}

// E3: through P and tangent to the circle (C, R), inside or outside.
int CentresPointCircle(Geo2d_Line locus, Geo2d_Point p, Geo2d_Circle c, int* count, Geo2d_Point* points) {
  Frame f;
  if (!LocusFrame(locus, &f) || !(c.r > 0)) return 1;
  double R = c.r;
  // Signed radius of a circle centred at (x, y) that passes through P and touches C, linear in x
  // and y because |X - C|² - |X - P|² has no square terms. It is positive for contact from outside
  // and negative when one circle lies inside the other. With C at the origin, R = 1 and P = (3,
  // 0), the centre (2, 0) gives 1 and the centre (1, 0) gives -2.
  auto lambda = [&](double x, double y) {
    return (2 * (x * (p.x - c.x) + y * (p.y - c.y)) + c.x * c.x + c.y * c.y - p.x * p.x - p.y * p.y - R * R) /
           (2 * R);
  };
  double l0 = lambda(f.p0x, f.p0y);
  // Change of lambda per unit of t along the locus.
  double w = (f.ux * (p.x - c.x) + f.uy * (p.y - c.y)) / R;
  double wx = f.p0x - p.x, wy = f.p0y - p.y;
  Along q;
  // The condition is |X - P|² = lambda(X)². Squaring drops the sign of lambda, so one quadratic
  // yields both outside and inside contacts. alpha reaches zero when |w| is 1, and one of the two
  // centres then moves off to infinity.
  q.alpha = 1 - w * w;
  q.beta = f.ux * wx + f.uy * wy - l0 * w;
  q.gamma = wx * wx + wy * wy - l0 * l0;
  double nm2 = f.n * f.n;
  q.K = 2 * R * R * nm2;
  q.D = 4 * R * R * nm2 * (q.beta * q.beta - q.alpha * q.gamma);
  q.kscale = R * f.n;
  SolveAlong(f, q, count, points);
  return 1;
}

// The radius function of three-circle tangency for the pair (c1, c2) of signed radii, g = r1 − r2.
double RadiusFromPair(Geo2d_Circle c1, Geo2d_Circle c2, double x, double y) {
  // Subtracting |X - c2|² = (rho + r2)² from |X - c1|² = (rho + r1)² leaves rho linear in X,
  // divided by g. The signed radii must therefore differ. For circles (0, 0, 1) and (5, 0, 2) and
  // X = (2, 0), g is -1 and the result is (-11 + 10) / -1 = 1, a circle touching both from
  // outside.
  double g = c1.r - c2.r;
  return ((c1.x * c1.x - c2.x * c2.x + c1.y * c1.y - c2.y * c2.y - c1.r * c1.r + c2.r * c2.r) / 2 -
          ((c1.x - c2.x) * x + (c1.y - c2.y) * y)) /
         g;
}

// Compares the radius by magnitude, so a list with signed radii would match as well.
bool IsGivenCircle(double x, double y, double r, const Geo2d_Circle* given, int n) {
  for (int i = 0; i < n; ++i)
    if (Geo2d_SamePoint({x, y}, {given[i].x, given[i].y}) && Geo2d_Sign(r - std::fabs(given[i].r)) == 0)
      return true;
  return false;
}

// Results reach the caller only here, after filtering. A construction that fails earlier leaves
// the caller's array untouched and the count at zero.
void CopyOut(const Geo2d_Circle* all, int n, int* count, Geo2d_Circle* circles) {
  for (int i = 0; i < n; ++i) circles[i] = all[i];
  *count = n;
}

double Norm(Geo2d_Line l) {
  return std::sqrt(l.a * l.a + l.b * l.b);
}

// With the factors (m2, m1) or (m2, -m1) both normals are stretched to the length m1*m2, which
// makes the result a bisector. It is not normalised, so its length enters the scales through
// Frame::n.
Geo2d_Line Combine(Geo2d_Line l1, double s1, Geo2d_Line l2, double s2) {
  return {l1.a * s1 + l2.a * s2, l1.b * s1 + l2.b * s2, l1.c * s1 + l2.c * s2, 0};
}

// Appends the circles through p centred at the given centres.
void CirclesThrough(Geo2d_Point p, const Geo2d_Point* centres, int n, int* count, Geo2d_Circle* all) {
  // The radius is the distance to p, so the circle passes through p by construction. A centre with
  // NaN coordinates is dropped.
  for (int i = 0; i < n; ++i) {
    double r = 0;
    if (Geo2d_Distance(centres[i].x, centres[i].y, p.x, p.y, &r))
      all[(*count)++] = {centres[i].x, centres[i].y, r};
  }
}
}  // namespace

// The exported solvers from here to Geo2d_CentresTouching3Circles work with the tolerance their
// caller has set and append to points, so *count must be initialised. This one treats the point as
// a circle of radius zero.
int Geo2d_CentresOnBisectorThroughPoint(Geo2d_Line locus, Geo2d_Point p, Geo2d_Line line, int* count,
                                        Geo2d_Point* points) {
  return CentresLineCondition(locus, p.x, p.y, line, 0, true, count, points);
}

int Geo2d_CentresOnLocusThroughPoint(Geo2d_Line locus, Geo2d_Point p, Geo2d_Line line, int* count,
                                     Geo2d_Point* points) {
  return CentresLineCondition(locus, p.x, p.y, line, 0, true, count, points);
}

// The condition solved is |X - C| = |distance + h|, where the distance to the line is signed. One
// sign of h means outside contact on one side of the line and inside contact on the other, so
// callers run both signs.
int Geo2d_CentresOnBisectorTouchingCircle(Geo2d_Line locus, Geo2d_Line line, double cx, double cy, double h,
                                          int* count, Geo2d_Point* points) {
  return CentresLineCondition(locus, cx, cy, line, h, false, count, points);
}

int Geo2d_CentresOnLocusLine2Circles(Geo2d_Line locus, Geo2d_Line line, double cx, double cy, double h,
                                     int* count, Geo2d_Point* points) {
  return CentresLineCondition(locus, cx, cy, line, h, false, count, points);
}

// Any of the two given points can serve as p, since every centre on their bisector is equally far
// from both.
int Geo2d_CentresThrough2PointsTouchingCircle(Geo2d_Line locus, Geo2d_Point p, Geo2d_Circle c, int* count,
                                              Geo2d_Point* points) {
  return CentresPointCircle(locus, p, c, count, points);
}

int Geo2d_CentresThroughPointTouchingCircle(Geo2d_Line locus, Geo2d_Point p, Geo2d_Circle c, int* count,
                                            Geo2d_Point* points) {
  return CentresPointCircle(locus, p, c, count, points);
}

int Geo2d_CentresTouching3Circles(Geo2d_Line locus, Geo2d_Circle c1, Geo2d_Circle c2, int* count,
                                  Geo2d_Point* points) {
  Frame f;
  double g = c1.r - c2.r;
  // Equal signed radii leave no divisor for the radius function. The caller must pass a pair that
  // differs; otherwise no centre is added.
  if (!LocusFrame(locus, &f) || g == 0) return 1;
  // rho + r1, the signed distance the centre must have from c1, taken at P0; w is its change per
  // unit of t. The quadratic is then |X - c1|² = (rho0 + t·w)².
  double rho0 = RadiusFromPair(c1, c2, f.p0x, f.p0y) + c1.r;
  double w = -((c1.x - c2.x) * f.ux + (c1.y - c2.y) * f.uy) / g;
  double wx = f.p0x - c1.x, wy = f.p0y - c1.y;
  Along q;
  q.alpha = 1 - w * w;
  q.beta = f.ux * wx + f.uy * wy - rho0 * w;
  q.gamma = wx * wx + wy * wy - rho0 * rho0;
  // The length of the locus normal does not appear in these scales; Geo2d_Circles3Circles passes a
  // normalised locus.
  q.K = 2 * g * g;
  q.D = 4 * g * g * (q.beta * q.beta - q.alpha * q.gamma);
  q.kscale = g;  // its sign orders the two centres
  SolveAlong(f, q, count, points);
  return 1;
}

// ---- CPSS: through a point, tangent to two lines ------------------------------------------------

int Geo2d_CirclesPoint2Lines(Geo2d_Point p, Geo2d_Line line1, Geo2d_Line line2, int* count,
                             Geo2d_Circle circles[4]) {
  Geo2d_Tolerance = kBaseTolerance;
  *count = 0;
  if (!Geo2d_IsValidLine(line1.a, line1.b) || !Geo2d_IsValidLine(line2.a, line2.b)) return 0;
  double m1 = Norm(line1), m2 = Norm(line2);
  // The bisectors and K are built from the raw normals, so the tolerance grows with them as well.
  Geo2d_Tolerance = (m1 + m2) * kBaseTolerance;
  // A centre equally far from both lines lies on one of their bisectors. For x = 0, y = 0 and p =
  // (1, 1) the locus x + y = 0 has no solution, while x - y = 0 gives the radii 2 - √2 and 2 + √2.
  // For parallel lines with exactly proportional normals one combination has a zero normal and
  // adds nothing.
  Geo2d_Line loci[2] = {Combine(line1, m2, line2, m1), Combine(line1, m2, line2, -m1)};
  Geo2d_Circle all[4];
  int n = 0;
  for (const Geo2d_Line& locus : loci) {
    int k = 0;
    Geo2d_Point centres[2];
    // Testing against line1 is enough, because on a bisector the distance to line2 is the same.
    Geo2d_CentresOnBisectorThroughPoint(locus, p, line1, &k, centres);
    CirclesThrough(p, centres, k, &n, all);
  }
  // The loci cross, so a centre at their crossing is found twice.
  Geo2d_RemoveDuplicateCircles(&n, all);
  CopyOut(all, n, count, circles);
  return 1;
}

int Geo2d_CirclePoint2LinesByOption(Geo2d_Point p, Geo2d_Line line1, Geo2d_Line line2, wchar_t extreme,
                                    int* count, Geo2d_Circle circles[4]) {
  *count = 0;
  int n = 0;
  Geo2d_Circle all[4];
  // The complete set goes into a local array first, so the choice sees all solutions and a failure
  // leaves *count at 0.
  if (!Geo2d_CirclesPoint2Lines(p, line1, line2, &n, all)) return 0;
  return Marked(
      n, all,
      [&](int k, const Geo2d_Circle* cs, int* flags) {
        return Geo2d_PickExtremeCircle(k, cs, extreme, flags);
      },
      count, circles);
}

int Geo2d_CirclePoint2LinesNearest(Geo2d_Point p, Geo2d_Line line1, Geo2d_Line line2, Geo2d_Point q1,
                                   Geo2d_Point q2, int* found, Geo2d_Circle* circle) {
  int n = 0;
  Geo2d_Circle all[4];
  Geo2d_Point refs[2] = {q1, q2};
  int ok = Geo2d_CirclesPoint2Lines(p, line1, line2, &n, all);
  // The status is passed on rather than tested here; n is still 0 when the construction has
  // failed.
  return NearestCircleOf(ok, n, all, refs, 2, found, circle);
}

// ---- CPSC: through a point, tangent to a line and a circle --------------------------------------

int Geo2d_CirclesPointLineCircle(Geo2d_Point p, Geo2d_Line line, Geo2d_Circle c, int* count,
                                 Geo2d_Circle circles[4]) {
  Geo2d_Tolerance = c.r * kBaseTolerance;
  *count = 0;
  if (!Geo2d_IsValidLine(line.a, line.b) || !(c.r > 0)) return 0;
  double m = Norm(line);
  Geo2d_Circle all[4];
  int n = 0;
  // The signed radius covers contact from outside and from inside, on either side of the line.
  for (double r : {c.r, -c.r}) {
    // Subtracting |X - P|² = δ² from |X - C|² = (δ - r)², with δ the signed distance to the line,
    // cancels all squares and leaves a line for X. For y = 0, P = (0, 2), C = (3, 1) and r = 1
    // this is -3x + 2y + 2.5 = 0, which holds the centre (3, 3.25) of a circle with radius 3.25.
    Geo2d_Line locus{r * line.a + (p.x - c.x) * m, r * line.b + (p.y - c.y) * m,
                     (c.x * c.x - p.x * p.x - p.y * p.y + c.y * c.y - r * r) * m / 2 + r * line.c, 0};
    // Starts from zero for each locus because the solver appends, while n runs on over both signs.
    int k = 0;
    Geo2d_Point centres[2];
    Geo2d_CentresOnLocusThroughPoint(locus, p, line, &k, centres);
    CirclesThrough(p, centres, k, &n, all);
  }
  Geo2d_RemoveDuplicateCircles(&n, all);
  CopyOut(all, n, count, circles);
  return 1;
}

int Geo2d_CirclePointLineCircleByOption(Geo2d_Point p, Geo2d_Line line, Geo2d_Circle c, wchar_t tangency,
                                        wchar_t extreme, int* count, Geo2d_Circle circles[4]) {
  *count = 0;
  int n = 0;
  Geo2d_Circle all[4];
  if (!Geo2d_CirclesPointLineCircle(p, line, c, &n, all)) return 0;
  CircleChoice choice(n, all);
  // An unsuccessful tangency step ends the call with *count still 0. The circle passed here must
  // be the one the set was built from, since the letter is judged against its centre and radius.
  if (!choice.Tangency(tangency, c)) return 0;
  return choice.Pick(extreme, count, circles);
}

int Geo2d_CirclePointLineCircleNearest(Geo2d_Point p, Geo2d_Line line, Geo2d_Circle c, Geo2d_Point q1,
                                       Geo2d_Point q2, int* found, Geo2d_Circle* circle) {
  int n = 0;
  Geo2d_Circle all[4];
  Geo2d_Point refs[2] = {q1, q2};
  int ok = Geo2d_CirclesPointLineCircle(p, line, c, &n, all);
  return NearestCircleOf(ok, n, all, refs, 2, found, circle);
}

// ---- CPPS: through two points, tangent to a line (closed form) ----------------------------------

int Geo2d_Circles2PointsLine(Geo2d_Point p1, Geo2d_Point p2, Geo2d_Line line, int* count,
                             Geo2d_Circle circles[2]) {
  Geo2d_Tolerance = kBaseTolerance;
  *count = 0;
  // Coinciding points count as success with no circles, unlike in Geo2d_Circles2PointsCircle,
  // which reports failure.
  if (Geo2d_SamePoint(p1, p2)) return 1;
  if (!Geo2d_IsValidLine(line.a, line.b)) return 0;
  double a = line.a, b = line.b, c = line.c;
  double w = p1.y - p2.y, v = p1.x - p2.x;
  // Difference of the line's values at P1 and P2; it is zero when the chord runs parallel to the
  // line.
  double B = a * v + b * w;
  double mx = (p1.x + p2.x) / 2, my = (p1.y + p2.y) / 2;
  double H = a * mx + b * my + c;
  double dx = w, dy = -v;  // along the perpendicular bisector, to the left of P1 -> P2
  // Change of the line's value per unit of s when the centre is written as M + s·(dx, dy), with M
  // the midpoint of the chord.
  double k = a * w - b * v;
  Geo2d_Point centres[2];
  int n = 0;
  if (Geo2d_Sign(B) != 0) {
    // Discriminant of B²s² - 2Hks + (|n|²|P1P2|²/4 - H²) = 0 in factored form. Its sign is that of
    // the product of the line's values at the two points: negative when they lie on opposite
    // sides, where no circle can pass through both and still only touch the line.
    double e = (a * p1.x + b * p1.y + c) * (a * a + b * b) * (a * p2.x + b * p2.y + c) * (v * v + w * w);
    int se = Geo2d_Sign(e);
    if (se < 0) return 0;
    double B2 = B * B;
    // One of the points lies on the line and must be the point of contact, so the two roots fall
    // together.
    if (se == 0) {
      double s = k * H / B2;
      centres[n++] = {mx + s * dx, my + s * dy};
    } else {
      double q = std::sqrt(e);
      // For the line y = 0 and the points (0, 1) and (0, 4), k is 0, e is 36 and B2 is 9, so s is
      // ±2/3. With the direction (-3, 0) the centres are (-2, 2.5) and (2, 2.5), both with radius
      // 2.5.
      double s1 = (k * H + q) / B2, s2 = (k * H - q) / B2;
      centres[n++] = {mx + s1 * dx, my + s1 * dy};
      centres[n++] = {mx + s2 * dx, my + s2 * dy};
    }
  } else {
    // P1P2 parallel to L: B² s² − 2Hk s + (|n|²|P1P2|²/4 − H²) = 0 loses its square term.
    if (Geo2d_Sign(H) == 0 || k == 0) return 1;
    // The remaining linear equation. The points (-1, 1) and (1, 1) over y = 0 give H = 1, k = 2
    // and s = (1 - 1) / 4 = 0, so the centre is the midpoint (0, 1) with radius 1.
    double s = ((a * a + b * b) * (v * v + w * w) / 4 - H * H) / (2 * H * k);
    centres[n++] = {mx + s * dx, my + s * dy};
  }
  for (int i = 0; i < n; ++i) {
    double r = 0;
    // The centre lies on the perpendicular bisector, so the distance to p1 is also the distance to
    // p2.
    Geo2d_Distance(centres[i].x, centres[i].y, p1.x, p1.y, &r);
    circles[(*count)++] = {centres[i].x, centres[i].y, r};
  }
  return 1;
}

int Geo2d_Circle2PointsLineByOption(Geo2d_Point p1, Geo2d_Point p2, Geo2d_Line line, wchar_t extreme,
                                    int* count, Geo2d_Circle circles[2]) {
  *count = 0;
  int n = 0;
  Geo2d_Circle all[2];
  if (!Geo2d_Circles2PointsLine(p1, p2, line, &n, all)) return 0;
  return Marked(
      n, all,
      [&](int k, const Geo2d_Circle* cs, int* flags) {
        return Geo2d_PickExtremeCircle(k, cs, extreme, flags);
      },
      count, circles);
}

int Geo2d_Circle2PointsLineNearest(Geo2d_Point p1, Geo2d_Point p2, Geo2d_Line line, Geo2d_Point q, int* found,
                                   Geo2d_Circle* circle) {
  int n = 0;
  Geo2d_Circle all[2];
  int ok = Geo2d_Circles2PointsLine(p1, p2, line, &n, all);
  return NearestCircleOf(ok, n, all, &q, 1, found, circle);
}

// ---- CPPC: through two points, tangent to a circle ----------------------------------------------

int Geo2d_Circles2PointsCircle(Geo2d_Point p1, Geo2d_Point p2, Geo2d_Circle c, int* count,
                               Geo2d_Circle circles[2]) {
  Geo2d_Tolerance = c.r * kBaseTolerance;
  *count = 0;
  if (Geo2d_SamePoint(p1, p2) || !(c.r > 0)) return 0;
  // Perpendicular bisector of the two points, with p1 - p2 as its normal. Every circle through
  // both has its centre on it, which leaves only the contact with c to solve.
  Geo2d_Line bisector{p1.x - p2.x, p1.y - p2.y, (p2.x * p2.x - p1.x * p1.x - p1.y * p1.y + p2.y * p2.y) / 2,
                      0};
  int k = 0;
  Geo2d_Point centres[2];
  Geo2d_CentresThrough2PointsTouchingCircle(bisector, p1, c, &k, centres);
  Geo2d_Circle all[2];
  int n = 0;
  CirclesThrough(p1, centres, k, &n, all);
  Geo2d_RemoveDuplicateCircles(&n, all);
  CopyOut(all, n, count, circles);
  return 1;
}

int Geo2d_Circle2PointsCircleByOption(Geo2d_Point p1, Geo2d_Point p2, Geo2d_Circle c, wchar_t tangency,
                                      wchar_t extreme, int* count, Geo2d_Circle circles[2]) {
  *count = 0;
  int n = 0;
  Geo2d_Circle all[2];
  if (!Geo2d_Circles2PointsCircle(p1, p2, c, &n, all)) return 0;
  // A single solution is returned without looking at the letters, so even letters that do not fit
  // it are accepted.
  if (n == 1) {
    CopyOut(all, 1, count, circles);
    return 1;
  }
  CircleChoice choice(n, all);
  if (!choice.Tangency(tangency, c)) return 0;
  return choice.Pick(extreme, count, circles);
}

int Geo2d_Circle2PointsCircleNearest(Geo2d_Point p1, Geo2d_Point p2, Geo2d_Circle c, Geo2d_Point q,
                                     int* found, Geo2d_Circle* circle) {
  int n = 0;
  Geo2d_Circle all[2];
  int ok = Geo2d_Circles2PointsCircle(p1, p2, c, &n, all);
  return NearestCircleOf(ok, n, all, &q, 1, found, circle);
}

// ---- CPCC: through a point, tangent to two circles ----------------------------------------------

int Geo2d_CirclesPoint2Circles(Geo2d_Point p, Geo2d_Circle c1, Geo2d_Circle c2, int* count,
                               Geo2d_Circle circles[4]) {
  Geo2d_Tolerance = (c1.r + c2.r) * kBaseTolerance;
  *count = 0;
  if (!(c1.r > 0) || !(c2.r > 0)) return 0;
  double R1 = c1.r, pp = p.x * p.x + p.y * p.y;
  Geo2d_Circle all[4];
  int n = 0;
  // Only c2 changes sign. The solver squares the radius function and so finds both contacts with
  // c1 by itself; s then decides whether c2 is touched in the same way as c1 or in the opposite
  // way.
  for (double s : {c2.r, -c2.r}) {
    // Sets the signed radius functions of both circles equal, multiplied out by R1 and s so that
    // nothing is divided. On this line contact with c1 implies contact with c2, so the solver
    // needs only c1.
    Geo2d_Line locus{(p.x - c1.x) * s - (p.x - c2.x) * R1, (p.y - c1.y) * s - (p.y - c2.y) * R1,
                     (c1.x * c1.x - pp + c1.y * c1.y - R1 * R1) * s / 2 -
                         (c2.x * c2.x - pp + c2.y * c2.y - s * s) * R1 / 2,
                     0};
    int k = 0;
    Geo2d_Point centres[2];
    Geo2d_CentresThroughPointTouchingCircle(locus, p, c1, &k, centres);
    CirclesThrough(p, centres, k, &n, all);
  }
  Geo2d_RemoveDuplicateCircles(&n, all);
  CopyOut(all, n, count, circles);
  return 1;
}

int Geo2d_CirclePoint2CirclesByOption(Geo2d_Point p, Geo2d_Circle c1, Geo2d_Circle c2, wchar_t tangency1,
                                      wchar_t tangency2, wchar_t extreme, int* count,
                                      Geo2d_Circle circles[4]) {
  *count = 0;
  int n = 0;
  Geo2d_Circle all[4];
  if (!Geo2d_CirclesPoint2Circles(p, c1, c2, &n, all)) return 0;
  CircleChoice choice(n, all);
  // Each letter goes with its own circle, tangency1 with c1 and tangency2 with c2. The tests stop
  // at the first that returns 0.
  if (!choice.Tangency(tangency1, c1) || !choice.Tangency(tangency2, c2)) return 0;
  return choice.Pick(extreme, count, circles);
}

int Geo2d_CirclePoint2CirclesNearest(Geo2d_Point p, Geo2d_Circle c1, Geo2d_Circle c2, Geo2d_Point q1,
                                     Geo2d_Point q2, int* found, Geo2d_Circle* circle) {
  int n = 0;
  Geo2d_Circle all[4];
  Geo2d_Point refs[2] = {q1, q2};
  int ok = Geo2d_CirclesPoint2Circles(p, c1, c2, &n, all);
  return NearestCircleOf(ok, n, all, refs, 2, found, circle);
}

// ---- CSSC: tangent to two lines and a circle ----------------------------------------------------

int Geo2d_Circles2LinesCircle(Geo2d_Line line1, Geo2d_Line line2, Geo2d_Circle c, int* count,
                              Geo2d_Circle circles[8]) {
  Geo2d_Tolerance = c.r * kBaseTolerance;
  *count = 0;
  if (!Geo2d_IsValidLine(line1.a, line1.b) || !Geo2d_IsValidLine(line2.a, line2.b) || !(c.r > 0)) return 0;
  double m1 = Norm(line1), m2 = Norm(line2);
  Geo2d_Line loci[2] = {Combine(line1, m2, line2, -m1), Combine(line1, m2, line2, m1)};
  // Two signs, two bisectors and at most two centres per run fill eight places exactly. Another
  // pass in these loops needs a larger array.
  Geo2d_Circle all[8];
  int n = 0;
  for (double h : {c.r, -c.r})
    for (const Geo2d_Line& locus : loci) {
      int k = 0;
      Geo2d_Point centres[2];
      Geo2d_CentresOnBisectorTouchingCircle(locus, line1, c.x, c.y, h, &k, centres);
      for (int i = 0; i < k; ++i) {
        double r = 0;
        // The radius comes from line1 alone, since the locus already makes the distance to line2
        // equal.
        if (!Geo2d_DistanceToLine(centres[i].x, centres[i].y, line1, &r)) continue;
        // The given circle satisfies its own tangency conditions; it is no answer.
        if (Geo2d_Sign(r) == 0 || IsGivenCircle(centres[i].x, centres[i].y, r, &c, 1)) continue;
        all[n++] = {centres[i].x, centres[i].y, r};
      }
    }
  Geo2d_RemoveDuplicateCircles(&n, all);
  CopyOut(all, n, count, circles);
  return 1;
}

int Geo2d_Circle2LinesCircleByOption(Geo2d_Line line1, Geo2d_Line line2, Geo2d_Circle c, wchar_t side1,
                                     wchar_t side2, wchar_t tangency, wchar_t extreme, int* count,
                                     Geo2d_Circle circles[8]) {
  *count = 0;
  int n = 0;
  Geo2d_Circle all[8];
  if (!Geo2d_Circles2LinesCircle(line1, line2, c, &n, all)) return 0;
  CircleChoice choice(n, all);
  // The letters pair with the givens in argument order, and all of them are applied before the
  // extreme letter in Pick.
  if (!choice.Side(side1, line1) || !choice.Side(side2, line2) || !choice.Tangency(tangency, c)) return 0;
  return choice.Pick(extreme, count, circles);
}

int Geo2d_Circle2LinesCircleNearest(Geo2d_Line line1, Geo2d_Line line2, Geo2d_Circle c, Geo2d_Point q1,
                                    Geo2d_Point q2, Geo2d_Point q3, int* found, Geo2d_Circle* circle) {
  int n = 0;
  Geo2d_Circle all[8];
  Geo2d_Point refs[3] = {q1, q2, q3};
  int ok = Geo2d_Circles2LinesCircle(line1, line2, c, &n, all);
  return NearestCircleOf(ok, n, all, refs, 3, found, circle);
}

// ---- CSCC: tangent to a line and two circles ----------------------------------------------------

int Geo2d_CirclesLine2Circles(Geo2d_Line line, Geo2d_Circle c1, Geo2d_Circle c2, int* count,
                              Geo2d_Circle circles[8]) {
  Geo2d_Tolerance = (c1.r + c2.r) * kBaseTolerance;
  *count = 0;
  if (!Geo2d_IsValidLine(line.a, line.b) || !(c1.r > 0) || !(c2.r > 0)) return 0;
  double m = Norm(line);
  const Geo2d_Circle given[2] = {c1, c2};
  Geo2d_Circle all[8];
  int n = 0;
  for (double h : {c1.r, -c1.r})
    for (double k : {c2.r, -c2.r}) {
      // Difference of |X - C1|² = (δ + h)² and |X - C2|² = (δ + k)², where δ is the signed
      // distance to the line. The squares cancel and a line for X remains.
      Geo2d_Line locus{
          (h - k) * line.a / m + (c1.x - c2.x), (h - k) * line.b / m + (c1.y - c2.y),
          (h - k) * line.c / m - (c1.x * c1.x - c2.x * c2.x + c1.y * c1.y - c2.y * c2.y - h * h + k * k) / 2,
          0};
      // A zero normal means that this sign pair determines no line; the other pairs are still
      // tried.
      if (!Geo2d_NormalizeLineUp(&locus)) continue;
      int kc = 0;
      Geo2d_Point centres[2];
      Geo2d_CentresOnLocusLine2Circles(locus, line, c1.x, c1.y, h, &kc, centres);
      for (int i = 0; i < kc; ++i) {
        double r = 0;
        if (!Geo2d_DistanceToLine(centres[i].x, centres[i].y, line, &r)) continue;
        // Either given circle can satisfy the equations if it touches the line and the other
        // circle, so both are in the list.
        if (Geo2d_Sign(r) == 0 || IsGivenCircle(centres[i].x, centres[i].y, r, given, 2)) continue;
        all[n++] = {centres[i].x, centres[i].y, r};
      }
    }
  Geo2d_RemoveDuplicateCircles(&n, all);
  CopyOut(all, n, count, circles);
  return 1;
}

int Geo2d_CircleLine2CirclesByOption(Geo2d_Line line, Geo2d_Circle c1, Geo2d_Circle c2, wchar_t side,
                                     wchar_t tangency1, wchar_t tangency2, wchar_t extreme, int* count,
                                     Geo2d_Circle circles[8]) {
  *count = 0;
  int n = 0;
  Geo2d_Circle all[8];
  if (!Geo2d_CirclesLine2Circles(line, c1, c2, &n, all)) return 0;
  CircleChoice choice(n, all);
  if (!choice.Side(side, line) || !choice.Tangency(tangency1, c1) || !choice.Tangency(tangency2, c2))
    return 0;
  return choice.Pick(extreme, count, circles);
}

int Geo2d_CircleLine2CirclesNearest(Geo2d_Line line, Geo2d_Circle c1, Geo2d_Circle c2, Geo2d_Point q1,
                                    Geo2d_Point q2, Geo2d_Point q3, int* found, Geo2d_Circle* circle) {
  int n = 0;
  Geo2d_Circle all[8];
  Geo2d_Point refs[3] = {q1, q2, q3};
  int ok = Geo2d_CirclesLine2Circles(line, c1, c2, &n, all);
  return NearestCircleOf(ok, n, all, refs, 3, found, circle);
}

// ---- CCCC: tangent to three circles -------------------------------------------------------------

int Geo2d_Circles3Circles(Geo2d_Circle c1, Geo2d_Circle c2, Geo2d_Circle c3, int* count,
                          Geo2d_Circle circles[8]) {
  Geo2d_Tolerance = (c1.r + c2.r + c3.r) * kBaseTolerance;
  *count = 0;
  if (!(c1.r > 0) || !(c2.r > 0) || !(c3.r > 0)) return 0;
  const Geo2d_Circle given[3] = {c1, c2, c3};
  // c3 keeps its positive radius. Reversing all three signs only reverses the sign of rho, whose
  // magnitude is used, so four combinations cover all eight and each gives at most two circles.
  const double signs[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
  Geo2d_Circle all[8];
  int n = 0;
  // The result tells the equal-radius branch whether the circle was accepted.
  auto keep = [&](double x, double y, double r) {
    if (Geo2d_Sign(r) == 0 || IsGivenCircle(x, y, r, given, 3)) return false;
    all[n++] = {x, y, r};
    return true;
  };
  for (const auto& sg : signs) {
    Geo2d_Circle s1{c1.x, c1.y, sg[0] * c1.r}, s2{c2.x, c2.y, sg[1] * c2.r}, s3 = c3;
    double r1 = s1.r, r2 = s2.r, r3 = s3.r;
    double G = r1 - r2, U = r1 - r3;
    double h1 = c1.x * c1.x + c1.y * c1.y - r1 * r1, h2 = c2.x * c2.x + c2.y * c2.y - r2 * r2,
           h3 = c3.x * c3.x + c3.y * c3.y - r3 * r3;
    // With equal signed radii the radius drops out of the differences and RadiusFromPair would
    // divide by zero, so the centre is found on its own.
    if (Geo2d_Sign(G) == 0 && Geo2d_Sign(U) == 0) {
      // Equal signed radii: the centre is the radical centre of the three circles.
      Geo2d_Line l12{c1.x - c2.x, c1.y - c2.y, -(h1 - h2) / 2, 0};
      Geo2d_Line l13{c1.x - c3.x, c1.y - c3.y, -(h1 - h3) / 2, 0};
      // Two circles with the same centre give no axis, so this sign case adds nothing.
      if (!Geo2d_NormalizeLineUp(&l12) || !Geo2d_NormalizeLineUp(&l13)) continue;
      int found = 0;
      Geo2d_Point x;
      if (!Geo2d_IntersectLines(l12, l13, &found, &x) || !found) continue;
      double d = 0;
      Geo2d_Distance(x.x, x.y, c1.x, c1.y, &d);
      // d is the distance from the radical centre to c1. With d = 5 and radii of 2, the circle of
      // radius 3 touches the givens from outside and the one of radius 7 encloses them. The second
      // is tried only if the first was kept and d is not zero, since both radii coincide there.
      if (keep(x.x, x.y, std::fabs(d - r1)) && Geo2d_Sign(d) != 0) keep(x.x, x.y, std::fabs(d + r1));
      continue;
    }
    // Combines the three equations |X - ci|² = (rho + ri)² with the weights r2 - r3, r3 - r1 and
    // r1 - r2. These weights sum to zero, and so do their products with the radii, so |X|², rho²
    // and rho all cancel and a line for X remains.
    Geo2d_Line locus{-(r2 - r3) * c1.x - (r3 - r1) * c2.x - G * c3.x,
                     -(r2 - r3) * c1.y - (r3 - r1) * c2.y - G * c3.y,
                     (h1 * (r2 - r3) + h2 * (r3 - r1) + h3 * G) / 2, 0};
    if (!Geo2d_NormalizeLineUp(&locus)) return 0;
    // Picks a partner whose signed radius differs from that of s1, as the division in
    // RadiusFromPair requires. When G is zero, U is not, because the case with both zero was
    // handled above.
    const Geo2d_Circle& pair = Geo2d_Sign(G) != 0 ? s2 : s3;
    int k = 0;
    Geo2d_Point centres[2];
    Geo2d_CentresTouching3Circles(locus, s1, pair, &k, centres);
    for (int i = 0; i < k; ++i) {
      // rho can be negative for this choice of signs; its magnitude is the radius.
      double rho = RadiusFromPair(s1, pair, centres[i].x, centres[i].y);
      keep(centres[i].x, centres[i].y, std::fabs(rho));
    }
  }
  // The same circle can come out of different sign cases, so duplicates go only after all of them
  // have run.
  Geo2d_RemoveDuplicateCircles(&n, all);
  CopyOut(all, n, count, circles);
  return 1;
}

int Geo2d_Circle3CirclesByOption(Geo2d_Circle c1, Geo2d_Circle c2, Geo2d_Circle c3, wchar_t tangency1,
                                 wchar_t tangency2, wchar_t tangency3, wchar_t extreme, int* count,
                                 Geo2d_Circle circles[8]) {
  *count = 0;
  int n = 0;
  Geo2d_Circle all[8];
  if (!Geo2d_Circles3Circles(c1, c2, c3, &n, all)) return 0;
  CircleChoice choice(n, all);
  // The letters are tested against the original circles with positive radii, not the signed copies
  // used while solving.
  if (!choice.Tangency(tangency1, c1) || !choice.Tangency(tangency2, c2) || !choice.Tangency(tangency3, c3))
    return 0;
  return choice.Pick(extreme, count, circles);
}

int Geo2d_Circle3CirclesNearest(Geo2d_Circle c1, Geo2d_Circle c2, Geo2d_Circle c3, Geo2d_Point q1,
                                Geo2d_Point q2, Geo2d_Point q3, int* found, Geo2d_Circle* circle) {
  int n = 0;
  Geo2d_Circle all[8];
  // One pick per given circle, but they are not paired: the list is passed as a whole along with
  // all solutions.
  Geo2d_Point refs[3] = {q1, q2, q3};
  int ok = Geo2d_Circles3Circles(c1, c2, c3, &n, all);
  return NearestCircleOf(ok, n, all, refs, 3, found, circle);
}
