// Dictionaries, xrecords, groups, layouts and plot settings, table styles.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "db/dbdict.h"
#include "db/internal.h"
#include "db/value_range.h"

// Named objects of a drawing: dictionaries, the xrecords, groups and layouts they can hold, and
// table styles. A dictionary keeps name and id pairs in a list searched front to back; erased
// objects stay listed, and lookups by name, counts and iterators pass over them. A group likewise
// keeps erased ids, takes its name from its owner dictionary and leaves its own id as a reactor on
// its entities. Setters call assertWriteEnabled before they change a member. The tvxReferences and
// tvxTranslateIds pairs report the ids an object holds and remap them, each calling the base class
// first.
static ACHAR* dupStr(const std::wstring& s) {
  // Callers free the copy with acutDelString, which releases with free().
  auto* p = static_cast<ACHAR*>(std::malloc((s.size() + 1) * sizeof(ACHAR)));
  if (p) std::wmemcpy(p, s.c_str(), s.size() + 1);
  return p;
}

// ---- dictionary ----

Acad::ErrorStatus AcDbDictionary::getAt(const ACHAR* name, AcDbObjectId& id) const {
  // Nulled before the argument check, so a failed lookup leaves a null id and not the caller's old
  // one.
  id.setNull();
  if (!name) return Acad::eInvalidInput;
  // An erased entry does not end the search. It only counts as absent, though its name still takes
  // up a slot that setAt can refill.
  for (const auto& [n, i] : m_entries)
    if (tvxNameEqual(n, name) && !i.isErased()) {
      id = i;
      return Acad::eOk;
    }
  return Acad::eKeyNotFound;
}
Acad::ErrorStatus AcDbDictionary::getAt(const ACHAR* name, AcDbObject*& obj, AcDb::OpenMode mode) const {
  obj = nullptr;
  AcDbObjectId id;
  Acad::ErrorStatus es = getAt(name, id);
  if (es != Acad::eOk) return es;
  return acdbOpenObject(obj, id, mode);
}
Acad::ErrorStatus AcDbDictionary::nameAt(AcDbObjectId id, ACHAR*& name) const {
  name = nullptr;
  // Erasure is not tested here, so an entry whose object is erased still gives its name, while
  // getAt with that name answers eKeyNotFound.
  for (const auto& [n, i] : m_entries)
    if (i == id) {
      name = dupStr(n);
      return Acad::eOk;
    }
  return Acad::eKeyNotFound;
}
bool AcDbDictionary::has(const ACHAR* name) const {
  AcDbObjectId id;
  return getAt(name, id) == Acad::eOk;
}
bool AcDbDictionary::has(AcDbObjectId id) const {
  // The entry of an erased object is still in the list, so without this test the search below
  // would find it and disagree with has(name).
  if (id.isErased()) return false;
  for (const auto& e : m_entries)
    if (e.second == id) return true;
  return false;
}
Adesk::UInt32 AcDbDictionary::numEntries() const {
  Adesk::UInt32 n = 0;
  for (const auto& e : m_entries)
    if (!e.second.isErased()) ++n;
  return n;
}

// Works in three steps: settle the name, make this dictionary the owner of value, then refill the
// slot of that name or add a new one at the end. retId is the id of value on success.
Acad::ErrorStatus AcDbDictionary::setAt(const ACHAR* key, AcDbObject* value, AcDbObjectId& retId) {
  retId.setNull();
  if (!key || !*key || !value) return Acad::eInvalidInput;
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  if (!database()) return Acad::eNoDatabase;
  std::wstring name = key;
  if (name == L"*") {
    // Anonymous entries ("*A1"...), as groups added under "*" get.
    AcDbObjectId dummy;
    // The counter moves on before each try, so numbers are not reused while it lasts. With the
    // counter at 0 and "*A1" in use, the loop tries "*A1", finds it, tries "*A2", and leaves with
    // the counter at 2.
    do {
      name = L"*A" + std::to_wstring(++m_anonCounter);
    } while (getAt(name.c_str(), dummy) == Acad::eOk);
    if (auto* g = AcDbGroup::cast(value)) g->setAnonymous();
  }
  assertWriteEnabled();
  // An object without a database is appended to this one with the dictionary as owner; when that
  // fails the entry list is still unchanged. An object already in a database keeps its id and only
  // has its owner set.
  if (!value->database()) {
    Acad::ErrorStatus es = tvxImplOf(database())->append(value, objectId(), retId);
    if (es != Acad::eOk) return es;
  } else {
    retId = value->objectId();
    value->assertWriteEnabled();
    value->tvxSetOwnerRaw(objectId());
  }
  // Unlike getAt, this search also matches erased entries. If "A" is listed but erased, getAt
  // finds nothing, yet setAt("A") refills the same slot, so the name keeps its place and is not
  // listed twice.
  for (auto& e : m_entries)
    if (tvxNameEqual(e.first, name)) {
      AcDbObjectId old = e.second;
      e.second = retId;
      // Setting the same object again under its own name must not erase it, hence the comparison
      // with retId.
      if (old != retId && !old.isErased())
        if (AcDbObject* o = tvxPeek(old)) {
          // The replaced object may not be open for write, so its write flag is raised just for
          // erase() and then put back to what it was.
          bool w = o->m_writeOpen;
          o->m_writeOpen = true;
          o->erase();
          o->m_writeOpen = w;
        }
      return Acad::eOk;
    }
  m_entries.push_back({name, retId});
  return Acad::eOk;
}

