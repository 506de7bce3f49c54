// Platform internals of the database: stubs behind ids, the database's private state, the undo
// journal and the DXF field tables. Not for product code.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "db/change_watch.h"
#include "db/dbdatabase.h"
#include "db/dbsymtb.h"

struct AcDbStub {
  AcDbObject* obj = nullptr;  // owned by the database; null until a handle read ahead is bound
  std::uint64_t handle = 0;
  // Numbers of 31 bits with a flag beside each: 24 bytes a stub where it took 40 (two billion
  // objects would not fit in memory).
  std::uint32_t serial : 31 = 0;  // creation order (the entity chain of acdbEntNext)
  bool erased : 1 = false;
  std::uint32_t slot : 31 = 0;  // position in the database's stub list (fixed for the stub's life)
  bool unappended : 1 = false;  // its append was taken back by undo
  // The database is its block's (TvxStubList): one pointer for a thousand stubs.
  inline AcDbDatabase* database() const;
};
static_assert(sizeof(AcDbStub) == 24, "a stub packs its numbers and flags in two words");

// The database's stubs in the order they were made. They live in blocks of many, each stub at a
// fixed address until the list is cleared: one allocation per stub cost more than the stub. The
// blocks are the list: iterating walks them in order and gives references that read like owning
// pointers (s->obj, s.get()). A loop sees the stubs there were when it began, also when it makes
// more as it goes (objects a read brings in).
class TvxStubList {
 public:
  struct Ref {
    AcDbStub* p = nullptr;
    AcDbStub* operator->() const { return p; }
    AcDbStub& operator*() const { return *p; }
    AcDbStub* get() const { return p; }
  };
  class iterator {
   public:
    iterator(const TvxStubList* list, std::size_t index) : m_list(list), m_index(index) {}
    Ref& operator*() {
      m_ref.p = m_list->at(m_index);
      return m_ref;
    }
    iterator& operator++() {
      ++m_index;
      return *this;
    }
    bool operator!=(const iterator& o) const { return m_index != o.m_index; }
    bool operator==(const iterator& o) const { return m_index == o.m_index; }

   private:
    const TvxStubList* m_list;
    std::size_t m_index;
    Ref m_ref;
  };
  // A new stub of db at position size() (its slot).
  AcDbStub* make(AcDbDatabase* db) {
    if (m_size % kBlock == 0) {
      m_blocks.push_back(std::make_unique<Block>());
      m_blocks.back()->db = db;
    }
    return at(m_size++);
  }
  // Every stub moves to db (a read drawing's objects taken over by the database it was read into).
  void setDatabase(AcDbDatabase* db) {
    for (auto& b : m_blocks) b->db = db;
  }
  Ref operator[](std::size_t i) const { return Ref{at(i)}; }
  std::size_t size() const { return m_size; }
  bool empty() const { return m_size == 0; }
  iterator begin() const { return iterator(this, 0); }
  iterator end() const { return iterator(this, m_size); }
  void clear() {
    m_blocks.clear();
    m_size = 0;
  }

 private:
  friend struct AcDbStub;
  static constexpr std::size_t kBlock = 1024;
  struct Block {
    AcDbDatabase* db = nullptr;
    AcDbStub stubs[kBlock];
  };
  AcDbStub* at(std::size_t i) const { return &m_blocks[i / kBlock]->stubs[i % kBlock]; }
  std::vector<std::unique_ptr<Block>> m_blocks;
  std::size_t m_size = 0;
};
AcDbDatabase* AcDbStub::database() const {
  // The stub's slot is its place in its list, so its block's first stub lies slot % kBlock before it.
  const AcDbStub* first = this - slot % TvxStubList::kBlock;
  return reinterpret_cast<const TvxStubList::Block*>(reinterpret_cast<const char*>(first) -
                                                     offsetof(TvxStubList::Block, stubs))
      ->db;
}

