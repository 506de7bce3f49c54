/*
 * Turns a boundary work file into section properties and a result text. A run reads the lines,
 * groups them by five into segments, refuses unusable numbers, computes, formats, and only then
 * writes the result file. The mathematics is a walk along the boundary: a segment adds the signed
 * triangle it forms with the origin, and an arc also adds the piece between its chord and itself.
 * Loops wound the opposite way therefore subtract, so holes need no mark of their own. The
 * centroid is found first because the second moments are taken about it.
 */
#include "section_props.h"

#include <cmath>
#include <cstdio>
#include <cwchar>
#include <new>

#include "lisp_filehelp.h"
#include "lisp_functions.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// At or below this a segment counts as straight; the arc formulas divide by terms that vanish with
// the arc's angle.
constexpr double kBulgeTol = 1e-6;
// Used both as a length, to drop segments that are too short, and as a moment, to decide when a
// product or a difference counts as zero.
constexpr double kMomentTol = 1e-6;

// Area integrals of a region, signed by the orientation of its boundary.
struct Moments {
  // a is the area, mx and my integrate x and y, and xx, yy and xy integrate x², y² and x·y. The
  // moment about the X axis is therefore yy, not xx.
  double a = 0, mx = 0, my = 0, xx = 0, yy = 0, xy = 0;
  void Add(const Moments& o, double sign = 1) {
    a += sign * o.a;
    mx += sign * o.mx;
    my += sign * o.my;
    xx += sign * o.xx;
    yy += sign * o.yy;
    xy += sign * o.xy;
  }
  // The same region with the origin moved to -(cx, cy): coordinates grow by (cx, cy).
  Moments Shifted(double cx, double cy) const {
    Moments s;
    s.a = a;
    s.mx = mx + cx * a;
    s.my = my + cy * a;
    // Integral of (x + cx)²: a = 2, mx = 0, xx = 1 and cx = 3 give 1 + 0 + 18 = 19.
    s.xx = xx + 2 * cx * mx + cx * cx * a;
    s.yy = yy + 2 * cy * my + cy * cy * a;
    s.xy = xy + cy * mx + cx * my + cx * cy * a;
    return s;
  }
};

// Triangle (origin, A, B).
Moments Triangle(double xa, double ya, double xb, double yb) {
  // Twice the signed area, positive when A to B turns counter-clockwise about the origin. A =
  // (2,0) and B = (0,2) give 4, so a = 2 and mx = 4 / 6 * 2 = 4/3, which is the area times the
  // centroid's x of 2/3.
  const double cross = xa * yb - xb * ya;
  Moments m;
  m.a = cross / 2;
  m.mx = cross / 6 * (xa + xb);
  m.my = cross / 6 * (ya + yb);
  m.xx = cross / 12 * (xa * xa + xa * xb + xb * xb);
  m.yy = cross / 12 * (ya * ya + ya * yb + yb * yb);
  m.xy = cross / 24 * (2 * xa * ya + xa * yb + xb * ya + 2 * xb * yb);
  return m;
}

// Sector of radius r about the origin from angle a0 through the signed sweep.
Moments Sector(double r, double a0, double sweep) {
  const double a1 = a0 + sweep, r2 = r * r, r3 = r2 * r, r4 = r2 * r2;
  Moments m;
  // A negative sweep negates each integral, so clockwise arcs need no branch of their own.
  m.a = r2 * sweep / 2;
  m.mx = r3 / 3 * (std::sin(a1) - std::sin(a0));
  m.my = r3 / 3 * (std::cos(a0) - std::cos(a1));
  const double s2 = (std::sin(2 * a1) - std::sin(2 * a0)) / 2;
  m.xx = r4 / 8 * (sweep + s2);
  m.yy = r4 / 8 * (sweep - s2);
  m.xy = r4 / 8 * (std::sin(a1) * std::sin(a1) - std::sin(a0) * std::sin(a0));
  return m;
}

