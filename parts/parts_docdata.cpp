#include "parts_docdata.h"

#include "parts_dbreactor.h"

namespace {
AcApDataManager<CDocData>* g_pManager = nullptr;
}  // namespace

CDocData::~CDocData() {
  // Normally the drawing's unload has removed the reactor already; a record that still holds one
  // (the module unloads with drawings open) must not leave it on the drawing after the module's
  // code is gone.
  delete DatabaseReactor;
  DatabaseReactor = nullptr;
}

void CDocData::AttachDatabaseReactor(AcApDocument* doc) {
  CommandDocument = doc;
  if (!DatabaseReactor && doc && doc->database()) DatabaseReactor = new CTvxDatabaseReactor(doc->database());
}

void CDocData::ReleaseDatabaseReactor(AcApDocument* doc) {
  if (CommandDocument != doc) return;
  CommandDocument = nullptr;
  delete DatabaseReactor;
  DatabaseReactor = nullptr;
}

CDocData* Tvx_DocData(AcApDocument* doc) {
  if (!doc) return nullptr;
  if (!g_pManager) Tvx_CreateDocDataManager();
  return &g_pManager->docData(doc);
}

CDocData* Tvx_CurDocData() {
  return Tvx_DocData(acDocManager->curDocument());
}

CDocData* Tvx_FindCurDocData() {
  return g_pManager ? Tvx_CurDocData() : nullptr;
}

void Tvx_CreateDocDataManager() {
  if (!g_pManager) g_pManager = new AcApDataManager<CDocData>();
}

void Tvx_DeleteDocDataManager() {
  delete g_pManager;
  g_pManager = nullptr;
}
