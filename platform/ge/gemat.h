// 3x3 (2D) and 4x4 (3D) affine matrices with the host's factories. entry[row][col]; points are
// column vectors, so A * B applies B first. postMultBy(m) is this * m, preMultBy(m) is m * this.
#pragma once
#include "ge/gevec.h"

class AcGeLine2d;
class AcGeLine3d;

// Operations come in pairs: const ones such as inverse() return a new matrix, while those such as
// invert() change the object and return it, so calls can be chained. Static factories build from
// scratch.
class TVX_PLATFORM_API AcGeMatrix2d {
 public:
  // Columns 0 and 1 are the images of the X and Y axes, column 2 is the translation, and the
  // bottom row stays 0 0 1 in an affine matrix.
  double entry[3][3];

  // Initialisers of static objects in other source files cannot count on this being constructed
  // yet; a default-constructed matrix has the same value.
  static const AcGeMatrix2d kIdentity;

  AcGeMatrix2d();
  // Indices are not checked; both must be below 3.
  double operator()(unsigned r, unsigned c) const { return entry[r][c]; }
  double& operator()(unsigned r, unsigned c) { return entry[r][c]; }
  AcGeMatrix2d operator*(const AcGeMatrix2d& m) const;
  // After a *= b, b acts on a point first and the former a second.
  AcGeMatrix2d& operator*=(const AcGeMatrix2d& m) { return postMultBy(m); }
  // Equality within the default tolerance, not bit by bit. It is not transitive, so it does not
  // suit exact keys or hashing.
  bool operator==(const AcGeMatrix2d& m) const { return isEqualTo(m); }
  bool operator!=(const AcGeMatrix2d& m) const { return !isEqualTo(m); }

  AcGeMatrix2d& setToIdentity() { return *this = AcGeMatrix2d(); }
  // The product is finished before it is assigned, so m may be this same matrix, which squares it.
  AcGeMatrix2d& postMultBy(const AcGeMatrix2d& m) { return *this = *this * m; }
  AcGeMatrix2d& preMultBy(const AcGeMatrix2d& m) { return *this = m * *this; }
  AcGeMatrix2d& setToProduct(const AcGeMatrix2d& a, const AcGeMatrix2d& b) { return *this = a * b; }
  // A matrix that cannot be inverted comes back unchanged, with no other signal.
  AcGeMatrix2d inverse() const;
  AcGeMatrix2d& invert() { return *this = inverse(); }
  bool isSingular(const AcGeTol& tol = AcGeContext::gTol) const;
  AcGeMatrix2d transpose() const;
  AcGeMatrix2d& transposeIt() { return *this = transpose(); }
  double det() const;
  double scale() const;
  bool isUniScaledOrtho(const AcGeTol& tol = AcGeContext::gTol) const;
  bool isScaledOrtho(const AcGeTol& tol = AcGeContext::gTol) const;
  bool isEqualTo(const AcGeMatrix2d& m, const AcGeTol& tol = AcGeContext::gTol) const;
  // Without arguments this reads the translation column; the static overload taking a vector
  // builds a matrix.
  AcGeVector2d translation() const { return {entry[0][2], entry[1][2]}; }
  void getCoordSystem(AcGePoint2d& origin, AcGeVector2d& e0, AcGeVector2d& e1) const;
  // The axes are stored as given, without normalising, so their lengths and the angle between them
  // become scale and skew.
  AcGeMatrix2d& setCoordSystem(const AcGePoint2d& origin, const AcGeVector2d& e0, const AcGeVector2d& e1);

  static AcGeMatrix2d translation(const AcGeVector2d& v);
  static AcGeMatrix2d rotation(double angle, const AcGePoint2d& center = AcGePoint2d::kOrigin);
  static AcGeMatrix2d scaling(double factor, const AcGePoint2d& center = AcGePoint2d::kOrigin);
  static AcGeMatrix2d mirroring(const AcGePoint2d& pnt);
  static AcGeMatrix2d mirroring(const AcGeLine2d& line);
  static AcGeMatrix2d alignCoordSys(const AcGePoint2d& fromOrigin, const AcGeVector2d& fromE0,
                                    const AcGeVector2d& fromE1, const AcGePoint2d& toOrigin,
                                    const AcGeVector2d& toE0, const AcGeVector2d& toE1);
};

// The 3D counterpart with the same multiplication order. The setTo functions discard the former
// contents and assign the result of the matching static factory, so the edge cases of the
// factories apply to them too.
class TVX_PLATFORM_API AcGeMatrix3d {
 public:
  // Columns 0 to 2 are the images of the X, Y and Z axes and column 3 is the translation; an
  // affine matrix keeps 0 0 0 1 in the bottom row.
  double entry[4][4];

  static const AcGeMatrix3d kIdentity;

  AcGeMatrix3d();
  double operator()(unsigned r, unsigned c) const { return entry[r][c]; }
  double& operator()(unsigned r, unsigned c) { return entry[r][c]; }
  AcGeMatrix3d operator*(const AcGeMatrix3d& m) const;
  AcGeMatrix3d& operator*=(const AcGeMatrix3d& m) { return postMultBy(m); }
  bool operator==(const AcGeMatrix3d& m) const { return isEqualTo(m); }
  bool operator!=(const AcGeMatrix3d& m) const { return !isEqualTo(m); }

