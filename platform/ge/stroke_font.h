// The platform's stroke font: a text as pen strokes, for the pictures that are vectors or too small
// for an outline font (slides, drawing previews). Each character takes the advance of the text
// model (ge/text_metrics.h): half-width characters 0.5 * height, others 1.0 * height. The printable
// ASCII characters (and their full-width forms) are drawn as letters from the baseline to the
// height, descenders below it; any other character is a box with its diagonals.
#pragma once
#include <string>
#include <vector>

#include "ge/gevec.h"

namespace tvxge {

// The strokes of a text of the given height from the left end of its baseline (0, 0), x along the
// text; the width factor stretches x.
TVX_PLATFORM_API std::vector<std::vector<AcGePoint2d>> TextStrokes(const std::wstring& displayed, double height,
                                                                   double widthFactor = 1.0);

}  // namespace tvxge
