// Button images: the checks a bitmap passes before a panel shows it, and the colour work on its
// pixels. Pure functions over byte buffers (the files and resources come from outside).
#pragma once

#include <cstddef>

#include "host.h"

// Bytes of pixel data one button image may take in a panel's image strip.
constexpr size_t kTvxButtonImageBytes = 1024;

// A button image inside a caller's buffer: the header, its colour table and its pixels.
struct TvxButtonDib {
  BITMAPINFOHEADER header{};
  const RGBQUAD* colors = nullptr;
  int colorCount = 0;  // 0 for 24 and 32 bits per pixel
  const BYTE* bits = nullptr;
  size_t bitsSize = 0;  // the pixel bytes to copy (all rows, as the painter reads them)
};

// A bitmap file as the tool box accepts it: at least 200 bytes, "BM", a size field of at most
// 0xFFFF, both reserved fields 0, a compression of at most 2.
bool Tvx_CheckButtonBmpFile(const BYTE* file, size_t size);
// The image of a device-independent bitmap (info header, colour table, pixels): 16 pixels wide,
// 15 or 16 high, 1, 4, 8, 24 or 32 bits, not 17 to 255 colours, at most kTvxButtonImageBytes of
// pixels, everything inside the buffer. False refuses the image.
bool Tvx_ReadButtonDib(const BYTE* dib, size_t size, TvxButtonDib* out);
// The same for a bitmap file (the image follows the 14-byte file header), after the file checks.
bool Tvx_ReadButtonBmpFile(const BYTE* file, size_t size, TvxButtonDib* out);

// Renumbers the pixels of a 4-bit image so that each shows the same colour through `to` (16
// entries) as through its own table `from` (red, green and blue compared); a pixel whose colour
// `to` lacks keeps its number.
void Tvx_RenumberToTable(BYTE* bits, size_t size, const RGBQUAD* from, int fromCount, const RGBQUAD* to);
// Light-grey pixels (192, 192, 192) of a 24- or 32-bit image become `color`; 32-bit pixels only
// when opaque (fourth byte 255), and they become transparent (fourth byte 0).
void Tvx_RecolorGreyPixels(BYTE* bits, size_t size, int bitCount, COLORREF color);
// Gives the first light-grey entry (192, 192, 192) of a colour table the colour; its index, -1 when
// there is none.
int Tvx_ReplaceGreyEntry(RGBQUAD* table, BYTE red, BYTE green, BYTE blue, int count);
