// Hatch pattern definitions read from the system's pattern file, and their placement in a hatch.
#include "db/hatch_pattern.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <fstream>
#include <map>
#include <sstream>

#include "db/dbents.h"
#include "db/hatch_dxf.h"
#include "ge/curve_math.h"
#include "win/modules.h"

namespace {
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

std::wstring upper(const std::string& s) {
  std::wstring w;
  for (unsigned char c : s) w += static_cast<wchar_t>(std::towupper(c));
  return w;
}
std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

const std::map<std::wstring, std::vector<TvxPatternLine>>& patterns() {
  static const std::map<std::wstring, std::vector<TvxPatternLine>> all = [] {
    std::map<std::wstring, std::vector<TvxPatternLine>> m;
    std::ifstream in(tvx_install_dir() + "/TVX.PAT", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    for (auto& p : tvxParsePatternFile(text.str())) m[p.first] = std::move(p.second);
    return m;
  }();
  return all;
}
}  // namespace

std::vector<std::pair<std::wstring, std::vector<TvxPatternLine>>> tvxParsePatternFile(
    const std::string& text) {
  std::vector<std::pair<std::wstring, std::vector<TvxPatternLine>>> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    size_t semi = line.find(';');
    if (semi != std::string::npos) line.erase(semi);
    line = trim(line);
    if (line.empty()) continue;
    if (line[0] == '*') {
      out.emplace_back(upper(trim(line.substr(1, line.find(',') - 1))), std::vector<TvxPatternLine>());
      continue;
    }
    if (out.empty()) continue;
    std::vector<double> v;
    std::istringstream fields(line);
    std::string f;
    bool ok = true;
    while (std::getline(fields, f, ',')) {
      char* end = nullptr;
      std::string t = trim(f);
      double x = std::strtod(t.c_str(), &end);
      // nan, inf and overflowing numbers would reach the hatch's lines and the saved drawing.
      if (t.empty() || *end || !std::isfinite(x)) ok = false;
      v.push_back(x);
    }
    // A line needs its angle, origin and offset; anything else is not a definition line.
    if (!ok || v.size() < 5) continue;
    TvxPatternLine l;
    l.angle = v[0], l.baseX = v[1], l.baseY = v[2], l.offsetX = v[3], l.offsetY = v[4];
    l.dashes.assign(v.begin() + 5, v.end());
    out.back().second.push_back(l);
  }
  return out;
}

const std::vector<TvxPatternLine>* tvxPatternDefinition(const std::wstring& name) {
  std::wstring key;
  for (wchar_t c : name) key += static_cast<wchar_t>(std::towupper(c));
  auto it = patterns().find(key);
  return it == patterns().end() ? nullptr : &it->second;
}

std::vector<TvxPatternLine> tvxHatchPatternLines(const AcDbHatch* h) {
  std::vector<TvxPatternLine> defs;
  double scale = h->patternScale();
  if (h->isSolidFill()) return defs;
  // The lines a file stored are those the hatch draws (its writer's pattern, which may differ from
  // the one of this name here), while the pattern is as read.
  if (tvxHatchFileLines(h, defs)) return defs;
  if (h->patternType() == AcDbHatch::kUserDefined) {
    TvxPatternLine l;
    l.offsetY = h->patternSpace();
    defs.push_back(l);
    if (h->patternDouble()) {
      l.angle = 90;
      defs.push_back(l);
    }
    scale = 1;
  } else if (const auto* d = tvxPatternDefinition(h->patternName())) {
    defs = *d;
  }
  double turn = h->patternAngle() / kDegToRad;
  double c = std::cos(h->patternAngle()), s = std::sin(h->patternAngle());
  for (auto& l : defs) {
    double a = (l.angle + turn) * kDegToRad;
    double bx = l.baseX, by = l.baseY, ox = l.offsetX, oy = l.offsetY;
    // The origin turns with the hatch; the offset is along and across the line itself.
    l.baseX = (bx * c - by * s) * scale;
    l.baseY = (bx * s + by * c) * scale;
    l.offsetX = (ox * std::cos(a) - oy * std::sin(a)) * scale;
    l.offsetY = (ox * std::sin(a) + oy * std::cos(a)) * scale;
    l.angle += turn;
    for (double& dsh : l.dashes) dsh *= scale;
  }
  return defs;
}

