// TVXADS_BLKTRM and TVXADS_DIVIDE: points where lines and arcs are cut, for LISP programs that
// then break or trim the elements themselves.
#include "lisp_trimdivide.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <new>

#include "lisp_filehelp.h"
#include "lisp_functions.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTol = 1e-6;

bool Zero(double v) {
  return std::fabs(v) < kTol;
}

double Number(const std::wstring& line) {
  return std::wcstod(line.c_str(), nullptr);
}

bool Starts(const std::wstring& line, wchar_t c) {
  return !line.empty() && line[0] == c;
}

// Reads `count` numbers from lines[*at]; false when the file ends first.
bool Numbers(const std::vector<std::wstring>& lines, size_t* at, int count, double* out) {
  if (*at + count > lines.size()) return false;
  for (int i = 0; i < count; ++i) out[i] = Number(lines[(*at)++]);
  return true;
}

// A kind line and the numbers after it: "L" then x1, y1, x2, y2, else the line is the arc's centre x
// followed by centre y, radius, start and end angle.
bool ReadElement(const std::vector<std::wstring>& lines, size_t* at, TvxCutElement* e) {
  if (*at >= lines.size()) return false;
  const std::wstring& kind = lines[(*at)++];
  double v[5];
  if (Starts(kind, L'L')) {
    if (!Numbers(lines, at, 4, v)) return false;
    e->x1 = v[0], e->y1 = v[1], e->x2 = v[2], e->y2 = v[3];
    return true;
  }
  e->arc = true;
  v[0] = Number(kind);
  if (!Numbers(lines, at, 4, v + 1)) return false;
  e->cx = v[0], e->cy = v[1], e->r = v[2], e->start = v[3], e->end = v[4];
  return true;
}

}  // namespace

TvxBlkTrmInput Tvx_ParseBlkTrm(const std::vector<std::wstring>& lines) {
  TvxBlkTrmInput in;
  size_t at = 0;
  while (at < lines.size()) {
    if (Starts(lines[at++], L'E')) break;
    double v[4];
    if (!Numbers(lines, &at, 4, v)) return in;
    TvxCutElement e;
    e.x1 = v[0], e.y1 = v[1], e.x2 = v[2], e.y2 = v[3];
    in.lines.push_back(e);
  }
  TvxCutElement e;
  while (ReadElement(lines, &at, &e)) {
    in.bounds.push_back(e);
    e = TvxCutElement();
  }
  return in;
}

std::vector<TvxCutElement> Tvx_ParseDivide(const std::vector<std::wstring>& lines) {
  std::vector<TvxCutElement> out;
  size_t at = 0;
  while (at < lines.size()) {
    TvxCutElement e;
    e.cutter = Starts(lines[at++], L'U');
    if (!ReadElement(lines, &at, &e)) break;
    out.push_back(e);
  }
  return out;
}

