/*
 * Turns picked geometry, points and numbers into coloured vector lists for drag previews.
 * Construction lines are reduced to one point and an angle, which ConstructionLine draws; the
 * builders that search for a circle hand the solver's answer to FinishCircle, which derives the
 * touch points, fills the optional outputs and draws the chords. Picked arcs and circles go
 * through Picked first, so an unusable entity ends the call with -1 before a solver runs. The
 * vectors are collected in a VecList, which owns them until Finish passes them to the caller, so
 * an early return releases what was built. Nothing is kept between calls; system variables are
 * read afresh each time.
 */
#include "tvx_preview.h"

#include <cmath>
#include <vector>

#include "ge/geads.h"
#include "tvx_isoview.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
const wchar_t kNoMemory[] = L"\nads_buildlist() エラー: メモリーが足りません";

struct Pt {
  double x, y, z;
};

Pt P(const ads_point p) {
  return {p[0], p[1], p[2]};
}
// Solver points have no z, so what is built from them lies in the UCS plane z = 0.
Pt P(Geo2d_Point p) {
  return {p.x, p.y, 0.0};
}
// Works in the XY plane with radians and carries the z of the start point over unchanged.
Pt Polar(Pt from, double angle, double dist) {
  return {from.x + dist * std::cos(angle), from.y + dist * std::sin(angle), from.z};
}
double Angle(Pt a, Pt b) {
  return std::atan2(b.y - a.y, b.x - a.x);
}
// Touch points and centres are optional outputs: a null target is skipped, so a caller can pass
// null for those it does not need.
void Out(ads_point out, Pt p) {
  if (!out) return;
  out[0] = p.x;
  out[1] = p.y;
  out[2] = p.z;
}

// Appends items to a vector list; once an item cannot be allocated the list is released and
// every further call does nothing.
class VecList {
 public:
  // The colour item must come first, because the drawing call applies it to the vectors that
  // follow. If even this item cannot be allocated, the list starts out failed and Add has no
  // effect.
  explicit VecList(int colour) {
    head_ = tail_ = acutNewRb(RTSHORT);
    if (head_) head_->resval.rint = static_cast<short>(colour);
    failed_ = !head_;
  }
  ~VecList() { acutRelRb(head_); }
  // Points go in only as pairs, which keeps the list in step: one lost point would join the end of
  // one vector to the start of the next.
  void Add(Pt a, Pt b) {
    Point(a);
    Point(b);
  }
  bool failed() const { return failed_; }
  // The list (status 1), or null after the memory message (status -1).
  resbuf* Finish(int* status, const wchar_t* message = kNoMemory) {
    if (failed_) {
      acutPrintf(L"%s", message);
      *status = -1;
      return nullptr;
    }
    *status = 1;
    // Ownership moves to the caller here. Clearing head_ keeps the destructor from releasing the
    // returned list, but tail_ still points into it, so Finish has to be the last call on the
    // object.
    resbuf* list = head_;
    head_ = nullptr;
    return list;
  }

 private:
  void Point(Pt p) {
    // Once failed, tail_ is null, so this test also guards the link step below.
    if (failed_) return;
    resbuf* rb = acutNewRb(RT3DPOINT);
    if (!rb) {
      // A partial list is worthless as a preview, so the whole chain goes at once. Both pointers
      // are cleared because the destructor still runs on head_ later.
      acutRelRb(head_);
      head_ = tail_ = nullptr;
      failed_ = true;
      return;
    }
    rb->resval.rpoint[0] = p.x;
    rb->resval.rpoint[1] = p.y;
    rb->resval.rpoint[2] = p.z;
    tail_->rbnext = rb;
    tail_ = rb;
  }
  resbuf* head_ = nullptr;
  resbuf* tail_ = nullptr;
  bool failed_ = false;
};

// Lets a builder set the status and leave in one statement; the null result matches the rule that
// a list comes only with status 1.
resbuf* Fail(int* status, int value) {
  *status = value;
  return nullptr;
}

// Splits the full turn into count equal chords, each computed from its own index, so rounding does
// not build up around the circle. With count 30 a chord spans 12 degrees: chord 0 runs from 0 to
// 12, chord 29 from 348 to 360, which closes the figure.
void AddChords(VecList& list, double x, double y, double z, double r, int count) {
  Pt centre{x, y, z};
  for (int i = 0; i < count; ++i)
    list.Add(Polar(centre, i * 2 * kPi / count, r), Polar(centre, (i + 1) * 2 * kPi / count, r));
}

// One vector across the whole virtual screen through `through` at `angle`.
resbuf* ConstructionLine(int colour, Pt through, double angle, int* status,
                         const wchar_t* message = kNoMemory) {
  // Each half is as long as the view diagonal. No two points on the screen lie further apart than
  // that, so when the through point is visible the vector reaches the edges in both directions,
  // whatever the angle.
  double span = Tvx_GetViewDiagonal();
  VecList list(colour);
  list.Add(Polar(through, angle, span), Polar(through, angle + kPi, span));
  return list.Finish(status, message);
}

