// Button image checks and colour work.
#include "tb_bitmap.h"

#include <cstring>

namespace {

// Assembled from single bytes, low byte first, so p needs no alignment: the bytes 0x36 0x01 give
// 0x0136, which is 310.
WORD Word(const BYTE* p) {
  return static_cast<WORD>(p[0] | (p[1] << 8));
}
DWORD Dword(const BYTE* p) {
  return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
         (static_cast<DWORD>(p[3]) << 24);
}

bool SameRgb(const RGBQUAD& a, const RGBQUAD& b) {
  return a.rgbRed == b.rgbRed && a.rgbGreen == b.rgbGreen && a.rgbBlue == b.rgbBlue;
}

}  // namespace

bool Tvx_CheckButtonBmpFile(const BYTE* file, size_t size) {
  // The size test comes first because the reads below reach byte 33. It also keeps size - 14 from
  // wrapping in Tvx_ReadButtonBmpFile.
  if (!file || size < 200 || file[0] != 'B' || file[1] != 'M') return false;
  // The file header: type, size, two reserved words, offset; the info header's compression at 30.
  if (Dword(file + 2) > 0xFFFF || Word(file + 6) != 0 || Word(file + 8) != 0) return false;
  return Dword(file + 30) <= 2;
}

// Checks run from the header outwards, and out is written only once all have passed. Its pointers
// then lead into dib, so the caller must keep that buffer alive while it uses them.
bool Tvx_ReadButtonDib(const BYTE* dib, size_t size, TvxButtonDib* out) {
  if (!dib || !out || size < sizeof(BITMAPINFOHEADER)) return false;
  BITMAPINFOHEADER h;
  // Copied rather than cast, since a header 14 bytes into a file buffer need not be aligned.
  std::memcpy(&h, dib, sizeof h);
  if (h.biSize < sizeof h || h.biSize > size) return false;
  if (h.biWidth != 16 || (h.biHeight != 15 && h.biHeight != 16)) return false;
  int colors = 0;
  switch (h.biBitCount) {
    case 1:
      colors = 2;
      break;
    case 4:
      colors = 16;
      break;
    case 8:
      colors = 256;
      break;
    case 24:
    case 32:
      break;
    default:
      return false;
  }
  if (h.biClrUsed) {
    // A table larger than the pixels can address is no button image.
    if (h.biClrUsed > 256 || (colors == 0 && h.biClrUsed > 0)) return false;
    colors = static_cast<int>(h.biClrUsed);
  }
  if (colors >= 17 && colors <= 255) return false;
  size_t table = h.biSize + static_cast<size_t>(colors) * sizeof(RGBQUAD);
  if (table > size) return false;
  // Rows as the painter reads them: 4-byte aligned.
  size_t stride = ((16u * h.biBitCount + 31u) / 32u) * 4u;
  size_t needed = stride * static_cast<size_t>(h.biHeight);
  size_t bytes = h.biSizeImage;
  if (bytes == 0) bytes = h.biBitCount == 4 ? 8u * h.biHeight : h.biBitCount <= 8 ? 16u * h.biHeight : needed;
  // A stated size that is too small is raised to what the rows need. A 32-bit image 16 high needs
  // 64 * 16 = 1024 bytes, exactly the limit.
  if (bytes < needed) bytes = needed;
  // Compared by subtraction, which cannot wrap because table <= size was checked above.
  if (bytes > kTvxButtonImageBytes || bytes > size - table) return false;
  out->header = h;
  out->colors = colors ? reinterpret_cast<const RGBQUAD*>(dib + h.biSize) : nullptr;
  out->colorCount = colors;
  out->bits = dib + table;
  out->bitsSize = bytes;
  return true;
}

bool Tvx_ReadButtonBmpFile(const BYTE* file, size_t size, TvxButtonDib* out) {
  return Tvx_CheckButtonBmpFile(file, size) && Tvx_ReadButtonDib(file + 14, size - 14, out);
}

void Tvx_RenumberToTable(BYTE* bits, size_t size, const RGBQUAD* from, int fromCount, const RGBQUAD* to) {
  if (!bits || !from || !to) return;
  // Each number starts as itself, and the first equal colour in to replaces it. If from[7] matches
  // to[8] and entry 0 stays, the byte 0x70 becomes 0x80.
  BYTE map[16];
  for (int i = 0; i < 16; ++i) {
    map[i] = static_cast<BYTE>(i);
    if (i >= fromCount) continue;
    for (int k = 0; k < 16; ++k) {
      if (SameRgb(from[i], to[k])) {
        map[i] = static_cast<BYTE>(k);
        break;
      }
    }
  }
  for (size_t i = 0; i < size; ++i) bits[i] = static_cast<BYTE>((map[bits[i] >> 4] << 4) | map[bits[i] & 15]);
}

void Tvx_RecolorGreyPixels(BYTE* bits, size_t size, int bitCount, COLORREF color) {
  if (!bits || (bitCount != 24 && bitCount != 32)) return;
  size_t step = bitCount / 8;
  // 24-bit rows of 16 pixels (48 bytes) need no padding, so the pixels lie back to back.
  for (size_t i = 0; i + step <= size; i += step) {
    BYTE* p = bits + i;
    if (p[0] != 192 || p[1] != 192 || p[2] != 192) continue;
    if (bitCount == 32 && p[3] != 255) continue;
    // Pixels are stored blue, green, red, while a COLORREF holds red in its lowest byte, hence the
    // reversed order.
    p[0] = GetBValue(color);
    p[1] = GetGValue(color);
    p[2] = GetRValue(color);
    if (bitCount == 32) p[3] = 0;
  }
}

// Stops at the first match, so later grey entries keep their colour; rgbReserved is left alone.
int Tvx_ReplaceGreyEntry(RGBQUAD* table, BYTE red, BYTE green, BYTE blue, int count) {
  if (!table) return -1;
  for (int i = 0; i < count; ++i) {
    RGBQUAD& q = table[i];
    if (q.rgbRed == 192 && q.rgbGreen == 192 && q.rgbBlue == 192) {
      q.rgbRed = red;
      q.rgbGreen = green;
      q.rgbBlue = blue;
      return i;
    }
  }
  return -1;
}
