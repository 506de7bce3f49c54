// Pictures of windows draw Japanese texts with a font of the machine that has them: a caption's
// kanji are strokes, not the missing-glyph box.
#include <cairo.h>
#include <gtest/gtest.h>

#include <string>

#include "host.h"
#include "test_support.h"

namespace {

// The ink of a dark glyph inside a rectangle of a picture: its bounding box and how much of the
// box's top row and left column is inked (a missing-glyph box inks both whole).
struct Ink {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  double top = 0, left = 0;
};

Ink InkOf(cairo_surface_t* s, int rx0, int ry0, int rx1, int ry1) {
  Ink ink;
  int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  auto dark = [&](int x, int y) {
    const unsigned char* p = data + y * stride + x * 4;
    return p[0] + p[1] + p[2] < 3 * 96;
  };
  for (int y = ry0; y < ry1; ++y)
    for (int x = rx0; x < rx1; ++x)
      if (dark(x, y)) {
        ink.x0 = std::min(ink.x0, x), ink.y0 = std::min(ink.y0, y);
        ink.x1 = std::max(ink.x1, x), ink.y1 = std::max(ink.y1, y);
      }
  if (ink.x1 < 0) return ink;
  int topInked = 0, leftInked = 0;
  for (int x = ink.x0; x <= ink.x1; ++x) topInked += dark(x, ink.y0) || dark(x, ink.y0 + 1);
  for (int y = ink.y0; y <= ink.y1; ++y) leftInked += dark(ink.x0, y) || dark(ink.x0 + 1, y);
  ink.top = static_cast<double>(topInked) / (ink.x1 - ink.x0 + 1);
  ink.left = static_cast<double>(leftInked) / (ink.y1 - ink.y0 + 1);
  return ink;
}

TEST(RenderFont, JapaneseTextOfADialogDrawsAsGlyphsNotBoxes) {
  CWnd frame;
  ASSERT_TRUE(
      frame.CreateEx(0, L"AfxWnd140u", L"部品", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
  CStatic label;
  ASSERT_TRUE(label.Create(L"部", WS_CHILD | WS_VISIBLE | SS_LEFT, CRect(20, 10, 120, 90), &frame, 1001));
  CFont big;
  ASSERT_TRUE(big.CreateFont(64, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, 0, 0, 0, 0,
                             L"MS UI Gothic"));
  label.SetFont(&big);
  std::string png = tvxtest::SandboxDir() + "/japanese.png";
  ASSERT_TRUE(tvx_render_window_png(frame.m_hWnd, png));
  cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
  ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
  cairo_surface_flush(s);
  Ink ink = InkOf(s, 20, 10, 120, 90);
  cairo_surface_destroy(s);
  ASSERT_GE(ink.x1, 0) << "nothing drawn";
  EXPECT_GT(ink.x1 - ink.x0, 20);
  EXPECT_GT(ink.y1 - ink.y0, 20);
  // The kanji's top is one short stroke and its left side open; a box is closed all round.
  EXPECT_LT(ink.top, 0.6) << "top row inked " << ink.top;
  EXPECT_LT(ink.left, 0.6) << "left column inked " << ink.left;
  frame.DestroyWindow();
}

}  // namespace
