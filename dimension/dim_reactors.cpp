#include "dim_reactors.h"

#include <cmath>
#include <cstdint>
#include <cwchar>
#include <cwctype>

#include "dim_docdata.h"
#include "dim_helpers.h"
#include "leader_data.h"
#include "leader_editfit.h"
#include "leader_fit.h"
#include "tvx_dimprops.h"
#include "tvx_leaderxdata.h"
#include "tvx_numeric.h"
#include "tvx_objscale.h"
#include "tvx_settings.h"
#include "tvx_xdata.h"

namespace {

CString Upper(const TCHAR* text) {
  CString s = text ? text : L"";
  s.MakeUpper();
  return s;
}

// A command name against an upper-case one, as Upper would make it, without a copy: the editor
// reactor hears every command.
bool NameIs(const TCHAR* name, const wchar_t* upper) {
  if (!name) name = L"";
  size_t i = 0;
  for (; name[i] && upper[i]; ++i)
    if (name[i] != upper[i] && tvx_upper_case(name[i]) != upper[i]) return false;
  return !name[i] && !upper[i];
}

bool StartsWith(const CString& s, const TCHAR* prefix) {
  // Most names differ at the first letter: asked for every command start and end.
  return s.GetString()[0] == prefix[0] && std::wcsncmp(s.GetString(), prefix, std::wcslen(prefix)) == 0;
}

int GetInt(const TCHAR* name) {
  resbuf rb{};
  if (Tvx_GetVar(name, &rb) != RTNORM) return 0;
  return rb.restype == RTLONG ? rb.resval.rlong : rb.resval.rint;
}

// What the modification reactor makes of CMDNAMES, worked out again only when a command has
// started or ended since: every modified object asks, and a handler's nested command within the
// same event changes it.
struct RunningCommands {
  CString names;  // upper case
  bool ignored = false;  // undo, the visibility switch and the detail view change nothing linked
  bool saving = false;   // a save, or COPY itself
  bool copying = false;  // a command whose name starts with COPY
  bool gripStretch = false;
};

const RunningCommands& Running() {
  static RunningCommands running;
  static uint64_t madeAt = 0;
  static std::wstring madeFrom;  // CMDNAMES as the host had it: a script runs the same command again
  if (madeAt != tvx_command_names_changes() && tvx_command_names() == madeFrom)
    madeAt = tvx_command_names_changes();
  if (madeAt != tvx_command_names_changes()) {
    madeFrom = tvx_command_names();
    CString& names = running.names;
    names.str() = tvx_command_names();
    names.MakeUpper();
    running.ignored = names == L"U" || names == L"TVX_OBJOFF" || names == L"TVX_OBJON" ||
                      StartsWith(names, L"TVX_DETAIL");
    running.saving = StartsWith(names, L"SAVE") || StartsWith(names, L"QSAVE") ||
                     StartsWith(names, L"TVX_SAVE") || StartsWith(names, L"TVX_QSAVE") || names == L"COPY";
    running.copying = StartsWith(names, L"COPY");
    running.gripStretch = names == L"GRIP_STRETCH";
    madeAt = tvx_command_names_changes();
  }
  return running;
}

AcDbObjectId IdOf(const CString& handle) {
  AcDbObjectId id;
  if (handle.IsEmpty() || handle == L"0") return id;
  Tvx_HandleToId(handle, id);
  return id;
}


// Leader and weld links live in extended data: an object without any is no part of them.
bool HasXdata(const AcDbObject* object) {
  resbuf* all = object->xData();
  if (!all) return false;
  acutRelRb(all);
  return true;
}

void OpenFailed() {
  acutPrintf(L"\nｴﾝﾃｨﾃｨのｵｰﾌﾟﾝに失敗");
}



}  // namespace

void Dim_RefreshNotScaleStyle(AcDbDimension* dimension) {
  if (!dimension) return;
  TCHAR scale[256] = L"DwgScale";
  Tvx_GetOpenObjectScaleText(dimension, scale);
  bool notScale = CString(scale).CompareNoCase(L"DwgScale") != 0;
  Acad::ErrorStatus es = dimension->upgradeOpen();
  if (es != Acad::eOk && es != Acad::eWasOpenForWrite) return;
  Tvx_ApplyDimElementStyle(dimension, notScale);
  if (es == Acad::eOk) dimension->downgradeOpen();
}

