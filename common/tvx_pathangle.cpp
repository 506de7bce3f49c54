/*
 * Wraps two platform calls, each with a fallback when it fails.
 */
#include "tvx_pathangle.h"

#include <cmath>

// A failed join, such as an overlong path, leaves `out` empty.
CString& Tvx_PathCombine(CString& out, const TCHAR* folder, const TCHAR* fileName) {
  TCHAR path[MAX_PATH] = L"";
  if (!PathCombine(path, folder, fileName)) path[0] = L'\0';
  out = path;
  return out;
}

double Tvx_WcsAngleToUcs(double angle) {
  ads_point dir = {std::cos(angle), std::sin(angle), 0.0};
  ads_point ucs = {0.0, 0.0, 0.0};
  resbuf from{};
  from.restype = RTSHORT;
  from.resval.rint = 0;
  resbuf to{};
  to.restype = RTSHORT;
  to.resval.rint = 1;
  // A displacement: the origins of the two systems play no part.
  if (acedTrans(dir, &from, &to, 1, ucs) != RTNORM) return angle;
  // Lies between -pi and pi, so 270 degrees returns as -90 in an unrotated UCS.
  return std::atan2(ucs[1], ucs[0]);
}
