/*
 * Implements the vector and point operations that need trigonometry, a tolerance test, or the
 * matrix and plane types that gevec.h only forward-declares. The direction tests first call
 * normal(), which turns a length within tolerance into the zero vector, and then check for that
 * result. In-place operations work out the whole result from the old coordinates before they write
 * *this, and return it for chaining. Matrix products differ by operand: a point takes the
 * translation column, a vector does not.
 */
#include "ge/gevec.h"

#include "ge/gemat.h"
#include "ge/geplane.h"

// The default tolerance arguments refer to this one object, so changing it alters the equality
// operators and each call that passes no tolerance.
AcGeTol AcGeContext::gTol;

// The constexpr constructors make these constants ready before any dynamic initialisation, so
// static objects in other source files, such as AcGePlane::kXYPlane, can read them.
const AcGeVector2d AcGeVector2d::kIdentity(0.0, 0.0);
const AcGeVector2d AcGeVector2d::kXAxis(1.0, 0.0);
const AcGeVector2d AcGeVector2d::kYAxis(0.0, 1.0);
const AcGePoint2d AcGePoint2d::kOrigin(0.0, 0.0);
const AcGeVector3d AcGeVector3d::kIdentity(0.0, 0.0, 0.0);
const AcGeVector3d AcGeVector3d::kXAxis(1.0, 0.0, 0.0);
const AcGeVector3d AcGeVector3d::kYAxis(0.0, 1.0, 0.0);
const AcGeVector3d AcGeVector3d::kZAxis(0.0, 0.0, 1.0);
const AcGePoint3d AcGePoint3d::kOrigin(0.0, 0.0, 0.0);

// ---- 2D vectors ----

double AcGeVector2d::angle() const {
  double a = std::atan2(y, x);
  // atan2 returns negative angles for the lower half plane; (0, -1) gives -pi/2, which becomes
  // 3pi/2.
  return a < 0.0 ? a + AcGe::kTwoPi : a;
}

double AcGeVector2d::angleTo(const AcGeVector2d& v) const {
  // Cross and dot product share the factor of both lengths, so neither vector has to be
  // normalised. From (1, 0) to (0, -3) they are -3 and 0, and fabs turns -pi/2 into pi/2.
  return std::fabs(std::atan2(x * v.y - y * v.x, dotProduct(v)));
}

AcGeVector2d AcGeVector2d::normal(const AcGeTol& tol) const {
  double l = length();
  return l <= tol.equalVector() ? AcGeVector2d() : AcGeVector2d(x / l, y / l);
}

AcGeVector2d& AcGeVector2d::normalize(const AcGeTol& tol) {
  return *this = normal(tol);
}

AcGeVector2d& AcGeVector2d::rotateBy(double a) {
  double c = std::cos(a), s = std::sin(a);
  // Both arguments are computed before set() stores anything, so the second one still sees the old
  // x.
  return set(x * c - y * s, x * s + y * c);
}

AcGeVector2d& AcGeVector2d::transformBy(const AcGeMatrix2d& m) {
  return *this = m * *this;
}

AcGeVector2d& AcGeVector2d::mirror(const AcGeVector2d& line) {
  AcGeVector2d u = line.normal();
  // Doubles the part along the line and subtracts the vector: (1, 2) mirrored in the X axis is (2,
  // 0) - (1, 2) = (1, -2).
  return *this = u * (2.0 * dotProduct(u)) - *this;
}

bool AcGeVector2d::isUnitLength(const AcGeTol& tol) const {
  return std::fabs(length() - 1.0) <= tol.equalVector();
}
bool AcGeVector2d::isZeroLength(const AcGeTol& tol) const {
  return length() <= tol.equalVector();
}

bool AcGeVector2d::isParallelTo(const AcGeVector2d& v, const AcGeTol& tol) const {
  AcGeVector2d a = normal(tol), b = v.normal(tol);
  // A zero vector has no direction, so it is parallel to nothing, not even to another zero vector.
  if (a.isZeroLength(tol) || b.isZeroLength(tol)) return false;
  // With unit vectors the cross product is the sine of the angle, so the test does not depend on
  // the lengths.
  return std::fabs(a.x * b.y - a.y * b.x) <= tol.equalVector();
}

bool AcGeVector2d::isCodirectionalTo(const AcGeVector2d& v, const AcGeTol& tol) const {
  // Opposite vectors pass the parallel test too; the sign of the dot product tells them apart.
  return isParallelTo(v, tol) && dotProduct(v) > 0.0;
}

bool AcGeVector2d::isPerpendicularTo(const AcGeVector2d& v, const AcGeTol& tol) const {
  AcGeVector2d a = normal(tol), b = v.normal(tol);
  if (a.isZeroLength(tol) || b.isZeroLength(tol)) return false;
  return std::fabs(a.dotProduct(b)) <= tol.equalVector();
}

