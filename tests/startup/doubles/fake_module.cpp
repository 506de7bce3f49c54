// A stand-in for a module of the load list: it starts, or refuses to start when built with
// TVX_FAKE_REFUSE.
#include "host.h"

TVX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void*) {
#ifdef TVX_FAKE_REFUSE
  if (msg == AcRx::kInitAppMsg) return AcRx::kRetError;
#endif
  return AcRx::kRetOK;
}
