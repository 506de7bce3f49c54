/*
 * Scans number text character by character without converting it, so signs, blanks and exponents
 * fail; the integer test builds on the real test.
 */
#include "tvx_textcheck.h"

bool Tvx_IsRealText(const TCHAR* text) {
  if (!text || !*text) return false;
  int dots = 0, digits = 0;
  for (const TCHAR* p = text; *p; ++p) {
    if (*p == L'.') {
      if (++dots > 1) return false;
    } else if (*p >= L'0' && *p <= L'9') {
      ++digits;
    } else {
      return false;
    }
  }
  // "5." and ".5" both pass.
  return digits > 0;
}

bool Tvx_IsPositiveIntText(const TCHAR* text) {
  if (!Tvx_IsRealText(text)) return false;
  bool nonZero = false;
  for (const TCHAR* p = text; *p; ++p) {
    if (*p == L'.') return false;
    if (*p != L'0') nonZero = true;
  }
  return nonZero;
}
