// Tests of typed texts for Japanese input: half-width characters only, positive whole numbers.
#pragma once

#include "host.h"

// True when each of the first `count` characters is half-width (the system default locale's
// character types); a count of -1 takes the whole text.
bool Tvx_IsHalfWidthText(const TCHAR* text, int count);
// True for a decimal number above 0 written in half-width digits only ("012" yes; "0", "1.0",
// "-3", full-width digits and the empty text no).
bool Tvx_IsPositiveIntegerText(const CString& text);
