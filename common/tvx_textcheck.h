// Checks of number texts typed into the table dialogs and read from settings and records.
#pragma once

#include "host.h"

// A non-negative decimal number: digits with at most one "." (not empty, not "." alone).
bool Tvx_IsRealText(const TCHAR* text);
// Digits only, with a value above 0.
bool Tvx_IsPositiveIntText(const TCHAR* text);
