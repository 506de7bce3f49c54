#include "ed/ssget.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <functional>
#include <map>
#include <unordered_map>
#include <utility>
#include <string>
#include <vector>

#include "db/dbads.h"
#include "db/dbdict.h"
#include "db/dbdim.h"
#include "db/dbents.h"
#include "db/dbmain.h"
#include "db/dbsymtb.h"
#include "db/entget_group.h"
#include "ed/cmdproc.h"
#include "ed/coords.h"
#include "ed/docs.h"
#include "ed/events.h"
#include "ed/input.h"
#include "ed/nested_aperture.h"
#include "ed/internal.h"
#include "ed/osnap.h"
#include "ed/pickfirst.h"
#include "ed/ssgetfilter.h"
#include "ed/ssindex.h"
#include "ed/sysvars.h"
#include "ed/transcript.h"
#include "ge/curve_math.h"

namespace {

struct Member {
  LONG_PTR ent[2];
  int method;  // 0 non-specific, 1 pick, 2 window, 3 crossing, 4 fence
  double point[3];
  std::vector<AcGePoint3d> polygon;  // window, crossing or fence points (acedSSNameX)
  std::vector<AcDbObjectId> nested;  // ":N": the entity picked inside, then its containers
};
// The members in order, with a count per entity so that membership is a lookup, not a scan (a
// selection of everything in a large drawing tests each entity against it).
class Set {
 public:
  using iterator = std::vector<Member>::iterator;
  using const_iterator = std::vector<Member>::const_iterator;
  iterator begin() { return m_items.begin(); }
  iterator end() { return m_items.end(); }
  const_iterator begin() const { return m_items.begin(); }
  const_iterator end() const { return m_items.end(); }
  size_t size() const { return m_items.size(); }
  bool empty() const { return m_items.empty(); }
  Member& operator[](size_t i) { return m_items[i]; }
  const Member& operator[](size_t i) const { return m_items[i]; }
  void push_back(const Member& m) {
    m_items.push_back(m);
    ++m_count[Key(m.ent)];
  }
  void clear() {
    m_items.clear();
    m_count.clear();
  }
  void swap(Set& other) {
    m_items.swap(other.m_items);
    m_count.swap(other.m_count);
  }
  bool contains(const LONG_PTR e[2]) const { return m_count.count(Key(e)) != 0; }
  // Removes every member naming the entity; whether there was one.
  bool remove(const LONG_PTR e[2]) {
    if (!m_count.erase(Key(e))) return false;
    std::erase_if(m_items, [&](const Member& m) { return m.ent[0] == e[0] && m.ent[1] == e[1]; });
    return true;
  }

 private:
  using EntKey = std::pair<LONG_PTR, LONG_PTR>;
  struct KeyHash {
    size_t operator()(const EntKey& k) const noexcept {
      return std::hash<LONG_PTR>()(k.first) * 31 + std::hash<LONG_PTR>()(k.second);
    }
  };
  static EntKey Key(const LONG_PTR e[2]) { return {e[0], e[1]}; }
  std::vector<Member> m_items;
  std::unordered_map<EntKey, int, KeyHash> m_count;
};

std::map<LONG_PTR, Set> g_sets;
LONG_PTR g_nextSet = 1;
Set g_previous;
Set g_pickFirst;
// The previous selection names objects of the session's drawings only.
struct SessionReset {
  SessionReset() {
    tvx_register_session_reset([] { g_previous = Set(); });
  }
} g_sessionReset;

Set* Find(const ads_name ss) {
  if (!ss) return nullptr;
  auto it = g_sets.find(ss[0]);
  return it == g_sets.end() ? nullptr : &it->second;
}

void NewSet(const Set& members, ads_name ss) {
  LONG_PTR id = g_nextSet++;
  g_sets[id] = members;
  ss[0] = id;
  ss[1] = 0;
}

bool Contains(const Set& s, const LONG_PTR e[2]) {
  return s.contains(e);
}

void Add(Set& s, const LONG_PTR e[2], int method, const double* p = nullptr,
         const std::vector<AcGePoint3d>* polygon = nullptr) {
  if (Contains(s, e)) return;
  Member m{{e[0], e[1]}, method, {0, 0, 0}, {}, {}};
  if (p)
    for (int k = 0; k < 3; ++k) m.point[k] = p[k];
  if (polygon) m.polygon = *polygon;
  s.push_back(m);
}

void AddMember(Set& s, const Member& m) {
  if (!Contains(s, m.ent)) s.push_back(m);
}

// Points passed to acedSSGet or typed at its prompts are in the current UCS; the selection works in
// the world (a picked point already is a world point). The window stays a rectangle of the plan view.
void UcsToWorld(const double in[3], double out[3]) {
  AcGeMatrix3d ucs;
  if (acedGetCurrentUCS(ucs) != RTNORM) ucs = AcGeMatrix3d::kIdentity;
  AcGePoint3d w = ucs * AcGePoint3d(in[0], in[1], in[2]);
  out[0] = w.x, out[1] = w.y, out[2] = w.z;
}

AcDbObjectIdArray Ids(const Set& s) {
  AcDbObjectIdArray ids;
  for (const Member& m : s) {
    AcDbObjectId id;
    acdbGetObjectId(id, m.ent);
    ids.append(id);
  }
  return ids;
}

// ---- filters ----

std::wstring Upper(const std::wstring& s) {
  return tvx_upper(s);
}

// The value of a group in an entity's DXF view, as text for comparison; false when absent.
const resbuf* Group(const resbuf* list, int code) {
  for (const resbuf* rb = list; rb; rb = rb->rbnext)
    if (rb->restype == code) return rb;
  return nullptr;
}

// An entity's groups as a filter asks for them: the type and the layer told on their own, the
// whole list made only when the filter asks for another group.
class EntGroups {
 public:
  explicit EntGroups(const LONG_PTR* ent) : m_ent(ent) {}
  ~EntGroups() {
    acutRelRb(m_list);
    for (resbuf* one : m_ones) acutRelRb(one);
  }
  EntGroups(const EntGroups&) = delete;
  EntGroups& operator=(const EntGroups&) = delete;
  const resbuf* Find(int code) {
    if (!m_whole) {
      bool known = false;
      resbuf* one = tvxEntGetGroup(m_ent, code, &known);
      if (known) {
        if (one) m_ones.push_back(one);
        return one;
      }
      m_list = acdbEntGet(m_ent);
      m_whole = true;
    }
    return Group(m_list, code);
  }

 private:
  const LONG_PTR* m_ent;
  resbuf* m_list = nullptr;
  bool m_whole = false;
  std::vector<resbuf*> m_ones;
};

bool MatchItem(EntGroups& ent, const resbuf* f) {
  int code = f->restype == RTDXF0 ? 0 : f->restype;
  const resbuf* g = ent.Find(code);
  if (!g) {
    // Missing colour and line type mean BYLAYER.
    if (code == 62) return f->resval.rint == 256;
    if (code == 6)
      return f->resval.rstring && acutWcMatch(L"BYLAYER", Upper(f->resval.rstring).c_str()) == RTNORM;
    return false;
  }
  switch (tvx_rb_kind(code == 0 ? RTDXF0 : code)) {
    case TvxRbKind::kString: {
      if (!f->resval.rstring || !g->resval.rstring) return false;
      // Names compare without case, patterns with the wildcard rules.
      return acutWcMatch(Upper(g->resval.rstring).c_str(), Upper(f->resval.rstring).c_str()) == RTNORM;
    }
    case TvxRbKind::kShort:
      return g->resval.rint == f->resval.rint;
    case TvxRbKind::kLong:
      return g->resval.rlong == f->resval.rlong;
    case TvxRbKind::kReal:
      return std::fabs(g->resval.rreal - f->resval.rreal) < 1e-10;
    case TvxRbKind::kPoint:
      return std::fabs(g->resval.rpoint[0] - f->resval.rpoint[0]) < 1e-10 &&
             std::fabs(g->resval.rpoint[1] - f->resval.rpoint[1]) < 1e-10 &&
             std::fabs(g->resval.rpoint[2] - f->resval.rpoint[2]) < 1e-10;
    default:
      return false;
  }
}

// Evaluates a filter list with -4 "<and" "<or" "<not" "<xor" groups (nested; the default is and).
// Once an and has a false item or an or a true one, the rest is only read past: the items after
// it could not change the answer.
bool Eval(EntGroups& ent, const resbuf*& f, const std::wstring& op, bool evaluate = true);

bool EvalOne(EntGroups& ent, const resbuf*& f, bool evaluate) {
  if (f->restype == -4 && f->resval.rstring && f->resval.rstring[0] == L'<') {
    std::wstring op = Upper(f->resval.rstring + 1);
    f = f->rbnext;
    return Eval(ent, f, op, evaluate);
  }
  bool ok = evaluate && MatchItem(ent, f);
  f = f->rbnext;
  return ok;
}

bool Eval(EntGroups& ent, const resbuf*& f, const std::wstring& op, bool evaluate) {
  std::vector<bool> results;
  bool decided = false;
  while (f) {
    if (f->restype == -4 && f->resval.rstring && f->resval.rstring[0] != L'<') {
      f = f->rbnext;  // the closing "op>"
      break;
    }
    bool r = EvalOne(ent, f, evaluate && !decided);
    if (!evaluate || decided) continue;
    results.push_back(r);
    if ((op == L"OR" && r) || (op != L"OR" && op != L"XOR" && op != L"NOT" && !r)) decided = true;
  }
  if (!evaluate) return false;
  if (op == L"OR") return std::any_of(results.begin(), results.end(), [](bool b) { return b; });
  if (op == L"XOR") return results.size() == 2 && results[0] != results[1];
  if (op == L"NOT") return results.size() == 1 && !results[0];
  return std::all_of(results.begin(), results.end(), [](bool b) { return b; });
}

// ---- geometry ----

// Model space and paper space.
std::vector<AcDbObjectId> Spaces(AcDbDatabase* db) {
  std::vector<AcDbObjectId> spaces;
  AcDbBlockTable* table = nullptr;
  if (!db || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk || !table) return spaces;
  for (const ACHAR* name : {ACDB_MODEL_SPACE, ACDB_PAPER_SPACE}) {
    AcDbObjectId id;
    if (table->getAt(name, id) == Acad::eOk) spaces.push_back(id);
  }
  table->close();
  return spaces;
}

// The main entities of model space and paper space, in creation order.
std::vector<std::pair<LONG_PTR, LONG_PTR>> AllEntities(const resbuf* filter) {
  std::vector<std::pair<LONG_PTR, LONG_PTR>> out;
  AcDbDatabase* db = acdbCurDwg();
  if (!db) return out;
  for (AcDbObjectId spaceId : Spaces(db)) {
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, spaceId, AcDb::kForRead) != Acad::eOk || !space) continue;
    AcDbBlockTableRecordIterator* it = nullptr;
    if (space->newIterator(it) == Acad::eOk && it) {
      for (; !it->done(); it->step()) {
        AcDbObjectId id;
        if (it->getEntityId(id) != Acad::eOk) continue;
        ads_name n = {0, 0};
        if (acdbGetAdsName(n, id) != Acad::eOk) continue;
        if (tvx_ss_filter_match(n, filter)) out.emplace_back(n[0], n[1]);
      }
      delete it;
    }
    space->close();
  }
  return out;
}

