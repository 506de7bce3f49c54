// HATCH groups of boundaries and patterns. Everything is written inside the hatch's own groups,
// in the order readers expect: loops (polyline loops, or edge loops of lines, arcs, elliptic arcs
// and splines, each with its source objects), style, pattern, definition lines, pixel size, seed
// points, then what the hatch does not model (gradients). A hatch read from a file keeps its
// groups as read: an edge loop is written as its edges while the loop is as read (the hatch holds
// it as its polyline), the file's definition lines while the pattern is, its seed points while
// no loop changed.
#include "db/hatch_dxf.h"

#include <algorithm>
#include <cmath>

#include "db/hatch_pattern.h"

using It = TvxDxfItem;

namespace {
// One edge of an edge loop, in the hatch's plane; angles in degrees, stored mirrored (360 - angle,
// start and end swapped) for clockwise arcs.
struct TvxHatchEdge {
  int type = AcDbHatch::kLine;
  AcGePoint2d p0, p1;  // line: start, end; arcs: centre, (elliptic) major-axis end from the centre
  double radius = 0;   // circular arc: radius; elliptic arc: minor to major axis
  double startAngle = 0, endAngle = 360;
  bool ccw = true;
  int degree = 3;  // spline
  bool rational = false;
  std::vector<double> knots, weights;
  std::vector<AcGePoint2d> controls, fits;
};

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;
constexpr double kRadToDeg = 180.0 / kPi;

bool isPoint(const It& it) {
  return it.kind == It::kPoint3 || it.kind == It::kPoint2;
}

// Clockwise arcs and elliptic arcs store their angles mirrored (360 - angle, start and end
// swapped); the arc as drawn runs from `from` by `sweep` (negative: clockwise), in radians.
void arcSpan(const TvxHatchEdge& e, double& from, double& sweep) {
  double s = e.startAngle, t = e.endAngle;
  double span = std::fmod(t - s, 360.0);
  if (span <= 0) span += 360.0;
  if (std::fabs(t - s) >= 360.0 - 1e-9) span = 360.0;
  if (e.ccw) {
    from = s * kDeg;
    sweep = span * kDeg;
  } else {
    from = (360.0 - s) * kDeg;
    sweep = -span * kDeg;
  }
}

AcGePoint2d ellipsePoint(const TvxHatchEdge& e, double param) {
  AcGeVector2d major(e.p1.x, e.p1.y), minor(-e.p1.y * e.radius, e.p1.x * e.radius);
  return e.p0 + major * std::cos(param) + minor * std::sin(param);
}

// A point of a (rational) B-spline by de Boor's algorithm.
AcGePoint2d splinePoint(const TvxHatchEdge& e, double u) {
  int p = e.degree, n = static_cast<int>(e.controls.size());
  const std::vector<double>& k = e.knots;
  int span = p;
  while (span < n - 1 && u >= k[static_cast<size_t>(span + 1)]) ++span;
  std::vector<double> x(static_cast<size_t>(p + 1)), y(x), w(x);
  for (int j = 0; j <= p; ++j) {
    size_t i = static_cast<size_t>(span - p + j);
    double wt = e.rational && i < e.weights.size() ? e.weights[i] : 1.0;
    x[static_cast<size_t>(j)] = e.controls[i].x * wt;
    y[static_cast<size_t>(j)] = e.controls[i].y * wt;
    w[static_cast<size_t>(j)] = wt;
  }
  for (int r = 1; r <= p; ++r)
    for (int j = p; j >= r; --j) {
      size_t i = static_cast<size_t>(span - p + j);
      double d = k[i + static_cast<size_t>(p - r + 1)] - k[i];
      double a = d == 0 ? 0 : (u - k[i]) / d;
      size_t J = static_cast<size_t>(j);
      x[J] = (1 - a) * x[J - 1] + a * x[J];
      y[J] = (1 - a) * y[J - 1] + a * y[J];
      w[J] = (1 - a) * w[J - 1] + a * w[J];
    }
  size_t P = static_cast<size_t>(p);
  return w[P] == 0 ? AcGePoint2d(x[P], y[P]) : AcGePoint2d(x[P] / w[P], y[P] / w[P]);
}

bool splineUsable(const TvxHatchEdge& e) {
  return e.degree >= 1 && e.controls.size() > static_cast<size_t>(e.degree) &&
         e.knots.size() == e.controls.size() + static_cast<size_t>(e.degree) + 1;
}


// One edge as points from its start to its end, with the bulge of each stretch between them.
struct EdgePiece {
  std::vector<AcGePoint2d> points;
  std::vector<double> bulges;  // one fewer than the points
  void reverse() {
    std::reverse(points.begin(), points.end());
    std::reverse(bulges.begin(), bulges.end());
    for (double& b : bulges) b = -b;
  }
};

EdgePiece edgePiece(const TvxHatchEdge& e) {
  EdgePiece p;
  auto add = [&](const AcGePoint2d& q, double bulgeBefore) {
    if (!p.points.empty()) p.bulges.push_back(bulgeBefore);
    p.points.push_back(q);
  };
  switch (e.type) {
    case AcDbHatch::kLine:
      add(e.p0, 0);
      add(e.p1, 0);
      break;
    case AcDbHatch::kCirArc: {
      double from, sweep;
      arcSpan(e, from, sweep);
      AcGeVector2d dir(std::cos(from), std::sin(from));
      if (std::fabs(sweep) >= 2 * kPi - 1e-9) {
        // A whole circle: two half arcs.
        double b = sweep > 0 ? 1.0 : -1.0;
        add(e.p0 + dir * e.radius, 0);
        add(e.p0 - dir * e.radius, b);
        add(e.p0 + dir * e.radius, b);
      } else {
        add(e.p0 + dir * e.radius, 0);
        add(e.p0 + AcGeVector2d(std::cos(from + sweep), std::sin(from + sweep)) * e.radius, std::tan(sweep / 4));
      }
      break;
    }
    case AcDbHatch::kEllArc: {
      double from, sweep;
      arcSpan(e, from, sweep);
      int steps = std::max(4, static_cast<int>(std::ceil(std::fabs(sweep) / (2 * kPi) * 32)));
      for (int i = 0; i <= steps; ++i) add(ellipsePoint(e, from + sweep * i / steps), 0);
      break;
    }
    case AcDbHatch::kSpline: {
      if (!splineUsable(e)) {
        for (const auto& q : e.fits.empty() ? e.controls : e.fits) add(q, 0);
        break;
      }
      double u0 = e.knots[static_cast<size_t>(e.degree)], u1 = e.knots[e.controls.size()];
      int steps = static_cast<int>(std::min<size_t>(e.controls.size() * 8, 4096));
      for (int i = 0; i <= steps; ++i) add(splinePoint(e, u0 + (u1 - u0) * i / steps), 0);
      break;
    }
    default:
      break;
  }
  return p;
}

// The polyline (vertices with bulges) of an edge loop: lines and circular arcs exactly, elliptic
// arcs and splines by points along them. Files do not always chain the edges end to start (some
// writers give a loop's lines in any order and direction): each edge follows the one before by
// its nearer end, as the host joins them.
void edgesToPolyline(const std::vector<TvxHatchEdge>& edges, std::vector<AcGePoint2d>& vertices,
                     std::vector<double>& bulges) {
  vertices.clear();
  bulges.clear();
  std::vector<EdgePiece> pieces;
  for (const auto& e : edges) {
    EdgePiece p = edgePiece(e);
    if (!p.points.empty()) pieces.push_back(std::move(p));
  }
  if (pieces.empty()) return;
  double size = 0;
  for (const auto& p : pieces)
    for (const auto& q : p.points) size = std::max({size, std::fabs(q.x), std::fabs(q.y)});
  // Ends a writer rounded (arcs by their angles) still meet.
  const double tol = 1e-7 * std::max(1.0, size);
  // The search over every edge left is for loops of a size a drawing has; a larger one keeps the
  // file's order where its next edge does not meet the last.
  const bool search = pieces.size() <= 20000;
  for (size_t i = 1; i < pieces.size(); ++i) {
    const AcGePoint2d end = pieces[i - 1].points.back();
    auto distances = [&](size_t k) {
      return std::make_pair(pieces[k].points.front().distanceTo(end), pieces[k].points.back().distanceTo(end));
    };
    auto [toStart, toEnd] = distances(i);
    size_t best = i;
    bool reversed = toEnd < toStart;
    if (search && std::min(toStart, toEnd) > tol) {
      double nearest = std::min(toStart, toEnd);
      for (size_t k = i + 1; k < pieces.size() && nearest > tol; ++k) {
        auto [s0, s1] = distances(k);
        if (std::min(s0, s1) < nearest) {
          nearest = std::min(s0, s1);
          best = k;
          reversed = s1 < s0;
        }
      }
    }
    if (best != i) std::swap(pieces[i], pieces[best]);
    if (reversed && pieces[i].points.size() > 1) pieces[i].reverse();
  }
  // Each edge's points but its end, where the next edge starts; across a gap the stretch is straight.
  for (size_t i = 0; i < pieces.size(); ++i) {
    const EdgePiece& p = pieces[i];
    const AcGePoint2d& next = pieces[(i + 1) % pieces.size()].points.front();
    size_t n = p.points.size();
    bool meets = n > 1 && p.points.back().distanceTo(next) <= tol;
    for (size_t k = 0; k + (meets ? 1 : 0) < n; ++k) {
      vertices.push_back(p.points[k]);
      bulges.push_back(k + 1 < n ? p.bulges[k] : 0.0);
    }
  }
}

// Reads groups in order from a list, for the counted parts of a hatch. Every getter fails (and
// the reader stops) when the group is not the one expected.
struct Cursor {
  const TvxDxfItems& in;
  size_t& pos;
  bool ok = true;
  bool at(short code) const { return ok && pos < in.size() && in[pos].code == code; }
  std::int64_t integer(short code) {
    if (!at(code) || in[pos].kind != It::kInt) return ok = false, 0;
    return in[pos++].i;
  }
  double real(short code) {
    if (!at(code) || in[pos].kind != It::kReal) return ok = false, 0.0;
    return in[pos++].v[0];
  }
  AcGePoint2d point(short code) {
    if (!at(code) || !isPoint(in[pos])) return ok = false, AcGePoint2d();
    const It& it = in[pos++];
    return AcGePoint2d(it.v[0], it.v[1]);
  }
  // A count that must fit what can follow it.
  size_t count(short code) {
    std::int64_t n = integer(code);
    if (n < 0 || static_cast<size_t>(n) > in.size()) return ok = false, 0;
    return static_cast<size_t>(n);
  }
};

bool readEdge(Cursor& c, TvxHatchEdge& e) {
  e.type = static_cast<int>(c.integer(72));
  switch (e.type) {
    case AcDbHatch::kLine:
      e.p0 = c.point(10);
      e.p1 = c.point(11);
      break;
    case AcDbHatch::kCirArc:
    case AcDbHatch::kEllArc:
      e.p0 = c.point(10);
      if (e.type == AcDbHatch::kEllArc) e.p1 = c.point(11);
      e.radius = c.real(40);
      e.startAngle = c.real(50);
      e.endAngle = c.real(51);
      e.ccw = c.integer(73) != 0;
      break;
    case AcDbHatch::kSpline: {
      e.degree = static_cast<int>(c.integer(94));
      e.rational = c.integer(73) != 0;
      c.integer(74);  // periodic
      size_t knots = c.count(95), controls = c.count(96);
      for (size_t i = 0; i < knots && c.ok; ++i) e.knots.push_back(c.real(40));
      for (size_t i = 0; i < controls && c.ok; ++i) {
        e.controls.push_back(c.point(10));
        if (c.at(42)) e.weights.push_back(c.real(42));
      }
      // Fit data (count, points, tangents) only in newer files.
      if (c.at(97)) {
        size_t fits = c.count(97);
        for (size_t i = 0; i < fits && c.ok; ++i) e.fits.push_back(c.point(11));
        if (c.at(12)) c.point(12), c.point(13);
      }
      break;
    }
    default:
      return c.ok = false;
  }
  return c.ok;
}

// One boundary loop from its 92 group to its source objects: a polyline, or edges, which the loop
// then holds as their polyline.
bool readLoop(Cursor& c, AcDbHatch::Loop& l) {
  l.type = static_cast<int>(c.integer(92));
  if (l.type & AcDbHatch::kPolyline) {
    c.integer(72);  // has bulges
    l.closed = c.integer(73) != 0;
    size_t n = c.count(93);
    for (size_t i = 0; i < n && c.ok; ++i) {
      l.vertices.push_back(c.point(10));
      l.bulges.push_back(c.at(42) ? c.real(42) : 0.0);
    }
  } else {
    std::vector<TvxHatchEdge> edges(c.count(93));
    for (size_t i = 0; i < edges.size() && c.ok; ++i) readEdge(c, edges[i]);
    edgesToPolyline(edges, l.vertices, l.bulges);
  }
  return c.ok;
}
// The source objects of a loop (associative hatches); old files leave the count out.
bool readSources(Cursor& c, std::vector<AcDbObjectId>* sources) {
  if (!c.at(97)) return c.ok;
  size_t n = c.count(97);
  for (size_t i = 0; i < n && c.ok; ++i) {
    if (!c.at(330)) return c.ok = false;
    if (sources && c.in[c.pos].kind == It::kId) sources->push_back(c.in[c.pos].id);
    ++c.pos;
  }
  return c.ok;
}

void writeLoop(const AcDbHatch::Loop& l, TvxDxfItems& out) {
  out.push_back(It::I(92, l.type | AcDbHatch::kPolyline));
  bool bulged = std::any_of(l.bulges.begin(), l.bulges.end(), [](double b) { return b != 0; });
  out.push_back(It::I(72, bulged ? 1 : 0));
  out.push_back(It::I(73, l.closed ? 1 : 0));
  out.push_back(It::I(93, static_cast<std::int64_t>(l.vertices.size())));
  for (size_t i = 0; i < l.vertices.size(); ++i) {
    out.push_back(It::P2(10, l.vertices[i].x, l.vertices[i].y));
    if (bulged) out.push_back(It::R(42, i < l.bulges.size() ? l.bulges[i] : 0.0));
  }
}
void writeSources(const AcDbHatch::Loop& l, TvxDxfItems& out) {
  out.push_back(It::I(97, static_cast<std::int64_t>(l.sources.size())));
  for (auto id : l.sources) out.push_back(It::Id(330, id));
}

// Definition lines: 78 count, then per line 53 angle, 43/44 base, 45/46 offset, 79 count, 49 dashes.
bool readPatternLines(Cursor& c) {
  size_t n = c.count(78);
  for (size_t i = 0; i < n && c.ok; ++i) {
    c.real(53), c.real(43), c.real(44), c.real(45), c.real(46);
    size_t dashes = c.count(79);
    for (size_t k = 0; k < dashes && c.ok; ++k) c.real(49);
  }
  return c.ok;
}
bool readSeeds(Cursor& c) {
  size_t n = c.count(98);
  for (size_t i = 0; i < n && c.ok; ++i) c.point(10);
  return c.ok;
}

// A file's hatch groups as read, taken apart: ranges [begin, end) in the kept groups.
struct RawHatch {
  struct Loop {
    size_t begin, end;  // without the source objects
    AcDbHatch::Loop loop;
  };
  std::vector<Loop> loops;
  size_t linesBegin = 0, linesEnd = 0, pixel = 0, seedsBegin = 0, seedsEnd = 0;
  bool hasLines = false, hasPixel = false, hasSeeds = false;
  std::wstring name;
  double type = -1, angle = 0, scale = 0, twice = 0;
  TvxDxfItems others;  // what the hatch does not model (gradients), in order

