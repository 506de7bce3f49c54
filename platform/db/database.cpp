// AcDbDatabase: objects by id and handle, the default drawing, header variables, reactors, undo.
#include <algorithm>
#include <cmath>
#include <cwctype>
#include <exception>
#include <system_error>
#include <thread>
#include <typeinfo>

#include "db/dbdict.h"
#include "db/dbents.h"
#include "db/dbtrans.h"
#include "db/value_range.h"
#include "db/internal.h"
#include "db/undo_steps.h"

// Accepts a null database and answers with null, so a caller can test one pointer for both cases.
TvxDatabaseImpl* tvxImplOf(const AcDbDatabase* db) {
  return db ? db->tvxImpl() : nullptr;
}

// An object that belongs to no database yet has no tables of its own to look in, so the working
// database stands in for it. The result can still be null, because deleting the working database
// sets that pointer to null.
AcDbDatabase* tvxNameDb(const AcDbObject* obj) {
  if (obj && obj->database()) return obj->database();
  return acdbHostApplicationServices()->workingDatabase();
}

// ---- header variables as data: name, group code, default ----

namespace {
// The default does more than give a starting value. Its kind is the one tvxSetHeaderVar holds the
// variable to from then on, and its code is the one that stays on the stored item.
struct HeaderVar {
  const wchar_t* name;
  short code;
  TvxDxfItem def;
};
// clear() copies this table into a database's header map, and tvxHeaderVarNames lists it first. A
// variable added here can therefore be read, set and listed with no further code, while a name
// absent from the map is refused by tvxSetHeaderVar with eKeyNotFound.
const std::vector<HeaderVar>& headerVars() {
  using I = TvxDxfItem;
  static const std::vector<HeaderVar> vars = {
      {L"$ACADVER", 1, I::S(1, L"AC1032")},
      {L"$ACADMAINTVER", 70, I::I(70, 105)},
      {L"$DWGCODEPAGE", 3, I::S(3, L"ANSI_1252")},
      {L"$CANNOSCALE", 1, I::S(1, L"1:1")},
      {L"$INSBASE", 10, I::P(10, 0, 0, 0)},
      {L"$EXTMIN", 10, I::P(10, 1e20, 1e20, 1e20)},
      {L"$EXTMAX", 10, I::P(10, -1e20, -1e20, -1e20)},
      {L"$LIMMIN", 10, I::P2(10, 0, 0)},
      {L"$LIMMAX", 10, I::P2(10, 420, 297)},
      {L"$ORTHOMODE", 70, I::I(70, 0)},
      {L"$FILLMODE", 70, I::I(70, 1)},
      {L"$MIRRTEXT", 70, I::I(70, 0)},
      {L"$LTSCALE", 40, I::R(40, 1.0)},
      {L"$ATTMODE", 70, I::I(70, 1)},
      {L"$TEXTSIZE", 40, I::R(40, 2.5)},
      {L"$TRACEWID", 40, I::R(40, 1.0)},
      {L"$TEXTSTYLE", 7, I::S(7, L"Standard")},
      {L"$CLAYER", 8, I::S(8, L"0")},
      {L"$CELTYPE", 6, I::S(6, L"ByLayer")},
      {L"$CECOLOR", 62, I::I(62, 256)},
      {L"$CELTSCALE", 40, I::R(40, 1.0)},
      {L"$DIMSTYLE", 2, I::S(2, L"Standard")},
      {L"$LUNITS", 70, I::I(70, 2)},
      {L"$LUPREC", 70, I::I(70, 4)},
      {L"$AUNITS", 70, I::I(70, 0)},
      {L"$AUPREC", 70, I::I(70, 0)},
      {L"$ANGBASE", 50, I::R(50, 0.0)},
      {L"$ANGDIR", 70, I::I(70, 0)},
      {L"$PDMODE", 70, I::I(70, 0)},
      {L"$PDSIZE", 40, I::R(40, 0.0)},
      {L"$PLINEWID", 40, I::R(40, 0.0)},
      {L"$USERI1", 70, I::I(70, 0)},
      {L"$USERI2", 70, I::I(70, 0)},
      {L"$USERI3", 70, I::I(70, 0)},
      {L"$USERI4", 70, I::I(70, 0)},
      {L"$USERI5", 70, I::I(70, 0)},
      {L"$USERR1", 40, I::R(40, 0.0)},
      {L"$USERR2", 40, I::R(40, 0.0)},
      {L"$USERR3", 40, I::R(40, 0.0)},
      {L"$USERR4", 40, I::R(40, 0.0)},
      {L"$USERR5", 40, I::R(40, 0.0)},
      {L"$TILEMODE", 70, I::I(70, 1)},
      {L"$UCSORG", 10, I::P(10, 0, 0, 0)},
      {L"$UCSXDIR", 10, I::P(10, 1, 0, 0)},
      {L"$UCSYDIR", 10, I::P(10, 0, 1, 0)},
      {L"$PLINETYPE", 70, I::I(70, 2)},
      {L"$CELWEIGHT", 370, I::I(370, -1)},
      {L"$LWDISPLAY", 290, I::I(290, 0)},
      {L"$INSUNITS", 70, I::I(70, 4)},
      {L"$MEASUREMENT", 70, I::I(70, 1)},
      {L"$PSTYLEMODE", 290, I::I(290, 1)},
      {L"$LIMCHECK", 70, I::I(70, 0)},
  };
  return vars;
}
// Brings a name to the form used as a map key: "ltscale" and "$LtScale" both become "$LTSCALE". A
// null or empty name stays empty and gets no dollar sign.
std::wstring headerKey(const ACHAR* name) {
  std::wstring n = tvxUpper(name ? name : L"");
  if (!n.empty() && n[0] != L'$') n = L"$" + n;
  return n;
}
}  // namespace

// ---- impl ----

AcDbStub* TvxDatabaseImpl::newStub(std::uint64_t handle) {
  // A zero handle means "give me one". While the unnumbered list is set, the number is put off:
  // the stub is made with handle 0 and collected in that list. Otherwise it takes handseed, which
  // moves on by one. A given handle at or above the seed pushes the seed past it: with handseed
  // 10, handle 25 leaves it at 26, so a number handed out later cannot meet one read earlier.
  bool later = handle == 0 && unnumbered;
  if (handle == 0 && !later)
    handle = handseed++;
  else if (handle >= handseed)
    handseed = handle + 1;
  // The slot is the stub's place in stubs and stays as it is, which lets refsByBlock use it as a
  // key. The serial only starts out equal to it, since bind overwrites it with the binding order.
  auto slot = static_cast<std::uint32_t>(stubs.size());
  AcDbStub* p = stubs.make(self);
  p->handle = handle;
  p->serial = slot;
  p->slot = slot;
  // Stubs still waiting for a number must stay out of byHandle, where they would all claim the key
  // 0.
  if (later)
    unnumbered->push_back(p);
  else
    byHandle.set(handle, p);
  return p;
}

// With create set, an unknown handle gets a stub that has no object yet. This lets an id be given
// out before its object exists: when bind is later called with the same handle it finds this very
// stub and fills it, so the earlier ids reach the object.
AcDbStub* TvxDatabaseImpl::stubForHandle(std::uint64_t handle, bool create) {
  if (AcDbStub* s = byHandle.find(handle)) return s;
  // Zero has to be stopped here, since newStub would take it as a request for a fresh number and
  // return a stub under some other handle.
  if (!create || handle == 0) return nullptr;
  return newStub(handle);
}

// Ties an object to a stub and takes over its ownership, since clear() deletes what the stubs
// hold. Nothing is journaled and no reactor is called here; append adds both, while buildDefault
// uses bind alone.
AcDbObjectId TvxDatabaseImpl::bind(AcDbObject* obj, AcDbObjectId owner, std::uint64_t handle) {
  AcDbStub* s = handle ? stubForHandle(handle, true) : newStub();
  if (s->obj && s->obj != obj) {
    // A second object under one handle (a file that repeats a handle): give it a fresh one.
    s = newStub();
  }
  s->obj = obj;
  s->serial = static_cast<std::uint32_t>(order.size());  // creation order is the binding order
  order.push_back(s);
  obj->tvxBind(self, s);
  obj->tvxSetOwnerRaw(owner);
  // Has to follow tvxBind, because noteBlockReference reads the stub from the object and passes
  // over a reference that has none.
  noteBlockReference(obj);
  return AcDbObjectId(s);
}

// Enters a block reference under the block it shows. Entries are only added here; when a reference
// later moves to another block or its stub gets an object of another class, the old entry stays
// until referencesOf meets it and throws it out.
void TvxDatabaseImpl::noteBlockReference(const AcDbObject* obj) {
  auto* ref = AcDbBlockReference::cast(obj);
  AcDbStub* s = ref ? ref->tvxStub() : nullptr;
  AcDbStub* block = ref ? ref->blockTableRecord().stub() : nullptr;
  if (!s || !block || s->database() != self) return;
  refsByBlock[block].emplace(std::uint32_t{s->slot}, s);
}

// Starts again from all stubs instead of mending single entries. A reference that had no block at
// the time it was bound was skipped then, and is picked up here.
void TvxDatabaseImpl::rebuildReferenceIndex() {
  refsByBlock.clear();
  for (auto& s : stubs) noteBlockReference(s->obj);
}

void TvxDatabaseImpl::referencesOf(AcDbStub* block, bool erased, std::vector<AcDbObjectId>& out) {
  auto found = refsByBlock.find(block);
  if (found == refsByBlock.end()) return;
  auto& refs = found->second;
  for (auto it = refs.begin(); it != refs.end();) {
    AcDbStub* s = it->second;
    auto* ref = s->obj ? AcDbBlockReference::cast(s->obj) : nullptr;
    // The index may be out of date, so each entry is checked against the object as it is now:
    // still a block reference, still on this stub, still showing this block. One that fails is
    // removed during the walk, which is why the iterator comes from erase.
    if (!ref || ref->tvxStub() != s || ref->blockTableRecord().stub() != block) {
      it = refs.erase(it);
      continue;
    }
    // The flag selects one group or the other, not both: true gives only erased references, false
    // only those neither erased nor taken back by undo. A reference whose append was undone stays
    // in the index though it is not listed, so that redo makes it visible again with no further
    // work.
    if (erased ? s->erased : !s->erased && !s->unappended) out.push_back(AcDbObjectId(s));
    ++it;
  }
}

// The way in for an object made by a caller: it gets a stub and a handle, is left open for write
// and marked new, is journaled, and is then announced. An object that already has a database is
// refused, since two stubs would otherwise claim to own it.
Acad::ErrorStatus TvxDatabaseImpl::append(AcDbObject* obj, AcDbObjectId owner, AcDbObjectId& id) {
  if (!obj) return Acad::eNullObjectPointer;
  if (obj->database()) return Acad::eAlreadyInDb;
  id = bind(obj, owner);
  obj->m_writeOpen = true;
  obj->m_modified = true;
  obj->m_newObject = true;
  modified = true;
  if (undoRecording()) {
    TvxUndoRecorder* g = currentGroup();
    // An append needs no image, as undoing it only marks the stub unappended. Entering the stub in
    // seen keeps recordBefore from adding a second record when the object is changed later in the
    // same group.
    TvxUndoRecord r;
    r.stub = id.stub();
    r.appended = true;
    g->records.push_back(std::move(r));
    g->seen.insert(id.stub());
  }
  for (auto* t : sideRecorders()) {
    TvxUndoRecord r;
    r.stub = id.stub();
    r.appended = true;
    t->records.push_back(std::move(r));
    t->seen.insert(id.stub());
  }
  // Reactors are told last, so that they find the object bound and the undo records already in
  // place if they change it themselves.
  fireAppended(obj);
  return Acad::eOk;
}

// Calling this counts as making a change: it empties redo even when the caller then adds nothing
// to the group. It should therefore be called only when there is something to record.
TvxUndoRecorder* TvxDatabaseImpl::currentGroup() {
  redo.clear();  // a new change ends what REDO could put back
  if (openGroup) return openGroup.get();
  // Changes outside any group gather in one group until a group begins, a mark is set or undo runs.
  if (!groups.empty() && groups.back()->implicitOpen) return groups.back().get();
  auto g = std::make_unique<TvxUndoRecorder>();
  g->implicitOpen = true;
  g->mark = pendingMark;
  pendingMark = false;
  groups.push_back(std::move(g));
  return groups.back().get();
}