// World geometry of an entity as the pick box and the windows see it: curves as they are, block
// references and dimensions through their blocks (attributes as themselves), texts, attributes and
// multi-line texts as their rotated boxes, other entities as the outline of their extents (an
// area: a point inside it is on the entity).
struct Geom {
  std::vector<tvxge::Curve> curves;
  std::vector<AcGePoint3d> points;
  std::vector<std::vector<AcGePoint3d>> areas;
  std::vector<size_t> outlines;  // the curves that are only the outline of an area (a text's box)
};

void BoxGeom(const AcDbExtents& ext, const AcGeMatrix3d& m, Geom& g) {
  AcGePoint3d a = ext.minPoint(), b = ext.maxPoint();
  std::vector<AcGePoint3d> v = {AcGePoint3d(a.x, a.y, a.z), AcGePoint3d(b.x, a.y, a.z),
                                AcGePoint3d(b.x, b.y, a.z), AcGePoint3d(a.x, b.y, a.z)};
  for (auto& p : v) {
    p = m * p;
    p.z = 0;
  }
  if (v[0].distanceTo(v[2]) < 1e-12) {
    g.points.push_back(v[0]);
  } else if (v[0].distanceTo(v[1]) < 1e-12 || v[0].distanceTo(v[3]) < 1e-12) {
    g.curves.push_back(tvxge::Curve::lineSeg(v[0], v[2]));
  } else {
    g.outlines.push_back(g.curves.size());
    g.curves.push_back(tvxge::Curve::polyline(v, {}, true));
    g.areas.push_back(v);
  }
}

// A text's box (four corners in order around it) as an area.
void QuadGeom(const AcGePoint3d (&c)[4], const AcGeMatrix3d& m, Geom& g) {
  std::vector<AcGePoint3d> v(c, c + 4);
  for (auto& p : v) {
    p = m * p;
    p.z = 0;
  }
  if (v[0].distanceTo(v[2]) < 1e-12 && v[1].distanceTo(v[3]) < 1e-12) {
    g.points.push_back(v[0]);
  } else if (v[0].distanceTo(v[1]) < 1e-12 || v[0].distanceTo(v[3]) < 1e-12) {
    g.curves.push_back(tvxge::Curve::lineSeg(v[0], v[2]));
  } else {
    g.outlines.push_back(g.curves.size());
    g.curves.push_back(tvxge::Curve::polyline(v, {}, true));
    g.areas.push_back(v);
  }
}

// The curve as the plan view shows it: lines dropped to z 0, curves in planes parallel to the XY
// plane moved down to it (others as they are).
void ToPlan(tvxge::Curve& c) {
  if (c.type() == tvxge::CurveType::kLineSeg) {
    AcGePoint3d a = c.startPoint(), b = c.endPoint();
    if (a.z == 0 && b.z == 0) return;
    if (a.x == b.x && a.y == b.y) return;  // seen end on
    c = tvxge::Curve::lineSeg(AcGePoint3d(a.x, a.y, 0), AcGePoint3d(b.x, b.y, 0));
    return;
  }
  AcGePlane plane;
  double z = c.startPoint().z;
  if (z != 0 && c.getPlane(plane) && plane.normal().isParallelTo(AcGeVector3d::kZAxis))
    c.transformBy(AcGeMatrix3d::translation(AcGeVector3d(0, 0, -z)));
}

void LeafGeom(AcDbEntity* e, const AcGeMatrix3d& m, Geom& g) {
  if (auto* c = AcDbCurve::cast(e)) {
    tvxge::Curve cv;
    if (c->tvxCurve(cv) && cv.isValid()) {
      if (!m.isEqualTo(AcGeMatrix3d::kIdentity)) cv.transformBy(m);
      ToPlan(cv);
      g.curves.push_back(cv);
      return;
    }
  }
  if (auto* pt = AcDbPoint::cast(e)) {
    AcGePoint3d p = m * pt->position();
    g.points.emplace_back(p.x, p.y, 0);
    return;
  }
  // A region shows as its loops: a point inside it is not on it.
  if (auto* region = AcDbRegion::cast(e)) {
    AcArray<AcDbEntity*> loops;
    if (region->explode(loops) == Acad::eOk && loops.length() > 0) {
      for (AcDbEntity* loop : loops) {
        LeafGeom(loop, m, g);
        delete loop;
      }
      return;
    }
  }
  if (auto* t = AcDbText::cast(e)) {
    AcGePoint3d c[4];
    t->tvxBox(c);
    QuadGeom(c, m, g);
    return;
  }
  if (auto* mt = AcDbMText::cast(e)) {
    AcGePoint3dArray pts;  // upper left, upper right, lower left, lower right
    if (mt->getBoundingPoints(pts) == Acad::eOk && pts.length() == 4) {
      AcGePoint3d c[4] = {pts[2], pts[3], pts[1], pts[0]};
      QuadGeom(c, m, g);
      return;
    }
  }
  AcDbExtents ext;
  if (e->getGeomExtents(ext) == Acad::eOk) BoxGeom(ext, m, g);
}

// Calls leaf(entity, model-to-world matrix, containers outermost first) for every entity that
// shows: block references and dimensions are walked into through their blocks.
using LeafFn = std::function<void(AcDbEntity*, const AcGeMatrix3d&, const std::vector<AcDbObjectId>&)>;

void WalkBlock(AcDbObjectId blockId, const AcGeMatrix3d& m, std::vector<AcDbObjectId>& path, int depth,
               const LeafFn& leaf);

void Walk(AcDbEntity* ent, const AcGeMatrix3d& m, std::vector<AcDbObjectId>& path, int depth,
          const LeafFn& leaf) {
  if (auto* ref = AcDbBlockReference::cast(ent)) {
    // Attributes live in world coordinates with the reference: picked as themselves.
    if (AcDbObjectIterator* it = ref->attributeIterator()) {
      for (; !it->done(); it->step()) {
        AcDbEntity* attr = nullptr;
        if (acdbOpenAcDbEntity(attr, it->objectId(), AcDb::kForRead) != Acad::eOk || !attr) continue;
        leaf(attr, m, path);
        attr->close();
      }
      delete it;
    }
    if (depth < 16) {
      path.push_back(ent->objectId());
      WalkBlock(ref->blockTableRecord(), m * ref->blockTransform(), path, depth + 1, leaf);
      path.pop_back();
    }
    return;
  }
  if (auto* dim = AcDbDimension::cast(ent)) {
    if (!dim->dimBlockId().isNull() && depth < 16) {
      path.push_back(ent->objectId());
      WalkBlock(dim->dimBlockId(), m * dim->dimBlockTransform(), path, depth + 1, leaf);
      path.pop_back();
      return;
    }
  }
  leaf(ent, m, path);
}

