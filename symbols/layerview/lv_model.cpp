/*
 * Keeps the dialogs' picture of the drawing in step with the drawing itself: a layer list, drawing
 * objects for the current space, and a stack of undo marks. The edits take their target from
 * TargetEntry, change the entities while locked layers are opened, and then patch the drawing
 * objects instead of rebuilding them. Marks and undo groups go together: Undo runs one UNDO step
 * per mark and chooses its reload by the mark's kind. The walk with First, Next and Current has a
 * single cursor, which MoveLayerContents moves too.
 */
#include "layerview/lv_model.h"

#include <memory>

#include "layerview/lv_colors.h"
#include "layerview/lv_context.h"
#include "layerview/lv_drawobj.h"
#include "layerview/lv_layers.h"
#include "layerview/lv_settings.h"
#include "tvx_layerlock.h"
#include "tvx_undo.h"

namespace {

AcDbDatabase* WorkingDb() {
  return acdbHostApplicationServices()->workingDatabase();
}

bool ReadPoint(const TCHAR* name, AcGePoint3d& p) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM || (rb.restype != RT3DPOINT && rb.restype != RTPOINT)) return false;
  p.set(rb.resval.rpoint[X], rb.resval.rpoint[Y], rb.restype == RT3DPOINT ? rb.resval.rpoint[Z] : 0.0);
  return true;
}

// Every locked layer unlocked for the time of a change of entities.
class UnlockedLayers {
 public:
  // The ids collected here are what the destructor relocks; copying is deleted because a copy
  // would relock them a second time.
  explicit UnlockedLayers(AcDbDatabase* db) { Tvx_UnlockAllLayers(db, m_ids); }
  ~UnlockedLayers() { Tvx_RelockLayers(m_ids); }
  UnlockedLayers(const UnlockedLayers&) = delete;
  UnlockedLayers& operator=(const UnlockedLayers&) = delete;

 private:
  AcDbObjectIdArray m_ids;
};

// The ids of the current space's live entities on the layers.
void EntitiesOnLayers(AcDbDatabase* db, const AcDbObjectIdArray& layers, AcDbObjectIdArray& ids) {
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, db->currentSpaceId(), AcDb::kForRead) != Acad::eOk) return;
  AcDbBlockTableRecordIterator* raw = nullptr;
  if (space->newIterator(raw, true, true) == Acad::eOk && raw) {
    std::unique_ptr<AcDbBlockTableRecordIterator> it(raw);
    for (; !it->done(); it->step()) {
      AcDbObjectId id;
      if (it->getEntityId(id) != Acad::eOk || id.isErased()) continue;
      AcDbEntity* entity = nullptr;
      if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) continue;
      // Only ids are gathered and each entity is closed again, so the callers can open them for
      // write afterwards.
      if (layers.contains(entity->layerId())) ids.append(id);
      entity->close();
    }
  }
  space->close();
}

void RunUndoOne() {
  acedCommandS(RTSTR, L"._UNDO", RTSTR, L"1", RTNONE);
}

}  // namespace

CLayerViewModel::CLayerViewModel() {
  m_background = Tvx_LvBackgroundColor();
  ReadExtents();
}

CLayerViewModel::~CLayerViewModel() {
  if (m_objects) {
    m_objects->DeleteAll();
    delete m_objects;
  }
  delete m_layers;
}

void CLayerViewModel::ReadExtents() {
  resbuf rb{};
  bool tilemode = acedGetVar(L"TILEMODE", &rb) == RTNORM && rb.restype == RTSHORT && rb.resval.rint == 1;
  AcGePoint3d lo, hi;
  // Both corners must be read before either member changes, so a failed read leaves the former
  // extents as a matching pair.
  if (ReadPoint(tilemode ? L"EXTMIN" : L"PEXTMIN", lo) && ReadPoint(tilemode ? L"EXTMAX" : L"PEXTMAX", hi)) {
    m_extMin = lo;
    m_extMax = hi;
  }
}

bool CLayerViewModel::LoadLayers(const CLayerViewSetting* settings) {
  if (!CLayerList::Load(WorkingDb(), &m_layers, settings)) {
    delete m_layers;
    m_layers = nullptr;
    return false;
  }
  return true;
}

