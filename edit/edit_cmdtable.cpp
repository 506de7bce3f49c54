// The module's command table in registration order, its flag table and its LISP table.
#include "edit_commands.h"
#include "lisp_functions.h"

namespace {

// The third column is an index into kFlags, not the flag value itself: 0 selects 2, and JOIN's 4
// selects 6. The declared size rejects a row too many at compile time, but a missing row would be
// zero-filled and RegisterCommands would still walk over it, so the count has to change together
// with the rows.
const TvxEditCommandRow kCommands[kTvxEditCommandCount] = {
    {L"CHAMFER", L"CHA", 0, &Tvx_CmdChamfer},
    {L"FILLET", L"FL", 0, &Tvx_CmdFillet},
    {L"MOVE", L"M", 0, &Tvx_CmdMove},
    {L"COPY", L"CO", 0, &Tvx_CmdCopy},
    {L"ROTATEM", L"ROM", 0, &Tvx_CmdRotateM},
    {L"ROTATEC", L"ROC", 0, &Tvx_CmdRotateC},
    {L"MIRRORM", L"MIM", 0, &Tvx_CmdMirrorM},
    {L"MIRRORC", L"MIC", 0, &Tvx_CmdMirrorC},
    {L"ARRAY", L"AR", 0, &Tvx_CmdArray},
    {L"MEDITR", L"MER", 0, &Tvx_CmdMeditR},
    {L"MEDITA", L"MEA", 0, &Tvx_CmdMeditA},
    {L"LENGTHEN", L"LEN", 0, &Tvx_CmdLengthen},
    {L"FILLEDIT", L"FE", 0, &Tvx_CmdFillEdit},
    {L"CHAMEDIT", L"CE", 0, &Tvx_CmdChamEdit},
    {L"OFFSET", L"O", 0, &Tvx_CmdOffset},
    {L"SCALE", L"SC", 0, &Tvx_CmdScale},
    {L"BREAK", L"BR", 0, &Tvx_CmdBreak},
    {L"TRIM", L"TR", 0, &Tvx_CmdTrim},
    {L"EXTEND", L"EX", 0, &Tvx_CmdExtend},
    {L"MASPROP", L"MPROP", 0, &Tvx_CmdMasProp},
    {L"DELDUP", L"DDUP", 0, &Tvx_CmdDelDup},
    {L"DETAIL", L"DTL", 0, &Tvx_CmdDetail},
    {L"RVOL", L"RV", 0, &Tvx_CmdRvol},
    {L"JOIN", L"JN", 4, &Tvx_CmdJoin},
    {L"STRCH", L"S", 0, &Tvx_CmdStretch},
    {L"INERTIA", L"INERTIA", 0, &Tvx_CmdInertia},
    {L"SPMLMOD", L"SPMLMOD", 0, &Tvx_CmdSpMlMod},
};

// 2 = pick-first selection allowed, 6 = that and redraw.
const Adesk::Int32 kFlags[] = {ACRX_CMD_USEPICKSET, 0, 1, 3, ACRX_CMD_USEPICKSET | ACRX_CMD_REDRAW};

// A row's position is the code passed to acedDefun, acedRegFunc and acedUndef, so BLKTRM is 0 and
// GETBOX is 12. The null row ends the table and has to stay last.
const TvxEditLispRow kLisp[] = {
    {L"BLKTRM", Tvx_LispBlkTrm},   {L"DIVIDE", Tvx_LispDivide}, {L"GRAV", Tvx_LispGrav},
    {L"FILEDELETE", Tvx_LispFileDelete}, {L"GETDWGFMT", Tvx_LispGetDwgFmt}, {L"FCOPY", Tvx_LispFCopy},
    {L"FREN", Tvx_LispFRen},       {L"TXTTOWRI", Tvx_LispTxtToWri}, {L"SSGET", Tvx_LispSsGet},
    {L"REDRAW", Tvx_LispRedraw},   {L"SSFREE", Tvx_LispSsFree}, {L"SSREDRAWADD", Tvx_LispSsRedrawAdd},
    {L"GETBOX", Tvx_LispGetBox},   {nullptr, nullptr},
};

}  // namespace

const TvxEditCommandRow* Tvx_EditCommandTable() {
  return kCommands;
}

// The index is not range checked; it has to be 0 to 4, a position in kFlags.
Adesk::Int32 Tvx_EditCommandFlag(int index) {
  return kFlags[index];
}

// Counts up to the null name, which gives 13 for the present rows, so a new row needs no separate
// count.
int Tvx_EditLispCount() {
  int count = 0;
  while (kLisp[count].name) ++count;
  return count;
}

const TvxEditLispRow* Tvx_EditLispTable() {
  return kLisp;
}
