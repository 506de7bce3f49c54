#include "dim_entsel.h"

namespace {
constexpr int kErrnoNothingPicked = 7;
}

DimPick Dim_EntSel(const TCHAR* prompt, ads_name entity, ads_point point) {
  resbuf clear{};
  clear.restype = RTSHORT;
  clear.resval.rint = 0;
  acedSetVar(L"ERRNO", &clear);
  if (acedEntSel(prompt, entity, point) == RTNORM) return DimPick::kPicked;
  resbuf rb{};
  if (acedGetVar(L"ERRNO", &rb) != RTNORM) return DimPick::kEnded;
  int errnoValue = rb.restype == RTSHORT ? rb.resval.rint : static_cast<int>(rb.resval.rlong);
  return errnoValue == kErrnoNothingPicked ? DimPick::kMissed : DimPick::kEnded;
}
