// The arrow-head change's shared pieces: which end of a dimension a pick means, and the arrow
// blocks of the standard-arrow variant.
#pragma once

#include "host.h"

class AcDbDimension;

enum class DimArrowEnd { kFailed, kNone, kFirst, kSecond };

// The end of the dimension nearer to the picked point (WCS). Arc-length dimensions have an end
// rule only when `arcLength` is set (the standard-arrow variant).
DimArrowEnd Dim_ChooseArrowEnd(const AcDbDimension* dim, const AcGePoint3d& pick, bool arcLength);

// The name of a block table record; empty when it cannot be opened.
CString Dim_GetBlockName(AcDbObjectId id);

bool Arrow_EnsureBlock(const TCHAR* name);
AcDbObjectId Arrow_GetBlockId(const TCHAR* name);
