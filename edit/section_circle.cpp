/*
 * Reads the lines, arcs and circles of a selection as plane edges and finds a circle that encloses
 * them. Search::Read splits each element into edges of at most half a turn, Seed builds a first
 * circle from the outermost vertices, and Tvx_EnclosingCircleOf then adds the edges that stick out
 * to a critical set and has Recompute build a new circle from that set, for up to ten passes.
 * Search carries the state between these steps, so reading has to be complete before Seed takes
 * the bounding box. TvxMinEnclosingCircle returns the result as a list or prints the stage that
 * failed.
 */
#include "section_circle.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "edit_hostcmd.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Pt {
  double x = 0, y = 0;
};

double Dist(Pt a, Pt b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

struct Circle {
  double x = 0, y = 0, r = 0;
  Pt Centre() const { return {x, y}; }
};

// A straight edge has radius 0; an arc runs counter-clockwise from sa to ea (ea >= sa).
struct Edge {
  // Indices into Search::v rather than points, so that the two halves of a split circle or arc can
  // share a vertex.
  int s = 0, e = 0;
  double cx = 0, cy = 0, r = 0, sa = 0, ea = 0;
  // An arc read with radius 0 therefore counts as a straight edge between its end points.
  bool IsArc() const { return r != 0; }
  Pt Centre() const { return {cx, cy}; }
};

// A circle under construction: none until one holds what it was asked to hold.
struct Candidate {
  bool ok = false;
  Circle c;
  // The first circle is taken whatever its radius; after that only a smaller one replaces it. Take
  // doesn't test what the circle holds, so its callers have to.
  void Take(const Circle& other) {
    if (!ok || other.r < c.r) c = other;
    ok = true;
  }
};

class Search {
 public:
  std::vector<Pt> v;
  std::vector<Edge> edges;
  // Indices into edges, each at most once; Recompute builds its circles from these edges alone.
  std::vector<int> critical;
  // Set from the number of elements before anything is read; with the default of 0 the first
  // AddVertex would already report a full table.
  size_t vertexCap = 0, edgeCap = 0, candidateCap = 0, criticalCap = 0;
  Circle circle;
  // A point less than this beyond the rim still counts as held, and the iterations stop at a tenth
  // of it. It doubles after each pass that found an edge outside, so the tenth pass tests with 512
  // times the start value, 5.12e-5.
  double tol = 1e-7;
  // Rounds allowed to one run of the iterations in TwoPointsArcCircle and Balance; it doubles
  // together with tol.
  int limit = 300;

  Pt Start(const Edge& e) const { return v[e.s]; }
  Pt End(const Edge& e) const { return v[e.e]; }

  // The angle is first brought into the full turn that begins at sa, because ea may exceed 2 pi.
  // On an arc from 270 to 450 degrees, 45 becomes 405 and is on it, while 180 becomes 540 and is
  // not.
  bool OnArc(const Edge& a, double angle) const {
    double t = angle;
    while (t < a.sa) t += 2 * kPi;
    while (t >= a.sa + 2 * kPi) t -= 2 * kPi;
    return t <= a.ea;
  }

  bool PointOutside(const Circle& c, Pt p) const { return Dist(p, c.Centre()) - c.r >= tol; }

  // For a straight edge the two ends decide, since a circle that holds both holds all between
  // them. An arc can bulge out between ends that are held: with a circle of radius 5 about (0,0)
  // and an arc of radius 3 about (3,0) from -90 to 90 degrees, the ends are only 4.24 away, but
  // the farthest point is at 3 + 3 = 6, so the arc is outside.
  bool Outside(const Circle& c, const Edge& e) const {
    if (!e.IsArc()) return PointOutside(c, Start(e)) || PointOutside(c, End(e));
    const double d = Dist(e.Centre(), c.Centre());
    // With the centres together there is no direction to the farthest point, and the radii alone
    // decide.
    if (d <= tol) return e.r - c.r >= tol;
    // The point of the arc's circle farthest from the centre lies along the line of the centres.
    if (OnArc(e, std::atan2(e.cy - c.y, e.cx - c.x))) return d + e.r - c.r >= tol;
    return PointOutside(c, Start(e)) || PointOutside(c, End(e));
  }

  bool Holds(const Circle& c, std::initializer_list<const Edge*> list) const {
    for (const Edge* e : list)
      if (Outside(c, *e)) return false;
    return true;
  }
  bool Outside(const Candidate& k, const Edge& e) const { return !k.ok || Outside(k.c, e); }

  // The circle on the longest of the three distances as diameter when it holds the third point,
  // else the circle through all three.
  bool ThreePointCircle(Pt a, Pt b, Pt c, Circle* out) const {
    Pt p[3] = {a, b, c};
    const double d[3] = {Dist(a, b), Dist(b, c), Dist(c, a)};
    // Distance i runs from p[i] to p[(i + 1) % 3], so this index also picks the end points of the
    // diameter and leaves the third point. For 2 the pair is c and a, and the third is b.
    const int longest = d[0] >= d[1] && d[0] >= d[2] ? 0 : (d[1] >= d[2] ? 1 : 2);
    const Pt p1 = p[longest], p2 = p[(longest + 1) % 3], third = p[(longest + 2) % 3];
    Circle dia{(p1.x + p2.x) / 2, (p1.y + p2.y) / 2, d[longest] / 2};
    if (Dist(third, dia.Centre()) <= dia.r + tol) {
      *out = dia;
      return true;
    }
    // The centre through all three points is worked out relative to a, which is added back at the
    // end. For (0,0), (6,0), (3,4): det is 48, ux = 4 * 36 / 48 = 3, uy = (6 * 25 - 3 * 36) / 48 =
    // 0.875, and the radius is 3.125.
    const double bx = b.x - a.x, by = b.y - a.y, cx = c.x - a.x, cy = c.y - a.y;
    const double det = 2 * (bx * cy - by * cx);
    if (det == 0) return false;
    const double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    const double ux = (cy * b2 - by * c2) / det, uy = (bx * c2 - cx * b2) / det;
    *out = {a.x + ux, a.y + uy, std::hypot(ux, uy)};
    return true;
  }

  // ---- Seed circle ----

  // 0, or the error number.
  int Seed() {
    // The box spans the vertices only, not the bulge of an arc between them. An arc that leaves
    // the seed circle is picked up later by the passes in Tvx_EnclosingCircleOf.
    Pt lo = v.empty() ? Pt{} : v[0], hi = lo;
    for (const Pt& p : v) {
      lo.x = std::min(lo.x, p.x), lo.y = std::min(lo.y, p.y);
      hi.x = std::max(hi.x, p.x), hi.y = std::max(hi.y, p.y);
    }
    auto onSide = [&](Pt p) {
      return std::fabs(p.x - lo.x) <= tol || std::fabs(p.x - hi.x) <= tol || std::fabs(p.y - lo.y) <= tol ||
             std::fabs(p.y - hi.y) <= tol;
    };
    std::vector<Pt> cand;
    // Edges that meet share end points, and a point entered twice would only add triples without a
    // new circle.
    auto repeats = [&](Pt p) {
      for (const Pt& q : cand)
        if (Dist(p, q) <= tol) return true;
      return false;
    };
    for (const Edge& e : edges) {
      const Pt ends[2] = {Start(e), End(e)};
      for (int k = 0; k < 2; ++k) {
        if (!onSide(ends[k])) continue;
        if (repeats(ends[k])) {
          if (k == 0) break;
          continue;
        }
        if (cand.size() >= candidateCap) return -3;
        cand.push_back(ends[k]);
      }
    }
    // A circle needs two distinct points. An empty selection ends here, as does a single line of
    // length zero.
    if (cand.size() < 2) return -5;
    if (cand.size() == 2) {
      circle = {(cand[0].x + cand[1].x) / 2, (cand[0].y + cand[1].y) / 2, Dist(cand[0], cand[1]) / 2};
      return 0;
    }
    Candidate best;
    for (size_t i = 0; i < cand.size(); ++i)
      for (size_t j = i + 1; j < cand.size(); ++j)
        for (size_t k = j + 1; k < cand.size(); ++k) {
          Circle c;
          if (!ThreePointCircle(cand[i], cand[j], cand[k], &c)) continue;
          // The radius is compared first, so the walk over all the candidates is spared for a
          // circle that couldn't win anyway.
          if (best.ok && c.r >= best.c.r) continue;
          bool all = true;
          for (const Pt& p : cand)
            if (PointOutside(c, p)) {
              all = false;
              break;
            }
          if (all) best.Take(c);
        }
    if (!best.ok) return -5;
    circle = best.c;
    return 0;
  }

  // ---- Constructions for a group of critical edges ----

  Candidate EndPointCircle(std::initializer_list<const Edge*> list) const {
    // Only end points shape these circles, but Holds tests the whole edges, so a circle that an
    // arc bulges out of is dropped. Points that occur twice do no harm: for a, b, a the distance
    // from a to b becomes the diameter, which is how a group of two edges gets its two-point
    // circles.
    std::vector<Pt> pts;
    for (const Edge* e : list) {
      pts.push_back(Start(*e));
      pts.push_back(End(*e));
    }
    Candidate best;
    for (size_t i = 0; i < pts.size(); ++i)
      for (size_t j = i + 1; j < pts.size(); ++j)
        for (size_t k = j + 1; k < pts.size(); ++k) {
          Circle c;
          if (ThreePointCircle(pts[i], pts[j], pts[k], &c) && (!best.ok || c.r < best.c.r) && Holds(c, list))
            best.Take(c);
        }
    return best;
  }

  // The point of the circle about centre that is farthest from the given point, on the opposite
  // side. From (0,0) with centre (3,0) and radius 2 it is (5,0). When both points coincide every
  // direction is equally far, and the one along x is taken.
  static Pt Away(Pt from, Pt centre, double r) {
    const double d = Dist(from, centre);
    if (d == 0) return {centre.x + r, centre.y};
    return {centre.x + (centre.x - from.x) / d * r, centre.y + (centre.y - from.y) / d * r};
  }

  // The diameter runs from p to the far side of the arc's full circle, whatever part of it the arc
  // covers. With p = (0,0), centre (3,0) and radius 2 this gives centre (2.5,0) and radius 2.5. If
  // p lies inside the arc's circle the result may not hold the arc, so callers must test it.
  Circle PointArcCircle(Pt p, const Edge& a) const {
    const Pt far = Away(p, a.Centre(), a.r);
    return {(p.x + far.x) / 2, (p.y + far.y) / 2, (Dist(p, a.Centre()) + a.r) / 2};
  }

  // If the circle through one point and the arc already holds the other point, it is enough.
  // Otherwise the centre has to lie on the perpendicular bisector of the two points, and it is
  // moved along it until the points and the far side of the arc's circle are equally distant.
  Circle TwoPointsArcCircle(Pt p1, Pt p2, const Edge& a) const {
    Circle c = PointArcCircle(p1, a);
    if (!PointOutside(c, p2)) return c;
    c = PointArcCircle(p2, a);
    if (!PointOutside(c, p1)) return c;
    const double len = Dist(p1, p2);
    if (len == 0) return c;
    Pt x{(p1.x + p2.x) / 2, (p1.y + p2.y) / 2};
    Pt n{-(p2.y - p1.y) / len, (p2.x - p1.x) / len};
    // Turns the normal towards the arc's centre, so that a positive difference moves the centre
    // nearer to the arc.
    if ((a.cx - x.x) * n.x + (a.cy - x.y) * n.y < 0) n = {-n.x, -n.y};
    for (int i = 0; i < limit; ++i) {
      const double reach = Dist(x, a.Centre()) + a.r, dp = Dist(x, p1);
      const double diff = reach - dp;
      if (std::fabs(diff) < tol / 10) break;
      // Half the difference is the most that can't overshoot: one unit of travel shortens the
      // reach by at most one and lengthens the distance to p1 by at most one. If the rounds run
      // out, the last centre is still returned and the caller's Holds decides.
      x.x += n.x * diff / 2;
      x.y += n.y * diff / 2;
    }
    return {x.x, x.y, Dist(x, p1)};
  }

  // Tries the six pairs among the four end points. The two edges may themselves be arcs; then only
  // their ends shape the circle, but Holds still tests their full course.
  Candidate ArcCircleWithPointPairs(const Edge& a, const Edge& e1, const Edge& e2) const {
    const Pt pts[4] = {Start(e1), End(e1), Start(e2), End(e2)};
    Candidate best;
    for (int i = 0; i < 4; ++i)
      for (int j = i + 1; j < 4; ++j) {
        const Circle c = TwoPointsArcCircle(pts[i], pts[j], a);
        if ((!best.ok || c.r < best.c.r) && Holds(c, {&e1, &e2, &a})) best.Take(c);
      }
    return best;
  }

  // The diameter runs along the line of the centres from far side to far side. Radii 2 and 3 with
  // centres at 0 and 10 reach from -2 to 13, which gives radius 7.5 about 5.5. When one circle
  // lies within the other this can come out too small, which the closing Holds catches.
  Candidate TwoArcCircles(const Edge& a1, const Edge& a2) const {
    Candidate k;
    const double d = Dist(a1.Centre(), a2.Centre());
    if (d == 0) {
      k.Take({a1.cx, a1.cy, std::max(a1.r, a2.r)});
    } else {
      const double ux = (a2.cx - a1.cx) / d, uy = (a2.cy - a1.cy) / d;
      const Pt f1{a1.cx - ux * a1.r, a1.cy - uy * a1.r}, f2{a2.cx + ux * a2.r, a2.cy + uy * a2.r};
      k.Take({(f1.x + f2.x) / 2, (f1.y + f2.y) / 2, Dist(f1, f2) / 2});
    }
    if (!Holds(k.c, {&a1, &a2})) k.ok = false;
    return k;
  }

  // The distance a circle about x must reach to hold the arc.
  double Reach(const Edge& a, Pt x) const {
    const double dc = Dist(x, a.Centre());
    if (!OnArc(a, std::atan2(a.cy - x.y, a.cx - x.x)) && a.r > dc) return a.r - dc;
    return dc + a.r;
  }

  // The centre that all three reach equally: arcs and at most one point, moved towards the one that
  // deviates most.
  Candidate Balance(const Edge* arcs[3], int arcCount, Pt point) const {
    // Starts at the mean of the three centres, where the point stands in for the third arc.
    Pt x{0, 0};
    for (int i = 0; i < arcCount; ++i) x.x += arcs[i]->cx / 3, x.y += arcs[i]->cy / 3;
    if (arcCount == 2) x.x += point.x / 3, x.y += point.y / 3;
    Candidate k;
    for (int it = 0; it < limit; ++it) {
      double reach[3];
      Pt target[3];
      for (int i = 0; i < 3; ++i) {
        if (i < arcCount) {
          reach[i] = Reach(*arcs[i], x);
          target[i] = arcs[i]->Centre();
        } else {
          reach[i] = Dist(x, point);
          target[i] = point;
        }
      }
      const double mean = (reach[0] + reach[1] + reach[2]) / 3;
      int worst = 0;
      for (int i = 1; i < 3; ++i)
        if (std::fabs(reach[i] - mean) > std::fabs(reach[worst] - mean)) worst = i;
      if (std::fabs(reach[worst] - mean) < tol / 10) {
        k.Take({x.x, x.y, reach[0]});
        return k;
      }
      const double d = Dist(x, target[worst]);
      // Without a direction to move in the search is given up; k is still not ok, just as when the
      // rounds run out.
      if (d == 0) break;
      // A reach above the mean moves the centre towards its target, one below the mean moves it
      // away. Reaches of 10, 7 and 7 have the mean 8, so the centre goes 2 / 2.1, about 0.95,
      // towards the first.
      const double step = (reach[worst] - mean) / 2.1;
      x.x += (target[worst].x - x.x) / d * step;
      x.y += (target[worst].y - x.y) / d * step;
    }
    return k;
  }

  Candidate TwoArcsAndPoint(const Edge& a1, const Edge& a2, Pt p) const {
    // A point inside an arc's circle can't lie on the rim of a circle that encloses that arc's
    // circle, so no iteration is started for it.
    if (Dist(p, a1.Centre()) <= a1.r || Dist(p, a2.Centre()) <= a2.r) return {};
    const Edge* arcs[3] = {&a1, &a2, nullptr};
    return Balance(arcs, 2, p);
  }

  Candidate ThreeArcs(const Edge& a1, const Edge& a2, const Edge& a3) const {
    const Edge* arcs[3] = {&a1, &a2, &a3};
    return Balance(arcs, 3, {});
  }

  // The circle for three critical edges (a group of two repeats its first): every construction
  // for their kinds is tried and the smallest that holds all three is taken. Stopping at the first
  // one that holds them, in the order the constructions are listed, can keep a circle larger than
  // needed (an end-point circle that happens to hold the arcs, a circle through the wrong end point).
  Candidate Group(const Edge& g0, const Edge& g1, const Edge& g2) const {
    std::vector<const Edge*> straight, arcs;
    for (const Edge* e : {&g0, &g1, &g2}) (e->IsArc() ? arcs : straight).push_back(e);
    Candidate best;
    // Each construction passes through here, so one that came out too small or didn't settle can't
    // win: it must hold all three whole edges.
    auto consider = [&](const Candidate& k) {
      if (k.ok && (!best.ok || k.c.r < best.c.r) && Holds(k.c, {&g0, &g1, &g2})) best.Take(k.c);
    };
    auto throughEnds = [&](const Edge& a1, const Edge& a2, const Edge& e) {
      consider(TwoArcsAndPoint(a1, a2, Start(e)));
      consider(TwoArcsAndPoint(a1, a2, End(e)));
    };
    // Needed for each mix of kinds, and the only construction when all three edges are straight.
    consider(EndPointCircle({&g0, &g1, &g2}));
    if (arcs.size() == 1) {
      consider(ArcCircleWithPointPairs(*arcs[0], *straight[0], *straight[1]));
    } else if (arcs.size() == 2) {
      const Edge &s = *straight[0], &a1 = *arcs[0], &a2 = *arcs[1];
      consider(ArcCircleWithPointPairs(a2, s, a1));
      consider(ArcCircleWithPointPairs(a1, s, a2));
      consider(TwoArcCircles(a1, a2));
      throughEnds(a1, a2, s);
    } else if (arcs.size() == 3) {
      const Edge &a1 = *arcs[0], &a2 = *arcs[1], &a3 = *arcs[2];
      consider(ArcCircleWithPointPairs(a1, a2, a3));
      consider(ArcCircleWithPointPairs(a2, a1, a3));
      consider(ArcCircleWithPointPairs(a3, a1, a2));
      consider(TwoArcCircles(a1, a2));
      consider(TwoArcCircles(a2, a3));
      consider(TwoArcCircles(a1, a3));
      throughEnds(a1, a2, a3);
      throughEnds(a2, a3, a1);
      throughEnds(a1, a3, a2);
      consider(ThreeArcs(a1, a2, a3));
    }
    return best;
  }

  // A new circle from the critical edges; false when none was found.
  bool Recompute() {
    const size_t n = critical.size();
    // On false the circle stays as it was; the caller then goes on with the wider tolerance and
    // tests it again.
    if (n < 2) return false;
    // Two edges make no triple for the loops below, so the first one is passed twice.
    if (n == 2) {
      const Edge &a = edges[critical[0]], &b = edges[critical[1]];
      const Candidate k = Group(a, b, a);
      if (!k.ok || !Holds(k.c, {&a, &b})) return false;
      circle = k.c;
      return true;
    }
    Candidate best;
    for (size_t i = 0; i < n; ++i)
      for (size_t j = i + 1; j < n; ++j)
        for (size_t k = j + 1; k < n; ++k) {
          const Candidate c = Group(edges[critical[i]], edges[critical[j]], edges[critical[k]]);
          if (!c.ok || (best.ok && c.c.r >= best.c.r)) continue;
          bool all = true;
          for (int idx : critical)
            if (Outside(c.c, edges[idx])) {
              all = false;
              break;
            }
          if (all) best.Take(c.c);
        }
    if (!best.ok) return false;
    circle = best.c;
    return true;
  }

  // An edge already in the set counts as success, so false means that a new edge found the set
  // full.
  bool AddCritical(int index) {
    if (std::find(critical.begin(), critical.end(), index) != critical.end()) return true;
    if (critical.size() >= criticalCap) return false;
    critical.push_back(index);
    return true;
  }

  // ---- Reading the elements ----

  int AddVertex(Pt p) {
    if (v.size() >= vertexCap) return -1;
    v.push_back(p);
    return static_cast<int>(v.size()) - 1;
  }

  // 0, or -1 (vertices full) / -2 (edges full).
  int AddEdge(Pt a, Pt b, const Edge* arc) {
    const int s = AddVertex(a);
    const int e = s < 0 ? -1 : AddVertex(b);
    if (e < 0) return -1;
    return AddEdgeBetween(s, e, arc);
  }
  int AddEdgeBetween(int s, int e, const Edge* arc) {
    if (edges.size() >= edgeCap) return -2;
    // Copies the arc's centre, radius and angles; the caller can then change the angles of its own
    // copy for the next half.
    Edge ed = arc ? *arc : Edge();
    ed.s = s;
    ed.e = e;
    edges.push_back(ed);
    return 0;
  }

  int Read(const TvxCircleInput& in) {
    auto at = [&](double angle) { return Pt{in.cx + in.r * std::cos(angle), in.cy + in.r * std::sin(angle)}; };
    Edge arc;
    arc.cx = in.cx;
    arc.cy = in.cy;
    arc.r = in.r;
    switch (in.kind) {
      case TvxCircleInput::kLine:
        return AddEdge({in.x1, in.y1}, {in.x2, in.y2}, nullptr);
      case TvxCircleInput::kCircle: {
        // A full circle has no ends, but Seed and the constructions work from end points. It is
        // split into two half turns that share the vertices at 0 and 180 degrees.
        const int a = AddVertex({in.cx + in.r, in.cy});
        const int b = a < 0 ? -1 : AddVertex({in.cx - in.r, in.cy});
        if (b < 0) return -1;
        arc.sa = 0, arc.ea = kPi;
        if (int rc = AddEdgeBetween(a, b, &arc)) return rc;
        arc.sa = kPi, arc.ea = 2 * kPi;
        return AddEdgeBetween(b, a, &arc);
      }
      case TvxCircleInput::kArc: {
        double start = in.start, end = in.end;
        // Keeps ea at or above sa for an arc that crosses angle 0: 270 to 90 degrees becomes 270
        // to 450, a half turn that stays one edge.
        if (end < start) end += 2 * kPi;
        if (end - start <= kPi) {
          arc.sa = start, arc.ea = end;
          return AddEdge(at(start), at(end), &arc);
        }
        // A longer arc is halved, which gives it a vertex in the middle for the bounding box and
        // the constructions. 0 to 270 degrees becomes 0 to 135 and 135 to 270.
        const double mid = (start + end) / 2;
        const int a = AddVertex(at(start));
        const int m = a < 0 ? -1 : AddVertex(at(mid));
        const int b = m < 0 ? -1 : AddVertex(at(end));
        if (b < 0) return -1;
        arc.sa = start, arc.ea = mid;
        if (int rc = AddEdgeBetween(a, m, &arc)) return rc;
        arc.sa = mid, arc.ea = end;
        return AddEdgeBetween(m, b, &arc);
      }
    }
    return 0;
  }
};

}  // namespace