// ---- database reactor ----

void CfuncReactor::objectAppended(const AcDbDatabase* db, const AcDbObject* object) {
  // Only leader and weld links are taken up, and they live in extended data.
  if (!object || !HasXdata(object)) return;
  AcApDocument* doc = acDocManager->document(db);
  if (!doc) return;
  CDocData* data = Dim_GetDocData(doc);
  if (!data || data->IsAssocBusy()) return;
  data->OnObjectAppended(this, object);
}

void CfuncReactor::objectModified(const AcDbDatabase* db, const AcDbObject* object) {
  if (!object) return;
  // Inside a command, an object that is no dimension and has no links comes to nothing here unless
  // the command copies or stretches: told from the object before the drawing's record is found.
  if (const RunningCommands& now = Running(); !now.names.IsEmpty() && !now.copying && !now.gripStretch &&
                                              !AcDbDimension::cast(object) && !HasXdata(object))
    return;
  AcApDocument* doc = acDocManager->document(db);
  CDocData* data = doc ? Dim_GetDocData(doc) : nullptr;
  if (!data || !object || data->IsAssocBusy() || data->IsInModify()) return;
  const RunningCommands& running = Running();
  if (running.ignored) return;
  // The close check stops all that follows: it is asked only where something would be done, as most
  // modified objects (every drawn entity) come to nothing here.
  AcDbObjectId id = object->objectId();
  if (auto* dim = AcDbDimension::cast(object)) {
    if (Dim_IsRefCloseCheck()) return;
    data->SetInModify(1);
    AcDbObjectId owner = dim->ownerId();
    if (owner == db->modelSpaceId() || owner == db->paperSpaceId()) {
      AcDbDimension* open = nullptr;
      if (acdbOpenObject(open, id, AcDb::kForRead) == Acad::eOk) {
        Dim_RefreshNotScaleStyle(open);
        open->close();
      }
    }
    data->SetInModify(0);
    return;
  }
  if (!running.names.IsEmpty() || GetInt(L"CMDACTIVE") != 0) {
    if (running.saving) return;
    if (running.copying && data->HasPendingAppended()) {
      if (Dim_IsRefCloseCheck()) return;
      data->SetAssocBusy(1);
      data->RelinkAppendedNow();
      data->SetAssocBusy(0);
      return;
    }
    const bool linked = HasXdata(object);
    bool stretched = false;
    if (running.gripStretch) {
      CString cls = Upper(object->isA()->name());
      stretched = cls == L"ACDBLINE" || cls == L"ACDBMTEXT" || cls == L"ACDBLEADER";
    }
    if ((!linked && !stretched) || Dim_IsRefCloseCheck()) return;
    if (linked) {
      data->CollectModified(this, id);
      data->OnWeldModified(id);
    }
    if (stretched) data->SetAssocBusy(1);
    return;
  }
  if (Dim_IsRefCloseCheck()) return;
  // An edit outside any command (the properties palette): collect it, then write USERR5 back with
  // its own value so that the editor reactor finishes the work at once.
  if (HasXdata(object)) {
    data->CollectModified(this, id);
    data->OnWeldModified(id);
  }
  resbuf rb{};
  if (acedGetVar(L"USERR5", &rb) == RTNORM) acedSetVar(L"USERR5", &rb);
}

bool CfuncReactor::HasLinkedTexts(const resbuf* parent) {
  TvxLeaderRecord r;
  Leader_ReadParentXdata(parent, r);
  return !IdOf(r.firstText).isNull() || !IdOf(r.secondText).isNull();
}

