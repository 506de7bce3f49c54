#include "ed/plotengine.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "db/hatch_pattern.h"
#include "db/plotdevices.h"
#include "db/plotvalidator.h"
#include "db/shape_file.h"
#include "ge/stroke_font.h"
#include "ge/text_metrics.h"
#include "mfc/gdi.h"
#include "mfc/gui_libs.h"
#include "mfc/print.h"
#include "win/codepage.h"
#include "win/crt.h"
#include "win/printers.h"
#include "win/savefile.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kThinMm = 0.25;  // the pen of a line without width
constexpr std::size_t kMaxHatchPieces = 200000;  // a pattern far too fine for its area

struct Pt {
  double x, y;  // paper millimetres, y up
};

// Where the primitives go: paper millimetres in, the device's own units out.
class Sink {
 public:
  virtual ~Sink() = default;
  virtual void Stroke(const std::vector<Pt>& pts, bool closed, double widthMm, std::uint32_t rgb) = 0;
  virtual void Fill(const std::vector<Pt>& pts, std::uint32_t rgb) = 0;
  // Loops filled together, an inner loop leaving a hole (even-odd).
  virtual void FillLoops(const std::vector<std::vector<Pt>>& loops, std::uint32_t rgb) {
    for (const auto& loop : loops) Fill(loop, rgb);
  }
  // A text from its baseline's left end, in the plot font squeezed by the width factor; the signs
  // the plot fonts lack are drawn from the engine's own outlines.
  void Text(Pt at, double heightMm, double angle, double widthFactor, const std::string& utf8,
            std::uint32_t rgb);
  // How far a text advances on the paper, in millimetres.
  double Advance(double heightMm, double widthFactor, const std::string& utf8);

 protected:
  // The same for a text in the plot font alone.
  virtual void FaceText(Pt at, double heightMm, double angle, double widthFactor, const std::string& utf8,
                        std::uint32_t rgb) = 0;
  virtual double FaceAdvance(double heightMm, double widthFactor, const std::string& utf8) = 0;

 private:
  void Sign(char32_t sign, Pt at, double heightMm, double angle, double widthFactor, std::uint32_t rgb);
};

// The plot font; a text with signs it lacks (tolerance symbols) in a font that has them.
void SelectPlotFont(cairo_t* cr, double heightUnits, const std::string& utf8) {
  const char* faces[] = {"IPAGothic", "DejaVu Sans"};
  for (const char* face : faces) {
    cairo_select_font_face(cr, face, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, heightUnits * 1.35);  // the cap height of the font is about 0.74 em
    cairo_glyph_t* glyphs = nullptr;
    int n = 0;
    bool complete = cairo_scaled_font_text_to_glyphs(cairo_get_scaled_font(cr), 0, 0, utf8.c_str(), -1, &glyphs, &n,
                                                     nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS;
    for (int i = 0; complete && i < n; ++i) complete = glyphs[i].index != 0;
    cairo_glyph_free(glyphs);
    if (complete) return;
  }
  cairo_select_font_face(cr, faces[0], CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, heightUnits * 1.35);
}

double Squeeze(double widthFactor) { return widthFactor > 0 && std::isfinite(widthFactor) ? widthFactor : 1; }

// The advance of a text in the plot font, in the units the height is given in.
double FontAdvance(cairo_t* cr, double height, double widthFactor, const std::string& utf8) {
  cairo_save(cr);
  SelectPlotFont(cr, height, utf8);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, utf8.c_str(), &ext);
  cairo_restore(cr);
  return ext.x_advance * Squeeze(widthFactor);
}

// ---- the tolerance signs the plot fonts lack ----

// Both plot fonts lack these signs of the tolerance frames and would draw missing-glyph boxes; the
// engine draws them as strokes, full-width like the signs the fonts have: one advance of 1.35 text
// heights, a circle's outline about 1.13 heights across around 0.52 heights above the baseline.
constexpr double kSignAdvance = tvxge::kFrameSignAdvance;
constexpr double kSignX = kSignAdvance / 2, kSignY = 0.515;  // the middle of the sign
constexpr double kSignPen = 0.09;                            // the stroke, as the fonts' strokes

bool DrawnSign(char32_t c) {
  switch (c) {
    case U'\u2313':  // profile of a surface
    case U'\u232D':  // cylindricity
    case U'\u232F':  // symmetry
    case U'\u2316':  // position
    case U'\u2330':  // total run-out
    case U'\u24C1':  // least material
    case U'\u24C2':  // maximum material
    case U'\u24C5':  // projected tolerance zone
    case U'\u24C8':  // regardless of feature size
      return true;
    default:
      return false;
  }
}

// The character at `i` of a UTF-8 text and its length in bytes.
char32_t Utf8At(const std::string& s, std::size_t i, std::size_t& length) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
  if (i + length > s.size()) length = 1;
  if (length == 1) return c;
  char32_t u = c & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) u = (u << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  return u;
}

// The text cut where a drawn sign stands: runs of the font's characters and single signs, in order.
std::vector<std::pair<std::string, char32_t>> SignRuns(const std::string& utf8) {
  std::vector<std::pair<std::string, char32_t>> runs;
  std::string run;
  for (std::size_t i = 0, n = 0; i < utf8.size(); i += n) {
    char32_t c = Utf8At(utf8, i, n);
    if (!DrawnSign(c)) {
      run.append(utf8, i, n);
      continue;
    }
    if (!run.empty()) runs.emplace_back(std::move(run), 0);
    run.clear();
    runs.emplace_back(std::string(), c);
  }
  if (!run.empty()) runs.emplace_back(std::move(run), 0);
  return runs;
}

void Sink::Text(Pt at, double heightMm, double angle, double widthFactor, const std::string& utf8,
                std::uint32_t rgb) {
  if (utf8.empty() || !(heightMm > 0)) return;
  auto runs = SignRuns(utf8);
  if (runs.size() == 1 && runs[0].second == 0) return FaceText(at, heightMm, angle, widthFactor, utf8, rgb);
  double c = std::cos(angle), s = std::sin(angle);
  for (const auto& [text, sign] : runs) {
    if (sign != 0)
      Sign(sign, at, heightMm, angle, widthFactor, rgb);
    else
      FaceText(at, heightMm, angle, widthFactor, text, rgb);
    double advance =
        sign != 0 ? kSignAdvance * heightMm * Squeeze(widthFactor) : FaceAdvance(heightMm, widthFactor, text);
    at = {at.x + advance * c, at.y + advance * s};
  }
}

double Sink::Advance(double heightMm, double widthFactor, const std::string& utf8) {
  if (utf8.empty() || !(heightMm > 0)) return 0;
  double advance = 0;
  for (const auto& [text, sign] : SignRuns(utf8))
    advance +=
        sign != 0 ? kSignAdvance * heightMm * Squeeze(widthFactor) : FaceAdvance(heightMm, widthFactor, text);
  return advance;
}

