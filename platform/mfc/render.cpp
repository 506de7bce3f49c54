// Pixel output of the recording through cairo: replaying recorded calls, rendering a window tree to
// PNG, and decoding .bmp and .ico files.
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "mfc/afxwin.h"
#include "mfc/gdiimpl.h"
#include "mfc/gui_libs.h"
#include "mfc/wndimpl.h"
#include "win/codepage.h"

namespace tvx::gdi {
namespace {

// COLORREF keeps red in its low byte; the macros pick the channels apart and cairo wants them from
// 0 to 1, so RGB(255, 128, 0) becomes 1.0, 0.502, 0.0. The source set here is opaque.
void SetColor(cairo_t* cr, COLORREF c) {
  cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

bool PenVisible(const TvxGdiOp& op) {
  return op.penStyle != PS_NULL;
}
bool BrushVisible(const TvxGdiOp& op) {
  return op.brushStyle != BS_NULL;
}

// Strokes the current path and uses it up, since cairo_stroke clears the path. A pen width of 0 is
// drawn one pixel wide.
void StrokePen(cairo_t* cr, const TvxGdiOp& op) {
  SetColor(cr, op.penColor);
  cairo_set_line_width(cr, op.penWidth < 1 ? 1 : op.penWidth);
  // A pen wider than a pixel is a geometric one: its ends and corners are round.
  bool wide = op.penWidth > 1;
  cairo_set_line_cap(cr, wide ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, wide ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_MITER);
  // Dash lengths are in pixels, on then off. A pen style other than dot or dash is drawn as a
  // solid line.
  if (op.penStyle == PS_DOT) {
    double d[] = {1.0, 2.0};
    cairo_set_dash(cr, d, 2, 0);
  } else if (op.penStyle == PS_DASH) {
    double d[] = {6.0, 3.0};
    cairo_set_dash(cr, d, 2, 0);
  } else {
    cairo_set_dash(cr, nullptr, 0, 0);
  }
  cairo_stroke(cr);
  // Puts the context back to solid lines, so that a later stroke does not inherit this pen's
  // pattern.
  cairo_set_dash(cr, nullptr, 0, 0);
}

// Expects a finished path and leaves none behind. The fill keeps the path when a pen still has to
// follow it, and with neither brush nor pen the path is dropped, because it would otherwise join
// the next shape drawn.
void FillThenStroke(cairo_t* cr, const TvxGdiOp& op) {
  if (BrushVisible(op)) {
    SetColor(cr, op.brushColor);
    if (PenVisible(op))
      cairo_fill_preserve(cr);
    else
      cairo_fill(cr);
  }
  if (PenVisible(op))
    StrokePen(cr, op);
  else
    cairo_new_path(cr);
}

// For a stroke the path runs through pixel centres, as a one-pixel line on whole coordinates would
// smear over two pixel rows. A rectangle from 10 to 20 gives a path from 10.5 to 19.5, which inks
// pixels 10 to 19 and so keeps the right and bottom edges exclusive.
void RectPath(cairo_t* cr, const RECT& r, bool forStroke) {
  double o = forStroke ? 0.5 : 0.0;
  cairo_rectangle(cr, r.left + o, r.top + o, r.right - r.left - (forStroke ? 1 : 0),
                  r.bottom - r.top - (forStroke ? 1 : 0));
}

// Right and bottom are exclusive. The fill takes in whatever path is pending, so callers must come
// here with an empty one.
void SolidRect(cairo_t* cr, const RECT& r, COLORREF c) {
  SetColor(cr, c);
  cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
  cairo_fill(cr);
}

// A requested typeface is drawn with a fixed-pitch Japanese face whose half-width characters are
// half as wide as they are high and the others square: the measure of every DC (gdiimpl.h).
// Mincho faces take the Mincho face where the machine has it; fontconfig's fallback supplies a
// character the face lacks.
std::string DrawingFamilies(const LOGFONTW& font) {
  const std::wstring face = font.lfFaceName;
  const bool mincho = face.find(L"明朝") != std::wstring::npos || face.find(L"Mincho") != std::wstring::npos ||
                      face.find(L"MINCHO") != std::wstring::npos || (font.lfPitchAndFamily & 0xF0) == FF_ROMAN;
  // The list is in order of preference: each kind of face falls back to the other Japanese face
  // before the generic family.
  return mincho ? "IPAMincho,IPAGothic,serif" : "IPAGothic,IPAMincho,sans-serif";
}

// Text goes through pango, one character at a time in the cell the measure gives it (the
// character's advance wide, the font height high, its top the ascent above the base line): a glyph
// the face draws wider or higher than its cell (a fallback face's, a bold one) is narrowed into it,
// so that a text never reaches beyond the box GetTextExtentPoint32 and DrawText measured for it.
void ShowText(cairo_t* cr, const LOGFONTW& font, int h, const std::wstring& text) {
  // The first text of a thread takes the font map the start-up set up, if there is one left.
  static thread_local bool fontMapTaken = false;
  // The flag is set before the map is asked for, so a thread asks once even when it gets none.
  // This has to come before the layout is created, because the layout takes its fonts from the
  // default map.
  if (!fontMapTaken) {
    fontMapTaken = true;
    if (PangoFontMap* map = tvxTakeSetUpFontMap())
      pango_cairo_font_map_set_default(reinterpret_cast<PangoCairoFontMap*>(map));
  }
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* desc = pango_font_description_from_string(DrawingFamilies(font).c_str());
  // An absolute size is in device units, so h is a pixel height and no screen resolution enters
  // into it: 12 pixels are passed as 12 * 1024.
  pango_font_description_set_absolute_size(desc, h * PANGO_SCALE);
  pango_font_description_set_style(desc, font.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_font_description_set_weight(desc, font.lfWeight >= FW_BOLD ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_layout_set_font_description(layout, desc);
  // The current point is on the base line.
  double x0 = 0, y0 = 0;
  cairo_get_current_point(cr, &x0, &y0);
  // The ascent is 0.8 of the height, rounded: for h = 12 the cell starts 10 pixels above the base
  // line and ends 2 below it. DrawTextAt and RenderOp use the same rounding, and the background
  // and the text would drift apart if one of them changed alone.
  const double top = y0 - std::lround(0.8 * h);
  double x = x0;
  for (wchar_t c : text) {
    const int advance = tvx_font_char_width(font, c);
    // Blanks and characters without an advance have nothing to draw, but the position still moves
    // on by the measured width. 0x3000 is the full-width space.
    if (c == L' ' || c == L'\t' || c == 0x3000 || advance <= 0) {
      x += advance;
      continue;
    }
    pango_layout_set_text(layout, tvx_wide_to_utf8(std::wstring(1, c)).c_str(), -1);
    // The glyph's box: its advance and line height, widened by ink beyond them (an oblique's lean).
    PangoRectangle ink{}, logical{};
    pango_layout_get_extents(layout, &ink, &logical);
    // Extents come in pango units and are divided down to pixels. The left and upper edges can be
    // negative when the ink leans out of the logical box.
    const double left = std::min(ink.x, logical.x) / static_cast<double>(PANGO_SCALE);
    const double right = std::max(ink.x + ink.width, logical.x + logical.width) / static_cast<double>(PANGO_SCALE);
    const double up = std::min(ink.y, logical.y) / static_cast<double>(PANGO_SCALE);
    const double down = std::max(ink.y + ink.height, logical.y + logical.height) / static_cast<double>(PANGO_SCALE);
    const double w = right - left, lh = down - up;
    // Glyphs are shrunk and not enlarged: a box 15 wide in a cell of 12 gets sx = 0.8, while one 8
    // wide keeps 1.0 and is centred with 2 pixels on each side.
    const double sx = w > advance ? advance / w : 1.0, sy = lh > h ? h / lh : 1.0;
    cairo_save(cr);
    // A glyph narrower than its cell stands in its middle.
    cairo_translate(cr, x + (w < advance ? (advance - w) / 2 : 0.0), top);
    // The scale follows the move to the cell, so it shrinks the glyph towards the cell's corner.
    // The move to (-left, -up) is then in scaled units and puts the corner of the glyph's box, not
    // the layout's origin, on that corner.
    cairo_scale(cr, sx, sy);
    cairo_move_to(cr, -left, -up);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
    x += advance;
  }
  pango_font_description_free(desc);
  g_object_unref(layout);
}

// The origin is moved to the start of the base line first, so the text and its background box both
// turn around that point.
void DrawTextAt(cairo_t* cr, const TvxGdiOp& op, const std::wstring& text, double x, double baseline) {
  int h = FontHeight(op.font);
  cairo_save(cr);
  cairo_translate(cr, x, baseline);
  // lfEscapement counts tenths of a degree counter-clockwise, while a positive cairo angle turns
  // clockwise with y pointing down, hence the minus: 900 becomes a quarter turn that makes the
  // text run upwards.
  if (op.font.lfEscapement) cairo_rotate(cr, -op.font.lfEscapement * M_PI / 1800.0);
  if (op.bkMode == OPAQUE) {
    SetColor(cr, op.bkColor);
    cairo_rectangle(cr, 0, -std::lround(0.8 * h), TextWidth(op.font, text), h);
    cairo_fill(cr);
  }
  SetColor(cr, op.textColor);
  cairo_move_to(cr, 0, 0);
  ShowText(cr, op.font, h, text);
  cairo_restore(cr);
}

// Converts a private copy of the recorded pixels to cairo's premultiplied ARGB, then paints the
// src part of it scaled into rc. The recorded image is shared and stays as it was.
void DrawImage(cairo_t* cr, const TvxGdiOp& op) {
  if (!op.image || op.imageW <= 0 || op.imageH <= 0) return;
  int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, op.imageW);
  std::vector<BYTE> data(static_cast<std::size_t>(stride) * op.imageH);
  // Recorded rows are packed at four bytes a pixel, so each is copied on its own to the place
  // cairo's stride gives it.
  for (int r = 0; r < op.imageH; ++r)
    std::memcpy(&data[static_cast<std::size_t>(r) * stride],
                op.image->data() + static_cast<std::size_t>(r) * op.imageW * 4,
                static_cast<std::size_t>(op.imageW) * 4);
  bool blend = op.rop == 1;
  bool keyed = op.kind == "TransparentBlt";
  for (int r = 0; r < op.imageH; ++r) {
    auto* row = reinterpret_cast<uint32_t*>(&data[static_cast<std::size_t>(r) * stride]);
    for (int c = 0; c < op.imageW; ++c) {
      uint32_t p = row[c];
      if (keyed) {
        // Pixels hold red in bits 16 to 23 but a COLORREF holds it in the low byte, so the pixel
        // is reordered before it is compared with the key colour. A match becomes fully
        // transparent and any other pixel opaque, whatever its alpha byte held.
        COLORREF pc = RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
        row[c] = pc == op.color ? 0 : (p | 0xFF000000);
      } else if (!blend) {
        // A plain copy ignores the stored alpha, which may well be zero, and covers what is
        // beneath. RasterOp brings the source's alpha back afterwards through KeepAlpha.
        row[c] = p | 0xFF000000;
      } else {
        // Premultiply for cairo.
        uint32_t a = p >> 24;
        // With alpha 128 a red of 200 becomes 200 * 128 / 255 = 100.
        uint32_t rr = ((p >> 16) & 0xFF) * a / 255, gg = ((p >> 8) & 0xFF) * a / 255,
                 bb = (p & 0xFF) * a / 255;
        row[c] = (a << 24) | (rr << 16) | (gg << 8) | bb;
      }
    }
  }
  // The surface borrows the vector's memory instead of copying it, so data must live until the
  // surface is destroyed.
  cairo_surface_t* img =
      cairo_image_surface_create_for_data(data.data(), CAIRO_FORMAT_ARGB32, op.imageW, op.imageH, stride);
  RECT src = op.src;
  // An empty source rectangle stands for the whole image.
  if (IsRectEmpty(&src)) src = RECT{0, 0, op.imageW, op.imageH};
  double sx = static_cast<double>(op.rc.right - op.rc.left) / std::max<long>(1, src.right - src.left);
  double sy = static_cast<double>(op.rc.bottom - op.rc.top) / std::max<long>(1, src.bottom - src.top);
  cairo_save(cr);
  // The clip is set in unscaled coordinates and before the paint, since cairo_paint would
  // otherwise also show the parts of the image outside src.
  cairo_rectangle(cr, op.rc.left, op.rc.top, op.rc.right - op.rc.left, op.rc.bottom - op.rc.top);
  cairo_clip(cr);
  cairo_translate(cr, op.rc.left, op.rc.top);
  cairo_scale(cr, sx, sy);
  // The offset is in source pixels because the scale is already in force; it brings the corner of
  // src onto the corner of rc.
  cairo_set_source_surface(cr, img, -src.left, -src.top);
  // Nearest-neighbour keeps hard pixel edges, and KeepAlpha repeats this sampling to find each
  // pixel's alpha, so the two have to change together. The filter belongs to the pattern just set
  // as source, so it must follow that call.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(img);
}

// Draws a one-pixel frame inside r. The top and left strips stop one pixel short, so the top right
// and bottom left corners belong to br. Passing one colour twice gives a plain frame.
void Edge(cairo_t* cr, RECT r, COLORREF tl, COLORREF br) {
  SolidRect(cr, RECT{r.left, r.top, r.right - 1, r.top + 1}, tl);
  SolidRect(cr, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, tl);
  SolidRect(cr, RECT{r.right - 1, r.top, r.right, r.bottom}, br);
  SolidRect(cr, RECT{r.left, r.bottom - 1, r.right, r.bottom}, br);
}

}  // namespace

// Replays one recorded call, chosen by the text in op.kind; an unknown kind draws nothing. The
// outer save and restore keep clips, dashes, colours and operators from reaching the next call.
// The path is not part of what cairo saves, so each branch that builds one has to use it up
// itself.
void RenderOp(void* cairo, const TvxGdiOp& op) {
  auto* cr = static_cast<cairo_t*>(cairo);
  cairo_save(cr);
  if (op.clipped) {
    cairo_rectangle(cr, op.clip.left, op.clip.top, op.clip.right - op.clip.left,
                    op.clip.bottom - op.clip.top);
    cairo_clip(cr);
  }
  const std::string& k = op.kind;
  if (k == "LineTo" || k == "Polyline") {
    // A line needs two points. The added 0.5 puts it on pixel centres, so that a one-pixel pen
    // inks one row of pixels instead of half-covering two.
    if (op.pts.size() >= 2 && PenVisible(op)) {
      cairo_move_to(cr, op.pts[0].x + 0.5, op.pts[0].y + 0.5);
      for (std::size_t i = 1; i < op.pts.size(); ++i) cairo_line_to(cr, op.pts[i].x + 0.5, op.pts[i].y + 0.5);
      StrokePen(cr, op);
    }
  } else if (k == "Polygon" || k == "PolyPolygon" || k == "FillRgn" || k == "FrameRgn") {
    // Counts split the flat point list into figures: {3, 4} makes a triangle of points 0 to 2 and
    // a quadrilateral of points 3 to 6. Without counts all points form one figure. The test on
    // `at` stops when the counts promise more points than there are.
    std::vector<int> counts = op.counts;
    if (counts.empty()) counts.push_back(static_cast<int>(op.pts.size()));
    std::size_t at = 0;
    for (int n : counts) {
      for (int i = 0; i < n && at < op.pts.size(); ++i, ++at) {
        if (i == 0)
          cairo_move_to(cr, op.pts[at].x + 0.5, op.pts[at].y + 0.5);
        else
          cairo_line_to(cr, op.pts[at].x + 0.5, op.pts[at].y + 0.5);
      }
      cairo_close_path(cr);
    }
    if (k == "FillRgn") {
      SetColor(cr, op.color);
      cairo_fill(cr);
    } else if (k == "FrameRgn") {
      SetColor(cr, op.color);
      cairo_set_line_width(cr, op.penWidth);
      cairo_stroke(cr);
    } else {
      FillThenStroke(cr, op);
    }
  } else if (k == "Rectangle" || k == "RoundRect") {
    RectPath(cr, op.rc, true);
    FillThenStroke(cr, op);
  } else if (k == "Ellipse" || k == "Arc" || k == "Pie" || k == "Chord") {
    double cx = (op.rc.left + op.rc.right) / 2.0, cy = (op.rc.top + op.rc.bottom) / 2.0;
    // The radii are kept at half a pixel or more because a scale of zero would put the cairo
    // context into an error state, and nothing after it would be drawn.
    double rx = std::max(0.5, (op.rc.right - op.rc.left) / 2.0),
           ry = std::max(0.5, (op.rc.bottom - op.rc.top) / 2.0);
    // The shape is built as a unit circle in a scaled space. Restoring before the stroke keeps the
    // points already placed but drops the scale, so the pen has the same width all round instead
    // of being stretched with the ellipse.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    if (k == "Ellipse") {
      cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    } else {
      // Counter-clockwise from the start radial to the end radial, y down.
      double a1 = std::atan2(-(op.pts[0].y - cy) / ry, (op.pts[0].x - cx) / rx);
      double a2 = std::atan2(-(op.pts[1].y - cy) / ry, (op.pts[1].x - cx) / rx);
      // Starting at the centre makes cairo join it to the start of the arc, and closing the path
      // adds the second radius. A Chord is closed straight from end to start, and an Arc stays
      // open and is not filled.
      if (k == "Pie") cairo_move_to(cr, 0, 0);
      cairo_arc_negative(cr, 0, 0, 1, -a1, -a2);
      if (k != "Arc") cairo_close_path(cr);
    }
    cairo_restore(cr);
    if (k == "Arc") {
      if (PenVisible(op)) StrokePen(cr, op);
    } else {
      FillThenStroke(cr, op);
    }
  } else if (k == "FillRect" || k == "PatBlt") {
    // A null brush makes FillRect paint nothing, while PatBlt paints its recorded colour whatever
    // the brush style.
    if (op.brushStyle != BS_NULL || k == "PatBlt") SolidRect(cr, op.rc, op.color);
  } else if (k == "FrameRect") {
    Edge(cr, op.rc, op.color, op.color);
  } else if (k == "InvertRect") {
    // Difference against white gives 255 minus each channel, so 0x10 becomes 0xEF and a second
    // inversion brings the old picture back.
    cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, op.rc.left, op.rc.top, op.rc.right - op.rc.left, op.rc.bottom - op.rc.top);
    cairo_fill(cr);
  } else if (k == "DrawFocusRect") {
    double d[] = {1.0, 1.0};
    cairo_set_dash(cr, d, 2, 0);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1);
    RectPath(cr, op.rc, true);
    cairo_stroke(cr);
  } else if (k == "DrawEdge" || k == "DrawFrameControl") {
    // A recorded DrawEdge carries its edge type in the rop field; a frame control derives it from
    // its pushed state.
    UINT edge = k == "DrawEdge" ? op.rop : ((op.flags & DFCS_PUSHED) ? EDGE_SUNKEN : EDGE_RAISED);
    // The outer edge decides for mixed types: EDGE_ETCHED has a sunken outer edge and counts as
    // sunken, EDGE_BUMP has a raised one and counts as raised.
    bool sunken = (edge & (BDR_SUNKENOUTER | BDR_SUNKENINNER)) && !(edge & BDR_RAISEDOUTER);
    // The face is filled first, because it covers the whole rectangle and would wipe out the edges
    // and the check mark.
    if (k == "DrawFrameControl" || (op.flags & BF_MIDDLE)) SolidRect(cr, op.rc, GetSysColor(COLOR_BTNFACE));
    COLORREF hi = GetSysColor(COLOR_BTNHIGHLIGHT), sh = GetSysColor(COLOR_BTNSHADOW);
    if (sunken)
      Edge(cr, op.rc, sh, hi);
    else
      Edge(cr, op.rc, hi, GetSysColor(COLOR_3DDKSHADOW));
    if (k == "DrawFrameControl" && (op.flags & DFCS_CHECKED)) {
      cairo_set_source_rgb(cr, 0, 0, 0);
      cairo_set_line_width(cr, 2);
      cairo_move_to(cr, op.rc.left + 3, (op.rc.top + op.rc.bottom) / 2.0);
      cairo_line_to(cr, (op.rc.left + op.rc.right) / 2.0, op.rc.bottom - 3);
      cairo_line_to(cr, op.rc.right - 3, op.rc.top + 3);
      cairo_stroke(cr);
    }
  } else if (k == "SetPixel") {
    if (!op.pts.empty())
      SolidRect(cr, RECT{op.pts[0].x, op.pts[0].y, op.pts[0].x + 1, op.pts[0].y + 1}, op.color);
  } else if (k == "TextOut" || k == "ExtTextOut") {
    // The background fill does not depend on there being text, so an ExtTextOut with an empty
    // string still works as a rectangle fill.
    if (k == "ExtTextOut" && (op.flags & ETO_OPAQUE)) SolidRect(cr, op.rc, op.bkColor);
    if (k == "ExtTextOut" && (op.flags & ETO_CLIPPED)) {
      // This clip lasts until the restore at the end of the function, so it covers the text drawn
      // below.
      cairo_rectangle(cr, op.rc.left, op.rc.top, op.rc.right - op.rc.left, op.rc.bottom - op.rc.top);
      cairo_clip(cr);
    }
    if (!op.pts.empty() && !op.text.empty()) {
      int h = FontHeight(op.font);
      double x = op.pts[0].x, y = op.pts[0].y;
      int w = TextWidth(op.font, op.text);
      // TA_CENTER contains the bit of TA_RIGHT, so the full mask has to be compared, and before
      // the right-aligned case. TA_BASELINE contains TA_BOTTOM in the same way.
      if ((op.textAlign & TA_CENTER) == TA_CENTER)
        x -= w / 2.0;
      else if (op.textAlign & TA_RIGHT)
        x -= w;
      // By default y is the top of the text. For h = 12 the base line is at y + 10 for top
      // alignment, at y for base line alignment and at y - 2 for bottom alignment.
      double baseline = y + std::lround(0.8 * h);
      if ((op.textAlign & TA_BASELINE) == TA_BASELINE)
        baseline = y;
      else if (op.textAlign & TA_BOTTOM)
        baseline = y - (h - std::lround(0.8 * h));
      // The call is copied because op is const. For ExtTextOut the background comes from the
      // ETO_OPAQUE fill above, so DrawTextAt must not paint one of its own.
      TvxGdiOp t = op;
      if (k == "ExtTextOut") t.bkMode = TRANSPARENT;
      DrawTextAt(cr, t, op.text, x, baseline);
    }
  } else if (k == "DrawText") {
    int h = FontHeight(op.font);
    auto lines = LayoutText(op.font, op.text, op.rc, op.flags);
    int total = h * static_cast<int>(lines.size());
    double y = op.rc.top;
    // Vertical placement applies to single-line text; other text starts at the top. One line of
    // height 12 in a rectangle 20 high starts 4 pixels down.
    if ((op.flags & DT_SINGLELINE) && (op.flags & DT_VCENTER))
      y = op.rc.top + ((op.rc.bottom - op.rc.top) - total) / 2.0;
    else if ((op.flags & DT_SINGLELINE) && (op.flags & DT_BOTTOM))
      y = op.rc.bottom - total;
    if (!(op.flags & DT_NOCLIP)) {
      cairo_rectangle(cr, op.rc.left, op.rc.top, op.rc.right - op.rc.left, op.rc.bottom - op.rc.top);
      cairo_clip(cr);
    }
    for (auto& l : lines) {
      double x = op.rc.left;
      if (op.flags & DT_CENTER)
        x = op.rc.left + ((op.rc.right - op.rc.left) - l.width) / 2.0;
      else if (op.flags & DT_RIGHT)
        x = op.rc.right - l.width;
      DrawTextAt(cr, op, l.text, x, y + std::lround(0.8 * h));
      y += h;
    }
  } else if (k == "BitBlt" || k == "StretchBlt" || k == "TransparentBlt" || k == "StretchDIBits" ||
             k == "DrawIcon") {
    // These raster operations do not depend on a source picture, so they are filled directly and
    // work without an image.
    if (op.rop == BLACKNESS)
      SolidRect(cr, op.rc, RGB(0, 0, 0));
    else if (op.rop == WHITENESS)
      SolidRect(cr, op.rc, RGB(255, 255, 255));
    else if (op.rop == PATCOPY)
      SolidRect(cr, op.rc, op.brushColor);
    else
      DrawImage(cr, op);
  }
  cairo_restore(cr);
}