// The blocks a walk goes through, when the caller asks for them.
std::vector<AcDbObjectId>* g_walkedBlocks = nullptr;

void WalkBlock(AcDbObjectId blockId, const AcGeMatrix3d& m, std::vector<AcDbObjectId>& path, int depth,
               const LeafFn& leaf) {
  if (g_walkedBlocks) g_walkedBlocks->push_back(blockId);
  AcDbBlockTableRecord* block = nullptr;
  if (acdbOpenObject(block, blockId, AcDb::kForRead) != Acad::eOk || !block) return;
  std::vector<AcDbObjectId> ids;
  AcDbBlockTableRecordIterator* it = nullptr;
  if (block->newIterator(it) == Acad::eOk && it) {
    for (; !it->done(); it->step()) {
      AcDbObjectId id;
      if (it->getEntityId(id) == Acad::eOk) ids.push_back(id);
    }
    delete it;
  }
  block->close();
  for (AcDbObjectId id : ids) {
    AcDbEntity* e = nullptr;
    if (acdbOpenAcDbEntity(e, id, AcDb::kForRead) != Acad::eOk || !e) continue;
    // Attribute definitions show through the references' attributes.
    if (!AcDbAttributeDefinition::cast(e)) Walk(e, m, path, depth, leaf);
    e->close();
  }
}

// A box the caller's test cannot reach beyond (min x, min y, max x, max y).
struct Box {
  double x0, y0, x1, y1;
  bool Misses(double ax, double ay, double bx, double by) const {
    return std::max(ax, bx) < x0 || std::min(ax, bx) > x1 || std::max(ay, by) < y0 || std::min(ay, by) > y1;
  }
};

// A line, circle, arc or point that lies wholly outside the box (its geometry is then not built).
bool SimpleOutside(const AcDbEntity* e, const Box& b) {
  if (auto* l = AcDbLine::cast(e)) {
    AcGePoint3d s = l->startPoint(), t = l->endPoint();
    return b.Misses(s.x, s.y, t.x, t.y);
  }
  if (auto* c = AcDbCircle::cast(e)) {
    AcGePoint3d o = c->center();
    double r = c->radius();
    return b.Misses(o.x - r, o.y - r, o.x + r, o.y + r);
  }
  if (auto* a = AcDbArc::cast(e)) {
    AcGePoint3d o = a->center();
    double r = a->radius();
    return b.Misses(o.x - r, o.y - r, o.x + r, o.y + r);
  }
  if (auto* p = AcDbPoint::cast(e)) {
    AcGePoint3d o = p->position();
    return b.Misses(o.x, o.y, o.x, o.y);
  }
  return false;
}

// An entity inside a block shows when it is not invisible and its layer shows; one on layer "0"
// shows with the layer of the reference that holds it (the containers, outermost first).
bool NestedShown(const AcDbEntity* leaf, const std::vector<AcDbObjectId>& path) {
  if (leaf->visibility() == AcDb::kInvisible) return false;
  AcDbObjectId layerId = leaf->layerId();
  AcDbDatabase* db = leaf->database();
  AcDbObjectId zero = db ? db->layerZero() : AcDbObjectId::kNull;
  for (size_t k = path.size(); layerId == zero && !zero.isNull() && k-- > 0;) {
    AcDbEntity* holder = nullptr;
    if (acdbOpenAcDbEntity(holder, path[k], AcDb::kForRead) != Acad::eOk || !holder) break;
    layerId = holder->layerId();
    holder->close();
  }
  return tvx_layer_shown(layerId, false);
}

// shown: only the parts of a reference's block that show; else all of them (a window or crossing
// takes a reference by its own layer and visibility, whatever the layers of its block's entities).
bool EntityGeom(const ads_name n, Geom& g, const Box* box = nullptr, bool shown = true) {
  AcDbObjectId id;
  if (acdbGetObjectId(id, n) != Acad::eOk) return false;
  AcDbEntity* ent = nullptr;
  if (acdbOpenAcDbEntity(ent, id, AcDb::kForRead) != Acad::eOk || !ent) return false;
  if (box && SimpleOutside(ent, *box)) {
    ent->close();
    return true;
  }
  std::vector<AcDbObjectId> path;
  Walk(ent, AcGeMatrix3d::kIdentity, path, 0,
       [&](AcDbEntity* e, const AcGeMatrix3d& m, const std::vector<AcDbObjectId>& p) {
         // A pick reaches a reference only through the parts of its block that show.
         if (!shown || p.empty() || NestedShown(e, p)) LeafGeom(e, m, g);
       });
  ent->close();
  return true;
}

// Even-odd rule on x and y; points on an edge count as inside.
bool InPolygon(const std::vector<AcGePoint3d>& poly, double x, double y) {
  bool in = false;
  size_t n = poly.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const AcGePoint3d &a = poly[i], &b = poly[j];
    double cross = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
    if (std::fabs(cross) < 1e-12 && std::min(a.x, b.x) - 1e-12 <= x && x <= std::max(a.x, b.x) + 1e-12 &&
        std::min(a.y, b.y) - 1e-12 <= y && y <= std::max(a.y, b.y) + 1e-12)
      return true;
    if ((a.y <= y && y < b.y) || (b.y <= y && y < a.y))
      if (x < (y - a.y) / (b.y - a.y) * (b.x - a.x) + a.x) in = !in;
  }
  return in;
}

// The distance to the nearest curve or point the entity draws; *area the distance to its areas (a
// text's box: 0 inside one, else to the nearest outline).
double CurveDistance(const Geom& g, double x, double y, double* area) {
  *area = 1e300;
  for (const auto& a : g.areas)
    if (InPolygon(a, x, y)) *area = 0;
  double d = 1e300;
  for (size_t i = 0; i < g.curves.size(); ++i) {
    const tvxge::Curve& c = g.curves[i];
    AcGePoint3d q = c.closestPoint(AcGePoint3d(x, y, c.startPoint().z));
    double di = std::hypot(q.x - x, q.y - y);
    bool outline = std::find(g.outlines.begin(), g.outlines.end(), i) != g.outlines.end();
    if (outline)
      *area = std::min(*area, di);
    else
      d = std::min(d, di);
  }
  for (const auto& q : g.points) d = std::min(d, std::hypot(q.x - x, q.y - y));
  return d;
}

double GeomDistance(const Geom& g, double x, double y) {
  double d = 1e300;
  for (const auto& area : g.areas)
    if (InPolygon(area, x, y)) return 0;
  for (const auto& c : g.curves) {
    AcGePoint3d q = c.closestPoint(AcGePoint3d(x, y, c.startPoint().z));
    d = std::min(d, std::hypot(q.x - x, q.y - y));
  }
  for (const auto& q : g.points) d = std::min(d, std::hypot(q.x - x, q.y - y));
  return d;
}

double Distance(const ads_name e, double x, double y, bool shown = true) {
  Geom g;
  if (!EntityGeom(e, g, nullptr, shown)) return 1e300;
  return GeomDistance(g, x, y);
}

// The edges of a polygon (closed) or a fence (open) in the plane z.
std::vector<tvxge::Curve> Edges(const std::vector<AcGePoint3d>& pts, bool closed, double z) {
  std::vector<tvxge::Curve> out;
  size_t n = pts.size();
  for (size_t i = 0; i + (closed ? 0 : 1) < n; ++i) {
    AcGePoint3d a(pts[i].x, pts[i].y, z), b(pts[(i + 1) % n].x, pts[(i + 1) % n].y, z);
    if (a.distanceTo(b) > 1e-12) out.push_back(tvxge::Curve::lineSeg(a, b));
  }
  return out;
}

bool Crosses(const tvxge::Curve& c, const std::vector<AcGePoint3d>& pts, bool closed) {
  for (const auto& edge : Edges(pts, closed, c.startPoint().z))
    if (!tvxge::intersect(c, edge, tvxge::Extend::kOnBothOperands).empty()) return true;
  return false;
}

bool Infinite(const tvxge::Curve& c) {
  return c.type() == tvxge::CurveType::kXline || c.type() == tvxge::CurveType::kRay;
}

// kWindow: wholly inside the polygon; kCrossing: inside or crossing its edges; kFence: crossing the
// open polyline.
enum class Test { kWindow, kCrossing, kFence };

// False only when the geometry lies wholly outside the box (conservative for curves whose box
// is not cheap to know): no test can hit an object that does not reach the polygon's box.
bool MayReachBox(const Geom& g, double minX, double minY, double maxX, double maxY) {
  auto outside = [&](double x0, double y0, double x1, double y1) {
    return x1 < minX || x0 > maxX || y1 < minY || y0 > maxY;
  };
  for (const auto& c : g.curves) {
    switch (c.type()) {
      case tvxge::CurveType::kLineSeg: {
        AcGePoint3d a = c.startPoint(), b = c.endPoint();
        if (!outside(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y))) return true;
        break;
      }
      case tvxge::CurveType::kCircle:
      case tvxge::CurveType::kArc: {
        AcGePoint3d o = c.center();
        double r = c.radius();
        if (!outside(o.x - r, o.y - r, o.x + r, o.y + r)) return true;
        break;
      }
      default:
        return true;
    }
  }
  for (const auto& p : g.points)
    if (!outside(p.x, p.y, p.x, p.y)) return true;
  return false;
}

