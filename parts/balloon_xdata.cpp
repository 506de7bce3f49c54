/*
 * Links parts-information references, their balloons and the balloons' leaders through handle
 * texts in extended data. Each object has a main record with its own handle and the handles above
 * it, and the two upper levels also carry a list record of the members below. A list is changed by
 * reading it whole, editing it in memory and writing it back, and that works only on an owner that
 * already has its main record. The erase handlers follow these links from the erased object to its
 * neighbours and cut them there.
 */
#include "balloon_xdata.h"

#include <string>
#include <unordered_set>

#include "tvx_framelists.h"
#include "tvx_numeric.h"
#include "tvx_partsxdata.h"
#include "tvx_xdata.h"

namespace {

// Group codes of extended data: 1000 string, 1001 application name, 1002 brace, 1005 handle.
constexpr int kXdString = 1000, kXdAppName = 1001, kXdControl = 1002, kXdHandle = 1005;
constexpr wchar_t kPartsInfoApp[] = L"TVX_PARTSINFO";
constexpr wchar_t kBalloonApp[] = L"TVX_BALLOON";
constexpr wchar_t kLeaderApp[] = L"TVX_BALLOONLEADER";
constexpr wchar_t kArrowListApp[] = L"TVX_BALLOONARROWLIST";
constexpr wchar_t kPartsListApp[] = L"TVX_PARTSBALLOONLIST";

// The live object of a handle text: null for "0", a handle that names nothing or an erased one.
AcDbObjectId LiveId(const CString& handle) {
  // Starts null, so callers test the result with isNull and get no separate status.
  AcDbObjectId id;
  if (handle.IsEmpty() || handle == L"0") return id;
  Tvx_HandleToId(handle, id);
  return id;
}

// The counterpart of LiveId: a null id is written as "0", which reads back as null, so a missing
// link is still an explicit entry in the record.
CString HandleOf(AcDbObjectId id) {
  return id.isNull() ? CString(L"0") : Tvx_IdToHandleText(id);
}

CString ReadKey(const resbuf* xdata, const wchar_t* key, const wchar_t* def) {
  CString value;
  Tvx_GetXDataText(value, xdata, key, def);
  return value;
}

// The application's record on the object; null when it has none or cannot be opened. Erase
// handlers read the records of the entity just erased.
resbuf* ReadRecord(AcDbObjectId id, const wchar_t* app, bool* opened = nullptr) {
  AcDbObject* object = nullptr;
  if (opened) *opened = false;
  // The last argument opens erased objects too. A caller that wants live objects only has to
  // filter with LiveId or IsKind beforehand.
  if (id.isNull() || acdbOpenObject(object, id, AcDb::kForRead, true) != Acad::eOk) return nullptr;
  if (opened) *opened = true;
  // xData returns a newly allocated chain that outlives the close. The caller has to free it with
  // acutRelRb.
  resbuf* list = object->xData(app);
  object->close();
  return list;
}

// Registers the list's application and sets it on the entity, which must be of `cls` when given.
bool WriteRecord(AcDbObjectId id, resbuf* list, AcRxClass* cls) {
  // setXData refuses an application name that is not registered, so this comes first. It relies on
  // the list starting with its 1001 element.
  acdbRegApp(list->resval.rstring);
  AcDbEntity* entity = nullptr;
  bool ok = false;
  if (acdbOpenObject(entity, id, AcDb::kForWrite) == Acad::eOk) {
    if (!cls || entity->isKindOf(cls)) ok = entity->setXData(list) == Acad::eOk;
    entity->close();
  }
  // The list is taken over and freed on success and failure alike: callers must not touch it after
  // the call.
  acutRelRb(list);
  return ok;
}

// The erased entity's own record: notifications hand the entity over still open, so it is read
// through the pointer when there is one.
resbuf* OwnRecord(const AcDbObject* self, AcDbObjectId id, const wchar_t* app) {
  // Both branches return a chain that the caller frees.
  return self ? self->xData(app) : ReadRecord(id, app);
}

// False also for an erased entity, because the open does not ask for erased objects.
bool IsKind(AcDbObjectId id, AcRxClass* cls) {
  AcDbEntity* entity = nullptr;
  if (id.isNull() || acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) return false;
  bool kind = entity->isKindOf(cls);
  entity->close();
  return kind;
}

// Compares without case, as ReadHandleList does: "2af" and "2AF" are the same entry.
bool ContainsHandle(const CBalloonHandleArray& entries, const CString& handle) {
  for (const auto& entry : entries)
    if (entry->handle.CompareNoCase(handle) == 0) return true;
  return false;
}

// Replaces the whole list record. Handles "2A", "0", "31" give the application name, "{", 2A, 31,
// "}": empty and "0" entries are dropped. With nothing left the bare pair of braces is written,
// which ReadHandleList accepts as an empty list.
bool WriteHandleList(AcDbObjectId owner, const wchar_t* listApp, const std::vector<CString>& handles) {
  resbuf* list = acutBuildList(kXdAppName, listApp, kXdControl, L"{", 0);
  // The end of the chain is carried along, so each handle is appended without walking the list
  // again.
  resbuf* tail = list;
  while (tail->rbnext) tail = tail->rbnext;
  for (const CString& handle : handles) {
    if (handle.IsEmpty() || handle == L"0") continue;
    tail->rbnext = acutBuildList(kXdHandle, handle.GetString(), 0);
    tail = tail->rbnext;
  }
  tail->rbnext = acutBuildList(kXdControl, L"}", 0);
  return WriteRecord(owner, list, nullptr);
}

// The owner's list record when it carries its main record; false when it has no main record,
// cannot be opened or its list does not parse.
bool ReadOwnerList(CBalloonXDataCtrl& ctrl, AcDbObjectId owner, const wchar_t* mainApp, const wchar_t* listApp,
                   CBalloonHandleArray* entries) {
  // The main record is only tested for presence and freed at once. A missing list record is no
  // failure: it reads as an empty list, which is how the first member gets in.
  bool opened = false;
  resbuf* main = ReadRecord(owner, mainApp, &opened);
  if (!opened || !main) return false;
  acutRelRb(main);
  resbuf* list = ReadRecord(owner, listApp);
  bool ok = ctrl.ReadHandleList(list, listApp, entries);
  if (list) acutRelRb(list);
  return ok;
}

// The leader must be open for write. The offset is cleared even when nothing was attached, so none
// is left over for the next annotation.
void DetachAnnotation(AcDbLeader* leader) {
  if (!leader->annotationObjId().isNull()) leader->detachAnnotation();
  leader->setAnnotationOffset(AcGeVector3d(0, 0, 0));
}

bool IsNumberTextTag(const wchar_t* tag) {
  return tag && (CString(tag).CompareNoCase(L"BALLOONTEXT") == 0 || CString(tag).CompareNoCase(L"BALLOONTEXT2") == 0);
}

}  // namespace

