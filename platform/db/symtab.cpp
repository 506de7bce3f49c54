// Symbol tables and records.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "db/dbents.h"
#include "db/internal.h"
#include "db/lin_element.h"
#include "db/value_range.h"
#include "win/paths.h"

// Implements the drawing's symbol tables, their records and the iterators over them, along with
// dimension variables, application registration and the reading of line-type files. A table holds
// its record ids twice, in an ordered list and in an index keyed by upper-cased name, and adding
// and id translation change both. Adding runs the checks first, then the database append, and
// touches the list and index last. Erased ids stay in the containers, so lookups and iterators
// filter them out. Iterators walk their own copy of the ids, so a table or block may change while
// one is in use.
static ACHAR* dupString(const std::wstring& s) {
  // Callers free the copy with acutDelString, which releases with free().
  auto* p = static_cast<ACHAR*>(std::malloc((s.size() + 1) * sizeof(ACHAR)));
  if (p) std::wmemcpy(p, s.c_str(), s.size() + 1);
  return p;
}

// ---- records ----

Acad::ErrorStatus AcDbSymbolTableRecord::getName(ACHAR*& p) const {
  // The caller gets its own copy here and must free it; the const overload below lends the stored
  // text instead.
  p = dupString(m_name);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbSymbolTableRecord::getName(const ACHAR*& p) const {
  // Borrowed from m_name: the pointer holds until the record is renamed or destroyed, and must not
  // be freed.
  p = m_name.c_str();
  return Acad::eOk;
}
// A name the host accepts for a record: a valid symbol name (no <>/\":;?*|,=` nor control
// characters, no leading or trailing blank, at most 255 characters). Block records may start with
// "*" ("*Model_Space", "*Paper_Space...", "*U"/"*D"/"*T"/"*X" anonymous names the table numbers,
// "*" alone for a new anonymous block), the viewport table's "*Active" too.
static bool validRecordName(const AcDbSymbolTableRecord* rec, const std::wstring& n) {
  if (n.empty()) return false;
  bool starAllowed = AcDbBlockTableRecord::cast(rec) || AcDbViewportTableRecord::cast(rec);
  // acdbSNValid refuses "*" at any position, so the leading star is taken off before the test:
  // "*Active" is checked as "Active".
  if (n[0] == L'*' && starAllowed) {
    if (n.size() == 1) return AcDbBlockTableRecord::cast(rec) != nullptr;
    return acdbSNValid(n.c_str() + 1, 0) == RTNORM;
  }
  return acdbSNValid(n.c_str(), 0) == RTNORM;
}

Acad::ErrorStatus AcDbSymbolTableRecord::setName(const ACHAR* pName) {
  if (!pName) return Acad::eNullObjectPointer;
  // The character rules are applied only on this path; tvxSetNameAsRead can be called directly for
  // names that must be taken without them.
  if (!validRecordName(this, pName)) return Acad::eInvalidInput;
  return tvxSetNameAsRead(pName);
}

// Stores a name with no character check, refusing only null, empty and duplicate names. The
// duplicate test and the index update need both a database and a reachable owner table, so a
// record still being built just takes the name.
Acad::ErrorStatus AcDbSymbolTableRecord::tvxSetNameAsRead(const ACHAR* pName) {
  if (!pName) return Acad::eNullObjectPointer;
  std::wstring n(pName);
  if (n.empty()) return Acad::eInvalidInput;
  // The comparison is case-sensitive, and an unchanged name returns before write access is
  // asserted. Changing "Wall" to "WALL" goes on.
  if (n == m_name) return Acad::eOk;
  auto* table = tvxPeekAs<AcDbSymbolTable>(ownerId());
  if (database() && table) {
    AcDbObjectId other;
    // The lookup ignores case, so a change of case finds this very record; comparing ids lets that
    // through and refuses only another live record.
    if (table->getAt(n.c_str(), other) == Acad::eOk && other != objectId()) return Acad::eDuplicateRecordName;
  }
  assertWriteEnabled();
  // The table finds its index entry by the old name, so that has to be kept before m_name is
  // overwritten.
  std::wstring old = m_name;
  m_name = n;
  if (database() && table) table->tvxRename(objectId(), old, n);
  return Acad::eOk;
}

// ---- tables ----

bool AcDbSymbolTable::has(const ACHAR* name) const {
  AcDbObjectId id;
  return getAt(name, id) == Acad::eOk;
}
// Searches the list by id in linear time. Erased records remain in m_records, hence the separate
// test for them.
bool AcDbSymbolTable::has(AcDbObjectId id) const {
  return !id.isErased() && std::find(m_records.begin(), m_records.end(), id) != m_records.end();
}

// One key can have several entries, for example an erased record and a live one that took its
// name. A live entry wins at once; an erased one is returned only when getErased is set and no
// live one exists. id is null on every failure.
Acad::ErrorStatus AcDbSymbolTable::getAt(const ACHAR* name, AcDbObjectId& id, bool getErased) const {
  id.setNull();
  if (!name) return Acad::eInvalidInput;
  auto range = m_byName.equal_range(tvxUpper(name));
  AcDbObjectId erasedOne;
  for (auto it = range.first; it != range.second; ++it) {
    if (!it->second.isErased()) {
      id = it->second;
      return Acad::eOk;
    }
    // Remembers the first erased entry as the fallback. One whose stub is marked unappended is not
    // offered, even with getErased.
    if (erasedOne.isNull() && !it->second.stub()->unappended) erasedOne = it->second;
  }
  if (getErased && !erasedOne.isNull()) {
    id = erasedOne;
    return Acad::eOk;
  }
  return Acad::eKeyNotFound;
}

Acad::ErrorStatus AcDbSymbolTable::getAt(const ACHAR* name, AcDbSymbolTableRecord*& rec, AcDb::OpenMode mode,
                                         bool openErased) const {
  rec = nullptr;
  AcDbObjectId id;
  Acad::ErrorStatus es = getAt(name, id, openErased);
  if (es != Acad::eOk) return es;
  // openErased governs the lookup and the opening alike, so an erased record found by name can
  // also be opened.
  return acdbOpenObject(rec, id, mode, openErased);
}

// Enters an id in the list and in the index without any check, so the caller must already have
// ruled out duplicates and hold the table for writing. The two containers have to receive the same
// id, or iteration and name lookup would disagree.
void AcDbSymbolTable::tvxAddRaw(AcDbObjectId id, const std::wstring& name) {
  m_records.push_back(id);
  m_byName.insert({tvxUpper(name), id});
}

void AcDbSymbolTable::tvxRename(AcDbObjectId id, const std::wstring& oldName, const std::wstring& newName) {
  assertWriteEnabled();
  auto range = m_byName.equal_range(tvxUpper(oldName));
  // Several records may share the old key, so only the entry with this id is removed; erasing by
  // key would lose the others as well.
  for (auto it = range.first; it != range.second; ++it)
    if (it->second == id) {
      m_byName.erase(it);
      break;
    }
  m_byName.insert({tvxUpper(newName), id});
}

Acad::ErrorStatus AcDbSymbolTable::add(AcDbSymbolTableRecord* rec) {
  AcDbObjectId id;
  return add(id, rec);
}

// Refuses unsuitable records before anything is stored. On eOk the record belongs to the database
// and the caller closes it; on failure it is still the caller's to delete, which tvxRegApp and
// tvxFillOwnBlock rely on.
Acad::ErrorStatus AcDbSymbolTable::add(AcDbObjectId& id, AcDbSymbolTableRecord* rec) {
  id.setNull();
  if (!rec) return Acad::eNullObjectPointer;
  if (!database()) return Acad::eNoDatabase;
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (rec->database()) return Acad::eAlreadyInDb;
  // Each concrete table names its record class through tvxRecordClass, so a layer record, for
  // instance, cannot enter the block table.
  if (!rec->isKindOf(tvxRecordClass())) return Acad::eIllegalEntityType;
  std::wstring name = rec->getName();
  auto* blocks = AcDbBlockTable::cast(this);
  // Star names that denote the spaces are kept as given. "*Paper_Space" is 12 characters, so a
  // longer name starting with it, such as "*Paper_Space0", is kept too; other star names are
  // numbered below.
  if (blocks && !name.empty() && name[0] == L'*' && !tvxNameEqual(name, ACDB_MODEL_SPACE) &&
      !tvxNameEqual(name, ACDB_PAPER_SPACE) &&
      !(name.size() > 12 && tvxNameEqual(name.substr(0, 12), L"*Paper_Space"))) {
    // Anonymous blocks: "*D", "*U", "*T", "*X" numbered by the database; other "*" names become "*U".
    static const wchar_t kinds[4] = {L'D', L'U', L'T', L'X'};
    wchar_t kind = name.size() >= 2 ? static_cast<wchar_t>(std::towupper(name[1])) : L'U';
    // Index 1 is 'U', the fallback when the second letter matches no kind. "*d5" gives k = 0 and
    // so a "*D" name, while "*" and "*Q" both give "*U".
    int k = 1;
    for (int i = 0; i < 4; ++i)
      if (kinds[i] == kind) k = i;
    AcDbObjectId dummy;
    do {
      // The given number is dropped and the counter of that kind is advanced until the name is
      // free. Erased records count as taken because getErased is true: with the counter at 6 and
      // an erased "*U7", the result is "*U8".
      name = std::wstring(L"*") + kinds[k] + std::to_wstring(++m_anonCounter[k]);
    } while (getAt(name.c_str(), dummy, true) == Acad::eOk);
    rec->tvxSetFlags(static_cast<Adesk::Int16>(rec->tvxFlags() | 1));
    rec->setName(name.c_str());
  }
  // A shape file's entry in the text-style table has no name, and a drawing holds one per file.
  auto* style = AcDbTextStyleTableRecord::cast(rec);
  // A nameless shape-file entry skips both the empty-name refusal and the duplicate test, so many
  // such entries can sit under the same empty key.
  bool shapeEntry = name.empty() && style && style->isShapeFile();
  if (name.empty() && !shapeEntry) return Acad::eInvalidInput;
  AcDbObjectId existing;
  // Only live records block a name here; the name of an erased record can be used again, which is
  // why the index allows repeated keys.
  if (!shapeEntry && getAt(name.c_str(), existing) == Acad::eOk) return Acad::eDuplicateRecordName;
  // The add is journaled as the record's append: an image of the table for every block a command
  // makes would cost the size of the table each time.
  assertWriteEnabled(false, true);
  TvxDatabaseImpl* impl = tvxImplOf(database());
  impl->recordBefore(this, true);
  Acad::ErrorStatus es = impl->append(rec, objectId(), id);
  if (es != Acad::eOk) return es;
  // List and index are changed only after the append has succeeded, so a refused record leaves no
  // entry behind.
  tvxAddRaw(id, name);
  return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTable::newIterator(AcDbSymbolTableIterator*& it, bool atBeginning,
                                               bool skipDeleted) const {
  it = new AcDbSymbolTableIterator(this, atBeginning, skipDeleted);
  return Acad::eOk;
}

void AcDbSymbolTable::tvxReferences(std::vector<AcDbObjectId>& owned,
                                    std::vector<AcDbObjectId>& pointers) const {
  AcDbObject::tvxReferences(owned, pointers);
  // All listed records are reported as owned, erased ones included.
  owned.insert(owned.end(), m_records.begin(), m_records.end());
}
void AcDbSymbolTable::tvxTranslateIds(AcDbIdMapping& m) {
  AcDbObject::tvxTranslateIds(m);
  for (auto& id : m_records) id = m.tvxTranslate(id);
  // List and index must be translated together, or lookups by name would still lead to the ids
  // from before the mapping. The keys stay as they are, since names do not change.
  for (auto& [n, id] : m_byName) id = m.tvxTranslate(id);
}

// Copies the ids, so records added later are not visited and a growing table cannot invalidate the
// walk. A null table gives an iterator that is done from the start.
AcDbSymbolTableIterator::AcDbSymbolTableIterator(const AcDbSymbolTable* t, bool atBeginning, bool skipDeleted)
    : m_ids(t ? t->tvxRecords() : std::vector<AcDbObjectId>()) {
  start(atBeginning, skipDeleted);
}
// Moves m_pos on in the given direction until it stands on an id that may be shown or has left the
// list at either end. Unappended ids are passed over always, erased ones only while m_skipDeleted
// is set.
void AcDbSymbolTableIterator::skip(bool forward) {
  while (m_pos >= 0 && m_pos < static_cast<int>(m_ids.size()) &&
         (m_ids[m_pos].stub()->unappended || (m_skipDeleted && m_ids[m_pos].isErased())))
    m_pos += forward ? 1 : -1;
}
void AcDbSymbolTableIterator::start(bool atBeginning, bool skipDeleted) {
  m_skipDeleted = skipDeleted;
  // On an empty table the position is 0 or -1, and done() holds for both.
  m_pos = atBeginning ? 0 : static_cast<int>(m_ids.size()) - 1;
  skip(atBeginning);
}
bool AcDbSymbolTableIterator::done() const {
  return m_pos < 0 || m_pos >= static_cast<int>(m_ids.size());
}
// The skipDeleted given here replaces the one from start(), and each call chooses its own
// direction. From one past the end a backward step returns into the list: with 3 ids, position 3
// becomes 2.
void AcDbSymbolTableIterator::step(bool forward, bool skipDeleted) {
  m_skipDeleted = skipDeleted;
  m_pos += forward ? 1 : -1;
  skip(forward);
}
Acad::ErrorStatus AcDbSymbolTableIterator::getRecordId(AcDbObjectId& id) const {
  // At the end id is left untouched, so callers have to look at the status or at done().
  if (done()) return Acad::eOutOfRange;
  id = m_ids[m_pos];
  return Acad::eOk;
}
Acad::ErrorStatus AcDbSymbolTableIterator::getRecord(AcDbSymbolTableRecord*& rec, AcDb::OpenMode mode,
                                                     bool openErased) const {
  rec = nullptr;
  if (done()) return Acad::eOutOfRange;
  return acdbOpenObject(rec, m_ids[m_pos], mode, openErased);
}
// Stands on the id without applying skip(), so the iterator can be placed on an erased record even
// when those are being skipped. An unknown id leaves the position as it was.
Acad::ErrorStatus AcDbSymbolTableIterator::seek(AcDbObjectId id) {
  auto it = std::find(m_ids.begin(), m_ids.end(), id);
  if (it == m_ids.end()) return Acad::eKeyNotFound;
  m_pos = static_cast<int>(it - m_ids.begin());
  return Acad::eOk;
}

// Generates the typed members of one table and its iterator. Lookup, adding and stepping stay in
// the base classes; the typed getAt and getRecord find an id there and open it as the concrete
// record class, and tvxRecordClass supplies the class that the base add() checks against.
#define TVX_DEFINE_SYMBOL_TABLE(TABLE, RECORD, ITER, DXF)                                      \
  TVX_DB_DEFINE_MEMBERS(TABLE, AcDbSymbolTable, nullptr, TVX_NEW(TABLE))                       \
  const TvxDxfSubclass* TABLE::tvxDxfFields() {                                                \
    return nullptr;                                                                            \
  }                                                                                            \
  Acad::ErrorStatus TABLE::getAt(const ACHAR* n, RECORD*& p, AcDb::OpenMode m, bool e) const { \
    p = nullptr;                                                                               \
    AcDbObjectId id;                                                                           \
    Acad::ErrorStatus es = AcDbSymbolTable::getAt(n, id, e);                                   \
    if (es != Acad::eOk) return es;                                                            \
    return acdbOpenObject(p, id, m, e);                                                        \
  }                                                                                            \
  Acad::ErrorStatus TABLE::add(RECORD* p) {                                                    \
    return AcDbSymbolTable::add(p);                                                            \
  }                                                                                            \
  Acad::ErrorStatus TABLE::add(AcDbObjectId& id, RECORD* p) {                                  \
    return AcDbSymbolTable::add(id, p);                                                        \
  }                                                                                            \
  Acad::ErrorStatus TABLE::newIterator(ITER*& it, bool b, bool s) const {                      \
    it = new ITER(this, b, s);                                                                 \
    return Acad::eOk;                                                                          \
  }                                                                                            \
  AcRxClass* TABLE::tvxRecordClass() const {                                                   \
    return RECORD::desc();                                                                     \
  }                                                                                            \
  Acad::ErrorStatus ITER::getRecord(RECORD*& p, AcDb::OpenMode m, bool e) const {              \
    p = nullptr;                                                                               \
    AcDbObjectId id;                                                                           \
    if (getRecordId(id) != Acad::eOk) return Acad::eOutOfRange;                                \
    return acdbOpenObject(p, id, m, e);                                                        \
  }

TVX_DB_DEFINE_MEMBERS(AcDbSymbolTable, AcDbObject, nullptr, nullptr)
const TvxDxfSubclass* AcDbSymbolTable::tvxDxfFields() {
  return nullptr;
}
TVX_DEFINE_SYMBOL_TABLE(AcDbBlockTable, AcDbBlockTableRecord, AcDbBlockTableIterator, L"BLOCK_RECORD")
TVX_DEFINE_SYMBOL_TABLE(AcDbLayerTable, AcDbLayerTableRecord, AcDbLayerTableIterator, L"LAYER")
TVX_DEFINE_SYMBOL_TABLE(AcDbLinetypeTable, AcDbLinetypeTableRecord, AcDbLinetypeTableIterator, L"LTYPE")
TVX_DEFINE_SYMBOL_TABLE(AcDbTextStyleTable, AcDbTextStyleTableRecord, AcDbTextStyleTableIterator, L"STYLE")
TVX_DEFINE_SYMBOL_TABLE(AcDbDimStyleTable, AcDbDimStyleTableRecord, AcDbDimStyleTableIterator, L"DIMSTYLE")
TVX_DEFINE_SYMBOL_TABLE(AcDbUCSTable, AcDbUCSTableRecord, AcDbUCSTableIterator, L"UCS")
TVX_DEFINE_SYMBOL_TABLE(AcDbViewTable, AcDbViewTableRecord, AcDbViewTableIterator, L"VIEW")
TVX_DEFINE_SYMBOL_TABLE(AcDbViewportTable, AcDbViewportTableRecord, AcDbViewportTableIterator, L"VPORT")
TVX_DEFINE_SYMBOL_TABLE(AcDbRegAppTable, AcDbRegAppTableRecord, AcDbRegAppTableIterator, L"APPID")

// ---- block table record ----

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbEntity* e) {
  AcDbObjectId id;
  return appendAcDbEntity(id, e);
}
// Adds an entity at the end of the block's ordered list and to the database. On eOk the database
// owns it and the caller closes it; on any failure the caller still owns it.
Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbObjectId& id, AcDbEntity* e) {
  id.setNull();
  if (!e) return Acad::eNullEntityPointer;
  if (!database()) return Acad::eNoDatabase;
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (e->database()) return Acad::eAlreadyInDb;
  assertWriteEnabled(false, true);
  TvxDatabaseImpl* impl = tvxImplOf(database());
  // Names given before the entity joined the database resolve now.
  e->tvxResolveNames(database());
  impl->recordBefore(this, true);
  // The slot is taken with a null id while the append runs and gets its real id afterwards. The
  // entity iterator passes over null ids, so one created in between does not stop on it.
  m_entities.push_back(AcDbObjectId());
  Acad::ErrorStatus es = impl->append(e, objectId(), id);
  if (es != Acad::eOk) {
    // Takes the placeholder back out, leaving the list as it was before the call.
    m_entities.pop_back();
    return es;
  }
  m_entities.back() = id;
  // Called last, when the entity has its id and the block already lists it.
  e->tvxAfterAppend();
  return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::newIterator(AcDbBlockTableRecordIterator*& it, bool b, bool s) const {
  it = new AcDbBlockTableRecordIterator(this, b, s);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbBlockTableRecord::setOrigin(const AcGePoint3d& p) {
  assertWriteEnabled();
  m_origin = p;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbBlockTableRecord::comments(ACHAR*& p) const {
  p = dupString(m_comments);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbBlockTableRecord::setComments(const ACHAR* p) {
  assertWriteEnabled();
  // A null pointer is accepted as "no comment"; assigning it to the string directly would be
  // undefined behaviour.
  m_comments = p ? p : L"";
  return Acad::eOk;
}
Acad::ErrorStatus AcDbBlockTableRecord::setLayoutId(AcDbObjectId id) {
  assertWriteEnabled();
  m_layoutId = id;
  return Acad::eOk;
}
// Scans until the first live attribute definition. Erased entities are still in m_entities and
// must not count.
bool AcDbBlockTableRecord::hasAttributeDefinitions() const {
  for (AcDbObjectId id : m_entities)
    if (!id.isErased() && tvxPeekAs<AcDbAttributeDefinition>(id)) return true;
  return false;
}
Acad::ErrorStatus AcDbBlockTableRecord::setExplodable(bool v) {
  assertWriteEnabled();
  m_explodable = v;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbBlockTableRecord::setBlockScaling(int v) {
  assertWriteEnabled();
  m_blockScaling = v;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbBlockTableRecord::setBlockInsertUnits(AcDb::UnitsValue v) {
  assertWriteEnabled();
  m_insertUnits = v;
  return Acad::eOk;
}

// The false asks for references that are not erased; getErasedBlockReferenceIds passes true for
// the others.
static void directRefs(AcDbDatabase* db, AcDbObjectId block, std::vector<AcDbObjectId>& out) {
  tvxImplOf(db)->referencesOf(block.stub(), false, out);
}

// Collects the references to this block and, unless directOnly is set, those to the blocks that
// contain them, level by level. If A is inserted once in B and B twice in model space, A's direct
// answer is one reference and the full answer three. The last parameter is ignored.
Acad::ErrorStatus AcDbBlockTableRecord::getBlockReferenceIds(AcDbObjectIdArray& ids, bool directOnly,
                                                             bool) const {
  ids.removeAll();
  if (!database()) return Acad::eNoDatabase;
  std::vector<AcDbObjectId> refs;
  directRefs(database(), objectId(), refs);
  if (!directOnly) {
    // References of the blocks that hold a reference, up to the spaces.
    std::vector<AcDbObjectId> todo = refs;
    // Each owner is expanded once. Without this set, two references in the same block would list
    // that block's own references twice, and blocks that refer to each other would keep the loop
    // running. This block's direct references are already in refs, so it counts as seen.
    std::set<AcDbObjectId> seenBlocks{objectId()};
    while (!todo.empty()) {
      AcDbObjectId r = todo.back();
      todo.pop_back();
      AcDbObject* o = tvxPeek(r);
      AcDbObjectId owner = o ? o->ownerId() : AcDbObjectId();
      // An object that cannot be reached has no known owner, and that branch of the walk ends
      // there.
      if (owner.isNull() || seenBlocks.count(owner)) continue;
      seenBlocks.insert(owner);
      std::vector<AcDbObjectId> more;
      directRefs(database(), owner, more);
      for (auto m : more) {
        refs.push_back(m);
        todo.push_back(m);
      }
    }
  }
  for (auto r : refs) ids.append(r);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbBlockTableRecord::getErasedBlockReferenceIds(AcDbObjectIdArray& ids) {
  ids.removeAll();
  if (!database()) return Acad::eNoDatabase;
  std::vector<AcDbObjectId> refs;
  // Direct references only; the owners of erased references are not followed.
  tvxImplOf(database())->referencesOf(objectId().stub(), true, refs);
  for (auto r : refs) ids.append(r);
  return Acad::eOk;
}
void AcDbBlockTableRecord::tvxReferences(std::vector<AcDbObjectId>& owned,
                                         std::vector<AcDbObjectId>& pointers) const {
  AcDbSymbolTableRecord::tvxReferences(owned, pointers);
  owned.insert(owned.end(), m_entities.begin(), m_entities.end());
  // The layout is merely referred to and not owned, so it goes into the other list than the
  // entities do.
  if (!m_layoutId.isNull()) pointers.push_back(m_layoutId);
}
void AcDbBlockTableRecord::tvxTranslateIds(AcDbIdMapping& m) {
  AcDbSymbolTableRecord::tvxTranslateIds(m);
  // Ids are replaced in place, which keeps the order of the entities.
  for (auto& id : m_entities) id = m.tvxTranslate(id);
  m_layoutId = m.tvxTranslate(m_layoutId);
}

AcDbBlockTableRecordIterator::AcDbBlockTableRecordIterator(const AcDbBlockTableRecord* r, bool b, bool s)
    : m_ids(r ? r->tvxEntities() : std::vector<AcDbObjectId>()) {
  start(b, s);
}
// Works like the table iterator's skip() but also passes over null ids, which appendAcDbEntity
// puts in the list for a moment. The null test has to come first, because the later tests use the
// stub.
void AcDbBlockTableRecordIterator::skip(bool forward) {
  while (m_pos >= 0 && m_pos < static_cast<int>(m_ids.size()) &&
         (m_ids[m_pos].isNull() || m_ids[m_pos].stub()->unappended ||
          (m_skipDeleted && m_ids[m_pos].isErased())))
    m_pos += forward ? 1 : -1;
}
void AcDbBlockTableRecordIterator::start(bool b, bool s) {
  m_skipDeleted = s;
  m_pos = b ? 0 : static_cast<int>(m_ids.size()) - 1;
  skip(b);
}
bool AcDbBlockTableRecordIterator::done() const {
  return m_pos < 0 || m_pos >= static_cast<int>(m_ids.size());
}
void AcDbBlockTableRecordIterator::step(bool forward, bool s) {
  m_skipDeleted = s;
  m_pos += forward ? 1 : -1;
  skip(forward);
}
Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntityId(AcDbObjectId& id) const {
  if (done()) return Acad::eOutOfRange;
  id = m_ids[m_pos];
  return Acad::eOk;
}
Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntity(AcDbEntity*& e, AcDb::OpenMode m,
                                                          bool openErased) const {
  e = nullptr;
  if (done()) return Acad::eOutOfRange;
  return acdbOpenAcDbEntity(e, m_ids[m_pos], m, openErased);
}
// As in the table iterator, the target is not filtered: seeking an erased entity that is in the
// list succeeds.
Acad::ErrorStatus AcDbBlockTableRecordIterator::seek(AcDbObjectId id) {
  auto it = std::find(m_ids.begin(), m_ids.end(), id);
  if (it == m_ids.end()) return Acad::eKeyNotFound;
  m_pos = static_cast<int>(it - m_ids.begin());
  return Acad::eOk;
}

// ---- layer ----

AcDbLayerTableRecord::AcDbLayerTableRecord() {
  m_color.setColorIndex(7);
}
Acad::ErrorStatus AcDbLayerTableRecord::setIsFrozen(bool v) {
  assertWriteEnabled();
  // Frozen is bit 1 and locked bit 4 of the same m_flags, so each setter changes its own bit and
  // keeps the rest. The cast is needed because the bit operators work in int.
  m_flags = static_cast<Adesk::Int16>(v ? (m_flags | 1) : (m_flags & ~1));
  return Acad::eOk;
}
void AcDbLayerTableRecord::setIsOff(bool v) {
  assertWriteEnabled();
  // Off is a field of its own and not a bit of m_flags, so a layer can be off and frozen
  // independently.
  m_off = v;
}
void AcDbLayerTableRecord::setIsLocked(bool v) {
  assertWriteEnabled();
  m_flags = static_cast<Adesk::Int16>(v ? (m_flags | 4) : (m_flags & ~4));
}
Acad::ErrorStatus AcDbLayerTableRecord::setIsPlottable(bool v) {
  assertWriteEnabled();
  m_plottable = v;
  return Acad::eOk;
}
void AcDbLayerTableRecord::setColor(const AcCmColor& c) {
  assertWriteEnabled();
  m_color = c;
}
Acad::ErrorStatus AcDbLayerTableRecord::setLinetypeObjectId(const AcDbObjectId& id) {
  assertWriteEnabled();
  m_linetypeId = id;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLayerTableRecord::setLineWeight(AcDb::LineWeight w) {
  assertWriteEnabled();
  m_lineWeight = w;
  return Acad::eOk;
}
ACHAR* AcDbLayerTableRecord::plotStyleName() const {
  // The result is a copy that the caller has to free.
  return dupString(m_plotStyle);
}
Acad::ErrorStatus AcDbLayerTableRecord::setPlotStyleName(const ACHAR* n) {
  assertWriteEnabled();
  m_plotStyle = n ? n : L"";
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLayerTableRecord::setDescription(const ACHAR* d) {
  assertWriteEnabled();
  m_description = d ? d : L"";
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLayerTableRecord::setTransparency(const AcCmTransparency& t) {
  assertWriteEnabled();
  m_transparency = t;
  return Acad::eOk;
}
void AcDbLayerTableRecord::tvxReferences(std::vector<AcDbObjectId>& owned,
                                         std::vector<AcDbObjectId>& pointers) const {
  AcDbSymbolTableRecord::tvxReferences(owned, pointers);
  // The line type belongs to its own table; the layer only points at it.
  if (!m_linetypeId.isNull()) pointers.push_back(m_linetypeId);
}
void AcDbLayerTableRecord::tvxTranslateIds(AcDbIdMapping& m) {
  AcDbSymbolTableRecord::tvxTranslateIds(m);
  m_linetypeId = m.tvxTranslate(m_linetypeId);
}

// ---- line type ----

Acad::ErrorStatus AcDbLinetypeTableRecord::comments(ACHAR*& p) const {
  p = dupString(m_comments);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLinetypeTableRecord::setComments(const ACHAR* p) {
  assertWriteEnabled();
  m_comments = p ? p : L"";
  return Acad::eOk;
}
void AcDbLinetypeTableRecord::setPatternLength(double v) {
  assertWriteEnabled();
  // Stored as given and not derived from the dashes, so whoever changes the dashes must set this
  // as well. acdbLoadLineTypeFile passes the sum of the absolute dash lengths.
  m_patternLength = v;
}
void AcDbLinetypeTableRecord::setNumDashes(int n) {
  assertWriteEnabled();
  // Growing keeps the existing dashes and adds default ones, shrinking drops those at the end, and
  // a negative count is treated as 0. Call this before the per-dash setters, which ignore an index
  // beyond the count.
  m_dashes.resize(n > 0 ? static_cast<size_t>(n) : 0);
}
double AcDbLinetypeTableRecord::dashLengthAt(int i) const {
  // The per-dash getters answer an index out of range with a neutral value instead of failing.
  return i >= 0 && i < numDashes() ? m_dashes[static_cast<size_t>(i)].length : 0.0;
}
void AcDbLinetypeTableRecord::setDashLengthAt(int i, double v) {
  // An index out of range is a silent no-op, tested before write access is asserted; the other
  // per-dash setters do the same.
  if (i < 0 || i >= numDashes()) return;
  assertWriteEnabled();
  m_dashes[static_cast<size_t>(i)].length = v;
}
void AcDbLinetypeTableRecord::setIsScaledToFit(bool v) {
  assertWriteEnabled();
  m_scaledToFit = v;
}
const ACHAR* AcDbLinetypeTableRecord::textAt(int i) const {
  return i >= 0 && i < numDashes() ? m_dashes[static_cast<size_t>(i)].text.c_str() : L"";
}
void AcDbLinetypeTableRecord::setTextAt(int i, const ACHAR* t) {
  if (i < 0 || i >= numDashes()) return;
  assertWriteEnabled();
  m_dashes[static_cast<size_t>(i)].text = t ? t : L"";
  m_dashes[static_cast<size_t>(i)].flags |= 2;
}
int AcDbLinetypeTableRecord::shapeNumberAt(int i) const {
  return i >= 0 && i < numDashes() ? m_dashes[static_cast<size_t>(i)].shapeNumber : 0;
}
void AcDbLinetypeTableRecord::setShapeNumberAt(int i, int n) {
  if (i < 0 || i >= numDashes()) return;
  assertWriteEnabled();
  // For a nonzero number, bit 2 (text) is cleared and bit 4 (shape) set while bit 1 (UCS
  // orientation) survives: flags 3 become 5. A zero number is stored without touching the flags.
  Dash& d = m_dashes[static_cast<size_t>(i)];
  d.shapeNumber = n;
  // A dash carries a text or a shape, not both.
  if (n != 0) d.flags = (d.flags & ~2) | 4;
}
AcDbObjectId AcDbLinetypeTableRecord::shapeStyleAt(int i) const {
  return i >= 0 && i < numDashes() ? m_dashes[static_cast<size_t>(i)].styleId : AcDbObjectId();
}
void AcDbLinetypeTableRecord::setShapeStyleAt(int i, AcDbObjectId id) {
  if (i < 0 || i >= numDashes()) return;
  assertWriteEnabled();
  m_dashes[static_cast<size_t>(i)].styleId = id;
}
double AcDbLinetypeTableRecord::shapeScaleAt(int i) const {
  // The fallback is 1.0 and not 0, as a scale of 1 leaves sizes unchanged.
  return i >= 0 && i < numDashes() ? m_dashes[static_cast<size_t>(i)].scale : 1.0;
}
void AcDbLinetypeTableRecord::setShapeScaleAt(int i, double v) {
  if (i < 0 || i >= numDashes()) return;
  assertWriteEnabled();
  m_dashes[static_cast<size_t>(i)].scale = v;
}
double AcDbLinetypeTableRecord::shapeRotationAt(int i) const {
  return i >= 0 && i < numDashes() ? m_dashes[static_cast<size_t>(i)].rotation : 0.0;
}
void AcDbLinetypeTableRecord::setShapeRotationAt(int i, double v) {
  if (i < 0 || i >= numDashes()) return;
  assertWriteEnabled();
  m_dashes[static_cast<size_t>(i)].rotation = v;
}
AcGeVector2d AcDbLinetypeTableRecord::shapeOffsetAt(int i) const {
  if (i < 0 || i >= numDashes()) return AcGeVector2d();
  const Dash& d = m_dashes[static_cast<size_t>(i)];
  return AcGeVector2d(d.xOffset, d.yOffset);
}
void AcDbLinetypeTableRecord::setShapeOffsetAt(int i, const AcGeVector2d& v) {
  if (i < 0 || i >= numDashes()) return;
  assertWriteEnabled();
  m_dashes[static_cast<size_t>(i)].xOffset = v.x;
  m_dashes[static_cast<size_t>(i)].yOffset = v.y;
}
bool AcDbLinetypeTableRecord::shapeIsUcsOrientedAt(int i) const {
  return i >= 0 && i < numDashes() && (m_dashes[static_cast<size_t>(i)].flags & 1) != 0;
}
void AcDbLinetypeTableRecord::setShapeIsUcsOrientedAt(int i, bool v) {
  if (i < 0 || i >= numDashes()) return;
  assertWriteEnabled();
  int& flags = m_dashes[static_cast<size_t>(i)].flags;
  // Only bit 1 changes; bits 2 and 4, which tell text from shape, are kept.
  flags = v ? flags | 1 : flags & ~1;
}

// ---- text style ----

void AcDbTextStyleTableRecord::setIsShapeFile(bool v) {
  assertWriteEnabled();
  // AcDbSymbolTable::add asks isShapeFile() before it accepts a record without a name, so a
  // nameless entry has to be marked before it is added.
  m_flags = static_cast<Adesk::Int16>(v ? (m_flags | 1) : (m_flags & ~1));
}
void AcDbTextStyleTableRecord::setIsVertical(bool v) {
  assertWriteEnabled();
  m_flags = static_cast<Adesk::Int16>(v ? (m_flags | 4) : (m_flags & ~4));
}
void AcDbTextStyleTableRecord::setFlagBits(Adesk::UInt8 f) {
  // These flags have their own field and replace the whole previous value, unlike the single bits
  // kept in m_flags.
  assertWriteEnabled();
  m_genFlags = f;
}
Acad::ErrorStatus AcDbTextStyleTableRecord::setTextSize(double v) {
  // Values are tested before write access is asserted, so a refused one leaves the record
  // untouched; the three setters that follow work in the same order.
  if (!tvxFiniteNonNegative(v)) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_textSize = v;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbTextStyleTableRecord::setXScale(double v) {
  if (!tvxFinitePositive(v)) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_xScale = v;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbTextStyleTableRecord::setObliquingAngle(double v) {
  if (!tvxFinite(v)) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_oblique = v;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbTextStyleTableRecord::setPriorSize(double v) {
  if (!tvxFiniteNonNegative(v)) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_priorSize = v;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbTextStyleTableRecord::fileName(ACHAR*& p) const {
  p = dupString(m_fileName);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbTextStyleTableRecord::fileName(const ACHAR*& p) const {
  // Lends the stored text: valid until the file name is set again or the record goes away. The
  // other overload returns a copy to be freed.
  p = m_fileName.c_str();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbTextStyleTableRecord::setFileName(const ACHAR* p) {
  assertWriteEnabled();
  m_fileName = p ? p : L"";
  return Acad::eOk;
}
Acad::ErrorStatus AcDbTextStyleTableRecord::bigFontFileName(ACHAR*& p) const {
  p = dupString(m_bigFont);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbTextStyleTableRecord::bigFontFileName(const ACHAR*& p) const {
  p = m_bigFont.c_str();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbTextStyleTableRecord::setBigFontFileName(const ACHAR* p) {
  assertWriteEnabled();
  m_bigFont = p ? p : L"";
  return Acad::eOk;
}
Acad::ErrorStatus AcDbTextStyleTableRecord::font(ACHAR*& face, bool& bold, bool& italic, int& charset,
                                                 int& pitch) const {
  // The face is a copy for the caller to free; the other four values are unpacked from
  // m_fontFlags, whose layout setFont() builds.
  face = dupString(m_typeface);
  italic = (m_fontFlags & 0x1000000) != 0;
  bold = (m_fontFlags & 0x2000000) != 0;
  charset = (m_fontFlags >> 8) & 0xFF;
  pitch = m_fontFlags & 0xFF;
  return Acad::eOk;
}
// The typeface travels in the style's "ACAD" extended data (1000 the face, 1071 its flags), where
// other programs look for it.
namespace {
// Positions are indices into one particular item list and go stale as soon as items are inserted
// or erased before them.
struct FaceSpan {
  size_t app = 0, end = 0;  // the "ACAD" data [app, end); app == end: none
  size_t face = 0, flags = 0;  // the 1000 and 1071 items (end: none)
};
// Locates the face within the extended data in two passes: first the "ACAD" group, then the items
// in it. For 1001 "ACAD", 1000 "Arial", 1071 34, 1001 "OTHER" the result is app 0, end 3, face 1,
// flags 2.
FaceSpan faceSpan(const TvxDxfItems& x) {
  FaceSpan f;
  // Everything starts at the list's size, so without an "ACAD" group both app == end and face ==
  // end hold and callers need no special case.
  f.app = f.end = f.face = f.flags = x.size();
  for (size_t k = 0; k < x.size(); ++k)
    if (x[k].code == 1001 && x[k].kind == TvxDxfItem::kString && x[k].str == L"ACAD") {
      f.app = k;
      break;
    }
  if (f.app == x.size()) return f;
  // The group runs up to the next 1001 item, which opens another application's data, or to the end
  // of the list.
  f.end = f.app + 1;
  while (f.end < x.size() && x[f.end].code != 1001) ++f.end;
  f.face = f.flags = f.end;
  for (size_t k = f.app + 1; k < f.end; ++k) {
    // The first string item in the group is the face. The flags are the first integer 1071 item
    // after it; a 1071 standing before the face is not taken.
    if (f.face == f.end && x[k].code == 1000 && x[k].kind == TvxDxfItem::kString) f.face = k;
    if (f.face != f.end && f.flags == f.end && k > f.face && x[k].code == 1071 && x[k].kind == TvxDxfItem::kInt)
      f.flags = k;
  }
  return f;
}
}  // namespace

// Fills the typeface and its flags from the extended data once the record has been read. Without a
// face item both fields keep their values.
void AcDbTextStyleTableRecord::tvxAfterRead() {
  TvxDxfItems x = tvxXData();
  FaceSpan f = faceSpan(x);
  if (f.face == f.end) return;
  m_typeface = x[f.face].str;
  // A face without flags counts as plain, with 0. The mask keeps 31 bits, so the 64-bit item
  // always fits a non-negative int.
  m_fontFlags = f.flags == f.end ? 0 : static_cast<int>(x[f.flags].i & 0x7FFFFFFF);
}

// Sets the two font fields and rewrites the matching items in the extended data, so that
// tvxAfterRead finds the same values again. An empty face removes the items, a known one is
// updated in place, and a new one is inserted.
Acad::ErrorStatus AcDbTextStyleTableRecord::setFont(const ACHAR* face, bool bold, bool italic, int charset,
                                                    int pitch) {
  assertWriteEnabled();
  m_typeface = face ? face : L"";
  // Pitch takes bits 0 to 7, charset bits 8 to 15, italic bit 24 and bold bit 25. Bold with
  // charset 134 and pitch 34 gives 0x2000000 | 0x8600 | 0x22 = 0x2008622.
  m_fontFlags = (italic ? 0x1000000 : 0) | (bold ? 0x2000000 : 0) | ((charset & 0xFF) << 8) | (pitch & 0xFF);
  TvxDxfItems x = tvxXData();
  FaceSpan f = faceSpan(x);
  auto at = [&](size_t k) { return x.begin() + static_cast<std::ptrdiff_t>(k); };
  if (m_typeface.empty()) {
    if (f.face == f.end) return Acad::eOk;
    // The flags item lies behind the face, so it goes first; erasing the face first would shift
    // the flags' index.
    if (f.flags != f.end) x.erase(at(f.flags));
    x.erase(at(f.face));
    // The span still holds the sizes from before the erasing. A group of exactly 3 items (1001,
    // face, flags), or 2 without flags, is now empty, so its 1001 goes too; a larger group keeps
    // its other data.
    if (f.end - f.app == (f.flags != f.end ? 3u : 2u)) x.erase(at(f.app));
  } else if (f.face != f.end) {
    // Only the face and flags items are changed, so whatever else the "ACAD" group holds stays in
    // place.
    x[f.face].str = m_typeface;
    if (f.flags != f.end)
      x[f.flags].i = m_fontFlags;
    else
      x.insert(at(f.face + 1), TvxDxfItem::I(1071, m_fontFlags));
  } else {
    TvxDxfItems faceItems{TvxDxfItem::S(1000, m_typeface), TvxDxfItem::I(1071, m_fontFlags)};
    // f.app equals the old size here, so after this push it is the index of the new 1001 item and
    // the insertion below lands right behind it.
    if (f.app == x.size()) x.push_back(TvxDxfItem::S(1001, L"ACAD"));
    // Placed directly after the 1001 item, so that faceSpan meets this string before any other in
    // the group.
    x.insert(at(f.app + 1), faceItems.begin(), faceItems.end());
  }
  tvxSetXDataRaw(std::move(x));
  return Acad::eOk;
}

// ---- dimension variables ----

namespace {
// One row per dimension variable. A row's position is the variable's index, shared by m_items in
// TvxDimVarSet and by the lookups that return an index.
struct DimVarDef {
  const wchar_t* name;
  short code;
  char type;
  TvxDxfItem def;
};
TvxDxfItem dvDefault(short code, char type, double r, const wchar_t* t) {
  switch (type) {
    case 'R':
      return TvxDxfItem::R(code, r);
    case 'T':
      return TvxDxfItem::S(code, t ? t : L"");
    case 'O':
      return TvxDxfItem::Id(code, AcDbObjectId());
    // The remaining type letters, such as those of flags, colours, line weights and characters,
    // are all kept as integers.
    default:
      return TvxDxfItem::I(code, static_cast<std::int64_t>(r));
  }
}
// The macro hands the same default to dvNum and dvText, whatever its type, and the one that does
// not apply returns a neutral value. if constexpr is needed because converting a text pointer to
// double would not compile.
template <class V>
double dvNum(V v) {
  if constexpr (std::is_arithmetic_v<V>)
    return static_cast<double>(v);
  else
    return 0.0;
}
// The counterpart for texts: a numeric default yields an empty one, since a number cannot be
// returned as a pointer.
template <class V>
const wchar_t* dvText(V v) {
  if constexpr (std::is_arithmetic_v<V>)
    return L"";
  else
    return v;
}
// Built on the first call and kept until the program ends, so the names handed out by nameOf()
// stay valid. The type letter is the first character of the macro's type argument.
const std::vector<DimVarDef>& dimVarDefs() {
  static const std::vector<DimVarDef> defs = {
#define TVX_DV_DEF(N, g, s, code, T, def) \
  {L## #N, code, #T[0], dvDefault(code, #T[0], dvNum(def), dvText(def))},
      TVX_DIMVARS(TVX_DV_DEF)
#undef TVX_DV_DEF
  };
  return defs;
}
}  // namespace

TvxDimVarSet::TvxDimVarSet() {
  // Copies the defaults in table order, which makes an index from dimVarDefs() valid for m_items.
  for (const auto& d : dimVarDefs()) m_items.push_back(d.def);
}
AcCmColor TvxDimVarSet::color(int i) const {
  AcCmColor c;
  c.setColorIndex(static_cast<Adesk::UInt16>(m_items[i].i));
  return c;
}
// Takes over a value by its group code and reports whether it was used. Unknown codes and values
// of the wrong kind are refused and change nothing.
bool TvxDimVarSet::setFromItem(const TvxDxfItem& item) {
  int i = indexOfCode(item.code);
  if (i < 0) return false;
  TvxDxfItem v = item;
  // An integer is accepted where a real is expected, so 2 is stored as 2.0. A real for an integer
  // variable fails the kind test that follows.
  if (m_items[i].kind == TvxDxfItem::kReal && v.kind == TvxDxfItem::kInt)
    v.kind = TvxDxfItem::kReal, v.v[0] = double(v.i);
  if (v.kind != m_items[i].kind) return false;
  m_items[i] = v;
  return true;
}
// Linear scan in which the first row with the code wins; -1 means the code belongs to no dimension
// variable.
int TvxDimVarSet::indexOfCode(int code) {
  const auto& d = dimVarDefs();
  for (size_t i = 0; i < d.size(); ++i)
    if (d[i].code == code) return static_cast<int>(i);
  return -1;
}
int TvxDimVarSet::indexOfName(const ACHAR* name) {
  if (!name) return -1;
  // Looked up for every header variable read (each acedGetVar of the editor): by name, not by scan.
  static const std::unordered_map<std::wstring, int> byName = [] {
    std::unordered_map<std::wstring, int> m;
    const auto& d = dimVarDefs();
    for (size_t i = 0; i < d.size(); ++i) m.emplace(d[i].name, static_cast<int>(i));
    return m;
  }();
  // Case is ignored and one leading "$" is dropped, so "$dimltype" finds "DIMLTYPE".
  std::wstring n = tvxUpper(name);
  if (!n.empty() && n[0] == L'$') n.erase(0, 1);
  auto it = byName.find(n);
  return it == byName.end() ? -1 : it->second;
}
const ACHAR* TvxDimVarSet::nameOf(int i) {
  // There is no range check: i must be a valid index, so a -1 from the lookups has to be caught
  // first.
  return dimVarDefs()[static_cast<size_t>(i)].name;
}

namespace {
// This function and those that follow share one parameter list and differ by the type letter that
// ends their names; TVX_DV_IMPL picks one by pasting that letter. Only the object-id getter uses
// the owner.
double dvGetR(const TvxDimVarSet& s, int i, const AcDbObject*) {
  return s.real(i);
}
int dvGetI(const TvxDimVarSet& s, int i, const AcDbObject*) {
  return s.integer(i);
}
bool dvGetB(const TvxDimVarSet& s, int i, const AcDbObject*) {
  return s.integer(i) != 0;
}
AcCmColor dvGetC(const TvxDimVarSet& s, int i, const AcDbObject*) {
  return s.color(i);
}
AcDbObjectId dvGetO(const TvxDimVarSet& s, int i, const AcDbObject* owner) {
  // The owner is needed to reach a database, since a null line-type id is replaced by that
  // database's BYBLOCK line type.
  return tvxDimVarId(i, s.id(i), tvxNameDb(owner));
}
const ACHAR* dvGetT(const TvxDimVarSet& s, int i, const AcDbObject*) {
  return s.text(i);
}
AcDb::LineWeight dvGetW(const TvxDimVarSet& s, int i, const AcDbObject*) {
  return static_cast<AcDb::LineWeight>(s.integer(i));
}
ACHAR dvGetH(const TvxDimVarSet& s, int i, const AcDbObject*) {
  return static_cast<ACHAR>(s.integer(i));
}
// An exact double picks this overload, so real values go through tvxDimVarAccepted; values of
// other types fall to the template below and always pass.
bool dvAccepts(int i, double v) {
  return tvxDimVarAccepted(i, TvxDxfItem::R(40, v));
}
template <class T>
bool dvAccepts(int, const T&) {
  return true;
}
void dvSetR(TvxDimVarSet& s, int i, double v) {
  s.setReal(i, v);
}
void dvSetI(TvxDimVarSet& s, int i, int v) {
  s.setInteger(i, v);
}
void dvSetB(TvxDimVarSet& s, int i, bool v) {
  s.setInteger(i, v ? 1 : 0);
}
void dvSetC(TvxDimVarSet& s, int i, const AcCmColor& v) {
  s.setColor(i, v);
}
void dvSetO(TvxDimVarSet& s, int i, AcDbObjectId v) {
  s.setId(i, v);
}
void dvSetT(TvxDimVarSet& s, int i, const ACHAR* v) {
  s.setText(i, v);
}
void dvSetW(TvxDimVarSet& s, int i, AcDb::LineWeight v) {
  s.setInteger(i, v);
}
void dvSetH(TvxDimVarSet& s, int i, ACHAR v) {
  s.setInteger(i, static_cast<int>(v));
}
}  // namespace

AcDbObjectId tvxDimVarId(int index, AcDbObjectId stored, AcDbDatabase* db) {
  // A style without line types for the dimension and extension lines draws them BYBLOCK.
  bool lineType = index == kTvxDim_DIMLTYPE || index == kTvxDim_DIMLTEX1 || index == kTvxDim_DIMLTEX2;
  // The replacement happens only on reading: the stored id stays null, and without a database the
  // null is returned as it is.
  if (stored.isNull() && lineType && db) return db->byBlockLinetype();
  return stored;
}

// Writes the getter and setter of one variable. The setter tests the value before it asserts write
// access, so a refused value leaves the style untouched.
#define TVX_DV_IMPL(N, get, set, code, T, def)                            \
  TVX_DIMVAR_TYPE_##T AcDbDimStyleTableRecord::get() const {              \
    return dvGet##T(m_vars, kTvxDim_##N, this);                           \
  }                                                                       \
  Acad::ErrorStatus AcDbDimStyleTableRecord::set(TVX_DIMVAR_TYPE_##T v) { \
    if (!dvAccepts(kTvxDim_##N, v)) return Acad::eInvalidInput;             \
    assertWriteEnabled();                                                 \
    dvSet##T(m_vars, kTvxDim_##N, v);                                     \
    return Acad::eOk;                                                     \
  }
TVX_DIMVARS(TVX_DV_IMPL)
#undef TVX_DV_IMPL

static Acad::ErrorStatus setArrowByName(AcDbDimStyleTableRecord* r, int index, const ACHAR* name) {
  AcDbObjectId id;
  // The name is resolved to a block id first; if that fails the style has not been touched.
  Acad::ErrorStatus es = tvxArrowBlockId(tvxNameDb(r), name, id);
  if (es != Acad::eOk) return es;
  r->assertWriteEnabled();
  // Works on a copy of the whole variable set and stores it back, changing just the one arrow.
  TvxDimVarSet v = r->tvxVars();
  v.setId(index, id);
  r->tvxSetVars(v);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbDimStyleTableRecord::setDimblk(const ACHAR* n) {
  return setArrowByName(this, kTvxDim_DIMBLK, n);
}
Acad::ErrorStatus AcDbDimStyleTableRecord::setDimblk1(const ACHAR* n) {
  return setArrowByName(this, kTvxDim_DIMBLK1, n);
}
Acad::ErrorStatus AcDbDimStyleTableRecord::setDimblk2(const ACHAR* n) {
  return setArrowByName(this, kTvxDim_DIMBLK2, n);
}
Acad::ErrorStatus AcDbDimStyleTableRecord::setDimldrblk(const ACHAR* n) {
  return setArrowByName(this, kTvxDim_DIMLDRBLK, n);
}
Acad::ErrorStatus AcDbDimStyleTableRecord::copyFrom(const AcRxObject* src) {
  auto* o = AcDbDimStyleTableRecord::cast(src);
  if (!o) return Acad::eNotThatKindOfClass;
  assertWriteEnabled();
  // Only the dimension variables are copied; the name, flags and owner of this style stay its own.
  m_vars = o->m_vars;
  return Acad::eOk;
}
void AcDbDimStyleTableRecord::tvxReferences(std::vector<AcDbObjectId>& owned,
                                            std::vector<AcDbObjectId>& pointers) const {
  AcDbSymbolTableRecord::tvxReferences(owned, pointers);
  // Variables that hold an object id are references and not owned. The stored ids are used, so a
  // line type left null is not reported as BYBLOCK.
  for (const auto& it : m_vars.m_items)
    if (it.kind == TvxDxfItem::kId && !it.id.isNull()) pointers.push_back(it.id);
}
void AcDbDimStyleTableRecord::tvxTranslateIds(AcDbIdMapping& m) {
  AcDbSymbolTableRecord::tvxTranslateIds(m);
  // Selecting by kind instead of by name means a new variable holding an id is translated without
  // a change here.
  for (auto& it : m_vars.m_items)
    if (it.kind == TvxDxfItem::kId) it.id = m.tvxTranslate(it.id);
}

// ---- UCS, views, viewports ----

void AcDbUCSTableRecord::setOrigin(const AcGePoint3d& p) {
  assertWriteEnabled();
  m_origin = p;
}
void AcDbUCSTableRecord::setXAxis(const AcGeVector3d& v) {
  assertWriteEnabled();
  m_x = v;
}
void AcDbUCSTableRecord::setYAxis(const AcGeVector3d& v) {
  assertWriteEnabled();
  m_y = v;
}
void AcDbAbstractViewTableRecord::setCenterPoint(const AcGePoint2d& p) {
  assertWriteEnabled();
  m_center = p;
}
void AcDbAbstractViewTableRecord::setHeight(double v) {
  assertWriteEnabled();
  m_height = v;
}
void AcDbAbstractViewTableRecord::setWidth(double v) {
  assertWriteEnabled();
  m_width = v;
}
void AcDbAbstractViewTableRecord::setTarget(const AcGePoint3d& p) {
  assertWriteEnabled();
  m_target = p;
}
void AcDbAbstractViewTableRecord::setViewDirection(const AcGeVector3d& v) {
  assertWriteEnabled();
  m_direction = v;
}
void AcDbAbstractViewTableRecord::setViewTwist(double a) {
  assertWriteEnabled();
  m_twist = a;
}
void AcDbAbstractViewTableRecord::setLensLength(double v) {
  assertWriteEnabled();
  m_lens = v;
}
void AcDbViewTableRecord::setIsPaperspaceView(bool v) {
  assertWriteEnabled();
  // Bit 1 marks a paper-space view; the other flag bits are kept.
  m_flags = static_cast<Adesk::Int16>(v ? (m_flags | 1) : (m_flags & ~1));
}
void AcDbViewportTableRecord::setLowerLeftCorner(const AcGePoint2d& p) {
  assertWriteEnabled();
  m_ll = p;
}
void AcDbViewportTableRecord::setUpperRightCorner(const AcGePoint2d& p) {
  assertWriteEnabled();
  m_ur = p;
}

// ---- applications, names, line-type files ----

Acad::ErrorStatus tvxRegApp(AcDbDatabase* db, const ACHAR* appname) {
  if (!db) return Acad::eNoDatabase;
  if (acdbSNValid(appname, 0) != RTNORM) return Acad::eInvalidInput;
  // The table is first looked at without opening it, so registering a known name again never needs
  // write access.
  auto* t = tvxPeekAs<AcDbRegAppTable>(db->regAppTableId());
  if (!t) return Acad::eNoDatabase;
  if (t->has(appname)) return Acad::eDuplicateRecordName;
  AcDbRegAppTable* wt = nullptr;
  Acad::ErrorStatus es = acdbOpenObject(wt, db->regAppTableId(), AcDb::kForWrite);
  if (es != Acad::eOk) return es;
  auto* rec = new AcDbRegAppTableRecord();
  // The result needs no test: the name has passed acdbSNValid, which is the same check setName()
  // applies to this kind of record.
  rec->setName(appname);
  es = wt->add(rec);
  // Once added, the record belongs to the database and is closed; if refused it is still ours and
  // must be deleted. The table is closed either way.
  if (es == Acad::eOk)
    rec->close();
  else
    delete rec;
  wt->close();
  return es;
}

int acdbRegApp(const ACHAR* appname) {
  Acad::ErrorStatus es = tvxRegApp(acdbHostApplicationServices()->workingDatabase(), appname);
  // An application that is already registered also gives RTERROR; only a new registration returns
  // RTNORM.
  return es == Acad::eOk ? RTNORM : RTERROR;
}

// Tests the rules for a symbol name and answers RTNORM or RTERROR. A nonzero pipetest lets "|"
// through, the separator in names that come from external references.
int acdbSNValid(const ACHAR* s, int pipetest) {
  if (!s || !*s) return RTERROR;
  size_t n = std::wcslen(s);
  if (n > 255) return RTERROR;
  for (size_t i = 0; i < n; ++i) {
    wchar_t c = s[i];
    // c is never the terminator, because i stays below wcslen; wcschr would find a zero character
    // in the list.
    if (std::wcschr(L"<>/\\\":;?*,=`", c)) return RTERROR;
    if (c == L'|' && !pipetest) return RTERROR;
    if (c < 32) return RTERROR;
  }
  // The name has at least one character here, so s[n - 1] is valid.
  if (s[0] == L' ' || s[n - 1] == L' ') return RTERROR;
  return RTNORM;
}

// Finds and decodes the file, then reads definitions as pairs of lines: "*NAME,description" and
// "A,dash,dash,...". The name "*" loads all of them. A bad definition does not stop the loop; its
// error is kept in result while later ones are still loaded. Without db the working database is
// used.
Acad::ErrorStatus acdbLoadLineTypeFile(const ACHAR* ltname, const ACHAR* fname, AcDbDatabase* db) {
  if (!ltname || !fname) return Acad::eInvalidInput;
  if (!db) db = acdbHostApplicationServices()->workingDatabase();
  if (!db) return Acad::eNoDatabase;
  ACHAR found[1024];
  if (acdbHostApplicationServices()->findFile(found, 1024, fname, db) != Acad::eOk)
    return Acad::eFileNotFound;
  // The search answers a Windows-form path (C:\...\ACAD.LIN): opened through the path layer.
  std::ifstream in(tvx_to_posix(found), std::ios::binary);
  if (!in) return Acad::eFileNotFound;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The file is UTF-8 or plain ASCII; a UTF-8 byte-order mark is skipped.
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
  std::wstring text;
  for (size_t i = 0; i < bytes.size();) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    unsigned u = c;
    // The lead byte tells how many continuation bytes follow, and the mask keeps its payload bits.
    // For 0xC3 0xA9: extra is 1, 0xC3 & 0x1F = 3, then 3 << 6 | 0x29 = 233, which is "é".
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra) u = c & (0x3F >> extra);
    ++i;
    // The bound on i ends a sequence that is cut off at the end of the file instead of reading
    // past it.
    for (int k = 0; k < extra && i < bytes.size(); ++k, ++i)
      u = (u << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3F);
    text += static_cast<wchar_t>(u);
  }
  std::wistringstream ls(text);
  std::wstring line, pendingName, pendingDesc;
  bool all = std::wstring(ltname) == L"*";
  bool any = false;
  Acad::ErrorStatus result = Acad::eOk;
  while (std::getline(ls, line)) {
    while (!line.empty() && (line.back() == L'\r' || line.back() == L' ')) line.pop_back();
    if (line.empty() || line[0] == L';') continue;
    if (line[0] == L'*') {
      size_t comma = line.find(L',');
      // For "*DASHED,Dashed line" the comma is at 7, so 6 characters from position 1 give
      // "DASHED". Without a comma the rest of the line is the name.
      pendingName = line.substr(1, comma == std::wstring::npos ? std::wstring::npos : comma - 1);
      pendingDesc = comma == std::wstring::npos ? L"" : line.substr(comma + 1);
      continue;
    }
    // A pattern line counts only while a name is waiting. Other lines are passed over and leave
    // that name waiting.
    if (pendingName.empty() || (line[0] != L'A' && line[0] != L'a')) continue;
    std::wstring name = pendingName;
    // The name is used up by its first pattern line, so a second one without a new header is
    // ignored. The description stays until the record has taken it.
    pendingName.clear();
    if (!all && !tvxNameEqual(name, ltname)) continue;
    // Set before the checks, so a definition that was found but refused returns its own error and
    // not eUndefinedLineType.
    any = true;
    // "A,dash,dash,...": an element in brackets belongs to the dash before it.
    std::vector<double> dashes;
    std::vector<std::wstring> texts;
    bool leadingElement = false;
    // Drops the leading "A,"; a line with nothing behind it gives a pattern without dashes.
    std::wstring rest = line.size() > 2 ? line.substr(2) : L"";
    size_t pos = 0;
    while (pos <= rest.size()) {
      size_t next;
      std::wstring tok;
      // Brackets are handled before the split at commas because their content holds commas itself.
      // In .5,-.2,["GAS",STANDARD,S=.1],-.25 the dashes are .5, -.2 and -.25, and the bracket is
      // stored for the second one.
      if (pos < rest.size() && rest[pos] == L'[') {
        next = rest.find(L']', pos);
        tok = rest.substr(pos, next == std::wstring::npos ? std::wstring::npos : next - pos + 1);
        // Reading resumes at the comma behind the closing bracket. If that bracket is absent, the
        // token has taken everything that was left.
        next = next == std::wstring::npos ? rest.size() : rest.find(L',', next);
        // An element with no dash before it has nowhere to go, and the definition is refused
        // below.
        if (texts.empty())
          leadingElement = true;
        else
          texts.back() = tok;
        // size() + 1 fails the loop condition, while a position equal to size() still gets a pass
        // for the empty text after a final comma.
        pos = next == std::wstring::npos ? rest.size() + 1 : next + 1;
        continue;
      }
      next = rest.find(L',', pos);
      tok = rest.substr(pos, next == std::wstring::npos ? std::wstring::npos : next - pos);
      if (!tok.empty()) {
        // dashes and texts grow together, so the same index names a dash and its element; empty
        // tokens add to neither.
        dashes.push_back(std::wcstod(tok.c_str(), nullptr));
        texts.emplace_back();
      }
      if (next == std::wstring::npos) break;
      pos = next + 1;
    }
    // A pattern must be drawable: "nan", "inf" or lengths whose sum overflows refuse the line type.
    double len = 0;
    // Gaps are negative, so absolute values are summed: .5,-.25 gives .75. The sum becomes the
    // pattern length below.
    for (double d : dashes) len += std::fabs(d);
    if (!std::isfinite(len) || leadingElement) {
      result = Acad::eInvalidInput;
      continue;
    }
    auto* t = tvxPeekAs<AcDbLinetypeTable>(db->linetypeTableId());
    if (t->has(name.c_str())) {
      // A line type already in the drawing is never overwritten. That is an error when it was
      // asked for by name and is simply passed over when loading all.
      if (!all) result = Acad::eDuplicateRecordName;
      continue;
    }
    AcDbLinetypeTable* wt = nullptr;
    // The table is opened and closed for each line type, so when this fails those loaded earlier
    // stay in the drawing.
    if (acdbOpenObject(wt, db->linetypeTableId(), AcDb::kForWrite) != Acad::eOk)
      return Acad::eWasOpenForWrite;
    auto* rec = new AcDbLinetypeTableRecord();
    rec->setName(name.c_str());
    rec->setComments(pendingDesc.c_str());
    // The count must be set before the loop, since the per-dash setters ignore an index beyond it.
    rec->setNumDashes(static_cast<int>(dashes.size()));
    Acad::ErrorStatus elements = Acad::eOk;
    for (size_t i = 0; i < dashes.size(); ++i) {
      rec->setDashLengthAt(static_cast<int>(i), dashes[i]);
      // After the first element that fails, the others are not tried. db is passed along because
      // the record is not in a database yet.
      if (!texts[i].empty() && elements == Acad::eOk)
        elements = tvxSetLinElement(db, rec, static_cast<int>(i), texts[i]);
    }
    rec->setPatternLength(len);
    // A line type whose text or shape cannot be resolved is not loaded at all.
    if (elements != Acad::eOk) {
      delete rec;
      wt->close();
      result = elements;
      continue;
    }
    if (wt->add(rec) == Acad::eOk)
      rec->close();
    else
      delete rec;
    wt->close();
  }
  if (!any) return Acad::eUndefinedLineType;
  // When several definitions failed, this is the error of the last one; others may have been
  // loaded all the same.
  return result;
}

// Replaces the contents of a block with the given pieces, reusing the block if it is alive and
// creating it otherwise. It takes ownership of the pieces on every path, so the caller must not
// touch them afterwards, whatever is returned.
Acad::ErrorStatus tvxFillOwnBlock(AcDbDatabase* db, AcDbObjectId& block, const wchar_t* name,
                                  const std::vector<AcDbEntity*>& pieces) {
  // Each exit before the pieces are handed to the block has to call this, or they would leak.
  auto dropPieces = [&] {
    for (AcDbEntity* e : pieces) delete e;
  };
  auto* bt = db ? tvxPeekAs<AcDbBlockTable>(db->blockTableId()) : nullptr;
  if (!bt) {
    dropPieces();
    return Acad::eNoDatabase;
  }
  auto* rec = tvxPeekAs<AcDbBlockTableRecord>(block);
  if (!rec || rec->isErased()) {
    bool wasWrite = bt->isWriteEnabled();
    // add() refuses a table that is not open for writing, so the flag is raised just for that
    // call. It is lowered before the result is tested, and only if it was raised here, so a table
    // the caller had open stays open.
    if (!wasWrite) bt->m_writeOpen = true;
    rec = new AcDbBlockTableRecord();
    rec->setName(name);
    AcDbObjectId id;
    // A star name such as "*D" is replaced by a numbered one here, so the block is known
    // afterwards by its id and not by the name passed in.
    Acad::ErrorStatus es = bt->add(id, rec);
    if (!wasWrite) bt->m_writeOpen = false;
    if (es != Acad::eOk) {
      delete rec;
      dropPieces();
      return es;
    }
    rec->close();
    // Written only after a successful add; on failure the caller's id is unchanged.
    block = id;
  } else {
    // The old pieces are erased but the block record and its id stay, so references to the block
    // now show the new contents.
    for (AcDbObjectId id : rec->tvxEntities()) {
      AcDbEntity* e = nullptr;
      if (acdbOpenObject(e, id, AcDb::kForWrite) == Acad::eOk) {
        e->erase();
        e->close();
      }
    }
  }
  // Both branches meet here and open the block by id, as the record was either just closed or only
  // peeked at.
  AcDbBlockTableRecord* blk = nullptr;
  if (acdbOpenObject(blk, block, AcDb::kForWrite) != Acad::eOk) {
    dropPieces();
    return Acad::eWasOpenForWrite;
  }
  for (AcDbEntity* e : pieces) {
    // A refused piece is deleted and the rest are still added, so eOk does not mean that every
    // piece is in the block.
    if (blk->appendAcDbEntity(e) == Acad::eOk)
      e->close();
    else
      delete e;
  }
  blk->close();
  return Acad::eOk;
}