// The region between the chord P1-P2 and its arc, in the given coordinates; positive for a
// counter-clockwise arc.
Moments CircularSegment(const TvxSectionSegment& s) {
  // The bulge is the tangent of a quarter of the arc's angle: 1 is a half circle (theta = π), a
  // negative value a clockwise arc. Chord and bulge must both be non-zero because they end up in
  // divisors; Tvx_SectionInertia tests them before calling.
  const double theta = 4 * std::atan(s.bulge);
  const double dx = s.x2 - s.x1, dy = s.y2 - s.y1, c = std::hypot(dx, dy);
  const double toCentre = (c / 2) / std::tan(theta / 2);  // along the chord's left normal
  const double cx = (s.x1 + s.x2) / 2 - dy / c * toCentre;
  const double cy = (s.y1 + s.y2) / 2 + dx / c * toCentre;
  const double r = c / (2 * std::fabs(std::sin(theta / 2)));
  Moments m = Sector(r, std::atan2(s.y1 - cy, s.x1 - cx), theta);
  // Beyond a half circle the triangle's sign is opposite to the sector's, so this subtraction then
  // enlarges the piece, as it must.
  m.Add(Triangle(s.x1 - cx, s.y1 - cy, s.x2 - cx, s.y2 - cy), -1);
  return m.Shifted(cx, cy);
}

// Running area and first moments, piece by piece as the boundary is walked.
struct Centroid {
  double area = 0, sx = 0, sy = 0;
  void AddPiece(double a, double gx, double gy) {
    if (a == 0) return;
    area += a;
    sx += a * gx;
    sy += a * gy;
  }
  // The signs cancel for either winding: a unit square gives 0.5 / 1 or -0.5 / -1. A zero area
  // gives 0 instead of a division by zero.
  double Gx() const { return area == 0 ? 0 : sx / area; }
  double Gy() const { return area == 0 ? 0 : sy / area; }
};

Centroid WalkCentroid(const std::vector<TvxSectionSegment>& segments) {
  Centroid c;
  for (const TvxSectionSegment& s : segments) {
    double a = (s.x1 * s.y2 - s.x2 * s.y1) / 2;
    double gx = (s.x1 + s.x2) / 3, gy = (s.y1 + s.y2) / 3;
    if (std::fabs(s.bulge) > kBulgeTol) {
      const double theta = 4 * std::atan(s.bulge);
      const double dx = s.x2 - s.x1, dy = s.y2 - s.y1, ch = std::hypot(dx, dy);
      if (ch > 0) {
        // This is r² / 2 * (theta - sin(theta)) with r expressed through the chord. A bulge of 1
        // on a chord of 2 gives 4 / 4 * π / 2 = π / 2, half the unit disc.
        const double as = ch * ch / 4 * (theta - std::sin(theta)) / (1 - std::cos(theta));
        // Centroid of that piece in chord coordinates, u along the chord and v along its left
        // normal. In the half-disc example v is about -0.424: a counter-clockwise arc lies to the
        // right of its chord.
        const double u = ch / 2;
        const double v = (1 + std::cos(theta)) / std::sin(theta) * ch / 2 -
                         (1 - std::cos(theta)) / (theta - std::sin(theta)) * ch / 3;
        const double sgx = s.x1 + (dx * u - dy * v) / ch;
        const double sgy = s.y1 + (dy * u + dx * v) / ch;
        const double total = a + as;
        if (total != 0) {
          gx = (a * gx + as * sgx) / total;
          gy = (a * gy + as * sgy) / total;
        }
        a = total;
      }
    }
    c.AddPiece(a, gx, gy);
  }
  return c;
}

// Rounding can push a value such as imin just below 0. Its square root would be NaN, and RunFiles
// refuses a text that contains one.
double Root(double v) { return v > 0 ? std::sqrt(v) : 0; }

}  // namespace

TvxSectionArea Tvx_SectionArea(const std::vector<TvxSectionSegment>& segments) {
  const Centroid c = WalkCentroid(segments);
  return {c.Gx(), c.Gy(), std::fabs(c.area)};
}

