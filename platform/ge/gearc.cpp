/*
 * Builds, evaluates and intersects circular arcs in space and in the plane. A point at angle a is
 * the centre plus radius times (refVec cos a + (normal x refVec) sin a), so angles count from
 * refVec and not from a world axis. Intersections find points on the full circles first and then
 * drop those outside the bounded arcs. The 2D class holds a clockwise flag in place of a normal
 * and answers its parameter, closest point and intersection queries through a temporary 3D arc. A
 * three-point or bulge construction that finds no arc leaves radius 0.
 */
#include "ge/gearc.h"

#include <algorithm>

namespace {

// Brings a into the turn that begins at start. fmod keeps the sign of its first argument, so a
// negative remainder gets one more turn: a = -pi/2 with start 0 gives 3pi/2.
double normalizeFrom(double a, double start) {
  double r = std::fmod(a - start, AcGe::kTwoPi);
  if (r < 0.0) r += AcGe::kTwoPi;
  return start + r;
}

// Points of the full circle (center, normal, radius) on an unbounded 3D line; a tangent point
// counts once when the line passes within the point tolerance of the circle.
int circleLine(const AcGePoint3d& c, const AcGeVector3d& n, double r, const AcGePoint3d& p,
               const AcGeVector3d& d, AcGePoint3d out[2], const AcGeTol& tol) {
  AcGeVector3d u = d.normal();
  double dn = u.dotProduct(n);
  // A line that is not parallel to the circle's plane pierces it once, so there is at most one
  // point, and it counts only if it lies at distance r from the centre.
  if (std::fabs(dn) > tol.equalVector()) {
    double t = (c - p).dotProduct(n) / dn;
    AcGePoint3d x = p + u * t;
    if (std::fabs(x.distanceTo(c) - r) > tol.equalPoint()) return 0;
    out[0] = x;
    return 1;
  }
  // A parallel line must also lie in the plane itself; from here on the problem is planar.
  if (std::fabs((p - c).dotProduct(n)) > tol.equalPoint()) return 0;
  double tm = (c - p).dotProduct(u);
  AcGePoint3d foot = p + u * tm;
  double dist = foot.distanceTo(c);
  if (dist > r + tol.equalPoint()) return 0;
  // Within the tolerance band the foot of the perpendicular stands for the tangent point. Taking
  // this case first also keeps the square root below positive.
  if (dist >= r - tol.equalPoint()) {
    out[0] = foot;
    return 1;
  }
  double h = std::sqrt(r * r - dist * dist);
  out[0] = foot - u * h;
  out[1] = foot + u * h;
  return 2;
}

}  // namespace

// ---- 3D ----

AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& c, const AcGeVector3d& n, double r) {
  set(c, n, r);
}

AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& c, const AcGeVector3d& n, const AcGeVector3d& ref, double r,
                             double a0, double a1) {
  set(c, n, ref, r, a0, a1);
}

AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& s, const AcGePoint3d& m, const AcGePoint3d& e) {
  set(s, m, e);
}

AcGeCircArc3d& AcGeCircArc3d::set(const AcGePoint3d& c, const AcGeVector3d& n, double r) {
  // The full circle has no given reference, so its angle 0 falls on a perpendicular derived from
  // the normal.
  return set(c, n, n.perpVector(), r, 0.0, AcGe::kTwoPi);
}

AcGeCircArc3d& AcGeCircArc3d::set(const AcGePoint3d& c, const AcGeVector3d& n, const AcGeVector3d& ref,
                                  double r, double a0, double a1) {
  center_ = c;
  normal_ = n.normal();
  if (normal_.isZeroLength()) normal_ = AcGeVector3d::kZAxis;
  // Only the part of ref lying in the arc's plane is kept, so evalPoint can rely on a unit vector
  // square to the normal. A ref along the normal projects to zero and is replaced.
  refVec_ = ref.orthoProject(normal_).normal();
  if (refVec_.isZeroLength()) refVec_ = normal_.perpVector();
  radius_ = r;
  return setAngles(a0, a1);
}

