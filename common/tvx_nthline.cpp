// An object of its own: a module that defines this routine for itself still links the library's others.
#include "tvx_lines.h"

CString Tvx_GetNthLine(const TCHAR* text, int index) {
  if (!text || !*text || index < 0) return CString();
  const TCHAR* p = text;
  for (int skipped = 0; skipped < index; ++skipped) {
    p = wcschr(p, L'\n');
    if (!p) return CString();
    ++p;
  }
  const TCHAR* end = wcschr(p, L'\n');
  return CString(p, end ? static_cast<int>(end - p) : static_cast<int>(wcslen(p)));
}