// A block's entity list stays out of its images: it changes only by appends, which are journaled
// one by one (an entity whose append was taken back stays listed and is skipped as erased), so an
// image costs the block's own fields, not the size of the drawing.
AcDbObject* tvxUndoImage(const AcDbObject* obj) {
  auto* block = AcDbBlockTableRecord::cast(obj);
  if (!block) return obj->tvxCopy();
  auto& entities = const_cast<std::vector<AcDbObjectId>&>(block->tvxEntities());
  std::vector<AcDbObjectId> keep;
  // Swapping moves the whole list out and back in constant time, whatever its length, so the copy
  // is made while the block briefly lists nothing. The const_cast is needed because the object
  // arrives as const; its list is the same afterwards. The new image belongs to the caller.
  keep.swap(entities);
  AcDbObject* image = obj->tvxCopy();
  entities.swap(keep);
  return image;
}

void tvxUndoRestore(AcDbObject* obj, const AcDbObject& image) {
  auto* block = AcDbBlockTableRecord::cast(obj);
  if (!block) return obj->tvxAssign(image);
  auto& entities = const_cast<std::vector<AcDbObjectId>&>(block->tvxEntities());
  std::vector<AcDbObjectId> keep;
  // The image was taken with an empty entity list, and assigning it directly would empty the live
  // block. The current list is set aside during the assignment and put back after it.
  keep.swap(entities);
  obj->tvxAssign(image);
  entities.swap(keep);
}

// Must run before the object changes, because the image is taken from its present state. Each
// recorder keeps only the first state it saw, so ten changes to one line in a group cost one
// image, and rollback returns to the state before the first of them.
void TvxDatabaseImpl::recordBefore(AcDbObject* obj, bool appendOnly) {
  AcDbStub* s = obj->tvxStub();
  if (s) touch(s);
  // The change has been noted by touch before this point, so it counts even when nothing is
  // recorded. Undoing and loading leave here, since otherwise undo would journal its own work.
  if (undoing || loading || !s) return;
  auto record = [&](TvxUndoRecorder& rec) {
    if (rec.seen.count(s)) {
      // A block first changed by appends only, now in its own fields: its image is still as
      // before the group (appends leave the fields alone).
      if (!appendOnly)
        if (TvxUndoRecord* r = rec.imagelessRecordOf(s)) r->before.reset(tvxUndoImage(obj));
      return;
    }
    rec.seen.insert(s);
    TvxUndoRecord r;
    r.stub = s;
    // The erased flag lives in the stub and not in the object, so the image does not carry it and
    // it is saved beside it.
    r.erasedBefore = s->erased;
    if (!appendOnly) r.before.reset(tvxUndoImage(obj));
    rec.add(std::move(r));
  };
  // The journal obeys undoctl and the object's own m_undoDisabled, while the side recorders are
  // always served. A transaction can thus be aborted properly even with undo switched off.
  if ((undoctl & 1) && !obj->m_undoDisabled) record(*currentGroup());
  for (auto* t : sideRecorders()) record(*t);
}

// Recorders that run beside the journal's group. Transactions are always among them; the groups of
// nested steps only while undo is on and none is being carried out. The pointers are borrowed, and
// stay good only as long as those groups do.
std::vector<TvxUndoRecorder*> TvxDatabaseImpl::sideRecorders() const {
  std::vector<TvxUndoRecorder*> all(transactions);
  if (!undoing && (undoctl & 1))
    for (const auto& g : nestedGroups) all.push_back(g.get());
  return all;
}

// Puts another object behind the same stub, so that ids and handles held elsewhere now lead to the
// new one. The old object is unbound but not freed: it is returned, and the caller has to delete
// it or keep it.
AcDbObject* TvxDatabaseImpl::replaceInStub(AcDbStub* s, AcDbObject* fresh) {
  touch(s);
  AcDbObject* old = s->obj;
  fresh->tvxBind(self, s);
  s->obj = fresh;
  if (old) old->tvxUnbind();
  noteBlockReference(fresh);
  return old;
}

void TvxDatabaseImpl::restoreImage(AcDbStub* s, const AcDbObject& image) {
  // With equal types the live object is assigned to in place, and pointers to it stay good. If the
  // class changed since the image was taken, assignment cannot turn it back, so a copy of the
  // image takes over the stub and the present object is deleted. The stub must hold an object;
  // rollback and reapply skip those that do not.
  if (typeid(*s->obj) == typeid(image)) {
    tvxUndoRestore(s->obj, image);
    return;
  }
  delete replaceInStub(s, image.tvxCopy());
}

// Saves a variable's value the first time a recorder meets its name, reading it through
// tvxGetHeaderVar. It must therefore be called before the new value is written.
void TvxDatabaseImpl::recordHeader(const std::wstring& name) {
  if (undoing || loading) return;
  auto record = [&](TvxUndoRecorder& rec) {
    if (rec.headerSeen.count(name)) return;
    rec.headerSeen.insert(name);
    TvxDxfItem v;
    self->tvxGetHeaderVar(name.c_str(), v);
    rec.headerBefore.push_back({name, v});
  };
  if (undoctl & 1) record(*currentGroup());
  for (auto* t : sideRecorders()) record(*t);
}

void TvxDatabaseImpl::undoGroup(std::unique_ptr<TvxUndoRecorder> g) {
  // The state to be redone exists only until rollback runs, so it is captured first. Appends and
  // records without an image are passed over, since reapply needs only their flags.
  for (auto& r : g->records) {
    if (r.appended || !r.before || !r.stub->obj) continue;
    r.after.reset(tvxUndoImage(r.stub->obj));
    r.erasedAfter = r.stub->erased;
  }
  // A group can come here again after a redo, still holding the values of its last undo. Without
  // the clearing they would pile up next to the new ones.
  g->headerAfter.clear();
  for (const auto& h : g->headerBefore) {
    TvxDxfItem v;
    self->tvxGetHeaderVar(h.first.c_str(), v);
    g->headerAfter.push_back({h.first, v});
  }
  rollback(*g);
  // The stamp tells tvxRedo which groups were undone by one request and have to return together.
  g->redoBatch = redoBatch;
  redo.push_back(std::move(g));
}

void TvxDatabaseImpl::reapply(TvxUndoRecorder& rec) {
  bool wasUndoing = undoing;
  // While this is set, recordBefore and recordHeader return early. Without it, putting images back
  // would be journaled as new changes, and currentGroup would empty the very redo list that is
  // being worked through. The former value is restored at the end, so a call from inside another
  // undo does not end that one's state.
  undoing = true;
  for (auto& r : rec.records) {
    AcDbStub* s = r.stub;
    if (!s->obj) continue;
    if (r.appended) {
      // The object was never deleted, only marked, so clearing the mark brings it back under its
      // old id and handle.
      if (s->unappended) {
        s->unappended = false;
        fireReappended(s->obj);
      }
    } else if (r.after) {
      restoreImage(s, *r.after);
      bool erasedChange = s->erased != r.erasedAfter;
      s->erased = r.erasedAfter;
      if (erasedChange) fireErased(s->obj, s->erased);
      fireModified(s->obj);
    } else if (!r.before) {
      fireModified(s->obj);  // a block that took appends only: they are put back one by one
    }
  }
  for (const auto& h : rec.headerAfter) self->tvxSetHeaderVar(h.first.c_str(), h.second);
  undoing = wasUndoing;
  modified = true;
}

// Walks the records backwards, because one object or variable can have two of them after groups
// were merged. If it went from 1 to 2 and then from 2 to 3, backwards gives 2 and then 1; forwards
// would end at 2.
void TvxDatabaseImpl::rollback(TvxUndoRecorder& rec) {
  bool wasUndoing = undoing;
  undoing = true;
  for (auto it = rec.records.rbegin(); it != rec.records.rend(); ++it) {
    AcDbStub* s = it->stub;
    if (!s->obj) continue;
    if (it->appended) {
      if (!s->unappended) {
        // The object stays in its stub, so that a redo can bring it back and ids pointing at it
        // still resolve.
        s->unappended = true;
        fireUnappended(s->obj);
      }
    } else {
      bool wasGone = s->unappended;
      if (it->before) restoreImage(s, *it->before);
      bool erasedChange = s->erased != it->erasedBefore;
      s->erased = it->erasedBefore;
      // A record that is not an append says that the object was already in the drawing at the
      // time. If it has been taken out since, it has to come back, and reactors hear of its return
      // before they hear of its erased state or its change.
      if (wasGone) {
        s->unappended = false;
        fireReappended(s->obj);
      }
      if (erasedChange) fireErased(s->obj, s->erased);
      fireModified(s->obj);
    }
  }
  for (auto it = rec.headerBefore.rbegin(); it != rec.headerBefore.rend(); ++it)
    self->tvxSetHeaderVar(it->first.c_str(), it->second);
  undoing = wasUndoing;
  modified = true;
}

namespace {
// Calls f for each of the reactors as they are now (a reactor may add or remove reactors), copied
// to the stack when they fit: every appended and modified object is noticed.
template <class F>
void EachReactor(const std::vector<AcDbDatabaseReactor*>& reactors, F f) {
  // Up to 16 reactors are copied to the stack and 17 or more to the heap, which spares an
  // allocation for each object in the usual case. The round is fixed when it starts: a reactor
  // added during it waits for the next event, and one removed during it is still called.
  constexpr size_t kOnStack = 16;
  if (reactors.size() > kOnStack) {
    for (auto* r : std::vector<AcDbDatabaseReactor*>(reactors)) f(r);
    return;
  }
  AcDbDatabaseReactor* copy[kOnStack];
  size_t n = reactors.size();
  std::copy(reactors.begin(), reactors.end(), copy);
  for (size_t i = 0; i < n; ++i) f(copy[i]);
}
}  // namespace

void TvxDatabaseImpl::fireAppended(const AcDbObject* obj) {
  touch(obj->tvxStub());
  EachReactor(reactors, [&](AcDbDatabaseReactor* r) { r->objectAppended(self, obj); });
}
void TvxDatabaseImpl::fireModified(const AcDbObject* obj) {
  touch(obj->tvxStub());
  // Loading silences the reactors but not touch above, so a change watch can still learn what was
  // altered.
  if (loading) return;
  EachReactor(reactors, [&](AcDbDatabaseReactor* r) { r->objectModified(self, obj); });
  // Persistent reactors are kept as ids and looked up at the time of the call, and an id that
  // gives no object is passed over. The list is copied first because a reactor may change it.
  for (AcDbObjectId rid :
       std::vector<AcDbObjectId>(obj->tvxPersistentReactors().begin(), obj->tvxPersistentReactors().end()))
    if (AcDbObject* r = tvxPeek(rid)) r->modified(obj);
  for (auto* r : std::vector<AcDbObjectReactor*>(obj->tvxTransientReactors())) r->modified(obj);
}
void TvxDatabaseImpl::fireErased(const AcDbObject* obj, bool erasing) {
  touch(obj->tvxStub());
  for (auto* r : std::vector<AcDbDatabaseReactor*>(reactors)) r->objectErased(self, obj, erasing);
}
void TvxDatabaseImpl::fireUnappended(const AcDbObject* obj) {
  touch(obj->tvxStub());
  for (auto* r : std::vector<AcDbDatabaseReactor*>(reactors)) r->objectUnAppended(self, obj);
  for (auto* r : std::vector<AcDbObjectReactor*>(obj->tvxTransientReactors())) r->unappended(obj);
}
void TvxDatabaseImpl::fireReappended(const AcDbObject* obj) {
  touch(obj->tvxStub());
  for (auto* r : std::vector<AcDbDatabaseReactor*>(reactors)) r->objectReAppended(self, obj);
  for (auto* r : std::vector<AcDbObjectReactor*>(obj->tvxTransientReactors())) r->reappended(obj);
}
void TvxDatabaseImpl::fireHeaderChanged(const wchar_t* name) {
  // The name is passed on without its dollar sign, "$CLAYER" as "CLAYER". It must therefore begin
  // with one, as the keys built by headerKey do.
  for (auto* r : std::vector<AcDbDatabaseReactor*>(reactors)) r->headerSysVarChanged(self, name + 1, true);
}

