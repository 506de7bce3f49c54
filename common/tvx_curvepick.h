// Nearest point of a curve and the object-kind test of the nearest-one selection.
#pragma once

#include "host.h"

// Kind bits of the single-object pick.
enum : int {
  kTvxKindLine = 0x1,
  kTvxKindCircle = 0x2,
  kTvxKindArc = 0x4,
  kTvxKindXline = 0x8,
  kTvxKindRay = 0x10,
  kTvxKindNested = 0x20,
  kTvxKindText = 0x40,
  kTvxKindLwPolyline = 0x80,
  kTvxKindSpline = 0x100,
  kTvxKindEllipse = 0x200,
  kTvxKindLeader = 0x400,
  kTvxKindMText = 0x800,
  kTvxKindDimension = 0x1000,
  kTvxKindDimensionLine = 0x2000,
  kTvxKindEllipticalArc = 0x4000,
};

// The point of a line, construction line, ray, circle or arc nearest to `point` and its distance,
// both in the current UCS. A line's foot beyond its ends, and an arc's direction outside its
// angles, give the nearer end point. 0 for other objects, a line shorter than 1e-8 or an object
// that cannot be opened.
int Tvx_NearestPointOnCurve(const AcGePoint3d& point, AcDbObjectId id, double* distance, AcGePoint3d* nearest);

// The object's kind bit when `kinds` accepts it (an ellipse also as 0x4000 when `kinds` has 0x4000
// without 0x200 and the ellipse is not closed); 0 otherwise or when the object cannot be opened.
int Tvx_MatchKindById(AcDbObjectId id, int kinds);
