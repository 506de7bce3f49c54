// The module's entry point. The LISP functions, test commands and input watch join it with the
// selection services.
#include "doc_reactor.h"
#include "ed/app.h"
#include "tvxdll_exports.h"

TVX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxDynamicLinker->unlockApplication(appId);
      acrxDynamicLinker->registerAppMDIAware(appId);
      Tvx_HubInitialize();
      break;
    case AcRx::kLoadDwgMsg:
      dll_tvx_InitDraft();
      break;
    case AcRx::kUnloadAppMsg:
    case AcRx::kQuitMsg:
      Tvx_HubTerminate();
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
