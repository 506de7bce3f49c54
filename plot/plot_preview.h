// The preview picture stored in a drawing file (releases from identification AC1012 on): a
// device-independent bitmap found through the image seeker at byte 13.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct TvxDwgPicture {
  std::vector<std::uint8_t> block;  // information header, colour table, pixels (size + 1024 bytes)
  std::size_t size = 0;             // bytes of the picture
  int width = 0, height = 0, bitCount = 0;
  int colours = 0;                  // entries of the colour table
  std::size_t pixelOffset = 0;      // pixels after the header and the colour table
};

// 1 with the picture when the file's bytes hold one within the limits (8 x 8 to 800 x 600), else
// 0. invert: black entries of the colour table become white and white ones black.
int Tvx_ReadDwgPreview(const std::uint8_t* file, std::size_t length, int invert, TvxDwgPicture* out);
