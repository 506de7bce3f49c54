// Host commands that work on closed areas (BOUNDARY, -HATCH/-BHATCH, REGION) and SPLINE. An area
// around an internal point is found in the plan view from the lines, arcs, circles and lightweight
// polylines of the current space: the curves are cut at their crossings, every face of that plane
// graph is walked keeping it on the left, and the smallest face around the point gives the outside.
// With island detection, the closed outsides of the other groups of curves inside it are its
// islands, nested islands kept by the style (normal: every level; outer: the outermost; ignore:
// none). Texts are no islands.
#include <algorithm>
#include <cmath>
#include <cwctype>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "db/db.h"
#include "ed/cmdproc.h"
#include "ed/hostcmd_util.h"
#include "ed/input.h"
#include "ed/ssget.h"
#include "ed/sysvars.h"
#include "ed/transcript.h"
#include "ge/curve_math.h"
#include "ge/genurbs.h"

namespace {
using namespace tvxhost;
constexpr double kPi = 3.14159265358979323846;
constexpr double kMerge = 1e-7;  // ends closer than this are one vertex

struct Edge {
  AcGePoint2d a, b;
  double bulge = 0;
};

// The edges of one curve piece: lines, arcs (a circle as two halves) and polyline segments.
void PieceEdges(const tvxge::Curve& c, std::vector<Edge>& out) {
  auto p2 = [](const AcGePoint3d& p) { return AcGePoint2d(p.x, p.y); };
  double sign = c.normal().z < 0 ? -1 : 1;
  switch (c.type()) {
    case tvxge::CurveType::kLineSeg:
      out.push_back({p2(c.startPoint()), p2(c.endPoint()), 0});
      break;
    case tvxge::CurveType::kCircle:
      out.push_back({p2(c.pointAt(0)), p2(c.pointAt(kPi)), sign});
      out.push_back({p2(c.pointAt(kPi)), p2(c.pointAt(0)), sign});
      break;
    case tvxge::CurveType::kArc:
      out.push_back(
          {p2(c.startPoint()), p2(c.endPoint()), sign * std::tan((c.endParam() - c.startParam()) / 4)});
      break;
    case tvxge::CurveType::kPolyline: {
      const auto& v = c.vertices();
      const auto& b = c.bulges();
      size_t n = c.isClosed() ? v.size() : v.size() - 1;
      for (size_t i = 0; i < n && v.size() > 1; ++i)
        out.push_back({p2(v[i]), p2(v[(i + 1) % v.size()]), (i < b.size() ? b[i] : 0) * sign});
      break;
    }
    default:
      break;
  }
}

tvxge::Curve EdgeCurve(const Edge& e) {
  return tvxge::Curve::polyline({AcGePoint3d(e.a.x, e.a.y, 0), AcGePoint3d(e.b.x, e.b.y, 0)}, {e.bulge},
                                false);
}

// A curve lying in the XY plane as the tracing takes it: lines, arcs, circles and polylines as they
// are; ellipses and splines as fine polylines (their crossings and areas need no exact form).
void AddFlat(const tvxge::Curve& c, std::vector<tvxge::Curve>& out) {
  if (!c.isValid()) return;
  AcGeExtents3d x = c.extents();
  if (std::fabs(x.minPoint().z) > 1e-9 || std::fabs(x.maxPoint().z) > 1e-9) return;
  switch (c.type()) {
    case tvxge::CurveType::kLineSeg:
      out.push_back(c);
      break;
    case tvxge::CurveType::kArc:
    case tvxge::CurveType::kCircle:
    case tvxge::CurveType::kPolyline:
      if (c.normal().isParallelTo(AcGeVector3d::kZAxis)) out.push_back(c);
      break;
    case tvxge::CurveType::kEllipse:
    case tvxge::CurveType::kSpline: {
      std::vector<AcGePoint3d> pts = c.sample(64);
      bool closed = c.isClosed();
      if (closed && pts.size() > 2) pts.pop_back();
      if (pts.size() < 2) return;
      for (auto& p : pts) p.z = 0;
      out.push_back(tvxge::Curve::polyline(pts, std::vector<double>(pts.size(), 0.0), closed));
      break;
    }
    default:
      break;
  }
}

// The curves of one entity; a block reference gives those of its block, placed as it is, nested
// references included (a drawing's parts are often inserted symbols).
void EntityCurves(const AcDbEntity* e, std::vector<tvxge::Curve>& out, int depth) {
  if (const AcDbCurve* curve = AcDbCurve::cast(e)) {
    tvxge::Curve c;
    if (curve->tvxCurve(c)) AddFlat(c, out);
    return;
  }
  if (!AcDbBlockReference::cast(e) || depth > 16) return;
  AcArray<AcDbEntity*> parts;
  // A failed explode (a scale some part cannot take) may have made some parts already.
  bool exploded = e->explode(parts) == Acad::eOk;
  for (int i = 0; i < parts.length(); ++i) {
    if (exploded) EntityCurves(parts[i], out, depth + 1);
    delete parts[i];
  }
}

// The curves of the current space (or of the given ids) in the XY plane.
std::vector<tvxge::Curve> Curves(const std::vector<AcDbObjectId>* only) {
  std::vector<tvxge::Curve> out;
  std::vector<AcDbObjectId> ids;
  if (only) {
    ids = *only;
  } else {
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, CurDb()->currentSpaceId(), AcDb::kForRead) != Acad::eOk) return out;
    AcDbBlockTableRecordIterator* it = nullptr;
    space->newIterator(it);
    for (; it && !it->done(); it->step()) {
      AcDbObjectId id;
      if (it->getEntityId(id) == Acad::eOk) ids.push_back(id);
    }
    delete it;
    space->close();
  }
  for (const auto& id : ids) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
    EntityCurves(e, out, 0);
    e->close();
  }
  return out;
}

// Drawings other programs wrote often leave ends a little apart (arcs stored with rounded angles
// meet only within about 1e-4 on a drawing 30 units wide). An end that meets no other end is moved
// to the nearest end, else onto the nearest edge (which is cut there), when that lies within a
// distance tied to the drawing's size; ends that already meet stay as they are.
constexpr double kGapRatio = 1e-5;

double GapOf(const std::vector<Edge>& edges) {
  if (edges.empty()) return kMerge;
  AcGePoint2d lo = edges[0].a, hi = edges[0].a;
  for (const Edge& e : edges)
    for (const AcGePoint2d& p : {e.a, e.b}) {
      lo.set(std::min(lo.x, p.x), std::min(lo.y, p.y));
      hi.set(std::max(hi.x, p.x), std::max(hi.y, p.y));
    }
  return std::max(kMerge, kGapRatio * std::max(hi.x - lo.x, hi.y - lo.y));
}

// Points in square cells: the neighbours of a point are in its cell and the eight around it.
class PointGrid {
 public:
  explicit PointGrid(double cell) : cell_(cell) {}
  void Add(const AcGePoint2d& p, int id) { cells_[Key(p, 0, 0)].push_back(id); }
  template <class Fn>
  void Near(const AcGePoint2d& p, Fn fn) const {
    for (long long dx = -1; dx <= 1; ++dx)
      for (long long dy = -1; dy <= 1; ++dy) {
        auto it = cells_.find(Key(p, dx, dy));
        if (it != cells_.end())
          for (int id : it->second) fn(id);
      }
  }

