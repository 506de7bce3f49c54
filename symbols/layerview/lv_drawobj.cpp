/*
 * Turns drawing entities into a tree of drawable objects and paints the tree with GDI.
 * CreateFromEntity picks a class, whose SetFromEntity stores transformed points or, for composite
 * kinds, explodes the entity or reads a block and creates children by the same route. The stored
 * geometry already includes the block transforms, so a pan or zoom needs just another view matrix.
 * Layer and colour are looked up through the parent pointers when needed, so parents must outlive
 * their children, while a layer or colour change needs no rebuild. A list may own its objects or
 * merely refer to them: DeleteAll is for the first case, Clear for the second.
 */
#include "layerview/lv_drawobj.h"

#include <cmath>
#include <limits>
#include <memory>

#include "layerview/lv_colors.h"
#include "layerview/lv_layers.h"
#include "pen_scope.h"
#include "tvx_numeric.h"
#include "viewer_facet.h"

namespace {

constexpr int kPrecision = 6;
constexpr double kTolerance = 1e-6;
constexpr double kSampleStep = 0.05235987755982988;  // pi / 60
// Layer View objects facet splines at this many points per defining point.
constexpr int kFacetFactor = 100;
// Deeper nesting than a drawing can hold means a reference loop in a damaged file.
constexpr int kMaxNesting = 64;
// The range of a 32-bit int. Converting a double beyond it to int is undefined in C++, so
// coordinates are tested against these limits first.
constexpr double kPixelMin = -2147483648.0;
constexpr double kPixelMax = 2147483647.0;

// One depth shared by explosions, dimensions and block references, since a reference loop can run
// through a mix of them. It is a plain global: trees must not be built on two threads at once.
int g_nesting = 0;

// Counts down in the destructor so that an early return cannot leave the depth too high and cut
// later trees short.
class NestingScope {
 public:
  NestingScope() { ++g_nesting; }
  ~NestingScope() { --g_nesting; }
  NestingScope(const NestingScope&) = delete;
  NestingScope& operator=(const NestingScope&) = delete;
};

// Temporary pieces of an explosion, deleted when the scope ends.
struct Pieces {
  AcArray<AcDbEntity*> items;
  ~Pieces() {
    for (int i = 0; i < items.length(); ++i) delete items[i];
  }
};

bool OutOfPixelRange(double v) {
  return v < kPixelMin - kTolerance || v > kPixelMax + kTolerance;
}

// Unlike PtInRect this counts the right and bottom edges as inside; crossings found on those edges
// would otherwise be lost.
bool InsideWithEdges(const AcGePoint3d& p, const RECT& r) {
  return p.x >= r.left - kTolerance && p.x <= r.right + kTolerance && p.y >= r.top - kTolerance &&
         p.y <= r.bottom + kTolerance;
}

// A line through a corner meets two edges in the same place. Keeping one point lets callers rely
// on the count of crossings. Z is not compared.
void AddDistinct(AcGePoint3dArray& points, const AcGePoint3d& p) {
  for (int i = 0; i < points.length(); ++i)
    if (std::fabs(points[i].x - p.x) <= kTolerance && std::fabs(points[i].y - p.y) <= kTolerance) return;
  points.append(p);
}

// The crossing of the line p + t d (t within [tMin, tMax]) with the edge a-b, in the plane.
bool CrossEdge(const AcGePoint3d& p, const AcGeVector3d& d, double tMin, double tMax, const AcGePoint3d& a,
               const AcGePoint3d& b, AcGePoint3d& out) {
  double ex = b.x - a.x, ey = b.y - a.y;
  // Solves p + t d = a + s (b - a) by cross products. For p (0,5), d (10,0) and the edge (4,0) to
  // (4,10), denom is 100, t is 0.4 and s is 0.5, which gives (4,5).
  double denom = d.x * ey - d.y * ex;
  // Makes the parallel test relative to the lengths involved. The floor of 1 keeps the limit above
  // zero, so a direction or edge of zero length is rejected before the division.
  double scale = std::max({std::fabs(d.x), std::fabs(d.y), 1.0}) * std::max({std::fabs(ex), std::fabs(ey), 1.0});
  if (std::fabs(denom) <= 1e-12 * scale) return false;  // parallel: no single crossing
  double wx = a.x - p.x, wy = a.y - p.y;
  double t = (wx * ey - wy * ex) / denom;
  double s = (wx * d.y - wy * d.x) / denom;
  // Lets a line that just touches an end of the edge count despite rounding. Infinite bounds for t
  // pass through the same test unchanged.
  const double eps = 1e-9;
  if (t < tMin - eps || t > tMax + eps || s < -eps || s > 1.0 + eps) return false;
  out.set(p.x + t * d.x, p.y + t * d.y, 0.0);
  return true;
}

void CollectLineCrossings(const AcGePoint3d& p, const AcGeVector3d& d, double tMin, double tMax, RECT r,
                          AcGePoint3dArray& points) {
  const double l = r.left, t = r.top, rt = r.right, b = r.bottom;
  // Top, left, bottom, right.
  const AcGePoint3d edges[4][2] = {{{l, t, 0}, {rt, t, 0}},
                                   {{l, t, 0}, {l, b, 0}},
                                   {{l, b, 0}, {rt, b, 0}},
                                   {{rt, t, 0}, {rt, b, 0}}};
  // Points come out in edge order, not in order along the line; DrawClippedSegment picks them by
  // index and depends on this order.
  for (const auto& e : edges) {
    AcGePoint3d x;
    if (CrossEdge(p, d, tMin, tMax, e[0], e[1], x) && InsideWithEdges(x, r)) AddDistinct(points, x);
  }
}

}  // namespace