TvxCircleResult Tvx_EnclosingCircleOf(const std::vector<TvxCircleInput>& elements) {
  TvxCircleResult result;
  Search s;
  const size_t n = elements.size();
  // One element needs at most three vertices, for a halved arc, and two edges, so these sizes are
  // enough for Read.
  s.vertexCap = 4 * n;
  s.edgeCap = s.candidateCap = s.criticalCap = 2 * n;
  s.v.reserve(s.vertexCap);
  s.edges.reserve(s.edgeCap);
  for (const TvxCircleInput& in : elements) {
    if (const int rc = s.Read(in)) {
      result.stage = 1;
      result.error = rc;
      return result;
    }
  }
  if (const int rc = s.Seed()) {
    result.stage = 2;
    result.error = rc;
    return result;
  }
  for (size_t i = 0; i < s.edges.size(); ++i) {
    const Edge& e = s.edges[i];
    // The edges that end on the rim of the seed circle, to either side within the tolerance, are
    // the first critical ones.
    const bool touches = std::fabs(Dist(s.Start(e), s.circle.Centre()) - s.circle.r) <= s.tol ||
                         std::fabs(Dist(s.End(e), s.circle.Centre()) - s.circle.r) <= s.tol;
    if (touches && !s.AddCritical(static_cast<int>(i))) {
      result.stage = 2;
      result.error = -4;
      return result;
    }
  }
  // An edge that sticks out stays in the critical set even if a later circle holds it with room to
  // spare, so the set only grows.
  for (int pass = 0; pass < 10; ++pass) {
    bool anyOutside = false;
    for (size_t i = 0; i < s.edges.size(); ++i) {
      if (!s.Outside(s.circle, s.edges[i])) continue;
      anyOutside = true;
      s.AddCritical(static_cast<int>(i));
    }
    if (!anyOutside) {
      result.cx = s.circle.x;
      result.cy = s.circle.y;
      result.r = s.circle.r;
      return result;
    }
    s.Recompute();
    s.tol *= 2;
    s.limit *= 2;
  }
  result.stage = 3;
  result.error = 0;
  return result;
}

