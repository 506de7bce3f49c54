// ADS-level entity functions over the DXF field tables.
#include <cwctype>
#include <map>

#include "db/dbads.h"
#include "db/dbdict.h"
#include "db/dbdim.h"
#include "db/dbents.h"
#include "db/dbopaque.h"
#include "db/internal.h"

// Packs an id into two slots: n[0] holds the old-style id and n[1] the database pointer. A null id
// returns before either slot is written, so n then keeps what it held.
Acad::ErrorStatus acdbGetAdsName(ads_name& n, AcDbObjectId id) {
  if (id.isNull()) return Acad::eNullObjectId;
  n[0] = id.asOldId();
  n[1] = reinterpret_cast<LONG_PTR>(id.database());
  return Acad::eOk;
}
// Reads back n[0] alone; the database pointer in n[1] is not consulted. The id is cleared first,
// so a caller that ignores the status is left with a null id rather than an old one.
Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& id, const ads_name n) {
  id.setNull();
  if (!n || n[0] == 0) return Acad::eInvalidAdsName;
  id.setFromOldId(n[0]);
  return Acad::eOk;
}

static AcDbDatabase* workingDb() {
  return acdbHostApplicationServices()->workingDatabase();
}
// Peeks at the object without opening it, so there is nothing to close. A null or zero name gives
// null.
static AcDbObject* objectOf(const ads_name n) {
  AcDbObjectId id;
  if (!n || acdbGetObjectId(id, n) != Acad::eOk) return nullptr;
  return tvxPeek(id);
}

namespace {
// A count rather than a flag, so that guards can nest: the inner one going out of scope must not
// switch the outer one off. Each thread has its own count.
thread_local int g_adsAngles = 0;
}
// Multiplier for angles on their way out. With no guard alive it is about 57.2958, so pi/2 becomes
// 90; while a TvxAdsAngles lives it is 1.0 and pi/2 stays as it is.
double tvxRadToDegFactor() {
  return g_adsAngles ? 1.0 : 180.0 / 3.14159265358979323846;
}
TvxAdsAngles::TvxAdsAngles() {
  ++g_adsAngles;
}
TvxAdsAngles::~TvxAdsAngles() {
  --g_adsAngles;
}

static TvxDxfItems listOf(const AcDbObject* o) {
  // Must live until tvxDxfOut has run, because the factor is looked up while the groups are
  // produced.
  TvxAdsAngles radians;
  TvxDxfItems items;
  items.push_back(TvxDxfItem::Id(-1, o->objectId()));
  const wchar_t* type = tvxDxfNameOf(o);
  items.push_back(TvxDxfItem::S(0, type));
  items.push_back(TvxDxfItem::Id(330, o->ownerId()));
  items.push_back(TvxDxfItem::H(5, o->objectId().handle().value()));
  o->tvxDxfOut(items);
  return items;
}

resbuf* acdbEntGet(const ads_name ent) {
  return acdbEntGetX(ent, nullptr);
}

// Builds the list in the order -1, 0, 330, 5, the object's own groups, then -3 with the extended
// data that apps selects. The chain belongs to the caller, who releases it with acutRelRb.
resbuf* acdbEntGetX(const ads_name ent, const resbuf* apps) {
  AcDbObject* o = objectOf(ent);
  if (!o || o->objectId().stub()->unappended) return nullptr;
  TvxDxfItems items = listOf(o);
  if (apps) {
    TvxDxfItems x;
    bool take = false;
    for (const auto& it : o->tvxXData()) {
      if (it.code == 1001) {
        // Each 1001 opens the data of another application, so the choice is made afresh there and
        // holds until the next one. With apps naming "ACAD", the items 1001 ACAD, 1070 5, 1001
        // OTHER, 1040 2.0 leave just the first two in x.
        take = false;
        // One matching name in the chain is enough. acutWcMatch compares plain letters exactly, so
        // tvxNameEqual is tried as well.
        for (const resbuf* a = apps; a; a = a->rbnext)
          if (a->resval.rstring && (std::wstring(a->resval.rstring) == L"*" ||
                                    acutWcMatch(it.str.c_str(), a->resval.rstring) == RTNORM ||
                                    tvxNameEqual(it.str, a->resval.rstring)))
            take = true;
      }
      if (take) x.push_back(it);
    }
    // The -3 marker is added only when some application was selected; a list without a match ends
    // after the object's own groups.
    if (!x.empty()) {
      TvxDxfItem m;
      m.code = -3;
      m.kind = TvxDxfItem::kString;
      items.push_back(m);
      items.insert(items.end(), x.begin(), x.end());
    }
  }
  resbuf* rb = tvxItemsToRb(items);
  // -3 carries no value.
  for (resbuf* r = rb; r; r = r->rbnext)
    if (r->restype == -3 && r->resval.rstring) {
      // The marker went through as a string item, so it may have been given a string. The pointer
      // is nulled after the delete, or releasing the chain would free it a second time.
      acutDelString(r->resval.rstring);
      r->resval.rstring = nullptr;
    }
  return rb;
}

