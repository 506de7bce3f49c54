// Points and vectors in 2D and 3D with the host's names and tolerance rules. Equality operators
// use the global tolerance (AcGeContext::gTol), as the host's do.
#pragma once
#include <cmath>
#include "ge/gegbl.h"

class AcGeMatrix2d;
class AcGeMatrix3d;
class AcGePlane;

// A displacement or direction in the plane, without a position. That is why it is a separate type
// from AcGePoint2d: a matrix moves points but only turns and scales vectors. The coordinates are
// public and no unit length is kept, so code that needs one has to call normal() or normalize().
class TVX_PLATFORM_API AcGeVector2d {
 public:
  double x = 0.0, y = 0.0;

  // The identity of addition, that is the zero vector.
  static const AcGeVector2d kIdentity;
  static const AcGeVector2d kXAxis;
  static const AcGeVector2d kYAxis;

  constexpr AcGeVector2d() = default;
  constexpr AcGeVector2d(double xx, double yy) : x(xx), y(yy) {}

  AcGeVector2d operator+(const AcGeVector2d& v) const { return {x + v.x, y + v.y}; }
  AcGeVector2d operator-(const AcGeVector2d& v) const { return {x - v.x, y - v.y}; }
  AcGeVector2d operator-() const { return {-x, -y}; }
  AcGeVector2d operator*(double s) const { return {x * s, y * s}; }
  // s must not be zero; the floating-point result would be infinite or NaN.
  AcGeVector2d operator/(double s) const { return {x / s, y / s}; }
  AcGeVector2d& operator+=(const AcGeVector2d& v) {
    x += v.x;
    y += v.y;
    return *this;
  }
  AcGeVector2d& operator-=(const AcGeVector2d& v) {
    x -= v.x;
    y -= v.y;
    return *this;
  }
  AcGeVector2d& operator*=(double s) {
    x *= s;
    y *= s;
    return *this;
  }
  AcGeVector2d& operator/=(double s) {
    x /= s;
    y /= s;
    return *this;
  }
  // Tolerant equality is not transitive. With tolerance t, the vectors (0, 0), (0.8t, 0) and
  // (1.6t, 0) match pairwise in sequence, yet the first and last differ. It therefore does not
  // suit hashing or keys of ordered containers.
  bool operator==(const AcGeVector2d& v) const { return isEqualTo(v); }
  bool operator!=(const AcGeVector2d& v) const { return !isEqualTo(v); }
  // Index 0 is x and any other index is y; there is no range check.
  double operator[](unsigned i) const { return i == 0 ? x : y; }
  // Returns a reference into the object, so writing through it changes the coordinate.
  double& operator[](unsigned i) { return i == 0 ? x : y; }

