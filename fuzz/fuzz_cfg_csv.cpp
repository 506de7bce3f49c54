// The parts-list creation's CSV reading: bytes as a file read into lines, each line split into
// fields. At least one field per line, and no field longer than its line.
#include <cstddef>
#include <cstdint>

#include "cfg_csv.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::wstring file = tvxfuzz::WriteInput("parts.csv", data, size);
  CStringArray lines;
  if (!Tvx_ReadTextLines(file.c_str(), lines)) __builtin_trap();
  for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
    CStringArray fields;
    Tvx_SplitFields(lines[i], fields);
    if (fields.IsEmpty()) __builtin_trap();
    for (INT_PTR f = 0; f < fields.GetSize(); ++f)
      if (fields[f].GetLength() > lines[i].GetLength()) __builtin_trap();
  }
  tvx_transcript_clear();
  return 0;
}
