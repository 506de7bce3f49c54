#include "tvx_sysvars.h"

int Tvx_SetRealVar(const TCHAR* name, double value) {
  resbuf rb{};
  rb.restype = RTREAL;
  rb.resval.rreal = value;
  return acedSetVar(name, &rb);
}

int Tvx_SetPoint2dVar(const TCHAR* name, double x, double y) {
  resbuf rb{};
  rb.restype = RTPOINT;
  rb.resval.rpoint[0] = x;
  rb.resval.rpoint[1] = y;
  return acedSetVar(name, &rb);
}

namespace {

// A string value's copy belongs to the caller of acedGetVar.
void FreeVarString(resbuf& rb) {
  if (rb.restype == RTSTR && rb.resval.rstring) acutDelString(rb.resval.rstring);
}

}  // namespace

int Tvx_VarShort(const TCHAR* name, int def) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM) return def;
  if (rb.restype == RTSHORT) return rb.resval.rint;
  if (rb.restype == RTLONG) return static_cast<int>(rb.resval.rlong);
  FreeVarString(rb);
  return def;
}

double Tvx_VarReal(const TCHAR* name, double def) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM) return def;
  if (rb.restype == RTREAL) return rb.resval.rreal;
  FreeVarString(rb);
  return def;
}

CString Tvx_VarText(const TCHAR* name) {
  resbuf rb{};
  CString text;
  if (acedGetVar(name, &rb) != RTNORM) return text;
  if (rb.restype == RTSTR && rb.resval.rstring) text = rb.resval.rstring;
  FreeVarString(rb);
  return text;
}