 private:
  std::pair<long long, long long> Key(const AcGePoint2d& p, long long dx, long long dy) const {
    return {static_cast<long long>(std::floor(p.x / cell_)) + dx, static_cast<long long>(std::floor(p.y / cell_)) + dy};
  }
  double cell_;
  std::map<std::pair<long long, long long>, std::vector<int>> cells_;
};

void CloseGaps(std::vector<Edge>& edges) {
  const double gap = GapOf(edges);
  if (gap <= kMerge) return;
  // End k is edge k / 2, its start (even) or its end (odd).
  auto at = [&](int k) -> AcGePoint2d& { return k % 2 ? edges[k / 2].b : edges[k / 2].a; };
  const int ends = static_cast<int>(edges.size() * 2);
  PointGrid fine(kMerge), coarse(gap);
  for (int k = 0; k < ends; ++k) fine.Add(at(k), k), coarse.Add(at(k), k);
  auto meets = [&](int k) {
    bool met = false;
    fine.Near(at(k), [&](int o) { met = met || (o != k && (at(o) - at(k)).length() < kMerge); });
    return met;
  };
  std::vector<char> loose(ends, 0);
  for (int k = 0; k < ends; ++k) loose[k] = !meets(k);
  // Edges by the cells (a 64th of the drawing) of their boxes; an edge whose box spans many cells
  // (a long diagonal) is looked at for every end.
  const double cell = std::max(gap, gap / kGapRatio / 64);
  std::map<std::pair<long long, long long>, std::vector<int>> byCell;
  std::vector<int> wide;
  std::vector<tvxge::Curve> curve;
  curve.reserve(edges.size());
  for (size_t i = 0; i < edges.size(); ++i) {
    curve.push_back(EdgeCurve(edges[i]));
    AcGeExtents3d x = curve.back().extents();
    long long x0 = static_cast<long long>(std::floor((x.minPoint().x - gap) / cell));
    long long x1 = static_cast<long long>(std::floor((x.maxPoint().x + gap) / cell));
    long long y0 = static_cast<long long>(std::floor((x.minPoint().y - gap) / cell));
    long long y1 = static_cast<long long>(std::floor((x.maxPoint().y + gap) / cell));
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > 256) {
      wide.push_back(static_cast<int>(i));
      continue;
    }
    for (long long cx = x0; cx <= x1; ++cx)
      for (long long cy = y0; cy <= y1; ++cy) byCell[{cx, cy}].push_back(static_cast<int>(i));
  }
  std::vector<std::vector<double>> cuts(edges.size());
  for (int k = 0; k < ends; ++k) {
    if (!loose[k]) continue;
    const AcGePoint2d p = at(k);
    int bestEnd = -1;
    double best = gap;
    coarse.Near(p, [&](int o) {
      double d = (at(o) - p).length();
      if (o / 2 != k / 2 && d < best) best = d, bestEnd = o;
    });
    if (bestEnd >= 0) {
      at(k) = at(bestEnd);
      loose[k] = loose[bestEnd] = 0;
      continue;
    }
    int bestEdge = -1;
    AcGePoint3d onEdge;
    auto look = [&](int i) {
      if (i == k / 2) return;
      AcGePoint3d q = curve[i].closestPoint(AcGePoint3d(p.x, p.y, 0));
      double d = std::hypot(q.x - p.x, q.y - p.y);
      if (d < best) best = d, bestEdge = i, onEdge = q;
    };
    auto it = byCell.find({static_cast<long long>(std::floor(p.x / cell)), static_cast<long long>(std::floor(p.y / cell))});
    if (it != byCell.end())
      for (int i : it->second) look(i);
    for (int i : wide) look(i);
    double t;
    if (bestEdge < 0 || !curve[bestEdge].paramAt(onEdge, t)) continue;
    at(k) = AcGePoint2d(onEdge.x, onEdge.y);
    loose[k] = 0;
    cuts[bestEdge].push_back(t);
  }
  // An end lying on another edge (where a crossing of the two was not found, or a line drawn over
  // part of another) cuts that edge there, so that the edge's pieces meet the end.
  for (int k = 0; k < ends; ++k) {
    const AcGePoint2d p = at(k);
    auto on = [&](int i) {
      if (i == k / 2) return;
      AcGePoint3d q = curve[i].closestPoint(AcGePoint3d(p.x, p.y, 0));
      double t;
      if (std::hypot(q.x - p.x, q.y - p.y) >= kMerge || (edges[i].a - p).length() < kMerge ||
          (edges[i].b - p).length() < kMerge || !curve[i].paramAt(q, t))
        return;
      cuts[i].push_back(t);
    };
    auto it = byCell.find({static_cast<long long>(std::floor(p.x / cell)), static_cast<long long>(std::floor(p.y / cell))});
    if (it != byCell.end())
      for (int i : it->second) on(i);
    for (int i : wide) on(i);
  }
  std::vector<Edge> out;
  for (size_t i = 0; i < edges.size(); ++i) {
    if (cuts[i].empty()) {
      out.push_back(edges[i]);
      continue;
    }
    std::sort(cuts[i].begin(), cuts[i].end());
    // The edge itself, its ends moved or not, is what gets cut.
    for (const auto& piece : EdgeCurve(edges[i]).split(cuts[i])) PieceEdges(piece, out);
  }
  std::erase_if(out, [](const Edge& e) { return (e.a - e.b).length() < kMerge; });
  edges.swap(out);
}

// The curves cut at every crossing, as edges. Only pairs whose extents overlap are intersected
// (a sweep along X), so large drawings stay fast.
std::vector<Edge> Edges(const std::vector<tvxge::Curve>& curves) {
  std::vector<Edge> out;
  size_t n = curves.size();
  std::vector<AcGeExtents3d> box(n);
  std::vector<size_t> order(n);
  for (size_t i = 0; i < n; ++i) box[i] = curves[i].extents(), order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](size_t a, size_t b) { return box[a].minPoint().x < box[b].minPoint().x; });
  std::vector<std::vector<double>> params(n);
  const double pad = 1e-9;
  for (size_t oi = 0; oi < n; ++oi) {
    size_t i = order[oi];
    for (size_t oj = oi + 1; oj < n; ++oj) {
      size_t j = order[oj];
      if (box[j].minPoint().x > box[i].maxPoint().x + pad) break;
      if (box[j].minPoint().y > box[i].maxPoint().y + pad || box[j].maxPoint().y < box[i].minPoint().y - pad)
        continue;
      for (const auto& p : tvxge::intersect(curves[i], curves[j], tvxge::Extend::kOnBothOperands)) {
        double t;
        if (curves[i].paramAt(p, t)) params[i].push_back(t);
        if (curves[j].paramAt(p, t)) params[j].push_back(t);
      }
    }
  }
  for (size_t i = 0; i < n; ++i) {
    const tvxge::Curve& c = curves[i];
    if (c.type() == tvxge::CurveType::kPolyline)
      for (int k = 1; k < c.numSegments(); ++k) params[i].push_back(k);
    std::sort(params[i].begin(), params[i].end());
    // A circle cut at one point only (a line ending on it) would come back as one arc all the way
    // round, whose ends meet: it is cut at the opposite point too.
    if (c.type() == tvxge::CurveType::kCircle && !params[i].empty() &&
        params[i].back() - params[i].front() <= 1e-9)
      params[i].push_back(params[i].front() + kPi);
    if (params[i].empty()) {
      PieceEdges(c, out);
      continue;
    }
    for (const auto& piece : c.split(params[i])) PieceEdges(piece, out);
  }
  // Pieces too short to walk are dropped.
  std::erase_if(out, [](const Edge& e) { return (e.a - e.b).length() < kMerge; });
  CloseGaps(out);
  return out;
}