// The stubs by handle. Handles of a drawing run nearly without gaps from 1, so those up to about
// twice as many as there are stubs sit in a list at their own index (a pointer each); any other
// handle a file gives goes to a table.
class TvxHandleIndex {
 public:
  AcDbStub* find(std::uint64_t h) const {
    if (h < m_dense.size()) return m_dense[h];
    if (m_sparse.empty()) return nullptr;
    auto it = m_sparse.find(h);
    return it == m_sparse.end() ? nullptr : it->second;
  }
  void set(std::uint64_t h, AcDbStub* s) {
    if (h >= m_dense.size() && h < 2 * (m_count + 1024)) grow(std::max<std::uint64_t>(h + 1, 2 * m_dense.size()));
    if (h < m_dense.size()) {
      if (!m_sparse.empty()) m_sparse.erase(h);
      m_count += m_dense[h] == nullptr;
      m_dense[h] = s;
      return;
    }
    auto [it, added] = m_sparse.insert({h, s});
    if (!added) it->second = s;
    m_count += added;
  }
  void reserve(std::size_t n) { m_dense.reserve(n + 1); }
  // Room in the list for every handle up to maxHandle (a file's, known before it is read): handles
  // met out of order go there, not to the table. The list may grow past it without a copy (records
  // a file gives no handle are numbered above its handles at the end of the reading, when the
  // drawing is largest): the room kept for that is only address space until it is written.
  void presize(std::uint64_t maxHandle) {
    if (maxHandle < m_dense.size()) return;
    if (maxHandle >= m_dense.capacity()) m_dense.reserve(maxHandle + 1 + maxHandle / 8);
    grow(maxHandle + 1);
  }
  // Room for the n handles from first about to be set, where they would sit in the list or where
  // the room kept past its end holds them (a pointer each, not a node of the table).
  void presizeFor(std::uint64_t first, std::size_t n) {
    if (n > 0 && (first + n < m_dense.capacity() || first + n < 2 * (m_count + n + 1024))) presize(first + n);
  }
  void clear() {
    m_dense = {};
    m_sparse = {};
    m_count = 0;
  }
  void swap(TvxHandleIndex& o) {
    m_dense.swap(o.m_dense);
    m_sparse.swap(o.m_sparse);
    std::swap(m_count, o.m_count);
  }

 private:
  // Handles set aside in the table below the list's new end move into it: find looks there only.
  void grow(std::uint64_t size) {
    m_dense.resize(size);
    for (auto it = m_sparse.begin(); it != m_sparse.end();)
      if (it->first < size) {
        m_dense[it->first] = it->second;
        it = m_sparse.erase(it);
      } else {
        ++it;
      }
  }
  std::vector<AcDbStub*> m_dense;
  std::unordered_map<std::uint64_t, AcDbStub*> m_sparse;
  std::uint64_t m_count = 0;
};
inline void swap(TvxHandleIndex& a, TvxHandleIndex& b) {
  a.swap(b);
}

// One change of an undo group or transaction: the object's before-image, or its append.
struct TvxUndoRecord {
  AcDbStub* stub = nullptr;
  // Null for a block that took appends only (its entity list is journaled by the appends): an
  // image of it for every drawing command would cost more than the entity drawn.
  std::unique_ptr<AcDbObject> before;
  // Taken when the group is undone, so that REDO can put the change back.
  std::unique_ptr<AcDbObject> after;
  bool appended = false;
  bool erasedBefore = false;
  bool erasedAfter = false;
};

// A look-up set made at its first insert and let go whole: a closed group keeps only a null.
template <class Set>
class TvxLazySet {
 public:
  size_t count(const typename Set::key_type& k) const { return m_set ? m_set->count(k) : 0; }
  void insert(const typename Set::key_type& k) {
    if (!m_set) m_set = std::make_unique<Set>();
    m_set->insert(k);
  }
  void clear() { m_set.reset(); }

 private:
  std::unique_ptr<Set> m_set;
};

// A list made at its first push: most groups change no header variable.
template <class T>
class TvxLazyList {
  using Vec = std::vector<T>;

