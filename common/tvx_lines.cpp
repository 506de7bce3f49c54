// Lines of line-feed separated texts.
#include "tvx_lines.h"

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