// A null id counts as done, while an object that is not a block reference fails before a record is
// built.
bool CBalloonXDataCtrl::SetPartsInfoXData(AcDbObjectId part) {
  if (part.isNull()) return true;
  if (!IsKind(part, AcDbBlockReference::desc())) return false;
  resbuf* list = acutBuildList(kXdAppName, kPartsInfoApp, kXdString, L"VERNUM", kXdString, kTvxRecordVersion,
                               kXdString, L"MYHANDLE", kXdHandle, HandleOf(part).GetString(), 0);
  return WriteRecord(part, list, AcDbBlockReference::desc());
}

// The text rule runs first and can fail, for instance on a block without attribute definitions;
// then no record is written. A null part makes the number texts variable and stores PARTSINF as
// "0".
bool CBalloonXDataCtrl::SetBalloonXData(AcDbObjectId balloon, AcDbObjectId part) {
  if (balloon.isNull()) return true;
  if (!Tvx_SetBalloonTextConstant(balloon, !part.isNull())) return false;
  resbuf* list = acutBuildList(kXdAppName, kBalloonApp, kXdString, L"VERNUM", kXdString, kTvxRecordVersion,
                               kXdString, L"MYHANDLE", kXdHandle, HandleOf(balloon).GetString(), kXdString,
                               L"PARTSINF", kXdHandle, HandleOf(part).GetString(), 0);
  return WriteRecord(balloon, list, AcDbBlockReference::desc());
}