// One sign from its advance's left end on the baseline, in text heights: x along the baseline
// (squeezed by the width factor), y up from it.
void Sink::Sign(char32_t sign, Pt at, double heightMm, double angle, double widthFactor, std::uint32_t rgb) {
  const double h = heightMm, wf = Squeeze(widthFactor), c = std::cos(angle), s = std::sin(angle);
  auto paper = [&](double x, double y) {
    return Pt{at.x + x * h * wf * c - y * h * s, at.y + x * h * wf * s + y * h * c};
  };
  const double pen = kSignPen * h;
  auto line = [&](double x0, double y0, double x1, double y1) {
    Stroke({paper(x0, y0), paper(x1, y1)}, false, pen, rgb);
  };
  // An arc about (x, y) from angle a0 to a1 (radians); a whole turn is a circle.
  auto arc = [&](double x, double y, double r, double a0, double a1) {
    std::vector<Pt> pts;
    const int n = std::max(8, static_cast<int>(std::ceil(std::fabs(a1 - a0) / (2 * kPi) * 48)));
    for (int i = 0; i <= n; ++i) {
      double a = a0 + (a1 - a0) * i / n;
      pts.push_back(paper(x + r * std::cos(a), y + r * std::sin(a)));
    }
    Stroke(pts, false, pen, rgb);
  };
  // An arrow from (x0, y0) to its filled head at (x1, y1).
  auto arrow = [&](double x0, double y0, double x1, double y1) {
    double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy), head = 0.32, half = 0.12;
    dx /= len, dy /= len;
    double bx = x1 - dx * head, by = y1 - dy * head;
    line(x0, y0, bx + dx * 0.05, by + dy * 0.05);
    Fill({paper(x1, y1), paper(bx - dy * half, by + dx * half), paper(bx + dy * half, by - dx * half)}, rgb);
  };
  const double x = kSignX, y = kSignY, r = 0.52;
  switch (sign) {
    case U'\u2313': {  // a half circle on its diameter
      double base = y - 0.27, radius = 0.55;
      arc(x, base, radius, 0, kPi);
      line(x - radius, base, x + radius, base);
      break;
    }
    case U'\u232D': {  // a circle between two parallel tangents at 60 degrees
      double rc = 0.34, tx = std::cos(kPi / 3), ty = std::sin(kPi / 3), half = 0.5;
      arc(x, y, rc, 0, 2 * kPi);
      for (double side : {-1.0, 1.0}) {
        double px = x + side * rc * ty, py = y - side * rc * tx;
        line(px - half * tx, py - half * ty, px + half * tx, py + half * ty);
      }
      break;
    }
    case U'\u232F':  // three lines, the middle one longest
      line(x - 0.58, y, x + 0.58, y);
      line(x - 0.32, y + 0.3, x + 0.32, y + 0.3);
      line(x - 0.32, y - 0.3, x + 0.32, y - 0.3);
      break;
    case U'\u2316':  // a circle with its cross
      arc(x, y, 0.3, 0, 2 * kPi);
      line(x - 0.56, y, x + 0.56, y);
      line(x, y - 0.56, x, y + 0.56);
      break;
    case U'\u2330': {  // two arrows at 45 degrees, their tails joined
      double base = y - 0.43, rise = 0.82;
      line(x - 0.58, base, x - 0.24, base);
      for (double tail : {x - 0.58, x - 0.24}) arrow(tail, base, tail + rise, base + rise);
      break;
    }
    default: {  // a letter in a circle
      static const std::map<char32_t, const char*> kLetters = {
          {U'\u24C1', "L"}, {U'\u24C2', "M"}, {U'\u24C5', "P"}, {U'\u24C8', "S"}};
      auto letter = kLetters.find(sign);
      if (letter == kLetters.end()) return;
      arc(x, y, r, 0, 2 * kPi);
      const double lh = 0.56;  // the letter's height, in text heights
      double advance = FaceAdvance(lh * h, widthFactor, letter->second) / (h * wf);
      FaceText(paper(x - advance / 2, y - lh / 2), lh * h, angle, widthFactor, letter->second, rgb);
      break;
    }
  }
}

class CairoSink : public Sink {
 public:
  CairoSink(cairo_t* cr, double paperH, double unitsPerMm, Pt clipLo, Pt clipHi) : cr_(cr), h_(paperH), k_(unitsPerMm) {
    cairo_rectangle(cr_, X(clipLo), Y(clipHi), (clipHi.x - clipLo.x) * k_, (clipHi.y - clipLo.y) * k_);
    cairo_clip(cr_);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  }
  void Stroke(const std::vector<Pt>& pts, bool closed, double widthMm, std::uint32_t rgb) override {
    if (pts.size() < 2) return;
    Path(pts);
    if (closed) cairo_close_path(cr_);
    Color(rgb);
    cairo_set_line_width(cr_, std::max(widthMm, 0.0) * k_);
    cairo_stroke(cr_);
  }
  void Fill(const std::vector<Pt>& pts, std::uint32_t rgb) override {
    if (pts.size() < 3) return;
    Path(pts);
    cairo_close_path(cr_);
    Color(rgb);
    cairo_fill(cr_);
  }
  void FillLoops(const std::vector<std::vector<Pt>>& loops, std::uint32_t rgb) override {
    cairo_new_path(cr_);
    for (const auto& loop : loops) {
      if (loop.size() < 3) continue;
      cairo_move_to(cr_, X(loop[0]), Y(loop[0]));
      for (std::size_t i = 1; i < loop.size(); ++i) cairo_line_to(cr_, X(loop[i]), Y(loop[i]));
      cairo_close_path(cr_);
    }
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
    Color(rgb);
    cairo_fill(cr_);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
  }
  void FaceText(Pt at, double heightMm, double angle, double widthFactor, const std::string& utf8,
                std::uint32_t rgb) override {
    if (utf8.empty() || !(heightMm > 0)) return;
    cairo_save(cr_);
    SelectPlotFont(cr_, heightMm * k_, utf8);
    cairo_translate(cr_, X(at), Y(at));
    cairo_rotate(cr_, -angle);
    cairo_scale(cr_, Squeeze(widthFactor), 1);
    cairo_move_to(cr_, 0, 0);
    Color(rgb);
    cairo_show_text(cr_, utf8.c_str());
    cairo_restore(cr_);
  }
  double FaceAdvance(double heightMm, double widthFactor, const std::string& utf8) override {
    if (utf8.empty() || !(heightMm > 0)) return 0;
    return FontAdvance(cr_, heightMm * k_, widthFactor, utf8) / k_;
  }

