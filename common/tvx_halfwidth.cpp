#include "tvx_halfwidth.h"

#include <vector>

bool Tvx_IsHalfWidthText(const TCHAR* text, int count) {
  if (!text) return false;
  if (count < 0) count = static_cast<int>(wcslen(text));
  if (count == 0) return true;
  std::vector<WORD> types(static_cast<std::size_t>(count), 0);
  if (!GetStringTypeEx(LOCALE_SYSTEM_DEFAULT, CT_CTYPE3, text, count, types.data())) return false;
  for (WORD type : types)
    if (!(type & C3_HALFWIDTH)) return false;
  return true;
}

bool Tvx_IsPositiveIntegerText(const CString& text) {
  if (text.IsEmpty() || !Tvx_IsHalfWidthText(text, text.GetLength()) || text.Find(L'.') >= 0) return false;
  for (int i = 0; i < text.GetLength(); ++i)
    if (text[i] < L'0' || text[i] > L'9') return false;
  // Any non-zero digit makes the value positive; this also holds for numbers too long for an int.
  for (int i = 0; i < text.GetLength(); ++i)
    if (text[i] != L'0') return true;
  return false;
}
