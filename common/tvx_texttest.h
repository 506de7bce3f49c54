// Half-width test of typed text: an input method easily gives full-width digits and letters, which
// the numeric conversions do not accept.
#pragma once

#include "host.h"

// True when each of the first `length` characters has the half-width character type (system
// default locale); a length below 1 gives true.
bool Tvx_IsAllHalfWidth(const TCHAR* text, int length);
