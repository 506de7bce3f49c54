/*
 * Builds affine transforms for 2D and 3D and works them out numerically. Two templated
 * eliminations on local copies serve both sizes: one gives the inverse, the other the determinant
 * that the singularity tests compare with a tolerance. The factories write a linear part about the
 * origin and, where a centre, line or plane is given, wrap it between two translations so that
 * this place stays fixed. The alignment factories chain a frame with the inverse of another, so
 * they depend on what inversion returns for a singular matrix. The only shared state is a few
 * constant matrices.
 */
#include "ge/gemat.h"

#include <algorithm>
#include <cmath>

#include "ge/geline.h"
#include "ge/geplane.h"

namespace {

// Gauss-Jordan inversion with partial pivoting of an n x n row-major matrix; false when singular.
template <int N>
bool invertSquare(const double (&in)[N][N], double (&out)[N][N]) {
  // The left half holds the input and the right half the identity; the row operations that reduce
  // the left half to the identity turn the right half into the inverse.
  double a[N][2 * N];
  for (int r = 0; r < N; ++r)
    for (int c = 0; c < 2 * N; ++c) a[r][c] = c < N ? in[r][c] : (c - N == r ? 1.0 : 0.0);
  for (int c = 0; c < N; ++c) {
    // Taking the largest remaining entry of the column limits rounding growth and copes with zeros
    // on the diagonal: {{0,1},{1,0}} is inverted by swapping its rows first.
    int piv = c;
    for (int r = c + 1; r < N; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[piv][c])) piv = r;
    // Rejects just zero or vanishingly small pivots, so a matrix that isSingular reports under its
    // tolerance may still be inverted here. out is not yet written at this point.
    if (std::fabs(a[piv][c]) < 1e-300) return false;
    if (piv != c)
      for (int k = 0; k < 2 * N; ++k) std::swap(a[c][k], a[piv][k]);
    // The pivot is copied because the loop overwrites a[c][c] with 1 on the way; later entries of
    // the row would otherwise be divided by 1.
    double d = a[c][c];
    for (int k = 0; k < 2 * N; ++k) a[c][k] /= d;
    for (int r = 0; r < N; ++r) {
      // Rows above the pivot are cleared as well as those below, so no back substitution is needed
      // afterwards.
      if (r == c || a[r][c] == 0.0) continue;
      double f = a[r][c];
      for (int k = 0; k < 2 * N; ++k) a[r][k] -= f * a[c][k];
    }
  }
  for (int r = 0; r < N; ++r)
    for (int c = 0; c < N; ++c) out[r][c] = a[r][c + N];
  return true;
}

// Determinant by elimination: a copy is reduced to upper triangular form and the pivots are
// multiplied. For {{0,2},{3,4}} the rows swap, det becomes -1, then -3 after the first pivot and
// -6 after the second.
template <int N>
double detSquare(const double (&in)[N][N]) {
  double a[N][N];
  for (int r = 0; r < N; ++r)
    for (int c = 0; c < N; ++c) a[r][c] = in[r][c];
  double det = 1.0;
  for (int c = 0; c < N; ++c) {
    int piv = c;
    for (int r = c + 1; r < N; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[piv][c])) piv = r;
    // With the largest candidate zero, the rest of the column is zero too, so the determinant is
    // exactly 0 and the division by the pivot below is avoided.
    if (a[piv][c] == 0.0) return 0.0;
    if (piv != c) {
      for (int k = 0; k < N; ++k) std::swap(a[c][k], a[piv][k]);
      // Each row swap flips the sign of the determinant.
      det = -det;
    }
    det *= a[c][c];
    for (int r = c + 1; r < N; ++r) {
      double f = a[r][c] / a[c][c];
      for (int k = c; k < N; ++k) a[r][k] -= f * a[c][k];
    }
  }
  return det;
}

}  // namespace

// ---- AcGeMatrix2d ----

const AcGeMatrix2d AcGeMatrix2d::kIdentity;

// The factories rely on this identity start: they write just the entries they need and leave the
// bottom row at 0 0 1.
AcGeMatrix2d::AcGeMatrix2d() {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) entry[r][c] = r == c ? 1.0 : 0.0;
}

