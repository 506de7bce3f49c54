/*
 * Rebuilds a box around its transformed corners, leaving an empty box as it is.
 */
#include "ge/geextents.h"

void AcGeExtents2d::transformBy(const AcGeMatrix2d& m) {
  if (!isValidExtents()) return;
  // Copied first, because the reset below overwrites both corners.
  AcGePoint2d a = min_, b = max_;
  *this = AcGeExtents2d();
  for (int i = 0; i < 4; ++i) addPoint(m * AcGePoint2d(i & 1 ? b.x : a.x, i & 2 ? b.y : a.y));
}

void AcGeExtents3d::transformBy(const AcGeMatrix3d& m) {
  if (!isValidExtents()) return;
  AcGePoint3d a = min_, b = max_;
  *this = AcGeExtents3d();
  // The bits of i choose the corner: i = 5 gives (b.x, a.y, b.z).
  for (int i = 0; i < 8; ++i)
    addPoint(m * AcGePoint3d(i & 1 ? b.x : a.x, i & 2 ? b.y : a.y, i & 4 ? b.z : a.z));
}
