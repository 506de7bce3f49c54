/*
 * Computes the corners and lines of the shape commands from plain numbers and points, without
 * touching the drawing. Rectangles and ovals are laid out parallel to the axes and then turned
 * about a fixed point; centre lines are built from directions and lengths, with an overhang given
 * as a ratio, an absolute length or a length times DIMSCALE. Tvx_ComputeCenterLines chooses the
 * construction by kind and leaves its lines as pairs in ends. The ruled frame adds up pitches,
 * which Tvx_ParsePitch can read from typed entries. The functions keep no state between calls.
 */
#include "draw_shapes.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace {

constexpr double kPi = 3.14159265358979323846;
// Serves both as a length in drawing units and, in TwoLines, as the limit for the sine of the
// angle between two lines.
constexpr double kTol = 1e-8;

double Rad(double deg) {
  return deg * kPi / 180.0;
}

AcGePoint3d Polar(const AcGePoint3d& from, double radians, double dist) {
  return AcGePoint3d(from.x + dist * std::cos(radians), from.y + dist * std::sin(radians), from.z);
}

AcGePoint3d Turn(const AcGePoint3d& p, const AcGePoint3d& about, double radians) {
  double c = std::cos(radians), s = std::sin(radians);
  double dx = p.x - about.x, dy = p.y - about.y;
  return AcGePoint3d(about.x + dx * c - dy * s, about.y + dx * s + dy * c, p.z);
}

double Dist2d(const AcGePoint3d& a, const AcGePoint3d& b) {
  return std::hypot(b.x - a.x, b.y - a.y);
}

double Angle2d(const AcGePoint3d& a, const AcGePoint3d& b) {
  double r = std::atan2(b.y - a.y, b.x - a.x);
  return r < 0 ? r + 2 * kPi : r;
}

// fmod keeps the sign of its argument, so a negative remainder is moved up by a full turn: -90
// degrees becomes 270.
double Norm2Pi(double r) {
  r = std::fmod(r, 2 * kPi);
  return r < 0 ? r + 2 * kPi : r;
}

// Returns the full length including both overhangs. For an extent of 100, mode 1 with 3 gives 106,
// mode 2 with 3 and a DIMSCALE of 2 gives 112, and ratio 1.2 gives 120.
double Overhang(double extent, int mode, double value, double dimscale) {
  switch (mode) {
    case 1:
      return extent + 2 * value;
    case 2:
      return extent + 2 * value * dimscale;
    default:
      return value * extent;
  }
}

// Two lines through C at the angles (degrees added to alpha), half lengths w and h.
void Cross(TvxCenterGeom& g, const AcGePoint3d& c, double w, double h) {
  double a = Rad(g.angle);
  g.ends[0] = Polar(c, a - kPi, w);
  g.ends[1] = Polar(c, a, w);
  g.ends[2] = Polar(c, a + kPi / 2, h);
  g.ends[3] = Polar(c, a + 3 * kPi / 2, h);
  g.count = 2;
}

// Foot of the point on the line through `on` with the unit direction.
AcGePoint3d Foot(const AcGePoint3d& p, const AcGePoint3d& on, double dx, double dy) {
  double t = (p.x - on.x) * dx + (p.y - on.y) * dy;
  return AcGePoint3d(on.x + t * dx, on.y + t * dy, on.z);
}

// Unlike Overhang, this is the amount for one end: a length of 100 at ratio 1.2 gives (120 - 100)
// / 2 = 10. A ratio below 1 gives a negative amount, which shortens the line.
double Extension(double length, int mode, double value, double dimscale) {
  switch (mode) {
    case 1:
      return value;
    case 2:
      return value * dimscale;
    default:
      return (value * length - length) / 2;
  }
}

// Moves both ends of a segment away from the point `from` by e along the segment.
void Extend(AcGePoint3d& a, AcGePoint3d& b, const AcGePoint3d& from, double e) {
  double len = Dist2d(a, b);
  if (len <= kTol) return;
  double dx = (b.x - a.x) / len, dy = (b.y - a.y) / len;
  double sa = (a.x - from.x) * dx + (a.y - from.y) * dy;
  double sb = (b.x - from.x) * dx + (b.y - from.y) * dy;
  // The direction runs from a to b, so sa is below sb and ka is -1: a moves back and b forward.
  // With e = 2, the segment 0..10 becomes -2..12.
  double ka = sa < sb ? -1 : 1;
  a.set(a.x + ka * e * dx, a.y + ka * e * dy, a.z);
  b.set(b.x - ka * e * dx, b.y - ka * e * dy, b.z);
}

