/*
 * Computes infinite construction lines, each as a base point and an angle in radians, from picked
 * points and circles, a reference line and lists of angles or distances. The four solvers don't
 * call one another and keep no state; tangents, parallels and intersections come from the Geo2d
 * routines. Tvx_Line2PSolve reports failure as false, while the others return a vector that is
 * empty when nothing can be solved.
 */
#include "construct_lines.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

Geo2d_Point Moved(Geo2d_Point p, Geo2d_Point by) {
  return {p.x - by.x, p.y - by.y};
}

// The line's point where it touches the circle (the foot of the centre).
Geo2d_Point TouchPoint(const Geo2d_Circle& c, const Geo2d_Line& line) {
  Geo2d_Point foot{c.x, c.y};
  Geo2d_FootOfCentre(c.x, c.y, c.r, line, &foot);
  return foot;
}

// The tangent from p to the circle on the side of the pick (coordinates moved to p).
bool TangentFromPoint(Geo2d_Point p, const ConElement& circle, ConXline* out) {
  // Working relative to p makes it the origin. Only the touch point has to be moved back, since a
  // shift doesn't change the angle.
  Geo2d_Circle c{circle.circle.x - p.x, circle.circle.y - p.y, circle.circle.r};
  Geo2d_Point q = Moved(circle.point, p);
  int found = 0;
  Geo2d_Line line{};
  if (!Geo2d_TangentFromPointNearest(0, 0, c.x, c.y, c.r, q, &found, &line) || !found) return false;
  Geo2d_Point touch{0, 0};
  found = 0;
  Geo2d_IntersectLineCircleNearest(line, c.x, c.y, c.r, q, q, &found, &touch);
  // Rounding can make a tangent just miss its circle; the foot of the centre then serves as the
  // touch point.
  if (!found) touch = TouchPoint(c, line);
  out->base = {touch.x + p.x, touch.y + p.y};
  out->angle = line.angle;
  return true;
}

}  // namespace

// A circle element's point is the pick that chooses among its tangents. For a point and a circle
// the base is the touch point, whichever was picked first; for two circles it is the touch point
// on the first.
bool Tvx_Line2PSolve(const ConElement& first, const ConElement& second, ConXline* out) {
  if (first.kind == kConPoint && second.kind == kConPoint) {
    double dx = second.point.x - first.point.x, dy = second.point.y - first.point.y;
    if (std::hypot(dx, dy) <= 1e-6) return false;
    out->base = first.point;
    out->angle = std::atan2(dy, dx);
    return true;
  }
  if (first.kind == kConPoint && second.kind == kConCircle) return TangentFromPoint(first.point, second, out);
  if (first.kind == kConCircle && second.kind == kConPoint) return TangentFromPoint(second.point, first, out);
  if (first.kind != kConCircle || second.kind != kConCircle) return false;
  // Moved so that the first circle's centre is the origin.
  Geo2d_Point o{first.circle.x, first.circle.y};
  Geo2d_Circle c1{0, 0, first.circle.r};
  Geo2d_Circle c2{second.circle.x - o.x, second.circle.y - o.y, second.circle.r};
  int found = 0;
  Geo2d_Line line{};
  if (!Geo2d_CommonTangentNearest(c1, c2, Moved(first.point, o), Moved(second.point, o), &found, &line) || !found)
    return false;
  Geo2d_Point touch = TouchPoint(c1, line);
  out->base = {touch.x + o.x, touch.y + o.y};
  out->angle = line.angle;
  return true;
}

