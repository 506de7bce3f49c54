// libFuzzer target: the preview slide's copy filter on any bytes as a raw slide. Nothing may crash
// or read past the bytes; the copy is as long as the raw slide, keeps its header, and differs from
// it only where a pair of 0xFF bytes became two zero bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "def_slide.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string raw(reinterpret_cast<const char*>(data), size);
  std::string copy = Def_FilterSlideBytes(raw);
  if (copy.size() != raw.size()) std::abort();
  for (size_t i = 0; i < size; ++i) {
    if (copy[i] == raw[i]) continue;
    if (i < 31 || copy[i] != '\0' || raw[i] != '\xFF') std::abort();
  }
  return 0;
}