 private:
  double X(Pt p) const { return p.x * k_; }
  double Y(Pt p) const { return (h_ - p.y) * k_; }
  void Path(const std::vector<Pt>& pts) {
    cairo_new_path(cr_);
    cairo_move_to(cr_, X(pts[0]), Y(pts[0]));
    for (std::size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr_, X(pts[i]), Y(pts[i]));
  }
  void Color(std::uint32_t rgb) {
    cairo_set_source_rgb(cr_, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
  }
  cairo_t* cr_;
  double h_, k_;
};

// A printer page: dots of the printer's resolution from the printable area's corner.
class GdiSink : public Sink {
 public:
  GdiSink(HDC dc, double paperH, double dotsPerMm, double offX, double offY, Pt clipLo, Pt clipHi)
      : dc_(dc), h_(paperH), k_(dotsPerMm), ox_(offX), oy_(offY) {
    IntersectClipRect(dc_, X(clipLo), Y(clipHi), X(clipHi), Y(clipLo));
    SetBkMode(dc_, TRANSPARENT);
  }
  void Stroke(const std::vector<Pt>& pts, bool closed, double widthMm, std::uint32_t rgb) override {
    if (pts.size() < 2) return;
    std::vector<POINT> p = Points(pts);
    if (closed) p.push_back(p.front());
    HPEN pen = CreatePen(PS_SOLID, std::max(1, static_cast<int>(std::lround(widthMm * k_))), Ref(rgb));
    HGDIOBJ old = SelectObject(dc_, pen);
    Polyline(dc_, p.data(), static_cast<int>(p.size()));
    SelectObject(dc_, old);
    DeleteObject(pen);
  }
  void Fill(const std::vector<Pt>& pts, std::uint32_t rgb) override {
    if (pts.size() < 3) return;
    std::vector<POINT> p = Points(pts);
    HBRUSH brush = CreateSolidBrush(Ref(rgb));
    HPEN pen = CreatePen(PS_SOLID, 1, Ref(rgb));
    HGDIOBJ oldBrush = SelectObject(dc_, brush), oldPen = SelectObject(dc_, pen);
    Polygon(dc_, p.data(), static_cast<int>(p.size()));
    SelectObject(dc_, oldBrush);
    SelectObject(dc_, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
  }
  // The device fonts cannot be squeezed: the text goes to the page as the plot font's outlines,
  // the same glyphs the other devices show.
  void FaceText(Pt at, double heightMm, double angle, double widthFactor, const std::string& utf8,
                std::uint32_t rgb) override {
    if (utf8.empty() || !(heightMm > 0)) return;
    cairo_t* cr = Scratch();
    cairo_new_path(cr);
    cairo_save(cr);
    SelectPlotFont(cr, heightMm, utf8);
    // Paper millimetres with y up, the text's baseline along its angle.
    cairo_translate(cr, at.x, at.y);
    cairo_rotate(cr, angle);
    cairo_scale(cr, Squeeze(widthFactor), -1);
    cairo_move_to(cr, 0, 0);
    cairo_text_path(cr, utf8.c_str());
    cairo_restore(cr);
    cairo_path_t* path = cairo_copy_path_flat(cr);
    cairo_new_path(cr);
    std::vector<POINT> pts;
    std::vector<INT> counts;
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
      const cairo_path_data_t& d = path->data[i];
      if (d.header.type == CAIRO_PATH_MOVE_TO) counts.push_back(0);
      if (counts.empty() || (d.header.type != CAIRO_PATH_MOVE_TO && d.header.type != CAIRO_PATH_LINE_TO)) continue;
      pts.push_back(POINT{X(Pt{path->data[i + 1].point.x, path->data[i + 1].point.y}),
                          Y(Pt{path->data[i + 1].point.x, path->data[i + 1].point.y})});
      ++counts.back();
    }
    cairo_path_destroy(path);
    // Outlines of fewer than three points enclose nothing.
    std::vector<POINT> kept;
    std::vector<INT> keptCounts;
    std::size_t from = 0;
    for (INT n : counts) {
      auto first = pts.begin() + static_cast<std::ptrdiff_t>(from);
      if (n >= 3) {
        kept.insert(kept.end(), first, first + n);
        keptCounts.push_back(n);
      }
      from += static_cast<std::size_t>(n);
    }
    if (keptCounts.empty()) return;
    HBRUSH brush = CreateSolidBrush(Ref(rgb));
    HPEN pen = CreatePen(PS_NULL, 0, Ref(rgb));
    HGDIOBJ oldBrush = SelectObject(dc_, brush), oldPen = SelectObject(dc_, pen);
    PolyPolygon(dc_, kept.data(), keptCounts.data(), static_cast<int>(keptCounts.size()));
    SelectObject(dc_, oldBrush);
    SelectObject(dc_, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
  }
  double FaceAdvance(double heightMm, double widthFactor, const std::string& utf8) override {
    if (utf8.empty() || !(heightMm > 0)) return 0;
    return FontAdvance(Scratch(), heightMm, widthFactor, utf8);
  }
  ~GdiSink() override {
    if (scratch_) cairo_destroy(scratch_);
    if (surface_) cairo_surface_destroy(surface_);
  }

 private:
  int X(Pt p) const { return static_cast<int>(std::lround(p.x * k_ - ox_)); }
  int Y(Pt p) const { return static_cast<int>(std::lround((h_ - p.y) * k_ - oy_)); }
  std::vector<POINT> Points(const std::vector<Pt>& pts) const {
    std::vector<POINT> out;
    for (const Pt& q : pts) out.push_back(POINT{X(q), Y(q)});
    return out;
  }
  static COLORREF Ref(std::uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }
  // A context that only measures texts and makes their outlines.
  cairo_t* Scratch() {
    if (!scratch_) {
      // Unbounded: a bounded surface drops the outlines that fall outside it.
      surface_ = cairo_recording_surface_create(CAIRO_CONTENT_ALPHA, nullptr);
      scratch_ = cairo_create(surface_);
      // Millimetres are far below a pixel's hinting: the outlines and advances as designed.
      cairo_font_options_t* options = cairo_font_options_create();
      cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
      cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
      cairo_set_font_options(scratch_, options);
      cairo_font_options_destroy(options);
      cairo_set_tolerance(scratch_, 0.01);
    }
    return scratch_;
  }
  HDC dc_;
  double h_, k_, ox_, oy_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* scratch_ = nullptr;
};

// ---- drawing the entities ----

constexpr int kMaxNesting = 32;

struct Walker {
  AcDbDatabase* db;
  Sink* sink;
  bool monochrome;
  double scale;  // paper mm per drawing unit
  int objects = 0;
  int nesting = 0;  // blocks and exploded pieces being drawn inside one another
  AcDbObjectId blockLinetype;  // the linetype a ByBlock entity takes: its block reference's
  std::vector<double> dashes;  // of the entity being drawn, paper millimetres; empty: continuous
  // A text or a shape a dash of a complex linetype carries at its end, in paper millimetres.
  struct DashText {
    std::string text;  // empty: none
    std::vector<std::vector<AcGePoint2d>> strokes;  // a shape's, in its units; empty: none
    double height = 0, widthFactor = 1, rotation = 0, dx = 0, dy = 0;  // a shape's unit as its height
    bool absolute = false;  // the rotation from the paper's x axis, not from the line's direction
  };
  std::vector<DashText> dashTexts;  // one per dash
  // As the screen shows the drawing: layers that are not plotted are drawn, and the "colours" the
  // sink gets are the colour indexes themselves (1-255, 7 kept).
  bool display = false;

  std::uint32_t Rgb(int index) const {
    if (display) return index < 1 || index > 255 ? 7 : static_cast<std::uint32_t>(index);
    if (monochrome || index == 7 || index < 1 || index > 255) return 0;
    return AcCmEntityColor::lookUpRGB(static_cast<Adesk::UInt8>(index));
  }

  // The layer's colour, or -1 when the layer is not plotted.
  int LayerColor(AcDbObjectId layerId) const {
    AcDbLayerTableRecord* layer = nullptr;
    if (acdbOpenObject(layer, layerId, AcDb::kForRead) != Acad::eOk) return 7;
    bool hidden = layer->isOff() || layer->isFrozen() || (!display && !layer->isPlottable());
    int color = layer->color().colorIndex();
    layer->close();
    return hidden ? -1 : std::abs(color);
  }

  AcDbObjectId LayerLinetype(AcDbObjectId layerId) const {
    AcDbLayerTableRecord* layer = nullptr;
    if (acdbOpenObject(layer, layerId, AcDb::kForRead) != Acad::eOk) return AcDbObjectId();
    AcDbObjectId id = layer->linetypeObjectId();
    layer->close();
    return id;
  }

  // The dashes of a linetype on the paper: positive lengths drawn, negative ones left out, zero a
  // dot; empty for a continuous line or a pattern too fine to show.
  std::vector<double> Dashes(AcDbObjectId linetypeId, double scaleMm, double paperAngle,
                             std::vector<DashText>* texts = nullptr) const {
    std::vector<double> out;
    if (texts) texts->clear();
    AcDbLinetypeTableRecord* lt = nullptr;
    if (linetypeId.isNull() || acdbOpenObject(lt, linetypeId, AcDb::kForRead) != Acad::eOk) return out;
    double period = 0;
    for (int i = 0; i < lt->numDashes(); ++i) {
      out.push_back(lt->dashLengthAt(i) * scaleMm);
      period += std::fabs(out.back());
      DashText t;
      std::wstring text = lt->textAt(i);
      int shape = lt->shapeNumberAt(i);
      if (texts && (shape != 0 || !text.empty())) {
        double size = 0, widthFactor = 1;
        const std::map<int, std::string>* shapes = nullptr;
        AcDbTextStyleTableRecord* style = nullptr;
        if (acdbOpenObject(style, lt->shapeStyleAt(i), AcDb::kForRead) == Acad::eOk) {
          size = style->textSize();
          widthFactor = Squeeze(style->xScale());
          const ACHAR* file = nullptr;
          if (shape != 0 && style->isShapeFile() && style->fileName(file) == Acad::eOk && file)
            shapes = tvxShapeFile(file);
          style->close();
        }
        // The scale is the text's height, or a factor on the style's fixed height.
        t.height = lt->shapeScaleAt(i) * (size > 0 ? size : 1) * scaleMm;
        t.widthFactor = widthFactor;
        t.absolute = lt->shapeIsUcsOrientedAt(i);
        t.rotation = lt->shapeRotationAt(i) + (t.absolute ? paperAngle : 0);
        t.dx = lt->shapeOffsetAt(i).x * scaleMm;
        t.dy = lt->shapeOffsetAt(i).y * scaleMm;
        if (t.height > 0 && std::isfinite(t.height)) {
          // A shape is drawn from the shape file its style names, as the drawing shows it.
          if (shape != 0 && shapes)
            t.strokes = tvxShapeStrokes(*shapes, shape);
          else if (shape == 0)
            t.text = Shown(tvxge::DisplayedText(text));
        }
      }
      if (texts) texts->push_back(std::move(t));
    }
    lt->close();
    bool gaps = std::any_of(out.begin(), out.end(), [](double d) { return d < 0; });
    if (!gaps || !(period > 0.2) || !std::isfinite(period)) {
      out.clear();
      if (texts) texts->clear();
    }
    return out;
  }