  AcGeMatrix3d& setToIdentity() { return *this = AcGeMatrix3d(); }
  AcGeMatrix3d& postMultBy(const AcGeMatrix3d& m) { return *this = *this * m; }
  // Appends m as the last step: a point goes through the former matrix, then through m.
  AcGeMatrix3d& preMultBy(const AcGeMatrix3d& m) { return *this = m * *this; }
  AcGeMatrix3d& setToProduct(const AcGeMatrix3d& a, const AcGeMatrix3d& b) { return *this = a * b; }
  // The inverse; a singular matrix gives itself unchanged (check isSingular first).
  AcGeMatrix3d inverse() const;
  // A singular matrix stays as it was and nothing reports it.
  AcGeMatrix3d& invert() { return *this = inverse(); }
  bool isSingular(const AcGeTol& tol = AcGeContext::gTol) const;
  AcGeMatrix3d transpose() const;
  AcGeMatrix3d& transposeIt() { return *this = transpose(); }
  // For an affine matrix this is the determinant of the linear part: its size is the volume
  // factor, and a negative sign means that handedness is reversed.
  double det() const;
  // The largest scale factor of the linear part (length of the longest transformed axis).
  double scale() const;
  double norm() const;
  // Mirrored matrices pass as well, since handedness is not tested; check the sign of det() where
  // it matters.
  bool isUniScaledOrtho(const AcGeTol& tol = AcGeContext::gTol) const;
  bool isScaledOrtho(const AcGeTol& tol = AcGeContext::gTol) const;
  bool isEqualTo(const AcGeMatrix3d& m, const AcGeTol& tol = AcGeContext::gTol) const;
  AcGeVector3d translation() const { return {entry[0][3], entry[1][3], entry[2][3]}; }
  // Returns the columns as they stand, so the axes have unit length only if the matrix does not
  // scale.
  void getCoordSystem(AcGePoint3d& origin, AcGeVector3d& x, AcGeVector3d& y, AcGeVector3d& z) const;
  AcGeMatrix3d& setCoordSystem(const AcGePoint3d& origin, const AcGeVector3d& x, const AcGeVector3d& y,
                               const AcGeVector3d& z);
  AcGeMatrix3d& setToTranslation(const AcGeVector3d& v) { return *this = translation(v); }
  AcGeMatrix3d& setToRotation(double a, const AcGeVector3d& axis,
                              const AcGePoint3d& c = AcGePoint3d::kOrigin) {
    return *this = rotation(a, axis, c);
  }
  AcGeMatrix3d& setToScaling(double f, const AcGePoint3d& c = AcGePoint3d::kOrigin) {
    return *this = scaling(f, c);
  }
  AcGeMatrix3d& setToMirroring(const AcGePlane& p) { return *this = mirroring(p); }
  AcGeMatrix3d& setToMirroring(const AcGePoint3d& p) { return *this = mirroring(p); }
  AcGeMatrix3d& setToMirroring(const AcGeLine3d& l) { return *this = mirroring(l); }
  AcGeMatrix3d& setToWorldToPlane(const AcGeVector3d& n) { return *this = worldToPlane(n); }
  AcGeMatrix3d& setToPlaneToWorld(const AcGeVector3d& n) { return *this = planeToWorld(n); }
  AcGeMatrix3d& setToAlignCoordSys(const AcGePoint3d& fo, const AcGeVector3d& fx, const AcGeVector3d& fy,
                                   const AcGeVector3d& fz, const AcGePoint3d& to, const AcGeVector3d& tx,
                                   const AcGeVector3d& ty, const AcGeVector3d& tz) {
    return *this = alignCoordSys(fo, fx, fy, fz, to, tx, ty, tz);
  }

  static AcGeMatrix3d translation(const AcGeVector3d& v);
  // The angle is in radians and the axis need not have unit length. A zero axis gives the
  // identity.
  static AcGeMatrix3d rotation(double angle, const AcGeVector3d& axis,
                               const AcGePoint3d& center = AcGePoint3d::kOrigin);
  static AcGeMatrix3d scaling(double factor, const AcGePoint3d& center = AcGePoint3d::kOrigin);
  // Non-uniform scaling about a point (block references with different X/Y/Z scales).
  static AcGeMatrix3d scaling(const AcGeVector3d& factors, const AcGePoint3d& center = AcGePoint3d::kOrigin);
  // Mirroring in a plane or a point reverses handedness, whereas mirroring in a line does not.
  static AcGeMatrix3d mirroring(const AcGePlane& plane);
  static AcGeMatrix3d mirroring(const AcGePoint3d& pnt);
  static AcGeMatrix3d mirroring(const AcGeLine3d& line);
  // Projection onto the plane along dir.
  static AcGeMatrix3d projection(const AcGePlane& plane, const AcGeVector3d& dir);
  // Maps the "from" coordinate system onto the "to" one.
  static AcGeMatrix3d alignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromX,
                                    const AcGeVector3d& fromY, const AcGeVector3d& fromZ,
                                    const AcGePoint3d& toOrigin, const AcGeVector3d& toX,
                                    const AcGeVector3d& toY, const AcGeVector3d& toZ);
  // World to/from the object coordinate system of a normal (arbitrary-axis rule, origin kept).
  static AcGeMatrix3d worldToPlane(const AcGeVector3d& normal);
  // With the origin kept, a plane at z = 5 with normal Z has local z = 5 for its points; the
  // overloads taking a plane give 0 instead.
  static AcGeMatrix3d planeToWorld(const AcGeVector3d& normal);
  // World to/from the plane's own coordinate system (its origin and axes).
  static AcGeMatrix3d worldToPlane(const AcGePlane& plane);
  // Inverse of the worldToPlane overload that takes a plane: local (0,0,0) lands on the plane's
  // origin.
  static AcGeMatrix3d planeToWorld(const AcGePlane& plane);
};
