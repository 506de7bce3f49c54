// The balloon repair: every link of a drawing's balloon groups rebuilt from what the entities say
// about themselves, at the drawing's load.
#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "balloon_xdata.h"
#include "parts_docdata.h"
#include "parts_module.h"
#include "parts_refblock.h"
#include "parts_settings.h"
#include "tvx_numeric.h"
#include "tvx_partsxdata.h"
#include "tvx_xdata.h"

namespace {

constexpr wchar_t kFixing[] = L"\nﾊﾞﾙｰﾝの内部情報を修正中です!!";
constexpr wchar_t kFixed[] = L"\n修正が完了しました!!";

// A part, balloon or leader as it stood when collected. Rebuilding strips and rewrites the records
// on the entities, so later decisions rest on these saved texts and not on a fresh read.
struct Entry {
  AcDbObjectId id;
  CString own, myHandle, version, partsInf, balloon;
  AcDbObjectId space, block, annotation;
  bool done = false;
  bool old = false;   // a leader of a record version before 1.1.0 (linked by BALLOON handle)
  size_t order = 0;   // position among its space's leaders

  // A copied entity carries its source's record along, so MYHANDLE still names the source and
  // differs from the entity's own handle. With no record myHandle is empty, which counts as a copy
  // too.
  bool IsCopy() const { return own.CompareNoCase(myHandle) != 0; }
};
using Entries = std::vector<std::unique_ptr<Entry>>;

// A null record gives an empty text and not def, so callers can tell "no record" from "record
// without this key".
CString Key(const resbuf* record, const wchar_t* key, const wchar_t* def) {
  CString value;
  if (record) Tvx_GetXDataText(value, record, key, def);
  return record ? value : CString();
}

// The returned list belongs to the caller, who frees it with acutRelRb. Null means the entity
// could not be opened or has no record for app; owner is still filled in the second case, but left
// untouched in the first.
resbuf* Record(AcDbObjectId id, const wchar_t* app, AcDbObjectId* owner = nullptr) {
  AcDbEntity* entity = nullptr;
  if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) return nullptr;
  resbuf* list = entity->xData(app);
  if (owner) *owner = entity->ownerId();
  entity->close();
  return list;
}

bool HasRecord(AcDbObjectId id, const wchar_t* app) {
  resbuf* list = Record(id, app);
  if (list) acutRelRb(list);
  return list != nullptr;
}

// PARTSINF and BALLOON read "0" when the record lacks the key, and stay empty when there is no
// record at all. space stays null if the entity cannot be opened.
std::unique_ptr<Entry> MakeEntry(AcDbObjectId id, const wchar_t* app, AcDbObjectId block) {
  auto e = std::make_unique<Entry>();
  e->id = id;
  e->own = Tvx_IdToHandleText(id);
  resbuf* list = Record(id, app, &e->space);
  e->myHandle = list ? Key(list, L"MYHANDLE", L"0") : CString();
  e->version = Key(list, L"VERNUM", L"");
  e->partsInf = list ? Key(list, L"PARTSINF", L"0") : CString();
  e->balloon = list ? Key(list, L"BALLOON", L"0") : CString();
  e->block = block;
  if (list) acutRelRb(list);
  return e;
}

// Handles are hexadecimal and have to be compared as numbers: FF (255) is lower than 100 (256),
// though as text it would sort after it.
unsigned long long HandleValue(const CString& text) {
  return std::wcstoull(text.GetString(), nullptr, 16);
}

void StripBalloonRecord(AcDbObjectId balloon) {
  Tvx_RemoveXdata(balloon, L"TVX_BALLOON");
  Tvx_RemoveXdata(balloon, L"TVX_BALLOONARROWLIST");
  Tvx_SetBalloonTextConstant(balloon, false);
}