// A picked arc or circle in the UCS.
bool Picked(TvxPickedCircle entity, Geo2d_Circle* circle) {
  if (!entity) return false;
  AcGePoint3d centre;
  double radius = 0;
  // AcDbArc and AcDbCircle are separate classes, neither derived from the other, so each needs its
  // own cast. Any other entity type is refused.
  if (const AcDbCircle* c = AcDbCircle::cast(entity)) {
    centre = c->center();
    radius = c->radius();
  } else if (const AcDbArc* a = AcDbArc::cast(entity)) {
    centre = a->center();
    radius = a->radius();
  } else {
    return false;
  }
  // The entity gives its centre in world coordinates, while the solvers work in the UCS. Codes 0
  // and 1 stand for WCS and UCS, and the zero argument of acedTrans says that a point, not a
  // displacement, is converted. The resulting z is dropped and the radius is taken over as it is.
  ads_point wcs = {centre.x, centre.y, centre.z}, ucs = {0, 0, 0};
  resbuf from{}, to{};
  from.restype = to.restype = RTSHORT;
  from.resval.rint = 0;
  to.resval.rint = 1;
  if (acedTrans(wcs, &from, &to, 0, ucs) != RTNORM) return false;
  *circle = {ucs[0], ucs[1], radius};
  return true;
}

// Stops at the first entity that cannot be used and leaves the circles after it unset, so callers
// must not read any of them after false.
bool PickedAll(std::initializer_list<std::pair<TvxPickedCircle, Geo2d_Circle*>> picks) {
  for (auto& pick : picks)
    if (!Picked(pick.first, pick.second)) return false;
  return true;
}

// What a found circle touches: a given line (foot of the centre) or a given circle.
struct Touch {
  const Geo2d_Line* line;
  const Geo2d_Circle* circle;
  double* out;
};
Touch OnLine(const Geo2d_Line& line, double* out) {
  return {&line, nullptr, out};
}
Touch OnCircle(const Geo2d_Circle& circle, double* out) {
  return {nullptr, &circle, out};
}

// Common end of the circle builders. ok is the solver's return value and found tells whether it
// has a solution; if either is zero the status is 0 and c is not looked at, so a zeroed circle may
// be passed in that case.
resbuf* FinishCircle(int colour, int ok, int found, Geo2d_Circle c, std::initializer_list<Touch> touches,
                     ads_point centre, double* radius, int* status) {
  if (!ok || !found) return Fail(status, 0);
  // The touch points are gathered first and written only after all of them are known, so a failure
  // on the second line does not leave the caller with a new first point and an old second one.
  std::vector<Pt> points;
  for (const Touch& t : touches) {
    if (t.line) {
      Geo2d_Line normal;
      int got = 0;
      Geo2d_Point foot{};
      // The touch point on a line is the foot of the perpendicular from the found centre. For a
      // centre at (3, 2) and the horizontal line y = 0, the normal has angle 90 degrees and meets
      // the line at (3, 0).
      if (!Geo2d_LineFromPointAngle(c.x, c.y, t.line->angle + kPi / 2, &got, &normal) || !got)
        return Fail(status, 0);
      if (!Geo2d_IntersectLines(*t.line, normal, &got, &foot) || !got) return Fail(status, 0);
      points.push_back({foot.x, foot.y, 0.0});
    } else {
      points.push_back(Polar({c.x, c.y, 0.0}, std::atan2(t.circle->y - c.y, t.circle->x - c.x), c.r));
    }
  }
  // Each pass of the loop above adds one point or leaves the function, so points and touches have
  // the same length and order.
  size_t i = 0;
  for (const Touch& t : touches) Out(t.out, points[i++]);
  Out(centre, {c.x, c.y, 0.0});
  if (radius) *radius = c.r;
  // The outputs are already written at this point. If the list then runs out of memory, the caller
  // gets status -1 together with a filled centre, radius and touch points.
  VecList list(colour);
  AddChords(list, c.x, c.y, 0.0, c.r, 30);
  return list.Finish(status);
}

// SNAPSTYL is 1 for isometric snap and 0 for standard snap; a variable that cannot be read counts
// as standard. The value may arrive as a short or a long item.
int SnapIso() {
  resbuf rb{};
  if (acedGetVar(L"SNAPSTYL", &rb) != RTNORM) return 0;
  return rb.restype == RTSHORT ? rb.resval.rint : static_cast<int>(rb.resval.rlong);
}

// Accepts whole-number variables as well as real ones; a failed read or any other item type gives
// the fallback.
double RealVar(const wchar_t* name, double fallback) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM) return fallback;
  if (rb.restype == RTREAL) return rb.resval.rreal;
  if (rb.restype == RTSHORT) return rb.resval.rint;
  return fallback;
}

}  // namespace