TvxSectionInertia Tvx_SectionInertia(const std::vector<TvxSectionSegment>& segments) {
  const Centroid c = WalkCentroid(segments);
  TvxSectionInertia r;
  r.gx = c.Gx();
  r.gy = c.Gy();
  r.a = std::fabs(c.area);
  Moments m;
  for (const TvxSectionSegment& seg : segments) {
    // Working relative to the centroid means that the sums need no parallel-axis correction
    // afterwards.
    TvxSectionSegment s = {seg.x1 - r.gx, seg.y1 - r.gy, seg.x2 - r.gx, seg.y2 - r.gy, seg.bulge};
    if (std::fabs(s.x2 - s.x1) < kMomentTol && std::fabs(s.y2 - s.y1) < kMomentTol) continue;
    m.Add(Triangle(s.x1, s.y1, s.x2, s.y2));
    if (std::fabs(s.bulge) > kBulgeTol) m.Add(CircularSegment(s));
  }
  r.ix = m.yy;
  r.iy = m.xx;
  r.ixy = m.xy;
  // A clockwise boundary makes the integral of y² negative. All three values change sign together,
  // so ixy stays consistent with ix and iy.
  if (r.ix < 0) {
    r.ix = -r.ix;
    r.iy = -r.iy;
    r.ixy = -r.ixy;
  }
  if (std::fabs(r.ixy) < kMomentTol) r.ixy = 0;
  r.ip = r.ix + r.iy;
  // For ix = 10, iy = 2 and ixy = 3 the root is sqrt(36 + 64) = 10, so imax = 11 and imin = 1.
  const double big = std::sqrt(4 * r.ixy * r.ixy + (r.ix - r.iy) * (r.ix - r.iy));
  r.imax = (r.ix + r.iy + big) / 2;
  r.imin = (r.ix + r.iy - big) / 2;
  if (r.a > 0) {
    r.kx = Root(r.ix / r.a);
    r.kmax = Root(r.imax / r.a);
    r.ky = Root(r.iy / r.a);
    r.kmin = Root(r.imin / r.a);
  }
  // When ix equals iy and ixy is 0, every axis is a principal one and theta keeps its default 0.
  if (std::fabs(r.ixy) > kMomentTol || std::fabs(r.ix - r.iy) > kMomentTol) {
    // Direction of the imax axis in degrees. With ixy = 0 and ix > iy, atan2 gives π and the sum
    // 180, which is folded to 0 (the X axis); with iy > ix the result is 90.
    r.theta = 90 + std::atan2(2 * r.ixy, r.iy - r.ix) / 2 * 180 / kPi;
    if (r.theta > 179.999999) r.theta -= 180;
  }
  return r;
}

namespace {

// swprintf reports truncation by -1 and leaves the buffer unterminated, so grow until the whole
// value fits (a fixed-point double runs to some 320 characters).
std::wstring FormatValue(const wchar_t* format, double v) {
  std::vector<wchar_t> buf(64);
  for (;;) {
    const int n = swprintf(buf.data(), buf.size(), format, v);
    if (n >= 0 && static_cast<size_t>(n) < buf.size()) return std::wstring(buf.data(), n);
    buf.resize(buf.size() * 4);
  }
}

std::wstring FormatLines(const wchar_t* format, std::initializer_list<double> values) {
  std::wstring out;
  for (double v : values) out += FormatValue(format, v);
  return out;
}

}  // namespace

std::wstring Tvx_FormatSectionInertia(const TvxSectionInertia& r) {
  // The order matters: TvxTakeEngineResults assigns 14 lines to its fields by position alone.
  return FormatLines(L"%15.6f\n", {r.gx, r.a, r.gy, r.ix, r.imax, r.iy, r.imin, r.ip, r.ixy, r.kx,
                                   r.kmax, r.ky, r.kmin, r.theta});
}

std::wstring Tvx_FormatSectionArea(const TvxSectionArea& r) {
  return FormatLines(L"%.12f\n", {r.gx, r.gy, r.a});
}

