// Handlers of the dialog-driver LISP functions (the Tvxads_ family and the toolbar functions):
// each reads its arguments with acedGetArgs, acts on the current document's command dialog and
// returns RSRSLT (1) or RSERR (3).
#pragma once

int Tvxads_FpText();
int Tvxads_FpTile();
int Tvxads_LoadDlg();
int Tvxads_UnloadDlg();
int Tvxads_ModeInit();
int Tvxads_OSnapMode();
int Tvxads_ModeText();
int Tvxads_ShowText();
int Tvxads_ModeTile();
int Tvxads_ShowTile();
int Tvxads_GetText();
int Tvxads_SetText();
int Tvxads_SetCmbText();
int Tvxads_SetTile();
int Tvxads_GetTile();
int Tvxads_SetFocusText();
int Tvxads_InputText();
int Tvxads_RedrawBitmap();
int Tvxads_MaskEvent();
int Tvxads_TakeOver();
int Tvxads_ShowCombo();
int Tvxads_SetTileText();
int Tvxads_AddCmbList();
int Tvxads_ClrCmbList();
int Tvxads_DelCmbList();
int Tvxads_GetCmbList();
int Tvxads_ModeCmbList();
int Tvxads_SelCmbItem();
int Tvxads_GetCmbLines();
int Tvxads_InsCmbList();
int Tvxads_SortCmbList();
int Tvxads_GetCmbListLot();
int Tvxads_GetCmbItem();
int Tvxads_GetCmbIndex();
int Tvxads_GetTB2Btn();
int TvxScAddCmbList();
int TvxScClrCmbList();
int TvxScCmbEnabled();
int TvxResetPaper();
int TvxLtCmbEnabled();
int TvxLtFreezeReactor();