namespace {

// The value s along P1-P2 where Q1-Q2 crosses it; the element's own ends never count.
bool LineLine(const TvxCutElement& p, const TvxCutElement& q, double* s) {
  const double dx1 = p.x2 - p.x1, dy1 = p.y2 - p.y1, dx2 = q.x2 - q.x1, dy2 = q.y2 - q.y1;
  const double det = dx1 * dy2 - dy1 * dx2;
  if (Zero(det)) return false;
  const double wx = q.x1 - p.x1, wy = q.y1 - p.y1;
  const double sv = (wx * dy2 - wy * dx2) / det;
  double t = (wx * dy1 - wy * dx1) / det;
  if (Zero(sv) || Zero(1 - sv)) return false;
  if (Zero(t)) t = 0;
  if (Zero(1 - t)) t = 1;
  if (!(sv > 0 && sv < 1 && t >= 0 && t <= 1)) return false;
  *s = sv;
  return true;
}

using OnArc = bool (*)(const TvxCutElement& arc, double x, double y);

bool OnArcTrim(const TvxCutElement& a, double x, double y) {
  if (Zero(a.start) && Zero(2 * kPi - a.end)) return true;
  const double vx = x - a.cx, vy = y - a.cy;
  double c1 = std::cos(a.start) * vy - std::sin(a.start) * vx;
  double c2 = std::sin(a.end) * vx - std::cos(a.end) * vy;
  double g = std::sin(a.end - a.start);
  if (Zero(c1)) c1 = 0;
  if (Zero(c2)) c2 = 0;
  if (Zero(g)) g = 0;
  return g >= 0 ? (c1 >= 0 && c2 >= 0) : (c1 >= 0 || c2 >= 0);
}

bool OnArcDivide(const TvxCutElement& a, double x, double y) {
  if (a.start == 0 && Zero(a.end - 2 * kPi)) return true;
  const double vx = x - a.cx, vy = y - a.cy;
  const double ux = std::cos(a.start), uy = std::sin(a.start);
  double angle = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
  if (angle < 0) angle += 2 * kPi;
  double sweep = std::atan2(std::sin(a.end - a.start), std::cos(a.end - a.start));
  if (sweep < 0) sweep += 2 * kPi;
  return angle <= sweep;
}

// The values u along the segment P1-P2 where it meets the arc, u1 (the larger) first.
int LineArc(const TvxCutElement& seg, const TvxCutElement& arc, OnArc onArc, double u[2]) {
  const double dx = seg.x2 - seg.x1, dy = seg.y2 - seg.y1, dd = dx * dx + dy * dy;
  if (dd == 0) return 0;
  const double px = seg.x1 - arc.cx, py = seg.y1 - arc.cy;
  const double m = px * (seg.x1 - seg.x2) + py * (seg.y1 - seg.y2);
  double d = m * m - dd * (px * px + py * py - arc.r * arc.r);
  if (Zero(d)) d = 0;
  if (d < 0) return 0;
  double u1 = (m + std::sqrt(d)) / dd, u2 = (m - std::sqrt(d)) / dd;
  for (double* v : {&u1, &u2}) {
    if (Zero(*v)) *v = 0;
    if (Zero(1 - *v)) *v = 1;
  }
  int n = 0;
  if (u1 >= 0 && u1 <= 1 && onArc(arc, seg.x1 + u1 * dx, seg.y1 + u1 * dy)) u[n++] = u1;
  if (u2 >= 0 && u2 <= 1 && std::fabs(u1 - u2) > kTol && onArc(arc, seg.x1 + u2 * dx, seg.y1 + u2 * dy)) u[n++] = u2;
  return n;
}

// An angle about the arc's centre as an offset from its start, in [0, 2π].
double ArcValue(const TvxCutElement& a, double x, double y) {
  double v = std::atan2(y - a.cy, x - a.cx) - a.start;
  if (v < 0) v += 2 * kPi;
  if (v > 2 * kPi) v -= 2 * kPi;
  return v;
}

double Normalized(double v) {
  if (v < 0) v += 2 * kPi;
  if (v > 2 * kPi) v -= 2 * kPi;
  return v;
}

int ArcArc(const TvxCutElement& e, const TvxCutElement& k, double out[2]) {
  double r = std::hypot(k.cx - e.cx, k.cy - e.cy);
  if (r <= kTol) return 0;
  const double r1 = e.r, r2 = k.r;
  if (Zero(r - (r1 + r2))) r = r1 + r2;
  if (Zero(r - std::fabs(r1 - r2))) r = std::fabs(r1 - r2);
  if (r > r1 + r2 || r < std::fabs(r1 - r2)) return 0;
  double cosA = (r * r + r1 * r1 - r2 * r2) / (2 * r1 * r);
  if (Zero(cosA - 1)) cosA = 1;
  if (Zero(cosA + 1)) cosA = -1;
  const double alpha = std::acos(std::clamp(cosA, -1.0, 1.0));
  const double phi = std::atan2(k.cy - e.cy, k.cx - e.cx);
  int n = 0;
  for (int side = 0; side < 2; ++side) {
    if (side == 1 && !(std::sin(alpha) > kTol)) break;
    const double a = side == 0 ? phi + alpha : phi - alpha;
    const double x = e.cx + r1 * std::cos(a), y = e.cy + r1 * std::sin(a);
    if (OnArcDivide(e, x, y) && OnArcDivide(k, x, y)) out[n++] = Normalized(a - e.start);
  }
  return n;
}

bool Add(std::vector<double>* values, double v) {
  if (static_cast<int>(values->size()) >= kTvxMaxCutPoints) return false;
  values->push_back(v);
  return true;
}

// swprintf reports truncation by -1 and leaves the buffer unterminated, so grow until the whole
// value fits (a fixed-point double runs to some 320 characters).
void AppendValue(std::wstring* out, const wchar_t* format, double v) {
  std::vector<wchar_t> buf(64);
  for (;;) {
    const int n = swprintf(buf.data(), buf.size(), format, v);
    if (n >= 0 && static_cast<size_t>(n) < buf.size()) {
      out->append(buf.data(), n);
      return;
    }
    buf.resize(buf.size() * 4);
  }
}

void AppendPoint(std::wstring* out, const wchar_t* format, double x, double y) {
  AppendValue(out, format, x);
  AppendValue(out, format, y);
}

}  // namespace

bool Tvx_BlkTrmText(const TvxBlkTrmInput& input, std::wstring* out) {
  *out = L"\n";
  for (const TvxCutElement& line : input.lines) {
    std::vector<double> values;
    for (const TvxCutElement& b : input.bounds) {
      double v[2];
      if (!b.arc) {
        if (LineLine(line, b, v) && !Add(&values, v[0])) return false;
      } else {
        const int n = LineArc(line, b, OnArcTrim, v);
        for (int i = 0; i < n; ++i)
          if (!Add(&values, v[i])) return false;
      }
    }
    for (double s : values)
      AppendPoint(out, L"%f\n", line.x1 + s * (line.x2 - line.x1), line.y1 + s * (line.y2 - line.y1));
    *out += L"\n";
  }
  return true;
}