std::vector<TvxSectionSegment> Tvx_SegmentsFromLines(const std::vector<std::wstring>& lines) {
  std::vector<TvxSectionSegment> segments;
  double v[5];
  size_t n = 0;
  for (const std::wstring& line : lines) {
    // A line without a leading number reads as 0 and still takes its place among the five, so the
    // values after it do not shift.
    v[n++] = std::wcstod(line.c_str(), nullptr);
    if (n < 5) continue;
    segments.push_back({v[0], v[1], v[2], v[3], v[4]});
    n = 0;
  }
  return segments;
}

namespace {

const wchar_t kNoMemory[] = L"メモリー不足です。";
const wchar_t kNoInput[] = L"読込みファイルがありません。";
const wchar_t kNoOutput[] = L"書出しファイルがオープンできません。";

// The result file is opened anew and holds only the message.
int Fail(const wchar_t* outPath, const wchar_t* message) {
  FILE* f = Tvx_OpenFileChecked(outPath, L"w");
  if (f == nullptr) {
    acutPrintf(L"%s", kNoOutput);
    return RSERR;
  }
  fputws(message, f);
  fclose(f);
  return RSERR;
}

// Coordinates and bulges whose fourth powers, taken by the moments, stay finite.
bool BoundaryUsable(const std::vector<TvxSectionSegment>& segments) {
  constexpr double kLargest = 1e20;
  // The comparison is negated on purpose: NaN fails every comparison, so it is refused here
  // together with the infinities.
  for (const TvxSectionSegment& g : segments)
    for (double v : {g.x1, g.y1, g.x2, g.y2, g.bulge})
      if (!(std::fabs(v) <= kLargest)) return false;
  return true;
}

// Reads the boundary and writes the result text; RSERR after the error text.
template <typename Compute>
int RunFiles(const resbuf* args, const wchar_t* tag, Compute compute) {
  // An input without one complete segment is not an error: it passes the checks and produces a
  // text of zeros.
  const TCHAR* paths[2] = {};
  if (!Tvx_LispStringArgs(args, tag, 2, paths)) return RSERR;
  const TCHAR* inPath = paths[0];
  const TCHAR* outPath = paths[1];
  std::vector<TvxSectionSegment> segments;
  {
    FILE* in = Tvx_OpenFileChecked(inPath, L"r");
    if (in == nullptr) return Fail(outPath, kNoInput);
    std::vector<std::wstring> lines;
    std::wstring line;
    try {
      while (Tvx_ReadWorkLine(in, &line)) lines.push_back(line);
      segments = Tvx_SegmentsFromLines(lines);
    } catch (const std::bad_alloc&) {
      // The input is closed on this way out too, before Fail opens the result file.
      fclose(in);
      return Fail(outPath, kNoMemory);
    }
    fclose(in);
  }
  // A boundary no drawing holds (nan, inf, 1e308) gives results that are no numbers: it is
  // refused as a missing one is.
  if (!BoundaryUsable(segments)) return Fail(outPath, kNoInput);
  const std::wstring text = compute(segments);
  // A finite number is printed without letters, so a match means that some result is not a number.
  if (text.find(L"nan") != std::wstring::npos || text.find(L"inf") != std::wstring::npos)
    return Fail(outPath, kNoInput);
  FILE* out = Tvx_OpenFileChecked(outPath, L"w");
  if (out == nullptr) return Fail(outPath, kNoOutput);
  fputws(text.c_str(), out);
  fclose(out);
  return RSRSLT;
}

}  // namespace

int Tvxads_Inrt(const resbuf* args) {
  return RunFiles(args, L"(Tvxads_Inrt)", [](const std::vector<TvxSectionSegment>& s) {
    return Tvx_FormatSectionInertia(Tvx_SectionInertia(s));
  });
}

int Tvxads_Grav(const resbuf* args) {
  const int status = RunFiles(args, L"(Tvxads_Grav)", [](const std::vector<TvxSectionSegment>& s) {
    return Tvx_FormatSectionArea(Tvx_SectionArea(s));
  });
  if (status == RSRSLT) acedRetNil();
  return status;
}

int Tvx_LispGrav() {
  return Tvxads_Grav(acedGetArgs());
}
