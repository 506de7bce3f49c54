// A stand-in for the outside selection module "pmrsel.arx" (test folder only): it registers
// TVX_PMRSEL_ABOUT and records each call of its export.
#include "host.h"

namespace {
int g_calls = 0;
void About() {}
}  // namespace

TVX_EXPORT int dll_tvx_KestrunSel() {
  ++g_calls;
  acutPrintf(L"\npmrsel: KestrunSel %d", g_calls);
  return 0;
}

TVX_EXPORT int PmrselTest_Calls() { return g_calls; }

TVX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxDynamicLinker->unlockApplication(appId);
      acedRegCmds->addCommand(L"PMRSEL_TEST", L"TVX_PMRSEL_ABOUT", L"TVX_PMRSEL_ABOUT", 0, &About);
      break;
    case AcRx::kUnloadAppMsg:
    case AcRx::kQuitMsg:
      acedRegCmds->removeGroup(L"PMRSEL_TEST");
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
