// Points, solids, polylines with vertex objects, texts, attributes, multi-line texts, block
// references, hatches, leaders and tolerance frames.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "db/blockgraph.h"
#include "db/dbents.h"
#include "db/dbsymtb.h"
#include "db/hatch_dxf.h"
#include "db/internal.h"
#include "db/value_range.h"
#include "ge/curve_math.h"
#include "ge/text_metrics.h"

// Carries the run-time behaviour of a set of drawing entities: setters, transforms, extents,
// breaking into simpler entities, and reporting or remapping the ids they hold. Entities with
// sub-entities keep heap objects in m_pending while outside a database; appendPending later turns
// them into ids in m_subs and adds a closing SEQEND, and readers such as vertices() pick the list
// that matches. 2D polylines and hatches store coordinates in the plane of their normal, so their
// transforms go out to world space and back. Leaders and tolerance frames look up a dimension
// variable as an xdata override first, then in their style, then as a built-in default.
static ACHAR* dupStr(const std::wstring& s) {
  // Callers free the copy with acutDelString, which releases with free().
  auto* p = static_cast<ACHAR*>(std::malloc((s.size() + 1) * sizeof(ACHAR)));
  // The count includes the terminating null, so an empty string still yields a one-character
  // buffer. A null result means the allocation failed.
  if (p) std::wmemcpy(p, s.c_str(), s.size() + 1);
  return p;
}
// Maps coordinates in the plane of n to world coordinates; worldToOcs is the inverse for the same
// n. A transform that changes the normal has to map out with the old normal and back in with the
// new one.
static AcGeMatrix3d ocsToWorld(const AcGeVector3d& n) {
  return AcGeMatrix3d::planeToWorld(n);
}
static AcGeMatrix3d worldToOcs(const AcGeVector3d& n) {
  return AcGeMatrix3d::worldToPlane(n);
}
// Angle of a world vector v measured in the plane of n, in the range 0 to two pi. With n along Z,
// v = (0, -1, 0) gives atan2 = -pi/2, which the last line turns into 3pi/2.
static double angleInOcs(const AcGeVector3d& n, const AcGeVector3d& v) {
  AcGeVector3d o = worldToOcs(n) * v;
  double a = std::atan2(o.y, o.x);
  return a < 0 ? a + AcGe::kTwoPi : a;
}
// Replaces n by its transformed unit vector. When the matrix collapses it to zero length, n keeps
// its old value and the result is false, so callers can either refuse the transform or carry on
// with the old normal.
static bool xformNormal(const AcGeMatrix3d& m, AcGeVector3d& n) {
  AcGeVector3d t = m * n;
  if (t.isZeroLength()) return false;
  n = t.normal();
  return true;
}

// ---- point ----

