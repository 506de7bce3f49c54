// The detail view's enlargement and the restore of annotation sizes after it: scale texts, object
// scale stamps, symbols and tolerance frames with their leaders, dimension text positions and
// text heights.
#pragma once

#include "host.h"

// The factor of a scale text: a / b at the separator (the first ":" or "/", the later of the two
// when both occur); 1 / DIMSCALE for "DwgScale" and for a text without separator.
double Tvx_ScaleTextFactor(const TCHAR* text);
// The current document's TvxCurSc, "DwgScale" when empty (out holds 256 characters).
void Tvx_GetCurScaleOrDwg(TCHAR* out);
// The object scale every entity of the set shares; empty when two differ.
CString Tvx_CommonObjectScale(const ads_name ss);
// Stamps TVXDWGSC and TVXOBJSC ("DwgScale" removes both) on every entity; chamfer annotation
// groups are rescaled as groups.
void Tvx_SetObjectScaleOfSet(const ads_name ss, const TCHAR* scale);
// Gives welding symbols, balloons, parts references, datum symbols and tolerance frames of the set
// back their size after an enlargement (x = 1 / enlargement), leaders following.
void Tvx_RestoreSymbolSizes(const ads_name ss, double x);
// Re-links copied balloons through the parts module (loaded for the call when it is not).
void Tvx_BalloonRestore(AcDbObjectIdArray& leaders);
void Tvx_RescaleDimTextPositions(const ads_name ss, double x);
void Tvx_RestoreTextHeights(const ads_name ss, double e);
