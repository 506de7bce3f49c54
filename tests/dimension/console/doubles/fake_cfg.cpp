// Stand-in of the configuration module (TvxCfg.arx) for the tolerance tests: the three switches of
// the tolerance command are on (fixed-text dimensions, multi-line texts and texts can be picked).
#include "host.h"

TVX_EXPORT int dll_tvx_IsDimtolGisyakuOn() {
  return 1;
}
TVX_EXPORT int dll_tvx_IsDimtolMTextOn() {
  return 1;
}
TVX_EXPORT int dll_tvx_IsDimtolTextOn() {
  return 1;
}

TVX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode, void*) {
  return AcRx::kRetOK;
}
