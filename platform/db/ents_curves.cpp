// Curves: each builds a tvxge::Curve of itself and lets the geometry library answer.
#include <cmath>

#include "db/dbents.h"
#include "db/internal.h"
#include "db/value_range.h"
#include "ge/curve_extents.h"
#include "ge/curve_math.h"

// Answers geometric queries and edits for lines, circles, arcs, ellipses, splines, polylines,
// xlines and rays. Shared queries have the entity's tvxCurve build a temporary tvxge::Curve from
// its stored members, ask that curve, and copy the answer out. Results that are themselves
// geometry go the other way: tvxCurveToEntity allocates a matching entity and adopt gives it the
// source's properties. Extension works on the temporary curve until takeExtended writes the new
// ends back. The later sections hold each class's own setters, transforms and tvxCurve; those that
// can refuse their input do so before assertWriteEnabled, leaving the entity unchanged.
const AcGeScale3d AcGeScale3d::kIdentity;

TVX_DB_DEFINE_MEMBERS(AcDbCurve, AcDbEntity, nullptr, nullptr)
const TvxDxfSubclass* AcDbCurve::tvxDxfFields() {
  return nullptr;
}

// ---- AcDbCurve: delegation to the curve math ----

bool AcDbCurve::tvxCurve(tvxge::Curve&) const {
  // A class that keeps this version has no curve form: the closed and periodic tests below then
  // say false, and queries opened by TVX_WITH_CURVE return eNotApplicable.
  return false;
}

// Declares the local c that the rest of the function reads, so it cannot be wrapped in a block of
// its own and can appear only once per scope. It returns from the enclosing function on failure,
// so it fits only functions that return Acad::ErrorStatus. Output arguments not written before it
// are left as the caller had them.
#define TVX_WITH_CURVE \
  tvxge::Curve c;      \
  if (!tvxCurve(c) || !c.isValid()) return Acad::eNotApplicable;

