// The editor reactor's notifications: the insert watch and the link cleanup.
#include "symbols_edreactor.h"

#include "link_cleanup.h"
#include "rescale.h"
#include "symbols_module.h"
#include "tvx_numeric.h"
#include "tvx_ssnewer.h"
#include "tvx_sysvars.h"

namespace {

// Every command's start and end comes here: the name is compared where it is, without a copy.
bool NameIs(const ACHAR* name, const wchar_t* upper) {
  if (!name) name = L"";
  size_t i = 0;
  while (upper[i] && name[i] && (name[i] == upper[i] || tvx_upper_case(name[i]) == upper[i])) ++i;
  return !upper[i] && !name[i];
}

bool NameHas(const ACHAR* name, const wchar_t* upper) {
  if (!name) return false;
  for (; *name; ++name) {
    size_t i = 0;
    while (upper[i] && name[i] && (name[i] == upper[i] || tvx_upper_case(name[i]) == upper[i])) ++i;
    if (!upper[i]) return true;
  }
  return false;
}

bool IsHostInsert(const ACHAR* name) {
  return NameIs(name, L"DROPGEOM") || NameIs(name, L"PASTECLIP") || NameIs(name, L"INSERT") ||
         NameIs(name, L"-INSERT");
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
  const ACHAR* name = cmdStr ? cmdStr : L"";
  TvxInsertWatch& watch = Tvx_InsertWatch();
  if (NameHas(name, L"BCLOSE"))
    Tvx_CleanLinks(ACDB_MODEL_SPACE, false);
  else if (NameHas(name, L"REFCLOSE"))
    Tvx_CleanLinks(ACDB_MODEL_SPACE, true);
  else if (NameIs(name, L"TVX_INSERT"))
    watch.ownInsert = true;
  else if (!watch.ownInsert && IsHostInsert(name) && !Tvx_EntLast(watch.lastEntity))
    watch.lastEntity[0] = watch.lastEntity[1] = 0;
}

// The question of a host insert is put here, after the command: the new objects exist, and the
// DIMOVERRIDE that follows is typed for later because a notification may run no command.
void CfuncEdReactor::commandEnded(const ACHAR* cmdStr) {
  const ACHAR* name = cmdStr ? cmdStr : L"";
  TvxInsertWatch& watch = Tvx_InsertWatch();
  if (watch.ownInsert) {
    if (NameIs(name, L"TVX_INSERT")) watch.ownInsert = false;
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
