// The drawing chooser's preview reader: every position and size in the file is checked against the
// file's length before it is used.
#include "plot_preview.h"

#include <cstring>

namespace {

std::uint32_t Le32(const std::uint8_t* b) {
  return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
         static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

bool Read32(const TvxPreviewRead& read, std::uint64_t length, std::uint64_t at, std::uint32_t* value) {
  std::uint8_t b[4];
  if (at > length || length - at < 4 || !read(at, b, 4)) return false;
  *value = Le32(b);
  return true;
}

std::int32_t Signed(std::uint32_t v) {
  std::int32_t s;
  std::memcpy(&s, &v, sizeof s);
  return s;
}

}  // namespace

int Tvx_ReadDwgPreviewFrom(const TvxPreviewRead& read, std::uint64_t length, int invert, TvxDwgPicture* out) {
  std::uint8_t id[6];
  if (length < 6 || !read(0, id, 6) || id[0] != 'A' || id[1] != 'C') return 0;
  int release = 0;
  for (int i = 2; i < 6; ++i) {
    if (id[i] < '0' || id[i] > '9') return 0;
    release = release * 10 + (id[i] - '0');
  }
  if (release < 1012) return 0;
  std::uint32_t seeker = 0, start = 0, size = 0;
  if (!Read32(read, length, 13, &seeker)) return 0;
  if (!Read32(read, length, std::uint64_t{seeker} + 31, &start) || !Read32(read, length, std::uint64_t{seeker} + 35, &size))
    return 0;
  if (start < 13 || size < 40) return 0;
  // A short read: the picture runs past the end of the file.
  if (start > length || length - start < size) return 0;
  TvxDwgPicture p;
  p.size = size;
  p.block.assign(std::size_t{size} + 1024, 0);
  if (!read(start, p.block.data(), size)) return 0;
  const std::uint8_t* h = p.block.data();
  std::uint32_t headerSize = Le32(h), clrUsed = Le32(h + 32), compression = Le32(h + 16);
  p.bitCount = h[14] | h[15] << 8;
  std::int64_t w = Signed(Le32(h + 4)), ht = Signed(Le32(h + 8));
  if (ht < 0) ht = -ht;  // a top-down picture
  if (w < 8 || ht < 8 || w > 800 || ht > 600) return 0;
  std::uint32_t colours = clrUsed;
  if (colours == 0) colours = p.bitCount == 4 ? 16 : p.bitCount == 8 ? 256 : 0;
  if (headerSize < 40 || headerSize > size || colours > 256 || (size - headerSize) / 4 < colours) return 0;
  p.width = static_cast<int>(w), p.height = static_cast<int>(ht);
  p.colours = static_cast<int>(colours);
  p.pixelOffset = std::size_t{headerSize} + std::size_t{colours} * 4;
  // The pixels must lie inside the picture: drawing reads whole rows of uncompressed pixels.
  bool depth = p.bitCount == 1 || p.bitCount == 4 || p.bitCount == 8 || p.bitCount == 16 || p.bitCount == 24 ||
               p.bitCount == 32;
  std::uint64_t rows = (static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(p.bitCount) + 31) / 32 * 4;
  if (!depth || compression != 0 || size - p.pixelOffset < rows * static_cast<std::uint64_t>(ht)) return 0;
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

int Tvx_ReadDwgPreview(const std::uint8_t* file, std::size_t length, int invert, TvxDwgPicture* out) {
  if (!file) return 0;
  TvxPreviewRead read = [file, length](std::uint64_t at, void* to, std::size_t size) {
    if (at > length || length - at < size) return false;
    std::memcpy(to, file + at, size);
    return true;
  };
  return Tvx_ReadDwgPreviewFrom(read, length, invert, out);
}