Acad::ErrorStatus AcDbDictionary::remove(const ACHAR* key) {
  AcDbObjectId id;
  return remove(key, id);
}
// Takes the entry out of the list but does not erase the object; its id goes back to the caller.
// Entries of erased objects are found too. The id is copied before the list erase, which makes the
// iterator invalid.
Acad::ErrorStatus AcDbDictionary::remove(const ACHAR* key, AcDbObjectId& id) {
  id.setNull();
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
    if (tvxNameEqual(it->first, key)) {
      assertWriteEnabled();
      id = it->second;
      m_entries.erase(it);
      return Acad::eOk;
    }
  return Acad::eKeyNotFound;
}
Acad::ErrorStatus AcDbDictionary::remove(AcDbObjectId id) {
  if (!isWriteEnabled()) return Acad::eNotOpenForWrite;
  for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
    if (it->second == id) {
      assertWriteEnabled();
      m_entries.erase(it);
      return Acad::eOk;
    }
  return Acad::eKeyNotFound;
}
// A new name held by an unerased entry is refused, the entry's own current name included. A
// renamed entry keeps its position, so the iteration order does not change.
bool AcDbDictionary::setName(const ACHAR* oldName, const ACHAR* newName) {
  if (!newName || !*newName || has(newName)) return false;
  for (auto& e : m_entries)
    if (tvxNameEqual(e.first, oldName)) {
      assertWriteEnabled();
      e.first = newName;
      return true;
    }
  return false;
}
// Allocated with new; the caller deletes it.
AcDbDictionaryIterator* AcDbDictionary::newIterator() const {
  return new AcDbDictionaryIterator(this);
}
void AcDbDictionary::setTreatElementsAsHard(bool v) {
  assertWriteEnabled();
  m_hard = v;
}
// Bare form of setAt: it makes no write or database check, does not set the owner, and leaves an
// object whose id is overwritten unerased.
void AcDbDictionary::tvxSetRaw(const std::wstring& name, AcDbObjectId id) {
  for (auto& e : m_entries)
    if (tvxNameEqual(e.first, name)) {
      e.second = id;
      return;
    }
  m_entries.push_back({name, id});
}
void AcDbDictionary::tvxReferences(std::vector<AcDbObjectId>& owned,
                                   std::vector<AcDbObjectId>& pointers) const {
  AcDbObject::tvxReferences(owned, pointers);
  // Every entry is reported as owned, erased ones included and whatever m_hard says.
  for (const auto& e : m_entries) owned.push_back(e.second);
}
void AcDbDictionary::tvxTranslateIds(AcDbIdMapping& m) {
  AcDbObject::tvxTranslateIds(m);
  for (auto& e : m_entries) e.second = m.tvxTranslate(e.second);
}

