// The module's per-document records, the draft-line guard of its commands and its storage.
#include "construct_module.h"
#include "tvx_layers.h"
#include "tvx_settings.h"

namespace {
AcApDataManager<CDocData>* g_pDocData = nullptr;
}  // namespace

CDocData* Tvx_ConstructDocData(AcApDocument* doc) {
  if (!doc) return nullptr;
  // Created on demand, so a caller may come before the init message.
  if (!g_pDocData) Tvx_CreateConstructDocData();
  return &g_pDocData->docData(doc);
}

void Tvx_CreateConstructDocData() {
  if (!g_pDocData) g_pDocData = new AcApDataManager<CDocData>();
}

void Tvx_DeleteConstructDocData() {
  delete g_pDocData;
  g_pDocData = nullptr;
}

// One object for the whole module, not one per document, so dialog values carry over to the next
// command in any drawing.
TvxConstructStorage& Tvx_ConstructStorage() {
  static TvxConstructStorage storage;
  return storage;
}

CAutoDraft::CAutoDraft(bool disabled) : m_bDisabled(disabled) {
  if (m_bDisabled) return;
  m_bDraft = Tvx_GetCfgCurInt(L"TvxHojoMode", 0) != 0;
  if (!m_bDraft) return;
  // Saved before the load below, so that the destructor can put back the linetype that was current
  // on entry.
  if (AcDbDatabase* db = Tvx_WorkingDatabase()) m_idSavedLinetype = db->celtype();
  Tvx_LoadElementLinetypes(1);
}

CAutoDraft::~CAutoDraft() {
  if (m_bDisabled || !m_bDraft) return;
  if (AcDbDatabase* db = Tvx_WorkingDatabase(); db && !m_idSavedLinetype.isNull()) db->setCeltype(m_idSavedLinetype);
  m_bDraft = false;
}
