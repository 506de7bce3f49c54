// The nesting of what lies under the pick box, as the input-point manager reports it to its filter
// and monitors (nested aperture entities).
#pragma once

#include <vector>

#include "db/dbid.h"

// One path per block reference under the pick box at the WCS point (x, y): the reference, the
// containers inside it (block references and dimensions, outermost first), and last the innermost
// entity nearest to the point. Top-level entities, dimensions among them, and attributes are picked
// as themselves and have no path.
TVX_PLATFORM_API std::vector<std::vector<AcDbObjectId>> tvx_nested_aperture(double x, double y);