// Sums go into a separate matrix, so either operand may be the object that the result is later
// assigned to. As an order example, translation by (5,0) times scaling by 2 takes (1,0) to (7,0);
// the reverse order gives (12,0).
AcGeMatrix2d AcGeMatrix2d::operator*(const AcGeMatrix2d& m) const {
  AcGeMatrix2d r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double s = 0.0;
      for (int k = 0; k < 3; ++k) s += entry[i][k] * m.entry[k][j];
      r.entry[i][j] = s;
    }
  return r;
}

AcGeMatrix2d AcGeMatrix2d::inverse() const {
  AcGeMatrix2d r;
  if (!invertSquare<3>(entry, r.entry)) return *this;
  return r;
}

// The threshold is absolute. A uniform 2D scale f has determinant f * f, so a tiny but invertible
// scale can count as singular.
bool AcGeMatrix2d::isSingular(const AcGeTol& tol) const {
  return std::fabs(det()) <= tol.equalVector();
}

AcGeMatrix2d AcGeMatrix2d::transpose() const {
  AcGeMatrix2d r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.entry[i][j] = entry[j][i];
  return r;
}

double AcGeMatrix2d::det() const {
  return detSquare<3>(entry);
}

// Compares the lengths of the two linear columns, the images of the X and Y axes; columns (3,4)
// and (0,2) give 5. Translation plays no part.
double AcGeMatrix2d::scale() const {
  return std::max(AcGeVector2d(entry[0][0], entry[1][0]).length(),
                  AcGeVector2d(entry[0][1], entry[1][1]).length());
}

// Collapsed axes are ruled out first, since a zero column has no direction to be perpendicular to.
bool AcGeMatrix2d::isScaledOrtho(const AcGeTol& tol) const {
  AcGeVector2d a(entry[0][0], entry[1][0]), b(entry[0][1], entry[1][1]);
  return !a.isZeroLength(tol) && !b.isZeroLength(tol) && a.isPerpendicularTo(b, tol);
}

// The allowed difference grows with the axis length above 1: at length 1000 it is 1000 times
// equalPoint, while shorter axes use equalPoint itself.
bool AcGeMatrix2d::isUniScaledOrtho(const AcGeTol& tol) const {
  AcGeVector2d a(entry[0][0], entry[1][0]), b(entry[0][1], entry[1][1]);
  return isScaledOrtho(tol) &&
         std::fabs(a.length() - b.length()) <= tol.equalPoint() * std::max(1.0, a.length());
}

bool AcGeMatrix2d::isEqualTo(const AcGeMatrix2d& m, const AcGeTol& tol) const {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (std::fabs(entry[i][j] - m.entry[i][j]) > tol.equalVector()) return false;
  return true;
}

void AcGeMatrix2d::getCoordSystem(AcGePoint2d& origin, AcGeVector2d& e0, AcGeVector2d& e1) const {
  origin.set(entry[0][2], entry[1][2]);
  e0.set(entry[0][0], entry[1][0]);
  e1.set(entry[0][1], entry[1][1]);
}

AcGeMatrix2d& AcGeMatrix2d::setCoordSystem(const AcGePoint2d& o, const AcGeVector2d& e0,
                                           const AcGeVector2d& e1) {
  // Resets the bottom row to 0 0 1, whatever the matrix held before.
  setToIdentity();
  entry[0][0] = e0.x;
  entry[1][0] = e0.y;
  entry[0][1] = e1.x;
  entry[1][1] = e1.y;
  entry[0][2] = o.x;
  entry[1][2] = o.y;
  return *this;
}

AcGeMatrix2d AcGeMatrix2d::translation(const AcGeVector2d& v) {
  AcGeMatrix2d m;
  m.entry[0][2] = v.x;
  m.entry[1][2] = v.y;
  return m;
}

// Reads right to left: move c to the origin, turn counterclockwise by a radians, move back. A
// quarter turn about (1,0) takes (2,0) to (1,0), then (0,1), then (1,1).
AcGeMatrix2d AcGeMatrix2d::rotation(double a, const AcGePoint2d& c) {
  AcGeMatrix2d r;
  double co = std::cos(a), si = std::sin(a);
  r.entry[0][0] = co;
  r.entry[0][1] = -si;
  r.entry[1][0] = si;
  r.entry[1][1] = co;
  return translation(c.asVector()) * r * translation(-c.asVector());
}

AcGeMatrix2d AcGeMatrix2d::scaling(double f, const AcGePoint2d& c) {
  AcGeMatrix2d s;
  s.entry[0][0] = s.entry[1][1] = f;
  return translation(c.asVector()) * s * translation(-c.asVector());
}