struct Line2 {
  double a, b, c;
};

// a*x + b*y + c = 0 with (a, b) a unit normal pointing up (or right for a vertical line).
bool LineOf(const AcGePoint3d& p, const AcGePoint3d& q, Line2& l) {
  double dx = q.x - p.x, dy = q.y - p.y, len = std::hypot(dx, dy);
  if (len <= kTol) return false;
  l.a = -dy / len;
  l.b = dx / len;
  // Fixing the side of the normal makes c comparable between parallel lines, whichever way they
  // were drawn. The lines y = 0 and y = 5 both get the normal (0, 1), with c = 0 and c = -5.
  if (l.b < -kTol || (std::fabs(l.b) <= kTol && l.a < 0)) {
    l.a = -l.a;
    l.b = -l.b;
  }
  l.c = -(l.a * p.x + l.b * p.y);
  return true;
}

bool TwoLines(TvxCenterGeom& g, double dimscale) {
  Line2 l1, l2;
  if (!LineOf(g.p1, g.p2, l1) || !LineOf(g.q1, g.q2, l2)) return false;
  // Both normals have unit length, so this is the sine of the angle between the lines; near 0 they
  // are parallel.
  double cross = l1.a * l2.b - l1.b * l2.a;
  AcGePoint3d a1 = g.p1, a2 = g.p2;
  if (std::fabs(cross) <= kTol) {
    if (std::fabs(l1.c - l2.c) <= kTol) return false;  // one infinite line
    double d1 = Angle2d(a1, a2), d2 = Angle2d(g.q1, g.q2);
    double diff = Norm2Pi(d1 - d2);
    // Parallel directions differ by 0 or by half a turn. For half a turn the first line is
    // reversed, so that a1 pairs with q1 and a2 with q2 at the same end.
    if (diff > kTol && 2 * kPi - diff > kTol) std::swap(a1, a2);
    AcGePoint3d m1((a1.x + a2.x) / 2, (a1.y + a2.y) / 2, a1.z), m2((g.q1.x + g.q2.x) / 2, (g.q1.y + g.q2.y) / 2, a1.z);
    // The middle of the two midpoints lies halfway between the lines, so the centre line runs
    // through it.
    AcGePoint3d c((m1.x + m2.x) / 2, (m1.y + m2.y) / 2, a1.z);
    double len = Dist2d(a1, a2), dx = (a2.x - a1.x) / len, dy = (a2.y - a1.y) / len;
    // Projects both candidates onto the middle line and keeps the one farther from c, so the
    // result covers the longer reach. For (0,0)-(10,0) and (0,4)-(20,4), c is (7.5,2) and the ends
    // are (0,2) and (20,2); ratio 1.2 then moves them to (-2,2) and (22,2).
    auto farther = [&](const AcGePoint3d& u, const AcGePoint3d& v) {
      AcGePoint3d fu = Foot(u, c, dx, dy), fv = Foot(v, c, dx, dy);
      return Dist2d(fu, c) >= Dist2d(fv, c) ? fu : fv;
    };
    AcGePoint3d s = farther(a1, g.q1), e = farther(a2, g.q2);
    Extend(s, e, c, Extension(Dist2d(s, e), g.mode, g.value, dimscale));
    g.ends[0] = s;
    g.ends[1] = e;
    g.count = 1;
    return Dist2d(s, e) > kTol;
  }
  // Solves the two line equations; the division is possible because the parallel case has already
  // returned.
  AcGePoint3d x((l1.b * l2.c - l2.b * l1.c) / cross, (l2.a * l1.c - l1.a * l2.c) / cross, a1.z);
  // A line leaves the intersection in two directions. The pick decides which is meant: a point is
  // set off each way at the pick's distance, and the nearer one gives the angle.
  auto towardPick = [&](const AcGePoint3d& p, const AcGePoint3d& q, const AcGePoint3d& pick) {
    double d = Dist2d(x, pick), len = Dist2d(p, q);
    double dx = (q.x - p.x) / len, dy = (q.y - p.y) / len;
    AcGePoint3d plus(x.x + d * dx, x.y + d * dy, x.z), minus(x.x - d * dx, x.y - d * dy, x.z);
    return Dist2d(plus, pick) <= Dist2d(minus, pick) ? Angle2d(x, plus) : Angle2d(x, minus);
  };
  double t1 = towardPick(a1, a2, g.pick1), t2 = towardPick(g.q1, g.q2, g.pick2);
  // Angles that straddle 0 may average to the opposite direction, which is still the same line:
  // 350 and 10 degrees give 180, not 0. The steps below use the bisector as a line, so this does
  // not matter.
  double bis = (t1 + t2) / 2, bx = std::cos(bis), by = std::sin(bis);
  std::vector<AcGePoint3d> feet;
  bool atX = false;
  // The four end points are projected onto the bisector. An end at the intersection counts once,
  // and coinciding feet are merged, so the number of feet tells the cases below apart.
  for (const AcGePoint3d* p : {&a1, &a2, &g.q1, &g.q2}) {
    if (Dist2d(*p, x) <= kTol) {
      if (atX) continue;
      atX = true;
    }
    AcGePoint3d f = Foot(*p, x, bx, by);
    bool seen = false;
    for (const AcGePoint3d& e : feet)
      if (Dist2d(e, f) <= kTol) seen = true;
    if (!seen) feet.push_back(f);
  }
  AcGePoint3d s, e;
  if (feet.size() < 2) return false;
  // Two feet give a line from the intersection to the farther foot. The legs (0,0)-(10,0) and
  // (0,0)-(0,10), picked on themselves, leave the feet (0,0) and (5,5); ratio 1.2 extends that to
  // (-0.5,-0.5) and (5.5,5.5).
  if (feet.size() == 2) {
    s = x;
    e = Dist2d(feet[0], x) >= Dist2d(feet[1], x) ? feet[0] : feet[1];
  } else {
    // With three or four feet the line spans the outermost ones, ordered by their signed position
    // along the bisector.
    auto along = [&](const AcGePoint3d& p) { return (p.x - x.x) * bx + (p.y - x.y) * by; };
    auto lo = std::min_element(feet.begin(), feet.end(), [&](auto& u, auto& v) { return along(u) < along(v); });
    auto hi = std::max_element(feet.begin(), feet.end(), [&](auto& u, auto& v) { return along(u) < along(v); });
    s = *lo;
    e = *hi;
  }
  AcGePoint3d mid((s.x + e.x) / 2, (s.y + e.y) / 2, s.z);
  Extend(s, e, mid, Extension(Dist2d(s, e), g.mode, g.value, dimscale));
  g.ends[0] = s;
  g.ends[1] = e;
  g.count = 1;
  // A negative extension can make the ends meet: ratio 0 moves both to the middle, and there is
  // nothing to draw.
  return Dist2d(s, e) > kTol;
}

}  // namespace

