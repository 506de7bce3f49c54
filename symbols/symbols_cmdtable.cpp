// The module's command and LISP tables in registration order, and the commands of later steps.
#include "symbols_module.h"

namespace {

constexpr int kModuleNumber = 6;

// ACRX_CMD_MODAL | ACRX_CMD_USEPICKSET, ACRX_CMD_MODAL, ACRX_CMD_TRANSPARENT,
// ACRX_CMD_TRANSPARENT | ACRX_CMD_USEPICKSET, ACRX_CMD_SESSION (the conversion opens drawings).
const Adesk::Int32 kFlags[5] = {ACRX_CMD_MODAL | ACRX_CMD_USEPICKSET, ACRX_CMD_MODAL, ACRX_CMD_TRANSPARENT,
                                ACRX_CMD_TRANSPARENT | ACRX_CMD_USEPICKSET, ACRX_CMD_SESSION};

const TvxSymbolsCommandRow kCommands[kTvxSymbolsCommandCount] = {
    {L"INSYMBOL", L"INSMB", 0, &Tvx_CmdInSymbol},     {L"WBPARTS", L"WBPAR", 0, &Tvx_CmdWbParts},
    {L"WBSYMBOL", L"WBSMB", 0, &Tvx_CmdWbSymbol},     {L"FCONV", L"FCNV", 0, &Tvx_CmdFConv},
    {L"FCONV2", L"FCNV2", 4, &Tvx_CmdFConv2},         {L"PURGE", L"PURGE", 0, &Tvx_CmdPurge},
    {L"PURGEM", L"PURGEM", 0, &Tvx_CmdPurgeM},        {L"PALSYMBOL", L"PAS", 0, &Tvx_CmdPalSymbol},
    {L"INSERT", L"INS", 0, &Tvx_CmdInsert},           {L"DSGCEN0", L"ASC0", 0, &Tvx_CmdDsgCen0},
    {L"LayerView", L"ALV", 0, &Tvx_CmdLayerView},
};

const TvxSymbolsLispRow kLisp[kTvxSymbolsLispCount] = {{L"RescaleSape", &Tvx_LispRescaleSape}};

CString LispName(const TvxSymbolsLispRow& row) {
  CString name;
  name.Format(L"TVXADS_%s", row.name);
  return name;
}

}  // namespace

const TvxSymbolsCommandRow* Tvx_SymbolsCommandTable() {
  return kCommands;
}

const Adesk::Int32* Tvx_SymbolsCommandFlags() {
  return kFlags;
}

CString Tvx_SymbolsGroupName() {
  CString name;
  name.Format(L"%sDLL_COMMANDS%d", kTvxSymbolsPrefix, kModuleNumber);
  return name;
}

const TvxSymbolsLispRow* Tvx_SymbolsLispTable() {
  return kLisp;
}

// Every function is defined with code 0 and its handler registered for that code: the table has
// one row.
int Tvx_DefineSymbolsLisp() {
  for (const TvxSymbolsLispRow& row : kLisp) {
    if (acedDefun(LispName(row), 0) != RTNORM) return RTERROR;
    if (acedRegFunc(row.handler, 0) != RTNORM) return RTERROR;
  }
  return RTNORM;
}

void Tvx_UndefineSymbolsLisp() {
  for (const TvxSymbolsLispRow& row : kLisp) acedUndef(LispName(row), 0);
}

