// Tangency, side, position and size letters of the constructions.
#include "def_options.h"

#include <cmath>

namespace {

// Works out the option letters that single out the drawn solution of a construction.
// Def_LettersFor takes the defined shape and its operands; where several circles can result it has
// Geo2d solve the construction again, drops the candidates that contradict the tangency and side
// letters, and tells the last two apart by a position letter. Constructions settled by side
// letters alone skip the solving. Letters are appended as they are found, so the order of calls is
// the order in the record. Geo2d_Tolerance is shared state that nearly every step overwrites, so
// it is set anew before comparisons and never relied on across calls.
constexpr int kMaxCandidates = 16;

// The solvers receive only the array and the address of n, not the capacity, so kMaxCandidates has
// to cover the largest solution set of any solver used below.
struct Candidates {
  Geo2d_Circle c[kMaxCandidates];
  int n = 0;
};

// The line comes back as a, b, c with a*x + b*y + c = 0. When the two points give no line, ok is
// false and the result must not be used.
Geo2d_Line LineOf(const DefShape& s, bool* ok) {
  Geo2d_Line line = {0, 0, 0, 0};
  int found = 0;
  Geo2d_Tolerance = 1e-7;
  *ok = Geo2d_LineFromPoints(s.s1.x, s.s1.y, s.s2.x, s.s2.y, &found, &line) && found;
  return line;
}

bool SameCircle(const Geo2d_Circle& a, const Geo2d_Circle& b) {
  // The tolerance grows with the radii: two circles of radius 50 count as equal within 0.00001. It
  // stays set after the return.
  Geo2d_Tolerance = (a.r + b.r) * 1e-7;
  return Geo2d_Sign(a.x - b.x) == 0 && Geo2d_Sign(a.y - b.y) == 0 && Geo2d_Sign(a.r - b.r) == 0;
}

// Keeps the candidates touching k the way the letter says.
void KeepTangency(Candidates& cs, wchar_t letter, const Geo2d_Circle& k) {
  int kept = 0;
  for (int i = 0; i < cs.n; ++i) {
    int flag = 0;
    // Candidates are tested one at a time because each needs a tolerance fitted to its own radius.
    // Survivors move to the front of the same array; kept never passes i, so no untested candidate
    // is overwritten.
    Geo2d_Tolerance = (cs.c[i].r + k.r) * 1e-7;
    if (Geo2d_MarkCirclesByTangency(1, &cs.c[i], letter, k.x, k.y, k.r, &flag) && flag) cs.c[kept++] = cs.c[i];
  }
  cs.n = kept;
}

// Keeps the candidates whose centre lies on the letter's side of the straight.
void KeepSide(Candidates& cs, wchar_t letter, const Geo2d_Line& line) {
  int flags[kMaxCandidates] = {};
  Geo2d_Tolerance = 1e-7;
  // All candidates share one fixed tolerance here, so a single call marks them together. If the
  // call fails, no candidate is left.
  if (!Geo2d_MarkCirclesBySide(cs.n, cs.c, letter, line, flags)) {
    cs.n = 0;
    return;
  }
  int kept = 0;
  for (int i = 0; i < cs.n; ++i)
    if (flags[i]) cs.c[kept++] = cs.c[i];
  cs.n = kept;
}

// The position of d among the remaining candidates; 0 when it cannot be told.
wchar_t PositionAmong(const Candidates& cs, const Geo2d_Circle& d) {
  // Only a pair needs telling apart; with any other count the letter is A.
  if (cs.n != 2) return L'A';
  const Geo2d_Circle& first = cs.c[0];
  Geo2d_Tolerance = (d.r + first.r) * 1e-7;
  bool firstIsD = Geo2d_Sign(first.x - d.x) == 0 && Geo2d_Sign(first.y - d.y) == 0 && Geo2d_Sign(first.r - d.r) == 0;
  // The letter is the direction from the other candidate to d. With centres (0, 5) and (0, -5) and
  // d the upper one, the vector is (0, 10) and the letter A. Two candidates with one centre give a
  // zero vector and so 0, which the caller turns into an error.
  const Geo2d_Circle& other = firstIsD ? cs.c[1] : cs.c[0];
  return Def_DirectionLetter(d.x - other.x, d.y - other.y);
}

// Same rule as PositionAmong, for intersection points: A unless there are exactly two, else the
// direction from the other point to d.
wchar_t PointPosition(int n, const Geo2d_Point* pts, Geo2d_Point d) {
  if (n != 2) return L'A';
  Geo2d_Tolerance = 1e-7;
  const Geo2d_Point& other = Geo2d_SamePoint(pts[0], d) ? pts[1] : pts[0];
  return Def_DirectionLetter(d.x - other.x, d.y - other.y);
}

}  // namespace

