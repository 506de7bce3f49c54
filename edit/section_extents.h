// Extents of the lines, arcs and circles of a selection, measured along axes turned by an angle.
#pragma once

#include "host.h"

// args: selection set, angle in radians (real). Points are taken in the current UCS and divided by
// the unit divisor. A new list (point: centre of the extents, real: width, real: height) for the
// caller to release, or null when the arguments are not of those kinds.
resbuf* TvxRotatedExtents(const resbuf* args, double divisor);