// ---- construction lines -------------------------------------------------------------------------

resbuf* TvxGetVectorSpp(int colour, const ads_point p1, const ads_point p2, double* angle, int* status) {
  // Only the XY distance counts: two points that differ in z alone have no direction in the plane
  // and are refused as coinciding.
  if (std::hypot(p2[0] - p1[0], p2[1] - p1[1]) <= 1e-6) return Fail(status, -1);
  double a = acutAngle(p1, p2);
  if (angle) *angle = a;
  return ConstructionLine(colour, P(p1), a, status);
}

resbuf* TvxGetVectorSpc(TvxPickedCircle circle, int colour, const ads_point p, const ads_point q,
                        ads_point touch, double* angle, int* status) {
  Geo2d_Circle c;
  if (!Picked(circle, &c)) return Fail(status, -1);
  // q says which solution is wanted. From an outside point there are two tangents to a circle, and
  // the same reference point is used again below to pick the touch point on the chosen one.
  Geo2d_Point ref{q[0], q[1]}, t{};
  Geo2d_Line line;
  int found = 0;
  if (!Geo2d_TangentFromPointNearest(p[0], p[1], c.x, c.y, c.r, ref, &found, &line) || !found)
    return Fail(status, 0);
  // The tangent solver returns only the line, so the touch point comes from intersecting that line
  // with the circle it touches.
  if (!Geo2d_IntersectLineCircleNearest(line, c.x, c.y, c.r, ref, ref, &found, &t) || !found)
    return Fail(status, 0);
  Out(touch, P(t));
  if (angle) *angle = line.angle;
  return ConstructionLine(colour, P(p), line.angle, status,
                          L"\nTvxGetVectorSpc() エラー: メモリーが足りません");
}

resbuf* TvxGetVectorScc(TvxPickedCircle circle1, TvxPickedCircle circle2, int colour, const ads_point q1,
                        const ads_point q2, ads_point touch1, ads_point touch2, double* angle, int* status) {
  // Two circles can have up to four common tangents; q1 and q2, one for each circle, decide
  // between them.
  Geo2d_Circle c1, c2;
  if (!Picked(circle1, &c1) || !Picked(circle2, &c2)) return Fail(status, -1);
  Geo2d_Point r1{q1[0], q1[1]}, r2{q2[0], q2[1]}, t1{}, t2{};
  Geo2d_Line line;
  int found = 0;
  if (!Geo2d_CommonTangentNearest(c1, c2, r1, r2, &found, &line) || !found) return Fail(status, 0);
  if (!Geo2d_IntersectLineCircleNearest(line, c1.x, c1.y, c1.r, r1, r1, &found, &t1) || !found)
    return Fail(status, 0);
  if (!Geo2d_IntersectLineCircleNearest(line, c2.x, c2.y, c2.r, r2, r2, &found, &t2) || !found)
    return Fail(status, 0);
  Out(touch1, P(t1));
  Out(touch2, P(t2));
  if (angle) *angle = line.angle;
  // Either touch point would do as the anchor, since both lie on the tangent. The choice only
  // shifts the ends of the drawn vector along the same line.
  return ConstructionLine(colour, P(t2), line.angle, status,
                          L"\nTvxGetVectorScc() エラー: メモリーが足りません");
}

resbuf* TvxGetVectorSca(TvxPickedCircle circle, int colour, const ads_point q, double alpha, ads_point touch,
                        double* angle, int* status) {
  Geo2d_Circle c;
  if (!Picked(circle, &c)) return Fail(status, -1);
  Geo2d_Point ref{q[0], q[1]}, t{};
  Geo2d_Line line;
  int found = 0;
  if (!Geo2d_TangentAtAngleNearest(c.x, c.y, c.r, alpha, ref, &found, &line) || !found)
    return Fail(status, 0);
  if (!Geo2d_IntersectLineCircleNearest(line, c.x, c.y, c.r, ref, ref, &found, &t) || !found)
    return Fail(status, 0);
  double drawn = alpha;
  Tvx_IsoAngleToScreen(drawn);
  Out(touch, P(t));
  if (angle) *angle = drawn;
  return ConstructionLine(colour, P(t), drawn, status);
}

resbuf* TvxGetVectorSpa(int colour, const ads_point p, double alpha, double* angle, int* status) {
  // alpha is this function's own copy, so converting it in place leaves the caller's value alone;
  // the converted angle goes back through angle.
  Tvx_IsoAngleToScreen(alpha);
  if (angle) *angle = alpha;
  return ConstructionLine(colour, P(p), alpha, status);
}

