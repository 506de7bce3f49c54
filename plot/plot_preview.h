// The preview picture stored in a drawing file (releases from identification AC1012 on): a
// device-independent bitmap found through the image seeker at byte 13.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

struct TvxDwgPicture {
  std::vector<std::uint8_t> block;  // information header, colour table, pixels (size + 1024 bytes)
  std::size_t size = 0;             // bytes of the picture
  int width = 0, height = 0, bitCount = 0;
  int colours = 0;                  // entries of the colour table
  std::size_t pixelOffset = 0;      // pixels after the header and the colour table
};

// Reads `size` bytes of the file at a position; false when they are not there.
using TvxPreviewRead = std::function<bool(std::uint64_t at, void* out, std::size_t size)>;
// 1 with the picture when the file (of `length` bytes, read through `read`) holds one within the
// limits (8 x 8 to 800 x 600, uncompressed pixels that lie inside the picture), else 0. invert:
// black entries of the colour table become white and white ones black.
int Tvx_ReadDwgPreviewFrom(const TvxPreviewRead& read, std::uint64_t length, int invert, TvxDwgPicture* out);
// The same on the file's bytes in memory.
int Tvx_ReadDwgPreview(const std::uint8_t* file, std::size_t length, int invert, TvxDwgPicture* out);
