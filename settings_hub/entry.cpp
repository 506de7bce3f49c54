// The module's entry point: the store and its document reactor, the input watch, and per drawing
// the LISP functions and test commands.
#include "arrows.h"
#include "doc_reactor.h"
#include "ed/app.h"
#include "input_watch.h"
#include "lisp_funcs.h"
#include "test_cmds.h"
#include "tvx_scale.h"
#include "tvxdll_exports.h"

namespace {
// Set once a drawing's load defined the LISP functions: unload then undefines them.
bool g_bLispDefined = false;
}  // namespace

TVX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxDynamicLinker->unlockApplication(appId);
      acrxDynamicLinker->registerAppMDIAware(appId);
      Tvx_HubInitialize();
      Tvx_InstallInputWatch();
      break;
    case AcRx::kLoadDwgMsg:
      Tvx_SyncScaleOnLoad();
      if (Tvx_DefineLispFunctions()) Tvx_RegisterTestCommands();
      dll_tvx_InitDraft();
      g_bLispDefined = true;
      break;
    case AcRx::kUnloadAppMsg:
    case AcRx::kQuitMsg:
      Tvx_RemoveInputWatch();
      Tvx_HubTerminate();
      Tvx_ForgetDraft();
      if (g_bLispDefined) {
        g_bLispDefined = false;
        Tvx_UndefineLispFunctions();
        Tvx_RemoveTestCommands();
      }
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
