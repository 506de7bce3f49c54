// AcDbEntity: the common properties of every entity.
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <functional>
#include <mutex>
#include <unordered_set>

#include "db/dbents.h"
#include "db/internal.h"

// Layer and linetype are each held as an object id and a name: the id answers while it leads to a
// record, and the name stands in when it does not. The setters by name look the name up in the
// database tvxNameDb gives, and tvxResolveNames later turns names into ids of a given database.
// Setters that can refuse a value do so before assertWriteEnabled, so a refused call changes
// nothing; forEachSub then hands the new value to sub-entities. The geometry methods are base
// answers, several of them built on transformBy and getGeomExtents, which a derived class has to
// supply.
TVX_DB_DEFINE_MEMBERS(AcDbEntity, AcDbObject, nullptr, nullptr)

static ACHAR* dupStr(const std::wstring& s) {
  // Callers free the copy with acutDelString, which releases with free().
  auto* p = static_cast<ACHAR*>(std::malloc((s.size() + 1) * sizeof(ACHAR)));
  // The extra character copied is the terminating null; when memory runs out the caller gets null.
  if (p) std::wmemcpy(p, s.c_str(), s.size() + 1);
  return p;
}

// Equal texts give the same address: interning "0" twice returns one pointer. The set keeps each
// string in its own node, so growth by later insertions does not move strings already handed out.
const std::wstring* TvxName::Intern(const std::wstring& text) {
  // Never freed: entities of every database point into it until the program ends.
  static auto* names = new std::unordered_set<std::wstring>();
  static std::mutex guard;
  // Held for the lookup too, since another thread's insertion may rehash the set meanwhile.
  std::lock_guard<std::mutex> lock(guard);
  return &*names->insert(text).first;
}

const std::wstring* TvxName::EmptyText() {
  // Interned on the first call only, so later calls do not take the lock in Intern.
  static const std::wstring* empty = Intern(std::wstring());
  return empty;
}

AcDbEntity::AcDbEntity() {
  static const TvxName zero(L"0"), byLayer(L"ByLayer");
  // Only names are given here, as no database is known yet; the ids come from a setter,
  // setDatabaseDefaults or tvxResolveNames.
  m_layerName = zero;
  m_linetypeName = byLayer;
  m_color.setColorIndex(256);
}

// Sub-entities (vertices, attributes) follow their owner when asked (doSubents).
static void forEachSub(AcDbEntity* e, bool doSubents, const std::function<void(AcDbEntity*)>& f) {
  if (!doSubents) return;
  // An entity that is not a TvxComplexEntity has nothing to pass the change to, and doSubents is
  // then without effect.
  auto* c = dynamic_cast<TvxComplexEntity*>(e);
  if (!c) return;
  for (AcDbObjectId s : c->tvxSubEntities())
    if (auto* sub = tvxPeekAs<AcDbEntity>(s)) {
      // The callbacks write the sub-entity's members directly, past its public setters, so it is
      // made ready for writing here.
      sub->assertWriteEnabled();
      f(sub);
    }
}

ACHAR* AcDbEntity::layer() const {
  // The record is asked first, so a renamed layer shows its present name even though m_layerName
  // still holds the old one.
  auto* r = tvxPeekAs<AcDbSymbolTableRecord>(m_layerId);
  return dupStr(r ? std::wstring(r->getName()) : m_layerName);
}
ACHAR* AcDbEntity::linetype() const {
  auto* r = tvxPeekAs<AcDbSymbolTableRecord>(m_linetypeId);
  return dupStr(r ? std::wstring(r->getName()) : m_linetypeName);
}

static AcDbObjectId lookUp(AcDbObjectId table, const ACHAR* name) {
  AcDbObjectId id;
  auto* t = tvxPeekAs<AcDbSymbolTable>(table);
  // The status is not looked at: callers recognise a miss by a null id.
  if (t) t->getAt(name, id);
  return id;
}

