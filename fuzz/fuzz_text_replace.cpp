// libFuzzer target: REPCHAR's scan of the protected regions of MTEXT contents (and dimension
// texts). The first byte picks the kind and splits the rest into the old string, the new string
// and the source, taken two bytes to a wide character; the scan must end, and its result must stay
// within the limit.
#include <cstddef>
#include <cstdint>

#include "text_replace.h"

namespace {

std::wstring Wide(const uint8_t* data, size_t size) {
  std::wstring s;
  for (size_t i = 0; i + 1 < size; i += 2) s += static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const auto kind = static_cast<TvxReplaceKind>(1 + data[0] % 3);
  const size_t fromSize = (data[1] % 8) * 2, toSize = (data[2] % 8) * 2;
  data += 3;
  size -= 3;
  if (size < fromSize + toSize) return 0;
  const std::wstring from = Wide(data, fromSize), to = Wide(data + fromSize, toSize);
  const std::wstring source = Wide(data + fromSize + toSize, size - fromSize - toSize);
  const std::wstring result = Tvx_TextReplaceAll(kind, source, from, to);
  if (result.size() > kTvxReplaceMax) __builtin_trap();
  // Without a replacement the source comes back as it was (up to the limit).
  if (from == to && result != source.substr(0, kTvxReplaceMax)) __builtin_trap();
  return 0;
}
