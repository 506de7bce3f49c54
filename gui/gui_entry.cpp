// The GUI shell's entry point, its kept modes and its editor reactor.
#include "cdrag.h"
#include "gui_shell.h"
#include "cmddlg.h"
#include "cmdline.h"
#include "gui_helpers.h"
#include "tvx_bind.h"
#include "tvx_settings.h"

namespace {
CCheckMode* g_pCheckMode = nullptr;
// dll_tvx_MigOpt's flag: kept, never read.
int g_nMigOpt = 1;

int ReadShort(const wchar_t* name, int fallback) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM) return fallback;
  return rb.restype == RTSHORT ? rb.resval.rint : static_cast<int>(rb.resval.rlong);
}

CDragModeReactor* AttachedWatcher() {
  CDrag* work = nullptr;
  auto curWork = Tvx_Bind<PFN_dll_CurWork_DragCtrl>(TVX_MODULE_DLL, "dll_CurWork_DragCtrl", nullptr);
  if (!curWork || !curWork(acDocManager->curDocument(), &work) || !work) return nullptr;
  return work->m_pModeReactor;
}
}  // namespace

TvxGuiModes& Tvx_GuiModes() {
  static TvxGuiModes modes;
  return modes;
}

void Tvx_GuiCaptureModes() {
  Tvx_GuiModes().osmode = ReadShort(L"OSMODE", 0);
  Tvx_GuiModes().dragState = ReadShort(L"DRAGMODE", 2) == 2 ? 1 : 0;
}

void Tvx_NotifyDragCommandStart(const TCHAR* name) {
  if (CDragModeReactor* watcher = AttachedWatcher()) watcher->OnViewCommand(CString(name ? name : L""));
}

void Tvx_NotifyDragLispStart(const TCHAR* text) {
  if (CDragModeReactor* watcher = AttachedWatcher()) watcher->OnSelectCommand(CString(text ? text : L""));
}

void CCheckMode::OnCommandStart(const TCHAR* text, int isLisp) {
  if (isLisp)
    Tvx_NotifyDragLispStart(text);
  else
    Tvx_NotifyDragCommandStart(text);
}

// The shell keeps the user's object snap and drag mode; changes made while a command holds them
// frozen are the command's own and are not taken over.
void CCheckMode::sysVarChanged(const ACHAR* varName, bool success) {
  if (!success || !varName) return;
  CString name(varName);
  if (name.CompareNoCase(L"OSMODE") == 0 && !Tvx_GetFreezeOsMode())
    Tvx_GuiModes().osmode = ReadShort(L"OSMODE", Tvx_GuiModes().osmode);
  else if (name.CompareNoCase(L"DRAGMODE") == 0 && !Tvx_GetFreezeDragMode())
    Tvx_GuiModes().dragState = ReadShort(L"DRAGMODE", 2) == 2 ? 1 : 0;
}

TVX_EXPORT void dll_tvx_MigOpt(int flag) {
  g_nMigOpt = flag;
}

// The command dialog of the current document (none while no command has loaded one).
TVX_EXPORT CWnd* dll_getTvxDialog() {
  return Tvx_CurCmdDlg();
}

TVX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxDynamicLinker->unlockApplication(appId);
      acrxDynamicLinker->registerAppMDIAware(appId);
      g_nMigOpt = 1;
      Tvx_GuiCaptureModes();
      if (!g_pCheckMode) {
        g_pCheckMode = new CCheckMode();
        acedEditor->addReactor(g_pCheckMode);
      }
      acedRegCmds->addCommand(TVX_GUI_CMD_GROUP, L"TVX_InitCmd", L"TvxInitCmd",
                              ACRX_CMD_TRANSPARENT | ACRX_CMD_USEPICKSET, Tvx_InitCmd);
      acedRegCmds->addCommand(TVX_GUI_CMD_GROUP, L"TVX_VSnapCmd", L"TvxVSnapCmd",
                              ACRX_CMD_TRANSPARENT | ACRX_CMD_USEPICKSET, Tvx_VSnapCmd);
      acedRegCmds->addCommand(TVX_GUI_CMD_GROUP, L"TVX_KitenCmd", L"TvxKitenCmd",
                              ACRX_CMD_TRANSPARENT | ACRX_CMD_USEPICKSET, Tvx_KitenCmd);
      acedRegCmds->addCommand(TVX_GUI_CMD_GROUP, L"TVX_ZmE", L"Tvx_ZoomE", ACRX_CMD_TRANSPARENT, Tvx_ZoomE);
      acedRegCmds->addCommand(TVX_GUI_CMD_GROUP, L"COORDAUTO", L"COORDAUTO", ACRX_CMD_MODAL, Tvx_CoordAutoCmd);
      Tvx_CreateCmdLine();
      break;
    case AcRx::kLoadDwgMsg:
      Tvx_RegisterLispFunctions();
      break;
    case AcRx::kUnloadDwgMsg:
      Tvx_UnregisterLispFunctions();
      break;
    case AcRx::kUnloadAppMsg:
      if (CCapWnd* cmdLine = Tvx_GetCmdLine()) cmdLine->SaveSettings();
      Tvx_DeleteCmdLine();
      CMyWindow::Destroy();
      acedRegCmds->removeGroup(TVX_GUI_CMD_GROUP);
      if (g_pCheckMode) {
        acedEditor->removeReactor(g_pCheckMode);
        delete g_pCheckMode;
        g_pCheckMode = nullptr;
      }
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
