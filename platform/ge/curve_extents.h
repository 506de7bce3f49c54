// Extents of the common curves without a tvxge::Curve made for them: a save asks for the extents
// of every entity. The figures are Curve::extents' own, bit for bit (the same arithmetic).
#pragma once

#include "ge/geextents.h"

namespace tvxge {

TVX_PLATFORM_API AcGeExtents3d lineExtents(const AcGePoint3d& start, const AcGePoint3d& end);
// False for a radius the curve refuses (Curve::isValid).
TVX_PLATFORM_API bool circleExtents(const AcGePoint3d& center, const AcGeVector3d& normal, double radius,
                                   AcGeExtents3d& out);
TVX_PLATFORM_API bool arcExtents(const AcGePoint3d& center, const AcGeVector3d& normal, double radius,
                                double startAngle, double endAngle, AcGeExtents3d& out);

}  // namespace tvxge
