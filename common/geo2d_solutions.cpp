// Plane geometry: solution lists and the choice of one solution (by option letters or nearest to
// the user's pick points).
#include <cmath>

#include "geo2d.h"

// The match depends on the tolerance in force at the time of the call, so a construction that
// scaled it also widens or narrows what counts as a duplicate.
static bool SameCircle(const Geo2d_Circle& p, const Geo2d_Circle& q) {
  return Geo2d_SamePoint({p.x, p.y}, {q.x, q.y}) && Geo2d_Sign(p.r - q.r) == 0;
}

// Removes every element equal to `c` from circles[from..count), keeping the order of the rest.
static void RemoveEqualFrom(const Geo2d_Circle& c, int from, int* count, Geo2d_Circle* circles) {
  // Compacts in place: kept never runs ahead of j, so no circle is overwritten before it has been
  // examined.
  int kept = from;
  for (int j = from; j < *count; ++j)
    if (!SameCircle(c, circles[j])) circles[kept++] = circles[j];
  *count = kept;
}

// The first circle of each matching group survives and the order is kept, which matters because
// later choices settle ties by the lower index. *count shrinks inside the loop, so its bound is
// read afresh: A, B, A, C becomes A, B, C during the first pass.
int Geo2d_RemoveDuplicateCircles(int* count, Geo2d_Circle* circles) {
  for (int i = 0; i < *count; ++i) {
    Geo2d_Circle c = circles[i];
    RemoveEqualFrom(c, i + 1, count, circles);
  }
  return 1;
}

int Geo2d_RemoveEqualCircles(double x, double y, double r, int* count, Geo2d_Circle* circles) {
  RemoveEqualFrom({x, y, r}, 0, count, circles);
  return 1;
}

// Walks points or circles as a flat run of doubles, with stride as the number of doubles per
// element. The element types must therefore hold nothing but their doubles, and a new field would
// need a new stride.
static int MarkBySide(int count, const double* xs, const double* ys, int stride, wchar_t letter,
                      Geo2d_Line reference, int* flags) {
  bool up;
  switch (letter) {
    case L'A':
    case L'B':
      up = true;
      break;
    case L'L':
    case L'R':
      up = false;
      break;
    default:
      return 0;
  }
  // After this step v is a signed distance that is positive above the reference for A and B, or to
  // its right for L and R. With the reference y = 1 the point (0, 3) gives v = 2 and is marked for
  // A; a point on the line is marked for neither side.
  if (!(up ? Geo2d_NormalizeLineUp(&reference) : Geo2d_NormalizeLineRight(&reference))) return 0;
  for (int i = 0; i < count; ++i) {
    double v = reference.a * xs[i * stride] + reference.b * ys[i * stride] + reference.c;
    int s = Geo2d_Sign(v);
    flags[i] = ((letter == L'A' || letter == L'R') && s > 0) || ((letter == L'B' || letter == L'L') && s < 0);
  }
  return 1;
}

int Geo2d_MarkPointsBySide(int count, const Geo2d_Point* points, wchar_t letter, Geo2d_Line reference,
                           int* flags) {
  return MarkBySide(count, &points->x, &points->y, 2, letter, reference, flags);
}

int Geo2d_MarkCirclesBySide(int count, const Geo2d_Circle* circles, wchar_t letter, Geo2d_Line reference,
                            int* flags) {
  return MarkBySide(count, &circles->x, &circles->y, 3, letter, reference, flags);
}

int Geo2d_MarkCirclesByTangency(int count, const Geo2d_Circle* circles, wchar_t letter, double x, double y,
                                double R, int* flags) {
  for (int i = 0; i < count; ++i) {
    double d = 0;
    if (!Geo2d_Distance(circles[i].x, circles[i].y, x, y, &d)) return 0;
    double r = circles[i].r, e;
    switch (letter) {
      case L'I':
        e = R - r;
        break;
      case L'J':
        e = r - R;
        break;
      case L'O':
        e = r + R;
        break;
      default:
        return 0;
    }
    flags[i] = Geo2d_Sign(e - d) == 0;
  }
  return 1;
}

int Geo2d_PickExtremeCircle(int count, const Geo2d_Circle* circles, wchar_t letter, int* flags) {
  // Compares centres, not the outermost points of the circles, and without a tolerance. The
  // comparisons are strict, so a tie goes to the lower index.
  int best = 0;
  for (int i = 0; i < count; ++i) {
    flags[i] = 0;
    const Geo2d_Circle &c = circles[i], &b = circles[best];
    bool better;
    switch (letter) {
      case L'A':
        better = c.y > b.y;
        break;
      case L'B':
        better = c.y < b.y;
        break;
      case L'L':
        better = c.x < b.x;
        break;
      case L'R':
        better = c.x > b.x;
        break;
      default:
        return 0;
    }
    if (better) best = i;
  }
  // Set after the loop because the loop clears every flag. An empty list succeeds with nothing
  // marked.
  if (count > 0) flags[best] = 1;
  return 1;
}