AcDbDictionaryIterator::AcDbDictionaryIterator(const AcDbDictionary* d) : m_entries(d->tvxEntries()) {
  skip();
}
// Moves to the first unerased entry at or after m_pos, or to the end. With entries live, erased,
// live, next() from position 0 steps to 1 and this carries it on to 2.
void AcDbDictionaryIterator::skip() {
  while (m_pos < m_entries.size() && m_entries[m_pos].second.isErased()) ++m_pos;
}
const ACHAR* AcDbDictionaryIterator::name() const {
  return done() ? nullptr : m_entries[m_pos].first.c_str();
}
AcDbObjectId AcDbDictionaryIterator::objectId() const {
  return done() ? AcDbObjectId() : m_entries[m_pos].second;
}
Acad::ErrorStatus AcDbDictionaryIterator::getObject(AcDbObject*& p, AcDb::OpenMode mode) {
  p = nullptr;
  if (done()) return Acad::eOutOfRange;
  return acdbOpenObject(p, m_entries[m_pos].second, mode);
}
bool AcDbDictionaryIterator::next() {
  if (!done()) ++m_pos;
  skip();
  return !done();
}
// Does not skip, so the iterator can be placed on an erased entry. When the id is not listed the
// position stays as it was.
bool AcDbDictionaryIterator::setPosition(AcDbObjectId id) {
  for (size_t i = 0; i < m_entries.size(); ++i)
    if (m_entries[i].second == id) {
      m_pos = i;
      return true;
    }
  return false;
}

// ---- xrecord ----