int CfuncReactor::NoteModified(CData* record) {
  AcDbObjectId x = m_curId;
  AcDbEntity* entity = nullptr;
  if (!record || x.isNull() || acdbOpenObject(entity, x, AcDb::kForRead) != Acad::eOk) return 0;
  int kind = AcDbLeader::cast(entity) ? 3 : AcDbLine::cast(entity) ? 2 : AcDbMText::cast(entity) ? 1 : 0;
  if (kind == 0) {
    entity->close();
    return 0;
  }
  resbuf* parent = entity->xData(TVX_LEADER_APP);
  resbuf* child = entity->xData(TVX_LEADERCHILD_APP);
  entity->close();
  CString own = Tvx_IdToHandleText(x);
  int result = 0;
  if (parent) {
    TvxLeaderRecord r;
    Leader_ReadParentXdata(parent, r);
    if (IdOf(r.myHandle) == x) {
      if (HasLinkedTexts(parent)) {
        CLeaderData* leader = record->FindOrAddLeader(r.myHandle, record->m_modifiedLeaders);
        leader->ReadLinks(x, parent);
        leader->ReadXdata(parent);
        result = kind;
      } else {
        Unlink(x, TVX_LEADER_APP);
      }
    }
  } else if (child) {
    TCHAR mine[256] = L"", owner[256] = L"";
    Tvx_GetXdataText(child, L"MYHANDLE", mine);
    bool hasOwner = Tvx_GetXdataText(child, L"LEADER", owner);
    if (IdOf(mine) == x) {
      AcDbObjectId leaderId = hasOwner ? IdOf(owner) : AcDbObjectId();
      AcDbObject* leaderObj = nullptr;
      if (leaderId.isNull()) {
        Unlink(x, TVX_LEADERCHILD_APP);
      } else if (acdbOpenObject(leaderObj, leaderId, AcDb::kForRead) == Acad::eOk) {
        resbuf* owned = leaderObj->xData(TVX_LEADER_APP);
        leaderObj->close();
        if (!owned) {
          Unlink(x, TVX_LEADERCHILD_APP);
        } else if (HasLinkedTexts(owned)) {
          CLeaderData* leader = record->FindOrAddLeader(owner, record->m_modifiedLeaders);
          if (kind == 1)
            leader->SetTextChild(x, own);
          else
            leader->SetLineChild(x, own);
          leader->ReadXdata(owned);
          result = kind;
        } else {
          Unlink(leaderId, TVX_LEADER_APP);
          Unlink(x, TVX_LEADERCHILD_APP);
        }
        if (owned) acutRelRb(owned);
      }
    }
  }
  if (parent) acutRelRb(parent);
  if (child) acutRelRb(child);
  return result;
}

void CfuncReactor::Unlink(AcDbObjectId id, const TCHAR* appName) {
  if (!id.isNull()) Tvx_RemoveAppXdata(id, appName);
}

// ---- editor reactor ----

void CfuncEdReactor::commandWillStart(const ACHAR* cmdStr) {
  if (NameIs(cmdStr, L"REFCLOSE")) Dim_SetRefCloseCheck(1);
}

void CfuncEdReactor::commandEnded(const ACHAR* cmdStr) {
  auto is = [cmdStr](const wchar_t* upper) { return NameIs(cmdStr, upper); };
  CDocData* data = Dim_GetDocData(nullptr);
  if ((is(L"U") || is(L"UNDO")) && GetInt(L"CMDACTIVE") == 1) {
    // After an undo the user's object-snap environment value is put back.
    CString wanted;
    wanted.Format(L"%d", Tvx_GetCfgCurInt(L"TvxOsmodeType", 0));
    TCHAR current[21] = L"";
    acedGetEnv(L"Osmode", current, 20);
    if (wanted != current) {
      AcApDocument* doc = acDocManager->curDocument();
      bool locked = doc && acDocManager->lockDocument(doc, AcAp::kWrite, nullptr, nullptr, true) == Acad::eOk;
      acedSetEnv(L"Osmode", wanted);
      if (locked) acDocManager->unlockDocument(doc);
    }
  }
  if (!data) return;
  if (is(L"REFCLOSE")) {
    Dim_SetRefCloseCheck(0);
    data->DiscardPending();
    return;
  }
  data->FinishPendingLeaders(this, 0);
  data->FlushWelds();
  if (is(L"GRIP_STRETCH")) data->SetAssocBusy(0);
  if (is(L"TVX_DETAIL")) {
    data->SetAssocBusy(0);
    data->SetInModify(0);
  }
}

void CfuncEdReactor::commandCancelled(const ACHAR* cmdStr) {
  CDocData* data = Dim_GetDocData(nullptr);
  if (!data) return;
  data->NoteCommandCancelled();
  if (Upper(cmdStr) == L"REFCLOSE") Dim_SetRefCloseCheck(0);
  data->FinishPendingLeaders(this, 1);
  data->FlushWelds();
}