Acad::ErrorStatus AcDbEntity::setLayer(const ACHAR* name, bool doSubents, bool) {
  if (!name || !*name) return Acad::eInvalidInput;
  AcDbDatabase* db = tvxNameDb(this);
  AcDbObjectId id;
  std::wstring n = name;
  if (db) {
    id = lookUp(db->layerTableId(), name);
    if (id.isNull()) return Acad::eKeyNotFound;
    // The record's own spelling is kept instead of the caller's. With no database at all, any name
    // that is not empty is taken as given.
    n = tvxPeekAs<AcDbSymbolTableRecord>(id)->getName();
  }
  // The id may come from a database that tvxNameDb found while the entity itself is in none; then
  // only the name is kept.
  if (!database()) id.setNull();
  assertWriteEnabled();
  m_layerId = id;
  m_layerName = n;
  forEachSub(this, doSubents, [&](AcDbEntity* s) { s->tvxSetLayerRaw(id, n); });
  return Acad::eOk;
}
Acad::ErrorStatus AcDbEntity::setLayer(AcDbObjectId id, bool doSubents, bool) {
  auto* r = tvxPeekAs<AcDbLayerTableRecord>(id);
  if (!r) return Acad::eInvalidInput;
  // An entity in a database takes ids of that database only; one in no database takes any id that
  // opens as a layer.
  if (database() && id.database() != database()) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_layerId = id;
  m_layerName = r->getName();
  forEachSub(this, doSubents, [&](AcDbEntity* s) { s->tvxSetLayerRaw(id, m_layerName); });
  return Acad::eOk;
}
Acad::ErrorStatus AcDbEntity::setLinetype(const ACHAR* name, bool doSubents) {
  if (!name || !*name) return Acad::eInvalidInput;
  AcDbDatabase* db = tvxNameDb(this);
  AcDbObjectId id;
  std::wstring n = name;
  if (db) {
    id = lookUp(db->linetypeTableId(), name);
    if (id.isNull()) return Acad::eKeyNotFound;
    n = tvxPeekAs<AcDbSymbolTableRecord>(id)->getName();
  }
  if (!database()) id.setNull();
  assertWriteEnabled();
  m_linetypeId = id;
  m_linetypeName = n;
  forEachSub(this, doSubents, [&](AcDbEntity* s) { s->tvxSetLinetypeRaw(id, n); });
  return Acad::eOk;
}
Acad::ErrorStatus AcDbEntity::setLinetype(AcDbObjectId id, bool doSubents) {
  auto* r = tvxPeekAs<AcDbLinetypeTableRecord>(id);
  if (!r) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_linetypeId = id;
  m_linetypeName = r->getName();
  forEachSub(this, doSubents, [&](AcDbEntity* s) { s->tvxSetLinetypeRaw(id, m_linetypeName); });
  return Acad::eOk;
}
Acad::ErrorStatus AcDbEntity::setLinetypeScale(double v, bool doSubents) {
  if (v <= 0) return Acad::eInvalidInput;
  assertWriteEnabled();
  tvxSetLtscaleRaw(v);
  forEachSub(this, doSubents, [&](AcDbEntity* s) { s->tvxSetLtscaleRaw(v); });
  return Acad::eOk;
}
Acad::ErrorStatus AcDbEntity::setColorIndex(Adesk::UInt16 c, bool doSubents) {
  // 0 to 256 are accepted, 257 is refused; the type is unsigned, so there is no lower check.
  if (c > 256) return Acad::eOutOfRange;
  assertWriteEnabled();
  m_color.setColorIndex(c);
  forEachSub(this, doSubents, [&](AcDbEntity* s) { s->m_color = m_color; });
  return Acad::eOk;
}
Acad::ErrorStatus AcDbEntity::setColor(const AcCmColor& c, bool doSubents) {
  assertWriteEnabled();
  m_color = c;
  forEachSub(this, doSubents, [&](AcDbEntity* s) { s->m_color = c; });
  return Acad::eOk;
}
Acad::ErrorStatus AcDbEntity::setLineWeight(AcDb::LineWeight w, bool doSubents) {
  assertWriteEnabled();
  m_lineWeight = w;
  forEachSub(this, doSubents, [&](AcDbEntity* s) { s->m_lineWeight = w; });
  return Acad::eOk;
}
Acad::ErrorStatus AcDbEntity::setTransparency(const AcCmTransparency& t, bool doSubents) {
  assertWriteEnabled();
  m_transparency = t;
  forEachSub(this, doSubents, [&](AcDbEntity* s) { s->m_transparency = t; });
  return Acad::eOk;
}
ACHAR* AcDbEntity::plotStyleName() const {
  return dupStr(L"ByLayer");
}
Acad::ErrorStatus AcDbEntity::setVisibility(AcDb::Visibility v, bool doSubents) {
  assertWriteEnabled();
  m_visibility = v;
  forEachSub(this, doSubents, [&](AcDbEntity* s) { s->m_visibility = v; });
  return Acad::eOk;
}

