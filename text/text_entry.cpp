// The text module's entry point: its command group, registered once and removed once.
#include "text_module.h"
#include "tvx_filetests.h"
#include "tvx_scale.h"
#include "tvx_statics.h"
#include "ed_dialog.h"
#include "tvx_cmdstack.h"

namespace {

bool g_bRegistered = false;

void RegisterCommands() {
  AcEdCommandStack* stack = Tvx_CommandStack();
  if (!stack) return;
  CString group = Tvx_TextGroupName();
  const TvxTextCommandRow* rows = Tvx_TextCommandTable();
  for (int i = 0; i < kTvxTextCommandCount; ++i) {
    CString global, local;
    // Only the global name carries the prefix: DTEXT is registered as the prefix plus DTEXT, while
    // its local name is plain DT.
    global.Format(L"%s%s", kTvxTextPrefix, rows[i].name);
    local.Format(L"%s", rows[i].local);
    stack->addCommand(group, global, local, ACRX_CMD_USEPICKSET, reinterpret_cast<AcRxFunctionPtr>(rows[i].function),
                      nullptr, -1, nullptr, nullptr);
  }
}

// Reached from both the unload and the quit message, so the registration flag goes along to keep a
// second call from removing the group again.
void RemoveCommands() {
  Tvx_RemoveCommandGroupOnce(g_bRegistered, Tvx_TextGroupName());
}

}  // namespace

TVX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      // An application stays locked in memory by default; unlocking lets the user unload it.
      acrxDynamicLinker->unlockApplication(appId);
      // Without this declaration AutoCAD treats the module as unable to work with several open
      // drawings.
      acrxDynamicLinker->registerAppMDIAware(appId);
      Tvx_EnsureEditorResources();
      // The shared state is reset before the commands exist, so the first one run finds the reload
      // flag set.
      Tvx_TextResetState();
      RegisterCommands();
      g_tvxDpi.Init(adsw_acadMainWnd());
      g_bRegistered = true;
      break;
    case AcRx::kUnloadAppMsg:
    case AcRx::kQuitMsg:
      RemoveCommands();
      break;
    case AcRx::kLoadDwgMsg:
      Tvx_SyncScaleOnLoad();
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