bool GeomHit(const Geom& g, const std::vector<AcGePoint3d>& pts, Test test) {
  if (g.curves.empty() && g.points.empty()) return false;
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  for (const auto& p : pts) {
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
  }
  if (!MayReachBox(g, minX, minY, maxX, maxY)) return false;
  if (test == Test::kFence) {
    for (const auto& c : g.curves)
      if (Crosses(c, pts, false)) return true;
    for (const auto& p : g.points)
      for (size_t i = 0; i + 1 < pts.size(); ++i)
        if (InPolygon({pts[i], pts[i + 1]}, p.x, p.y)) return true;
    return false;
  }
  bool all = true, any = false;
  for (const auto& c : g.curves) {
    bool cross = Infinite(c) || Crosses(c, pts, true);
    bool inside = !Infinite(c) && InPolygon(pts, c.startPoint().x, c.startPoint().y);
    if (test == Test::kCrossing && !Infinite(c) && (cross || inside)) any = true;
    if (Infinite(c) && test == Test::kCrossing && Crosses(c, pts, true)) any = true;
    if (cross || !inside) all = false;
  }
  for (const auto& p : g.points) {
    bool inside = InPolygon(pts, p.x, p.y);
    any = any || inside;
    all = all && inside;
  }
  return test == Test::kWindow ? all : any;
}

// Rectangle corners as a polygon.
std::vector<AcGePoint3d> Rect(double ax, double ay, double bx, double by) {
  return {AcGePoint3d(ax, ay, 0), AcGePoint3d(bx, ay, 0), AcGePoint3d(bx, by, 0), AcGePoint3d(ax, by, 0)};
}

// What the user cannot see cannot be picked: invisible entities (group 60 = 1) and entities on
// layers that are off or frozen are left out of windows, polygons, fences and picks ("X" alone
// takes them; ALL leaves out only the frozen ones, as the host does).
bool IsShown(const ads_name n, bool offLayersCount = false) {
  AcDbObjectId id;
  AcDbEntity* ent = nullptr;
  if (acdbGetObjectId(id, n) != Acad::eOk || acdbOpenAcDbEntity(ent, id, AcDb::kForRead) != Acad::eOk || !ent)
    return false;
  bool shown = tvx_entity_shown(ent, offLayersCount);
  ent->close();
  return shown;
}

// All an entity can show in the plan, for the index of extents: every part of its blocks whatever
// its layer (a layer turned on shows it without a change to the entity), a text's reference points.
// The box of a geometry's curves, points and areas grown into (x0, y0, x1, y1); false when one
// of its curves has no end.
bool GrowByGeom(const Geom& g, double& x0, double& y0, double& x1, double& y1) {
  auto grow = [&](double x, double y) {
    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  };
  for (const auto& c : g.curves) {
    if (Infinite(c)) return false;
    AcGeExtents3d ext = c.extents();
    grow(ext.minPoint().x, ext.minPoint().y);
    grow(ext.maxPoint().x, ext.maxPoint().y);
  }
  for (const auto& p : g.points) grow(p.x, p.y);
  for (const auto& a : g.areas)
    for (const auto& p : a) grow(p.x, p.y);
  return true;
}

// What a block's entities reach in its own plan, walked as a reference of the drawing's spaces
// walks it; measured once for all the references that show it.
const TvxBlockReach& BlockReach(AcDbObjectId blockId, TvxBlockReaches& known) {
  if (const TvxBlockReach* k = known.find(blockId)) return *k;
  TvxBlockReach r;
  Geom g;
  std::vector<AcDbObjectId> path;
  std::vector<AcDbObjectId>* outer = g_walkedBlocks;
  g_walkedBlocks = &r.blocks;
  WalkBlock(blockId, AcGeMatrix3d::kIdentity, path, 1,
            [&](AcDbEntity* e, const AcGeMatrix3d& m, const std::vector<AcDbObjectId>&) { LeafGeom(e, m, g); });
  g_walkedBlocks = outer;
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  if (!GrowByGeom(g, x0, y0, x1, y1))
    r.reach = TvxReach::kEverywhere;
  else if (x0 <= x1)
    r.reach = TvxReach::kBox, r.box = {x0, y0, x1, y1};
  return known.keep(blockId, std::move(r));
}

TvxReach EntityReach(AcDbEntity* ent, TvxPlanBox& box, std::vector<AcDbObjectId>& blocks, TvxBlockReaches& known) {
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  auto grow = [&](double x, double y) {
    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  };
  auto* ref = AcDbBlockReference::cast(ent);
  const AcGeMatrix3d toWorld = ref ? ref->blockTransform() : AcGeMatrix3d::kIdentity;
  // The plain kinds most of a drawing is made of are measured without their geometry (building
  // it was most of what indexing a drawing cost). A circle or an arc takes its sphere's box, which
  // holds it in whatever plane it lies: the box only has to hold what the exact tests can hit.
  if (auto* l = AcDbLine::cast(ent)) {
    grow(l->startPoint().x, l->startPoint().y);
    grow(l->endPoint().x, l->endPoint().y);
  } else if (AcDbCircle::cast(ent) || AcDbArc::cast(ent)) {
    auto* c = AcDbCircle::cast(ent);
    auto* a = AcDbArc::cast(ent);
    AcGePoint3d o = c ? c->center() : a->center();
    double r = std::fabs(c ? c->radius() : a->radius());
    grow(o.x - r, o.y - r);
    grow(o.x + r, o.y + r);
  } else if (auto* pt = AcDbPoint::cast(ent)) {
    grow(pt->position().x, pt->position().y);
  } else if (auto* pl = AcDbPolyline::cast(ent);
             pl && pl->numVerts() > 0 && pl->normal().x == 0 && pl->normal().y == 0 && pl->normal().z == 1) {
    // An arc segment of bulge b on a chord c lies within c/2 |b| of the chord up to a half circle,
    // beyond that within its circle.
    const unsigned n = pl->numVerts();
    for (unsigned i = 0; i < n; ++i) {
      AcGePoint2d p, q;
      double b = 0;
      pl->getPointAt(i, p);
      grow(p.x, p.y);
      pl->getBulgeAt(i, b);
      if (b == 0 || (i + 1 == n && !pl->isClosed())) continue;
      pl->getPointAt((i + 1) % n, q);
      const double chord = std::hypot(q.x - p.x, q.y - p.y), ab = std::fabs(b), sag = ab * chord / 2;
      double reach = sag;
      if (ab > 1) {
        const double r = chord * (1 + ab * ab) / (4 * ab);
        reach = r + std::fabs(r - sag);
      }
      grow((p.x + q.x) / 2 - reach - chord / 2, (p.y + q.y) / 2 - reach - chord / 2);
      grow((p.x + q.x) / 2 + reach + chord / 2, (p.y + q.y) / 2 + reach + chord / 2);
    }
  } else if (auto* t = AcDbText::cast(ent)) {
    AcGePoint3d c[4];
    t->tvxBox(c);
    for (const auto& p : c) grow(p.x, p.y);
    grow(t->position().x, t->position().y);
    grow(t->alignmentPoint().x, t->alignmentPoint().y);
  } else if (ref && toWorld(0, 2) == 0 && toWorld(1, 2) == 0) {
    // A reference whose plan x and y do not hang on the block's z: the block's box in its own
    // plan, carried over by the reference's transform, holds all the block shows through it.
    const TvxBlockReach& r = BlockReach(ref->blockTableRecord(), known);
    blocks.insert(blocks.end(), r.blocks.begin(), r.blocks.end());
    if (r.reach == TvxReach::kEverywhere) return TvxReach::kEverywhere;
    if (r.reach == TvxReach::kBox)
      for (double x : {r.box.x0, r.box.x1})
        for (double y : {r.box.y0, r.box.y1}) {
          AcGePoint3d p = toWorld * AcGePoint3d(x, y, 0);
          grow(p.x, p.y);
        }
    // Attributes live in world coordinates with the reference.
    Geom g;
    if (AcDbObjectIterator* it = ref->attributeIterator()) {
      for (; !it->done(); it->step()) {
        AcDbEntity* attr = nullptr;
        if (acdbOpenAcDbEntity(attr, it->objectId(), AcDb::kForRead) != Acad::eOk || !attr) continue;
        LeafGeom(attr, AcGeMatrix3d::kIdentity, g);
        attr->close();
      }
      delete it;
    }
    if (!GrowByGeom(g, x0, y0, x1, y1)) return TvxReach::kEverywhere;
  } else {
    Geom g;
    std::vector<AcDbObjectId> path;
    g_walkedBlocks = &blocks;
    Walk(ent, AcGeMatrix3d::kIdentity, path, 0,
         [&](AcDbEntity* e, const AcGeMatrix3d& m, const std::vector<AcDbObjectId>&) { LeafGeom(e, m, g); });
    g_walkedBlocks = nullptr;
    if (!GrowByGeom(g, x0, y0, x1, y1)) return TvxReach::kEverywhere;
  }
  if (x0 > x1) return TvxReach::kNothing;
  // Rounding in the tests (a point on an edge counts) must not fall outside the box.
  double pad = 1e-6 * (1 + std::max({std::fabs(x0), std::fabs(y0), std::fabs(x1), std::fabs(y1)}));
  box = {x0 - pad, y0 - pad, x1 + pad, y1 + pad};
  return TvxReach::kBox;
}