// Opens the leader itself instead of going through WriteRecord, because the annotation has to
// change together with the record. A null balloon leaves the leader detached with BALLOON "0".
bool CBalloonXDataCtrl::SetLeaderXData(AcDbObjectId leaderId, AcDbObjectId balloon, AcDbObjectId part) {
  if (leaderId.isNull()) return true;
  resbuf* list = acutBuildList(kXdAppName, kLeaderApp, kXdString, L"VERNUM", kXdString, kTvxRecordVersion,
                               kXdString, L"MYHANDLE", kXdHandle, HandleOf(leaderId).GetString(), kXdString,
                               L"BALLOON", kXdHandle, HandleOf(balloon).GetString(), kXdString, L"PARTSINF",
                               kXdHandle, HandleOf(part).GetString(), 0);
  // WriteRecord is not used here, so the application is registered by hand before setXData.
  acdbRegApp(kLeaderApp);
  AcDbLeader* leader = nullptr;
  bool ok = false;
  if (acdbOpenObject(leader, leaderId, AcDb::kForWrite) == Acad::eOk) {
    ok = leader->setXData(list) == Acad::eOk;
    // The annotation changes only once the record was accepted. The old one is detached before the
    // new one is attached, and evaluateLeader then fits the leader to the balloon.
    if (ok) {
      DetachAnnotation(leader);
      if (!balloon.isNull()) {
        leader->attachAnnotation(balloon);
        leader->evaluateLeader();
      }
    }
    leader->close();
  }
  acutRelRb(list);
  return ok;
}

// Accepts exactly the application name, "{", handles and "}". New handles are appended to what
// `out` already holds. After false, the handles read before the fault are still in `out`, so
// callers must check the result before using it.
bool CBalloonXDataCtrl::ReadHandleList(const resbuf* xdata, const wchar_t* appName, CBalloonHandleArray* out) {
  if (!out) return false;
  if (!xdata) return true;
  const resbuf* rb = xdata;
  if (rb->restype != kXdAppName || !rb->resval.rstring || wcscmp(rb->resval.rstring, appName) != 0) return false;
  rb = rb->rbnext;
  if (!rb || rb->restype != kXdControl || !rb->resval.rstring || wcscmp(rb->resval.rstring, L"{") != 0)
    return false;
  // Handles compare without case; a set keeps a long list linear.
  std::unordered_set<std::wstring> seen;
  // Entries already in the array count as seen, so reading a second list into it adds only new
  // handles.
  for (const auto& entry : *out) {
    CString key = entry->handle;
    seen.insert(std::wstring(key.MakeUpper()));
  }
  for (rb = rb->rbnext; rb; rb = rb->rbnext) {
    if (rb->restype == kXdHandle) {
      CString handle = rb->resval.rstring ? rb->resval.rstring : L"";
      CString key = handle;
      // insert reports whether the key was new: the handles 2A, 2a, 31 give the two entries 2A and
      // 31, in the spelling and order first met.
      if (seen.insert(std::wstring(key.MakeUpper())).second) {
        auto entry = std::make_unique<CBalloonHandleEntry>();
        entry->handle = handle;
        out->push_back(std::move(entry));
      }
    } else if (rb->restype == kXdControl) {
      // The closing brace ends the reading and what follows it is not looked at. A nested "{"
      // makes the list malformed.
      return rb->resval.rstring && wcscmp(rb->resval.rstring, L"}") == 0;
    } else {
      return false;
    }
  }
  // The chain ended without a closing brace.
  return false;
}

