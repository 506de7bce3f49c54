#include "block_unify.h"

#include "block_equality.h"
#include "tvx_layerlock.h"

#include <functional>
#include <unordered_set>
#include <vector>

namespace {

const TCHAR* const kSystemNames[] = {
    L"*MODEL_SPACE", L"*PAPER_SPACE", L"*",        L"_ARCHTICK", L"_BOXBLANK", L"_BOXFILLED", L"_CLOSED",
    L"_CLOSEDBLANK", L"_DATUMBLANK",  L"_DATUMFILLED", L"_DOTBLANK", L"_INTEGRAL", L"_OBLIQUE", L"_OPEN",
    L"_OPEN30",      L"_OPEN90",      L"_DOT",     L"_DOTSMALL", L"_ORIGIN",   L"_ORIGIN2",   L"_SMALL",
    L"ARRI",         L"PELMARV2_LOAD_PDF_INITIAL_BLOCK"};

AcDbDatabase* Db() {
  return acdbHostApplicationServices()->workingDatabase();
}

CString RecordName(const AcDbBlockTableRecord* record) {
  const ACHAR* name = nullptr;
  record->getName(name);
  CString upper = name ? name : L"";
  upper.MakeUpper();
  return upper;
}

bool RecordId(const TCHAR* name, AcDbObjectId& id) {
  AcDbBlockTable* table = nullptr;
  if (!Db() || Db()->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return false;
  const bool found = table->getAt(name, id) == Acad::eOk;
  table->close();
  return found;
}

void AddOnce(CStringArray& names, const CString& name) {
  for (INT_PTR i = 0; i < names.GetSize(); ++i)
    if (names[i].CompareNoCase(name) == 0) return;
  names.Add(name);
}

}  // namespace

bool Tvx_IsSystemBlockName(const TCHAR* upperName) {
  const CString name = upperName ? upperName : L"";
  for (const TCHAR* prefix : kSystemNames)
    if (name.Left(static_cast<int>(wcslen(prefix))) == prefix) return true;
  return false;
}

void Tvx_PurgeUnreferencedBlocks(AcDbObjectIdArray& ids, const std::function<void()>& afterEach) {
  AcDbDatabase* db = Db();
  if (!db) return;
  // One reference scan of the drawing per pass, not per block; a block that only purged blocks
  // referred to goes in the next pass.
  for (bool removed = true; removed && !ids.isEmpty();) {
    removed = false;
    AcDbObjectIdArray unused = ids;
    if (db->purge(unused) != Acad::eOk || unused.isEmpty()) return;
    const std::unordered_set<AcDbObjectId> purgeable(unused.begin(), unused.end());
    AcDbObjectIdArray kept;
    for (int i = 0; i < ids.length(); ++i) {
      AcDbBlockTableRecord* record = nullptr;
      if (!purgeable.count(ids[i]) || acdbOpenObject(record, ids[i], AcDb::kForWrite) != Acad::eOk) {
        kept.append(ids[i]);
        continue;
      }
      AcDbObjectIdArray refs;
      record->getBlockReferenceIds(refs, true);
      if (!refs.isEmpty()) {
        record->close();
        kept.append(ids[i]);
        continue;
      }
      // As the purge command does: the block's entities go with it.
      AcDbBlockTableRecordIterator* it = nullptr;
      record->newIterator(it);
      std::vector<AcDbObjectId> entities;
      for (; it && !it->done(); it->step()) {
        AcDbObjectId id;
        if (it->getEntityId(id) == Acad::eOk) entities.push_back(id);
      }
      delete it;
      for (const AcDbObjectId& id : entities) {
        AcDbEntity* entity = nullptr;
        if (acdbOpenObject(entity, id, AcDb::kForWrite) != Acad::eOk) continue;
        entity->erase();
        entity->close();
      }
      record->erase();
      record->close();
      removed = true;
      if (afterEach) afterEach();
    }
    ids = kept;
  }
}

bool Tvx_RedirectBlockReferences(const TCHAR* target, const TCHAR* source) {
  AcDbObjectId targetId, sourceId;
  if (!RecordId(target, targetId) || !RecordId(source, sourceId)) return false;
  AcDbBlockTableRecord* record = nullptr;
  if (acdbOpenObject(record, sourceId, AcDb::kForRead) != Acad::eOk) return false;
  AcDbObjectIdArray refs;
  record->getBlockReferenceIds(refs, true);
  record->close();
  for (int i = 0; i < refs.length(); ++i) {
    AcDbObject* object = nullptr;
    if (acdbOpenObject(object, refs[i], AcDb::kForWrite) != Acad::eOk) continue;
    if (auto* ref = AcDbBlockReference::cast(object)) ref->setBlockTableRecord(targetId);
    object->close();
  }
  return true;
}

void CBlockUnifyGroup::Clear() {
  if (m_cleared) return;
  for (int i = 0; i < m_entries.length(); ++i) delete m_entries[i];
  m_entries.setLogicalLength(0);
  m_cleared = true;
}

CString CBlockUnifier::BaseName(const CString& name) const {
  if (m_separator.GetLength() != 1) return name;
  const int at = name.ReverseFind(m_separator[0]);
  if (at < 0) return name;
  const CString left = name.Left(at), right = name.Mid(at + 1);
  CString number;
  number.Format(L"%d", _wtoi(right));
  return !left.IsEmpty() && right.CompareNoCase(number) == 0 ? left : name;
}

CBlockUnifyGroup* CBlockUnifier::GroupOf(const CString& baseName) const {
  CString key = baseName;
  key.MakeUpper();
  auto it = m_groupIndex.find(static_cast<const TCHAR*>(key));
  return it == m_groupIndex.end() ? nullptr : it->second;
}

CBlockUnifyEntry* CBlockUnifier::EntryOf(const CString& name) const {
  CString key = name;
  key.MakeUpper();
  auto it = m_entryIndex.find(static_cast<const TCHAR*>(key));
  return it == m_entryIndex.end() ? nullptr : it->second;
}

void CBlockUnifier::AddBlock(const AcDbBlockTableRecord* record) {
  if (!record) return;
  const CString name = RecordName(record);
  if (Tvx_IsSystemBlockName(name)) return;
  const CString base = BaseName(name);
  if (base.IsEmpty()) return;
  auto* entry = new CBlockUnifyEntry;
  entry->name = name;
  entry->recordId = record->objectId();
  record->getBlockReferenceIds(entry->referenceIds, true);
  CBlockUnifyGroup* group = GroupOf(base);
  if (!group) {
    group = new CBlockUnifyGroup;
    group->m_baseName = base;
    m_groups.append(group);
    CString key = base;
    key.MakeUpper();
    m_groupIndex[static_cast<const TCHAR*>(key)] = group;
  }
  // After every member whose name sorts before or equal to it: the members stay sorted.
  int low = 0, high = group->m_entries.length();
  while (low < high) {
    const int mid = (low + high) / 2;
    if (group->m_entries[mid]->name.CompareNoCase(name) <= 0)
      low = mid + 1;
    else
      high = mid;
  }
  group->m_entries.insertAt(low, entry);
  m_entryIndex.emplace(static_cast<const TCHAR*>(name), entry);
  m_cleared = false;
  group->m_cleared = false;
}

void CBlockUnifier::Finish() {
  for (int g = 0; g < m_groups.length(); ++g)
    for (int e = 0; e < m_groups[g]->m_entries.length(); ++e) {
      const CBlockUnifyEntry* entry = m_groups[g]->m_entries[e];
      for (int r = entry->referenceIds.length(); r-- > 0;) {
        AcDbObject* object = nullptr;
        if (acdbOpenObject(object, entry->referenceIds[r], AcDb::kForRead) != Acad::eOk) continue;
        const AcDbObjectId owner = AcDbBlockReference::cast(object) ? object->ownerId() : AcDbObjectId();
        object->close();
        if (owner.isNull()) continue;
        AcDbBlockTableRecord* record = nullptr;
        if (acdbOpenObject(record, owner, AcDb::kForRead) != Acad::eOk) continue;
        const CString ownerName = RecordName(record);
        record->close();
        if (Tvx_IsSystemBlockName(ownerName) || BaseName(ownerName).IsEmpty()) continue;
        if (CBlockUnifyEntry* holder = EntryOf(ownerName)) AddOnce(holder->pending, entry->name);
      }
    }
}

void CBlockUnifier::Pass(CBlockUnifyGroup* group, CStringArray& processed) {
  CStringArray ready;
  for (int i = 0; i < group->m_entries.length(); ++i) {
    CBlockUnifyEntry* entry = group->m_entries[i];
    if (entry->processed || entry->pending.GetSize() > 0) continue;
    entry->processed = true;
    ready.Add(entry->name);
    acedSetStatusBarProgressMeterPos(1);
  }
  processed.Append(ready);
  // Each block is merged into the first earlier one it equals; the merged ones drop out.
  std::vector<bool> merged(static_cast<size_t>(ready.GetSize()), false);
  for (INT_PTR a = 0; a < ready.GetSize(); ++a) {
    if (merged[static_cast<size_t>(a)]) continue;
    for (INT_PTR b = a + 1; b < ready.GetSize(); ++b) {
      if (merged[static_cast<size_t>(b)] || !Tvx_BlocksEqual(ready[a], ready[b])) continue;
      Tvx_RedirectBlockReferences(ready[a], ready[b]);
      if (CBlockUnifyEntry* entry = EntryOf(ready[b])) entry->merged = true;
      merged[static_cast<size_t>(b)] = true;
    }
  }
}

void CBlockUnifier::PurgeMerged() {
  AcDbObjectIdArray ids;
  for (int g = 0; g < m_groups.length(); ++g)
    for (int e = 0; e < m_groups[g]->m_entries.length(); ++e)
      if (m_groups[g]->m_entries[e]->merged) ids.append(m_groups[g]->m_entries[e]->recordId);
  Tvx_PurgeUnreferencedBlocks(ids, [] {
    MSG msg;
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    Sleep(0);
  });
}

void CBlockUnifier::NameSurvivors() {
  for (int g = 0; g < m_groups.length(); ++g) {
    const CBlockUnifyGroup* group = m_groups[g];
    const CBlockUnifyEntry* survivor = nullptr;
    int survivors = 0;
    for (int e = 0; e < group->m_entries.length(); ++e)
      if (!group->m_entries[e]->merged) {
        survivor = group->m_entries[e];
        ++survivors;
      }
    if (survivors != 1 || survivor->name.CompareNoCase(group->m_baseName) == 0) continue;
    AcDbBlockTableRecord* record = nullptr;
    if (acdbOpenObject(record, survivor->recordId, AcDb::kForWrite) != Acad::eOk) continue;
    record->setName(group->m_baseName);
    record->close();
  }
}

void CBlockUnifier::UnifyAll() {
  AcDbObjectIdArray unlocked;
  Tvx_UnlockAllLayers(Db(), unlocked);
  int total = 0;
  for (int g = 0; g < m_groups.length(); ++g) total += m_groups[g]->m_entries.length();
  acedSetStatusBarProgressMeter(L"統合処理中!!", 0, total);
  for (;;) {
    CStringArray processed;
    for (int g = 0; g < m_groups.length(); ++g) Pass(m_groups[g], processed);
    if (processed.IsEmpty()) break;
    std::unordered_set<std::wstring> done;
    for (INT_PTR n = 0; n < processed.GetSize(); ++n) done.insert(static_cast<const TCHAR*>(processed[n]));
    for (int g = 0; g < m_groups.length(); ++g)
      for (int e = 0; e < m_groups[g]->m_entries.length(); ++e) {
        CStringArray& pending = m_groups[g]->m_entries[e]->pending;
        INT_PTR kept = 0;
        for (INT_PTR n = 0; n < pending.GetSize(); ++n) {
          CString upper = pending[n];
          upper.MakeUpper();
          if (!done.count(static_cast<const TCHAR*>(upper))) pending[kept++] = pending[n];
        }
        if (kept < pending.GetSize()) pending.SetSize(kept);
      }
  }
  acedRestoreStatusBar();
  PurgeMerged();
  NameSurvivors();
  Tvx_RelockLayers(unlocked);
}

void CBlockUnifier::Clear() {
  if (m_cleared) return;
  for (int i = 0; i < m_groups.length(); ++i) delete m_groups[i];
  m_groups.setLogicalLength(0);
  m_groupIndex.clear();
  m_entryIndex.clear();
  m_cleared = true;
}

void CBlockUnifier::GetAllNames(CStringArray& names) const {
  for (int g = 0; g < m_groups.length(); ++g)
    for (int e = 0; e < m_groups[g]->m_entries.length(); ++e) names.Add(m_groups[g]->m_entries[e]->name);
}

void CBlockUnifier::GetNestedNames(const TCHAR* blockName, CStringArray& names) const {
  const CString name = blockName ? blockName : L"";
  const CBlockUnifyEntry* entry = nullptr;
  for (int g = 0; g < m_groups.length() && !entry; ++g) {
    if (name.Left(m_groups[g]->m_baseName.GetLength()).CompareNoCase(m_groups[g]->m_baseName) != 0) continue;
    for (int e = 0; e < m_groups[g]->m_entries.length() && !entry; ++e)
      if (m_groups[g]->m_entries[e]->name.CompareNoCase(name) == 0) entry = m_groups[g]->m_entries[e];
  }
  if (!entry) return;
  // A name already listed is not followed again, so a block that holds itself (directly or through
  // others) ends the walk.
  const INT_PTR first = names.GetSize();
  for (INT_PTR i = 0; i < entry->pending.GetSize(); ++i) {
    bool listed = false;
    for (INT_PTR k = 0; k < names.GetSize() && !listed; ++k) listed = names[k].CompareNoCase(entry->pending[i]) == 0;
    if (!listed) names.Add(entry->pending[i]);
  }
  const INT_PTR last = names.GetSize();
  for (INT_PTR i = first; i < last; ++i) {
    const CString nested = names[i];  // the array grows under the call
    GetNestedNames(nested, names);
  }
}
