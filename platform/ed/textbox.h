// acedTextBox: the box of a single-line text described by an entity list, on the platform's text
// metrics model (ge/text_metrics.h).
#pragma once

#include "ed/resbuf.h"

// args: group 1 the text (required), 40 the height (TEXTSIZE when absent), 7 the style name
// (TEXTSTYLE when absent), 41 the width factor (the style's when absent). pt1 takes the lower-left
// corner and pt2 the upper-right corner relative to the insertion point, in the text's own
// unrotated system (the model has no descender: pt1 is the origin). RTNORM, or RTERROR without a
// text.
TVX_PLATFORM_API int acedTextBox(const resbuf* args, ads_point pt1, ads_point pt2);