 public:
  void push_back(T x) {
    if (!m_list) m_list = std::make_unique<Vec>();
    m_list->push_back(std::move(x));
  }
  void clear() { m_list.reset(); }
  bool empty() const { return !m_list || m_list->empty(); }
  typename Vec::iterator begin() { return list().begin(); }
  typename Vec::iterator end() { return list().end(); }
  typename Vec::const_iterator begin() const { return list().begin(); }
  typename Vec::const_iterator end() const { return list().end(); }
  typename Vec::reverse_iterator rbegin() { return list().rbegin(); }
  typename Vec::reverse_iterator rend() { return list().rend(); }

 private:
  Vec& list() const {
    static Vec none;  // stays empty: only its bounds are used
    return m_list ? *m_list : none;
  }
  std::unique_ptr<Vec> m_list;
};

// A group's command name, shared by every group of that command (the journal keeps one group per
// command: a string each would cost more than the group's records).
class TvxUndoName {
 public:
  TvxUndoName() = default;
  TvxUndoName(const std::wstring& name) { *this = name; }  // NOLINT: assigned like the text
  TvxUndoName& operator=(const std::wstring& name) {
    m_name = name.empty() ? nullptr : &*Names().insert(name).first;
    return *this;
  }
  operator const std::wstring&() const { return m_name ? *m_name : Empty(); }  // NOLINT
  bool empty() const { return m_name == nullptr; }
  void clear() { m_name = nullptr; }

 private:
  static std::set<std::wstring>& Names() {
    static auto* names = new std::set<std::wstring>();
    return *names;
  }
  static const std::wstring& Empty() {
    static const std::wstring empty;
    return empty;
  }
  const std::wstring* m_name = nullptr;
};

struct TvxUndoRecorder {
  std::vector<TvxUndoRecord> records;
  TvxLazySet<std::unordered_set<AcDbStub*>> seen;
  TvxLazyList<std::pair<std::wstring, TvxDxfItem>> headerBefore;  // header values before the change
  TvxLazySet<std::set<std::wstring>> headerSeen;
  TvxLazyList<std::pair<std::wstring, TvxDxfItem>> headerAfter;  // taken when undone
  TvxUndoName name;           // the command that made the group (kept when empty)
  int redoBatch = 0;          // groups undone by one U or UNDO share a batch
  bool mark = false;          // a mark set before this group
  bool implicitOpen = false;  // changes made outside any group gather here until a group begins
  bool ownStep = false;       // an UNDO BEgin/End group inside a command: kept also when empty
  // The record of a block that took appends only, if any (rare: its fields change after them).
  // Looked up, not searched for: a command that copies or makes many entities changes each one
  // after its append, and each change asks.
  TvxUndoRecord* imagelessRecordOf(const AcDbStub* s) {
    if (!imageless) return nullptr;
    auto it = imageless->find(s);
    if (it == imageless->end()) return nullptr;
    TvxUndoRecord& r = records[it->second];
    return r.before ? nullptr : &r;
  }
  // Adds a record (its stub seen by the caller) and notes it when it is a block's without image.
  void add(TvxUndoRecord r) {
    if (!r.appended && !r.before) {
      if (!imageless) imageless = std::make_unique<std::unordered_map<const AcDbStub*, size_t>>();
      imageless->emplace(r.stub, records.size());
    }
    records.push_back(std::move(r));
  }
  // A closed group takes no more changes: its look-up sets are let go (most of a small group's
  // memory).
  void close() {
    implicitOpen = false;
    seen.clear();
    headerSeen.clear();
    imageless.reset();
  }
  std::unique_ptr<std::unordered_map<const AcDbStub*, size_t>> imageless;  // records of add() without image
};

// One field of a DXF subclass: its group code, how it is written and how it is read back.
struct TvxDxfField {
  short code;
  std::function<void(const AcDbObject*, TvxDxfItems&)> out;
  std::function<bool(AcDbObject*, const TvxDxfItem&)> in;
};

