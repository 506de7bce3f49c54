// Construction statements: points, measures, straights and circles from earlier items. Every
// statement is one row of a table (its argument kinds, the letters each option allows, its result
// kind, its failure message and the computation); one reader takes the arguments of every row.
#include <array>
#include <cmath>
#include <cwchar>
#include <utility>

#include "geo2d.h"
#include "pdf_interp.h"

namespace {

const wchar_t kNoPoint[] = L"ERR:交点を求められません。";
const wchar_t kNoLine[] = L"ERR:直線を求められません。";
const wchar_t kNoCircle[] = L"ERR:円を求められません。";
const wchar_t kNoAngle[] = L"ERR:角度を求められません。";

// The kit's base tolerance; its constructions set their own on entry.
constexpr double kTolerance = 1e-7;
constexpr int kMaxArgs = 7;

// Argument kinds: a value ("n" number, "p" point, "s" straight, "c" circle) or an option, given
// by the letters it allows.
constexpr const wchar_t* N = L"n";
constexpr const wchar_t* P = L"p";
constexpr const wchar_t* S = L"s";
constexpr const wchar_t* C = L"c";
constexpr const wchar_t* SIDE = L"ABLR";
constexpr const wchar_t* TAN = L"IJO";
constexpr const wchar_t* FINAL = L"ABLR";
constexpr const wchar_t* SIZE = L"LS";

// The arguments of a call, each at its position in the argument list.
struct Givens {
  double n[kMaxArgs] = {};
  Geo2d_Point p[kMaxArgs] = {};
  Geo2d_Line s[kMaxArgs] = {};
  Geo2d_Circle c[kMaxArgs] = {};
  wchar_t o[kMaxArgs] = {};
};

// Fills the result's numbers; false: no solution.
using Solver = bool (*)(const Givens& g, double* out);

struct Construction {
  const wchar_t* name;
  std::array<const wchar_t*, kMaxArgs + 1> args;  // ended by a null
  const wchar_t* kind;                            // "PNT", "LIN", "CIR" or "NUM"
  const wchar_t* failure;                         // null: the statement cannot fail
  Solver solve;
};

double Rad(double degrees) {
  return degrees * kPdfPi / 180.0;
}
double Deg(double radians) {
  return radians * 180.0 / kPdfPi;
}

bool Put(double* out, double n) {
  out[0] = n;
  return true;
}
bool Put(double* out, Geo2d_Point p) {
  out[0] = p.x;
  out[1] = p.y;
  return true;
}
bool Put(double* out, Geo2d_Line l) {
  out[0] = l.a;
  out[1] = l.b;
  out[2] = l.c;
  return true;
}
bool Put(double* out, Geo2d_Circle c) {
  out[0] = c.x;
  out[1] = c.y;
  out[2] = c.r;
  return true;
}
// The first solution the kit kept; none (or a refused input) is no solution. The count is taken by
// reference: it is read only after the construction in the first argument has set it.
template <typename T>
bool First(int ok, const int& count, const T* solutions, double* out) {
  return ok && count > 0 && Put(out, solutions[0]);
}

constexpr Construction kConstructions[] = {
    // ---- points and measures
    {L"PXY", {N, N}, L"PNT", nullptr,
     [](const Givens& g, double* r) { return Put(r, Geo2d_Point{g.n[0], g.n[1]}); }},
    {L"PDA", {N, N}, L"PNT", nullptr,
     [](const Givens& g, double* r) {
       return Put(r, Geo2d_Point{g.n[0] * std::cos(Rad(g.n[1])), g.n[0] * std::sin(Rad(g.n[1]))});
     }},
    {L"PPXY", {P, N, N}, L"PNT", nullptr,
     [](const Givens& g, double* r) { return Put(r, Geo2d_Point{g.p[0].x + g.n[1], g.p[0].y + g.n[2]}); }},
    {L"PPDA", {P, N, N}, L"PNT", nullptr,
     [](const Givens& g, double* r) {
       return Put(r, Geo2d_Point{g.p[0].x + g.n[1] * std::cos(Rad(g.n[2])),
                                 g.p[0].y + g.n[1] * std::sin(Rad(g.n[2]))});
     }},
    {L"PC", {C}, L"PNT", nullptr, [](const Givens& g, double* r) { return Put(r, Geo2d_Point{g.c[0].x, g.c[0].y}); }},
    {L"PCC", {C, C, SIDE}, L"PNT", kNoPoint,
     [](const Givens& g, double* r) {
       int n = 0;
       Geo2d_Point pts[2];
       return First(Geo2d_IntersectCirclesByOption(g.c[0], g.c[1], g.o[2], &n, pts), n, pts, r);
     }},
    {L"PSC", {S, C, SIDE}, L"PNT", kNoPoint,
     [](const Givens& g, double* r) {
       int n = 0;
       Geo2d_Point pts[2];
       return First(Geo2d_IntersectLineCircleByOption(g.s[0], g.c[1].x, g.c[1].y, g.c[1].r, g.o[2], &n, pts), n,
                    pts, r);
     }},
    {L"PSS", {S, S}, L"PNT", kNoPoint,
     [](const Givens& g, double* r) {
       int found = 0;
       Geo2d_Point p;
       return First(Geo2d_IntersectLines(g.s[0], g.s[1], &found, &p), found, &p, r);
     }},
    {L"XP", {P}, L"NUM", nullptr, [](const Givens& g, double* r) { return Put(r, g.p[0].x); }},
    {L"YP", {P}, L"NUM", nullptr, [](const Givens& g, double* r) { return Put(r, g.p[0].y); }},
    {L"RC", {C}, L"NUM", nullptr, [](const Givens& g, double* r) { return Put(r, g.c[0].r); }},
    {L"AS", {S}, L"NUM", kNoAngle,
     [](const Givens& g, double* r) {
       Geo2d_Line line = g.s[0];
       return Geo2d_NormalizeLineUp(&line) && Put(r, Deg(line.angle));
     }},
    // ---- straights
    {L"SPP", {P, P}, L"LIN", kNoLine,
     [](const Givens& g, double* r) {
       int found = 0;
       Geo2d_Line l;
       return First(Geo2d_LineFromPoints(g.p[0].x, g.p[0].y, g.p[1].x, g.p[1].y, &found, &l), found, &l, r);
     }},
    {L"SPA", {P, N}, L"LIN", kNoLine,
     [](const Givens& g, double* r) {
       int found = 0;
       Geo2d_Line l;
       return First(Geo2d_LineFromPointAngle(g.p[0].x, g.p[0].y, Rad(g.n[1]), &found, &l), found, &l, r);
     }},
    {L"SPS", {P, S}, L"LIN", kNoLine,
     [](const Givens& g, double* r) {
       int found = 0;
       Geo2d_Line l;
       return First(Geo2d_ParallelThroughPoint(g.p[0].x, g.p[0].y, g.s[1], &found, &l), found, &l, r);
     }},
    {L"SPSA", {P, S, N}, L"LIN", kNoLine,
     [](const Givens& g, double* r) {
       Geo2d_Line l;
       return First(Geo2d_LineAtAngleToLine(g.p[0].x, g.p[0].y, g.s[1], Rad(g.n[2]), &l), 1, &l, r);
     }},
    {L"SSD", {S, N, SIDE}, L"LIN", kNoLine,
     [](const Givens& g, double* r) {
       int n = 0;
       Geo2d_Line l[1];
       return First(Geo2d_ParallelAtDistanceByOption(g.s[0], g.n[1], g.o[2], &n, l), n, l, r);
     }},
    {L"SCA", {C, N, SIDE}, L"LIN", kNoLine,
     [](const Givens& g, double* r) {
       int n = 0;
       Geo2d_Line l[2];
       return First(Geo2d_TangentAtAngleByOption(g.c[0].x, g.c[0].y, g.c[0].r, Rad(g.n[1]), g.o[2], &n, l), n, l,
                    r);
     }},
    {L"SPC", {P, C, SIDE}, L"LIN", kNoLine,
     [](const Givens& g, double* r) {
       int n = 0;
       Geo2d_Line l[2];
       return First(
           Geo2d_TangentFromPointByOption(g.p[0].x, g.p[0].y, g.c[1].x, g.c[1].y, g.c[1].r, g.o[2], &n, l), n, l,
           r);
     }},
    {L"SCC", {C, C, SIDE, SIDE}, L"LIN", kNoLine,
     [](const Givens& g, double* r) {
       int n = 0;
       Geo2d_Line l[4];
       return First(Geo2d_CommonTangentByOption(g.c[0], g.c[1], g.o[2], g.o[3], &n, l), n, l, r);
     }},
    // ---- circles
    {L"CPR", {P, N}, L"CIR", nullptr,
     [](const Givens& g, double* r) { return Put(r, Geo2d_Circle{g.p[0].x, g.p[0].y, g.n[1]}); }},
    {L"CPP", {P, P}, L"CIR", kNoCircle,
     [](const Givens& g, double* r) {
       int found = 0;
       Geo2d_Circle c;
       return First(Geo2d_CircleCentreThroughPoint(g.p[0], g.p[1], &found, &c), found, &c, r);
     }},
    {L"CPS", {P, S}, L"CIR", kNoCircle,
     [](const Givens& g, double* r) {
       int n = 0;
       Geo2d_Circle c[1];
       return First(Geo2d_CircleCentreTouchingLine(g.p[0], g.s[1], &n, c), n, c, r);
     }},
    {L"CPC", {P, C, SIZE}, L"CIR", kNoCircle,
     [](const Givens& g, double* r) {
       int n = 0;
       Geo2d_Circle c[2];
       return First(Geo2d_CircleCentreTouchingCircleByOption(g.p[0], g.c[1], g.o[2], &n, c), n, c, r);
     }},
    {L"CPPP", {P, P, P}, L"CIR", kNoCircle,
     [](const Givens& g, double* r) {
       int n = 0;
       Geo2d_Circle c[1];
       return First(Geo2d_CircleFrom3Points(g.p[0], g.p[1], g.p[2], &n, c), n, c, r);
     }},
    {L"CPPR", {P, P, N, FINAL}, L"CIR", kNoCircle,
     [](const Givens& g, double* r) {
       int n = 0;
       Geo2d_Circle c[2];
       return First(Geo2d_Circle2PointsRadiusByOption(g.p[0], g.p[1], g.n[2], g.o[3], &n, c), n, c, r);
     }},
    {L"CPPS", {P, P, S, FINAL}, L"CIR", kNoCircle,
     [](const Givens& g, double* r) {
       int n = 0;
       Geo2d_Circle c[2];
       return First(Geo2d_Circle2PointsLineByOption(g.p[0], g.p[1], g.s[2], g.o[3], &n, c), n, c, r);
     }},
    {L"CPPC", {P, P, C, TAN, FINAL}, L"CIR", kNoCircle,
     [](const Givens& g, double* r) {
       int n = 0;
       Geo2d_Circle c[2];
       return First(Geo2d_Circle2PointsCircleByOption(g.p[0], g.p[1], g.c[2], g.o[3], g.o[4], &n, c), n, c, r);
     }},
    {L"CPSR", {P, S, N, FINAL}, L"CIR", kNoCircle,
     [](const Givens& g, double* r) {
       int n = 0;
       Geo2d_Circle c[2];
       return First(Geo2d_CirclePointLineRadiusByOption(g.p[0], g.s[1], g.n[2], g.o[3], &n, c), n, c, r);
     }},
    {L"CPSS", {P, S, S, FINAL}, L"CIR", kNoCircle,
     [](const Givens& g, double* r) {
       int n = 0;
       Geo2d_Circle c[4];
       return First(Geo2d_CirclePoint2LinesByOption(g.p[0], g.s[1], g.s[2], g.o[3], &n, c), n, c, r);
     }},
    {L"CPSC", {P, S, C, TAN, FINAL}, L"CIR", kNoCircle,
     [](const Givens& g, double* r) {
       int n = 0;
       Geo2d_Circle c[4];
       return First(Geo2d_CirclePointLineCircleByOption(g.p[0], g.s[1], g.c[2], g.o[3], g.o[4], &n, c), n, c, r);
     }},
    {L"CPCR", {P, C, N, TAN, FINAL}, L"CIR", kNoCircle,
     [](const Givens& g, double* r) {
       int n = 0;
       Geo2d_Circle c[4];
       return First(Geo2d_CirclePointCircleRadiusByOption(g.p[0], g.c[1], g.n[2], g.o[3], g.o[4], &n, c), n, c,
                    r);
     }},
    {L"CPCC", {P, C, C, TAN, TAN, FINAL}, L"CIR", kNoCircle,
     [](const Givens& g, double* r) {
       int n = 0;
       Geo2d_Circle c[4];
       return First(
           Geo2d_CirclePoint2CirclesByOption(g.p[0], g.c[1], g.c[2], g.o[3], g.o[4], g.o[5], &n, c), n, c, r);
     }},
    // No final letter: the first circle on every side is the result.
    {L"CSSR", {S, S, N, SIDE, SIDE}, L"CIR", kNoCircle,
     [](const Givens& g, double* r) {
       int n = 0;
       Geo2d_Circle c[4];
       return First(Geo2d_Circle2LinesRadiusByOption(g.s[0], g.s[1], g.n[2], g.o[3], g.o[4], &n, c), n, c, r);
     }},
    {L"CSSS", {S, S, S, SIDE, SIDE, SIDE}, L"CIR", kNoCircle,
     [](const Givens& g, double* r) {
       int n = 0;
       Geo2d_Circle c[4];
       return First(Geo2d_Circle3LinesByOption(g.s[0], g.s[1], g.s[2], g.o[3], g.o[4], g.o[5], &n, c), n, c, r);
     }},
    {L"CSCR", {S, C, N, SIDE, TAN, FINAL}, L"CIR", kNoCircle,
     [](const Givens& g, double* r) {
       int n = 0;
       Geo2d_Circle c[8];
       return First(
           Geo2d_CircleLineCircleRadiusByOption(g.s[0], g.c[1], g.n[2], g.o[3], g.o[4], g.o[5], &n, c), n, c, r);
     }},
    {L"CSSC", {S, S, C, SIDE, SIDE, TAN, FINAL}, L"CIR", kNoCircle,
     [](const Givens& g, double* r) {
       int n = 0;
       Geo2d_Circle c[8];
       return First(Geo2d_Circle2LinesCircleByOption(g.s[0], g.s[1], g.c[2], g.o[3], g.o[4], g.o[5], g.o[6], &n, c),
                    n, c, r);
     }},
    {L"CSCC", {S, C, C, SIDE, TAN, TAN, FINAL}, L"CIR", kNoCircle,
     [](const Givens& g, double* r) {
       int n = 0;
       Geo2d_Circle c[8];
       return First(Geo2d_CircleLine2CirclesByOption(g.s[0], g.c[1], g.c[2], g.o[3], g.o[4], g.o[5], g.o[6], &n, c),
                    n, c, r);
     }},
    {L"CCCR", {C, C, N, TAN, TAN, FINAL}, L"CIR", kNoCircle,
     [](const Givens& g, double* r) {
       int n = 0;
       Geo2d_Circle c[8];
       return First(
           Geo2d_Circle2CirclesRadiusByOption(g.c[0], g.c[1], g.n[2], g.o[3], g.o[4], g.o[5], &n, c), n, c, r);
     }},
    {L"CCCC", {C, C, C, TAN, TAN, TAN, FINAL}, L"CIR", kNoCircle,
     [](const Givens& g, double* r) {
       int n = 0;
       Geo2d_Circle c[8];
       return First(Geo2d_Circle3CirclesByOption(g.c[0], g.c[1], g.c[2], g.o[3], g.o[4], g.o[5], g.o[6], &n, c), n,
                    c, r);
     }},
};

int Width(const wchar_t* kind) {
  if (std::wcscmp(kind, L"NUM") == 0) return 1;
  return std::wcscmp(kind, L"PNT") == 0 ? 2 : 3;
}

// One argument by its kind; an option must be a word of exactly one of its letters.
bool Take(const wchar_t* kind, const PdfArgs& a, int i, Givens& g) {
  double v[3];
  switch (kind[0]) {
    case L'n':
      return Pdf_ArgNumber(a, i, g.n[i]);
    case L'p':
      if (!Pdf_ArgPoint(a, i, v)) return false;
      g.p[i] = {v[0], v[1]};
      return true;
    case L's':
      if (!Pdf_ArgLine(a, i, v)) return false;
      g.s[i] = {v[0], v[1], v[2], 0};
      return true;
    case L'c':
      if (!Pdf_ArgCircle(a, i, v)) return false;
      g.c[i] = {v[0], v[1], v[2]};
      return true;
    default: {
      const std::wstring& value = a.value[i];
      std::wstring letter = TvxPdf_IsKind(value, L"IDF") ? TvxPdf_Payload(value) : std::wstring();
      if (letter.size() != 1 || !std::wcschr(kind, letter[0])) return Pdf_ArgError(a, i, kPdfBadArgKind);
      g.o[i] = letter[0];
      return true;
    }
  }
}

bool Construct(const Construction& row, std::wstring& result) {
  int count = 0;
  while (row.args[count]) ++count;
  PdfArgs a;
  if (!Pdf_ReadArgs(count, a)) return false;
  Givens g;
  for (int i = 0; i < count; ++i)
    if (!Take(row.args[i], a, i, g)) return false;
  Geo2d_Tolerance = kTolerance;
  double out[3] = {};
  if (!row.solve(g, out)) return Pdf_CallError(row.failure ? row.failure : kPdfOutOfRange);
  return Pdf_Result(row.kind, out, Width(row.kind), result);
}

template <size_t I>
bool Run(std::wstring& result) {
  return Construct(kConstructions[I], result);
}

template <size_t... I>
constexpr std::array<PdfBuiltin, sizeof...(I) + 1> Builtins(std::index_sequence<I...>) {
  return {{{kConstructions[I].name, &Run<I>}..., {nullptr, nullptr}}};
}

constexpr auto kBuiltins = Builtins(std::make_index_sequence<std::size(kConstructions)>());

}  // namespace

extern const PdfBuiltin* const kPdfGeometryBuiltins = kBuiltins.data();
