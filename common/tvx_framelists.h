// The drawing frame's layer list ("TvxFrame/LayerLot", "TvxFrame/LayerNo%02d": a flag, a comma and
// the layer name; flag "1" on) and frame block names ("TvxFrame/BlockNameLot",
// "TvxFrame/BlockNameNo%02d") in the common scope. A missing or empty member reads as "*" and is
// skipped; writers remove members beyond a new, smaller count. Reading an empty layer list stores
// and returns the default entry "1,TVXPAPERFRAME".
#pragma once

#include "host.h"

// The layer entries as stored.
void Tvx_GetFrameLayers(CStringArray& entries);
// Stores the entries (an empty list stores the default entry).
void Tvx_SetFrameLayers(const CStringArray& entries);
// Names of the layers that are on / of every entry (exactly two comma fields); with addPaperSize
// "TVXPAPERSIZE" is appended unless a name taken was it.
void Tvx_GetFrameLayerNames(CStringArray& names, bool addPaperSize);
void Tvx_GetAllFrameLayerNames(CStringArray& names, bool addPaperSize);
void Tvx_GetFrameBlockNames(CStringArray& names);
// Stores the names (an empty list stores the count 0).
void Tvx_SetFrameBlockNames(const CStringArray& names);

// Splits at the separator: every item before a separator trimmed on both sides, the last one as it
// is; an empty text gives one empty item.
void Tvx_SplitString(const CString& text, const CString& separator, CStringArray& items);
