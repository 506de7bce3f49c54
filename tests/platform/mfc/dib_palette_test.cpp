// Palette bitmaps drawn with StretchDIBits show their colour table's colours, row order by the
// height's sign, as button images are painted.
#include <gtest/gtest.h>

#include <cstring>

#include "host.h"

namespace {

struct Dib {
  BITMAPINFOHEADER h;
  RGBQUAD colors[16];
};

TEST(DibPalette, PalettePixelsShowTheirTableColours) {
  struct Case {
    WORD bits;
    BYTE row0[4], row1[4];  // bottom row first (a positive height)
  } cases[] = {
      {4, {0x12, 0, 0, 0}, {0x30, 0, 0, 0}},
      {8, {1, 2, 0, 0}, {3, 0, 0, 0}},
      {1, {0x40, 0, 0, 0}, {0x80, 0, 0, 0}},  // 1 bit: indices 0/1 only
  };
  for (const Case& c : cases) {
    Dib dib{};
    dib.h.biSize = sizeof dib.h;
    dib.h.biWidth = 2;
    dib.h.biHeight = 2;
    dib.h.biPlanes = 1;
    dib.h.biBitCount = c.bits;
    dib.h.biClrUsed = 4;
    dib.colors[0] = {0, 0, 0, 0};
    dib.colors[1] = {0, 0, 255, 0};    // red
    dib.colors[2] = {0, 255, 0, 0};    // green
    dib.colors[3] = {255, 0, 0, 0};    // blue
    BYTE pixels[8];
    std::memcpy(pixels, c.row0, 4);
    std::memcpy(pixels + 4, c.row1, 4);
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 2, 2);
    HGDIOBJ old = SelectObject(mem, bmp);
    ASSERT_EQ(StretchDIBits(mem, 0, 0, 2, 2, 0, 0, 2, 2, pixels, reinterpret_cast<BITMAPINFO*>(&dib),
                            DIB_RGB_COLORS, SRCCOPY),
              2);
    if (c.bits == 1) {
      EXPECT_EQ(GetPixel(mem, 0, 1), RGB(0, 0, 0)) << c.bits;      // bottom row 0100 0000: 0, 1
      EXPECT_EQ(GetPixel(mem, 1, 1), RGB(255, 0, 0)) << c.bits;
      EXPECT_EQ(GetPixel(mem, 0, 0), RGB(255, 0, 0)) << c.bits;    // top row 1000 0000: 1, 0
    } else {
      EXPECT_EQ(GetPixel(mem, 0, 1), RGB(255, 0, 0)) << c.bits;    // bottom row: 1, 2
      EXPECT_EQ(GetPixel(mem, 1, 1), RGB(0, 255, 0)) << c.bits;
      EXPECT_EQ(GetPixel(mem, 0, 0), RGB(0, 0, 255)) << c.bits;    // top row: 3, 0
      EXPECT_EQ(GetPixel(mem, 1, 0), RGB(0, 0, 0)) << c.bits;
    }
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
  }
}

}  // namespace