void Tvx_RectPlacedCorners(int type, const AcGePoint3d& place, double width, double height, double angle,
                           AcGePoint3d corners[4]) {
  const double px = place.x, py = place.y, pz = place.z;
  // Column 0 puts the point on the left side and row 0 on the bottom side; type must be 1..9,
  // which is not checked. Type 5 at (0,0) with a size of 40 x 20 starts at (-20,10) and goes round
  // by (-20,-10) and (20,-10) to (20,10).
  int col = (type - 1) % 3, row = (type - 1) / 3;
  double x0 = col == 0 ? px : col == 1 ? px - width / 2 : px - width;
  double y0 = row == 0 ? py + height : row == 1 ? py + height / 2 : py;
  corners[0].set(x0, y0, pz);
  corners[1].set(x0, y0 - height, pz);
  corners[2].set(x0 + width, y0 - height, pz);
  corners[3].set(x0 + width, y0, pz);
  if (angle == 0) return;
  for (int i = 0; i < 4; ++i)
    if (!corners[i].isEqualTo(place)) corners[i] = Turn(corners[i], place, Rad(angle));
}

void Tvx_RectTwoCorners(const AcGePoint3d& first, const AcGePoint3d& second, double angle, AcGePoint3d corners[4]) {
  // Turning the second corner back makes the sides parallel to the axes, so the other corners just
  // mix coordinates; the turn at the end undoes it. At 45 degrees, (0,0) and (0,14.14) give s =
  // (10,10), and C1 and C3 end at (-7.07,7.07) and (7.07,7.07).
  AcGePoint3d s = angle != 0 ? Turn(second, first, -Rad(angle)) : second;
  corners[0] = first;
  corners[1].set(first.x, s.y, first.z);
  corners[2].set(s.x, s.y, second.z);
  corners[3].set(s.x, first.y, second.z);
  if (angle == 0) return;
  for (int i = 1; i < 4; ++i) corners[i] = Turn(corners[i], first, Rad(angle));
}

