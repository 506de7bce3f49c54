// The shell's RGB to HLS conversion on its 0..240 scale.
#include <gtest/gtest.h>

#include "host.h"
#include "win/colorhls.h"

namespace {

struct HlsCase {
  COLORREF rgb;
  WORD hue, lum, sat;
};

TEST(ColorRGBToHLS, PrimariesGreysAndMixes) {
  // Greys have no hue of their own, yet the table expects 160, the hue of pure blue, so mid grey
  // and blue differ only in saturation. Grey 188 gives 188*240/255 = 176.9, rounded to 177.
  const HlsCase cases[] = {
      {RGB(0, 0, 0), 160, 0, 0},          {RGB(255, 255, 255), 160, 240, 0},
      {RGB(128, 128, 128), 160, 120, 0},  {RGB(255, 0, 0), 0, 120, 240},
      {RGB(0, 255, 0), 80, 120, 240},     {RGB(0, 0, 255), 160, 120, 240},
      {RGB(188, 188, 188), 160, 177, 0},  {RGB(51, 51, 51), 160, 48, 0},
      {RGB(255, 128, 0), 20, 120, 240},
  };
  for (const HlsCase& c : cases) {
    // 999 lies outside the 0..240 scale, so an output the call leaves unwritten fails its compare.
    WORD h = 999, l = 999, s = 999;
    ColorRGBToHLS(c.rgb, &h, &l, &s);
    EXPECT_EQ(h, c.hue) << std::hex << c.rgb;
    EXPECT_EQ(l, c.lum) << std::hex << c.rgb;
    EXPECT_EQ(s, c.sat) << std::hex << c.rgb;
  }
}

}  // namespace