// ---- the base ----

CLayerDrawObject::~CLayerDrawObject() {
  ReleaseChildren();
}

// Deletes the whole subtree. The pointer is cleared, so calling it again, as the destructor does
// after DeleteAll, has no effect.
void CLayerDrawObject::ReleaseChildren() {
  if (!m_children) return;
  m_children->DeleteAll();
  delete m_children;
  m_children = nullptr;
}

void CLayerDrawObject::SetColor(int mode, COLORREF packed) {
  m_colorMode = mode;
  m_red = GetRValue(packed);
  m_green = GetGValue(packed);
  m_blue = GetBValue(packed);
}

// The part common to all kinds; the overrides in this file call it first and then add their
// geometry.
void CLayerDrawObject::SetFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform, CLayerDrawObject* parent) {
  if (!entity) return;
  AcDbExtents ext;
  if (entity->getGeomExtents(ext) == Acad::eOk) {
    m_min = xform * ext.minPoint();
    m_max = xform * ext.maxPoint();
  }
  m_layerId = entity->layerId();
  // Layer "0" cannot be renamed: the database's own id of it answers without opening the record.
  if (AcDbDatabase* db = m_layerId.database())
    m_onLayerZero = m_layerId == db->layerZero();
  else
    m_onLayerZero = m_layerId.isNull();

  AcCmEntityColor color = entity->entityColor();
  // A leader can carry a dimension line colour that overrides the entity's own. ByBlock there
  // means no override, and the entity colour stays.
  if (const AcDbLeader* leader = AcDbLeader::cast(entity)) {
    AcCmColor line = leader->dimclrd();
    bool byBlock = line.isByBlock() || (line.isByACI() && line.colorIndex() == 0);
    if (!byBlock) color = line.entityColor();
  }
  // Mode 0 takes the layer's colour when drawing, 1 the parent's, and 2 the components stored
  // here. Index 256 is ByLayer and index 0 ByBlock, so both spellings of each are tested.
  if (color.isByLayer() || (color.isByACI() && color.colorIndex() == 256)) {
    m_colorMode = 0;
  } else if (color.isByBlock() || (color.isByACI() && color.colorIndex() == 0)) {
    m_colorMode = 1;
  } else {
    m_colorMode = 2;
    // Index 7 means black or white depending on the background, so its fixed components are not
    // used and one value fills the three channels.
    if (color.isByACI() && color.colorIndex() == 7) {
      m_red = m_green = m_blue = Tvx_LvColorSevenValue();
    } else {
      m_red = color.red();
      m_green = color.green();
      m_blue = color.blue();
    }
  }
  m_parent = parent;
  m_entityId = entity->objectId();
  // Pieces of a leader follow the colour settled for the leader. This has to come last, because it
  // replaces what the piece itself worked out above.
  if (parent && parent->GetKind() == kLeader) {
    m_colorMode = parent->m_colorMode;
    m_red = parent->m_red;
    m_green = parent->m_green;
    m_blue = parent->m_blue;
  }
}