Acad::ErrorStatus AcDbEntity::setPropertiesFrom(const AcDbEntity* e, bool doSubents) {
  if (!e) return Acad::eNullEntityPointer;
  assertWriteEnabled();
  if (database() && e->database() && database() != e->database()) {
    // Ids of another database mean nothing here, so layer and linetype go over by name. A name
    // this database lacks leaves the entity's present one in place, and the remaining properties
    // are still copied.
    ACHAR* n = e->layer();
    setLayer(n, doSubents);
    std::free(n);
    n = e->linetype();
    setLinetype(n, doSubents);
    std::free(n);
  } else {
    m_layerId = e->m_layerId;
    m_layerName = e->m_layerName;
    m_linetypeId = e->m_linetypeId;
    m_linetypeName = e->m_linetypeName;
  }
  tvxSetLtscaleRaw(e->tvxLtscaleRaw());
  m_color = e->m_color;
  m_lineWeight = e->m_lineWeight;
  m_transparency = e->m_transparency;
  m_visibility = e->m_visibility;
  // Sub-entities copy from this entity, not from e, so after a copy between databases they get the
  // layer and linetype found here.
  forEachSub(this, doSubents, [&](AcDbEntity* s) {
    s->m_layerId = m_layerId, s->m_layerName = m_layerName, s->m_linetypeId = m_linetypeId;
    s->m_linetypeName = m_linetypeName, s->m_color = m_color;
    s->tvxSetLtscaleRaw(tvxLtscaleRaw());
    s->m_lineWeight = m_lineWeight, s->m_transparency = m_transparency, s->m_visibility = m_visibility;
  });
  return Acad::eOk;
}

void AcDbEntity::setDatabaseDefaults() {
  setDatabaseDefaults(tvxNameDb(this));
}
void AcDbEntity::setDatabaseDefaults(AcDbDatabase* db) {
  if (!db) return;
  assertWriteEnabled();
  AcDbObjectId layer = db->clayer();
  if (auto* r = tvxPeekAs<AcDbSymbolTableRecord>(layer)) {
    m_layerName = r->getName();
    // The name is kept in either case, the id only when the entity is already in a database.
    m_layerId = database() ? layer : AcDbObjectId();
  }
  AcDbObjectId lt = db->celtype();
  if (auto* r = tvxPeekAs<AcDbSymbolTableRecord>(lt)) {
    m_linetypeName = r->getName();
    m_linetypeId = database() ? lt : AcDbObjectId();
  }
  m_color = db->cecolor();
  tvxSetLtscaleRaw(db->celtscale());
  m_lineWeight = db->celweight();
  // Called last, so it finds the common properties already set.
  subSetDatabaseDefaults(db);
}

void AcDbEntity::tvxResolveNames(AcDbDatabase* db) {
  if (!db) return;
  // An id that already belongs to db is kept without looking at the name.
  if (m_layerId.isNull() || m_layerId.database() != db) {
    AcDbObjectId id = lookUp(db->layerTableId(), m_layerName.c_str());
    // A name db does not have falls back to layer zero, and the stored name is then reread to
    // match the record.
    if (id.isNull()) id = db->layerZero();
    m_layerId = id;
    if (auto* r = tvxPeekAs<AcDbSymbolTableRecord>(id)) m_layerName = r->getName();
  }
  if (m_linetypeId.isNull() || m_linetypeId.database() != db) {
    AcDbObjectId id = lookUp(db->linetypeTableId(), m_linetypeName.c_str());
    if (id.isNull()) id = db->byLayerLinetype();
    m_linetypeId = id;
    if (auto* r = tvxPeekAs<AcDbSymbolTableRecord>(id)) m_linetypeName = r->getName();
  }
}

