// Nearest point of a curve and the object-kind test of the nearest-one selection.
#pragma once

#include "host.h"
#include "tvx_pick.h"

// The point of a line, construction line, ray, circle or arc nearest to `point` and its distance,
// both in the current UCS. A line's foot beyond its ends, and an arc's direction outside its
// angles, give the nearer end point. 0 for other objects, a line shorter than 1e-8 or an object
// that cannot be opened.
int Tvx_NearestPointOnCurve(const AcGePoint3d& point, AcDbObjectId id, double* distance,
                            AcGePoint3d* nearest);

// The object's kind bit when `kinds` accepts it (an ellipse also as 0x4000 when `kinds` has 0x4000
// without 0x200 and the ellipse is not closed); 0 otherwise or when the object cannot be opened.
int Tvx_MatchKindById(AcDbObjectId id, int kinds);