bool Tvx_BuildSpaceDrawObjects(AcDbObjectId space, CLayerDrawList*& holder) {
  // The former objects go before the record is opened, so every failure below leaves holder null,
  // and pointers to the old objects are invalid from here on.
  if (holder) {
    holder->DeleteAll();
    delete holder;
    holder = nullptr;
  }
  AcDbBlockTableRecord* record = nullptr;
  if (acdbOpenObject(record, space, AcDb::kForRead) != Acad::eOk) return false;
  AcDbBlockTableRecordIterator* raw = nullptr;
  if (record->newIterator(raw, true, true) != Acad::eOk || !raw) {
    record->close();
    return false;
  }
  std::unique_ptr<AcDbBlockTableRecordIterator> it(raw);
  CLvColorSevenScope seven;
  for (; !it->done(); it->step()) {
    AcDbEntity* entity = nullptr;
    if (it->getEntity(entity, AcDb::kForRead) != Acad::eOk || !entity) continue;
    if (CLayerDrawObject* object = CLayerDrawObject::CreateFromEntity(entity, AcGeMatrix3d::kIdentity, nullptr)) {
      if (!holder) holder = new CLayerDrawList;
      holder->Add(object);
    }
    entity->close();
  }
  record->close();
  // An empty space still yields a list, so success never comes with a null holder.
  if (!holder) holder = new CLayerDrawList;
  return true;
}

bool CLayerViewModel::BuildDrawObjects() {
  AcDbDatabase* db = WorkingDb();
  if (!db) return false;
  ReadExtents();
  if (!Tvx_BuildSpaceDrawObjects(db->currentSpaceId(), m_objects)) {
    delete m_objects;
    m_objects = nullptr;
    return false;
  }
  return true;
}

void CLayerViewModel::AssignDrawObjects(bool parentBlock) {
  if (m_layers) m_layers->AssignDrawObjects(m_objects, parentBlock);
}

void CLayerViewModel::RestoreLayerStates() {
  if (m_layers) m_layers->RestoreOffLocked();
}

void CLayerViewModel::AppendLayer(CLayerItem* entry) {
  if (!entry) return;
  if (!m_layers) m_layers = new CLayerList;
  m_layers->Append(entry);
}

// Names are compared without case, as AutoCAD does for layers, so "wall" is found when "WALL"
// exists.
bool CLayerViewModel::HasLayerNamed(const CString& name) const {
  if (!m_layers) return false;
  for (int i = 0; i < m_layers->GetCount(); ++i)
    if (m_layers->GetAt(i)->GetName().CompareNoCase(name) == 0) return true;
  return false;
}

// Ids the list does not know are skipped, so names can be shorter than layers and the two must not
// be matched by index.
void CLayerViewModel::GetLayerNames(const AcDbObjectIdArray& layers, CStringArray& names) const {
  if (!m_layers) return;
  for (int i = 0; i < layers.length(); ++i)
    if (const CLayerItem* entry = m_layers->Find(layers[i])) names.Add(entry->GetName());
}

void CLayerViewModel::AddPartialObjects(const AcDbObjectIdArray& entities, CLayerGroup* group) const {
  if (!group || !m_objects) return;
  for (int i = 0; i < entities.length(); ++i)
    for (int j = 0; j < m_objects->GetCount(); ++j)
      if (m_objects->GetAt(j)->IsEntity(entities[i])) {
        group->AddPartialObject(m_objects->GetAt(j));
        break;
      }
}

// A missing list counts as the end, so a First/AtEnd/Next loop makes no pass and Current gives
// null.
bool CLayerViewModel::AtEnd() const {
  return !m_layers || m_cursor >= m_layers->GetCount();
}

CLayerItem* CLayerViewModel::Current() const {
  return AtEnd() || m_cursor < 0 ? nullptr : m_layers->GetAt(m_cursor);
}

// ---- contents edits ----

void CLayerViewModel::CollectSourceLayers(const CLayerGroupArray& sources, AcDbObjectId target,
                                          AcDbObjectIdArray& layers) {
  // Ids are added to what layers already holds, without duplicates. Sources with layers A, B and
  // B, C and the target C give A, B.
  for (INT_PTR i = 0; i < sources.GetSize(); ++i) {
    if (!sources[i]) continue;
    const auto& entries = sources[i]->GetEntries();
    for (INT_PTR j = 0; j < entries.GetSize(); ++j) {
      AcDbObjectId id = entries[j]->GetLayerId();
      if (id != target && !layers.contains(id)) layers.append(id);
    }
  }
}

const CLayerItem* CLayerViewModel::TargetEntry(const CLayerGroupArray& sources, const CLayerGroup* target) {
  // A name group, an empty target or an empty source array gives null; otherwise the first entry
  // stands for the target, even when the group has several.
  if (!target || target->IsNameGroup() || sources.GetSize() == 0 || target->GetEntryCount() == 0) return nullptr;
  return target->GetEntries()[0];
}