// Splits a list into the groups of the object and its extended data (after -3).
static bool splitList(const resbuf* rb, TvxDxfItems& body, TvxDxfItems& xdata, std::wstring& type,
                      AcDbObjectId& self) {
  // Never goes back to false: all that follows -3 counts as extended data, and the marker itself
  // is dropped.
  bool inX = false;
  for (; rb; rb = rb->rbnext) {
    if (rb->restype == -3) {
      inX = true;
      continue;
    }
    TvxDxfItem it;
    // Taken before the conversion, since the entity name is wanted as an id and not as an item of
    // the body. Without a -1 group self stays as the caller passed it.
    if (rb->restype == -1) {
      self.setFromOldId(rb->resval.rlname[0]);
      continue;
    }
    // One group that cannot be converted fails the whole list, so callers never act on part of it.
    if (!tvxRbToItem(rb, it)) return false;
    if (inX) {
      xdata.push_back(it);
      continue;
    }
    if (it.code == 0) {
      type = it.str;
      continue;
    }
    // A list from acdbEntGet carries the handle and the owner; they are dropped so that the list
    // can be handed back without altering either. Extended groups were already taken out above, so
    // this filter does not touch them.
    if (it.code == 5 || it.code == 330 || it.code == 102) continue;
    body.push_back(it);
  }
  return true;
}

// A list without extended data leaves what the object already has untouched. The temporary chain
// is released here whether or not setXData succeeds.
static Acad::ErrorStatus applyXData(AcDbObject* o, const TvxDxfItems& xdata) {
  if (xdata.empty()) return Acad::eOk;
  resbuf* rb = tvxItemsToRb(xdata);
  Acad::ErrorStatus es = o->setXData(rb);
  acutRelRb(rb);
  return es;
}

// A dimension rewritten through acdbEntMod is drawn again with the drawing's current DIMCLRD,
// DIMCLRT and DIMCLRE, which the host keeps on it as overrides.
static void takeDimensionColours(AcDbObject* o) {
  AcDbDimension* d = AcDbDimension::cast(o);
  AcDbDatabase* db = o->database();
  if (!d || !db) return;
  TvxDxfItem v;
  AcCmColor c;
  if (db->tvxGetHeaderVar(L"DIMCLRD", v)) {
    c.setColorIndex(static_cast<Adesk::UInt16>(v.i));
    d->setDimclrd(c);
  }
  if (db->tvxGetHeaderVar(L"DIMCLRT", v)) {
    c.setColorIndex(static_cast<Adesk::UInt16>(v.i));
    d->setDimclrt(c);
  }
  if (db->tvxGetHeaderVar(L"DIMCLRE", v)) {
    c.setColorIndex(static_cast<Adesk::UInt16>(v.i));
    d->setDimclre(c);
  }
  // Comes after the three overrides, because the block is drawn from the values in force at this
  // moment.
  d->recomputeDimBlock();
}

