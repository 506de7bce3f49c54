// The module's entry point.
#include "symbols_module.h"
#include "tvx_scale.h"

TVX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxDynamicLinker->unlockApplication(appId);
      acrxDynamicLinker->registerAppMDIAware(appId);
      Tvx_SymbolsInit();
      break;
    case AcRx::kUnloadAppMsg:
    // Unload and quit share one path; a second call finds commandsRegistered false and returns
    // early.
    case AcRx::kQuitMsg:
      Tvx_SymbolsUnload();
      break;
    case AcRx::kLoadDwgMsg:
      // LISP functions belong to one document, so they are defined for each drawing loaded and
      // undefined when it unloads.
      Tvx_SyncScaleOnLoad();
      Tvx_DefineSymbolsLisp();
      break;
    case AcRx::kUnloadDwgMsg:
      Tvx_PurgeCountdownOnUnloadDwg();
      Tvx_UndefineSymbolsLisp();
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