  size_t from = 0;  // where the hatch's groups begin in the kept groups
  size_t anglePos = 0, scalePos = 0;
  bool read(const TvxDxfItems& kept, size_t from, size_t to) {
    this->from = from;
    TvxDxfItems run(kept.begin() + static_cast<std::ptrdiff_t>(from), kept.begin() + static_cast<std::ptrdiff_t>(to));
    items = std::move(run);
    size_t pos = 0;
    Cursor c{items, pos};
    while (pos < items.size() && c.ok) {
      const It& it = items[pos];
      switch (it.code) {
        case 92: {
          Loop l{pos, pos, {}};
          if (!readLoop(c, l.loop)) return false;
          l.end = pos;
          if (!readSources(c, nullptr)) return false;
          loops.push_back(std::move(l));
          continue;
        }
        case 78:
          hasLines = true;
          linesBegin = pos + 1;
          if (!readPatternLines(c)) return false;
          linesEnd = pos;
          continue;
        case 98:
          hasSeeds = true;
          seedsBegin = pos;
          if (!readSeeds(c)) return false;
          seedsEnd = pos;
          continue;
        case 47:
          hasPixel = true, pixel = pos;
          break;
        case 2:
          name = it.str;
          break;
        case 76:
        case 77:
          (it.code == 76 ? type : twice) = static_cast<double>(it.i);
          break;
        case 52:
        case 41:
          (it.code == 52 ? angle : scale) = it.v[0];
          (it.code == 52 ? anglePos : scalePos) = pos;
          break;
        case 10:
        case 210:
        case 70:
        case 71:
        case 91:
        case 75:
          break;
        default:
          others.push_back(it);
      }
      ++pos;
    }
    return c.ok;
  }
  TvxDxfItems items;
};

bool sameLoop(const AcDbHatch::Loop& a, const AcDbHatch::Loop& b) {
  return a.type == b.type && a.closed == b.closed && a.vertices.size() == b.vertices.size() && a.bulges == b.bulges &&
         std::equal(a.vertices.begin(), a.vertices.end(), b.vertices.begin(),
                    [](const AcGePoint2d& p, const AcGePoint2d& q) { return p.x == q.x && p.y == q.y; });
}

// The hatch's groups as a file had them, when it was read from one.
bool rawOf(const AcDbHatch* h, RawHatch& raw) {
  const TvxDxfItems& kept = h->tvxKeptGroups();
  for (size_t k = 0; k < kept.size(); ++k) {
    if (kept[k].code != 100 || kept[k].str != L"AcDbHatch") continue;
    size_t end = k + 1;
    while (end < kept.size() && kept[end].code != 100) ++end;
    return raw.read(kept, k + 1, end);
  }
  return false;
}
// The file's definition lines hold while the pattern is as read.
bool linesHold(const AcDbHatch* h, const RawHatch& raw) {
  double spacing = h->patternType() == AcDbHatch::kUserDefined ? h->patternSpace() : h->patternScale();
  return raw.hasLines && raw.name == h->patternName() && raw.type == static_cast<double>(h->patternType()) &&
         std::fabs(raw.angle - h->patternAngle() * kRadToDeg) < 1e-9 && raw.scale == spacing &&
         raw.twice == (h->patternDouble() ? 1 : 0);
}
}  // namespace

