#include "ge/stroke_font.h"

#include "ge/text_metrics.h"

namespace tvxge {
namespace {

// Glyphs on a grid 4 wide: a point is two digits (x 0-4, y 0-8 with the baseline at 2, the
// lower-case height at 6 and the height at 8); a stroke is a run of points, strokes are parted by
// spaces. Index: the character's code minus 32.
const char* const kAscii[95] = {
    "",                                      // space
    "2824 2322",                             // !
    "1817 3837",                             // "
    "1317 3337 0444 0646",                   // #
    "470705454303 2822",                     // $
    "0248 0818170708 3343423233",            // %
    "421728370403123244",                    // &
    "2827",                                  // '
    "38272332",                              // (
    "18272312",                              // )
    "2327 0446 0644",                        // *
    "2327 0545",                             // +
    "2311",                                  // ,
    "0545",                                  // -
    "2322",                                  // .
    "0248",                                  // /
    "183847433212030718 0347",               // 0
    "172822 1232",                           // 1
    "07183847460242",                        // 2
    "07183847463515 354443321203",           // 3
    "32380444",                              // 4
    "4808053544433202",                      // 5
    "38180703123243443505",                  // 6
    "084812",                                // 7
    "15060718384746351504031232434435",      // 8
    "45150607183847433212",                  // 9
    "2625 2322",                             // :
    "2625 2311",                             // ;
    "470543",                                // <
    "0444 0646",                             // =
    "074503",                                // >
    "07183847462524 2322",                   // ?
    "343616144447381807031242",              // @
    "022842 1444",                           // A
    "02083847463505 3544433202",             // B
    "4738180703123243",                      // C
    "02083847433202",                        // D
    "48080242 0535",                         // E
    "480802 0535",                           // F
    "47381807031232434525",                  // G
    "0208 4842 0545",                        // H
    "1232 2228 1838",                        // I
    "1848 3833221203",                       // J
    "0208 4804 1542",                        // K
    "080242",                                // L
    "0208254842",                            // M
    "02084248",                              // N
    "183847433212030718",                    // O
    "02083847463505",                        // P
    "183847433212030718 2442",               // Q
    "02083847463505 2542",                   // R
    "473818070615354443321203",              // S
    "0848 2822",                             // T
    "080312324348",                          // U
    "082248",                                // V
    "0812263248",                            // W
    "0248 0842",                             // X
    "082548 2522",                           // Y
    "08480242",                              // Z
    "38282232",                              // [
    "0842",                                  // backslash
    "18282212",                              // ]
    "062846",                                // ^
    "0141",                                  // _
    "1827",                                  // `
    "16364542 441403123243",                 // a
    "0802 0516364543321203",                 // b
    "4536160503123243",                      // c
    "4842 4536160503123243",                 // d
    "04444536160503123243",                  // e
    "38281712 0636",                         // f
    "46413010 4536160504133344",             // g
    "0802 0516364542",                       // h
    "2622 2827",                             // i
    "3631201001 3837",                       // j
    "0802 3603 1432",                        // k
    "18282332",                              // l
    "0206 05162522 25364542",                // m
    "0206 0516364542",                       // n
    "163645433212030516",                    // o
    "0600 0516364543321203",                 // p
    "4640 4536160503123243",                 // q
    "0206 0415263645",                       // r
    "4616051434433202",                      // s
    "18132232 0636",                         // t
    "0603123243 4642",                       // u
    "062246",                                // v
    "0612243246",                            // w
    "0642 0246",                             // x
    "0622 4610",                             // y
    "06460242",                              // z
    "38272615242332",                        // {
    "2821",                                  // |
    "18272635242312",                        // }
    "05163546",                              // ~
};

// The signs drawing texts carry most, on the same grid, drawn in the middle of a full cell.
const char* Sign(wchar_t c) {
  switch (c) {
    case L'\u00B0': return "1828373626151617 18";                // degree: a small ring
    case L'\u00B1': return "2428 0646 0343";                      // plus-minus
    case L'\u2300': case L'\u00D8': return "183847433212030718 0149";  // diameter
    default: return nullptr;
  }
}

void AddGlyph(const char* glyph, double left, double unitX, double unitY,
              std::vector<std::vector<AcGePoint2d>>& out) {
  std::vector<AcGePoint2d> stroke;
  auto flush = [&] {
    if (stroke.size() >= 2) out.push_back(stroke);
    stroke.clear();
  };
  for (const char* p = glyph; *p; ) {
    if (*p == ' ') {
      flush();
      ++p;
      continue;
    }
    if (!p[1]) break;
    stroke.emplace_back(left + (p[0] - '0') * unitX, (p[1] - '2') * unitY);
    p += 2;
  }
  flush();
}

}  // namespace

std::vector<std::vector<AcGePoint2d>> TextStrokes(const std::wstring& displayed, double height, double widthFactor) {
  std::vector<std::vector<AcGePoint2d>> out;
  if (!(height > 0)) return out;
  const double unitX = 0.1 * height * widthFactor, unitY = height / 6;
  double x = 0;
  for (wchar_t c : displayed) {
    double advance = CharAdvance(c, height, widthFactor);
    wchar_t ascii = c >= 0xFF01 && c <= 0xFF5E ? static_cast<wchar_t>(c - 0xFEE0) : c;
    const char* glyph = ascii >= 0x20 && ascii <= 0x7E ? kAscii[ascii - 0x20] : Sign(c);
    if (glyph) {
      // A glyph is 4 grid units of a half cell of 5: centred in its cell.
      AddGlyph(glyph, x + (advance - 4 * unitX) / 2, unitX, unitY, out);
    } else if (c != L'\u3000') {
      double l = x + 0.1 * advance, r = x + 0.9 * advance, t = 0.9 * height;
      out.push_back({{l, 0}, {r, 0}, {r, t}, {l, t}, {l, 0}, {r, t}});
      out.push_back({{l, t}, {r, 0}});
    }
    x += advance;
  }
  return out;
}

}  // namespace tvxge