// The first table entry that the entity is a kind of wins, and isKindOf accepts derived classes:
// an attribute becomes a text object. A new entry for a derived class must therefore stand before
// its base. The result belongs to the caller and is null just for a null entity.
CLayerDrawObject* CLayerDrawObject::CreateFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform,
                                                     CLayerDrawObject* parent) {
  if (!entity) return nullptr;
  using Make = CLayerDrawObject* (*)();
  struct Kind {
    // Holds the desc function rather than its result, so the class descriptor is fetched at lookup
    // and not while the table is set up.
    AcRxClass* (*cls)();
    Make make;
  };
  static const Kind kinds[] = {
      {AcDbLine::desc, [] { return static_cast<CLayerDrawObject*>(new CLineObjectLayerUse); }},
      {AcDbCircle::desc, [] { return static_cast<CLayerDrawObject*>(new CCircleObjectLayerUse); }},
      {AcDbArc::desc, [] { return static_cast<CLayerDrawObject*>(new CArcObjectLayerUse); }},
      {AcDbText::desc, [] { return static_cast<CLayerDrawObject*>(new CTextObjectLayerUse); }},
      {AcDbMText::desc, [] { return static_cast<CLayerDrawObject*>(new CMTextObjectLayerUse); }},
      {AcDbPolyline::desc, [] { return static_cast<CLayerDrawObject*>(new CPolyObjectLayerUse); }},
      {AcDb2dPolyline::desc, [] { return static_cast<CLayerDrawObject*>(new CPoly2dObjectLayerUse); }},
      {AcDb3dPolyline::desc, [] { return static_cast<CLayerDrawObject*>(new CPoly3dObjectLayerUse); }},
      {AcDbSpline::desc, [] { return static_cast<CLayerDrawObject*>(new CSplineObjectLayerUse); }},
      {AcDbDimension::desc, [] { return static_cast<CLayerDrawObject*>(new CDimensionObjectLayerUse); }},
      {AcDbSolid::desc, [] { return static_cast<CLayerDrawObject*>(new CSolidObjectLayerUse); }},
      {AcDbEllipse::desc, [] { return static_cast<CLayerDrawObject*>(new CEllipseObjectLayerUse); }},
      {AcDbBlockReference::desc, [] { return static_cast<CLayerDrawObject*>(new CBlockObjectLayerUse); }},
      {AcDbXline::desc, [] { return static_cast<CLayerDrawObject*>(new CXlineObjectLayerUse); }},
      {AcDbRay::desc, [] { return static_cast<CLayerDrawObject*>(new CRayObjectLayerUse); }},
      {AcDbHatch::desc, [] { return static_cast<CLayerDrawObject*>(new CHatchObjectLayerUse); }},
      {AcDbLeader::desc, [] { return static_cast<CLayerDrawObject*>(new CLeaderObjectLayerUse); }},
      {AcDbRegion::desc, [] { return static_cast<CLayerDrawObject*>(new CRegionObjectLayerUse); }},
  };
  CLayerDrawObject* object = nullptr;
  for (const Kind& k : kinds)
    if (entity->isKindOf(k.cls())) {
      object = k.make();
      break;
    }
  // Entities of other classes get this fallback instead of being dropped.
  if (!object) object = new CAcmSymbolObjectLayerUse;
  // Called after construction so that the override of the new class runs; for composite kinds this
  // leads back into CreateFromEntity.
  object->SetFromEntity(entity, xform, parent);
  return object;
}

void CLayerDrawObject::SetLayerFrom(const CLayerItem* entry) {
  if (!entry) return;
  m_layerId = entry->GetLayerId();
  m_onLayerZero = entry->GetName() == L"0";
}

// Content on layer "0" of a block counts as lying on the layer of its reference. A line on "0"
// inside a reference on "0", itself inside a reference on "Walls", yields "Walls". An object on
// "0" without a parent stays there.
AcDbObjectId CLayerDrawObject::EffectiveLayer() const {
  const CLayerDrawObject* o = this;
  while (o->m_onLayerZero && o->m_parent) o = o->m_parent;
  return o->m_layerId;
}

// With whole set, a block counts as one object on its own layer. Otherwise blocks and kOther
// objects pass the question to their children and are not added themselves; one without children
// adds nothing. The list merely refers to the objects and must not be emptied with DeleteAll.
void CLayerDrawObject::CollectOnLayer(AcDbObjectId layer, bool whole, CLayerDrawList& list) {
  if (!whole && (m_kind == kBlock || m_kind == kOther)) {
    if (!m_children) return;
    for (int i = 0; i < m_children->GetCount(); ++i) m_children->GetAt(i)->CollectOnLayer(layer, false, list);
    return;
  }
  if (IsOnLayer(layer)) list.Add(this);
}

// Sorts the tree into many layer lists in one pass, by the same rules as CollectOnLayer. Objects
// whose layer has no list in the map are left out.
void CLayerDrawObject::CollectByLayer(bool whole, const std::map<AcDbObjectId, CLayerDrawList*>& lists) {
  if (!whole && (m_kind == kBlock || m_kind == kOther)) {
    if (!m_children) return;
    for (int i = 0; i < m_children->GetCount(); ++i) m_children->GetAt(i)->CollectByLayer(false, lists);
    return;
  }
  auto it = lists.find(EffectiveLayer());
  if (it != lists.end()) it->second->Add(this);
}

namespace {
// Kinds whose children are pieces of the entity itself and so change layer with it. Children of
// blocks and dimensions are entities with layers of their own and are not moved along.
bool IsExplodedKind(int kind) {
  switch (kind) {
    case CLayerDrawObject::kMText:
    case CLayerDrawObject::kPoly:
    case CLayerDrawObject::kPoly2d:
    case CLayerDrawObject::kPoly3d:
    case CLayerDrawObject::kSpline:
    case CLayerDrawObject::kHatch:
    case CLayerDrawObject::kLeader:
    case CLayerDrawObject::kRegion:
      return true;
    default:
      return false;
  }
}
}  // namespace

