// Helpers of the parts-information records that the dialog and control classes share: reading a
// keyed value of the system's extended entity data, removing the parts records of an entity, and
// the half-width form of a text.
#pragma once

#include "host.h"

// The value after the first 1000 string equal to the key: a 1070 as "%d", a 1040 as "%.3f", a text
// item as its text (other kinds as an empty text). 1 when the key was found, else 0 and the default
// (an empty text for a null default).
int Tvx_GetXDataText(CString& out, const resbuf* xdata, const TCHAR* key, const TCHAR* def);
// Removes the data of "TVX_BALLOON", "TVX_BALLOONARROWLIST", "TVX_PARTSINFO", "TVX_PARTSBALLOONLIST"
// and "TVX_BALLOONLEADER" from the entity, one application at a time, each with the current
// document locked for writing; an entity that cannot be opened is left as it is. Always true.
bool Tvx_StripPartsXData(AcDbObjectId id);
// The text with full-width letters, digits and signs, the ideographic blank and full-width katakana
// in their half-width forms (the system default locale's mapping).
CString Tvx_ToHalfWidth(const TCHAR* text);