namespace {
// The drawing above writes colour only. A pixel the call changed becomes opaque and one it left
// keeps its alpha, so that a bitmap's transparent pixels stay transparent around what is drawn;
// a bitmap-to-bitmap copy takes the source's alpha with its colour and an alpha-blended picture
// adds its coverage (an icon redrawn at another size keeps its transparency).
void KeepAlpha(Bitmap& bmp, const std::vector<uint32_t>& before, const TvxGdiOp& op) {
  // The pixels are read below as 32-bit values by computed index, so the buffer must really hold
  // width times height of them; otherwise the image is ignored and just the colour comparison
  // decides.
  const bool image = op.image && op.imageW > 0 && op.imageH > 0 &&
                     static_cast<std::size_t>(op.imageW) * op.imageH * 4 <= op.image->size();
  const bool copy = image && op.rop == SRCCOPY && (op.kind == "BitBlt" || op.kind == "StretchBlt");
  const bool blend = image && op.rop == 1 && op.kind == "DrawIcon";
  // Source alpha applies to the pixels the call could reach, which are those of the target
  // rectangle inside the clip.
  RECT area = op.rc;
  if (op.clipped) IntersectRect(&area, &area, &op.clip);
  RECT src = op.src;
  if (IsRectEmpty(&src)) src = RECT{0, 0, op.imageW, op.imageH};
  // Source pixels per target pixel, the inverse of the scale in DrawImage. For 16 pixels drawn 32
  // wide it is 0.5, and the target pixel at offset 5 takes source column (5 + 0.5) * 0.5 = 2.75,
  // so column 2.
  const double sx = static_cast<double>(std::max<long>(1, src.right - src.left)) /
                    std::max<long>(1, op.rc.right - op.rc.left);
  const double sy = static_cast<double>(std::max<long>(1, src.bottom - src.top)) /
                    std::max<long>(1, op.rc.bottom - op.rc.top);
  const auto* pixels = image ? reinterpret_cast<const uint32_t*>(op.image->data()) : nullptr;
  for (int y = 0; y < bmp.h; ++y) {
    // A row the call left as it was keeps every pixel, alpha included (most rows of most calls).
    const std::size_t row = static_cast<std::size_t>(y) * bmp.w;
    // A copy or blend may change alpha while the colours stay equal, so rows inside its area
    // cannot be skipped on the comparison alone.
    if ((!(copy || blend) || y < area.top || y >= area.bottom) &&
        std::memcmp(&bmp.px[row], &before[row], static_cast<std::size_t>(bmp.w) * sizeof(uint32_t)) == 0)
      continue;
    for (int x = 0; x < bmp.w; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * bmp.w + x;
      uint32_t& p = bmp.px[i];
      const uint32_t old = before[i];
      // The comparison leaves out the top byte, as cairo does not define it in an RGB24 surface;
      // the old alpha therefore has to come from the saved copy.
      uint32_t alpha = (p ^ old) & 0xFFFFFF ? 0xFF : old >> 24;
      if ((copy || blend) && x >= area.left && x < area.right && y >= area.top && y < area.bottom) {
        // The source pixel the nearest-neighbour scaling took.
        const long cx = src.left + static_cast<long>((x - op.rc.left + 0.5) * sx);
        const long cy = src.top + static_cast<long>((y - op.rc.top + 0.5) * sy);
        if (cx >= 0 && cy >= 0 && cx < op.imageW && cy < op.imageH) {
          const uint32_t a = pixels[static_cast<std::size_t>(cy) * op.imageW + cx] >> 24;
          // A copy replaces the alpha; a blend adds coverage to what was there. With a = 128 over
          // an old alpha of 128 the result is 128 + 128 * 127 / 255 = 191.
          alpha = copy ? a : a + (old >> 24) * (255 - a) / 255;
        }
      }
      p = (p & 0xFFFFFF) | (alpha << 24);
    }
  }
}
}  // namespace