// Frees all the objects and returns the header to its defaults. Reactors, the transaction manager
// and the file name are left alone. The constructor relies on this for the first filling of the
// header, and the destructor for freeing the drawing.
void TvxDatabaseImpl::clear() {
  changeWatch.reset();
  for (auto& s : stubs) {
    if (s->obj) {
      // Objects are detached and freed while their stubs still exist. The stubs go next, and then
      // the lists and indexes that hold pointers to them.
      s->obj->tvxUnbind();
      delete s->obj;
      s->obj = nullptr;
    }
  }
  stubs.clear();
  order.clear();
  byHandle.clear();
  refsByBlock.clear();
  handseed = 1;
  groups.clear();
  openGroup.reset();
  nestedGroups.clear();
  openDepth = 0;
  header.clear();
  classes.clear();
  xrefPaths.clear();
  blockBeginXData.clear();
  keptBodies.clear();
  foreignHeader.clear();
  // Without this the header would be empty and tvxSetHeaderVar would turn down every variable
  // except the dimension ones.
  for (const auto& v : headerVars()) header[v.name] = v.def;
  dimvars = TvxDimVarSet();
}

namespace {
template <class T>
AcDbObjectId addTable(TvxDatabaseImpl* impl) {
  // Tables are bound with a null owner, as is the named objects dictionary.
  return impl->bind(new T(), AcDbObjectId());
}
template <class R>
AcDbObjectId addRecord(TvxDatabaseImpl* impl, AcDbObjectId table, R* rec, const wchar_t* name) {
  rec->setName(name);
  AcDbObjectId id = impl->bind(rec, table);
  // The record is entered in its table directly after bind. Using append instead would leave it
  // open for write, journal it and call the reactors for each part of an empty drawing.
  static_cast<AcDbSymbolTable*>(tvxPeek(table))->tvxAddRaw(id, name);
  return id;
}
}  // namespace

void TvxDatabaseImpl::buildDefault() {
  bool wasLoading = loading;
  // Keeps the setters used below from being journaled or reported as changes. The earlier value is
  // put back at the end, so a caller that is itself loading stays so.
  loading = true;
  // The order of the binds decides the handles. After clear() the seed is 1, so unless numbering
  // is put off this dictionary gets 1, the block table 2 and the layer table 3. A bind added in
  // the middle shifts all the handles after it.
  namedDict = bind(new AcDbDictionary(), AcDbObjectId());
  blockTable = addTable<AcDbBlockTable>(this);
  layerTable = addTable<AcDbLayerTable>(this);
  linetypeTable = addTable<AcDbLinetypeTable>(this);
  textStyleTable = addTable<AcDbTextStyleTable>(this);
  dimStyleTable = addTable<AcDbDimStyleTable>(this);
  ucsTable = addTable<AcDbUCSTable>(this);
  viewTable = addTable<AcDbViewTable>(this);
  viewportTable = addTable<AcDbViewportTable>(this);
  regAppTable = addTable<AcDbRegAppTable>(this);

  addRecord(this, linetypeTable, new AcDbLinetypeTableRecord(), L"ByBlock");
  addRecord(this, linetypeTable, new AcDbLinetypeTableRecord(), L"ByLayer");
  auto* cont = new AcDbLinetypeTableRecord();
  cont->setComments(L"Solid line");
  // Has to come before layer 0, which stores this id as its linetype.
  AcDbObjectId contId = addRecord(this, linetypeTable, cont, L"Continuous");
  auto* layer0 = new AcDbLayerTableRecord();
  layer0->setLinetypeObjectId(contId);
  AcCmColor white;
  white.setColorIndex(7);
  layer0->setColor(white);
  addRecord(this, layerTable, layer0, L"0");
  auto* standard = new AcDbTextStyleTableRecord();
  // The Japanese host's pair: its plain shape font, and the big font with both JIS levels, so
  // readers that map fonts find the Japanese glyphs.
  standard->setFileName(L"txt");
  standard->setBigFontFileName(L"extfont2.shx");
  addRecord(this, textStyleTable, standard, L"Standard");
  addRecord(this, dimStyleTable, new AcDbDimStyleTableRecord(), L"Standard");
  addRecord(this, regAppTable, new AcDbRegAppTableRecord(), L"ACAD");
  auto* vp = new AcDbViewportTableRecord();
  // The middle of the default limits of 420 by 297: 420 / 2 = 210 and 297 / 2 = 148.5. If $LIMMAX
  // gets another default, this should follow.
  vp->setCenterPoint(AcGePoint2d(210, 148.5));
  addRecord(this, viewportTable, vp, L"*Active");
  AcDbObjectId ms = addRecord(this, blockTable, new AcDbBlockTableRecord(), ACDB_MODEL_SPACE);
  AcDbObjectId ps = addRecord(this, blockTable, new AcDbBlockTableRecord(), ACDB_PAPER_SPACE);

  auto* nod = static_cast<AcDbDictionary*>(tvxPeek(namedDict));
  // Binds a dictionary owned by the named objects dictionary and enters it there by name. Both
  // steps are needed: the owner id alone does not make it findable.
  auto addDict = [&](const wchar_t* name) {
    AcDbObjectId id = bind(new AcDbDictionary(), namedDict);
    nod->tvxSetRaw(name, id);
    return static_cast<AcDbDictionary*>(tvxPeek(id));
  };
  addDict(L"ACAD_GROUP");
  AcDbDictionary* layouts = addDict(L"ACAD_LAYOUT");
  AcDbDictionary* mls = addDict(L"ACAD_MLINESTYLE");
  addDict(L"ACAD_PLOTSETTINGS");
  AcDbObjectId plotStylesId = bind(new AcDbDictionaryWithDefault(), namedDict);
  nod->tvxSetRaw(L"ACAD_PLOTSTYLENAME", plotStylesId);
  auto* plotStyles = static_cast<AcDbDictionaryWithDefault*>(tvxPeek(plotStylesId));
  // The placeholder is owned by the dictionary it serves, so the dictionary must be bound first to
  // have an id. The same object is then both the default and the entry "Normal".
  plotStyles->m_default = bind(new AcDbPlaceHolder(), plotStyles->objectId());
  plotStyles->tvxSetRaw(L"Normal", plotStyles->m_default);
  tvxAddDefaultScaleList(this);
  (void)mls;
  auto addLayout = [&](const wchar_t* name, AcDbObjectId block, int order) {
    auto* lo = new AcDbLayout();
    lo->setLayoutName(name);
    lo->setTabOrder(order);
    lo->setBlockTableRecordId(block);
    if (order == 0) lo->tvxSetFlag(1024, true);
    // Layout and block point at each other: the layout got its block's id above, and the block
    // gets the layout's id once bind has made one. Both block records must already exist, which is
    // why the layouts are built near the end.
    AcDbObjectId id = bind(lo, layouts->objectId());
    layouts->tvxSetRaw(name, id);
    static_cast<AcDbBlockTableRecord*>(tvxPeek(block))->setLayoutId(id);
  };
  addLayout(L"Model", ms, 0);
  addLayout(L"Layout1", ps, 1);
  ensureTableStyles();
  loading = wasLoading;
}

// Finds or makes the table-style dictionary and sees that it has a "Standard" style. It can be
// called repeatedly, since only what is lacking is added. A null id comes back when the drawing
// has no named objects dictionary or the entry is something else. It works through bind, so what
// it adds leaves no undo record.
AcDbObjectId TvxDatabaseImpl::ensureTableStyles() {
  auto* nod = tvxPeekAs<AcDbDictionary>(namedDict);
  if (!nod) return AcDbObjectId();
  AcDbObjectId dictId;
  AcDbDictionary* dict = nullptr;
  if (nod->getAt(L"ACAD_TABLESTYLE", dictId) == Acad::eOk) dict = tvxPeekAs<AcDbDictionary>(dictId);
  if (!dict) {
    // An entry of that name that is no dictionary stays out of the way under it.
    if (!dictId.isNull()) return AcDbObjectId();
    dictId = bind(new AcDbDictionary(), namedDict);
    nod->tvxSetRaw(L"ACAD_TABLESTYLE", dictId);
    dict = tvxPeekAs<AcDbDictionary>(dictId);
  }
  AcDbObjectId standard;
  if (dict->getAt(L"Standard", standard) != Acad::eOk) {
    auto* ts = new AcDbTableStyle();
    ts->setName(L"Standard");
    dict->tvxSetRaw(L"Standard", bind(ts, dictId));
  }
  return dictId;
}

// ---- AcDbDatabase ----

AcRxClass* AcDbDatabase::desc() {
  static AcRxClass* c = tvxRegisterClass(L"AcDbDatabase", AcRxObject::desc(), nullptr, nullptr, nullptr);
  return c;
}

// The order matters: self must be set before anything is bound, because stubs and objects are
// given that pointer, and clear() must fill the header before the drawing is built. Without a
// default drawing the table ids stay null until something else sets them. The second argument has
// no effect.
AcDbDatabase::AcDbDatabase(bool buildDefaultDrawing, bool) : m_impl(std::make_unique<TvxDatabaseImpl>()) {
  tvxRegisterDbClasses();
  m_impl->self = this;
  m_impl->clear();
  m_impl->transactionManager = std::make_unique<AcDbTransactionManager>(this);
  if (buildDefaultDrawing) m_impl->buildDefault();
}

namespace {
// What deleting a database tells the others before its objects go.
void sayGoodbye(AcDbDatabase* db) {
  TvxDatabaseImpl* impl = db->tvxImpl();
  // Comes first, while the objects, the tables and the transaction manager can still be used by
  // the reactors.
  for (auto* r : std::vector<AcDbDatabaseReactor*>(impl->reactors)) r->goodbye(db);
  // The working database is a plain pointer shared by the whole program, so it must not go on
  // naming a database that is about to go.
  if (acdbHostApplicationServices()->workingDatabase() == db)
    acdbHostApplicationServices()->setWorkingDatabase(nullptr);
  impl->transactionManager.reset();
}
}  // namespace

AcDbDatabase::~AcDbDatabase() {
  sayGoodbye(this);
  m_impl->clear();
}

TvxChangeWatch* tvxChangeWatch(const AcDbDatabase* db) {
  TvxDatabaseImpl* impl = db ? tvxImplOf(db) : nullptr;
  return impl ? impl->changeWatch.get() : nullptr;
}
// The database takes ownership, and the previous watch, if there was one, is destroyed. Passing an
// empty pointer ends the watching.
void tvxSetChangeWatch(AcDbDatabase* db, std::unique_ptr<TvxChangeWatch> watch) {
  if (TvxDatabaseImpl* impl = db ? tvxImplOf(db) : nullptr) impl->changeWatch = std::move(watch);
}

AcDbObjectId tvxOwnerOf(AcDbObjectId id) {
  AcDbObject* o = tvxPeek(id);
  return o ? o->ownerId() : AcDbObjectId::kNull;
}

void tvxLeaveDatabaseToExit(AcDbDatabase* db) {
  if (!db) return;
  sayGoodbye(db);
  // A module's reactor on an object hears of its end as it would at a delete; only the freeing is
  // left out.
  for (auto& s : db->tvxImpl()->stubs)
    if (s->obj) s->obj->tvxSayGoodbyeToReactors();
  // The process ends right after: giving every object back to the allocator one by one would
  // cost as much as reading them did.
  static auto* left = new std::vector<AcDbDatabase*>();
  // The list is allocated once and never freed, so no static destructor runs over it at exit and
  // the databases stay reachable until the process is gone.
  left->push_back(db);
}

Acad::ErrorStatus AcDbDatabase::addAcDbObject(AcDbObject* pObj) {
  AcDbObjectId id;
  return addAcDbObject(id, pObj);
}
Acad::ErrorStatus AcDbDatabase::addAcDbObject(AcDbObjectId& objId, AcDbObject* pObj) {
  return m_impl->append(pObj, AcDbObjectId(), objId);
}