double Heading(const Edge& e, bool forward) {
  AcGeVector2d chord = forward ? e.b - e.a : e.a - e.b;
  double b = forward ? e.bulge : -e.bulge;
  return std::atan2(chord.y, chord.x) - 2 * std::atan(b);
}

// A closed loop as polyline vertices and bulges, its signed area (counter-clockwise positive) and
// a box that holds it (arcs counted with their whole circle).
struct Loop {
  std::vector<AcGePoint2d> v;
  std::vector<double> b;
  double area = 0;
  AcGePoint2d lo, hi;
};

// The circle of a bulged segment: centre, radius; the arc lies on the right of a->b for a positive
// bulge.
void ArcCircle(const AcGePoint2d& a, const AcGePoint2d& b, double bulge, AcGePoint2d& c, double& r) {
  AcGeVector2d d = b - a;
  double len = d.length(), k = std::fabs(bulge);
  AcGeVector2d toArc = AcGeVector2d(d.y, -d.x) / len * (bulge > 0 ? 1 : -1);
  r = len / 2 * (1 + k * k) / (2 * k);
  c = a + d / 2 + toArc * (k * len / 2 - r);
}

Loop MakeLoop(std::vector<AcGePoint2d> v, std::vector<double> b) {
  Loop l;
  l.v = std::move(v);
  l.b = std::move(b);
  l.lo = l.hi = l.v.empty() ? AcGePoint2d() : l.v[0];
  for (size_t i = 0; i < l.v.size(); ++i) {
    const AcGePoint2d &a = l.v[i], &e = l.v[(i + 1) % l.v.size()];
    double bulge = l.b[i];
    l.area += (a.x * e.y - e.x * a.y) / 2;
    double pad = 0;
    AcGePoint2d c = a;
    if (bulge != 0) {
      double th = 4 * std::atan(bulge), chord = (e - a).length(), r = chord / (2 * std::sin(th / 2));
      l.area += r * r * (th - std::sin(th)) / 2;
      ArcCircle(a, e, bulge, c, pad);
    }
    l.lo.set(std::min({l.lo.x, a.x, c.x - pad}), std::min({l.lo.y, a.y, c.y - pad}));
    l.hi.set(std::max({l.hi.x, a.x, c.x + pad}), std::max({l.hi.y, a.y, c.y + pad}));
  }
  return l;
}

bool InBox(const Loop& l, const AcGePoint2d& p) {
  return p.x >= l.lo.x && p.x <= l.hi.x && p.y >= l.lo.y && p.y <= l.hi.y;
}

// Even-odd: the polygon of the chords, toggled by the circular segment between each bulged chord
// and its arc. Exact for arcs, and a stretch walked out and back cancels itself.
bool Inside(const Loop& l, const AcGePoint2d& p) {
  if (!InBox(l, p)) return false;
  bool in = false;
  for (size_t i = 0; i < l.v.size(); ++i) {
    const AcGePoint2d &a = l.v[i], &e = l.v[(i + 1) % l.v.size()];
    if ((a.y > p.y) != (e.y > p.y) && p.x < a.x + (p.y - a.y) * (e.x - a.x) / (e.y - a.y)) in = !in;
    if (l.b[i] == 0) continue;
    AcGePoint2d c;
    double r;
    ArcCircle(a, e, l.b[i], c, r);
    AcGeVector2d d = e - a;
    double side = d.x * (p.y - a.y) - d.y * (p.x - a.x);  // > 0: left of a->e
    if ((p - c).length() < r && (l.b[i] > 0 ? side < 0 : side > 0)) in = !in;
  }
  return in;
}

// The curves cut at their crossings as a plane graph. Half edge 2i walks edge i forwards, 2i + 1
// backwards; each half edge belongs to one cycle that keeps a face on its left: a face's outside
// runs counter-clockwise, the outside of a connected group of curves clockwise.
class Graph {
 public:
  explicit Graph(std::vector<Edge> edges) : edges_(std::move(edges)) {
    BuildNodes();
    BuildCycles();
  }

  // The loops of the area around pt: its outside first (counter-clockwise), then the islands as
  // the style keeps them (0 every level, 1 the outermost, 2 none); false when pt is in no closed area.
  bool Find(const AcGePoint2d& pick, bool islands, int style, std::vector<Loop>& out) const {
    // A point on an edge belongs to the area on one side of it: it is taken a hair's breadth up
    // and to the right (a direction no drawn edge is likely to follow).
    AcGePoint2d pt = pick;
    double scale = std::max({1.0, std::fabs(pick.x), std::fabs(pick.y)});
    for (const Edge& e : edges_) {
      AcGePoint3d q = EdgeCurve(e).closestPoint(AcGePoint3d(pick.x, pick.y, 0));
      if (std::hypot(q.x - pick.x, q.y - pick.y) <= 1e-9 * scale) {
        pt = pick + AcGeVector2d(0.6, 0.8) * (1e-6 * scale);
        break;
      }
    }
    int face = -1;
    double best = 0;
    for (size_t c = 0; c < cycles_.size(); ++c) {
      const Loop& l = cycleLoops_[c];
      if (l.area <= 1e-12 || (face >= 0 && l.area >= best) || !Inside(l, pt)) continue;
      face = static_cast<int>(c);
      best = l.area;
    }
    if (face < 0) return false;
    // Stretches hanging into the area are walked out and back: they drop out; islands joined to
    // the outside by such a stretch come apart as clockwise loops.
    std::vector<Loop> outer, candidates;
    for (auto& l : Split(cycles_[face])) (l.area > 0 ? outer : candidates).push_back(std::move(l));
    if (outer.empty()) return false;
    std::sort(outer.begin(), outer.end(), [](const Loop& a, const Loop& b) { return a.area > b.area; });
    Loop boundary = StartAtRay(outer[0], pt);
    out.push_back(boundary);
    if (!islands || style == 2) return true;
    // Other groups of curves inside the outside: their outsides are islands.
    int home = comp_[from_[cycles_[face][0]]];
    for (size_t g = 0; g < groupOutside_.size(); ++g) {
      int c = groupOutside_[g];
      if (c < 0 || static_cast<int>(g) == home) continue;
      const Loop& l = cycleLoops_[c];
      if (!Inside(boundary, l.v[0])) continue;
      for (auto& part : Split(cycles_[c]))
        if (part.area < -1e-12) candidates.push_back(std::move(part));
    }
    std::vector<Loop> kept;
    for (size_t i = 0; i < candidates.size(); ++i) {
      if (candidates[i].area > -1e-12) continue;
      int depth = 0;
      for (size_t j = 0; j < candidates.size() && (style == 0 || depth == 0); ++j)
        if (j != i && candidates[j].area < -1e-12 && Inside(candidates[j], candidates[i].v[0])) ++depth;
      if (style == 0 || depth == 0) kept.push_back(StartLowest(candidates[i]));
    }
    out.insert(out.end(), kept.begin(), kept.end());
    return true;
  }