bool CLayerViewModel::CloneOnto(const AcDbObjectIdArray& entities, AcDbObjectId layer) {
  AcDbDatabase* db = WorkingDb();
  // Null and erased ids are dropped first; if none is left the result is success, since there is
  // nothing to copy.
  AcDbObjectIdArray live;
  for (int i = 0; i < entities.length(); ++i)
    if (!entities[i].isNull() && !entities[i].isErased()) live.append(entities[i]);
  if (live.isEmpty()) return true;
  AcDbIdMapping map;
  if (db->deepCloneObjects(live, db->currentSpaceId(), map) != Acad::eOk) return false;
  AcDbObjectIdArray primaries;
  AcDbIdMappingIter it(map);
  for (it.start(); ; it.next()) {
    AcDbIdPair pair;
    if (!it.getMap(pair)) break;
    // The map can also hold references that were not cloned, which are passed over. A clone that
    // is not an entity fails to open as one below and is skipped.
    if (!pair.isCloned() || pair.value().isNull()) continue;
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, pair.value(), AcDb::kForWrite) != Acad::eOk) continue;
    entity->setLayer(layer, true);
    entity->close();
    // Owned clones such as attributes come along with their parent, so drawing objects are made
    // for the primary clones, the copies of the ids passed in.
    if (pair.isPrimary()) primaries.append(pair.value());
  }
  CLvColorSevenScope seven;
  for (int i = 0; i < primaries.length(); ++i) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, primaries[i], AcDb::kForRead) != Acad::eOk) continue;
    if (CLayerDrawObject* object = CLayerDrawObject::CreateFromEntity(entity, AcGeMatrix3d::kIdentity, nullptr)) {
      if (!m_objects) m_objects = new CLayerDrawList;
      m_objects->Add(object);
    }
    entity->close();
  }
  return true;
}

bool CLayerViewModel::CopyLayerContents(const CLayerGroupArray& sources, const CLayerGroup* target) {
  AcDbDatabase* db = WorkingDb();
  const CLayerItem* entry = TargetEntry(sources, target);
  if (!db || !entry) return false;
  AcDbObjectIdArray layers, entities;
  CollectSourceLayers(sources, entry->GetLayerId(), layers);
  UnlockedLayers unlocked(db);
  // The ids are complete before cloning starts, so the copies are not copied again. The unlocking
  // lasts until the return expression is done, so CloneOnto still works on unlocked layers.
  EntitiesOnLayers(db, layers, entities);
  return CloneOnto(entities, entry->GetLayerId());
}

bool CLayerViewModel::MoveLayerContents(const CLayerGroupArray& sources, const CLayerGroup* target) {
  AcDbDatabase* db = WorkingDb();
  const CLayerItem* entry = TargetEntry(sources, target);
  if (!db || !entry) return false;
  AcDbObjectIdArray layers, entities;
  CollectSourceLayers(sources, entry->GetLayerId(), layers);
  {
    // The block ends the unlocking before the drawing objects are updated, so the layers are
    // locked again once the last entity is closed.
    UnlockedLayers unlocked(db);
    EntitiesOnLayers(db, layers, entities);
    for (int i = 0; i < entities.length(); ++i) {
      AcDbEntity* entity = nullptr;
      if (acdbOpenObject(entity, entities[i], AcDb::kForWrite) != Acad::eOk) continue;
      entity->setLayer(entry->GetLayerId());
      entity->close();
    }
  }
  const CLayerItem* found = nullptr;
  // Searching with the shared cursor leaves it at the target layer or at the end, so code that is
  // walking the layers must not call this in mid-walk.
  for (First(); !AtEnd(); Next())
    if (Current()->IsLayer(entry->GetLayerId())) {
      found = Current();
      break;
    }
  if (m_objects && found) m_objects->MoveLayersToLayer(layers, found);
  return true;
}

bool CLayerViewModel::CopyEntities(const CLayerClipboard& clipboard, const CLayerGroupArray& sources,
                                   const CLayerGroup* target) {
  AcDbDatabase* db = WorkingDb();
  const CLayerItem* entry = TargetEntry(sources, target);
  if (!db || !entry) return false;
  AcDbObjectIdArray entities;
  clipboard.GetEntities(entities);
  UnlockedLayers unlocked(db);
  return CloneOnto(entities, entry->GetLayerId());
}

bool CLayerViewModel::MoveEntities(const CLayerClipboard& clipboard, const CLayerGroupArray& sources,
                                   const CLayerGroup* target) {
  AcDbDatabase* db = WorkingDb();
  const CLayerItem* entry = TargetEntry(sources, target);
  if (!db || !entry) return false;
  AcDbObjectIdArray entities;
  clipboard.GetEntities(entities);
  {
    UnlockedLayers unlocked(db);
    for (int i = 0; i < entities.length(); ++i) {
      AcDbEntity* entity = nullptr;
      if (acdbOpenObject(entity, entities[i], AcDb::kForWrite) != Acad::eOk) continue;
      entity->setLayer(entry->GetLayerId());
      entity->close();
    }
  }
  if (m_objects) m_objects->MoveEntitiesToLayer(entities, entry);
  return true;
}