  // The text of dash k at the point where the dash ends (where a linetype's definition names it,
  // after the dash), on a stretch of the given direction.
  void DashMark(std::size_t k, Pt at, double direction, std::uint32_t rgb) {
    if (k >= dashTexts.size() || (dashTexts[k].text.empty() && dashTexts[k].strokes.empty())) return;
    const DashText& t = dashTexts[k];
    double c = std::cos(direction), s = std::sin(direction);
    Pt p{at.x + c * t.dx - s * t.dy, at.y + s * t.dx + c * t.dy};
    double angle = t.absolute ? t.rotation : direction + t.rotation;
    if (!t.text.empty()) sink->Text(p, t.height, angle, t.widthFactor, t.text, rgb);
    double ca = std::cos(angle) * t.height, sa = std::sin(angle) * t.height;
    for (const auto& stroke : t.strokes) {
      std::vector<Pt> pts;
      for (const AcGePoint2d& q : stroke) {
        double x = q.x * t.widthFactor;
        pts.push_back({p.x + ca * x - sa * q.y, p.y + sa * x + ca * q.y});
      }
      sink->Stroke(pts, false, kThinMm, rgb);
    }
  }

  // A stroke in the entity's dashes, the pattern starting at its first point.
  void Stroke(std::vector<Pt> pts, bool closed, double widthMm, std::uint32_t rgb) {
    if (dashes.empty() || pts.size() < 2) {
      sink->Stroke(pts, closed, widthMm, rgb);
      return;
    }
    if (closed) pts.push_back(pts.front());
    double length = 0;
    for (std::size_t i = 1; i < pts.size(); ++i) length += std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
    double period = 0;
    for (double d : dashes) period += std::fabs(d);
    if (length / period > 100000) {  // a pattern far too fine for its line
      sink->Stroke(pts, false, widthMm, rgb);
      return;
    }
    std::size_t k = 0;
    double left = std::fabs(dashes[0]);  // of the current dash
    std::vector<Pt> piece;
    if (dashes[0] >= 0) piece.push_back(pts[0]);
    for (std::size_t i = 1; i < pts.size(); ++i) {
      Pt a = pts[i - 1], b = pts[i];
      double len = std::hypot(b.x - a.x, b.y - a.y), t = 0;
      double direction = std::atan2(b.y - a.y, b.x - a.x);
      while (len - t >= left) {
        t += left;
        Pt q{a.x + (b.x - a.x) * (len > 0 ? t / len : 0), a.y + (b.y - a.y) * (len > 0 ? t / len : 0)};
        if (dashes[k] >= 0) {
          piece.push_back(q);
          sink->Stroke(piece, false, widthMm, rgb);  // a dot is a piece of one point twice
        }
        piece.clear();
        if (len > 0) DashMark(k, q, direction, rgb);
        k = (k + 1) % dashes.size();
        left = std::fabs(dashes[k]);
        if (dashes[k] >= 0) piece.push_back(q);
      }
      left -= len - t;
      if (dashes[k] >= 0) piece.push_back(b);
    }
    if (piece.size() >= 2) sink->Stroke(piece, false, widthMm, rgb);
  }

  static Pt P(const AcGeMatrix3d& m, const AcGePoint3d& p) {
    AcGePoint3d q = m * p;
    return {q.x, q.y};
  }

  double Width(const AcGeMatrix3d& m, double w) const {
    AcGeVector3d v(m(0, 0), m(1, 0), 0);
    return w * v.length();
  }

  void Curve(const AcGeMatrix3d& m, AcDbCurve* c, std::uint32_t rgb) {
    double p0 = 0, p1 = 0;
    if (c->getStartParam(p0) != Acad::eOk || c->getEndParam(p1) != Acad::eOk || !std::isfinite(p0) ||
        !std::isfinite(p1) || std::fabs(p1 - p0) > 1e6)
      return;
    double len = 0;
    c->getDistAtParam(p1, len);
    int n = std::clamp(static_cast<int>(Width(m, len) / 0.5), 16, 4096);
    std::vector<Pt> pts;
    for (int i = 0; i <= n; ++i) {
      AcGePoint3d q;
      if (c->getPointAtParam(p0 + (p1 - p0) * i / n, q) == Acad::eOk) pts.push_back(P(m, q));
    }
    Stroke(pts, false, kThinMm, rgb);
  }

  // The points of a segment from a to b with its bulge (the tangent of a quarter of its angle);
  // a itself only with `first`.
  static void Bulged(const AcGeMatrix3d& m, const AcGePoint3d& a, const AcGePoint3d& b, double bulge,
                     std::vector<Pt>& pts, bool first) {
    AcGeVector3d chord = b - a;
    double d = chord.length();
    if (first) pts.push_back(P(m, a));
    if (std::fabs(bulge) > 1e-9 && d > 0) {
      double theta = 4 * std::atan(bulge);
      AcGeVector3d left(-chord.y / d, chord.x / d, 0);
      AcGePoint3d c = a + chord * 0.5 + left * (d / 2 / std::tan(theta / 2));
      double r = (a - c).length(), start = std::atan2(a.y - c.y, a.x - c.x);
      for (int k = 1; k < 32; ++k) {
        double ang = start + theta * k / 32;
        pts.push_back(P(m, AcGePoint3d(c.x + r * std::cos(ang), c.y + r * std::sin(ang), a.z)));
      }
    }
    pts.push_back(P(m, b));
  }

  void Polyline(const AcGeMatrix3d& m, AcDbPolyline* pl, std::uint32_t rgb) {
    unsigned n = pl->numVerts();
    bool closed = pl->isClosed();
    unsigned segments = closed ? n : (n > 0 ? n - 1 : 0);
    for (unsigned i = 0; i < segments; ++i) {
      AcGePoint3d a, b;
      pl->getPointAt(i, a);
      pl->getPointAt((i + 1) % n, b);
      double bulge = 0, w0 = 0, w1 = 0;
      pl->getBulgeAt(i, bulge);
      pl->getWidthsAt(i, w0, w1);
      std::vector<Pt> pts;
      Bulged(m, a, b, bulge, pts, true);
      double w = (w0 + w1) / 2;
      Stroke(pts, false, w > 0 ? Width(m, w) : kThinMm, rgb);
    }
  }

  // The plot font has no diameter sign (U+2300) and would draw a missing-glyph box: the slashed O
  // is how the paper shows it.
  static std::string Shown(const std::wstring& text) {
    std::wstring shown = text;
    std::replace(shown.begin(), shown.end(), L'\u2300', L'\u00D8');
    return tvx_wide_to_utf8(shown);
  }

