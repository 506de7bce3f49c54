// The scale bar's texts from the drawing's limits and dimension scale: the paper size and the
// drawing-scale ratio.
#pragma once

#include "host.h"

// The paper of a drawing area w x h in millimetres (LIMMAX divided by DIMSCALE): the first of the
// A0-A5 and B0-B5 sizes, landscape then upright ("ver"), within 0.001; "?" for another landscape
// area and "?ver" otherwise. `found` tells whether a table entry matched.
CString Tvx_PaperSizeText(double w, double h, bool* found = nullptr);
// The ratio of a dimension scale with the separator: "1/2" for 2, "2/1" for 0.5, "1/2.5" for 2.5;
// a scale of 1e-8 or less counts as 1.
CString Tvx_ScaleRatioText(double dimscale, const CString& separator);
// A number as decimal text with that precision, trailing zeros and a trailing point removed.
CString Tvx_TrimmedNumber(double value, int precision);
