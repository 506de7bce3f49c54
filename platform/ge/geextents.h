// Axis-aligned extents. A new box is empty (invalid) until a point is added; the database's
// AcDbExtents is an alias of AcGeExtents3d.
#pragma once
#include <algorithm>
#include <limits>
#include "ge/gemat.h"

// Grows axis-aligned boxes in 2D and 3D from points and other boxes. A new box holds inverted
// corners, min at kBig and max at -kBig, which makes isValidExtents() false and lets the first
// addPoint() set both corners with no special case. The 3D class follows the same scheme with a z
// coordinate.
class TVX_PLATFORM_API AcGeExtents2d {
 public:
  AcGeExtents2d() = default;
  AcGeExtents2d(const AcGePoint2d& a, const AcGePoint2d& b) { set(a, b); }
  AcGePoint2d minPoint() const { return min_; }
  AcGePoint2d maxPoint() const { return max_; }
  // Equal corners pass, so a box around a single point is valid, not empty.
  bool isValidExtents() const { return min_.x <= max_.x && min_.y <= max_.y; }
  // Replaces the old box instead of growing it: (5, 1) and (2, 4) give min (2, 1) and max (5, 4).
  void set(const AcGePoint2d& a, const AcGePoint2d& b) {
    min_.set(std::min(a.x, b.x), std::min(a.y, b.y));
    max_.set(std::max(a.x, b.x), std::max(a.y, b.y));
  }
  void addPoint(const AcGePoint2d& p) {
    min_.set(std::min(min_.x, p.x), std::min(min_.y, p.y));
    max_.set(std::max(max_.x, p.x), std::max(max_.y, p.y));
  }
  void addExt(const AcGeExtents2d& e) {
    // The inverted corners of an empty box, added as points, would stretch this box to the full
    // range of double.
    if (!e.isValidExtents()) return;
    addPoint(e.min_);
    addPoint(e.max_);
  }
  // Stretches one side per axis, by the sign of v: (3, -2) moves max.x up by 3 and min.y down by
  // 2.
  void expandBy(const AcGeVector2d& v) {
    min_ += AcGeVector2d(std::min(v.x, 0.0), std::min(v.y, 0.0));
    max_ += AcGeVector2d(std::max(v.x, 0.0), std::max(v.y, 0.0));
  }
  // Refitting to the axes can enlarge the box, and repeated calls add up: a unit square turned
  // twice by 45 degrees ends with side 2, not 1.
  void transformBy(const AcGeMatrix2d& m);
  bool contains(const AcGePoint2d& p, double tol = 0.0) const {
    return p.x >= min_.x - tol && p.x <= max_.x + tol && p.y >= min_.y - tol && p.y <= max_.y + tol;
  }
  bool operator==(const AcGeExtents2d& o) const { return min_ == o.min_ && max_ == o.max_; }

 private:
  // The most negative double is -max(); numeric_limits::min() is the smallest positive normal
  // value and would not serve here.
  static constexpr double kBig = std::numeric_limits<double>::max();
  AcGePoint2d min_{kBig, kBig};
  AcGePoint2d max_{-kBig, -kBig};
};

class TVX_PLATFORM_API AcGeExtents3d {
 public:
  AcGeExtents3d() = default;
  AcGeExtents3d(const AcGePoint3d& a, const AcGePoint3d& b) { set(a, b); }
  AcGePoint3d minPoint() const { return min_; }
  AcGePoint3d maxPoint() const { return max_; }
  bool isValidExtents() const { return min_.x <= max_.x && min_.y <= max_.y && min_.z <= max_.z; }
  // The host's set() refuses a box whose corners are not ordered; this one orders them.
  void set(const AcGePoint3d& a, const AcGePoint3d& b) {
    min_.set(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
    max_.set(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
  }
  void addPoint(const AcGePoint3d& p) {
    min_.set(std::min(min_.x, p.x), std::min(min_.y, p.y), std::min(min_.z, p.z));
    max_.set(std::max(max_.x, p.x), std::max(max_.y, p.y), std::max(max_.z, p.z));
  }
  void addExt(const AcGeExtents3d& e) {
    if (!e.isValidExtents()) return;
    addPoint(e.min_);
    addPoint(e.max_);
  }
  void expandBy(const AcGeVector3d& v) {
    min_ += AcGeVector3d(std::min(v.x, 0.0), std::min(v.y, 0.0), std::min(v.z, 0.0));
    max_ += AcGeVector3d(std::max(v.x, 0.0), std::max(v.y, 0.0), std::max(v.z, 0.0));
  }
  // The box of the eight transformed corners.
  void transformBy(const AcGeMatrix3d& m);
  // The boundary counts as inside. tol moves each face separately, so near a corner a point up to
  // about 1.73 * tol away still passes.
  bool contains(const AcGePoint3d& p, double tol = 0.0) const {
    return p.x >= min_.x - tol && p.x <= max_.x + tol && p.y >= min_.y - tol && p.y <= max_.y + tol &&
           p.z >= min_.z - tol && p.z <= max_.z + tol;
  }
  bool operator==(const AcGeExtents3d& o) const { return min_ == o.min_ && max_ == o.max_; }

 private:
  static constexpr double kBig = std::numeric_limits<double>::max();
  AcGePoint3d min_{kBig, kBig, kBig};
  AcGePoint3d max_{-kBig, -kBig, -kBig};
};