bool AcGeVector2d::isEqualTo(const AcGeVector2d& v, const AcGeTol& tol) const {
  // Here the tolerance is an absolute length, not an angle as in the direction tests.
  return (*this - v).length() <= tol.equalVector();
}

AcGeVector2d operator*(const AcGeMatrix2d& m, const AcGeVector2d& v) {
  return {m.entry[0][0] * v.x + m.entry[0][1] * v.y, m.entry[1][0] * v.x + m.entry[1][1] * v.y};
}

// ---- 2D points ----

AcGePoint2d& AcGePoint2d::rotateBy(double a, const AcGePoint2d& wrt) {
  AcGeVector2d v = (*this - wrt).rotateBy(a);
  return *this = wrt + v;
}

AcGePoint2d& AcGePoint2d::scaleBy(double f, const AcGePoint2d& wrt) {
  // Scaling by 3 about x = 1 moves x = 2 to 1 + 1 * 3 = 4.
  return *this = wrt + (*this - wrt) * f;
}

AcGePoint2d& AcGePoint2d::transformBy(const AcGeMatrix2d& m) {
  return *this = m * *this;
}

AcGePoint2d operator*(const AcGeMatrix2d& m, const AcGePoint2d& p) {
  return {m.entry[0][0] * p.x + m.entry[0][1] * p.y + m.entry[0][2],
          m.entry[1][0] * p.x + m.entry[1][1] * p.y + m.entry[1][2]};
}

// ---- 3D vectors ----

AcGeVector3d::AcGeVector3d(const AcGePlane& plane, const AcGeVector2d& v) {
  AcGePoint3d o;
  AcGeVector3d u, w;
  // The origin is fetched only because getCoordSystem() returns it; a vector has no position.
  plane.getCoordSystem(o, u, w);
  *this = u * v.x + w * v.y;
}

double AcGeVector3d::angleTo(const AcGeVector3d& v) const {
  // The cross product's length is never negative, which keeps the result in [0, pi].
  return std::atan2(crossProduct(v).length(), dotProduct(v));
}

double AcGeVector3d::angleTo(const AcGeVector3d& v, const AcGeVector3d& ref) const {
  double a = angleTo(v);
  // A cross product pointing against ref means the turn is clockwise. From X to Y the angle is
  // pi/2 about Z, but 3pi/2 about -Z.
  if (crossProduct(v).dotProduct(ref) < 0.0) a = AcGe::kTwoPi - a;
  // For a tiny angle the subtraction can round to a full 2pi, which has to wrap to 0 to keep the
  // range half-open.
  return a >= AcGe::kTwoPi ? 0.0 : a;
}

AcGeVector3d AcGeVector3d::normal(const AcGeTol& tol) const {
  double l = length();
  return l <= tol.equalVector() ? AcGeVector3d() : AcGeVector3d(x / l, y / l, z / l);
}

AcGeVector3d& AcGeVector3d::normalize(const AcGeTol& tol) {
  return *this = normal(tol);
}

AcGeVector3d AcGeVector3d::perpVector() const {
  // The 1/64 limits below apply to components of a unit vector, so the length has to go first.
  AcGeVector3d n = normal();
  if (n.isZeroLength()) return kXAxis;
  // The arbitrary-axis rule: near the Z axis take Y x N, else Z x N.
  if (std::fabs(n.x) < 1.0 / 64.0 && std::fabs(n.y) < 1.0 / 64.0) return kYAxis.crossProduct(n).normal();
  // Z x N shrinks towards zero as N nears Z, hence the other branch. N = X gives Y here, while N =
  // Z gives X there. Moving the limit would turn the u axis of planes whose normal lies near it.
  return kZAxis.crossProduct(n).normal();
}

AcGeVector3d& AcGeVector3d::rotateBy(double a, const AcGeVector3d& axis) {
  return *this = AcGeMatrix3d::rotation(a, axis) * *this;
}

AcGeVector3d& AcGeVector3d::transformBy(const AcGeMatrix3d& m) {
  return *this = m * *this;
}

AcGeVector3d& AcGeVector3d::mirror(const AcGeVector3d& n) {
  AcGeVector3d u = n.normal();
  // Removing the normal component twice reflects the vector. Here n is the plane's normal, whereas
  // the 2D version takes the direction of the line.
  return *this -= u * (2.0 * dotProduct(u));
}

AcGeVector3d AcGeVector3d::orthoProject(const AcGeVector3d& n) const {
  AcGeVector3d u = n.normal();
  return *this - u * dotProduct(u);
}