  // A line of text placed as the entity's extents place it, at the plot font's advance: from the
  // alignment point by the horizontal mode (0 left, 1 centre, 2 right, 4 middle) and the vertical
  // one (0 baseline, 1 bottom, 2 middle, 3 top).
  void Text(const AcGeMatrix3d& m, const AcGePoint3d& at, double height, double rotation, double widthFactor,
            const std::wstring& text, std::uint32_t rgb, int hmode = 0, int vmode = 0) {
    AcGeVector3d dir(std::cos(rotation), std::sin(rotation), 0);
    AcGePoint3d a = m * at, b = m * (at + dir);
    double angle = std::atan2(b.y - a.y, b.x - a.x), h = Width(m, height);
    std::string shown = Shown(text);
    Pt p{a.x, a.y};
    if (hmode != 0 || vmode != 0) {
      AcGeVector2d off = tvxge::TextAlignmentOffset(hmode, vmode, sink->Advance(h, widthFactor, shown), h);
      off.rotateBy(angle);
      p = {p.x + off.x, p.y + off.y};
    }
    sink->Text(p, h, angle, widthFactor, shown, rgb);
  }

  // A TEXT: aligned and fit texts run from the position to the alignment point, the aligned one at
  // the height that fills it, the fitted one squeezed or stretched to it.
  void PlainText(const AcGeMatrix3d& m, AcDbText* t, std::uint32_t rgb) {
    std::wstring text = tvxge::DisplayedText(t->textStringConst());
    int hmode = t->horizontalMode(), vmode = t->verticalMode();
    double wf = Squeeze(t->widthFactor());
    if (hmode == AcDb::kTextAlign || hmode == AcDb::kTextFit) {
      Pt a = P(m, t->position()), b = P(m, t->alignmentPoint());
      double length = std::hypot(b.x - a.x, b.y - a.y), h = Width(m, t->height());
      std::string shown = Shown(text);
      double advance = sink->Advance(h, wf, shown);
      if (length > 1e-9 && advance > 0) {
        if (hmode == AcDb::kTextAlign)
          h *= length / advance;
        else
          wf *= length / advance;
        sink->Text(a, h, std::atan2(b.y - a.y, b.x - a.x), wf, shown, rgb);
        return;
      }
      hmode = vmode = 0;
    }
    bool aligned = hmode != 0 || vmode != 0;
    Text(m, aligned ? t->alignmentPoint() : t->position(), t->height(), t->rotation(), wf, text, rgb, hmode, vmode);
  }

  // How far a text advances in the plot font, in drawing units.
  double Advance(const AcGeMatrix3d& m, double height, const std::wstring& text, double widthFactor = 1) {
    double unit = Width(m, 1);
    return unit > 0 ? sink->Advance(Width(m, height), widthFactor, Shown(text)) / unit : 0;
  }

  // A multi-line text as the readers draw it: runs at their \H heights, a stack's two parts one
  // above the other (the lower on the line, both ending at the stack's right), lines placed by the
  // attachment at the plot font's widths.
  void MText(const AcGeMatrix3d& m, AcDbMText* mt, std::uint32_t rgb) {
    double h = mt->textHeight(), rot = mt->rotation();
    AcGeVector3d x(std::cos(rot), std::sin(rot), 0), y(-std::sin(rot), std::cos(rot), 0);
    double wf = 1;
    AcDbTextStyleTableRecord* style = nullptr;
    if (acdbOpenObject(style, mt->textStyle(), AcDb::kForRead) == Acad::eOk) {
      wf = Squeeze(style->xScale());
      style->close();
    }
    std::vector<tvxge::MTextDrawnLine> lines = tvxge::MTextDrawnLines(mt->contentsConst(), h, wf);
    auto twoParts = [](const tvxge::MTextDrawnRun& r) { return r.stacked && r.height > r.charHeight; };
    auto runWidth = [&](const tvxge::MTextDrawnRun& r) {
      double w = Advance(m, r.charHeight, r.text, r.widthFactor);
      return twoParts(r) ? std::max(w, Advance(m, r.charHeight, r.lower, r.widthFactor)) : w;
    };
    std::vector<double> widths;
    double total = 0;
    for (std::size_t n = 0; n < lines.size(); ++n) {
      double w = 0;
      for (const auto& r : lines[n].runs) w += runWidth(r);
      widths.push_back(w);
      total += lines[n].height + (n > 0 ? 2.0 / 3.0 * h : 0.0);
    }
    int a = mt->attachment(), col = (a - 1) % 3, row = (a - 1) / 3;
    double top = row == 0 ? 0 : row == 1 ? total / 2 : total;
    for (std::size_t n = 0; n < lines.size(); ++n) {
      double left = col == 0 ? 0 : col == 1 ? -widths[n] / 2 : -widths[n];
      // The baseline under the line's tallest item; a stack stands a tenth of its height below it.
      double ascent = lines[n].runs.empty() ? h : 0;
      for (const auto& r : lines[n].runs) ascent = std::max(ascent, twoParts(r) ? 2.3 * r.charHeight : r.charHeight);
      AcGePoint3d at = mt->location() + x * left + y * (top - ascent);
      for (const auto& r : lines[n].runs) {
        if (twoParts(r)) {
          // The parts end together, so that a tolerance's digits stand under one another.
          double w = runWidth(r);
          Text(m, at + x * (w - Advance(m, r.charHeight, r.text, r.widthFactor)) + y * (1.2 * r.charHeight),
               r.charHeight, rot, r.widthFactor, r.text, rgb);
          Text(m, at + x * (w - Advance(m, r.charHeight, r.lower, r.widthFactor)), r.charHeight, rot, r.widthFactor,
               r.lower, rgb);
        } else {
          Text(m, at, r.charHeight, rot, r.widthFactor, r.text, rgb);
        }
        at += x * runWidth(r);
      }
      top -= lines[n].height + 2.0 / 3.0 * h;
    }
  }

  // A tolerance frame as its extents lay it out: the boxes of its compartments row by row, each
  // cell's text in the middle of its box with the gdt font's letters as the signs they stand for.
  void Frame(const AcGeMatrix3d& m, AcDbFcf* f, int color) {
    auto resolve = [&](const AcCmColor& c) {
      int i = c.colorIndex();
      return Rgb(i == 0 || i == 256 ? color : i);
    };
    std::uint32_t lineRgb = resolve(f->dimclrd()), textRgb = resolve(f->dimclrt());
    double h = f->dimtxt() * f->dimscale();
    AcGePoint3dArray box;
    f->getBoundingPoints(box);
    if (box.length() != 4 || !(h > 0)) return;
    AcGeVector3d x = f->direction(), y = f->normal().crossProduct(x).normal();
    double rot = std::atan2(x.y, x.x);
    tvxge::FrameLayout layout = tvxge::ToleranceFrameLayout(f->tvxText(), h, f->dimgap() * f->dimscale());
    double rh = layout.rowHeight;
    for (std::size_t r = 0; r < layout.rows.size(); ++r) {
      AcGePoint3d top = box[3] - y * (rh * static_cast<double>(r));
      for (const tvxge::FrameCell& cell : layout.rows[r]) {
        AcGePoint3d q[4] = {top + x * cell.left, top + x * cell.right, top + x * cell.right - y * rh,
                            top + x * cell.left - y * rh};
        sink->Stroke({P(m, q[0]), P(m, q[1]), P(m, q[2]), P(m, q[3])}, true, kThinMm, lineRgb);
        std::wstring shown = tvxge::FrameCellText(cell.text);
        double adv = Advance(m, h, shown);
        Text(m, top + x * ((cell.left + cell.right - adv) / 2) - y * ((rh + h) / 2), h, rot, 1, shown, textRgb);
      }
    }
  }

  // The pieces an entity explodes to, drawn in its place.
  void Exploded(const AcGeMatrix3d& m, AcDbEntity* e, int color) {
    AcArray<AcDbEntity*> parts;
    if (nesting < kMaxNesting && e->explode(parts) == Acad::eOk) {
      ++nesting;
      for (int i = 0; i < parts.length(); ++i) Entity(m, parts[i], color);
      --nesting;
    }
    for (int i = 0; i < parts.length(); ++i) delete parts[i];
  }