 private:
  AcGePoint2d Start(int h) const { return h % 2 ? edges_[h / 2].b : edges_[h / 2].a; }
  double Bulge(int h) const { return h % 2 ? -edges_[h / 2].bulge : edges_[h / 2].bulge; }
  // The signed curvature of a half edge: > 0 bending left (counter-clockwise), 0 straight.
  double Bend(int h) const {
    double b = Bulge(h);
    if (b == 0) return 0;
    const Edge& e = edges_[h / 2];
    double chord = (e.b - e.a).length();
    double r = chord * (1 + b * b) / (4 * std::fabs(b));
    return r > 0 ? (b > 0 ? 1 : -1) / r : 0;
  }

  // Vertices in a grid of cells of the merge distance: a point looks in its cell and the neighbours.
  void BuildNodes() {
    std::map<std::pair<long long, long long>, std::vector<int>> grid;
    auto cell = [](double v) { return static_cast<long long>(std::floor(v / kMerge)); };
    auto node = [&](const AcGePoint2d& p) {
      long long cx = cell(p.x), cy = cell(p.y);
      for (long long dx = -1; dx <= 1; ++dx)
        for (long long dy = -1; dy <= 1; ++dy) {
          auto it = grid.find({cx + dx, cy + dy});
          if (it == grid.end()) continue;
          for (int i : it->second)
            if ((nodes_[i] - p).length() < kMerge) return i;
        }
      nodes_.push_back(p);
      int id = static_cast<int>(nodes_.size() - 1);
      grid[{cx, cy}].push_back(id);
      return id;
    };
    // An edge drawn twice (a line over part of another, cut where the other's end lies) is walked
    // once: two edges between the same vertices along the same way would make a face of no area
    // whose walks cross the faces beside it.
    std::map<std::pair<int, int>, std::vector<double>> seen;  // vertices, lowest first -> bulges
    std::vector<Edge> kept;
    for (const Edge& e : edges_) {
      int a = node(e.a), b = node(e.b);
      std::pair<int, int> key = a < b ? std::pair{a, b} : std::pair{b, a};
      double bulge = a < b ? e.bulge : -e.bulge;
      std::vector<double>& bulges = seen[key];
      if (std::any_of(bulges.begin(), bulges.end(), [&](double o) { return std::fabs(o - bulge) <= 1e-9; }))
        continue;
      bulges.push_back(bulge);
      kept.push_back(e);
      from_.push_back(a), to_.push_back(b), heading_.push_back(Heading(e, true));
      from_.push_back(b), to_.push_back(a), heading_.push_back(Heading(e, false));
    }
    edges_.swap(kept);
    // Connected groups of curves.
    comp_.resize(nodes_.size());
    for (size_t i = 0; i < comp_.size(); ++i) comp_[i] = static_cast<int>(i);
    std::function<int(int)> root = [&](int i) { return comp_[i] == i ? i : comp_[i] = root(comp_[i]); };
    for (size_t h = 0; h < from_.size(); h += 2) comp_[root(from_[h])] = root(to_[h]);
    for (size_t i = 0; i < comp_.size(); ++i) comp_[i] = root(static_cast<int>(i));
  }

  void BuildCycles() {
    std::vector<std::vector<int>> outgoing(nodes_.size());
    for (size_t h = 0; h < from_.size(); ++h) outgoing[from_[h]].push_back(static_cast<int>(h));
    // The next half edge keeps the face on the left: the sharpest left turn at the end. Edges that
    // leave in the same direction (an arc tangent to a line, as fillets and bosses meet their
    // sides) are told apart by how they bend: the one bending most to the left is the sharper turn.
    std::vector<int> next(from_.size(), -1);
    for (size_t h = 0; h < from_.size(); ++h) {
      double arrive = heading_[h] + 4 * std::atan(Bulge(static_cast<int>(h)));
      double back = arrive + kPi, bestTurn = 1e9;
      for (int o : outgoing[to_[h]]) {
        double turn = std::fmod(back - heading_[o], 2 * kPi);
        if (turn < 0) turn += 2 * kPi;
        // Leaving along the way we came (an arc ending where it touches a line): the edge that
        // bends more to the right than the way back lies just clockwise of it, the sharpest turn
        // of all; one bending more to the left the widest.
        if (turn <= 1e-9 || turn >= 2 * kPi - 1e-9)
          turn = Bend(o) < Bend(static_cast<int>(h ^ 1)) - 1e-9 ? 0 : 2 * kPi;
        if (o == static_cast<int>(h ^ 1)) turn = 2 * kPi + 1;  // back the same way
        bool tie = std::fabs(turn - bestTurn) <= 1e-9;
        if (turn < bestTurn - 1e-9 || (tie && next[h] >= 0 && Bend(o) > Bend(next[h])))
          bestTurn = std::min(turn, bestTurn), next[h] = o;
      }
    }
    cycleOf_.assign(from_.size(), -1);
    for (size_t h0 = 0; h0 < from_.size(); ++h0) {
      if (cycleOf_[h0] >= 0) continue;
      int id = static_cast<int>(cycles_.size());
      std::vector<int> cyc;
      for (int h = static_cast<int>(h0); h >= 0 && cycleOf_[h] < 0; h = next[h]) {
        cycleOf_[h] = id;
        cyc.push_back(h);
      }
      cycleLoops_.push_back(LoopOf(cyc));
      cycles_.push_back(std::move(cyc));
    }
    // The outside of each group: its most negative cycle.
    groupOutside_.assign(nodes_.size(), -1);
    for (size_t c = 0; c < cycles_.size(); ++c) {
      int g = comp_[from_[cycles_[c][0]]];
      double a = cycleLoops_[c].area;
      if (a < -1e-12 && (groupOutside_[g] < 0 || a < cycleLoops_[groupOutside_[g]].area))
        groupOutside_[g] = static_cast<int>(c);
    }
  }

  Loop LoopOf(const std::vector<int>& halves) const {
    std::vector<AcGePoint2d> v;
    std::vector<double> b;
    for (int h : halves) v.push_back(Start(h)), b.push_back(Bulge(h));
    return MakeLoop(std::move(v), std::move(b));
  }

  // A cycle without its out-and-back stretches, cut where it closes on itself.
  std::vector<Loop> Split(const std::vector<int>& cycle) const {
    std::vector<Loop> out;
    std::vector<int> stack;
    std::map<int, std::vector<size_t>> at;  // node -> stack positions starting there
    for (int h : cycle) {
      if (cycleOf_[h ^ 1] == cycleOf_[h]) continue;
      stack.push_back(h);
      at[from_[h]].push_back(stack.size() - 1);
      auto it = at.find(to_[h]);
      if (it == at.end() || it->second.empty()) continue;
      size_t p = it->second.back();
      std::vector<int> closed(stack.begin() + static_cast<long>(p), stack.end());
      for (size_t k = p; k < stack.size(); ++k) at[from_[stack[k]]].pop_back();
      stack.resize(p);
      out.push_back(LoopOf(closed));
    }
    return out;
  }