void CLayerDrawObject::MoveToLayerIfEntity(const AcDbObjectIdArray& entities, const CLayerItem* entry) {
  if (!entry || !entities.contains(m_entityId)) return;
  SetLayerFrom(entry);
  if (IsExplodedKind(m_kind) && m_children)
    for (int i = 0; i < m_children->GetCount(); ++i) m_children->GetAt(i)->SetLayerFrom(entry);
}

// Compares the object's own layer, not the effective one: an object on "0" does not count as lying
// on its parent's layer here. Children of a block are not searched.
void CLayerDrawObject::MoveToLayerIfOnLayer(const AcDbObjectIdArray& layers, const CLayerItem* entry) {
  if (!entry || !layers.contains(m_layerId)) return;
  SetLayerFrom(entry);
  if (IsExplodedKind(m_kind) && m_children)
    for (int i = 0; i < m_children->GetCount(); ++i) m_children->GetAt(i)->SetLayerFrom(entry);
}

// Leaves -1 in the components when no colour can be found, for example without a layer list.
void CLayerDrawObject::ResolveColor(const CLayerList* layers, AcCmColor background, int& r, int& g, int& b) const {
  r = g = b = -1;
  const CLayerDrawObject* o = this;
  // The bound ends the climb even if the parent chain were longer than a tree built here can be.
  for (int depth = 0; o && depth <= kMaxNesting + 1; ++depth) {
    if (o->m_colorMode == 2) {
      r = o->m_red;
      g = o->m_green;
      b = o->m_blue;
      break;
    }
    if (o->m_colorMode == 0) {
      // ByLayer on layer "0" means the layer of the reference, so the climb is the one in
      // EffectiveLayer. A ByLayer line on "0" in a reference on "Walls" gets the colour of
      // "Walls".
      const CLayerDrawObject* up = o;
      while (up->m_onLayerZero && up->m_parent) up = up->m_parent;
      if (layers) layers->GetLayerColor(up->m_layerId, r, g, b);
      break;
    }
    // ByBlock passes the question up to the parent, which may be ByLayer or ByBlock in its turn.
    // At the top there is no parent to ask, and the substitute colour is used.
    if (o->m_colorMode == 1) {
      if (!o->m_parent) {
        if (layers) layers->GetSubstituteColor(r, g, b);
        break;
      }
      o = o->m_parent;
      continue;
    }
    break;
  }
  // An object in exactly the background colour would be invisible, so it gets the substitute
  // colour.
  if (r == background.red() && g == background.green() && b == background.blue() && layers)
    layers->GetSubstituteColor(r, g, b);
}

COLORREF CLayerDrawObject::PenColor(const CLayerList* layers, AcCmColor background) const {
  int r, g, b;
  ResolveColor(layers, background, r, g, b);
  // A component of -1 draws as 255: the low byte.
  return RGB(r & 0xFF, g & 0xFF, b & 0xFF);
}

// The line passes its full difference as direction, so t from 0 to 1 covers it; the ray runs from
// 0 and the xline from minus infinity. Other curve classes add no points.
void CLayerDrawObject::CollectCrossings(const AcDbEntity* curve, RECT clip, AcGePoint3dArray& points) {
  const double inf = std::numeric_limits<double>::infinity();
  if (const AcDbLine* line = AcDbLine::cast(curve)) {
    CollectLineCrossings(line->startPoint(), line->endPoint() - line->startPoint(), 0.0, 1.0, clip, points);
  } else if (const AcDbRay* ray = AcDbRay::cast(curve)) {
    CollectLineCrossings(ray->basePoint(), ray->unitDir(), 0.0, inf, clip, points);
  } else if (const AcDbXline* xline = AcDbXline::cast(curve)) {
    CollectLineCrossings(xline->basePoint(), xline->unitDir(), -inf, inf, clip, points);
  }
}