resbuf* TvxGetVectorSpsa(int colour, const ads_point p, Geo2d_Line reference, double alpha, double* angle,
                         int* status) {
  Geo2d_Line parallel;
  int found = 0;
  if (!Geo2d_ParallelThroughPoint(p[0], p[1], reference, &found, &parallel) || !found) return Fail(status, 0);
  // alpha has to be added in the isometric plane, not on the screen, so the parallel's screen
  // angle is first taken back to the plane, then alpha is added, then the sum is converted for
  // drawing. With standard snap the first step is skipped: a parallel at 30 degrees and an alpha
  // of 15 degrees give 45 going into the last conversion.
  double beta = parallel.angle;
  if (SnapIso() == 1) Tvx_IsoAngleFromScreen(beta);
  double result = beta + alpha;
  Tvx_IsoAngleToScreen(result);
  if (angle) *angle = result;
  return ConstructionLine(colour, P(p), result, status);
}

resbuf* TvxGetVectorSsd(int colour, Geo2d_Line reference, double d, const ads_point side, ads_point foot,
                        double* angle, int* status) {
  // The length is adjusted for the direction of the reference line before the offset is made. A
  // line with normal (a, b) runs along (-b, a), hence the arguments: a = 0, b = -1 gives atan2(0,
  // 1) = 0, a horizontal line.
  Tvx_IsoSnapLength(d, std::atan2(reference.a, -reference.b));
  Geo2d_Line parallel, normal;
  Geo2d_Point f{};
  int found = 0;
  if (!Geo2d_ParallelAtDistanceTowards(reference, d, side[0], side[1], &found, &parallel) || !found)
    return Fail(status, 0);
  // Drops a perpendicular from the side point onto the offset line. The preview is centred on that
  // foot, which keeps it near the cursor when side is the cursor position.
  if (!Geo2d_LineFromPointAngle(side[0], side[1], parallel.angle + kPi / 2, &found, &normal) || !found)
    return Fail(status, 0);
  if (!Geo2d_IntersectLines(parallel, normal, &found, &f) || !found) return Fail(status, 0);
  Out(foot, P(f));
  if (angle) *angle = parallel.angle;
  return ConstructionLine(colour, P(f), parallel.angle, status);
}

// ---- circles ------------------------------------------------------------------------------------

resbuf* TvxGetCircleCsss(int colour, Geo2d_Line l1, Geo2d_Line l2, Geo2d_Line l3, Geo2d_Point q1,
                         Geo2d_Point q2, Geo2d_Point q3, ads_point t1, ads_point t2, ads_point t3,
                         ads_point centre, double* radius, int* status) {
  Geo2d_Circle c{};
  int found = 0;
  // q1 to q3 pair up with l1 to l3 and select one circle, as three lines forming a triangle have
  // four circles that touch them all.
  int ok = Geo2d_Circle3LinesNearest(l1, l2, l3, q1, q2, q3, &found, &c);
  return FinishCircle(colour, ok, found, c, {OnLine(l1, t1), OnLine(l2, t2), OnLine(l3, t3)}, centre, radius,
                      status);
}

resbuf* TvxGetCircleCssr(int colour, Geo2d_Line l1, Geo2d_Line l2, double r, Geo2d_Point q1, Geo2d_Point q2,
                         ads_point t1, ads_point t2, ads_point centre, double* radius, int* status) {
  // Two crossing lines allow four circles of a given radius, one in each corner, so the array has
  // room for four. Only the first one is previewed; when count is 0 the entry stays zeroed and
  // FinishCircle refuses it.
  Geo2d_Circle circles[4] = {};
  int count = 0;
  int ok = Geo2d_FilletCircles2Lines(l1, l2, r, q1, q2, &count, circles);
  return FinishCircle(colour, ok, count > 0, circles[0], {OnLine(l1, t1), OnLine(l2, t2)}, centre, radius,
                      status);
}

resbuf* TvxGetCircleCssc(int colour, Geo2d_Line l1, Geo2d_Line l2, TvxPickedCircle c, Geo2d_Point q1,
                         Geo2d_Point q2, Geo2d_Point q3, ads_point t1, ads_point t2, ads_point t3,
                         ads_point centre, double* radius, int* status) {
  // given is the picked circle and found_c the solution. given is also needed after the solver has
  // run, because its touch record points to it.
  Geo2d_Circle given, found_c{};
  if (!Picked(c, &given)) return Fail(status, -1);
  int found = 0;
  int ok = Geo2d_Circle2LinesCircleNearest(l1, l2, given, q1, q2, q3, &found, &found_c);
  return FinishCircle(colour, ok, found, found_c, {OnLine(l1, t1), OnLine(l2, t2), OnCircle(given, t3)},
                      centre, radius, status);
}