  // The outside starts where a ray from pt to the right first meets it going up, as the host's
  // boundary does.
  Loop StartAtRay(const Loop& l, const AcGePoint2d& pt) const {
    const double far = 1e9;
    tvxge::Curve ray = tvxge::Curve::lineSeg(AcGePoint3d(pt.x, pt.y, 0), AcGePoint3d(pt.x + far, pt.y, 0));
    size_t n = l.v.size(), start = 0;
    double best = far;
    bool bestAtEnd = true;
    for (size_t i = 0; i < n; ++i) {
      tvxge::Curve c = EdgeCurve({l.v[i], l.v[(i + 1) % n], l.b[i]});
      for (const auto& p : tvxge::intersect(ray, c, tvxge::Extend::kOnBothOperands)) {
        double d = p.x - pt.x, t;
        if (d <= 0 || d > best || !c.paramAt(p, t)) continue;
        AcGeVector3d tan = c.firstDeriv(t);
        if (std::fabs(tan.y) < 1e-12 || tan.y < 0) continue;
        bool atEnd = std::fabs(t - c.endParam()) < 1e-9;
        if (d < best - 1e-12 || (bestAtEnd && !atEnd)) best = d, start = i, bestAtEnd = atEnd;
      }
    }
    return Rotated(l, start);
  }

  static Loop StartLowest(const Loop& l) {
    size_t start = 0;
    for (size_t i = 1; i < l.v.size(); ++i)
      if (l.v[i].y < l.v[start].y - 1e-12 ||
          (std::fabs(l.v[i].y - l.v[start].y) <= 1e-12 && l.v[i].x < l.v[start].x))
        start = i;
    return Rotated(l, start);
  }

  static Loop Rotated(Loop l, size_t start) {
    std::rotate(l.v.begin(), l.v.begin() + static_cast<long>(start), l.v.end());
    std::rotate(l.b.begin(), l.b.begin() + static_cast<long>(start), l.b.end());
    return l;
  }

  std::vector<Edge> edges_;
  std::vector<AcGePoint2d> nodes_;
  std::vector<int> from_, to_, comp_, cycleOf_, groupOutside_;
  std::vector<double> heading_;
  std::vector<std::vector<int>> cycles_;
  std::vector<Loop> cycleLoops_;
};
int AskPoint(const wchar_t* prompt, const wchar_t* kws, AcGePoint2d& out, std::wstring* kw) {
  acedInitGet(0, kws);
  ads_point p;
  int rc = GetKw(acedGetPoint(nullptr, prompt, p), kw);
  if (rc == RTNORM) {
    AcGePoint3d w = Ucs() * AcGePoint3d(p[0], p[1], p[2]);
    out = AcGePoint2d(w.x, w.y);
  }
  return rc;
}

AcDbObjectId Append(AcDbEntity* ent) {
  AcDbDatabase* db = CurDb();
  AcDbObjectId id;
  ent->setDatabaseDefaults(db);
  // A hatch takes HPCOLOR when it names a colour; "." leaves it the current colour.
  int hatchColor = AcDbHatch::cast(ent) ? tvx_color_index_of_text(tvx_sysvar_string(L"HPCOLOR")) : -1;
  if (hatchColor >= 0) ent->setColorIndex(static_cast<Adesk::UInt16>(hatchColor));
  if (AppendToSpace(db->currentSpaceId(), ent, &id) == Acad::eOk) ent->close();
  return id;
}

const wchar_t* kNoBoundary = L"有効な境界が見つかりません。";

// Island detection and style are kept per drawing between runs of BOUNDARY and the hatch commands:
// a run that only answers the advanced options changes what the next run finds.
struct AreaSettings {
  bool islands = true;
  int style = 0;  // 0 normal, 1 outer, 2 ignore
};
AreaSettings& Settings() {
  // Never destroyed: it outlives the document manager at exit.
  static auto* manager = new AcApDataManager<AreaSettings>();
  return manager->docData();
}

// One answer of a Yes/No question; Enter keeps the value.
int AskYesNo(const std::wstring& prompt, bool& value) {
  acedInitGet(0, L"Yes No");
  wchar_t buf[32] = L"";
  int rc = acedGetKword((prompt + L" [はい(Y)/いいえ(N)] <" + (value ? L"はい" : L"いいえ") + L">: ").c_str(),
                        buf);
  if (rc == RTNORM) value = Upper(buf) == L"YES";
  return rc == RTCAN ? RTCAN : RTNORM;
}

// Advanced options. Island detection and style change the search; the object type (BOUNDARY)
// chooses polylines or regions; boundary set, retain, associativity and gap tolerance are
// answered and have no effect: the search always uses the current space and hatches are never
// associative.
int Advanced(bool* region) {
  AreaSettings& s = Settings();
  for (;;) {
    acedInitGet(0, L"Boundary Retain Island Style Associativity Gap Object eXit");
    wchar_t buf[64] = L"";
    int rc = acedGetKword(
        L"\nオプションを入力 "
        L"[境界セット(B)/保持(R)/島検出(I)/スタイル(S)/関連付け(A)/ギャップ許容差(G)/オブジェクト タイプ(O)/"
        L"終了(X)] <終了>: ",
        buf);
    if (rc == RTCAN) return RTCAN;
    std::wstring kw = rc == RTNORM ? Upper(buf) : L"EXIT";
    if (kw == L"EXIT") return RTNORM;
    if (kw == L"ISLAND") {
      if (AskYesNo(L"\n島検出をしますか?", s.islands) == RTCAN) return RTCAN;
      if (!s.islands) {
        // Without island detection the host asks how to cast its ray; the search is the same.
        acedInitGet(0, L"Nearest +X -X +Y -Y Angle");
        rc = acedGetKword(
            L"\nレイ キャスティングのタイプを入力 [最も近い(N)/+X/-X/+Y/-Y/角度(A)] <最も近い>: ", buf);
        if (rc == RTCAN) return RTCAN;
        if (rc == RTNORM && Upper(buf) == L"ANGLE") {
          double a = 0;
          if (acedGetAngle(nullptr, L"\nレイ キャスティングの角度を指定 <0>: ", &a) == RTCAN) return RTCAN;
        }
      }
    } else if (kw == L"STYLE") {
      static const wchar_t* names[] = {L"標準", L"外側", L"無視"};
      acedInitGet(0, L"Normal Outer Ignore");
      rc = acedGetKword(
          (L"\n島検出スタイルを入力 [無視(I)/外側(O)/標準(N)] <" + std::wstring(names[s.style]) + L">: ")
              .c_str(),
          buf);
      if (rc == RTCAN) return RTCAN;
      if (rc == RTNORM) {
        std::wstring v = Upper(buf);
        s.style = v == L"NORMAL" ? 0 : v == L"OUTER" ? 1 : 2;
      }
    } else if (kw == L"OBJECT") {
      bool r = region && *region;
      acedInitGet(0, L"Region Polyline");
      rc = acedGetKword((L"\n境界オブジェクトのタイプを入力 [リージョン(R)/ポリライン(P)] <" +
                         std::wstring(r ? L"リージョン" : L"ポリライン") + L">: ")
                            .c_str(),
                        buf);
      if (rc == RTCAN) return RTCAN;
      if (rc == RTNORM && region) *region = Upper(buf) == L"REGION";
    } else {
      wchar_t val[256] = L"";
      rc = acedGetString(0, (L"\n" + kw + L" の値を入力: ").c_str(), val);
      if (rc == RTCAN) return RTCAN;
    }
  }
}

