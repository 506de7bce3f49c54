/*
 * Collects, while a command runs, which leaders, texts and chamfer lines belong together, using
 * the links stored in their xdata. NoteAppended accepts new entities in whatever order they
 * arrive: a leader or a part looks for an entry in m_appendedLeaders under the stored handle and
 * fills its free id slot, or a new entry is started. A part whose leader record cannot be read
 * goes to DropChildLink. For changed entities, ReadXdata and the SetTextChild and SetLineChild
 * setters can run in either order, because a handle and its id move between slots as a pair.
 */
#include "leader_data.h"

#include "dim_docdata.h"
#include "dim_reactors.h"
#include "tvx_leaderxdata.h"
#include "tvx_numeric.h"

namespace {

constexpr const TCHAR* kParentApp = L"TVXLEADER";
constexpr const TCHAR* kChildApp = L"TVXLEADERCHILD";

CString XdataText(const resbuf* xdata, const TCHAR* key, const TCHAR* missing) {
  TCHAR value[256] = L"";
  return Tvx_GetXdataText(xdata, key, value) ? CString(value) : CString(missing);
}

// One link pair of the parent record: the first key's value takes the first slot unless that slot
// already holds another handle; a swap keeps each id with its handle.
void ReadPair(const resbuf* parent, const TCHAR* key1, const TCHAR* key2, CString& first, CString& second,
              AcDbObjectId& firstId, AcDbObjectId& secondId, int& swapped) {
  // Example: the record names A then B, and the first slot already holds B. A goes to the second
  // slot with swapped = 1, B matches the first slot, and the final swap gives A, B with the ids
  // moved along.
  CString value1 = XdataText(parent, key1, L"0");
  if (!first.IsEmpty() && first != value1) {
    second = value1;
    swapped = 1;
  } else {
    first = value1;
    swapped = 0;
  }
  CString value2 = XdataText(parent, key2, L"0");
  if (!first.IsEmpty() && first != value2)
    second = value2;
  else
    first = value2;
  if (swapped == 1) {
    std::swap(first, second);
    std::swap(firstId, secondId);
  }
}

// The caller must release the returned chain with acutRelRb. Null means a null id, an object that
// does not open, or no data under this application.
resbuf* ReadRecord(AcDbObjectId id, const TCHAR* app) {
  AcDbObject* obj = nullptr;
  if (id.isNull() || acdbOpenObject(obj, id, AcDb::kForRead) != Acad::eOk) return nullptr;
  resbuf* xdata = obj->xData(app);
  obj->close();
  return xdata;
}

}  // namespace

void CLeaderData::ReadLinks(AcDbObjectId leader, const resbuf* parent) {
  leaderId = leader;
  // A missing key reads as "0" here and takes part in the slot choice like a handle, whereas
  // ReadXdata skips it.
  ReadPair(parent, L"FIRSTTEXT", L"SECONDTEXT", firstText, secondText, firstTextId, secondTextId, textsSwapped);
  ReadPair(parent, L"CHMFERLINE", L"CHMFERSUBLINE", chamferLine, chamferSubLine, chamferLineId, chamferSubLineId,
           linesSwapped);
  leaderType = XdataText(parent, L"LEADERTYPE", L"");
}

namespace {

// A pair of the parent record into a record that may already hold handles of this command: each
// id keeps the handle it was found under.
void ReadPairXdata(const resbuf* parent, const TCHAR* key1, const TCHAR* key2, CString& first, CString& second,
                   AcDbObjectId& firstId, AcDbObjectId& secondId) {
  TCHAR value[256] = L"";
  if (Tvx_GetXdataText(parent, key1, value)) {
    // A part met earlier may sit in the first slot under a different handle. It steps down to the
    // second slot with its id, which leaves the first for the handle the record puts there.
    if (!first.IsEmpty() && first != value) {
      second = first;
      std::swap(firstId, secondId);
    }
    first = value;
  }
  if (Tvx_GetXdataText(parent, key2, value)) {
    if (first.IsEmpty() || first != value) {
      second = value;
    } else {
      // The second key names the part now held in the first slot, as happens when the first key is
      // missing, so the two slots change places.
      first = second;
      second = value;
      std::swap(firstId, secondId);
    }
  }
}

}  // namespace

void CLeaderData::ReadXdata(const resbuf* parent) {
  ReadPairXdata(parent, L"FIRSTTEXT", L"SECONDTEXT", firstText, secondText, firstTextId, secondTextId);
  ReadPairXdata(parent, L"CHMFERLINE", L"CHMFERSUBLINE", chamferLine, chamferSubLine, chamferLineId,
                chamferSubLineId);
  TCHAR type[256] = L"";
  if (Tvx_GetXdataText(parent, L"LEADERTYPE", type)) leaderType = type;
  for (int i = 0; i < kLdrPointCount; ++i) Tvx_GetXdataPoint(parent, kTvxLeaderPointKeys[i], points[i]);
}

void CLeaderData::SetTextChild(AcDbObjectId id, const TCHAR* handle) {
  // An empty first slot, or one with the same handle, takes the part, so repeated calls for one
  // entity do not spread it over both slots.
  if (!firstText.IsEmpty() && firstText != handle) {
    secondText = handle;
    secondTextId = id;
  } else {
    firstText = handle;
    firstTextId = id;
  }
}

