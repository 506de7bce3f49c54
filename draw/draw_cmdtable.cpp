// The command table in registration order and its flag table.
#include "draw_module.h"

int g_nTvxInitF2 = 0;

namespace {

const TvxDrawCommandRow kCommands[] = {
    {L"InitF2", L"TvxInitF2", 2, &Tvx_CmdInitF2, &Tvx_CmdInitF2},
    {L"RECTANG", L"REC", 0, &Tvx_CmdRectang, &Tvx_CmdRectang},
    {L"CENTER", L"CL", 0, &Tvx_CmdCenter, &Tvx_CmdCenter},
    {L"LINE", L"L", 0, &Tvx_CmdLineFiber, &Tvx_CmdLine},
    {L"ARC", L"A", 0, &Tvx_CmdArcFiber, &Tvx_CmdArc},
    {L"PLINE", L"PL", 0, &Tvx_CmdPlineFiber, &Tvx_CmdPline},
    {L"ELLIPSE", L"EL", 0, &Tvx_CmdEllipseFiber, &Tvx_CmdEllipse},
    {L"POLYGON", L"POL", 0, &Tvx_CmdPolygon, &Tvx_CmdPolygon},
    {L"DONUT", L"DO", 0, &Tvx_CmdDonut, &Tvx_CmdDonut},
    {L"SPLINE", L"SPL", 0, &Tvx_CmdSplineFiber, &Tvx_CmdSpline},
    {L"TBLFRAME", L"TF", 0, &Tvx_CmdFrame, &Tvx_CmdFrame},
    {L"OVAL", L"OV", 0, &Tvx_CmdOval, &Tvx_CmdOval},
    {L"SOLID", L"SO", 0, &Tvx_CmdSolidFiber, &Tvx_CmdSolid},
    {L"HATCH", L"HT", 0, &Tvx_CmdHatch, &Tvx_CmdHatch},
    {L"BHAT", L"BH", 0, &Tvx_CmdBhat, &Tvx_CmdBhat},
    {L"PARA1", L"PARA1", 0, &Tvx_CmdPara1, &Tvx_CmdPara1},
    {L"PARA2", L"PARA2", 0, &Tvx_CmdPara2, &Tvx_CmdPara2},
    {L"PERP1", L"PERP1", 0, &Tvx_CmdPerp1, &Tvx_CmdPerp1},
    {L"PERP2", L"PERP2", 0, &Tvx_CmdPerp2, &Tvx_CmdPerp2},
    {L"HLINE", L"HLINE", 0, &Tvx_CmdHLine, &Tvx_CmdHLine},
    {L"VLINE", L"VLINE", 0, &Tvx_CmdVLine, &Tvx_CmdVLine},
    {L"ALINE", L"ALINE", 0, &Tvx_CmdALine, &Tvx_CmdALine},
    {L"#$&LINESUBCTRL&$#", L"#$&LINESUBCTRL&$#", 0, nullptr, &Tvx_CmdLineSubCtrl},
    {L"TABLECREATE", L"TBLC", 0, nullptr, &Tvx_CmdTableCreate},
    {L"TABLEEDIT", L"TBLE", 0, nullptr, &Tvx_CmdTableEdit},
};
constexpr int kCommandCount = sizeof(kCommands) / sizeof(kCommands[0]);

const Adesk::Int32 kFlags[] = {ACRX_CMD_USEPICKSET, ACRX_CMD_MODAL, ACRX_CMD_TRANSPARENT,
                               ACRX_CMD_TRANSPARENT | ACRX_CMD_USEPICKSET};

}  // namespace

void Tvx_CmdInitF2() {
  g_nTvxInitF2 = 1;
}

const TvxDrawCommandRow* Tvx_DrawCommandTable(int* count) {
  if (count) *count = kCommandCount;
  return kCommands;
}

Adesk::Int32 Tvx_DrawCommandFlags(int mode) {
  return mode >= 0 && mode < 4 ? kFlags[mode] : ACRX_CMD_MODAL;
}

int Tvx_DrawCommandRows(bool fiberWorld, const TvxDrawCommandRow** rows, int max) {
  int n = 0;
  for (const TvxDrawCommandRow& row : kCommands) {
    if (!(fiberWorld ? row.fiber : row.fiberless)) continue;
    if (n < max) rows[n] = &row;
    ++n;
  }
  return n;
}