// A subclass's fields in DXF order (the "formats as data" tables). custom handles repeated or
// nested groups (vertices, knots, boundary loops): customOut writes after the fields, customIn is
// offered each group first and consumes what it recognises.
struct TvxDxfSubclass {
  const wchar_t* marker = nullptr;  // the 100 marker ("AcDbLine"); null for none
  std::vector<TvxDxfField> fields;
  std::function<void(const AcDbObject*, TvxDxfItems&)> customOut;
  std::function<bool(AcDbObject*, const TvxDxfItems&, size_t&)> customIn;
  // Runs after every group of the object was read (points stored in the entity's own system
  // converted to world coordinates once the normal is known).
  std::function<void(AcDbObject*)> postIn;
  // Written only when the object is of exactly this class (TEXT's second "AcDbText" part, which
  // attributes do not have).
  bool leafOnly = false;
  // Further subclass parts of the same class (ARC writes "AcDbCircle" then "AcDbArc").
  std::vector<TvxDxfSubclass> more;
  // Other markers of this part in files (the mesh kinds of a 2D polyline), and the marker written
  // for an object when it depends on its data.
  std::vector<const wchar_t*> aliases;
  std::function<const wchar_t*(const AcDbObject*)> markerOf;
  // The part's groups as read are kept whole (with those it models) and its customOut writes
  // them where they still hold (HATCH: boundary edges, pattern lines, seed points of a file).
  bool keepsOwnRun = false;
};

// Where the field walk hands an object's groups as it makes them: a subclass's marker as the
// table's own text, then its fields' groups (the list is the sink's to empty), then groups kept
// from a file. A writer takes them straight into its text, with no heap string per marker.
struct TvxDxfOutSink {
  virtual void marker(std::wstring_view m) = 0;
  // A marker of the field tables: text of the program's own that stays where it is, so the same
  // marker comes at the same address every time.
  virtual void tableMarker(const wchar_t* m) { marker(m); }
  virtual void fields(TvxDxfItems& items) = 0;
  virtual void kept(const TvxDxfItem* begin, const TvxDxfItem* end) = 0;

 protected:
  ~TvxDxfOutSink() = default;
};
// The groups of o as tvxDxfOut gives them, handed to sink in the same order; items is the list the
// fields are made in.
void tvxDxfOutTo(const AcDbObject* o, TvxDxfItems& items, TvxDxfOutSink& sink);
// The threads a save uses besides the caller's (none for a machine of one core) and how many of
// model space's entities make a run of work for one (tvxSetDxfWriteWorkers).
int tvxSaveWorkers();
size_t tvxSaveRun();

// One record of the CLASSES section.
struct TvxDxfClassDef {
  std::wstring dxfName, cppName, appName;
  int flags = 0;
  int wasProxy = 0;
  int isEntity = 0;
};

// tvxReadDxf of the text of an open file (its first `from` bytes left out: a byte-order mark),
// read as the reading comes to it: the text is never whole in memory, and a file cut short while
// it is read is a read error.
Acad::ErrorStatus tvxReadDxfFile(AcDbDatabase* db, int fd, std::uint64_t size, size_t from, std::wstring& error,
                                 int* errorLine);

// The last records found by name in a database being read from a file (set by its reader):
// entities name the same few layers and line types over and over, and each look-up by name folds
// the name's case.
struct TvxNameHits {
  struct Hit {
    const AcDbSymbolTable* table = nullptr;
    std::wstring name;
    AcDbObjectId id;
  };
  Hit hits[4];
  unsigned next = 0;
};

