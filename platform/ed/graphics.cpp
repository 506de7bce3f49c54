#include "ed/graphics.h"
#include "ed/inputpoint.h"
#include "ed/docs.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <list>
#include <unordered_map>

#include "ed/cmdproc.h"
#include "ed/events.h"
#include "ed/input.h"
#include "ed/internal.h"
#include "ed/sysvars.h"
#include "ed/transcript.h"
#include "db/dbcolor.h"

namespace {
// The trace keeps drawing order; the index finds a vector on screen in constant time. Vectors are the
// same when their colours match and their ends, in either direction, fall on the same points of a
// 1e-9 grid (as the screen's XOR works on whole pixels).
struct TraceKey {
  double ends[6];
  int color;
  bool operator==(const TraceKey& o) const {
    return color == o.color && std::equal(std::begin(ends), std::end(ends), std::begin(o.ends));
  }
};
struct TraceKeyHash {
  size_t operator()(const TraceKey& k) const {
    size_t h = std::hash<int>()(k.color);
    for (double d : k.ends) h = h * 1000003u ^ std::hash<double>()(d);
    return h;
  }
};
std::list<TvxTraceVector> g_trace;
std::unordered_map<TraceKey, std::list<TvxTraceVector>::iterator, TraceKeyHash> g_index;
std::vector<TvxHighlight> g_highlights;

TraceKey KeyOf(const TvxTraceVector& v) {
  auto grid = [](double d) {
    double g = std::nearbyint(d * 1e9);
    return g == 0 ? 0.0 : g;  // one zero
  };
  double a[3], b[3];
  for (int k = 0; k < 3; ++k) a[k] = grid(v.from[k]), b[k] = grid(v.to[k]);
  bool swap = std::lexicographical_compare(b, b + 3, a, a + 3);
  TraceKey key{};
  for (int k = 0; k < 3; ++k) {
    key.ends[k] = swap ? b[k] : a[k];
    key.ends[k + 3] = swap ? a[k] : b[k];
  }
  key.color = v.color;
  return key;
}

void ClearTrace() {
  g_trace.clear();
  g_index.clear();
}

// The screen holds no more than this many temporary vectors (about 200 MB with the index): a few
// bytes of a hostile slide would otherwise ask for gigabytes. Vectors past it are not drawn.
constexpr size_t kMaxTraceVectors = size_t{1} << 20;

// XOR: drawing a vector that is on screen erases it.
void Xor(const TvxTraceVector& v) {
  TraceKey key = KeyOf(v);
  auto it = g_index.find(key);
  if (it != g_index.end()) {
    g_trace.erase(it->second);
    g_index.erase(it);
  } else if (g_trace.size() < kMaxTraceVectors) {
    g_index.emplace(key, g_trace.insert(g_trace.end(), v));
  }
}

void Transform(const double p[3], ads_matrix m, double out[3]) {
  if (!m) {
    for (int k = 0; k < 3; ++k) out[k] = p[k];
    return;
  }
  for (int r = 0; r < 3; ++r) out[r] = m[r][0] * p[0] + m[r][1] * p[1] + m[r][2] * p[2] + m[r][3];
}
}  // namespace

int acedGrDraw(const ads_point from, const ads_point to, int color, int hl) {
  if (!from || !to) return RTERROR;
  TvxTraceVector v{{from[0], from[1], from[2]}, {to[0], to[1], to[2]}, color, hl != 0};
  Xor(v);
  return RTNORM;
}

int acedGrVecs(const resbuf* vlist, ads_matrix mat) {
  int color = 7;
  for (const resbuf* rb = vlist; rb; rb = rb->rbnext) {
    if (rb->restype == RTSHORT) {
      color = rb->resval.rint;
      continue;
    }
    if (rb->restype != RTPOINT && rb->restype != RT3DPOINT) return RTERROR;
    const resbuf* second = rb->rbnext;
    if (!second || (second->restype != RTPOINT && second->restype != RT3DPOINT)) return RTERROR;
    TvxTraceVector v{};
    double a[3] = {rb->resval.rpoint[0], rb->resval.rpoint[1],
                   rb->restype == RTPOINT ? 0 : rb->resval.rpoint[2]};
    double b[3] = {second->resval.rpoint[0], second->resval.rpoint[1],
                   second->restype == RTPOINT ? 0 : second->resval.rpoint[2]};
    Transform(a, mat, v.from);
    Transform(b, mat, v.to);
    // Negative colours are highlighted vectors of that colour.
    v.color = color < 0 ? -color : color;
    v.highlight = color < 0;
    Xor(v);
    rb = second;
  }
  return RTNORM;
}

std::uint32_t acedGetRGB(int color) {
  if (color < 0 || color > 255) return 0;
  std::uint32_t rgb = AcCmEntityColor::lookUpRGB(static_cast<Adesk::UInt8>(color));
  return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

int acedGrClear() {
  ClearTrace();
  return RTNORM;
}

int acedRedraw(const ads_name ent, int mode) {
  if (!ent || ads_name_nil(ent)) {
    if (mode == 0) ClearTrace();
    return RTNORM;
  }
  if (mode == 3 || mode == 4) g_highlights.push_back({{ent[0], ent[1]}, mode == 3});
  return RTNORM;
}

std::vector<TvxTraceVector> tvx_graphics_trace() {
  return {g_trace.begin(), g_trace.end()};
}
const std::vector<TvxHighlight>& tvx_highlight_log() {
  return g_highlights;
}

namespace {
int (*g_sampler)(ads_point, ads_matrix) = nullptr;

void SampleMove(const TvxDirective& d) {
  if (!g_sampler || d.verb != L"move") return;
  TvxPointerState ps = tvx_pointer_state();
  ads_point p = {ps.x, ps.y, 0};
  tvx_input_computed_point(p);  // the point after the input-point filter, when one ran
  ads_matrix m = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  g_sampler(p, m);
}
}  // namespace

int acedDragGen(const ads_name, const ACHAR* prompt, int, int (*sampler)(ads_point, ads_matrix),
                ads_point result) {
  if (!sampler || !result) return RTERROR;
  auto saved = g_sampler;
  g_sampler = tvx_sysvar_int(L"DRAGMODE", 2) == 0 ? nullptr : sampler;
  // Cursor moves reach the sampler through the pointer hooks while the point input waits, after
  // the input-point filter and monitors.
  tvx_input_install_point_hook();
  tvx_events_add_pointer_hook(SampleMove);
  // Input-context reactors see the drag as a drag sequence around its point input.
  AcApDocument* doc = acDocManager->curDocument();
  std::vector<AcEdInputContextReactor*> reactors =
      doc ? doc->inputPointManager()->tvxReactors() : std::vector<AcEdInputContextReactor*>{};
  for (AcEdInputContextReactor* r : reactors) r->beginDragSequence(prompt);
  int rc = acedGetPoint(nullptr, prompt, result);
  AcGePoint3d pick = rc == RTNORM ? AcGePoint3d(result[0], result[1], result[2]) : AcGePoint3d();
  AcGeVector3d vec;
  // Reactors removed during the drag are not called.
  if (doc && acDocManager->document(doc->database()) == doc) reactors = doc->inputPointManager()->tvxReactors();
  for (AcEdInputContextReactor* r : reactors) r->endDragSequence(static_cast<Acad::PromptStatus>(rc), pick, vec);
  tvx_events_remove_pointer_hook(SampleMove);
  g_sampler = saved;
  return rc;
}