resbuf* TvxGetCircleCscc(int colour, Geo2d_Line l, TvxPickedCircle c1, TvxPickedCircle c2, Geo2d_Point q1,
                         Geo2d_Point q2, Geo2d_Point q3, ads_point t1, ads_point t2, ads_point t3,
                         ads_point centre, double* radius, int* status) {
  Geo2d_Circle g1, g2, fc{};
  // Both picks are checked before solving, so an unusable second entity gives -1, not the 0 of a
  // construction without a solution.
  if (!PickedAll({{c1, &g1}, {c2, &g2}})) return Fail(status, -1);
  int found = 0;
  int ok = Geo2d_CircleLine2CirclesNearest(l, g1, g2, q1, q2, q3, &found, &fc);
  return FinishCircle(colour, ok, found, fc, {OnLine(l, t1), OnCircle(g1, t2), OnCircle(g2, t3)}, centre,
                      radius, status);
}

resbuf* TvxGetCircleCpss(int colour, Geo2d_Point p, Geo2d_Line l1, Geo2d_Line l2, Geo2d_Point q1,
                         Geo2d_Point q2, ads_point t1, ads_point t2, ads_point centre, double* radius,
                         int* status) {
  Geo2d_Circle fc{};
  int found = 0;
  int ok = Geo2d_CirclePoint2LinesNearest(p, l1, l2, q1, q2, &found, &fc);
  // There is no touch record for p: the circle passes through it, so the caller already knows that
  // point.
  return FinishCircle(colour, ok, found, fc, {OnLine(l1, t1), OnLine(l2, t2)}, centre, radius, status);
}

resbuf* TvxGetCircleCpsr(int colour, Geo2d_Point p, Geo2d_Line l, double r, Geo2d_Point q, ads_point t1,
                         ads_point centre, double* radius, int* status) {
  Geo2d_Circle fc{};
  int found = 0;
  int ok = Geo2d_CirclePointLineRadiusNearest(p, l, r, q, &found, &fc);
  return FinishCircle(colour, ok, found, fc, {OnLine(l, t1)}, centre, radius, status);
}

resbuf* TvxGetCircleCpsc(int colour, Geo2d_Point p, Geo2d_Line l, TvxPickedCircle c, Geo2d_Point q1,
                         Geo2d_Point q2, ads_point t1, ads_point t2, ads_point centre, double* radius,
                         int* status) {
  Geo2d_Circle given, fc{};
  if (!Picked(c, &given)) return Fail(status, -1);
  int found = 0;
  int ok = Geo2d_CirclePointLineCircleNearest(p, l, given, q1, q2, &found, &fc);
  return FinishCircle(colour, ok, found, fc, {OnLine(l, t1), OnCircle(given, t2)}, centre, radius, status);
}

resbuf* TvxGetCircleCps(int colour, Geo2d_Point p, Geo2d_Line l, ads_point t1, ads_point centre,
                        double* radius, int* status) {
  Geo2d_Circle circles[1] = {};
  int count = 0;
  // The centre is fixed at p, so at most one circle exists and an array of one is enough.
  int ok = Geo2d_CircleCentreTouchingLine(p, l, &count, circles);
  return FinishCircle(colour, ok, count > 0, circles[0], {OnLine(l, t1)}, centre, radius, status);
}

resbuf* TvxGetCircleCpps(int colour, Geo2d_Point p1, Geo2d_Point p2, Geo2d_Line l, Geo2d_Point q,
                         ads_point t1, ads_point centre, double* radius, int* status) {
  Geo2d_Circle fc{};
  int found = 0;
  int ok = Geo2d_Circle2PointsLineNearest(p1, p2, l, q, &found, &fc);
  return FinishCircle(colour, ok, found, fc, {OnLine(l, t1)}, centre, radius, status);
}

resbuf* TvxGetCircleCppp(int colour, Geo2d_Point p1, Geo2d_Point p2, Geo2d_Point p3, ads_point centre,
                         double* radius, int* status) {
  Geo2d_Circle circles[1] = {};
  int count = 0;
  int ok = Geo2d_CircleFrom3Points(p1, p2, p3, &count, circles);
  // The empty touch list makes both loops in FinishCircle do nothing; only centre, radius and
  // chords come out.
  return FinishCircle(colour, ok, count > 0, circles[0], {}, centre, radius, status);
}

resbuf* TvxGetCircleCppc(int colour, Geo2d_Point p1, Geo2d_Point p2, TvxPickedCircle c, Geo2d_Point q,
                         ads_point t1, ads_point centre, double* radius, int* status) {
  Geo2d_Circle given, fc{};
  if (!Picked(c, &given)) return Fail(status, -1);
  int found = 0;
  int ok = Geo2d_Circle2PointsCircleNearest(p1, p2, given, q, &found, &fc);
  return FinishCircle(colour, ok, found, fc, {OnCircle(given, t1)}, centre, radius, status);
}

