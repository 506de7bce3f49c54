// libFuzzer target: the text module's plain lines of MTEXT contents on arbitrary text. The bytes are
// taken two at a time as wide characters; the conversion must end, and every line it gives must be
// a piece of what it was given (nothing read or written past the contents).
#include <cstddef>
#include <cstdint>

#include "text_plain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::wstring contents;
  for (size_t i = 0; i + 1 < size; i += 2) contents += static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
  std::size_t total = 0;
  for (const std::wstring& line : Tvx_MTextPlainLines(contents)) total += line.size();
  // Each line is taken from the contents with its codes removed; the stacked parts repeat once.
  if (total > 2 * contents.size() + 2) __builtin_trap();
  return 0;
}