bool AcDbCurve::isClosed() const {
  tvxge::Curve c;
  return tvxCurve(c) && c.isClosed();
}
bool AcDbCurve::isPeriodic() const {
  tvxge::Curve c;
  // A circle and a full ellipse repeat after one turn. A partial ellipse reports the same type as
  // a full one, hence the extra isClosed test. A closed polyline is closed but not periodic here.
  return tvxCurve(c) &&
         (c.type() == tvxge::CurveType::kCircle || (c.type() == tvxge::CurveType::kEllipse && c.isClosed()));
}
Acad::ErrorStatus AcDbCurve::getStartParam(double& p) const {
  TVX_WITH_CURVE
  p = c.startParam();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbCurve::getEndParam(double& p) const {
  TVX_WITH_CURVE
  p = c.endParam();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbCurve::getStartPoint(AcGePoint3d& p) const {
  TVX_WITH_CURVE
  p = c.startPoint();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbCurve::getEndPoint(AcGePoint3d& p) const {
  TVX_WITH_CURVE
  p = c.endPoint();
  return Acad::eOk;
}
static bool inRange(const tvxge::Curve& c, double p) {
  // The ends are sorted first, so a curve whose parameters run downwards is tested correctly too.
  double lo = std::min(c.startParam(), c.endParam()), hi = std::max(c.startParam(), c.endParam());
  // Slack for rounding that grows with the span but never drops below 1e-9: a span of 1000 gives
  // 1e-6, a span of 0.5 still gives 1e-9.
  double tol = 1e-9 * std::max(1.0, std::fabs(hi - lo));
  return p >= lo - tol && p <= hi + tol;
}
// A parameter beyond the ends is refused, not clamped, and p then keeps its old value. The
// distance and derivative queries that take a parameter apply the same test.
Acad::ErrorStatus AcDbCurve::getPointAtParam(double param, AcGePoint3d& p) const {
  TVX_WITH_CURVE
  if (!inRange(c, param)) return Acad::eInvalidInput;
  p = c.pointAt(param);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbCurve::getParamAtPoint(const AcGePoint3d& pt, double& param) const {
  TVX_WITH_CURVE
  AcGeTol tol;
  // The point has to match the curve within 1e-6. One further off is refused here, while the point
  // version of getSplitCurves falls back to the closest point instead.
  tol.setEqualPoint(1e-6);
  return c.paramAt(pt, param, tol) ? Acad::eOk : Acad::eInvalidInput;
}
Acad::ErrorStatus AcDbCurve::getDistAtParam(double param, double& dist) const {
  TVX_WITH_CURVE
  if (!inRange(c, param)) return Acad::eInvalidInput;
  dist = c.distAtParam(param);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbCurve::getParamAtDist(double dist, double& param) const {
  TVX_WITH_CURVE
  return c.paramAtDist(dist, param) ? Acad::eOk : Acad::eInvalidInput;
}
// Goes from point to parameter to distance, so the point must lie on the curve within
// getParamAtPoint's tolerance. The temporary curve is built twice, once in each call.
Acad::ErrorStatus AcDbCurve::getDistAtPoint(const AcGePoint3d& pt, double& dist) const {
  double param;
  Acad::ErrorStatus es = getParamAtPoint(pt, param);
  if (es != Acad::eOk) return es;
  return getDistAtParam(param, dist);
}
Acad::ErrorStatus AcDbCurve::getPointAtDist(double dist, AcGePoint3d& p) const {
  TVX_WITH_CURVE
  return c.pointAtDist(dist, p) ? Acad::eOk : Acad::eInvalidInput;
}
Acad::ErrorStatus AcDbCurve::getFirstDeriv(double param, AcGeVector3d& d) const {
  TVX_WITH_CURVE
  if (!inRange(c, param)) return Acad::eInvalidInput;
  d = c.firstDeriv(param);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbCurve::getFirstDeriv(const AcGePoint3d& pt, AcGeVector3d& d) const {
  double param;
  Acad::ErrorStatus es = getParamAtPoint(pt, param);
  // A point off the curve ends here with eInvalidInput, before d is touched.
  if (es != Acad::eOk) return es;
  return getFirstDeriv(param, d);
}
Acad::ErrorStatus AcDbCurve::getSecondDeriv(double param, AcGeVector3d& d) const {
  TVX_WITH_CURVE
  if (!inRange(c, param)) return Acad::eInvalidInput;
  d = c.secondDeriv(param);
  return Acad::eOk;
}
// The given point need not lie on the curve, so there is no range or tolerance test to fail; only
// a missing or invalid curve gives an error.
Acad::ErrorStatus AcDbCurve::getClosestPointTo(const AcGePoint3d& given, AcGePoint3d& on, bool extend) const {
  TVX_WITH_CURVE
  on = c.closestPoint(given, extend);
  return Acad::eOk;
}
// The absolute value drops the sign, so the direction in which the curve is drawn does not affect
// the result.
Acad::ErrorStatus AcDbCurve::getArea(double& area) const {
  TVX_WITH_CURVE
  area = std::fabs(c.area());
  return Acad::eOk;
}
// New pieces carry the source's properties.
static void adopt(const AcDbEntity* from, AcDbEntity* to) {
  // Layer and linetype are each held as an id plus a name. Both halves have to be copied, or the
  // new entity would pair the source's id with a name of its own.
  to->tvxSetLayerRaw(from->layerId(), from->tvxLayerName());
  to->tvxSetLinetypeRaw(from->linetypeId(), from->tvxLinetypeName());
  to->setColor(from->color());
  to->setLineWeight(from->lineWeight());
  to->setLinetypeScale(from->linetypeScale());
  to->setTransparency(from->transparency());
  to->setVisibility(from->visibility());
}
// Results are appended to whatever out already holds. They are freshly allocated and belong to the
// caller, who must delete them or hand them on.
Acad::ErrorStatus AcDbCurve::getOffsetCurves(double d, AcArray<AcDbEntity*>& out) const {
  TVX_WITH_CURVE
  std::vector<tvxge::Curve> pieces;
  if (!c.offset(d, pieces)) return Acad::eInvalidInput;
  for (const auto& p : pieces) {
    AcDbCurve* e = tvxCurveToEntity(p);
    // A piece with no entity form is dropped without an error, so eOk does not promise that out
    // has grown.
    if (!e) continue;
    adopt(this, e);
    out.append(e);
  }
  return Acad::eOk;
}
// Cuts the curve at the given parameters and appends one new entity per convertible piece, owned
// by the caller. This entity itself is not changed or replaced.
Acad::ErrorStatus AcDbCurve::getSplitCurves(const AcGeDoubleArray& params, AcArray<AcDbEntity*>& out) const {
  TVX_WITH_CURVE
  std::vector<double> ps(params.begin(), params.end());
  for (const auto& p : c.split(ps)) {
    AcDbCurve* e = tvxCurveToEntity(p);
    if (!e) continue;
    adopt(this, e);
    out.append(e);
  }
  return Acad::eOk;
}
Acad::ErrorStatus AcDbCurve::getSplitCurves(const AcGePoint3dArray& points, AcArray<AcDbEntity*>& out) const {
  TVX_WITH_CURVE
  AcGeDoubleArray params;
  // Turns each point into one parameter, in the order given, then leaves the cutting to the
  // parameter version above, which builds its own curve again.
  for (const auto& p : points) {
    double t;
    AcGeTol tol;
    tol.setEqualPoint(1e-6);
    if (c.paramAt(p, t, tol))
      params.append(t);
    else
      params.append([&] {
        // The point is not on the curve within 1e-6, so the parameter of the closest place on it
        // is used. A stray point therefore moves onto the curve instead of failing the whole call.
        double tt = 0;
        c.closestPoint(p, false, &tt);
        return tt;
      }());
  }
  return getSplitCurves(params, out);
}
Acad::ErrorStatus AcDbCurve::getSpline(AcDbSpline*& spline) const {
  // Cleared before the macro, whose early return would otherwise leave the caller with an unset
  // pointer.
  spline = nullptr;
  TVX_WITH_CURVE
  tvxge::Curve s = c.toSpline();
  // This test also makes the static_cast below valid: tvxCurveToEntity creates an AcDbSpline for
  // kSpline and another class for the other types. The caller owns the result.
  if (s.type() != tvxge::CurveType::kSpline) return Acad::eNotApplicable;
  spline = static_cast<AcDbSpline*>(tvxCurveToEntity(s));
  if (spline) adopt(this, spline);
  return spline ? Acad::eOk : Acad::eNotApplicable;
}
// Lines, arcs and elliptical arcs take their extended geometry back from the curve math.
static Acad::ErrorStatus takeExtended(AcDbCurve* self, const tvxge::Curve& c) {
  // These are the classes whose ends can be written back; for others the extended curve is
  // discarded and the entity stays as it was. Arc parameters are the arc's angles in radians, just
  // as AcDbArc::tvxCurve passed them in, so they need no conversion.
  if (auto* l = AcDbLine::cast(self)) {
    l->setStartPoint(c.startPoint());
    l->setEndPoint(c.endPoint());
    return Acad::eOk;
  }
  if (auto* a = AcDbArc::cast(self)) {
    a->setStartAngle(c.startParam());
    a->setEndAngle(c.endParam());
    return Acad::eOk;
  }
  if (auto* e = AcDbEllipse::cast(self)) {
    // Start goes first because setEndParam lifts the end above the start stored at that moment;
    // the other order would compare the new end with the old start.
    e->setStartParam(c.startParam());
    e->setEndParam(c.endParam());
    return Acad::eOk;
  }
  return Acad::eNotApplicable;
}
// Only the local curve c is stretched here. If that is refused, the entity has not been touched
// yet.
Acad::ErrorStatus AcDbCurve::extend(double newParam) {
  TVX_WITH_CURVE
  if (!c.extendToParam(newParam)) return Acad::eInvalidInput;
  return takeExtended(this, c);
}
Acad::ErrorStatus AcDbCurve::extend(bool extendStart, const AcGePoint3d& toPoint) {
  TVX_WITH_CURVE
  if (!c.extendTo(extendStart, toPoint)) return Acad::eInvalidInput;
  return takeExtended(this, c);
}
Acad::ErrorStatus AcDbCurve::getGeomExtents(AcDbExtents& ext) const {
  // Lines, circles and arcs without a curve made for them (a save asks every entity): the
  // curve's own figures. Classes derived from them may shape their curve otherwise.
  const AcRxClass* cls = isA();
  // The class is compared exactly, not by cast, so a derived class falls through to its own
  // tvxCurve below.
  if (cls == AcDbLine::desc()) {
    auto* l = static_cast<const AcDbLine*>(this);
    ext = tvxge::lineExtents(l->startPoint(), l->endPoint());
    return ext.isValidExtents() ? Acad::eOk : Acad::eInvalidExtents;
  }
  if (cls == AcDbCircle::desc() || cls == AcDbArc::desc()) {
    bool made;
    if (cls == AcDbCircle::desc()) {
      auto* c = static_cast<const AcDbCircle*>(this);
      made = tvxge::circleExtents(c->center(), c->normal(), c->radius(), ext);
    } else {
      auto* a = static_cast<const AcDbArc*>(this);
      // Unwraps the end just as AcDbArc::tvxCurve does, so this shortcut describes the same sweep
      // as the full curve. Start 5.5 and end 0.5 become 5.5 to about 6.78; equal angles become a
      // full turn.
      double end = a->endAngle();
      while (end <= a->startAngle()) end += AcGe::kTwoPi;
      made = tvxge::arcExtents(a->center(), a->normal(), a->radius(), a->startAngle(), end, ext);
    }
    // The same status TVX_WITH_CURVE gives for an unusable curve, so callers cannot tell which
    // route was taken.
    if (!made) return Acad::eNotApplicable;
    return ext.isValidExtents() ? Acad::eOk : Acad::eInvalidExtents;
  }
  TVX_WITH_CURVE
  ext = c.extents();
  return ext.isValidExtents() ? Acad::eOk : Acad::eInvalidExtents;
}
// Appends the crossings to points without clearing it. A curve operand is intersected directly;
// anything else is broken into pieces and each piece comes back through this function.
Acad::ErrorStatus AcDbCurve::intersectWith(const AcDbEntity* other, AcDb::Intersect mode,
                                           AcGePoint3dArray& points, Adesk::IntPtr, Adesk::IntPtr) const {
  if (!other) return Acad::eNullEntityPointer;
  TVX_WITH_CURVE
  auto* oc = AcDbCurve::cast(other);
  if (!oc) {
    // Other entities: through their pieces (block references, texts have none).
    AcArray<AcDbEntity*> pieces;
    if (other->explode(pieces) != Acad::eOk) return Acad::eNotApplicable;
    for (AcDbEntity* p : pieces) {
      // The pieces are never extended, since lengthening one edge of a compound object would give
      // hits off that object. So kExtendBoth becomes kExtendThis and kExtendArg becomes
      // kOnBothOperands, while the other modes pass through. The status is ignored on purpose of
      // the loop: a piece without a curve just adds no points. Pieces that are not curves are
      // exploded in turn.
      intersectWith(p,
                    mode == AcDb::kExtendBoth ? AcDb::kExtendThis
                                              : (mode == AcDb::kExtendArg ? AcDb::kOnBothOperands : mode),
                    points);
      // explode hands over ownership, and the points have already been copied out, so each piece
      // can go as soon as it has been tested.
      delete p;
    }
    return Acad::eOk;
  }
  tvxge::Curve o;
  // The same test TVX_WITH_CURVE makes for this entity, written out because the macro can only
  // declare c.
  if (!oc->tvxCurve(o) || !o.isValid()) return Acad::eNotApplicable;
  // The cast passes the mode by its number, so AcDb::Intersect and tvxge::Extend must keep
  // matching values. Reordering either enum would silently change which operand is extended.
  for (const auto& p : tvxge::intersect(c, o, static_cast<tvxge::Extend>(mode))) points.append(p);
  return Acad::eOk;
}

// ---- entities from curves ----

AcDbCurve* tvxCurveToEntity(const tvxge::Curve& c) {
  using T = tvxge::CurveType;
  // Returns a new entity owned by the caller, or null for a type not listed; callers have to test
  // for null. The entity has only its geometry here, and adopt supplies layer, colour and the
  // rest.
  switch (c.type()) {
    case T::kLineSeg:
      return new AcDbLine(c.startPoint(), c.endPoint());
    case T::kXline: {
      auto* x = new AcDbXline();
      // For xlines and rays the curve keeps the base point in center() and the direction in
      // majorAxis(), so these are not a centre and an axis in the usual sense.
      x->setBasePoint(c.center());
      x->setUnitDir(c.majorAxis());
      return x;
    }
    case T::kRay: {
      auto* r = new AcDbRay();
      r->setBasePoint(c.center());
      r->setUnitDir(c.majorAxis());
      return r;
    }
    case T::kCircle:
      return new AcDbCircle(c.center(), c.normal(), c.radius());
    case T::kArc:
      return new AcDbArc(c.center(), c.normal(), c.radius(), c.startParam(), c.endParam());
    case T::kEllipse: {
      auto* e = new AcDbEllipse();
      e->set(c.center(), c.normal(), c.majorAxis(), c.radiusRatio());
      // set has just made this a full ellipse, 0 to two pi; the two calls narrow it. Start must
      // precede end: for a range of 4 to 7, setting the end first leaves 0 to 7 and then 4 to 7,
      // but for -3 to -1 the end would be lifted to about 5.28 against the old start of 0 and stay
      // there.
      e->setStartParam(c.startParam());
      e->setEndParam(c.endParam());
      return e;
    }
    case T::kSpline: {
      AcGePoint3dArray ctrl;
      AcGeDoubleArray knots, weights;
      for (const auto& p : c.controlPoints()) ctrl.append(p);
      for (double k : c.knots()) knots.append(k);
      for (double w : c.weights()) weights.append(w);
      return new AcDbSpline(c.degree(), c.isRational(), c.isClosed(), c.isPeriodic(), ctrl, knots, weights);
    }
    case T::kPolyline: {
      // A lightweight polyline stores 2D points in the plane of its normal plus one elevation, so
      // the world vertices are first turned into that plane's coordinates.
      AcGeMatrix3d toOcs = AcGeMatrix3d::worldToPlane(c.normal());
      auto* pl = new AcDbPolyline();
      pl->setNormal(c.normal());
      const auto& v = c.vertices();
      for (size_t i = 0; i < v.size(); ++i) {
        AcGePoint3d o = toOcs * v[i];
        // The first vertex sets the elevation for the whole polyline. The z of later vertices is
        // dropped, so the curve is expected to lie in one plane.
        if (i == 0) pl->setElevation(o.z);
        // The bulge list may be shorter than the vertex list; a vertex without an entry starts a
        // straight segment.
        pl->addVertexAt(static_cast<unsigned>(i), AcGePoint2d(o.x, o.y),
                        i < c.bulges().size() ? c.bulges()[i] : 0.0);
      }
      pl->setClosed(c.isClosed() && v.size() > 2);
      return pl;
    }
  }
  return nullptr;
}

// Transforms a normal; false when the matrix flattens it.
static bool xformNormal(const AcGeMatrix3d& m, AcGeVector3d& n) {
  AcGeVector3d t = m * n;
  // n is written only on success, so line and circle transforms can ignore a failure and keep
  // their old normal.
  if (t.isZeroLength()) return false;
  n = t.normal();
  return true;
}

// ---- line ----

Acad::ErrorStatus AcDbLine::setStartPoint(const AcGePoint3d& p) {
  // Tested before assertWriteEnabled, so a rejected point leaves the line as it was. The other
  // checked setters keep the same order.
  if (!tvxFinitePoint(p)) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_start = p;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLine::setEndPoint(const AcGePoint3d& p) {
  if (!tvxFinitePoint(p)) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_end = p;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLine::setThickness(double t) {
  if (!tvxFinite(t)) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_ext.setThickness(t);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLine::setNormal(const AcGeVector3d& n) {
  if (n.isZeroLength()) return Acad::eInvalidInput;
  assertWriteEnabled();
  // Stored at unit length; the caller may pass a vector of any non-zero length.
  m_ext.setNormal(n.normal());
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLine::transformBy(const AcGeMatrix3d& m) {
  assertWriteEnabled();
  m_start = m * m_start;
  m_end = m * m_end;
  // A matrix that flattens the normal still transforms the end points; only the normal keeps its
  // former value.
  if (AcGeVector3d n = m_ext.normal(); xformNormal(m, n)) m_ext.setNormal(n);
  return Acad::eOk;
}
bool AcDbLine::tvxCurve(tvxge::Curve& c) const {
  c = tvxge::Curve::lineSeg(m_start, m_end, m_ext.normal());
  return true;
}
// The order is a contract with moveStretchPointsAt: index 0 is the start and index 1 the end.
Acad::ErrorStatus AcDbLine::getStretchPoints(AcGePoint3dArray& pts) const {
  pts.removeAll();
  pts.append(m_start);
  pts.append(m_end);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLine::moveStretchPointsAt(const AcDbIntArray& idx, const AcGeVector3d& off) {
  assertWriteEnabled();
  // Other indices are ignored. An index listed twice moves its point twice, so callers should pass
  // each one once.
  for (int i : idx) {
    if (i == 0) m_start += off;
    if (i == 1) m_end += off;
  }
  return Acad::eOk;
}

// ---- circle ----

Acad::ErrorStatus AcDbCircle::setCenter(const AcGePoint3d& p) {
  if (!tvxFinitePoint(p)) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_center = p;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbCircle::setRadius(double r) {
  // Zero, negative and non-finite radii are refused, which keeps the stored radius usable for
  // curve building.
  if (!tvxFinitePositive(r)) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_radius = r;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbCircle::setNormal(const AcGeVector3d& n) {
  if (n.isZeroLength()) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_ext.setNormal(n.normal());
  return Acad::eOk;
}
Acad::ErrorStatus AcDbCircle::setThickness(double t) {
  if (!tvxFinite(t)) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_ext.setThickness(t);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbCircle::transformBy(const AcGeMatrix3d& m) {
  // Unequal scaling would turn the circle into an ellipse, which a centre and one radius cannot
  // describe, so it is refused before anything changes.
  if (!m.isUniScaledOrtho()) return Acad::eCannotScaleNonUniformly;
  assertWriteEnabled();
  m_center = m * m_center;
  m_radius *= m.scale();
  if (AcGeVector3d n = m_ext.normal(); xformNormal(m, n)) m_ext.setNormal(n);
  return Acad::eOk;
}
bool AcDbCircle::tvxCurve(tvxge::Curve& c) const {
  c = tvxge::Curve::circle(m_center, m_ext.normal(), m_radius);
  return true;
}

// ---- arc ----

Acad::ErrorStatus AcDbArc::setCenter(const AcGePoint3d& p) {
  if (!tvxFinitePoint(p)) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_center = p;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbArc::setRadius(double r) {
  if (!tvxFinitePositive(r)) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_radius = r;
  return Acad::eOk;
}
// The angle is stored in radians as given, without wrapping. The end may be smaller than the
// start; totalAngle and tvxCurve sort that out when they read the pair.
Acad::ErrorStatus AcDbArc::setStartAngle(double a) {
  assertWriteEnabled();
  m_start = a;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbArc::setEndAngle(double a) {
  assertWriteEnabled();
  m_end = a;
  return Acad::eOk;
}
double AcDbArc::totalAngle() const {
  // fmod leaves a value strictly between minus and plus two pi, and the next step moves zero and
  // negatives up one turn. Start 3pi/2 and end pi/2 give -pi, then pi. Equal angles count as a
  // full circle, not as an empty arc.
  double t = std::fmod(m_end - m_start, AcGe::kTwoPi);
  if (t <= 0) t += AcGe::kTwoPi;
  return t;
}
Acad::ErrorStatus AcDbArc::setNormal(const AcGeVector3d& n) {
  if (n.isZeroLength()) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_ext.setNormal(n.normal());
  return Acad::eOk;
}
Acad::ErrorStatus AcDbArc::setThickness(double t) {
  if (!tvxFinite(t)) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_ext.setThickness(t);
  return Acad::eOk;
}
static double angleInOcs(const AcGeVector3d& normal, const AcGeVector3d& v) {
  // Turns v into the coordinates of the plane with this normal, where the arc angles are measured
  // from the x axis. atan2 answers from -pi to pi, so negatives are raised one turn.
  AcGeVector3d o = AcGeMatrix3d::worldToPlane(normal) * v;
  double a = std::atan2(o.y, o.x);
  return a < 0 ? a + AcGe::kTwoPi : a;
}
Acad::ErrorStatus AcDbArc::transformBy(const AcGeMatrix3d& m) {
  if (!m.isUniScaledOrtho()) return Acad::eCannotScaleNonUniformly;
  // The angles are not transformed directly, because the plane's x axis depends on the normal and
  // may turn with it. Instead the end points are moved in world space and the angles are measured
  // again from them.
  tvxge::Curve c;
  tvxCurve(c);
  AcGePoint3d s = m * c.startPoint(), e = m * c.endPoint();
  AcGePoint3d ctr = m * m_center;
  AcGeVector3d n = m_ext.normal();
  xformNormal(m, n);
  if (m.det() < 0) {
    // A reflection reverses the direction: keep the normal, swap the ends.
    n = (m * m_ext.normal()).normal();
    std::swap(s, e);
    // The image of a counter-clockwise arc about n is clockwise; swapping ends restores it.
  }
  // Everything that reads the old centre and angles has been computed above; from here on the
  // members are overwritten.
  assertWriteEnabled();
  m_center = ctr;
  m_radius *= m.scale();
  m_ext.setNormal(n);
  // Both angles are measured about the new normal and centre. The end may come out below the
  // start, which tvxCurve unwraps.
  m_start = angleInOcs(n, s - ctr);
  m_end = angleInOcs(n, e - ctr);
  return Acad::eOk;
}
bool AcDbArc::tvxCurve(tvxge::Curve& c) const {
  // The curve math gets an end greater than the start: start 5.5 and end 0.5 become 5.5 to about
  // 6.78. Only the local copy is raised, so endAngle still returns the stored value.
  double end = m_end;
  while (end <= m_start) end += AcGe::kTwoPi;
  c = tvxge::Curve::arc(m_center, m_ext.normal(), m_radius, m_start, end);
  return true;
}

// ---- ellipse ----

AcDbEllipse::AcDbEllipse(const AcGePoint3d& c, const AcGeVector3d& n, const AcGeVector3d& major, double ratio,
                         double sa, double ea) {
  set(c, n, major, ratio, sa, ea);
}
Acad::ErrorStatus AcDbEllipse::set(const AcGePoint3d& c, const AcGeVector3d& n, const AcGeVector3d& major,
                                   double ratio, double sa, double ea) {
  // A ratio up to 1e-9 above 1 is taken as rounding and clamped to 1 below. Anything larger would
  // mean that major is not the longer axis.
  if (n.isZeroLength() || major.isZeroLength() || ratio <= 0 || ratio > 1 + 1e-9) return Acad::eInvalidInput;
  // minorAxis is derived from the normal and major, so the two must be perpendicular for the
  // ellipse to have the shape described.
  if (!n.isPerpendicularTo(major, AcGeTol(1e-6, 1e-6))) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_center = c;
  m_normal = n.normal();
  m_major = major;
  m_ratio = std::min(ratio, 1.0);
  // sa and ea are angles, while the members hold eccentric parameters. paramAtAngle reads m_ratio,
  // so the ratio has to be assigned before these two lines.
  m_startParam = paramAtAngle(sa);
  m_endParam = paramAtAngle(ea);
  // A sweep of exactly one turn, or both angles zero, means the full ellipse and is stored as 0 to
  // two pi. Otherwise an end at or below the start is moved up a turn, so the range runs upwards.
  if (std::fabs(ea - sa - AcGe::kTwoPi) < 1e-12 || (sa == 0 && ea == 0))
    m_startParam = 0, m_endParam = AcGe::kTwoPi;
  else if (m_endParam <= m_startParam)
    m_endParam += AcGe::kTwoPi;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbEllipse::setCenter(const AcGePoint3d& p) {
  if (!tvxFinitePoint(p)) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_center = p;
  return Acad::eOk;
}
AcGeVector3d AcDbEllipse::minorAxis() const {
  // Not stored but derived, so it follows each change of normal, major axis or ratio. It has the
  // length of the minor radius and lies a quarter turn from major about the normal.
  return m_normal.crossProduct(m_major) * m_ratio;
}
// The stored parameters stay put, so on a partial ellipse the start and end angles shift when the
// ratio changes.
Acad::ErrorStatus AcDbEllipse::setRadiusRatio(double r) {
  if (!(r > 0 && r <= 1)) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_ratio = r;
  return Acad::eOk;
}
double AcDbEllipse::paramAtAngle(double a) const {
  // The eccentric parameter of the point seen at angle a from the major axis.
  double p = std::atan2(std::sin(a), std::cos(a) * m_ratio);
  // atan2 loses whole turns, so they are counted here and added back. With ratio 0.5, an angle of
  // pi/4 gives about 1.107; pi/4 plus two pi gives 1.107 plus two pi. An angle of -pi/2 counts as
  // turn -1, is raised to 3pi/2 and returns to -pi/2.
  double turns = std::floor(a / AcGe::kTwoPi);
  if (p < 0) p += AcGe::kTwoPi;
  return p + turns * AcGe::kTwoPi;
}
double AcDbEllipse::angleAtParam(double p) const {
  // The inverse of paramAtAngle: the point at p is cos p along the major axis and ratio times sin
  // p along the minor one. With ratio 0.5, about 1.107 gives pi/4 back. Whole turns are kept in
  // the same way.
  double a = std::atan2(std::sin(p) * m_ratio, std::cos(p));
  double turns = std::floor(p / AcGe::kTwoPi);
  if (a < 0) a += AcGe::kTwoPi;
  return a + turns * AcGe::kTwoPi;
}
Acad::ErrorStatus AcDbEllipse::setStartAngle(double a) {
  return setStartParam(paramAtAngle(a));
}
Acad::ErrorStatus AcDbEllipse::setEndAngle(double a) {
  return setEndParam(paramAtAngle(a));
}
Acad::ErrorStatus AcDbEllipse::setStartParam(double p) {
  assertWriteEnabled();
  m_startParam = p;
  // Moving the start past the end pushes the end up by a turn: a range of 0 to two pi with a new
  // start of 7 ends at four pi.
  if (m_endParam <= m_startParam) m_endParam += AcGe::kTwoPi;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbEllipse::setEndParam(double p) {
  assertWriteEnabled();
  // The end is lifted above the stored start by whole turns, so when both change, setStartParam
  // has to run first.
  m_endParam = p;
  while (m_endParam <= m_startParam) m_endParam += AcGe::kTwoPi;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbEllipse::transformBy(const AcGeMatrix3d& m) {
  // Both axes are taken through the matrix while the old normal and ratio are still in place,
  // since minorAxis reads them.
  AcGeVector3d major = m * m_major, minor = m * minorAxis();
  // If the images are no longer perpendicular, they are not the axes of the resulting ellipse and
  // cannot be stored as such. Unequal scaling along the ellipse's own axes passes: major (2,0,0),
  // ratio 1, with y halved gives a minor length of 1 and a ratio of 0.5.
  if (major.isZeroLength() || minor.isZeroLength() || !major.isPerpendicularTo(minor, AcGeTol(1e-9, 1e-9)))
    return Acad::eCannotScaleNonUniformly;
  assertWriteEnabled();
  m_center = m * m_center;
  double ratio = minor.length() / major.length();
  if (ratio > 1) {
    // The minor axis became the longer one: turn the parameters a quarter.
    std::swap(major, minor);
    major = -major;
    ratio = 1 / ratio;
    m_startParam -= AcGe::kHalfPi;
    m_endParam -= AcGe::kHalfPi;
    m_normal = minor.crossProduct(-major).normal();
    m_normal = major.crossProduct(minor).normal();
  } else {
    // Taking the normal from the new axes keeps minorAxis pointing along the transformed minor
    // axis, so the parameters need no change. Under a mirror in y, major (2,0,0) and minor
    // (0,-1,0) give a normal of -z.
    m_normal = major.crossProduct(minor).normal();
  }
  m_major = major;
  m_ratio = ratio;
  return Acad::eOk;
}
bool AcDbEllipse::tvxCurve(tvxge::Curve& c) const {
  c = tvxge::Curve::ellipse(m_center, m_normal, m_major, m_ratio, m_startParam, m_endParam);
  return true;
}

// ---- spline ----

AcDbSpline::AcDbSpline(const AcGePoint3dArray& fit, int order, double tol) {
  m_fitPoints.assign(fit.begin(), fit.end());
  // The order is one more than the degree, so order 4 asks for a cubic; orders below 2 are raised
  // to degree 1.
  m_degree = std::max(1, order - 1);
  m_fitTol = tol;
  computeFromFit();
}
AcDbSpline::AcDbSpline(const AcGePoint3dArray& fit, const AcGeVector3d& st, const AcGeVector3d& et, int order,
                       double tol) {
  m_fitPoints.assign(fit.begin(), fit.end());
  m_degree = std::max(1, order - 1);
  m_fitTol = tol;
  m_startTangent = st;
  m_endTangent = et;
  computeFromFit();
}
AcDbSpline::AcDbSpline(int degree, bool rational, bool closed, bool periodic, const AcGePoint3dArray& ctrl,
                       const AcGeDoubleArray& knots, const AcGeDoubleArray& weights, double ctrlTol,
                       double knotTol) {
  // A constructor cannot return a status, so data that breaks setNurbsData's length rules leaves
  // the spline with its default members.
  setNurbsData(degree, rational, closed, periodic, ctrl, knots, weights, ctrlTol, knotTol);
}
// Rebuilds control points and knots from the fit points and tangents. It has to run after those
// change, because tvxCurve reads only the control data.
void AcDbSpline::computeFromFit() {
  // One point defines no curve. With the control points gone, tvxCurve returns false and the
  // shared queries answer eNotApplicable.
  if (m_fitPoints.size() < 2) {
    m_ctrl.clear();
    m_knots.clear();
    return;
  }
  // Fit data that ends where it starts is a closed fit: the curve closes smoothly.
  bool closed = m_fitPoints.size() > 2 && m_fitPoints.front().isEqualTo(m_fitPoints.back());
  tvxge::Curve c = tvxge::Curve::fitSpline(m_fitPoints, m_startTangent, m_endTangent, closed);
  m_ctrl = c.controlPoints();
  m_knots = c.knots();
  // The fitted curve is stored without weights, so weightAt gives 1 throughout and the rational
  // bit is cleared below.
  m_weights.clear();
  // The degree comes back from the fitted curve, because knots and control points agree only with
  // the degree they were made for.
  m_degree = c.degree();
  // Bit values are those set in setNurbsData: 4 is rational and 2 is periodic.
  m_flags = (m_flags & ~(4 | 2)) | 8;
  if (closed) m_flags |= 1;
}
bool AcDbSpline::isClosed() const {
  if (m_flags & 1) return true;
  // A spline whose first and last control points coincide counts as closed even when the flag was
  // never set, and getNurbsData reports it that way.
  return !m_ctrl.empty() && m_ctrl.front().isEqualTo(m_ctrl.back());
}
Acad::ErrorStatus AcDbSpline::getFitPointAt(int i, AcGePoint3d& p) const {
  if (i < 0 || i >= numFitPoints()) return Acad::eInvalidIndex;
  p = m_fitPoints[static_cast<size_t>(i)];
  return Acad::eOk;
}
Acad::ErrorStatus AcDbSpline::getControlPointAt(int i, AcGePoint3d& p) const {
  if (i < 0 || i >= numControlPoints()) return Acad::eInvalidIndex;
  p = m_ctrl[static_cast<size_t>(i)];
  return Acad::eOk;
}
double AcDbSpline::weightAt(int i) const {
  // A non-rational spline stores no weights, and a weight of 1 for each point is the equivalent.
  // An index out of range also gives 1 instead of an error.
  return i >= 0 && i < static_cast<int>(m_weights.size()) ? m_weights[static_cast<size_t>(i)] : 1.0;
}
Acad::ErrorStatus AcDbSpline::getFitData(AcGePoint3dArray& fit, int& degree, double& tol, bool& tangentsExist,
                                         AcGeVector3d& st, AcGeVector3d& et) const {
  if (!hasFitData()) return Acad::eNotApplicable;
  fit.removeAll();
  for (const auto& p : m_fitPoints) fit.append(p);
  degree = m_degree;
  tol = m_fitTol;
  st = m_startTangent;
  et = m_endTangent;
  // A zero vector stands for a tangent that was not given; one non-zero tangent is enough to
  // report that they exist.
  tangentsExist = !st.isZeroLength() || !et.isZeroLength();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbSpline::setFitData(const AcGePoint3dArray& fit, int degree, double tol,
                                         const AcGeVector3d& st, const AcGeVector3d& et) {
  if (fit.length() < 2 || degree < 1) return Acad::eInvalidInput;
  assertWriteEnabled();
  // The old fit data is replaced as a whole before computeFromFit runs, so the rebuild never mixes
  // old tangents with new points.
  m_fitPoints.assign(fit.begin(), fit.end());
  m_degree = degree;
  m_fitTol = tol;
  m_startTangent = st;
  m_endTangent = et;
  computeFromFit();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbSpline::getNurbsData(int& degree, bool& rational, bool& closed, bool& periodic,
                                           AcGePoint3dArray& ctrl, AcGeDoubleArray& knots,
                                           AcGeDoubleArray& weights, double& ctrlTol, double& knotTol) const {
  degree = m_degree;
  rational = isRational();
  closed = isClosed();
  periodic = isPeriodic();
  ctrl.removeAll();
  knots.removeAll();
  weights.removeAll();
  for (const auto& p : m_ctrl) ctrl.append(p);
  for (double k : m_knots) knots.append(k);
  for (double w : m_weights) weights.append(w);
  ctrlTol = m_ctrlTol;
  knotTol = m_knotTol;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbSpline::setNurbsData(int degree, bool rational, bool closed, bool periodic,
                                           const AcGePoint3dArray& ctrl, const AcGeDoubleArray& knots,
                                           const AcGeDoubleArray& weights, double ctrlTol, double knotTol) {
  if (degree < 1 || ctrl.length() < degree + 1) return Acad::eInvalidInput;
  // The standard NURBS count: a cubic with 4 control points needs 4 + 3 + 1 = 8 knots.
  if (knots.length() != ctrl.length() + degree + 1) return Acad::eInvalidInput;
  // Weights are checked only for a rational spline; otherwise the list may have any length and is
  // not stored.
  if (rational && weights.length() != ctrl.length()) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_degree = degree;
  m_ctrl.assign(ctrl.begin(), ctrl.end());
  m_knots.assign(knots.begin(), knots.end());
  m_weights.clear();
  if (rational) m_weights.assign(weights.begin(), weights.end());
  // The whole flag word is rebuilt, so nothing from the former curve survives: 1 closed, 2
  // periodic, 4 rational.
  m_flags = 8 | (closed ? 1 : 0) | (periodic ? 2 : 0) | (rational ? 4 : 0);
  m_ctrlTol = ctrlTol > 0 ? ctrlTol : 1e-10;
  m_knotTol = knotTol > 0 ? knotTol : 1e-10;
  // Earlier fit points no longer describe this curve, so they are dropped, and getFitData then
  // answers eNotApplicable.
  m_fitPoints.clear();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbSpline::setFitTol(double tol) {
  assertWriteEnabled();
  // Only recorded. computeFromFit does not read the tolerance, so the shape stays the same.
  m_fitTol = tol;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbSpline::getFitTangents(AcGeVector3d& st, AcGeVector3d& et) const {
  st = m_startTangent;
  et = m_endTangent;
  // The tangents are written to the arguments even when the status says there is no fit data.
  return hasFitData() ? Acad::eOk : Acad::eNotApplicable;
}
Acad::ErrorStatus AcDbSpline::setFitTangents(const AcGeVector3d& st, const AcGeVector3d& et) {
  assertWriteEnabled();
  m_startTangent = st;
  m_endTangent = et;
  computeFromFit();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbSpline::purgeFitData() {
  assertWriteEnabled();
  // Control points and knots stay, so the curve keeps its shape and is from now on defined by them
  // alone.
  m_fitPoints.clear();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbSpline::transformBy(const AcGeMatrix3d& m) {
  assertWriteEnabled();
  // Moving the control points moves the whole curve, so knots and weights stay as they are. The
  // fit points and tangents get the same matrix, or a later rebuild from them would bring back the
  // old position.
  for (auto& p : m_ctrl) p = m * p;
  for (auto& p : m_fitPoints) p = m * p;
  if (!m_startTangent.isZeroLength()) m_startTangent = m * m_startTangent;
  if (!m_endTangent.isZeroLength()) m_endTangent = m * m_endTangent;
  return Acad::eOk;
}
bool AcDbSpline::tvxCurve(tvxge::Curve& c) const {
  // Without control points there is nothing to evaluate, and false makes the shared queries return
  // eNotApplicable.
  if (m_ctrl.empty()) return false;
  c = tvxge::Curve::nurbs(m_degree, m_knots, m_ctrl, m_weights, isPeriodic());
  return true;
}

// ---- lightweight polyline ----

Acad::ErrorStatus AcDbPolyline::addVertexAt(unsigned int i, const AcGePoint2d& pt, double bulge, double sw,
                                            double ew) {
  // An index equal to the vertex count is allowed and appends; removal and access need an existing
  // vertex.
  if (i > m_verts.size()) return Acad::eInvalidIndex;
  assertWriteEnabled();
  Vertex v;
  v.pt = pt;
  v.bulge = bulge;
  // A negative width means none was given and takes the constant width in force now. The value is
  // copied, so later vertices can differ from earlier ones.
  v.startWidth = sw < 0 ? m_constWidth : sw;
  v.endWidth = ew < 0 ? m_constWidth : ew;
  m_verts.insert(m_verts.begin() + i, v);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::removeVertexAt(unsigned int i) {
  if (i >= m_verts.size()) return Acad::eInvalidIndex;
  assertWriteEnabled();
  m_verts.erase(m_verts.begin() + i);
  return Acad::eOk;
}
AcGePoint3d AcDbPolyline::toWorld(const AcGePoint2d& p) const {
  // The 2D point gets the shared elevation as its z and is then turned from the polyline's plane
  // into world coordinates.
  return AcGeMatrix3d::planeToWorld(m_normal) * AcGePoint3d(p.x, p.y, m_elevation);
}
Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned int i, AcGePoint2d& pt) const {
  if (i >= m_verts.size()) return Acad::eInvalidIndex;
  pt = m_verts[i].pt;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::getPointAt(unsigned int i, AcGePoint3d& pt) const {
  if (i >= m_verts.size()) return Acad::eInvalidIndex;
  pt = toWorld(m_verts[i].pt);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::setPointAt(unsigned int i, const AcGePoint2d& pt) {
  if (i >= m_verts.size()) return Acad::eInvalidIndex;
  assertWriteEnabled();
  m_verts[i].pt = pt;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::getBulgeAt(unsigned int i, double& b) const {
  if (i >= m_verts.size()) return Acad::eInvalidIndex;
  b = m_verts[i].bulge;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::setBulgeAt(unsigned int i, double b) {
  if (i >= m_verts.size()) return Acad::eInvalidIndex;
  assertWriteEnabled();
  m_verts[i].bulge = b;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::getWidthsAt(unsigned int i, double& s, double& e) const {
  if (i >= m_verts.size()) return Acad::eInvalidIndex;
  s = m_verts[i].startWidth;
  e = m_verts[i].endWidth;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::setWidthsAt(unsigned int i, double s, double e) {
  if (i >= m_verts.size() || s < 0 || e < 0) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_verts[i].startWidth = s;
  m_verts[i].endWidth = e;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::getConstantWidth(double& w) const {
  // w receives the constant width even when a differing vertex makes the call return
  // eNotApplicable. An empty polyline succeeds.
  w = m_constWidth;
  for (const auto& v : m_verts)
    if (v.startWidth != w || v.endWidth != w) return Acad::eNotApplicable;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::setConstantWidth(double w) {
  if (w < 0) return Acad::eInvalidInput;
  assertWriteEnabled();
  // Kept as the default for vertices added later as well as written to the present ones; setting
  // only the vertices would let the next added one differ.
  m_constWidth = w;
  for (auto& v : m_verts) v.startWidth = v.endWidth = w;
  return Acad::eOk;
}
bool AcDbPolyline::isOnlyLines() const {
  for (size_t i = 0; i < m_verts.size(); ++i) {
    // The last vertex of an open polyline starts no segment, so a bulge left on it does not count
    // as an arc.
    if (!m_closed && i + 1 == m_verts.size()) break;
    if (m_verts[i].bulge != 0) return false;
  }
  return true;
}
void AcDbPolyline::setClosed(bool c) {
  assertWriteEnabled();
  m_closed = c;
}
void AcDbPolyline::setPlinegen(bool p) {
  assertWriteEnabled();
  m_plinegen = p;
}
void AcDbPolyline::setElevation(double e) {
  assertWriteEnabled();
  m_elevation = e;
}
Acad::ErrorStatus AcDbPolyline::setThickness(double t) {
  if (!tvxFinite(t)) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_thickness = t;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::setNormal(const AcGeVector3d& n) {
  if (n.isZeroLength()) return Acad::eInvalidInput;
  assertWriteEnabled();
  // The 2D points and the elevation are kept, so a new normal moves the polyline in world space.
  // transformBy is the call that recomputes them together.
  m_normal = n.normal();
  return Acad::eOk;
}
// Classifies the segment that starts at vertex i. The segment getters rely on this as their index
// check, since they accept only kLine or kArc.
AcDbPolyline::SegType AcDbPolyline::segType(unsigned int i) const {
  if (m_verts.empty()) return kEmpty;
  if (m_verts.size() == 1) return kPoint;
  if (i >= m_verts.size()) return kEmpty;
  unsigned j = i + 1;
  if (j == m_verts.size()) {
    // The last vertex of an open polyline starts nothing; on a closed one its segment runs back to
    // vertex 0.
    if (!m_closed) return kPoint;
    j = 0;
  }
  // Tested before the bulge: with no distance between the ends, a bulge gives no arc, so such a
  // segment is never kArc.
  if (m_verts[i].pt.isEqualTo(m_verts[j].pt)) return kCoincident;
  return m_verts[i].bulge != 0 ? kArc : kLine;
}
Acad::ErrorStatus AcDbPolyline::getLineSegAt(unsigned int i, AcGeLineSeg3d& ln) const {
  if (segType(i) != kLine) return Acad::eInvalidInput;
  // The remainder wraps to vertex 0 only for a closed polyline, because segType has already
  // refused the last vertex of an open one.
  unsigned j = (i + 1) % m_verts.size();
  ln.set(toWorld(m_verts[i].pt), toWorld(m_verts[j].pt));
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::getLineSegAt(unsigned int i, AcGeLineSeg2d& ln) const {
  if (segType(i) != kLine) return Acad::eInvalidInput;
  unsigned j = (i + 1) % m_verts.size();
  ln = AcGeLineSeg2d(m_verts[i].pt, m_verts[j].pt);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::getArcSegAt(unsigned int i, AcGeCircArc2d& arc) const {
  if (segType(i) != kArc) return Acad::eInvalidInput;
  unsigned j = (i + 1) % m_verts.size();
  arc = AcGeCircArc2d(m_verts[i].pt, m_verts[j].pt, m_verts[i].bulge, true);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::getArcSegAt(unsigned int i, AcGeCircArc3d& arc) const {
  if (segType(i) != kArc) return Acad::eInvalidInput;
  unsigned j = (i + 1) % m_verts.size();
  AcGeCircArc2d a(m_verts[i].pt, m_verts[j].pt, m_verts[i].bulge, true);
  AcGePoint2d mid2 = a.center() + (AcGeVector2d(std::cos((a.startAng() + a.endAng()) / 2),
                                                std::sin((a.startAng() + a.endAng()) / 2)) *
                                   a.radius());
  // The 2D arc's middle, whatever its direction: the point at half the included angle from the start.
  double included = 4 * std::atan(m_verts[i].bulge);
  AcGeVector2d toStart = m_verts[i].pt - a.center();
  AcGeVector2d half = toStart;
  half.rotateBy(included / 2);
  mid2 = a.center() + half;
  // Three world points fix the plane, the circle and which of its two sides is meant, so no angles
  // have to be carried into 3D.
  arc.set(toWorld(m_verts[i].pt), toWorld(mid2), toWorld(m_verts[j].pt));
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::getLength(double& len) const {
  tvxge::Curve c;
  if (!tvxCurve(c)) return Acad::eNotApplicable;
  len = c.length();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::reset(bool reuse, unsigned int n) {
  assertWriteEnabled();
  // Without reuse everything is dropped and n is not used. With reuse the first n vertices stay;
  // the list is never made longer.
  if (!reuse)
    m_verts.clear();
  else if (n < m_verts.size())
    m_verts.resize(n);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::transformBy(const AcGeMatrix3d& m) {
  AcGeVector3d n = m_normal;
  if (!xformNormal(m, n)) return Acad::eCannotScaleNonUniformly;
  bool hasArcs = !isOnlyLines();
  // Unequal scaling would turn a bulge arc into part of an ellipse, which a bulge cannot express.
  // Straight polylines have no such limit.
  if (hasArcs && !m.isUniScaledOrtho()) return Acad::eCannotScaleNonUniformly;
  assertWriteEnabled();
  AcGeMatrix3d toOcs = AcGeMatrix3d::worldToPlane(n);
  double s = m.scale();
  for (size_t i = 0; i < m_verts.size(); ++i) {
    // Each vertex goes out to world space, through the matrix, and back into the plane of the new
    // normal.
    AcGePoint3d w = m * toWorld(m_verts[i].pt);
    AcGePoint3d o = toOcs * w;
    if (i == 0) m_elevation = o.z;
    m_verts[i].pt.set(o.x, o.y);
    m_verts[i].startWidth *= s;
    m_verts[i].endWidth *= s;
    // A reflection within the plane keeps the normal and turns arcs the other way.
    if (m.det() < 0) m_verts[i].bulge = -m_verts[i].bulge;
  }
  // With no vertex to take the elevation from, the plane's own point at (0, 0, elevation) is moved
  // instead.
  if (m_verts.empty())
    m_elevation = (toOcs * (m * (AcGeMatrix3d::planeToWorld(m_normal) * AcGePoint3d(0, 0, m_elevation)))).z;
  m_constWidth *= s;
  // Assigned last because toWorld reads m_normal: set any earlier, it would place the old vertices
  // in the new plane.
  m_normal = n;
  return Acad::eOk;
}
bool AcDbPolyline::tvxCurve(tvxge::Curve& c) const {
  // An empty polyline has no curve; getLength and the shared queries then return eNotApplicable.
  if (m_verts.empty()) return false;
  std::vector<AcGePoint3d> pts;
  std::vector<double> bulges;
  pts.reserve(m_verts.size());
  bulges.reserve(m_verts.size());
  // toWorld's matrix, made once for every vertex.
  AcGeMatrix3d toW = AcGeMatrix3d::planeToWorld(m_normal);
  for (const auto& v : m_verts) {
    pts.push_back(toW * AcGePoint3d(v.pt.x, v.pt.y, m_elevation));
    bulges.push_back(v.bulge);
  }
  c = tvxge::Curve::polyline(pts, bulges, m_closed, m_normal);
  return true;
}
Acad::ErrorStatus AcDbPolyline::explode(AcArray<AcDbEntity*>& out) const {
  size_t n = m_verts.size();
  if (n < 2) return Acad::eNotApplicable;
  // A closed polyline has one segment per vertex, an open one has one fewer.
  size_t segs = m_closed ? n : n - 1;
  for (size_t i = 0; i < segs; ++i) {
    SegType t = segType(static_cast<unsigned>(i));
    AcDbCurve* piece = nullptr;
    if (t == kLine) {
      piece = new AcDbLine(toWorld(m_verts[i].pt), toWorld(m_verts[(i + 1) % n].pt));
      // The piece takes the polyline's normal, since the line was built from two points alone.
      static_cast<AcDbLine*>(piece)->setNormal(m_normal);
    } else if (t == kArc) {
      AcGeCircArc2d a(m_verts[i].pt, m_verts[(i + 1) % n].pt, m_verts[i].bulge, true);
      double sa = a.startAng(), ea = a.endAng();
      AcGeVector2d v0 = m_verts[i].pt - a.center(), v1 = m_verts[(i + 1) % n].pt - a.center();
      sa = std::atan2(v0.y, v0.x);
      ea = std::atan2(v1.y, v1.x);
      // An AcDbArc runs counter-clockwise about its normal, so a clockwise segment needs its ends
      // swapped. Bulge -1 from (0,0) to (2,0) has centre (1,0) and angles pi and 0; swapped, they
      // run from 0 to pi through the upper half.
      if (m_verts[i].bulge < 0) std::swap(sa, ea);
      if (sa < 0) sa += AcGe::kTwoPi;
      if (ea < 0) ea += AcGe::kTwoPi;
      piece = new AcDbArc(toWorld(a.center()), m_normal, a.radius(), sa, ea);
    }
    // Coincident vertices give no piece. The others are new entities that the caller owns.
    if (!piece) continue;
    adopt(this, piece);
    out.append(piece);
  }
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::getStretchPoints(AcGePoint3dArray& pts) const {
  pts.removeAll();
  for (const auto& v : m_verts) pts.append(toWorld(v.pt));
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPolyline::moveStretchPointsAt(const AcDbIntArray& idx, const AcGeVector3d& off) {
  assertWriteEnabled();
  // The world offset is turned into the polyline's plane and its z part is not applied, so
  // dragging vertices never changes the elevation.
  AcGeVector3d o = AcGeMatrix3d::worldToPlane(m_normal) * off;
  for (int i : idx)
    if (i >= 0 && i < static_cast<int>(m_verts.size()))
      m_verts[static_cast<size_t>(i)].pt += AcGeVector2d(o.x, o.y);
  return Acad::eOk;
}

// ---- xline and ray ----

void AcDbXline::setBasePoint(const AcGePoint3d& p) {
  assertWriteEnabled();
  m_base = p;
}
void AcDbXline::setUnitDir(const AcGeVector3d& v) {
  // There is no status to return, so a zero vector is ignored and the old direction stays.
  if (v.isZeroLength()) return;
  assertWriteEnabled();
  m_dir = v.normal();
}
Acad::ErrorStatus AcDbXline::transformBy(const AcGeMatrix3d& m) {
  AcGeVector3d d = m * m_dir;
  // A matrix that flattens the direction would leave no line to store, so it is refused before the
  // base point moves.
  if (d.isZeroLength()) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_base = m * m_base;
  // Scaling changes the vector's length, so it is brought back to unit length.
  m_dir = d.normal();
  return Acad::eOk;
}
bool AcDbXline::tvxCurve(tvxge::Curve& c) const {
  c = tvxge::Curve::xline(m_base, m_dir);
  return true;
}
void AcDbRay::setBasePoint(const AcGePoint3d& p) {
  assertWriteEnabled();
  m_base = p;
}
void AcDbRay::setUnitDir(const AcGeVector3d& v) {
  // As for an xline, a zero vector leaves the direction unchanged.
  if (v.isZeroLength()) return;
  assertWriteEnabled();
  m_dir = v.normal();
}
Acad::ErrorStatus AcDbRay::transformBy(const AcGeMatrix3d& m) {
  // The direction is transformed as a vector, so translation does not affect it; the base point
  // below takes the full matrix.
  AcGeVector3d d = m * m_dir;
  if (d.isZeroLength()) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_base = m * m_base;
  m_dir = d.normal();
  return Acad::eOk;
}
bool AcDbRay::tvxCurve(tvxge::Curve& c) const {
  c = tvxge::Curve::ray(m_base, m_dir);
  return true;
}