// Clears the part's old balloon data before writing a new record. On false RebuildSpace attaches
// no balloon to the part.
bool RewritePart(AcDbObjectId part) {
  Tvx_RemoveBalloonXData(part);
  return CBalloonXDataCtrl().SetPartsInfoXData(part);
}

// A copy of the reference's block for it alone; `always` copies whatever the reference count.
bool Unshare(AcDbObjectId reference, bool always) {
  AcDbBlockReference* ref = nullptr;
  if (acdbOpenObject(ref, reference, AcDb::kForRead) != Acad::eOk) return false;
  AcDbObjectId oldBlock = ref->blockTableRecord();
  AcDbDatabase* db = ref->database();
  ref->close();
  AcDbBlockTableRecord* old = nullptr;
  if (!db || acdbOpenObject(old, oldBlock, AcDb::kForRead) != Acad::eOk) return false;
  AcDbObjectIdArray refs, contents;
  if (!always) old->getBlockReferenceIds(refs);
  for (AcDbObjectId id : old->tvxEntities()) {
    AcDbObject* o = nullptr;
    // Opening is just a test: ids that cannot be opened are left out of the list handed to
    // deepCloneObjects.
    if (acdbOpenObject(o, id, AcDb::kForRead) != Acad::eOk) continue;
    o->close();
    contents.append(id);
  }
  old->close();
  // With fewer than two references the block is already the reference's own, so this counts as
  // success without a copy.
  if (!always && refs.length() < 2) return true;
  auto* record = new AcDbBlockTableRecord();
  // CollectBalloons looks for balloon references among blocks whose name starts with "*D", so the
  // copy needs that prefix to be found by a later repair.
  record->setName(L"*D");
  record->setBlockInsertUnits(AcDb::kUnitsMillimeters);
  record->setOrigin(AcGePoint3d::kOrigin);
  AcDbBlockTable* table = nullptr;
  AcDbObjectId newBlock;
  // Until add succeeds the new record belongs to this function, hence the delete on both failure
  // paths. Afterwards the database owns it and it is merely closed.
  if (db->getBlockTable(table, AcDb::kForWrite) != Acad::eOk) {
    delete record;
    return false;
  }
  Acad::ErrorStatus es = table->add(newBlock, record);
  table->close();
  if (es != Acad::eOk) {
    delete record;
    return false;
  }
  record->close();
  AcDbIdMapping map;
  if (!contents.isEmpty() && db->deepCloneObjects(contents, newBlock, map) != Acad::eOk) return false;
  // The reference is switched last, so a failure in an earlier step leaves it on its old block.
  if (acdbOpenObject(ref, reference, AcDb::kForWrite) != Acad::eOk) return false;
  ref->setBlockTableRecord(newBlock);
  ref->close();
  return true;
}

// One run of the repair, used once and then dropped. Collecting fills the entries without changing
// the drawing; rebuilding then writes the links anew. The done flags carry the progress between
// the steps, so that an entity linked by one step is not taken again by another.
class CBalloonRepair {
 public:
  bool Run();
  // Prints the closing message just when Note has printed the opening one, so a drawing with no
  // copies or shared blocks is relinked without any message.
  ~CBalloonRepair() {
    if (m_bPrinted) acutPrintf(kFixed);
  }

 private:
  void Note() {
    if (!m_bPrinted) acutPrintf(kFixing);
    m_bPrinted = true;
  }
  bool CollectParts(AcDbDatabase* db);
  bool CollectBalloons(AcDbDatabase* db);
  void CollectLeaders();
  void Rebuild();
  void RebuildSpace(AcDbObjectId space);
  void Relink(Entry& balloon, AcDbObjectId space, AcDbObjectId part);
  bool IsLiveBalloon(AcDbObjectId id) const;

