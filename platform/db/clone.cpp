// Deep clone, wblock and insert between databases, with an id map; purge.
#include <algorithm>
#include <memory>
#include <set>

#include "db/dbdict.h"
#include "db/dbents.h"
#include "db/internal.h"
#include "db/purge_refs.h"

namespace {
// One cloning run. The order matters: cloneOwned makes the copies, mapRecords brings in what they
// refer to, registerApps adds application names, translate rewrites the ids, and closing comes
// last. Until translate has run, the copies may still point into src.
struct Cloner {
  AcDbDatabase* src;
  AcDbDatabase* dest;
  AcDbIdMapping& map;
  std::vector<AcDbObject*> copies;  // every copy made, for the final translation
  bool crossDb() const { return src != dest; }

  // Copies one object and everything it owns; the copy joins dest under the given owner.
  AcDbObjectId cloneOwned(AcDbObjectId id, AcDbObjectId newOwner) {
    AcDbIdPair pair(id, AcDbObjectId(), false);
    // An object reached a second time yields the copy already made.
    if (map.compute(pair) && pair.isCloned()) return pair.value();
    AcDbObject* o = tvxPeek(id);
    if (!o || id.isErased()) return AcDbObjectId();
    AcDbObject* copy = o->tvxCopy();
    copy->tvxSetOwnerRaw(newOwner);
    AcDbObjectId cid;
    // Within one drawing the names can be resolved at once. Between drawings the records may not
    // be in dest yet, so that waits for translate.
    if (auto* e = AcDbEntity::cast(copy)) e->tvxResolveNames(crossDb() ? nullptr : dest);
    tvxImplOf(dest)->append(copy, newOwner, cid);
    // Entered before the owned objects are visited, so a path back to this one finds its copy and
    // does not copy it again. The pair is not marked primary; cloneInto does that for the objects
    // it was asked for.
    map.assign(AcDbIdPair(id, cid, true, false, true));
    copies.push_back(copy);
    std::vector<AcDbObjectId> owned, pointers;
    o->tvxReferences(owned, pointers);
    for (AcDbObjectId sub : owned) cloneOwned(sub, cid);
    // Goes through a copy of the list, so a reactor that adds or removes reactors in its callback
    // does not upset the loop.
    for (auto* r : std::vector<AcDbObjectReactor*>(o->tvxTransientReactors())) r->copied(o, copy);
    return cid;
  }

