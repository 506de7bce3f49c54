// The editor reactor's notifications.
#include "symbols_edreactor.h"

#include "symbols_module.h"

TvxInsertWatch& Tvx_InsertWatch() {
  static TvxInsertWatch watch;
  return watch;
}

CfuncEdReactor::CfuncEdReactor() {
  Tvx_InsertWatch().sourceScale = 0.0;
}

CfuncEdReactor::~CfuncEdReactor() = default;

void CfuncEdReactor::otherInsert(AcDbDatabase*, AcDbIdMapping&, AcDbDatabase* from) {
  if (from) Tvx_InsertWatch().sourceScale = from->dimscale();
}

void CfuncEdReactor::commandWillStart(const ACHAR*) {}

void CfuncEdReactor::commandEnded(const ACHAR*) {}

void CfuncEdReactor::commandCancelled(const ACHAR*) {
  if (CDocInsertState* state = Tvx_GetCurDocInsertState()) state->OnCommandCancelled();
}

void CfuncEdReactor::commandFailed(const ACHAR*) {
  if (CDocInsertState* state = Tvx_GetCurDocInsertState()) state->OnCommandFailed();
}