void CLayerDrawObject::DrawClippedSegment(CDC* dc, const AcGePoint3d& p, const AcGePoint3d& q, RECT clip) {
  // A segment with an end outside the 32-bit range is dropped whole, before the conversion to
  // pixels.
  if (OutOfPixelRange(p.x) || OutOfPixelRange(p.y) || OutOfPixelRange(q.x) || OutOfPixelRange(q.y)) return;
  CPoint a = ToPixel(p), b = ToPixel(q);
  // A line to its own start pixel draws nothing in GDI: a curve sampled finer than the pane shows
  // it costs no call.
  if (a == b) return;
  // PtInRect leaves out the right and bottom edges, so an end lying exactly on them counts as
  // outside and is handled through the crossings.
  bool aIn = ::PtInRect(&clip, a) != FALSE, bIn = ::PtInRect(&clip, b) != FALSE;
  if (aIn && bIn) {
    dc->MoveTo(a.x, a.y);
    dc->LineTo(b.x, b.y);
    return;
  }
  AcGePoint3dArray crossings;
  CollectLineCrossings(AcGePoint3d(p.x, p.y, 0), AcGeVector3d(q.x - p.x, q.y - p.y, 0), 0.0, 1.0, clip, crossings);
  if (crossings.isEmpty()) return;
  // With one end inside, the line leaves the rectangle once and the first crossing replaces the
  // outer end.
  if (aIn || bIn) {
    CPoint c = ToPixel(crossings[0]);
    if (aIn) {
      dc->MoveTo(a.x, a.y);
      dc->LineTo(c.x, c.y);
    } else {
      dc->MoveTo(c.x, c.y);
      dc->LineTo(b.x, b.y);
    }
    return;
  }
  // With both ends outside, a single crossing is a touch at a corner and draws nothing. In a clip
  // of 0 to 100, the segment (-50,50) to (150,50) crosses at (0,50) and (100,50), and the part
  // between is drawn.
  if (crossings.length() < 2) return;
  CPoint first = ToPixel(crossings[crossings.length() > 2 ? 1 : 0]), last = ToPixel(crossings.last());
  dc->MoveTo(first.x, first.y);
  dc->LineTo(last.x, last.y);
}

// Takes ownership of the child. The list is made for the first child, so a null m_children means
// there are none.
void CLayerDrawObject::AppendChild(CLayerDrawObject* child) {
  if (!child) return;
  if (!m_children) m_children = new CLayerDrawList;
  m_children->Add(child);
}

void CLayerDrawObject::DrawChildren(CDC* dc, const AcGeMatrix3d& view, AcCmColor background, RECT clip,
                                    const CLayerList* layers) {
  if (!m_children) return;
  for (int i = 0; i < m_children->GetCount(); ++i) m_children->GetAt(i)->Draw(dc, view, background, clip, layers);
}

// With takeColor the children repeat the parent's colour mode and components, not a finished
// colour, so a ByLayer parent still follows its layer.
void CLayerDrawObject::ExplodeIntoChildren(const AcDbEntity* entity, const AcGeMatrix3d& xform, bool takeColor) {
  // The pieces are deleted on return. Children copy the geometry they need while being created and
  // must not keep a pointer to a piece.
  Pieces pieces;
  if (!entity || entity->explode(pieces.items) != Acad::eOk || pieces.items.isEmpty()) {
    // An entity that cannot be exploded, or gives no pieces, is marked as nothing to draw.
    // Reaching the nesting limit below leaves the kind unchanged and just adds no children.
    m_kind = kNothing;
    return;
  }
  if (g_nesting >= kMaxNesting) return;
  NestingScope nesting;
  COLORREF packed = RGB(m_red & 0xFF, m_green & 0xFF, m_blue & 0xFF);
  for (int i = 0; i < pieces.items.length(); ++i) {
    CLayerDrawObject* child = CreateFromEntity(pieces.items[i], xform, this);
    if (!child) continue;
    if (takeColor) {
      child->SetColor(m_colorMode, packed);
      // SetColor keeps the low bytes: an unset colour stays unset.
      child->m_red = m_red;
      child->m_green = m_green;
      child->m_blue = m_blue;
    }
    AppendChild(child);
  }
  if (m_children && m_children->GetCount() == 0) ReleaseChildren();
}

// ---- kinds ----

void CLineObjectLayerUse::SetFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform,
                                        CLayerDrawObject* parent) {
  CLayerDrawObject::SetFromEntity(entity, xform, parent);
  if (const AcDbLine* line = AcDbLine::cast(entity)) {
    m_start = xform * line->startPoint();
    m_end = xform * line->endPoint();
  }
}

void CLineObjectLayerUse::Draw(CDC* dc, const AcGeMatrix3d& view, AcCmColor background, RECT clip,
                               const CLayerList* layers) {
  PenScope pen(dc, 1, PenColor(layers, background));
  DrawClippedSegment(dc, view * m_start, view * m_end, clip);
}

void CCircleObjectLayerUse::SetFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform,
                                          CLayerDrawObject* parent) {
  CLayerDrawObject::SetFromEntity(entity, xform, parent);
  if (const AcDbCircle* circle = AcDbCircle::cast(entity)) {
    m_center = xform * circle->center();
    m_radius = circle->radius() * xform.scale();
  }
}

