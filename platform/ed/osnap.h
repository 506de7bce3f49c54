// Object snaps. acedOsnap finds the snap point nearest to pt among the entities within the aperture
// (APERTURE pixels, the view model) for the modes given ("END", "MID", "CEN", "QUA", "INT", "NEA",
// "NOD", "INS", "PER" and "TAN" from LASTPOINT, "APP" (where curves cross as seen in the plan view,
// on the higher one), comma lists, any case, "_" prefixes; "NON" snaps nothing).
#pragma once

#include <string>

#include "ed/resbuf.h"

TVX_PLATFORM_API int acedOsnap(const ads_point pt, const ACHAR* mode, ads_point result);

// ---- platform side: the OSMODE bits of a mode string (-1 for an unknown mode).
TVX_PLATFORM_API int tvx_osnap_mask(const std::wstring& modes);
// Snaps with an OSMODE mask (running snaps); false when nothing is in the aperture.
TVX_PLATFORM_API bool tvx_osnap_mask_point(const ads_point pt, int mask, ads_point result);