AcGeCircArc3d& AcGeCircArc3d::set(const AcGePoint3d& s, const AcGePoint3d& m, const AcGePoint3d& e) {
  AcGeVector3d a = m - s, b = e - s;
  AcGeVector3d n = a.crossProduct(b);
  // The cross product is compared with the side lengths, so the collinearity test does not depend
  // on the size of the arc. Coincident points also end here, and only the radius is changed.
  if (n.length() <= AcGeContext::gTol.equalVector() * a.length() * b.length() || n.isZeroLength()) {
    radius_ = 0.0;
    return *this;
  }
  // Circumcentre of the triangle s, m, e.
  AcGeVector3d toC =
      (n.crossProduct(a) * b.lengthSqrd() + b.crossProduct(n) * a.lengthSqrd()) / (2.0 * n.lengthSqrd());
  // For s (1,0), m (0,1), e (-1,0), n is (0,0,2) and toC is (-8,0) / 8 = (-1,0), which puts the
  // centre at the origin.
  center_ = s + toC;
  radius_ = toC.length();
  normal_ = n.normal();
  refVec_ = (s - center_).normal();
  // paramOf reads the centre, normal, reference vector and start angle, so all of them must be set
  // before the end angle is computed. The normal follows the turn s, m, e, so the arc runs
  // counter-clockwise about it through m.
  startAng_ = 0.0;
  endAng_ = normalizeFrom(paramOf(e), 0.0);
  if (endAng_ <= 0.0) endAng_ = AcGe::kTwoPi;
  return *this;
}

// Keeps the end at or above the start and the span within one turn: 350 to 10 degrees is stored as
// 350 to 370. Equal angles stay a zero span.
AcGeCircArc3d& AcGeCircArc3d::setAngles(double a0, double a1) {
  startAng_ = a0;
  endAng_ = a1;
  if (endAng_ - startAng_ > AcGe::kTwoPi) endAng_ = startAng_ + AcGe::kTwoPi;
  while (endAng_ < startAng_) endAng_ += AcGe::kTwoPi;
  return *this;
}

AcGePoint3d AcGeCircArc3d::evalPoint(double a) const {
  AcGeVector3d y = normal_.crossProduct(refVec_);
  return center_ + (refVec_ * std::cos(a) + y * std::sin(a)) * radius_;
}

double AcGeCircArc3d::paramOf(const AcGePoint3d& p) const {
  AcGeVector3d d = p - center_;
  AcGeVector3d y = normal_.crossProduct(refVec_);
  // Both dot products ignore any offset along the normal, so a point off the plane gets the angle
  // of its projection. The result is counted from startAng_, which lets callers test it against
  // endAng_ alone.
  return normalizeFrom(std::atan2(d.dotProduct(y), d.dotProduct(refVec_)), startAng_);
}

bool AcGeCircArc3d::isOn(const AcGePoint3d& p, const AcGeTol& tol) const {
  return closestPointTo(p).distanceTo(p) <= tol.equalPoint();
}

AcGePoint3d AcGeCircArc3d::closestPointTo(const AcGePoint3d& p) const {
  AcGeVector3d d = (p - center_).orthoProject(normal_);
  // A point on the axis is equally far from the whole arc, and its angle is undefined, so the
  // start point is returned.
  if (d.isZeroLength()) return startPoint();
  double a = paramOf(p);
  if (a <= endAng_) return evalPoint(a);
  // The angle falls in the gap of the arc, where the nearest point is one of the two ends.
  AcGePoint3d s = startPoint(), e = endPoint();
  return s.distanceTo(p) <= e.distanceTo(p) ? s : e;
}

bool AcGeCircArc3d::intersectWith(const AcGeLinearEnt3d& line, int& num, AcGePoint3d& p1, AcGePoint3d& p2,
                                  const AcGeTol& tol) const {
  AcGePoint3d pts[2];
  AcGeVector3d v = line.evalPoint(1.0) - line.evalPoint(0.0);
  int n = circleLine(center_, normal_, radius_, line.pointOnLine(), v, pts, tol);
  num = 0;
  for (int i = 0; i < n; ++i) {
    double t = line.paramOf(pts[i]);
    // The line's parameter is measured in units of v, so the point tolerance is divided by its
    // length to become a parameter tolerance.
    if (!line.inBounds(t, tol.equalPoint() / v.length())) continue;
    if (!isOn(pts[i], tol)) continue;
    (num == 0 ? p1 : p2) = pts[i];
    ++num;
  }
  return num > 0;
}

