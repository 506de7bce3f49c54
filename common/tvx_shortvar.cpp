// An object of its own: a module that defines this routine for itself still links the library's others.
#include "tvx_sysvars.h"

int Tvx_SetShortVar(const TCHAR* name, int value) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = static_cast<short>(value);
  return acedSetVar(name, &rb);
}