  AcGeVector2d& set(double xx, double yy) {
    x = xx;
    y = yy;
    return *this;
  }
  // hypot avoids overflow and underflow in the intermediate squares.
  double length() const { return std::hypot(x, y); }
  // Saves the square root when only relative lengths matter, but the squares can overflow for very
  // large coordinates.
  double lengthSqrd() const { return x * x + y * y; }
  // Angle from the X axis, in [0, 2pi).
  double angle() const;
  // Unsigned angle to v, in [0, pi].
  double angleTo(const AcGeVector2d& v) const;
  double dotProduct(const AcGeVector2d& v) const { return x * v.x + y * v.y; }
  // Returns the zero vector when the length is within tolerance, so callers should check
  // isZeroLength() before relying on a direction.
  AcGeVector2d normal(const AcGeTol& tol = AcGeContext::gTol) const;
  // Changes this vector, whereas normal() leaves it alone; a vector within tolerance is
  // overwritten with zero.
  AcGeVector2d& normalize(const AcGeTol& tol = AcGeContext::gTol);
  // A quarter turn counter-clockwise that keeps the length: (3, 1) becomes (-1, 3). The 3D version
  // returns a unit vector instead.
  AcGeVector2d perpVector() const { return {-y, x}; }
  AcGeVector2d& negate() {
    x = -x;
    y = -y;
    return *this;
  }
  // The angle is in radians, counter-clockwise when positive.
  AcGeVector2d& rotateBy(double angle);
  AcGeVector2d& transformBy(const AcGeMatrix2d& m);
  // The argument is the direction of the mirror line, of any length above tolerance.
  AcGeVector2d& mirror(const AcGeVector2d& line);
  bool isUnitLength(const AcGeTol& tol = AcGeContext::gTol) const;
  bool isZeroLength(const AcGeTol& tol = AcGeContext::gTol) const;
  // True for opposite directions as well; use isCodirectionalTo() when the sense matters.
  bool isParallelTo(const AcGeVector2d& v, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isCodirectionalTo(const AcGeVector2d& v, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isPerpendicularTo(const AcGeVector2d& v, const AcGeTol& tol = AcGeContext::gTol) const;
  // Measures the length of the difference, so two long vectors with nearly the same direction can
  // still be unequal.
  bool isEqualTo(const AcGeVector2d& v, const AcGeTol& tol = AcGeContext::gTol) const;
};
inline AcGeVector2d operator*(double s, const AcGeVector2d& v) {
  return v * s;
}
TVX_PLATFORM_API AcGeVector2d operator*(const AcGeMatrix2d& m, const AcGeVector2d& v);

// A position in the plane. The operators keep positions and displacements apart: point minus point
// is a vector, point plus vector is a point, and two points cannot be added.
class TVX_PLATFORM_API AcGePoint2d {
 public:
  double x = 0.0, y = 0.0;

  static const AcGePoint2d kOrigin;

  constexpr AcGePoint2d() = default;
  constexpr AcGePoint2d(double xx, double yy) : x(xx), y(yy) {}

  AcGePoint2d operator+(const AcGeVector2d& v) const { return {x + v.x, y + v.y}; }
  AcGePoint2d operator-(const AcGeVector2d& v) const { return {x - v.x, y - v.y}; }
  // The displacement from p to this point, so (5, 1) - (2, 1) is (3, 0).
  AcGeVector2d operator-(const AcGePoint2d& p) const { return {x - p.x, y - p.y}; }
  // Scales about the origin; scaleBy() takes any centre.
  AcGePoint2d operator*(double s) const { return {x * s, y * s}; }
  AcGePoint2d operator/(double s) const { return {x / s, y / s}; }
  AcGePoint2d& operator+=(const AcGeVector2d& v) {
    x += v.x;
    y += v.y;
    return *this;
  }
  AcGePoint2d& operator-=(const AcGeVector2d& v) {
    x -= v.x;
    y -= v.y;
    return *this;
  }
  AcGePoint2d& operator*=(double s) {
    x *= s;
    y *= s;
    return *this;
  }
  AcGePoint2d& operator/=(double s) {
    x /= s;
    y /= s;
    return *this;
  }
  // Compares by distance with equalPoint(), while vectors use equalVector().
  bool operator==(const AcGePoint2d& p) const { return isEqualTo(p); }
  bool operator!=(const AcGePoint2d& p) const { return !isEqualTo(p); }
  double operator[](unsigned i) const { return i == 0 ? x : y; }
  double& operator[](unsigned i) { return i == 0 ? x : y; }

  AcGePoint2d& set(double xx, double yy) {
    x = xx;
    y = yy;
    return *this;
  }
  double distanceTo(const AcGePoint2d& p) const { return std::hypot(x - p.x, y - p.y); }
  // The displacement from the origin, for formulas that need a dot or cross product with a
  // position.
  AcGeVector2d asVector() const { return {x, y}; }
  AcGePoint2d& rotateBy(double angle, const AcGePoint2d& wrt = AcGePoint2d::kOrigin);
  AcGePoint2d& scaleBy(double factor, const AcGePoint2d& wrt = AcGePoint2d::kOrigin);
  AcGePoint2d& transformBy(const AcGeMatrix2d& m);
  bool isEqualTo(const AcGePoint2d& p, const AcGeTol& tol = AcGeContext::gTol) const {
    return distanceTo(p) <= tol.equalPoint();
  }
};
// Lets the factor stand on the left; the member operator covers only the right.
inline AcGePoint2d operator*(double s, const AcGePoint2d& p) {
  return p * s;
}
TVX_PLATFORM_API AcGePoint2d operator*(const AcGeMatrix2d& m, const AcGePoint2d& p);

// The 3D counterpart of AcGeVector2d, adding the cross product and operations relative to a plane.
// It too has no position, so translation leaves it unchanged.
class TVX_PLATFORM_API AcGeVector3d {
 public:
  double x = 0.0, y = 0.0, z = 0.0;

  static const AcGeVector3d kIdentity;
  static const AcGeVector3d kXAxis;
  static const AcGeVector3d kYAxis;
  static const AcGeVector3d kZAxis;

  // Being constexpr, the constructors let constants such as kZAxis be initialised at compile time,
  // which the static planes rely on.
  constexpr AcGeVector3d() = default;
  constexpr AcGeVector3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}
  // A vector of a plane's coordinate system (u along the plane's first axis, v along its second).
  AcGeVector3d(const AcGePlane& plane, const AcGeVector2d& v);

  AcGeVector3d operator+(const AcGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
  AcGeVector3d operator-(const AcGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
  AcGeVector3d operator-() const { return {-x, -y, -z}; }
  AcGeVector3d operator*(double s) const { return {x * s, y * s, z * s}; }
  AcGeVector3d operator/(double s) const { return {x / s, y / s, z / s}; }
  AcGeVector3d& operator+=(const AcGeVector3d& v) {
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
  }
  AcGeVector3d& operator-=(const AcGeVector3d& v) {
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
  }
  AcGeVector3d& operator*=(double s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  // s is passed by value, so dividing a vector by one of its own coordinates uses the old value
  // throughout.
  AcGeVector3d& operator/=(double s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
  }
  // Uses the global tolerance; call isEqualTo() to pass another one.
  bool operator==(const AcGeVector3d& v) const { return isEqualTo(v); }
  bool operator!=(const AcGeVector3d& v) const { return !isEqualTo(v); }
  // Index 0 is x, 1 is y, and anything higher falls through to z without a range check.
  double operator[](unsigned i) const { return i == 0 ? x : (i == 1 ? y : z); }
  double& operator[](unsigned i) { return i == 0 ? x : (i == 1 ? y : z); }

  AcGeVector3d& set(double xx, double yy, double zz) {
    x = xx;
    y = yy;
    z = zz;
    return *this;
  }
  // Takes the root of the plain sum of squares, so extreme coordinates can overflow or underflow,
  // unlike the 2D hypot.
  double length() const { return std::sqrt(x * x + y * y + z * z); }
  double lengthSqrd() const { return x * x + y * y + z * z; }
  // For a unit v this is the signed length of the projection onto v; the plane's distances and
  // parameters build on that.
  double dotProduct(const AcGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
  // Right-handed: X x Y is Z, and swapping the operands flips the sign. The length is the product
  // of both lengths and the sine of the angle, so parallel vectors give zero.
  AcGeVector3d crossProduct(const AcGeVector3d& v) const {
    return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
  }
  // Unsigned angle to v, in [0, pi].
  double angleTo(const AcGeVector3d& v) const;
  // Angle to v measured counter-clockwise about ref, in [0, 2pi).
  double angleTo(const AcGeVector3d& v, const AcGeVector3d& ref) const;
  // The unit vector; the zero vector stays zero.
  AcGeVector3d normal(const AcGeTol& tol = AcGeContext::gTol) const;
  // Overwrites this vector with normal(), so a length within tolerance becomes zero.
  AcGeVector3d& normalize(const AcGeTol& tol = AcGeContext::gTol);
  // A unit vector perpendicular to this one: the X axis of the arbitrary-axis rule of drawing
  // files (object coordinate systems), so that planes and entity systems agree.
  AcGeVector3d perpVector() const;
  AcGeVector3d& negate() {
    x = -x;
    y = -y;
    z = -z;
    return *this;
  }
  AcGeVector3d& rotateBy(double angle, const AcGeVector3d& axis);
  AcGeVector3d& transformBy(const AcGeMatrix3d& m);
  // Takes the plane's normal in any length above tolerance; a zero normal leaves the vector
  // unchanged.
  AcGeVector3d& mirror(const AcGeVector3d& normalToPlane);
  // Removes the part along the normal: (1, 2, 3) with normal (0, 0, 5) gives (1, 2, 0).
  AcGeVector3d orthoProject(const AcGeVector3d& planeNormal) const;
  // Drops z, which matches convert2d(plane) for the XY plane.
  AcGeVector2d convert2d() const { return {x, y}; }
  // Components along the plane's two axes; the part along its normal is lost.
  AcGeVector2d convert2d(const AcGePlane& plane) const;
  bool isUnitLength(const AcGeTol& tol = AcGeContext::gTol) const;
  bool isZeroLength(const AcGeTol& tol = AcGeContext::gTol) const;
  bool isParallelTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isCodirectionalTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
  // False if either vector is zero within tolerance, although the dot product would then be zero.
  bool isPerpendicularTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
  bool isEqualTo(const AcGeVector3d& v, const AcGeTol& tol = AcGeContext::gTol) const;
};
inline AcGeVector3d operator*(double s, const AcGeVector3d& v) {
  return v * s;
}
TVX_PLATFORM_API AcGeVector3d operator*(const AcGeMatrix3d& m, const AcGeVector3d& v);

// A position in space. As in 2D, differences are vectors and two points cannot be added, so a sum
// of positions has to go through asVector().
class TVX_PLATFORM_API AcGePoint3d {
 public:
  double x = 0.0, y = 0.0, z = 0.0;

  // Also serves to turn a vector into a point, as in kOrigin + v.
  static const AcGePoint3d kOrigin;

  constexpr AcGePoint3d() = default;
  constexpr AcGePoint3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}
  // The point of a plane at parameters (u, v).
  AcGePoint3d(const AcGePlane& plane, const AcGePoint2d& uv);

  AcGePoint3d operator+(const AcGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
  AcGePoint3d operator-(const AcGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
  // The displacement from p to this point; the plane code takes dot products of it to get
  // distances and parameters.
  AcGeVector3d operator-(const AcGePoint3d& p) const { return {x - p.x, y - p.y, z - p.z}; }
  AcGePoint3d operator*(double s) const { return {x * s, y * s, z * s}; }
  AcGePoint3d operator/(double s) const { return {x / s, y / s, z / s}; }
  AcGePoint3d& operator+=(const AcGeVector3d& v) {
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
  }
  AcGePoint3d& operator-=(const AcGeVector3d& v) {
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
  }
  AcGePoint3d& operator*=(double s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  // Used for the perspective divide in the matrix product, where a zero divisor is ruled out
  // first.
  AcGePoint3d& operator/=(double s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
  }
  // Two points are equal when their distance is within gTol.equalPoint(), so equality is not
  // transitive here either.
  bool operator==(const AcGePoint3d& p) const { return isEqualTo(p); }
  bool operator!=(const AcGePoint3d& p) const { return !isEqualTo(p); }
  double operator[](unsigned i) const { return i == 0 ? x : (i == 1 ? y : z); }
  double& operator[](unsigned i) { return i == 0 ? x : (i == 1 ? y : z); }

  AcGePoint3d& set(double xx, double yy, double zz) {
    x = xx;
    y = yy;
    z = zz;
    return *this;
  }
  double distanceTo(const AcGePoint3d& p) const { return (*this - p).length(); }
  AcGeVector3d asVector() const { return {x, y, z}; }
  // The axis runs through wrt, which defaults to the origin.
  AcGePoint3d& rotateBy(double angle, const AcGeVector3d& axis,
                        const AcGePoint3d& wrt = AcGePoint3d::kOrigin);
  // A negative factor puts the point on the opposite side of wrt, and zero collapses it onto wrt.
  AcGePoint3d& scaleBy(double factor, const AcGePoint3d& wrt = AcGePoint3d::kOrigin);
  AcGePoint3d& transformBy(const AcGeMatrix3d& m);
  AcGePoint3d& mirror(const AcGePlane& plane);
  // Drops perpendicularly onto the plane, while project() follows a given direction.
  AcGePoint3d orthoProject(const AcGePlane& plane) const;
  // Projection onto the plane along dir (the point itself when dir is parallel to the plane).
  AcGePoint3d project(const AcGePlane& plane, const AcGeVector3d& dir) const;
  // Ignores z, so points above one another give the same result.
  AcGePoint2d convert2d() const { return {x, y}; }
  // Parameters (u, v) of the point projected onto the plane.
  AcGePoint2d convert2d(const AcGePlane& plane) const;
  // The bound is inclusive, so a distance of exactly the tolerance counts as equal.
  bool isEqualTo(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const {
    return distanceTo(p) <= tol.equalPoint();
  }
};
inline AcGePoint3d operator*(double s, const AcGePoint3d& p) {
  return p * s;
}
// Unlike the vector product, this applies the translation column and divides by the homogeneous
// coordinate where needed.
TVX_PLATFORM_API AcGePoint3d operator*(const AcGeMatrix3d& m, const AcGePoint3d& p);

// Points and vectors of the plane z = 0 and back (the host's asPnt3d/asPnt2d helpers).
inline AcGePoint3d asPnt3d(const AcGePoint2d& p, double z = 0.0) {
  // With the default z, convert2d() gives the original point back.
  return {p.x, p.y, z};
}
// A non-zero z tilts the vector out of the XY plane and lengthens it.
inline AcGeVector3d asVec3d(const AcGeVector2d& v, double z = 0.0) {
  return {v.x, v.y, z};
}