// Edits a private copy and assigns it to the live object once the whole body has been read. A list
// that fails to parse therefore leaves the drawing as it was.
int acdbEntMod(const resbuf* ent) {
  TvxDxfItems body, xdata;
  std::wstring type;
  AcDbObjectId id;
  if (!splitList(ent, body, xdata, type, id)) return RTERROR;
  AcDbObject* live = tvxPeek(id);
  if (!live || id.isErased()) return RTERROR;
  std::unique_ptr<AcDbObject> fresh(live->tvxCopy());
  fresh->tvxBind(live->database(), nullptr);  // names resolve in the entity's database
  fresh->tvxClearListsFor(body);
  size_t pos = 0;
  Acad::ErrorStatus es;
  {
    // Scoped to the read alone: angles in the list are radians, and the usual factor is back as
    // soon as the block ends.
    TvxAdsAngles radians;
    es = fresh->tvxDxfIn(body, pos);
  }
  // Done before the status is looked at, so the copy is detached on failure too.
  fresh->tvxUnbind();
  if (es != Acad::eOk) return RTERROR;
  AcDbObject* w = nullptr;
  if (acdbOpenObject(w, id, AcDb::kForWrite) != Acad::eOk) return RTERROR;
  // Undo recording hangs on this call, so it has to come before the assignment overwrites the old
  // state.
  w->assertWriteEnabled();
  w->tvxAssign(*fresh);
  es = applyXData(w, xdata);
  if (es == Acad::eOk) takeDimensionColours(w);
  w->close();
  return es == Acad::eOk ? RTNORM : RTERROR;
}

namespace {
// The block between a BLOCK and its ENDBLK. The record and the entities are owned through these
// raw pointers until ENDBLK gives them to the database or a new BLOCK deletes them.
struct PendingBlock {
  AcDbBlockTableRecord* rec = nullptr;
  std::vector<AcDbEntity*> entities;
};
PendingBlock g_block;
// Outlives the pending block, so the name can still be asked for after ENDBLK. It is empty until a
// first block has been completed.
std::wstring g_lastBlockName;
// The polyline or insert that following VERTEX and ATTRIB lists are attached to; SEQEND clears it.
AcDbObjectId g_lastComplex;
}  // namespace

// The pointer leads into g_lastBlockName and holds only until the next completed block assigns a
// new name.
const ACHAR* tvxEntMakeBlockName() {
  return g_lastBlockName.c_str();
}

