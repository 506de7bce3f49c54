// The selection services' side of the hub's document records: each document's input-point filter,
// and the command object that becomes reachable again when its document is activated.
#include "doc_reactor.h"
#include "drag_filter.h"

TvxFilter* Tvx_CreateDocFilter(AcApDocument* document) { return new TvxFilter(document); }

void Tvx_DeleteDocFilter(TvxFilter* filter) { delete filter; }

void Tvx_ReactivateWork(CDrag* work) {
  if (!work) return;
  if (work->m_ppCurrent) *work->m_ppCurrent = work;
  work->m_bRestart = 1;
}