AcGeVector2d AcGeVector3d::convert2d(const AcGePlane& plane) const {
  AcGePoint3d o;
  AcGeVector3d u, v;
  plane.getCoordSystem(o, u, v);
  // Dot products are the components only because the plane's axes are orthonormal.
  return {dotProduct(u), dotProduct(v)};
}

bool AcGeVector3d::isUnitLength(const AcGeTol& tol) const {
  return std::fabs(length() - 1.0) <= tol.equalVector();
}
bool AcGeVector3d::isZeroLength(const AcGeTol& tol) const {
  return length() <= tol.equalVector();
}

bool AcGeVector3d::isParallelTo(const AcGeVector3d& v, const AcGeTol& tol) const {
  AcGeVector3d a = normal(tol), b = v.normal(tol);
  if (a.isZeroLength(tol) || b.isZeroLength(tol)) return false;
  return a.crossProduct(b).length() <= tol.equalVector();
}

bool AcGeVector3d::isCodirectionalTo(const AcGeVector3d& v, const AcGeTol& tol) const {
  return isParallelTo(v, tol) && dotProduct(v) > 0.0;
}

bool AcGeVector3d::isPerpendicularTo(const AcGeVector3d& v, const AcGeTol& tol) const {
  AcGeVector3d a = normal(tol), b = v.normal(tol);
  if (a.isZeroLength(tol) || b.isZeroLength(tol)) return false;
  return std::fabs(a.dotProduct(b)) <= tol.equalVector();
}

bool AcGeVector3d::isEqualTo(const AcGeVector3d& v, const AcGeTol& tol) const {
  return (*this - v).length() <= tol.equalVector();
}

AcGeVector3d operator*(const AcGeMatrix3d& m, const AcGeVector3d& v) {
  // Row 3 and column 3 are left out, so translation and perspective do not affect a vector.
  const auto& e = m.entry;
  return {e[0][0] * v.x + e[0][1] * v.y + e[0][2] * v.z, e[1][0] * v.x + e[1][1] * v.y + e[1][2] * v.z,
          e[2][0] * v.x + e[2][1] * v.y + e[2][2] * v.z};
}

// ---- 3D points ----

AcGePoint3d::AcGePoint3d(const AcGePlane& plane, const AcGePoint2d& uv) {
  *this = plane.evalPoint(uv);
}

AcGePoint3d& AcGePoint3d::rotateBy(double a, const AcGeVector3d& axis, const AcGePoint3d& wrt) {
  // The centre is built into the matrix, whose translation column takes effect because the operand
  // is a point.
  return *this = AcGeMatrix3d::rotation(a, axis, wrt) * *this;
}

AcGePoint3d& AcGePoint3d::scaleBy(double f, const AcGePoint3d& wrt) {
  return *this = wrt + (*this - wrt) * f;
}

AcGePoint3d& AcGePoint3d::transformBy(const AcGeMatrix3d& m) {
  return *this = m * *this;
}

AcGePoint3d& AcGePoint3d::mirror(const AcGePlane& plane) {
  return *this = AcGeMatrix3d::mirroring(plane) * *this;
}

AcGePoint3d AcGePoint3d::orthoProject(const AcGePlane& plane) const {
  return plane.closestPointTo(*this);
}

AcGePoint3d AcGePoint3d::project(const AcGePlane& plane, const AcGeVector3d& dir) const {
  double dn = dir.dotProduct(plane.normal());
  if (std::fabs(dn) <= AcGeContext::gTol.equalVector()) return *this;
  // dir need not be a unit vector, since its length cancels against dn. Point (0, 0, 4) along (1,
  // 0, -2) onto the XY plane: dn = -2, the factor is -2, and the result is (2, 0, 0).
  return *this - dir * (plane.signedDistanceTo(*this) / dn);
}

AcGePoint2d AcGePoint3d::convert2d(const AcGePlane& plane) const {
  return plane.paramOf(*this);
}

AcGePoint3d operator*(const AcGeMatrix3d& m, const AcGePoint3d& p) {
  const auto& e = m.entry;
  double w = e[3][0] * p.x + e[3][1] * p.y + e[3][2] * p.z + e[3][3];
  AcGePoint3d r(e[0][0] * p.x + e[0][1] * p.y + e[0][2] * p.z + e[0][3],
                e[1][0] * p.x + e[1][1] * p.y + e[1][2] * p.z + e[1][3],
                e[2][0] * p.x + e[2][1] * p.y + e[2][2] * p.z + e[2][3]);
  // Affine matrices give w = 1 and need no division. With w = 2, (4, 6, 8) becomes (2, 3, 4). A
  // point with w = 0 has no finite image, so its coordinates stay undivided.
  if (w != 1.0 && w != 0.0) r /= w;
  return r;
}
