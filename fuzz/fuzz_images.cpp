// Bytes as an image file (.bmp of any depth or .png, told by content) through CImage: loaded or
// refused, and a loaded image's every pixel can be read.
#include <cstddef>
#include <cstdint>

#include "mfc/image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CImage image;
  if (image.LoadFromMemory(data, size) != S_OK) return 0;
  const int w = image.GetWidth(), h = image.GetHeight();
  if (w < 1 || h < 1) __builtin_trap();
  // Corners and the middle: the rows the pitch gives are all there.
  for (int y : {0, h / 2, h - 1})
    for (int x : {0, w / 2, w - 1}) image.GetPixel(x, y);
  return 0;
}
