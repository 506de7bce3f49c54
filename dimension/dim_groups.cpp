// Named groups as plain collections: an object belongs to at most one group made here, so making
// or editing a group first takes its objects out of every other group.
#include <cwctype>
#include <vector>

#include "dim_commands.h"
#include "dim_entsel.h"
#include "dim_lisp.h"
#include "tvx_selids.h"

using namespace dimlisp;

namespace {

AcDbDatabase* WorkingDb() { return acdbHostApplicationServices()->workingDatabase(); }

// Calls `visit(group, name)` for every group of the dictionary, opened for `mode`; false (with the
// message printed) when the dictionary or its iterator cannot be had.
template <class Visit>
bool ForEachGroup(AcDb::OpenMode mode, Visit visit) {
  AcDbDictionary* dict = nullptr;
  AcDbDatabase* db = WorkingDb();
  if (!db || db->getGroupDictionary(dict, AcDb::kForRead) != Acad::eOk) {
    acutPrintf(L"\nCannot get group dictionary.");
    return false;
  }
  AcDbDictionaryIterator* it = dict->newIterator();
  if (!it) {
    dict->close();
    acutPrintf(L"\nCannot get group dictionary iterator.");
    return false;
  }
  std::vector<std::pair<AcDbObjectId, CString>> entries;
  for (; !it->done(); it->next()) entries.emplace_back(it->objectId(), CString(it->name()));
  delete it;
  dict->close();
  for (const auto& entry : entries) {
    AcDbObject* obj = nullptr;
    if (acdbOpenObject(obj, entry.first, mode) != Acad::eOk) {
      acutPrintf(L"\nCannot get group from group dictionary.");
      continue;
    }
    AcDbGroup* group = AcDbGroup::cast(obj);
    if (!group) {
      obj->close();
      acutPrintf(L"\nA none AcDbGroup object found in the group dictionary.");
      continue;
    }
    visit(group, entry.second);
    group->close();
  }
  return true;
}

// The name of the last group holding the object ("" for none); false when the walk failed.
bool GroupOf(AcDbObjectId id, CString& name) {
  name.Empty();
  return ForEachGroup(AcDb::kForRead, [&](AcDbGroup* group, const CString& groupName) {
    if (group->has(id)) name = groupName;
  });
}

bool Group_Create(AcDbObjectId& groupId, CString& name) {
  AcDbDictionary* dict = nullptr;
  AcDbDatabase* db = WorkingDb();
  if (!db || db->getGroupDictionary(dict, AcDb::kForWrite) != Acad::eOk) {
    acutPrintf(L"\nCannot get group dictionary.");
    return false;
  }
  auto* group = new AcDbGroup(L"", true);
  if (dict->setAt(L"*", group, groupId) != Acad::eOk) {
    delete group;
    dict->close();
    return false;
  }
  ACHAR* given = nullptr;
  if (dict->nameAt(groupId, given) == Acad::eOk) {
    name = given;
    acutDelString(given);
  }
  group->close();
  dict->close();
  return true;
}

void Group_AppendSelection(const ads_name ss, AcDbObjectId groupId) {
  AcDbGroup* group = nullptr;
  if (acdbOpenObject(group, groupId, AcDb::kForWrite) != Acad::eOk) return;
  for (AcDbObjectId id : Tvx_SelectionIds(ss)) group->append(id);
  group->close();
}

void Group_Purge(int report) {
  ForEachGroup(AcDb::kForWrite, [&](AcDbGroup* group, const CString& name) {
    if (group->numEntities() != 0) return;
    group->erase();
    if (report == 1) acutPrintf(L"\nｸﾞﾙｰﾌﾟ %s を削除しました.", static_cast<const wchar_t*>(name));
  });
}

// Gathers the previous selection set into one new group, out of every other group.
bool Group_Regroup(CString& name) {
  ads_name ss;
  if (acedSSGet(L"P", nullptr, nullptr, nullptr, ss) != RTNORM) return false;
  std::vector<AcDbObjectId> ids = Tvx_SelectionIds(ss);
  bool ok = ForEachGroup(AcDb::kForWrite, [&](AcDbGroup* group, const CString&) {
    for (AcDbObjectId id : ids)
      if (group->has(id)) group->remove(id);
  });
  AcDbObjectId groupId;
  if (ok) {
    Group_Purge(0);
    ok = Group_Create(groupId, name);
  }
  if (ok) Group_AppendSelection(ss, groupId);
  acedSSFree(ss);
  return ok;
}

// Asks for an object until one in a group is picked: its group's name, false on Enter, Escape or
// a failed dictionary walk.
bool PickGroupedObject(CString& name) {
  for (;;) {
    ads_name ent;
    ads_point pt;
    DimPick picked = Dim_EntSel(L"\nｸﾞﾙｰﾌﾟを選択: ", ent, pt);
    if (picked == DimPick::kMissed) continue;
    if (picked == DimPick::kEnded) return false;
    AcDbObjectId id;
    if (acdbGetObjectId(id, ent) != Acad::eOk) continue;
    if (!GroupOf(id, name)) return false;
    if (!name.IsEmpty()) return true;
    acutPrintf(L"\n選択した図形はｸﾞﾙｰﾌﾟ化された図形ではありません");
  }
}

Adesk::Int32 PreviousCount() {
  ads_name ss;
  if (acedSSGet(L"P", nullptr, nullptr, nullptr, ss) != RTNORM) return 0;
  Adesk::Int32 count = 0;
  acedSSLength(ss, &count);
  acedSSFree(ss);
  return count;
}

bool CommandActive() {
  resbuf rb;
  return acedGetVar(L"CMDACTIVE", &rb) == RTNORM && rb.restype == RTSHORT && (rb.resval.rint & 0xF) != 0;
}

}  // namespace

