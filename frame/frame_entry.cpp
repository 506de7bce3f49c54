// The drawing-frame module's entry point: its command group and the template-saved message.
#include "frame_module.h"
#include "tvx_filetests.h"
#include "tvx_scale.h"
#include "tvx_statics.h"
#include "tvx_cmdstack.h"

namespace {

// Handed to Tvx_RemoveCommandGroupOnce, because both the unload and the quit message end in
// RemoveCommands.
bool g_bRegistered = false;

void RegisterCommands() {
  auto* stack = Tvx_CommandStack();
  CString group = Tvx_FrameGroupName();
  const TvxFrameCommandRow* rows = Tvx_FrameCommandTable();
  for (int i = 0; stack && i < kTvxFrameCommandCount; ++i) {
    CString global, local;
    // A prefixed row named FRAME gets the global name TVX_FRAME; with prefixed false it stays
    // FRAME.
    if (rows[i].prefixed)
      global.Format(L"%s%s", kTvxFramePrefix, rows[i].name);
    else
      global.Format(L"%s", rows[i].name);
    local.Format(L"%s", rows[i].local);
    stack->addCommand(group, global, local, rows[i].flags, reinterpret_cast<AcRxFunctionPtr>(rows[i].function),
                      nullptr, -1, nullptr, nullptr);
  }
}

void RemoveCommands() {
  Tvx_RemoveCommandGroupOnce(g_bRegistered, Tvx_FrameGroupName());
}

}  // namespace

TVX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      // Modules are locked by default; without this call the user could not unload this one.
      acrxDynamicLinker->unlockApplication(appId);
      acrxDynamicLinker->registerAppMDIAware(appId);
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
    case AcRx::kSaveMsg:
      if (g_bTvxTemplateSaved) Tvx_FrameMessage(L"現在の図面をﾃﾝﾌﾟﾚｰﾄ図面に登録しました。");
      // Cleared on every save message, so the notice appears for the save that SETTMPL started and
      // not again for a later ordinary one.
      g_bTvxTemplateSaved = false;
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
