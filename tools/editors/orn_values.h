// Orniset's values from outside: the counts of TVX_Editor's arguments and the stored counts and
// texts, read defensively. No window: tested and fuzzed alone.
#pragma once

#include "host.h"

// Lines, registered strings and remembered dimension texts live in numbered keys "%02d": 100 slots.
constexpr int kOrnSlots = 100;
// Every line and registered string is at most this long.
constexpr int kOrnMaxText = 255;

enum class OrnCount { kOk, kMissing, kWrong };
// A count argument: an integer, a short, a real (its integer part) or a text read as a decimal
// number; other types are wrong. Values out of the int range are clamped.
OrnCount Orn_ReadCount(const resbuf* arg, int* out);
// A stored count: the decimal text of an integer (blanks around allowed), else the default.
int Orn_ParseStoredCount(const TCHAR* text, int def);
// The text without trailing control characters (a list entry's line end).
CString Orn_StripTrailingControls(const CString& text);