resbuf* TvxGetCircleCppr(int colour, Geo2d_Point p1, Geo2d_Point p2, double r, ads_point centre,
                         double* radius, int* status) {
  // Two circles of radius r can pass through both points, one on each side. The reference point
  // lies one unit from p1, square to the left of the direction to p2, and so selects the left one:
  // p1 = (0, 0), p2 = (10, 0) gives a = 90 degrees and the point (0, 1).
  double a = std::atan2(p2.y - p1.y, p2.x - p1.x) + kPi / 2;
  Geo2d_Point left{p1.x + std::cos(a), p1.y + std::sin(a)};
  Geo2d_Circle fc{};
  int found = 0;
  int ok = Geo2d_Circle2PointsRadiusNearest(p1, p2, r, left, &found, &fc);
  return FinishCircle(colour, ok, found, fc, {}, centre, radius, status);
}

resbuf* TvxGetCircleCpp(int colour, Geo2d_Point p1, Geo2d_Point p2, ads_point centre, double* radius,
                        int* status) {
  Geo2d_Circle fc{};
  int found = 0;
  // p1 is the centre and p2 a point on the circle, so swapping them gives a different circle.
  int ok = Geo2d_CircleCentreThroughPoint(p1, p2, &found, &fc);
  return FinishCircle(colour, ok, found, fc, {}, centre, radius, status);
}

resbuf* TvxGetCircleCpcr(int colour, Geo2d_Point p, TvxPickedCircle c, double r, Geo2d_Point q, ads_point t1,
                         ads_point centre, double* radius, int* status) {
  Geo2d_Circle given, fc{};
  if (!Picked(c, &given)) return Fail(status, -1);
  int found = 0;
  int ok = Geo2d_CirclePointCircleRadiusNearest(p, given, r, q, &found, &fc);
  return FinishCircle(colour, ok, found, fc, {OnCircle(given, t1)}, centre, radius, status);
}

resbuf* TvxGetCircleCpcc(int colour, Geo2d_Point p, TvxPickedCircle c1, TvxPickedCircle c2, Geo2d_Point q1,
                         Geo2d_Point q2, ads_point t1, ads_point t2, ads_point centre, double* radius,
                         int* status) {
  Geo2d_Circle g1, g2, fc{};
  if (!PickedAll({{c1, &g1}, {c2, &g2}})) return Fail(status, -1);
  int found = 0;
  int ok = Geo2d_CirclePoint2CirclesNearest(p, g1, g2, q1, q2, &found, &fc);
  return FinishCircle(colour, ok, found, fc, {OnCircle(g1, t1), OnCircle(g2, t2)}, centre, radius, status);
}

resbuf* TvxGetCircleCpc(int colour, Geo2d_Point p, TvxPickedCircle c, Geo2d_Point q, ads_point t1,
                        ads_point centre, double* radius, int* status) {
  Geo2d_Circle given, fc{};
  if (!Picked(c, &given)) return Fail(status, -1);
  int found = 0;
  // p is the centre here. Around it one circle can touch the near side of the given circle and
  // another the far side, and q selects between them.
  int ok = Geo2d_CircleCentreTouchingCircleNearest(p, given, q, &found, &fc);
  return FinishCircle(colour, ok, found, fc, {OnCircle(given, t1)}, centre, radius, status);
}

resbuf* TvxGetCircleCscr(int colour, Geo2d_Line l, TvxPickedCircle c, double r, Geo2d_Point q1,
                         Geo2d_Point q2, ads_point t1, ads_point t2, ads_point centre, double* radius,
                         int* status) {
  Geo2d_Circle given, fc{};
  if (!Picked(c, &given)) return Fail(status, -1);
  int found = 0;
  int ok = Geo2d_CircleLineCircleRadiusNearest(l, given, r, q1, q2, &found, &fc);
  return FinishCircle(colour, ok, found, fc, {OnLine(l, t1), OnCircle(given, t2)}, centre, radius, status);
}

resbuf* TvxGetCircleCccr(int colour, TvxPickedCircle c1, TvxPickedCircle c2, double r, Geo2d_Point q1,
                         Geo2d_Point q2, ads_point t1, ads_point t2, ads_point centre, double* radius,
                         int* status) {
  Geo2d_Circle g1, g2, fc{};
  if (!PickedAll({{c1, &g1}, {c2, &g2}})) return Fail(status, -1);
  int found = 0;
  int ok = Geo2d_Circle2CirclesRadiusNearest(g1, g2, r, q1, q2, &found, &fc);
  return FinishCircle(colour, ok, found, fc, {OnCircle(g1, t1), OnCircle(g2, t2)}, centre, radius, status);
}

resbuf* TvxGetCircleCccc(int colour, TvxPickedCircle c1, TvxPickedCircle c2, TvxPickedCircle c3,
                         Geo2d_Point q1, Geo2d_Point q2, Geo2d_Point q3, ads_point t1, ads_point t2,
                         ads_point t3, ads_point centre, double* radius, int* status) {
  Geo2d_Circle g1, g2, g3, fc{};
  if (!PickedAll({{c1, &g1}, {c2, &g2}, {c3, &g3}})) return Fail(status, -1);
  int found = 0;
  int ok = Geo2d_Circle3CirclesNearest(g1, g2, g3, q1, q2, q3, &found, &fc);
  return FinishCircle(colour, ok, found, fc, {OnCircle(g1, t1), OnCircle(g2, t2), OnCircle(g3, t3)}, centre,
                      radius, status);
}