Acad::ErrorStatus AcDbXrecord::rbChain(resbuf** pp, AcDbDatabase*) const {
  if (!pp) return Acad::eInvalidInput;
  *pp = tvxItemsToRb(m_data);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbXrecord::setFromRbChain(const resbuf& rb, AcDbDatabase*) {
  // The chain is converted and checked in a local list and swapped in only at the end, so a
  // refused chain leaves the record's data untouched. Codes 1000 and 1071 pass; 1001 and 1072 are
  // refused.
  TvxDxfItems items;
  if (!tvxRbToItems(&rb, items)) return Acad::eInvalidInput;
  for (const auto& it : items)
    // Extended-data codes 1000..1071 are taken (records keep name/value lists as 1000 texts);
    // 1001 would start an application's data.
    if (it.code < 0 || it.code == 5 || it.code == 100 || it.code == 102 || it.code == 1001 || it.code > 1071)
      return Acad::eInvalidInput;
  assertWriteEnabled();
  m_data.swap(items);
  return Acad::eOk;
}
void AcDbXrecord::setXlateReferences(bool v) {
  assertWriteEnabled();
  m_xlate = v;
}
void AcDbXrecord::tvxReferences(std::vector<AcDbObjectId>& owned, std::vector<AcDbObjectId>& pointers) const {
  AcDbObject::tvxReferences(owned, pointers);
  // The group code decides the list: an id under 360 is owned, one under 340 is a pointer, and one
  // under 330 is reported in neither.
  for (const auto& it : m_data)
    if (it.kind == TvxDxfItem::kId && !it.id.isNull()) {
      if (it.code >= 360 && it.code <= 369)
        owned.push_back(it.id);
      else if (it.code >= 340 && it.code <= 349)
        pointers.push_back(it.id);
    }
}
void AcDbXrecord::tvxTranslateIds(AcDbIdMapping& m) {
  AcDbObject::tvxTranslateIds(m);
  // The base class ids are translated in either case; the flag only governs ids in the data. When
  // it is set, every id item is translated, also those under codes that tvxReferences does not
  // report.
  if (!m_xlate) return;
  for (auto& it : m_data)
    if (it.kind == TvxDxfItem::kId) it.id = m.tvxTranslate(it.id);
}

// ---- group ----

AcDbGroup::AcDbGroup(const ACHAR* d, bool selectable)
    : m_description(d ? d : L""), m_selectable(selectable) {}
Acad::ErrorStatus AcDbGroup::setDescription(const ACHAR* d) {
  assertWriteEnabled();
  m_description = d ? d : L"";
  return Acad::eOk;
}
Acad::ErrorStatus AcDbGroup::setSelectable(bool v) {
  assertWriteEnabled();
  m_selectable = v;
  return Acad::eOk;
}
const ACHAR* AcDbGroup::name() const {
  // One buffer per thread, shared by all groups: the pointer holds only until the next name() call
  // on that thread. Use getName for a copy to keep. The text is empty when the owner is not a
  // dictionary or does not list this group.
  static thread_local std::wstring buf;
  buf.clear();
  if (auto* d = tvxPeekAs<AcDbDictionary>(ownerId()))
    for (const auto& e : d->tvxEntries())
      if (e.second == objectId()) buf = e.first;
  return buf.c_str();
}
Acad::ErrorStatus AcDbGroup::getName(ACHAR*& n) const {
  n = dupStr(name());
  return Acad::eOk;
}
Acad::ErrorStatus AcDbGroup::setAnonymous() {
  assertWriteEnabled();
  m_anonymous = true;
  return Acad::eOk;
}
// All refusals come before the first change. The reactor is added only when the group is in a
// database, as it is the group's id that gets stored, and only when the entity does not have it
// yet.
Acad::ErrorStatus AcDbGroup::append(AcDbObjectId id) {
  if (id.isNull()) return Acad::eNullObjectId;
  if (!tvxPeekAs<AcDbEntity>(id)) return Acad::eNotAnEntity;
  if (has(id)) return Acad::eDuplicateKey;
  assertWriteEnabled();
  m_ids.push_back(id);
  // The group follows its entities' erasure through a persistent reactor, as on the host.
  if (AcDbObject* e = tvxPeek(id))
    if (database() && !e->hasPersistentReactor(objectId())) {
      e->assertWriteEnabled();
      AcDbObjectIdArray r = e->tvxPersistentReactors();
      r.append(objectId());
      e->tvxSetPersistentReactorsRaw(r);
    }
  return Acad::eOk;
}
Acad::ErrorStatus AcDbGroup::append(const AcDbObjectIdArray& ids) {
  // Stops at the first refusal and keeps what was added before it: for a, b, a the group gains a
  // and b and the result is eDuplicateKey.
  for (const auto& id : ids) {
    Acad::ErrorStatus es = append(id);
    if (es != Acad::eOk) return es;
  }
  return Acad::eOk;
}
Acad::ErrorStatus AcDbGroup::prepend(AcDbObjectId id) {
  return insertAt(0, id);
}
Acad::ErrorStatus AcDbGroup::insertAt(Adesk::UInt32 idx, AcDbObjectId id) {
  if (idx > m_ids.size()) return Acad::eOutOfRange;
  if (has(id)) return Acad::eDuplicateKey;
  // append does the checks and the reactor work and puts the id last; it is then moved into place.
  // Inserting c at 1 into a, b gives a, b, c, then a, b, then a, c, b. An index equal to the size
  // adds at the end.
  Acad::ErrorStatus es = append(id);
  if (es != Acad::eOk) return es;
  m_ids.pop_back();
  m_ids.insert(m_ids.begin() + idx, id);
  return Acad::eOk;
}
static void dropReactor(AcDbObjectId ent, AcDbObjectId group) {
  // The entity is marked for writing only when it really holds the reactor, so other entities stay
  // unmodified.
  if (AcDbObject* e = tvxPeek(ent))
    if (e->hasPersistentReactor(group)) {
      e->assertWriteEnabled();
      AcDbObjectIdArray r = e->tvxPersistentReactors();
      r.remove(group);
      e->tvxSetPersistentReactorsRaw(r);
    }
}
Acad::ErrorStatus AcDbGroup::remove(AcDbObjectId id) {
  auto it = std::find(m_ids.begin(), m_ids.end(), id);
  if (it == m_ids.end()) return Acad::eNotInGroup;
  assertWriteEnabled();
  m_ids.erase(it);
  dropReactor(id, objectId());
  return Acad::eOk;
}
Acad::ErrorStatus AcDbGroup::removeAt(Adesk::UInt32 idx) {
  if (idx >= m_ids.size()) return Acad::eOutOfRange;
  // remove takes the id by value, so it stays usable for dropping the reactor after the list
  // element is gone.
  return remove(m_ids[idx]);
}
Acad::ErrorStatus AcDbGroup::clear() {
  assertWriteEnabled();
  // Must run before the list is emptied, since the ids are the only way back to the entities.
  for (auto id : m_ids) dropReactor(id, objectId());
  m_ids.clear();
  return Acad::eOk;
}
bool AcDbGroup::has(const AcDbEntity* e) const {
  return e && has(e->objectId());
}
bool AcDbGroup::has(AcDbObjectId id) const {
  return std::find(m_ids.begin(), m_ids.end(), id) != m_ids.end();
}
Adesk::UInt32 AcDbGroup::numEntities() const {
  Adesk::UInt32 n = 0;
  for (auto id : m_ids)
    if (!id.isErased()) ++n;
  return n;
}
Adesk::UInt32 AcDbGroup::allEntityIds(AcDbObjectIdArray& ids) const {
  ids.removeAll();
  for (auto id : m_ids)
    if (!id.isErased()) ids.append(id);
  return static_cast<Adesk::UInt32>(ids.length());
}
// The index counts erased ids, unlike numEntities. With a erased and b live, b has index 1
// although numEntities gives 1. idx is not touched when the id is not in the group.
Acad::ErrorStatus AcDbGroup::getIndex(AcDbObjectId id, Adesk::UInt32& idx) const {
  auto it = std::find(m_ids.begin(), m_ids.end(), id);
  if (it == m_ids.end()) return Acad::eNotInGroup;
  idx = static_cast<Adesk::UInt32>(it - m_ids.begin());
  return Acad::eOk;
}
void AcDbGroup::tvxReferences(std::vector<AcDbObjectId>& owned, std::vector<AcDbObjectId>& pointers) const {
  AcDbObject::tvxReferences(owned, pointers);
  // Reported as pointers and not as owned: a group refers to its entities without being their
  // owner.
  pointers.insert(pointers.end(), m_ids.begin(), m_ids.end());
}
void AcDbGroup::tvxTranslateIds(AcDbIdMapping& m) {
  AcDbObject::tvxTranslateIds(m);
  for (auto& id : m_ids) id = m.tvxTranslate(id);
}

// ---- plot settings and layouts ----

Acad::ErrorStatus AcDbPlotSettings::getPlotSettingsName(const ACHAR*& n) const {
  // Hands out the string's own buffer, as the other name getters of this class do. The pointer
  // holds only until the string changes, and the caller must not free it.
  n = m_name.c_str();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPlotSettings::setPlotSettingsName(const ACHAR* n) {
  assertWriteEnabled();
  m_name = n ? n : L"";
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPlotSettings::getPlotCfgName(const ACHAR*& n) const {
  n = m_cfg.c_str();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPlotSettings::getCanonicalMediaName(const ACHAR*& n) const {
  n = m_media.c_str();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPlotSettings::getCurrentStyleSheet(const ACHAR*& n) const {
  n = m_styleSheet.c_str();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPlotSettings::getPlotPaperMargins(double& l, double& b, double& r, double& t) const {
  // Margins are stored in the order left, bottom, right, top, the same order in which tvxSet fills
  // them.
  l = m_margin[0], b = m_margin[1], r = m_margin[2], t = m_margin[3];
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPlotSettings::getPlotPaperSize(double& w, double& h) const {
  w = m_paperW, h = m_paperH;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPlotSettings::getPlotOrigin(double& x, double& y) const {
  x = m_originX, y = m_originY;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPlotSettings::getPlotWindowArea(double& a, double& b, double& c, double& d) const {
  a = m_win[0], b = m_win[1], c = m_win[2], d = m_win[3];
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPlotSettings::getCustomPrintScale(double& n, double& d) const {
  n = m_scaleNum, d = m_scaleDen;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbPlotSettings::setPlotPlotStyles(bool plot) {
  assertWriteEnabled();
  tvxSetFlag(32, plot);
  return Acad::eOk;
}
void AcDbPlotSettings::tvxSet(const std::wstring& cfg, const std::wstring& media, double w, double h,
                              double ml, double mb, double mr, double mt) {
  assertWriteEnabled();
  m_cfg = cfg, m_media = media, m_paperW = w, m_paperH = h;
  m_margin[0] = ml, m_margin[1] = mb, m_margin[2] = mr, m_margin[3] = mt;
}

Acad::ErrorStatus AcDbLayout::setBlockTableRecordId(AcDbObjectId id) {
  assertWriteEnabled();
  // Only the layout's side of the link. The block table record keeps its own layout id, which has
  // to be set separately.
  m_block = id;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLayout::getLayoutName(const ACHAR*& n) const {
  n = m_layoutName.c_str();
  return Acad::eOk;
}
Acad::ErrorStatus AcDbLayout::setLayoutName(const ACHAR* n) {
  // Unlike a plot settings name, a layout name may not be null or empty. The key under which a
  // dictionary lists the layout is not changed here.
  if (!n || !*n) return Acad::eInvalidInput;
  assertWriteEnabled();
  m_layoutName = n;
  return Acad::eOk;
}
void AcDbLayout::setTabOrder(int order) {
  assertWriteEnabled();
  m_tabOrder = order;
}
void AcDbLayout::tvxReferences(std::vector<AcDbObjectId>& owned, std::vector<AcDbObjectId>& pointers) const {
  AcDbPlotSettings::tvxReferences(owned, pointers);
  if (!m_block.isNull()) pointers.push_back(m_block);
}
void AcDbLayout::tvxTranslateIds(AcDbIdMapping& m) {
  AcDbPlotSettings::tvxTranslateIds(m);
  m_block = m.tvxTranslate(m_block);
}

// ---- table style ----

AcDbTableStyle::AcDbTableStyle() {
  // Index 1 is the title row, as in rowIndex; the other rows keep their default height.
  m_rows[1].height = 0.25;
}
// Picks one row for the getters. Title wins over header when both bits are set, and anything with
// neither bit falls back to the data row, index 0.
int AcDbTableStyle::rowIndex(int rowType) {
  if (rowType & AcDb::kTitleRow) return 1;
  if (rowType & AcDb::kHeaderRow) return 2;
  return 0;
}
Acad::ErrorStatus AcDbTableStyle::getName(ACHAR*& n) const {
  n = dupStr(m_name);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbTableStyle::setName(const ACHAR* n) {
  assertWriteEnabled();
  m_name = n ? n : L"";
  return Acad::eOk;
}
Acad::ErrorStatus AcDbTableStyle::setDescription(const ACHAR* d) {
  assertWriteEnabled();
  m_description = d ? d : L"";
  return Acad::eOk;
}
Acad::ErrorStatus AcDbTableStyle::setFlowDirection(AcDb::FlowDirection f) {
  assertWriteEnabled();
  m_flow = f;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbTableStyle::setHorzCellMargin(double m) {
  assertWriteEnabled();
  m_hMargin = m;
  return Acad::eOk;
}
Acad::ErrorStatus AcDbTableStyle::setVertCellMargin(double m) {
  assertWriteEnabled();
  m_vMargin = m;
  return Acad::eOk;
}
// Setter counterpart of rowIndex with the same numbering, but each bit is tested by itself: title
// and header together change rows 1 and 2, where rowIndex would give only 1. A mask with none of
// the three bits changes nothing, and the setters still return eOk.
template <class F>
static void eachRow(int rowTypes, F f) {
  if (rowTypes & AcDb::kDataRow) f(0);
  if (rowTypes & AcDb::kTitleRow) f(1);
  if (rowTypes & AcDb::kHeaderRow) f(2);
}
AcDbObjectId AcDbTableStyle::textStyle(AcDb::RowType r) const {
  return m_rows[rowIndex(r)].textStyle;
}
Acad::ErrorStatus AcDbTableStyle::setTextStyle(AcDbObjectId id, int rows) {
  assertWriteEnabled();
  eachRow(rows, [&](int i) { m_rows[i].textStyle = id; });
  return Acad::eOk;
}
double AcDbTableStyle::textHeight(AcDb::RowType r) const {
  return m_rows[rowIndex(r)].height;
}
Acad::ErrorStatus AcDbTableStyle::setTextHeight(double h, int rows) {
  // Checked before the write call, so a refused height leaves the style unmodified.
  if (!tvxFinitePositive(h)) return Acad::eInvalidInput;
  assertWriteEnabled();
  eachRow(rows, [&](int i) { m_rows[i].height = h; });
  return Acad::eOk;
}
AcDb::CellAlignment AcDbTableStyle::alignment(AcDb::RowType r) const {
  return static_cast<AcDb::CellAlignment>(m_rows[rowIndex(r)].alignment);
}
Acad::ErrorStatus AcDbTableStyle::setAlignment(AcDb::CellAlignment a, int rows) {
  // The nine cell positions run from 1 to 9; 0 and 10 are refused. This keeps the cast back to the
  // enum in alignment() within its values for anything set here.
  if (a < 1 || a > 9) return Acad::eInvalidInput;
  assertWriteEnabled();
  eachRow(rows, [&](int i) { m_rows[i].alignment = a; });
  return Acad::eOk;
}
AcCmColor AcDbTableStyle::color(AcDb::RowType r) const {
  return m_rows[rowIndex(r)].color;
}
Acad::ErrorStatus AcDbTableStyle::setColor(const AcCmColor& c, int rows) {
  assertWriteEnabled();
  eachRow(rows, [&](int i) { m_rows[i].color = c; });
  return Acad::eOk;
}
