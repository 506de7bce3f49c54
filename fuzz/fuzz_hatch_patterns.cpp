// Bytes as a hatch-pattern file through the pattern-file parser: refused lines are left out, never a
// crash, a hang or unbounded memory.
#include <cstddef>
#include <cstdint>
#include <string>

#include "db/hatch_pattern.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::size_t dashes = 0;
  for (const auto& named : tvxParsePatternFile(text))
    for (const TvxPatternLine& line : named.second) dashes += line.dashes.size();
  if (dashes > size) __builtin_trap();  // every dash needs a number of the file
  return 0;
}