// With createIfNotFound the id may lead to a stub that has no object yet, so success here does not
// mean that the object can be opened. Without it, an unknown handle gives eKeyNotFound and a null
// id.
Acad::ErrorStatus AcDbDatabase::getAcDbObjectId(AcDbObjectId& retId, bool createIfNotFound,
                                                const AcDbHandle& h, Adesk::UInt32) {
  retId.setNull();
  if (h.isNull()) return Acad::eNullHandle;
  AcDbStub* s = m_impl->stubForHandle(h.value(), createIfNotFound);
  if (!s) return Acad::eKeyNotFound;
  retId = AcDbObjectId(s);
  return Acad::eOk;
}
// The next handle to be given out, not the last one used.
AcDbHandle AcDbDatabase::handseed() const {
  return AcDbHandle(m_impl->handseed);
}

AcDbObjectId AcDbDatabase::blockTableId() const {
  return m_impl->blockTable;
}
AcDbObjectId AcDbDatabase::layerTableId() const {
  return m_impl->layerTable;
}
AcDbObjectId AcDbDatabase::linetypeTableId() const {
  return m_impl->linetypeTable;
}
AcDbObjectId AcDbDatabase::textStyleTableId() const {
  return m_impl->textStyleTable;
}
AcDbObjectId AcDbDatabase::dimStyleTableId() const {
  return m_impl->dimStyleTable;
}
AcDbObjectId AcDbDatabase::UCSTableId() const {
  return m_impl->ucsTable;
}
AcDbObjectId AcDbDatabase::viewTableId() const {
  return m_impl->viewTable;
}
AcDbObjectId AcDbDatabase::viewportTableId() const {
  return m_impl->viewportTable;
}
AcDbObjectId AcDbDatabase::regAppTableId() const {
  return m_impl->regAppTable;
}
AcDbObjectId AcDbDatabase::namedObjectsDictionaryId() const {
  return m_impl->namedDict;
}

// Looks an entry up afresh at each call instead of caching its id, so a dictionary replaced under
// the same name is found. A drawing without a named objects dictionary gives a null id.
static AcDbObjectId nodEntry(const AcDbDatabase* db, const wchar_t* name) {
  auto* nod = tvxPeekAs<AcDbDictionary>(db->namedObjectsDictionaryId());
  AcDbObjectId id;
  if (nod) nod->getAt(name, id);
  return id;
}
AcDbObjectId AcDbDatabase::groupDictionaryId() const {
  return nodEntry(this, L"ACAD_GROUP");
}
AcDbObjectId AcDbDatabase::layoutDictionaryId() const {
  return nodEntry(this, L"ACAD_LAYOUT");
}
// Every drawing has the table-style dictionary: one that lacks it gets it when first asked.
AcDbObjectId AcDbDatabase::tableStyleDictionaryId() const {
  AcDbObjectId id = nodEntry(this, L"ACAD_TABLESTYLE");
  // During loading a missing entry is reported as a null id, because making one then would bind
  // new objects in the middle of the load. Otherwise a mere question can add objects to the
  // drawing, although the method is const.
  if (id.isNull() && !m_impl->loading) id = m_impl->ensureTableStyles();
  return id;
}
AcDbObjectId AcDbDatabase::mLStyleDictionaryId() const {
  return nodEntry(this, L"ACAD_MLINESTYLE");
}
AcDbObjectId AcDbDatabase::plotSettingsDictionaryId() const {
  return nodEntry(this, L"ACAD_PLOTSETTINGS");
}
AcDbObjectId AcDbDatabase::plotStyleNameDictionaryId() const {
  return nodEntry(this, L"ACAD_PLOTSTYLENAME");
}

template <class T>
static Acad::ErrorStatus openAs(T*& p, AcDbObjectId id, AcDb::OpenMode mode) {
  // The caller's pointer is cleared before the id is checked, so a drawing that lacks the table
  // leaves null there along with eNullObjectId.
  p = nullptr;
  if (id.isNull()) return Acad::eNullObjectId;
  return acdbOpenObject(p, id, mode);
}
Acad::ErrorStatus AcDbDatabase::getBlockTable(AcDbBlockTable*& p, AcDb::OpenMode m) {
  return openAs(p, blockTableId(), m);
}
Acad::ErrorStatus AcDbDatabase::getLayerTable(AcDbLayerTable*& p, AcDb::OpenMode m) {
  return openAs(p, layerTableId(), m);
}
Acad::ErrorStatus AcDbDatabase::getLinetypeTable(AcDbLinetypeTable*& p, AcDb::OpenMode m) {
  return openAs(p, linetypeTableId(), m);
}
Acad::ErrorStatus AcDbDatabase::getTextStyleTable(AcDbTextStyleTable*& p, AcDb::OpenMode m) {
  return openAs(p, textStyleTableId(), m);
}
Acad::ErrorStatus AcDbDatabase::getDimStyleTable(AcDbDimStyleTable*& p, AcDb::OpenMode m) {
  return openAs(p, dimStyleTableId(), m);
}
Acad::ErrorStatus AcDbDatabase::getUCSTable(AcDbUCSTable*& p, AcDb::OpenMode m) {
  return openAs(p, UCSTableId(), m);
}
Acad::ErrorStatus AcDbDatabase::getViewTable(AcDbViewTable*& p, AcDb::OpenMode m) {
  return openAs(p, viewTableId(), m);
}
Acad::ErrorStatus AcDbDatabase::getViewportTable(AcDbViewportTable*& p, AcDb::OpenMode m) {
  return openAs(p, viewportTableId(), m);
}
Acad::ErrorStatus AcDbDatabase::getRegAppTable(AcDbRegAppTable*& p, AcDb::OpenMode m) {
  return openAs(p, regAppTableId(), m);
}
Acad::ErrorStatus AcDbDatabase::getNamedObjectsDictionary(AcDbDictionary*& p, AcDb::OpenMode m) {
  return openAs(p, namedObjectsDictionaryId(), m);
}
Acad::ErrorStatus AcDbDatabase::getGroupDictionary(AcDbDictionary*& p, AcDb::OpenMode m) {
  return openAs(p, groupDictionaryId(), m);
}
Acad::ErrorStatus AcDbDatabase::getLayoutDictionary(AcDbDictionary*& p, AcDb::OpenMode m) {
  return openAs(p, layoutDictionaryId(), m);
}
Acad::ErrorStatus AcDbDatabase::getTableStyleDictionary(AcDbDictionary*& p, AcDb::OpenMode m) {
  return openAs(p, tableStyleDictionaryId(), m);
}

// The header stores layers, linetypes and styles by name, so reading one as an id means a search
// in its table each time. The id is null when the table is missing or has no such record.
static AcDbObjectId recordId(AcDbObjectId table, const std::wstring& name) {
  auto* t = tvxPeekAs<AcDbSymbolTable>(table);
  AcDbObjectId id;
  if (t) t->getAt(name.c_str(), id);
  return id;
}
static std::wstring recordName(AcDbObjectId id) {
  auto* r = tvxPeekAs<AcDbSymbolTableRecord>(id);
  return r ? r->getName() : L"";
}

AcDbObjectId AcDbDatabase::modelSpaceId() const {
  return recordId(blockTableId(), ACDB_MODEL_SPACE);
}
AcDbObjectId AcDbDatabase::paperSpaceId() const {
  return recordId(blockTableId(), ACDB_PAPER_SPACE);
}
AcDbObjectId AcDbDatabase::currentSpaceId() const {
  // $TILEMODE alone decides: 1, the default, means model space and 0 means paper space.
  return tilemode() ? modelSpaceId() : paperSpaceId();
}

// Header variables are read for every entity made and every point typed: looked up without making
// a key string (one the header lacks is added, as a read always did).
static TvxDxfItem& HeaderAt(TvxDatabaseImpl& impl, std::wstring_view name) {
  auto it = impl.header.find(name);
  return it != impl.header.end() ? it->second : impl.header[std::wstring(name)];
}

