// The scale bar's texts from the drawing's limits and dimension scale: the paper size and the
// drawing-scale ratio.
#pragma once

#include <vector>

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

// A scale text rebuilt with the separator: the leading run of ".0123456789" as the numerator, one
// character skipped, the rest as the denominator ("1:50" becomes "1/50" with "/"). The two parts
// come back when asked for.
CString Tvx_RebuildScaleText(const CString& text, const CString& separator, CString* numerator = nullptr,
                             CString* denominator = nullptr);
// The scale list from a text of scales separated by blanks, then the old entries: "DwgScale" in any
// case becomes "DwgScale"; the other pieces of the text are rebuilt and dropped when a number is
// not above 0 or the piece is shorter than 3 characters; old entries are rebuilt without those
// tests (empty ones dropped). Each text comes once, in the order met.
std::vector<CString> Tvx_MergeScaleList(const CString& text, const std::vector<CString>& old,
                                        const CString& separator);
