// libFuzzer target: the plot settings record's paper values (the registry text of one paper) on
// arbitrary UTF-16 text. A value read and written again reads back the same.
#include <cstddef>
#include <cstdint>

#include "plot_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CString text;
  for (size_t i = 0; i + 1 < size && text.GetLength() < 300; i += 2) {
    wchar_t c = static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
    if (c) text += c;
  }
  paper p;
  Tvx_ParsePaperValue(text, p);
  paper again;
  Tvx_ParsePaperValue(Tvx_FormatPaperValue(p), again);
  if (again.media != p.media || again.offsetX != p.offsetX || again.marginU != p.marginU ||
      again.orientation != p.orientation)
    __builtin_trap();
  return 0;
}
