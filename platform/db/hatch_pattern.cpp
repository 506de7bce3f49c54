// Hatch pattern definitions read from the system's pattern file, and their placement in a hatch.
#include "db/hatch_pattern.h"

#include <cmath>
#include <cwctype>
#include <fstream>
#include <map>
#include <sstream>

#include "db/dbents.h"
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
