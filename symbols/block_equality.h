// When two block definitions hold the same drawing: their entities paired one to one, each pair
// equal by its kind within 1e-4 (points and numbers by distance, vectors by the sum of the squares
// of their differences).
#pragma once

#include "host.h"

// The ids of the named block's entities in record order, erased ones skipped; false when the block
// cannot be had or an id cannot be read (what was gathered stays).
bool Tvx_GetBlockEntityIds(const TCHAR* blockName, AcDbObjectIdArray& ids);
// Each entity of A, from the last, takes the first equal one of B's remaining list.
bool Tvx_BlocksEqual(const TCHAR* blockA, const TCHAR* blockB);
bool Tvx_EntitiesEqual(AcDbObjectId a, AcDbObjectId b);
// On open objects of the same class.
bool Tvx_CurvesEqual(const AcDbCurve* a, const AcDbCurve* b);
bool Tvx_DimensionsEqual(const AcDbDimension* a, const AcDbDimension* b);