// In the plane, mirroring through a point equals a half turn, so orientation is kept.
AcGeMatrix2d AcGeMatrix2d::mirroring(const AcGePoint2d& p) {
  return scaling(-1.0, p);
}

// The linear part is 2uu^T - I, which is a reflection only for a unit direction u. With u = (1,0)
// it is diag(1,-1), taking (3,2) to (3,-2).
AcGeMatrix2d AcGeMatrix2d::mirroring(const AcGeLine2d& line) {
  AcGeVector2d u = line.direction();
  AcGeMatrix2d m;
  m.entry[0][0] = 2 * u.x * u.x - 1;
  m.entry[0][1] = 2 * u.x * u.y;
  m.entry[1][0] = 2 * u.x * u.y;
  m.entry[1][1] = 2 * u.y * u.y - 1;
  AcGeVector2d o = line.pointOnLine().asVector();
  return translation(o) * m * translation(-o);
}

AcGeMatrix2d AcGeMatrix2d::alignCoordSys(const AcGePoint2d& fo, const AcGeVector2d& f0,
                                         const AcGeVector2d& f1, const AcGePoint2d& to,
                                         const AcGeVector2d& t0, const AcGeVector2d& t1) {
  AcGeMatrix2d from, dest;
  from.setCoordSystem(fo, f0, f1);
  dest.setCoordSystem(to, t0, t1);
  // The inverse turns a point into coordinates of the source frame, and dest places those in the
  // target frame. f0 and f1 must not be zero or parallel, as inverse() would then hand back from
  // itself.
  return dest * from.inverse();
}

// ---- AcGeMatrix3d ----

const AcGeMatrix3d AcGeMatrix3d::kIdentity;

AcGeMatrix3d::AcGeMatrix3d() {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) entry[r][c] = r == c ? 1.0 : 0.0;
}

AcGeMatrix3d AcGeMatrix3d::operator*(const AcGeMatrix3d& m) const {
  AcGeMatrix3d r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double s = 0.0;
      for (int k = 0; k < 4; ++k) s += entry[i][k] * m.entry[k][j];
      r.entry[i][j] = s;
    }
  return r;
}

AcGeMatrix3d AcGeMatrix3d::inverse() const {
  AcGeMatrix3d r;
  if (!invertSquare<4>(entry, r.entry)) return *this;
  return r;
}

// A uniform scale f has determinant f cubed here, so 0.001 already gives 1e-9 to compare with the
// absolute tolerance.
bool AcGeMatrix3d::isSingular(const AcGeTol& tol) const {
  return std::fabs(det()) <= tol.equalVector();
}

AcGeMatrix3d AcGeMatrix3d::transpose() const {
  AcGeMatrix3d r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.entry[i][j] = entry[j][i];
  return r;
}

double AcGeMatrix3d::det() const {
  return detSquare<4>(entry);
}

double AcGeMatrix3d::scale() const {
  double s = 0.0;
  for (int c = 0; c < 3; ++c) s = std::max(s, AcGeVector3d(entry[0][c], entry[1][c], entry[2][c]).length());
  return s;
}

// Largest absolute entry, translation and bottom row included, so an affine matrix never gives
// less than 1.
double AcGeMatrix3d::norm() const {
  double s = 0.0;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) s = std::max(s, std::fabs(entry[i][j]));
  return s;
}

bool AcGeMatrix3d::isScaledOrtho(const AcGeTol& tol) const {
  AcGeVector3d a(entry[0][0], entry[1][0], entry[2][0]), b(entry[0][1], entry[1][1], entry[2][1]),
      c(entry[0][2], entry[1][2], entry[2][2]);
  if (a.isZeroLength(tol) || b.isZeroLength(tol) || c.isZeroLength(tol)) return false;
  // The perpendicularity test of unit vectors at 1e-12 is too strict after a few multiplications.
  AcGeTol t(tol.equalPoint(), std::max(tol.equalVector(), 1e-10));
  // All three pairs are tested because perpendicularity does not carry over from two pairs to the
  // third.
  return a.isPerpendicularTo(b, t) && b.isPerpendicularTo(c, t) && a.isPerpendicularTo(c, t);
}

