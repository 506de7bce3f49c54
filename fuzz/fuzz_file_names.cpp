// libFuzzer target: any text typed into the open and save dialog's file-name field, split into
// names (double quotes, blanks) and made into a name pattern for each file type.
#include <cstddef>
#include <cstdint>
#include <string>

#include "file_names.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::wstring text;
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    wchar_t c = static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
    if (c == 0) c = L' ';
    text.push_back(c);
  }
  CStringArray names;
  Tvx_ParseFileNames(text.c_str(), names);
  for (INT_PTR i = 0; i < names.GetSize(); ++i) {
    if (names[i].IsEmpty()) __builtin_trap();  // the parser never yields an empty name
    for (int type = -1; type <= 4; ++type) Tvx_MakeNamePattern(names[i], type);
  }
  return 0;
}
