#include "tvx_texttest.h"

#include <vector>

bool Tvx_IsAllHalfWidth(const TCHAR* text, int length) {
  if (length < 1 || !text) return true;
  std::vector<WORD> types(static_cast<size_t>(length), 0);
  GetStringTypeExW(LOCALE_SYSTEM_DEFAULT, CT_CTYPE3, text, length, types.data());
  for (WORD type : types) {
    if (!(type & C3_HALFWIDTH)) return false;
  }
  return true;
}

bool Tvx_IsRealText(const TCHAR* text) {
  if (!text || !text[0]) return false;
  int points = 0;
  for (const TCHAR* c = text; *c; ++c) {
    if (*c == L'.') {
      if (++points > 1) return false;
    } else if (*c < L'0' || *c > L'9') {
      return false;
    }
  }
  return true;
}
