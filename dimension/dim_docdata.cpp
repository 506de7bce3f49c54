/*
 * Collects, per drawing, the leader and weld parts that a command appends or modifies, and settles
 * them later in one go. OnObjectAppended and CollectModified sort the leader parts into the arrays
 * of CData, while OnWeldAppended and OnWeldModified fill the two weld lists of CDocData.
 * FinishPendingLeaders and FlushWelds then work through what was gathered and free it;
 * DiscardPending frees it unworked. CDocData reaches its CData by searching the record list for
 * m_pDoc, so the document must be set first and each caller must cope with a null record.
 */
#include "dim_docdata.h"

#include <algorithm>

#include "dim_reactors.h"
#include "leader_data.h"
#include "tvx_numeric.h"
#include "tvx_settings.h"
#include "tvx_weldxdata.h"
#include "tvx_xdata.h"
#include "weld_data.h"

namespace {

AcApDataManager<CDocData>& DataManager() {
  static AcApDataManager<CDocData> manager;
  return manager;
}

// The pointer is only compared, never dereferenced, so a document that has since been closed can
// be passed in.
bool IsOpenDocument(AcApDocument* doc) {
  if (doc && doc == acDocManager->curDocument()) return true;  // asked for every modified object
  bool found = false;
  AcApDocumentIterator* it = acDocManager->newAcApDocumentIterator();
  for (; it && !it->done() && !found; it->step()) found = it->document() == doc;
  delete it;
  return found;
}

resbuf* ReadXdata(AcDbObject* obj, const TCHAR* app) {
  return obj->xData(app);
}

}  // namespace

// ---- CData ----

CData::~CData() {
  DestroyLeaders();
}

// The arrays own their records. Clearing them lets this run again, as it does when the destructor
// follows DiscardPending.
void CData::DestroyLeaders() {
  for (CLeaderData* leader : m_appendedLeaders) delete leader;
  for (CLeaderData* leader : m_modifiedLeaders) delete leader;
  m_appendedLeaders.clear();
  m_modifiedLeaders.clear();
}

// Hands out the pointer itself by reference, so that a caller can set up the list or null it, as
// Dim_DeleteDocRecords does.
std::vector<CData*>*& Dim_DocRecords() {
  static std::vector<CData*>* records = nullptr;
  return records;
}

CData* Dim_FindDocRecord(AcApDocument* doc) {
  if (!doc) doc = acDocManager->curDocument();
  std::vector<CData*>* records = Dim_DocRecords();
  if (!records) return nullptr;
  for (CData* record : *records)
    if (record->m_pDoc == doc) return record;
  return nullptr;
}

CData* Dim_GetOrAddDocRecord() {
  if (!Dim_DocRecords()) return nullptr;
  if (CData* record = Dim_FindDocRecord(nullptr)) return record;
  auto* record = new CData();
  record->m_pDoc = acDocManager->curDocument();
  Dim_DocRecords()->push_back(record);
  return record;
}

void Dim_DeleteDocRecords() {
  std::vector<CData*>*& records = Dim_DocRecords();
  if (!records) return;
  for (CData* record : *records) {
    // A reactor left on a database would outlive the module's code.
    if (record->m_pReactor && IsOpenDocument(record->m_pDoc) && record->m_pDoc->database())
      record->m_pDoc->database()->removeReactor(record->m_pReactor);
    // The reactor goes even when its document is closed; only the removal from the database needs
    // an open one.
    delete record->m_pReactor;
    delete record;
  }
  delete records;
  // With the pointer null again, later lookups find no record instead of reading freed memory.
  records = nullptr;
}

void Dim_SetRefCloseCheck(int flag) {
  Tvx_SetCfgCurInt(L"REFCLOSECHK", flag);
}

bool Dim_IsRefCloseCheck() {
  // Asked for every object a command modifies.
  static CTvxKeptSetting kept;
  static bool value = false;
  if (!kept.Fresh()) {
    // Only a stored 1 counts as on. The setting is read again only once the kept value is no
    // longer fresh.
    value = Tvx_GetCfgCurInt(L"REFCLOSECHK", 0) == 1;
    kept.Keep();
  }
  return value;
}

// ---- CDocData ----

CDocData* Dim_GetDocData(AcApDocument* doc) {
  if (!doc) doc = acDocManager->curDocument();
  // The open check comes first so that the data manager is not asked for a record of a closed
  // document.
  if (!doc || !IsOpenDocument(doc)) return nullptr;
  return &DataManager().docData(doc);
}

