/*
 * Decodes a slide's bytes into vectors and filled polygons. After the fixed header, the high byte
 * of each record's first word selects its form and length, while the current colour and a
 * reference point carry over from record to record. A cut-off or unknown record ends the walk, and
 * the items read so far are still returned.
 */
#include "ed/slide.h"

#include <string>

bool tvx_read_slide(const std::vector<unsigned char>& b, TvxSlide* out) {
  if (b.size() < 31 || std::string(b.begin(), b.begin() + 13) != "AutoCAD Slide") return false;
  // Words are unsigned, 0 to 65535, so a negative y shows as bit 0x8000; the offsets of sbyte run
  // from -128 to 127.
  auto word = [&](size_t at) { return static_cast<LONG>(b[at] | (b[at + 1] << 8)); };
  auto sbyte = [&](size_t at) { return static_cast<LONG>(static_cast<signed char>(b[at])); };
  TvxSlide slide;
  slide.width = word(19);
  slide.height = word(21);
  int color = 7;
  POINT last = {0, 0};
  auto vector = [&](POINT from, POINT to) { slide.items.push_back({false, color, {from, to}}); };
  size_t at = 31;
  while (at + 2 <= b.size()) {
    unsigned hi = b[at + 1];
    if (hi <= 0x7F) {
      if (at + 8 > b.size()) break;
      POINT from = {word(at), word(at + 2)};
      vector(from, {word(at + 4), word(at + 6)});
      // The start, not the end, becomes the reference point. After (100,50)-(200,80), a 0xFE
      // record with offsets -5 and 3 draws (100,50)-(95,53).
      last = from;
      at += 8;
    } else if (hi == 0xFB) {
      // An offset vector: both ends relative to the last vector's start.
      if (at + 5 > b.size()) break;
      POINT from = {last.x + sbyte(at), last.y + sbyte(at + 2)};
      vector(from, {last.x + sbyte(at + 3), last.y + sbyte(at + 4)});
      last = from;
      at += 5;
    } else if (hi == 0xFC) {
      break;
    } else if (hi == 0xFD) {
      // Fill records of another shape than a polygon's start are skipped.
      if (at + 6 > b.size()) break;
      unsigned n = static_cast<unsigned>(word(at + 2)), y = static_cast<unsigned>(word(at + 4));
      // Advanced before the test below, so a skipped record still moves the walk on.
      at += 6;
      if (!(y & 0x8000) || n <= 1) continue;
      TvxSlideItem fill{true, color, {}};
      for (unsigned k = 0; k + 1 < n && at + 6 <= b.size() && b[at + 1] == 0xFD; ++k, at += 6)
        fill.pts.push_back({word(at + 2), word(at + 4)});
      if (at + 6 <= b.size() && b[at + 1] == 0xFD) at += 6;
      slide.items.push_back(std::move(fill));
    } else if (hi == 0xFE) {
      // A vector from the last end.
      if (at + 3 > b.size()) break;
      POINT to = {last.x + sbyte(at), last.y + sbyte(at + 2)};
      vector(last, to);
      last = to;
      at += 3;
    } else if (hi == 0xFF) {
      color = b[at];
      at += 2;
    } else {
      break;
    }
  }
  if (out) *out = std::move(slide);
  return true;
}