std::vector<std::vector<AcGePoint2d>> tvxHatchLoopPolygons(const AcDbHatch* h) {
  std::vector<std::vector<AcGePoint2d>> polys;
  for (int i = 0; i < h->numLoops(); ++i) {
    Adesk::Int32 type = 0;
    AcGePoint2dArray v;
    AcGeDoubleArray b;
    if (h->getLoopAt(i, type, v, b) != Acad::eOk || v.length() < 2) continue;
    // Arcs by chords as fine as the elliptic edges' points: 32 to a whole turn.
    std::vector<AcGePoint2d> poly;
    int n = v.length();
    for (int k = 0; k < n; ++k) {
      const AcGePoint2d &a = v[k], &z = v[(k + 1) % n];
      poly.push_back(a);
      double bulge = k < b.length() ? b[k] : 0;
      AcGeVector2d d = z - a;
      if (bulge == 0 || d.isZeroLength() || !std::isfinite(bulge)) continue;
      double sweep = 4 * std::atan(bulge), len = d.length();
      double r = len / (2 * std::sin(std::fabs(sweep) / 2));
      // The centre lies off the chord's middle, on the left of a counter-clockwise arc.
      AcGeVector2d left(-d.y / len, d.x / len);
      AcGePoint2d c = a + d / 2 + left * (r * std::cos(std::fabs(sweep) / 2) * (sweep > 0 ? 1 : -1));
      double from = std::atan2(a.y - c.y, a.x - c.x);
      int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (2 * AcGe::kPi) * 32)));
      for (int i = 1; i < steps; ++i) {
        double t = from + sweep * i / steps;
        poly.emplace_back(c.x + r * std::cos(t), c.y + r * std::sin(t));
      }
    }
    if (poly.size() > 1 && poly.front().isEqualTo(poly.back())) poly.pop_back();
    if (poly.size() >= 3) polys.push_back(std::move(poly));
  }
  return polys;
}

std::vector<std::pair<AcGePoint3d, AcGePoint3d>> tvxHatchPatternPieces(const AcDbHatch* h, std::size_t limit) {
  std::vector<std::pair<AcGePoint3d, AcGePoint3d>> out;
  if (h->isSolidFill()) return out;
  std::vector<std::vector<AcGePoint2d>> polys = tvxHatchLoopPolygons(h);
  if (polys.empty()) return out;
  AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(h->normal());
  double z = h->elevation();
  auto world = [&](double x, double y) { return toWorld * AcGePoint3d(x, y, z); };
  // Where a line through p along d crosses the loops: the parameters along d, sorted.
  auto crossings = [&](const AcGePoint2d& p, const AcGeVector2d& d) {
    std::vector<double> ts;
    AcGeVector2d nrm(-d.y, d.x);
    for (const auto& poly : polys)
      for (size_t i = 0; i < poly.size(); ++i) {
        const AcGePoint2d &a = poly[i], &b = poly[(i + 1) % poly.size()];
        double sa = nrm.dotProduct(a - p), sb = nrm.dotProduct(b - p);
        if ((sa > 0) == (sb > 0)) continue;
        AcGePoint2d x = a + (b - a) * (sa / (sa - sb));
        ts.push_back(d.dotProduct(x - p));
      }
    std::sort(ts.begin(), ts.end());
    return ts;
  };
  // Each family of parallel lines across the loops' extents, cut where it crosses them and into its
  // dashes.
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  for (const auto& poly : polys)
    for (const auto& p : poly)
      minX = std::min(minX, p.x), minY = std::min(minY, p.y), maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
  for (const auto& line : tvxHatchPatternLines(h)) {
    double a = line.angle * kDegToRad;
    AcGeVector2d d(std::cos(a), std::sin(a)), off(line.offsetX, line.offsetY);
    AcGeVector2d nrm(-d.y, d.x);
    double step = nrm.dotProduct(off);
    if (std::fabs(step) < 1e-9) continue;
    AcGePoint2d base(line.baseX, line.baseY);
    // The family's lines that reach the extents: k from kmin to kmax.
    double lo = 1e300, hi = -1e300;
    for (double x : {minX, maxX})
      for (double y : {minY, maxY}) {
        double s = nrm.dotProduct(AcGePoint2d(x, y) - base) / step;
        lo = std::min(lo, s), hi = std::max(hi, s);
      }
    double period = 0;
    for (double dash : line.dashes) period += std::fabs(dash);
    for (long k = static_cast<long>(std::floor(lo)); k <= static_cast<long>(std::ceil(hi)) && out.size() < limit; ++k) {
      AcGePoint2d p = base + off * static_cast<double>(k);
      std::vector<double> ts = crossings(p, d);
      for (size_t i = 0; i + 1 < ts.size(); i += 2) {
        std::vector<std::pair<double, double>> pieces;
        if (line.dashes.empty() || period < 1e-12) {
          pieces.push_back({ts[i], ts[i + 1]});
        } else {
          // Dashes start at the line's own origin p; the first period before ts[i].
          double t = std::floor(ts[i] / period) * period;
          while (t < ts[i + 1] && pieces.size() < 100000) {
            for (double dash : line.dashes) {
              double len = std::fabs(dash);
              if (dash >= 0) {
                double s0 = std::max(t, ts[i]), s1 = std::min(t + len, ts[i + 1]);
                if (s1 > s0 || (dash == 0 && t >= ts[i] && t <= ts[i + 1])) pieces.push_back({s0, std::max(s0, s1)});
              }
              t += len;
            }
          }
        }
        for (const auto& [s0, s1] : pieces) {
          AcGePoint3d q0 = world(p.x + d.x * s0, p.y + d.y * s0);
          AcGePoint3d q1 = s1 - s0 < 1e-9 ? q0 : world(p.x + d.x * s1, p.y + d.y * s1);
          out.emplace_back(q0, q1);
        }
      }
    }
  }
  return out;
}