bool Tvx_DivideText(const std::vector<TvxCutElement>& elements, std::wstring* out) {
  *out = L"\n";
  for (size_t i = 0; i < elements.size(); ++i) {
    const TvxCutElement& e = elements[i];
    std::vector<double> values;
    for (size_t j = 0; j < elements.size(); ++j) {
      const TvxCutElement& k = elements[j];
      if (j == i || !k.cutter) continue;
      double v[2];
      int n = 0;
      if (!e.arc && !k.arc) {
        n = LineLine(e, k, v) ? 1 : 0;
      } else if (!e.arc) {
        n = LineArc(e, k, OnArcDivide, v);
      } else if (!k.arc) {
        double u[2];
        n = LineArc(k, e, OnArcDivide, u);
        for (int m = 0; m < n; ++m)
          v[m] = ArcValue(e, k.x1 + u[m] * (k.x2 - k.x1), k.y1 + u[m] * (k.y2 - k.y1));
      } else {
        n = ArcArc(e, k, v);
      }
      for (int m = 0; m < n; ++m)
        if (!Add(&values, v[m])) return false;
    }
    // From the element's end towards its start.
    std::sort(values.begin(), values.end(), [](double a, double b) { return a > b; });
    for (double v : values) {
      if (!e.arc) {
        if (Zero(v) || Zero(1 - v)) continue;
        AppendPoint(out, L"%16.15e\n", (1 - v) * e.x1 + v * e.x2, (1 - v) * e.y1 + v * e.y2);
      } else {
        if (Zero(v) || Zero(v - 2 * kPi) || Zero(v - (e.end - e.start))) continue;
        AppendPoint(out, L"%16.15e\n", e.cx + e.r * std::cos(v + e.start), e.cy + e.r * std::sin(v + e.start));
      }
    }
    *out += L"\n";
  }
  return true;
}

// ---- The LISP functions -------------------------------------------------------------------------

namespace {

const wchar_t kNoInput[] = L"読込みファイルがありません。";
const wchar_t kNoMemory[] = L"メモリー不足です。";
const wchar_t kTooMany[] = L"一要素上の交点数が多過ぎます。(最大１００ポイント)";
const wchar_t kNoOutput[] = L"書出しファイルがオープンできません。";

// The result file holds only the message.
int Fail(const TCHAR* tag, const TCHAR* outPath, const wchar_t* message, bool tagOnLastResort) {
  FILE* f = Tvx_OpenFileChecked(outPath, L"w");
  if (f == nullptr) {
    if (tagOnLastResort)
      acutPrintf(L"TVXｴﾗｰ %s : 書出しファイルがオープンできません.", tag);
    else
      acutPrintf(L"%s", kNoOutput);
    return RSERR;
  }
  fputws(message, f);
  fclose(f);
  acutPrintf(L"TVXｴﾗｰ %s : %s", tag, message);
  return RSERR;
}

template <typename Compute>
int RunCut(const TCHAR* tag, bool tagOnLastResort, Compute compute) {
  const TCHAR* paths[2] = {};
  if (!Tvx_LispStringArgs(acedGetArgs(), tag, 2, paths)) return RSERR;
  std::wstring text;
  try {
    FILE* in = Tvx_OpenFileChecked(paths[0], L"r");
    if (in == nullptr) return Fail(tag, paths[1], kNoInput, tagOnLastResort);
    std::vector<std::wstring> lines;
    std::wstring line;
    while (Tvx_ReadWorkLine(in, &line)) lines.push_back(line);
    fclose(in);
    if (!compute(lines, &text)) return Fail(tag, paths[1], kTooMany, tagOnLastResort);
  } catch (const std::bad_alloc&) {
    return Fail(tag, paths[1], kNoMemory, tagOnLastResort);
  }
  FILE* out = Tvx_OpenFileChecked(paths[1], L"w");
  if (out == nullptr) return Fail(tag, paths[1], kNoOutput, tagOnLastResort);
  fputws(text.c_str(), out);
  fclose(out);
  acedRetNil();
  return RSRSLT;
}

}  // namespace

int Tvx_LispBlkTrm() {
  return RunCut(L"(Tvxads_BlkTrm)", true, [](const std::vector<std::wstring>& lines, std::wstring* text) {
    return Tvx_BlkTrmText(Tvx_ParseBlkTrm(lines), text);
  });
}

int Tvx_LispDivide() {
  return RunCut(L"(Tvxads_Divide)", false, [](const std::vector<std::wstring>& lines, std::wstring* text) {
    return Tvx_DivideText(Tvx_ParseDivide(lines), text);
  });
}
