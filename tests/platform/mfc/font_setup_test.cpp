// The fonts found ahead of the first text (while modules load) draw texts exactly as the fonts a
// drawing thread finds for itself; the set-up serves one thread, the others find their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

#include "host.h"
#include "mfc/font_setup.h"

namespace {

// The pixels of a text drawn on a thread of its own (each thread draws with its own font map).
std::vector<COLORREF> TextPixels() {
  std::vector<COLORREF> pixels;
  std::thread([&] {
    HDC mem = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateCompatibleBitmap(mem, 80, 24);
    HGDIOBJ old = SelectObject(mem, bmp);
    RECT all{0, 0, 80, 24};
    FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SelectObject(mem, GetStockObject(DEFAULT_GUI_FONT));
    TextOutW(mem, 2, 4, L"寸法A1", 4);
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 80; ++x) pixels.push_back(GetPixel(mem, x, y));
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
  }).join();
  return pixels;
}

TEST(FontSetUp, TextsDrawTheSameWithTheFontsFoundAhead) {
  const std::vector<COLORREF> own = TextPixels();
  ASSERT_NE(std::count(own.begin(), own.end(), RGB(255, 255, 255)), static_cast<long>(own.size()))
      << "the text drew nothing";
  tvxStartFontSetUp();
  tvxStartFontSetUp();  // once per process
  EXPECT_EQ(TextPixels(), own) << "the thread that takes the fonts found ahead";
  EXPECT_EQ(TextPixels(), own) << "a thread after it, with fonts of its own";
}

}  // namespace
