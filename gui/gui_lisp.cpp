// The table of the GUI's sixty LISP functions. Entries whose behaviour belongs to the command
// dialog and the command line answer nil until those parts of the GUI fill them in.
#include "cdrag.h"
#include "gui_shell.h"

namespace {

int AnswerNil() {
  acedRetNil();
  return RSRSLT;
}

int ResetOsmode() {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = static_cast<short>(Tvx_GuiModes().osmode);
  acedSetVar(L"OSMODE", &rb);
  return AnswerNil();
}

int ResetDrgmode() {
  Tvx_SetDragMode(Tvx_GuiModes().dragState ? 2 : 0);
  return AnswerNil();
}

const TvxGuiLispFunc kTable[kTvxGuiLispCount] = {
    {L"Tvxads_FpText", AnswerNil},
    {L"Tvxads_FpTile", AnswerNil},
    {L"Tvxads_LoadDlg", AnswerNil},
    {L"Tvxads_ModeInit", AnswerNil},
    {L"Tvxads_ModeText", AnswerNil},
    {L"Tvxads_ModeTile", AnswerNil},
    {L"Tvxads_GetText", AnswerNil},
    {L"Tvxads_OSnapMode", AnswerNil},
    {L"Tvxads_SetCmbText", AnswerNil},
    {L"Tvxads_SetText", AnswerNil},
    {L"Tvxads_SetTile", AnswerNil},
    {L"Tvxads_GetTile", AnswerNil},
    {L"Tvxads_UnloadDlg", AnswerNil},
    {L"Tvxads_SetFocusText", AnswerNil},
    {L"Tvxads_InputText", AnswerNil},
    {L"Tvxads_RedrawBitmap", AnswerNil},
    {L"Tvxads_MaskEvent", AnswerNil},
    {L"Tvxads_TakeOver", AnswerNil},
    {L"Tvxads_ShowText", AnswerNil},
    {L"Tvxads_ShowTile", AnswerNil},
    {L"Tvxads_ShowCombo", AnswerNil},
    {L"Tvxads_SetTileText", AnswerNil},
    {L"Tvxads_AddCmbList", AnswerNil},
    {L"Tvxads_ClrCmbList", AnswerNil},
    {L"Tvxads_DelCmbList", AnswerNil},
    {L"Tvxads_GetCmbList", AnswerNil},
    {L"Tvxads_ModeCmbList", AnswerNil},
    {L"Tvxads_SelCmbItem", AnswerNil},
    {L"Tvxads_GetCmbLines", AnswerNil},
    {L"Tvxads_InsCmbList", AnswerNil},
    {L"Tvxads_SortCmbList", AnswerNil},
    {L"Tvxads_ResetOsmode", ResetOsmode},
    {L"Tvxads_ResetDrgmode", ResetDrgmode},
    {L"Tvxads_GetCmbListLot", AnswerNil},
    {L"Tvxads_GetCmbItem", AnswerNil},
    {L"Tvxads_GetCmbIndex", AnswerNil},
    {L"Tvxads_GetTB2Btn", AnswerNil},
    {L"TvxScAddCmbList", AnswerNil},
    {L"TvxScClrCmbList", AnswerNil},
    {L"TvxScCmbEnabled", AnswerNil},
    {L"TvxResetPaper", AnswerNil},
    {L"TvxLtCmbEnabled", AnswerNil},
    {L"TvxLtFreezeReactor", AnswerNil},
    {L"ArxCmd_DispDlg", AnswerNil},
    {L"ArxCmd_LoadDlg", AnswerNil},
    {L"ArxCmd_EndJob", AnswerNil},
    {L"ArxCmd_ShowText", AnswerNil},
    {L"ArxCmd_ModeText", AnswerNil},
    {L"ArxCmd_SetFocusText", AnswerNil},
    {L"ArxCmd_SetText", AnswerNil},
    {L"ArxCmd_GetText", AnswerNil},
    {L"ArxCmd_SetTile", AnswerNil},
    {L"ArxCmd_GetTile", AnswerNil},
    {L"ArxCmd_GetHWnd", AnswerNil},
    {L"ArxCmd_SetLastPt", AnswerNil},
    {L"ArxCmd_SendAcadCmd", AnswerNil},
    {L"ArxCmd_CoordAuto", AnswerNil},
    {L"ArxCmd_Step", AnswerNil},
    {L"ArxCmd_NULL", AnswerNil},
    {L"ArxCmd_TakeOverHWND", AnswerNil},
};

}  // namespace

const TvxGuiLispFunc* Tvx_GuiLispTable() {
  return kTable;
}

int Tvx_RegisterLispFunctions() {
  for (int i = 0; i < kTvxGuiLispCount; ++i) {
    if (acedDefun(kTable[i].name, i) != RTNORM) return RTERROR;
    acedRegFunc(kTable[i].handler, i);
  }
  return RTNORM;
}

void Tvx_UnregisterLispFunctions() {
  for (int i = 0; i < kTvxGuiLispCount; ++i) acedUndef(kTable[i].name, i);
}