CDocData::~CDocData() {
  DestroyWelds(m_pAppendedWelds);
  DestroyWelds(m_pModifiedWelds);
}

// Takes the member by reference and nulls it, so the accessors start a new list at the next use.
// Records are freed from last to first.
void CDocData::DestroyWelds(CWeldList*& list) {
  if (!list) return;
  for (auto it = list->rbegin(); it != list->rend(); ++it) delete *it;
  delete list;
  list = nullptr;
}

// Clears the cancelled flag of the previous run. EndHostCommand leaves that flag alone, so the
// result can still be asked after the command has ended.
void CDocData::BeginHostCommand() {
  m_bHostCmdRunning = true;
  m_bHostCmdCancelled = false;
}

void CDocData::NoteCommandCancelled() {
  if (m_bHostCmdRunning) m_bHostCmdCancelled = true;
}

void CDocData::EndHostCommand() {
  m_bHostCmdRunning = false;
}

CData* CDocData::SetAssocBusy(int flag) {
  CData* record = Dim_FindDocRecord(m_pDoc);
  if (record) record->m_bBusy = flag;
  return record;
}

bool CDocData::IsAssocBusy() const {
  CData* record = Dim_FindDocRecord(m_pDoc);
  return record && record->m_bBusy == 1;
}

CData* CDocData::SetInModify(int flag) {
  CData* record = Dim_FindDocRecord(m_pDoc);
  if (record) record->m_bInModify = flag;
  return record;
}

bool CDocData::IsInModify() const {
  CData* record = Dim_FindDocRecord(m_pDoc);
  return record && record->m_bInModify == 1;
}

bool CDocData::HasPendingAppended() const {
  CData* record = Dim_FindDocRecord(m_pDoc);
  if (record && !record->m_appendedLeaders.empty()) return true;
  return m_pAppendedWelds && !m_pAppendedWelds->empty();
}

CWeldList& CDocData::AppendedWelds() {
  if (!m_pAppendedWelds) m_pAppendedWelds = new CWeldList();
  return *m_pAppendedWelds;
}

CWeldList& CDocData::ModifiedWelds() {
  if (!m_pModifiedWelds) m_pModifiedWelds = new CWeldList();
  return *m_pModifiedWelds;
}

// The list owns the new record. Objects that share a handle end up in one record, which is how a
// symbol and its parts come together.
CWeldData* CDocData::GetWeldRecord(const TCHAR* handle, CWeldList& list) {
  for (CWeldData* weld : list)
    if (weld->IsHandle(handle)) return weld;
  auto* weld = new CWeldData();
  weld->SetHandle(handle);
  list.push_back(weld);
  return weld;
}

void CDocData::OnWeldAppended(const resbuf* symXdata, const resbuf* partXdata, const AcDbObject* object) {
  AcDbObjectId id = object->objectId();
  TCHAR handle[256] = L"";
  if (symXdata) {
    Tvx_GetXdataText(symXdata, L"MYHANDLE", handle);
    for (CWeldData* weld : AppendedWelds()) {
      // A record already tied to another object is passed over. If symbol 2A is copied twice, both
      // copies still carry handle 2A, yet the second finds the first one's id in the record and
      // gets a record of its own.
      if (!weld->IsHandle(handle) || (!weld->SymbolId().isNull() && weld->SymbolId() != id)) continue;
      // A null symbol id means that a part arrived before its symbol and opened the record; the
      // symbol now fills it.
      if (weld->SymbolId().isNull()) weld->SetAppendedSymbol(object);
      weld->ReadXdata(symXdata);
      return;
    }
    auto* weld = new CWeldData();
    weld->SetAppendedSymbol(object);
    weld->SetHandle(handle);
    weld->ReadXdata(symXdata);
    AppendedWelds().push_back(weld);
    return;
  }
  if (!partXdata) return;
  TCHAR own[256] = L"";
  Tvx_GetXdataText(partXdata, L"WELDPARTS", handle);
  Tvx_GetXdataText(partXdata, L"MYHANDLE", own);
  // A part is keyed by its owner's handle, not its own. The first record of that owner with a free
  // place for the part takes it.
  for (CWeldData* weld : AppendedWelds())
    if (weld->IsHandle(handle) && weld->BindFreePart(own, id)) return;

  AcDbObjectId ownerId;
  Tvx_HandleToId(handle, ownerId);
  AcDbObject* owner = nullptr;
  // No record took the part, so its owner is looked up in the drawing. When that is gone too, the
  // part loses its child data.
  if (ownerId.isNull() || acdbOpenObject(owner, ownerId, AcDb::kForRead) != Acad::eOk) {
    Tvx_RemoveXdata(id, Weld_GetChildAppName());
    return;
  }
  resbuf* arrows = ReadXdata(owner, Weld_GetArrowsListAppName());
  owner->close();
  auto* weld = new CWeldData();
  // The stored handle differs from the object's real one only on a copy: stored 2B on an object 3F
  // is a copy, while 2b on 2B is the same object. Only a copy is given the owner's arrow list.
  bool copied = Tvx_IdToHandleText(id).CompareNoCase(own) != 0;
  // The symbol id stays null so that a symbol appended later with the same handle can claim this
  // record.
  weld->SetSymbol(AcDbObjectId(), copied ? arrows : nullptr);
  weld->SetHandle(handle);
  if (arrows) acutRelRb(arrows);
  if (weld->BindPart(own, id)) {
    AppendedWelds().push_back(weld);
  } else {
    // The part did not fit the record, which is not in any list yet and must be deleted here.
    Tvx_RemoveXdata(id, Weld_GetChildAppName());
    delete weld;
  }
}