// Draws straight into the bitmap's own pixels through a borrowing surface, then repairs the alpha
// bytes from a copy taken before the call. px is packed, so the drawing is skipped unless cairo's
// stride is exactly four bytes a pixel.
void RasterOp(Bitmap& bmp, const TvxGdiOp& op) {
  if (bmp.w <= 0 || bmp.h <= 0) return;
  int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, bmp.w);
  if (stride != bmp.w * 4) return;
  cairo_surface_t* s = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(bmp.px.data()),
                                                           CAIRO_FORMAT_RGB24, bmp.w, bmp.h, stride);
  const std::vector<uint32_t> before = bmp.px;
  cairo_t* cr = cairo_create(s);
  RenderOp(cr, op);
  cairo_destroy(cr);
  // cairo may hold drawing back, so the surface is flushed and released before KeepAlpha reads the
  // pixels.
  cairo_surface_flush(s);
  cairo_surface_destroy(s);
  KeepAlpha(bmp, before, op);
}

// ---- .bmp and .ico decoding ----------------------------------------------------------------------
namespace {
// Reads little-endian, so the bytes 28 00 00 00 give 40. A read past the end gives 0 instead of
// failing, and so does U16.
uint32_t U32(const std::vector<BYTE>& b, std::size_t o) {
  return o + 4 <= b.size()
             ? (b[o] | (b[o + 1] << 8) | (b[o + 2] << 16) | (static_cast<uint32_t>(b[o + 3]) << 24))
             : 0;
}
uint16_t U16(const std::vector<BYTE>& b, std::size_t o) {
  return o + 2 <= b.size() ? static_cast<uint16_t>(b[o] | (b[o + 1] << 8)) : 0;
}

// A DIB (info header, palette, pixels) starting at `at`; `rows` limits the height (icons hold the
// colour image and the mask in one DIB of double height).
std::shared_ptr<Bitmap> DecodeDib(const std::vector<BYTE>& b, std::size_t at, std::size_t pixelsAt,
                                  bool hasPixelsAt, bool iconDib, std::shared_ptr<Bitmap>* maskOut,
                                  std::string* err) {
  // Every refusal goes through here: it leaves the reason where the caller asked for one and
  // returns null.
  auto fail = [&](const char* m) -> std::shared_ptr<Bitmap> {
    if (err) *err = m;
    return nullptr;
  };
  uint32_t hs = U32(b, at);
  // Forty bytes is the size of BITMAPINFOHEADER; longer headers begin with the same fields and are
  // accepted, the shorter old form is not.
  if (hs < 40 || at + hs > b.size()) return fail("bad header");
  int32_t w = static_cast<int32_t>(U32(b, at + 4));
  int32_t h = static_cast<int32_t>(U32(b, at + 8));
  int bpp = U16(b, at + 14);
  uint32_t comp = U32(b, at + 16);
  uint32_t used = U32(b, at + 32);
  if (w <= 0 || h == 0 || w > 16384 || std::abs(h) > 32768) return fail("bad size");
  if (comp != BI_RGB && !(comp == BI_BITFIELDS && (bpp == 32 || bpp == 16))) return fail("compressed");
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return fail("depth");
  // A negative height means the rows are stored from the top down. An icon's header counts the
  // mask as well, so 32 by 64 there is a picture 32 high.
  bool topDown = h < 0;
  int height = std::abs(h);
  if (iconDib) height /= 2;
  // With a 40-byte header the three colour masks stand between header and palette; longer headers
  // contain them.
  std::size_t palAt = at + hs + (comp == BI_BITFIELDS && hs == 40 ? 12 : 0);
  // A colour count of zero means a full palette, 256 entries for 8 bits. Above 8 bits no palette
  // is expected.
  int palCount = bpp <= 8 ? (used ? static_cast<int>(used) : (1 << bpp)) : 0;
  std::size_t px = hasPixelsAt ? pixelsAt : palAt + static_cast<std::size_t>(palCount) * 4;
  // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, which makes 16 bytes.
  std::size_t stride = ((static_cast<std::size_t>(w) * bpp + 31) / 32) * 4;
  // This one test covers every colour row, and the loop below reads rows of up to 24 bits without
  // checking again.
  if (px + stride * height > b.size()) return fail("truncated");
  auto bm = std::make_shared<Bitmap>();
  bm->w = w;
  bm->h = height;
  bm->bpp = bpp;
  bm->xPelsPerMeter = static_cast<LONG>(U32(b, at + 24));
  bm->yPelsPerMeter = static_cast<LONG>(U32(b, at + 28));
  bm->px.assign(static_cast<std::size_t>(w) * height, 0xFF000000);
  bool anyAlpha = false;
  for (int r = 0; r < height; ++r) {
    std::size_t row = px + stride * static_cast<std::size_t>(topDown ? r : height - 1 - r);
    for (int c = 0; c < w; ++c) {
      uint32_t v = 0;
      if (bpp <= 8) {
        int bitpos = c * bpp;
        // The leftmost pixel is in the highest bits. For 4 bits and c = 3, bitpos is 12, so byte 1
        // is shifted by 0 and its low half is the index.
        int idx = (b[row + bitpos / 8] >> (8 - bpp - bitpos % 8)) & ((1 << bpp) - 1);
        std::size_t pe = palAt + static_cast<std::size_t>(idx) * 4;
        // Palette entries are stored blue, green, red and a spare byte. An entry beyond the end of
        // the file gives black.
        v = 0xFF000000 | (pe + 3 <= b.size() ? (b[pe + 2] << 16) | (b[pe + 1] << 8) | b[pe] : 0);
      } else if (bpp == 24) {
        std::size_t p = row + static_cast<std::size_t>(c) * 3;
        v = 0xFF000000 | (b[p + 2] << 16) | (b[p + 1] << 8) | b[p];
      } else {
        v = U32(b, row + static_cast<std::size_t>(c) * 4);
        // The top byte of a 32-bit pixel is either alpha or unused; a single non-zero one in the
        // picture makes it count as alpha.
        if (v >> 24) anyAlpha = true;
      }
      bm->px[static_cast<std::size_t>(r) * w + c] = v;
    }
  }
  // With no alpha anywhere the byte was unused, and the picture would be wholly transparent if it
  // were kept. Icons settle this from their mask below.
  if (bpp == 32 && !anyAlpha && !iconDib)
    for (uint32_t& p : bm->px) p |= 0xFF000000;
  if (iconDib) {
    // The AND mask follows the colour image: 1 bits are transparent.
    std::size_t mstride = ((static_cast<std::size_t>(w) + 31) / 32) * 4;
    std::size_t mAt = px + stride * height;
    auto mask = std::make_shared<Bitmap>();
    mask->w = w;
    mask->h = height;
    mask->bpp = 1;
    mask->px.assign(static_cast<std::size_t>(w) * height, 0xFF000000);
    for (int r = 0; r < height; ++r) {
      std::size_t row = mAt + mstride * static_cast<std::size_t>(height - 1 - r);
      for (int c = 0; c < w; ++c) {
        // The size test above did not include the mask, so each byte is checked here; mask bits
        // missing from the file count as opaque.
        bool transparent = row + c / 8 < b.size() && ((b[row + c / 8] >> (7 - c % 8)) & 1);
        std::size_t i = static_cast<std::size_t>(r) * w + c;
        if (transparent) mask->px[i] = 0xFFFFFFFF;
        // The mask supplies the alpha unless the picture has its own. Transparent pixels lose
        // their colour too.
        if (bpp != 32 || !anyAlpha) bm->px[i] = transparent ? 0 : (bm->px[i] | 0xFF000000);
      }
    }
    if (maskOut) *maskOut = mask;
  }
  return bm;
}

// A file that cannot be opened gives an empty vector, which the decoders below turn down by its
// size.
std::vector<BYTE> ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return {};
  return std::vector<BYTE>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// A read position over bytes it does not own; the vector has to outlive the decoding.
struct PngReader {
  const std::vector<BYTE>* b;
  std::size_t at;
};
cairo_status_t ReadPng(void* closure, unsigned char* data, unsigned int length) {
  auto* r = static_cast<PngReader*>(closure);
  // cairo expects the full length or an error, so a short rest of data is not handed over in part.
  if (r->at + length > r->b->size()) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, r->b->data() + r->at, length);
  r->at += length;
  return CAIRO_STATUS_SUCCESS;
}
}  // namespace