// A null owner counts as done, and a member already listed causes no write. When the list is
// rewritten, handles that no longer name a live object are dropped: 2A (erased) and 31 plus new 40
// become 31 and 40.
bool CBalloonXDataCtrl::AddToHandleList(AcDbObjectId owner, AcDbObjectId member, const wchar_t* mainApp,
                                        const wchar_t* listApp) {
  if (owner.isNull()) return true;
  CString memberHandle = HandleOf(member);
  CBalloonHandleArray entries;
  if (!ReadOwnerList(*this, owner, mainApp, listApp, &entries)) return false;
  if (ContainsHandle(entries, memberHandle)) return true;
  std::vector<CString> handles;
  for (const auto& entry : entries)
    if (!LiveId(entry->handle).isNull()) handles.push_back(entry->handle);
  handles.push_back(memberHandle);
  return WriteHandleList(owner, listApp, handles);
}

// Drops only the given member and, unlike AddToHandleList, leaves other entries alone even if
// their objects are gone.
bool CBalloonXDataCtrl::RemoveFromHandleList(AcDbObjectId owner, AcDbObjectId member, const wchar_t* mainApp,
                                             const wchar_t* listApp) {
  if (owner.isNull() || member.isNull()) return true;
  CString memberHandle = HandleOf(member);
  CBalloonHandleArray entries;
  if (!ReadOwnerList(*this, owner, mainApp, listApp, &entries)) return false;
  std::vector<CString> handles;
  for (const auto& entry : entries)
    if (entry->handle.CompareNoCase(memberHandle) != 0) handles.push_back(entry->handle);
  // An owner without members carries no list record at all, rather than an empty pair of braces.
  if (handles.empty()) {
    Tvx_RemoveXdata(owner, listApp);
    return true;
  }
  return WriteHandleList(owner, listApp, handles);
}

// For a part that is not null this fails until SetPartsInfoXData has written its main record. The
// balloon's own PARTSINF is not set here: that takes SetBalloonXData.
bool CBalloonXDataCtrl::AddBalloonToPart(AcDbObjectId part, AcDbObjectId balloon) {
  return AddToHandleList(part, balloon, kPartsInfoApp, kPartsListApp);
}

// Needs the balloon's main record first, so SetBalloonXData comes before this. The leader's side
// of the link is written by SetLeaderXData.
bool CBalloonXDataCtrl::AddLeaderToBalloon(AcDbObjectId balloon, AcDbObjectId leader) {
  return AddToHandleList(balloon, leader, kBalloonApp, kArrowListApp);
}

bool Tvx_ReadBalloonArrowList(const resbuf* xdata, CBalloonHandleArray* out) {
  CBalloonXDataCtrl ctrl;
  return ctrl.ReadHandleList(xdata, kArrowListApp, out);
}

bool Tvx_ReadPartsBalloonList(const resbuf* xdata, CBalloonHandleArray* out) {
  CBalloonXDataCtrl ctrl;
  return ctrl.ReadHandleList(xdata, kPartsListApp, out);
}

// Changes the part's list only: the balloon's record still names the part afterwards.
bool Tvx_RemoveBalloonFromPart(AcDbObjectId part, AcDbObjectId balloon) {
  CBalloonXDataCtrl ctrl;
  return ctrl.RemoveFromHandleList(part, balloon, kPartsInfoApp, kPartsListApp);
}

bool Tvx_RemoveBalloonXData(AcDbObjectId entity) {
  return Tvx_StripPartsXData(entity);
}

// The list is handed over only when `xdata` is given and is freed here otherwise. Kind 0 goes with
// a null list.
int Tvx_GetBalloonXDataKindOf(const AcDbObject* object, resbuf** xdata) {
  if (xdata) *xdata = nullptr;
  if (!object) return 0;
  // Asked for every appended object: the exact class (one per name) is compared, not its name.
  const AcRxClass* cls = object->isA();
  int kind = 0;
  resbuf* list = nullptr;
  if (cls == AcDbLeader::desc()) {
    if ((list = object->xData(kLeaderApp)) != nullptr) kind = 3;
  } else if (cls == AcDbBlockReference::desc()) {
    // A reference that carries both records counts as parts information, since that record is
    // asked for first.
    if ((list = object->xData(kPartsInfoApp)) != nullptr)
      kind = 1;
    else if ((list = object->xData(kBalloonApp)) != nullptr)
      kind = 2;
  }
  if (xdata)
    *xdata = list;
  else if (list)
    acutRelRb(list);
  return kind;
}

