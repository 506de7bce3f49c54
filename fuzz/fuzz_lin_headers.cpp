// libFuzzer target: the configuration module's LIN header rules on arbitrary bytes, as the first
// 8 KB of a line-type file. Each item comes from one header line: not empty, on one line, never
// CONTINUOUS, and there are no more items than lines.
#include <cstddef>
#include <cstdint>

#include "lin_headers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) size = 8192;
  const CString text = Tvx_LinBytesToText(reinterpret_cast<const char*>(data), size);
  CStringArray list;
  Tvx_ScanLinHeaders(text, list);
  int lines = 0;
  for (int i = 0; i < text.GetLength(); ++i)
    if (text[i] == L'\n') ++lines;
  if (list.GetSize() > lines) __builtin_trap();
  for (INT_PTR i = 0; i < list.GetSize(); ++i) {
    const CString& item = list[i];
    if (item.IsEmpty() || item.Find(L'\n') >= 0 || item == L"CONTINUOUS") __builtin_trap();
  }
  return 0;
}
