// Number and angle formatting of the host: distances and angles to text in the unit modes of the
// drawing (LUNITS/AUNITS), and back.
//
// Distance units: 1 scientific "1.5000E+01", 2 decimal "15.0000", 3 engineering "1'-3.0000\"",
// 4 architectural "1'-3 1/2\"", 5 fractional "15 1/2"; -1 takes LUNITS. Precision is the number of
// decimals (0..16), for architectural and fractional units the denominator 2^precision; -1 takes
// LUPREC. Angle units: 0 degrees "45.0000", 1 degrees/minutes/seconds "45d30'15\"", 2 grads
// "50.0000g", 3 radians "0.7854r", 4 surveyor "N 45d30' E"; -1 takes AUNITS, precision -1 AUPREC.
// Rounding is half away from zero on the value's shortest decimal form (1.005 to 2 places is 1.01).
//
// DIMZIN of the drawing applies to both (the product sets it to 8 around a call to get trailing
// zeros suppressed): bit 8 drops trailing zeros and a bare decimal point (1.5000 -> 1.5, 2.0000 -> 2),
// bit 4 the leading zero (0.5 -> .5); the values 0..3 of its low bits govern zero feet and zero
// inches in engineering and architectural units (0: both suppressed, 1: both shown, 2: zero feet
// shown and zero inches suppressed, 3: zero inches shown and zero feet suppressed).
#pragma once

#include <cstddef>
#include <string>

#include "ed/resbuf.h"

// The formatting core, with every setting explicit.
namespace tvx_units {
// False for a unit or precision out of range or a value that is not finite.
TVX_PLATFORM_API bool FormatDistance(double value, int unit, int precision, int dimzin, std::wstring* text);
TVX_PLATFORM_API bool FormatAngle(double radians, int unit, int precision, int dimzin, std::wstring* text);
// Reads a text written in the unit (or a plain number); false when it is not one.
TVX_PLATFORM_API bool ParseDistance(const std::wstring& text, int unit, double* value);
TVX_PLATFORM_API bool ParseAngle(const std::wstring& text, int unit, double* radians);
}  // namespace tvx_units

// RTNORM, or RTERROR for a bad unit or precision, a value that is not finite or a buffer too small
// for the text (the buffer then holds an empty text).
TVX_PLATFORM_API int acdbRToS(double value, int unit, int prec, ACHAR* str, size_t len);
template <size_t N>
inline int acdbRToS(double value, int unit, int prec, ACHAR (&str)[N]) {
  return acdbRToS(value, unit, prec, str, N);
}
TVX_PLATFORM_API int acdbAngToS(double value, int unit, int prec, ACHAR* str, size_t len);
template <size_t N>
inline int acdbAngToS(double value, int unit, int prec, ACHAR (&str)[N]) {
  return acdbAngToS(value, unit, prec, str, N);
}
// Text to a distance / an angle in radians: RTNORM, or RTERROR when the text cannot be read in the
// unit (the value is then left unchanged).
TVX_PLATFORM_API int acdbDisToF(const ACHAR* str, int unit, double* value);
TVX_PLATFORM_API int acdbAngToF(const ACHAR* str, int unit, double* value);
