// A module that shares the symbols module's command group, as two modules of the product do.
#include "host.h"

namespace {
void Hello() {
  acutPrintf(L"\n[group] hello");
}
}  // namespace

TVX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void*) {
  if (msg == AcRx::kInitAppMsg)
    acedRegCmds->addCommand(L"TVX_DLL_COMMANDS6", L"TVX_GROUPHELLO", L"TVX_GH", ACRX_CMD_MODAL, &Hello, nullptr,
                            -1, nullptr, nullptr);
  return AcRx::kRetOK;
}
