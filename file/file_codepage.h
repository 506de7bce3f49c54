// The 8-bit (Shift-JIS) texts of older remarks files and their file names.
#pragma once

#include "host.h"

// Empty for an empty input; otherwise the whole text through the ANSI code page, after the C
// run-time locale is set to "ja" (it stays set).
CString Tvx_AnsiToWide(const char* text);
std::string Tvx_WideToAnsi(const TCHAR* text);