DefShape Def_PointShape(double x, double y) {
  DefShape s;
  s.kind = L'P';
  s.p = {x, y};
  return s;
}

DefShape Def_StraightShape(double x1, double y1, double x2, double y2) {
  DefShape s;
  s.kind = L'S';
  s.s1 = {x1, y1};
  s.s2 = {x2, y2};
  return s;
}

DefShape Def_CircleShape(double x, double y, double r) {
  DefShape s;
  s.kind = L'C';
  s.c = {x, y, r};
  return s;
}

bool Def_ElementShape(DefElement element, DefShape* shape) {
  // End records and null are turned away before the cast, and an unknown kind, 'V' included, ends
  // in the default. On false the shape is left untouched.
  if (Def_IsEnd(element.item)) return false;
  switch (element.kind) {
    case L'P': {
      auto* p = static_cast<const PointItem*>(element.item);
      *shape = Def_PointShape(p->x, p->y);
      return true;
    }
    case L'S': {
      auto* s = static_cast<const StraightItem*>(element.item);
      if (!s->p1 || !s->p2) return false;
      *shape = Def_StraightShape(s->p1->x, s->p1->y, s->p2->x, s->p2->y);
      return true;
    }
    case L'C': {
      auto* c = static_cast<const CircleItem*>(element.item);
      if (!c->centre) return false;
      *shape = Def_CircleShape(c->centre->x, c->centre->y, c->r);
      return true;
    }
    default: return false;
  }
}

wchar_t Def_TangencyLetter(const Geo2d_Circle& d, const Geo2d_Circle& k) {
  double dist = 0;
  if (!Geo2d_Distance(d.x, d.y, k.x, k.y, &dist)) return 0;
  // Compares the centre distance with the sum and both differences of the radii. With d of radius
  // 5 and k of radius 3, a distance of 8 gives O (outside each other) and 2 gives J (k inside d);
  // with the radii swapped, 2 gives I (d inside k). Identical circles give J, as that test comes
  // before I.
  Geo2d_Tolerance = (d.r + k.r) * 1e-7;
  if (Geo2d_Sign(d.r + k.r - dist) == 0) return L'O';
  if (Geo2d_Sign(d.r - k.r - dist) == 0) return L'J';
  if (Geo2d_Sign(k.r - d.r - dist) == 0) return L'I';
  return 0;
}

wchar_t Def_SideLetter(Geo2d_Point q, Geo2d_Point t1, Geo2d_Point t2) {
  Geo2d_Line line;
  int found = 0;
  Geo2d_Tolerance = 1e-7;
  if (!Geo2d_LineFromPoints(t1.x, t1.y, t2.x, t2.y, &found, &line) || !found) return 0;
  double a = line.a, b = line.b, c = line.c;
  // The normal points from the origin towards the line.
  if (c > 0) {
    a = -a;
    b = -b;
  }
  wchar_t normal;
  // An exact diagonal counts as A or B, never as R or L, the same split as in Def_DirectionLetter.
  if (b >= std::fabs(a))
    normal = L'A';
  else if (-b >= std::fabs(a))
    normal = L'B';
  else if (a > std::fabs(b))
    normal = L'R';
  else
    normal = L'L';
  // s is the signed distance of q from the line along the normal. For the line y = 10 and q = (3,
  // 4) the normal is (0, 1), so s = 4 - 10 = -6 and the letter is the opposite of A, B. A point
  // exactly on the line gets the normal's own letter.
  double s = a * q.x + b * q.y - std::fabs(c);
  return s >= 0 ? normal : Def_OppositeLetter(normal);
}

