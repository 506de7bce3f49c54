// The slide file reader (".sld"), shared by VSLIDE and the forms' slide view. A slide is a 17-byte
// identification, type, level, the high x and y dots (low byte first, y up), the aspect ratio
// x 10,000,000, the hardware-fill word and the byte-order test word, then records: vectors of
// four dot words, offset and common-end vectors, colours, solid fills (a record with a negative y
// and a count above 1 starts one: its vertices follow, then a record that closes it), the end.
#pragma once

#include <string>
#include <vector>

#include "win/wintypes.h"

struct TvxSlideItem {
  bool fill = false;        // a filled polygon, else a vector from pts[0] to pts[1]
  int color = 7;            // colour index
  std::vector<POINT> pts;   // slide dots
};

struct TvxSlide {
  int width = 0, height = 0;  // the high x and y dots
  std::vector<TvxSlideItem> items;  // in drawing order
};

// True with the slide's items when the bytes begin with the identification and hold the header;
// a record that is not a slide's ends the items there. The items are bounded by the file's size.
TVX_PLATFORM_API bool tvx_read_slide(const std::vector<unsigned char>& bytes, TvxSlide* out);