// Makes one entity per call, but keeps state between calls: BLOCK to ENDBLK collects a definition,
// and POLYLINE or INSERT to SEQEND collects sub-entities. RTERROR is returned for an unreadable
// list or a missing type, RTREJ for a list that was read but refused.
int acdbEntMakeX(const resbuf* list, ads_name result) {
  AcDbDatabase* db = workingDb();
  if (!db) return RTERROR;
  TvxDxfItems body, xdata;
  std::wstring type;
  AcDbObjectId dummy;
  if (!splitList(list, body, xdata, type, dummy) || type.empty()) return RTERROR;
  std::wstring upper = tvxUpper(type);
  if (upper == L"BLOCK") {
    // A BLOCK that arrives while another is still open discards the unfinished one with its
    // entities.
    delete g_block.rec;
    for (auto* e : g_block.entities) delete e;
    g_block = PendingBlock();
    g_block.rec = new AcDbBlockTableRecord();
    for (const auto& it : body) {
      if (it.code == 2) g_block.rec->setName(it.str.c_str());
      if (it.code == 70) g_block.rec->tvxSetFlags(static_cast<Adesk::Int16>(it.i));
      // A two-dimensional base point gets z = 0, so (10 1.0 2.0) becomes (1, 2, 0).
      if (it.code == 10)
        g_block.rec->setOrigin(AcGePoint3d(it.v[0], it.v[1], it.kind == TvxDxfItem::kPoint3 ? it.v[2] : 0));
    }
    // Checked after the loop, since group 2 may stand anywhere in the list. The record is dropped
    // so that later entities are not collected into a nameless block.
    if (!*g_block.rec->getName()) {
      delete g_block.rec;
      g_block.rec = nullptr;
      return RTREJ;
    }
    return RTNORM;
  }
  if (upper == L"ENDBLK") {
    if (!g_block.rec) return RTREJ;
    AcDbBlockTable* bt = nullptr;
    if (db->getBlockTable(bt, AcDb::kForWrite) != Acad::eOk) return RTERROR;
    AcDbObjectId bid;
    // A named block that exists is redefined; "*U" names are numbered.
    AcDbObjectId existing;
    Acad::ErrorStatus es;
    AcDbBlockTableRecord* rec = g_block.rec;
    // Redefining keeps the existing record and its id, so inserts that refer to it show the new
    // contents. The pending record is deleted here, and es is set to eOk in this branch so that
    // the failure path below cannot delete it again.
    if (bt->getAt(rec->getName(), existing) == Acad::eOk && rec->getName()[0] != L'*') {
      delete rec;
      acdbOpenObject(rec, existing, AcDb::kForWrite);
      for (AcDbObjectId e : rec->tvxEntities()) {
        AcDbObject* o;
        if (!e.isErased() && acdbOpenObject(o, e, AcDb::kForWrite) == Acad::eOk) o->erase(), o->close();
      }
      bid = existing;
      es = Acad::eOk;
    } else {
      es = bt->add(bid, rec);
    }
    bt->close();
    if (es != Acad::eOk) {
      delete g_block.rec;
      g_block.rec = nullptr;
      return RTERROR;
    }
    // An entity the record refuses has no other owner, so it is deleted on the spot.
    for (auto* e : g_block.entities)
      if (rec->appendAcDbEntity(e) == Acad::eOk)
        e->close();
      else
        delete e;
    // Read from the record and not from the list, because adding a "*U" block gives it its number.
    g_lastBlockName = rec->getName();
    rec->close();
    // Only forgets the pointers: by now the database owns the record and the entities that were
    // accepted.
    g_block = PendingBlock();
    // An ads_name parameter decays to a pointer; the cast turns it back into the array reference
    // that acdbGetAdsName takes.
    if (result) acdbGetAdsName(*reinterpret_cast<ads_name*>(result), bid);
    return RTNORM;
  }
  AcRxClass* cls = nullptr;
  if (upper == L"POLYLINE") {
    int flags = 0;
    for (const auto& it : body)
      if (it.code == 70) flags = static_cast<int>(it.i);
    // Bit 8 alone decides: flags 9 (8 + 1) make a 3D polyline, flags 1 a 2D one. A list without
    // group 70 counts as 0 and is 2D.
    cls = (flags & 8) ? AcDb3dPolyline::desc() : AcDb2dPolyline::desc();
  } else if (upper == L"VERTEX") {
    // Vertices carry the same type name for both kinds of polyline, so the class follows the
    // polyline that is open.
    cls = AcDb3dPolyline::cast(tvxPeek(g_lastComplex)) ? AcDb3dPolylineVertex::desc() : AcDb2dVertex::desc();
  } else if (upper == L"SEQEND") {
    // Ends the sequence only. No entity is made from the list and result is not written.
    g_lastComplex.setNull();
    return RTNORM;
  } else if (upper == L"DIMENSION") {
    // The kind is in the low bits of group 70, as when a drawing is read.
    int flags = 0;
    for (const auto& it : body)
      if (it.code == 70) flags = static_cast<int>(it.i);
    cls = tvxDimensionClassFor(flags);
  } else {
    cls = tvxFindClassByDxfName(upper.c_str());
  }
  // Refuses a type with no class, a class that cannot be created, and one that is not an entity.
  // The static_cast below depends on the last test.
  if (!cls || !cls->tvxCanCreate() || !cls->isDerivedFrom(AcDbEntity::desc())) return RTREJ;
  auto* e = static_cast<AcDbEntity*>(cls->create());
  // Defaults go in before the list is read, so that groups in the list override them.
  e->setDatabaseDefaults(db);
  e->tvxBind(db, nullptr);  // names resolve in the drawing
  size_t pos = 0;
  Acad::ErrorStatus es;
  {
    TvxAdsAngles radians;
    es = e->tvxDxfIn(body, pos);
  }
  e->tvxUnbind();
  if (es != Acad::eOk) {
    delete e;
    return RTREJ;
  }
  AcDbObjectId named;
  // Remembered now because joining the drawing replaces it; it is put back near the end.
  if (auto* dim = AcDbDimension::cast(e)) named = dim->dimBlockId();
  // The host refuses a line type the drawing does not hold (callers load it or retry with another).
  const std::wstring& ltype = e->tvxLinetypeName();
  // An empty name, ByLayer and ByBlock need no record in the table. The check runs before the
  // entity joins anything, so refusing it takes no more than a delete.
  if (!ltype.empty() && !tvxNameEqual(ltype, L"ByLayer") && !tvxNameEqual(ltype, L"ByBlock")) {
    auto* table = tvxPeekAs<AcDbSymbolTable>(db->linetypeTableId());
    AcDbObjectId found;
    if (!table || table->getAt(ltype.c_str(), found) != Acad::eOk) {
      delete e;
      return RTREJ;
    }
  }
  // The names are passed back unchanged with null ids, so the entity goes on holding its layer and
  // line type by name.
  e->tvxSetLayerRaw(AcDbObjectId(), e->tvxLayerName());
  e->tvxSetLinetypeRaw(AcDbObjectId(), e->tvxLinetypeName());
  if (!xdata.empty()) {
    resbuf* rb = tvxItemsToRb(xdata);
    es = e->setXData(rb);
    acutRelRb(rb);
    if (es != Acad::eOk) {
      delete e;
      return RTREJ;
    }
  }
  // While a block is open the entity waits in g_block instead of joining the drawing. It has no id
  // yet, so result stays unwritten although RTNORM is returned.
  if (g_block.rec) {
    g_block.entities.push_back(e);
    return RTNORM;
  }
  AcDbObjectId id;
  // Sub-entities go to the open polyline or insert and not to the current space. With none open,
  // opening the owner fails and the list is refused.
  if (upper == L"VERTEX" || upper == L"ATTRIB") {
    AcDbEntity* owner = nullptr;
    if (acdbOpenAcDbEntity(owner, g_lastComplex, AcDb::kForWrite) != Acad::eOk) {
      delete e;
      return RTREJ;
    }
    if (auto* p2 = AcDb2dPolyline::cast(owner))
      es = p2->appendVertex(id, static_cast<AcDb2dVertex*>(e));
    else if (auto* p3 = AcDb3dPolyline::cast(owner))
      es = p3->appendVertex(id, static_cast<AcDb3dPolylineVertex*>(e));
    else if (auto* br = AcDbBlockReference::cast(owner))
      es = br->appendAttribute(id, static_cast<AcDbAttribute*>(e));
    else
      es = Acad::eIllegalEntityType;
    // The owner is closed whether or not it took the entity; es is judged afterwards.
    owner->close();
  } else {
    AcDbBlockTableRecord* space = nullptr;
    es = acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite);
    if (es == Acad::eOk) {
      es = space->appendAcDbEntity(id, e);
      space->close();
    }
  }
  if (es != Acad::eOk) {
    // The append failed, so the entity is still owned here.
    delete e;
    return RTREJ;
  }
  // A dimension made from a list that names a block of the drawing shows that block (joining the
  // drawing gave it a fresh one of its own, which goes again).
  if (auto* dim = AcDbDimension::cast(e); dim && !named.isNull() && !named.isErased()) {
    AcDbObjectId own = dim->dimBlockId();
    dim->setDimBlockId(named);
    // The dimension is pointed at the named block first, and its own block is erased only when it
    // is a different one; otherwise the block just assigned would go.
    if (own != named && !own.isNull()) {
      AcDbObject* block = nullptr;
      if (acdbOpenObject(block, own, AcDb::kForWrite) == Acad::eOk) block->erase(), block->close();
    }
  }
  e->close();
  // Group 66 = 1 announces that attributes follow. An INSERT without it leaves g_lastComplex
  // alone, while every POLYLINE takes it over.
  if (upper == L"POLYLINE" ||
      (upper == L"INSERT" && std::any_of(body.begin(), body.end(),
                                         [](const TvxDxfItem& it) { return it.code == 66 && it.i == 1; })))
    g_lastComplex = id;
  if (result) acdbGetAdsName(*reinterpret_cast<ads_name*>(result), id);
  return RTNORM;
}