// A point gets a line through it and a circle the tangent nearest its pick. isoProject changes the
// angle for points only, and a direction without a tangent is left out.
std::vector<ConXline> Tvx_AngleLinesSolve(const ConElement& element, const std::vector<double>& directions,
                                          double pairSpacing, void (*isoProject)(double& angle)) {
  std::vector<ConXline> lines;
  for (double degrees : directions) {
    double a = degrees * kPi / 180.0;
    ConXline x{element.point, a};
    if (element.kind == kConCircle) {
      const Geo2d_Circle& c = element.circle;
      Geo2d_Line line{};
      int found = 0;
      if (!Geo2d_TangentAtAngleNearest(c.x, c.y, c.r, a, element.point, &found, &line) || !found) continue;
      x.base = TouchPoint(c, line);
    } else if (isoProject) {
      isoProject(x.angle);
    }
    if (pairSpacing > 1e-8) {
      // Two lines, half the spacing to either side: spacing 10 at angle 0 with base (0,0) gives
      // bases (0,5) and (0,-5).
      double h = pairSpacing / 2;
      for (double side : {kPi / 2, -kPi / 2})
        lines.push_back({{x.base.x + h * std::cos(x.angle + side), x.base.y + h * std::sin(x.angle + side)}, x.angle});
    } else {
      lines.push_back(x);
    }
  }
  return lines;
}

std::vector<ConXline> Tvx_ParallelLinesSolve(bool spacings, const Geo2d_Line& reference, const std::vector<double>& values,
                                             double scale, Geo2d_Point cursor,
                                             void (*isoLength)(double& length, double angle)) {
  std::vector<ConXline> lines;
  double sum = 0;
  for (double v : values) {
    // Spacings add up: values 10 and 20 give distances 10 and 30, or 10 and 20 when spacings is
    // false. Adding ahead of the skips below keeps a dropped value in the later sums.
    sum += v;
    double d = scale * (spacings ? sum : v);
    if (isoLength) isoLength(d, reference.angle);
    Geo2d_Line both[2];
    int count = 0;
    if (std::fabs(d) < 1e-12) {
      both[0] = reference;
      count = 1;
    } else if (!Geo2d_ParallelsAtDistance(reference, std::fabs(d), &count, both) || count < 1) {
      continue;
    }
    // The one on the cursor's side, the other for a distance not above 0.
    int pick = 0;
    if (count == 2) {
      double d0 = 0, d1 = 0;
      Geo2d_DistanceToLine(cursor.x, cursor.y, both[0], &d0);
      Geo2d_DistanceToLine(cursor.x, cursor.y, both[1], &d1);
      // With the reference y = 0, the cursor at (0,3) and d = -5, the lines y = 5 and y = -5 are 2
      // and 8 away. The test then picks y = -5, the far one, in whichever order the two were
      // returned.
      pick = (d0 <= d1) == (d > 0) ? 0 : 1;
    }
    Geo2d_Line perpendicular{};
    int found = 0;
    // The base is the cursor's foot on the chosen line, so the line is anchored beside the cursor.
    Geo2d_LineFromPointAngle(cursor.x, cursor.y, both[pick].angle + kPi / 2, &found, &perpendicular);
    Geo2d_Point at{cursor.x, cursor.y};
    int crossed = 0;
    if (found) Geo2d_IntersectLines(both[pick], perpendicular, &crossed, &at);
    if (!crossed) continue;
    lines.push_back({at, both[pick].angle});
  }
  return lines;
}

std::vector<ConXline> Tvx_RelativeLinesSolve(const Geo2d_Line& reference, Geo2d_Point point,
                                             const std::vector<double>& offsets, double pairSpacing,
                                             void (*isoUnproject)(double& angle), void (*isoProject)(double& angle)) {
  std::vector<ConXline> lines;
  Geo2d_Line parallel{};
  int found = 0;
  if (!Geo2d_ParallelThroughPoint(point.x, point.y, reference, &found, &parallel) || !found) return lines;
  for (double offset : offsets) {
    double a = parallel.angle;
    // The offset is added between the two callbacks, so it is measured in the unprojected angle;
    // swapping the order would change the result.
    if (isoUnproject) isoUnproject(a);
    a += offset * kPi / 180.0;
    if (isoProject) isoProject(a);
    if (pairSpacing > 1e-8) {
      double h = pairSpacing / 2;
      for (double side : {kPi / 2, -kPi / 2})
        lines.push_back({{point.x + h * std::cos(a + side), point.y + h * std::sin(a + side)}, a});
      // With a pair spacing only the first offset is used: 30 and 60 give two lines, not four.
      break;
    }
    lines.push_back({point, a});
  }
  return lines;
}
