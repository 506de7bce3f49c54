/*
 * Joins two picked elements with an arc by finding the corner where they meet, reducing each
 * element to a line or a circle, and solving for a circle tangent to both. With a positive radius,
 * the circle of that size nearest the corner is chosen first and a point on it is passed to the
 * through-point solve; a negative radius passes the reference point to that solve directly. The
 * directions from the corner to the two picks span a sector that is used to refuse unsuitable
 * references and centres. Nothing is kept between calls, so the outcome depends on the arguments
 * alone.
 */
#include "cmd_fillet_geom.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "host.h"
#include "tvx_pick.h"

namespace {

// Serves both as a length in plane units and as an angle in degrees, so changing it shifts
// distance and direction tests together.
constexpr double kTol = 1e-8;
// Factor on the direction vector that turns a ray or xline into a finite stretch; the reach test
// of the through-point mode measures to that artificial end.
constexpr double kStretch = 1e5;
constexpr double kEdge = 0.5;  // degrees: a direction this close to a sector edge is ambiguous
constexpr double kPi = 3.14159265358979323846;

bool IsRound(const TvxFilletElement& e) {
  return e.kind == kTvxKindArc || e.kind == kTvxKindCircle;
}

double Dist(const Geo2d_Point& a, const Geo2d_Point& b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// Direction from a to b in degrees, [0, 360); 0 when at most 1e-8.
double AngleDeg(const Geo2d_Point& a, const Geo2d_Point& b) {
  // atan2 gives -180 to 180, so a point straight below yields -90 and becomes 270. A tiny negative
  // such as -1e-15 rounds to exactly 360 when shifted, which is why the next test folds it back to
  // 0.
  double deg = std::atan2(b.y - a.y, b.x - a.x) * 180.0 / kPi;
  if (deg < 0) deg += 360.0;
  if (deg >= 360.0) deg -= 360.0;
  return deg <= kTol ? 0.0 : deg;
}

// The element as an unbounded line through two of its points.
bool InfiniteLine(const TvxFilletElement& e, Geo2d_Line& line) {
  Geo2d_Point a = e.p1, b = e.kind == kTvxKindLine ? e.p2 : Geo2d_Point{e.p1.x + e.dir.x, e.p1.y + e.dir.y};
  int found = 0;
  return Geo2d_LineFromPoints(a.x, a.y, b.x, b.y, &found, &line) && found;
}

// Where the two elements, both extended, meet nearest to ref.
bool Corner(const TvxFilletElement& e1, const TvxFilletElement& e2, const Geo2d_Point& ref, Geo2d_Point& out) {
  // Arcs count as full circles and lines as unbounded here, so a meeting point beyond an element's
  // ends is still a candidate.
  std::vector<Geo2d_Point> points;
  Geo2d_Point buf[2];
  int n = 0;
  Geo2d_Line l1, l2;
  if (!IsRound(e1) && !IsRound(e2)) {
    if (!InfiniteLine(e1, l1) || !InfiniteLine(e2, l2)) return false;
    int found = 0;
    if (Geo2d_IntersectLines(l1, l2, &found, &buf[0]) && found) points.push_back(buf[0]);
  } else if (IsRound(e1) && IsRound(e2)) {
    if (Geo2d_IntersectCircles(e1.centre.x, e1.centre.y, e1.radius, e2.centre.x, e2.centre.y, e2.radius, &n, buf))
      points.assign(buf, buf + n);
  } else {
    const TvxFilletElement& straight = IsRound(e1) ? e2 : e1;
    const TvxFilletElement& round = IsRound(e1) ? e1 : e2;
    if (!InfiniteLine(straight, l1)) return false;
    if (Geo2d_IntersectLineCircle(l1, round.centre.x, round.centre.y, round.radius, &n, buf))
      points.assign(buf, buf + n);
  }
  // A meeting point 1e8 or more from ref is ignored. With no candidate left the result is false
  // and out keeps its old value.
  double best = 1e8;
  bool any = false;
  for (const Geo2d_Point& p : points) {
    double d = Dist(p, ref);
    if (d < best) {
      best = d;
      out = p;
      any = true;
    }
  }
  return any;
}

// The plane form of an element: a stretch between two points for the straight kinds.
struct PlaneForm {
  bool round = false;
  Geo2d_Point a{0, 0}, b{0, 0};
  Geo2d_Line line{0, 0, 0, 0};
  Geo2d_Circle circle{0, 0, 0};
};

bool MakePlaneForm(const TvxFilletElement& e, const Geo2d_Point& corner, const Geo2d_Point& ref, PlaneForm& form) {
  if (IsRound(e)) {
    form.round = true;
    form.circle = {e.centre.x, e.centre.y, e.radius};
    // A circle form needs a positive radius; zero or less makes the whole fillet fail.
    return e.radius > 0;
  }
  if (e.kind == kTvxKindLine) {
    form.a = e.p1;
    form.b = e.p2;
  } else if (e.kind == kTvxKindXline) {
    // The half of the xline on the reference point's side of the corner stands for it.
    double along = (ref.x - corner.x) * e.dir.x + (ref.y - corner.y) * e.dir.y;
    double s = along < 0 ? -kStretch : kStretch;
    form.a = corner;
    form.b = {corner.x + s * e.dir.x, corner.y + s * e.dir.y};
  } else if (e.kind == kTvxKindRay) {
    form.a = e.p1;
    form.b = {e.p1.x + kStretch * e.dir.x, e.p1.y + kStretch * e.dir.y};
  } else {
    return false;
  }
  int found = 0;
  return Geo2d_LineFromPoints(form.a.x, form.a.y, form.b.x, form.b.y, &found, &form.line) && found;
}

double LineValue(const Geo2d_Line& l, const Geo2d_Point& p) {
  return l.a * p.x + l.b * p.y + l.c;
}

int SideOf(const Geo2d_Line& l, const Geo2d_Point& p) {
  // Dividing by the length of the normal turns the value into a true distance, so kTol means the
  // same for any scaling of the coefficients. For 3x + 4y - 10 = 0 and the point (2,4), 12 / 5
  // gives 2.4, side 1.
  double v = LineValue(l, p) / std::hypot(l.a, l.b);
  return v > kTol ? 1 : v < -kTol ? -1 : 0;
}

// Tangent circles of radius r: for a line the centre on the side of its reference, for a circle the
// same tangency (outside or inside) as its reference.
std::vector<Geo2d_Circle> RadiusCircles(const PlaneForm& f1, const PlaneForm& f2, double r, const Geo2d_Point& ref1,
                                        const Geo2d_Point& ref2) {
  // Two circles can have up to eight tangent circles of one radius: two centre loci around each,
  // every pair crossing at most twice.
  Geo2d_Circle all[8];
  int n = 0;
  if (!f1.round && !f2.round)
    Geo2d_Circles2LinesRadius(f1.line, f2.line, r, &n, all);
  else if (f1.round && f2.round)
    Geo2d_Circles2CirclesRadius(f1.circle, f2.circle, r, &n, all);
  else
    Geo2d_CirclesLineCircleRadius(f1.round ? f2.line : f1.line, f1.round ? f1.circle : f2.circle, r, &n, all);
  auto fits = [&](const PlaneForm& f, const Geo2d_Point& ref, const Geo2d_Circle& c) {
    // A reference on the line has side 0, which a centre at distance r cannot match once r exceeds
    // kTol, so nothing fits then.
    if (!f.round) return SideOf(f.line, {c.x, c.y}) == SideOf(f.line, ref);
    double d = std::hypot(c.x - f.circle.x, c.y - f.circle.y);
    // For an element of radius 10 and r = 2, a reference outside asks for a centre distance of 12
    // and one inside for 8. The slack grows with the sum of the radii, here 1.2e-5.
    bool refOutside = Dist(ref, {f.circle.x, f.circle.y}) > f.circle.r;
    return refOutside ? std::fabs(d - (f.circle.r + r)) <= 1e-6 * (f.circle.r + r)
                      : std::fabs(d - std::fabs(f.circle.r - r)) <= 1e-6 * (f.circle.r + r);
  };
  std::vector<Geo2d_Circle> out;
  for (int i = 0; i < n; ++i)
    if (fits(f1, ref1, all[i]) && fits(f2, ref2, all[i])) out.push_back(all[i]);
  return out;
}

// Circles tangent to both forms and passing through t, unfiltered by side or tangency: the caller
// must choose among them, and the list may be empty.
std::vector<Geo2d_Circle> ThroughCircles(const PlaneForm& f1, const PlaneForm& f2, const Geo2d_Point& t) {
  Geo2d_Circle all[8];
  int n = 0;
  if (!f1.round && !f2.round)
    Geo2d_CirclesPoint2Lines(t, f1.line, f2.line, &n, all);
  else if (f1.round && f2.round)
    Geo2d_CirclesPoint2Circles(t, f1.circle, f2.circle, &n, all);
  else
    Geo2d_CirclesPointLineCircle(t, f1.round ? f2.line : f1.line, f1.round ? f1.circle : f2.circle, &n, all);
  return std::vector<Geo2d_Circle>(all, all + n);
}

Geo2d_Point TangentPoint(const PlaneForm& f, const Geo2d_Circle& c) {
  if (!f.round) {
    // Foot of the perpendicular from the centre, valid for unnormalised coefficients. For 2x - 4 =
    // 0 and the centre (5,1), k is 6 / 4 = 1.5 and the foot is (2,1).
    double k = LineValue(f.line, {c.x, c.y}) / (f.line.a * f.line.a + f.line.b * f.line.b);
    return {c.x - k * f.line.a, c.y - k * f.line.b};
  }
  double dx = c.x - f.circle.x, dy = c.y - f.circle.y, d = std::hypot(dx, dy);
  // Concentric circles have no direction between centres, so the point at angle 0 stands in and
  // the division by d is avoided.
  if (d < kTol) return {f.circle.x + f.circle.r, f.circle.y};
  // The fillet circle around the element's circle touches it on the far side.
  double s = d + f.circle.r < c.r + 1e-9 * c.r ? -1.0 : 1.0;
  return {f.circle.x + s * dx / d * f.circle.r, f.circle.y + s * dy / d * f.circle.r};
}

// Within kEdge degrees of an angle, also across the full turn.
bool NearAngle(double a, double edge) {
  // The remainder lets an edge above 360 be compared with a plain angle. For 359.8 and 0.1 the
  // difference is 359.7, and the shorter way round, 0.3, counts as near.
  double d = std::fmod(std::fabs(a - edge), 360.0);
  return std::min(d, 360.0 - d) <= kEdge;
}

}  // namespace

int Tvx_ComputeFillet(const Geo2d_Point& ref, const TvxFilletElement& first, const TvxFilletElement& second,
                      double radius, TvxFilletResult& out) {
  const bool through = radius < 0;
  Geo2d_Point corner;
  // The corner has to come first, because an xline's plane form starts at it.
  if (!Corner(first, second, ref, corner)) return 0;

  PlaneForm f1, f2;
  if (!MakePlaneForm(first, corner, ref, f1) || !MakePlaneForm(second, corner, ref, f2)) return 0;
  // Bit 1 marks a round first element and bit 2 a round second one: 0 is two straight elements, 3
  // two round ones, 1 and 2 the mixed cases.
  int roundCase = (f1.round ? 1 : 0) | (f2.round ? 2 : 0);

  // From here on w is the corner. Where a round element gives two crossings, the solver receives
  // both picks, so w may differ from the crossing nearest ref; if it finds nothing, that earlier
  // one stays.
  Geo2d_Point w = corner;
  {
    int found = 0;
    Geo2d_Point p;
    int ok = 1;
    if (roundCase == 0)
      ok = Geo2d_IntersectLines(f1.line, f2.line, &found, &p);
    else if (roundCase == 3)
      ok = Geo2d_IntersectCirclesNearest(f1.circle, f2.circle, first.pick, second.pick, &found, &p);
    else
      ok = Geo2d_IntersectLineCircleNearest(f1.round ? f2.line : f1.line, (f1.round ? f1 : f2).circle.x,
                                            (f1.round ? f1 : f2).circle.y, (f1.round ? f1 : f2).circle.r,
                                            first.pick, second.pick, &found, &p);
    if (!ok) return 0;
    if (found) w = p;
  }

  if (through) {
    // The reference against the ends of each straight stretch, as the through-point fillet always
    // tested it.
    for (const PlaneForm* f : {&f1, &f2}) {
      if (f->round) continue;
      bool vertical = std::fabs(f->a.x - f->b.x) <= 1e-7;
      // For a stretch from (0,0) to (10,0), a ref at (10,3) shares an end's x but not its y and is
      // refused, while (10,0) passes. For a vertical stretch, sharing the x is enough to refuse.
      for (const Geo2d_Point& end : {f->a, f->b}) {
        bool sameX = std::fabs(ref.x - end.x) <= 1e-7;
        if ((sameX && std::fabs(ref.y - end.y) > 1e-7) || (vertical && sameX)) return 0;
      }
    }
  }

  Geo2d_Point t = ref;
  if (!through) {
    // Written as a negation so that a NaN radius is refused along with zero.
    if (!(radius > 0)) return 0;
    std::vector<Geo2d_Circle> circles;
    if (roundCase == 0) {
      // Two lines: on the first pick's side of the second line and on the reference's side of the
      // first line.
      Geo2d_Circle all[4];
      // Two crossing lines have four tangent circles of one radius, one in each sector, so the two
      // side tests single out one sector.
      int n = 0;
      Geo2d_Circles2LinesRadius(f1.line, f2.line, radius, &n, all);
      for (int i = 0; i < n; ++i)
        if (SideOf(f2.line, {all[i].x, all[i].y}) == SideOf(f2.line, first.pick) &&
            SideOf(f1.line, {all[i].x, all[i].y}) == SideOf(f1.line, ref))
          circles.push_back(all[i]);
    } else {
      // Each element's side or tangency is that of the other element's pick.
      circles = RadiusCircles(f1, f2, radius, second.pick, first.pick);
    }
    if (circles.empty()) return 0;
    // Of several, the one that lies in the corner itself.
    std::stable_sort(circles.begin(), circles.end(), [&](const Geo2d_Circle& x, const Geo2d_Circle& y) {
      return Dist({x.x, x.y}, w) < Dist({y.x, y.y}, w);
    });
    const Geo2d_Circle& c = circles.front();
    // The probe nearest the corner becomes t. For centre (5,5), radius 5 and w at the origin it is
    // the one at 225 degrees, near (1.46,1.46). Since t lies on the chosen circle, the
    // through-point solve can find that circle again; on equal distances the earlier entry wins.
    static const double kProbes[8] = {0, 225, 90, 315, 180, 45, 270, 135};
    double best = 1e16;
    for (double deg : kProbes) {
      double a = deg * kPi / 180.0;
      Geo2d_Point p{c.x + c.r * std::cos(a), c.y + c.r * std::sin(a)};
      double d = Dist(p, w);
      if (d < best) {
        best = d;
        t = p;
      }
    }
  }

  // The sector of the corner between the directions to the two picks.
  double s1 = AngleDeg(w, first.pick), s2 = AngleDeg(w, second.pick);
  if (s1 > s2) std::swap(s1, s2);
  // Picks in exactly opposite directions leave no smaller sector to choose.
  if (s2 - s1 == 180.0) return 0;
  // Keeps the sector below 180 degrees by letting it run past 360: picks at 20 and 350 become 350
  // to 380.
  if (s2 - s1 > 180.0) {
    s1 += 360.0;
    std::swap(s1, s2);
  }
  // A reference on the corner has no direction from it, so the sector membership tests are skipped
  // then.
  const bool apart = Dist(w, ref) > kTol;
  double a = AngleDeg(w, ref);
  auto inSector = [&](double x) { return x >= s1 && x <= s2; };
  if (s2 <= 360.0) {
    if (NearAngle(a, s1) || NearAngle(a, s2)) return 0;
    if (through && apart && !inSector(a)) return 0;
  } else if (through && apart) {
    // In a sector of 350 to 380, a reference at 10 degrees is inside only as 370, hence the second
    // try with a full turn added.
    if (NearAngle(a, s1) || NearAngle(a, s2) || (!inSector(a) && !inSector(a + 360.0))) return 0;
  }

  std::vector<Geo2d_Circle> circles = ThroughCircles(f1, f2, t);
  Geo2d_Circle fillet{0, 0, 0};
  if (!through) {
    bool found = false;
    for (const Geo2d_Circle& c : circles) {
      double d = AngleDeg(w, {c.x, c.y});
      if (s2 <= 360.0) {
        if (apart && !inSector(d)) continue;
      } else if (apart && (NearAngle(d, s1) || NearAngle(d, s2))) {
        return 0;
      }
      // The solve through t also returns circles of other sizes; only one of the requested radius
      // is accepted, within 1e-8 or a billionth of the radius, whichever is larger.
      if (std::fabs(c.r - radius) <= std::max(kTol, radius * 1e-9)) {
        fillet = c;
        found = true;
        break;
      }
    }
    if (!found) return 0;
  } else {
    // Leaves the second smallest circle: radii 3, 8, 50 and 20 lose 50, then 20, and of 3 and 8
    // the larger is taken. Of equal radii the later one is dropped.
    while (circles.size() > 2) {
      size_t largest = 0;
      for (size_t i = 1; i < circles.size(); ++i)
        if (circles[i].r >= circles[largest].r) largest = i;
      circles.erase(circles.begin() + static_cast<long>(largest));
    }
    if (circles.empty()) return 0;
    fillet = circles.size() == 2 && !(circles[0].r > circles[1].r) ? circles[1] : circles[0];
  }

  Geo2d_Point t1 = TangentPoint(f1, fillet), t2 = TangentPoint(f2, fillet);
  if (roundCase == 1 || roundCase == 2) {
    const PlaneForm& straight = f1.round ? f2 : f1;
    double d = std::fabs(LineValue(straight.line, {fillet.x, fillet.y})) / std::hypot(straight.line.a, straight.line.b);
    // In a mixed case the line must really touch the circle; a centre farther from it than the
    // radius, beyond rounding, means no fillet.
    if (d > fillet.r * (1 + 1e-7) + kTol) return 0;
  }
  double startAngle = AngleDeg({fillet.x, fillet.y}, t1), endAngle = AngleDeg({fillet.x, fillet.y}, t2);

  // The output is filled before the last refusal below, so a caller must go by the return value
  // and not by changed fields.
  out.centre = {fillet.x, fillet.y};
  out.tangent1 = t1;
  out.tangent2 = t2;
  out.radius = fillet.r;
  int result = 1;
  // Tangents from one corner to a circle are equally long. A mismatch is printed and returned as
  // 2, still with a complete result.
  if (roundCase == 0 && std::fabs(Dist(w, t1) - Dist(w, t2)) > kTol * std::max(1.0, Dist(w, t1))) {
    acutPrintf(L"\nERR! [円と選択図形の接点の距離が異なります]\n");
    result = 2;
  }
  if (result == 1 && through && roundCase != 3) {
    double need = std::max(Dist(w, t1), Dist(w, t2));
    for (const PlaneForm* f : {&f1, &f2}) {
      if (f->round) continue;
      // Each straight stretch must reach at least as far from the corner as the farther tangent
      // point. With ends 3 and 10 away and a tangent point 12 away, the fillet is refused.
      double reach = std::max(Dist(w, f->a), Dist(w, f->b));
      if (reach < need) return 0;
    }
  }
  // Orders the angles and takes the shorter way round: 10 and 300 span 290, so 10 becomes 370 and
  // the arc runs from 300 to 370. The end angle may therefore exceed 360.
  while (startAngle > endAngle || endAngle - startAngle > 180.0) {
    if (startAngle > endAngle) std::swap(startAngle, endAngle);
    if (endAngle - startAngle > 180.0) startAngle += 360.0;
  }
  out.startAngle = startAngle;
  out.endAngle = endAngle;
  return result;
}
