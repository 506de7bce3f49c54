// AcDbObject: identity, open and close, erase, extended data, reactors and cloning.
#include <algorithm>
#include <cassert>

#include "db/dbtrans.h"
#include "db/internal.h"
#include "db/object_pool.h"
#include "db/undo_steps.h"

// Keeps an object's link to its database, its open state and its optional data, and turns changes
// into undo records and reactor calls. An id leads through its stub to the object: opening sets
// the read count or the write flag, a change first goes through assertWriteEnabled, and close or
// cancel ends the open and tells the reactors. Extended data, kept groups, reactors and the
// extension dictionary share one side block made on demand. Copying, cloning and id translation
// decide which of these references follow a copy.
TVX_DB_DEFINE_MEMBERS(AcDbObject, AcRxObject, nullptr, nullptr)
const TvxDxfSubclass* AcDbObject::tvxDxfFields() {
  return nullptr;
}

AcDbObject::AcDbObject() = default;

// The pool's room is handed out in multiples of 8 bytes: a class needing more alignment takes
// room from the global heap.
void* AcDbObject::operator new(std::size_t size) {
  return TvxObjectPool::objectNew(size);
}
void* AcDbObject::operator new(std::size_t size, const std::nothrow_t&) noexcept {
  // The pooled form throws when memory runs out; nothrow callers test for null instead, so the
  // exception ends here.
  try {
    return operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* AcDbObject::operator new(std::size_t size, std::align_val_t align) {
  return ::operator new(size, align);
}
void AcDbObject::operator delete(void* p, std::size_t size) noexcept {
  // The size must be the one given at allocation, because the pool finds the free list from it: 50
  // bytes gives index (50 - 1) / 8 = 6, a slot of 56. Another size could file the room under a
  // class with different slots.
  TvxObjectPool::objectDelete(p, size);
}
void AcDbObject::operator delete(void* p, std::size_t size, std::align_val_t align) noexcept {
  ::operator delete(p, align);
}
// Members not named in the initialiser list take their defaults, not the source's values. The side
// block is copied only when it holds data, and its transient reactors are dropped because they
// were registered with the source, not with the copy.
AcDbObject::AcDbObject(const AcDbObject& o) : AcRxObject(), m_ownerId(o.m_ownerId) {
  if (o.m_extras && o.m_extras->holdsData()) {
    m_extras = std::make_unique<TvxObjectExtras>(*o.m_extras);
    m_extras->reactors.clear();
  }
}
AcDbObject& AcDbObject::operator=(const AcDbObject& o) {
  if (this != &o) {
    m_ownerId = o.m_ownerId;
    // The file's groups the class does not model are data too: copies and undo images keep them.
    // The transient reactors stay with this object.
    if (o.m_extras && o.m_extras->holdsData()) {
      TvxObjectExtras& x = extras();
      x.xdata = o.m_extras->xdata;
      x.kept = o.m_extras->kept;
      x.persistentReactors = o.m_extras->persistentReactors;
      x.extDict = o.m_extras->extDict;
      x.ltscale = o.m_extras->ltscale;
    } else if (m_extras) {
      // The source has no data, so this object must end without any. With no transient reactors
      // the whole block can go; otherwise the block stays for them and each data member goes back
      // to its neutral value, 1.0 for the linetype scale.
      if (m_extras->reactors.empty())
        m_extras.reset();
      else
        m_extras->xdata.clear(), m_extras->kept.clear(), m_extras->persistentReactors.clear(),
            m_extras->extDict.setNull(), m_extras->ltscale = 1.0;
    }
  }
  return *this;
}
AcDbObject::~AcDbObject() {
  // Destructors of derived classes have already finished here, so a reactor called from this point
  // can use only the AcDbObject part of the object.
  tvxSayGoodbyeToReactors();
}

// Walks a copy of the list, as the other notification loops do: a reactor may call removeReactor
// from its callback, which would invalidate iterators into the live list.
void AcDbObject::tvxSayGoodbyeToReactors() {
  if (m_extras && !m_extras->reactors.empty())
    for (auto* r : std::vector<AcDbObjectReactor*>(tvxTransientReactors())) r->goodbye(this);
}

void* TvxObjectExtras::operator new(std::size_t size) {
  return TvxObjectPool::objectNew(size);
}
void TvxObjectExtras::operator delete(void* p, std::size_t size) noexcept {
  TvxObjectPool::objectDelete(p, size);
}

void AcDbObject::tvxSetLtscaleRaw(double v) {
  // A default value needs no block, so none is made for it. If a block exists the default is still
  // written, since it may have to replace an earlier value. The raw setters below follow the same
  // rule with empty lists and null ids, and none of them records undo.
  if (v == 1.0 && !m_extras) return;
  extras().ltscale = v;
}
// Const because addReactor, itself const, may have to make the block. Code that only reads should
// test m_extras first, or a mere query would allocate a block for a plain object.
TvxObjectExtras& AcDbObject::extras() const {
  if (!m_extras) m_extras = std::make_unique<TvxObjectExtras>();
  return *m_extras;
}
// One shared empty list lets an accessor return a reference even for an object without a side
// block.
const TvxDxfItems& AcDbObject::tvxNoItems() {
  static const TvxDxfItems none;
  return none;
}
const AcDbObjectIdArray& AcDbObject::tvxNoIds() {
  static const AcDbObjectIdArray none;
  return none;
}
const std::vector<AcDbObjectReactor*>& AcDbObject::tvxTransientReactors() const {
  static const std::vector<AcDbObjectReactor*> none;
  return m_extras ? m_extras->reactors.get(none) : none;
}
// The lists are held as long as the object: no room beyond their items (a list grown item by item
// has up to twice the room it needs).
void AcDbObject::tvxSetXDataRaw(TvxDxfItems items) {
  if (items.empty() && !m_extras) return;
  extras().xdata.assign(items);
}
void AcDbObject::tvxSetKeptGroups(TvxDxfItems kept) {
  if (kept.empty() && !m_extras) return;
  kept.shrink_to_fit();
  extras().kept.set(std::move(kept));
}
void AcDbObject::tvxSetExtDictRaw(AcDbObjectId d) {
  if (d.isNull() && !m_extras) return;
  extras().extDict = d;
}
void AcDbObject::tvxSetPersistentReactorsRaw(const AcDbObjectIdArray& r) {
  if (r.isEmpty() && !m_extras) return;
  extras().persistentReactors.set(r);
}

AcDbObject* AcDbObject::tvxCopy() const {
  return new AcDbObject(*this);
}
void AcDbObject::tvxAssign(const AcDbObject& other) {
  *this = other;
}

void AcDbObject::tvxBind(AcDbDatabase* db, AcDbStub* stub) {
  // A stub always belongs to the database it is bound in: the object's database is the stub's.
  assert(!stub || stub->database() == db);
  // One word holds either link. A stub pointer is stored as it is; a database pointer without a
  // stub gets its lowest bit set, which alignment leaves free in both pointers. Zero means the
  // object is in no database, and much of the code below tests just that.
  m_home = stub ? reinterpret_cast<std::uintptr_t>(stub) : db ? reinterpret_cast<std::uintptr_t>(db) | 1 : 0;
}
void AcDbObject::tvxUnbind() {
  m_home = 0;
}
AcDbDatabase* AcDbObject::database() const {
  // The tag bit must be masked off before the value is a usable database pointer; an untagged
  // value reaches the database through the stub.
  if (m_home & 1) return reinterpret_cast<AcDbDatabase*>(m_home & ~std::uintptr_t(1));
  return m_home ? reinterpret_cast<AcDbStub*>(m_home)->database() : nullptr;
}

AcDbObjectId AcDbObject::objectId() const {
  return AcDbObjectId(stub());
}
Acad::ErrorStatus AcDbObject::setOwnerId(AcDbObjectId owner) {
  assertWriteEnabled();
  m_ownerId = owner;
  return Acad::eOk;
}
void AcDbObject::getAcDbHandle(AcDbHandle& h) const {
  h = handle();
}
AcDbHandle AcDbObject::handle() const {
  return stub() ? AcDbHandle(stub()->handle) : AcDbHandle();
}

// An object outside a database has no open state to respect, so it can be read and written freely.
// Inside one, a write open also allows reading, while a transaction's open allows writing only if
// it was made for write.
bool AcDbObject::isReadEnabled() const {
  return !m_home || m_readCount > 0 || m_writeOpen || m_transactionCount > 0;
}
bool AcDbObject::isWriteEnabled() const {
  return !m_home || m_writeOpen || (m_transactionCount > 0 && m_transactionForWrite);
}
bool AcDbObject::isUndoing() const {
  return m_home && tvxImplOf(database())->undoing;
}

// Despite the name, nothing is checked here: callers that must refuse test isWriteEnabled
// themselves. Call it before the first change, since recordBefore has to see the old state. The
// modified flag set here is what later makes close send the modified notification.
void AcDbObject::assertWriteEnabled(bool autoUndo, bool recordModified) {
  if (!m_home) return;
  if (autoUndo) tvxImplOf(database())->recordBefore(this);
  if (recordModified) {
    m_modified = true;
    tvxImplOf(database())->modified = true;
  }
}

Acad::ErrorStatus AcDbObject::close() {
  if (!m_home) return Acad::eOk;
  if (m_writeOpen) {
    // Runs while the object is still open for write and its modified flag still stands.
    if (m_modified) tvxBeforeModifiedClose();
    m_writeOpen = false;
    m_undoDisabled = false;
    // The flag is saved and the open state cleared before anyone is told, so a callback finds the
    // object closed and can open it again itself.
    bool fire = m_modified;
    m_modified = false;
    m_newObject = false;
    if (fire) tvxImplOf(database())->fireModified(this);
    for (auto* r : std::vector<AcDbObjectReactor*>(tvxTransientReactors())) r->objectClosed(objectId());
    return Acad::eOk;
  }
  if (m_readCount > 0) {
    --m_readCount;
    // Nested read opens are counted, and reactors hear of the close only when the last one ends:
    // with three readers, the first two closes are silent.
    if (m_readCount == 0)
      for (auto* r : std::vector<AcDbObjectReactor*>(tvxTransientReactors())) r->objectClosed(objectId());
    return Acad::eOk;
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::cancel() {
  if (!m_home) return Acad::eOk;
  if (m_writeOpen && m_modified) {
    // Put back what this open changed: the newest before-image of the open group or transaction.
    TvxDatabaseImpl* impl = tvxImplOf(database());
    // The innermost transaction goes before the open undo group. With neither there is no image to
    // go back to, and the object keeps its changes.
    TvxUndoRecorder* rec = !impl->transactions.empty() ? impl->transactions.back() : impl->openGroup.get();
    if (rec) {
      for (auto it = rec->records.rbegin(); it != rec->records.rend(); ++it)
        if (it->stub == stub() && it->before) {
          tvxUndoRestore(this, *it->before);
          // The erased flag lives on the stub, not in the object, so restoring the object's image
          // alone would not bring it back.
          stub()->erased = it->erasedBefore;
          break;
        }
    }
  }
  // Cleared so that the cancelled open sends no modified notification. Reactors get cancelled even
  // when the object was open only for read.
  m_modified = false;
  for (auto* r : std::vector<AcDbObjectReactor*>(tvxTransientReactors())) r->cancelled(this);
  if (m_writeOpen) {
    m_writeOpen = false;
    return Acad::eOk;
  }
  if (m_readCount > 0) --m_readCount;
  return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::upgradeOpen() {
  if (!m_home) return Acad::eOk;
  if (m_writeOpen) return Acad::eWasOpenForWrite;
  // A single reader is taken to be the caller, whose read open turns into the write open. A second
  // reader would otherwise see the object change under it, so the upgrade is refused.
  if (m_readCount > 1) return Acad::eWasOpenForRead;
  m_readCount = 0;
  m_writeOpen = true;
  m_modified = false;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbObject::downgradeOpen() {
  if (!m_home) return Acad::eOk;
  if (!m_writeOpen) return Acad::eWasOpenForRead;
  // The modified notification goes out now, after the object has become a plain read open with one
  // reader. Clearing the flag keeps the same change from being announced twice.
  bool fire = m_modified;
  m_writeOpen = false;
  m_modified = false;
  m_readCount = 1;
  if (fire) tvxImplOf(database())->fireModified(this);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbObject::upgradeFromNotify(bool& wasWritable) {
  wasWritable = m_writeOpen;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbObject::downgradeToNotify(bool) {
  return Acad::eOk;
}

bool AcDbObject::isErased() const {
  // An object whose appending was undone counts as erased too, though its erased flag may be
  // unset.
  return stub() && (stub()->erased || stub()->unappended);
}

Acad::ErrorStatus AcDbObject::erase(bool erasing) {
  if (!m_home) return Acad::eNotInDatabase;
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  // Erasing twice, or unerasing what is not erased, is refused, so an undo record and
  // notifications come only with a real change of state.
  if (erasing && stub()->erased) return Acad::eWasErased;
  if (!erasing && !stub()->erased) return Acad::eWasNotErased;
  TvxDatabaseImpl* impl = tvxImplOf(database());
  // Must come before the flag changes, because the undo record keeps the erased state from before.
  impl->recordBefore(this);
  m_modified = true;
  impl->modified = true;
  stub()->erased = erasing;
  impl->fireErased(this, erasing);
  // Persistent reactors are ids, resolved without opening the objects, and ids with no object
  // behind them are skipped. They are called after the database's notification and before the
  // transient reactors.
  const AcDbObjectIdArray& persistent = tvxPersistentReactors();
  for (AcDbObjectId rid : std::vector<AcDbObjectId>(persistent.begin(), persistent.end()))
    if (AcDbObject* r = tvxPeek(rid)) r->erased(this, erasing);
  for (auto* r : std::vector<AcDbObjectReactor*>(tvxTransientReactors())) r->erased(this, erasing);
  return Acad::eOk;
}

// ---- extended data ----

resbuf* AcDbObject::xData(const ACHAR* regappName) const {
  TvxDxfItems out;
  bool take = false;
  for (const auto& it : tvxXData()) {
    // A 1001 item starts an application's section, and the choice made there holds until the next
    // 1001. A null name takes every section. The caller frees the returned chain with acutRelRb.
    if (it.code == 1001) take = !regappName || tvxNameEqual(it.str, regappName);
    if (take) out.push_back(it);
  }
  if (out.empty()) return nullptr;
  return tvxItemsToRb(out);
}

// Replaces the data of the applications named in the chain and leaves the others alone. All checks
// work on local lists, so a refused call changes nothing and records no undo.
Acad::ErrorStatus AcDbObject::setXData(const resbuf* xdata) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  TvxDxfItems items;
  if (!tvxRbToItems(xdata, items)) return Acad::eInvalidInput;
  if (items.empty() || items.front().code != 1001) return Acad::eInvalidInput;
  // Group per application, as given.
  std::vector<std::pair<std::wstring, TvxDxfItems>> apps;
  for (auto& it : items) {
    if (it.code == 1001) {
      if (it.kind != TvxDxfItem::kString || it.str.empty()) return Acad::eInvalidInput;
      apps.push_back({it.str, {}});
    } else if (it.code < 1000 && it.code != 160) {
      return Acad::eInvalidInput;
    }
    // The first item was checked to be a 1001, so a section exists by the time any value arrives.
    apps.back().second.push_back(it);
  }
  AcDbDatabase* ndb = tvxNameDb(this);
  // Each application must be registered in the table of the database found for this object. If no
  // database or no table is found, the names are taken unchecked.
  if (ndb) {
    AcDbRegAppTable* t = tvxPeekAs<AcDbRegAppTable>(ndb->regAppTableId());
    for (auto& [name, list] : apps)
      if (t && !t->has(name.c_str())) return Acad::eRegappIdNotFound;
  }
  TvxDxfItems result = tvxXData();
  for (auto& [name, list] : apps) {
    // Remove the application's present data, then put the new data at its place (or the end).
    size_t insertAt = result.size();
    TvxDxfItems kept;
    bool in = false;
    for (auto& it : result) {
      if (it.code == 1001) {
        in = tvxNameEqual(it.str, name);
        // With sections A, B, C stored and new data for B, kept holds only A's items at this
        // point, so the new section goes back between A and C. An application not yet present goes
        // to the end.
        if (in) insertAt = kept.size();
      }
      if (!in) kept.push_back(it);
    }
    if (insertAt > kept.size()) insertAt = kept.size();
    // A section of only its 1001 item is how a caller deletes an application's data: the old
    // section has been left out and nothing replaces it.
    if (list.size() > 1) kept.insert(kept.begin() + static_cast<long>(insertAt), list.begin(), list.end());
    result.swap(kept);
  }
  // The limit applies to the merged result, so a small addition can fail because of what other
  // applications already store.
  if (tvxXDataSize(result) > kTvxXDataLimit) return Acad::eXdataSizeExceeded;
  assertWriteEnabled();
  tvxSetXDataRaw(std::move(result));
  return Acad::eOk;
}

size_t tvxXDataSize(const TvxDxfItems& items) {
  // The host counts the stored bytes: a code (2) and the value.
  size_t n = 0;
  for (const auto& it : items) {
    n += 2;
    switch (it.kind) {
      case TvxDxfItem::kString:
        // The string "ABC" counts 2 for the code, 2 more and 3 characters, 7 in all. A 1070
        // integer counts 4 and a point 26.
        n += 2 + it.str.size();
        break;
      case TvxDxfItem::kBinary:
        n += 1 + it.str.size() / 2;
        break;
      case TvxDxfItem::kReal:
        n += 8;
        break;
      case TvxDxfItem::kPoint2:
      case TvxDxfItem::kPoint3:
        n += 24;
        break;
      case TvxDxfItem::kHandle:
      case TvxDxfItem::kId:
        n += 8;
        break;
      case TvxDxfItem::kInt:
        n += (it.code == 1070 ? 2 : (it.code == 160 ? 8 : 4));
        break;
    }
  }
  return n;
}

// Under a scale by 2 followed by a move of 10 along x, a 1011 position (1,0,0) becomes (12,0,0), a
// 1012 displacement (2,0,0), and a 1013 direction stays (1,0,0). Reals 1041 and 1042 double. Other
// codes, the plain 1010 point among them, are left as they are.
Acad::ErrorStatus AcDbObject::xDataTransformBy(const AcGeMatrix3d& m) {
  assertWriteEnabled();
  if (!m_extras || m_extras->xdata.empty()) return Acad::eOk;
  TvxDxfItems xdata = m_extras->xdata.items();
  for (auto& it : xdata) {
    if (it.kind != TvxDxfItem::kPoint3) continue;
    if (it.code == 1011) {
      AcGePoint3d p = m * AcGePoint3d(it.v[0], it.v[1], it.v[2]);
      it.v[0] = p.x, it.v[1] = p.y, it.v[2] = p.z;
    } else if (it.code == 1012 || it.code == 1013) {
      AcGeVector3d v = m * AcGeVector3d(it.v[0], it.v[1], it.v[2]);
      if (it.code == 1013) v.normalize();
      it.v[0] = v.x, it.v[1] = v.y, it.v[2] = v.z;
    }
  }
  for (auto& it : xdata) {
    if (it.kind != TvxDxfItem::kReal) continue;
    if (it.code == 1041 || it.code == 1042) it.v[0] *= m.scale();
  }
  m_extras->xdata.assign(xdata);
  return Acad::eOk;
}

// ---- reactors ----

void AcDbObject::addReactor(AcDbObjectReactor* r) const {
  if (!r) return;
  std::vector<AcDbObjectReactor*>& list = extras().reactors.make();
  // Adding the same reactor twice has no effect, so one removal is enough and no event reaches it
  // twice through this list.
  if (std::find(list.begin(), list.end(), r) == list.end()) list.push_back(r);
}
void AcDbObject::removeReactor(AcDbObjectReactor* r) const {
  std::vector<AcDbObjectReactor*>* list = m_extras ? m_extras->reactors.find() : nullptr;
  if (!list) return;
  list->erase(std::remove(list->begin(), list->end(), r), list->end());
}
void AcDbObject::addPersistentReactor(AcDbObjectId id) {
  // Null and repeated ids leave before assertWriteEnabled, so a call that changes nothing neither
  // records undo nor marks the object modified.
  if (id.isNull() || tvxPersistentReactors().contains(id)) return;
  assertWriteEnabled();
  extras().persistentReactors.make().append(id);
}
Acad::ErrorStatus AcDbObject::removePersistentReactor(AcDbObjectId id) {
  if (!tvxPersistentReactors().contains(id)) return Acad::eKeyNotFound;
  assertWriteEnabled();
  // The contains test has shown that the list exists, so find cannot give null here.
  m_extras->persistentReactors.find()->remove(id);
  return Acad::eOk;
}
bool AcDbObject::hasPersistentReactor(AcDbObjectId id) const {
  return tvxPersistentReactors().contains(id);
}

// ---- cloning ----

AcRxObject* AcDbObject::clone() const {
  // The clone keeps extended data and kept groups but loses its owner, extension dictionary and
  // persistent reactors, which tie the source to other objects. Unlike a translated copy, it has
  // no mapping to redirect them.
  AcDbObject* c = tvxCopy();
  c->m_ownerId.setNull();
  if (c->m_extras) {
    c->m_extras->extDict.setNull();
    c->m_extras->persistentReactors.clear();
  }
  return c;
}
Acad::ErrorStatus AcDbObject::copyFrom(const AcRxObject* other) {
  const AcDbObject* o = AcDbObject::cast(other);
  // The class must match exactly; a derived or base class is refused too.
  if (!o || o->isA() != isA()) return Acad::eNotThatKindOfClass;
  assertWriteEnabled();
  // Assignment also takes over the source's owner, so this object's own one is saved and put back.
  AcDbObjectId owner = m_ownerId;
  tvxAssign(*o);
  m_ownerId = owner;
  return Acad::eOk;
}

void AcDbObject::tvxReferences(std::vector<AcDbObjectId>& owned, std::vector<AcDbObjectId>& pointers) const {
  if (!m_extras) return;
  if (!m_extras->extDict.isNull()) owned.push_back(m_extras->extDict);
  // Codes 360 to 369 mark ownership and other id codes mere pointers: an id under 360 goes to
  // owned, one under 330 to pointers.
  for (const auto& it : tvxKeptGroups())
    if (it.kind == TvxDxfItem::kId && !it.id.isNull()) (it.code >= 360 && it.code < 370 ? owned : pointers).push_back(it.id);
}
void AcDbObject::tvxTranslateIds(AcDbIdMapping& idMap) {
  m_ownerId = idMap.tvxTranslate(m_ownerId);
  if (!m_extras) return;
  m_extras->extDict = idMap.tvxTranslate(m_extras->extDict);
  if (AcDbObjectIdArray* persistent = m_extras->persistentReactors.find())
    for (int i = 0; i < persistent->length(); ++i) (*persistent)[i] = idMap.tvxTranslate((*persistent)[i]);
  if (TvxDxfItems* kept = m_extras->kept.find())
    for (auto& it : *kept)
      if (it.kind == TvxDxfItem::kId) it.id = idMap.tvxTranslate(it.id);
  // 1005 handles point at the copies of objects copied together.
  AcDbDatabase* orig = nullptr;
  idMap.origDb(orig);
  // Without a source database the 1005 handles cannot be resolved, so they stay as they are; the
  // ids above have already been translated.
  if (!orig) return;
  AcDbDatabase* dest = nullptr;
  idMap.destDb(dest);
  if (m_extras->xdata.empty()) return;
  TvxDxfItems xdata = m_extras->xdata.items();
  bool changed = false;
  for (auto& it : xdata) {
    if (it.code != 1005 || it.kind != TvxDxfItem::kHandle) continue;
    AcDbObjectId src;
    // The copied data still holds handles of the source drawing, so they are looked up there. If
    // handle 2A names an object whose clone has handle 5F, the item becomes 5F. A handle that is
    // not found, or whose object was not cloned, is left alone.
    if (orig->getAcDbObjectId(src, false, AcDbHandle(static_cast<std::uint64_t>(it.i))) != Acad::eOk)
      continue;
    AcDbIdPair pair(src, AcDbObjectId(), false);
    if (idMap.compute(pair) && pair.isCloned() && !pair.value().isNull()) {
      it.i = static_cast<std::int64_t>(pair.value().handle().value());
      changed = true;
    }
  }
  if (changed) m_extras->xdata.assign(xdata);
}

// ---- open functions ----

Acad::ErrorStatus acdbOpenObject(AcDbObject*& pObj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased) {
  pObj = nullptr;
  AcDbStub* s = id.stub();
  if (!s) return Acad::eNullObjectId;
  if (!s->obj) return Acad::eKeyNotFound;
  // Tested before the erased flag and regardless of openErased, so an object whose appending was
  // undone cannot be opened at all.
  if (s->unappended) return Acad::eWasErased;
  if (s->erased && !openErased) return Acad::eWasErased;
  AcDbObject* o = s->obj;
  if (mode == AcDb::kForWrite) {
    // Writing needs the object to itself; readers may share it, but not with a writer. Any mode
    // other than kForWrite counts as a read open.
    if (o->m_writeOpen) return Acad::eWasOpenForWrite;
    if (o->m_readCount > 0) return Acad::eWasOpenForRead;
    o->m_writeOpen = true;
    o->m_modified = false;
    for (auto* r : std::vector<AcDbObjectReactor*>(o->tvxTransientReactors())) r->openedForModify(o);
  } else {
    if (o->m_writeOpen) return Acad::eWasOpenForWrite;
    ++o->m_readCount;
  }
  pObj = o;
  return Acad::eOk;
}
Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& pObj, AcDbObjectId id, AcDb::OpenMode mode,
                                     bool openErased) {
  return acdbOpenObject(pObj, id, mode, openErased);
}
Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& pEnt, AcDbObjectId id, AcDb::OpenMode mode,
                                     bool openErased) {
  pEnt = nullptr;
  AcDbObject* p = nullptr;
  Acad::ErrorStatus es = acdbOpenObject(p, id, mode, openErased);
  if (es != Acad::eOk) return es;
  pEnt = AcDbEntity::cast(p);
  if (!pEnt) {
    // The object has already been opened, so it must be closed before failing; otherwise its read
    // count or write flag would block later opens.
    p->close();
    return Acad::eNotAnEntity;
  }
  return Acad::eOk;
}

// Bypasses the open state and also returns erased objects, so callers that care must test for that
// themselves.
AcDbObject* tvxPeek(AcDbObjectId id) {
  return id.stub() ? id.stub()->obj : nullptr;
}

AcRxClass* AcDbObjectReactor::desc() {
  static AcRxClass* c = tvxRegisterClass(L"AcDbObjectReactor", AcRxObject::desc(), nullptr, nullptr, nullptr);
  return c;
}
AcRxClass* AcDbEntityReactor::desc() {
  static AcRxClass* c =
      tvxRegisterClass(L"AcDbEntityReactor", AcDbObjectReactor::desc(), nullptr, nullptr, nullptr);
  return c;
}

Acad::ErrorStatus tvx_hand_over(AcDbObject* from, AcDbObject* to) {
  // The old object must be in a database and open for write, and the new one in none, as it is
  // about to take over the old one's stub and thereby its id.
  if (!from || !from->database() || !from->m_writeOpen) return Acad::eNotOpenForWrite;
  if (!to || to == from) return Acad::eInvalidInput;
  if (to->database()) return Acad::eAlreadyInDb;
  from->assertWriteEnabled();
  TvxDatabaseImpl* impl = tvxImplOf(from->database());
  to->tvxSetOwnerRaw(from->ownerId());
  to->tvxSetExtDictRaw(from->extensionDictionary());
  to->tvxSetPersistentReactorsRaw(from->tvxPersistentReactors());
  // Read while the old object still holds its place; the chain belongs to this function and is
  // released below.
  resbuf* xdata = from->xData();
  impl->replaceInStub(from->tvxStub(), to);
  from->m_writeOpen = false;
  // The write open passes to the new object, which the caller then has to close. It must be set
  // before setXData, which refuses a database object not open for write, and the modified flag
  // makes that close send its notification.
  to->m_writeOpen = true;
  to->m_modified = true;
  if (xdata) {
    to->setXData(xdata);
    acutRelRb(xdata);
  }
  return Acad::eOk;
}
