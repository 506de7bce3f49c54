#include "draw_docdata.h"

namespace {
AcApDataManager<CDocData>* g_pManager = nullptr;
}  // namespace

CDocData* Tvx_DocData(AcApDocument* doc) {
  if (!doc) doc = acDocManager->curDocument();
  if (!doc) return nullptr;
  if (!g_pManager) Tvx_CreateDocDataManager();
  return &g_pManager->docData(doc);
}

void Tvx_CreateDocDataManager() {
  if (!g_pManager) g_pManager = new AcApDataManager<CDocData>();
}

void Tvx_DeleteDocDataManager() {
  delete g_pManager;
  g_pManager = nullptr;
}

// The reactor goes with the record too: a record dropped at module unload while its drawing stays
// open would otherwise leave the drawing calling into unloaded code.
CDocData::~CDocData() {
  delete m_pDbReactor;
  delete m_pIds;
  delete m_pClassNames;
}

void CDocData::StartAppendWatch(const CStringArray& classNames) {
  if (!m_pIds) m_pIds = new AcDbObjectIdArray(0, 8);
  if (!m_pClassNames) m_pClassNames = new CStringArray();
  m_pIds->setLogicalLength(0);
  m_pClassNames->Copy(classNames);
  m_bAppendWatch = 1;
}

void CDocData::EndAppendWatch(AcDbObjectIdArray& ids) {
  m_bAppendWatch = 0;
  if (m_pIds) ids.append(*m_pIds);
  delete m_pIds;
  m_pIds = nullptr;
  delete m_pClassNames;
  m_pClassNames = nullptr;
}

void CDocData::OnObjectAppended(const AcDbObject* object) {
  if (!object || !m_bAppendWatch || !m_pIds) return;
  CString name = object->isA()->name();
  name.MakeUpper();
  if (m_pClassNames && m_pClassNames->GetSize() > 0) {
    bool listed = false;
    for (INT_PTR i = 0; i < m_pClassNames->GetSize() && !listed; ++i)
      listed = m_pClassNames->GetAt(i).CompareNoCase(name) == 0;
    if (!listed) return;
  }
  m_pIds->append(object->objectId());
}

void CDocData::BeginHostCommand() {
  m_bHostRunning = 1;
  m_bHostCancelled = 0;
}

void CDocData::EndHostCommand() {
  m_bHostRunning = 0;
}

void CDocData::OnCommandCancelled() {
  if (m_bHostRunning) m_bHostCancelled = 1;
}

void CDocData::AttachDatabaseReactor(AcApDocument* doc) {
  m_pDoc = doc;
  if (!m_pDbReactor && doc) m_pDbReactor = new CTvxDatabaseReactor(doc->database());
}

void CDocData::DetachDatabaseReactor(AcApDocument* doc) {
  if (doc != m_pDoc) return;
  m_pDoc = nullptr;
  delete m_pDbReactor;
  m_pDbReactor = nullptr;
}

CTvxDatabaseReactor::CTvxDatabaseReactor(AcDbDatabase* db) {
  if (db) Attach(db);
}

CTvxDatabaseReactor::~CTvxDatabaseReactor() {
  Detach();
}

void CTvxDatabaseReactor::Attach(AcDbDatabase* db) {
  if (m_pDb || !db) return;
  m_pDb = db;
  db->addReactor(this);
}

void CTvxDatabaseReactor::Detach() {
  if (!m_pDb) return;
  m_pDb->removeReactor(this);
  m_pDb = nullptr;
}

// Called while the host appends: it only copies the id, never opens anything.
void CTvxDatabaseReactor::objectAppended(const AcDbDatabase* db, const AcDbObject* object) {
  AcApDocument* doc = acDocManager->document(db);
  if (!doc) return;
  if (CDocData* data = Tvx_DocData(doc)) data->OnObjectAppended(object);
}

CTvxEditReactorFunc2::CTvxEditReactorFunc2(bool attach) {
  if (attach) Attach();
}

CTvxEditReactorFunc2::~CTvxEditReactorFunc2() {
  Detach();
}

AcEditor* CTvxEditReactorFunc2::GetEditor() {
  return AcEditor::cast(acrxSysRegistry()->at(L"AcEditor"));
}

void CTvxEditReactorFunc2::Attach() {
  if (m_bAttached) return;
  AcEditor* editor = GetEditor();
  if (!editor) return;
  editor->addReactor(this);
  m_bAttached = true;
}

void CTvxEditReactorFunc2::Detach() {
  if (!m_bAttached) return;
  if (AcEditor* editor = GetEditor()) editor->removeReactor(this);
  m_bAttached = false;
}

void CTvxEditReactorFunc2::commandCancelled(const ACHAR*) {
  if (acedFiberWorld()) return;
  if (CDocData* data = Tvx_DocData()) data->OnCommandCancelled();
}