int acdbEntMake(const resbuf* ent) {
  return acdbEntMakeX(ent, nullptr);
}

// Toggles: a first call erases the entity and a second brings it back. That is why it is opened
// with erased objects allowed.
int acdbEntDel(const ads_name ent) {
  AcDbObjectId id;
  if (acdbGetObjectId(id, ent) != Acad::eOk || !tvxPeekAs<AcDbEntity>(id)) return RTERROR;
  AcDbObject* o = nullptr;
  if (acdbOpenObject(o, id, AcDb::kForWrite, true) != Acad::eOk) return RTERROR;
  Acad::ErrorStatus es = o->erase(!o->isErased());
  o->close();
  return es == Acad::eOk ? RTNORM : RTERROR;
}
// Only tells whether the name leads to an object; nothing is redrawn.
int acdbEntUpd(const ads_name ent) {
  return objectOf(ent) ? RTNORM : RTERROR;
}

// Main entities: those of model space and paper space.
static bool isMain(const AcDbStub* s, AcDbDatabase* db) {
  if (!s->obj || s->erased || s->unappended || !AcDbEntity::cast(s->obj)) return false;
  AcDbObjectId owner = s->obj->ownerId();
  return owner == db->modelSpaceId() || owner == db->paperSpaceId();
}

// Walks the creation order from its end. Vertices and attributes are passed over by isMain,
// because their owner is a polyline or insert and not a space.
int acdbEntLast(ads_name result) {
  AcDbDatabase* db = workingDb();
  if (!db) return RTERROR;
  auto& order = tvxImplOf(db)->order;
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    if (isMain(*it, db)) {
      acdbGetAdsName(*reinterpret_cast<ads_name*>(result), AcDbObjectId(*it));
      return RTNORM;
    }
  return RTERROR;
}

