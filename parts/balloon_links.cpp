/*
 * Keeps the links between parts, balloons and leaders intact when such objects are copied or
 * changed. The links are handle texts in extended data, gathered here into trees of part, balloon
 * and leader records: a key is the handle found in the data, an id the object seen with it.
 * CDocData files copies through OnObjectAppended and changes through FileChange. ProcessPending
 * later works both off: FinishCopy strips and rewrites the data of copies, and RebuildTexts
 * refreshes changed balloons. Busy keeps edits made meanwhile from being filed as copies.
 */
#include "balloon_links.h"

#include "balloon_builder.h"
#include "balloon_outline.h"
#include "balloon_xdata.h"
#include "parts_docdata.h"
#include "parts_info_def.h"
#include "parts_module.h"
#include "parts_refblock.h"
#include "parts_vars.h"
#include "tvx_numeric.h"
#include "tvx_partsxdata.h"
#include "tvx_settings.h"
#include "tvx_xdata.h"

namespace {

constexpr wchar_t kPartsListApp[] = L"TVX_PARTSBALLOONLIST";
constexpr wchar_t kArrowListApp[] = L"TVX_BALLOONARROWLIST";

CString Field(const resbuf* record, const wchar_t* key, const wchar_t* def) {
  CString value;
  if (record) Tvx_GetXDataText(value, record, key, def);
  if (!record) value = def;
  return value;
}

bool Same(const CString& a, const CString& b) {
  return a.CompareNoCase(b) == 0;
}

// Empty and "0" both mean no object; "0" is also the key of the group that holds balloons without
// a part.
bool IsSet(const CString& handle) {
  return !handle.IsEmpty() && handle != L"0";
}

// Gives a null id for an unset handle or one that does not resolve, so callers test isNull.
AcDbObjectId Live(const CString& handle) {
  AcDbObjectId id;
  if (IsSet(handle)) Tvx_HandleToId(handle, id);
  return id;
}

// The object's record of the application; `opened` tells whether the object could be read.
resbuf* ReadList(AcDbObjectId id, const wchar_t* app, bool& opened) {
  // A null list with `opened` true means that the object is there but has no such data, which
  // callers treat differently from an object they cannot read.
  opened = false;
  AcDbObject* object = nullptr;
  if (id.isNull() || acdbOpenObject(object, id, AcDb::kForRead) != Acad::eOk) return nullptr;
  opened = true;
  // xData hands over a new list, which the caller must release with acutRelRb.
  resbuf* list = object->xData(app);
  object->close();
  return list;
}

// The source's list when the source resolves and opens, else the copy's own.
resbuf* SourceOrOwnList(const CString& source, const resbuf* own, const wchar_t* app, bool& owned) {
  bool opened = false;
  resbuf* list = ReadList(Live(source), app, opened);
  // Tells who frees the result: a list read from the source falls to the caller, while `own` stays
  // with whoever passed it in.
  owned = opened;
  return opened ? list : const_cast<resbuf*>(own);
}

// Frees its list at the end of the scope, early returns included. It must not be given a borrowed
// list, which would then be released twice.
struct ListHolder {
  resbuf* list = nullptr;
  ~ListHolder() {
    if (list) acutRelRb(list);
  }
};

}  // namespace

// ---- leader records ----

void CLeaderLinkRec::SetKey(const CString& key, const resbuf* record) {
  m_key = key;
  if (record) m_version = Field(record, L"VERNUM", L"");
}

// True when this record already stands for another object with the same source handle. If 2A is
// copied twice, the first copy sets m_id and the second arrives with key 2A and a different id.
// The same object reported again is no duplicate.
bool CLeaderLinkRec::IsDuplicate(const CString& handle, AcDbObjectId id) const {
  return IsSet(m_key) && Same(m_key, handle) && !m_id.isNull() && m_id != id;
}

bool CLeaderLinkRec::OnRecord(const resbuf* record, AcDbObjectId id) {
  if (!Same(m_key, Field(record, L"MYHANDLE", L"0"))) return false;
  m_id = id;
  m_version = Field(record, L"VERNUM", L"");
  return true;
}

