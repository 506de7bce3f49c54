#include "tvx_sysvars.h"

int Tvx_SetShortVar(const TCHAR* name, int value) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = static_cast<short>(value);
  return acedSetVar(name, &rb);
}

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

CString Tvx_GetStringVar(const TCHAR* name) {
  resbuf rb{};
  CString value;
  if (acedGetVar(name, &rb) == RTNORM && rb.restype == RTSTR && rb.resval.rstring) {
    value = rb.resval.rstring;
    acutDelString(rb.resval.rstring);
  }
  return value;
}