bool AcGeCircArc3d::intersectWith(const AcGeCircArc3d& arc, int& num, AcGePoint3d& p1, AcGePoint3d& p2,
                                  const AcGeTol& tol) const {
  num = 0;
  AcGePoint3d pts[2];
  int n = 0;
  AcGePlane pl1 = getPlane(), pl2 = arc.getPlane();
  if (pl1.isCoplanarTo(pl2, tol)) {
    AcGeVector3d d = arc.center_ - center_;
    double D = d.length(), r1 = radius_, r2 = arc.radius_, e = tol.equalPoint();
    // Concentric circles, including coincident ones, give no points, nor do circles too far apart
    // or one wholly inside the other.
    if (D <= e || D > r1 + r2 + e || D < std::fabs(r1 - r2) - e) return false;
    AcGeVector3d u = d / D, w = normal_.crossProduct(u);
    // a is the distance from this centre along u to the common chord, and h2 the squared half
    // chord. Radii 5 and 3 with centres 4 apart give a = 4 and h = 3.
    double a = (r1 * r1 - r2 * r2 + D * D) / (2.0 * D);
    double h2 = r1 * r1 - a * a;
    if (std::fabs(D - (r1 + r2)) <= e || std::fabs(D - std::fabs(r1 - r2)) <= e || h2 <= 0.0) {
      // Outside contact, or inside contact with this circle the larger, lies towards the other
      // centre. If this one is smaller, contact is on the far side: radii 1 and 3 with D = 2 touch
      // at -1 along u.
      pts[n++] = center_ + u * (D >= r1 + r2 - e ? r1 : (r1 >= r2 ? r1 : -r1));
    } else {
      double h = std::sqrt(h2);
      pts[n++] = center_ + u * a - w * h;
      pts[n++] = center_ + u * a + w * h;
    }
  } else {
    // Points shared by circles in different planes must lie on the line common to both planes.
    // Only this circle is cut with it; the isOn tests below check the other arc.
    AcGeLine3d l;
    if (!pl1.intersectWith(pl2, l, tol)) return false;
    n = circleLine(center_, normal_, radius_, l.pointOnLine(), l.direction(), pts, tol);
  }
  for (int i = 0; i < n; ++i) {
    if (!isOn(pts[i], tol) || !arc.isOn(pts[i], tol)) continue;
    (num == 0 ? p1 : p2) = pts[i];
    ++num;
  }
  return num > 0;
}

AcGeCircArc3d& AcGeCircArc3d::transformBy(const AcGeMatrix3d& m) {
  // For a similarity the images of the reference vector and its perpendicular span the new arc
  // with the same angles (a mirroring turns the normal over instead of the angles).
  AcGeVector3d x = m * (refVec_ * radius_), y = m * (normal_.crossProduct(refVec_) * radius_);
  // The axis images above must be taken before any member changes, since they use the old normal,
  // reference vector and radius. Their length carries the scale into the new radius.
  center_ = m * center_;
  radius_ = x.length();
  normal_ = x.crossProduct(y).normal();
  refVec_ = x.normal();
  return *this;
}

// ---- 2D, through the 3D arc of the plane z = 0 (a clockwise arc has the normal -Z) ----

namespace {
// With the normal -Z, normal x refVec points clockwise from refVec, so the 2D angles carry over to
// the 3D arc unchanged.
AcGeCircArc3d lift(const AcGeCircArc2d& a) {
  return AcGeCircArc3d(asPnt3d(a.center()), a.isClockWise() ? -AcGeVector3d::kZAxis : AcGeVector3d::kZAxis,
                       asVec3d(a.refVec()), a.radius(), a.startAng(), a.endAng());
}
}  // namespace

AcGeCircArc2d::AcGeCircArc2d(const AcGePoint2d& c, double r, double a0, double a1, const AcGeVector2d& ref,
                             bool cw)
    : center_(c), radius_(r), refVec_(ref.normal()), clockwise_(cw) {
  setAngles(a0, a1);
}

AcGeCircArc2d::AcGeCircArc2d(const AcGePoint2d& s, const AcGePoint2d& m, const AcGePoint2d& e) {
  AcGeCircArc3d a(asPnt3d(s), asPnt3d(m), asPnt3d(e));
  if (!a.isValid()) {
    radius_ = 0.0;
    return;
  }
  center_ = a.center().convert2d();
  radius_ = a.radius();
  // The 3D normal follows the order of the three points, so a downward one means they run
  // clockwise.
  clockwise_ = a.normal().z < 0.0;
  refVec_ = a.refVec().convert2d().normal();
  startAng_ = a.startAng();
  endAng_ = a.endAng();
}