  // A space's leaders in drawing order, and looked up as Relink and the copies match them: by the
  // balloon they annotate, and (versions before 1.1.0, not copies) by the BALLOON handle they name.
  // Matching by walking every leader for every balloon made the repair quadratic.
  struct SpaceLeaders {
    // Owns the entries. The two maps hold plain pointers into them, which stay valid while the
    // vector grows because each entry has its own heap allocation.
    Entries all;
    std::map<AcDbObjectId, std::vector<Entry*>> byAnnotation;
    std::map<CString, std::vector<Entry*>> byBalloonHandle;  // upper case
  };
  Entries m_parts;
  std::vector<Entries> m_groups;
  std::map<AcDbObjectId, SpaceLeaders> m_leaders;  // by space
  std::vector<AcDbObjectId> m_spaces;
  bool m_bPrinted = false;

  // Keeps the spaces without duplicates in the order they are first met. CollectLeaders searches
  // just these, so a space with neither part nor balloon is not walked.
  void AddSpace(AcDbObjectId space) {
    for (AcDbObjectId s : m_spaces)
      if (s == space) return;
    m_spaces.push_back(space);
  }
};

// True for a block reference that carries a TVX_BALLOON record. The answer depends on records that
// Relink strips, so it is asked before rebuilding starts.
bool CBalloonRepair::IsLiveBalloon(AcDbObjectId id) const {
  AcDbEntity* e = nullptr;
  if (id.isNull() || acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) return false;
  bool ok = AcDbBlockReference::cast(e) != nullptr;
  e->close();
  return ok && HasRecord(id, L"TVX_BALLOON");
}

bool CBalloonRepair::CollectParts(AcDbDatabase* db) {
  AcDbBlockTable* table = nullptr;
  if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return false;
  AcDbObjectId block;
  bool has = table->getAt(kTvxPartsRefBlockName, block) == Acad::eOk;
  table->close();
  // A drawing without the parts block is no failure: its balloons and leaders still have to be
  // repaired.
  if (!has) return true;
  AcDbBlockTableRecord* record = nullptr;
  if (acdbOpenObject(record, block, AcDb::kForRead) != Acad::eOk) return false;
  AcDbObjectIdArray refs;
  record->getBlockReferenceIds(refs);
  record->close();
  for (AcDbObjectId id : refs) {
    if (!HasRecord(id, L"TVX_PARTSINFO")) continue;
    auto e = MakeEntry(id, L"TVX_PARTSINFO", block);
    if (e->IsCopy()) Note();
    AddSpace(e->space);
    m_parts.push_back(std::move(e));
  }
  return true;
}