// ---- annotations --------------------------------------------------------------------------------

resbuf* TvxGetCircleVectors(int colour, double x, double y, double r, int* status) {
  VecList list(colour);
  AddChords(list, x, y, 0.0, r, 30);
  return list.Finish(status);
}

namespace {

// Positions of one point list of a progressive dimension; false when a point's extension line
// does not meet the end line.
bool DimPositions(const resbuf* items, Geo2d_Line endLine, double angle, double theta, double exe, double exo,
                  std::vector<Pt>* g, std::vector<Pt>* f, std::vector<Pt>* h) {
  if (!items || items->restype == RTNIL) return true;
  // The list may come with or without its opening bracket item. Reading stops at the first RTLE
  // and passes over items that are not points, so the points have to be in one flat list.
  const resbuf* rb = items->restype == RTLB ? items->rbnext : items;
  for (; rb && rb->restype != RTLE; rb = rb->rbnext) {
    if (rb->restype != RTPOINT && rb->restype != RT3DPOINT) continue;
    Pt p = P(rb->resval.rpoint);
    Geo2d_Line ext;
    Geo2d_Point fi{};
    int found = 0;
    if (!Geo2d_LineFromPointAngle(p.x, p.y, angle + kPi / 2, &found, &ext) || !found) return false;
    if (!Geo2d_IntersectLines(ext, endLine, &found, &fi) || !found) return false;
    Pt fp{fi.x, fi.y, 0.0};
    f->push_back(fp);
    h->push_back(Polar(fp, theta + kPi, exe));
    g->push_back(Polar(p, theta, exo));
  }
  return true;
}

void AddDimPart(VecList& list, const std::vector<Pt>& g, const std::vector<Pt>& f, const std::vector<Pt>& h,
                Pt d0, int arrows, int dimLine, bool originCircle, Pt s0, Pt f0, bool originExt,
                double arrow) {
  // g and f have equal length, so this draws one extension line for each feature.
  for (size_t i = 0; i < g.size(); ++i) list.Add(g[i], f[i]);
  if (originExt) list.Add(s0, f0);
  if (arrows == 1 && !h.empty()) {
    auto arrowAt = [&](const Pt& hi) {
      // The tip sits on the extension line and the head opens towards the origin's end of the
      // dimension line: two strokes of length arrow, 15 degrees to either side of the direction to
      // d0.
      double phi = Angle(hi, d0);
      list.Add(hi, Polar(hi, phi + kPi / 12, arrow));
      list.Add(hi, Polar(hi, phi - kPi / 12, arrow));
    };
    for (size_t i = 1; i < h.size(); ++i) arrowAt(h[i]);
    arrowAt(h[0]);
  }
  if (dimLine == 1) {
    // The dimension line is a chain from d0 to h[0] and on from feature to feature in list order,
    // so the order of the points decides how it runs.
    for (size_t i = 1; i < h.size(); ++i) list.Add(h[i - 1], h[i]);
    if (!h.empty()) list.Add(d0, h[0]);
    // The origin mark is eight chords of 45 degrees with a radius of 0.3 times the arrow size. It
    // belongs to the dimension line and is left out with it.
    if (originCircle)
      for (int i = 0; i < 8; ++i)
        list.Add(Polar(d0, i * kPi / 4, 0.3 * arrow), Polar(d0, (i + 1) * kPi / 4, 0.3 * arrow));
  }
}

}  // namespace