// The smallest accepted file has the 14-byte file header and a 40-byte info header. The pixel
// offset is at byte 10; if it is zero, DecodeDib takes the pixels to follow the palette.
std::shared_ptr<Bitmap> DecodeBmp(const std::vector<BYTE>& bytes, std::string* error) {
  if (bytes.size() < 14 + 40 || bytes[0] != 'B' || bytes[1] != 'M') {
    if (error) *error = "not a bitmap file";
    return nullptr;
  }
  uint32_t off = U32(bytes, 10);
  return DecodeDib(bytes, 14, off, off != 0, false, nullptr, error);
}

std::shared_ptr<Bitmap> LoadBmpFile(const std::string& path) {
  return DecodeBmp(ReadAll(path));
}

// Picks the entry nearest to the wanted size from an icon or cursor file, and also takes a plain
// bitmap under such a name. `out` is written just before success is returned, so a failure leaves
// it alone; for a bitmap or PNG its mask and hotspot are not touched.
bool LoadIconFile(const std::string& path, int cx, int cy, Icon& out) {
  std::vector<BYTE> b = ReadAll(path);
  if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M') {
    auto bm = DecodeBmp(b);
    if (!bm) return false;
    out.image = bm;
    return true;
  }
  // The second word is 1 for icons and 2 for cursors.
  if (b.size() < 6 || U16(b, 0) != 0 || (U16(b, 2) != 1 && U16(b, 2) != 2)) return false;
  int n = U16(b, 4);
  int best = -1, bestScore = 1 << 30;
  for (int i = 0; i < n; ++i) {
    std::size_t e = 6 + static_cast<std::size_t>(i) * 16;
    if (e + 16 > b.size()) return false;
    // Sizes are stored in one byte each, where 0 stands for 256. A wanted size of 0 means 32.
    int w = b[e] ? b[e] : 256, h = b[e + 1] ? b[e + 1] : 256;
    int want = cx ? cx : 32, wantH = cy ? cy : 32;
    int score = std::abs(w - want) + std::abs(h - wantH);
    // The strict comparison lets the first of equals win: for a wanted 32 by 32, entries of 16 and
    // of 48 both score 32, and the one listed earlier is taken.
    if (score < bestScore) {
      bestScore = score;
      best = i;
    }
  }
  if (best < 0) return false;
  std::size_t e = 6 + static_cast<std::size_t>(best) * 16;
  uint32_t size = U32(b, e + 8), off = U32(b, e + 12);
  if (off + size > b.size() || size < 8) return false;
  // An entry holds either a complete PNG file, known by its first bytes, or a DIB without a file
  // header.
  if (b[off] == 0x89 && b[off + 1] == 'P') {
    std::vector<BYTE> png(b.begin() + off, b.begin() + off + size);
    PngReader r{&png, 0};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(ReadPng, &r);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(s);
      return false;
    }
    auto bm = std::make_shared<Bitmap>();
    bm->w = cairo_image_surface_get_width(s);
    bm->h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    bm->px.resize(static_cast<std::size_t>(bm->w) * bm->h);
    const unsigned char* d = cairo_image_surface_get_data(s);
    // Rows are copied singly because px is packed and cairo's rows may be padded.
    for (int y = 0; y < bm->h; ++y)
      std::memcpy(&bm->px[static_cast<std::size_t>(y) * bm->w], d + y * stride,
                  static_cast<std::size_t>(bm->w) * 4);
    cairo_surface_destroy(s);
    out.image = bm;
    return true;
  }
  std::shared_ptr<Bitmap> mask;
  // There is no file header to give a pixel offset, so it is worked out from the palette; the icon
  // flag halves the height and fetches the mask.
  auto bm = DecodeDib(b, off, 0, false, true, &mask, nullptr);
  if (!bm) return false;
  out.image = bm;
  out.mask = mask;
  out.hotspot = {static_cast<LONG>(U16(b, e + 4)), static_cast<LONG>(U16(b, e + 6))};
  return true;
}

}  // namespace tvx::gdi

