// The gear calculation on arbitrary box texts: the input lines fill the page's fields (and the
// first byte picks page and given value); the calculation and the drawing checks must end, never
// write a NaN or endless text into a box, and never trap.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "fuzz_input.h"
#include "gear_calc.h"

namespace {

bool Finite(const std::wstring& text) {
  return text.find(L"nan") == std::wstring::npos && text.find(L"inf") == std::wstring::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  int kind = data[0] & 1, choice = (data[0] >> 1) % 3;
  std::wstring text = tvxfuzz::Text(data + 1, size - 1);
  TvxGearTexts t;
  std::wstring* fields[] = {&t.z, &t.alpha, &t.m, &t.W, &t.M, &t.x, &t.k, &t.dp, &t.da, &t.df, &t.ra, &t.rf};
  size_t at = 0;
  for (std::wstring* field : fields) {
    size_t end = text.find(L'\n', at);
    *field = text.substr(at, end == std::wstring::npos ? std::wstring::npos : end - at);
    if (end == std::wstring::npos) break;
    at = end + 1;
  }
  TvxGearResults results;
  std::wstring alert;
  if (Gear_Calculate(kind, choice, t, &results, &alert)) {
    for (const std::wstring* out : {&t.d, &t.db, &t.s, &t.W, &t.M, &t.x, &t.xm})
      if (!Finite(*out)) std::abort();
    Gear_CheckForDrawing(results);
  }
  return 0;
}