// A leader known by its handle alone is looked up first. The key and id kept in memory are what
// Relink needs to write the data anew.
bool CLeaderLinkRec::Reload() {
  if (m_id.isNull()) m_id = Live(m_key);
  if (!m_id.isNull()) Tvx_RemoveBalloonXData(m_id);
  return true;
}

// ---- balloon records ----

void CBalloonLinkRec::SetKey(const CString& key, const resbuf* record) {
  m_key = key;
  if (record) m_version = Field(record, L"VERNUM", L"");
}

bool CBalloonLinkRec::IsDuplicate(const CString& handle, AcDbObjectId id) const {
  return IsSet(m_key) && Same(m_key, handle) && !m_id.isNull() && m_id != id;
}

bool CBalloonLinkRec::IsDuplicateLeader(const CString& handle, AcDbObjectId id) const {
  for (const auto& leader : m_leaders)
    if (leader->IsDuplicate(handle, id)) return true;
  return false;
}

CLeaderLinkRec* CBalloonLinkRec::FindOrAddLeader(const CString& key, const resbuf* record) {
  for (const auto& leader : m_leaders)
    if (Same(leader->Key(), key)) return leader.get();
  m_leaders.push_back(std::make_unique<CLeaderLinkRec>());
  m_leaders.back()->SetKey(key, record);
  return m_leaders.back().get();
}

// Leaders without an id are left out: in a copy, those were listed by the source but not copied,
// and their key still names the source's leader.
void CBalloonLinkRec::GetIds(AcDbObjectIdArray& ids) const {
  if (!m_id.isNull()) ids.append(m_id);
  for (const auto& leader : m_leaders)
    if (!leader->GetId().isNull()) ids.append(leader->GetId());
}

// Unlike GetIds, this looks up the handle where no id has been filed, so listed leaders that did
// not change themselves are refitted too.
AcDbObjectIdArray CBalloonLinkRec::ResolvedLeaders() const {
  AcDbObjectIdArray ids;
  for (const auto& leader : m_leaders) {
    AcDbObjectId id = leader->GetId().isNull() ? Live(leader->Key()) : leader->GetId();
    if (!id.isNull()) ids.append(id);
  }
  return ids;
}

// Makes the leaders match the list in content and order. With leaders A and B and a list of B and
// C, the result is B with its id kept, a new C, and no A. An unreadable list returns false and
// changes nothing.
bool CBalloonLinkRec::SyncLeaders(const resbuf* arrowList) {
  CBalloonHandleArray listed;
  if (!Tvx_ReadBalloonArrowList(arrowList, &listed)) return false;
  std::vector<std::unique_ptr<CLeaderLinkRec>> synced;
  for (const auto& entry : listed) {
    std::unique_ptr<CLeaderLinkRec> rec;
    // Entries already moved out are null, hence the test before the key is read.
    for (auto& leader : m_leaders)
      if (leader && Same(leader->Key(), entry->handle)) rec = std::move(leader);
    if (!rec) {
      rec = std::make_unique<CLeaderLinkRec>();
      rec->SetKey(entry->handle, nullptr);
    }
    synced.push_back(std::move(rec));
  }
  m_leaders = std::move(synced);
  return true;
}

// In a copy MYHANDLE still names the source, so `mine` leads to the source's arrow list, with the
// copy's own list as the fallback.
void CBalloonLinkRec::OnAppended(const resbuf* record, AcDbObjectId id, const resbuf* ownArrows) {
  CString mine = Field(record, L"MYHANDLE", L"0");
  if (!Same(m_key, mine)) return;
  m_id = id;
  m_version = Field(record, L"VERNUM", L"");
  bool owned = false;
  ListHolder source;
  const resbuf* arrows = SourceOrOwnList(mine, ownArrows, kArrowListApp, owned);
  if (owned) source.list = const_cast<resbuf*>(arrows);
  SyncLeaders(arrows);
}

// A changed balloon is its own source, so its own list is used directly.
void CBalloonLinkRec::OnChanged(const resbuf* record, AcDbObjectId id, const resbuf* ownArrows) {
  if (!Same(m_key, Field(record, L"MYHANDLE", L"0"))) return;
  m_id = id;
  m_version = Field(record, L"VERNUM", L"");
  SyncLeaders(ownArrows);
}