struct TvxDatabaseImpl {
  AcDbDatabase* self = nullptr;
  TvxStubList stubs;
  std::vector<AcDbStub*> order;  // bound stubs in creation order (serial = index)
  TvxHandleIndex byHandle;
  // Block references by the block they insert, in stub order. A superset: an entry is checked
  // against the reference when read and dropped when it no longer holds, so only the places that
  // give a bound reference its block need to add one (bind, assignment, the block setter, id
  // translation; a file read rebuilds it whole).
  std::unordered_map<AcDbStub*, std::map<std::uint64_t, AcDbStub*>> refsByBlock;
  void noteBlockReference(const AcDbObject* obj);
  void rebuildReferenceIndex();
  // The references of a block: live ones (not erased, not taken back by undo), or the erased ones.
  void referencesOf(AcDbStub* block, bool erased, std::vector<AcDbObjectId>& out);
  std::uint64_t handseed = 1;
  AcDbObjectId blockTable, layerTable, linetypeTable, textStyleTable, dimStyleTable, ucsTable, viewTable,
      viewportTable, regAppTable, namedDict;
  // Header variables are looked up for every point a command converts: their short names are
  // compared inline, in std::less's order, where a library call per node cost more than the compare.
  struct HeaderLess {
    using is_transparent = void;
    bool operator()(std::wstring_view a, std::wstring_view b) const {
      for (size_t i = 0, n = std::min(a.size(), b.size()); i < n; ++i)
        if (a[i] != b[i]) return a[i] < b[i];
      return a.size() < b.size();
    }
  };
  std::map<std::wstring, TvxDxfItem, HeaderLess> header;  // "$NAME" -> value (DIM variables live in dimvars)
  std::vector<TvxDxfClassDef> classes;         // the CLASSES section of the file read
  // The file of each external-reference block read (group 1 of its BLOCK), by block record: the
  // record has no member for it, and a save must not lose where the reference points.
  std::unordered_map<const AcDbStub*, std::wstring> xrefPaths;
  // Extended data of a block's BLOCK record (the block begin), by its block table record.
  std::unordered_map<const AcDbStub*, TvxDxfItems> blockBeginXData;
  // Binary modeler bodies (ACDSDATA) of kinds kept as their groups (3DSOLID, BODY, SURFACE...).
  std::unordered_map<const AcDbStub*, std::string> keptBodies;
  // Header variables of the file read that the platform does not know: written back as read.
  std::vector<std::pair<std::wstring, TvxDxfItems>> foreignHeader;
  TvxDimVarSet dimvars;
  mutable std::vector<AcDbDatabaseReactor*> reactors;
  // Told of the objects changes reach (db/change_watch.h).
  std::unique_ptr<TvxChangeWatch> changeWatch;
  void touch(AcDbStub* s) const {
    if (changeWatch && s) changeWatch->touched(s);
  }
  // Undo.
  Adesk::Int16 undoctl = 5;                              // on, Auto on
  std::vector<std::unique_ptr<TvxUndoRecorder>> groups;  // closed groups, oldest first
  std::vector<std::unique_ptr<TvxUndoRecorder>> redo;    // undone groups, REDO takes the last batch
  int redoBatch = 0;
  std::unique_ptr<TvxUndoRecorder> openGroup;
  int openDepth = 0;
  // A command's group split by UNDO BEgin/End groups inside it: the parts closed so far, oldest
  // first; openGroup holds the part being recorded (an own step while ownStepDepth > 0).
  std::vector<std::unique_ptr<TvxUndoRecorder>> openParts;
  bool ownStepOpen = false;
  std::wstring openName;  // the name of the outermost open group
  // Moves the parts of the closed outermost group to the journal.
  void closeOpenGroup();
  bool pendingMark = false;
  bool undoing = false;
  bool loading = false;
  bool loadingDecodesEscapes = false;  // the file read spells text outside ASCII as "\U+XXXX"
  std::vector<TvxUndoRecorder*> transactions;  // active transactions' recorders (innermost last)
  std::vector<std::unique_ptr<TvxUndoRecorder>> nestedGroups;  // nested UNDO BEgin steps (innermost last)
  // The recorders that see every change besides the current group: transactions and nested steps.
  std::vector<TvxUndoRecorder*> sideRecorders() const;
  std::unique_ptr<AcDbTransactionManager> transactionManager;
  // Files.
  std::wstring fileName;
  std::wstring lastError;
  int lastErrorLine = 0;  // the line of the file the last read failed at (0: none or not a line)
  std::string thumbnail;
  bool retainThumbnail = false;
  AcDb::AcDbDwgVersion originalVersion = AcDb::kDHL_CURRENT;
  bool modified = false;