bool Tvx_ComputeOval(const TvxOvalInput& in, const AcGePoint3d& first, const AcGePoint3d& second,
                     AcGePoint3d corners[4], double* radius, double* angleDeg) {
  double s = in.scale > 1e-8 ? in.scale : 1;
  // The scale applies to the typed radius and, in types 2 and 3, to the typed distance; a distance
  // between two points is taken as it is.
  double r = in.radius * s;
  if (in.diameter) r /= 2;
  if (r <= 0) return false;
  AcGePoint3d origin(first.x, first.y, 0), c1, c2;
  double angle = 0;
  if (in.type == 0 || in.type == 1) {
    AcGePoint3d b = second;
    if (in.axisFilter == 1) b.y = first.y;
    if (in.axisFilter == 2) b.x = first.x;
    if (b.x == first.x && b.y == first.y && b.z == first.z) return false;
    double d = Dist2d(first, b);
    angle = std::atan2(b.y - first.y, b.x - first.x) * 180.0 / kPi;
    if (in.type == 1) {
      // The outer ends must be more than two radii apart, or no distance is left between the arc
      // centres. With d = 100 and r = 10 the centres lie at 10 and 90 along the axis.
      if (d <= 2 * r) return false;
      c1.set(origin.x + r, origin.y, 0);
      c2.set(origin.x + d - r, origin.y, 0);
    } else {
      if (d <= 0) return false;
      c1 = origin;
      c2.set(origin.x + d, origin.y, 0);
    }
  } else {
    double dist = in.distance * s;
    if (dist <= 0) return false;
    // Type 3 gives the overall length, so the end radius comes off: 100 with r = 10 puts the
    // centres 40 from the middle, where type 2 puts them at 50.
    double half = in.type == 2 ? dist / 2 : dist / 2 - r;
    if (in.type == 3 && dist <= 2 * r) return false;
    c1.set(origin.x - half, origin.y, 0);
    c2.set(origin.x + half, origin.y, 0);
    angle = in.angle;
  }
  // The order is lower pair, then upper pair, both from c1 to c2, so it does not go round the
  // outline as the rectangle corners do.
  corners[0].set(c1.x, c1.y - r, 0);
  corners[1].set(c2.x, c2.y - r, 0);
  corners[2].set(c1.x, c1.y + r, 0);
  corners[3].set(c2.x, c2.y + r, 0);
  for (int i = 0; i < 4; ++i) corners[i] = Turn(corners[i], origin, Rad(angle));
  if (radius) *radius = r;
  if (angleDeg) *angleDeg = angle;
  return true;
}

void Tvx_ParseOverhang(const TCHAR* text, int* mode, double* value) {
  const TCHAR* t = text ? text : L"";
  // The case of the letter matters: "A3" is 3 absolute, "a3" is 3 times DIMSCALE. A null text or
  // one without a number gives the value 0.
  int m = t[0] == L'A' ? 1 : t[0] == L'a' ? 2 : 0;
  if (mode) *mode = m;
  if (value) *value = std::wcstod(m ? t + 1 : t, nullptr);
}