void CBalloonLinkRec::OnLeaderAppended(const resbuf* record, AcDbObjectId id) {
  if (!Same(m_key, Field(record, L"BALLOON", L"0"))) return;
  FindOrAddLeader(Field(record, L"MYHANDLE", L"0"), nullptr)->OnRecord(record, id);
}

// The leader handles are taken from the list before the data is removed. If the list cannot be
// read, the function stops with the data still in place.
bool CBalloonLinkRec::Reload() {
  if (m_id.isNull()) m_id = Live(m_key);
  if (!m_id.isNull()) {
    bool opened = false;
    ListHolder arrows;
    arrows.list = ReadList(m_id, kArrowListApp, opened);
    if (opened) {
      CBalloonHandleArray listed;
      if (!Tvx_ReadBalloonArrowList(arrows.list, &listed)) return false;
      for (const auto& entry : listed) FindOrAddLeader(entry->handle, nullptr);
      Tvx_RemoveBalloonXData(m_id);
    }
  }
  for (const auto& leader : m_leaders) leader->Reload();
  return true;
}

// RebuildText redraws the balloon if its text differs; otherwise the leaders are refitted to the
// balloon as it now stands, which is the path for one that was moved.
bool CBalloonLinkRec::UpdateText(AcDbObjectId part, const CString& number) {
  const bool known = !m_id.isNull();
  AcDbObjectId balloon = known ? m_id : Live(m_key);
  bool opened = false;
  ListHolder arrows;
  arrows.list = ReadList(balloon, kArrowListApp, opened);
  if (!opened || !SyncLeaders(arrows.list)) return false;
  bool rebuilt = false;
  if (!RebuildText(part, balloon, number, rebuilt)) return false;
  if (rebuilt) return true;
  CBalloonBuilder builder;
  if (!builder.LoadFromBalloon(balloon)) return false;
  // `known` is false when the balloon itself was not filed, for instance when a change of its
  // leader led here; its attributes are then left alone.
  if (known && !builder.SyncAttributes(balloon)) return false;
  return builder.RefitLeaders(balloon, ResolvedLeaders());
}

// True with `rebuilt` false means that the text was up to date or the redraw did not succeed, and
// UpdateText goes on to refit the leaders. False means that the balloon could not be read or its
// type is not handled here.
bool CBalloonLinkRec::RebuildText(AcDbObjectId part, AcDbObjectId balloon, const CString& number, bool& rebuilt) {
  rebuilt = false;
  CString upper, lower;
  bool twoTexts = false;
  // With a part, the part's number decides: a balloon showing 3 when the number has become 5 is
  // redrawn with 5.
  if (!part.isNull()) {
    CString text;
    if (!Tvx_GetAttributeText(balloon, L"BALLOONTEXT", text)) return false;
    if (text == number) return true;
    upper = number;
  } else {
    CString type, text, pre;
    if (!Tvx_GetAttributeText(balloon, L"BALLOON_TYPE", type)) return false;
    // Without a part, a difference between the two attributes calls for a redraw: BALLOONTEXT A2
    // against PRE_BALLOONTEXT A1 gives a balloon drawn with A2.
    if (!Tvx_GetAttributeText(balloon, L"BALLOONTEXT", text) ||
        !Tvx_GetAttributeText(balloon, L"PRE_BALLOONTEXT", pre))
      return false;
    if (type == L"1") {
      if (text == pre) return true;
      upper = text;
    } else if (type == L"2") {
      CString text2, pre2;
      if (!Tvx_GetAttributeText(balloon, L"BALLOONTEXT2", text2) ||
          !Tvx_GetAttributeText(balloon, L"PRE_BALLOONTEXT2", pre2))
        return false;
      if (text == pre && text2 == pre2) return true;
      upper = text;
      lower = text2;
      twoTexts = true;
    } else {
      return false;
    }
  }
  CBalloonBuilder builder;
  if (!builder.LoadFromBalloon(balloon)) return false;
  AcDbObjectIdArray leaders = ResolvedLeaders();
  rebuilt = builder.Rebuild(balloon, part, leaders, upper, lower, twoTexts) && builder.RefitLeaders(balloon, leaders);
  return true;
}

// ---- part groups ----

void CPartLinkRec::SetKey(const CString& key, const resbuf* record) {
  m_key = key;
  if (record) m_version = Field(record, L"VERNUM", L"");
}

