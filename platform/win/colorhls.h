// The shell's colour conversion: red, green and blue to hue, luminance and saturation, each on the
// scale 0..240 (HLSMAX 240, RGBMAX 255), rounded as the shell rounds. A grey has saturation 0 and
// the undefined hue 160 (two thirds of the scale).
#pragma once

#include "win/wintypes.h"

TVX_PLATFORM_API void ColorRGBToHLS(COLORREF clrRGB, WORD* pwHue, WORD* pwLuminance, WORD* pwSaturation);