// The main entities that may reach the box (AllEntities' order), that pass the filter.
std::vector<std::pair<LONG_PTR, LONG_PTR>> EntitiesNear(double x0, double y0, double x1, double y1,
                                                        const resbuf* filter) {
  std::vector<std::pair<LONG_PTR, LONG_PTR>> out;
  AcDbDatabase* db = acdbCurDwg();
  if (!db) return out;
  std::vector<AcDbObjectId> spaces = Spaces(db);
  if (spaces.empty()) return out;  // the block table open for write: nothing to look in
  for (AcDbObjectId id : tvx_ss_index_query(db, spaces, TvxPlanBox{x0, y0, x1, y1}, EntityReach)) {
    ads_name n = {0, 0};
    if (acdbGetAdsName(n, id) != Acad::eOk) continue;
    if (tvx_ss_filter_match(n, filter)) out.emplace_back(n[0], n[1]);
  }
  return out;
}

void PolygonSelect(const std::vector<AcGePoint3d>& pts, Test test, const resbuf* filter, Set& set,
                   int method) {
  Box box{1e300, 1e300, -1e300, -1e300};
  for (const auto& p : pts) {
    box.x0 = std::min(box.x0, p.x);
    box.y0 = std::min(box.y0, p.y);
    box.x1 = std::max(box.x1, p.x);
    box.y1 = std::max(box.y1, p.y);
  }
  for (auto& e : EntitiesNear(box.x0, box.y0, box.x1, box.y1, filter)) {
    ads_name n = {e.first, e.second};
    Geom g;
    if (IsShown(n) && EntityGeom(n, g, &box, false) && GeomHit(g, pts, test)) Add(set, n, method, nullptr, &pts);
  }
}

double PickRadius() {
  resbuf ss{};
  acedGetVar(L"SCREENSIZE", &ss);
  double h = ss.resval.rpoint[1] > 0 ? ss.resval.rpoint[1] : 700;
  return tvx_sysvar_int(L"PICKBOX", 3) * tvx_sysvar_real(L"VIEWSIZE", 297) / h;
}

// The entity under the pick box: the nearest whose curves pass under it (the last created among
// equals); only when none does, the nearest whose area (a text's box) is under it. A pick on a
// curve takes the curve, not a note whose box the curve crosses.
bool PickAt(double x, double y, const resbuf* filter, LONG_PTR out[2]) {
  double r = PickRadius();
  double best = 1e300, bestArea = 1e300;
  bool found = false, foundArea = false;
  LONG_PTR area[2] = {0, 0};
  for (auto& e : EntitiesNear(x - r, y - r, x + r, y + r, filter)) {
    ads_name n = {e.first, e.second};
    if (!IsShown(n)) continue;
    Geom g;
    if (!EntityGeom(n, g)) continue;
    double da = 1e300;
    double d = CurveDistance(g, x, y, &da);
    if (d <= r && d <= best) {
      best = d;
      out[0] = e.first;
      out[1] = e.second;
      found = true;
    }
    if (da <= r && da <= bestArea) {
      bestArea = da;
      area[0] = e.first;
      area[1] = e.second;
      foundArea = true;
    }
  }
  if (!found && foundArea) {
    out[0] = area[0];
    out[1] = area[1];
    found = true;
  }
  return found;
}

// The innermost entity under the pick box, with its model-to-world matrix and its containers
// (outermost first).
struct NestedHit {
  AcDbObjectId id;
  AcGeMatrix3d xform;
  std::vector<AcDbObjectId> path;
};

// Walks one top-level entity; keeps the nearest leaf within the pick box (the last among equals).
void NestedInEntity(const ads_name n, double x, double y, double r, double& best, NestedHit* hit,
                    bool& found) {
  AcDbObjectId id;
  AcDbEntity* ent = nullptr;
  if (acdbGetObjectId(id, n) != Acad::eOk || acdbOpenAcDbEntity(ent, id, AcDb::kForRead) != Acad::eOk || !ent)
    return;
  std::vector<AcDbObjectId> path;
  Walk(ent, AcGeMatrix3d::kIdentity, path, 0,
       [&](AcDbEntity* leaf, const AcGeMatrix3d& m, const std::vector<AcDbObjectId>& p) {
         if (!NestedShown(leaf, p)) return;
         Geom g;
         LeafGeom(leaf, m, g);
         double d = GeomDistance(g, x, y);
         if (d <= r && d <= best) {
           best = d;
           hit->id = leaf->objectId();
           hit->xform = m;
           hit->path = p;
           found = true;
         }
       });
  ent->close();
}

bool NestedPickAt(double x, double y, const resbuf* filter, NestedHit* hit) {
  double best = 1e300;
  bool found = false;
  const double r = PickRadius();
  for (auto& e : EntitiesNear(x - r, y - r, x + r, y + r, filter)) {
    ads_name n = {e.first, e.second};
    if (IsShown(n)) NestedInEntity(n, x, y, r, best, hit, found);
  }
  return found;
}

}  // namespace

std::vector<std::vector<AcDbObjectId>> tvx_nested_aperture(double x, double y) {
  std::vector<std::vector<AcDbObjectId>> out;
  const double r = PickRadius();
  for (auto& e : EntitiesNear(x - r, y - r, x + r, y + r, nullptr)) {
    ads_name n = {e.first, e.second};
    AcDbObjectId id;
    AcDbEntity* ent = nullptr;
    if (acdbGetObjectId(id, n) != Acad::eOk || acdbOpenAcDbEntity(ent, id, AcDb::kForRead) != Acad::eOk || !ent)
      continue;
    const bool reference = AcDbBlockReference::cast(ent) != nullptr && tvx_entity_shown(ent);
    ent->close();
    if (!reference) continue;
    NestedHit hit;
    double best = 1e300;
    bool found = false;
    NestedInEntity(n, x, y, r, best, &hit, found);
    if (!found || hit.path.empty()) continue;  // nothing near, or an attribute (picked as itself)
    std::vector<AcDbObjectId> path = hit.path;
    path.push_back(hit.id);
    out.push_back(path);
  }
  return out;
}

