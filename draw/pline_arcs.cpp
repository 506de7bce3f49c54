/*
 * Computes the bulge of a polyline arc segment, and where needed its end point, from different
 * kinds of input. The bulge is the tangent of a quarter of the included angle, positive for a
 * counter-clockwise arc. Functions that can fail return false and leave their outputs alone. Most
 * constructions find a counter-clockwise angle, check it with Tvx_ArcAngleUsable and convert it
 * with Tvx_AngleBulge, where reverse selects the clockwise arc between the same end points.
 */
#include "pline_arcs.h"

#include <algorithm>
#include <cmath>

#include "tvx_numeric.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

double Dist(const AcGePoint2d& a, const AcGePoint2d& b) {
  return std::hypot(b.x - a.x, b.y - a.y);
}

double Angle(const AcGePoint2d& from, const AcGePoint2d& to) {
  return std::atan2(to.y - from.y, to.x - from.x);
}

AcGePoint2d Polar(const AcGePoint2d& p, double angle, double dist) {
  return AcGePoint2d(p.x + dist * std::cos(angle), p.y + dist * std::sin(angle));
}

bool SamePoint(const AcGePoint2d& a, const AcGePoint2d& b) {
  return Tvx_IsNearZero(Dist(a, b), 6);
}

}  // namespace

// Signed like the bulge: 1 gives pi, a half circle, and -1 gives -pi.
double Tvx_BulgeAngle(double bulge) {
  return 4 * std::atan(bulge);
}

// An arc leaves its chord at half the included angle. From (0,0) to (2,0) with bulge 1 the end
// direction is 0 + 180 / 2 = 90 degrees; with bulge 0 it is that of the chord.
double Tvx_SegmentEndDirection(const AcGePoint2d& s, const AcGePoint2d& e, double bulge) {
  return Tvx_NormalizeAngle(Angle(s, e) + Tvx_BulgeAngle(bulge) / 2, 6);
}

// After no turn or a full turn the end falls on the start, and no bulge can describe such an arc.
bool Tvx_ArcAngleUsable(double angle) {
  double a = Tvx_NormalizeAngle(angle, 6);
  return !Tvx_IsNearZero(a, 6) && !Tvx_IsNearZero(kTwoPi - a, 6);
}

// Expects an angle between 0 and 2pi. 90 degrees gives 0.4142; in reverse the remaining 270
// degrees are run clockwise, giving -2.4142.
double Tvx_AngleBulge(double angle, bool reverse) {
  return reverse ? -std::tan((kTwoPi - angle) / 4) : std::tan(angle / 4);
}

bool Tvx_TangentArcBulge(const AcGePoint2d& s, double direction, const AcGePoint2d& e, double* bulge) {
  double dx = e.x - s.x, dy = e.y - s.y;
  double ux = std::cos(direction), uy = std::sin(direction);
  double cross = ux * dy - uy * dx;
  double dot = ux * dx + uy * dy;
  double len = std::hypot(dx, dy);
  // Cross divided by the length is the sine of the angle between tangent and chord. Near 0 the end
  // lies on the tangent line, ahead or behind, where no arc fits.
  if (Tvx_IsNearZero(len, 6) || Tvx_IsNearZero(cross / len, 6)) return false;
  // The chord makes half the included angle with the tangent.
  double half = std::atan2(cross, dot);
  *bulge = std::tan(half / 2);
  return true;
}

bool Tvx_ThreePointArcBulge(const AcGePoint2d& s, const AcGePoint2d& p, const AcGePoint2d& e, double* bulge) {
  double cross = (p.x - s.x) * (e.y - s.y) - (p.y - s.y) * (e.x - s.x);
  double scale = Dist(s, p) * Dist(s, e);
  // Rejects coincident and nearly collinear points. As d below is twice this cross product, the
  // check also keeps the division from failing.
  if (scale < 1e-12 || std::fabs(cross) < 1e-6 * scale) return false;
  double d = 2 * (s.x * (p.y - e.y) + p.x * (e.y - s.y) + e.x * (s.y - p.y));
  double s2 = s.x * s.x + s.y * s.y, p2 = p.x * p.x + p.y * p.y, e2 = e.x * e.x + e.y * e.y;
  AcGePoint2d c((s2 * (p.y - e.y) + p2 * (e.y - s.y) + e2 * (s.y - p.y)) / d,
                (s2 * (e.x - p.x) + p2 * (s.x - e.x) + e2 * (p.x - s.x)) / d);
  double a0 = Angle(c, s);
  double toP = Tvx_NormalizeAngle(Angle(c, p) - a0, 6);
  double toE = Tvx_NormalizeAngle(Angle(c, e) - a0, 6);
  // If P comes before the end counter-clockwise, the arc runs that way. For S (1,0) and E (-1,0),
  // P (0,1) gives 90 < 180 and bulge 1, while P (0,-1) gives 270 and bulge -1.
  if (toP < toE)
    *bulge = std::tan(toE / 4);
  else
    *bulge = -std::tan((kTwoPi - toE) / 4);
  return true;
}