void CCircleObjectLayerUse::Draw(CDC* dc, const AcGeMatrix3d& view, AcCmColor background, RECT,
                                 const CLayerList* layers) {
  PenScope pen(dc, 1, PenColor(layers, background));
  AcGePoint3d c = view * m_center;
  double r = m_radius * view.scale();
  // GDI takes 32-bit coordinates: a circle beyond them is not drawn.
  if (OutOfPixelRange(c.x - r) || OutOfPixelRange(c.x + r) || OutOfPixelRange(c.y - r) || OutOfPixelRange(c.y + r))
    return;
  int left = static_cast<int>(c.x - r + 0.5), top = static_cast<int>(c.y - r + 0.5);
  int right = static_cast<int>(c.x + r + 0.5), bottom = static_cast<int>(c.y + r + 0.5);
  // The height at which both half arcs meet: top 40 and bottom 60 give 50. Two arcs are used
  // because Arc draws with the pen alone, while Ellipse would also fill the inside with the
  // current brush.
  int mid = static_cast<int>((top + static_cast<double>(bottom)) * 0.5 + 0.5);
  ::Arc(*dc, left, top, right, bottom, right, mid, left, mid);
  ::Arc(*dc, left, top, right, bottom, left, mid, right, mid);
}

namespace {
void SampleCurve(const AcDbCurve* curve, const AcGeMatrix3d& xform, AcGePoint3dArray& points) {
  double s = 0, e = 0;
  if (curve->getStartParam(s) != Acad::eOk || curve->getEndParam(e) != Acad::eOk) return;
  tvxge::Curve math;
  // When the entity can supply a mathematical curve, the samples are taken from it; otherwise each
  // point is asked of the entity, and points that fail are left out.
  const bool direct = curve->tvxCurve(math);
  auto add = [&](double t) {
    AcGePoint3d p;
    if (direct)
      p = math.pointAt(t);
    else if (curve->getPointAtParam(t, p) != Acad::eOk)
      return;
    points.append(xform * p);
  };
  add(s);
  // A quarter circle spans about 1.5708, which makes 30 steps of 3 degrees. An empty or negative
  // span gives no steps and leaves the two ends.
  double span = e - s;
  // A damaged entity may give a span no drawing holds; such a curve is drawn by its ends.
  int n = span > 0.0 && span < 1e6 ? static_cast<int>(span / kSampleStep) : 0;
  for (int k = 1; k <= n; ++k) add(s + k * kSampleStep);
  // The span is rarely a whole number of steps, so the end is added separately. If it repeats the
  // last sample, DrawClippedSegment skips the zero-length piece.
  add(e);
}
}  // namespace

void CArcObjectLayerUse::SetFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform,
                                       CLayerDrawObject* parent) {
  CLayerDrawObject::SetFromEntity(entity, xform, parent);
  m_kind = kArc;
  if (const AcDbArc* arc = AcDbArc::cast(entity)) SampleCurve(arc, xform, m_points);
}

void CEllipseObjectLayerUse::SetFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform,
                                           CLayerDrawObject* parent) {
  CLayerDrawObject::SetFromEntity(entity, xform, parent);
  m_kind = kEllipse;
  if (const AcDbEllipse* ellipse = AcDbEllipse::cast(entity)) SampleCurve(ellipse, xform, m_points);
}

void CArcObjectLayerUse::Draw(CDC* dc, const AcGeMatrix3d& view, AcCmColor background, RECT clip,
                              const CLayerList* layers) {
  if (m_points.length() < 2) return;
  PenScope pen(dc, 1, PenColor(layers, background));
  // Carrying the previous point over means each point goes through the view matrix once.
  AcGePoint3d prev = view * m_points[0];
  for (int i = 1; i < m_points.length(); ++i) {
    AcGePoint3d next = view * m_points[i];
    DrawClippedSegment(dc, prev, next, clip);
    prev = next;
  }
}

void CSolidObjectLayerUse::SetFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform,
                                         CLayerDrawObject* parent) {
  CLayerDrawObject::SetFromEntity(entity, xform, parent);
  m_kind = kSolid;
  const AcDbSolid* solid = AcDbSolid::cast(entity);
  if (!solid) return;
  AcGePoint3d pts[4];
  int read = 0;
  while (read < 4 && solid->getPointAt(static_cast<Adesk::UInt16>(read), pts[read]) == Acad::eOk) ++read;
  // Fewer than three readable corners make no area, and the stored corners stay as they were.
  if (read < 3) return;
  for (int i = 0; i < 3; ++i) m_corners[i] = xform * pts[i];
  // A solid with three corners repeats the third, so that Draw can treat it as a quadrilateral.
  m_corners[3] = read == 4 ? xform * pts[3] : m_corners[2];
}

void CSolidObjectLayerUse::Draw(CDC* dc, const AcGeMatrix3d& view, AcCmColor background, RECT,
                                const CLayerList* layers) {
  PenScope pen(dc, 1, PenColor(layers, background), true);
  // A solid stores its corners crosswise. Corners (0,0), (10,0), (0,10), (10,10) are walked as
  // (0,0), (10,0), (10,10), (0,10); the stored order would draw a bow tie. The fifth point closes
  // the outline.
  static const int order[5] = {0, 1, 3, 2, 0};
  POINT pts[5];
  for (int i = 0; i < 5; ++i) {
    AcGePoint3d p = view * m_corners[order[i]];
    // The outline is not clipped here, so one corner outside the pixel range drops the whole
    // solid.
    if (OutOfPixelRange(p.x) || OutOfPixelRange(p.y)) return;
    CPoint px = ToPixel(p);
    pts[i].x = px.x;
    pts[i].y = px.y;
  }
  dc->Polygon(pts, 5);
}