Acad::ErrorStatus AcDbEntity::highlight(const AcDbFullSubentPath&, bool) const {
  // One flag for the whole entity; the subentity path is not used.
  m_highlighted = true;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbEntity::unhighlight(const AcDbFullSubentPath&, bool) const {
  m_highlighted = false;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbEntity::draw() {
  return Acad::eOk;
}
void AcDbEntity::recordGraphicsModified(bool setModified) {
  if (setModified) assertWriteEnabled(false, true);
}

// Refuses until a derived class overrides it; getTransformedCopy and moveStretchPointsAt fail with
// it.
Acad::ErrorStatus AcDbEntity::transformBy(const AcGeMatrix3d&) {
  return Acad::eNotApplicable;
}
Acad::ErrorStatus AcDbEntity::getTransformedCopy(const AcGeMatrix3d& xform, AcDbEntity*& ent) const {
  ent = static_cast<AcDbEntity*>(clone());
  Acad::ErrorStatus es = ent->transformBy(xform);
  if (es != Acad::eOk) {
    // On failure the copy is destroyed and ent is null; on success the caller owns it.
    delete ent;
    ent = nullptr;
  }
  return es;
}
Acad::ErrorStatus AcDbEntity::getGeomExtents(AcDbExtents&) const {
  return Acad::eInvalidExtents;
}
Acad::ErrorStatus AcDbEntity::explode(AcArray<AcDbEntity*>&) const {
  return Acad::eNotApplicable;
}
Acad::ErrorStatus AcDbEntity::intersectWith(const AcDbEntity*, AcDb::Intersect, AcGePoint3dArray&,
                                            Adesk::IntPtr, Adesk::IntPtr) const {
  return Acad::eNotApplicable;
}
Acad::ErrorStatus AcDbEntity::getStretchPoints(AcGePoint3dArray& pts) const {
  AcDbIntArray a, b;
  return getGripPoints(pts, a, b);
}
Acad::ErrorStatus AcDbEntity::moveStretchPointsAt(const AcDbIntArray&, const AcGeVector3d& offset) {
  // The point indexes are not used: the whole entity moves by the offset.
  return transformBy(AcGeMatrix3d::translation(offset));
}
Acad::ErrorStatus AcDbEntity::getGripPoints(AcGePoint3dArray& pts, AcDbIntArray&, AcDbIntArray&) const {
  pts.removeAll();
  AcDbExtents ext;
  // The grips are two opposite corners: extents from (0,0,0) to (4,2,0) give those two points.
  // Without extents the list is empty and the result is still eOk.
  if (getGeomExtents(ext) == Acad::eOk) {
    pts.append(ext.minPoint());
    pts.append(ext.maxPoint());
  }
  return Acad::eOk;
}

void AcDbEntity::tvxReferences(std::vector<AcDbObjectId>& owned, std::vector<AcDbObjectId>& pointers) const {
  AcDbObject::tvxReferences(owned, pointers);
  // Layer and linetype are reported as pointers, not as owned objects; null ids are left out.
  if (!m_layerId.isNull()) pointers.push_back(m_layerId);
  if (!m_linetypeId.isNull()) pointers.push_back(m_linetypeId);
}
void AcDbEntity::tvxTranslateIds(AcDbIdMapping& m) {
  AcDbObject::tvxTranslateIds(m);
  // The ids alone go through the mapping; the stored names stay as they are.
  m_layerId = m.tvxTranslate(m_layerId);
  m_linetypeId = m.tvxTranslate(m_linetypeId);
}

void TvxExtrusion::set(AcGeVector3d n, double t) {
  // The plain extrusion is known by its bits: -0 or a normal a hair off +Z keeps a block.
  auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
  // With == a thickness of -0.0 would equal 0.0 and lose its sign when the block is dropped.
  if (bits(n.x) == bits(0.0) && bits(n.y) == bits(0.0) && bits(n.z) == bits(1.0) && bits(t) == bits(0.0)) {
    m_set.reset();
    return;
  }
  // A block already there is reused, so memory is taken only when leaving the plain extrusion.
  if (!m_set) m_set = std::make_unique<Set>();
  m_set->normal = n;
  m_set->thickness = t;
}
