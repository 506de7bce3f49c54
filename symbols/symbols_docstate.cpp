// The per-document records and the document reactor that creates them.
#include "symbols_module.h"

namespace {

// Records stay for the module's lifetime, whatever happens to their documents: the map is only
// emptied at unload.
std::map<AcApDocument*, CDocInsertState>& Records() {
  static std::map<AcApDocument*, CDocInsertState> records;
  return records;
}

// Compares addresses only and never dereferences doc, so a pointer to a document that has since
// closed may be passed. The iterator belongs to the caller and is deleted here.
bool IsKnownDocument(AcApDocument* doc) {
  AcApDocumentIterator* it = acDocManager->newAcApDocumentIterator();
  bool found = false;
  for (; it && !it->done() && !found; it->step()) found = it->document() == doc;
  delete it;
  return found;
}

}  // namespace

// The check comes before the map lookup because operator[] would create a record for an unknown
// pointer. Map nodes do not move, so the returned pointer holds until Tvx_ClearDocInsertStates.
CDocInsertState* Tvx_GetDocInsertState(AcApDocument* doc) {
  if (!doc) doc = acDocManager->curDocument();
  if (!doc || !IsKnownDocument(doc)) return nullptr;
  return &Records()[doc];
}

CDocInsertState* Tvx_GetCurDocInsertState() {
  CDocInsertState* state = Tvx_GetDocInsertState(nullptr);
  // A record just made by the lookup has no document yet.
  if (state && !state->m_doc) state->m_doc = acDocManager->curDocument();
  return state;
}

size_t Tvx_DocInsertStateCount() {
  return Records().size();
}

void Tvx_ClearDocInsertStates() {
  Records().clear();
}

CDocReactor::CDocReactor(bool attachNow) {
  if (attachNow) Attach();
}

// The manager must not keep a pointer to a destroyed reactor; without an attachment this does
// nothing.
CDocReactor::~CDocReactor() {
  Detach();
}

void CDocReactor::documentCreated(AcApDocument* doc) {
  AcApDocManagerReactor::documentCreated(doc);
  if (CDocInsertState* state = Tvx_GetDocInsertState(doc)) state->m_doc = doc;
}

void CDocReactor::Attach() {
  if (m_attached || !DocManager()) return;
  DocManager()->addReactor(this);
  m_attached = true;
}

void CDocReactor::Detach() {
  if (!m_attached) return;
  DocManager()->removeReactor(this);
  m_attached = false;
}