namespace {

bool ReadEntity(const ads_name ent, double divisor, TvxCircleInput* out) {
  AcDbObjectId id;
  AcDbEntity* e = nullptr;
  if (acdbGetObjectId(id, ent) != Acad::eOk || acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) return false;
  bool taken = true;
  if (const AcDbLine* line = AcDbLine::cast(e)) {
    const AcGePoint3d a = Tvx_ToUcs(line->startPoint()), b = Tvx_ToUcs(line->endPoint());
    out->kind = TvxCircleInput::kLine;
    out->x1 = a.x / divisor, out->y1 = a.y / divisor, out->x2 = b.x / divisor, out->y2 = b.y / divisor;
  } else if (const AcDbArc* arc = AcDbArc::cast(e)) {
    const AcGePoint3d c = Tvx_ToUcs(arc->center());
    out->kind = TvxCircleInput::kArc;
    out->cx = c.x / divisor, out->cy = c.y / divisor, out->r = arc->radius() / divisor;
    out->start = arc->startAngle(), out->end = arc->endAngle();
  } else if (const AcDbCircle* circle = AcDbCircle::cast(e)) {
    const AcGePoint3d c = Tvx_ToUcs(circle->center());
    out->kind = TvxCircleInput::kCircle;
    out->cx = c.x / divisor, out->cy = c.y / divisor, out->r = circle->radius() / divisor;
  } else {
    // Other kinds of entity are passed over without a message.
    taken = false;
  }
  e->close();
  return taken;
}

}  // namespace

