// The module's command table in registration order and the state its commands share.
#include "text_module.h"
#include "tvx_exports.h"

namespace {

constexpr int kModuleNumber = 4;

// The row order is the order in which the registration loop adds the commands. The array size is
// fixed by the shared count, so a new row needs that count raised too; a count above the rows
// would leave null names and functions.
const TvxTextCommandRow kCommands[kTvxTextCommandCount] = {
    {L"DTEXT", L"DT", &Tvx_CmdDText},         {L"INITTEXT", L"INITTXT", &Tvx_CmdInitText},
    {L"PREFIX", L"PR", &Tvx_CmdPrefix},       {L"SUFFIX", L"SU", &Tvx_CmdSuffix},
    {L"DELTEXT", L"DTX", &Tvx_CmdDelText},   {L"MOVETEXT", L"MTX", &Tvx_CmdMoveText},
    {L"REPCHAR", L"RC", &Tvx_CmdRepChar},     {L"TEXTEDIT", L"TE", &Tvx_CmdTextEdit},
    {L"CHTEXT", L"CT", &Tvx_CmdChText},      {L"TXED", L"TED", &Tvx_CmdTxEd},
    {L"TXTSPC", L"TSP", &Tvx_CmdTxtSpc},
};

TvxTextModuleState g_state;

}  // namespace

const TvxTextCommandRow* Tvx_TextCommandTable() {
  return kCommands;
}

CString Tvx_TextGroupName() {
  CString name;
  name.Format(L"%sDLL_COMMANDS%d", kTvxTextPrefix, kModuleNumber);
  return name;
}

TvxTextModuleState& Tvx_TextState() {
  return g_state;
}

// Emptying the collected array by its logical length keeps its allocated buffer for the next use.
void Tvx_TextResetState() {
  g_state.reload = 1;
  g_state.remembered = TvxTextRemembered();
  g_state.collected.setLogicalLength(0);
  g_state.current = nullptr;
}

void Tvx_CmdInitText() {
  dll_tvx_InitFunc();
}

// Raises only the reload flag; unlike the full reset, it leaves the remembered values, the
// collected items and the current pointer as they are.
TVX_EXPORT void dll_tvx_InitFunc() {
  g_state.reload = 1;
}
