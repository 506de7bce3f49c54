// The editor's real-to-text conversion acedRToS: a distance in the drawing's units and precision
// (-1 takes LUNITS / LUPREC), with DIMZIN's zero suppression, as acdbRToS formats it (db/units.h).
// Not in the umbrella header.
#pragma once

#include <cstddef>

#include "ed/resbuf.h"

TVX_PLATFORM_API int acedRToS(double value, int unit, int prec, ACHAR* str, size_t len);
template <size_t N>
inline int acedRToS(double value, int unit, int prec, ACHAR (&str)[N]) {
  return acedRToS(value, unit, prec, str, N);
}
