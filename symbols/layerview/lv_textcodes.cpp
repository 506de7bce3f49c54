// The %% control codes of a single-line text as the Layer View shows them.
#include "layerview/lv_textcodes.h"

#include <cwctype>

CString Tvx_DecodeTextCodes(const CString& text) {
  CString out;
  const int n = text.GetLength();
  for (int i = 0; i < n;) {
    TCHAR ch = text[i];
    if (ch != L'%' || i + 1 >= n || text[i + 1] != L'%' || i + 2 >= n) {
      out += ch;
      ++i;
      continue;
    }
    TCHAR c = static_cast<TCHAR>(towupper(text[i + 2]));
    switch (c) {
      case L'O':
      case L'U':
        i += 3;
        continue;
      case L'C':
        out += L"φ";
        i += 3;
        continue;
      case L'P':
        out += L"±";
        i += 3;
        continue;
      case L'D':
        out += L"°";
        i += 3;
        continue;
      case L'%':
        out += L'%';
        i += 3;
        continue;
      default:
        break;
    }
    if (i + 4 < n && iswdigit(text[i + 2]) && iswdigit(text[i + 3]) && iswdigit(text[i + 4])) {
      out += L'?';
      i += 5;
      continue;
    }
    out += L"%%";
    i += 2;
  }
  return out;
}
