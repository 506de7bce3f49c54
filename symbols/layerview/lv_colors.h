// The drawing background's colours as the Layer View sees them: colour index 7 black on a light
// background (lightness 27 % or more) and white on a dark one; the background itself.
#pragma once

#include "host.h"

// 0 (black) or 255 (white) for colour 7 by the host's "Background" environment value.
int Tvx_LvColorSevenValue();
// The background as a true colour: red = value & 0xFF, green = (value >> 8) & 0xFF, blue = value / 65536.
AcCmColor Tvx_LvBackgroundColor();

// While one lives, colour 7 is read once (a model reads thousands of entities; the environment
// lives in the settings store, which is slow to ask every time).
class CLvColorSevenScope {
 public:
  CLvColorSevenScope();
  ~CLvColorSevenScope();
  CLvColorSevenScope(const CLvColorSevenScope&) = delete;
  CLvColorSevenScope& operator=(const CLvColorSevenScope&) = delete;

 private:
  bool m_outer;
};
