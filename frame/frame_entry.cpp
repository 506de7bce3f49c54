// The drawing-frame module's entry point, its command table and the template-saved message.
#include "frame_module.h"
#include "tvx_scale.h"
#include "tvx_statics.h"

bool g_bTvxTemplateSaved = false;

namespace {

const TCHAR kPrefix[] = L"TVX_";
constexpr int kModuleNumber = 7;

// ACRX_CMD_USEPICKSET, ACRX_CMD_MODAL, ACRX_CMD_TRANSPARENT; UCSYS keeps its own names so that it
// can be typed as 'US inside another command.
const TvxFrameCommandRow kCommands[kTvxFrameCommandCount] = {
    {L"FRAME", L"FRAME", ACRX_CMD_USEPICKSET, true, &Tvx_CmdFrame},
    {L"SETTMPL", L"SETTMPL", ACRX_CMD_MODAL, true, &Tvx_SetTemplate},
    {L"UCSYS", L"US", ACRX_CMD_TRANSPARENT, false, &Tvx_CmdUcsys},
    {L"DWGSCALE", L"DWGSC", ACRX_CMD_MODAL, true, &Tvx_CmdDwgScale},
};

bool g_bRegistered = false;

void RegisterCommands() {
  auto* stack = AcEdCommandStack::cast(acrxSysRegistry()->at(ACRX_COMMAND_DOCK_NAME));
  CString group = Tvx_FrameGroupName();
  for (int i = 0; stack && i < kTvxFrameCommandCount; ++i) {
    CString global, local;
    if (kCommands[i].prefixed)
      global.Format(L"%s%s", kPrefix, kCommands[i].name);
    else
      global.Format(L"%s", kCommands[i].name);
    local.Format(L"%s", kCommands[i].local);
    stack->addCommand(group, global, local, kCommands[i].flags,
                      reinterpret_cast<AcRxFunctionPtr>(kCommands[i].function), nullptr, -1, nullptr, nullptr);
  }
}

void RemoveCommands() {
  if (!g_bRegistered) return;
  g_bRegistered = false;
  if (auto* stack = AcEdCommandStack::cast(acrxSysRegistry()->at(ACRX_COMMAND_DOCK_NAME)))
    stack->removeGroup(Tvx_FrameGroupName());
}

}  // namespace

const TvxFrameCommandRow* Tvx_FrameCommandTable() {
  return kCommands;
}

CString Tvx_FrameGroupName() {
  CString name;
  name.Format(L"%sDLL_COMMANDS%d", kPrefix, kModuleNumber);
  return name;
}

HINSTANCE Tvx_FrameInstance() {
  return GetModuleHandleW(L"TvxFunc7.arx");
}

TVX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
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
      g_bTvxTemplateSaved = false;
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
