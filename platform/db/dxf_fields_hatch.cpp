// DXF field table of HATCH. Everything of the boundary and the pattern is written inside the
// hatch's own groups, in the order readers expect: loops (polyline loops, or edge loops of lines,
// arcs, elliptic arcs and splines, each with its source objects), style, pattern, definition
// lines, seed points. Groups the hatch does not model (gradients) follow the seed points, where
// files have them.
#include <algorithm>
#include <cmath>

#include "db/dbents.h"
#include "db/hatch_edges.h"
#include "db/hatch_pattern.h"
#include "db/internal.h"

using tvxf::F;
using tvxf::I;
using tvxf::S;
using tvxf::V;
using It = TvxDxfItem;

namespace {
constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;

bool isPoint(const It& it) {
  return it.kind == It::kPoint3 || it.kind == It::kPoint2;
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

bool readEdge(Cursor& c, AcDbHatch::Edge& e) {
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
      e.periodic = c.integer(74) != 0;
      size_t knots = c.count(95), controls = c.count(96);
      for (size_t i = 0; i < knots && c.ok; ++i) e.knots.push_back(c.real(40));
      for (size_t i = 0; i < controls && c.ok; ++i) {
        e.controls.push_back(c.point(10));
        if (c.at(42)) e.weights.push_back(c.real(42));
      }
      // Fit data (count, points, tangents) only in newer files.
      if (c.at(97)) {
        e.fitData = true;
        size_t fits = c.count(97);
        for (size_t i = 0; i < fits && c.ok; ++i) e.fits.push_back(c.point(11));
        if (c.at(12)) {
          e.tangents = true;
          e.startTangent = c.point(12);
          e.endTangent = c.point(13);
        }
      }
      break;
    }
    default:
      return c.ok = false;
  }
  return c.ok;
}

void writeEdge(const AcDbHatch::Edge& e, TvxDxfItems& out) {
  out.push_back(It::I(72, e.type));
  switch (e.type) {
    case AcDbHatch::kLine:
      out.push_back(It::P2(10, e.p0.x, e.p0.y));
      out.push_back(It::P2(11, e.p1.x, e.p1.y));
      break;
    case AcDbHatch::kCirArc:
    case AcDbHatch::kEllArc:
      out.push_back(It::P2(10, e.p0.x, e.p0.y));
      if (e.type == AcDbHatch::kEllArc) out.push_back(It::P2(11, e.p1.x, e.p1.y));
      out.push_back(It::R(40, e.radius));
      out.push_back(It::R(50, e.startAngle));
      out.push_back(It::R(51, e.endAngle));
      out.push_back(It::I(73, e.ccw ? 1 : 0));
      break;
    case AcDbHatch::kSpline:
      out.push_back(It::I(94, e.degree));
      out.push_back(It::I(73, e.rational ? 1 : 0));
      out.push_back(It::I(74, e.periodic ? 1 : 0));
      out.push_back(It::I(95, static_cast<std::int64_t>(e.knots.size())));
      out.push_back(It::I(96, static_cast<std::int64_t>(e.controls.size())));
      for (double k : e.knots) out.push_back(It::R(40, k));
      for (size_t i = 0; i < e.controls.size(); ++i) {
        out.push_back(It::P2(10, e.controls[i].x, e.controls[i].y));
        if (i < e.weights.size()) out.push_back(It::R(42, e.weights[i]));
      }
      if (e.fitData) {
        out.push_back(It::I(97, static_cast<std::int64_t>(e.fits.size())));
        for (const auto& p : e.fits) out.push_back(It::P2(11, p.x, p.y));
        if (e.tangents) {
          out.push_back(It::P2(12, e.startTangent.x, e.startTangent.y));
          out.push_back(It::P2(13, e.endTangent.x, e.endTangent.y));
        }
      }
      break;
    default:
      break;
  }
}