wchar_t Def_OppositeLetter(wchar_t letter) {
  switch (letter) {
    case L'A': return L'B';
    case L'B': return L'A';
    case L'R': return L'L';
    case L'L': return L'R';
    default: return 0;
  }
}

wchar_t Def_DirectionLetter(double vx, double vy) {
  Geo2d_Tolerance = 1e-7;
  if (Geo2d_Sign(vx) == 0 && Geo2d_Sign(vy) == 0) return 0;
  // Ties on the diagonals go to A and B: (3, 3) gives A, (3, -3) gives B, while (3, 2) gives R.
  if (vy >= std::fabs(vx)) return L'A';
  if (-vy >= std::fabs(vx)) return L'B';
  if (vx > std::fabs(vy)) return L'R';
  if (-vx > std::fabs(vy)) return L'L';
  // Reached only when a component is not a number; for ordinary values one of the four tests
  // holds.
  return 0;
}

// The operands must come in the record's order, since each branch picks them by index. A name
// without a branch, or with too few operands, gives kDefOk and no letters; Def_WriteRecord checks
// the operand count beforehand. On kDefError the string may be partly filled.
int Def_LettersFor(const std::wstring& f, const DefShape& defined, const std::vector<DefShape>& ops,
                   std::wstring* letters) {
  letters->clear();
  const Geo2d_Circle& d = defined.c;
  Candidates cs;
  int rc = 1;
  bool ok = true;
  auto need = [&](size_t n) { return ops.size() >= n; };
  // These helpers append their letter and return it for filtering as well. Failure only clears ok,
  // so a branch can collect several letters and test once before solving.
  auto tangency = [&](size_t i) {
    wchar_t t = Def_TangencyLetter(d, ops[i].c);
    if (!t) ok = false;
    *letters += t;
    return t;
  };
  auto side = [&](size_t i) {
    wchar_t s = Def_SideLetter({d.x, d.y}, ops[i].s1, ops[i].s2);
    if (!s) ok = false;
    *letters += s;
    return s;
  };
  auto line = [&](size_t i) {
    bool good = false;
    Geo2d_Line l = LineOf(ops[i], &good);
    if (!good) ok = false;
    return l;
  };
  auto position = [&]() {
    // The solver's result is tested here, after the filtering, so a branch that solves and filters
    // must end with this call.
    if (!rc) ok = false;
    wchar_t p = PositionAmong(cs, d);
    if (!p) ok = false;
    *letters += p;
  };

  if (f == L"CCCC" && need(3)) {
    wchar_t t1 = tangency(0), t2 = tangency(1), t3 = tangency(2);
    if (!ok) return kDefError;
    rc = Geo2d_Circles3Circles(ops[0].c, ops[1].c, ops[2].c, &cs.n, cs.c);
    KeepTangency(cs, t1, ops[0].c);
    KeepTangency(cs, t2, ops[1].c);
    KeepTangency(cs, t3, ops[2].c);
    position();
  } else if (f == L"CCCR" && need(2)) {
    wchar_t t1 = tangency(0), t2 = tangency(1);
    if (!ok) return kDefError;
    rc = Geo2d_Circles2CirclesRadius(ops[0].c, ops[1].c, d.r, &cs.n, cs.c);
    KeepTangency(cs, t1, ops[0].c);
    KeepTangency(cs, t2, ops[1].c);
    position();
  } else if (f == L"CPC" && need(2)) {
    rc = Geo2d_CirclesCentreTouchingCircle(ops[0].p, ops[1].c, &cs.n, cs.c);
    if (!rc) return kDefError;
    wchar_t size = L'S';
    // Around a given centre two circles can touch the operand, and only their size differs. With
    // the centre 10 away from a circle of radius 3 the radii are 7 and 13: S stands for 7, L for
    // 13. A single solution gets S.
    if (cs.n == 2) {
      Geo2d_Tolerance = (d.r + cs.c[0].r) * 1e-7;
      bool firstIsD = SameCircle(cs.c[0], d);
      const Geo2d_Circle& other = firstIsD ? cs.c[1] : cs.c[0];
      Geo2d_Tolerance = (d.r + other.r) * 1e-7;
      size = Geo2d_Sign(other.r - d.r) > 0 ? L'S' : L'L';
    }
    *letters += size;
  } else if (f == L"CPCC" && need(3)) {
    wchar_t t1 = tangency(1), t2 = tangency(2);
    if (!ok) return kDefError;
    rc = Geo2d_CirclesPoint2Circles(ops[0].p, ops[1].c, ops[2].c, &cs.n, cs.c);
    KeepTangency(cs, t1, ops[1].c);
    KeepTangency(cs, t2, ops[2].c);
    position();
  } else if (f == L"CPCR" && need(2)) {
    wchar_t t = tangency(1);
    if (!ok) return kDefError;
    rc = Geo2d_CirclesPointCircleRadius(ops[0].p, ops[1].c, d.r, &cs.n, cs.c);
    KeepTangency(cs, t, ops[1].c);
    position();
  } else if (f == L"CPPC" && need(3)) {
    wchar_t t = tangency(2);
    if (!ok) return kDefError;
    rc = Geo2d_Circles2PointsCircle(ops[0].p, ops[1].p, ops[2].c, &cs.n, cs.c);
    KeepTangency(cs, t, ops[2].c);
    position();
  } else if (f == L"CPPR" && need(2)) {
    // The defined circle's own radius is the given one. For points (0, 0) and (6, 0) and radius 5
    // the centres are (3, 4) and (3, -4), and only the position letter parts them.
    rc = Geo2d_Circles2PointsRadius(ops[0].p, ops[1].p, d.r, &cs.n, cs.c);
    position();
  } else if (f == L"CPPS" && need(3)) {
    // No side letter is written with a point operand: a circle through the point that touches the
    // straight lies on the point's side anyway.
    Geo2d_Line l = line(2);
    if (!ok) return kDefError;
    rc = Geo2d_Circles2PointsLine(ops[0].p, ops[1].p, l, &cs.n, cs.c);
    position();
  } else if (f == L"CPSC" && need(3)) {
    Geo2d_Line l = line(1);
    wchar_t t = tangency(2);
    if (!ok) return kDefError;
    rc = Geo2d_CirclesPointLineCircle(ops[0].p, l, ops[2].c, &cs.n, cs.c);
    KeepTangency(cs, t, ops[2].c);
    position();
  } else if (f == L"CPSR" && need(2)) {
    Geo2d_Line l = line(1);
    if (!ok) return kDefError;
    rc = Geo2d_CirclesPointLineRadius(ops[0].p, l, d.r, &cs.n, cs.c);
    position();
  } else if (f == L"CPSS" && need(3)) {
    Geo2d_Line l1 = line(1), l2 = line(2);
    if (!ok) return kDefError;
    rc = Geo2d_CirclesPoint2Lines(ops[0].p, l1, l2, &cs.n, cs.c);
    position();
  } else if (f == L"CSCC" && need(3)) {
    // Declarators run left to right, so the side letter lands before the tangency letters.
    // Reordering them changes the record.
    wchar_t s = side(0), t1 = tangency(1), t2 = tangency(2);
    Geo2d_Line l = line(0);
    if (!ok) return kDefError;
    rc = Geo2d_CirclesLine2Circles(l, ops[1].c, ops[2].c, &cs.n, cs.c);
    KeepSide(cs, s, l);
    KeepTangency(cs, t1, ops[1].c);
    KeepTangency(cs, t2, ops[2].c);
    position();
  } else if (f == L"CSCR" && need(2)) {
    wchar_t s = side(0), t = tangency(1);
    Geo2d_Line l = line(0);
    if (!ok) return kDefError;
    rc = Geo2d_CirclesLineCircleRadius(l, ops[1].c, d.r, &cs.n, cs.c);
    KeepSide(cs, s, l);
    KeepTangency(cs, t, ops[1].c);
    position();
  } else if (f == L"CSSC" && need(3)) {
    wchar_t s1 = side(0), s2 = side(1), t = tangency(2);
    Geo2d_Line l1 = line(0), l2 = line(1);
    if (!ok) return kDefError;
    rc = Geo2d_Circles2LinesCircle(l1, l2, ops[2].c, &cs.n, cs.c);
    KeepSide(cs, s1, l1);
    KeepSide(cs, s2, l2);
    KeepTangency(cs, t, ops[2].c);
    position();
  } else if (f == L"CSSR" && need(2)) {
    // The sides alone pick the circle: two crossing straights leave one circle of the given radius
    // in each of four sectors. No solver runs.
    side(0);
    side(1);
  } else if (f == L"CSSS" && need(3)) {
    side(0);
    side(1);
    side(2);
  } else if ((f == L"SCA" && need(1)) || (f == L"SPC" && need(2)) || (f == L"SCC" && need(2))) {
    // The side of each touching point (the foot from the circle's centre on the defined straight)
    // of the line the interpreter judges it by: the parallel through the centre (SCA), the line
    // from the point to the centre (SPC), the line through both centres (SCC). For SCA this is
    // the direction from the centre to the straight; for SPC and SCC that direction can name both
    // tangents alike (a point straight above a large circle), so the judging line is taken itself.
    bool good = false;
    Geo2d_Line l = LineOf(defined, &good);
    if (!good) return kDefError;
    // The circle is operand 1 for SPC and operand 0 for SCA; SCC visits both and writes two
    // letters, equal when the tangent passes both circles on the same side and different when it
    // crosses between them.
    size_t first = f == L"SPC" ? 1 : 0, last = f == L"SCC" ? 1 : first;
    for (size_t i = first; i <= last; ++i) {
      const Geo2d_Circle& k = ops[i].c;
      // dist is signed, so stepping back along the normal reaches the foot whichever way the
      // normal points. For SCA with a centre at (0, 0) and the straight y = 5 the foot is (0, 5),
      // above the parallel through the centre: A.
      double dist = l.a * k.x + l.b * k.y + l.c;
      Geo2d_Point t = {k.x - l.a * dist, k.y - l.b * dist};
      Geo2d_Point from = {k.x, k.y}, to = {k.x + l.b, k.y - l.a};
      if (f == L"SPC") {
        from = ops[0].p;
        to = {k.x, k.y};
      } else if (f == L"SCC") {
        from = {ops[0].c.x, ops[0].c.y};
        to = {ops[1].c.x, ops[1].c.y};
      }
      wchar_t s = Def_SideLetter(t, from, to);
      if (!s) return kDefError;
      *letters += s;
    }
  } else if (f == L"SSD" && need(1)) {
    // One end point stands for the whole defined straight, which holds as long as it does not
    // cross the operand.
    wchar_t s = Def_SideLetter(defined.s1, ops[0].s1, ops[0].s2);
    if (!s) return kDefError;
    *letters += s;
  } else if (f == L"PCC" && need(2)) {
    Geo2d_Point pts[2];
    int n = 0;
    if (!Geo2d_IntersectCircles(ops[0].c.x, ops[0].c.y, ops[0].c.r, ops[1].c.x, ops[1].c.y, ops[1].c.r, &n, pts))
      return kDefError;
    // Circles of radius 5 around (0, 0) and (6, 0) meet at (3, 4) and (3, -4); for the lower point
    // the vector is (0, -8) and the letter B.
    wchar_t p = PointPosition(n, pts, defined.p);
    if (!p) return kDefError;
    *letters += p;
  } else if (f == L"PSC" && need(2)) {
    Geo2d_Line l = line(0);
    if (!ok) return kDefError;
    Geo2d_Point pts[2];
    int n = 0;
    if (!Geo2d_IntersectLineCircle(l, ops[1].c.x, ops[1].c.y, ops[1].c.r, &n, pts)) return kDefError;
    wchar_t p = PointPosition(n, pts, defined.p);
    if (!p) return kDefError;
    *letters += p;
  }
  return ok ? kDefOk : kDefError;
}