  // While a reader has not yet seen every handle of its file, the stubs it asks for without one
  // wait here (in creation order) for theirs, given above every handle of the file at the end.
  std::vector<AcDbStub*>* unnumbered = nullptr;
  TvxNameHits* nameHits = nullptr;
  // A new stub for an object (handle: the next one, or the given one from a file).
  AcDbStub* newStub(std::uint64_t handle = 0);
  AcDbStub* stubForHandle(std::uint64_t handle, bool create);
  // Binds a new object to the database (no undo record, no events).
  AcDbObjectId bind(AcDbObject* obj, AcDbObjectId owner, std::uint64_t handle = 0);
  // Appends a new object: binds it, journals the append, fires objectAppended. Leaves it open for write.
  Acad::ErrorStatus append(AcDbObject* obj, AcDbObjectId owner, AcDbObjectId& id);
  // appendOnly: the object (a block) only takes an append, which is journaled on its own.
  void recordBefore(AcDbObject* obj, bool appendOnly = false);
  // Binds fresh to the stub in place of its object, which comes back unbound (a class change under
  // one id: BREAK turning an xline into a ray, and the undo of it).
  AcDbObject* replaceInStub(AcDbStub* s, AcDbObject* fresh);
  // Puts an undo image back: assigned for the same class, else a copy replaces the object.
  void restoreImage(AcDbStub* s, const AcDbObject& image);
  TvxUndoRecorder* currentGroup();
  void recordHeader(const std::wstring& name);
  bool undoRecording() const { return (undoctl & 1) != 0 && !undoing && !loading; }
  void rollback(TvxUndoRecorder& rec);
  // Rolls a closed group back and keeps it, with its after-images, for REDO.
  void undoGroup(std::unique_ptr<TvxUndoRecorder> g);
  void reapply(TvxUndoRecorder& rec);
  // Events.
  void fireAppended(const AcDbObject* obj);
  void fireModified(const AcDbObject* obj);
  void fireErased(const AcDbObject* obj, bool erasing);
  void fireUnappended(const AcDbObject* obj);
  void fireReappended(const AcDbObject* obj);
  void fireHeaderChanged(const wchar_t* name);
  // Builds tables, spaces and dictionaries of a new drawing.
  void buildDefault();
  // The table-style dictionary with the Standard style, made when the drawing lacks them (files of
  // other writers); the dictionary's id.
  AcDbObjectId ensureTableStyles();
  void clear();
};

TvxDatabaseImpl* tvxImplOf(const AcDbDatabase* db);
// The image the undo journal keeps of an object before a change (its own fields), and putting one
// back.
AcDbObject* tvxUndoImage(const AcDbObject* obj);
void tvxUndoRestore(AcDbObject* obj, const AcDbObject& image);
void tvxRegisterDbClasses();
// The host's scale list ("ACAD_SCALELIST") of a new drawing.
void tvxAddDefaultScaleList(TvxDatabaseImpl* impl);
// Entities and objects kept as the groups of their file (dbopaque.h).
bool tvxIsOpaqueRecord(const AcDbObject* obj);
// The object of an id without opening it (for the platform's own reading); null when unbound.
AcDbObject* tvxPeek(AcDbObjectId id);
// A walk over the objects of ids (a block's entities): they lie apart in memory, so the one a few
// on is fetched while ids[k] is visited and the cache misses overlap.
inline void tvxFetchAhead(const std::vector<AcDbObjectId>& ids, std::size_t k) {
  constexpr std::size_t kAhead = 8;
  if (k + kAhead < ids.size())
    if (AcDbStub* s = ids[k + kAhead].stub())
      if (AcDbObject* o = s->obj) __builtin_prefetch(o);
}
template <class T>
T* tvxPeekAs(AcDbObjectId id) {
  return T::cast(tvxPeek(id));
}
// Puts pieces (taken over) into an entity's own anonymous block ("*D" of a dimension, "*T" of a
// table): made under `name` when `block` is null or erased, its old contents erased first.
Acad::ErrorStatus tvxFillOwnBlock(AcDbDatabase* db, AcDbObjectId& block, const wchar_t* name,
                                  const std::vector<AcDbEntity*>& pieces);
std::wstring tvxUpper(const std::wstring& s);
bool tvxNameEqual(const std::wstring& a, const std::wstring& b);
// The database an unattached object uses for names: its own, else the working database.
AcDbDatabase* tvxNameDb(const AcDbObject* obj);
// Registers a platform class once: name, parent, DXF name, constructor, field table.
AcRxClass* tvxRegisterClass(const wchar_t* name, AcRxClass* parent, const wchar_t* dxfName,
                            AcRxPseudoConstructor ctor, const TvxDxfSubclass* (*fields)());