AcDbObjectId AcDbDatabase::clayer() const {
  return recordId(layerTableId(), HeaderAt(*m_impl, L"$CLAYER").str);
}
Acad::ErrorStatus AcDbDatabase::setClayer(AcDbObjectId id) {
  auto* r = tvxPeekAs<AcDbLayerTableRecord>(id);
  // Only the name is kept, so a layer of another drawing must be refused: its name might be
  // missing here or belong to a different layer.
  if (!r || id.database() != this) return Acad::eInvalidInput;
  return tvxSetHeaderVar(L"$CLAYER", TvxDxfItem::S(8, r->getName()));
}
AcDbObjectId AcDbDatabase::celtype() const {
  return recordId(linetypeTableId(), HeaderAt(*m_impl, L"$CELTYPE").str);
}
Acad::ErrorStatus AcDbDatabase::setCeltype(AcDbObjectId id) {
  auto* r = tvxPeekAs<AcDbLinetypeTableRecord>(id);
  if (!r || id.database() != this) return Acad::eInvalidInput;
  return tvxSetHeaderVar(L"$CELTYPE", TvxDxfItem::S(6, r->getName()));
}
AcCmColor AcDbDatabase::cecolor() const {
  AcCmColor c;
  c.setColorIndex(static_cast<Adesk::UInt16>(HeaderAt(*m_impl, L"$CECOLOR").i));
  return c;
}
// The header item is a single colour index, so anything an AcCmColor holds beyond its index is not
// kept.
Acad::ErrorStatus AcDbDatabase::setCecolor(const AcCmColor& c) {
  return tvxSetHeaderVar(L"$CECOLOR", TvxDxfItem::I(62, c.colorIndex()));
}
AcDb::LineWeight AcDbDatabase::celweight() const {
  return static_cast<AcDb::LineWeight>(HeaderAt(*m_impl, L"$CELWEIGHT").i);
}
Acad::ErrorStatus AcDbDatabase::setCelweight(AcDb::LineWeight w) {
  return tvxSetHeaderVar(L"$CELWEIGHT", TvxDxfItem::I(370, w));
}
double AcDbDatabase::celtscale() const {
  return HeaderAt(*m_impl, L"$CELTSCALE").v[0];
}
Acad::ErrorStatus AcDbDatabase::setCeltscale(double s) {
  return tvxSetHeaderVar(L"$CELTSCALE", TvxDxfItem::R(40, s));
}
AcDbObjectId AcDbDatabase::textstyle() const {
  return recordId(textStyleTableId(), HeaderAt(*m_impl, L"$TEXTSTYLE").str);
}
Acad::ErrorStatus AcDbDatabase::setTextstyle(AcDbObjectId id) {
  if (!tvxPeekAs<AcDbTextStyleTableRecord>(id)) return Acad::eInvalidInput;
  return tvxSetHeaderVar(L"$TEXTSTYLE", TvxDxfItem::S(7, recordName(id)));
}
AcDbObjectId AcDbDatabase::dimstyle() const {
  return recordId(dimStyleTableId(), HeaderAt(*m_impl, L"$DIMSTYLE").str);
}
Acad::ErrorStatus AcDbDatabase::setDimstyle(AcDbObjectId id) {
  if (!tvxPeekAs<AcDbDimStyleTableRecord>(id)) return Acad::eInvalidInput;
  return tvxSetHeaderVar(L"$DIMSTYLE", TvxDxfItem::S(2, recordName(id)));
}
Acad::ErrorStatus AcDbDatabase::setDimstyleData(AcDbObjectId id) {
  auto* r = tvxPeekAs<AcDbDimStyleTableRecord>(id);
  if (!r) return Acad::eInvalidInput;
  return setDimstyleData(r);
}
Acad::ErrorStatus AcDbDatabase::setDimstyleData(const AcDbDimStyleTableRecord* rec) {
  if (!rec) return Acad::eNullObjectPointer;
  m_impl->recordHeader(L"$DIMSTYLEDATA");
  m_impl->dimvars = rec->tvxVars();
  m_impl->modified = true;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbDatabase::getDimstyleData(AcDbDimStyleTableRecord*& rec) const {
  // Each call makes a new record that belongs to no database and is not remembered here, so the
  // caller has to delete it. Changing it leaves the drawing's own dimension variables as they are.
  rec = new AcDbDimStyleTableRecord();
  rec->tvxSetVars(m_impl->dimvars);
  return Acad::eOk;
}
AcDbObjectId AcDbDatabase::byLayerLinetype() const {
  return recordId(linetypeTableId(), L"ByLayer");
}
AcDbObjectId AcDbDatabase::byBlockLinetype() const {
  return recordId(linetypeTableId(), L"ByBlock");
}
AcDbObjectId AcDbDatabase::continuousLinetype() const {
  return recordId(linetypeTableId(), L"Continuous");
}
AcDbObjectId AcDbDatabase::layerZero() const {
  return recordId(layerTableId(), L"0");
}
AcDbObjectId AcDbDatabase::tablestyle() const {
  auto* d = tvxPeekAs<AcDbDictionary>(tableStyleDictionaryId());
  AcDbObjectId id;
  if (d) d->getAt(L"Standard", id);
  return id;
}

// Makes a getter and setter pair for a whole-number variable. The getter looks NAME up exactly as
// written, so it needs the dollar sign and capitals. The setter goes through tvxSetHeaderVar, so
// the change is checked, journaled and reported, and it takes the group code from the stored item
// instead of repeating it.
#define TVX_HDR_INT(getter, setter, NAME, T)                                                              \
  T AcDbDatabase::getter() const {                                                                        \
    return static_cast<T>(HeaderAt(*m_impl, NAME).i);                                                        \
  }                                                                                                       \
  Acad::ErrorStatus AcDbDatabase::setter(T v) {                                                           \
    return tvxSetHeaderVar(NAME, TvxDxfItem::I(HeaderAt(*m_impl, NAME).code, static_cast<std::int64_t>(v))); \
  }
// The same for real variables, whose value sits in the first element of v.
#define TVX_HDR_REAL(getter, setter, NAME)                                     \
  double AcDbDatabase::getter() const {                                        \
    return HeaderAt(*m_impl, NAME).v[0];                                          \
  }                                                                            \
  Acad::ErrorStatus AcDbDatabase::setter(double v) {                           \
    return tvxSetHeaderVar(NAME, TvxDxfItem::R(HeaderAt(*m_impl, NAME).code, v)); \
  }
TVX_HDR_INT(tilemode, setTilemode, L"$TILEMODE", bool)
TVX_HDR_REAL(ltscale, setLtscale, L"$LTSCALE")
TVX_HDR_REAL(textsize, setTextsize, L"$TEXTSIZE")
TVX_HDR_INT(pdmode, setPdmode, L"$PDMODE", Adesk::Int16)
TVX_HDR_REAL(pdsize, setPdsize, L"$PDSIZE")
TVX_HDR_INT(lunits, setLunits, L"$LUNITS", Adesk::Int16)
TVX_HDR_INT(luprec, setLuprec, L"$LUPREC", Adesk::Int16)
TVX_HDR_INT(aunits, setAunits, L"$AUNITS", Adesk::Int16)
TVX_HDR_INT(auprec, setAuprec, L"$AUPREC", Adesk::Int16)
TVX_HDR_REAL(userr1, setUserr1, L"$USERR1")
TVX_HDR_REAL(userr2, setUserr2, L"$USERR2")
TVX_HDR_REAL(userr3, setUserr3, L"$USERR3")
TVX_HDR_REAL(userr4, setUserr4, L"$USERR4")
TVX_HDR_REAL(userr5, setUserr5, L"$USERR5")
TVX_HDR_INT(useri1, setUseri1, L"$USERI1", Adesk::Int16)
TVX_HDR_INT(measurement, setMeasurement, L"$MEASUREMENT", AcDb::MeasurementValue)
TVX_HDR_INT(insunits, setInsunits, L"$INSUNITS", AcDb::UnitsValue)

static AcGePoint3d hp(const TvxDxfItem& it) {
  return AcGePoint3d(it.v[0], it.v[1], it.v[2]);
}
AcGePoint3d AcDbDatabase::ucsorg() const {
  return hp(HeaderAt(*m_impl, L"$UCSORG"));
}
AcGeVector3d AcDbDatabase::ucsxdir() const {
  return hp(HeaderAt(*m_impl, L"$UCSXDIR")).asVector();
}
AcGeVector3d AcDbDatabase::ucsydir() const {
  return hp(HeaderAt(*m_impl, L"$UCSYDIR")).asVector();
}
Acad::ErrorStatus AcDbDatabase::setUcs(const AcGePoint3d& o, const AcGeVector3d& x, const AcGeVector3d& y) {
  // All three values are checked before the first is written, since the writes below are separate
  // and a refusal halfway would leave a mixed coordinate system. The axes are stored as given,
  // neither scaled to unit length nor made perpendicular.
  if (x.isZeroLength() || y.isZeroLength() || x.isParallelTo(y)) return Acad::eInvalidInput;
  tvxSetHeaderVar(L"$UCSORG", TvxDxfItem::P(10, o.x, o.y, o.z));
  tvxSetHeaderVar(L"$UCSXDIR", TvxDxfItem::P(10, x.x, x.y, x.z));
  return tvxSetHeaderVar(L"$UCSYDIR", TvxDxfItem::P(10, y.x, y.y, y.z));
}
AcGePoint3d AcDbDatabase::insbase() const {
  return hp(HeaderAt(*m_impl, L"$INSBASE"));
}
Acad::ErrorStatus AcDbDatabase::setInsbase(const AcGePoint3d& p) {
  return tvxSetHeaderVar(L"$INSBASE", TvxDxfItem::P(10, p.x, p.y, p.z));
}
AcGePoint3d AcDbDatabase::extmin() const {
  return hp(HeaderAt(*m_impl, L"$EXTMIN"));
}
AcGePoint3d AcDbDatabase::extmax() const {
  return hp(HeaderAt(*m_impl, L"$EXTMAX"));
}
AcGePoint2d AcDbDatabase::limmin() const {
  return {HeaderAt(*m_impl, L"$LIMMIN").v[0], HeaderAt(*m_impl, L"$LIMMIN").v[1]};
}
AcGePoint2d AcDbDatabase::limmax() const {
  return {HeaderAt(*m_impl, L"$LIMMAX").v[0], HeaderAt(*m_impl, L"$LIMMAX").v[1]};
}
Acad::ErrorStatus AcDbDatabase::setLimmin(const AcGePoint2d& p) {
  return tvxSetHeaderVar(L"$LIMMIN", TvxDxfItem::P2(10, p.x, p.y));
}
Acad::ErrorStatus AcDbDatabase::setLimmax(const AcGePoint2d& p) {
  return tvxSetHeaderVar(L"$LIMMAX", TvxDxfItem::P2(10, p.x, p.y));
}
namespace {
// Compares exactly, with no tolerance, because the shortcut below promises the same result to the
// last bit. Minus zero equals 0.0 in a comparison, so its sign bit has to be looked at separately.
bool isExactZ(const AcGeVector3d& n) {
  return n.x == 0.0 && n.y == 0.0 && n.z == 1.0 && !std::signbit(n.x) && !std::signbit(n.y);
}

// Whether the extents getGeomExtents would give the entity surely lie within ext, told without
// measuring it: then adding them changes nothing, to the last bit. Circles and arcs about the Z
// axis have their measured points at the centre plus the radius times a cosine or a sine on x and
// y (their axes are the world's), so never past the centre plus or minus the radius, rounded
// alike; a lightweight polyline about it has its vertices and, around each arc's chord, the arc's
// sagitta, with room for the rounding. Other entities, and these where a value is not finite, are
// measured.
bool surelyWithin(const AcDbEntity* e, const AcDbExtents& ext) {
  // An empty box contains nothing, so the first entity of a walk is always measured.
  if (!ext.isValidExtents()) return false;
  const AcGePoint3d& lo = ext.minPoint();
  const AcGePoint3d& hi = ext.maxPoint();
  // A comparison with NaN is false, so a bad coordinate leads to a measurement and never to a
  // skipped entity.
  auto inside = [&](double x0, double y0, double x1, double y1, double z) {
    return x0 >= lo.x && y0 >= lo.y && z >= lo.z && x1 <= hi.x && y1 <= hi.y && z <= hi.z;
  };
  const AcRxClass* cls = e->isA();
  // The class must match exactly. One derived from these may have extents of its own, and falls
  // through to be measured.
  if (cls == AcDbCircle::desc() || cls == AcDbArc::desc()) {
    AcGePoint3d c;
    double r;
    AcGeVector3d n;
    if (cls == AcDbCircle::desc()) {
      auto* circle = static_cast<const AcDbCircle*>(e);
      c = circle->center(), r = circle->radius(), n = circle->normal();
    } else {
      auto* arc = static_cast<const AcDbArc*>(e);
      c = arc->center(), r = arc->radius(), n = arc->normal();
    }
    // Written as not greater than zero so that a NaN radius is caught too, which a test for r <= 0
    // would let through.
    if (!isExactZ(n) || !(r > 0.0) || !std::isfinite(r) || !std::isfinite(c.x) || !std::isfinite(c.y) ||
        !std::isfinite(c.z))
      return false;
    // A circle at (5, 5) with radius 2 is tested as the box from (3, 3) to (7, 7). For an arc this
    // is the box of its full circle, so it may be measured needlessly but is never wrongly
    // skipped.
    return inside(c.x - r, c.y - r, c.x + r, c.y + r, c.z);
  }
  if (cls == AcDbPolyline::desc()) {
    auto* pl = static_cast<const AcDbPolyline*>(e);
    unsigned n = pl->numVerts();
    double z = pl->elevation();
    if (n == 0 || !isExactZ(pl->normal()) || !std::isfinite(z)) return false;
    // The box starts inside out, so that the first vertex sets all four sides.
    double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
    for (unsigned k = 0; k < n; ++k) {
      AcGePoint2d a, b;
      double bulge = 0;
      pl->getPointAt(k, a);
      pl->getBulgeAt(k, bulge);
      if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(bulge)) return false;
      x0 = std::min(x0, a.x), y0 = std::min(y0, a.y), x1 = std::max(x1, a.x), y1 = std::max(y1, a.y);
      // A straight segment adds nothing beyond its ends. In an open polyline the last vertex may
      // carry a bulge, but no segment follows it, so that bulge is ignored.
      if (bulge == 0.0 || (k + 1 == n && !pl->isClosed())) continue;
      // The index wraps for the closing segment: with 4 vertices, the one after number 3 is number
      // 0.
      pl->getPointAt((k + 1) % n, b);
      // An arc lies within its sagitta (|b| L / 2, its middle's distance from the chord) of the
      // box of its ends: one past a half turn reaches along the chord beyond its ends by less than
      // its radius, which is less than the sagitta. The reach is widened for the rounding.
      double L = std::hypot(b.x - a.x, b.y - a.y);
      double ax = std::min(a.x, b.x), ay = std::min(a.y, b.y), bx = std::max(a.x, b.x), by = std::max(a.y, b.y);
      // For a half circle from (0, 0) to (10, 0) the bulge is 1 and L is 10, which gives a reach
      // of 5, the radius. The box then grows to x from -5 to 15 and y from -5 to 5. That is more
      // than the arc covers, but too large a box costs only a measurement.
      double reach = std::fabs(bulge) * L / 2;
      // The margin grows with the size of the numbers, as rounding does. The tiny constant keeps
      // it above zero when all of them are zero.
      reach += 1e-9 * (reach + L + std::fabs(ax) + std::fabs(ay) + std::fabs(bx) + std::fabs(by)) + 1e-300;
      if (!std::isfinite(reach)) return false;
      x0 = std::min(x0, ax - reach), y0 = std::min(y0, ay - reach);
      x1 = std::max(x1, bx + reach), y1 = std::max(y1, by + reach);
    }
    // The vertices are put in world coordinates by the Z axis's plane: room for that too.
    double room = 1e-9 * (std::fabs(x0) + std::fabs(y0) + std::fabs(x1) + std::fabs(y1) + std::fabs(z)) + 1e-300;
    return x0 - room >= lo.x && y0 - room >= lo.y && z - room >= lo.z && x1 + room <= hi.x && y1 + room <= hi.y &&
           z + room <= hi.z;
  }
  return false;
}

void addMeasured(const AcDbEntity* e, AcDbExtents& ext) {
  // Most of the saving in a large drawing comes from here: once the box has grown, entities well
  // inside it are passed over without the cost of measuring.
  if (surelyWithin(e, ext)) return;
  AcDbExtents ee;
  // An entity that cannot give its extents is left out and does not make the whole walk fail.
  if (e->getGeomExtents(ee) == Acad::eOk) ext.addExt(ee);
}

// Kinds whose extents come from their own figures alone, reading and making nothing shared: a large
// drawing's are measured on several threads.
bool measuredAlone(const AcDbEntity* e) {
  // Tests the exact type, because a derived class may override how it is measured and reach shared
  // data. Such an entity goes to the caller's thread with the other kinds.
  const std::type_info& t = typeid(*e);
  return t == typeid(AcDbLine) || t == typeid(AcDbCircle) || t == typeid(AcDbArc) || t == typeid(AcDbPolyline) ||
         t == typeid(AcDbText);
}

// A stretch of model space measured apart: the extents of its pieces between the entities of other
// kinds, which are left to the caller's thread. Added up in the drawing's order the pieces and those
// give what one walk gives, to the sign of a zero: min and max keep the first of equal values, so
// each piece's and then the whole's is the first of its least and greatest.
struct Stretch {
  // There is always one piece more than there are others. For line, block reference, circle the
  // pieces are {line} and {circle} with the reference between them; two references in a row leave
  // an empty piece between them.
  std::vector<AcDbExtents> pieces{AcDbExtents()};
  std::vector<const AcDbEntity*> others;  // others[k] comes after pieces[k]
  std::exception_ptr error;
  void measure(const std::vector<AcDbObjectId>& ids, size_t begin, size_t end) {
    try {
      for (size_t k = begin; k < end; ++k) {
        tvxFetchAhead(ids, k);
        if (ids[k].isErased()) continue;
        auto* e = tvxPeekAs<AcDbEntity>(ids[k]);
        if (!e) continue;
        if (measuredAlone(e)) {
          addMeasured(e, pieces.back());
        } else {
          others.push_back(e);
          pieces.emplace_back();
        }
      }
    } catch (...) {
      // An exception that left a thread's function would end the program. It is kept here, and
      // extentsOf throws it again on the caller's thread once all threads are joined.
      error = std::current_exception();
    }
  }
};

AcDbExtents extentsOf(const std::vector<AcDbObjectId>& ids) {
  AcDbExtents ext;
  // One part more than there are workers, because the caller's thread measures as well. With no
  // workers, or with a short list, the plain loop does everything.
  size_t parts = static_cast<size_t>(tvxSaveWorkers()) + 1;
  if (parts == 1 || ids.size() <= tvxSaveRun()) {
    for (AcDbObjectId id : ids) {
      if (id.isErased()) continue;
      if (auto* e = tvxPeekAs<AcDbEntity>(id)) addMeasured(e, ext);
    }
    return ext;
  }
  // Made at full size before the threads start, since each holds a reference to its own element
  // and the vector must not move them.
  std::vector<Stretch> stretches(parts);
  // Rounds up, and bounds cuts off at the end of the list. With 10 ids in 4 parts each takes 3,
  // giving 0-3, 3-6, 6-9 and 9-10. With 5 ids each takes 2 and the last part, 5-5, is empty.
  size_t per = (ids.size() + parts - 1) / parts;
  auto bounds = [&](size_t p) { return std::make_pair(std::min(ids.size(), p * per), std::min(ids.size(), (p + 1) * per)); };
  std::vector<std::thread> threads;
  size_t started = 1;
  try {
    // If starting a thread fails, started keeps the number of the first part without one, and the
    // loop after the caller's own part goes on from there.
    for (; started < parts; ++started)
      threads.emplace_back([&, started] { stretches[started].measure(ids, bounds(started).first, bounds(started).second); });
  } catch (const std::system_error&) {
    // Fewer threads than asked for: the caller's measures the rest.
  }
  stretches[0].measure(ids, bounds(0).first, bounds(0).second);
  for (size_t p = started; p < parts; ++p) stretches[p].measure(ids, bounds(p).first, bounds(p).second);
  // Nothing may be read from the stretches before this, neither the pieces nor a stored error.
  for (auto& t : threads) t.join();
  // The stretches are joined in the order of the list, each piece followed by the entity that came
  // after it, so the result does not depend on which thread finished first.
  for (const Stretch& s : stretches) {
    if (s.error) std::rethrow_exception(s.error);
    for (size_t k = 0; k < s.pieces.size(); ++k) {
      ext.addExt(s.pieces[k]);
      if (k < s.others.size()) addMeasured(s.others[k], ext);
    }
  }
  return ext;
}
}  // namespace