bool CBalloonRepair::CollectBalloons(AcDbDatabase* db) {
  AcDbBlockTable* table = nullptr;
  if (db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return false;
  std::vector<AcDbObjectId> blocks;
  for (AcDbObjectId id : table->tvxRecords()) blocks.push_back(id);
  table->close();
  // The references of every "*D" block in one walk over the blocks' contents: asking each block
  // for its references would read the whole drawing once per balloon.
  std::set<AcDbObjectId> balloonBlocks;
  for (AcDbObjectId block : blocks) {
    AcDbBlockTableRecord* record = nullptr;
    if (acdbOpenObject(record, block, AcDb::kForRead) != Acad::eOk) continue;
    if (CString(record->getName()).Left(2).CompareNoCase(L"*D") == 0) balloonBlocks.insert(block);
    record->close();
  }
  std::map<AcDbObjectId, AcDbObjectIdArray> refsOf;
  for (AcDbObjectId block : blocks) {
    AcDbBlockTableRecord* record = nullptr;
    if (acdbOpenObject(record, block, AcDb::kForRead) != Acad::eOk) continue;
    std::vector<AcDbObjectId> ids(record->tvxEntities().begin(), record->tvxEntities().end());
    record->close();
    for (AcDbObjectId id : ids) {
      AcDbEntity* entity = nullptr;
      if (id.isErased() || acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) continue;
      if (auto* ref = AcDbBlockReference::cast(entity))
        if (balloonBlocks.count(ref->blockTableRecord())) refsOf[ref->blockTableRecord()].append(id);
      entity->close();
    }
  }
  // Going through blocks and not through refsOf keeps the groups in block table order.
  for (AcDbObjectId block : blocks) {
    auto found = refsOf.find(block);
    if (found == refsOf.end()) continue;
    const AcDbObjectIdArray& refs = found->second;
    // One recorded balloon makes the whole group count. Members without a record are collected as
    // well and, having no MYHANDLE, are treated as copies; a "*D" block with no recorded reference
    // is left alone.
    bool any = false;
    for (AcDbObjectId id : refs) any = any || HasRecord(id, L"TVX_BALLOON");
    if (!any) continue;
    if (refs.length() > 1) Note();
    Entries group;
    for (AcDbObjectId id : refs) {
      auto e = MakeEntry(id, L"TVX_BALLOON", block);
      if (e->IsCopy()) Note();
      AddSpace(e->space);
      group.push_back(std::move(e));
    }
    m_groups.push_back(std::move(group));
  }
  return true;
}

void CBalloonRepair::CollectLeaders() {
  for (AcDbObjectId space : m_spaces) {
    AcDbBlockTableRecord* record = nullptr;
    if (acdbOpenObject(record, space, AcDb::kForRead) != Acad::eOk) continue;
    std::vector<AcDbObjectId> ids(record->tvxEntities().begin(), record->tvxEntities().end());
    record->close();
    SpaceLeaders& leaders = m_leaders[space];
    for (AcDbObjectId id : ids) {
      AcDbLeader* leader = nullptr;
      AcDbEntity* entity = nullptr;
      if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) continue;
      leader = AcDbLeader::cast(entity);
      // Annotation and record are fetched while the entity is open; after the close, leader serves
      // just as a null test.
      AcDbObjectId annotation = leader ? leader->annotationObjId() : AcDbObjectId::kNull;
      resbuf* list = leader ? entity->xData(L"TVX_BALLOONLEADER") : nullptr;
      entity->close();
      if (!leader) continue;
      bool balloonAnnotation = IsLiveBalloon(annotation);
      // A leader belongs to the repair if it has a record of its own or points at a live balloon.
      // Other leaders are left untouched.
      if (!list && !balloonAnnotation) continue;
      if (list) acutRelRb(list);
      auto e = MakeEntry(id, L"TVX_BALLOONLEADER", AcDbObjectId::kNull);
      // An annotation that is not a live balloon stays null, which keeps the leader out of
      // byAnnotation.
      if (balloonAnnotation) e->annotation = annotation;
      e->old = Tvx_CompareVersion(e->version, kTvxRecordVersion) < 0;
      e->order = leaders.all.size();
      if (!e->annotation.isNull()) leaders.byAnnotation[e->annotation].push_back(e.get());
      // A copied leader still names the balloon of its source, so listing it here would attach the
      // copy to the original balloon.
      if (e->old && !e->IsCopy()) {
        CString key = e->balloon;
        key.MakeUpper();
        leaders.byBalloonHandle[key].push_back(e.get());
      }
      leaders.all.push_back(std::move(e));
    }
  }
}

