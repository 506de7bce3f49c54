/*
 * Integer-only colour conversion in one pass: luminance comes from the highest and lowest channel,
 * and saturation and hue only when those two differ.
 */
#include "win/colorhls.h"

#include <algorithm>

namespace {
constexpr int kHlsMax = 240;
constexpr int kRgbMax = 255;
constexpr int kUndefinedHue = kHlsMax * 2 / 3;
}  // namespace

void ColorRGBToHLS(COLORREF clrRGB, WORD* pwHue, WORD* pwLuminance, WORD* pwSaturation) {
  int r = clrRGB & 0xFF, g = (clrRGB >> 8) & 0xFF, b = (clrRGB >> 16) & 0xFF;
  int high = std::max({r, g, b}), low = std::min({r, g, b});
  int lum = ((high + low) * kHlsMax + kRgbMax) / (2 * kRgbMax);
  int hue = kUndefinedHue, sat = 0;
  if (high != low) {
    int range = high - low;
    if (lum <= kHlsMax / 2)
      sat = (range * kHlsMax + (high + low) / 2) / (high + low);
    else
      sat = (range * kHlsMax + (2 * kRgbMax - high - low) / 2) / (2 * kRgbMax - high - low);
    // Distance of each channel below the highest, 0 to 40; half the range is added so the division
    // rounds.
    int rd = ((high - r) * (kHlsMax / 6) + range / 2) / range;
    int gd = ((high - g) * (kHlsMax / 6) + range / 2) / range;
    int bd = ((high - b) * (kHlsMax / 6) + range / 2) / range;
    if (r == high)
      hue = bd - gd;
    else if (g == high)
      hue = kHlsMax / 3 + rd - bd;
    else
      hue = 2 * kHlsMax / 3 + gd - rd;
    // Red as the highest channel can give a negative hue: magenta (255, 0, 255) has bd 0 and gd
    // 40, so -40 wraps to 200.
    if (hue < 0) hue += kHlsMax;
    if (hue > kHlsMax) hue -= kHlsMax;
  }
  if (pwHue) *pwHue = static_cast<WORD>(hue);
  if (pwLuminance) *pwLuminance = static_cast<WORD>(lum);
  if (pwSaturation) *pwSaturation = static_cast<WORD>(sat);
}