namespace {

// A text's reference point: its position on the left baseline, aligned or fitted, else its
// alignment point.
bool TextAt(const ads_name n, double x, double y) {
  AcDbObjectId id;
  AcDbEntity* ent = nullptr;
  if (acdbGetObjectId(id, n) != Acad::eOk || acdbOpenAcDbEntity(ent, id, AcDb::kForRead) != Acad::eOk || !ent)
    return false;
  bool at = false;
  if (auto* t = AcDbText::cast(ent)) {
    int h = t->horizontalMode();
    bool byPosition = h == AcDb::kTextAlign || h == AcDb::kTextFit ||
                      (h == AcDb::kTextLeft && t->verticalMode() == AcDb::kTextBase);
    AcGePoint3d p = byPosition ? t->position() : t->alignmentPoint();
    at = std::fabs(p.x - x) <= 1e-8 && std::fabs(p.y - y) <= 1e-8;
  }
  ent->close();
  return at;
}

void Window(double ax, double ay, double bx, double by, bool crossing, const resbuf* filter, Set& set,
            int method) {
  if (crossing && ax == bx && ay == by) {
    // A crossing window shrunk to a point finds what passes through the point, and the texts
    // (attribute definitions among them) whose reference point is there.
    for (auto& e : EntitiesNear(ax - 1e-8, ay - 1e-8, ax + 1e-8, ay + 1e-8, filter)) {
      ads_name n = {e.first, e.second};
      if (IsShown(n) && (TextAt(n, ax, ay) || Distance(n, ax, ay, false) <= 1e-9)) Add(set, n, method);
    }
    return;
  }
  PolygonSelect(Rect(ax, ay, bx, by), crossing ? Test::kCrossing : Test::kWindow, filter, set, method);
}

void Report(int found, int total) {
  if (tvx_input_quiet()) return;
  tvx_transcript_append(L"\n" + std::to_wstring(found) + L" 個を検出" +
                        (total != found ? L"、合計 " + std::to_wstring(total) + L" 個" : L""));
}

bool ReadPoint(const resbuf* rb, double p[3]) {
  if (!rb || (rb->restype != RTPOINT && rb->restype != RT3DPOINT)) return false;
  p[0] = rb->resval.rpoint[0];
  p[1] = rb->resval.rpoint[1];
  p[2] = rb->restype == RTPOINT ? 0 : rb->resval.rpoint[2];
  return true;
}

// A corner as a world point. An object-snap word may come first, as at any point prompt: "NON"
// leaves the corner unsnapped, a mode word snaps a typed corner with its modes.
int AskCorner(const std::wstring& prompt, double p[3]) {
  int snapMask = 0;
  for (;;) {
    std::wstring text;
    int rc = tvx_input_answer(prompt, false, &text, p);
    if (rc == RTNORM) return RTNORM;
    if (rc == RTKWORD && tvx_parse_point(text, p)) {
      ads_point snapped;
      if (snapMask > 0 && tvx_osnap_mask_point(p, snapMask, snapped)) ads_point_set(snapped, p);
      UcsToWorld(p, p);
      return RTNORM;
    }
    if (rc == RTKWORD) {
      std::wstring upper = tvx_upper(text);
      if (upper == L"NON" || upper == L"NONE" || upper == L"_NON" || upper == L"_NONE") {
        snapMask = 0;
        continue;
      }
      int mask = tvx_osnap_mask(text);
      if (mask > 0 && text.size() >= 3) {
        snapMask = mask;
        continue;
      }
    }
    if (rc == RTCAN || rc == RTNONE) return rc;
    if (!tvx_input_quiet()) tvx_transcript_append(L"\n点が必要です。");
  }
}

// ---- groups ----

AcDbDatabase* GroupDb() {
  AcApDocument* doc = acDocManager->curDocument();
  return doc ? doc->database() : nullptr;
}

AcDbGroup* OpenGroup(AcDbObjectId id) {
  AcDbGroup* g = nullptr;
  if (acdbOpenObject(g, id, AcDb::kForRead) != Acad::eOk) return nullptr;
  return g;
}

// Adds a group's live entities that pass the filter.
void AddGroup(AcDbGroup* g, const resbuf* filter, Set& found) {
  AcDbObjectIdArray ids;
  g->allEntityIds(ids);
  for (int i = 0; i < ids.length(); ++i) {
    ads_name n;
    if (acdbGetAdsName(n, ids[i]) == Acad::eOk && tvx_ss_filter_match(n, filter)) Add(found, n, 0);
  }
}

// PICKSTYLE bit 1: a picked member of a selectable group brings the whole group.
void AddPickedGroups(const LONG_PTR e[2], const resbuf* filter, Set& found) {
  if (!(tvx_sysvar_int(L"PICKSTYLE", 1) & 1)) return;
  // GROUP itself picks members one by one (its Add and Remove would otherwise take whole groups).
  std::wstring cmd = tvx_upper(tvx_sysvar_string(L"CMDNAMES"));
  cmd = cmd.substr(cmd.rfind(L'\'') == std::wstring::npos ? 0 : cmd.rfind(L'\'') + 1);
  if (cmd == L"GROUP" || cmd == L"-GROUP") return;
  AcDbObjectId eid;
  if (acdbGetObjectId(eid, e) != Acad::eOk) return;
  AcDbDictionary* d = nullptr;
  if (!GroupDb() || GroupDb()->getGroupDictionary(d, AcDb::kForRead) != Acad::eOk) return;
  AcDbDictionaryIterator* it = d->newIterator();
  for (; it && !it->done(); it->next())
    if (AcDbGroup* g = OpenGroup(it->objectId())) {
      if (g->isSelectable() && g->has(eid)) AddGroup(g, filter, found);
      g->close();
    }
  delete it;
  d->close();
}

// "G" at the selection prompt: the entities of a named group.
int AskGroupMembers(const resbuf* filter, Set& found) {
  std::wstring name;
  int rc = tvx_input_answer(L"\nグループ名を入力: ", false, &name);
  if (rc != RTKWORD) return rc == RTCAN ? RTCAN : RTNONE;
  AcDbDictionary* d = nullptr;
  if (!GroupDb() || GroupDb()->getGroupDictionary(d, AcDb::kForRead) != Acad::eOk) return RTERROR;
  AcDbObjectId id;
  if (d->getAt(tvx_upper(name).c_str(), id) != Acad::eOk) d->getAt(name.c_str(), id);
  d->close();
  AcDbGroup* g = id.isNull() ? nullptr : OpenGroup(id);
  if (!g) {
    if (!tvx_input_quiet()) tvx_transcript_append(L"\nグループ \"" + name + L"\" は存在しません。");
    return RTERROR;
  }
  AddGroup(g, filter, found);
  g->close();
  return RTNORM;
}

// One round of the interactive selection goes through the document's selection filters: they may
// keep objects out of an add and change which entries a remove takes out. Without the document's
// duplicate switch an object is held once (an add of a held object adds nothing).
void ApplyRound(const Set& found, bool removing, Set& set) {
  AcApDocument* doc = acDocManager ? acDocManager->curDocument() : nullptr;
  bool duplicates = doc && isAllowDuplicateSelection(doc);
  if (removing) {
    AcDbIntArray indexes;
    for (int j = 0; j < static_cast<int>(set.size()); ++j)
      if (Contains(found, set[static_cast<size_t>(j)].ent)) indexes.append(j);
    if (doc) tvx_ssget_run_remove_filters(doc, 0, Ids(set), Ids(found), indexes);
    std::vector<bool> leaves(set.size(), false);
    for (int k = 0; k < indexes.length(); ++k)
      if (indexes[k] >= 0 && indexes[k] < static_cast<int>(set.size()))
        leaves[static_cast<size_t>(indexes[k])] = true;
    Set kept;
    for (size_t j = 0; j < set.size(); ++j)
      if (!leaves[j]) kept.push_back(set[j]);
    set.swap(kept);
    return;
  }
  Set adding;
  for (const Member& m : found)
    if (duplicates || (!Contains(set, m.ent) && !Contains(adding, m.ent))) adding.push_back(m);
  if (adding.empty()) return;
  std::vector<int> out;
  if (doc) out = tvx_ssget_run_add_filters(doc, 0, Ids(set), Ids(adding));
  for (size_t i = 0; i < adding.size(); ++i)
    if (std::find(out.begin(), out.end(), static_cast<int>(i)) == out.end()) set.push_back(adding[i]);
}

// The interactive selection: rounds of answers until Enter (or one round with single).
int Interactive(const resbuf* filter, bool single, const ACHAR* addPrompt, const ACHAR* removePrompt,
                Set& set) {
  bool removing = false;
  // An object-snap word before the next point ("NON" then a point, as the host takes it): the
  // point it snaps to is the pick; "NON" leaves it as typed.
  int snapMask = 0;
  for (;;) {
    std::wstring prompt = removing ? (removePrompt ? removePrompt : L"\nオブジェクトを除外: ")
                                   : (addPrompt ? addPrompt : L"\nオブジェクトを選択: ");
    std::wstring text;
    double p[3];
    TvxEvent token;
    int rc = tvx_input_answer(prompt, false, &text, p, &token);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNONE) return RTNORM;
    Set found;
    if (rc == RTENAME) {
      if (tvx_ss_filter_match(token.name, filter)) {
        Add(found, token.name, token.hasPoint ? 1 : 0, token.point);
        if (token.hasPoint) AddPickedGroups(token.name, filter, found);
      }
    } else if (rc == RTPICKS) {
      if (Set* s = Find(token.name))
        for (const Member& m : *s)
          if (tvx_ss_filter_match(m.ent, filter)) AddMember(found, m);
    } else {
      std::wstring kw = tvx_upper(text);
      bool typedPoint = rc == RTKWORD && tvx_parse_point(text, p);
      if (typedPoint) UcsToWorld(p, p);
      if ((rc == RTNORM || typedPoint) && snapMask > 0) {
        ads_point snapped;
        if (tvx_osnap_mask_point(p, snapMask, snapped)) ads_point_set(snapped, p);
      }
      snapMask = 0;
      if (rc == RTNORM || typedPoint) {
        LONG_PTR e[2];
        if (PickAt(p[0], p[1], filter, e)) {
          Add(found, e, 1, p);
          AddPickedGroups(e, filter, found);
        } else {
          // An empty pick starts a window (left to right) or a crossing (right to left).
          double q[3];
          int r = AskCorner(L"\nもう一方のコーナーを指定: ", q);
          if (r == RTCAN) return RTCAN;
          if (r == RTNORM) Window(p[0], p[1], q[0], q[1], q[0] < p[0], filter, found, q[0] < p[0] ? 3 : 2);
        }
      } else if (kw == L"W" || kw == L"C" || kw == L"WINDOW" || kw == L"CROSSING") {
        double a[3], b[3];
        int r = AskCorner(L"\n1 つ目のコーナーを指定: ", a);
        if (r == RTCAN) return RTCAN;
        if (r == RTNORM) r = AskCorner(L"\nもう一方のコーナーを指定: ", b);
        if (r == RTCAN) return RTCAN;
        bool crossing = kw[0] == L'C';
        if (r == RTNORM) Window(a[0], a[1], b[0], b[1], crossing, filter, found, crossing ? 3 : 2);
      } else if (kw == L"L" || kw == L"LAST") {
        ads_name last;
        if (acdbEntLast(last) == RTNORM && tvx_ss_filter_match(last, filter)) Add(found, last, 0);
      } else if (kw == L"P" || kw == L"PREVIOUS") {
        for (const Member& m : g_previous)
          if (tvx_ss_filter_match(m.ent, filter)) AddMember(found, m);
      } else if (kw == L"ALL") {
        for (auto& e : AllEntities(filter)) {
          LONG_PTR n[2] = {e.first, e.second};
          if (IsShown(n, true)) Add(found, n, 0);
        }
      } else if (kw == L"R" || kw == L"REMOVE") {
        removing = true;
        continue;
      } else if (kw == L"A" || kw == L"ADD") {
        removing = false;
        continue;
      } else if (kw == L"AU" || kw == L"AUTO") {
        // Picks and empty-pick boxes are already the default; the mode itself keeps add/remove.
        continue;
      } else if (kw == L"G" || kw == L"GROUP") {
        if (AskGroupMembers(filter, found) == RTCAN) return RTCAN;
      } else if (kw == L"NON" || kw == L"NONE" || kw == L"_NON" || kw == L"_NONE") {
        continue;
      } else if (text.size() >= 3 && tvx_osnap_mask(text) > 0) {
        snapMask = tvx_osnap_mask(text);
        continue;
      } else {
        if (!tvx_input_quiet()) tvx_transcript_append(L"\n点またはオプション キーワードが必要です。");
        continue;
      }
    }
    ApplyRound(found, removing, set);
    Report(static_cast<int>(found.size()), static_cast<int>(set.size()));
    if (single && !found.empty()) return RTNORM;
  }
}

}  // namespace

