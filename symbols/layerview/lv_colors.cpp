/*
 * Derives black or white for colour 7, and the background colour itself, from the host's
 * "Background" value. A scope object can hold the colour 7 answer so that repeated calls skip the
 * environment.
 */
#include "layerview/lv_colors.h"

#include "tvx_numeric.h"
#include "win/colorhls.h"

namespace {

int g_cachedSeven = -1;

COLORREF BackgroundValue() {
  TCHAR text[64] = L"";
  // A missing value counts as a black background, which makes colour 7 white.
  if (acedGetEnv(L"Background", text) != RTNORM) return 0;
  return static_cast<COLORREF>(_wtoi64(text));
}

}  // namespace

int Tvx_LvColorSevenValue() {
  if (g_cachedSeven >= 0) return g_cachedSeven;
  WORD hue = 0, lightness = 0, saturation = 0;
  ColorRGBToHLS(BackgroundValue(), &hue, &lightness, &saturation);
  // Lightness runs from 0 to 240 and is rounded to whole percent: 64 gives 27 and so black, 63
  // gives 26 and so white.
  int percent = static_cast<int>(lightness * 100 / 240.0 + 0.5);
  return Tvx_IsNotNegative(percent - 27, 6) ? 0 : 255;
}

AcCmColor Tvx_LvBackgroundColor() {
  COLORREF value = BackgroundValue();
  AcCmColor color;
  color.setRGB(static_cast<Adesk::UInt8>(value & 0xFF), static_cast<Adesk::UInt8>((value >> 8) & 0xFF),
               static_cast<Adesk::UInt8>((value / 65536) & 0xFF));
  return color;
}

// Only the outermost scope fills and clears the cache, so the end of a nested one leaves the value
// in place.
CLvColorSevenScope::CLvColorSevenScope() : m_outer(g_cachedSeven < 0) {
  if (m_outer) g_cachedSeven = Tvx_LvColorSevenValue();
}

CLvColorSevenScope::~CLvColorSevenScope() {
  if (m_outer) g_cachedSeven = -1;
}