void CDocData::OnWeldModified(AcDbObjectId id) {
  AcDbObject* obj = nullptr;
  if (acdbOpenObject(obj, id, AcDb::kForRead) != Acad::eOk) return;
  resbuf* sym = ReadXdata(obj, Weld_GetSymAppName());
  resbuf* part = ReadXdata(obj, Weld_GetChildAppName());
  // The object is closed before the removals below, which work by id. The two xdata lists are
  // separate copies and stay valid until released at the end.
  obj->close();
  TCHAR handle[256] = L"";
  if (sym) {
    if (Tvx_XdataHandleIs(sym, L"MYHANDLE", id, handle)) {
      if (!Weld_HasSymbolData(sym)) {
        Tvx_RemoveXdata(id, Weld_GetSymAppName());
        Tvx_RemoveXdata(id, Weld_GetArrowsListAppName());
      } else {
        // Keyed by the symbol's own handle, while a part below is keyed by its owner's, so both
        // changes meet in the same record whichever comes first.
        GetWeldRecord(handle, ModifiedWelds())->SetSymbol(id, nullptr);
      }
    }
  } else if (part) {
    if (Tvx_XdataHandleIs(part, L"MYHANDLE", id, handle)) {
      TCHAR owner[256] = L"";
      if (!Weld_GetParentSymbol(part, owner))
        Tvx_RemoveXdata(id, Weld_GetChildAppName());
      else
        GetWeldRecord(owner, ModifiedWelds())->AddPart(id, handle, part);
    }
  }
  if (sym) acutRelRb(sym);
  if (part) acutRelRb(part);
}

void CDocData::FlushWelds() {
  if (m_pAppendedWelds && !m_pAppendedWelds->empty()) {
    // The busy flag is up while the records write, so that IsAssocBusy can tell these changes from
    // the user's.
    SetAssocBusy(1);
    for (auto it = m_pAppendedWelds->rbegin(); it != m_pAppendedWelds->rend(); ++it) {
      (*it)->StoreOrStripXdata();
      delete *it;
    }
    delete m_pAppendedWelds;
    m_pAppendedWelds = nullptr;
    SetAssocBusy(0);
  }
  if (m_pModifiedWelds && !m_pModifiedWelds->empty()) {
    SetAssocBusy(1);
    for (auto it = m_pModifiedWelds->rbegin(); it != m_pModifiedWelds->rend(); ++it) {
      (*it)->ReloadParts();
      delete *it;
    }
    delete m_pModifiedWelds;
    m_pModifiedWelds = nullptr;
    SetAssocBusy(0);
  }
}

// Both lists keep their records: the command that copies goes on appending.
void CDocData::RelinkAppendedNow() {
  if (CData* record = Dim_FindDocRecord(m_pDoc)) {
    for (CLeaderData*& leader : record->m_appendedLeaders) {
      CfuncEdReactor relinker;
      relinker.m_pCurLeader = leader;
      relinker.ReadLeaderGeometry();
      relinker.RelinkLeader();
      // Relinking may replace the record, so the pointer is taken back into the array; otherwise
      // the array would keep the old one.
      leader = relinker.m_pCurLeader;
    }
  }
  if (!m_pAppendedWelds) return;
  for (CWeldData* weld : *m_pAppendedWelds) weld->StoreOrStripXdata();
}

