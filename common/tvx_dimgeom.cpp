#include "tvx_dimgeom.h"

#include <cmath>

#include "tvx_numeric.h"

double Tvx_FoldAngle(double angle, int precision) {
  double a = Tvx_NormalizeAngle(angle, precision);
  while (a > M_PI) a -= M_PI;
  if (a > M_PI / 2) a -= M_PI;
  return a;
}

double Tvx_LineDirAngle(double angle, int precision) {
  double a = Tvx_NormalizeAngle(angle, precision);
  if (a > M_PI) a -= M_PI;
  return a;
}

void Tvx_ToLeaderFrame(const ads_point base, double angle, const ads_point point, ads_point out) {
  Tvx_RotateVector(base, angle, point, out);
}

bool Tvx_CompareAtPrecision(double difference, int decimals) {
  return std::fabs(difference) < Tvx_PrecisionTolerance(decimals);
}

bool Tvx_IsOrthoMode() {
  resbuf rb{};
  if (acedGetVar(L"ORTHOMODE", &rb) != RTNORM) return false;
  return (rb.restype == RTSHORT ? rb.resval.rint : rb.resval.rlong) == 1;
}
