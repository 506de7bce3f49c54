// TvxGSel's entry point: the palette command and the document reactor.
#include "gsel_palette.h"
#include "tvx_scale.h"
#include "tvx_statics.h"

namespace {

const TCHAR kGroup[] = L"TVX_GSEL";
bool g_bRegistered = false;

// Leaves at once when there is no reactor, so a second call after the pointer has been cleared
// does nothing. The manager lets go of the reactor before it is deleted and can't notify a dead
// object.
void RemoveReactor() {
  if (!g_pGSelReactor) return;
  acDocManager->removeReactor(g_pGSelReactor);
  CDocReactor* reactor = g_pGSelReactor;
  // The palettes' windows still look for the reactor while they go.
  delete reactor;
  g_pGSelReactor = nullptr;
}

}  // namespace

TVX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxDynamicLinker->unlockApplication(appId);
      acrxDynamicLinker->registerAppMDIAware(appId);
      GSel_EnsureResources();
      if (!g_bRegistered) {
        if (auto* stack = AcEdCommandStack::cast(acrxSysRegistry()->at(ACRX_COMMAND_DOCK_NAME)))
          stack->addCommand(kGroup, L"TVX_GSEL", L"TVX_GS", 0, &GSel_CmdToggle, nullptr, -1, nullptr, nullptr);
        // Has to run before the first palette opens, because OnInitDialog scales its font through
        // g_tvxDpi.
        g_tvxDpi.Init(adsw_acadMainWnd());
        g_bRegistered = true;
      }
      break;
    case AcRx::kLoadDwgMsg:
      Tvx_SyncScaleOnLoad();
      // One reactor serves all drawings: the first kLoadDwgMsg makes it and later ones find it
      // there. Until then GSel_CmdToggle only prints an error.
      if (!g_pGSelReactor) {
        g_pGSelReactor = new CDocReactor;
        acDocManager->addReactor(g_pGSelReactor);
      }
      break;
    case AcRx::kUnloadAppMsg:
    case AcRx::kPreQuitMsg:
      RemoveReactor();
      if (auto* stack = AcEdCommandStack::cast(acrxSysRegistry()->at(ACRX_COMMAND_DOCK_NAME)))
        stack->removeGroup(kGroup);
      g_bRegistered = false;
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
