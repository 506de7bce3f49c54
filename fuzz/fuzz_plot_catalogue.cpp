// libFuzzer target: the plot-device catalogue reader on arbitrary text. A catalogue it accepts
// keeps its promises: devices and media named, sizes above 0, a printable area left.
#include <cstddef>
#include <cstdint>
#include <string>

#include "db/plotdevices.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  TvxPlotCatalogue c;
  std::string error;
  if (!tvx_plot_parse_catalogue(text, &c, &error)) {
    if (error.empty() || !c.devices.empty()) __builtin_trap();
    return 0;
  }
  for (const TvxPlotDevice& d : c.devices) {
    if (d.name.empty()) __builtin_trap();
    for (const TvxPlotMedium& m : d.media)
      if (m.canonical.empty() || !(m.width > 0) || !(m.height > 0) || m.left + m.right >= m.width ||
          m.bottom + m.top >= m.height)
        __builtin_trap();
  }
  return 0;
}
