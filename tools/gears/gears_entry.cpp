// TvxUtil01's entry point.
#include "host.h"
#include "tvx_scale.h"

TVX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxDynamicLinker->unlockApplication(appId);
      acrxDynamicLinker->registerAppMDIAware(appId);
      break;
    case AcRx::kLoadDwgMsg:
      Tvx_SyncScaleOnLoad();
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