bool tvx_ss_filter_match(const ads_name ent, const resbuf* filter) {
  if (!filter) return true;
  if (!tvxEntHasList(ent)) return false;
  EntGroups groups(ent);
  const resbuf* f = filter;
  return Eval(groups, f, L"AND");
}

int tvx_ss_count() {
  return static_cast<int>(g_sets.size());
}

int acedSSGet(const ACHAR* rawMode, const void* pt1, const void* pt2, const resbuf* filter, ads_name ss) {
  if (!ss) return RTERROR;
  ss[0] = ss[1] = 0;
  std::wstring mode = rawMode ? tvx_upper(rawMode) : L"";
  while (!mode.empty() && mode[0] == L'_') mode.erase(0, 1);
  // ":N" combines with the other modes: picks keep what they hit inside blocks.
  bool nested = false;
  for (size_t at; (at = mode.find(L":N")) != std::wstring::npos;) {
    mode.erase(at, 2);
    nested = true;
  }
  Set set;
  // Points given as arguments are UCS points (the prompts' argument of ":$" is no point).
  double w1[3] = {0, 0, 0}, w2[3] = {0, 0, 0};
  bool pointArgs = mode.empty() || mode == L"W" || mode == L"C" || mode == L":E";
  if (pointArgs && pt1) UcsToWorld(static_cast<const double*>(pt1), w1);
  if (pointArgs && pt2) UcsToWorld(static_cast<const double*>(pt2), w2);
  const double* p1 = pt1 ? (pointArgs ? w1 : static_cast<const double*>(pt1)) : nullptr;
  const double* p2 = pt2 ? w2 : nullptr;
  int rc = RTNORM;
  if (mode.empty() && p1) {
    LONG_PTR e[2];
    if (PickAt(p1[0], p1[1], filter, e)) Add(set, e, 1, p1);
  } else if (mode.empty() || mode == L":S" || mode == L":$" || mode == L":S:$") {
    const ACHAR* const* prompts =
        mode.find(L'$') != std::wstring::npos ? static_cast<const ACHAR* const*>(pt1) : nullptr;
    rc = Interactive(filter, mode.find(L":S") != std::wstring::npos, prompts ? prompts[0] : nullptr,
                     prompts ? prompts[1] : nullptr, set);
  } else if (mode == L"X") {
    for (auto& e : AllEntities(filter)) {
      LONG_PTR n[2] = {e.first, e.second};
      Add(set, n, 0);
    }
  } else if (mode == L"L") {
    ads_name last;
    if (acdbEntLast(last) == RTNORM && tvx_ss_filter_match(last, filter)) Add(set, last, 0);
  } else if (mode == L"P") {
    for (const Member& m : g_previous)
      if (tvx_ss_filter_match(m.ent, filter)) AddMember(set, m);
  } else if (mode == L"I") {
    for (const Member& m : g_pickFirst)
      if (tvx_ss_filter_match(m.ent, filter)) AddMember(set, m);
  } else if ((mode == L"W" || mode == L"C") && p1 && p2) {
    Window(p1[0], p1[1], p2[0], p2[1], mode == L"C", filter, set, mode == L"C" ? 3 : 2);
  } else if ((mode == L"WP" || mode == L"CP" || mode == L"F") && p1) {
    std::vector<AcGePoint3d> pts;
    for (const resbuf* rb = static_cast<const resbuf*>(pt1); rb; rb = rb->rbnext) {
      double p[3];
      if (ReadPoint(rb, p)) {
        UcsToWorld(p, p);
        pts.emplace_back(p[0], p[1], p[2]);
      }
    }
    if (pts.size() < (mode == L"F" ? 2u : 3u)) return RTERROR;
    Test test = mode == L"F" ? Test::kFence : (mode == L"CP" ? Test::kCrossing : Test::kWindow);
    PolygonSelect(pts, test, filter, set, mode == L"F" ? 4 : (mode == L"CP" ? 3 : 2));
  } else if (mode == L":E" && p1) {
    double r = PickRadius();
    for (auto& e : EntitiesNear(p1[0] - r, p1[1] - r, p1[0] + r, p1[1] + r, filter)) {
      ads_name n = {e.first, e.second};
      if (IsShown(n) && Distance(n, p1[0], p1[1]) <= r) Add(set, n, 1, p1);
    }
  } else {
    return RTERROR;
  }
  if (rc == RTCAN) return RTCAN;
  if (AcApDocument* doc = acDocManager ? acDocManager->curDocument() : nullptr; doc && !set.empty()) {
    std::vector<int> out = tvx_ssget_run_end_filters(doc, Acad::eNormal, 0, Ids(set));
    Set kept;
    for (size_t i = 0; i < set.size(); ++i)
      if (std::find(out.begin(), out.end(), static_cast<int>(i)) == out.end()) kept.push_back(set[i]);
    set.swap(kept);
  }
  if (set.empty()) return RTERROR;
  if (nested)
    for (Member& m : set) {
      if (m.method != 1) continue;
      NestedHit hit;
      double best = 1e300;
      bool found = false;
      NestedInEntity(m.ent, m.point[0], m.point[1], PickRadius(), best, &hit, found);
      if (!found || hit.path.empty()) continue;
      m.nested.push_back(hit.id);
      // Containers innermost first, the top-level entity (the member itself) left out.
      for (size_t k = hit.path.size(); k-- > 1;) m.nested.push_back(hit.path[k]);
    }
  g_previous = set;
  NewSet(set, ss);
  return RTNORM;
}

int acedSSFree(const ads_name ss) {
  if (!ss || !g_sets.erase(ss[0])) return RTERROR;
  return RTNORM;
}

int acedSSLength(const ads_name ss, Adesk::Int32* len) {
  Set* s = Find(ss);
  if (!s || !len) return RTERROR;
  *len = static_cast<Adesk::Int32>(s->size());
  return RTNORM;
}

int acedSSName(const ads_name ss, Adesk::Int32 i, ads_name entres) {
  Set* s = Find(ss);
  if (!s || !entres || i < 0 || static_cast<size_t>(i) >= s->size()) return RTERROR;
  entres[0] = (*s)[i].ent[0];
  entres[1] = (*s)[i].ent[1];
  return RTNORM;
}

int acedSSAdd(const ads_name ename, const ads_name sname, ads_name result) {
  if (!result) return RTERROR;
  if (!sname || ads_name_nil(sname)) {
    Set set;
    if (ename && !ads_name_nil(ename)) Add(set, ename, 0);
    NewSet(set, result);
    return RTNORM;
  }
  Set* s = Find(sname);
  if (!s) return RTERROR;
  if (ename && !ads_name_nil(ename)) Add(*s, ename, 0);
  if (result != sname) ads_name_set(sname, result);
  return RTNORM;
}

int acedSSDel(const ads_name ename, const ads_name ss) {
  Set* s = Find(ss);
  if (!s || !ename) return RTERROR;
  return s->remove(ename) ? RTNORM : RTERROR;
}

int acedSSMemb(const ads_name ename, const ads_name ss) {
  Set* s = Find(ss);
  return s && ename && Contains(*s, ename) ? RTNORM : RTERROR;
}

int acedSSSetFirst(const ads_name pset, const ads_name) {
  g_pickFirst.clear();
  if (pset && !ads_name_nil(pset)) {
    Set* s = Find(pset);
    if (!s) return RTERROR;
    g_pickFirst = *s;
  }
  return RTNORM;
}