  void Entity(const AcGeMatrix3d& m, AcDbEntity* e, int byBlock) {
    if (e->visibility() != AcDb::kVisible) return;
    int color = e->colorIndex();
    int layerColor = LayerColor(e->layerId());
    if (layerColor < 0) return;
    if (color == 256) color = layerColor;
    if (color == 0) color = byBlock;
    std::uint32_t rgb = Rgb(color);
    AcDbObjectId linetype = e->linetypeId();
    if (linetype == db->byLayerLinetype()) linetype = LayerLinetype(e->layerId());
    if (linetype == db->byBlockLinetype()) linetype = blockLinetype;
    dashes = Dashes(linetype, db->ltscale() * e->linetypeScale() * Width(m, 1), std::atan2(m(1, 0), m(0, 0)),
                    &dashTexts);
    AcDbObjectId outer = blockLinetype;
    blockLinetype = linetype;  // for the pieces of a block reference, a dimension, a table
    ++objects;
    if (auto* l = AcDbLine::cast(e)) {
      Stroke({P(m, l->startPoint()), P(m, l->endPoint())}, false, kThinMm, rgb);
    } else if (auto* pl = AcDbPolyline::cast(e)) {
      Polyline(m, pl, rgb);
    } else if (auto* t = AcDbText::cast(e)) {
      PlainText(m, t, rgb);
    } else if (auto* mt = AcDbMText::cast(e)) {
      MText(m, mt, rgb);
    } else if (auto* s = AcDbSolid::cast(e)) {
      AcGePoint3d q[4];
      for (Adesk::UInt16 i = 0; i < 4; ++i) s->getPointAt(i, q[i]);
      sink->Fill({P(m, q[0]), P(m, q[1]), P(m, q[3]), P(m, q[2])}, rgb);
    } else if (auto* hatch = AcDbHatch::cast(e); hatch && !hatch->isSolidFill()) {
      // The pattern's lines inside the loops, islands left out, as the saved drawing has them.
      for (const auto& [a, b] : tvxHatchPatternPieces(hatch, kMaxHatchPieces))
        sink->Stroke({P(m, a), P(m, b)}, false, kThinMm, rgb);
    } else if (hatch) {
      std::vector<std::vector<Pt>> loops;
      for (int i = 0; i < hatch->numLoops(); ++i) {
        Adesk::Int32 type = 0;
        AcGePoint2dArray vertices;
        AcGeDoubleArray bulges;
        if (hatch->getLoopAt(i, type, vertices, bulges) != Acad::eOk) continue;
        std::vector<Pt> loop;
        int n = vertices.length();
        for (int k = 0; k < n; ++k) {
          AcGePoint3d a(vertices[k].x, vertices[k].y, 0), b(vertices[(k + 1) % n].x, vertices[(k + 1) % n].y, 0);
          Bulged(m, a, b, k < bulges.length() ? bulges[k] : 0, loop, k == 0);
        }
        loops.push_back(std::move(loop));
      }
      sink->FillLoops(loops, rgb);
    } else if (auto* ref = AcDbBlockReference::cast(e)) {
      Block(m * ref->blockTransform(), ref->blockTableRecord(), color);
      AcDbObjectIterator* it = ref->attributeIterator();
      for (; it && !it->done(); it->step()) {
        AcDbEntity* a = nullptr;
        if (acdbOpenObject(a, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
        Entity(m, a, color);
        a->close();
      }
      delete it;
    } else if (auto* dim = AcDbDimension::cast(e)) {
      Block(m, dim->dimBlockId(), color);
    } else if (auto* table = AcDbTable::cast(e)) {
      // Its "*T" block holds the grid lines and the cell texts relative to its position.
      if (!table->tvxBlockId().isNull())
        Block(m * AcGeMatrix3d::translation(table->position() - AcGePoint3d::kOrigin), table->tvxBlockId(), color);
      else
        Exploded(m, e, color);
    } else if (auto* fcf = AcDbFcf::cast(e)) {
      Frame(m, fcf, color);
    } else if (AcDbLeader::cast(e)) {
      Exploded(m, e, color);  // its lines and its arrowhead
    } else if (auto* c = AcDbCurve::cast(e)) {
      Curve(m, c, rgb);
    } else {
      --objects;
    }
    blockLinetype = outer;
  }

  void Block(const AcGeMatrix3d& m, AcDbObjectId blockId, int byBlock) {
    if (nesting >= kMaxNesting) return;  // a block that holds itself
    AcDbBlockTableRecord* block = nullptr;
    if (acdbOpenObject(block, blockId, AcDb::kForRead) != Acad::eOk) return;
    ++nesting;
    AcDbBlockTableRecordIterator* it = nullptr;
    block->newIterator(it);
    for (; it && !it->done(); it->step()) {
      AcDbEntity* e = nullptr;
      if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
      if (AcDbAttributeDefinition::cast(e)) {
        e->close();
        continue;
      }
      Entity(m, e, byBlock);
      e->close();
    }
    delete it;
    block->close();
    --nesting;
  }
};

// The pieces of the walk handed on as they come, texts as the strokes of the stroke font.
class PieceSink : public Sink {
 public:
  explicit PieceSink(TvxDrawingPieces& out) : out_(out) {}
  void Stroke(const std::vector<Pt>& pts, bool closed, double, std::uint32_t rgb) override {
    if (pts.size() >= 2) out_.Stroke(Points(pts), closed, static_cast<int>(rgb));
  }
  void Fill(const std::vector<Pt>& pts, std::uint32_t rgb) override {
    if (pts.size() >= 3) out_.Fill(Points(pts), static_cast<int>(rgb));
  }

 protected:
  void FaceText(Pt at, double height, double angle, double widthFactor, const std::string& utf8,
                std::uint32_t rgb) override {
    if (utf8.empty() || !(height > 0)) return;
    double c = std::cos(angle), s = std::sin(angle);
    for (const auto& stroke : tvxge::TextStrokes(tvx_utf8_to_wide(utf8), height, Squeeze(widthFactor))) {
      std::vector<AcGePoint2d> pts;
      pts.reserve(stroke.size());
      for (const AcGePoint2d& q : stroke) pts.emplace_back(at.x + q.x * c - q.y * s, at.y + q.x * s + q.y * c);
      out_.Stroke(pts, false, static_cast<int>(rgb));
    }
  }
  double FaceAdvance(double height, double widthFactor, const std::string& utf8) override {
    return tvxge::TextWidth(tvx_utf8_to_wide(utf8), height, Squeeze(widthFactor));
  }

 private:
  static std::vector<AcGePoint2d> Points(const std::vector<Pt>& pts) {
    std::vector<AcGePoint2d> out;
    out.reserve(pts.size());
    for (const Pt& p : pts) out.emplace_back(p.x, p.y);
    return out;
  }
  TvxDrawingPieces& out_;
};

// A picture of colour indexes, rows from the bottom (y up), lines one pixel wide, fills by pixel
// centres.
class IndexRaster : public TvxDrawingPieces {
 public:
  IndexRaster(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h, 0) {}
  void Stroke(const std::vector<AcGePoint2d>& pts, bool closed, int color) override {
    for (std::size_t i = 1; i < pts.size(); ++i) Line(pts[i - 1], pts[i], color);
    if (closed && pts.size() > 2) Line(pts.back(), pts.front(), color);
  }
  void Fill(const std::vector<AcGePoint2d>& pts, int color) override {
    double lo = pts[0].y, hi = pts[0].y;
    for (const AcGePoint2d& p : pts) {
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
      lo = std::min(lo, p.y), hi = std::max(hi, p.y);
    }
    int y0 = std::max(0, static_cast<int>(std::floor(lo))), y1 = std::min(h_ - 1, static_cast<int>(std::ceil(hi)));
    std::vector<double> xs;
    for (int y = y0; y <= y1; ++y) {
      double cy = y + 0.5;
      xs.clear();
      for (std::size_t i = 0; i < pts.size(); ++i) {
        const AcGePoint2d& a = pts[i];
        const AcGePoint2d& b = pts[(i + 1) % pts.size()];
        if ((a.y <= cy) != (b.y <= cy)) xs.push_back(a.x + (cy - a.y) / (b.y - a.y) * (b.x - a.x));
      }
      std::sort(xs.begin(), xs.end());
      for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
        int x0 = std::max(0, static_cast<int>(std::ceil(xs[k] - 0.5)));
        int x1 = std::min(w_ - 1, static_cast<int>(std::floor(xs[k + 1] - 0.5)));
        for (int x = x0; x <= x1; ++x) Set(x, y, color);
      }
    }
    Stroke(pts, true, color);  // a fill thinner than a pixel still shows
  }
  const std::vector<std::uint8_t>& Pixels() const { return px_; }

 private:
  void Set(int x, int y, int color) {
    if (x >= 0 && y >= 0 && x < w_ && y < h_) px_[static_cast<std::size_t>(y) * w_ + x] = static_cast<std::uint8_t>(color);
  }
  // Clipped to the picture first (Liang-Barsky), so that far and huge points cost nothing.
  void Line(AcGePoint2d a, AcGePoint2d b, int color) {
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) return;
    double t0 = 0, t1 = 1, dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy}, q[4] = {a.x + 0.5, w_ - 0.5 - a.x, a.y + 0.5, h_ - 0.5 - a.y};
    for (int i = 0; i < 4; ++i) {
      if (p[i] == 0) {
        if (q[i] < 0) return;
      } else {
        double t = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
      }
    }
    if (t0 > t1) return;
    int x0 = static_cast<int>(std::lround(a.x + t0 * dx)), y0 = static_cast<int>(std::lround(a.y + t0 * dy));
    int x1 = static_cast<int>(std::lround(a.x + t1 * dx)), y1 = static_cast<int>(std::lround(a.y + t1 * dy));
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, ex = std::abs(x1 - x0), ey = -std::abs(y1 - y0), err = ex + ey;
    for (;;) {
      Set(x0, y0, color);
      if (x0 == x1 && y0 == y1) break;
      int e2 = 2 * err;
      if (e2 >= ey) err += ey, x0 += sx;
      if (e2 <= ex) err += ex, y0 += sy;
    }
  }
  int w_, h_;
  std::vector<std::uint8_t> px_;
};

// The extents of the visible entities of the current space; false when there are none or they
// cannot be fitted (not finite, or so far out that a picture of them is only a point).
bool SpaceExtents(AcDbDatabase* db, AcGePoint3d& lo, AcGePoint3d& hi) {
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, db->currentSpaceId(), AcDb::kForRead) != Acad::eOk) return false;
  AcDbExtents all;
  bool any = false;
  AcDbBlockTableRecordIterator* it = nullptr;
  space->newIterator(it);
  for (; it && !it->done(); it->step()) {
    AcDbEntity* e = nullptr;
    if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
    AcDbExtents x;
    if (e->visibility() == AcDb::kVisible && e->getGeomExtents(x) == Acad::eOk) {
      all.addExt(x);
      any = true;
    }
    e->close();
  }
  delete it;
  space->close();
  if (!any) return false;
  lo = all.minPoint(), hi = all.maxPoint();
  for (double v : {lo.x, lo.y, hi.x, hi.y})
    if (!std::isfinite(v) || std::fabs(v) > 1e20) return false;
  return hi.x >= lo.x && hi.y >= lo.y && (hi.x > lo.x || hi.y > lo.y);
}

