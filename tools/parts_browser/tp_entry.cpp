// TvxParts' entry point: the commands TVX_SELPARTS and TVX_SELSYMBOL and the export dll_tvx_sel_ps.
#include "tp_module.h"
#include "tvx_scale.h"
#include "tvx_settings.h"
#include "tvx_statics.h"

namespace {

const TCHAR kGroup[] = L"TVX_PARTS";
bool g_registered = false;

// The choice comes back through the SelFile setting that the dialog wrote, not as a return value;
// after a cancel the brackets are printed empty.
void RunAndPrint(int mode) {
  Tp_RunBrowser(mode);
  TCHAR chosen[256] = L"";
  Tvx_GetCfgCurStr(mode ? L"TvxParts/SelFile" : L"TvxSymbol/SelFile", chosen, L"");
  acutPrintf(L"\n選択ﾌｧｲﾙ : [%s]", chosen);
}

void CmdSelParts() { RunAndPrint(1); }
void CmdSelSymbol() { RunAndPrint(0); }

void Register() {
  acedRegCmds->addCommand(kGroup, L"TVX_SELPARTS", L"TVX_SELPARTS", ACRX_CMD_MODAL, &CmdSelParts);
  acedRegCmds->addCommand(kGroup, L"TVX_SELSYMBOL", L"TVX_SELSYMBOL", ACRX_CMD_MODAL, &CmdSelSymbol);
  g_tvxDpi.Init(adsw_acadMainWnd());
  g_registered = true;
}

void Unregister() {
  if (!g_registered) return;
  g_registered = false;
  // The commands point to functions in this module, so they must be gone before it is unloaded.
  // The flag makes a second call do nothing, since both the unload and the quit message lead here.
  acedRegCmds->removeGroup(kGroup);
}

}  // namespace

TVX_EXPORT int dll_tvx_sel_ps(int mode) {
  Tp_RunBrowser(mode);
  // Gives 1 after a cancel too; the caller has to read SelFile to learn the result.
  return 1;
}

TVX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      // Unlocking allows the host to unload the module later.
      acrxDynamicLinker->unlockApplication(appId);
      acrxDynamicLinker->registerAppMDIAware(appId);
      Tp_EnsureResources();
      if (!g_registered) Register();
      break;
    case AcRx::kLoadDwgMsg: Tvx_SyncScaleOnLoad(); break;
    case AcRx::kUnloadAppMsg:
    case AcRx::kPreQuitMsg:
      Unregister();
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