bool CLayerViewModel::PurgeLayers(const AcDbObjectIdArray& layers, CLayerClipboard* clipboard) {
  if (!m_layers) return false;
  CStringArray names;
  // Backwards, because Detach shifts the later indexes; InsertAt(0) puts the names back in list
  // order. With A, B, C, D and B, D to purge, D is taken first and names ends as B, D.
  for (int i = m_layers->GetCount() - 1; i >= 0; --i) {
    CLayerItem* entry = m_layers->GetAt(i);
    if (!layers.contains(entry->GetLayerId())) continue;
    m_layers->Detach(i);
    // The name is copied and the clipboard lets go of the item before it is deleted.
    names.InsertAt(0, entry->GetName());
    if (clipboard) clipboard->RemoveLayer(entry);
    delete entry;
  }
  for (INT_PTR i = 0; i < names.GetSize(); ++i)
    acedCommandS(RTSTR, L"-PURGE", RTSTR, L"LA", RTSTR, static_cast<const TCHAR*>(names[i]), RTSTR, L"N", RTNONE);
  return true;
}

// ---- the view state and undo ----

void CLayerViewModel::SetState(CLayerViewState* state) {
  m_state = state;
  if (!state) return;
  // Each operation already counted in the state gets a mark of kind 0, so Undo can take it back
  // like an entity edit. The marks are added to those present: a second call with a count of 3
  // would add three more.
  for (int i = 0; i < state->GetOperationCount(); ++i) m_undoMarks.Add(0);
}

void CLayerViewModel::ResetState() {
  if (m_state) m_state->Reset();
}

// Belongs before the edit, so that the edit falls into the group this mark stands for.
void CLayerViewModel::PushUndoMark(int kind) {
  m_undoMarks.Add(kind);
  Tvx_UndoNextGroup();
}

void CLayerViewModel::EndUndoStep() {
  Tvx_UndoNextGroup();
}

// Undoes the latest group and drops its mark without the reloads that Undo makes; the result is
// the number of marks left.
int CLayerViewModel::CancelLastUndoMark() {
  Tvx_UndoNextGroup();
  RunUndoOne();
  if (m_undoMarks.GetSize() > 0) m_undoMarks.RemoveAt(m_undoMarks.GetSize() - 1);
  return static_cast<int>(m_undoMarks.GetSize());
}

int CLayerViewModel::Undo(const CLayerViewSetting* settings, CLayerList** removed, CLayerList** restored) {
  if (removed) *removed = nullptr;
  if (restored) *restored = nullptr;
  if (m_undoMarks.GetSize() == 0) return -1;
  RunUndoOne();
  int kind = m_undoMarks[m_undoMarks.GetSize() - 1];
  m_undoMarks.RemoveAt(m_undoMarks.GetSize() - 1);
  bool parentBlock = settings && settings->GetParentBlockLayer();
  switch (kind) {
    case 1:
      if (m_layers) m_layers->ReloadAll();
      break;
    case 0:
      RestoreLayerStates();
      // The rebuilt drawing objects are new ones, so they have to be assigned to the layers again
      // afterwards.
      BuildDrawObjects();
      AssignDrawObjects(parentBlock);
      break;
    case 2: {
      CLayerList* fresh = nullptr;
      if (CLayerList::Load(WorkingDb(), &fresh, settings) && m_layers) {
        // Fewer layers than before means that a creation was undone; otherwise layers that came
        // back are looked for. With 6 in the list and 5 fresh, gone gets one entry; with 5 and 6,
        // back gets one unless it is excluded.
        if (fresh->GetCount() < m_layers->GetCount()) {
          auto* gone = new CLayerList;
          for (int i = m_layers->GetCount() - 1; i >= 0; --i) {
            CLayerItem* entry = m_layers->GetAt(i);
            if (fresh->Find(entry->GetLayerId())) continue;
            m_layers->Detach(i);
            gone->InsertAt(0, entry);
          }
          if (removed)
            *removed = gone;
          else
            delete gone;
        } else {
          auto* back = new CLayerList;
          // The index moves on only over known layers, since Detach brings the next entry to the
          // same index.
          for (int i = 0; i < fresh->GetCount();) {
            CLayerItem* entry = fresh->GetAt(i);
            if (m_layers->Find(entry->GetLayerId())) {
              ++i;
              continue;
            }
            fresh->Detach(i);
            m_layers->Append(entry);
            if (!entry->IsExcluded()) back->Append(entry);
          }
          // The restored entries belong to the layer list: the caller's list only points to them.
          back->SetOwnsEntries(false);
          if (restored)
            *restored = back;
          else
            delete back;
        }
      }
      // Frees the entries that were not moved over; the detached ones are no longer part of it.
      delete fresh;
      BuildDrawObjects();
      AssignDrawObjects(parentBlock);
      break;
    }
    default:
      break;
  }
  return kind;
}
