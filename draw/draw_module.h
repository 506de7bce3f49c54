// The drawing module: its command table, its module-wide state and its command functions.
#pragma once

#include "host.h"

class CDrag;

// One row: "TVX_" + first is the global name, second the local name; the flags come from the mode
// index. A command model without a function does not register the row.
struct TvxDrawCommandRow {
  const TCHAR* first;
  const TCHAR* second;
  int mode;
  void (*fiber)();
  void (*fiberless)();
};
// The 25 rows in registration order.
const TvxDrawCommandRow* Tvx_DrawCommandTable(int* count);
Adesk::Int32 Tvx_DrawCommandFlags(int mode);
// The rows one command model registers (22 with fibers, 25 without), in order.
int Tvx_DrawCommandRows(bool fiberWorld, const TvxDrawCommandRow** rows, int max);

// Set by TVX_InitF2, cleared when TVX_CENTER starts.
extern int g_nTvxInitF2;

void Tvx_CmdInitF2();
void Tvx_CmdLine();
void Tvx_CmdArc();
void Tvx_CmdLineFiber();
void Tvx_CmdArcFiber();
void Tvx_CmdLineSubCtrl();
void Tvx_CmdHLine();
void Tvx_CmdVLine();
void Tvx_CmdALine();
void Tvx_CmdPara1();
void Tvx_CmdPara2();
void Tvx_CmdPerp1();
void Tvx_CmdPerp2();
void Tvx_CmdRectang();
void Tvx_CmdCenter();
void Tvx_CmdOval();
void Tvx_CmdFrame();
void Tvx_CmdDonut();
void Tvx_CmdPolygon();
void Tvx_CmdSolid();
void Tvx_CmdSolidFiber();
void Tvx_CmdPline();
void Tvx_CmdPlineFiber();
void Tvx_CmdEllipse();
void Tvx_CmdEllipseFiber();
void Tvx_CmdSpline();
void Tvx_CmdSplineFiber();
void Tvx_CmdHatch();
void Tvx_CmdBhat();
void Tvx_CmdTableCreate();
void Tvx_CmdTableEdit();
// Detaches and deletes what a waiting TVX_HATCH holds (module unload).
void Tvx_HatchUnload();