void CXlineObjectLayerUse::SetFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform,
                                         CLayerDrawObject* parent) {
  CLayerDrawObject::SetFromEntity(entity, xform, parent);
  m_kind = kXline;
  if (const AcDbXline* xline = AcDbXline::cast(entity)) {
    m_base = xform * xline->basePoint();
    // The direction is transformed as a vector: rotation and scale apply to it, the shift does
    // not.
    m_direction = xform * xline->unitDir();
  }
}

void CRayObjectLayerUse::SetFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform,
                                       CLayerDrawObject* parent) {
  CLayerDrawObject::SetFromEntity(entity, xform, parent);
  m_kind = kRay;
  // Tells the Draw shared with the xline to begin at the base point instead of running both ways.
  m_ray = true;
  if (const AcDbRay* ray = AcDbRay::cast(entity)) {
    m_base = xform * ray->basePoint();
    m_direction = xform * ray->unitDir();
  }
}

void CXlineObjectLayerUse::Draw(CDC* dc, const AcGeMatrix3d& view, AcCmColor background, RECT clip,
                                const CLayerList* layers) {
  AcGePoint3d base = view * m_base;
  AcGeVector3d dir = view * m_direction;
  if (dir.isZeroLength()) return;
  AcGePoint3dArray points;
  // Clipping happens in view coordinates, so a temporary entity is built from the transformed base
  // and direction for CollectCrossings.
  if (m_ray) {
    AcDbRay ray;
    ray.setBasePoint(base);
    ray.setUnitDir(dir);
    // A ray that starts inside the clip crosses its border just once; the base point then serves
    // as the other end.
    if (InsideWithEdges(base, clip)) AddDistinct(points, base);
    CollectCrossings(&ray, clip, points);
  } else {
    AcDbXline xline;
    xline.setBasePoint(base);
    xline.setUnitDir(dir);
    CollectCrossings(&xline, clip, points);
  }
  // No points means the line misses the clip, and one means it touches a corner; neither is drawn.
  if (points.length() != 2) return;
  PenScope pen(dc, 1, PenColor(layers, background));
  CPoint a = ToPixel(points[0]), b = ToPixel(points[1]);
  dc->MoveTo(a.x, a.y);
  dc->LineTo(b.x, b.y);
}

void CCompositeObjectLayerUse::SetFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform,
                                             CLayerDrawObject* parent) {
  CLayerDrawObject::SetFromEntity(entity, xform, parent);
  // m_kind must be set before this point, because it decides the colours. Pieces of an MText keep
  // their own, since its formatting can colour parts of the text differently.
  ExplodeIntoChildren(entity, xform, m_kind != kMText);
}

void CSplineObjectLayerUse::SetFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform,
                                          CLayerDrawObject* parent) {
  CLayerDrawObject::SetFromEntity(entity, xform, parent);
  const AcDbSpline* spline = AcDbSpline::cast(entity);
  AcGePoint3dArray points;
  // A spline that cannot be faceted is left without children and so draws nothing.
  if (!spline || !Tvx_FacetSplinePoints(spline, kFacetFactor, points)) return;
  AcDb3dPolyline pline(AcDb::k3dSimplePoly, points);
  // The temporary polyline needs the spline's layer and colour, since the pieces exploded from it
  // take their layer from there.
  pline.setPropertiesFrom(spline);
  ExplodeIntoChildren(&pline, xform, true);
}

void CDimensionObjectLayerUse::SetFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform,
                                             CLayerDrawObject* parent) {
  CLayerDrawObject::SetFromEntity(entity, xform, parent);
  const AcDbDimension* dim = AcDbDimension::cast(entity);
  if (!dim || g_nesting >= kMaxNesting) return;
  NestingScope nesting;
  // The matrix on the right applies first: the block content is placed by the dimension and then
  // by the surrounding transform. The graphics come from the dimension's own block, so no
  // explosion is needed.
  AcGeMatrix3d inner = xform * dim->dimBlockTransform();
  Tvx_BuildBlockDrawObjects(dim->dimBlockId(), inner, m_children, this);
}