bool CPartLinkRec::IsDuplicate(const CString& handle, AcDbObjectId id) const {
  return IsSet(m_key) && Same(m_key, handle) && !m_id.isNull() && m_id != id;
}

CBalloonLinkRec* CPartLinkRec::AddBalloon(const CString& key, const resbuf* record) {
  m_balloons.push_back(std::make_unique<CBalloonLinkRec>());
  m_balloons.back()->SetKey(key, record);
  return m_balloons.back().get();
}

CBalloonLinkRec* CPartLinkRec::FindOrAddBalloon(const CString& key, const resbuf* record) {
  for (const auto& balloon : m_balloons)
    if (!balloon->IsDone() && Same(balloon->Key(), key)) return balloon.get();
  return AddBalloon(key, record);
}

// Listed balloons without a record get one with a key but no id. One marked done still counts as
// present here, unlike in FindOrAddBalloon.
void CPartLinkRec::AddListedBalloons(const resbuf* list) {
  CBalloonHandleArray listed;
  if (!Tvx_ReadPartsBalloonList(list, &listed)) return;
  for (const auto& entry : listed) {
    bool present = false;
    for (const auto& balloon : m_balloons) present = present || Same(balloon->Key(), entry->handle);
    if (!present) AddBalloon(entry->handle, nullptr);
  }
}

void CPartLinkRec::OnPartAppended(const resbuf* record, AcDbObjectId id, const resbuf* ownList) {
  CString mine = Field(record, L"MYHANDLE", L"0");
  if (!Same(m_key, mine)) return;
  m_id = id;
  m_version = Field(record, L"VERNUM", L"");
  bool owned = false;
  ListHolder source;
  const resbuf* list = SourceOrOwnList(mine, ownList, kPartsListApp, owned);
  if (owned) source.list = const_cast<resbuf*>(list);
  AddListedBalloons(list);
}

void CPartLinkRec::OnBalloonAppended(const resbuf* record, AcDbObjectId id, const resbuf* ownArrows) {
  CString mine = Field(record, L"MYHANDLE", L"0");
  CBalloonLinkRec* balloon = FindOrAddBalloon(mine, record);
  // Balloons without a part share the group "0": a second copy of one is told apart here.
  if (!IsSet(Field(record, L"PARTSINF", L"0")) && balloon->IsDuplicate(mine, id)) {
    // Closes the record to further matches without removing it, so the first copy is still
    // processed.
    balloon->MarkDone();
    balloon = AddBalloon(mine, record);
  }
  balloon->OnAppended(record, id, ownArrows);
}

void CPartLinkRec::OnLeaderAppended(const resbuf* record, AcDbObjectId id) {
  CString part = Field(record, L"PARTSINF", L"0");
  if (!Same(m_key, part)) return;
  CString balloonKey = Field(record, L"BALLOON", L"0");
  // A leader may arrive before its balloon; the record made here then has a key alone, and the
  // balloon fills in its id later.
  CBalloonLinkRec* balloon = FindOrAddBalloon(balloonKey, nullptr);
  if (!IsSet(part) && balloon->IsDuplicateLeader(Field(record, L"MYHANDLE", L"0"), id)) {
    balloon->MarkDone();
    balloon = AddBalloon(balloonKey, nullptr);
  }
  balloon->OnLeaderAppended(record, id);
}

void CPartLinkRec::OnPartChanged(const resbuf* record, AcDbObjectId id, const resbuf* ownList) {
  if (!Same(m_key, Field(record, L"MYHANDLE", L"0"))) return;
  m_id = id;
  m_version = Field(record, L"VERNUM", L"");
  AddListedBalloons(ownList);
}

void CPartLinkRec::OnBalloonChanged(const resbuf* record, AcDbObjectId id, const resbuf* ownArrows) {
  if (!Same(m_key, Field(record, L"PARTSINF", L"0"))) return;
  FindOrAddBalloon(Field(record, L"MYHANDLE", L"0"), record)->OnChanged(record, id, ownArrows);
}