// The areas around picked points. A pick is checked at once (a failure is reported and the prompt
// comes again); the loops are taken when the points end, with the island settings answered by then.
// The drawing is read at the first pick.
struct Search {
  std::unique_ptr<Graph> graph;
  std::vector<AcGePoint2d> points;
  void Pick(const AcGePoint2d& p) {
    if (!graph) graph = std::make_unique<Graph>(Edges(Curves(nullptr)));
    std::vector<Loop> found;
    if (graph->Find(p, false, 2, found)) {
      points.push_back(p);
    } else {
      Say(kNoBoundary);
    }
  }
  // Per area: its outside, then its islands.
  std::vector<std::vector<Loop>> Areas() const {
    std::vector<std::vector<Loop>> out;
    for (const auto& p : points) {
      out.emplace_back();
      graph->Find(p, Settings().islands, Settings().style, out.back());
    }
    return out;
  }
};

// ---- BOUNDARY ----

AcDbPolyline* LoopPolyline(const Loop& l) {
  auto* pl = new AcDbPolyline();
  for (unsigned i = 0; i < l.v.size(); ++i) pl->addVertexAt(i, l.v[i], l.b[i]);
  pl->setClosed(true);
  return pl;
}

// PLINETYPE 0: the older 2D polyline with its VERTEX and SEQEND entities.
AcDb2dPolyline* LoopHeavyPolyline(const Loop& l) {
  AcGePoint3dArray pts;
  AcGeDoubleArray bulges;
  for (unsigned i = 0; i < l.v.size(); ++i) pts.append(AcGePoint3d(l.v[i].x, l.v[i].y, 0)), bulges.append(l.b[i]);
  return new AcDb2dPolyline(AcDb::k2dSimplePoly, pts, 0, true, 0, 0, &bulges);
}

int Boundary() {
  // Each point is searched when picked (a failure is reported and the prompt comes again); the
  // polylines or regions are appended when the points end: the outside of each area, then its
  // islands.
  bool region = false;
  Search search;
  bool failed = false, acknowledged = false;
  for (;;) {
    std::wstring kw;
    AcGePoint2d p;
    // After a point that found nothing the host waits for the error to be taken note of: the next
    // empty answer does that and the command stays at its prompt; run by acedCommandS from a
    // command function, it then waits for that function's next call even while the stream holds
    // more.
    if (acknowledged) tvx_command_hold_next_input();
    acknowledged = false;
    int rc =
        AskPoint(search.points.empty() ? L"\n内側の点を指定 または [詳細設定(A)]: " : L"\n内側の点を指定: ",
                 L"Advanced", p, &kw);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTKWORD) {
      if (Advanced(&region) == RTCAN) return RTCAN;
      continue;
    }
    if (rc != RTNORM) {
      if (failed) {
        failed = false;
        acknowledged = true;
        continue;
      }
      break;
    }
    const size_t before = search.points.size();
    search.Pick(p);
    failed = search.points.size() == before;
  }
  std::vector<Loop> loops;
  for (auto& area : search.Areas()) loops.insert(loops.end(), area.begin(), area.end());
  int made = 0;
  const bool heavy = tvx_sysvar_int(L"PLINETYPE", 2) == 0;
  for (const Loop& l : loops) {
    if (!region && heavy) {
      if (!Append(LoopHeavyPolyline(l)).isNull()) ++made;
      continue;
    }
    AcDbPolyline* pl = LoopPolyline(l);
    if (!region) {
      if (!Append(pl).isNull()) ++made;
      continue;
    }
    AcDbVoidPtrArray curves, regions;
    curves.append(pl);
    if (AcDbRegion::createFromCurves(curves, regions) == Acad::eOk)
      for (int i = 0; i < regions.length(); ++i)
        if (!Append(static_cast<AcDbRegion*>(regions[i])).isNull()) ++made;
    delete pl;
  }
  Say(L"BOUNDARY は " + std::to_wstring(made) +
      (region ? L" 個のリージョンを作成しました" : L" 個のポリラインを作成しました"));
  return RTNORM;
}

// ---- -HATCH / -BHATCH ----

// Selected closed curves as loops, each with whether it is outermost; the ones inside others are
// kept as the style keeps the islands of a picked area.
std::vector<std::pair<Loop, bool>> SelectedLoops(const std::vector<AcDbObjectId>& ids, bool islands,
                                                 int style) {
  std::vector<Loop> all;
  std::vector<std::pair<Loop, bool>> out;
  for (const auto& c : Curves(&ids)) {
    if (!c.isClosed()) continue;
    std::vector<Edge> es;
    PieceEdges(c, es);
    std::vector<AcGePoint2d> v;
    std::vector<double> b;
    for (const auto& e : es)
      if ((e.b - e.a).length() >= kMerge) v.push_back(e.a), b.push_back(e.bulge);  // repeated vertices
    if (v.size() > 1) all.push_back(MakeLoop(v, b));
  }
  for (size_t i = 0; i < all.size(); ++i) {
    int depth = 0;
    for (size_t j = 0; j < all.size(); ++j)
      if (j != i && std::fabs(all[j].area) > std::fabs(all[i].area) && Inside(all[j], all[i].v[0])) ++depth;
    if (depth == 0 || (islands && (style == 0 || (style == 1 && depth == 1))))
      out.push_back({all[i], depth == 0});
  }
  return out;
}