// Steps through main entities in creation order, going down into each complex entity on the way. A
// null or zero name starts at the first. Taking a polyline with two vertices, the answers are
// vertex 1, vertex 2, its SEQEND, then the next main entity.
int acdbEntNext(const ads_name ent, ads_name result) {
  AcDbDatabase* db = workingDb();
  if (!db) return RTERROR;
  TvxDatabaseImpl* impl = tvxImplOf(db);
  auto answer = [&](AcDbObjectId id) {
    acdbGetAdsName(*reinterpret_cast<ads_name*>(result), id);
    return RTNORM;
  };
  AcDbObjectId cur;
  if (ent && ent[0]) acdbGetObjectId(cur, ent);
  AcDbObject* o = tvxPeek(cur);
  AcDbObjectId mainId = cur;
  if (o) {
    // Into the sub-entities of a complex entity, through them to its SEQEND.
    if (auto* c = dynamic_cast<TvxComplexEntity*>(o)) {
      for (AcDbObjectId s : c->tvxSubEntities())
        if (!s.isErased()) return answer(s);
      // Reached when no live sub-entity is left. An entity that never had any has no sequence to
      // end, so the walk goes on to the next main entity.
      if (!c->tvxSeqEnd().isNull() && !c->tvxSubEntities().empty()) return answer(c->tvxSeqEnd());
    }
    AcDbObject* owner = tvxPeek(o->ownerId());
    if (auto* c = owner ? dynamic_cast<TvxComplexEntity*>(owner) : nullptr) {
      const auto& subs = c->tvxSubEntities();
      // When cur is the SEQEND it is not among the sub-entities, so the search fails and the walk
      // leaves the complex entity.
      auto it = std::find(subs.begin(), subs.end(), cur);
      if (it != subs.end()) {
        for (++it; it != subs.end(); ++it)
          if (!it->isErased()) return answer(*it);
        if (!c->tvxSeqEnd().isNull()) return answer(c->tvxSeqEnd());
      }
      // The search resumes from the owner's place: sub-entities have places of their own in the
      // order, and starting from one could skip main entities.
      mainId = owner->objectId();
    }
  }
  // The serial is the object's index in the order, so serial 4 continues at 5 and a null id starts
  // at 0.
  size_t start = mainId.isNull() ? 0 : static_cast<size_t>(mainId.stub()->serial) + 1;
  // A serial from another database would index the wrong order.
  if (!mainId.isNull() && mainId.database() != db) return RTERROR;
  for (size_t i = start; i < impl->order.size(); ++i)
    if (isMain(impl->order[i], db)) return answer(AcDbObjectId(impl->order[i]));
  return RTERROR;
}