// An erased entity gives 0, because it is not opened. `xdata` is cleared before any return, so
// callers can test it without looking at the kind.
int Tvx_GetBalloonXDataKind(AcDbObjectId entity, resbuf** xdata) {
  if (xdata) *xdata = nullptr;
  AcDbEntity* object = nullptr;
  if (entity.isNull() || acdbOpenObject(object, entity, AcDb::kForRead) != Acad::eOk) return 0;
  int kind = Tvx_GetBalloonXDataKindOf(object, xdata);
  object->close();
  return kind;
}

// `handle` is changed only for a balloon. True with "0" is a balloon that is linked to no part.
bool Tvx_GetBalloonPartHandle(AcDbObjectId balloon, CString& handle) {
  resbuf* list = nullptr;
  int kind = Tvx_GetBalloonXDataKind(balloon, &list);
  if (kind == 2) handle = ReadKey(list, L"PARTSINF", L"0");
  if (list) acutRelRb(list);
  return kind == 2;
}

// True with a null `part` means a balloon whose part is missing or erased. False means the object
// is no balloon.
bool Tvx_GetBalloonPart(AcDbObjectId balloon, AcDbObjectId& part) {
  part = AcDbObjectId::kNull;
  CString handle;
  if (!Tvx_GetBalloonPartHandle(balloon, handle)) return false;
  part = LiveId(handle);
  return true;
}

// Compares the owning block table records, such as model space against a layout. A null or erased
// object on either side gives false.
bool Tvx_IsSameOwnerBlock(AcDbObjectId a, AcDbObjectId b) {
  AcDbEntity* first = nullptr;
  if (a.isNull() || acdbOpenObject(first, a, AcDb::kForRead) != Acad::eOk) return false;
  AcDbObjectId ownerA = first->ownerId();
  first->close();
  AcDbEntity* second = nullptr;
  if (b.isNull() || acdbOpenObject(second, b, AcDb::kForRead) != Acad::eOk) return false;
  AcDbObjectId ownerB = second->ownerId();
  second->close();
  return ownerA == ownerB;
}

// No list means nothing to erase and gives true. The handles are copied out before the first
// erase, so the loop does not depend on the list record staying unchanged meanwhile. Leaders that
// are gone or cannot be opened are passed over.
bool Tvx_EraseBalloonLeaders(AcDbObjectId balloon) {
  if (!IsKind(balloon, AcDbBlockReference::desc())) return false;
  resbuf* list = ReadRecord(balloon, kArrowListApp);
  if (!list) return true;
  CBalloonHandleArray entries;
  bool ok = Tvx_ReadBalloonArrowList(list, &entries);
  acutRelRb(list);
  if (!ok) return false;
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    AcDbObjectId id = LiveId((*it)->handle);
    AcDbEntity* leader = nullptr;
    if (id.isNull() || acdbOpenObject(leader, id, AcDb::kForWrite) != Acad::eOk) continue;
    leader->erase();
    leader->close();
  }
  return true;
}