int Lisp_MakeGroup() {
  ads_name ss;
  if (acedSSGet(nullptr, nullptr, nullptr, nullptr, ss) != RTNORM) return AnswerNil();
  AcDbObjectId groupId;
  CString name;
  if (Group_Create(groupId, name)) Group_AppendSelection(ss, groupId);
  acedSSFree(ss);
  if (Group_Regroup(name)) acutPrintf(L"\n作成したｸﾞﾙｰﾌﾟ名は : %s", static_cast<const wchar_t*>(name));
  acedRetVoid();
  return RSRSLT;
}

int Lisp_GroupPurge() {
  Group_Purge(1);
  acedRetVoid();
  return RSRSLT;
}

int Lisp_RemoveGroup() {
  CString name;
  if (!PickGroupedObject(name)) return AnswerNil();
  Adesk::Int32 before = PreviousCount();
  acutPrintf(L"\n除外するｵﾌﾞｼﾞｪｸﾄを選択: ");
  // The host's group command takes the objects to remove from the user.
  int rc = acedCommandS(RTSTR, L".-GROUP", RTSTR, L"R", RTSTR, static_cast<const wchar_t*>(name), RTSTR, L"AU",
                        RTNONE);
  bool normal = rc == RTNORM;
  while (normal && CommandActive()) {
    if (acedCommandS(RTSTR, L"\\", RTNONE) != RTNORM) {
      normal = false;
      break;
    }
  }
  acedCommandS(RTNONE);
  Adesk::Int32 after = PreviousCount();
  CString regrouped;
  if (normal && after != before && Group_Regroup(regrouped))
    acutPrintf(L"\n編集されたｸﾞﾙｰﾌﾟ名は : %s", static_cast<const wchar_t*>(regrouped));
  acedRetVoid();
  return RSRSLT;
}

int Lisp_ExplodeGroup() {
  CString name;
  if (!PickGroupedObject(name)) return AnswerNil();
  acedCommandS(RTSTR, L"_.SELECT", RTSTR, L"G", RTSTR, static_cast<const wchar_t*>(name), RTNONE);
  CString prompt;
  prompt.Format(L"\n選択されたｸﾞﾙｰﾌﾟ [ %s ] を分解します. よろしいですか? <Y>", static_cast<const wchar_t*>(name));
  wchar_t answer[512] = L"";
  int rc = acedGetString(0, prompt, answer);
  acedCommandS(RTNONE);
  if (rc == RTNORM && (answer[0] == 0 || ((answer[0] == L'Y' || answer[0] == L'y') && answer[1] == 0)))
    acedCommandS(RTSTR, L".-GROUP", RTSTR, L"E", RTSTR, static_cast<const wchar_t*>(name), RTNONE);
  acedRetVoid();
  return RSRSLT;
}

int Lisp_GetGNameFromEntity() {
  const wchar_t* label = L"(Tvxads_GetGroupNameFromEntity)";
  const resbuf* args = acedGetArgs();
  if (!args) return ArgError(kTooFew, label);
  AcDbObjectId id;
  if (args->restype != RTENAME || acdbGetObjectId(id, args->resval.rlname) != Acad::eOk)
    return ArgError(kWrongFirst, label);
  CString name;
  if (!GroupOf(id, name) || name.IsEmpty()) return AnswerNil();
  acedRetStr(name);
  return RSRSLT;
}