// An appended and a changed leader are filed alike under their balloon, as both just set the id
// and version.
void CPartLinkRec::OnLeaderChanged(const resbuf* record, AcDbObjectId id) {
  if (!Same(m_key, Field(record, L"PARTSINF", L"0"))) return;
  FindOrAddBalloon(Field(record, L"BALLOON", L"0"), nullptr)->OnLeaderAppended(record, id);
}

// Completes the records from the stored lists and strips the data. An unreadable part list returns
// false before anything is removed, and RebuildTexts then skips Relink; failures of single
// balloons are not passed on.
bool CPartLinkRec::Reload() {
  if (m_id.isNull()) m_id = Live(m_key);
  if (!m_id.isNull()) {
    bool opened = false;
    ListHolder list;
    list.list = ReadList(m_id, kPartsListApp, opened);
    if (opened) {
      CBalloonHandleArray listed;
      if (!Tvx_ReadPartsBalloonList(list.list, &listed)) return false;
      AddListedBalloons(list.list);
      Tvx_RemoveBalloonXData(m_id);
    }
  }
  for (const auto& balloon : m_balloons) balloon->Reload();
  return true;
}

// Ties a balloon to this group's part if both lie in the same block, else to the part named by the
// key, else to none. Copying just a balloon of part 2A leaves m_id null, so the copy is tied to 2A
// and added to its list.
bool CPartLinkRec::Relink() {
  CBalloonXDataCtrl ctrl;
  ctrl.SetPartsInfoXData(m_id);
  AcDbObjectId source = Live(m_key);
  for (const auto& rec : m_balloons) {
    AcDbObjectId balloon = rec->BalloonId();
    // There is no object to write to, as with a listed balloon that was not copied along with its
    // part.
    if (balloon.isNull()) continue;
    bool ok = false;
    if (!m_id.isNull() && Tvx_IsSameOwnerBlock(m_id, balloon))
      ok = ctrl.SetBalloonXData(balloon, m_id);
    else if (!source.isNull() && Tvx_IsSameOwnerBlock(source, balloon))
      ok = ctrl.SetBalloonXData(balloon, source) && ctrl.AddBalloonToPart(source, balloon);
    else
      ok = ctrl.SetBalloonXData(balloon, AcDbObjectId::kNull);
    if (!ok) continue;
    // A leader's data names its balloon, so the balloon is done first; its list gains the leader
    // only if the leader's own data could be written.
    for (const auto& leader : rec->Leaders()) {
      AcDbObjectId id = leader->GetId();
      if (!id.isNull() && ctrl.SetLeaderXData(id, balloon, m_id)) ctrl.AddLeaderToBalloon(balloon, id);
    }
    if (!m_id.isNull()) {
      if (!ctrl.AddBalloonToPart(m_id, balloon)) continue;
      // For a changed part `source` and m_id are the same object; without the comparison the link
      // just added would be taken out again.
      if (!source.isNull() && source != m_id) Tvx_RemoveBalloonFromPart(source, balloon);
    }
  }
  return true;
}

// The data a copy brought along names the source's objects, so it is removed before Relink writes
// new data. The links themselves survive in the records in memory.
bool CPartLinkRec::FinishCopy() {
  if (!m_id.isNull()) Tvx_RemoveBalloonXData(m_id);
  for (const auto& rec : m_balloons) {
    AcDbObjectIdArray ids;
    rec->GetIds(ids);
    // A copied balloon still inserts its source's "*D" block.
    if (!rec->BalloonId().isNull()) Tvx_UnshareBalloonBlock(rec->BalloonId());
    for (int i = 0; i < ids.length(); ++i) Tvx_RemoveBalloonXData(ids[i]);
  }
  return Relink();
}

// The order matters: UpdateText reads the arrow lists from the balloons, Reload collects the
// handles and strips the data, and Relink writes it back.
bool CPartLinkRec::RebuildTexts(const CString& itemName, const CString& itemPrompt) {
  CString number;
  // m_id is null for the group "0" and when the part itself was not filed; `number` then stays
  // empty.
  if (!m_id.isNull() && !Tvx_GetPartsRefAttrValue(m_id, itemName, itemPrompt, number)) return false;
  for (const auto& balloon : m_balloons) balloon->UpdateText(m_id, number);
  if (Reload()) Relink();
  return true;
}