// One boundary loop from its 92 group on: a polyline, or edges; then its source objects.
bool readLoop(Cursor& c, AcDbHatch::Loop& l) {
  l.type = static_cast<int>(c.integer(92));
  if (l.type & AcDbHatch::kPolyline) {
    l.bulgeFlag = c.integer(72) != 0;
    l.closed = c.integer(73) != 0;
    size_t n = c.count(93);
    for (size_t i = 0; i < n && c.ok; ++i) {
      l.vertices.push_back(c.point(10));
      l.bulges.push_back(c.at(42) ? c.real(42) : 0.0);
    }
  } else {
    size_t n = c.count(93);
    for (size_t i = 0; i < n && c.ok; ++i) {
      l.edges.emplace_back();
      readEdge(c, l.edges.back());
    }
    tvxHatchEdgesToPolyline(l.edges, l.vertices, l.bulges);
    l.closed = true;
  }
  // The source objects (associative hatches); old files leave the count out.
  if (c.at(97)) {
    size_t n = c.count(97);
    for (size_t i = 0; i < n && c.ok; ++i) {
      if (!c.at(330)) return c.ok = false;
      if (c.in[c.pos].kind == It::kId) l.sources.push_back(c.in[c.pos].id);
      ++c.pos;
    }
  }
  return c.ok;
}

void writeLoop(const AcDbHatch::Loop& l, TvxDxfItems& out) {
  if (!l.edges.empty()) {
    out.push_back(It::I(92, l.type & ~AcDbHatch::kPolyline));
    out.push_back(It::I(93, static_cast<std::int64_t>(l.edges.size())));
    for (const auto& e : l.edges) writeEdge(e, out);
  } else {
    out.push_back(It::I(92, l.type | AcDbHatch::kPolyline));
    bool bulged = l.bulgeFlag || std::any_of(l.bulges.begin(), l.bulges.end(), [](double b) { return b != 0; });
    out.push_back(It::I(72, bulged ? 1 : 0));
    out.push_back(It::I(73, l.closed ? 1 : 0));
    out.push_back(It::I(93, static_cast<std::int64_t>(l.vertices.size())));
    for (size_t i = 0; i < l.vertices.size(); ++i) {
      out.push_back(It::P2(10, l.vertices[i].x, l.vertices[i].y));
      if (bulged) out.push_back(It::R(42, i < l.bulges.size() ? l.bulges[i] : 0.0));
    }
  }
  out.push_back(It::I(97, static_cast<std::int64_t>(l.sources.size())));
  for (auto id : l.sources) out.push_back(It::Id(330, id));
}

// Definition lines as groups: 53 angle, 43/44 base, 45/46 offset, 79 count, 49 dashes.
bool readPatternLines(Cursor& c, TvxDxfItems& lines) {
  size_t n = c.count(78);
  size_t from = c.pos;
  for (size_t i = 0; i < n && c.ok; ++i) {
    c.real(53), c.real(43), c.real(44), c.real(45), c.real(46);
    size_t dashes = c.count(79);
    for (size_t k = 0; k < dashes && c.ok; ++k) c.real(49);
  }
  if (c.ok) lines.assign(c.in.begin() + static_cast<std::ptrdiff_t>(from), c.in.begin() + static_cast<std::ptrdiff_t>(c.pos));
  return c.ok;
}
}  // namespace

struct TvxHatchFields {
  using C = AcDbHatch;
  // What the definition lines read from a file were drawn for: they are written back while the
  // pattern stays so (a pattern of the file's own is known by them alone), and made from the
  // pattern's definition once it changes.
  static std::vector<double> patternKey(const C* c) {
    return {double(c->m_patternType), c->m_angle, c->m_scale, c->m_space, c->m_double ? 1.0 : 0.0};
  }
  static bool fileLinesHold(const C* c) {
    return !c->m_fileLines.empty() && c->m_fileLinesName == c->m_patternName && c->m_fileLinesKey == patternKey(c);
  }