resbuf* TvxGetProgDimVectors(const ads_point origin, const resbuf* points1, const resbuf* points2,
                             const ads_point end, double angle, int arrows, int dimLine, int originFlag,
                             int colour, int* status) {
  Geo2d_Line l1, l2;
  Geo2d_Point f0p{};
  int found = 0;
  if (!Geo2d_LineFromPointAngle(origin[0], origin[1], angle + kPi / 2, &found, &l1) || !found)
    return Fail(status, 0);
  if (!Geo2d_LineFromPointAngle(end[0], end[1], angle, &found, &l2) || !found) return Fail(status, 0);
  // f0 is where the origin's own extension line meets the end line. The direction from the origin
  // to f0 becomes theta and applies to all features, so the gaps and overshoots point the same way
  // throughout.
  if (!Geo2d_IntersectLines(l1, l2, &found, &f0p) || !found) return Fail(status, 0);
  Pt o = P(origin), f0{f0p.x, f0p.y, 0.0};
  double theta = Angle(o, f0);
  // DIMSCALE multiplies the three sizes, as it does for real dimensions. With DIMSCALE 10 and
  // DIMEXE 0.2, the extension lines run 2 units past the dimension line.
  double s = RealVar(L"DIMSCALE", 1.0);
  double exe = s * RealVar(L"DIMEXE", 0.0), exo = s * RealVar(L"DIMEXO", 0.0),
         a = s * RealVar(L"DIMASZ", 0.0);
  Pt d0 = Polar(f0, theta + kPi, exe), s0 = Polar(o, theta, exo);

  std::vector<Pt> g1, fv1, h1, g2, fv2, h2;
  if (!DimPositions(points1, l2, angle, theta, exe, exo, &g1, &fv1, &h1)) return Fail(status, 0);
  VecList list(colour);
  // Running out of memory is checked before the next list is worked on, so it is reported as -1
  // and not hidden by a 0 from DimPositions.
  if (list.failed()) return list.Finish(status);
  AddDimPart(list, g1, fv1, h1, d0, arrows, dimLine, originFlag == 1, s0, f0, originFlag == 1, a);
  if (list.failed()) return list.Finish(status);
  if (!DimPositions(points2, l2, angle, theta, exe, exo, &g2, &fv2, &h2)) return Fail(status, 0);
  // The second list starts its own chain at d0, which lets the two lists run in opposite
  // directions from the origin. Both origin flags are false because the first part has already
  // dealt with the origin.
  AddDimPart(list, g2, fv2, h2, d0, arrows, dimLine, false, s0, f0, false, a);
  if (list.failed()) return list.Finish(status);
  return list.Finish(status);
}

namespace {
// Shoulder direction: mode 2 keeps the leader's horizontal sense, mode 3 turns it round.
double ShoulderAngle(int mode, double theta) {
  double along = std::cos(theta) <= 0 ? kPi : 0.0;
  return mode == 2 ? along : (along == 0.0 ? kPi : 0.0);
}
}  // namespace

resbuf* TvxGetLeaderVectors(int mode, int colour, const ads_point a, double gap, const ads_point b,
                            int* status) {
  if (mode < 1 || mode > 3) return Fail(status, -1);
  Pt pa = P(a), pb = P(b);
  double theta = Angle(pa, pb);
  VecList list(colour);
  // The line starts gap units from a in the direction of b, which leaves room at the arrow end;
  // theta still comes from the full distance.
  list.Add(Polar(pa, theta, gap), pb);
  if (mode != 1) list.Add(pb, Polar(pb, ShoulderAngle(mode, theta), 15.0));
  return list.Finish(status);
}

resbuf* TvxGetPerpLeaderVectors(int mode, int colour, const ads_point a, const ads_point b, const ads_point c,
                                int* status) {
  if (mode < 1 || mode > 3) return Fail(status, -1);
  Pt m{(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
  Geo2d_Line l, lp, lc;
  Geo2d_Point x{};
  int found = 0;
  if (!Geo2d_LineFromPoints(a[0], a[1], b[0], b[1], &found, &l) || !found) return Fail(status, 0);
  // x is the crossing of the perpendicular through m with the parallel to A B through c, so c sets
  // only the length and side of the leader. With a = (0, 0), b = (10, 0) and c = (3, 4), m is (5,
  // 0) and x is (5, 4).
  if (!Geo2d_LineAtAngleToLine(m.x, m.y, l, kPi / 2, &lp)) return Fail(status, 0);
  if (!Geo2d_LineAtAngleToLine(c[0], c[1], l, 0.0, &lc)) return Fail(status, 0);
  if (!Geo2d_IntersectLines(lp, lc, &found, &x) || !found) return Fail(status, 0);
  Pt px{x.x, x.y, m.z};
  double theta = Angle(m, px);
  VecList list(colour);
  list.Add(m, px);
  if (mode != 1) list.Add(px, Polar(px, ShoulderAngle(mode, theta), 15.0));
  return list.Finish(status);
}

resbuf* TvxGetBalloonVectors(int leaderOnly, int kind, const ads_point a, const ads_point b, int colour,
                             double diameter, int* status) {
  double r = diameter / 2;
  Pt pa = P(a), pb = P(b);
  double theta = Angle(pa, pb);
  double length = std::hypot(pb.x - pa.x, pb.y - pa.y);
  VecList list(colour);
  // The leader stops at the rim so that it does not cross the balloon: from (0, 0) to a centre at
  // (10, 0) with diameter 4 it ends at (8, 0).
  list.Add(pa, Polar(pa, theta, length - r));
  // Kind 2 draws the circle even when leaderOnly is set, since its horizontal diameter needs the
  // rim around it.
  if (kind == 2 || !leaderOnly) {
    AddChords(list, pb.x, pb.y, pb.z, r, 20);
    if (kind == 2) list.Add(Polar(pb, 0.0, r), Polar(pb, kPi, r));
  }
  return list.Finish(status);
}