bool AcGeMatrix3d::isUniScaledOrtho(const AcGeTol& tol) const {
  if (!isScaledOrtho(tol)) return false;
  double la = AcGeVector3d(entry[0][0], entry[1][0], entry[2][0]).length();
  double lb = AcGeVector3d(entry[0][1], entry[1][1], entry[2][1]).length();
  double lc = AcGeVector3d(entry[0][2], entry[1][2], entry[2][2]).length();
  // Lengths are compared with this fixed bound, relative to la above 1; the caller's tol acts only
  // through isScaledOrtho.
  double eps = 1e-10 * std::max(1.0, la);
  return std::fabs(la - lb) <= eps && std::fabs(la - lc) <= eps;
}

bool AcGeMatrix3d::isEqualTo(const AcGeMatrix3d& m, const AcGeTol& tol) const {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (std::fabs(entry[i][j] - m.entry[i][j]) > tol.equalVector()) return false;
  return true;
}

void AcGeMatrix3d::getCoordSystem(AcGePoint3d& o, AcGeVector3d& x, AcGeVector3d& y, AcGeVector3d& z) const {
  o.set(entry[0][3], entry[1][3], entry[2][3]);
  x.set(entry[0][0], entry[1][0], entry[2][0]);
  y.set(entry[0][1], entry[1][1], entry[2][1]);
  z.set(entry[0][2], entry[1][2], entry[2][2]);
}

AcGeMatrix3d& AcGeMatrix3d::setCoordSystem(const AcGePoint3d& o, const AcGeVector3d& x, const AcGeVector3d& y,
                                           const AcGeVector3d& z) {
  setToIdentity();
  for (int r = 0; r < 3; ++r) {
    entry[r][0] = x[r];
    entry[r][1] = y[r];
    entry[r][2] = z[r];
    entry[r][3] = o[r];
  }
  return *this;
}

AcGeMatrix3d AcGeMatrix3d::translation(const AcGeVector3d& v) {
  AcGeMatrix3d m;
  m.entry[0][3] = v.x;
  m.entry[1][3] = v.y;
  m.entry[2][3] = v.z;
  return m;
}

// Axis-angle rotation, right-handed about the axis through center. For the Z axis and a quarter
// turn, c = 0, s = 1 and t = 1, so entry[1][0] is 1 and X goes to Y.
AcGeMatrix3d AcGeMatrix3d::rotation(double a, const AcGeVector3d& axis, const AcGePoint3d& center) {
  AcGeVector3d u = axis.normal();
  // An axis without direction defines no turn, so the result is the identity.
  if (u.isZeroLength()) return AcGeMatrix3d();
  double c = std::cos(a), s = std::sin(a), t = 1.0 - c;
  AcGeMatrix3d r;
  r.entry[0][0] = t * u.x * u.x + c;
  r.entry[0][1] = t * u.x * u.y - s * u.z;
  r.entry[0][2] = t * u.x * u.z + s * u.y;
  r.entry[1][0] = t * u.x * u.y + s * u.z;
  r.entry[1][1] = t * u.y * u.y + c;
  r.entry[1][2] = t * u.y * u.z - s * u.x;
  r.entry[2][0] = t * u.x * u.z - s * u.y;
  r.entry[2][1] = t * u.y * u.z + s * u.x;
  r.entry[2][2] = t * u.z * u.z + c;
  AcGeVector3d o = center.asVector();
  return translation(o) * r * translation(-o);
}

AcGeMatrix3d AcGeMatrix3d::scaling(double f, const AcGePoint3d& center) {
  return scaling(AcGeVector3d(f, f, f), center);
}

AcGeMatrix3d AcGeMatrix3d::scaling(const AcGeVector3d& f, const AcGePoint3d& center) {
  AcGeMatrix3d s;
  s.entry[0][0] = f.x;
  s.entry[1][1] = f.y;
  s.entry[2][2] = f.z;
  AcGeVector3d o = center.asVector();
  return translation(o) * s * translation(-o);
}

// The linear part is I - 2nn^T for a unit normal n. For the plane z = 5, a point at z = 7 moves to
// 2, flips to -2 and returns to 3.
AcGeMatrix3d AcGeMatrix3d::mirroring(const AcGePlane& plane) {
  AcGeVector3d n = plane.normal();
  AcGeMatrix3d m;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m.entry[i][j] = (i == j ? 1.0 : 0.0) - 2.0 * n[i] * n[j];
  AcGeVector3d o = plane.pointOnPlane().asVector();
  return translation(o) * m * translation(-o);
}

