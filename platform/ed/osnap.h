// Object snaps. acedOsnap finds the snap point nearest to pt among the entities within the aperture
// (APERTURE pixels, the view model) for the modes given ("END", "MID", "CEN", "QUA", "INT", "NEA",
// "NOD", "INS", "PER" and "TAN" from LASTPOINT, "APP" (where curves cross as seen in the plan view,
// on the higher one), comma lists, any case, "_" prefixes; "NON" snaps nothing).
#pragma once

#include <string>
#include <vector>

#include "db/dbid.h"
#include "ed/resbuf.h"

TVX_PLATFORM_API int acedOsnap(const ads_point pt, const ACHAR* mode, ads_point result);

// ---- platform side: the OSMODE bits of a mode string (-1 for an unknown mode).
TVX_PLATFORM_API int tvx_osnap_mask(const std::wstring& modes);
// Snaps with an OSMODE mask (running snaps); false when nothing is in the aperture.
TVX_PLATFORM_API bool tvx_osnap_mask_point(const ads_point pt, int mask, ads_point result);
// The same, also giving the entities within the aperture and the ones the snap point came from
// (two for an intersection): what the input-point filter and monitors are told.
TVX_PLATFORM_API bool tvx_osnap_detail(const ads_point pt, int mask, ads_point result,
                                       std::vector<AcDbObjectId>* aperture, std::vector<AcDbObjectId>* keyPoint);
