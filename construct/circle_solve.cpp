/*
 * Picks the solver for a construction from the kinds of its elements and runs it. Tvx_SolveCircle
 * hands the elements to Find, which puts them in a fixed order, folds their kinds into a base-3
 * key and looks up mode and key in kRows. The row's function is a thin adapter that passes the
 * ordered elements to the geometry kit and reports one circle. Mode 4 bypasses the table and
 * yields a bare centre. Tvx_CircleSolverName shares the lookup, while Tvx_CenterMarkHalfLength
 * stands apart and only sizes centre lines.
 */
#include "circle_solve.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>

namespace {

// The elements in the order the solvers take them: points, then lines, then circles (stable).
struct Sorted {
  ConElement e[3];
  int n = 0;
  Sorted(const ConElement* elements, int count) {
    // One pass per kind keeps elements of equal kind in their given order: line A, point, line B
    // becomes point, line A, line B. An element of another kind is dropped, which leaves n short
    // of count.
    for (int kind = kConPoint; kind <= kConCircle; ++kind)
      for (int i = 0; i < count; ++i)
        if (elements[i].kind == kind) e[n++] = elements[i];
  }
  // Reads the kinds as base-3 digits, the first element highest: point, line, circle is 0, 1, 2
  // and gives (0 * 3 + 1) * 3 + 2 = 5. Keys of pairs and triples overlap (point-circle and
  // point-point-circle are both 2), so a key means something only together with its mode.
  int Key() const {
    int key = 0;
    for (int i = 0; i < n; ++i) key = key * 3 + e[i].kind;
    return key;
  }
};

// Must fold the kinds exactly as Sorted::Key does, or the rows of kRows stop matching.
constexpr int Key3(int a, int b, int c) {
  return (a * 3 + b) * 3 + c;
}
constexpr int Key2(int a, int b) {
  return a * 3 + b;
}

using Solver = bool (*)(const ConElement* e, double r, Geo2d_Circle* out);

// The counts are read after the solver has run (by reference: argument order is unspecified).
bool Found(int ok, const int& found) {
  return ok && found;
}
// Takes the first circle of a result array; out stays untouched on failure.
bool First(int ok, const int& count, const Geo2d_Circle* circles, Geo2d_Circle* out) {
  if (!ok || count < 1) return false;
  *out = circles[0];
  return true;
}
// Of several solutions, the one nearest to the pick points of the objects.
bool NearestOf(int ok, const int& count, const Geo2d_Circle* circles, const Geo2d_Point* refs, int m, Geo2d_Circle* out) {
  if (!ok || count < 1) return false;
  int i = Geo2d_NearestCircle(count, circles, m, refs);
  // A negative index means that no circle was chosen, so it must not reach the subscript.
  if (i < 0) return false;
  *out = circles[i];
  return true;
}

// ---- three elements ----
bool PPP(const ConElement* e, double, Geo2d_Circle* out) {
  // The radius parameter is unnamed here and in the other adapters of modes 1 and 2; it is there
  // so that all of them fit the Solver type.
  Geo2d_Circle c[1];
  int n = 0;
  return First(Geo2d_CircleFrom3Points(e[0].point, e[1].point, e[2].point, &n, c), n, c, out);
}
// Only the line brings a pick point along: for a point element, the point member is the geometry
// itself.
bool PPL(const ConElement* e, double, Geo2d_Circle* out) {
  // Starting at 0 makes a call that leaves f alone count as not found.
  int f = 0;
  return Found(Geo2d_Circle2PointsLineNearest(e[0].point, e[1].point, e[2].line, e[2].point, &f, out), f);
}
bool PPC(const ConElement* e, double, Geo2d_Circle* out) {
  int f = 0;
  return Found(Geo2d_Circle2PointsCircleNearest(e[0].point, e[1].point, e[2].circle, e[2].point, &f, out), f);
}
bool PLL(const ConElement* e, double, Geo2d_Circle* out) {
  int f = 0;
  return Found(Geo2d_CirclePoint2LinesNearest(e[0].point, e[1].line, e[2].line, e[1].point, e[2].point, &f, out), f);
}
bool PLC(const ConElement* e, double, Geo2d_Circle* out) {
  int f = 0;
  return Found(
      Geo2d_CirclePointLineCircleNearest(e[0].point, e[1].line, e[2].circle, e[1].point, e[2].point, &f, out), f);
}
bool PCC(const ConElement* e, double, Geo2d_Circle* out) {
  int f = 0;
  return Found(
      Geo2d_CirclePoint2CirclesNearest(e[0].point, e[1].circle, e[2].circle, e[1].point, e[2].point, &f, out), f);
}
bool LLL(const ConElement* e, double, Geo2d_Circle* out) {
  int f = 0;
  return Found(Geo2d_Circle3LinesNearest(e[0].line, e[1].line, e[2].line, e[0].point, e[1].point, e[2].point, &f, out),
               f);
}
bool LLC(const ConElement* e, double, Geo2d_Circle* out) {
  int f = 0;
  return Found(Geo2d_Circle2LinesCircleNearest(e[0].line, e[1].line, e[2].circle, e[0].point, e[1].point, e[2].point,
                                               &f, out),
               f);
}
bool LCC(const ConElement* e, double, Geo2d_Circle* out) {
  int f = 0;
  return Found(Geo2d_CircleLine2CirclesNearest(e[0].line, e[1].circle, e[2].circle, e[0].point, e[1].point,
                                               e[2].point, &f, out),
               f);
}
bool CCC(const ConElement* e, double, Geo2d_Circle* out) {
  int f = 0;
  return Found(Geo2d_Circle3CirclesNearest(e[0].circle, e[1].circle, e[2].circle, e[0].point, e[1].point, e[2].point,
                                           &f, out),
               f);
}

// ---- a centre and one element (the centre first) ----
bool CentrePoint(const ConElement* e, double, Geo2d_Circle* out) {
  int f = 0;
  return Found(Geo2d_CircleCentreThroughPoint(e[0].point, e[1].point, &f, out), f);
}
bool CentreLine(const ConElement* e, double, Geo2d_Circle* out) {
  Geo2d_Circle c[1];
  int n = 0;
  // First has already written out when the radius test below refuses. Tvx_SolveCircle passes a
  // local circle, so its own caller never sees that value.
  if (!First(Geo2d_CircleCentreTouchingLine(e[0].point, e[1].line, &n, c), n, c, out)) return false;
  // A centre on the line gives no circle.
  return out->r > 1e-6;
}
bool CentreCircle(const ConElement* e, double, Geo2d_Circle* out) {
  // The pick point is what the kit call below gets to choose between solutions, and a centre
  // within 1e-6 of it is refused beforehand.
  if (std::hypot(e[0].point.x - e[1].point.x, e[0].point.y - e[1].point.y) <= 1e-6) return false;
  int f = 0;
  return Found(Geo2d_CircleCentreTouchingCircleNearest(e[0].point, e[1].circle, e[1].point, &f, out), f);
}

// ---- two elements and a radius ----
// Through two points: the centre on the left of the direction from the first to the second.
bool PPR(const ConElement* e, double r, Geo2d_Circle* out) {
  Geo2d_Circle c[2];
  int n = 0;
  if (!Geo2d_Circles2PointsRadius(e[0].point, e[1].point, r, &n, c)) return false;
  double dx = e[1].point.x - e[0].point.x, dy = e[1].point.y - e[0].point.y;
  for (int i = 0; i < n; ++i) {
    // The sign tells the side. From (0,0) to (10,0), a centre at (5,3) gives 10 * 3 = 30 and is
    // kept, one at (5,-3) gives -30 and is passed over. Swapping the two points selects the other
    // circle, so their order must survive the sorting. A sole solution is taken on either side,
    // since a centre midway between the points gives 0.
    double cross = dx * (c[i].y - e[0].point.y) - dy * (c[i].x - e[0].point.x);
    if (cross > 0 || n == 1) {
      *out = c[i];
      return true;
    }
  }
  return false;
}
bool PLR(const ConElement* e, double r, Geo2d_Circle* out) {
  int f = 0;
  return Found(Geo2d_CirclePointLineRadiusNearest(e[0].point, e[1].line, r, e[1].point, &f, out), f);
}
bool PCR(const ConElement* e, double r, Geo2d_Circle* out) {
  int f = 0;
  return Found(Geo2d_CirclePointCircleRadiusNearest(e[0].point, e[1].circle, r, e[1].point, &f, out), f);
}
bool LLR(const ConElement* e, double r, Geo2d_Circle* out) {
  // Two crossing lines have one circle of a given radius in each of their four sectors, hence the
  // room for four; the two pick points decide which is kept.
  Geo2d_Circle c[4];
  int n = 0;
  Geo2d_Point refs[2] = {e[0].point, e[1].point};
  return NearestOf(Geo2d_Circles2LinesRadius(e[0].line, e[1].line, r, &n, c), n, c, refs, 2, out);
}
bool LCR(const ConElement* e, double r, Geo2d_Circle* out) {
  int f = 0;
  return Found(Geo2d_CircleLineCircleRadiusNearest(e[0].line, e[1].circle, r, e[0].point, e[1].point, &f, out), f);
}
bool CCR(const ConElement* e, double r, Geo2d_Circle* out) {
  int f = 0;
  return Found(Geo2d_Circle2CirclesRadiusNearest(e[0].circle, e[1].circle, r, e[0].point, e[1].point, &f, out), f);
}

struct Row {
  int mode;
  int key;
  const char* name;
  Solver solve;
};

// Kinds must ascend within each key, because Find sorts the elements before it compares; a row
// written as circle, line would never match. In mode 2 the first kind is the centre, which is
// always a point.
const Row kRows[] = {
    {1, Key3(kConPoint, kConPoint, kConPoint), "PPP", &PPP},
    {1, Key3(kConPoint, kConPoint, kConLine), "PPL", &PPL},
    {1, Key3(kConPoint, kConPoint, kConCircle), "PPC", &PPC},
    {1, Key3(kConPoint, kConLine, kConLine), "PLL", &PLL},
    {1, Key3(kConPoint, kConLine, kConCircle), "PLC", &PLC},
    {1, Key3(kConPoint, kConCircle, kConCircle), "PCC", &PCC},
    {1, Key3(kConLine, kConLine, kConLine), "LLL", &LLL},
    {1, Key3(kConLine, kConLine, kConCircle), "LLC", &LLC},
    {1, Key3(kConLine, kConCircle, kConCircle), "LCC", &LCC},
    {1, Key3(kConCircle, kConCircle, kConCircle), "CCC", &CCC},
    {2, Key2(kConPoint, kConPoint), "CPoint", &CentrePoint},
    {2, Key2(kConPoint, kConLine), "CLine", &CentreLine},
    {2, Key2(kConPoint, kConCircle), "CCircle", &CentreCircle},
    {3, Key2(kConPoint, kConPoint), "PPR", &PPR},
    {3, Key2(kConPoint, kConLine), "PLR", &PLR},
    {3, Key2(kConPoint, kConCircle), "PCR", &PCR},
    {3, Key2(kConLine, kConLine), "LLR", &LLR},
    {3, Key2(kConLine, kConCircle), "LCR", &LCR},
    {3, Key2(kConCircle, kConCircle), "CCR", &CCR},
};

// Mode 2: the centre (a point) first, the other element second.
bool CentreFirst(const ConElement* elements, int count, ConElement ordered[2]) {
  if (count != 2) return false;
  if (elements[0].kind == kConPoint) {
    ordered[0] = elements[0];
    ordered[1] = elements[1];
  } else if (elements[1].kind == kConPoint) {
    ordered[0] = elements[1];
    ordered[1] = elements[0];
  } else {
    return false;
  }
  return true;
}

// Fills ordered, which needs room for three elements, in the order the returned row's solver
// expects. Null means that no row fits.
const Row* Find(int mode, const ConElement* elements, int count, ConElement* ordered) {
  int key = -1;
  if (mode == 2) {
    if (!CentreFirst(elements, count, ordered)) return nullptr;
    key = Key2(ordered[0].kind, ordered[1].kind);
  } else {
    Sorted s(elements, count);
    std::copy(s.e, s.e + s.n, ordered);
    // The count has to fit the mode before the key is used: two points fold to 0 just as three
    // points do, and would otherwise match PPP in mode 1.
    if ((mode == 1 && s.n != 3) || (mode == 3 && s.n != 2)) return nullptr;
    key = s.Key();
  }
  for (const Row& r : kRows)
    if (r.mode == mode && r.key == key) return &r;
  return nullptr;
}

}  // namespace

