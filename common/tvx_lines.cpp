// Lines of line-feed separated texts.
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

int Tvx_CopyNthLine(const TCHAR* text, int index, TCHAR* out, int size) {
  if (!out || size <= 0) return 0;
  CString line = Tvx_GetNthLine(text, index);
  int length = line.GetLength();
  if (length == 0) return 0;
  if (length > size - 1) length = size - 1;
  wmemcpy(out, line.GetString(), length);
  out[length] = L'\0';
  return length;
}
