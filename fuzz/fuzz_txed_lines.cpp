// libFuzzer target: TXED's read-back of the exchange file on arbitrary bytes. The lines must be
// whole lines of the input: together never longer than the bytes, none holding a line break, and
// nothing read past the buffer.
#include <cstddef>
#include <cstdint>
#include <string>

#include "txed_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::size_t total = 0;
  for (const std::string& line : Tvx_TextModeLines(bytes)) {
    if (line.find('\n') != std::string::npos || line.find('\x1a') != std::string::npos) __builtin_trap();
    total += line.size() + 1;
  }
  if (total > size + 1) __builtin_trap();
  return 0;
}