bool Tvx_CentreEndArc(const AcGePoint2d& s, const AcGePoint2d& c, const AcGePoint2d& q, bool reverse,
                      AcGePoint2d* e, double* bulge) {
  double r = Dist(c, s);
  if (Tvx_IsNearZero(r, 6) || SamePoint(c, q)) return false;
  // Q supplies only a direction; the radius comes from the start. With S (2,0), C (0,0) and Q
  // (0,5) the end is (0,2).
  AcGePoint2d end = Polar(c, Angle(c, q), r);
  if (SamePoint(end, s)) return false;
  double angle = Tvx_NormalizeAngle(Angle(c, end) - Angle(c, s), 6);
  if (!Tvx_ArcAngleUsable(angle)) return false;
  *e = end;
  *bulge = Tvx_AngleBulge(angle, reverse);
  return true;
}

bool Tvx_CentreAngleArc(const AcGePoint2d& s, const AcGePoint2d& c, double angle, bool reverse, AcGePoint2d* e,
                        double* bulge) {
  double r = Dist(c, s);
  if (Tvx_IsNearZero(r, 6) || !Tvx_ArcAngleUsable(angle)) return false;
  // A negative angle becomes its positive equivalent, -90 degrees being 270. The end point is the
  // same with or without reverse.
  double a = Tvx_NormalizeAngle(angle, 6);
  *e = Polar(c, Angle(c, s) + a, r);
  *bulge = Tvx_AngleBulge(a, reverse);
  return true;
}

bool Tvx_CentreChordArc(const AcGePoint2d& s, const AcGePoint2d& c, double chord, bool reverse, AcGePoint2d* e,
                        double* bulge) {
  double r = Dist(c, s);
  // No chord is longer than the diameter. With radius 2, a chord of 2 gives 60 degrees and a chord
  // of 4 gives 180.
  if (Tvx_IsNearZero(r, 6) || Tvx_IsNearZero(chord, 6) || chord > 2 * r) return false;
  double angle = 2 * std::asin(chord / (2 * r));
  if (!Tvx_ArcAngleUsable(angle)) return false;
  *e = Polar(c, Angle(c, s) + angle, r);
  *bulge = Tvx_AngleBulge(angle, reverse);
  return true;
}

bool Tvx_AngleRadiusArc(const AcGePoint2d& s, double angle, double radius, double direction, bool reverse,
                        AcGePoint2d* e, double* bulge) {
  if (Tvx_IsNearZero(radius, 6) || !Tvx_ArcAngleUsable(angle)) return false;
  double a = Tvx_NormalizeAngle(angle, 6);
  // Equals 2 r sin(a / 2): radius 5 and 90 degrees give 7.071. The direction is that of the chord,
  // not of the tangent at the start.
  double chord = 2 * std::fabs(radius) * std::cos(kPi / 2 - a / 2);
  *e = Polar(s, direction, chord);
  *bulge = Tvx_AngleBulge(a, reverse);
  return true;
}

bool Tvx_RadiusEndArcBulge(const AcGePoint2d& s, const AcGePoint2d& e, double radius, bool reverse,
                           double* bulge) {
  double chord = Dist(s, e);
  radius = std::fabs(radius);
  // The margin of 1e-9 admits a half circle whose chord exceeds the diameter by rounding. The min
  // below then keeps asin within its range.
  if (Tvx_IsNearZero(chord, 6) || Tvx_IsNearZero(radius, 6) || chord > 2 * radius + 1e-9) return false;
  // At most pi, so without reverse the result is the shorter arc.
  double angle = 2 * std::asin(std::min(1.0, chord / (2 * radius)));
  *bulge = Tvx_AngleBulge(angle, reverse);
  return true;
}