// Groups marked done are passed over, so after MarkDone the same key yields a new group.
CPartLinkRec* Tvx_FindOrAddPartLink(const CString& key, const resbuf* record, CPartLinkList& groups) {
  for (const auto& group : groups)
    if (!group->IsDone() && Same(group->Key(), key)) return group.get();
  groups.push_back(std::make_unique<CPartLinkRec>());
  groups.back()->SetKey(key, record);
  return groups.back().get();
}

// The flag is kept per document, and IsSuppressed answers true while it is on.
void Tvx_SetRefCloseCheck(bool on) {
  Tvx_SetCfgDocInt(acDocManager->curDocument(), L"REFCLOSECHKUtil02", on ? 1 : 0);
}

// ---- the document record's tracker ----

CPartLinkList& CDocData::GetCopyGroups() {
  if (!CopyGroups) CopyGroups = std::make_unique<CPartLinkList>();
  return *CopyGroups;
}

CPartLinkList& CDocData::GetChangeGroups() {
  if (!ChangeGroups) ChangeGroups = std::make_unique<CPartLinkList>();
  return *ChangeGroups;
}

// Sorts a new object into the group of its part. Copying part 2A with one balloon twice gives P1,
// B1, P2, B2: P2 finds the group taken by P1, closes it and opens a second group for 2A, which B2
// then joins. The same works when a balloon or leader comes first.
void CDocData::OnObjectAppended(const AcDbObject* entity) {
  if (Busy || !entity) return;
  ListHolder record;
  const int kind = Tvx_GetBalloonXDataKindOf(entity, &record.list);
  if (kind == 0) return;
  const AcDbObjectId id = entity->objectId();
  const CString mine = Field(record.list, L"MYHANDLE", L"0");
  CPartLinkList& groups = GetCopyGroups();
  if (kind == 1) {
    CPartLinkRec* group = Tvx_FindOrAddPartLink(mine, record.list, groups);
    if (group->IsDuplicate(mine, id)) {
      group->MarkDone();
      group = Tvx_FindOrAddPartLink(mine, record.list, groups);
    }
    ListHolder own;
    own.list = entity->xData(kPartsListApp);
    group->OnPartAppended(record.list, id, own.list);
  } else {
    const CString part = Field(record.list, L"PARTSINF", L"0");
    CPartLinkRec* group = Tvx_FindOrAddPartLink(part, nullptr, groups);
    bool duplicate = false;
    for (const auto& balloon : group->Balloons())
      duplicate = duplicate || (kind == 2 ? balloon->IsDuplicate(mine, id) : balloon->IsDuplicateLeader(mine, id));
    if (duplicate) {
      group->MarkDone();
      group = Tvx_FindOrAddPartLink(part, nullptr, groups);
    }
    if (kind == 2) {
      ListHolder own;
      own.list = entity->xData(kArrowListApp);
      group->OnBalloonAppended(record.list, id, own.list);
    } else {
      group->OnLeaderAppended(record.list, id);
    }
  }
  CopyPending = true;
}

// Files changes of objects whose MYHANDLE is their own handle. A fresh copy still carries its
// source's handle and is left to the copy groups.
void CDocData::FileChange(const AcDbObject* entity, const resbuf* record, int kind) {
  if (!entity || entity->objectId().isNull()) return;
  const AcDbObjectId id = entity->objectId();
  const CString mine = Field(record, L"MYHANDLE", L"0");
  if (!Same(mine, Tvx_IdToHandleText(id))) return;
  CPartLinkList& groups = GetChangeGroups();
  ListHolder own;
  if (kind == 1) {
    own.list = entity->xData(kPartsListApp);
    Tvx_FindOrAddPartLink(mine, record, groups)->OnPartChanged(record, id, own.list);
  } else if (kind == 2) {
    own.list = entity->xData(kArrowListApp);
    Tvx_FindOrAddPartLink(Field(record, L"PARTSINF", L"0"), nullptr, groups)->OnBalloonChanged(record, id, own.list);
  } else if (kind == 3) {
    const auto* leader = AcDbLeader::cast(entity);
    if (!leader) return;
    AcDbObjectId balloon;
    // Leaders with an older record version name their balloon in the data; for the others it is
    // AutoCAD's annotation object of the leader.
    if (Tvx_CompareVersion(Field(record, L"VERNUM", L""), kTvxRecordVersion) < 0) {
      CString named = Field(record, L"BALLOON", L"0");
      if (!IsSet(named)) return;
      balloon = Live(named);
    } else {
      balloon = leader->annotationObjId();
    }
    CString part;
    if (balloon.isNull() || !Tvx_GetBalloonPartHandle(balloon, part)) return;
    // The group is that of the balloon's part; OnLeaderChanged drops the leader if its own data
    // names a different part.
    Tvx_FindOrAddPartLink(part, nullptr, groups)->OnLeaderChanged(record, id);
  }
}

