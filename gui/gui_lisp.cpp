// The table of the GUI's sixty LISP functions. Entries whose behaviour belongs to the command
// line answer nil until that part of the GUI fills them in.
#include "cdrag.h"
#include "cmddlg_lisp.h"
#include "cmdline.h"
#include "gui_app.h"
#include "gui_shell.h"
#include "toolbars.h"
#include "tvx_numeric.h"

namespace {

int AnswerNil() {
  acedRetNil();
  return RSRSLT;
}

// The drawing-aids bar restores what it shows while it is up; otherwise the module's copies.
bool AidsBarShown() {
  CAToolBar1* bar = Tvx_App().m_pBar1;
  return bar && bar->GetSafeHwnd() && bar->IsWindowVisible();
}

int ResetOsmode() {
  if (AidsBarShown()) {
    Tvx_App().m_pBar1->RestoreOsmode();
  } else {
    Tvx_SetOsmode(Tvx_AidsOsmodeCopy());
  }
  return AnswerNil();
}

int ResetDrgmode() {
  if (CAToolBar1* bar = Tvx_App().m_pBar1) {
    if (AidsBarShown()) {
      bar->ApplyDragModes();
    } else {
      Tvx_SetDragMode(bar->m_nDrag ? 2 : 0);
    }
  }
  return AnswerNil();
}

const TvxGuiLispFunc kTable[kTvxGuiLispCount] = {
    {L"Tvxads_FpText", Tvxads_FpText},
    {L"Tvxads_FpTile", Tvxads_FpTile},
    {L"Tvxads_LoadDlg", Tvxads_LoadDlg},
    {L"Tvxads_ModeInit", Tvxads_ModeInit},
    {L"Tvxads_ModeText", Tvxads_ModeText},
    {L"Tvxads_ModeTile", Tvxads_ModeTile},
    {L"Tvxads_GetText", Tvxads_GetText},
    {L"Tvxads_OSnapMode", Tvxads_OSnapMode},
    {L"Tvxads_SetCmbText", Tvxads_SetCmbText},
    {L"Tvxads_SetText", Tvxads_SetText},
    {L"Tvxads_SetTile", Tvxads_SetTile},
    {L"Tvxads_GetTile", Tvxads_GetTile},
    {L"Tvxads_UnloadDlg", Tvxads_UnloadDlg},
    {L"Tvxads_SetFocusText", Tvxads_SetFocusText},
    {L"Tvxads_InputText", Tvxads_InputText},
    {L"Tvxads_RedrawBitmap", Tvxads_RedrawBitmap},
    {L"Tvxads_MaskEvent", Tvxads_MaskEvent},
    {L"Tvxads_TakeOver", Tvxads_TakeOver},
    {L"Tvxads_ShowText", Tvxads_ShowText},
    {L"Tvxads_ShowTile", Tvxads_ShowTile},
    {L"Tvxads_ShowCombo", Tvxads_ShowCombo},
    {L"Tvxads_SetTileText", Tvxads_SetTileText},
    {L"Tvxads_AddCmbList", Tvxads_AddCmbList},
    {L"Tvxads_ClrCmbList", Tvxads_ClrCmbList},
    {L"Tvxads_DelCmbList", Tvxads_DelCmbList},
    {L"Tvxads_GetCmbList", Tvxads_GetCmbList},
    {L"Tvxads_ModeCmbList", Tvxads_ModeCmbList},
    {L"Tvxads_SelCmbItem", Tvxads_SelCmbItem},
    {L"Tvxads_GetCmbLines", Tvxads_GetCmbLines},
    {L"Tvxads_InsCmbList", Tvxads_InsCmbList},
    {L"Tvxads_SortCmbList", Tvxads_SortCmbList},
    {L"Tvxads_ResetOsmode", ResetOsmode},
    {L"Tvxads_ResetDrgmode", ResetDrgmode},
    {L"Tvxads_GetCmbListLot", Tvxads_GetCmbListLot},
    {L"Tvxads_GetCmbItem", Tvxads_GetCmbItem},
    {L"Tvxads_GetCmbIndex", Tvxads_GetCmbIndex},
    {L"Tvxads_GetTB2Btn", Tvxads_GetTB2Btn},
    {L"TvxScAddCmbList", TvxScAddCmbList},
    {L"TvxScClrCmbList", TvxScClrCmbList},
    {L"TvxScCmbEnabled", TvxScCmbEnabled},
    {L"TvxResetPaper", TvxResetPaper},
    {L"TvxLtCmbEnabled", TvxLtCmbEnabled},
    {L"TvxLtFreezeReactor", TvxLtFreezeReactor},
    {L"ArxCmd_DispDlg", ArxCmd_DispDlg},
    {L"ArxCmd_LoadDlg", ArxCmd_LoadDlg},
    {L"ArxCmd_EndJob", ArxCmd_EndJob},
    {L"ArxCmd_ShowText", ArxCmd_ShowText},
    {L"ArxCmd_ModeText", ArxCmd_ModeText},
    {L"ArxCmd_SetFocusText", ArxCmd_SetFocusText},
    {L"ArxCmd_SetText", ArxCmd_SetText},
    {L"ArxCmd_GetText", ArxCmd_GetText},
    {L"ArxCmd_SetTile", ArxCmd_SetTile},
    {L"ArxCmd_GetTile", ArxCmd_GetTile},
    {L"ArxCmd_GetHWnd", ArxCmd_GetHWnd},
    {L"ArxCmd_SetLastPt", ArxCmd_SetLastPt},
    {L"ArxCmd_SendAcadCmd", ArxCmd_SendAcadCmd},
    {L"ArxCmd_CoordAuto", ArxCmd_CoordAuto},
    {L"ArxCmd_Step", ArxCmd_Step},
    {L"ArxCmd_NULL", ArxCmd_NULL},
    {L"ArxCmd_TakeOverHWND", ArxCmd_TakeOverHWND},
#ifdef TVX_GUI_TABBAR
    {L"Tvxads_FlashTb", Tvxads_FlashTb},
#endif
};

}  // namespace

const TvxGuiLispFunc* Tvx_GuiLispTable() {
  return kTable;
}

int Tvx_RegisterLispFunctions() {
  for (int i = 0; i < kTvxGuiLispCount; ++i) {
    if (acedDefun(kTable[i].name, i) != RTNORM || acedRegFunc(kTable[i].handler, i) != RTNORM)
      return RTERROR;
  }
  return RTNORM;
}

void Tvx_UnregisterLispFunctions() {
  for (int i = 0; i < kTvxGuiLispCount; ++i) acedUndef(kTable[i].name, i);
}
