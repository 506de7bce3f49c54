// Bytes as a button image: a bitmap file and a module's bitmap resource through the tool box's
// checks, then the colour work on the accepted pixels; and as a resource-only module's pack.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tb_bitmap.h"
#include "win/resource_pack.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An exact-size copy, so that any read past the input is caught.
  std::vector<BYTE> bytes(data, data + size);
  TvxButtonDib dib;
  for (int resource = 0; resource < 2; ++resource) {
    bool ok = resource ? Tvx_ReadButtonDib(bytes.data(), bytes.size(), &dib)
                       : Tvx_ReadButtonBmpFile(bytes.data(), bytes.size(), &dib);
    if (!ok) continue;
    std::vector<BYTE> pixels(dib.bits, dib.bits + dib.bitsSize);
    std::vector<RGBQUAD> table(dib.colors, dib.colors + dib.colorCount);
    RGBQUAD common[16] = {};
    common[7] = RGBQUAD{192, 192, 192, 0};
    if (dib.header.biBitCount == 4)
      Tvx_RenumberToTable(pixels.data(), pixels.size(), table.data(), static_cast<int>(table.size()), common);
    Tvx_RecolorGreyPixels(pixels.data(), pixels.size(), dib.header.biBitCount, RGB(1, 2, 3));
    if (!table.empty()) Tvx_ReplaceGreyEntry(table.data(), 1, 2, 3, static_cast<int>(table.size()));
  }
  std::vector<TvxPackEntry> entries;
  if (tvx_parse_resource_pack(bytes.data(), bytes.size(), &entries))
    for (const TvxPackEntry& e : entries) Tvx_ReadButtonDib(e.data.data(), e.data.size(), &dib);
  return 0;
}
