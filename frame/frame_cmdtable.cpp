// The module's command table in registration order and the state its commands share.
#include "frame_module.h"

bool g_bTvxTemplateSaved = false;

namespace {

constexpr int kModuleNumber = 7;

// ACRX_CMD_USEPICKSET, ACRX_CMD_MODAL, ACRX_CMD_TRANSPARENT; UCSYS keeps its own names so that it
// can be typed as 'US inside another command.
const TvxFrameCommandRow kCommands[kTvxFrameCommandCount] = {
    {L"FRAME", L"FRAME", ACRX_CMD_USEPICKSET, true, &Tvx_CmdFrame},
    {L"SETTMPL", L"SETTMPL", ACRX_CMD_MODAL, true, &Tvx_SetTemplate},
    {L"UCSYS", L"US", ACRX_CMD_TRANSPARENT, false, &Tvx_CmdUcsys},
    {L"DWGSCALE", L"DWGSC", ACRX_CMD_MODAL, true, &Tvx_CmdDwgScale},
};

}  // namespace

const TvxFrameCommandRow* Tvx_FrameCommandTable() {
  return kCommands;
}

CString Tvx_FrameGroupName() {
  CString name;
  name.Format(L"%sDLL_COMMANDS%d", kTvxFramePrefix, kModuleNumber);
  return name;
}

HINSTANCE Tvx_FrameInstance() {
  return GetModuleHandleW(L"TvxFunc7.arx");
}