  static void out(const AcDbObject* o, TvxDxfItems& out) {
    auto* c = static_cast<const C*>(o);
    out.push_back(It::I(91, static_cast<std::int64_t>(c->m_loops.size())));
    for (const auto& l : c->m_loops) writeLoop(l, out);
    out.push_back(It::I(75, c->m_style));
    out.push_back(It::I(76, c->m_patternType));
    if (!c->m_solid) {
      out.push_back(It::R(52, c->m_angle * kRadToDeg));
      // A user-defined pattern (parallel lines) stores its line spacing where others store the scale.
      out.push_back(It::R(41, c->m_patternType == C::kUserDefined ? c->m_space : c->m_scale));
      out.push_back(It::I(77, c->m_double ? 1 : 0));
      // The definition lines as the hatch draws them, for readers that draw what is stored.
      if (fileLinesHold(c)) {
        std::int64_t n = std::count_if(c->m_fileLines.begin(), c->m_fileLines.end(), [](const It& it) { return it.code == 53; });
        out.push_back(It::I(78, n));
        out.insert(out.end(), c->m_fileLines.begin(), c->m_fileLines.end());
      } else {
        std::vector<TvxPatternLine> lines = tvxHatchPatternLines(c);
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
    if (c->m_hasPixelSize) out.push_back(It::R(47, c->m_pixelSize));
    out.push_back(It::I(98, static_cast<std::int64_t>(c->m_seeds.size())));
    for (const auto& p : c->m_seeds) out.push_back(It::P2(10, p.x, p.y));
  }

  static bool in(AcDbObject* o, const TvxDxfItems& in, size_t& pos) {
    auto* c = static_cast<C*>(o);
    const It& it = in[pos];
    Cursor cur{in, pos};
    switch (it.code) {
      case 91:
        ++pos;
        return true;
      case 92: {
        C::Loop l;
        size_t start = pos;
        if (!readLoop(cur, l)) {
          // A loop that does not hold together: its groups are kept as they are.
          pos = start;
          return false;
        }
        c->m_loops.push_back(std::move(l));
        return true;
      }
      case 78: {
        size_t start = pos;
        TvxDxfItems lines;
        if (!readPatternLines(cur, lines)) {
          pos = start;
          return false;
        }
        // The pattern's name, type, angle and scale come before its lines.
        c->m_fileLines = std::move(lines);
        c->m_fileLinesName = c->m_patternName;
        c->m_fileLinesKey = patternKey(c);
        return true;
      }
      case 98: {
        size_t start = pos;
        size_t n = cur.count(98);
        std::vector<AcGePoint2d> seeds;
        for (size_t i = 0; i < n && cur.ok; ++i) seeds.push_back(cur.point(10));
        if (!cur.ok) {
          pos = start;
          return false;
        }
        c->m_seeds = std::move(seeds);
        return true;
      }
      case 47:
        if (it.kind != It::kReal) return false;
        c->m_hasPixelSize = true;
        c->m_pixelSize = it.v[0];
        break;
      case 75:
        c->m_style = static_cast<int>(it.i);
        break;
      case 76:
        c->m_patternType = static_cast<int>(it.i);
        break;
      case 52:
        if (it.kind != It::kReal) return false;
        c->m_angle = it.v[0] / kRadToDeg;
        break;
      case 41:
        if (it.kind != It::kReal) return false;
        if (it.v[0] > 0) (c->m_patternType == C::kUserDefined ? c->m_space : c->m_scale) = it.v[0];
        break;
      case 77:
        c->m_double = it.i != 0;
        break;
      default:
        return false;
    }
    ++pos;
    return true;
  }

  static TvxDxfSubclass hatch() {
    TvxDxfSubclass s;
    s.marker = L"AcDbHatch";
    s.fields = {F(
                    10,
                    [](const AcDbObject* o, TvxDxfItems& out) {
                      out.push_back(It::P(10, 0, 0, static_cast<const C*>(o)->m_elevation));
                    },
                    [](AcDbObject* o, const It& it) {
                      if (!isPoint(it)) return false;
                      if (it.kind == It::kPoint3) static_cast<C*>(o)->m_elevation = it.v[2];
                      return true;
                    }),
                V(210, &C::m_normal), S(2, &C::m_patternName), I(70, &C::m_solid), I(71, &C::m_associative)};
    s.customOut = out;
    s.customIn = in;
    return s;
  }
};

TVX_DB_DEFINE_MEMBERS(AcDbHatch, AcDbEntity, L"HATCH", TVX_NEW(AcDbHatch))
const TvxDxfSubclass* AcDbHatch::tvxDxfFields() {
  static const TvxDxfSubclass s = TvxHatchFields::hatch();
  return &s;
}