// Writes the balloon's record from scratch, for the given part or for none when part is null, and
// then attaches its leaders again. The strip comes first because it would otherwise remove the new
// record.
void CBalloonRepair::Relink(Entry& balloon, AcDbObjectId space, AcDbObjectId part) {
  StripBalloonRecord(balloon.id);
  CBalloonXDataCtrl ctrl;
  ctrl.SetBalloonXData(balloon.id, part);
  SpaceLeaders& leaders = m_leaders[space];
  // The leaders that count for the balloon, in drawing order: those of 1.1.0 on that annotate it,
  // the older ones (not copies) that name its handle.
  std::vector<Entry*> counting;
  auto annotating = leaders.byAnnotation.find(balloon.id);
  if (annotating != leaders.byAnnotation.end())
    for (Entry* leader : annotating->second)
      if (!leader->old) counting.push_back(leader);
  CString key = balloon.own;
  key.MakeUpper();
  auto naming = leaders.byBalloonHandle.find(key);
  if (naming != leaders.byBalloonHandle.end())
    counting.insert(counting.end(), naming->second.begin(), naming->second.end());
  // The two lists cannot share a leader, as one takes the newer versions and the other the old.
  // Sorting merges them: annotating leaders at 0 and 3 and a naming one at 1 are attached as 0, 1,
  // 3.
  std::sort(counting.begin(), counting.end(), [](const Entry* a, const Entry* b) { return a->order < b->order; });
  for (Entry* leader : counting) {
    if (leader->done) continue;
    // A leader is done when both sides of the link are written. If either call fails it stays
    // open, and Rebuild strips it at the end unless another balloon takes it.
    if (ctrl.AddLeaderToBalloon(balloon.id, leader->id) && ctrl.SetLeaderXData(leader->id, balloon.id, part))
      leader->done = true;
  }
  balloon.done = true;
}

// Works in two passes: first the balloons are assigned to the parts of this space, then the links
// are written. A balloon that names a part in another space finds no match here and ends up
// without a part.
void CBalloonRepair::RebuildSpace(AcDbObjectId space) {
  struct Association {
    Entry* part;
    std::vector<Entry*> balloons;
  };
  std::vector<Association> associations;
  // Holds indexes and not pointers, because associations may reallocate while it is being filled.
  // Pointers from find are taken after it has stopped growing.
  std::map<CString, size_t> byHandle;
  for (auto& part : m_parts) {
    if (part->space != space) continue;
    CString key = part->own;
    key.MakeUpper();
    byHandle[key] = associations.size();
    associations.push_back({part.get(), {}});
  }
  auto find = [&](const CString& handle) -> Association* {
    CString key = handle;
    key.MakeUpper();
    auto it = byHandle.find(key);
    return it == byHandle.end() ? nullptr : &associations[it->second];
  };
  CBalloonXDataCtrl ctrl;
  for (Entries& group : m_groups) {
    Association* remembered = nullptr;
    std::vector<Entry*> aside;
    for (auto& b : group) {
      if (b->space != space || b->done) continue;
      int v = Tvx_CompareVersion(b->version, kTvxRecordVersion);
      // A copied balloon names its source's part, so that link is dropped. From the current record
      // version on, leaders annotating the copy go with it, also without a part.
      if (b->IsCopy()) {
        StripBalloonRecord(b->id);
        ctrl.SetBalloonXData(b->id, AcDbObjectId::kNull);
        auto annotating = m_leaders[space].byAnnotation.find(b->id);
        if (v >= 0 && annotating != m_leaders[space].byAnnotation.end()) {
          for (Entry* leader : annotating->second) {
            if (leader->done) continue;
            ctrl.AddLeaderToBalloon(b->id, leader->id);
            ctrl.SetLeaderXData(leader->id, b->id, AcDbObjectId::kNull);
            leader->done = true;
          }
        }
        b->done = true;
      } else if (v < 0) {
        // Old balloons that name no part of this space wait until the group has been read, since a
        // later member may supply the part they join.
        Association* a = find(b->partsInf);
        if (!a) {
          aside.push_back(b.get());
          continue;
        }
        a->balloons.push_back(b.get());
        // The part with the lowest handle wins: if members name 2A (42) and 1F (31), the waiting
        // balloons go to 1F.
        if (!remembered || HandleValue(a->part->own) < HandleValue(remembered->part->own)) remembered = a;
      } else {
        // "0" stands for a balloon without a part, so no lookup is made.
        Association* a = b->partsInf == L"0" || associations.empty() ? nullptr : find(b->partsInf);
        if (a)
          a->balloons.push_back(b.get());
        else
          Relink(*b, space, AcDbObjectId::kNull);
      }
    }
    for (Entry* b : aside) {
      if (remembered)
        remembered->balloons.push_back(b);
      else
        Relink(*b, space, AcDbObjectId::kNull);
    }
  }
  for (auto a = associations.rbegin(); a != associations.rend(); ++a) {
    // The part is rewritten before balloons are added, since the rewrite clears its balloon data.
    // If the rewrite or the adding fails, the balloon is linked to no part, so it does not name a
    // part that fails to list it.
    bool written = RewritePart(a->part->id);
    for (auto b = a->balloons.rbegin(); b != a->balloons.rend(); ++b) {
      if (written && ctrl.AddBalloonToPart(a->part->id, (*b)->id))
        Relink(**b, space, a->part->id);
      else
        Relink(**b, space, AcDbObjectId::kNull);
    }
    a->part->done = true;
  }
}

