// Stand-in of the parametric-symbol interpreter (Lodrane.arx): its placement export prints one line.
#include "host.h"

TVX_EXPORT void dll_tvx_PmrPalsmb() {
  acutPrintf(L"\n[Lodrane] placement");
}

TVX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode, void*) {
  return AcRx::kRetOK;
}