void CfuncEdReactor::sysVarChanged(const ACHAR* varName, bool) {
  if (Upper(varName) != L"USERR5") return;
  if (!Dim_FindDocRecord(nullptr)) return;
  CDocData* data = Dim_GetDocData(nullptr);
  if (!data) return;
  data->FinishPendingLeaders(this, 0);
  data->FlushWelds();
}

bool CfuncEdReactor::ReadLeaderGeometry() {
  for (auto& p : m_geometry) p[0] = p[1] = p[2] = 0.0;
  CLeaderData* r = m_pCurLeader;
  if (!r) return false;
  auto readText = [&](AcDbObjectId id, int left) {
    if (id.isNull()) return true;
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) {
      OpenFailed();
      return false;
    }
    auto* text = AcDbMText::cast(entity);
    if (text) {
      AcGePoint3dArray box;
      text->getBoundingPoints(box);
      if (box.length() >= 4) {
        Ldr_ToAds(box[2], m_geometry[left]);
        Ldr_ToAds(box[3], m_geometry[left + 1]);
      }
    }
    entity->close();
    return text != nullptr;
  };
  if (!readText(r->firstTextId, kTextLU) || !readText(r->secondTextId, kTextLD)) return false;

  AcDbEntity* entity = nullptr;
  if (r->leaderId.isNull() || acdbOpenObject(entity, r->leaderId, AcDb::kForRead) != Acad::eOk) {
    OpenFailed();
    return false;
  }
  auto* leader = AcDbLeader::cast(entity);
  if (!leader || leader->numVertices() < 2) {
    entity->close();
    return false;
  }
  AcGePoint3dArray vertices;
  for (int i = 0; i < leader->numVertices(); ++i) vertices.append(leader->vertexAt(i));
  entity->close();
  TvxLeaderRecord frame;
  Leader_SetRecordVertices(vertices, frame);
  const int from[5] = {kLdrBasePoint, kLdrSecondBasePoint, kLdrSecondPoint, kLdrBeforePoint, kLdrLastPoint};
  for (int i = 0; i < 5; ++i)
    for (int k = 0; k < 3; ++k) m_geometry[kBase + i][k] = frame.points[from[i]][k];

  if (r->chamferLineId.isNull()) return true;
  if (acdbOpenObject(entity, r->chamferLineId, AcDb::kForRead) != Acad::eOk) {
    OpenFailed();
    return false;
  }
  auto* line = AcDbLine::cast(entity);
  if (line) {
    Ldr_ToAds(line->startPoint(), m_geometry[kChmStart]);
    Ldr_ToAds(line->endPoint(), m_geometry[kChmEnd]);
  }
  entity->close();
  return line != nullptr;
}

void CfuncEdReactor::RelinkLeader() {
  CLeaderData* r = m_pCurLeader;
  if (!r) return;
  if (r->leaderId.isNull() || (r->firstTextId.isNull() && r->secondTextId.isNull())) {
    // The copies cannot form an annotation: they keep no link to the one they were copied from.
    Tvx_RemoveAppXdata(r->leaderId, TVX_LEADER_APP);
    for (AcDbObjectId part : {r->firstTextId, r->secondTextId, r->chamferLineId, r->chamferSubLineId})
      Tvx_RemoveAppXdata(part, TVX_LEADERCHILD_APP);
    return;
  }
  ReadLeaderGeometry();
  TvxLeaderRecord record;
  const int to[kGeometryCount] = {kLdrBasePoint,    kLdrSecondBasePoint, kLdrSecondPoint, kLdrBeforePoint,
                                  kLdrLastPoint,    kLdrTextLU,          kLdrTextRU,      kLdrTextLD,
                                  kLdrTextRD,       kLdrChmStartPoint,   kLdrChmEndPoint};
  for (int i = 0; i < kGeometryCount; ++i)
    for (int k = 0; k < 3; ++k) record.points[to[i]][k] = m_geometry[i][k];
  record.leaderType = r->leaderType;
  if (r->leaderId.isErased()) return;
  Leader_WriteAnnotation(r->leaderId, r->firstTextId, r->secondTextId, r->chamferLineId, r->chamferSubLineId,
                         record, true);
}

