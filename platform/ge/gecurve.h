// AcGeCurve3d: the base of the 3D geometry curves (lines, rays, segments, circular and elliptical
// arcs, NURBS), with the curve-to-curve queries the host offers on every curve.
#pragma once
#include "ge/curve_math.h"

class TVX_PLATFORM_API AcGeCurve3d {
 public:
  virtual ~AcGeCurve3d() = default;
  // Point of this curve nearest to the other curve; pntOnOtherCrv gets the matching point there.
  // Curves that cross give a crossing point for both.
  AcGePoint3d closestPointTo(const AcGeCurve3d& other, AcGePoint3d& pntOnOtherCrv,
                             const AcGeTol& tol = AcGeContext::gTol) const;
  double distanceTo(const AcGeCurve3d& other, const AcGeTol& tol = AcGeContext::gTol) const;
  // The curve as the platform's curve math sees it (bounded as this curve is).
  virtual tvxge::Curve geCurve() const = 0;
};
