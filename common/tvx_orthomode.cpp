// An object of its own: a module that defines this routine for itself still links the library's others.
#include "tvx_dimgeom.h"

bool Tvx_IsOrthoMode() {
  resbuf rb{};
  if (acedGetVar(L"ORTHOMODE", &rb) != RTNORM) return false;
  return (rb.restype == RTSHORT ? rb.resval.rint : rb.resval.rlong) == 1;
}