bool tvxHatchFileLines(const AcDbHatch* h, std::vector<TvxPatternLine>& lines) {
  lines.clear();
  RawHatch raw;
  if (!rawOf(h, raw) || !linesHold(h, raw) || raw.linesBegin == 0) return false;
  size_t pos = raw.linesBegin - 1;
  Cursor c{raw.items, pos};
  size_t n = c.count(78);
  for (size_t i = 0; i < n && c.ok; ++i) {
    TvxPatternLine l;
    l.angle = c.real(53);
    l.baseX = c.real(43), l.baseY = c.real(44);
    l.offsetX = c.real(45), l.offsetY = c.real(46);
    size_t dashes = c.count(79);
    for (size_t k = 0; k < dashes && c.ok; ++k) l.dashes.push_back(c.real(49));
    bool finite = std::isfinite(l.angle) && std::isfinite(l.baseX) && std::isfinite(l.baseY) &&
                  std::isfinite(l.offsetX) && std::isfinite(l.offsetY) &&
                  std::all_of(l.dashes.begin(), l.dashes.end(), [](double d) { return std::isfinite(d); });
    if (c.ok && finite) lines.push_back(std::move(l));
  }
  if (!c.ok) lines.clear();
  return !lines.empty();
}

namespace {
// Walks the groups of one loop as readLoop reads them, applying the similarity to every point,
// vector, radius and angle.
struct Mover {
  TvxDxfItems& items;
  const std::function<AcGePoint2d(const AcGePoint2d&)>& point;
  double turn, scale;
  AcGeVector2d vec(const AcGeVector2d& v) const {
    AcGeVector2d r = v;
    r.rotateBy(turn);
    return r * scale;
  }
  void at(size_t k, bool isVector) {
    if (k >= items.size() || !isPoint(items[k])) return;
    It& it = items[k];
    AcGePoint2d p(it.v[0], it.v[1]);
    AcGePoint2d q = isVector ? AcGePoint2d::kOrigin + vec(p - AcGePoint2d::kOrigin) : point(p);
    it.v[0] = q.x, it.v[1] = q.y;
  }
  void loop(size_t from, size_t to) {
    // Edge types set how 10/11/12/13 and 40/50/51 of each edge read.
    int type = 0;
    bool ccwPending = false;
    size_t start = 0, end = 0;
    bool polyline = from < to && items[from].code == 92 && items[from].kind == It::kInt && (items[from].i & AcDbHatch::kPolyline);
    for (size_t k = from; k < to; ++k) {
      It& it = items[k];
      if (polyline) {
        if (it.code == 10) at(k, false);
        continue;
      }
      if (it.code == 72 && it.kind == It::kInt && !(type == AcDbHatch::kCirArc || type == AcDbHatch::kEllArc) ) {
        type = static_cast<int>(it.i);
        continue;
      }
      switch (type) {
        case AcDbHatch::kLine:
          if (it.code == 10 || it.code == 11) at(k, false);
          break;
        case AcDbHatch::kCirArc:
        case AcDbHatch::kEllArc:
          if (it.code == 10) at(k, false);
          if (it.code == 11) at(k, true);
          if (it.code == 40 && type == AcDbHatch::kCirArc && it.kind == It::kReal) it.v[0] *= scale;
          if ((it.code == 50 || it.code == 51) && type == AcDbHatch::kCirArc && it.kind == It::kReal) {
            if (it.code == 50) start = k;
            else end = k, ccwPending = true;
          }
          if (it.code == 73 && it.kind == It::kInt) {
            // Clockwise arcs store their angles mirrored.
            if (ccwPending && type == AcDbHatch::kCirArc) {
              double d = turn * kRadToDeg * (it.i ? 1 : -1);
              items[start].v[0] += d, items[end].v[0] += d;
            }
            ccwPending = false;
            type = 0;  // the edge ends here: the next 72 is the next edge's type
          }
          break;
        case AcDbHatch::kSpline:
          if (it.code == 10 || it.code == 11) at(k, false);
          if (it.code == 12 || it.code == 13) at(k, true);
          break;
        default:
          break;
      }
    }
  }
};
}  // namespace