// Works in two steps: first the definitions in the block, then the attributes of this one
// reference. A constant definition has no attribute on a reference, so attributes are erased when
// the texts become constant and created when they become variable.
bool Tvx_SetBalloonTextConstant(AcDbObjectId balloonId, bool constant) {
  AcDbBlockReference* balloon = nullptr;
  if (balloonId.isNull() || acdbOpenObject(balloon, balloonId, AcDb::kForRead) != Acad::eOk) return false;
  AcDbBlockTableRecord* block = nullptr;
  if (acdbOpenObject(block, balloon->blockTableRecord(), AcDb::kForWrite) != Acad::eOk) {
    balloon->close();
    return false;
  }
  if (!block->hasAttributeDefinitions()) {
    block->close();
    balloon->close();
    return false;
  }
  AcDbObjectId firstDef, secondDef;
  bool changed = false;
  AcDbBlockTableRecordIterator* it = nullptr;
  block->newIterator(it);
  for (; it && !it->done(); it->step()) {
    AcDbEntity* entity = nullptr;
    if (it->getEntity(entity, AcDb::kForWrite) != Acad::eOk) continue;
    // The ids are noted even when the constancy already fits, because the variable branch below
    // creates attributes for both tags.
    if (auto* def = AcDbAttributeDefinition::cast(entity); def && IsNumberTextTag(def->tagConst())) {
      (CString(def->tagConst()).CompareNoCase(L"BALLOONTEXT") == 0 ? firstDef : secondDef) = def->objectId();
      if (def->isConstant() != constant) {
        def->setConstant(constant);
        changed = true;
      }
    }
    entity->close();
  }
  delete it;
  block->close();
  // Runs only if a definition really changed. A second call with the same value therefore neither
  // erases nor duplicates attributes.
  if (changed && balloon->upgradeOpen() == Acad::eOk) {
    if (constant) {
      AcDbObjectIterator* attrs = balloon->attributeIterator();
      for (; attrs && !attrs->done(); attrs->step()) {
        AcDbAttribute* attr = nullptr;
        if (acdbOpenObject(attr, attrs->objectId(), AcDb::kForWrite) != Acad::eOk) continue;
        if (IsNumberTextTag(attr->tagConst())) attr->erase();
        attr->close();
      }
      delete attrs;
    } else {
      for (AcDbObjectId defId : {firstDef, secondDef}) {
        AcDbAttributeDefinition* def = nullptr;
        if (defId.isNull() || acdbOpenObject(def, defId, AcDb::kForRead) != Acad::eOk) continue;
        auto* attr = new AcDbAttribute();
        attr->setPropertiesFrom(def);
        // The block transform carries the definition's position and size from block coordinates to
        // where the reference stands in the drawing.
        attr->setAttributeFromBlock(def, balloon->blockTransform());
        def->close();
        // Once appended, the attribute belongs to the drawing and is closed. If that fails it is
        // still ours and has to be deleted.
        if (balloon->appendAttribute(attr) == Acad::eOk)
          attr->close();
        else
          delete attr;
      }
    }
    // The reference is marked as changed so that it is drawn again with the new texts.
    balloon->recordGraphicsModified();
    balloon->downgradeOpen();
  }
  balloon->close();
  return true;
}

// The leaders stay in the drawing as plain ones, without record or annotation. An unreadable arrow
// list skips them, but the balloon is still taken off its part's list.
bool Tvx_OnBalloonErased(AcDbObjectId balloon, const resbuf* xdata, const AcDbObject* self) {
  resbuf* arrows = OwnRecord(self, balloon, kArrowListApp);
  CBalloonHandleArray entries;
  if (Tvx_ReadBalloonArrowList(arrows, &entries)) {
    for (const auto& entry : entries) {
      AcDbObjectId leaderId = LiveId(entry->handle);
      if (leaderId.isNull()) continue;
      Tvx_RemoveBalloonXData(leaderId);
      AcDbLeader* leader = nullptr;
      if (acdbOpenObject(leader, leaderId, AcDb::kForWrite) != Acad::eOk) continue;
      DetachAnnotation(leader);
      leader->close();
    }
  }
  if (arrows) acutRelRb(arrows);
  CString partHandle = ReadKey(xdata, L"PARTSINF", L"0");
  // "0" is a balloon without a part and ends well. A handle that names no live object is reported
  // as false.
  if (partHandle == L"0") return true;
  AcDbObjectId part = LiveId(partHandle);
  if (part.isNull()) return false;
  return Tvx_RemoveBalloonFromPart(part, balloon);
}

