// The module's command table in registration order and its flag table.
#include "construct_module.h"

namespace {

// The third column is the index into kFlags: CIRCLE3P alone has 1 and is registered as modal, the
// others get the pick-set flag. RegisterCommands puts TVX_ before both names, so LINEA becomes
// TVX_LINEA and TVX_LA. A count larger than the number of rows would leave null names and
// functions at the end.
const TvxConstructCommandRow kCommands[kTvxConstructCommandCount] = {
    {L"CIRCLE", L"C", 0, &Tvx_CmdCircle},       {L"LINEA", L"LA", 0, &Tvx_CmdLineA},
    {L"LINEV", L"LV", 0, &Tvx_CmdLineV},        {L"LINEH", L"LH", 0, &Tvx_CmdLineH},
    {L"LINELA", L"LLA", 0, &Tvx_CmdLineLA},     {L"LINE2P", L"L2P", 0, &Tvx_CmdLine2P},
    {L"UDRW", L"UD", 0, &Tvx_CmdUdrw},          {L"CIRCLE3P", L"C3P", 1, &Tvx_CmdCircle3P},
    {L"CIRCLECP", L"CCP", 0, &Tvx_CmdCircleCP}, {L"CIRCLE2PR", L"CPR", 0, &Tvx_CmdCircle2PR},
    {L"CIRCLECR", L"CCR", 0, &Tvx_CmdCircleCR}, {L"PARSPC", L"LSP", 0, &Tvx_CmdParSpc},
    {L"PARDST", L"LDS", 0, &Tvx_CmdParDst},     {L"DIVPT", L"DVP", 0, &Tvx_CmdDivPt},
    {L"ODRW", L"OD", 0, &Tvx_CmdOdrw},          {L"DELDRAFT", L"DDR", 0, &Tvx_CmdDelDraft},
    {L"PT", L"PT", 0, &Tvx_CmdPt},              {L"DIVLINE", L"DVL", 0, &Tvx_CmdDivLine},
    {L"PRJCT", L"PRJ", 0, &Tvx_CmdPrjct},
};

// Indexed by kind; only the first two kinds are used.
const Adesk::Int32 kFlags[] = {ACRX_CMD_USEPICKSET, ACRX_CMD_MODAL, 1, 3};

}  // namespace

const TvxConstructCommandRow* Tvx_ConstructCommandTable() {
  return kCommands;
}

// kind isn't checked and must be 0 to 3.
Adesk::Int32 Tvx_ConstructCommandFlag(int kind) {
  return kFlags[kind];
}