// The two edit fits take the same resolved ids (erased parts as none) and stored points.
template <class Fit>
void CfuncEdReactor::FillFit(Fit& fit, const CLeaderData& r) const {
  auto live = [](AcDbObjectId id) { return id.isErased() ? AcDbObjectId() : id; };
  fit.m_firstTextId = live(m_firstTextId);
  fit.m_secondTextId = live(m_secondTextId);
  fit.m_leaderId = m_leaderId;
  fit.m_chamferLineId = m_chamferLineId;
  fit.m_chamferSubLineId = live(m_chamferSubLineId);
  fit.m_leaderType = r.leaderType;
  fit.m_storedBase = Ldr_FromAds(r.points[kLdrBasePoint]);
  fit.m_storedSecondBase = Ldr_FromAds(r.points[kLdrSecondBasePoint]);
  fit.m_storedSecond = Ldr_FromAds(r.points[kLdrSecondPoint]);
  fit.m_storedBefore = Ldr_FromAds(r.points[kLdrBeforePoint]);
  fit.m_storedLast = Ldr_FromAds(r.points[kLdrLastPoint]);
  fit.m_storedChmStart = Ldr_FromAds(r.points[kLdrChmStartPoint]);
  fit.m_storedChmEnd = Ldr_FromAds(r.points[kLdrChmEndPoint]);
}

void CfuncEdReactor::RefitLeader() {
  CLeaderData* r = m_pCurLeader;
  if (!r) return;
  if (r->firstText == L"0") r->firstTextId = AcDbObjectId();
  if (r->secondText == L"0") r->secondTextId = AcDbObjectId();
  if (r->chamferLine == L"0") r->chamferLineId = AcDbObjectId();
  if (r->chamferSubLine == L"0") r->chamferSubLineId = AcDbObjectId();
  auto resolve = [](AcDbObjectId id, const CString& handle) { return id.isNull() ? IdOf(handle) : id; };
  m_firstTextId = resolve(r->firstTextId, r->firstText);
  m_secondTextId = resolve(r->secondTextId, r->secondText);
  m_leaderId = resolve(r->leaderId, r->myHandle);
  m_chamferLineId = resolve(r->chamferLineId, r->chamferLine);
  m_chamferSubLineId = resolve(r->chamferSubLineId, r->chamferSubLine);

  if (!r->chamferLineId.isNull()) {
    if (r->chamferLineId.isErased()) return;
    CChamferLineFit fit;
    FillFit(fit, *r);
    fit.m_textLL = Ldr_FromAds(r->points[kLdrTextLU]);
    fit.m_textLR = Ldr_FromAds(r->points[kLdrTextRU]);
    fit.Run();
    return;
  }
  if (!r->leaderId.isNull()) {
    if (r->leaderId.isErased()) return;
    CLeaderEditFit fit;
    FillFit(fit, *r);
    for (int i = 0; i < 4; ++i) fit.m_storedCorners[i] = Ldr_FromAds(r->points[kLdrTextLU + i]);
    fit.Run();
    return;
  }
  if (r->firstTextId.isNull() && r->secondTextId.isNull()) return;  // only the sub-line changed
  if (m_firstTextId.isErased()) m_firstTextId = AcDbObjectId();
  if (m_secondTextId.isErased()) m_secondTextId = AcDbObjectId();
  if (m_firstTextId.isNull() && m_secondTextId.isNull()) return;  // both texts erased
  CLeaderFit fit;
  fit.m_firstTextId = m_firstTextId;
  fit.m_secondTextId = m_secondTextId;
  fit.m_leaderId = m_leaderId;
  fit.m_chamferLineId = m_chamferLineId;
  fit.m_chamferSubLineId = m_chamferSubLineId;
  fit.m_leaderType = r->leaderType;
  fit.m_basePoint = Ldr_FromAds(r->points[kLdrBasePoint]);
  fit.m_secondPoint = Ldr_FromAds(r->points[kLdrSecondPoint]);
  fit.m_beforePoint = Ldr_FromAds(r->points[kLdrBeforePoint]);
  fit.m_lastPoint = Ldr_FromAds(r->points[kLdrLastPoint]);
  fit.m_chamferStart = Ldr_FromAds(r->points[kLdrChmStartPoint]);
  fit.m_chamferEnd = Ldr_FromAds(r->points[kLdrChmEndPoint]);
  fit.Run();
}
