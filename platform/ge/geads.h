// The ADS point utilities (acutPolar, acutAngle, acutDistance, acdbInters) on ads_point values.
#pragma once
#include "ed/resbuf.h"

TVX_PLATFORM_API void acutPolar(const ads_point pt, ads_real angle, ads_real dist, ads_point result);
// Angle of the line pt1 -> pt2 projected onto the XY plane, from the X axis, in [0, 2pi).
TVX_PLATFORM_API ads_real acutAngle(const ads_point pt1, const ads_point pt2);
// 3D distance.
TVX_PLATFORM_API ads_real acutDistance(const ads_point pt1, const ads_point pt2);
// Intersection of the lines from1-to1 and from2-to2 in space: RTNORM and the point, or RTNONE when
// they are parallel, do not meet, or (teston != 0) meet outside either segment.
TVX_PLATFORM_API int acdbInters(const ads_point from1, const ads_point to1, const ads_point from2,
                                const ads_point to2, int teston, ads_point result);