  // Between databases: symbol records the copies refer to are matched by name in dest, or copied.
  void mapRecords() {
    // Goes by index because copies grows during the loop and may be reallocated. Records added on
    // the way are visited too: a layer brought in by an entity brings its own line type.
    for (size_t k = 0; k < copies.size(); ++k) {
      AcDbObject* c = copies[k];
      std::vector<AcDbObjectId> owned, pointers;
      c->tvxReferences(owned, pointers);
      for (AcDbObjectId p : pointers) mapRecord(p);
    }
  }
  void mapRecord(AcDbObjectId p) {
    if (p.isNull() || p.database() != src) return;
    AcDbIdPair pair(p, AcDbObjectId(), false);
    // Already settled, either by a copy or by a record of dest that stands in for it.
    if (map.compute(pair)) return;
    auto* rec = tvxPeekAs<AcDbSymbolTableRecord>(p);
    if (!rec) {
      mapNamedObject(p);
      return;
    }
    auto* srcTable = tvxPeekAs<AcDbSymbolTable>(rec->ownerId());
    if (!srcTable) return;
    AcDbObjectId destTableId = tableOf(srcTable);
    auto* destTable = tvxPeekAs<AcDbSymbolTable>(destTableId);
    if (!destTable) return;
    AcDbObjectId existing;
    // An anonymous name such as "*U1" may belong to an unrelated block in dest, so those blocks
    // are copied and not matched by name.
    bool anonymous =
        AcDbBlockTableRecord::cast(rec) && static_cast<AcDbBlockTableRecord*>(rec)->isAnonymous();
    if (!anonymous && destTable->getAt(rec->getName(), existing) == Acad::eOk) {
      // Mapped as not cloned: references go to dest's own record, whose properties win over those
      // in src.
      map.assign(AcDbIdPair(p, existing, false));
      return;
    }
    // Copy the record into dest's table.
    auto* copy = static_cast<AcDbSymbolTableRecord*>(rec->tvxCopy());
    copy->tvxSetOwnerRaw(destTableId);
    // The copy still lists the source block's entities, its begin and end, and its layout. These
    // are cleared, and the entities are cloned one by one below.
    if (auto* b = AcDbBlockTableRecord::cast(copy)) {
      b->tvxClearEntitiesRaw();
      b->tvxSetBlockBeginEnd(AcDbObjectId(), AcDbObjectId());
      b->setLayoutIdRaw(AcDbObjectId());
    }
    // The table was only peeked at, so it is marked as open for write for the add. The earlier
    // value is put back, which leaves a table opened elsewhere in the state it had.
    bool w = destTable->m_writeOpen;
    destTable->m_writeOpen = true;
    AcDbObjectId cid;
    Acad::ErrorStatus es = destTable->add(cid, copy);
    destTable->m_writeOpen = w;
    if (es != Acad::eOk) {
      delete copy;
      return;
    }
    map.assign(AcDbIdPair(p, cid, true));
    copies.push_back(copy);
    if (auto* b = AcDbBlockTableRecord::cast(rec)) {
      // A block comes with its entities.
      auto* cb = static_cast<AcDbBlockTableRecord*>(copy);
      for (AcDbObjectId e : b->tvxEntities()) {
        if (e.isErased()) continue;
        // The cloned entities join copies, so mapRecords gets to them later in its loop. Blocks
        // they insert are brought in that way, without recursion from here.
        AcDbObjectId ce = cloneOwned(e, cid);
        if (!ce.isNull()) cb->tvxAppendRaw(ce);
      }
    }
    copy->close();
  }
  // An object of a dictionary of the named-object dictionary (an image's definition, a style of
  // another program) that a copy points at comes along into dest's dictionary of the same name, as
  // the same entry; an entry of that name already there stands for it. Without it the copy's
  // reference would be dropped.
  void mapNamedObject(AcDbObjectId p) {
    AcDbObject* o = tvxPeek(p);
    auto* dict = o ? tvxPeekAs<AcDbDictionary>(o->ownerId()) : nullptr;
    auto* srcNod = tvxPeekAs<AcDbDictionary>(src->namedObjectsDictionaryId());
    auto* destNod = tvxPeekAs<AcDbDictionary>(dest->namedObjectsDictionaryId());
    // Goes on only when the object's dictionary sits directly under the named-object dictionary;
    // deeper entries are not brought along.
    if (!dict || !srcNod || !destNod || dict->ownerId() != srcNod->objectId()) return;
    // Finds the key by which a dictionary lists an id; an empty string means it is not listed.
    auto nameIn = [](const AcDbDictionary* d, AcDbObjectId id) {
      for (const auto& e : d->tvxEntries())
        if (e.second == id) return e.first;
      return std::wstring();
    };
    std::wstring dictName = nameIn(srcNod, dict->objectId()), entry = nameIn(dict, p);
    if (dictName.empty() || entry.empty()) return;
    AcDbObjectId destDictId;
    if (destNod->getAt(dictName.c_str(), destDictId) != Acad::eOk) {
      auto* made = new AcDbDictionary();
      tvxImplOf(dest)->append(made, destNod->objectId(), destDictId);
      made->close();
      destNod->assertWriteEnabled();
      destNod->tvxSetRaw(dictName, destDictId);
    }
    auto* destDict = tvxPeekAs<AcDbDictionary>(destDictId);
    if (!destDict) return;
    AcDbObjectId existing;
    if (destDict->getAt(entry.c_str(), existing) == Acad::eOk) {
      map.assign(AcDbIdPair(p, existing, false));
      return;
    }
    AcDbObjectId cid = cloneOwned(p, destDictId);
    if (cid.isNull()) return;
    destDict->assertWriteEnabled();
    // cloneOwned sets the owner but adds no entry, so the dictionary has to be told of the copy.
    destDict->tvxSetRaw(entry, cid);
  }
  // Pairs a table with its counterpart in dest by class. A null id for any other table makes
  // mapRecord leave the record alone.
  AcDbObjectId tableOf(AcDbSymbolTable* t) {
    if (AcDbBlockTable::cast(t)) return dest->blockTableId();
    if (AcDbLayerTable::cast(t)) return dest->layerTableId();
    if (AcDbLinetypeTable::cast(t)) return dest->linetypeTableId();
    if (AcDbTextStyleTable::cast(t)) return dest->textStyleTableId();
    if (AcDbDimStyleTable::cast(t)) return dest->dimStyleTableId();
    if (AcDbRegAppTable::cast(t)) return dest->regAppTableId();
    if (AcDbUCSTable::cast(t)) return dest->UCSTableId();
    if (AcDbViewTable::cast(t)) return dest->viewTableId();
    if (AcDbViewportTable::cast(t)) return dest->viewportTableId();
    return AcDbObjectId();
  }
  void registerApps() {
    // Applications of the copied extended data exist in dest.
    for (AcDbObject* c : copies)
      for (const auto& it : c->tvxXData())
        if (it.code == 1001) {
          auto* t = tvxPeekAs<AcDbRegAppTable>(dest->regAppTableId());
          if (t && !t->has(it.str.c_str())) tvxRegApp(dest, it.str.c_str());
        }
  }
  // Runs after all copying, since a copy may refer to an object that was cloned later than itself.
  // Names are resolved against dest here for copies from another drawing.
  void translate() {
    for (AcDbObject* c : copies) {
      c->tvxTranslateIds(map);
      if (auto* e = AcDbEntity::cast(c)) e->tvxResolveNames(dest);
    }
  }
  void closeAll() {
    // Records copied by mapRecord were closed there, hence the test.
    for (AcDbObject* c : copies)
      if (c->m_writeOpen) c->close();
  }
};
}  // namespace