bool Tvx_OvalCenterLines(const AcGePoint3d& f, const AcGePoint3d& g, double rho, int mode, double value,
                         double dimscale, double scale, AcGePoint3d lines[6]) {
  if (rho <= 1e-8 || Dist2d(f, g) < 1e-8) return false;
  double k = dimscale > 0 ? dimscale : 1;
  // The reach is measured from an arc centre: a radius of 10 gives 13 with "A3" and 12 with ratio
  // 1.2. The scale then multiplies the whole reach, radius included.
  double q = mode == 1 ? value + rho : mode == 2 ? value * k + rho : value * rho;
  q *= scale > 1e-8 ? scale : 1;
  double a = std::atan2(g.y - f.y, g.x - f.x);
  lines[2] = Polar(f, a + kPi / 2, q);
  lines[3] = Polar(f, a - kPi / 2, q);
  lines[4] = Polar(g, a + kPi / 2, q);
  lines[5] = Polar(g, a - kPi / 2, q);
  AcGePoint3d s1 = Polar(f, a, q), e1 = Polar(g, a + kPi, q);
  AcGePoint3d s2 = Polar(f, a + kPi, q), e2 = Polar(g, a, q);
  // For centres 80 apart and q = 12, the inward pair is 56 long and the outward pair 104, so the
  // outward one is taken. Only a negative q makes the inward pair longer.
  bool firstLonger = Dist2d(s1, e1) >= Dist2d(s2, e2);
  lines[0] = firstLonger ? s1 : s2;
  lines[1] = firstLonger ? e1 : e2;
  return true;
}

// Kinds 3 and 5 set count before their length test, so the return value, not count, tells whether
// there is something to draw.
bool Tvx_ComputeCenterLines(TvxCenterGeom& g, double dimscale) {
  double k = dimscale > 0 ? dimscale : 1;
  g.count = 0;
  switch (g.kind) {
    case 3: {
      AcGePoint3d c((g.p1.x + g.p2.x) / 2, (g.p1.y + g.p2.y) / 2, g.p1.z);
      double half = Dist2d(g.p1, g.p2) / 2, a = Rad(g.angle);
      // Turning the diagonal's ends back by the angle lets width and height be read as plain x and
      // y differences. At angle 0, (0,0) and (100,50) with ratio 1.2 give lines of 120 and 60
      // crossing at (50,25).
      AcGePoint3d r1 = Polar(c, Angle2d(c, g.p1) - a, half), r2 = Polar(c, Angle2d(c, g.p2) - a, half);
      double w = std::fabs(r1.x - r2.x), h = std::fabs(r1.y - r2.y);
      // A side of zero stays zero, so that an absolute overhang does not make a line out of
      // nothing.
      if (w > kTol) w = Overhang(w, g.mode, g.value, k);
      if (h > kTol) h = Overhang(h, g.mode, g.value, k);
      Cross(g, c, w / 2, h / 2);
      return w > kTol || h > kTol;
    }
    case 5: {
      double e = g.radius;
      // The value 0 keeps the ends on the circle; as a ratio it would shrink the cross to a point.
      // A radius of 10 with "A3" gives (20 + 6) / 2 = 13.
      if (g.value != 0) e = Overhang(2 * g.radius, g.mode, g.value, k) / 2;
      double a = Rad(g.angle);
      g.ends[0] = Polar(g.p1, a, e);
      g.ends[1] = Polar(g.p1, a + kPi, e);
      g.ends[2] = Polar(g.p1, a + kPi / 2, e);
      g.ends[3] = Polar(g.p1, a + 3 * kPi / 2, e);
      g.count = 2;
      return e > kTol;
    }
    case 8: {
      if (Dist2d(g.p1, g.p2) <= kTol) return false;
      AcGePoint3d s, e;
      if (g.mode == 0) {
        // The weights add up to 1 and stretch the segment about its middle: ratio 1.2 gives 1.1
        // and -0.1, so 0..10 becomes -1..11.
        double u = (1 + g.value) / 2, w = (1 - g.value) / 2;
        s.set(u * g.p1.x + w * g.p2.x, u * g.p1.y + w * g.p2.y, g.p1.z);
        e.set(w * g.p1.x + u * g.p2.x, w * g.p1.y + u * g.p2.y, g.p2.z);
      } else {
        double v = g.mode == 1 ? g.value : g.value * k;
        s = Polar(g.p1, Angle2d(g.p2, g.p1), v);
        e = Polar(g.p2, Angle2d(g.p1, g.p2), v);
      }
      g.ends[0] = s;
      g.ends[1] = e;
      g.count = 1;
      return true;
    }
    case 9: {
      if (Dist2d(g.p1, g.p2) <= kTol) return false;
      // The corner's offsets are the half lengths themselves; value and mode play no part here. An
      // offset of (30,20) gives lines of 60 and 40.
      Cross(g, g.p1, std::fabs(g.p2.x - g.p1.x), std::fabs(g.p2.y - g.p1.y));
      return true;
    }
    case 4:
      return TwoLines(g, k);
    default:
      return false;
  }
}