resbuf* TvxMinEnclosingCircle(const resbuf* args, double divisor) {
  // The selection set has to be the first item of the list; otherwise null is returned with
  // nothing printed.
  if (args == nullptr || args->restype != RTPICKS) return nullptr;
  std::vector<TvxCircleInput> elements;
  Adesk::Int32 n = 0;
  // A length that can't be read counts as an empty selection, which then ends in the seed error
  // -5.
  if (acedSSLength(args->resval.rlname, &n) != RTNORM) n = 0;
  try {
    elements.reserve(static_cast<size_t>(n));
  } catch (const std::bad_alloc&) {
    acutPrintf(L" zt : ads_malloc Error \n");
    return nullptr;
  }
  for (Adesk::Int32 i = 0; i < n; ++i) {
    ads_name ent;
    TvxCircleInput in;
    if (acedSSName(args->resval.rlname, i, ent) == RTNORM && ReadEntity(ent, divisor, &in)) elements.push_back(in);
  }
  TvxCircleResult r = Tvx_EnclosingCircleOf(elements);
  switch (r.stage) {
    case 0: {
      ads_point centre = {r.cx, r.cy, 0};
      // The radius, like the centre, is in units already divided by the divisor.
      return acutBuildList(RT3DPOINT, centre, RTREAL, r.r, 0);
    }
    case 1:
      acutPrintf(L" TvxAds_init Error[%d] \n", r.error);
      return nullptr;
    case 2:
      acutPrintf(L" TvxAds_getmmxp Error[%d] \n", r.error);
      return nullptr;
    default:
      acutPrintf(L" TvxAds_check_elm Over Time Error[%d] \n", r.error);
      return nullptr;
  }
}