void tvxHatchMoveKept(AcDbHatch* h, std::vector<AcDbHatch::Loop>& loops,
                      const std::function<AcGePoint2d(const AcGePoint2d&)>& point, double turn, double scale,
                      std::vector<bool>& moved) {
  moved.assign(loops.size(), false);
  RawHatch raw;
  if (!rawOf(h, raw)) return;
  Mover m{raw.items, point, turn, scale};
  bool all = raw.loops.size() == loops.size();
  for (size_t i = 0; i < loops.size(); ++i) {
    if (i >= raw.loops.size() || !sameLoop(raw.loops[i].loop, loops[i])) {
      all = false;
      continue;
    }
    m.loop(raw.loops[i].begin, raw.loops[i].end);
    size_t pos = raw.loops[i].begin;
    Cursor c{raw.items, pos};
    AcDbHatch::Loop again;
    if (!readLoop(c, again)) return;  // the groups read before: cannot happen
    loops[i].vertices = again.vertices;
    loops[i].bulges = again.bulges;
    moved[i] = true;
  }
  if (all && raw.hasSeeds)
    for (size_t k = raw.seedsBegin + 1; k < raw.seedsEnd; ++k) m.at(k, false);
  // The definition lines turn, move and scale with the hatch, and its angle (52) and scale (41)
  // with them as the hatch's own do (a user-defined spacing does not scale).
  bool user = h->patternType() == AcDbHatch::kUserDefined;
  if (all && raw.hasLines && linesHold(h, raw) && (!user || scale == 1)) {
    for (size_t k = raw.linesBegin; k < raw.linesEnd; ++k) {
      It& it = raw.items[k];
      if (it.kind != It::kReal) continue;
      if (it.code == 53) it.v[0] += turn * kRadToDeg;
      if (it.code == 49) it.v[0] *= scale;
      if (it.code == 43 && k + 1 < raw.linesEnd && raw.items[k + 1].code == 44) {
        AcGePoint2d q = point(AcGePoint2d(it.v[0], raw.items[k + 1].v[0]));
        it.v[0] = q.x, raw.items[k + 1].v[0] = q.y;
      }
      if (it.code == 45 && k + 1 < raw.linesEnd && raw.items[k + 1].code == 46) {
        AcGeVector2d q = m.vec(AcGeVector2d(it.v[0], raw.items[k + 1].v[0]));
        it.v[0] = q.x, raw.items[k + 1].v[0] = q.y;
      }
    }
    // As the hatch keeps its angle: from -180 to 180 degrees.
    if (raw.anglePos) {
      double a = raw.items[raw.anglePos].v[0] * kDeg + turn;
      raw.items[raw.anglePos].v[0] = std::atan2(std::sin(a), std::cos(a)) * kRadToDeg;
    }
    if (!user && raw.scalePos) raw.items[raw.scalePos].v[0] *= scale;
  }
  TvxDxfItems kept = h->tvxKeptGroups();
  std::copy(raw.items.begin(), raw.items.end(), kept.begin() + static_cast<std::ptrdiff_t>(raw.from));
  h->tvxSetKeptGroups(std::move(kept));
}