bool Tvx_ParsePitch(const TCHAR* text, double factor, bool (*eval)(const TCHAR*, double*), double* pitch,
                    int* count) {
  CString t(text ? text : L"");
  // An entry is kept in 64 characters with its terminator.
  if (t.GetLength() > kTvxPitchMaxChars) return false;
  t.Trim();
  if (t.IsEmpty()) return false;
  // The suffix closes the last typed number and supplies a count of 1 when there is none: "25"
  // yields 25 and 1, "25_3" yields 25 and 3. A text without digits or points still fails, because
  // the final 1 has no separator after it and is not stored.
  t += L"_1_1";
  CString numbers[2];
  int found = 0;
  CString current;
  for (int i = 0; i < t.GetLength() && found < 2; ++i) {
    TCHAR ch = t[i];
    if ((ch >= L'0' && ch <= L'9') || ch == L'.') {
      current += ch;
    } else if (!current.IsEmpty()) {
      numbers[found++] = current;
      current.Empty();
    }
  }
  if (found < 2) return false;
  double v[2];
  for (int i = 0; i < 2; ++i)
    if (!eval(numbers[i], &v[i]) || v[i] <= 1e-8) return false;
  *pitch = factor * v[0];
  *count = std::max(1, static_cast<int>(std::floor(v[1])));
  // The count is rounded down but kept at 1 or more: 2.9 gives 2 and 0.5 gives 1.
  return true;
}

std::vector<TvxFrameLine> Tvx_FrameLines(int type, bool outer, const std::vector<TvxPitch>& columns,
                                         const std::vector<TvxPitch>& rows, const AcGePoint3d& at) {
  std::vector<TvxFrameLine> out;
  if (columns.empty() || rows.empty()) return out;
  double w = 0, h = 0;
  for (const TvxPitch& p : columns) w += p.pitch * p.count;
  for (const TvxPitch& p : rows) h += p.pitch * p.count;
  const bool left = type % 2 == 1;  // the frame hangs to the left of the point
  double x1 = left ? at.x - w : at.x, x2 = left ? at.x : at.x + w;
  double y0, dy;
  // Selects where the first row starts and which way the rows run. Types 0-3 go upwards and 4-7
  // downwards; the frame lies below the point for 0, 1, 4 and 5, and above it for 2, 3, 6 and 7.
  // With type 4 at y = 100, the rows 10 x 2 and 5 x 1 give lines at 100, 90, 80 and 75.
  switch (type / 2) {
    case 0:
      y0 = at.y - h, dy = 1;
      break;
    case 1:
      y0 = at.y, dy = 1;
      break;
    case 2:
      y0 = at.y, dy = -1;
      break;
    default:
      y0 = at.y + h, dy = -1;
      break;
  }
  double y1 = y0, y2 = y0 + dy * h;
  std::vector<TvxFrameLine> horizontal, vertical;
  auto add = [&](std::vector<TvxFrameLine>& to, double ax, double ay, double bx, double by) {
    to.push_back({AcGePoint3d(ax, ay, at.z), AcGePoint3d(bx, by, at.z)});
  };
  double y = y0;
  add(horizontal, x1, y, x2, y);
  for (const TvxPitch& p : rows)
    for (int i = 0; i < p.count; ++i) {
      y += dy * p.pitch;
      add(horizontal, x1, y, x2, y);
    }
  // Columns run from left to right even when the frame hangs to the left of the point.
  double x = x1;
  add(vertical, x, y1, x, y2);
  for (const TvxPitch& p : columns)
    for (int i = 0; i < p.count; ++i) {
      x += p.pitch;
      add(vertical, x, y1, x, y2);
    }
  for (auto* list : {&horizontal, &vertical}) {
    if (outer) {
      out.insert(out.end(), list->begin(), list->end());
    } else if (list->size() > 2) {
      out.insert(out.end(), list->begin() + 1, list->end() - 1);
    }
  }
  return out;
}
