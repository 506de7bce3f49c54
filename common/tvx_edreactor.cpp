/*
 * Registers itself with the host's editor and, when a command is cancelled, marks the current
 * document's data if a watch is on. The attached flag pairs each addReactor with one removal.
 */
#include "tvx_edreactor.h"

#include "tvx_reactors.h"

CfuncEdReactor::CfuncEdReactor(int attach) : m_bAttached(attach) {
  if (!attach) return;
  if (AcEditor* editor = GetEditor())
    editor->addReactor(this);
  else
    m_bAttached = 0;
}

CfuncEdReactor::~CfuncEdReactor() {
  // The editor holds a plain pointer to this object, so it must be removed before the object goes.
  Detach();
}

void CfuncEdReactor::Attach() {
  // Detaching first keeps the reactor from being registered twice, which would deliver each event
  // twice.
  Detach();
  if (m_bAttached) return;
  if (AcEditor* editor = GetEditor()) {
    editor->addReactor(this);
    m_bAttached = 1;
  }
}

void CfuncEdReactor::Detach() {
  if (!m_bAttached) return;
  if (AcEditor* editor = GetEditor()) editor->removeReactor(this);
  m_bAttached = 0;
}

AcEditor* CfuncEdReactor::GetEditor() {
  return AcEditor::cast(acrxSysRegistry()->at(ACAD_EDITOR_OBJ));
}

int CfuncEdReactor::IsAttached() {
  return m_bAttached;
}

void CfuncEdReactor::commandCancelled(const ACHAR* cmdStr) {
  TvxReactorDocData* data = Tvx_GetReactorDocData(acDocManager->curDocument());
  if (data && data->m_bWatchCancel) data->m_bCancelled = 1;
}