Acad::ErrorStatus AcDbPoint::setPosition(const AcGePoint3d& p) {
  assertWriteEnabled();
  m_position = p;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPoint::setThickness(double t) {
  // The value is checked before assertWriteEnabled, so a refused call leaves the object untouched
  // and not marked as modified. The other validating setters keep this order.
  if (!tvxFinite(t)) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_thickness = t;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPoint::setNormal(const AcGeVector3d& n) {
  if (n.isZeroLength()) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_normal = n.normal();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPoint::setEcsRotation(double r) {
  assertWriteEnabled();
  m_ecsRotation = r;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPoint::transformBy(const AcGeMatrix3d& m) {
  assertWriteEnabled();
  m_position = m * m_position;
  // The result is ignored on purpose of the flow here: a normal that collapses to zero length
  // simply stays as it was, and the position has already moved.
  xformNormal(m, m_normal);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPoint::getGeomExtents(AcDbExtents& e) const {
  e = AcDbExtents(m_position, m_position);
  return Acad::eOk;
}

// ---- solid ----

AcDbSolid::AcDbSolid(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2,
                     const AcGePoint3d& p3) {
  m_pts[0] = p0, m_pts[1] = p1, m_pts[2] = p2, m_pts[3] = p3;
}
AcDbSolid::AcDbSolid(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2) {
  // A triangle is stored as four corners with the third one repeated, so transformBy and
  // getGeomExtents can treat all four slots alike.
  m_pts[0] = p0, m_pts[1] = p1, m_pts[2] = p2, m_pts[3] = p2;
}
Acad::ErrorStatus AcDbSolid::getPointAt(Adesk::UInt16 i, AcGePoint3d& p) const {
  // The index is unsigned, so the upper bound is the only check needed for the four corners 0 to
  // 3.
  if (i > 3) return Acad::eInvalidIndex;
  p = m_pts[i];
  return Acad::eOk;
}
Acad::ErrorStatus AcDbSolid::setPointAt(Adesk::UInt16 i, const AcGePoint3d& p) {
  if (i > 3) return Acad::eInvalidIndex;
  assertWriteEnabled();
  m_pts[i] = p;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbSolid::setThickness(double t) {
  if (!tvxFinite(t)) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_thickness = t;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbSolid::setNormal(const AcGeVector3d& n) {
  if (n.isZeroLength()) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_normal = n.normal();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbSolid::transformBy(const AcGeMatrix3d& m) {
  assertWriteEnabled();
  for (auto& p : m_pts) p = m * p;
  xformNormal(m, m_normal);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbSolid::getGeomExtents(AcDbExtents& e) const {
  // Starting from fresh extents keeps whatever the caller passed in from widening the box.
  e = AcDbExtents();
  for (const auto& p : m_pts) e.addPoint(p);
  return Acad::eOk;
}

// ---- sub-entities ----

void AcDbObjectIterator::skip() {
  while (m_pos < m_ids.size() && m_ids[m_pos].isErased()) ++m_pos;
}
// Moves one place in either direction. The position m_ids.size() stands for "past the end" both
// ways: with three ids, stepping back from 0 gives 3, which entity() treats as finished rather
// than wrapping to the last item.
void AcDbObjectIterator::step(bool backwards, bool skipErased) {
  if (backwards) {
    if (m_pos == 0)
      m_pos = m_ids.size();
    else
      --m_pos;
    // Walks further back over erased ids. Reaching index 0 and finding it erased sets the position
    // to the size, which also ends this loop, so the unsigned index never goes below zero.
    while (skipErased && m_pos < m_ids.size() && m_ids[m_pos].isErased())
      m_pos = m_pos == 0 ? m_ids.size() : m_pos - 1;
  } else {
    ++m_pos;
    if (skipErased) skip();
  }
}
void AcDbObjectIterator::start(bool atEnd) {
  m_pos = atEnd ? (m_ids.empty() ? 0 : m_ids.size() - 1) : 0;
  skip();
}
// Returns null once the walk is finished. The object is peeked at, not opened, so the caller has
// nothing to close.
AcDbEntity* AcDbObjectIterator::entity() {
  return done() ? nullptr : tvxPeekAs<AcDbEntity>(m_ids[m_pos]);
}
// Linear search that also finds erased ids. When the id is not in the list the current position is
// left where it was.
bool AcDbObjectIterator::seek(AcDbObjectId id) {
  for (size_t i = 0; i < m_ids.size(); ++i)
    if (m_ids[i] == id) {
      m_pos = i;
      return true;
    }
  return false;
}

// Moves pending sub-entities into the database once their owner is there, and closes the list with
// a SEQEND.
template <class Sub>
static void appendPending(AcDbEntity* owner, std::vector<Sub*>& pending, std::vector<AcDbObjectId>& subs,
                          AcDbObjectId& seqEnd) {
  AcDbDatabase* db = owner->database();
  TvxDatabaseImpl* impl = tvxImplOf(db);
  for (Sub* s : pending) {
    // Names are resolved against the owner's database before the append, because a pending
    // sub-entity has had no database to resolve them in.
    s->tvxResolveNames(db);
    AcDbObjectId id;
    if (impl->append(s, owner->objectId(), id) == Acad::eOk) {
      subs.push_back(id);
      // From here the database holds the object and the list keeps just its id. Closing it
      // matters, since the append leaves it open.
      s->close();
    } else {
      // A sub-entity the database refused has no other owner, because the pending list is about to
      // be cleared.
      delete s;
    }
  }
  // Clearing the list ends the owner's claim on the raw pointers. Without it the owner's
  // destructor would delete objects that now belong to the database.
  pending.clear();
  // One SEQEND closes the list, so it is made only when none exists yet. Later appends through
  // appendSub find seqEnd set and add no second one.
  if (seqEnd.isNull()) {
    auto* se = new AcDbSequenceEnd();
    se->setPropertiesFrom(owner, false);
    se->tvxResolveNames(db);
    impl->append(se, owner->objectId(), seqEnd);
    se->close();
  }
}

// Adds one sub-entity to a polyline or block reference. Outside a database the owner takes the
// pointer into its pending list and id stays null. Inside a database the sub-entity is appended at
// once, id is filled in, and the object is left open for the caller to close. On an error return
// the caller still owns sub.
template <class Sub>
static Acad::ErrorStatus appendSub(AcDbEntity* owner, Sub* sub, AcDbObjectId& id, std::vector<Sub*>& pending,
                                   std::vector<AcDbObjectId>& subs, AcDbObjectId& seqEnd) {
  id.setNull();
  if (!sub) return Acad::eNullObjectPointer;
  // A sub-entity that already lives in a database has an owner; taking it again would put one
  // object in two lists.
  if (sub->database()) return Acad::eAlreadyInDb;
  if (!owner->isWriteEnabled()) return Acad::eNotOpenForWrite;
  // Without a database there are no ids to hand out, so success is reported with a null id. The
  // owner deletes the pointer in its destructor unless appendPending moves it into a database
  // first.
  if (!owner->database()) {
    pending.push_back(sub);
    return Acad::eOk;
  }
  owner->assertWriteEnabled();
  sub->tvxResolveNames(owner->database());
  Acad::ErrorStatus es = tvxImplOf(owner->database())->append(sub, owner->objectId(), id);
  if (es != Acad::eOk) return es;
  // The id is recorded only after a successful append, so m_subs gains no entry for a refused
  // object.
  subs.push_back(id);
  if (seqEnd.isNull()) {
    auto* se = new AcDbSequenceEnd();
    se->setPropertiesFrom(owner, false);
    se->tvxResolveNames(owner->database());
    tvxImplOf(owner->database())->append(se, owner->objectId(), seqEnd);
    se->close();
  }
  return Acad::eOk;
}

// Unattached copies of the sub-entities (clone of a complex entity).
template <class Sub>
static void copySubs(const std::vector<AcDbObjectId>& subs, const std::vector<Sub*>& pendingFrom,
                     std::vector<Sub*>& pendingTo) {
  for (Sub* s : pendingFrom) pendingTo.push_back(static_cast<Sub*>(s->tvxCopy()));
}

// ---- 2D polyline ----

AcDb2dPolyline::AcDb2dPolyline(AcDb::Poly2dType type, const AcGePoint3dArray& v, double elev, bool closed,
                               double sw, double ew, const AcGeDoubleArray* bulges)
    : m_pflags(closed ? 1 : 0), m_elevation(elev), m_defStart(sw), m_defEnd(ew) {
  // Runs after m_pflags has been initialised with the closed bit, because it rewrites just the fit
  // bits and keeps the rest. It also sets m_surfType to match.
  setPolyTypeFlags(type);
  for (int i = 0; i < v.length(); ++i) {
    // The bulge array may be null or shorter than the vertex array; the vertices beyond it get
    // straight segments. With four points and two bulges, the third and fourth vertices have bulge
    // 0.
    double b = bulges && i < bulges->length() ? (*bulges)[i] : 0.0;
    // The z of the input points is dropped in favour of the common elevation, as a 2D polyline
    // lies in one plane.
    m_pending.push_back(new AcDb2dVertex(AcGePoint3d(v[i].x, v[i].y, elev), b, sw, ew));
  }
}
AcDb2dPolyline::~AcDb2dPolyline() {
  // Only vertices that never reached a database are left here. appendPending empties the list when
  // it hands them over.
  for (auto* p : m_pending) delete p;
}
AcDb2dPolyline::AcDb2dPolyline(const AcDb2dPolyline& o)
    : AcDbCurve(o),
      TvxComplexEntity(o),
      m_surfType(o.m_surfType),
      m_pflags(o.m_pflags),
      m_elevation(o.m_elevation),
      m_defStart(o.m_defStart),
      m_defEnd(o.m_defEnd),
      m_thickness(o.m_thickness),
      m_normal(o.m_normal) {
  // Pending vertices are copied one by one, not shared, since both polylines delete their own list
  // on destruction.
  for (auto* p : o.m_pending) m_pending.push_back(static_cast<AcDb2dVertex*>(p->tvxCopy()));
}
AcDb2dPolyline& AcDb2dPolyline::operator=(const AcDb2dPolyline& o) {
  AcDbCurve::operator=(o);
  TvxComplexEntity::operator=(o);
  m_surfType = o.m_surfType, m_pflags = o.m_pflags, m_elevation = o.m_elevation;
  m_defStart = o.m_defStart, m_defEnd = o.m_defEnd, m_thickness = o.m_thickness, m_normal = o.m_normal;
  return *this;
}
// Group 70 flags 2 (curve fit) and 4 (spline fit); group 75 is the spline order of a spline fit.
constexpr int kPolyCurveFit = 2, kPolySplineFit = 4, kPolyLtGen = 128;
// Values of group 75 kept in m_surfType. They count only while the spline-fit bit is set in
// m_pflags.
constexpr int kSurfQuadratic = 5, kSurfCubic = 6;

// Derives the type from two fields, and the spline bit wins when both fit bits are set. With the
// spline bit set, a surface type of 5 gives the quadratic spline and any other value, 0 included,
// gives the cubic one.
AcDb::Poly2dType AcDb2dPolyline::polyType() const {
  if (m_pflags & kPolySplineFit)
    return m_surfType == kSurfQuadratic ? AcDb::k2dQuadSplinePoly : AcDb::k2dCubicSplinePoly;
  if (m_pflags & kPolyCurveFit) return AcDb::k2dFitCurvePoly;
  return AcDb::k2dSimplePoly;
}
// Sets the fit bits and the surface type together, so that polyType() reads back the type given
// here. An unknown type returns false before either field is stored.
bool AcDb2dPolyline::setPolyTypeFlags(AcDb::Poly2dType t) {
  // Both fit bits are cleared first so that changing from one type to another leaves no old bit
  // behind. The closed and linetype-generation bits pass through: flags 129 (128 + 1) set to a
  // cubic spline become 133.
  int flags = m_pflags & ~(kPolyCurveFit | kPolySplineFit), surf = 0;
  switch (t) {
    case AcDb::k2dSimplePoly:
      break;
    case AcDb::k2dFitCurvePoly:
      flags |= kPolyCurveFit;
      break;
    case AcDb::k2dQuadSplinePoly:
      flags |= kPolySplineFit, surf = kSurfQuadratic;
      break;
    case AcDb::k2dCubicSplinePoly:
      flags |= kPolySplineFit, surf = kSurfCubic;
      break;
    default:
      return false;
  }
  m_pflags = flags;
  m_surfType = surf;
  return true;
}
Acad::ErrorStatus AcDb2dPolyline::setPolyType(AcDb::Poly2dType t) {
  if (t < AcDb::k2dSimplePoly || t > AcDb::k2dCubicSplinePoly) return Acad::eInvalidInput;
  assertWriteEnabled();
  setPolyTypeFlags(t);
  return Acad::eOk;
}
Acad::ErrorStatus AcDb2dPolyline::setLinetypeGenerationOn() {
  assertWriteEnabled();
  m_pflags |= kPolyLtGen;
  return Acad::eOk;
}
Acad::ErrorStatus AcDb2dPolyline::setLinetypeGenerationOff() {
  assertWriteEnabled();
  m_pflags &= ~kPolyLtGen;
  return Acad::eOk;
}
Acad::ErrorStatus AcDb2dPolyline::setThickness(double t) {
  if (!tvxFinite(t)) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_thickness = t;
  return Acad::eOk;
}
Acad::ErrorStatus AcDb2dPolyline::makeClosed() {
  assertWriteEnabled();
  m_pflags |= 1;
  return Acad::eOk;
}
Acad::ErrorStatus AcDb2dPolyline::makeOpen() {
  assertWriteEnabled();
  m_pflags &= ~1;
  return Acad::eOk;
}
Acad::ErrorStatus AcDb2dPolyline::setElevation(double e) {
  assertWriteEnabled();
  m_elevation = e;
  return Acad::eOk;
}
Acad::ErrorStatus AcDb2dPolyline::setNormal(const AcGeVector3d& n) {
  if (n.isZeroLength()) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_normal = n.normal();
  return Acad::eOk;
}
Acad::ErrorStatus AcDb2dPolyline::setDefaultStartWidth(double w) {
  assertWriteEnabled();
  m_defStart = w;
  return Acad::eOk;
}
Acad::ErrorStatus AcDb2dPolyline::setDefaultEndWidth(double w) {
  assertWriteEnabled();
  m_defEnd = w;
  return Acad::eOk;
}
Acad::ErrorStatus AcDb2dPolyline::appendVertex(AcDb2dVertex* v) {
  AcDbObjectId id;
  return appendVertex(id, v);
}
Acad::ErrorStatus AcDb2dPolyline::appendVertex(AcDbObjectId& id, AcDb2dVertex* v) {
  return appendSub(this, v, id, m_pending, m_subs, m_seqEnd);
}
void AcDb2dPolyline::tvxAfterAppendImpl() {
  appendPending(this, m_pending, m_subs, m_seqEnd);
}
// Hands out a heap object the caller must delete. It walks m_subs, so vertices still pending
// outside a database are not visited.
AcDbObjectIterator* AcDb2dPolyline::vertexIterator() const {
  return new AcDbObjectIterator(m_subs);
}
Acad::ErrorStatus AcDb2dPolyline::openVertex(AcDb2dVertex*& v, AcDbObjectId id, AcDb::OpenMode mode,
                                             bool openErased) const {
  return acdbOpenObject(v, id, mode, openErased);
}
// Gives the vertices in order from whichever list is in force: live ids once the polyline is in a
// database, the pending pointers before that. The pointers remain owned by the database or by the
// polyline; callers must not delete them.
std::vector<const AcDb2dVertex*> AcDb2dPolyline::vertices() const {
  std::vector<const AcDb2dVertex*> out;
  if (database()) {
    for (AcDbObjectId id : m_subs)
      if (!id.isErased())
        if (auto* v = tvxPeekAs<AcDb2dVertex>(id)) out.push_back(v);
  } else {
    for (auto* v : m_pending) out.push_back(v);
  }
  return out;
}
// World position of a vertex. Its x and y are read in the plane of the polyline's normal, and its
// own z is ignored in favour of the polyline's elevation.
AcGePoint3d AcDb2dPolyline::vertexPosition(const AcDb2dVertex& v) const {
  AcGePoint3d p = v.position();
  return ocsToWorld(m_normal) * AcGePoint3d(p.x, p.y, m_elevation);
}
Acad::ErrorStatus AcDb2dPolyline::transformBy(const AcGeMatrix3d& m) {
  AcGeVector3d n = m_normal;
  // The check is made on a copy of the normal before anything is written, so a refused matrix
  // leaves the polyline and its vertices unchanged.
  if (!xformNormal(m, n)) return Acad::eCannotScaleNonUniformly;
  assertWriteEnabled();
  AcGeMatrix3d toOcs = worldToOcs(n);
  bool first = true;
  for (auto* cv : vertices()) {
    auto* v = const_cast<AcDb2dVertex*>(cv);
    v->assertWriteEnabled();
    AcGePoint3d o = toOcs * (m * vertexPosition(*v));
    if (first) m_elevation = o.z, first = false;
    // A reflection reverses the sense in which an arc turns, so the bulge changes sign: 0.5
    // becomes -0.5 under a mirror. Widths are lengths, so they are multiplied by the matrix scale
    // inside tvxSetRaw.
    v->tvxSetRaw(AcGePoint3d(o.x, o.y, o.z), m.det() < 0 ? -v->bulge() : v->bulge(), m.scale());
  }
  m_normal = n;
  return Acad::eOk;
}
bool AcDb2dPolyline::tvxCurve(tvxge::Curve& c) const {
  std::vector<AcGePoint3d> pts;
  std::vector<double> bulges;
  for (auto* v : vertices()) {
    // The frame of a spline fit is kept for editing; the curve runs through the generated vertices.
    if (v->vertexType() == AcDb::k2dSplineCtlVertex) continue;
    pts.push_back(vertexPosition(*v));
    bulges.push_back(v->bulge());
  }
  // A polyline with no usable vertices, for instance one whose vertices are all erased, has no
  // curve. explode() reports this as not applicable.
  if (pts.empty()) return false;
  c = tvxge::Curve::polyline(pts, bulges, isClosed(), m_normal);
  return true;
}
// Goes through a temporary polyline entity built from the curve and lets that entity do the
// splitting, so arcs and straight segments are handled in one place.
Acad::ErrorStatus AcDb2dPolyline::explode(AcArray<AcDbEntity*>& out) const {
  tvxge::Curve c;
  if (!tvxCurve(c)) return Acad::eNotApplicable;
  AcDbCurve* pl = tvxCurveToEntity(c);
  if (!pl) return Acad::eNotApplicable;
  Acad::ErrorStatus es = pl->explode(out);
  // The temporary entity was never put in a database, so it has to be deleted here. The pieces in
  // out are separate objects and pass to the caller.
  delete pl;
  for (AcDbEntity* e : out) e->setPropertiesFrom(this, false);
  return es;
}
// Reports the ids this entity holds. Vertices and the SEQEND are owned by the polyline;
// tvxTranslateIds must cover the same ids, or a copied polyline would still refer to the source's
// vertices.
void AcDb2dPolyline::tvxReferences(std::vector<AcDbObjectId>& owned,
                                   std::vector<AcDbObjectId>& pointers) const {
  AcDbCurve::tvxReferences(owned, pointers);
  owned.insert(owned.end(), m_subs.begin(), m_subs.end());
  if (!m_seqEnd.isNull()) owned.push_back(m_seqEnd);
}
void AcDb2dPolyline::tvxTranslateIds(AcDbIdMapping& m) {
  AcDbCurve::tvxTranslateIds(m);
  for (auto& id : m_subs) id = m.tvxTranslate(id);
  m_seqEnd = m.tvxTranslate(m_seqEnd);
}

// Group 70 of a vertex: 1 made by a curve fit, 2 tangent used, 8 made by a spline fit, 16 spline frame.
constexpr int kVxCurveFit = 1, kVxTangent = 2, kVxSplineFit = 8, kVxSplineFrame = 16;

// The bits are tested in a fixed order, so a vertex carrying several reports the frame type first,
// then spline fit, then curve fit.
AcDb::Vertex2dType AcDb2dVertex::vertexType() const {
  if (m_vflags & kVxSplineFrame) return AcDb::k2dSplineCtlVertex;
  if (m_vflags & kVxSplineFit) return AcDb::k2dSplineFitVertex;
  if (m_vflags & kVxCurveFit) return AcDb::k2dCurveFitVertex;
  return AcDb::k2dVertex;
}
// The type is first turned into a bit, so an unknown type returns before the write check and
// leaves the flags alone.
Acad::ErrorStatus AcDb2dVertex::setVertexType(AcDb::Vertex2dType t) {
  int bit = 0;
  switch (t) {
    case AcDb::k2dVertex:
      break;
    case AcDb::k2dSplineCtlVertex:
      bit = kVxSplineFrame;
      break;
    case AcDb::k2dSplineFitVertex:
      bit = kVxSplineFit;
      break;
    case AcDb::k2dCurveFitVertex:
      bit = kVxCurveFit;
      break;
    default:
      return Acad::eInvalidInput;
  }
  assertWriteEnabled();
  // The three type bits exclude each other, so all are cleared before the new one goes in. The
  // tangent bit is not among them and survives: flags 10 (8 + 2) set to a curve-fit vertex become
  // 3.
  m_vflags = (m_vflags & ~(kVxCurveFit | kVxSplineFit | kVxSplineFrame)) | bit;
  return Acad::eOk;
}
Acad::ErrorStatus AcDb2dVertex::setTangent(double t) {
  assertWriteEnabled();
  m_tangent = t;
  return Acad::eOk;
}
Acad::ErrorStatus AcDb2dVertex::setTangentUsed(bool use) {
  assertWriteEnabled();
  m_vflags = use ? (m_vflags | kVxTangent) : (m_vflags & ~kVxTangent);
  return Acad::eOk;
}
Acad::ErrorStatus AcDb2dVertex::setPosition(const AcGePoint3d& p) {
  assertWriteEnabled();
  m_position = p;
  return Acad::eOk;
}
Acad::ErrorStatus AcDb2dVertex::setBulge(double b) {
  assertWriteEnabled();
  m_bulge = b;
  return Acad::eOk;
}
Acad::ErrorStatus AcDb2dVertex::setStartWidth(double w) {
  assertWriteEnabled();
  m_startWidth = w;
  return Acad::eOk;
}
Acad::ErrorStatus AcDb2dVertex::setEndWidth(double w) {
  assertWriteEnabled();
  m_endWidth = w;
  return Acad::eOk;
}
// Stores the already transformed values without a write check, so the caller must call
// assertWriteEnabled on the vertex first, as AcDb2dPolyline::transformBy does. The widths are
// scaled in place, so calling it twice scales them twice.
void AcDb2dVertex::tvxSetRaw(const AcGePoint3d& p, double bulge, double widthScale) {
  m_position = p;
  m_bulge = bulge;
  m_startWidth *= widthScale;
  m_endWidth *= widthScale;
}
Acad::ErrorStatus AcDb2dVertex::transformBy(const AcGeMatrix3d& m) {
  assertWriteEnabled();
  m_position = m * m_position;
  return Acad::eOk;
}

// ---- 3D polyline ----

AcDb3dPolyline::AcDb3dPolyline(AcDb::Poly3dType, const AcGePoint3dArray& v, bool closed) {
  m_pflags = 8 | (closed ? 1 : 0);
  for (const auto& p : v) m_pending.push_back(new AcDb3dPolylineVertex(p));
}
AcDb3dPolyline::~AcDb3dPolyline() {
  for (auto* p : m_pending) delete p;
}
AcDb3dPolyline::AcDb3dPolyline(const AcDb3dPolyline& o)
    : AcDbCurve(o), TvxComplexEntity(o), m_pflags(o.m_pflags) {
  // Deep copy for the same reason as in the 2D polyline: each object deletes its own pending
  // vertices.
  for (auto* p : o.m_pending) m_pending.push_back(static_cast<AcDb3dPolylineVertex*>(p->tvxCopy()));
}
AcDb3dPolyline& AcDb3dPolyline::operator=(const AcDb3dPolyline& o) {
  AcDbCurve::operator=(o);
  TvxComplexEntity::operator=(o);
  m_pflags = o.m_pflags;
  return *this;
}
Acad::ErrorStatus AcDb3dPolyline::makeClosed() {
  assertWriteEnabled();
  m_pflags |= 1;
  return Acad::eOk;
}
Acad::ErrorStatus AcDb3dPolyline::makeOpen() {
  assertWriteEnabled();
  m_pflags &= ~1;
  return Acad::eOk;
}
Acad::ErrorStatus AcDb3dPolyline::appendVertex(AcDb3dPolylineVertex* v) {
  AcDbObjectId id;
  return appendVertex(id, v);
}
Acad::ErrorStatus AcDb3dPolyline::appendVertex(AcDbObjectId& id, AcDb3dPolylineVertex* v) {
  return appendSub(this, v, id, m_pending, m_subs, m_seqEnd);
}
void AcDb3dPolyline::tvxAfterAppendImpl() {
  appendPending(this, m_pending, m_subs, m_seqEnd);
}
AcDbObjectIterator* AcDb3dPolyline::vertexIterator() const {
  return new AcDbObjectIterator(m_subs);
}
// Collects the positions from the live vertex ids inside a database, or from the pending vertices
// outside one. tvxCurve and explode build on it, so erased vertices take no part in either.
std::vector<AcGePoint3d> AcDb3dPolyline::points() const {
  std::vector<AcGePoint3d> out;
  if (database()) {
    for (AcDbObjectId id : m_subs)
      if (!id.isErased())
        if (auto* v = tvxPeekAs<AcDb3dPolylineVertex>(id)) out.push_back(v->position());
  } else {
    for (auto* v : m_pending) out.push_back(v->position());
  }
  return out;
}
Acad::ErrorStatus AcDb3dPolyline::transformBy(const AcGeMatrix3d& m) {
  assertWriteEnabled();
  if (database()) {
    for (AcDbObjectId id : m_subs)
      if (auto* v = tvxPeekAs<AcDb3dPolylineVertex>(id)) {
        // Each database-resident vertex is an object of its own and needs its own write check
        // before the raw setter changes it. The pending vertices below are not yet in a database
        // and are changed directly.
        v->assertWriteEnabled();
        v->tvxSetPositionRaw(m * v->position());
      }
  } else {
    for (auto* v : m_pending) v->tvxSetPositionRaw(m * v->position());
  }
  return Acad::eOk;
}
bool AcDb3dPolyline::tvxCurve(tvxge::Curve& c) const {
  std::vector<AcGePoint3d> pts = points();
  if (pts.empty()) return false;
  // The empty bulge list stands for straight segments throughout. A 3D polyline need not be
  // planar, so the Z axis is passed as the normal.
  c = tvxge::Curve::polyline(pts, {}, isClosed(), AcGeVector3d::kZAxis);
  return true;
}
Acad::ErrorStatus AcDb3dPolyline::explode(AcArray<AcDbEntity*>& out) const {
  std::vector<AcGePoint3d> pts = points();
  if (pts.size() < 2) return Acad::eNotApplicable;
  // A closed polyline has one more segment than an open one. Four points give three lines when
  // open and four when closed, and the modulo below makes the fourth run from point 3 back to
  // point 0.
  size_t segs = isClosed() ? pts.size() : pts.size() - 1;
  for (size_t i = 0; i < segs; ++i) {
    auto* l = new AcDbLine(pts[i], pts[(i + 1) % pts.size()]);
    l->setPropertiesFrom(this, false);
    out.append(l);
  }
  return Acad::eOk;
}
void AcDb3dPolyline::tvxReferences(std::vector<AcDbObjectId>& owned,
                                   std::vector<AcDbObjectId>& pointers) const {
  AcDbCurve::tvxReferences(owned, pointers);
  owned.insert(owned.end(), m_subs.begin(), m_subs.end());
  if (!m_seqEnd.isNull()) owned.push_back(m_seqEnd);
}
void AcDb3dPolyline::tvxTranslateIds(AcDbIdMapping& m) {
  AcDbCurve::tvxTranslateIds(m);
  for (auto& id : m_subs) id = m.tvxTranslate(id);
  m_seqEnd = m.tvxTranslate(m_seqEnd);
}
Acad::ErrorStatus AcDb3dPolylineVertex::setPosition(const AcGePoint3d& p) {
  assertWriteEnabled();
  m_position = p;
  return Acad::eOk;
}
Acad::ErrorStatus AcDb3dPolylineVertex::transformBy(const AcGeMatrix3d& m) {
  assertWriteEnabled();
  m_position = m * m_position;
  return Acad::eOk;
}

// ---- text ----

AcDbText::AcDbText(const AcGePoint3d& p, const ACHAR* text, AcDbObjectId style, double height,
                   double rotation)
    : m_position(p), m_text(text ? text : L""), m_height(height), m_rotation(rotation), m_style(style) {}
ACHAR* AcDbText::textString() const {
  return dupStr(m_text);
}
namespace {
// Positions, angles and spacings of the plain setters: finite and no larger than a drawing holds.
bool Settable(double v) {
  // Chosen for plain double values. The point overloads below check each coordinate the same way.
  return tvxFinite(v);
}
bool Settable(const AcGePoint3d& p) {
  return tvxFinitePoint(p);
}
bool Settable(const AcGePoint2d& p) {
  return tvxFinite(p.x) && tvxFinite(p.y);
}
// Catch-all for types that need no range check, such as object ids and bool. An exact template
// match is preferred over converting a bool to double, so flags end up here and not in the numeric
// check.
template <class T>
bool Settable(const T&) {
  return true;
}
}  // namespace
// Generates a setter that refuses an unsettable value before it marks the object as modified. The
// overload of Settable that fits TYPE decides how strict the check is.
#define TVX_SETTER(CLASS, NAME, TYPE, MEMBER)        \
  Acad::ErrorStatus CLASS::NAME(TYPE v) {            \
    if (!Settable(v)) return Acad::eInvalidInput;    \
    assertWriteEnabled();                            \
    MEMBER = v;                               \
    return Acad::eOk;                         \
  }
TVX_SETTER(AcDbText, setPosition, const AcGePoint3d&, m_position)
TVX_SETTER(AcDbText, setAlignmentPoint, const AcGePoint3d&, m_alignment)
TVX_SETTER(AcDbText, setRotation, double, m_rotation)
TVX_SETTER(AcDbText, setOblique, double, m_oblique)
Acad::ErrorStatus AcDbText::setThickness(double t) {
  if (!Settable(t)) return Acad::eInvalidInput;
  assertWriteEnabled();
  // Thickness and normal are kept in m_ext rather than in members of their own, so the generated
  // setters do not fit them.
  m_ext.setThickness(t);
  return Acad::eOk;
}
TVX_SETTER(AcDbText, setTextStyle, AcDbObjectId, m_style)
Acad::ErrorStatus AcDbText::setTextString(const ACHAR* t) {
  if (!t) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_text = t;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbText::setHeight(double h) {
  // Height and width factor must be above zero as well as finite, because transformBy and
  // adjustAlignment change them by multiplication and could never bring a zero back.
  if (!tvxFinitePositive(h)) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_height = h;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbText::setWidthFactor(double w) {
  if (!tvxFinitePositive(w)) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_widthFactor = w;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbText::setNormal(const AcGeVector3d& n) {
  if (n.isZeroLength()) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_ext.setNormal(n.normal());
  return Acad::eOk;
}
Acad::ErrorStatus AcDbText::mirrorInX(bool m) {
  assertWriteEnabled();
  // Bit 2 of m_generation mirrors the text in X and bit 4 in Y. They are independent, so setting
  // one leaves the other as it is.
  m_generation = m ? (m_generation | 2) : (m_generation & ~2);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbText::mirrorInY(bool m) {
  assertWriteEnabled();
  m_generation = m ? (m_generation | 4) : (m_generation & ~4);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbText::setHorizontalMode(AcDb::TextHorzMode m) {
  if (m < 0 || m > 5) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_hmode = m;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbText::setVerticalMode(AcDb::TextVertMode m) {
  if (m < 0 || m > 3) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_vmode = m;
  return Acad::eOk;
}
// Brings position and alignment point into agreement with the current modes. Which of the two is
// the input depends on the mode: the position for left/baseline text, both points for align and
// fit, the alignment point for the rest. Call it after changing the modes, the text, its size or
// either point.
Acad::ErrorStatus AcDbText::adjustAlignment(const AcDbDatabase*) {
  assertWriteEnabled();
  if (m_hmode == 0 && m_vmode == 0) {
    m_alignment = m_position;
    return Acad::eOk;
  }
  // Alignment is worked out in the plane of the text's normal, where the rotation is a plain
  // angle, and the result is mapped back to world space.
  AcGeMatrix3d toW = ocsToWorld(m_ext.normal()), toO = worldToOcs(m_ext.normal());
  if (m_hmode == AcDb::kTextAlign || m_hmode == AcDb::kTextFit) {
    // The text runs from the position to the alignment point.
    AcGePoint3d a = toO * m_position, b = toO * m_alignment;
    m_rotation = std::atan2(b.y - a.y, b.x - a.x);
    if (m_rotation < 0) m_rotation += AcGe::kTwoPi;
    double w = tvxge::TextWidth(tvxge::DisplayedText(m_text), m_height, m_widthFactor);
    double len = std::hypot(b.x - a.x, b.y - a.y);
    // Both lengths must be positive: an empty text or two coinciding points would divide by zero
    // or shrink the text to nothing.
    if (w > 0 && len > 0) {
      // Align keeps the proportions and changes the height; fit keeps the height and stretches the
      // width. For a text 10 wide and 2 high between points 5 apart, align gives height 1, while
      // fit halves the width factor.
      if (m_hmode == AcDb::kTextAlign)
        m_height *= len / w;
      else
        m_widthFactor *= len / w;
    }
    return Acad::eOk;
  }
  tvxge::TextBox box = tvxge::SingleLineTextBox(m_text, m_height, m_widthFactor);
  double w = box.upperRight.x - box.lowerLeft.x;
  AcGeVector2d off = tvxge::TextAlignmentOffset(m_hmode, m_vmode, w, m_height);
  // The offset is computed for unrotated text, so it has to be turned by the rotation before it is
  // added to the alignment point.
  off.rotateBy(m_rotation);
  AcGePoint3d a = toO * m_alignment;
  // The z of the alignment point in the text's plane is kept, so the computed position lies in the
  // same plane as the point it came from.
  m_position = toW * AcGePoint3d(a.x + off.x, a.y + off.y, a.z);
  return Acad::eOk;
}
// Writes the four corners of the text box in world space, in the order lower left, lower right,
// upper right, upper left as seen in the text's own frame.
void AcDbText::tvxBox(AcGePoint3d c[4]) const {
  tvxge::TextBox box = tvxge::SingleLineTextBox(m_text, m_height, m_widthFactor);
  AcGeMatrix3d toW = ocsToWorld(m_ext.normal());
  AcGePoint3d o = worldToOcs(m_ext.normal()) * m_position;
  double xs[4] = {box.lowerLeft.x, box.upperRight.x, box.upperRight.x, box.lowerLeft.x};
  double ys[4] = {box.lowerLeft.y, box.lowerLeft.y, box.upperRight.y, box.upperRight.y};
  // The corners turned as AcGeVector2d::rotateBy turns them, its cosine and sine taken once.
  double cs = std::cos(m_rotation), sn = std::sin(m_rotation);
  for (int i = 0; i < 4; ++i) {
    // Mirroring is applied before the rotation, about the text's own axes through its position.
    // Doing it afterwards would mirror about the axes of the plane instead.
    double x = isMirroredInX() ? -xs[i] : xs[i], y = isMirroredInY() ? -ys[i] : ys[i];
    AcGeVector2d v(x * cs - y * sn, x * sn + y * cs);
    c[i] = toW * AcGePoint3d(o.x + v.x, o.y + v.y, o.z);
  }
}
Acad::ErrorStatus AcDbText::getGeomExtents(AcDbExtents& e) const {
  AcGePoint3d c[4];
  tvxBox(c);
  e = AcDbExtents();
  for (const auto& p : c) e.addPoint(p);
  return Acad::eOk;
}
// Follows the text's reading direction and its up direction through the matrix and reads the new
// size and rotation from them. The up vector gives the height, the ratio of the two lengths gives
// the width factor.
Acad::ErrorStatus AcDbText::transformBy(const AcGeMatrix3d& m) {
  AcGeVector3d n = m_ext.normal();
  if (!xformNormal(m, n)) return Acad::eInvalidInput;
  assertWriteEnabled();
  // Both vectors are taken from the old normal and rotation, so they have to be computed before
  // either is replaced below. They have unit length, so their transformed lengths are the scale
  // along each direction.
  AcGeVector3d dir = ocsToWorld(m_ext.normal()) * AcGeVector3d(std::cos(m_rotation), std::sin(m_rotation), 0);
  AcGeVector3d up = ocsToWorld(m_ext.normal()) * AcGeVector3d(-std::sin(m_rotation), std::cos(m_rotation), 0);
  AcGeVector3d d2 = m * dir, u2 = m * up;
  m_position = m * m_position;
  m_alignment = m * m_alignment;
  m_height *= u2.length();
  // With rotation 0 and a stretch of 2 along X, d2 has length 2 and u2 length 1: the height stays
  // and the width factor doubles. A uniform scale leaves the factor alone.
  if (!d2.isZeroLength() && !u2.isZeroLength()) m_widthFactor *= d2.length() / u2.length();
  m_ext.setNormal(n);
  m_rotation = angleInOcs(n, d2);
  if (m.det() < 0) m_generation ^= 2;
  // A multi-line attribute of a file keeps its lines as an MTEXT embedded after 101 (insertion
  // point 10, direction 11, sizes 40, 41, 46) and its own alignment point (11 of its subclass):
  // they go with it, readers draw the attribute from them.
  TvxDxfItems kept = tvxKeptGroups();
  bool embedded = false, changed = false;
  for (auto& it : kept) {
    // Group 101 opens the embedded object and a group 100 closes it. The flag matters because code
    // 11 is a direction inside the embedded object and an alignment point outside it.
    if (it.code == 100) embedded = false;
    if (it.code == 101) embedded = true;
    if (it.kind == TvxDxfItem::kPoint3 && (it.code == 11 || (embedded && it.code == 10))) {
      // A direction is turned as a vector and brought back to unit length, so the move part of the
      // matrix does not touch it; it goes through the origin only to fit the point type. Points
      // take the full matrix.
      AcGePoint3d q = embedded && it.code == 11
                          ? AcGePoint3d::kOrigin + (m * AcGeVector3d(it.v[0], it.v[1], it.v[2])).normal()
                          : m * AcGePoint3d(it.v[0], it.v[1], it.v[2]);
      it.v[0] = q.x, it.v[1] = q.y, it.v[2] = q.z;
      changed = true;
    } else if (embedded && it.kind == TvxDxfItem::kReal && (it.code == 40 || it.code == 41 || it.code == 46)) {
      it.v[0] *= u2.length();
      changed = true;
    }
  }
  // The kept groups were copied above, so they are written back only when something in them
  // changed.
  if (changed) tvxSetKeptGroups(std::move(kept));
  return Acad::eOk;
}
void AcDbText::tvxReferences(std::vector<AcDbObjectId>& owned, std::vector<AcDbObjectId>& pointers) const {
  AcDbEntity::tvxReferences(owned, pointers);
  if (!m_style.isNull()) pointers.push_back(m_style);
}
void AcDbText::tvxTranslateIds(AcDbIdMapping& m) {
  AcDbEntity::tvxTranslateIds(m);
  m_style = m.tvxTranslate(m_style);
  // Field codes carry object ids inside the text itself, so these must be translated along with
  // the style id.
  if (tvxdb::HasFieldCode(m_text)) m_text = tvxdb::TranslateFieldIds(m_text, m);
}
void AcDbText::subSetDatabaseDefaults(AcDbDatabase* db) {
  m_style = db->textstyle();
  // A height already set is respected; only zero or a negative one is replaced by the database's
  // text size. The style is taken from the database in either case.
  if (m_height <= 0) m_height = db->textsize();
}

AcDbAttributeDefinition::AcDbAttributeDefinition(const AcGePoint3d& p, const ACHAR* text, const ACHAR* tag,
                                                 const ACHAR* prompt, AcDbObjectId style)
    : AcDbText(p, text, style), m_tag(tag ? tag : L""), m_prompt(prompt ? prompt : L"") {}
ACHAR* AcDbAttributeDefinition::tag() const {
  return dupStr(m_tag);
}
ACHAR* AcDbAttributeDefinition::prompt() const {
  return dupStr(m_prompt);
}
Acad::ErrorStatus AcDbAttributeDefinition::setTag(const ACHAR* t) {
  // The tag of a definition must not be null or empty and must hold no space character. Other
  // characters are not checked.
  if (!t || !*t || std::wcschr(t, L' ')) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_tag = t;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbAttributeDefinition::setPrompt(const ACHAR* p) {
  assertWriteEnabled();
  m_prompt = p ? p : L"";
  return Acad::eOk;
}
// Generates a setter for one bit of m_aflags. The bits used below (1, 2, 4, 8) are the same ones
// setAttributeFromBlock packs, so the two have to stay in step.
#define TVX_FLAG_SETTER(CLASS, NAME, BIT)                \
  Acad::ErrorStatus CLASS::NAME(bool v) {                \
    assertWriteEnabled();                                \
    m_aflags = v ? (m_aflags | BIT) : (m_aflags & ~BIT); \
    return Acad::eOk;                                    \
  }
TVX_FLAG_SETTER(AcDbAttributeDefinition, setInvisible, 1)
TVX_FLAG_SETTER(AcDbAttributeDefinition, setConstant, 2)
TVX_FLAG_SETTER(AcDbAttributeDefinition, setVerifiable, 4)
TVX_FLAG_SETTER(AcDbAttributeDefinition, setPreset, 8)
TVX_FLAG_SETTER(AcDbAttribute, setInvisible, 1)
TVX_SETTER(AcDbAttributeDefinition, setLockPositionInBlock, bool, m_lockPosition)
TVX_SETTER(AcDbAttribute, setLockPositionInBlock, bool, m_lockPosition)

AcDbAttribute::AcDbAttribute(const AcGePoint3d& p, const ACHAR* text, const ACHAR* tag, AcDbObjectId style)
    : AcDbText(p, text, style), m_tag(tag ? tag : L"") {}
ACHAR* AcDbAttribute::tag() const {
  return dupStr(m_tag);
}
Acad::ErrorStatus AcDbAttribute::setTag(const ACHAR* t) {
  if (!t || !*t) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_tag = t;
  return Acad::eOk;
}
// Fills the attribute from its definition and moves it into place. The definition is in block
// coordinates, so x should be the block transform of the reference; the text content is the
// definition's until setTextString replaces it.
Acad::ErrorStatus AcDbAttribute::setAttributeFromBlock(const AcDbAttributeDefinition* def,
                                                       const AcGeMatrix3d& x) {
  if (!def) return Acad::eNullObjectPointer;
  assertWriteEnabled();
  // The text part of the definition, then the block transform.
  static_cast<AcDbText&>(*this) = static_cast<const AcDbText&>(*def);
  // The assignment above copies just the AcDbText part, so the tag, flags and lock state are
  // carried over by hand.
  m_tag = def->tagConst();
  m_aflags = (def->isInvisible() ? 1 : 0) | (def->isConstant() ? 2 : 0) | (def->isVerifiable() ? 4 : 0) |
             (def->isPreset() ? 8 : 0);
  m_lockPosition = def->lockPositionInBlock();
  // The attribute ends up without xdata, whatever it or the copied text part had before.
  tvxSetXDataRaw({});
  return transformBy(x);
}
// Applies the transform to the attribute as it stands and copies nothing from a definition.
// Calling it twice moves the attribute twice.
Acad::ErrorStatus AcDbAttribute::setAttributeFromBlock(const AcGeMatrix3d& x) {
  return transformBy(x);
}

// ---- multi-line text ----

ACHAR* AcDbMText::contents() const {
  return dupStr(m_contents);
}
// Returns the number of characters stored, formatting codes included. A null pointer counts as
// empty text and gives 0.
int AcDbMText::setContents(const ACHAR* t) {
  assertWriteEnabled();
  m_contents = t ? t : L"";
  return static_cast<int>(m_contents.size());
}
ACHAR* AcDbMText::text() const {
  return dupStr(tvxge::MTextPlainText(m_contents));
}
TVX_SETTER(AcDbMText, setLocation, const AcGePoint3d&, m_location)
TVX_SETTER(AcDbMText, setTextStyle, AcDbObjectId, m_style)
Acad::ErrorStatus AcDbMText::setTextHeight(double h) {
  if (!tvxFinitePositive(h)) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_height = h;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbMText::setWidth(double w) {
  if (!tvxFiniteNonNegative(w)) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_width = w;
  return Acad::eOk;
}
// The rotation is not stored; it is the angle of m_direction in the plane of the normal.
// setRotation therefore writes the direction.
double AcDbMText::rotation() const {
  return angleInOcs(m_normal, m_direction);
}
Acad::ErrorStatus AcDbMText::setRotation(double r) {
  assertWriteEnabled();
  m_direction = ocsToWorld(m_normal) * AcGeVector3d(std::cos(r), std::sin(r), 0);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbMText::setDirection(const AcGeVector3d& d) {
  if (d.isZeroLength()) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_direction = d.normal();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbMText::setNormal(const AcGeVector3d& n) {
  if (n.isZeroLength()) return Acad::eInvalidInput;
  assertWriteEnabled();
  // The angle must be read before the normal changes, because it is measured in the plane of the
  // old one. The direction is then rebuilt at the same angle in the new plane, which keeps it
  // perpendicular to the normal.
  double r = rotation();
  m_normal = n.normal();
  m_direction = ocsToWorld(m_normal) * AcGeVector3d(std::cos(r), std::sin(r), 0);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbMText::setAttachment(AttachmentPoint a) {
  // The nine values form a three by three grid, which explode() relies on when it takes the column
  // from the remainder by 3.
  if (a < 1 || a > 9) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_attachment = a;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbMText::setFlowDirection(FlowDirection f) {
  if (f < 1 || f > 5) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_flow = f;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbMText::setLineSpacingFactor(double f) {
  if (f < 0.25 || f > 4.0) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_lineSpacing = f;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbMText::setLineSpacingStyle(AcDb::LineSpacingStyle s) {
  if (s != AcDb::kAtLeast && s != AcDb::kExactly) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_lineSpacingStyle = s;
  return Acad::eOk;
}
// The layout is computed afresh on every call, here and in actualHeight(), so a caller that needs
// both pays for it twice. Nothing is cached that a setter would have to reset.
double AcDbMText::actualWidth() const {
  return tvxge::LayoutMText(m_contents, m_height, m_width, m_lineSpacing).actualWidth;
}
double AcDbMText::actualHeight() const {
  return tvxge::LayoutMText(m_contents, m_height, m_width, m_lineSpacing).actualHeight;
}
// Appends the corners as top left, top right, bottom left, bottom right. That is row by row and
// not around the outline, so joining them in order does not draw a rectangle.
Acad::ErrorStatus AcDbMText::getBoundingPoints(AcGePoint3dArray& pts) const {
  pts.removeAll();
  tvxge::MTextLayout lay = tvxge::LayoutMText(m_contents, m_height, m_width, m_lineSpacing);
  tvxge::TextBox box = tvxge::MTextBox(lay, m_attachment);
  // The y axis is derived from the normal and the direction, so the box follows the text in any
  // plane.
  AcGeVector3d x = m_direction.normal(), y = m_normal.crossProduct(x).normal();
  auto at = [&](double u, double v) { return m_location + x * u + y * v; };
  pts.append(at(box.lowerLeft.x, box.upperRight.y));
  pts.append(at(box.upperRight.x, box.upperRight.y));
  pts.append(at(box.lowerLeft.x, box.lowerLeft.y));
  pts.append(at(box.upperRight.x, box.lowerLeft.y));
  return Acad::eOk;
}
bool AcDbMText::hasFields() const {
  return tvxdb::HasFieldCode(m_contents);
}
Acad::ErrorStatus AcDbMText::getGeomExtents(AcDbExtents& e) const {
  AcGePoint3dArray pts;
  getBoundingPoints(pts);
  e = AcDbExtents();
  for (const auto& p : pts) e.addPoint(p);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbMText::transformBy(const AcGeMatrix3d& m) {
  AcGeVector3d n = m_normal;
  if (!xformNormal(m, n)) return Acad::eInvalidInput;
  assertWriteEnabled();
  AcGeVector3d d = m * m_direction;
  // The old up direction, normal cross direction, is carried through the matrix. It has to be
  // taken before m_direction and m_normal are overwritten.
  AcGeVector3d up = m * m_normal.crossProduct(m_direction);
  m_location = m * m_location;
  m_height *= up.length();
  // Width follows the scale along the reading direction and height the scale along the up
  // direction, so a stretch of 2 along the text doubles the wrapping width and leaves the letter
  // height alone.
  m_width *= d.length();
  m_direction = d.normal();
  // Under a reflection the cross product of the transformed vectors points the opposite way, so
  // the transformed normal n is used instead. Otherwise the cross product gives a normal
  // perpendicular to the new direction.
  m_normal = m.det() < 0 ? n : d.crossProduct(up).normal();
  // The columns a file stored (its embedded object after 101: direction 10, insertion point 11,
  // sizes 40 to 46) go with the text: readers lay the columns out from them.
  TvxDxfItems kept = tvxKeptGroups();
  bool embedded = false, changed = false;
  for (auto& it : kept) {
    if (it.code == 100) embedded = false;
    if (it.code == 101) embedded = true;
    if (!embedded) continue;
    if (it.kind == TvxDxfItem::kPoint3 && (it.code == 10 || it.code == 11)) {
      // The codes have the opposite roles to those in an embedded attribute: here 11 is the
      // insertion point and takes the full matrix, while 10 is a direction that is turned and
      // normalised.
      AcGePoint3d q = it.code == 11 ? m * AcGePoint3d(it.v[0], it.v[1], it.v[2])
                                    : AcGePoint3d::kOrigin + (m * AcGeVector3d(it.v[0], it.v[1], it.v[2])).normal();
      it.v[0] = q.x, it.v[1] = q.y, it.v[2] = q.z;
      changed = true;
    } else if (it.kind == TvxDxfItem::kReal && it.code >= 40 && it.code <= 46) {
      it.v[0] *= d.length();
      changed = true;
    }
  }
  if (changed) tvxSetKeptGroups(std::move(kept));
  return Acad::eOk;
}
// Produces one single-line text for each laid-out line, so wrapped lines come out as separate
// entities. The caller owns the results.
Acad::ErrorStatus AcDbMText::explode(AcArray<AcDbEntity*>& out) const {
  tvxge::MTextLayout lay = tvxge::LayoutMText(m_contents, m_height, m_width, m_lineSpacing);
  tvxge::TextBox box = tvxge::MTextBox(lay, m_attachment);
  AcGeVector3d x = m_direction.normal(), y = m_normal.crossProduct(x).normal();
  double top = box.upperRight.y;
  // Distance between baselines: five thirds of the height times the spacing factor. With height 3
  // and factor 1 it is 5, so with the box top at 0 the lines sit at -3, -8 and -13.
  double step = 5.0 / 3.0 * m_height * m_lineSpacing;
  for (size_t i = 0; i < lay.lines.size(); ++i) {
    double left = box.lowerLeft.x;
    int col = (m_attachment - 1) % 3;
    if (col == 1) left += (lay.actualWidth - lay.lines[i].width) / 2;
    if (col == 2) left += lay.actualWidth - lay.lines[i].width;
    AcGePoint3d p = m_location + x * left + y * (top - m_height - static_cast<double>(i) * step);
    auto* t = new AcDbText(p, lay.lines[i].text.c_str(), m_style, m_height, rotation());
    // The rotation passed above was measured in the plane of this normal, so the new text needs
    // the same normal for the angle to mean the same direction.
    t->setNormal(m_normal);
    t->setPropertiesFrom(this, false);
    out.append(t);
  }
  return Acad::eOk;
}
void AcDbMText::tvxReferences(std::vector<AcDbObjectId>& owned, std::vector<AcDbObjectId>& pointers) const {
  AcDbEntity::tvxReferences(owned, pointers);
  if (!m_style.isNull()) pointers.push_back(m_style);
}
void AcDbMText::tvxTranslateIds(AcDbIdMapping& m) {
  AcDbEntity::tvxTranslateIds(m);
  m_style = m.tvxTranslate(m_style);
  if (tvxdb::HasFieldCode(m_contents)) m_contents = tvxdb::TranslateFieldIds(m_contents, m);
}
void AcDbMText::subSetDatabaseDefaults(AcDbDatabase* db) {
  m_style = db->textstyle();
  m_height = db->textsize();
}

// ---- block reference ----

AcDbBlockReference::AcDbBlockReference(const AcGePoint3d& p, AcDbObjectId block)
    : m_block(block), m_position(p) {}
AcDbBlockReference::~AcDbBlockReference() {
  // Attributes still pending were never handed to a database and belong to this object.
  for (auto* a : m_pending) delete a;
}
AcDbBlockReference::AcDbBlockReference(const AcDbBlockReference& o)
    : AcDbEntity(o),
      TvxComplexEntity(o),
      m_block(o.m_block),
      m_position(o.m_position),
      m_scale(o.m_scale),
      m_rotation(o.m_rotation),
      m_normal(o.m_normal) {
  for (auto* a : o.m_pending) m_pending.push_back(static_cast<AcDbAttribute*>(a->tvxCopy()));
}
AcDbBlockReference& AcDbBlockReference::operator=(const AcDbBlockReference& o) {
  AcDbEntity::operator=(o);
  TvxComplexEntity::operator=(o);
  m_block = o.m_block, m_position = o.m_position, m_scale = o.m_scale, m_rotation = o.m_rotation;
  m_normal = o.m_normal;
  // The block may have changed with the assignment, so the database is told again. The other
  // places that replace m_block on an existing reference do the same.
  tvxNoteBlock();
  return *this;
}
void AcDbBlockReference::tvxNoteBlock() const {
  // Does nothing for a reference that is not yet in a database, so it can be called after any
  // change of m_block without a check.
  if (tvxStub() && database()) tvxImplOf(database())->noteBlockReference(this);
}
Acad::ErrorStatus AcDbBlockReference::setBlockTableRecord(AcDbObjectId block) {
  assertWriteEnabled();
  m_block = block;
  tvxNoteBlock();
  return Acad::eOk;
}
TVX_SETTER(AcDbBlockReference, setPosition, const AcGePoint3d&, m_position)
TVX_SETTER(AcDbBlockReference, setRotation, double, m_rotation)
Acad::ErrorStatus AcDbBlockReference::setScaleFactors(const AcGeScale3d& s) {
  // A zero factor would flatten the block, and setBlockTransform could not recover the axes from
  // such a matrix. Negative factors are allowed and express mirroring.
  if (s.sx == 0 || s.sy == 0 || s.sz == 0 || !tvxFinite(s.sx) || !tvxFinite(s.sy) || !tvxFinite(s.sz))
    return Acad::eInvalidInput;
  assertWriteEnabled();
  m_scale = s;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbBlockReference::setNormal(const AcGeVector3d& n) {
  if (n.isZeroLength()) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_normal = n.normal();
  return Acad::eOk;
}
// Builds the matrix from block to world coordinates. Read from right to left: move the block's
// base point to the origin, scale, rotate, move to the insertion point in the plane, then go to
// world. With base point (1, 0, 0), scale 2, rotation 90 degrees and position (10, 0, 0), the
// block point (2, 0, 0) lands on (10, 2, 0).
AcGeMatrix3d AcDbBlockReference::blockTransform() const {
  AcGePoint3d origin;
  if (auto* b = tvxPeekAs<AcDbBlockTableRecord>(m_block)) origin = b->origin();
  AcGeMatrix3d toW = ocsToWorld(m_normal);
  // The translation is applied before the plane-to-world matrix, so the world position has to be
  // expressed in the plane first.
  AcGePoint3d posOcs = worldToOcs(m_normal) * m_position;
  return toW * AcGeMatrix3d::translation(posOcs.asVector()) *
         AcGeMatrix3d::rotation(m_rotation, AcGeVector3d::kZAxis) *
         AcGeMatrix3d::scaling(AcGeVector3d(m_scale.sx, m_scale.sy, m_scale.sz)) *
         AcGeMatrix3d::translation(-origin.asVector());
}
// Takes a matrix apart into normal, scale, rotation and position, the reverse of blockTransform().
// The checks come before the write, so a matrix with a collapsed axis leaves the reference as it
// was.
Acad::ErrorStatus AcDbBlockReference::setBlockTransform(const AcGeMatrix3d& m) {
  AcGePoint3d origin;
  if (auto* b = tvxPeekAs<AcDbBlockTableRecord>(m_block)) origin = b->origin();
  AcGeVector3d x = m * AcGeVector3d::kXAxis, y = m * AcGeVector3d::kYAxis, z = m * AcGeVector3d::kZAxis;
  if (x.isZeroLength() || y.isZeroLength() || z.isZeroLength()) return Acad::eInvalidInput;
  AcGeVector3d n = x.crossProduct(y);
  if (n.isZeroLength()) return Acad::eInvalidInput;
  n.normalize();
  double sz = z.length();
  // The normal comes from x cross y, so a z axis pointing the other way reveals a reflection,
  // recorded for now as a negative Z scale.
  if (z.dotProduct(n) < 0) sz = -sz;
  assertWriteEnabled();
  m_normal = n;
  m_scale.set(x.length(), y.length(), sz);
  // A reflection shows as a negative Z scale against the right-handed normal; keep it in X as the
  // host does for 2D mirrors.
  if (sz < 0) {
    // For a mirror in X the axes are x = (-1, 0, 0), y = (0, 1, 0) and z = (0, 0, 1). Their n is
    // (0, 0, -1) and sz is -1, so this stores normal (0, 0, 1) and scale (-1, 1, 1).
    m_normal = -n;
    m_scale.set(-x.length(), y.length(), -sz);
  }
  // A negative X scale already turns the axis round, so the angle is taken from the opposite
  // vector. In the mirror example it is 0 and not pi.
  m_rotation = angleInOcs(m_normal, m_scale.sx < 0 ? -x : x);
  // blockTransform() takes the base point to the insertion point, so transforming the base point
  // gives the position.
  m_position = m * origin;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbBlockReference::transformBy(const AcGeMatrix3d& m) {
  // The current transform is read before anything changes, then combined with m and taken apart
  // again. If that fails, the attributes have not been touched.
  AcGeMatrix3d before = blockTransform();
  Acad::ErrorStatus es = setBlockTransform(m * before);
  if (es != Acad::eOk) return es;
  // The attributes follow.
  for (AcDbObjectId id : m_subs)
    if (auto* a = tvxPeekAs<AcDbAttribute>(id)) {
      a->assertWriteEnabled();
      // Attributes hold world coordinates of their own and do not move with the block transform,
      // so they get m itself and not the combined matrix.
      a->transformBy(m);
    }
  for (auto* a : m_pending) a->transformBy(m);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbBlockReference::appendAttribute(AcDbAttribute* a) {
  AcDbObjectId id;
  return appendAttribute(id, a);
}
Acad::ErrorStatus AcDbBlockReference::appendAttribute(AcDbObjectId& id, AcDbAttribute* a) {
  return appendSub(this, a, id, m_pending, m_subs, m_seqEnd);
}
void AcDbBlockReference::tvxAfterAppendImpl() {
  // A reference without attributes gets no SEQEND, unlike the polylines, which call appendPending
  // in any case.
  if (!m_pending.empty()) appendPending(this, m_pending, m_subs, m_seqEnd);
}
Acad::ErrorStatus AcDbBlockReference::openAttribute(AcDbAttribute*& a, AcDbObjectId id, AcDb::OpenMode mode,
                                                    bool openErased) {
  return acdbOpenObject(a, id, mode, openErased);
}
AcDbObjectIterator* AcDbBlockReference::attributeIterator() const {
  return new AcDbObjectIterator(m_subs);
}
// Joins the transformed extents of the block's entities with those of the attributes. Entities
// without valid extents are passed over; if nothing is left, the result is eInvalidExtents.
Acad::ErrorStatus AcDbBlockReference::getGeomExtents(AcDbExtents& e) const {
  e = AcDbExtents();
  auto* b = tvxPeekAs<AcDbBlockTableRecord>(m_block);
  if (!b) return Acad::eInvalidExtents;
  // Guards against a block that contains itself through nested references. The object must stay
  // alive through the loop below, because nested references come back into this method from there.
  TvxNestedBlockWalk walk(m_block);
  if (!walk.entered()) return Acad::eInvalidExtents;
  AcGeMatrix3d x = blockTransform();
  for (AcDbObjectId id : b->tvxEntities()) {
    if (id.isErased()) continue;
    auto* ent = tvxPeekAs<AcDbEntity>(id);
    // Attribute definitions are templates in the block; what shows for a reference are its
    // attributes, added further down.
    if (!ent || AcDbAttributeDefinition::cast(ent)) continue;
    AcDbExtents ee;
    if (ent->getGeomExtents(ee) != Acad::eOk) continue;
    ee.transformBy(x);
    e.addExt(ee);
  }
  for (AcDbObjectId id : m_subs)
    if (auto* a = tvxPeekAs<AcDbAttribute>(id)) {
      AcDbExtents ee;
      // Attribute extents are already in world coordinates, so they are added without the block
      // transform.
      if (!id.isErased() && a->getGeomExtents(ee) == Acad::eOk) e.addExt(ee);
    }
  return e.isValidExtents() ? Acad::eOk : Acad::eInvalidExtents;
}
Acad::ErrorStatus AcDbBlockReference::explode(AcArray<AcDbEntity*>& out) const {
  auto* b = tvxPeekAs<AcDbBlockTableRecord>(m_block);
  if (!b) return Acad::eInvalidInput;
  if (!b->explodable()) return Acad::eCannotExplodeEntity;
  AcGeMatrix3d x = blockTransform();
  // Remembers how many entities the caller already had, so a failure removes only the pieces added
  // by this call.
  const int before = out.length();
  for (AcDbObjectId id : b->tvxEntities()) {
    if (id.isErased()) continue;
    auto* ent = tvxPeekAs<AcDbEntity>(id);
    if (!ent || AcDbAttributeDefinition::cast(ent)) continue;
    auto* copy = static_cast<AcDbEntity*>(ent->clone());
    // Pieces on layer "0" and with BYBLOCK properties take the reference's.
    if (tvxNameEqual(ent->tvxLayerName(), L"0")) copy->tvxSetLayerRaw(layerId(), tvxLayerName());
    // Colour index 0 is ByBlock: the piece would take its colour from the reference, which it no
    // longer has once it stands alone.
    if (copy->colorIndex() == 0) copy->setColor(color());
    if (copy->transformBy(x) != Acad::eOk) {
      // A non-uniform scale some part cannot take: the caller's array is left as it was.
      delete copy;
      for (int i = before; i < out.length(); ++i) delete out[i];
      out.setLogicalLength(before);
      return Acad::eCannotScaleNonUniformly;
    }
    out.append(copy);
  }
  for (AcDbObjectId id : m_subs) {
    auto* a = tvxPeekAs<AcDbAttribute>(id);
    // Erased, invisible and constant attributes leave no text behind.
    if (!a || id.isErased() || a->isInvisible() || a->isConstant()) continue;
    auto* t = new AcDbText();
    // Copies only the text part, so the piece is a plain text showing the attribute's value,
    // without tag or flags.
    static_cast<AcDbText&>(*t) = static_cast<const AcDbText&>(*a);
    out.append(t);
  }
  return Acad::eOk;
}
// Explodes into the block that holds this reference. The reference itself is not erased; a caller
// that wants it gone does that separately. The pieces belong to this method until the owner
// accepts them, so each early return deletes them.
Acad::ErrorStatus AcDbBlockReference::explodeToOwnerSpace() const {
  if (!database()) return Acad::eNotInDatabase;
  AcArray<AcDbEntity*> pieces;
  Acad::ErrorStatus es = explode(pieces);
  if (es != Acad::eOk) {
    for (auto* p : pieces) delete p;
    return es;
  }
  AcDbBlockTableRecord* owner = nullptr;
  es = acdbOpenObject(owner, ownerId(), AcDb::kForWrite);
  if (es != Acad::eOk) {
    for (auto* p : pieces) delete p;
    return es;
  }
  for (auto* p : pieces) {
    // An accepted piece belongs to the database and is closed; a refused one is deleted, and the
    // rest still go in, so eOk does not promise that all pieces arrived.
    if (owner->appendAcDbEntity(p) == Acad::eOk)
      p->close();
    else
      delete p;
  }
  owner->close();
  return Acad::eOk;
}
void AcDbBlockReference::tvxReferences(std::vector<AcDbObjectId>& owned,
                                       std::vector<AcDbObjectId>& pointers) const {
  AcDbEntity::tvxReferences(owned, pointers);
  owned.insert(owned.end(), m_subs.begin(), m_subs.end());
  if (!m_seqEnd.isNull()) owned.push_back(m_seqEnd);
  // The block definition is shared with other references, so it is a pointer and not owned, unlike
  // the attributes and the SEQEND.
  if (!m_block.isNull()) pointers.push_back(m_block);
}
void AcDbBlockReference::tvxTranslateIds(AcDbIdMapping& m) {
  AcDbEntity::tvxTranslateIds(m);
  for (auto& id : m_subs) id = m.tvxTranslate(id);
  m_seqEnd = m.tvxTranslate(m_seqEnd);
  m_block = m.tvxTranslate(m_block);
  // The block id may now name a record in another place, so the reference is registered again
  // after the translation.
  tvxNoteBlock();
}

Acad::ErrorStatus AcDbMInsertBlock::setColumns(Adesk::UInt16 n) {
  assertWriteEnabled();
  m_columns = n;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbMInsertBlock::setRows(Adesk::UInt16 n) {
  assertWriteEnabled();
  m_rows = n;
  return Acad::eOk;
}
TVX_SETTER(AcDbMInsertBlock, setColumnSpacing, double, m_colSpacing)
TVX_SETTER(AcDbMInsertBlock, setRowSpacing, double, m_rowSpacing)

// ---- hatch ----

bool AcDbHatch::Loop::operator==(const Loop& o) const {
  if (type != o.type || closed != o.closed || bulges != o.bulges || vertices.size() != o.vertices.size())
    return false;
  for (size_t i = 0; i < vertices.size(); ++i)
    if (vertices[i].x != o.vertices[i].x || vertices[i].y != o.vertices[i].y) return false;
  return sources == o.sources;
}
Acad::ErrorStatus AcDbHatch::setPattern(HatchPatternType t, const ACHAR* name) {
  if (!name || !*name) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_patternType = t;
  m_patternName = name;
  // The solid flag follows from the name, so choosing any other pattern also switches solid fill
  // off.
  m_solid = tvxNameEqual(name, L"SOLID");
  return Acad::eOk;
}
TVX_SETTER(AcDbHatch, setPatternAngle, double, m_angle)
TVX_SETTER(AcDbHatch, setPatternDouble, bool, m_double)
TVX_SETTER(AcDbHatch, setAssociative, bool, m_associative)
TVX_SETTER(AcDbHatch, setElevation, double, m_elevation)
TVX_SETTER(AcDbHatch, setOriginPoint, const AcGePoint2d&, m_origin)
Acad::ErrorStatus AcDbHatch::setPatternScale(double s) {
  if (s <= 0) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_scale = s;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbHatch::setPatternSpace(double s) {
  if (s <= 0) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_space = s;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbHatch::setHatchStyle(HatchStyle s) {
  assertWriteEnabled();
  m_style = s;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbHatch::setNormal(const AcGeVector3d& n) {
  if (n.isZeroLength()) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_normal = n.normal();
  return Acad::eOk;
}
// An index out of range gives 0 and not an error, the same value as a loop with no type bits set.
Adesk::Int32 AcDbHatch::loopTypeAt(int i) const {
  return i >= 0 && i < numLoops() ? m_loops[static_cast<size_t>(i)].type : 0;
}
Acad::ErrorStatus AcDbHatch::appendLoop(Adesk::Int32 type, const AcGePoint2dArray& v,
                                        const AcGeDoubleArray& b) {
  // Two vertices are enough, because two bulged segments can already enclose an area, as in a
  // circle made of two half arcs.
  if (v.length() < 2) return Acad::eInvalidInput;
  assertWriteEnabled();
  Loop l;
  l.type = type | kPolyline;
  l.vertices.assign(v.begin(), v.end());
  l.bulges.assign(v.length(), 0.0);
  // The bulge list is brought to the length of the vertex list: missing values stay 0 and surplus
  // ones are dropped. Four vertices with bulges (1, 0.5) store (1, 0.5, 0, 0).
  for (int i = 0; i < b.length() && i < v.length(); ++i) l.bulges[static_cast<size_t>(i)] = b[i];
  m_loops.push_back(l);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbHatch::getLoopAt(int i, Adesk::Int32& type, AcGePoint2dArray& v,
                                       AcGeDoubleArray& b) const {
  if (i < 0 || i >= numLoops()) return Acad::eInvalidIndex;
  const Loop& l = m_loops[static_cast<size_t>(i)];
  type = l.type;
  v.removeAll();
  b.removeAll();
  for (const auto& p : l.vertices) v.append(p);
  for (double d : l.bulges) b.append(d);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbHatch::removeLoopAt(int i) {
  if (i < 0 || i >= numLoops()) return Acad::eInvalidIndex;
  assertWriteEnabled();
  m_loops.erase(m_loops.begin() + i);
  return Acad::eOk;
}
// Builds the world-space curve of one loop from its plane coordinates. Area, extents and explode
// all go through it, so they agree on the shape.
static tvxge::Curve loopCurve(const AcDbHatch::Loop& l, const AcGeVector3d& n, double elev) {
  std::vector<AcGePoint3d> pts;
  AcGeMatrix3d toW = AcGeMatrix3d::planeToWorld(n);
  for (const auto& p : l.vertices) pts.push_back(toW * AcGePoint3d(p.x, p.y, elev));
  return tvxge::Curve::polyline(pts, l.bulges, l.closed, n);
}
// Whether p lies inside a closed loop (even-odd): the polygon of its chords, toggled by the circular
// segment between each bulged chord and its arc.
static bool insideLoop(const AcDbHatch::Loop& l, const AcGePoint2d& p) {
  bool in = false;
  size_t n = l.vertices.size();
  for (size_t i = 0; i < n; ++i) {
    const AcGePoint2d &a = l.vertices[i], &b = l.vertices[(i + 1) % n];
    // Ray test towards positive x. The strict comparison on both ends counts a vertex shared by
    // two edges once, and a horizontal edge fails it, so b.y - a.y is never zero in the division.
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) in = !in;
    double bulge = i < l.bulges.size() ? l.bulges[i] : 0;
    AcGeVector2d d = b - a;
    if (bulge == 0 || d.isZeroLength()) continue;
    // Radius from chord and bulge. For a chord of length 4 and bulge 0.5 it is 2 * 1.25 / 1 = 2.5,
    // and the arc rises k * len / 2 = 1 above the chord.
    double len = d.length(), k = std::fabs(bulge), r = len / 2 * (1 + k * k) / (2 * k);
    AcGeVector2d toArc = AcGeVector2d(d.y, -d.x) / len * (bulge > 0 ? 1 : -1);  // the arc's side
    // The centre lies on the chord's perpendicular bisector, at arc height minus radius towards
    // the arc. In the same example that is 1 - 2.5 = -1.5, away from the arc. A bulge above 1
    // makes it positive, as the arc is then more than a half circle.
    AcGePoint2d c = a + d / 2 + toArc * (k * len / 2 - r);
    // The sign tells on which side of the chord p lies. A point in the circle and on the arc's
    // side is in the segment, which flips the answer given by the straight chord.
    double side = d.x * (p.y - a.y) - d.y * (p.x - a.x);
    if ((p - c).length() < r && (bulge > 0 ? side < 0 : side > 0)) in = !in;
  }
  return in;
}
// Puts the result in area and returns the same value. For nested squares of area 100, 36 and 4 the
// depths are 0, 1 and 2, so the sum is 100 - 36 + 4 = 68.
double AcDbHatch::getArea(double& area) const {
  // Islands alternate: a loop inside an odd number of others is a hole, inside an even number it is
  // filled again. A loop inside no other is filled when it is external (or the first), else a hole.
  area = 0;
  for (const auto& l : m_loops) {
    double a = std::fabs(loopCurve(l, m_normal, m_elevation).area());
    int depth = 0;
    // Nesting is judged by the first vertex of the loop alone, which is enough as long as loops do
    // not cross. Each loop is tested against all others, so the cost grows with the square of
    // their number.
    for (const auto& o : m_loops)
      if (&o != &l && o.closed && !l.vertices.empty() && insideLoop(o, l.vertices[0])) ++depth;
    bool filled = depth > 0 ? depth % 2 == 0 : (l.type & kExternal) || &l == &m_loops.front();
    area += filled ? a : -a;
  }
  area = std::fabs(area);
  return area;
}
Acad::ErrorStatus AcDbHatch::transformBy(const AcGeMatrix3d& m) {
  AcGeVector3d n = m * m_normal;
  if (n.isZeroLength()) return Acad::eInvalidInput;
  n.normalize();
  assertWriteEnabled();
  AcGeMatrix3d toW = AcGeMatrix3d::planeToWorld(m_normal), toO = AcGeMatrix3d::worldToPlane(n);
  // The new elevation is gathered in a local, because m_elevation is still needed to map the
  // remaining vertices out of the old plane.
  double elev = m_elevation;
  auto inPlane = [&](const AcGePoint2d& p) {
    AcGePoint3d w = toO * (m * (toW * AcGePoint3d(p.x, p.y, m_elevation)));
    return AcGePoint2d(w.x, w.y);
  };
  // A turn, move or uniform scale in the hatch's plane moves the edges a file stored with it, so
  // that elliptic and spline edges stay edges (a mirror or a stretch makes them the polyline).
  std::vector<bool> moved;
  AcGeVector3d ux = toO * (m * (toW * AcGeVector3d::kXAxis)), uy = toO * (m * (toW * AcGeVector3d::kYAxis));
  double sx = ux.length(), sy = uy.length();
  // True for a move, turn or uniform scale that keeps the normal: both in-plane axes equally long
  // and perpendicular, the overall scale the same, and a positive cross product, which rules out a
  // mirror. The tolerances are relative to the scale, so the size of the drawing does not matter.
  bool similar = n.isEqualTo(m_normal) && sx > 0 && std::fabs(sx - sy) <= 1e-12 * sx &&
                 std::fabs(m.scale() - sx) <= 1e-12 * sx &&
                 std::fabs(ux.dotProduct(uy)) <= 1e-12 * sx * sy && ux.x * uy.y - ux.y * uy.x > 0;
  if (similar) tvxHatchMoveKept(this, m_loops, inPlane, std::atan2(ux.y, ux.x), m.scale(), moved);
  for (size_t i = 0; i < m_loops.size(); ++i) {
    auto& l = m_loops[i];
    // Loops already moved together with their stored edges must not be transformed a second time;
    // just the elevation is still needed from them.
    if (i < moved.size() && moved[i]) {
      elev = (toO * (m * (toW * AcGePoint3d(0, 0, m_elevation)))).z;
      continue;
    }
    for (auto& p : l.vertices) {
      AcGePoint3d w = toO * (m * (toW * AcGePoint3d(p.x, p.y, m_elevation)));
      p.set(w.x, w.y);
      elev = w.z;
    }
    if (m.det() < 0)
      for (auto& b : l.bulges) b = -b;
  }
  // The pattern direction is carried through as a vector with the old angle and old plane, then
  // measured in the new plane.
  AcGeVector3d dir = m * (toW * AcGeVector3d(std::cos(m_angle), std::sin(m_angle), 0));
  m_angle = std::atan2((toO * dir).y, (toO * dir).x);
  m_scale *= m.scale();
  m_elevation = elev;
  // Elevation and normal are stored last, once nothing needs the old plane any more.
  m_normal = n;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbHatch::getGeomExtents(AcDbExtents& e) const {
  e = AcDbExtents();
  for (const auto& l : m_loops) e.addExt(loopCurve(l, m_normal, m_elevation).extents());
  return e.isValidExtents() ? Acad::eOk : Acad::eInvalidExtents;
}
Acad::ErrorStatus AcDbHatch::explode(AcArray<AcDbEntity*>& out) const {
  for (const auto& l : m_loops) {
    AcDbCurve* c = tvxCurveToEntity(loopCurve(l, m_normal, m_elevation));
    // A loop that cannot be turned into an entity is left out, and the call still succeeds, so out
    // may gain fewer entities than there are loops.
    if (!c) continue;
    c->setPropertiesFrom(this, false);
    out.append(c);
  }
  return Acad::eOk;
}

// ---- dimension-variable overrides in "ACAD" xdata ----

static TvxDxfItem overrideValue(int index, const TvxDxfItem& v) {
  TvxDimVarSet defaults;
  const TvxDxfItem& d = defaults.item(index);
  // The variable's own kind, taken from the defaults, decides the xdata group, whatever kind the
  // caller passed: 1040 real, 1000 string, 1005 handle, otherwise 1070 integer. A whole number
  // given for a real variable is widened; a real such as 2.7 given for an integer one is cut to 2.
  switch (d.kind) {
    case TvxDxfItem::kReal:
      return TvxDxfItem::R(1040, v.kind == TvxDxfItem::kInt ? double(v.i) : v.v[0]);
    case TvxDxfItem::kString:
      return TvxDxfItem::S(1000, v.str);
    case TvxDxfItem::kId:
      // Ids are stored as handles, which stay valid in a file. A null id becomes handle 0, which
      // tvxGetDimOverride reads back as a null id.
      return TvxDxfItem::H(1005, v.id.isNull() ? 0 : v.id.handle().value());
    default:
      return TvxDxfItem::I(1070, v.kind == TvxDxfItem::kReal ? static_cast<std::int64_t>(v.v[0]) : v.i);
  }
}

// Looks for one variable in the xdata list: the application ACAD, then the string DSTYLE, then
// pairs of a 1070 with the variable's code and the value itself. value is written only when the
// variable is found, so callers can fill it with the style's value first and ignore the result.
bool tvxGetDimOverride(const AcDbObject* obj, int index, TvxDxfItem& value) {
  if (!obj || index < 0 || index >= kTvxDimCount) return false;
  TvxDimVarSet defaults;
  int code = defaults.item(index).code;
  const TvxDxfItems& x = obj->tvxXData();
  bool inAcad = false, inList = false;
  for (size_t i = 0; i < x.size(); ++i) {
    const auto& it = x[i];
    // A new application name ends the previous section, so an override list cannot run on into
    // another application's data.
    if (it.code == 1001) inAcad = tvxNameEqual(it.str, L"ACAD"), inList = false;
    if (!inAcad) continue;
    if (it.code == 1000 && it.str == L"DSTYLE") inList = true;
    if (!inList) continue;
    if (it.code == 1070 && it.i == code && i + 1 < x.size()) {
      const auto& v = x[i + 1];
      // Starts from the default item so that value has the variable's own code and kind, not those
      // of the xdata group; only the content is then replaced.
      value = defaults.item(index);
      if (v.kind == TvxDxfItem::kReal)
        value.v[0] = v.v[0];
      else if (v.kind == TvxDxfItem::kString)
        value.str = v.str;
      else if (v.kind == TvxDxfItem::kHandle) {
        AcDbObjectId id;
        // A handle can be turned into an id only through a database. Without one, or for handle 0,
        // the id stays null and the override still counts as found.
        if (obj->database() && v.i)
          obj->database()->getAcDbObjectId(id, false, AcDbHandle(static_cast<std::uint64_t>(v.i)));
        value.id = id;
      } else
        value.i = v.i;
      return true;
    }
    if (it.code == 1002 && it.str == L"}") inList = false;
  }
  return false;
}

// Rebuilds the whole xdata list with one override replaced or added. Other applications' data and
// other ACAD entries are kept, but the ACAD section moves to the end. Setting DIMSCALE (code 40)
// to 2 on an object without xdata gives 1001 ACAD, 1000 DSTYLE, 1002 {, 1070 40, 1040 2.0, 1002 }.
Acad::ErrorStatus tvxSetDimOverride(AcDbObject* obj, int index, const TvxDxfItem& value) {
  if (!obj || index < 0 || index >= kTvxDimCount) return Acad::eInvalidInput;
  TvxDimVarSet defaults;
  int code = defaults.item(index).code;
  // Collect the present overrides, replace or add this one, write the list back.
  std::vector<std::pair<int, TvxDxfItem>> list;
  TvxDxfItems rest;
  const TvxDxfItems& x = obj->tvxXData();
  bool inAcad = false, inList = false;
  TvxDxfItems acadOther;
  for (size_t i = 0; i < x.size(); ++i) {
    const auto& it = x[i];
    if (it.code == 1001) {
      inAcad = tvxNameEqual(it.str, L"ACAD");
      inList = false;
      // The ACAD name itself is not kept here because it is written once below; keeping it would
      // leave an empty second section.
      if (!inAcad) rest.push_back(it);
      continue;
    }
    if (!inAcad) {
      rest.push_back(it);
      continue;
    }
    if (it.code == 1000 && it.str == L"DSTYLE") {
      inList = true;
      continue;
    }
    if (inList) {
      if (it.code == 1002) {
        if (it.str == L"}") inList = false;
        // The braces are dropped while reading, since the new list gets its own pair.
        continue;
      }
      if (it.code == 1070 && i + 1 < x.size()) {
        list.push_back({static_cast<int>(it.i), x[i + 1]});
        // Steps over the value of the pair, so an integer value is not taken for the code of
        // another variable.
        ++i;
      }
      continue;
    }
    acadOther.push_back(it);
  }
  bool found = false;
  // Replacing in place keeps the order of the list. If a code occurs twice, both entries get the
  // new value.
  for (auto& [c, v] : list)
    if (c == code) v = overrideValue(index, value), found = true;
  if (!found) list.push_back({code, overrideValue(index, value)});
  TvxDxfItems out = rest;
  out.push_back(TvxDxfItem::S(1001, L"ACAD"));
  out.insert(out.end(), acadOther.begin(), acadOther.end());
  out.push_back(TvxDxfItem::S(1000, L"DSTYLE"));
  out.push_back(TvxDxfItem::S(1002, L"{"));
  for (auto& [c, v] : list) {
    out.push_back(TvxDxfItem::I(1070, c));
    out.push_back(v);
  }
  out.push_back(TvxDxfItem::S(1002, L"}"));
  // The new list is complete before the write starts; x refers to the object's present xdata and
  // is not read after this point.
  obj->assertWriteEnabled();
  obj->tvxSetXDataRaw(std::move(out));
  return Acad::eOk;
}

// ---- leader ----

bool AcDbLeader::appendVertex(const AcGePoint3d& p) {
  assertWriteEnabled();
  m_verts.push_back(p);
  return true;
}
void AcDbLeader::removeLastVertex() {
  // An empty leader returns before the write check, so it is not marked as modified.
  if (m_verts.empty()) return;
  assertWriteEnabled();
  m_verts.pop_back();
}
AcGePoint3d AcDbLeader::firstVertex() const {
  // An empty leader gives a default point, which looks like any other point; callers who care
  // should check numVertices() first. lastVertex() and vertexAt() behave alike.
  return m_verts.empty() ? AcGePoint3d() : m_verts.front();
}
AcGePoint3d AcDbLeader::lastVertex() const {
  return m_verts.empty() ? AcGePoint3d() : m_verts.back();
}
AcGePoint3d AcDbLeader::vertexAt(int i) const {
  return i >= 0 && i < numVertices() ? m_verts[static_cast<size_t>(i)] : AcGePoint3d();
}
bool AcDbLeader::setVertexAt(int i, const AcGePoint3d& p) {
  if (i < 0 || i >= numVertices()) return false;
  assertWriteEnabled();
  m_verts[static_cast<size_t>(i)] = p;
  return true;
}
void AcDbLeader::enableArrowHead() {
  assertWriteEnabled();
  m_arrow = true;
}
void AcDbLeader::disableArrowHead() {
  assertWriteEnabled();
  m_arrow = false;
}
void AcDbLeader::setToSplineLeader() {
  assertWriteEnabled();
  m_pathType = 1;
}
void AcDbLeader::setToStraightLeader() {
  assertWriteEnabled();
  m_pathType = 0;
}
void AcDbLeader::setDimensionStyle(const AcDbHardPointerId& id) {
  assertWriteEnabled();
  m_dimstyle = id;
}
// Accepts a style record by id and passes it to the overload below. An id that is not a dimension
// style is refused.
Acad::ErrorStatus AcDbLeader::setDimstyleData(AcDbObjectId id) {
  auto* r = tvxPeekAs<AcDbDimStyleTableRecord>(id);
  if (!r) return Acad::eInvalidInput;
  return setDimstyleData(r);
}
Acad::ErrorStatus AcDbLeader::setDimstyleData(const AcDbDimStyleTableRecord* rec) {
  if (!rec) return Acad::eNullObjectPointer;
  // Every variable that differs from the leader's style becomes an override.
  auto* style = tvxPeekAs<AcDbDimStyleTableRecord>(m_dimstyle);
  TvxDimVarSet base = style ? style->tvxVars() : TvxDimVarSet();
  for (int i = 0; i < kTvxDimCount; ++i)
    if (!(rec->tvxVars().item(i) == base.item(i))) tvxSetDimOverride(this, i, rec->tvxVars().item(i));
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLeader::attachAnnotation(const AcDbObjectId& id) {
  AcDbEntity* e = tvxPeekAs<AcDbEntity>(id);
  if (!e) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_annotation = id;
  m_annoType = AcDbMText::cast(e)            ? kMText
               : AcDbFcf::cast(e)            ? kFcf
               : AcDbBlockReference::cast(e) ? kBlockRef
                                             : kNoAnno;
  // The size of a multi-line text is recorded at the moment of attaching. Later edits of the text
  // do not reach these two fields by themselves.
  if (auto* mt = AcDbMText::cast(e)) {
    m_annoHeight = mt->actualHeight();
    m_annoWidth = mt->actualWidth();
  }
  // The offset runs from the last vertex to the annotation's anchor, so vertices should be
  // appended before attaching. With no vertices the previous offset stays.
  if (!m_verts.empty()) {
    AcGePoint3d anchor = m_annoType == kMText ? static_cast<AcDbMText*>(e)->location()
                         : m_annoType == kFcf ? static_cast<AcDbFcf*>(e)->location()
                                              : static_cast<AcDbBlockReference*>(e)->position();
    m_annoOffset = anchor - m_verts.back();
  }
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLeader::detachAnnotation() {
  assertWriteEnabled();
  // Clears the link and the type only; the recorded size and offset stay until the next attach.
  // The annotation object itself is not changed.
  m_annotation.setNull();
  m_annoType = kNoAnno;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLeader::setAnnotationOffset(const AcGeVector3d& v) {
  assertWriteEnabled();
  m_annoOffset = v;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLeader::evaluateLeader() {
  return Acad::eOk;
}
// Looks the variable up as an override, then in the style, then in the built-in defaults. It reads
// the real part of the item, so it is meant for real variables such as DIMASZ.
double AcDbLeader::effectiveReal(int index) const {
  TvxDxfItem v;
  if (tvxGetDimOverride(this, index, v)) return v.v[0];
  if (auto* s = tvxPeekAs<AcDbDimStyleTableRecord>(m_dimstyle)) return s->tvxVars().real(index);
  return TvxDimVarSet().real(index);
}
// Generates a getter and setter for one dimension variable. The getter loads the style's value (or
// the default) into v and lets an override replace it. The setter never touches the style: it
// checks the value with tvxDimVarAccepted and stores it as an override on this leader. FROM and TO
// move the value between v and the C++ type.
#define TVX_LEADER_OVR_IMPL(get, set, N, T, FROM, TO)                                  \
  T AcDbLeader::get() const {                                                          \
    TvxDxfItem v;                                                                      \
    TvxDimVarSet base;                                                                 \
    if (auto* s = tvxPeekAs<AcDbDimStyleTableRecord>(m_dimstyle)) base = s->tvxVars(); \
    v = base.item(kTvxDim_##N);                                                        \
    tvxGetDimOverride(this, kTvxDim_##N, v);                                           \
    return FROM;                                                                       \
  }                                                                                    \
  Acad::ErrorStatus AcDbLeader::set(T val) {                                           \
    TvxDxfItem v = TvxDimVarSet().item(kTvxDim_##N);                                   \
    TO;                                                                                \
    if (!tvxDimVarAccepted(kTvxDim_##N, v)) return Acad::eInvalidInput;                \
    return tvxSetDimOverride(this, kTvxDim_##N, v);                                    \
  }
// Dimension variables hold a colour as an index, so a colour that passes through a setter and back
// comes out as its index colour.
static AcCmColor colorOf(std::int64_t i) {
  AcCmColor c;
  c.setColorIndex(static_cast<Adesk::UInt16>(i));
  return c;
}
TVX_LEADER_OVR_IMPL(dimclrd, setDimclrd, DIMCLRD, AcCmColor, colorOf(v.i), v.i = val.colorIndex())
TVX_LEADER_OVR_IMPL(dimscale, setDimscale, DIMSCALE, double, v.v[0], v.v[0] = val)
TVX_LEADER_OVR_IMPL(dimasz, setDimasz, DIMASZ, double, v.v[0], v.v[0] = val)
TVX_LEADER_OVR_IMPL(dimsah, setDimsah, DIMSAH, bool, v.i != 0, v.i = val ? 1 : 0)
TVX_LEADER_OVR_IMPL(dimlwd, setDimlwd, DIMLWD, AcDb::LineWeight, static_cast<AcDb::LineWeight>(v.i),
                    v.i = val)
TVX_LEADER_OVR_IMPL(dimgap, setDimgap, DIMGAP, double, v.v[0], v.v[0] = val)
TVX_LEADER_OVR_IMPL(dimtxt, setDimtxt, DIMTXT, double, v.v[0], v.v[0] = val)
TVX_LEADER_OVR_IMPL(dimtad, setDimtad, DIMTAD, int, static_cast<int>(v.i), v.i = val)
TVX_LEADER_OVR_IMPL(dimtxsty, setDimtxsty, DIMTXSTY, AcDbObjectId, v.id, v.id = val)
TVX_LEADER_OVR_IMPL(dimldrblk, setDimldrblk, DIMLDRBLK, AcDbObjectId, v.id, v.id = val)
Acad::ErrorStatus AcDbLeader::setDimldrblk(const ACHAR* name) {
  AcDbObjectId id;
  Acad::ErrorStatus es = tvxArrowBlockId(tvxNameDb(this), name, id);
  // When no block can be found for the name, the present arrow setting stays unchanged.
  if (es != Acad::eOk) return es;
  return setDimldrblk(id);
}
Acad::ErrorStatus AcDbLeader::transformBy(const AcGeMatrix3d& m) {
  assertWriteEnabled();
  for (auto& p : m_verts) p = m * p;
  AcGeVector3d n = m * m_normal;
  // A normal that collapses keeps its old value while the vertices still move, as for points and
  // solids.
  if (!n.isZeroLength()) m_normal = n.normal();
  m_horizDir = (m * m_horizDir).normal();
  // The offset is a vector, so a pure move leaves it alone while turns and scales change it.
  m_annoOffset = m * m_annoOffset;
  return Acad::eOk;
}
bool AcDbLeader::tvxCurve(tvxge::Curve& c) const {
  // A single vertex has no direction or length, so there is no curve.
  if (m_verts.size() < 2) return false;
  c = tvxge::Curve::polyline(m_verts, {}, false, m_normal);
  return true;
}
Acad::ErrorStatus AcDbLeader::explode(AcArray<AcDbEntity*>& out) const {
  // The lines and the arrowhead are drawn in the dimension-line colour, as a dimension's are; ByBlock
  // is the leader's own colour.
  const AcCmColor lineColor = dimclrd();
  // Finishes each piece the same way. The leader's properties come first and the line colour
  // second; the other way round the copied properties would overwrite the colour.
  auto piece = [&](AcDbEntity* e) {
    e->setPropertiesFrom(this, false);
    if (!lineColor.isByBlock()) e->setColor(lineColor, false);
    out.append(e);
  };
  for (size_t i = 0; i + 1 < m_verts.size(); ++i) piece(new AcDbLine(m_verts[i], m_verts[i + 1]));
  if (m_arrow && m_verts.size() >= 2) {
    double size = effectiveReal(kTvxDim_DIMASZ) * effectiveReal(kTvxDim_DIMSCALE);
    // Points from the second vertex to the first, so the arrow looks outwards at the leader's
    // start.
    AcGeVector3d dir = (m_verts[0] - m_verts[1]);
    // Coinciding first vertices give no direction and a size of zero gives nothing to draw; in
    // both cases the lines are still produced.
    if (!dir.isZeroLength() && size > 0) {
      dir.normalize();
      AcDbObjectId blk = dimldrblk();
      if (!blk.isNull()) {
        auto* ref = new AcDbBlockReference(m_verts[0], blk);
        // The arrow size is the scale of the block reference, so an arrow block drawn one unit
        // long comes out at the wanted size.
        ref->setScaleFactors(AcGeScale3d(size));
        ref->setNormal(m_normal);
        ref->setRotation(angleInOcs(m_normal, dir));
        piece(ref);
      } else {
        // The closed filled arrow: a solid triangle, tip at the first vertex.
        AcGeVector3d side = m_normal.crossProduct(dir).normal() * (size / 6.0);
        AcGePoint3d base = m_verts[0] - dir * size;
        piece(new AcDbSolid(m_verts[0], base + side, base - side));
      }
    }
  }
  return Acad::eOk;
}
void AcDbLeader::tvxReferences(std::vector<AcDbObjectId>& owned, std::vector<AcDbObjectId>& pointers) const {
  AcDbCurve::tvxReferences(owned, pointers);
  // Style and annotation exist in their own right, so both are reported as pointers and neither as
  // owned.
  if (!m_dimstyle.isNull()) pointers.push_back(m_dimstyle);
  if (!m_annotation.isNull()) pointers.push_back(m_annotation);
}
void AcDbLeader::tvxTranslateIds(AcDbIdMapping& m) {
  AcDbCurve::tvxTranslateIds(m);
  m_dimstyle = m.tvxTranslate(m_dimstyle);
  m_annotation = m.tvxTranslate(m_annotation);
}
void AcDbLeader::subSetDatabaseDefaults(AcDbDatabase* db) {
  m_dimstyle = db->dimstyle();
}
void AcDbLeader::tvxResolveNames(AcDbDatabase* db) {
  AcDbCurve::tvxResolveNames(db);
  // Only a missing style is filled in, in contrast to subSetDatabaseDefaults, which replaces it. A
  // null database leaves it open.
  if (db && m_dimstyle.isNull()) m_dimstyle = db->dimstyle();
}

// ---- tolerance frame ----

AcDbFcf::AcDbFcf(const ACHAR* text, const AcGePoint3d& loc, const AcGeVector3d& n, const AcGeVector3d& d)
    : m_text(text ? text : L""), m_location(loc), m_normal(n.normal()), m_direction(d.normal()) {}
void AcDbFcf::setText(const ACHAR* t) {
  assertWriteEnabled();
  m_text = t ? t : L"";
}
ACHAR* AcDbFcf::text(int lineNo) const {
  if (lineNo < 0) return dupStr(m_text);
  // Lines are separated by "^J".
  std::wstring s = m_text;
  int n = 0;
  size_t start = 0;
  while (true) {
    size_t p = s.find(L"^J", start);
    if (n == lineNo) return dupStr(s.substr(start, p == std::wstring::npos ? std::wstring::npos : p - start));
    if (p == std::wstring::npos) return dupStr(L"");
    // The separator is two characters, a caret and a J, not a control character, so the next line
    // starts two places on.
    start = p + 2;
    ++n;
  }
}
void AcDbFcf::setLocation(const AcGePoint3d& p) {
  assertWriteEnabled();
  m_location = p;
}
void AcDbFcf::setOrientation(const AcGeVector3d& n, const AcGeVector3d& d) {
  // There is no status to return, so a zero-length vector is ignored and both old directions stay.
  if (n.isZeroLength() || d.isZeroLength()) return;
  assertWriteEnabled();
  m_normal = n.normal();
  m_direction = d.normal();
}
void AcDbFcf::setDimensionStyle(AcDbObjectId id) {
  assertWriteEnabled();
  m_dimstyle = id;
}
Acad::ErrorStatus AcDbFcf::setDimstyleData(AcDbObjectId id) {
  auto* rec = tvxPeekAs<AcDbDimStyleTableRecord>(id);
  if (!rec) return Acad::eInvalidInput;
  auto* style = tvxPeekAs<AcDbDimStyleTableRecord>(m_dimstyle);
  // As for a leader, the variables are compared with the frame's present style, so the style has
  // to be set first. The frame's style id itself is not changed.
  TvxDimVarSet base = style ? style->tvxVars() : TvxDimVarSet();
  for (int i = 0; i < kTvxDimCount; ++i)
    if (!(rec->tvxVars().item(i) == base.item(i))) tvxSetDimOverride(this, i, rec->tvxVars().item(i));
  return Acad::eOk;
}
// Value of a variable for this frame, override before style before default, given as a double for
// integer variables too. The colour getters convert it back.
double AcDbFcf::effective(int index) const {
  TvxDxfItem v;
  TvxDimVarSet base;
  if (auto* s = tvxPeekAs<AcDbDimStyleTableRecord>(m_dimstyle)) base = s->tvxVars();
  v = base.item(index);
  tvxGetDimOverride(this, index, v);
  return v.kind == TvxDxfItem::kReal ? v.v[0] : static_cast<double>(v.i);
}
AcCmColor AcDbFcf::dimclrd() const {
  return colorOf(static_cast<std::int64_t>(effective(kTvxDim_DIMCLRD)));
}
AcCmColor AcDbFcf::dimclrt() const {
  return colorOf(static_cast<std::int64_t>(effective(kTvxDim_DIMCLRT)));
}
double AcDbFcf::dimtxt() const {
  return effective(kTvxDim_DIMTXT);
}
double AcDbFcf::dimscale() const {
  return effective(kTvxDim_DIMSCALE);
}
double AcDbFcf::dimgap() const {
  return effective(kTvxDim_DIMGAP);
}
// An object id does not fit in a double, so this variable has its own lookup in the same order
// instead of using effective().
AcDbObjectId AcDbFcf::dimtxsty() const {
  TvxDxfItem v;
  TvxDimVarSet base;
  if (auto* s = tvxPeekAs<AcDbDimStyleTableRecord>(m_dimstyle)) base = s->tvxVars();
  v = base.item(kTvxDim_DIMTXSTY);
  tvxGetDimOverride(this, kTvxDim_DIMTXSTY, v);
  return v.id;
}
void AcDbFcf::setDimclrd(const AcCmColor& c) {
  // The group code passed here does not reach the xdata: overrideValue picks the xdata group from
  // the variable's kind.
  tvxSetDimOverride(this, kTvxDim_DIMCLRD, TvxDxfItem::I(176, c.colorIndex()));
}
void AcDbFcf::setDimclrt(const AcCmColor& c) {
  tvxSetDimOverride(this, kTvxDim_DIMCLRT, TvxDxfItem::I(178, c.colorIndex()));
}
void AcDbFcf::setDimtxt(double v) {
  // A value the variable does not accept is dropped without notice, as the method returns nothing.
  // Callers can read dimtxt() back to find out.
  if (!tvxDimVarAccepted(kTvxDim_DIMTXT, TvxDxfItem::R(140, v))) return;
  tvxSetDimOverride(this, kTvxDim_DIMTXT, TvxDxfItem::R(140, v));
}
void AcDbFcf::setDimscale(double v) {
  if (!tvxDimVarAccepted(kTvxDim_DIMSCALE, TvxDxfItem::R(40, v))) return;
  tvxSetDimOverride(this, kTvxDim_DIMSCALE, TvxDxfItem::R(40, v));
}
void AcDbFcf::setDimgap(double v) {
  if (!tvxDimVarAccepted(kTvxDim_DIMGAP, TvxDxfItem::R(147, v))) return;
  tvxSetDimOverride(this, kTvxDim_DIMGAP, TvxDxfItem::R(147, v));
}
void AcDbFcf::setDimtxsty(AcDbObjectId id) {
  tvxSetDimOverride(this, kTvxDim_DIMTXSTY, TvxDxfItem::Id(340, id));
}
void AcDbFcf::getBoundingPoints(AcGePoint3dArray& pts) const {
  // The frame its compartments make, its rows centred on the location.
  double scale = dimscale();
  // Text height and gap are both multiplied by the overall scale before the layout, so the
  // resulting width and height are final sizes.
  tvxge::FrameLayout layout = tvxge::ToleranceFrameLayout(m_text, dimtxt() * scale, dimgap() * scale);
  double w = layout.width, ht = layout.height;
  AcGeVector3d x = m_direction, y = m_normal.crossProduct(x).normal();
  // The location is the middle of the frame's left edge, so the lower left corner lies half the
  // height below it. A frame 4 high at y = 10 runs from 8 to 12.
  AcGePoint3d ll = m_location - y * (ht / 2);
  pts.removeAll();
  // The corners go round the outline from lower left to lower right, upper right and upper left,
  // unlike the row order of the multi-line text.
  pts.append(ll);
  pts.append(ll + x * w);
  pts.append(ll + x * w + y * ht);
  pts.append(ll + y * ht);
}
Acad::ErrorStatus AcDbFcf::getGeomExtents(AcDbExtents& e) const {
  AcGePoint3dArray pts;
  getBoundingPoints(pts);
  e = AcDbExtents();
  for (const auto& p : pts) e.addPoint(p);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbFcf::transformBy(const AcGeMatrix3d& m) {
  AcGeVector3d d = m * m_direction, n = m * m_normal;
  if (d.isZeroLength() || n.isZeroLength()) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_location = m * m_location;
  m_direction = d.normal();
  m_normal = n.normal();
  double s = m.scale();
  // The frame has no size field of its own, so scaling goes into a DIMSCALE override: 2 scaled by
  // 1.5 becomes 3. The tolerance keeps plain moves and turns, whose scale may be off by rounding,
  // from adding xdata.
  if (std::fabs(s - 1.0) > 1e-12) setDimscale(dimscale() * s);
  return Acad::eOk;
}
void AcDbFcf::tvxReferences(std::vector<AcDbObjectId>& owned, std::vector<AcDbObjectId>& pointers) const {
  AcDbEntity::tvxReferences(owned, pointers);
  // The style is the one id held directly by the frame, and it is shared, not owned. The text
  // style inside an override is stored as a handle in the xdata.
  if (!m_dimstyle.isNull()) pointers.push_back(m_dimstyle);
}
void AcDbFcf::tvxTranslateIds(AcDbIdMapping& m) {
  AcDbEntity::tvxTranslateIds(m);
  m_dimstyle = m.tvxTranslate(m_dimstyle);
}
void AcDbFcf::subSetDatabaseDefaults(AcDbDatabase* db) {
  m_dimstyle = db->dimstyle();
}
void AcDbFcf::tvxResolveNames(AcDbDatabase* db) {
  AcDbEntity::tvxResolveNames(db);
  // Runs when the frame gets a database; a style chosen earlier is kept and only a null one takes
  // the database's current style.
  if (db && m_dimstyle.isNull()) m_dimstyle = db->dimstyle();
}
