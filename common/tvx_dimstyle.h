// The product's own dimension style: brought into the working drawing and made current before the
// system draws or changes dimensions.
#pragma once

#include "host.h"

// Creates the style `name` from the header's dimension variables when the drawing lacks it; when
// another style is current, carries the header's overrides of that style into `name` (DIMSCALE
// always, DIMASZ never); then makes `name` current. A style already current is left as it is, header
// overrides included. Stops quietly when a table or record cannot be opened or the style cannot be
// added (an invalid style name, for instance).
void Tvx_CopyCurrentDimStyle(const TCHAR* name);

// The gate every module calls: common "TvxUseDimStyle" (default 1, any non-zero is on) makes the
// style of "TvxCurDimStyle" (default "TVXSTANDARD") current through Tvx_CopyCurrentDimStyle.
void Tvx_UseCurDimStyle();