// Drawing units to paper millimetres, and the clip rectangle on the paper.
struct Placement {
  AcGeMatrix3d toPaper;
  Pt clipLo{0, 0}, clipHi{0, 0};
  TvxPlotGeometry g;
};

Placement Place(const AcDbPlotSettings* s, AcDbDatabase* db) {
  Placement out;
  out.g = tvx_plot_geometry(s, db);
  double W = 0, H = 0, ml = 0, mb = 0, mr = 0, mt = 0, ox = 0, oy = 0;
  s->getPlotPaperSize(W, H);
  s->getPlotPaperMargins(ml, mb, mr, mt);
  s->getPlotOrigin(ox, oy);
  int r = static_cast<int>(s->plotRotation());
  // The frame: the paper turned so that the drawing's x runs along it; its margins by the turn.
  double left = r == 0 ? ml : r == 1 ? mb : r == 2 ? mr : mt;
  double bottom = r == 0 ? mb : r == 1 ? mr : r == 2 ? mt : ml;
  double k = out.g.scale;
  // frame = k * (p - areaMin) + (left + ox, bottom + oy)
  double tx = left + ox - k * out.g.xmin, ty = bottom + oy - k * out.g.ymin;
  // paper from frame: r0 (fx, fy); r1 (W - fy, fx); r2 (W - fx, H - fy); r3 (fy, H - fx).
  const double a[4][6] = {{1, 0, 0, 0, 1, 0}, {0, -1, W, 1, 0, 0}, {-1, 0, W, 0, -1, H}, {0, 1, 0, -1, 0, H}};
  const double* R = a[r & 3];
  AcGeMatrix3d m;
  // paper.x = R0 * fx + R1 * fy + R2, fx = k x + tx, fy = k y + ty
  m(0, 0) = R[0] * k, m(0, 1) = R[1] * k, m(0, 3) = R[0] * tx + R[1] * ty + R[2];
  m(1, 0) = R[3] * k, m(1, 1) = R[4] * k, m(1, 3) = R[3] * tx + R[4] * ty + R[5];
  m(2, 2) = 1, m(3, 3) = 1;
  out.toPaper = m;
  // Clip: the window's image intersected with the printable area.
  AcGePoint3d c1 = m * AcGePoint3d(out.g.xmin, out.g.ymin, 0), c2 = m * AcGePoint3d(out.g.xmax, out.g.ymax, 0);
  out.clipLo = {std::max(std::min(c1.x, c2.x), ml), std::max(std::min(c1.y, c2.y), mb)};
  out.clipHi = {std::min(std::max(c1.x, c2.x), W - mr), std::min(std::max(c1.y, c2.y), H - mt)};
  if (out.clipHi.x < out.clipLo.x) out.clipHi.x = out.clipLo.x;
  if (out.clipHi.y < out.clipLo.y) out.clipHi.y = out.clipLo.y;
  return out;
}

std::string Fmt(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4g", std::fabs(v) < 5e-9 ? 0.0 : v);
  return buf;
}

void AppendLog(const std::wstring& device, const std::wstring& media, const AcDbPlotSettings* s,
               const TvxPlotGeometry& g, const std::wstring& style, int objects, const std::string& out) {
  std::string dir = tvx_print_spool_dir();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  FILE* f = std::fopen((dir + "/plot.log").c_str(), "ab");
  if (!f) return;
  double ox = 0, oy = 0;
  s->getPlotOrigin(ox, oy);
  std::string line = "device=\"" + tvx_wide_to_utf8(device) + "\" media=\"" + tvx_wide_to_utf8(media) +
                     "\" rotation=" + std::to_string(static_cast<int>(s->plotRotation()) * 90) + " window=" +
                     Fmt(g.xmin) + "," + Fmt(g.ymin) + "," + Fmt(g.xmax) + "," + Fmt(g.ymax) + " scale=" +
                     Fmt(g.scale) + " origin=" + Fmt(ox) + "," + Fmt(oy) + " style=\"" + tvx_wide_to_utf8(style) +
                     "\" objects=" + std::to_string(objects) + " output=\"" + out + "\"\n";
  std::fwrite(line.data(), 1, line.size(), f);
  std::fclose(f);
}