void CBlockObjectLayerUse::SetFromEntity(const AcDbEntity* entity, const AcGeMatrix3d& xform,
                                         CLayerDrawObject* parent) {
  CLayerDrawObject::SetFromEntity(entity, xform, parent);
  const AcDbBlockReference* ref = AcDbBlockReference::cast(entity);
  if (!ref || g_nesting >= kMaxNesting) return;
  NestingScope nesting;
  AcGeMatrix3d refXform;
  ref->getCompoundObjectTransform(refXform);
  // Block content passes through the reference's transform first and the surrounding one after it.
  Tvx_BuildBlockDrawObjects(ref->blockTableRecord(), xform * refXform, m_children, this);
  std::unique_ptr<AcDbObjectIterator> it(ref->attributeIterator());
  for (; it && !it->done(); it->step()) {
    AcDbAttribute* attribute = nullptr;
    if (acdbOpenObject(attribute, it->objectId(), AcDb::kForRead) != Acad::eOk) continue;
    // Attributes are stored where they appear, in the coordinates of the space that holds the
    // reference. They take xform alone; applying refXform too would move them twice.
    if (!attribute->isConstant()) AppendChild(CreateFromEntity(attribute, xform, this));
    attribute->close();
  }
  if (m_children && m_children->GetCount() == 0) ReleaseChildren();
}

// True means that the block could be read, even if it held nothing to draw and children stayed
// null. Objects are added to a list passed in, and the caller owns that list.
bool Tvx_BuildBlockDrawObjects(AcDbObjectId block, const AcGeMatrix3d& xform, CLayerDrawList*& children,
                               CLayerDrawObject* parent) {
  AcDbBlockTableRecord* record = nullptr;
  if (acdbOpenObject(record, block, AcDb::kForRead) != Acad::eOk) return false;
  AcDbBlockTableRecordIterator* raw = nullptr;
  if (record->newIterator(raw, true, true) != Acad::eOk || !raw) {
    record->close();
    return false;
  }
  std::unique_ptr<AcDbBlockTableRecordIterator> it(raw);
  for (; !it->done(); it->step()) {
    AcDbEntity* entity = nullptr;
    if (it->getEntity(entity, AcDb::kForRead) != Acad::eOk || !entity) continue;
    // Attribute definitions are templates; the values shown come from the attributes of the
    // reference, which CBlockObjectLayerUse adds itself.
    if (!entity->isKindOf(AcDbAttributeDefinition::desc())) {
      if (CLayerDrawObject* object = CLayerDrawObject::CreateFromEntity(entity, xform, parent)) {
        if (!children) children = new CLayerDrawList;
        children->Add(object);
      }
    }
    // Each entity opened by the iterator has to be closed again, or it would stay open for reading
    // and block later writes.
    entity->close();
  }
  record->close();
  return true;
}

// ---- the list ----

void CLayerDrawList::Add(CLayerDrawObject* object) {
  if (!object) return;
  AcGePoint3d lo, hi;
  object->GetExtents(lo, hi);
  // The first object sets the bounds outright, since the zeros of an empty list would pull the
  // origin in. Later ones widen them: x from 0 to 10 followed by 5 to 20 gives 0 to 20.
  if (m_objects.GetSize() == 0) {
    m_minX = lo.x;
    m_minY = lo.y;
    m_maxX = hi.x;
    m_maxY = hi.y;
  } else {
    if (lo.x < m_minX - kTolerance) m_minX = lo.x;
    if (lo.y < m_minY - kTolerance) m_minY = lo.y;
    if (hi.x > m_maxX + kTolerance) m_maxX = hi.x;
    if (hi.y > m_maxY + kTolerance) m_maxY = hi.y;
  }
  // Upper left in drawing coordinates, where y grows upwards: least x with greatest y.
  m_corner.set(m_minX, m_maxY, 0.0);
  m_objects.Add(object);
}

void CLayerDrawList::GetExtents(AcGePoint3d& minPoint, AcGePoint3d& maxPoint) const {
  minPoint.set(m_minX, m_minY, 0.0);
  maxPoint.set(m_maxX, m_maxY, 0.0);
}

// For lists that own their objects. The subtrees go first, in a pass of their own, and the objects
// after them, whose destructors then find no children left.
void CLayerDrawList::DeleteAll() {
  for (INT_PTR i = 0; i < m_objects.GetSize(); ++i) m_objects[i]->ReleaseChildren();
  for (INT_PTR i = 0; i < m_objects.GetSize(); ++i) delete m_objects[i];
  Clear();
}

// Forgets the objects without deleting them, which is what a list filled by CollectOnLayer needs.
void CLayerDrawList::Clear() {
  m_objects.SetSize(0, 8);
  m_minX = m_minY = m_maxX = m_maxY = 0.0;
  m_corner = AcGePoint3d::kOrigin;
}

// Asks the objects of this list; how far a change reaches into children is decided by each
// object's kind.
void CLayerDrawList::MoveEntitiesToLayer(const AcDbObjectIdArray& entities, const CLayerItem* entry) {
  for (INT_PTR i = 0; i < m_objects.GetSize(); ++i) m_objects[i]->MoveToLayerIfEntity(entities, entry);
}

void CLayerDrawList::MoveLayersToLayer(const AcDbObjectIdArray& layers, const CLayerItem* entry) {
  for (INT_PTR i = 0; i < m_objects.GetSize(); ++i) m_objects[i]->MoveToLayerIfOnLayer(layers, entry);
}