void CDocData::OnObjectAppended(CfuncReactor* reactor, const AcDbObject* object) {
  if (!object) return;
  AcDbObjectId id = object->objectId();
  // The copy is still open for write and its handles not yet translated: read it as it is passed.
  resbuf* parent = object->xData(L"TVXLEADER");
  resbuf* child = object->xData(L"TVXLEADERCHILD");
  resbuf* sym = object->xData(Weld_GetSymAppName());
  resbuf* part = object->xData(Weld_GetChildAppName());
  if (parent || child) {
    // The reactor's current id is valid only during this call and is reset afterwards.
    if (reactor) reactor->m_curId = id;
    if (CData* record = Dim_FindDocRecord(m_pDoc)) record->NoteAppended(parent, child, id);
    if (reactor) reactor->m_curId = AcDbObjectId();
  }
  if (sym || part) OnWeldAppended(sym, part, object);
  // Each xData call returned a list that belongs to this method, so all four are released,
  // whichever branch ran.
  for (resbuf* list : {parent, child, sym, part})
    if (list) acutRelRb(list);
}

void CDocData::CollectModified(CfuncReactor* reactor, AcDbObjectId id) {
  if (!reactor) return;
  reactor->m_curId = id;
  reactor->NoteModified(Dim_FindDocRecord(m_pDoc));
  reactor->m_curId = AcDbObjectId();
}

namespace {

// Hands each record of the array to the reactor as its current leader, then frees the array's
// records (a record the work replaced is freed in its place).
void WorkThrough(std::vector<CLeaderData*>& leaders, CfuncEdReactor* reactor, void (CfuncEdReactor::*work)()) {
  for (CLeaderData*& leader : leaders) {
    reactor->m_pCurLeader = leader;
    (reactor->*work)();
    leader = reactor->m_pCurLeader;
    // The reactor must not keep a pointer to a record that the second loop deletes.
    reactor->m_pCurLeader = nullptr;
  }
  for (CLeaderData* leader : leaders) delete leader;
  leaders.clear();
}

}  // namespace

void CDocData::FinishPendingLeaders(CfuncEdReactor* reactor, int mode) {
  CData* record = Dim_FindDocRecord(m_pDoc);
  if (!record || !reactor) return;
  if (!record->m_appendedLeaders.empty()) {
    record->m_bBusy = 1;
    // Appended leaders are relinked in either mode and before the modified ones are refitted.
    WorkThrough(record->m_appendedLeaders, reactor, &CfuncEdReactor::RelinkLeader);
    record->m_bBusy = 0;
  }
  if (mode == 0 && !record->m_modifiedLeaders.empty()) {
    WorkThrough(record->m_modifiedLeaders, reactor, &CfuncEdReactor::RefitLeader);
    record->m_bBusy = 0;
  }
}

void CDocData::DiscardPending() {
  if (CData* record = Dim_FindDocRecord(m_pDoc)) record->DestroyLeaders();
  DestroyWelds(m_pAppendedWelds);
  DestroyWelds(m_pModifiedWelds);
}

// ---- CDocReactor ----

CDocReactor::CDocReactor(bool attachNow) {
  if (attachNow && acDocManager) Attach();
}

CDocReactor::~CDocReactor() {
  Detach();
}

void CDocReactor::Attach() {
  // The flag keeps repeated calls to one registration, and lets the destructor call Detach even
  // when nothing was attached.
  if (m_bAttached) return;
  acDocManager->addReactor(this);
  m_bAttached = true;
}

void CDocReactor::Detach() {
  if (!m_bAttached) return;
  acDocManager->removeReactor(this);
  m_bAttached = false;
}

AcApDocManager* CDocReactor::subject() const {
  return acDocManager;
}

void CDocReactor::documentCreated(AcApDocument* doc) {
  AcApDocManagerReactor::documentCreated(doc);
  // Without this call m_pDoc stays null, and Dim_FindDocRecord would then fall back to whichever
  // drawing is current.
  if (CDocData* data = Dim_GetDocData(doc)) data->SetDocument(doc);
}