// Measures model space afresh and writes the result straight into the header. Reactors are not
// told, no undo record is made and the drawing is not marked as modified. A drawing without a
// model space counts as empty.
Acad::ErrorStatus AcDbDatabase::updateExt(bool) {
  AcDbExtents ext;
  if (auto* ms = tvxPeekAs<AcDbBlockTableRecord>(modelSpaceId())) ext = extentsOf(ms->tvxEntities());
  bool wasLoading = m_impl->loading;
  m_impl->loading = true;  // extents are not an undoable change
  if (!ext.isValidExtents()) {
    // An empty drawing is stored as a box turned inside out, with its least corner above its
    // greatest. These are the same values the header starts with.
    m_impl->header[L"$EXTMIN"] = TvxDxfItem::P(10, 1e20, 1e20, 1e20);
    m_impl->header[L"$EXTMAX"] = TvxDxfItem::P(10, -1e20, -1e20, -1e20);
  } else {
    m_impl->header[L"$EXTMIN"] = TvxDxfItem::P(10, ext.minPoint().x, ext.minPoint().y, ext.minPoint().z);
    m_impl->header[L"$EXTMAX"] = TvxDxfItem::P(10, ext.maxPoint().x, ext.maxPoint().y, ext.maxPoint().z);
  }
  m_impl->loading = wasLoading;
  return Acad::eOk;
}
bool AcDbDatabase::lineWeightDisplay() const {
  return HeaderAt(*m_impl, L"$LWDISPLAY").i != 0;
}
Adesk::Int16 AcDbDatabase::plinetype() const {
  return static_cast<Adesk::Int16>(HeaderAt(*m_impl, L"$PLINETYPE").i);
}
double AcDbDatabase::plinewid() const {
  return HeaderAt(*m_impl, L"$PLINEWID").v[0];
}