// Negating three axes reverses handedness, unlike the 2D point mirror.
AcGeMatrix3d AcGeMatrix3d::mirroring(const AcGePoint3d& p) {
  return scaling(-1.0, p);
}

// Mirroring across a line in space is a half turn about it, so handedness is kept; for the Z axis
// the linear part is diag(-1,-1,1).
AcGeMatrix3d AcGeMatrix3d::mirroring(const AcGeLine3d& line) {
  AcGeVector3d u = line.direction();
  AcGeMatrix3d m;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m.entry[i][j] = 2.0 * u[i] * u[j] - (i == j ? 1.0 : 0.0);
  AcGeVector3d o = line.pointOnLine().asVector();
  return translation(o) * m * translation(-o);
}

AcGeMatrix3d AcGeMatrix3d::projection(const AcGePlane& plane, const AcGeVector3d& dir) {
  AcGeVector3d n = plane.normal();
  double dn = dir.dotProduct(n);
  // A direction nearly parallel to the plane never meets it, and dividing by dn would blow up; the
  // identity is returned instead. The length of dir cancels in the formula but does count in this
  // test.
  if (std::fabs(dn) <= AcGeContext::gTol.equalVector()) return AcGeMatrix3d();
  // p' = p - dir * ((p - o).n / dir.n)
  AcGeMatrix3d m;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m.entry[i][j] = (i == j ? 1.0 : 0.0) - dir[i] * n[j] / dn;
  AcGeVector3d o = plane.pointOnPlane().asVector();
  return translation(o) * m * translation(-o);
}

AcGeMatrix3d AcGeMatrix3d::alignCoordSys(const AcGePoint3d& fo, const AcGeVector3d& fx,
                                         const AcGeVector3d& fy, const AcGeVector3d& fz,
                                         const AcGePoint3d& to, const AcGeVector3d& tx,
                                         const AcGeVector3d& ty, const AcGeVector3d& tz) {
  AcGeMatrix3d from, dest;
  from.setCoordSystem(fo, fx, fy, fz);
  dest.setCoordSystem(to, tx, ty, tz);
  return dest * from.inverse();
}

namespace {
// Builds a right-handed orthonormal frame at the origin with the given normal as its Z column; a
// zero normal gives the identity.
AcGeMatrix3d planeMatrix(const AcGeVector3d& normal) {
  AcGeVector3d n = normal.normal();
  if (n.isZeroLength()) return AcGeMatrix3d();
  AcGeVector3d x = n.perpVector();
  AcGeVector3d y = n.crossProduct(x).normal();
  AcGeMatrix3d m;
  return m.setCoordSystem(AcGePoint3d::kOrigin, x, y, n);
}
// Whether v is exactly (0, 0, 1), signs of zeros included: nearly every normal of a drawing,
// whose matrices are worked out once.
bool isExactZ(const AcGeVector3d& v) {
  return v.x == 0.0 && v.y == 0.0 && v.z == 1.0 && !std::signbit(v.x) && !std::signbit(v.y);
}
}  // namespace

AcGeMatrix3d AcGeMatrix3d::planeToWorld(const AcGeVector3d& normal) {
  if (isExactZ(normal)) {
    static const AcGeMatrix3d z = planeMatrix(AcGeVector3d::kZAxis);
    return z;
  }
  return planeMatrix(normal);
}

AcGeMatrix3d AcGeMatrix3d::worldToPlane(const AcGeVector3d& normal) {
  if (isExactZ(normal)) {
    static const AcGeMatrix3d z = planeMatrix(AcGeVector3d::kZAxis).transpose();
    return z;
  }
  // The axes are orthonormal and the frame has no translation, so the transpose is the inverse.
  return planeMatrix(normal).transpose();
}

AcGeMatrix3d AcGeMatrix3d::planeToWorld(const AcGePlane& plane) {
  AcGePoint3d o;
  AcGeVector3d u, v;
  plane.getCoordSystem(o, u, v);
  AcGeMatrix3d m;
  return m.setCoordSystem(o, u, v, plane.normal());
}

AcGeMatrix3d AcGeMatrix3d::worldToPlane(const AcGePlane& plane) {
  // This frame carries the plane's origin as translation, so a transpose would not do: it would
  // move the origin into the bottom row.
  return planeToWorld(plane).inverse();
}