int acdbHandEnt(const ACHAR* handle, ads_name entres) {
  AcDbDatabase* db = workingDb();
  if (!db || !handle || !*handle) return RTERROR;
  // Every character must be a hexadecimal digit, so "1G" is refused before it is turned into a
  // handle.
  for (const ACHAR* p = handle; *p; ++p)
    if (!std::iswxdigit(*p)) return RTERROR;
  AcDbObjectId id;
  // An id for the handle is not enough: the object has to be there and to have been appended.
  if (db->getAcDbObjectId(id, false, AcDbHandle(handle)) != Acad::eOk || !tvxPeek(id) ||
      id.stub()->unappended)
    return RTERROR;
  acdbGetAdsName(*reinterpret_cast<ads_name*>(entres), id);
  return RTNORM;
}

// ---- symbol tables ----

static AcDbObjectId tableByName(AcDbDatabase* db, const ACHAR* name) {
  // A null name is treated as an empty one and ends in a null id, which the callers report as no
  // such table.
  std::wstring n = tvxUpper(name ? name : L"");
  if (n == L"LAYER") return db->layerTableId();
  if (n == L"LTYPE") return db->linetypeTableId();
  if (n == L"STYLE") return db->textStyleTableId();
  if (n == L"BLOCK") return db->blockTableId();
  if (n == L"APPID") return db->regAppTableId();
  if (n == L"DIMSTYLE") return db->dimStyleTableId();
  if (n == L"UCS") return db->UCSTableId();
  if (n == L"VIEW") return db->viewTableId();
  if (n == L"VPORT") return db->viewportTableId();
  return AcDbObjectId();
}

static resbuf* recordList(AcDbSymbolTableRecord* r, const std::wstring& tableName) {
  TvxDxfItems all, items;
  {
    TvxAdsAngles radians;
    r->tvxDxfOut(all);
  }
  items.push_back(TvxDxfItem::S(0, tvxUpper(tableName)));
  if (auto* b = AcDbBlockTableRecord::cast(r)) {
    // A block's list is put together by hand: name, flags, origin, and under -2 its first live
    // entity. An empty block has no -2 group.
    items.push_back(TvxDxfItem::S(2, b->getName()));
    items.push_back(TvxDxfItem::I(70, b->tvxFlags()));
    items.push_back(TvxDxfItem::P(10, b->origin().x, b->origin().y, b->origin().z));
    for (AcDbObjectId e : b->tvxEntities())
      if (!e.isErased()) {
        items.push_back(TvxDxfItem::Id(-2, e));
        break;
      }
  } else {
    // Subclass markers and groups that hold ids are left out of the list.
    for (const auto& it : all)
      if (it.code != 100 && it.kind != TvxDxfItem::kId) items.push_back(it);
  }
  return tvxItemsToRb(items);
}

namespace {
// For each upper-cased table name, the index of the record acdbTblNext looks at next. Upper-casing
// lets "layer" and "LAYER" share one position.
std::map<std::wstring, size_t> g_tblNext;
}

resbuf* acdbTblSearch(const ACHAR* tblname, const ACHAR* sym, int setnext) {
  AcDbDatabase* db = workingDb();
  if (!db || !sym) return nullptr;
  auto* t = tvxPeekAs<AcDbSymbolTable>(tableByName(db, tblname));
  if (!t) return nullptr;
  AcDbObjectId id;
  if (t->getAt(sym, id) != Acad::eOk) return nullptr;
  if (setnext) {
    // The position is set just past the record found: a hit at index 2 stores 3, so the next
    // acdbTblNext goes on from the record after it.
    const auto& recs = t->tvxRecords();
    g_tblNext[tvxUpper(tblname)] =
        static_cast<size_t>(std::find(recs.begin(), recs.end(), id) - recs.begin()) + 1;
  }
  return recordList(tvxPeekAs<AcDbSymbolTableRecord>(id), tblname);
}