bool Tvx_SolveCircle(int mode, const ConElement* elements, int count, double radius, Geo2d_Circle* out) {
  // Answered ahead of the table because the radius of 0 it returns would fail the final check
  // below.
  if (mode == 4) {
    if (count < 1 || elements[0].kind != kConPoint) return false;
    *out = {elements[0].point.x, elements[0].point.y, 0.0};
    return true;
  }
  ConElement ordered[3];
  const Row* row = Find(mode, elements, count, ordered);
  if (!row) return false;
  // The negated comparison also refuses NaN, which a test for radius <= 0 would let through.
  if (mode == 3 && !(radius > 0)) return false;
  Geo2d_Circle c{0, 0, 0};
  // The solver works on a local circle, so out is written only after a success with finite centre
  // and a radius above zero.
  if (!row->solve(ordered, radius, &c) || !std::isfinite(c.x) || !std::isfinite(c.y) || !(c.r > 0)) return false;
  *out = c;
  return true;
}

// Nothing is solved here, so a combination has its name even when its elements allow no circle;
// without a matching row the name is empty.
const char* Tvx_CircleSolverName(int mode, const ConElement* elements, int count) {
  if (mode == 4) return "Centre";
  ConElement ordered[3];
  const Row* row = Find(mode, elements, count, ordered);
  return row ? row->name : "";
}

double Tvx_CenterMarkHalfLength(const wchar_t* extension, double value, double radius, double dimscale) {
  // A factor of the radius unless the extension starts with A or a: value 1.2 at radius 10 gives
  // 12. A null extension stays with this result.
  double half = radius * value;
  if (extension && (extension[0] == L'A' || extension[0] == L'a')) {
    double v = std::wcstod(extension + 1, nullptr);
    // At radius 10, "A3" gives 13 and "a3" with a dimscale of 2 gives 10 + 3 * 2 = 16. A dimscale
    // of zero or below counts as 1. Without digits after the letter v is 0, which leaves the
    // radius.
    double factor = extension[0] == L'a' ? (dimscale > 0 ? dimscale : 1.0) : 1.0;
    half = radius + v * factor;
  }
  return half == 0 ? radius : half;
}
