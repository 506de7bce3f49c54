// The drawing chooser's preview reader on any bytes, plain and inverted.
#include <cstddef>
#include <cstdint>

#include "plot_preview.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TvxDwgPicture picture;
  if (Tvx_ReadDwgPreview(data, size, 0, &picture)) {
    // Whatever was accepted lies inside the block it was copied into.
    if (picture.pixelOffset > picture.size || picture.block.size() != picture.size + 1024) __builtin_trap();
    // So do the pixel rows a drawing reads.
    std::size_t row = (static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.bitCount) + 31) / 32 * 4;
    if (picture.size - picture.pixelOffset < row * static_cast<std::size_t>(picture.height)) __builtin_trap();
  }
  Tvx_ReadDwgPreview(data, size, 1, nullptr);
  return 0;
}