int acedSSGetFirst(resbuf** gset, resbuf** pset) {
  if (gset) *gset = nullptr;
  if (!pset) return RTERROR;
  *pset = nullptr;
  if (g_pickFirst.empty()) return RTNORM;
  ads_name ss;
  NewSet(g_pickFirst, ss);
  *pset = acutBuildList(RTPICKS, ss, 0);
  return RTNORM;
}

int acedSSNameX(resbuf** rbpp, const ads_name ss, int i) {
  if (!rbpp) return RTERROR;
  *rbpp = nullptr;
  Set* s = Find(ss);
  if (!s || i < -1 || i >= static_cast<int>(s->size())) return RTERROR;
  resbuf* head = nullptr;
  resbuf** tail = &head;
  auto append = [&](resbuf* rb) {
    *tail = rb;
    while (*tail) tail = &(*tail)->rbnext;
  };
  for (size_t k = 0; k < s->size(); ++k) {
    if (i >= 0 && static_cast<int>(k) != i) continue;
    const Member& m = (*s)[k];
    append(acutBuildList(RTLB, RTSHORT, m.method, RTENAME, m.ent, RTSHORT, 0, 0));
    if (m.method == 1) {
      append(acutBuildList(RTLB, RTSHORT, 0, RT3DPOINT, m.point, RTLE, 0));
      for (AcDbObjectId id : m.nested) {
        ads_name n = {0, 0};
        if (acdbGetAdsName(n, id) == Acad::eOk) append(acutBuildList(RTENAME, n, 0));
      }
      append(acutBuildList(RTLE, 0));
    } else if (m.method == 2 || m.method == 3 || m.method == 4) {
      // The entity names the polygon -1, whose point descriptors follow in their own list.
      append(acutBuildList(RTSHORT, -1, RTLE, RTLB, RTSHORT, -1, 0));
      for (const AcGePoint3d& p : m.polygon) {
        ads_point q = {p.x, p.y, p.z};
        append(acutBuildList(RTLB, RTSHORT, 0, RT3DPOINT, q, RTLE, 0));
      }
      append(acutBuildList(RTLE, 0));
    } else {
      append(acutBuildList(RTLE, 0));
    }
  }
  *rbpp = head;
  return RTNORM;
}

namespace {
void SetErrno(int v) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = static_cast<short>(v);
  tvx_sysvar_set_internal(L"ERRNO", &rb, false);
}

// One pick answer: RTNORM with a point (picked, typed or from an entity token), RTKWORD for a
// keyword of acedInitGet (read with acedGetInput), RTNONE, RTCAN. Null input is never refused here:
// Enter ends an entity pick whatever the flags say.
int AskPick(const ACHAR* prompt, const TvxInitGet& ig, double p[3], LONG_PTR token[2], bool* haveToken) {
  *haveToken = false;
  for (;;) {
    std::wstring text;
    TvxEvent ev;
    int rc = tvx_input_answer(prompt ? prompt : L"\nオブジェクトを選択: ", false, &text, p, &ev);
    if (rc == RTENAME) {
      token[0] = ev.name[0];
      token[1] = ev.name[1];
      *haveToken = true;
      for (int k = 0; k < 3; ++k) p[k] = ev.point[k];
      return RTNORM;
    }
    if (rc == RTKWORD) {
      if (tvx_parse_point(text, p)) return RTNORM;
      if (tvx_initget_keyword(ig, text) == RTKWORD) return RTKWORD;
      if (!tvx_input_quiet()) tvx_transcript_append(L"\n点またはオプション キーワードが必要です。");
      continue;
    }
    return rc;
  }
}
}  // namespace

int acedEntSel(const ACHAR* prompt, ads_name entres, ads_point ptres) {
  if (!entres || !ptres) return RTERROR;
  double p[3] = {0, 0, 0};
  LONG_PTR token[2];
  bool haveToken = false;
  int rc = AskPick(prompt, tvx_initget_take(), p, token, &haveToken);
  if (rc == RTCAN || rc == RTKWORD) return rc;
  if (rc == RTNONE) {
    SetErrno(52);
    return RTERROR;
  }
  LONG_PTR e[2];
  if (haveToken) {
    e[0] = token[0];
    e[1] = token[1];
  } else if (!PickAt(p[0], p[1], nullptr, e)) {
    SetErrno(7);
    return RTERROR;
  }
  entres[0] = e[0];
  entres[1] = e[1];
  ads_point_set(p, ptres);
  return RTNORM;
}

namespace {
// A nested pick at p: the innermost entity, its model-to-world matrix, its containers (innermost
// first, as entity names). Attributes and top-level entities come with the identity and no list.
int NestedResult(const double p[3], ads_name entres, AcGeMatrix3d* xform, resbuf** refstkres) {
  NestedHit hit;
  if (!NestedPickAt(p[0], p[1], nullptr, &hit)) {
    SetErrno(7);
    return RTERROR;
  }
  ads_name n = {0, 0};
  if (acdbGetAdsName(n, hit.id) != Acad::eOk) return RTERROR;
  resbuf* head = nullptr;
  if (refstkres) {
    resbuf** tail = &head;
    for (size_t k = hit.path.size(); k-- > 0;) {
      ads_name c = {0, 0};
      if (acdbGetAdsName(c, hit.path[k]) != Acad::eOk) continue;
      *tail = acutBuildList(RTENAME, c, 0);
      if (!*tail) {
        acutRelRb(head);
        return RTERROR;
      }
      tail = &(*tail)->rbnext;
    }
    *refstkres = head;
  }
  ads_name_set(n, entres);
  *xform = hit.path.empty() ? AcGeMatrix3d::kIdentity : hit.xform;
  return RTNORM;
}

// One nested pick answer: asked for (pickflag false) or at *ptres.
int NestedPick(const ACHAR* prompt, ads_name entres, ads_point ptres, bool ask, AcGeMatrix3d* xform,
               resbuf** refstkres) {
  *xform = AcGeMatrix3d::kIdentity;
  if (refstkres) *refstkres = nullptr;
  if (!ask) return NestedResult(ptres, entres, xform, refstkres);
  double p[3] = {0, 0, 0};
  LONG_PTR token[2];
  bool haveToken = false;
  int rc = AskPick(prompt, tvx_initget_take(), p, token, &haveToken);
  if (rc == RTCAN || rc == RTKWORD) return rc;
  if (rc == RTNONE) {
    SetErrno(52);
    return RTERROR;
  }
  ads_point_set(p, ptres);
  if (haveToken) {
    // An entity answer from acedCommandS names the entity itself.
    entres[0] = token[0];
    entres[1] = token[1];
    return RTNORM;
  }
  return NestedResult(p, entres, xform, refstkres);
}
}  // namespace

int acedNEntSelP(const ACHAR* prompt, ads_name entres, ads_point ptres, int pickflag, ads_matrix xformres,
                 resbuf** refstkres) {
  if (!entres || !ptres) return RTERROR;
  AcGeMatrix3d m;
  int rc = NestedPick(prompt, entres, ptres, !pickflag, &m, refstkres);
  if (xformres)
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) xformres[r][c] = m(r, c);
  return rc;
}

// The 4x3 form: rows 0-2 are the matrix's columns (the block's axes in the world), row 3 the
// translation.
int acedNEntSel(const ACHAR* prompt, ads_name entres, ads_point ptres, ads_point xformres[4],
                resbuf** refstkres) {
  if (!entres || !ptres) return RTERROR;
  AcGeMatrix3d m;
  int rc = NestedPick(prompt, entres, ptres, true, &m, refstkres);
  if (xformres)
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 3; ++c) xformres[r][c] = m(c, r);
  return rc;
}

bool tvx_pick_first_add_at(double worldX, double worldY) {
  if (tvx_sysvar_int(L"PICKFIRST") != 1) return false;
  LONG_PTR e[2];
  double p[3] = {worldX, worldY, 0};
  if (!PickAt(worldX, worldY, nullptr, e) || Contains(g_pickFirst, e)) return false;
  Add(g_pickFirst, e, 1, p);
  return true;
}

void tvx_pick_first_clear() {
  g_pickFirst.clear();
}

bool tvx_pick_first_take(std::vector<AcDbObjectId>& ids) {
  if (g_pickFirst.empty() || tvx_sysvar_int(L"PICKFIRST") != 1) return false;
  for (const Member& m : g_pickFirst) {
    AcDbObjectId id;
    if (acdbGetObjectId(id, m.ent) == Acad::eOk) ids.push_back(id);
  }
  g_previous = g_pickFirst;
  g_pickFirst.clear();
  return true;
}

bool tvx_layer_shown(AcDbObjectId layerId, bool offLayersCount) {
  AcDbLayerTableRecord* layer = nullptr;
  if (layerId.isNull() || acdbOpenObject(layer, layerId, AcDb::kForRead) != Acad::eOk || !layer) return true;
  bool shown = !layer->isFrozen() && (offLayersCount || !layer->isOff());
  layer->close();
  return shown;
}

bool tvx_entity_shown(const AcDbEntity* ent, bool offLayersCount) {
  return ent && ent->visibility() != AcDb::kInvisible && tvx_layer_shown(ent->layerId(), offLayersCount);
}