// The output is made in memory and saved whole: a full disk, a read-only or missing folder fails
// the plot and leaves no file, never an empty or cut one.
cairo_status_t Collect(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

std::string SaveError(const std::string& file, int rc) {
  return "cannot write " + file + ": " + std::strerror(rc);
}

short PaperCode(const std::wstring& canonical) {
  std::wstring n = canonical.substr(0, 2);
  if (n == L"A3") return DMPAPER_A3;
  if (n == L"A4") return DMPAPER_A4;
  if (n == L"A5") return DMPAPER_A5;
  if (n == L"B4") return DMPAPER_B4;
  if (n == L"B5") return DMPAPER_B5;
  return 0;
}

}  // namespace

TvxPlotResult tvx_plot_layout(AcDbDatabase* db, const AcDbPlotSettings* s, const std::string& file, bool preview) {
  TvxPlotResult result;
  const ACHAR* cfg = nullptr;
  const ACHAR* media = nullptr;
  const ACHAR* style = nullptr;
  s->getPlotCfgName(cfg);
  s->getCanonicalMediaName(media);
  s->getCurrentStyleSheet(style);
  std::wstring deviceName = cfg ? cfg : L"", mediaName = media ? media : L"", styleName = style ? style : L"";
  const TvxPlotDevice* device = tvx_plot_find_device(deviceName);
  if (!db) {
    result.error = "no drawing";
    return result;
  }
  if (!device || device->kind == TvxPlotDeviceKind::kNone) {
    result.error = "no plot device \"" + tvx_wide_to_utf8(deviceName) + "\"";
    return result;
  }
  double W = 0, H = 0;
  s->getPlotPaperSize(W, H);
  if (!(W > 0 && H > 0)) {
    result.error = "no medium";
    return result;
  }
  Placement place = Place(s, db);
  bool mono = _wcsicmp(styleName.c_str(), L"monochrome.ctb") == 0;
  auto draw = [&](Sink& sink) {
    Walker w{db, &sink, mono, place.g.scale};
    w.Block(place.toPaper, db->currentSpaceId(), 7);
    return w.objects;
  };
  bool png = preview || device->kind == TvxPlotDeviceKind::kPng;
  if (preview || device->kind != TvxPlotDeviceKind::kPrinter || !file.empty()) {
    if (file.empty()) {
      result.error = "no output file";
      return result;
    }
    std::string bytes;
    cairo_surface_t* surface = nullptr;
    double k = png ? 100.0 / 25.4 : 72.0 / 25.4;
    if (png) {
      int pw = std::max(1, static_cast<int>(std::lround(W * k))), ph = std::max(1, static_cast<int>(std::lround(H * k)));
      surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, pw, ph);
    } else {
      surface = cairo_pdf_surface_create_for_stream(Collect, &bytes, W * k, H * k);
    }
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(surface);
      result.error = "cannot write " + file;
      return result;
    }
    cairo_t* cr = cairo_create(surface);
    if (png) {
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_paint(cr);
    }
    {
      CairoSink sink(cr, H, k, place.clipLo, place.clipHi);
      result.objects = draw(sink);
    }
    cairo_show_page(cr);
    cairo_destroy(cr);
    bool ok;
    if (png) {
      cairo_surface_flush(surface);
      ok = cairo_surface_write_to_png_stream(surface, Collect, &bytes) == CAIRO_STATUS_SUCCESS;
    } else {
      cairo_surface_finish(surface);
      ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    }
    cairo_surface_destroy(surface);
    if (!ok) {
      result.error = "cannot write " + file;
      return result;
    }
    if (int rc = tvx_save_file(file, bytes); rc != 0) {
      result.error = SaveError(file, rc);
      return result;
    }
    result.output = file;
  } else {
    TvxPrinter printer;
    if (!tvx_printer_find(device->name, &printer)) {
      result.error = "no printer \"" + tvx_wide_to_utf8(device->name) + "\"";
      return result;
    }
    DEVMODEW dm{};
    dm.dmSize = sizeof dm;
    dm.dmFields = DM_ORIENTATION;
    dm.dmOrientation = W >= H ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    if (short code = PaperCode(mediaName); code && tvx_printer_paper(printer, code, nullptr)) {
      dm.dmFields |= DM_PAPERSIZE;
      dm.dmPaperSize = code;
    }
    HDC dc = CreateDCW(L"WINSPOOL", printer.name.c_str(), nullptr, &dm);
    if (!dc) {
      result.error = "no printer DC";
      return result;
    }
    std::wstring job = L"plot";
    DOCINFOW info{sizeof(DOCINFOW), job.c_str(), nullptr, nullptr, 0};
    std::size_t before = tvx_print_jobs().size();
    if (StartDocW(dc, &info) <= 0 || StartPage(dc) <= 0) {
      DeleteDC(dc);
      result.error = "the printer refused the job";
      return result;
    }
    {
      GdiSink sink(dc, H, printer.dpi / 25.4, printer.offsetX, printer.offsetY, place.clipLo, place.clipHi);
      result.objects = draw(sink);
    }
    EndPage(dc);
    EndDoc(dc);
    DeleteDC(dc);
    std::vector<TvxPrintJob> jobs = tvx_print_jobs();
    if (jobs.size() > before && !jobs.back().aborted) result.output = jobs.back().file;
    if (result.output.empty()) {
      result.error = "the print job failed";
      return result;
    }
  }
  result.ok = true;
  AppendLog(deviceName, mediaName, s, place.g, styleName, result.objects, result.output);
  return result;
}

int tvx_draw_current_space(AcDbDatabase* db, const AcGeMatrix3d& toOutput, TvxDrawingPieces& out) {
  if (!db) return 0;
  PieceSink sink(out);
  Walker w{db, &sink, false, 1.0};
  w.display = true;
  w.Block(toOutput, db->currentSpaceId(), 7);
  return w.objects;
}

std::string tvxDrawingPreviewDib(AcDbDatabase* db) {
  const int W = kTvxPreviewWidth, H = kTvxPreviewHeight;
  IndexRaster raster(W, H);
  AcGePoint3d lo, hi;
  if (db && SpaceExtents(db, lo, hi)) {
    // Fitted inside a margin of a twentieth of the picture, centred; pixel rows from the bottom.
    const double margin = 0.05;
    double w = hi.x - lo.x, h = hi.y - lo.y;
    double k = std::min(w > 0 ? W * (1 - 2 * margin) / w : 1e300, h > 0 ? H * (1 - 2 * margin) / h : 1e300);
    AcGeMatrix3d m;
    m(0, 0) = k, m(0, 3) = W / 2.0 - k * (lo.x + hi.x) / 2;
    m(1, 1) = k, m(1, 3) = H / 2.0 - k * (lo.y + hi.y) / 2;
    if (std::isfinite(k) && k > 0) tvx_draw_current_space(db, m, raster);
  }
  // 8 bits a pixel: the colour indexes' own colours, index 0 the host's black background.
  const int stride = W;  // a multiple of 4
  std::string d(40 + 256 * 4 + static_cast<std::size_t>(stride) * H, '\0');
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) d[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  put32(0, 40);
  put32(4, W);
  put32(8, H);
  d[12] = 1;   // planes
  d[14] = 8;   // bits
  put32(20, static_cast<std::uint32_t>(stride * H));
  put32(32, 256);  // colours used
  for (int i = 1; i < 256; ++i) {
    std::uint32_t rgb = AcCmEntityColor::lookUpRGB(static_cast<Adesk::UInt8>(i));
    d[40 + 4 * i] = static_cast<char>(rgb & 0xFF);
    d[40 + 4 * i + 1] = static_cast<char>((rgb >> 8) & 0xFF);
    d[40 + 4 * i + 2] = static_cast<char>((rgb >> 16) & 0xFF);
  }
  const std::vector<std::uint8_t>& px = raster.Pixels();
  std::memcpy(&d[40 + 256 * 4], px.data(), px.size());  // both bottom up
  return d;
}
