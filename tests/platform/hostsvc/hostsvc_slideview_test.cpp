// The forms' slide view draws its slide: vectors and fills fitted into the control's pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ed/ed.h"
#include "mfc/forms.h"
#include "mfc/mfc.h"
#include "test_support.h"
#include "win/win.h"

namespace {

struct SlideBytes {
  std::string b = std::string("AutoCAD Slide\r\n\x1a\0\x56\x02", 19);
  void Word(unsigned v) {
    b += static_cast<char>(v & 0xFF);
    b += static_cast<char>((v >> 8) & 0xFF);
  }
  void Color(int c) {
    b += static_cast<char>(c);
    b += '\xFF';
  }
  void Vector(unsigned x0, unsigned y0, unsigned x1, unsigned y1) {
    for (unsigned v : {x0, y0, x1, y1}) Word(v);
  }
  void Fill(const std::vector<std::pair<unsigned, unsigned>>& pts) {
    Word(0xFD00), Word(static_cast<unsigned>(pts.size() + 1)), Word(0x8000);
    for (const auto& p : pts) Word(0xFD00), Word(p.first), Word(p.second);
    Word(0xFD00), Word(0), Word(0x8000);
  }
};

// A 100 x 50 dot slide: a red vector along its bottom edge, a green square 60..90 x 10..40 and a
// yellow vector written as an offset from the red one's start.
std::string TestSlide() {
  SlideBytes s;
  s.Word(100), s.Word(50);
  s.Word(20000000 & 0xFFFF), s.Word(20000000 >> 16);
  s.Word(0), s.Word(0x1234);
  s.Color(1);
  s.Vector(0, 0, 100, 0);
  s.Color(3);
  s.Fill({{60, 10}, {90, 10}, {90, 40}, {60, 40}});
  s.Color(2);
  s.b += std::string("\x0A\xFB\x05\x0A\x14", 5);  // from (10,5) to (10,20) off the red start
  s.Word(0xFC00);
  return s.b;
}

COLORREF PixelAt(HBITMAP bmp, int x, int y) {
  int w = 0, h = 0;
  std::vector<BYTE> px;
  if (!tvx_bitmap_pixels(bmp, w, h, px) || x < 0 || y < 0 || x >= w || y >= h) return CLR_INVALID;
  const BYTE* p = &px[(static_cast<size_t>(y) * w + x) * 4];
  return RGB(p[2], p[1], p[0]);
}

TEST(SlideViewPicture, DrawsTheSlidesVectorsAndFillsFittedToTheControl) {
  std::string path = tvxtest::WriteFile(tvxtest::SandboxDir() + "/view.sld", TestSlide());
  vb::Form f(L"MAIN", L"スライド");
  auto* view = f.Add<vb::SlideView>(L"sldView");
  EXPECT_EQ(view->Picture(), nullptr);  // nothing shown yet
  ASSERT_TRUE(view->SetPath(tvx_utf8_to_wide(path)));
  const COLORREF red = RGB(255, 0, 0), green = RGB(0, 255, 0), yellow = RGB(255, 255, 0), black = RGB(0, 0, 0);
  struct Probe {
    int x, y;  // slide dots
    COLORREF color;
  };
  const std::vector<Probe> probes = {{0, 0, red},      {50, 0, red},    {100, 0, red},  {75, 25, green},
                                     {61, 39, green},  {10, 12, yellow}, {30, 25, black}, {50, 45, black}};
  // 101 x 51 pixels shows a dot a pixel; twice that doubles it; a wider control centres the slide.
  struct Size {
    int w, h, scale, left;
  };
  for (const Size& size : {Size{101, 51, 1, 0}, Size{201, 101, 2, 0}, Size{141, 51, 1, 20}}) {
    SCOPED_TRACE(size.w);
    view->Move(0, 0, size.w * vb::kTwipsPerPixel, size.h * vb::kTwipsPerPixel);
    HBITMAP bmp = view->Picture();
    ASSERT_NE(bmp, nullptr);
    for (const Probe& p : probes) {
      SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
      EXPECT_EQ(PixelAt(bmp, size.left + p.x * size.scale, (50 - p.y) * size.scale), p.color);
    }
  }
  // A file that is not a slide shows nothing.
  std::string other = tvxtest::WriteFile(tvxtest::SandboxDir() + "/other.sld", "not a slide");
  EXPECT_FALSE(view->SetPath(tvx_utf8_to_wide(other)));
  EXPECT_EQ(view->Picture(), nullptr);
}

}  // namespace