void CLeaderData::SetLineChild(AcDbObjectId id, const TCHAR* handle) {
  if (!chamferLine.IsEmpty() && chamferLine != handle) {
    chamferSubLine = handle;
    chamferSubLineId = id;
  } else {
    chamferLine = handle;
    chamferLineId = id;
  }
}

int CData::FindLeaderIndex(const TCHAR* handle, const std::vector<CLeaderData*>& leaders) const {
  for (size_t i = 0; i < leaders.size(); ++i)
    if (leaders[i]->myHandle == handle) return static_cast<int>(i);
  return -1;
}

CLeaderData* CData::FindOrAddLeader(const TCHAR* handle, std::vector<CLeaderData*>& leaders) {
  int index = FindLeaderIndex(handle, leaders);
  if (index >= 0) return leaders[index];
  // The list stores the raw pointer, so the entry must stay allocated for as long as the list
  // refers to it.
  auto* leader = new CLeaderData();
  leader->myHandle = handle;
  leaders.push_back(leader);
  return leader;
}

void CData::DropChildLink(AcDbObjectId id, const TCHAR* ownHandle) {
  CfuncReactor::Unlink(id, kChildApp);
  AcDbObject* obj = nullptr;
  if (acdbOpenObject(obj, id, AcDb::kForRead) == Acad::eOk) {
    // Reads the child record again after Unlink: if it is gone the work is done. If it is still
    // there, or the object did not open, an entry is queued below.
    resbuf* left = obj->xData(kChildApp);
    obj->close();
    if (!left) return;
    acutRelRb(left);
  }
  // A copy is still open while it is appended: a record without a leader strips its link when the
  // command ends.
  auto* leader = new CLeaderData();
  leader->firstText = ownHandle;
  leader->firstTextId = id;
  m_appendedLeaders.push_back(leader);
}

AcDbObjectId* CLeaderData::SlotOf(const TCHAR* handle) {
  if (firstText.CompareNoCase(handle) == 0) return &firstTextId;
  if (secondText.CompareNoCase(handle) == 0) return &secondTextId;
  if (chamferLine.CompareNoCase(handle) == 0) return &chamferLineId;
  if (chamferSubLine.CompareNoCase(handle) == 0) return &chamferSubLineId;
  return nullptr;
}

void CData::NoteAppended(const resbuf* parent, const resbuf* child, AcDbObjectId id) {
  if (id.isNull()) return;
  if (parent) {
    // Entries are matched by the handle written in the xdata, not by the entity's own handle. A
    // second leader with the same stored handle but another id therefore gets an entry of its own.
    CString handle = XdataText(parent, L"MYHANDLE", L"");
    for (CLeaderData* leader : m_appendedLeaders) {
      if (leader->myHandle.CompareNoCase(handle) != 0) continue;
      // A null leaderId means that a part arrived first and started the entry; the leader now
      // completes it.
      if (leader->leaderId.isNull() || leader->leaderId == id) {
        leader->leaderId = id;
        return;
      }
    }
    auto* leader = new CLeaderData();
    leader->ReadLinks(id, parent);
    leader->myHandle = handle;
    m_appendedLeaders.push_back(leader);
    return;
  }
  if (!child) return;
  CString owner = XdataText(child, L"LEADER", L"");
  CString own = XdataText(child, L"MYHANDLE", L"");
  for (CLeaderData* leader : m_appendedLeaders) {
    if (leader->myHandle.CompareNoCase(owner) != 0) continue;
    // Slots in order; the first equal one still free (or holding this part) takes it.
    AcDbObjectId* slots[] = {&leader->firstTextId, &leader->secondTextId, &leader->chamferLineId,
                             &leader->chamferSubLineId};
    const CString* handles[] = {&leader->firstText, &leader->secondText, &leader->chamferLine,
                                &leader->chamferSubLine};
    for (int i = 0; i < 4; ++i) {
      if (handles[i]->CompareNoCase(own) != 0) continue;
      if (slots[i]->isNull() || *slots[i] == id) {
        *slots[i] = id;
        return;
      }
    }
    // The search ends at the first entry of this owner; a part that found no free slot there goes
    // on to a fresh entry.
    break;
  }
  AcDbObjectId ownerId;
  Tvx_HandleToId(owner, ownerId);
  resbuf* ownerParent = ReadRecord(ownerId, kParentApp);
  if (!ownerParent) {
    DropChildLink(id, own);
    return;
  }
  auto* leader = new CLeaderData();
  // The null leader id leaves the entry open, so that the leader can fill it in if it is appended
  // later.
  leader->ReadLinks(AcDbObjectId(), ownerParent);
  acutRelRb(ownerParent);
  leader->myHandle = owner;
  if (AcDbObjectId* slot = leader->SlotOf(own)) {
    *slot = id;
    m_appendedLeaders.push_back(leader);
    return;
  }
  // The owner's record does not name this part. The entry is in no list yet, so it is freed here
  // before the link is dropped.
  delete leader;
  DropChildLink(id, own);
}