bool tvxHatchGroupsIn(const TvxDxfItems& in, size_t& pos, std::vector<AcDbHatch::Loop>& loops) {
  const It& it = in[pos];
  Cursor cur{in, pos};
  size_t start = pos;
  switch (it.code) {
    case 91:
      ++pos;
      return true;
    case 47:
      if (it.kind != It::kReal) return false;
      ++pos;
      return true;
    case 92: {
      AcDbHatch::Loop l;
      if (!readLoop(cur, l) || !readSources(cur, &l.sources)) {
        // A loop that does not hold together: its groups are kept as they are.
        pos = start;
        return false;
      }
      loops.push_back(std::move(l));
      return true;
    }
    // Definition lines and seed points: kept as read (written back while they hold).
    case 78:
    case 98:
      if (!(it.code == 78 ? readPatternLines(cur) : readSeeds(cur))) {
        pos = start;
        return false;
      }
      return true;
    default:
      return false;
  }
}

void tvxHatchGroupsOut(const AcDbHatch* h, const std::vector<AcDbHatch::Loop>& loops, TvxDxfItems& out) {
  RawHatch raw;
  bool asRead = rawOf(h, raw);
  auto rawRange = [&](size_t from, size_t to) {
    out.insert(out.end(), raw.items.begin() + static_cast<std::ptrdiff_t>(from),
               raw.items.begin() + static_cast<std::ptrdiff_t>(to));
  };
  out.push_back(It::I(91, static_cast<std::int64_t>(loops.size())));
  bool loopsAsRead = asRead && raw.loops.size() == loops.size();
  for (size_t i = 0; i < loops.size(); ++i) {
    if (asRead && i < raw.loops.size() && sameLoop(raw.loops[i].loop, loops[i])) {
      rawRange(raw.loops[i].begin, raw.loops[i].end);
    } else {
      loopsAsRead = false;
      writeLoop(loops[i], out);
    }
    writeSources(loops[i], out);
  }
  out.push_back(It::I(75, h->hatchStyle()));
  out.push_back(It::I(76, h->patternType()));
  if (!h->isSolidFill()) {
    out.push_back(It::R(52, h->patternAngle() * kRadToDeg));
    // A user-defined pattern (parallel lines) stores its line spacing where others store the scale.
    out.push_back(It::R(41, h->patternType() == AcDbHatch::kUserDefined ? h->patternSpace() : h->patternScale()));
    out.push_back(It::I(77, h->patternDouble() ? 1 : 0));
    if (asRead && linesHold(h, raw)) {
      rawRange(raw.linesBegin - 1, raw.linesEnd);
    } else {
      // The definition lines as the hatch draws them, for readers that draw what is stored.
      std::vector<TvxPatternLine> lines = tvxHatchPatternLines(h);
      out.push_back(It::I(78, static_cast<std::int64_t>(lines.size())));
      for (const auto& l : lines) {
        out.push_back(It::R(53, l.angle));
        out.push_back(It::R(43, l.baseX));
        out.push_back(It::R(44, l.baseY));
        out.push_back(It::R(45, l.offsetX));
        out.push_back(It::R(46, l.offsetY));
        out.push_back(It::I(79, static_cast<std::int64_t>(l.dashes.size())));
        for (double d : l.dashes) out.push_back(It::R(49, d));
      }
    }
  }
  if (asRead && raw.hasPixel) rawRange(raw.pixel, raw.pixel + 1);
  // Seed points lie in the boundary: kept while it is.
  if (loopsAsRead && raw.hasSeeds)
    rawRange(raw.seedsBegin, raw.seedsEnd);
  else
    out.push_back(It::I(98, 0));
  if (asRead) out.insert(out.end(), raw.others.begin(), raw.others.end());
}
