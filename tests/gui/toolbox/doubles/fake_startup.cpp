// Test double of the start-up module (TvxStartUP.arx): a short product name other than the
// stored product word, so that its replacement shows.
#include "host.h"

TVX_EXPORT const TCHAR* dll_getTvxShortProductName() {
  return L"VX-Short";
}

TVX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode, void*) {
  return AcRx::kRetOK;
}
