// Lengths and scales of the plot dialog as text.
#pragma once

#include "host.h"

// Whole hundredths as millimetres with up to two decimals: 1234 "12.34", 1200 "12.0", 5 "0.05",
// -150 "-1.5".
void Tvx_FormatHundredths(int value, CString& out);
// |x| with its first decimal truncated (maxDecimals 1), the decimal left out when it is 0 and
// minDecimals is 0: 2.96 "2.9", 3.0 "3" (min 0) or "3.0" (min 1).
void Tvx_FormatDecimal(double x, CString& out, int maxDecimals, int minDecimals);
// A typed length in millimetres as whole hundredths, truncated toward zero ("1.2345" 123); an
// empty text 0.
int Tvx_ParseHundredths(const CString& text);
// The output scale of the whole drawing: "a" and "b" of the larger paper side (hundredths) against
// the larger drawing side.
void Tvx_WholeDrawingScale(int paperW, int paperH, double dwgW, double dwgH, CString& a, CString& b);