AcGeCircArc2d::AcGeCircArc2d(const AcGePoint2d& s, const AcGePoint2d& e, double bulge, bool bulgeFlag) {
  double chord = s.distanceTo(e);
  // Without the flag the value is the signed height of the arc over its chord.
  if (!bulgeFlag && chord > 0.0) bulge = 2.0 * bulge / chord;
  if (bulge == 0.0 || chord == 0.0) {
    radius_ = 0.0;
    return;
  }
  // The bulge is the tangent of a quarter of the included angle. Bulge 1 over a chord of 2 gives
  // theta = pi and radius 1, with the centre on the chord's midpoint.
  double theta = 4.0 * std::atan(std::fabs(bulge));
  radius_ = chord / (2.0 * std::sin(theta / 2.0));
  // Past a half turn the cosine below is negative, which moves the centre to the other side of the
  // chord without a separate case.
  AcGeVector2d dir = (e - s) / chord;
  // Centre lies to the left of the chord for a counter-clockwise arc of less than a half turn.
  double sagToCenter = radius_ * std::cos(theta / 2.0);
  AcGeVector2d left = dir.perpVector();
  AcGePoint2d mid = s + (e - s) * 0.5;
  clockwise_ = bulge < 0.0;
  center_ = mid + (clockwise_ ? -left : left) * sagToCenter;
  refVec_ = (s - center_).normal();
  startAng_ = 0.0;
  endAng_ = theta;
}

AcGeCircArc2d& AcGeCircArc2d::setAngles(double a0, double a1) {
  startAng_ = a0;
  endAng_ = a1;
  if (endAng_ - startAng_ > AcGe::kTwoPi) endAng_ = startAng_ + AcGe::kTwoPi;
  while (endAng_ < startAng_) endAng_ += AcGe::kTwoPi;
  return *this;
}

AcGePoint2d AcGeCircArc2d::evalPoint(double a) const {
  AcGeVector2d y = clockwise_ ? -refVec_.perpVector() : refVec_.perpVector();
  return center_ + (refVec_ * std::cos(a) + y * std::sin(a)) * radius_;
}

double AcGeCircArc2d::paramOf(const AcGePoint2d& p) const {
  return lift(*this).paramOf(asPnt3d(p));
}

bool AcGeCircArc2d::isOn(const AcGePoint2d& p, const AcGeTol& tol) const {
  return lift(*this).isOn(asPnt3d(p), tol);
}

AcGePoint2d AcGeCircArc2d::closestPointTo(const AcGePoint2d& p) const {
  return lift(*this).closestPointTo(asPnt3d(p)).convert2d();
}

bool AcGeCircArc2d::intersectWith(const AcGeLinearEnt2d& line, int& num, AcGePoint2d& p1, AcGePoint2d& p2,
                                  const AcGeTol& tol) const {
  // The points at parameters 0 and 1 are enough to rebuild the line in 3D, and the switch restores
  // its bounds.
  AcGePoint3d a = asPnt3d(line.evalPoint(0.0)), b = asPnt3d(line.evalPoint(1.0));
  AcGePoint3d q1, q2;
  bool ok;
  switch (line.bounds()) {
    case AcGeLinearEnt2d::Bounds::kLine:
      ok = lift(*this).intersectWith(AcGeLine3d(a, b), num, q1, q2, tol);
      break;
    case AcGeLinearEnt2d::Bounds::kRay:
      ok = lift(*this).intersectWith(AcGeRay3d(a, b), num, q1, q2, tol);
      break;
    default:
      ok = lift(*this).intersectWith(AcGeLineSeg3d(a, b), num, q1, q2, tol);
      break;
  }
  // Both outputs are written even when fewer points were found, so only the first num of them have
  // meaning.
  p1 = q1.convert2d();
  p2 = q2.convert2d();
  return ok;
}

bool AcGeCircArc2d::intersectWith(const AcGeCircArc2d& arc, int& num, AcGePoint2d& p1, AcGePoint2d& p2,
                                  const AcGeTol& tol) const {
  AcGePoint3d q1, q2;
  AcGeCircArc3d other = lift(arc);
  AcGeCircArc3d self = lift(*this);
  // Both on the plane z = 0: compare in one orientation so the coplanar branch is taken.
  bool ok = self.intersectWith(other, num, q1, q2, tol);
  p1 = q1.convert2d();
  p2 = q2.convert2d();
  return ok;
}

tvxge::Curve AcGeCircArc3d::geCurve() const {
  if (isClosed()) return tvxge::Curve::circle(center_, normal_, radius_);
  // The curve math measures angles from the normal's entity X axis, this arc from its refVec.
  AcGeVector3d x = normal_.perpVector(), y = normal_.crossProduct(x);
  // off is the angle of refVec in the entity system; adding it to both ends keeps the span. With
  // refVec on the entity Y axis, 0 to pi/2 becomes pi/2 to pi.
  double off = std::atan2(refVec_.dotProduct(y), refVec_.dotProduct(x));
  return tvxge::Curve::arc(center_, normal_, radius_, startAng_ + off, endAng_ + off);
}