// Defines desc(), isA() and the field table hook of a platform class. FIELDS is an expression
// evaluated once (a TvxDxfSubclass* or nullptr).
#define TVX_DB_DEFINE_MEMBERS(CLASS, PARENT, DXFNAME, CTOR)                                \
  AcRxClass* CLASS::desc() {                                                               \
    static AcRxClass* cls =                                                                \
        tvxRegisterClass(L## #CLASS, PARENT::desc(), DXFNAME, CTOR, &CLASS::tvxDxfFields); \
    return cls;                                                                            \
  }                                                                                        \
  AcRxClass* CLASS::isA() const {                                                          \
    return CLASS::desc();                                                                  \
  }

#define TVX_NEW(CLASS) []() -> AcRxObject* { return new CLASS(); }

// Field builders for the tables.
// Angle groups are degrees in DXF files but radians in the entity lists of the ads API
// (acdbEntGet/EntMod/EntMake, acdbTblSearch). The field tables serve both: while a TvxAdsAngles
// lives on this thread they read and write radians.
double tvxRadToDegFactor();
struct TvxAdsAngles {
  TvxAdsAngles();
  ~TvxAdsAngles();
  TvxAdsAngles(const TvxAdsAngles&) = delete;
  TvxAdsAngles& operator=(const TvxAdsAngles&) = delete;
};

namespace tvxf {
template <class C>
TvxDxfField R(short code, double C::*m) {
  return {code,
          [=](const AcDbObject* o, TvxDxfItems& out) {
            out.push_back(TvxDxfItem::R(code, static_cast<const C*>(o)->*m));
          },
          [=](AcDbObject* o, const TvxDxfItem& it) {
            if (it.kind != TvxDxfItem::kReal) return false;
            static_cast<C*>(o)->*m = it.v[0];
            return true;
          }};
}
template <class C, class T>
TvxDxfField I(short code, T C::*m) {
  return {code,
          [=](const AcDbObject* o, TvxDxfItems& out) {
            out.push_back(TvxDxfItem::I(code, static_cast<std::int64_t>(static_cast<const C*>(o)->*m)));
          },
          [=](AcDbObject* o, const TvxDxfItem& it) {
            if (it.kind != TvxDxfItem::kInt) return false;
            static_cast<C*>(o)->*m = static_cast<T>(it.i);
            return true;
          }};
}
template <class C>
TvxDxfField S(short code, std::wstring C::*m) {
  return {code,
          [=](const AcDbObject* o, TvxDxfItems& out) {
            out.push_back(TvxDxfItem::S(code, static_cast<const C*>(o)->*m));
          },
          [=](AcDbObject* o, const TvxDxfItem& it) {
            if (it.kind != TvxDxfItem::kString) return false;
            static_cast<C*>(o)->*m = it.str;
            return true;
          }};
}
template <class C>
TvxDxfField P(short code, AcGePoint3d C::*m) {
  return {code,
          [=](const AcDbObject* o, TvxDxfItems& out) {
            const AcGePoint3d& p = static_cast<const C*>(o)->*m;
            out.push_back(TvxDxfItem::P(code, p.x, p.y, p.z));
          },
          [=](AcDbObject* o, const TvxDxfItem& it) {
            if (it.kind != TvxDxfItem::kPoint3 && it.kind != TvxDxfItem::kPoint2) return false;
            static_cast<C*>(o)->*m =
                AcGePoint3d(it.v[0], it.v[1], it.kind == TvxDxfItem::kPoint3 ? it.v[2] : 0.0);
            return true;
          }};
}
template <class C>
TvxDxfField V(short code, AcGeVector3d C::*m) {
  return {code,
          [=](const AcDbObject* o, TvxDxfItems& out) {
            const AcGeVector3d& p = static_cast<const C*>(o)->*m;
            // An extrusion never goes out as 0,0,0 (readers take it as broken): unset is +Z.
            if (code == 210 && p.isZeroLength())
              out.push_back(TvxDxfItem::P(code, 0, 0, 1));
            else
              out.push_back(TvxDxfItem::P(code, p.x, p.y, p.z));
          },
          [=](AcDbObject* o, const TvxDxfItem& it) {
            if (it.kind != TvxDxfItem::kPoint3 && it.kind != TvxDxfItem::kPoint2) return false;
            static_cast<C*>(o)->*m =
                AcGeVector3d(it.v[0], it.v[1], it.kind == TvxDxfItem::kPoint3 ? it.v[2] : 0.0);
            return true;
          }};
}
template <class C>
TvxDxfField P2(short code, AcGePoint2d C::*m) {
  return {code,
          [=](const AcDbObject* o, TvxDxfItems& out) {
            const AcGePoint2d& p = static_cast<const C*>(o)->*m;
            out.push_back(TvxDxfItem::P2(code, p.x, p.y));
          },
          [=](AcDbObject* o, const TvxDxfItem& it) {
            if (it.kind != TvxDxfItem::kPoint3 && it.kind != TvxDxfItem::kPoint2) return false;
            static_cast<C*>(o)->*m = AcGePoint2d(it.v[0], it.v[1]);
            return true;
          }};
}
template <class C>
TvxDxfField Id(short code, AcDbObjectId C::*m) {
  return {code,
          [=](const AcDbObject* o, TvxDxfItems& out) {
            out.push_back(TvxDxfItem::Id(code, static_cast<const C*>(o)->*m));
          },
          [=](AcDbObject* o, const TvxDxfItem& it) {
            if (it.kind != TvxDxfItem::kId) return false;
            static_cast<C*>(o)->*m = it.id;
            return true;
          }};
}
// A field computed by functions (names of referenced records, flags packed from several members).
inline TvxDxfField F(short code, std::function<void(const AcDbObject*, TvxDxfItems&)> out,
                     std::function<bool(AcDbObject*, const TvxDxfItem&)> in) {
  return {code, std::move(out), std::move(in)};
}
// A group written with a fixed value and accepted, unused, on reading.
inline TvxDxfField ConstI(short code, std::int64_t value) {
  return {code, [=](const AcDbObject*, TvxDxfItems& out) { out.push_back(TvxDxfItem::I(code, value)); },
          [](AcDbObject*, const TvxDxfItem&) { return true; }};
}
// An angle kept in radians in memory and written in degrees, as the DXF format has it (entity lists
// of the ads API keep radians: see TvxAdsAngles).
template <class C>
TvxDxfField Deg(short code, double C::*m) {
  return {code,
          [=](const AcDbObject* o, TvxDxfItems& out) {
            out.push_back(TvxDxfItem::R(code, static_cast<const C*>(o)->*m * tvxRadToDegFactor()));
          },
          [=](AcDbObject* o, const TvxDxfItem& it) {
            if (it.kind != TvxDxfItem::kReal) return false;
            static_cast<C*>(o)->*m = it.v[0] / tvxRadToDegFactor();
            return true;
          }};
}
}  // namespace tvxf

// resbuf lists and DXF groups. Ids become entity names (ads names), handles of 1005 their text.
resbuf* tvxItemToRb(const TvxDxfItem& item);
resbuf* tvxItemsToRb(const TvxDxfItems& items);
// False (with the failing group in error) when a node's type does not fit its group code.
bool tvxRbToItem(const resbuf* rb, TvxDxfItem& item, std::wstring* error = nullptr);
bool tvxRbToItems(const resbuf* rb, TvxDxfItems& items, std::wstring* error = nullptr);
// Extended data: groups of one application each, as stored.
size_t tvxXDataSize(const TvxDxfItems& items);
constexpr size_t kTvxXDataLimit = 16383;

namespace tvxdb {
// Fields: whether a text holds a field code, and the text with the ids of its "Object(N)" references
// translated through a copy's mapping (ids not copied stay as they are).
bool HasFieldCode(const std::wstring& text);
std::wstring TranslateFieldIds(const std::wstring& text, const AcDbIdMapping& map);
}  // namespace tvxdb
