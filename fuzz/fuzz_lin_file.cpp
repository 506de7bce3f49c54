// Bytes as a .LIN file through the reader of -LINETYPE: every pattern it calls drawable has finite
// dashes whose lengths sum to a finite number, and every pattern has one element slot per dash.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "ed/lin_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  for (const TvxLinDef& d : tvx_read_lin(bytes)) {
    if (d.elements.size() != d.dashes.size()) __builtin_trap();
    if (!d.drawable) continue;
    double len = 0;
    for (double v : d.dashes) len += std::fabs(v);
    if (!std::isfinite(len)) __builtin_trap();
  }
  return 0;
}
