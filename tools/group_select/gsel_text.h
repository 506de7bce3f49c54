// The palette's point text and what the palette types: routines without a window, so that the
// parsing can be tested and fuzzed alone.
#pragma once

#include "host.h"

// The leading decimal number of a piece ("12.5ab" is 12.5, "ab" and "" are 0). Only plain decimal
// notation counts: a value that is not finite (an exponent out of range) reads as 0, since the
// point goes to other commands as it is.
double GSel_LeadingNumber(const TCHAR* piece);
// The point of a trimmed point text: "," is appended and three pieces are taken, each up to the
// next comma; a piece missing for want of a comma is "0.0".
void GSel_ReadPoint(const TCHAR* text, double point[3]);
// TvxGlobalSw2002: 2 for the objects' auto-execute, plus 1 for the point's with a non-empty text.
short GSel_SwitchValue(bool objectsAuto, bool pointAuto, const TCHAR* text);
// What the point execute types for a non-empty trimmed text: the text and a line end, wrapped so
// that object snaps are off for the point while OSMODE is above 0. False when the whole would pass
// the 255 characters the host takes: a cut coordinate would type a wrong point.
bool GSel_PointCommandText(const TCHAR* text, int osmode, CString* out);
// Blanks (space, tab, line breaks) off both ends.
CString GSel_Trim(const TCHAR* text);