resbuf* acdbTblNext(const ACHAR* tblname, int rewind) {
  AcDbDatabase* db = workingDb();
  if (!db) return nullptr;
  auto* t = tvxPeekAs<AcDbSymbolTable>(tableByName(db, tblname));
  if (!t) return nullptr;
  // A table asked for the first time gets position 0, so it starts at the beginning even without
  // rewind.
  size_t& next = g_tblNext[tvxUpper(tblname)];
  if (rewind) next = 0;
  const auto& recs = t->tvxRecords();
  while (next < recs.size()) {
    // The position moves on before the erased test, so erased records are stepped over for good.
    // At the end null is returned on each call until a rewind.
    AcDbObjectId id = recs[next++];
    if (id.isErased()) continue;
    return recordList(tvxPeekAs<AcDbSymbolTableRecord>(id), tblname);
  }
  return nullptr;
}

int acdbTblObjName(const ACHAR* tblname, const ACHAR* sym, ads_name result) {
  AcDbDatabase* db = workingDb();
  if (!db || !sym) return RTERROR;
  auto* t = tvxPeekAs<AcDbSymbolTable>(tableByName(db, tblname));
  AcDbObjectId id;
  if (!t || t->getAt(sym, id) != Acad::eOk) return RTERROR;
  acdbGetAdsName(*reinterpret_cast<ads_name*>(result), id);
  return RTNORM;
}

// ---- wildcards ----

namespace {
// Matches the whole of s against the pattern from p up to pe. The end is passed separately because
// an alternative stops at a comma and not at a zero.
bool matchOne(const wchar_t* s, const wchar_t* p, const wchar_t* pe) {
  while (p < pe) {
    wchar_t c = *p;
    if (c == L'*') {
      ++p;
      if (p == pe) return true;
      // Tries the rest of the pattern at each remaining position, the end of the string included.
      // For "A*C" on "ABC", "C" fails at "BC" and then matches at "C".
      for (const wchar_t* t = s;; ++t) {
        if (matchOne(t, p, pe)) return true;
        if (!*t) return false;
      }
    }
    if (!*s) return false;
    // A backquote makes the next character literal, so "`*" matches a star. As the last character
    // of the pattern it stands for itself.
    if (c == L'`' && p + 1 < pe) {
      if (*s != p[1]) return false;
      p += 2, ++s;
      continue;
    }
    if (c == L'?') {
    } else if (c == L'#') {
      if (!std::iswdigit(*s)) return false;
    } else if (c == L'@') {
      if (!std::iswalpha(*s)) return false;
    } else if (c == L'.') {
      if (std::iswalnum(*s)) return false;
    } else if (c == L'[') {
      const wchar_t* q = p + 1;
      bool neg = q < pe && *q == L'~';
      if (neg) ++q;
      bool found = false;
      bool first = true;
      // A "]" in first place is a member and not the end, so "[]A]" matches "]" or "A".
      while (q < pe && (*q != L']' || first)) {
        // Needs a character other than "]" after the hyphen: "[A-C]" is a range, while "[A-]"
        // matches "A" or "-".
        if (q + 2 < pe && q[1] == L'-' && q[2] != L']') {
          if (*s >= q[0] && *s <= q[2]) found = true;
          q += 3;
        } else {
          if (*s == *q) found = true;
          ++q;
        }
        first = false;
      }
      if (q >= pe) return false;  // no closing bracket
      if (found == neg) return false;
      // Leaves p on the closing bracket, which the common step below passes.
      p = q;
    } else if (c != *s) {
      return false;
    }
    ++p, ++s;
  }
  return *s == 0;
}
}  // namespace

// Tries the alternatives from left to right and stops at the first that matches. "~A*,AB" accepts
// "AB": the negated part fails, the second succeeds. RTERROR means no match as well as a null
// argument.
int acutWcMatch(const ACHAR* string, const ACHAR* pattern) {
  if (!string || !pattern) return RTERROR;
  const wchar_t* p = pattern;
  while (true) {
    // Alternatives are separated by unescaped commas; "~" at the start of one negates it.
    const wchar_t* e = p;
    while (*e && *e != L',') {
      // Skips the escaped character, so "A`,B" is one alternative that matches "A,B".
      if (*e == L'`' && e[1]) ++e;
      ++e;
    }
    // A lone "~" negates the empty pattern and so matches any string that is not empty.
    bool neg = *p == L'~' && p + 1 <= e;
    bool m = neg ? !matchOne(string, p + 1, e) : matchOne(string, p, e);
    if (m) return RTNORM;
    if (!*e) return RTERROR;
    p = e + 1;
  }
}
