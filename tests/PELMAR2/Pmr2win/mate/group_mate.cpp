// A test plug-in that registers into the command group of the parametric-symbol menu, as the
// symbol and drawing-management modules do, and removes that group by name at unload.
#include "host.h"

namespace {
void Mate() {
  acutPrintf(L"\nmate ran");
}
}  // namespace

TVX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxDynamicLinker->unlockApplication(appId);
      acedRegCmds->addCommand(L"TVX_DLL_COMMANDS6", L"TVX_GROUPMATE", L"TVX_GROUPMATE", 0, &Mate);
      break;
    case AcRx::kUnloadAppMsg:
    case AcRx::kQuitMsg:
      acedRegCmds->removeGroup(L"TVX_DLL_COMMANDS6");
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