using namespace tvx::gdi;

// Replays the calls in order on a white picture, so later ones cover earlier ones. Returns false
// for an empty size or when the PNG cannot be written.
bool tvx_render_ops_png(const std::vector<TvxGdiOp>& ops, int width, int height, const std::string& path) {
  if (width <= 0 || height <= 0) return false;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  for (const auto& op : ops) RenderOp(cr, op);
  cairo_destroy(cr);
  bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  return ok;
}

namespace {

// Draws a standard frame for a window that recorded no frame of its own. wr is already relative to
// the picture, and the caller has made sure that the window exists. Without insets there is no
// frame to draw.
void RenderFrame(cairo_t* cr, HWND hwnd, const RECT& wr) {
  tvx::ui::WndRec* r = tvx::ui::Get(hwnd);
  RECT in = tvx::ui::InsetsOf(r);
  if (in.left == 0 && in.top == 0 && in.right == 0 && in.bottom == 0) return;
  auto fill = [&](RECT x, COLORREF c) {
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
    cairo_rectangle(cr, x.left, x.top, x.right - x.left, x.bottom - x.top);
    cairo_fill(cr);
  };
  // This covers the client area as well, so it has to come before the client picture and the
  // children.
  fill(wr, GetSysColor(COLOR_ACTIVEBORDER));
  // WS_CAPTION is made of two style bits, one of them WS_BORDER, so both must be present; a window
  // with just a border has no title bar.
  if ((r->style & WS_CAPTION) == WS_CAPTION) {
    int b = in.left;
    int capH =
        (r->exStyle & WS_EX_TOOLWINDOW) ? GetSystemMetrics(SM_CYSMCAPTION) : GetSystemMetrics(SM_CYCAPTION);
    RECT cap{wr.left + b, wr.top + b, wr.right - b, wr.top + b + capH};
    fill(cap, GetSysColor(COLOR_ACTIVECAPTION));
    // The title goes through RenderOp as a made-up TextOut call, so it gets the same fonts and
    // measures as recorded text. Its 12-pixel height is centred in the bar: with capH = 19 it
    // starts 3 pixels down.
    TvxGdiOp t;
    t.kind = "TextOut";
    t.font.lfHeight = -12;
    t.font.lfWeight = FW_NORMAL;
    t.textColor = GetSysColor(COLOR_CAPTIONTEXT);
    t.bkMode = TRANSPARENT;
    t.pts = {POINT{cap.left + 6, cap.top + (capH - 12) / 2}};
    t.text = r->text;
    RenderOp(cr, t);
  }
}

// Paints the visible windows of the tree, so that the pictures are current: the children before
// their parent, so that what a parent draws into a child through the child's DC (a preview in its
// frame) stays on top, as on a screen where the parent draws after the child has painted.
void PaintTree(HWND hwnd) {
  tvx::ui::WndRec* r = tvx::ui::Get(hwnd);
  if (!r || !(r->style & WS_VISIBLE)) return;
  // Paint handlers run window code that can create or destroy windows, so the child list is copied
  // and the record is looked up again after the children have painted.
  std::vector<HWND> kids = r->children;
  for (HWND kid : kids) PaintTree(kid);
  if ((r = tvx::ui::Get(hwnd)) == nullptr) return;
  // Marking the window invalid makes UpdateWindow paint it even if its picture looked up to date.
  r->invalid = true;
  UpdateWindow(hwnd);
}

// Draws a window's frame, then its client picture, then its children, each clipped to its own
// window and its ancestors. root is the screen position of the picture's corner: with root (100,
// 50) a window at (110, 70) lands at (10, 20).
void RenderTree(cairo_t* cr, HWND hwnd, POINT root) {
  tvx::ui::WndRec* r = tvx::ui::Get(hwnd);
  if (!r || !(r->style & WS_VISIBLE)) return;
  RECT wr;
  GetWindowRect(hwnd, &wr);
  OffsetRect(&wr, -root.x, -root.y);
  cairo_save(cr);
  cairo_rectangle(cr, wr.left, wr.top, wr.right - wr.left, wr.bottom - wr.top);
  cairo_clip(cr);
  // A window that paints its own frame (WM_NCPAINT through GetWindowDC) is shown as it drew it.
  ClearNcPicture(hwnd);
  // A wParam of 1 asks for the whole frame. The handler may destroy the window, so the record is
  // fetched again before it is used.
  SendMessageW(hwnd, WM_NCPAINT, 1, 0);
  if ((r = tvx::ui::Get(hwnd)) == nullptr) {
    cairo_restore(cr);
    return;
  }
  auto nc = tvx_window_ncpaint_ops(hwnd);
  if (nc.empty()) {
    RenderFrame(cr, hwnd, wr);
  } else {
    cairo_save(cr);
    // The frame calls are replayed with the window's corner as origin, whereas RenderFrame works
    // in picture coordinates.
    cairo_translate(cr, wr.left, wr.top);
    for (const auto& op : nc) RenderOp(cr, op);
    cairo_restore(cr);
  }
  // A window that PaintTree left without a picture (made or shown since) paints now.
  if (r->invalid && tvx_window_paint_ops(hwnd).empty()) UpdateWindow(hwnd);
  if ((r = tvx::ui::Get(hwnd)) == nullptr) {
    cairo_restore(cr);
    return;
  }
  POINT co = tvx::ui::ClientOrigin(hwnd);
  RECT client;
  GetClientRect(hwnd, &client);
  // This inner save confines the client's origin and clip to the client picture; the children are
  // placed in picture coordinates and need it undone.
  cairo_save(cr);
  cairo_translate(cr, co.x - root.x, co.y - root.y);
  cairo_rectangle(cr, 0, 0, client.right, client.bottom);
  cairo_clip(cr);
  for (const auto& op : tvx_window_paint_ops(hwnd)) RenderOp(cr, op);
  cairo_restore(cr);
  std::vector<HWND> kids = r->children;
  // Walks the list backwards, so the first child is drawn last and ends up on top of its siblings.
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) RenderTree(cr, *it, root);
  cairo_restore(cr);
}

}  // namespace

// Returns false for an unknown window, an empty one or a failed write. All painting is done by
// PaintTree before RenderTree puts the recorded pictures together.
bool tvx_render_window_png(HWND hwnd, const std::string& path) {
  if (!tvx::ui::Get(hwnd)) return false;
  RECT wr;
  GetWindowRect(hwnd, &wr);
  int w = wr.right - wr.left, h = wr.bottom - wr.top;
  if (w <= 0 || h <= 0) return false;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  // A hidden window is rendered as if shown, so that a dialog can be pictured before it appears.
  tvx::ui::WndRec* r = tvx::ui::Get(hwnd);
  DWORD oldStyle = r->style;
  r->style |= WS_VISIBLE;
  PaintTree(hwnd);
  RenderTree(cr, hwnd, POINT{wr.left, wr.top});
  // Handlers may have changed other style bits while painting, so just the visible bit is put
  // back, and that only if the window still exists.
  if ((r = tvx::ui::Get(hwnd)) != nullptr) r->style = (r->style & ~WS_VISIBLE) | (oldStyle & WS_VISIBLE);
  cairo_destroy(cr);
  bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(s);
  return ok;
}