int Geo2d_PickCircleByRadius(int count, const Geo2d_Circle* circles, wchar_t letter, int* flags) {
  // L means largest here, whereas in Geo2d_PickExtremeCircle it means leftmost.
  int best = 0;
  for (int i = 0; i < count; ++i) {
    flags[i] = 0;
    bool better;
    switch (letter) {
      case L'L':
        better = circles[i].r > circles[best].r;
        break;
      case L'S':
        better = circles[i].r < circles[best].r;
        break;
      default:
        return 0;
    }
    if (better) best = i;
  }
  if (count > 0) flags[best] = 1;
  return 1;
}

int Geo2d_MarkLinesByTouchSide(int count, const Geo2d_Line* lines, wchar_t letter, double cx, double cy,
                               double r, int* flags) {
  for (int i = 0; i < count; ++i) {
    Geo2d_Point f;
    // For a tangent line the foot is the point of contact. The circle (0, 0, 1) and the line y = 1
    // give (0, 1), which is marked for A. At a contact level with the centre neither A nor B is
    // marked.
    if (!Geo2d_FootOfCentre(cx, cy, r, lines[i], &f)) return 0;
    switch (letter) {
      case L'A':
        flags[i] = Geo2d_Sign(f.y - cy) > 0;
        break;
      case L'B':
        flags[i] = Geo2d_Sign(f.y - cy) < 0;
        break;
      case L'L':
        flags[i] = Geo2d_Sign(f.x - cx) < 0;
        break;
      case L'R':
        flags[i] = Geo2d_Sign(f.x - cx) > 0;
        break;
      default:
        return 0;
    }
  }
  return 1;
}

// Index of the smallest score, ties to the lower index; -1 for an empty list or a failed score.
template <typename Score>
static int Nearest(int n, int m, Score score) {
  if (n < 1 || m < 1) return -1;
  int best = -1;
  double best_score = 0;
  for (int i = 0; i < n; ++i) {
    double s = 0;
    if (!score(i, &s)) return -1;
    // The test on best accepts the first score whatever its size, so best_score needs no large
    // starting value.
    if (best < 0 || s < best_score) {
      best = i;
      best_score = s;
    }
  }
  return best;
}

int Geo2d_NearestCircle(int n, const Geo2d_Circle* circles, int m, const Geo2d_Point* refs) {
  // The score sums |d² - r²| over the picks, which is zero for a pick on the circle. It equals |d
  // - r|·(d + r), so the same gap weighs more on a larger circle: r = 5 and d = 6 score 11.
  return Nearest(n, m, [&](int i, double* s) {
    const Geo2d_Circle& c = circles[i];
    for (int k = 0; k < m; ++k) {
      double dx = c.x - refs[k].x, dy = c.y - refs[k].y;
      *s += std::fabs(dx * dx + dy * dy - c.r * c.r);
    }
    return true;
  });
}

int Geo2d_NearestCentre(int n, const Geo2d_Circle* circles, int m, const Geo2d_Point* refs) {
  // Scores by squared distance to the centre, so one far pick outweighs several near ones, and the
  // radius plays no part.
  return Nearest(n, m, [&](int i, double* s) {
    for (int k = 0; k < m; ++k) {
      double dx = circles[i].x - refs[k].x, dy = circles[i].y - refs[k].y;
      *s += dx * dx + dy * dy;
    }
    return true;
  });
}

int Geo2d_NearestPoint(int n, const Geo2d_Point* points, int m, const Geo2d_Point* refs) {
  return Nearest(n, m, [&](int i, double* s) {
    for (int k = 0; k < m; ++k) {
      double d = 0;
      if (!Geo2d_Distance(points[i].x, points[i].y, refs[k].x, refs[k].y, &d)) return false;
      *s += d;
    }
    return true;
  });
}

int Geo2d_NearestLine(int n, const Geo2d_Line* lines, int m, const Geo2d_Point* refs) {
  return Nearest(n, m, [&](int i, double* s) {
    for (int k = 0; k < m; ++k) {
      double d = 0;
      // One invalid line makes the whole choice fail with -1, even if another line would have been
      // nearer.
      if (!Geo2d_DistanceToLine(refs[k].x, refs[k].y, lines[i], &d)) return false;
      *s += d;
    }
    return true;
  });
}