// Dimension variables live in dimvars and not in the header map, so the getter reads them there. N
// serves twice: DIMSCALE gives the index kTvxDim_DIMSCALE and, turned into text, the name
// "$DIMSCALE", by which tvxSetHeaderVar finds its way back to dimvars.
#define TVX_HDR_DIM_R(getter, setter, N)                   \
  double AcDbDatabase::getter() const {                    \
    return m_impl->dimvars.real(kTvxDim_##N);              \
  }                                                        \
  Acad::ErrorStatus AcDbDatabase::setter(double v) {       \
    return tvxSetHeaderVar(L"$" #N, TvxDxfItem::R(40, v)); \
  }
#define TVX_HDR_DIM_I(getter, setter, N)                                    \
  Adesk::Int16 AcDbDatabase::getter() const {                               \
    return static_cast<Adesk::Int16>(m_impl->dimvars.integer(kTvxDim_##N)); \
  }                                                                         \
  Acad::ErrorStatus AcDbDatabase::setter(Adesk::Int16 v) {                  \
    return tvxSetHeaderVar(L"$" #N, TvxDxfItem::I(70, v));                  \
  }
TVX_HDR_DIM_R(dimscale, setDimscale, DIMSCALE)
TVX_HDR_DIM_R(dimasz, setDimasz, DIMASZ)
TVX_HDR_DIM_R(dimtxt, setDimtxt, DIMTXT)
TVX_HDR_DIM_R(dimgap, setDimgap, DIMGAP)
TVX_HDR_DIM_I(dimzin, setDimzin, DIMZIN)
TVX_HDR_DIM_I(dimazin, setDimazin, DIMAZIN)
TVX_HDR_DIM_I(dimdec, setDimdec, DIMDEC)
Adesk::Int16 AcDbDatabase::dimunit() const {
  return static_cast<Adesk::Int16>(m_impl->dimvars.integer(kTvxDim_DIMUNIT));
}
Adesk::Int16 AcDbDatabase::dimlunit() const {
  return static_cast<Adesk::Int16>(m_impl->dimvars.integer(kTvxDim_DIMLUNIT));
}
#define TVX_HDR_DIM_O(getter, N)                                                                       \
  AcDbObjectId AcDbDatabase::getter() const {                                                          \
    return tvxDimVarId(kTvxDim_##N, m_impl->dimvars.id(kTvxDim_##N), const_cast<AcDbDatabase*>(this)); \
  }
TVX_HDR_DIM_O(dimltype, DIMLTYPE)
TVX_HDR_DIM_O(dimltex1, DIMLTEX1)
TVX_HDR_DIM_O(dimltex2, DIMLTEX2)
#undef TVX_HDR_DIM_O

bool AcDbDatabase::tvxGetHeaderVar(const ACHAR* name, TvxDxfItem& value) const {
  std::wstring key = headerKey(name);
  // Dimension variables are tried first, since they are not in the header map. A negative index
  // means that the name is not one of them.
  int dv = TvxDimVarSet::indexOfName(key.c_str());
  if (dv >= 0) {
    value = m_impl->dimvars.item(dv);
    return true;
  }
  auto it = m_impl->header.find(key);
  if (it == m_impl->header.end()) {
    // Answered from the live counter and not from a stored item, so that it cannot fall behind.
    // With no entry in the map, it can be read this way but not set.
    if (key == L"$HANDSEED") {
      value = TvxDxfItem::H(5, m_impl->handseed);
      return true;
    }
    return false;
  }
  value = it->second;
  return true;
}

// The common path for changing a variable. The value is fitted to the kind already stored,
// checked, recorded for undo, written and then announced, in that order: recordHeader reads the
// old value and so must precede the write. Any refusal comes before something has changed.
Acad::ErrorStatus AcDbDatabase::tvxSetHeaderVar(const ACHAR* name, const TvxDxfItem& value) {
  std::wstring key = headerKey(name);
  int dv = TvxDimVarSet::indexOfName(key.c_str());
  if (key == L"$DIMSTYLEDATA") return Acad::eInvalidInput;
  if (dv >= 0) {
    const TvxDxfItem& cur = m_impl->dimvars.item(dv);
    TvxDxfItem v = value;
    // The caller's group code is ignored in favour of the stored one, so a variable keeps its code
    // whatever is passed in.
    v.code = cur.code;
    // A whole number is accepted for a real variable: 2 becomes 2.0. The reverse is refused by the
    // kind check, since it could lose a fraction.
    if (cur.kind == TvxDxfItem::kReal && v.kind == TvxDxfItem::kInt)
      v.kind = TvxDxfItem::kReal, v.v[0] = double(v.i);
    if (v.kind != cur.kind) return Acad::eInvalidInput;
    // Undo puts back what the drawing held, read from a file perhaps, as it was.
    if (!m_impl->undoing && !tvxHeaderValueAccepted(key, v)) return Acad::eInvalidInput;
    m_impl->recordHeader(key);
    m_impl->dimvars.m_items[dv] = v;
    m_impl->modified = true;
    m_impl->fireHeaderChanged(key.c_str());
    return Acad::eOk;
  }
  auto it = m_impl->header.find(key);
  if (it == m_impl->header.end()) return Acad::eKeyNotFound;
  TvxDxfItem v = value;
  v.code = it->second.code;
  if (it->second.kind == TvxDxfItem::kReal && v.kind == TvxDxfItem::kInt)
    v.kind = TvxDxfItem::kReal, v.v[0] = double(v.i);
  // Points are fitted in both directions: a 2D point for a 3D variable gets z = 0, and a 3D point
  // for a 2D one such as $LIMMIN is taken as 2D.
  if (it->second.kind == TvxDxfItem::kPoint3 && v.kind == TvxDxfItem::kPoint2)
    v.kind = TvxDxfItem::kPoint3, v.v[2] = 0;
  if (it->second.kind == TvxDxfItem::kPoint2 && v.kind == TvxDxfItem::kPoint3) v.kind = TvxDxfItem::kPoint2;
  if (v.kind != it->second.kind) return Acad::eInvalidInput;
  if (!m_impl->undoing && !tvxHeaderValueAccepted(key, v)) return Acad::eInvalidInput;
  // Comes after all the checks, so reactors are warned only of a change that really follows, and
  // before the write, so they can still read the old value. The dimension variables above give no
  // such warning, only the notice afterwards.
  for (auto* r : std::vector<AcDbDatabaseReactor*>(m_impl->reactors))
    r->headerSysVarWillChange(this, key.c_str() + 1);
  m_impl->recordHeader(key);
  it->second = v;
  m_impl->modified = true;
  m_impl->fireHeaderChanged(key.c_str());
  return Acad::eOk;
}

// Lists the names from the default table and then the dimension variables, each with its dollar
// sign. $HANDSEED can be read but is in neither, so it is not listed.
std::vector<std::wstring> AcDbDatabase::tvxHeaderVarNames() const {
  std::vector<std::wstring> names;
  for (const auto& v : headerVars()) names.push_back(v.name);
  for (int i = 0; i < kTvxDimCount; ++i) names.push_back(std::wstring(L"$") + TvxDimVarSet::nameOf(i));
  return names;
}

void AcDbDatabase::addReactor(AcDbDatabaseReactor* r) const {
  // A reactor already present is not added again, so it is called once for each event and a single
  // removal is enough. The database does not own its reactors and never deletes them.
  if (r && std::find(m_impl->reactors.begin(), m_impl->reactors.end(), r) == m_impl->reactors.end())
    m_impl->reactors.push_back(r);
}
void AcDbDatabase::removeReactor(AcDbDatabaseReactor* r) const {
  m_impl->reactors.erase(std::remove(m_impl->reactors.begin(), m_impl->reactors.end(), r),
                         m_impl->reactors.end());
}

const ACHAR* AcDbDatabase::getFilename() const {
  // The pointer leads into the stored string and is good only until the file name changes or the
  // database goes.
  return m_impl->fileName.c_str();
}
Acad::ErrorStatus AcDbDatabase::getFilename(const ACHAR*& p) const {
  p = m_impl->fileName.c_str();
  return Acad::eOk;
}
AcDb::AcDbDwgVersion AcDbDatabase::originalFileVersion() const {
  return m_impl->originalVersion;
}
void AcDbDatabase::setRetainOriginalThumbnailBitmap(bool r) {
  m_impl->retainThumbnail = r;
}
bool AcDbDatabase::retainOriginalThumbnailBitmap() const {
  return m_impl->retainThumbnail;
}
const std::string& AcDbDatabase::tvxThumbnailDib() const {
  return m_impl->thumbnail;
}
void AcDbDatabase::tvxSetThumbnailDib(std::string dib) {
  m_impl->thumbnail = std::move(dib);
}
const std::wstring& AcDbDatabase::tvxLastError() const {
  return m_impl->lastError;
}
int AcDbDatabase::tvxLastErrorLine() const {
  return m_impl->lastErrorLine;
}

// ---- undo ----

AcDbTransactionManager* AcDbDatabase::transactionManager() const {
  return m_impl->transactionManager.get();
}
Adesk::Int16 AcDbDatabase::undoctl() const {
  // Bit 8 is worked out from the nesting depth and not stored: a stored 5 reads as 13 while a
  // group is open.
  Adesk::Int16 v = m_impl->undoctl & ~8;
  if (m_impl->openDepth > 0) v |= 8;
  return v;
}
void AcDbDatabase::tvxSetUndoctl(Adesk::Int16 v) {
  // Only the lower three bits can be set, as bit 8 follows from the open groups. In this code bit
  // 1 switches the journal on and bit 2 limits it to the latest group. Clearing bit 1 also throws
  // away what was recorded so far.
  m_impl->undoctl = v & 7;
  if ((v & 1) == 0) tvxClearUndo();
}
static void closeImplicit(TvxDatabaseImpl* impl) {
  if (!impl->groups.empty() && impl->groups.back()->implicitOpen) impl->groups.back()->close();
}

void AcDbDatabase::tvxBeginUndoGroup(const std::wstring& name) {
  closeImplicit(m_impl.get());
  // Groups nest by counting. Only the outermost call makes a recorder, and calls inside it just
  // raise the depth, so their names are not used and their changes join the outer group.
  if (m_impl->openDepth++ == 0) {
    m_impl->openGroup = std::make_unique<TvxUndoRecorder>();
    m_impl->openGroup->name = name;
    m_impl->openGroup->mark = m_impl->pendingMark;
    m_impl->pendingMark = false;
    // Kept apart from the group, because splitting it into own steps creates further parts that
    // need the same name.
    m_impl->openName = name;
    m_impl->openParts.clear();
    m_impl->ownStepOpen = false;
  }
}
void AcDbDatabase::tvxEndUndoGroup() {
  // A surplus end is harmless. It can happen when tvxUndoLastGroup has set the depth to 0 while
  // the command that opened the group still goes on to close it.
  if (m_impl->openDepth == 0) return;
  if (--m_impl->openDepth == 0) m_impl->closeOpenGroup();
}
static bool undoRecorderChanged(const TvxUndoRecorder& g) {
  return !g.records.empty() || !g.headerBefore.empty();
}
// `from`'s changes after `into`'s, as if they had been recorded in one group.
static void appendUndoRecorder(TvxUndoRecorder& into, TvxUndoRecorder& from) {
  // Records are not merged by object, so one stub may end up with two. Rollback copes by going
  // backwards. For redo both get the same after-image, since undoGroup takes them all from the
  // final state.
  for (auto& r : from.records) into.records.push_back(std::move(r));
  for (auto& h : from.headerBefore) into.headerBefore.push_back(std::move(h));
  into.mark = into.mark || from.mark;
}
// A group split by own steps keeps each step, also an empty one, as a group of the journal; the
// changes made outside the steps belong to the step before them (those before the first step to
// the first step). Unsplit, a named group is kept also when it changed nothing.
void TvxDatabaseImpl::closeOpenGroup() {
  // The state of the open group is cleared before anything can return, so nothing is left over for
  // the next group, even with undo off.
  std::vector<std::unique_ptr<TvxUndoRecorder>> parts;
  parts.swap(openParts);
  bool split = !parts.empty();
  if (openGroup) parts.push_back(std::move(openGroup));
  openGroup.reset();
  ownStepOpen = false;
  std::vector<std::unique_ptr<TvxUndoRecorder>> out;
  std::unique_ptr<TvxUndoRecorder> lead;
  for (auto& g : parts) {
    // Take the parts A, step 1, B, step 2, C, where the letters are changes outside the steps. A
    // waits in lead and is put in front of step 1, B is added to step 1 and C to step 2. The
    // journal gets two groups: A, step 1, B and then step 2, C.
    if (g->ownStep) {
      if (lead) {
        appendUndoRecorder(*lead, *g);
        lead->ownStep = true;
        lead->name.clear();
        g = std::move(lead);
      }
      out.push_back(std::move(g));
    } else if (!out.empty()) {
      appendUndoRecorder(*out.back(), *g);
    } else if (lead) {
      appendUndoRecorder(*lead, *g);
    } else {
      lead = std::move(g);
    }
  }
  if (lead) out.push_back(std::move(lead));
  // With undo off the journal keeps nothing, not even the names of the commands.
  if (!(undoctl & 1)) return;
  for (auto& g : out) {
    // An empty group is dropped unless something speaks for it: a mark, being a step of its own,
    // or, for a group never split, having a name.
    if (!undoRecorderChanged(*g) && !g->mark && !g->ownStep && (split || g->name.empty())) continue;
    redo.clear();
    g->close();
    groups.push_back(std::move(g));
  }
  // Bit 2 keeps just the latest group, so at most one can be undone.
  if ((undoctl & 2) && groups.size() > 1) groups.erase(groups.begin(), groups.end() - 1);
}
static std::unique_ptr<TvxUndoRecorder> newUndoPart(const std::wstring& name, bool ownStep) {
  auto g = std::make_unique<TvxUndoRecorder>();
  // A step of its own has no name, which is how the caller that takes it back can tell it from the
  // command's other changes.
  g->name = ownStep ? std::wstring() : name;
  g->ownStep = ownStep;
  return g;
}
void tvx_undo_begin_own_step(AcDbDatabase* db) {
  TvxDatabaseImpl* m_impl = tvxImplOf(db);
  // Own steps exist only inside an open group and do not nest. A second begin is ignored and the
  // running step goes on.
  if (m_impl->openDepth == 0 || m_impl->ownStepOpen) return;
  if (m_impl->openGroup) m_impl->openParts.push_back(std::move(m_impl->openGroup));
  m_impl->openGroup = newUndoPart(m_impl->openName, true);
  m_impl->ownStepOpen = true;
  // The step holds the group open by itself, so a command that ends while its step is still open
  // does not close the journal group. The matching decrease is made where the step ends or is
  // taken back.
  ++m_impl->openDepth;
}
bool tvx_undo_end_own_step(AcDbDatabase* db) {
  TvxDatabaseImpl* m_impl = tvxImplOf(db);
  if (!m_impl->ownStepOpen) return false;
  m_impl->ownStepOpen = false;
  m_impl->openParts.push_back(std::move(m_impl->openGroup));
  // Changes made after the step need a recorder of their own; they go into a plain part that
  // closeOpenGroup later adds to this step.
  m_impl->openGroup = newUndoPart(m_impl->openName, false);
  if (--m_impl->openDepth == 0) m_impl->closeOpenGroup();
  return true;
}
// Takes back the latest step while its command still runs. It returns 2 when a step was still
// open, 1 when finished work was taken back and 0 when there was nothing. The name comes back
// empty for an own step, otherwise as the command's. The work is rolled back without entering
// redo.
int tvx_undo_take_back_in_command(AcDbDatabase* db, std::wstring* name) {
  TvxDatabaseImpl* m_impl = tvxImplOf(db);
  if (m_impl->openDepth == 0 || (m_impl->openParts.empty() && !m_impl->ownStepOpen)) return 0;
  if (m_impl->ownStepOpen) {
    m_impl->ownStepOpen = false;
    m_impl->rollback(*m_impl->openGroup);
    m_impl->openGroup = newUndoPart(m_impl->openName, false);
    if (name) name->clear();
    if (--m_impl->openDepth == 0) m_impl->closeOpenGroup();
    return 2;
  }
  // The changes since the last step belong to it: both go back together, and with the first step
  // also what came before it.
  auto& parts = m_impl->openParts;
  bool any = undoRecorderChanged(*m_impl->openGroup);
  m_impl->rollback(*m_impl->openGroup);
  m_impl->openGroup = newUndoPart(m_impl->openName, false);
  if (name) *name = m_impl->openName;
  while (!parts.empty()) {
    std::unique_ptr<TvxUndoRecorder> g = std::move(parts.back());
    parts.pop_back();
    any = any || undoRecorderChanged(*g) || g->ownStep;
    m_impl->rollback(*g);
    if (!g->ownStep) continue;
    if (name) name->clear();
    // With parts A, step 1 and B, and later changes C, one call rolls back C, B and step 1. No own
    // step is left then, so A goes as well, because closeOpenGroup would have counted it with step
    // 1.
    if (std::none_of(parts.begin(), parts.end(), [](const auto& p) { return p->ownStep; })) {
      for (auto it = parts.rbegin(); it != parts.rend(); ++it) m_impl->rollback(**it);
      parts.clear();
    }
    break;
  }
  return any ? 1 : 0;
}
// Like the function above, but an open step that recorded nothing does not use up the request: it
// is ended, which endedOpen reports, and the step before it is taken back instead. An open step
// with changes is handed on to that function, which returns 2.
int tvx_undo_take_back_changed_in_command(AcDbDatabase* db, std::wstring* name, bool* endedOpen) {
  TvxDatabaseImpl* m_impl = tvxImplOf(db);
  if (endedOpen) *endedOpen = false;
  if (m_impl->openDepth == 0 || (m_impl->openParts.empty() && !m_impl->ownStepOpen)) return 0;
  if (m_impl->ownStepOpen) {
    if (undoRecorderChanged(*m_impl->openGroup)) return tvx_undo_take_back_in_command(db, name);
    m_impl->ownStepOpen = false;
    m_impl->openGroup = newUndoPart(m_impl->openName, false);
    if (endedOpen) *endedOpen = true;
    // The command had already ended and only the step kept the group open. The group is now closed
    // into the journal, and 0 tells the caller that nothing was taken back here.
    if (--m_impl->openDepth == 0) {
      m_impl->closeOpenGroup();
      return 0;
    }
    if (m_impl->openParts.empty()) return 0;
  }
  auto& parts = m_impl->openParts;
  bool changed = undoRecorderChanged(*m_impl->openGroup);
  m_impl->rollback(*m_impl->openGroup);
  m_impl->openGroup = newUndoPart(m_impl->openName, false);
  if (name) *name = m_impl->openName;
  bool stepTaken = false;
  // Goes back through the plain parts up to and including the nearest own step, so that changes
  // made after a step go together with it.
  while (!parts.empty() && !stepTaken) {
    std::unique_ptr<TvxUndoRecorder> g = std::move(parts.back());
    parts.pop_back();
    changed = changed || undoRecorderChanged(*g);
    stepTaken = g->ownStep;
    m_impl->rollback(*g);
  }
  if (stepTaken && name) name->clear();
  // Empty steps right before a step that changed something only separated it from the one before.
  if (changed)
    while (!parts.empty() && !undoRecorderChanged(*parts.back()) && !parts.back()->mark) parts.pop_back();
  if (std::none_of(parts.begin(), parts.end(), [](const auto& p) { return p->ownStep; })) {
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) m_impl->rollback(**it);
    parts.clear();
  }
  return 1;
}
bool tvx_undo_own_step_open(AcDbDatabase* db) {
  return tvxImplOf(db)->ownStepOpen;
}
void tvx_undo_begin_step(AcDbDatabase* db) {
  TvxDatabaseImpl* m_impl = tvxImplOf(db);
  ++m_impl->openDepth;
  // This recorder runs beside the enclosing group and does not replace it: a change is written to
  // both. Ending the step can therefore simply drop it, while taking the step back needs only this
  // one. The raised depth keeps the enclosing group open meanwhile.
  m_impl->nestedGroups.push_back(std::make_unique<TvxUndoRecorder>());
}
void tvx_undo_end_step(AcDbDatabase* db) {
  TvxDatabaseImpl* m_impl = tvxImplOf(db);
  if (m_impl->nestedGroups.empty()) return;
  m_impl->nestedGroups.pop_back();
  db->tvxEndUndoGroup();
}
bool tvx_undo_take_back_step(AcDbDatabase* db) {
  TvxDatabaseImpl* m_impl = tvxImplOf(db);
  if (m_impl->nestedGroups.empty()) return false;
  std::unique_ptr<TvxUndoRecorder> step = std::move(m_impl->nestedGroups.back());
  m_impl->nestedGroups.pop_back();
  m_impl->rollback(*step);
  // What the step appended is gone for good: the enclosing records must not bring it back.
  for (const TvxUndoRecord& r : step->records) {
    if (!r.appended) continue;
    for (TvxUndoRecorder* rec : {m_impl->openGroup.get()}) {
      if (!rec) continue;
      auto& recs = rec->records;
      // Otherwise a later undo and redo of the whole group would clear the unappended mark and
      // bring the object back. Records of changes to older objects may stay, as their
      // before-images still hold the state from the start of the group.
      recs.erase(std::remove_if(recs.begin(), recs.end(),
                                [&](const TvxUndoRecord& o) { return o.appended && o.stub == r.stub; }),
                 recs.end());
    }
  }
  db->tvxEndUndoGroup();
  return true;
}
int tvx_undo_mark_count(AcDbDatabase* db) {
  const TvxDatabaseImpl* impl = db->tvxImpl();
  int n = impl->openGroup && impl->openGroup->mark ? 1 : 0;
  for (const auto& g : impl->groups)
    if (g->mark) ++n;
  return n;
}

int tvx_undo_step_count(AcDbDatabase* db) {
  TvxDatabaseImpl* m_impl = tvxImplOf(db);
  return static_cast<int>(m_impl->nestedGroups.size());
}
bool AcDbDatabase::tvxUndoGroupOpen() const {
  return m_impl->openDepth > 0;
}
bool AcDbDatabase::tvxUndoLastGroup(std::wstring* name) {
  closeImplicit(m_impl.get());
  // A group still open is rolled back with all its parts, latest first, and does not go to redo.
  // The depth drops to 0 at once, so the end calls still to come from its command find nothing
  // open and do nothing.
  if (m_impl->openDepth > 0 && m_impl->openGroup) {
    auto g = std::move(m_impl->openGroup);
    if (name) *name = m_impl->openName;
    m_impl->openDepth = 0;
    m_impl->nestedGroups.clear();
    m_impl->ownStepOpen = false;
    m_impl->rollback(*g);
    for (auto it = m_impl->openParts.rbegin(); it != m_impl->openParts.rend(); ++it) m_impl->rollback(**it);
    m_impl->openParts.clear();
    return true;
  }
  if (m_impl->groups.empty()) return false;
  // A closed group is taken from the journal and moved through undoGroup to the redo list, which
  // then owns it.
  auto g = std::move(m_impl->groups.back());
  m_impl->groups.pop_back();
  if (name) *name = g->name;
  if (g->mark) m_impl->pendingMark = false;
  m_impl->undoGroup(std::move(g));
  return true;
}
void AcDbDatabase::tvxSetUndoMark() {
  closeImplicit(m_impl.get());
  // An open group that has recorded nothing yet can carry the mark itself, since all it records
  // will come after it. Otherwise an empty group holding only the mark is put into the journal.
  if (m_impl->openGroup && m_impl->openGroup->records.empty())
    m_impl->openGroup->mark = true;
  else {
    auto g = std::make_unique<TvxUndoRecorder>();
    g->mark = true;
    m_impl->groups.push_back(std::move(g));
  }
}
bool AcDbDatabase::tvxUndoBackToMark() {
  closeImplicit(m_impl.get());
  bool any = false;
  if (m_impl->openDepth > 0 && m_impl->openGroup && m_impl->openGroup->mark) {
    // A mark set inside the open group (a command's UNDO Mark): what came after it goes back and
    // the group stays open, so that the command remains one group.
    m_impl->rollback(*m_impl->openGroup);
    m_impl->openGroup = newUndoPart(m_impl->openName, false);
    return true;
  }
  if (m_impl->openDepth > 0) tvxUndoLastGroup(), any = true;
  // The marked group is undone too, because its changes were made after the mark was set. If no
  // mark is found, the whole journal goes back. The result tells whether anything was undone, not
  // whether there was a mark.
  while (!m_impl->groups.empty()) {
    auto g = std::move(m_impl->groups.back());
    m_impl->groups.pop_back();
    bool mark = g->mark;
    m_impl->undoGroup(std::move(g));
    any = true;
    if (mark) return true;
  }
  return any;
}
int AcDbDatabase::tvxUndoGroupCount() const {
  return static_cast<int>(m_impl->groups.size());
}
void AcDbDatabase::tvxNewUndoBatch() {
  // To be called before a request that undoes several groups, so that they share a number and a
  // single redo puts them all back.
  ++m_impl->redoBatch;
}
bool AcDbDatabase::tvxRedo() {
  // Redo is refused while a group is open, since the restored groups would enter the journal in
  // the middle of it.
  if (m_impl->redo.empty() || m_impl->openDepth > 0) return false;
  closeImplicit(m_impl.get());
  int batch = m_impl->redo.back()->redoBatch;
  // The list ends with the group undone last, which is the oldest of its batch. If C, B and A were
  // undone in that order, they return as A, B, C, and the journal has its former order again.
  while (!m_impl->redo.empty() && m_impl->redo.back()->redoBatch == batch) {
    auto g = std::move(m_impl->redo.back());
    m_impl->redo.pop_back();
    m_impl->reapply(*g);
    g->close();
    // Pushed directly and not by way of currentGroup, which would empty the redo list before the
    // rest of the batch is done.
    m_impl->groups.push_back(std::move(g));
  }
  return true;
}
void AcDbDatabase::tvxClearUndo() {
  m_impl->redo.clear();
  m_impl->groups.clear();
  // The open group and the nested steps are replaced by empty ones and not removed, because
  // openDepth still counts them and their end calls are still to come. Transactions keep their
  // records and can still be aborted.
  if (m_impl->openGroup) m_impl->openGroup = newUndoPart(m_impl->openGroup->name, m_impl->openGroup->ownStep);
  m_impl->openParts.clear();
  for (auto& step : m_impl->nestedGroups) step = std::make_unique<TvxUndoRecorder>();
}
bool AcDbDatabase::tvxIsUndoing() const {
  return m_impl->undoing;
}
bool AcDbDatabase::tvxIsModified() const {
  return m_impl->modified;
}
void AcDbDatabase::tvxSetModified(bool m) {
  m_impl->modified = m;
}

// ---- id mapping ----

AcRxClass* AcDbIdMapping::desc() {
  static AcRxClass* c = tvxRegisterClass(L"AcDbIdMapping", AcRxObject::desc(), nullptr, nullptr, nullptr);
  return c;
}
Acad::ErrorStatus AcDbIdMapping::assign(const AcDbIdPair& pair) {
  // A pair whose key is already present replaces the earlier one. Use change where only an
  // existing key may be altered.
  m_map[pair.key()] = pair;
  return Acad::eOk;
}
// The caller fills in the key and gets the whole stored pair back. When the key is unknown, the
// pair is left as it was.
bool AcDbIdMapping::compute(AcDbIdPair& pair) const {
  auto it = m_map.find(pair.key());
  if (it == m_map.end()) return false;
  pair = it->second;
  return true;
}
bool AcDbIdMapping::change(const AcDbIdPair& pair) {
  auto it = m_map.find(pair.key());
  if (it == m_map.end()) return false;
  it->second = pair;
  return true;
}
bool AcDbIdMapping::del(AcDbObjectId key) {
  return m_map.erase(key) > 0;
}
// Turns a reference held by a copied object into the one its copy should hold. A key without a
// value counts as not copied. Within one database such a reference is kept, so a copied line still
// uses the same layer.
AcDbObjectId AcDbIdMapping::tvxTranslate(AcDbObjectId id) const {
  if (id.isNull()) return id;
  auto it = m_map.find(id);
  if (it == m_map.end() || it->second.value().isNull()) {
    // Between databases a reference to an object that was not copied is dropped.
    if (m_dest && m_orig && m_dest != m_orig && id.database() == m_orig) return AcDbObjectId();
    return id;
  }
  return it->second.value();
}

// ---- application services ----

AcRxClass* AcDbHostApplicationServices::desc() {
  static AcRxClass* c =
      tvxRegisterClass(L"AcDbHostApplicationServices", AcRxObject::desc(), nullptr, nullptr, nullptr);
  return c;
}
Acad::ErrorStatus AcDbHostApplicationServices::findFile(ACHAR* out, int n, const ACHAR* name, AcDbDatabase*,
                                                        int) {
  if (!out || n <= 0 || !name) return Acad::eInvalidInput;
  std::wstring found;
  // A finder set by the host decides alone: if it does not find the file, the disk is not tried.
  // Without one, the name is taken as a path, and being able to open it for reading counts as
  // found.
  if (m_findFile) {
    if (!m_findFile(name, found)) return Acad::eFileNotFound;
  } else {
    std::wstring w(name);
    std::string path;
    for (wchar_t c : w) path += c == L'\\' ? '/' : static_cast<char>(c);
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return Acad::eFileNotFound;
    std::fclose(f);
    // The name is returned as the caller gave it; the slashes were changed only for the attempt to
    // open the file.
    found = w;
  }
  // One place is needed for the closing null, so a name of 10 characters needs n to be at least
  // 11. The check has to come before wcscpy, which knows no limit.
  if (found.size() + 1 > static_cast<size_t>(n)) return Acad::eBufferTooSmall;
  std::wcscpy(out, found.c_str());
  return Acad::eOk;
}
AcDbHostApplicationServices* acdbHostApplicationServices() {
  // One object for the whole program, made at the first call. It holds the working database, which
  // all callers therefore share.
  static AcDbHostApplicationServices services;
  return &services;
}

AcRxClass* AcDbDatabaseReactor::desc() {
  static AcRxClass* c =
      tvxRegisterClass(L"AcDbDatabaseReactor", AcRxObject::desc(), nullptr, nullptr, nullptr);
  return c;
}
