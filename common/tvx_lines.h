// Lines of line-feed separated texts: button definitions, tab rows and the GUI's string entries.
#pragma once

#include "host.h"

// The line at the index (0 is the first); empty for a null or empty text, a negative index or an
// index past the last line.
CString Tvx_GetNthLine(const TCHAR* text, int index);
// The same line copied into out (at most size - 1 characters); its length, 0 for an empty or
// missing line or invalid arguments (out is then left as it was).
int Tvx_CopyNthLine(const TCHAR* text, int index, TCHAR* out, int size = 256);
