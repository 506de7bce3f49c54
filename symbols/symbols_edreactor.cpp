// The editor reactor's notifications: the insert watch and the link cleanup.
#include "symbols_edreactor.h"

#include "link_cleanup.h"
#include "rescale.h"
#include "symbols_module.h"
#include "tvx_numeric.h"
#include "tvx_ssnewer.h"
#include "tvx_sysvars.h"

namespace {

bool IsHostInsert(const CString& name) {
  return name == L"DROPGEOM" || name == L"PASTECLIP" || name == L"INSERT" || name == L"-INSERT";
}

}  // namespace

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

void CfuncEdReactor::commandWillStart(const ACHAR* cmdStr) {
  CString name(cmdStr ? cmdStr : L"");
  name.MakeUpper();
  TvxInsertWatch& watch = Tvx_InsertWatch();
  if (name.Find(L"BCLOSE") >= 0)
    Tvx_CleanLinks(ACDB_MODEL_SPACE, false);
  else if (name.Find(L"REFCLOSE") >= 0)
    Tvx_CleanLinks(ACDB_MODEL_SPACE, true);
  else if (name == L"TVX_INSERT")
    watch.ownInsert = true;
  else if (!watch.ownInsert && IsHostInsert(name) && !Tvx_EntLast(watch.lastEntity))
    watch.lastEntity[0] = watch.lastEntity[1] = 0;
}

// The question of a host insert is put here, after the command: the new objects exist, and the
// DIMOVERRIDE that follows is typed for later because a notification may run no command.
void CfuncEdReactor::commandEnded(const ACHAR* cmdStr) {
  CString name(cmdStr ? cmdStr : L"");
  name.MakeUpper();
  TvxInsertWatch& watch = Tvx_InsertWatch();
  if (watch.ownInsert) {
    if (name == L"TVX_INSERT") watch.ownInsert = false;
    return;
  }
  if (Tvx_IsNearZero(watch.sourceScale, 6) || Tvx_VarText(L"CMDNAMES").CompareNoCase(L"TVX_PURGE") == 0) return;
  if (IsHostInsert(name)) {
    ads_name ss = {0, 0};
    if (Tvx_SsAddNewer(watch.lastEntity, ss)) {
      bool adjust = Tvx_HasDimensionObjects(ss) && Tvx_AskRescale();
      Tvx_RescaleDimObjects(ss, watch.sourceScale, adjust, true);
      acedSSFree(ss);
    }
    watch.ownInsert = false;
  }
  watch.sourceScale = 0.0;
}

void CfuncEdReactor::commandCancelled(const ACHAR*) {
  if (CDocInsertState* state = Tvx_GetCurDocInsertState()) state->OnCommandCancelled();
}

void CfuncEdReactor::commandFailed(const ACHAR*) {
  if (CDocInsertState* state = Tvx_GetCurDocInsertState()) state->OnCommandFailed();
}