// Finds the balloon in one of two ways, depending on the record's version, and then takes the
// leader off its list.
bool Tvx_OnBalloonLeaderErased(AcDbObjectId leaderId, const resbuf* xdata, const AcDbObject* self) {
  CString version = ReadKey(xdata, L"VERNUM", L"");
  AcDbObjectId balloon;
  // An empty version counts as 0.0.0 and so as older than 1.1.0.
  if (Tvx_CompareVersion(version, kTvxRecordVersion) < 0) {
    // Older records name the balloon themselves, but only the leader's own record counts.
    if (ReadKey(xdata, L"MYHANDLE", L"0").CompareNoCase(HandleOf(leaderId)) != 0) return false;
    CString balloonHandle = ReadKey(xdata, L"BALLOON", L"0");
    if (balloonHandle == L"0") return true;
    balloon = LiveId(balloonHandle);
  } else {
    AcDbLeader* leader = nullptr;
    // Inside a notification the leader is already open and is read through `self`. Otherwise it is
    // opened although erased.
    if (const AcDbLeader* open = AcDbLeader::cast(self)) {
      balloon = open->annotationObjId();
    } else if (acdbOpenObject(leader, leaderId, AcDb::kForRead, true) == Acad::eOk) {
      balloon = leader->annotationObjId();
      leader->close();
    }
    // An erased balloon needs no upkeep of its list, so this case ends as success below.
    if (!balloon.isNull() && balloon.isErased()) balloon = AcDbObjectId::kNull;
  }
  if (balloon.isNull()) return true;
  CBalloonXDataCtrl ctrl;
  return ctrl.RemoveFromHandleList(balloon, leaderId, kBalloonApp, kArrowListApp);
}

// The balloons and leaders survive the part: each balloon gets PARTSINF "0" and variable number
// texts, and its leaders are written again with the balloon but without the part.
bool Tvx_OnPartsInfoErased(AcDbObjectId part, const resbuf* xdata, const AcDbObject* self) {
  resbuf* list = OwnRecord(self, part, kPartsListApp);
  if (!list) return true;
  CBalloonHandleArray balloons;
  bool ok = Tvx_ReadPartsBalloonList(list, &balloons);
  acutRelRb(list);
  if (!ok) return false;
  CBalloonXDataCtrl ctrl;
  for (const auto& entry : balloons) {
    AcDbObjectId balloon = LiveId(entry->handle);
    if (balloon.isNull()) continue;
    resbuf* arrows = ReadRecord(balloon, kArrowListApp);
    CBalloonHandleArray leaders;
    bool parsed = Tvx_ReadBalloonArrowList(arrows, &leaders);
    if (arrows) acutRelRb(arrows);
    // A balloon with a malformed leader list is left as it was. One with no list parses as empty
    // and is still unlinked.
    if (!parsed) continue;
    ctrl.SetBalloonXData(balloon, AcDbObjectId::kNull);
    for (const auto& leader : leaders) {
      AcDbObjectId leaderId = LiveId(leader->handle);
      if (!leaderId.isNull()) ctrl.SetLeaderXData(leaderId, balloon, AcDbObjectId::kNull);
    }
  }
  return true;
}

// The shorter version is filled up with zeros, so "1.1" equals "1.1.0", and "1.10" is newer than
// "1.9" because 10 > 9. Null counts as empty, and empty as 0.
int Tvx_CompareVersion(const wchar_t* a, const wchar_t* b) {
  CStringArray left, right;
  Tvx_SplitString(a ? a : L"", L".", left);
  Tvx_SplitString(b ? b : L"", L".", right);
  while (left.GetSize() < right.GetSize()) left.Add(L"0");
  while (right.GetSize() < left.GetSize()) right.Add(L"0");
  for (int i = 0; i < static_cast<int>(left.GetSize()); ++i) {
    long x = wcstol(left[i], nullptr, 10);
    long y = wcstol(right[i], nullptr, 10);
    if (x != y) return x > y ? 1 : -1;
  }
  return 0;
}
