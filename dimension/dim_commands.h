// Every command function and LISP function of TvxFunc5, as the module's registration binds them.
#pragma once

#include "host.h"

// Dimension creation.
void Cmd_DimLin();
void Cmd_DimDia();
void Cmd_DimAng();
void Cmd_DimArc();
void Cmd_DimObl();
void Cmd_DimRad();
void Cmd_DimHlf();
void Cmd_DimHlfEx();
void Cmd_DimChm();
void Cmd_DimOrd();
void Cmd_Leader();
void Cmd_DimPar();
void Cmd_SetLeader();
void Cmd_TolSym();
void Cmd_DatumSym();
// Dimension editing and measuring.
void Cmd_DimCar();
void Cmd_DimCth();
void Cmd_RefDimStyle();
void Cmd_DelDim();
void Cmd_Dist();
void Cmd_PDist();
void Cmd_ChDim();
void Cmd_DimTol();
void Cmd_MoveByScale();
void Cmd_EDist();
void Cmd_EditDim();
// Welding symbols.
void Cmd_WeldSym();
void Cmd_WeldMod();

// LISP functions (code order of the registration). Each sets its LISP value and returns RSRSLT.
int Lisp_GetDimScaleFromDwg();
int Lisp_LinetypeCreate();
int Lisp_YesNoMsgDlg();
int Lisp_DeleteBlockTable();
int Lisp_GetMTxtTol();
int Lisp_MbStrStr();
int Lisp_Rdrw();
int Lisp_LyrList();
int Lisp_Shell();
int Lisp_SendCmdToAutoCAD();
int Lisp_AltWDown();
int Lisp_MakeGroup();
int Lisp_GroupPurge();
int Lisp_RemoveGroup();
int Lisp_ExplodeGroup();
int Lisp_GetGNameFromEntity();
