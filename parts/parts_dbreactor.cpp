#include "parts_dbreactor.h"

#include "balloon_xdata.h"
#include "parts_docdata.h"
#include "parts_vars.h"
#include "tvx_pick.h"

namespace {

CDocData* RecordOf(const AcDbDatabase* dwg) {
  AcApDocument* doc = acDocManager->document(const_cast<AcDbDatabase*>(dwg));
  return doc ? Tvx_DocData(doc) : nullptr;
}

CString UpperCmdNames() {
  CString names = Tvx_ReadTextVar(L"CMDNAMES");
  names.MakeUpper();
  return names;
}

// Palette edits and other changes outside commands: CMDNAMES empty and CMDACTIVE 0.
bool CommandActive() {
  return !UpperCmdNames().IsEmpty() || Tvx_ReadIntVar(L"CMDACTIVE") != 0;
}

bool IsNumberTag(const wchar_t* tag) {
  CString t(tag ? tag : L"");
  return t.CompareNoCase(L"BALLOONNO") == 0 || t.CompareNoCase(L"BALLOONTEXT") == 0 ||
         t.CompareNoCase(L"BALLOONTEXT2") == 0;
}

// The module's handlers change the drawing themselves: Busy keeps the reactor out of them and is
// put back as it was.
class BusyScope {
 public:
  explicit BusyScope(CDocData* data) : m_data(data), m_was(data->Busy) { data->Busy = true; }
  ~BusyScope() { m_data->Busy = m_was; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  CDocData* m_data;
  bool m_was;
};

void OnAttributeModified(CDocData* data, const AcDbAttribute* attribute) {
  AcDbEntity* owner = nullptr;
  if (acdbOpenObject(owner, attribute->ownerId(), AcDb::kForRead) != Acad::eOk) return;
  resbuf* record = nullptr;
  const int kind = AcDbBlockReference::cast(owner) ? Tvx_GetBalloonXDataKindOf(owner, &record) : 0;
  if (kind != 1 && kind != 2) {
    if (record) acutRelRb(record);
    owner->close();
    return;
  }
  if (UpperCmdNames() == L"EATTEDIT") {
    // The owner's own modification notice files it.
    if (owner->upgradeOpen() == Acad::eOk) owner->recordGraphicsModified();
    owner->close();
  } else if (!CommandActive() && IsNumberTag(attribute->tagConst())) {
    {
      BusyScope busy(data);
      data->FileChange(owner, record, kind);
    }
    owner->close();
    // The change cannot be worked off inside the notification: the posted call ends a LISP
    // expression, whose end does it.
    Tvx_SendCommandString(L"(TVX_PARTSTRIG)\n\n");
  } else {
    owner->close();
  }
  if (record) acutRelRb(record);
}

}  // namespace

ACRX_CONS_DEFINE_MEMBERS(CTvxDatabaseReactor, AcDbDatabaseReactor, 1)

CTvxDatabaseReactor::CTvxDatabaseReactor(AcDbDatabase* db) : m_pDb(db) {
  if (m_pDb) m_pDb->addReactor(this);
}

CTvxDatabaseReactor::~CTvxDatabaseReactor() {
  if (m_pDb) m_pDb->removeReactor(this);
}

void CTvxDatabaseReactor::goodbye(const AcDbDatabase* dwg) {
  // The drawing goes before the reactor: nothing is left to detach from.
  if (dwg == m_pDb) m_pDb = nullptr;
}

void CTvxDatabaseReactor::objectAppended(const AcDbDatabase* dwg, const AcDbObject* object) {
  CDocData* data = RecordOf(dwg);
  if (!data) return;
  data->WatchAppended(object);
  data->OnObjectAppended(object);
}

void CTvxDatabaseReactor::objectModified(const AcDbDatabase* dwg, const AcDbObject* object) {
  // An erased entity's links are the erase handlers' business (or, as during PASTECLIP, nobody's):
  // filing it would strip the records of the members that remain.
  if (!object || object->isErased()) return;
  // Asked for every modified object: the exact class (one per name) is compared, not its name, and
  // before the drawing's record is looked up.
  const AcRxClass* cls = object->isA();
  const bool attribute = cls == AcDbAttribute::desc();
  const bool reference = cls == AcDbBlockReference::desc();
  if (!attribute && !reference && cls != AcDbLeader::desc()) return;
  CDocData* data = RecordOf(dwg);
  if (!data || data->IsSuppressed() || data->CopyPending) return;
  if (attribute) {
    OnAttributeModified(data, AcDbAttribute::cast(object));
    return;
  }
  resbuf* record = nullptr;
  const int kind = Tvx_GetBalloonXDataKindOf(object, &record);
  if (kind == 0) return;
  if (CommandActive()) {
    BusyScope busy(data);
    data->FileChange(object, record, kind);
  } else if (reference) {
    BusyScope busy(data);
    data->FileChange(object, record, kind);
    data->ProcessPending();
  }
  acutRelRb(record);
}

void CTvxDatabaseReactor::objectErased(const AcDbDatabase* dwg, const AcDbObject* object, bool erased) {
  // An un-erase (UNDO) changes nothing: the undo journal brings the records back with the entity.
  if (!erased) return;
  CDocData* data = RecordOf(dwg);
  if (!data || !object) return;
  if (data->IsSuppressed() || data->GetCommandName() == L"TVX_BALLOONEDIT") return;
  if (Tvx_ReadTextVar(L"CMDNAMES").CompareNoCase(L"PASTECLIP") == 0) return;
  BusyScope busy(data);
  Tvx_OnBalloonEntityErased(data, object);
}

void Tvx_OnBalloonEntityErased(CDocData*, const AcDbObject* object) {
  resbuf* record = nullptr;
  const int kind = Tvx_GetBalloonXDataKindOf(object, &record);
  const AcDbObjectId id = object->objectId();
  if (kind == 1)
    Tvx_OnPartsInfoErased(id, record, object);
  else if (kind == 2)
    Tvx_OnBalloonErased(id, record, object);
  else if (kind == 3)
    Tvx_OnBalloonLeaderErased(id, record, object);
  if (record) acutRelRb(record);
}

void Tvx_InitDatabaseReactorClass() {
  CTvxDatabaseReactor::rxInit();
  acrxBuildClassHierarchy();
}

void Tvx_DeleteDatabaseReactorClass() {
  if (!CTvxDatabaseReactor::gpDesc) return;
  deleteAcRxClass(CTvxDatabaseReactor::gpDesc);
  CTvxDatabaseReactor::gpDesc = nullptr;
}