int Hatch() {
  // Defaults from the hatch pattern variables; "_USER" is the user-defined pattern of parallel
  // lines at HPSPACE, doubled with HPDOUBLE.
  std::wstring pattern = Upper(tvx_sysvar_string(L"HPNAME"));
  if (pattern.empty() || pattern == L".") pattern = L"ANSI31";
  if (pattern == L"U") pattern = L"_USER";
  double scale = 1, angle = tvx_sysvar_real(L"HPANG", 0.0), space = tvx_sysvar_real(L"HPSPACE", 1.0);
  bool twice = tvx_sysvar_int(L"HPDOUBLE", 0) != 0;
  Search search;
  std::vector<AcDbObjectId> selected;
  for (;;) {
    std::wstring kw;
    AcGePoint2d p;
    int rc = AskPoint(L"\n内側の点を指定 または [プロパティ(P)/オブジェクトを選択(S)/詳細設定(A)]: ",
                      L"Properties Select Advanced", p, &kw);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNONE) break;
    if (rc == RTNORM) {
      search.Pick(p);
    } else if (kw == L"PROPERTIES") {
      wchar_t buf[256] = L"";
      rc = acedGetString(
          0, (L"\nパターン名を入力 または [?/ソリッド(S)/ユーザ定義(U)] <" + pattern + L">: ").c_str(), buf);
      if (rc == RTCAN) return RTCAN;
      std::wstring name = Upper(buf);
      if (name == L"S") name = L"SOLID";
      if (name == L"U") name = L"_USER";
      if (!name.empty()) pattern = name;
      if (pattern == L"_USER") {
        double a = angle;
        rc = acedGetAngle(nullptr, L"\nハッチング線の角度を指定 <0>: ", &a);
        if (rc == RTCAN) return RTCAN;
        if (rc == RTNORM) angle = a;
        acedInitGet(RSG_NOZERO | RSG_NONEG, nullptr);
        rc = acedGetDist(nullptr, (L"\nハッチング線の間隔を指定 <" + std::to_wstring(space) + L">: ").c_str(),
                         &space);
        if (rc == RTCAN) return RTCAN;
        if (AskYesNo(L"\nハッチング領域をダブル ハッチングしますか?", twice) == RTCAN) return RTCAN;
      } else if (pattern != L"SOLID") {
        acedInitGet(RSG_NOZERO | RSG_NONEG, nullptr);
        rc = acedGetReal((L"\nパターンの尺度を指定 <" + std::to_wstring(scale) + L">: ").c_str(), &scale);
        if (rc == RTCAN) return RTCAN;
        double a = angle;
        rc = acedGetAngle(nullptr, L"\nパターンの角度を指定 <0>: ", &a);
        if (rc == RTCAN) return RTCAN;
        if (rc == RTNORM) angle = a;
      }
    } else if (kw == L"SELECT") {
      if (SelectIds(selected) == RTCAN) return RTCAN;
    } else if (kw == L"ADVANCED") {
      if (Advanced(nullptr) == RTCAN) return RTCAN;
    }
  }
  std::vector<std::pair<Loop, bool>> loops;
  for (auto& area : search.Areas())
    for (size_t i = 0; i < area.size(); ++i) loops.push_back({area[i], i == 0});
  for (auto& l : SelectedLoops(selected, Settings().islands, Settings().style)) loops.push_back(l);
  if (loops.empty()) return RTNORM;
  auto* h = new AcDbHatch();
  h->setNormal(AcGeVector3d::kZAxis);
  h->setElevation(0);
  h->setAssociative(false);
  h->setHatchStyle(static_cast<AcDbHatch::HatchStyle>(Settings().style));
  if (pattern == L"SOLID") {
    h->setPattern(AcDbHatch::kPreDefined, L"SOLID");
  } else if (pattern == L"_USER") {
    h->setPattern(AcDbHatch::kUserDefined, L"_USER");
    h->setPatternAngle(angle);
    if (space > 0) h->setPatternSpace(space);
    h->setPatternDouble(twice);
  } else {
    h->setPatternAngle(angle);
    h->setPatternScale(scale);
    h->setPattern(AcDbHatch::kPreDefined, pattern.c_str());
  }
  for (const auto& [l, outermost] : loops) {
    AcGePoint2dArray v;
    AcGeDoubleArray b;
    for (const auto& p : l.v) v.append(p);
    for (double x : l.b) b.append(x);
    h->appendLoop(outermost ? AcDbHatch::kExternal : AcDbHatch::kDefault, v, b);
  }
  Append(h);
  return RTNORM;
}

// ---- REGION ----

// An open piece: its vertices in order and the bulge of each span.
struct Chain {
  std::vector<AcGePoint3d> v;
  std::vector<double> b;
  void reverse() {
    std::reverse(v.begin(), v.end());
    std::reverse(b.begin(), b.end());
    for (double& x : b) x = -x;
  }
};

// A line, an arc (counter-clockwise about +Z when its normal points up) or an open polyline.
bool ChainOf(const tvxge::Curve& c, Chain& out) {
  if (c.type() == tvxge::CurveType::kLineSeg) {
    out.v = {c.startPoint(), c.endPoint()};
    out.b = {0.0};
  } else if (c.type() == tvxge::CurveType::kArc) {
    const double bulge = std::tan((c.endParam() - c.startParam()) / 4);
    out.v = {c.startPoint(), c.endPoint()};
    out.b = {c.normal().z < 0 ? -bulge : bulge};
  } else if (c.type() == tvxge::CurveType::kPolyline && !c.isClosed() && c.vertices().size() >= 2) {
    out.v = c.vertices();
    out.b.assign(c.bulges().begin(), c.bulges().begin() + static_cast<long>(out.v.size() - 1));
  } else {
    return false;
  }
  return true;
}

// Pieces whose ends meet joined into closed loops, as the host's REGION joins them; pieces of no
// loop are left. `members` gets, per loop, the indexes of its pieces.
std::vector<Chain> JoinLoops(std::vector<Chain> pieces, std::vector<std::vector<size_t>>& members) {
  std::vector<Chain> loops;
  std::vector<bool> taken(pieces.size(), false);
  auto meet = [](const AcGePoint3d& a, const AcGePoint3d& b) { return a.distanceTo(b) < 1e-8 * std::max(1.0, a.asVector().length()); };
  for (size_t first = 0; first < pieces.size(); ++first) {
    if (taken[first]) continue;
    Chain chain = pieces[first];
    std::vector<size_t> used = {first};
    std::vector<bool> trial = taken;
    trial[first] = true;
    bool closed = false;
    for (;;) {
      if (chain.v.size() > 2 && meet(chain.v.back(), chain.v.front())) {
        closed = true;
        break;
      }
      bool grown = false;
      for (size_t k = 0; k < pieces.size() && !grown; ++k) {
        if (trial[k]) continue;
        Chain next = pieces[k];
        if (meet(next.v.back(), chain.v.back())) next.reverse();
        if (!meet(next.v.front(), chain.v.back())) continue;
        chain.v.insert(chain.v.end(), next.v.begin() + 1, next.v.end());
        chain.b.insert(chain.b.end(), next.b.begin(), next.b.end());
        trial[k] = true;
        used.push_back(k);
        grown = true;
      }
      if (!grown) break;
    }
    if (!closed) continue;
    chain.v.pop_back();
    taken = trial;
    loops.push_back(chain);
    members.push_back(used);
  }
  return loops;
}

int Region() {
  std::vector<AcDbObjectId> ids;
  int rc = SelectIds(ids);
  if (rc == RTCAN) return RTCAN;
  if (rc != RTNORM) return RTNORM;
  // Closed curves make a region each; open lines, arcs and polylines whose ends meet make one per
  // loop. The curves used are erased.
  AcDbVoidPtrArray curves, regions;
  std::vector<AcDbEntity*> likes;  // per region made from curves: its source
  std::vector<AcDbObjectId> used;
  std::vector<Chain> pieces;
  std::vector<AcDbObjectId> pieceIds;
  for (const auto& id : ids) {
    AcDbCurve* c = nullptr;
    if (acdbOpenObject(c, id, AcDb::kForRead) != Acad::eOk) continue;
    tvxge::Curve g;
    Chain piece;
    if (c->isClosed()) {
      curves.append(c);
      likes.push_back(c);
      used.push_back(id);
      continue;
    }
    if (c->tvxCurve(g) && ChainOf(g, piece)) {
      pieces.push_back(piece);
      pieceIds.push_back(id);
    }
    c->close();
  }
  std::vector<std::vector<size_t>> members;
  std::vector<AcDbPolyline*> joined;
  for (const Chain& loop : JoinLoops(pieces, members)) {
    auto* pl = new AcDbPolyline(static_cast<unsigned>(loop.v.size()));
    for (size_t i = 0; i < loop.v.size(); ++i)
      pl->addVertexAt(static_cast<unsigned>(i), AcGePoint2d(loop.v[i].x, loop.v[i].y), loop.b[i]);
    pl->setElevation(loop.v.front().z);
    pl->setClosed(true);
    joined.push_back(pl);
    curves.append(pl);
  }
  for (size_t i = 0; i < members.size(); ++i) {
    AcDbEntity* source = nullptr;
    if (acdbOpenObject(source, pieceIds[members[i].front()], AcDb::kForRead) == Acad::eOk) likes.push_back(source);
    for (size_t k : members[i]) used.push_back(pieceIds[k]);
  }
  Acad::ErrorStatus es = curves.length() == 0 ? Acad::eInvalidInput : AcDbRegion::createFromCurves(curves, regions);
  for (AcDbPolyline* pl : joined) delete pl;
  if (es != Acad::eOk || regions.length() == 0 || likes.empty()) {
    for (auto* c : likes) c->close();
    for (int i = 0; i < regions.length(); ++i) delete static_cast<AcDbRegion*>(regions[i]);
    Say(L"0 個のループが抽出されました。\n0 個のリージョンが作成されました。");
    return RTNORM;
  }
  for (int i = 0; i < regions.length(); ++i) {
    auto* r = static_cast<AcDbRegion*>(regions[i]);
    if (i < static_cast<int>(likes.size())) r->setPropertiesFrom(likes[i]);
    if (AppendToSpace(likes[0]->ownerId(), r) == Acad::eOk) r->close();
  }
  for (auto* c : likes) c->close();
  for (const AcDbObjectId& id : used) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForWrite) != Acad::eOk) continue;
    e->erase();
    e->close();
  }
  Say(std::to_wstring(curves.length()) + L" 個のループが抽出されました。\n" + std::to_wstring(regions.length()) +
      L" 個のリージョンが作成されました。");
  return RTNORM;
}

