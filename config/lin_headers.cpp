// The LIN header rules: which lines of a line-type file's text define a line type, and the
// text of its bytes.
#include "lin_headers.h"

#include <cstring>
#include <vector>

namespace {

// Length of the UTF-8 sequence that starts with the byte, 0 when it cannot start one.
int SequenceLength(unsigned char c) {
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) return 2;
  if (c >= 0xE0 && c <= 0xEF) return 3;
  if (c >= 0xF0 && c <= 0xF4) return 4;
  return 0;
}

// The length of the valid UTF-8 prefix when everything up to a sequence cut by the end of the
// bytes is valid; otherwise -1.
long ValidUtf8Length(const unsigned char* b, size_t size) {
  size_t i = 0;
  while (i < size) {
    const int n = SequenceLength(b[i]);
    if (n == 0) return -1;
    if (i + n > size) {
      for (size_t k = i + 1; k < size; ++k)
        if ((b[k] & 0xC0) != 0x80) return -1;
      return static_cast<long>(i);
    }
    for (int k = 1; k < n; ++k)
      if ((b[i + k] & 0xC0) != 0x80) return -1;
    // Overlong three- and four-byte forms, surrogates and values beyond U+10FFFF.
    if ((b[i] == 0xE0 && b[i + 1] < 0xA0) || (b[i] == 0xED && b[i + 1] > 0x9F) ||
        (b[i] == 0xF0 && b[i + 1] < 0x90) || (b[i] == 0xF4 && b[i + 1] > 0x8F))
      return -1;
    i += n;
  }
  return static_cast<long>(size);
}

CString Decode(UINT codePage, const char* bytes, int size) {
  if (size <= 0) return CString();
  std::vector<wchar_t> wide(static_cast<size_t>(size) + 1);
  const int n = MultiByteToWideChar(codePage, 0, bytes, size, wide.data(), size);
  return n > 0 ? CString(wide.data(), n) : CString();
}

}  // namespace

CString Tvx_LinBytesToText(const char* bytes, size_t size) {
  // The read is a C string: a NUL byte ends the text, as it ends every name after it.
  size = strnlen(bytes, size);
  const auto* b = reinterpret_cast<const unsigned char*>(bytes);
  if (size >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
    long valid = ValidUtf8Length(b + 3, size - 3);
    return Decode(CP_UTF8, bytes + 3, static_cast<int>(valid < 0 ? size - 3 : valid));
  }
  const long valid = ValidUtf8Length(b, size);
  if (valid >= 0) return Decode(CP_UTF8, bytes, static_cast<int>(valid));
  return Decode(932, bytes, static_cast<int>(size));
}

void Tvx_ScanLinHeaders(const CString& text, CStringArray& list) {
  CString rest = text;
  for (;;) {
    const int feedStar = rest.Find(L"\n*");
    if (feedStar < 0) break;
    const int star = feedStar + 1;
    const int feed = rest.Find(L'\n', star + 1);
    if (feed < 0) break;
    CString header = rest.Mid(star + 1, feed - star - 1);
    if (header.IsEmpty()) {
      rest = rest.Mid(star + 1);
      continue;
    }
    // From the character before the line feed, so that the next line's "\n*" is found.
    rest = rest.Mid(feed - 1);
    const int semicolon = header.Find(L';');
    if (semicolon >= 0 && semicolon <= 2) continue;
    header.TrimLeft(L"\r\n*");
    CString description;
    const int open = header.Find(L",(");
    if (open >= 0) {
      const int close = header.Find(L')', open + 1);
      if (close >= 0) description = header.Mid(open + 1, close - open);
    }
    const int comma = header.Find(L',');
    CString name = comma >= 0 ? header.Left(comma) : CString();
    name.MakeUpper();
    if (!name.IsEmpty() && name != L"CONTINUOUS") list.Add(name + description);
  }
}
