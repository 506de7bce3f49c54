// The drawing chooser's preview reader: every position and size in the file is checked against the
// file's length before it is used.
#include "plot_preview.h"

#include <cstring>

namespace {

bool Read32(const std::uint8_t* file, std::size_t length, std::size_t at, std::uint32_t* value) {
  if (at > length || length - at < 4) return false;
  *value = static_cast<std::uint32_t>(file[at]) | static_cast<std::uint32_t>(file[at + 1]) << 8 |
           static_cast<std::uint32_t>(file[at + 2]) << 16 | static_cast<std::uint32_t>(file[at + 3]) << 24;
  return true;
}

std::int32_t Signed(std::uint32_t v) {
  std::int32_t s;
  std::memcpy(&s, &v, sizeof s);
  return s;
}

}  // namespace

int Tvx_ReadDwgPreview(const std::uint8_t* file, std::size_t length, int invert, TvxDwgPicture* out) {
  if (!file || length < 6 || file[0] != 'A' || file[1] != 'C') return 0;
  int release = 0;
  for (int i = 2; i < 6; ++i) {
    if (file[i] < '0' || file[i] > '9') return 0;
    release = release * 10 + (file[i] - '0');
  }
  if (release < 1012) return 0;
  std::uint32_t seeker = 0, start = 0, size = 0;
  if (!Read32(file, length, 13, &seeker)) return 0;
  if (!Read32(file, length, std::size_t{seeker} + 31, &start) || !Read32(file, length, std::size_t{seeker} + 35, &size))
    return 0;
  if (start < 13 || size < 40) return 0;
  // A short read: the picture runs past the end of the file.
  if (start > length || length - start < size) return 0;
  TvxDwgPicture p;
  p.size = size;
  p.block.assign(std::size_t{size} + 1024, 0);
  std::memcpy(p.block.data(), file + start, size);
  std::uint32_t headerSize = 0, width = 0, height = 0, clrUsed = 0;
  Read32(p.block.data(), size, 0, &headerSize);
  Read32(p.block.data(), size, 4, &width);
  Read32(p.block.data(), size, 8, &height);
  Read32(p.block.data(), size, 32, &clrUsed);
  p.bitCount = p.block[14] | p.block[15] << 8;
  std::int64_t w = Signed(width), h = Signed(height);
  if (h < 0) h = -h;  // a top-down picture
  if (w < 8 || h < 8 || w > 800 || h > 600) return 0;
  std::uint32_t colours = clrUsed;
  if (colours == 0) colours = p.bitCount == 4 ? 16 : p.bitCount == 8 ? 256 : 0;
  if (headerSize < 40 || headerSize > size || colours > 256 || (size - headerSize) / 4 < colours) return 0;
  p.width = static_cast<int>(w), p.height = static_cast<int>(h);
  p.colours = static_cast<int>(colours);
  p.pixelOffset = std::size_t{headerSize} + std::size_t{colours} * 4;
  if (invert)
    for (std::uint32_t i = 0; i < colours; ++i) {
      std::uint8_t* e = p.block.data() + headerSize + std::size_t{i} * 4;
      bool black = e[0] == 0 && e[1] == 0 && e[2] == 0, white = e[0] == 255 && e[1] == 255 && e[2] == 255;
      if (black) e[0] = e[1] = e[2] = 255;
      else if (white) e[0] = e[1] = e[2] = 0;
    }
  if (out) *out = std::move(p);
  return 1;
}
