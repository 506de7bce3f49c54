#include "kestrun_answer.h"

#include <cwctype>

CString Tvx_KestrunSaveTarget(const CString& retpath) {
  const int n = retpath.GetLength();
  if (n < 8 || !std::iswalpha(retpath[0]) || retpath[0] > 0x7F || retpath[1] != L':' || retpath[2] != L'\\')
    return CString();
  if (retpath.Right(4).CompareNoCase(L".DWG") != 0) return CString();
  int partStart = 3;
  for (int i = 3; i <= n; ++i) {
    const wchar_t c = i < n ? retpath[i] : L'\\';
    if (c < 0x20 || c == 0x7F || c == L'/' || c == L':') return CString();
    if (c != L'\\') continue;
    // Dots and blanks alone are ".." to the file system that drops a name's trailing ones.
    CString part = retpath.Mid(partStart, i - partStart);
    part.Trim(L" .");
    if (part.IsEmpty()) return CString();
    partStart = i + 1;
  }
  return retpath;
}
