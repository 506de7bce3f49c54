/*
 * Keeps one record per drawing through an AcApDataManager and always hands out the current
 * drawing's. The record carries the cancel state of a host command, the preview vectors and a
 * borrowed selection collector. Cancellation arrives from the editor reactor, which forwards it to
 * the current record, where it counts only between BeginHostCommand and EndHostCommand.
 */
#include "edit_docdata.h"

#include "CSsGetData.h"
#include "tvx_edreactor.h"
#include "tvx_reactors.h"

namespace {
AcApDataManager<CDocData>* g_pManager = nullptr;

// Leaves out untouched when the variable cannot be read.
bool ReadPoint(const wchar_t* name, AcGePoint3d& out) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM) return false;
  out.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
  return true;
}

double ReadReal(const wchar_t* name) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM) return 0.0;
  return rb.restype == RTREAL ? rb.resval.rreal : rb.resval.rint;
}
// Reports the cancelling of any command; the record itself decides whether it concerns a host
// command in progress.
class CEditEdReactor : public CfuncEdReactor {
 public:
  CEditEdReactor() : CfuncEdReactor(1) {}
  void commandCancelled(const ACHAR* cmdStr) override {
    CfuncEdReactor::commandCancelled(cmdStr);
    if (CDocData* data = Tvx_CurDocData()) data->OnCommandCancelled();
  }
};
}  // namespace

CfuncEdReactor* Tvx_NewEditReactor() {
  return new CEditEdReactor();
}

// The preview list is released without being drawn, and the collector is left alone because the
// record does not own it.
CDocData::~CDocData() {
  delete m_pMonitor;
  m_pMonitor = nullptr;
  if (m_pPreview) acutRelRb(m_pPreview);
}

// Clearing the cancelled mark here keeps an earlier command's result from leaking into this one.
void CDocData::BeginHostCommand() {
  m_bHostRunning = true;
  m_bHostCancelled = false;
}

// Leaves the cancelled mark standing, since callers read it after this call.
void CDocData::EndHostCommand() {
  m_bHostRunning = false;
}

void CDocData::OnCommandCancelled() {
  if (m_bHostRunning) m_bHostCancelled = true;
}

void CDocData::AddToSelectionCollector(AcDbObjectId id) {
  int position = -1;
  // Without a collector, or when the id is already in it, nothing is added.
  if (!m_pCollector || m_pCollector->Find(id, &position)) return;
  ads_name entity;
  if (acdbGetAdsName(entity, id) != Acad::eOk) return;
  ads_name set;
  // A null set name makes acedSSAdd create a new set holding just this entity; it has to be freed
  // below because AutoCAD allows only a limited number of open sets.
  if (acedSSAdd(entity, nullptr, set) != RTNORM) return;
  m_pCollector->AddSelectionSet(set);
  acedSSFree(set);
}

void CDocData::SetPreviewVectors(resbuf* list) {
  // Passing the list already held must not free it, or the record would keep a dangling pointer.
  // Null just drops the old list.
  if (m_pPreview && m_pPreview != list) acutRelRb(m_pPreview);
  m_pPreview = list;
}

void CDocData::DrawPreview() {
  if (m_pPreview) acedGrVecs(m_pPreview, nullptr);
}

void CDocData::ErasePreview() {
  AcGePoint3d centre;
  ReadPoint(L"VIEWCTR", centre);
  double size = ReadReal(L"VIEWSIZE");
  // After a zoom or pan the host has redrawn the view, so the old vectors are gone already.
  if (!centre.isEqualTo(m_ptPreviewViewCtr) || size != m_dPreviewViewSize) {
    m_ptPreviewViewCtr = centre;
    m_dPreviewViewSize = size;
  } else if (m_pPreview) {
    acedGrVecs(m_pPreview, nullptr);
  }
  if (m_pPreview) acutRelRb(m_pPreview);
  m_pPreview = nullptr;
}

CDocData* Tvx_CurDocData() {
  if (!acDocManager->curDocument()) return nullptr;
  // Creates the manager on demand, so a call before module initialisation works too.
  if (!g_pManager) Tvx_CreateDocDataManager();
  return &g_pManager->docData();
}

void Tvx_CreateDocDataManager() {
  if (!g_pManager) g_pManager = new AcApDataManager<CDocData>();
}

void Tvx_DeleteDocDataManager() {
  delete g_pManager;
  g_pManager = nullptr;
}