// Works off copies first and changes second, starting with the group filed last in both cases.
void CDocData::ProcessPending() {
  const bool busy = Busy;
  if (CopyGroups && !CopyGroups->empty()) {
    // Must be set before the loop: objects appended during processing would otherwise be filed
    // into the list being walked and invalidate its iterators.
    Busy = true;
    for (auto it = CopyGroups->rbegin(); it != CopyGroups->rend(); ++it) (*it)->FinishCopy();
    CopyGroups.reset();
    CopyPending = false;
  }
  CopyPending = false;
  if (ChangeGroups) {
    // The number item is read only when there is something to redraw: this runs after every command.
    CString name, prompt;
    if (!ChangeGroups->empty()) {
      CPartsInfoDef def;
      def.LoadFromSettings();
      if (CPartsInfoItem* item = def.FindBalloonNoItem()) {
        name = item->GetName();
        prompt = item->GetPrompt();
      }
    }
    Busy = true;
    for (auto it = ChangeGroups->rbegin(); it != ChangeGroups->rend(); ++it) (*it)->RebuildTexts(name, prompt);
    ChangeGroups.reset();
  }
  // A command of the module that processes its own changes stays busy afterwards.
  Busy = busy;
}

// U and the other names in the first test must match as a whole, since U as a prefix would also
// match UNION. The prefixes below are meant to reach further: SAVE also covers SAVEAS.
bool CDocData::IsSuppressed() const {
  if (Busy) return true;
  CString names = Tvx_ReadTextVar(L"CMDNAMES");
  names.MakeUpper();
  if (names == L"U" || names == L"TVX_OBJOFF" || names == L"TVX_OBJON" || names == L"COPY") return true;
  for (const wchar_t* prefix : {L"TVX_DETAIL", L"SAVE", L"QSAVE", L"TVX_SAVE", L"TVX_QSAVE"})
    if (names.Find(prefix) == 0) return true;
  return Tvx_GetCfgDocInt(acDocManager->curDocument(), L"REFCLOSECHKUtil02", 0) == 1;
}

void CDocData::WatchAppended(const AcDbObject* entity) {
  if (!AppendWatchOn || !entity || !AppendedIds) return;
  // An empty class list lets entities of every class through. Otherwise names are compared in
  // upper case, AcDbLeader as ACDBLEADER, the form StartAppendWatch stores.
  if (AppendWatchClasses && AppendWatchClasses->GetSize() > 0) {
    CString cls = entity->isA()->name();
    cls.MakeUpper();
    bool listed = false;
    for (int i = 0; i < static_cast<int>(AppendWatchClasses->GetSize()); ++i)
      listed = listed || (*AppendWatchClasses)[i] == cls;
    if (!listed) return;
  }
  AppendedIds->append(entity->objectId());
}

// Starting again discards the ids of a watch that was not ended.
void CDocData::StartAppendWatch(const CStringArray& classes) {
  AppendedIds = std::make_unique<AcDbObjectIdArray>();
  AppendWatchClasses = std::make_unique<CStringArray>();
  for (int i = 0; i < static_cast<int>(classes.GetSize()); ++i) {
    CString cls = classes[i];
    cls.MakeUpper();
    AppendWatchClasses->Add(cls);
  }
  AppendWatchOn = 1;
}

// The collected ids are added to what `ids` already holds; without a started watch it stays as it
// was.
void CDocData::EndAppendWatch(AcDbObjectIdArray& ids) {
  AppendWatchOn = 0;
  if (AppendedIds) ids.append(*AppendedIds);
  AppendedIds.reset();
  AppendWatchClasses.reset();
}