void CBalloonRepair::Rebuild() {
  CBalloonXDataCtrl ctrl;
  // Copied parts drop the record and the balloon list they brought from their source before the
  // spaces are rebuilt.
  for (auto& part : m_parts) {
    if (!part->IsCopy()) continue;
    Tvx_RemoveXdata(part->id, L"TVX_PARTSINFO");
    Tvx_RemoveXdata(part->id, L"TVX_PARTSBALLOONLIST");
    ctrl.SetPartsInfoXData(part->id);
    part->done = true;
  }
  for (AcDbObjectId space : m_spaces) RebuildSpace(space);
  for (auto& part : m_parts)
    if (!part->done) {
      RewritePart(part->id);
      part->done = true;
    }
  for (Entries& group : m_groups)
    for (auto& b : group)
      if (!b->done) {
        StripBalloonRecord(b->id);
        ctrl.SetBalloonXData(b->id, AcDbObjectId::kNull);
      }
  // Leaders that no balloon took, for example because theirs is gone, lose their balloon data
  // instead of keeping a dead link.
  for (auto& leaders : m_leaders)
    for (auto& leader : leaders.second.all)
      if (!leader->done) Tvx_RemoveBalloonXData(leader->id);
}

// False comes from the collecting steps, before anything in the drawing has been changed.
bool CBalloonRepair::Run() {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  if (!db || !CollectParts(db) || !CollectBalloons(db)) return false;
  // The first reference keeps the shared block and the others get copies: a group of three makes
  // two new blocks.
  for (Entries& group : m_groups)
    for (size_t i = 1; i < group.size(); ++i) Unshare(group[i]->id, true);
  // Has to run before Rebuild, which strips the balloon records that leaders are recognised by.
  CollectLeaders();
  Rebuild();
  return true;
}

}  // namespace

// True also when the block had a single user and nothing was copied.
bool Tvx_UnshareBalloonBlock(AcDbObjectId balloon) {
  return Unshare(balloon, false);
}

void Tvx_RepairBalloons() {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  CDocData* data = db ? Tvx_DocData(acDocManager->document(db)) : nullptr;
  // The flag is up before the first change to the drawing. On success it stays set next to
  // RepairedAtLoad; here just a failed run takes it down. Without document data the repair still
  // runs, but leaves no flags.
  if (data) data->Busy = true;
  bool ok = false;
  {
    // The inner scope ends the repair object, and so prints its closing message, before the result
    // is recorded.
    CBalloonRepair repair;
    ok = repair.Run();
  }
  if (!data) return;
  if (ok) {
    data->RepairedAtLoad = 1;
  } else {
    data->Busy = false;
  }
}

// Tests the script bit of CMDACTIVE: 5 (4 + 1) contains it and blocks the repair, while 1 leaves
// the decision to the setting.
bool Tvx_ShouldRepairAtLoad(int cmdActive) {
  constexpr int kScriptRunning = 4;
  if (cmdActive & kScriptRunning) return false;
  return Tvx_IsBalloonRepairRequested();
}

void Tvx_RepairBalloonsAtLoad() {
  Tvx_RepairBalloons();
}