// ---- SPLINE ----

// LASTPROMPT carries these prompts: a module that drives SPLINE reads its state from them.
int Spline() {
  std::vector<AcGePoint3d> pts;  // world
  double tol = 0;
  bool closed = false;
  AcGeVector3d t0, t1;
  auto ask = [](const wchar_t* prompt, const wchar_t* kws, const AcGePoint3d* base, AcGePoint3d& out,
                std::wstring& kw) {
    acedInitGet(0, kws);
    ads_point b, p;
    if (base) ToUcs(*base, b);
    int rc = GetKw(acedGetPoint(base ? b : nullptr, prompt, p), &kw);
    if (rc == RTNORM) out = Ucs() * AcGePoint3d(p[0], p[1], p[2]);
    return rc;
  };
  for (;;) {
    std::wstring kw;
    AcGePoint3d p;
    int rc;
    if (pts.empty()) {
      rc = ask(L"\n1 点目を指定 または [オブジェクト(O)]: ", L"Object", nullptr, p, kw);
    } else if (pts.size() == 1) {
      rc = ask(L"\n次の点を指定: ", L"Undo", &pts.back(), p, kw);
    } else {
      rc = ask(L"\n次の点を指定 または [閉じる(C)/フィット許容差(F)] <開始接線方向>: ", L"Close Fit Undo",
               &pts.back(), p, kw);
    }
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNORM) {
      if (!pts.empty() && pts.back().distanceTo(p) < 1e-10) {
        Say(L"点が重複しています。");
        continue;
      }
      pts.push_back(p);
      continue;
    }
    if (rc == RTNONE) {
      if (pts.size() < 2) {
        Say(L"点を指定してください。");
        continue;
      }
      break;
    }
    if (kw == L"UNDO") {
      if (!pts.empty()) pts.pop_back();
    } else if (kw == L"OBJECT") {
      Say(L"このオプションは使用できません。");
    } else if (kw == L"FIT") {
      acedInitGet(RSG_NONEG, nullptr);
      double t = tol;
      rc = acedGetDist(nullptr, L"\nフィット許容差を指定 <0.0000>: ", &t);
      if (rc == RTCAN) return RTCAN;
      if (rc == RTNORM) tol = t;
    } else if (kw == L"CLOSE") {
      closed = true;
      break;
    }
  }
  // Tangents: a point gives the direction from it to the first fit point (start) or from the last
  // fit point to it (end); Enter leaves the end free.
  auto tangent = [&](const wchar_t* prompt, const AcGePoint3d& base, bool start, AcGeVector3d& out) {
    std::wstring kw;
    AcGePoint3d p;
    int rc = ask(prompt, nullptr, &base, p, kw);
    if (rc == RTNORM && p.distanceTo(base) >= 1e-6) out = (start ? base - p : p - base).normal();
    return rc;
  };
  int rc;
  if (closed) {
    rc = tangent(L"\n接線方向を指定: ", pts.front(), true, t0);
    if (rc == RTCAN) return RTCAN;
  } else {
    if ((rc = tangent(L"\n開始接線方向を指定: ", pts.front(), true, t0)) == RTCAN) return RTCAN;
    if ((rc = tangent(L"\n終了接線方向を指定: ", pts.back(), false, t1)) == RTCAN) return RTCAN;
  }
  AcDbSpline* sp = nullptr;
  AcGePoint3dArray fitPoints;
  for (const auto& q : pts) fitPoints.append(q);
  if (closed) {
    // A closed fitted spline keeps its fit data: the fit points closed by the curve, the one
    // tangent at both ends.
    AcGeNurbCurve3d curve(fitPoints, t0, t0, !t0.isZeroLength(), !t0.isZeroLength(), AcGeTol());
    curve.makeClosed();
    AcGePoint3dArray closedFit;
    AcGeTol ftol;
    bool exist = false;
    AcGeVector3d s, e;
    if (curve.getFitData(closedFit, ftol, exist, s, e)) {
      sp = new AcDbSpline(fitPoints, t0, t0, 4, tol);
      if (sp->setFitData(closedFit, 3, tol, t0, t0) != Acad::eOk) {
        delete sp;
        sp = nullptr;
      }
    }
  }
  if (closed && !sp) {
    tvxge::Curve c = tvxge::Curve::fitSpline(pts, t0.isZeroLength() ? AcGeVector3d::kIdentity : t0,
                                             t0.isZeroLength() ? AcGeVector3d::kIdentity : t0, true);
    if (!c.isValid()) {
      Say(L"スプラインを作成できません。");
      return RTNORM;
    }
    AcGePoint3dArray ctrl;
    AcGeDoubleArray knots, weights;
    for (const auto& q : c.controlPoints()) ctrl.append(q);
    for (double k : c.knots()) knots.append(k);
    for (double w : c.weights()) weights.append(w);
    sp = new AcDbSpline(c.degree(), c.isRational(), true, c.isPeriodic(), ctrl, knots, weights);
  } else if (!closed) {
    sp = new AcDbSpline(fitPoints, t0, t1, 4, tol);
  }
  if (Append(sp).isNull()) Say(L"スプラインを作成できません。");
  return RTNORM;
}

struct Registrar {
  Registrar() {
    tvx_register_host_command(L"BOUNDARY", Boundary);
    tvx_register_host_command(L"-BOUNDARY", Boundary);
    tvx_register_host_command(L"-HATCH", Hatch);
    tvx_register_host_command(L"-BHATCH", Hatch);
    tvx_register_host_command(L"HATCH", Hatch);
    tvx_register_host_command(L"BHATCH", Hatch);
    tvx_register_host_command(L"REGION", Region);
    tvx_register_host_command(L"SPLINE", Spline);
  }
} g_registrar;

}  // namespace