// Clones this object and what it owns under owner, which may be in another database. The clone
// handed back is left out of the closing at the end, so closing it falls to the caller.
Acad::ErrorStatus AcDbObject::deepClone(AcDbObject* owner, AcDbObject*& cloned, AcDbIdMapping& idMap,
                                        bool) const {
  cloned = nullptr;
  if (!database() || !owner || !owner->database()) return Acad::eNotInDatabase;
  idMap.setDestDb(owner->database());
  idMap.tvxSetOrigDb(database());
  Cloner c{database(), owner->database(), idMap, {}};
  AcDbObjectId id = c.cloneOwned(objectId(), owner->objectId());
  if (id.isNull()) return Acad::eInvalidInput;
  // A block also lists its entities, so the clone is entered there. For any other owner only the
  // owner id is set.
  if (auto* b = AcDbBlockTableRecord::cast(owner)) {
    b->assertWriteEnabled();
    b->tvxAppendRaw(id);
  }
  if (c.crossDb()) c.mapRecords();
  c.registerApps();
  c.translate();
  cloned = tvxPeek(id);
  for (AcDbObject* o : c.copies)
    if (o != cloned && o->m_writeOpen) o->close();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::wblockClone(AcRxObject* owner, AcDbObject*& cloned, AcDbIdMapping& idMap,
                                          bool isPrimary) const {
  // An owner that is not a database object becomes null, and deepClone answers with
  // eNotInDatabase.
  auto* o = AcDbObject::cast(owner);
  return deepClone(o, cloned, idMap, isPrimary);
}

static Acad::ErrorStatus cloneInto(AcDbDatabase* src, const AcDbObjectIdArray& ids, AcDbObjectId ownerId,
                                   AcDbIdMapping& idMap, AcDb::DeepCloneType ctx,
                                   std::vector<AcDbObjectId>* primaries) {
  AcDbDatabase* dest = ownerId.database();
  if (!dest) return Acad::eNullObjectId;
  AcDbObject* owner = tvxPeek(ownerId);
  if (!owner) return Acad::eNullObjectId;
  // All ids are checked before the first copy, so a mixed set is refused with nothing changed.
  for (const auto& id : ids)
    if (id.database() != src) return Acad::eWrongDatabase;
  idMap.setDestDb(dest);
  idMap.tvxSetOrigDb(src);
  // Sets the context and carries over the duplicate-record setting that the caller put into the
  // map.
  idMap.tvxSetContext(ctx, idMap.duplicateRecordCloning());
  Cloner c{src, dest, idMap, {}};
  auto* block = AcDbBlockTableRecord::cast(owner);
  auto* dict = AcDbDictionary::cast(owner);
  for (const auto& id : ids) {
    AcDbObjectId cid = c.cloneOwned(id, ownerId);
    if (cid.isNull()) continue;
    AcDbIdPair pair(id, cid, true, true, true);
    // Replaces the pair from cloneOwned with one marked primary, which tells the requested objects
    // from those that came along as owned.
    idMap.change(pair);
    if (block) {
      block->assertWriteEnabled();
      block->tvxAppendRaw(cid);
    } else if (dict) {
      AcDbObject* so = tvxPeek(id);
      AcDbDictionary* sd = so ? tvxPeekAs<AcDbDictionary>(so->ownerId()) : nullptr;
      // "*" stands for no name found; otherwise the entry keeps the key it has in the source
      // dictionary.
      std::wstring name = L"*";
      if (sd)
        for (const auto& e : sd->tvxEntries())
          if (e.second == id) name = e.first;
      dict->assertWriteEnabled();
      if (name == L"*" || dict->has(name.c_str())) {
        int n = 1;
        std::wstring base = name == L"*" ? L"*A" : name;
        // Counts up until a key is free: a taken "X" becomes "X1", then "X2", and an object
        // without a name starts at "*A1".
        do name = base + std::to_wstring(n++);
        while (dict->has(name.c_str()));
      }
      dict->tvxSetRaw(name, cid);
    }
    if (primaries) primaries->push_back(cid);
  }
  if (c.crossDb()) c.mapRecords();
  c.registerApps();
  c.translate();
  c.closeAll();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::deepCloneObjects(const AcDbObjectIdArray& ids, AcDbObjectId owner,
                                                 AcDbIdMapping& idMap, bool) {
  if (owner.database() != this) return Acad::eWrongDatabase;
  return cloneInto(this, ids, owner, idMap, AcDb::kDcCopy, nullptr);
}

Acad::ErrorStatus AcDbDatabase::wblockCloneObjects(const AcDbObjectIdArray& ids, AcDbObjectId owner,
                                                   AcDbIdMapping& idMap, AcDb::DuplicateRecordCloning drc,
                                                   bool) {
  idMap.tvxSetContext(AcDb::kDcWblkObjects, drc);
  // The first id decides the source database, and cloneInto refuses the set if another id
  // disagrees. An empty set falls back to this drawing.
  AcDbDatabase* src = ids.isEmpty() ? this : ids[0].database();
  return cloneInto(src, ids, owner, idMap, AcDb::kDcWblkObjects, nullptr);
}

static AcDbObjectIdArray modelSpaceEntities(AcDbDatabase* db) {
  AcDbObjectIdArray ids;
  if (auto* ms = tvxPeekAs<AcDbBlockTableRecord>(db->modelSpaceId()))
    for (AcDbObjectId id : ms->tvxEntities())
      if (!id.isErased()) ids.append(id);
  return ids;
}

// Creates a new drawing and clones the given objects into its model space. On success the caller
// owns out; on failure it is deleted and null.
Acad::ErrorStatus AcDbDatabase::wblock(AcDbDatabase*& out, const AcDbObjectIdArray& ids,
                                       const AcGePoint3d& base, AcDb::DuplicateRecordCloning drc) {
  out = new AcDbDatabase(true, true);
  AcDbIdMapping map;
  map.tvxSetContext(AcDb::kDcWblock, drc);
  Acad::ErrorStatus es = cloneInto(this, ids, out->modelSpaceId(), map, AcDb::kDcWblock, nullptr);
  if (es != Acad::eOk) {
    delete out;
    out = nullptr;
    return es;
  }
  out->setInsbase(base);
  // Clears the undo records of building the drawing, so that an undo in it cannot take the cloned
  // contents away.
  out->tvxClearUndo();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDatabase::wblock(AcDbDatabase*& out) {
  return wblock(out, modelSpaceEntities(this), insbase());
}

Acad::ErrorStatus AcDbDatabase::insert(AcDbObjectId& blockId, const ACHAR* blockName, AcDbDatabase* src,
                                       bool) {
  blockId.setNull();
  if (!src || !blockName || !*blockName) return Acad::eInvalidInput;
  if (src == this) return Acad::eSelfReference;
  AcDbBlockTable* bt = nullptr;
  Acad::ErrorStatus es = getBlockTable(bt, AcDb::kForWrite);
  if (es != Acad::eOk) return es;
  AcDbBlockTableRecord* rec = nullptr;
  // An existing block keeps its record and id, so inserts already in the drawing show the new
  // contents.
  if (bt->getAt(blockName, blockId) == Acad::eOk) {
    // Redefinition: the old contents are erased.
    es = acdbOpenObject(rec, blockId, AcDb::kForWrite);
    if (es != Acad::eOk) {
      bt->close();
      return es;
    }
    for (AcDbObjectId id : rec->tvxEntities()) {
      AcDbObject* o = nullptr;
      if (!id.isErased() && acdbOpenObject(o, id, AcDb::kForWrite) == Acad::eOk) {
        o->erase();
        o->close();
      }
    }
  } else {
    rec = new AcDbBlockTableRecord();
    rec->setName(blockName);
    es = bt->add(blockId, rec);
    if (es != Acad::eOk) {
      // Until add succeeds the record belongs to this function.
      delete rec;
      bt->close();
      return es;
    }
  }
  // The source's base point becomes the block's origin, so an insert places that point at its
  // insertion point. Both branches arrive here with rec open for write.
  rec->setOrigin(src->insbase());
  bt->close();
  AcDbIdMapping map;
  map.tvxSetContext(AcDb::kDcInsert, AcDb::kDrcIgnore);
  es = cloneInto(src, modelSpaceEntities(src), blockId, map, AcDb::kDcInsert, nullptr);
  rec->close();
  // Listeners hear of the insert only when the cloning worked, with the map filled in.
  if (es == Acad::eOk) acdbHostApplicationServices()->tvxNotifyInsert(this, map, src);
  return es;
}

// Brings the source's entities straight into model space, without a block, and then moves them by
// xform.
Acad::ErrorStatus AcDbDatabase::insert(const AcGeMatrix3d& xform, AcDbDatabase* src, bool) {
  if (!src) return Acad::eInvalidInput;
  if (src == this) return Acad::eSelfReference;
  AcDbIdMapping map;
  map.tvxSetContext(AcDb::kDcInsert, AcDb::kDrcIgnore);
  // Collects just the requested copies. Going through the map instead would also reach owned
  // objects and copied records.
  std::vector<AcDbObjectId> primaries;
  Acad::ErrorStatus es =
      cloneInto(src, modelSpaceEntities(src), modelSpaceId(), map, AcDb::kDcInsert, &primaries);
  if (es != Acad::eOk) return es;
  for (AcDbObjectId id : primaries)
    if (auto* e = tvxPeekAs<AcDbEntity>(id)) {
      e->transformBy(xform);
    }
  acdbHostApplicationServices()->tvxNotifyInsert(this, map, src);
  return Acad::eOk;
}

// Reduces ids to those that nothing refers to and that have no reserved name. Nothing is erased
// here; that is left to the caller.
Acad::ErrorStatus AcDbDatabase::purge(AcDbObjectIdArray& ids) {
  std::set<AcDbObjectId> referenced;
  for (auto& s : m_impl->stubs) {
    if (!s->obj || s->erased || s->unappended) continue;
    // The contents of an erased block refer to nothing: what only they used can go next pass.
    if (AcDbEntity::cast(s->obj) && s->obj->ownerId().isErased()) continue;
    std::vector<AcDbObjectId> owned, pointers;
    // Only pointers are counted as use. Counting owned would make every owned object look needed.
    s->obj->tvxReferences(owned, pointers);
    // A record refers to others through its own fields only; ownership by tables does not count.
    if (AcDbSymbolTable::cast(s->obj)) continue;
    // Handles of the "ACAD" extended data: the dimension overrides (DSTYLE) of leaders, tolerances
    // and dimensions name their arrow blocks, line types and text styles so.
    if (const TvxPackedItems* x = s->obj->tvxPackedXData(); x && !x->empty()) {
      bool acad = false;
      for (const auto& it : x->items()) {
        // Each 1001 switches the flag, so handles in the data of other applications are not
        // counted. A zero handle means no reference.
        if (it.code == 1001) acad = it.kind == TvxDxfItem::kString && it.str == L"ACAD";
        if (!acad || it.code != 1005 || it.kind != TvxDxfItem::kHandle || it.i == 0) continue;
        AcDbObjectId id;
        if (getAcDbObjectId(id, false, AcDbHandle(static_cast<std::uint64_t>(it.i))) == Acad::eOk)
          pointers.push_back(id);
      }
    }
    // A complex line type draws its shapes and texts with text style records.
    if (auto* lt = AcDbLinetypeTableRecord::cast(s->obj)) tvxLinetypeShapeStyles(lt, pointers);
    if (AcDbBlockTableRecord::cast(s->obj)) {
      // Entities of a block refer to records; the block itself is referenced by INSERTs.
      referenced.insert(pointers.begin(), pointers.end());
      continue;
    }
    referenced.insert(pointers.begin(), pointers.end());
  }
  for (const wchar_t* name : {L"$CLAYER", L"$CELTYPE", L"$TEXTSTYLE", L"$DIMSTYLE"}) {
    TvxDxfItem v;
    tvxGetHeaderVar(name, v);
    // Each name is looked up in all four tables, not just its own. With "WALLS" as current layer,
    // a text style called "WALLS" is kept as well; the looser test can only keep more.
    for (AcDbObjectId t : {layerTableId(), linetypeTableId(), textStyleTableId(), dimStyleTableId()}) {
      AcDbObjectId id;
      if (auto* tab = tvxPeekAs<AcDbSymbolTable>(t); tab && tab->getAt(v.str.c_str(), id) == Acad::eOk)
        referenced.insert(id);
    }
  }
  // Dimension variables held as ids, which the loop over the objects does not cover.
  for (const auto& it : m_impl->dimvars.m_items)
    if (it.kind == TvxDxfItem::kId) referenced.insert(it.id);
  // The current multiline style is kept by its name in the header (a variable the platform keeps as
  // read).
  std::wstring mlstyle;
  for (const auto& [name, items] : m_impl->foreignHeader)
    if (name == L"$CMLSTYLE" && !items.empty()) mlstyle = items.front().str;
  if (!mlstyle.empty())
    if (auto* styles = tvxPeekAs<AcDbDictionary>(mLStyleDictionaryId())) {
      std::unique_ptr<AcDbDictionaryIterator> it(styles->newIterator());
      for (; it && !it->done(); it->next())
        if (tvxNameEqual(it->name(), mlstyle)) referenced.insert(it->objectId());
    }
  // Names that must stay even when nothing refers to them, judged by the class of the record.
  auto special = [&](AcDbObjectId id) {
    auto* r = tvxPeekAs<AcDbSymbolTableRecord>(id);
    if (!r) return false;
    std::wstring n = r->getName();
    if (AcDbLayerTableRecord::cast(r)) return n == L"0" || tvxNameEqual(n, L"DEFPOINTS");
    if (AcDbLinetypeTableRecord::cast(r))
      return tvxNameEqual(n, L"ByLayer") || tvxNameEqual(n, L"ByBlock") || tvxNameEqual(n, L"Continuous");
    if (AcDbBlockTableRecord::cast(r))
      return tvxNameEqual(n, ACDB_MODEL_SPACE) || tvxNameEqual(n, ACDB_PAPER_SPACE);
    if (AcDbRegAppTableRecord::cast(r)) return tvxNameEqual(n, L"ACAD");
    return false;
  };
  AcDbObjectIdArray keep;
  // Keeps the order of the input. Given layer 0, a layer in use and an unused one, only the unused
  // layer remains.
  for (const auto& id : ids)
    if (!referenced.count(id) && !special(id)) keep.append(id);
  ids = keep;
  return Acad::eOk;
}
