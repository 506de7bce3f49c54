/*
 * Asks Windows for the width class of the characters and fails at the first one not marked
 * half-width.
 */
#include "tvx_texttest.h"

#include <vector>

bool Tvx_IsAllHalfWidth(const TCHAR* text, int length) {
  if (length < 1 || !text) return true;
  // The zero fill makes a failed GetStringTypeExW call read as not half-width.
  std::vector<WORD> types(static_cast<size_t>(length), 0);
  GetStringTypeExW(LOCALE_SYSTEM_DEFAULT, CT_CTYPE3, text, length, types.data());
  for (WORD type : types) {
    if (!(type & C3_HALFWIDTH)) return false;
  }
  return true;
}
