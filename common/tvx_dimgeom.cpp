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

void Tvx_IntersectLines(ads_point out, const ads_point s1, const ads_point e1, const ads_point s2,
                        const ads_point e2) {
  out[0] = out[1] = out[2] = 0.0;
  double dx1 = e1[0] - s1[0], dy1 = e1[1] - s1[1], dx2 = e2[0] - s2[0], dy2 = e2[1] - s2[1];
  double den = dx1 * dy2 - dy1 * dx2;
  if (std::fabs(den) < 1e-12) return;
  double t = ((s2[0] - s1[0]) * dy2 - (s2[1] - s1[1]) * dx2) / den;
  out[0] = s1[0] + t * dx1;
  out[1] = s1[1] + t * dy1;
}

bool Tvx_IsAheadOnLine(const ads_point start, const ads_point end, const ads_point point) {
  double dx = end[0] - start[0], dy = end[1] - start[1];
  double len = std::hypot(dx, dy);
  if (len < 1e-12) return false;
  return ((point[0] - start[0]) * dx + (point[1] - start[1]) * dy) / len > 1e-6;
}

bool Tvx_CompareDirAngles(const ads_point start, const ads_point end, const ads_point p, const ads_point q) {
  double base = std::atan2(end[1] - start[1], end[0] - start[0]);
  auto angleOf = [&](const ads_point x) {
    double a = std::atan2(x[1] - start[1], x[0] - start[0]) - base;
    a = std::fmod(a, 2 * M_PI);
    if (a < 0) a += 2 * M_PI;
    if (a > 2 * M_PI - 1e-6) a = 0;
    return a;
  };
  return angleOf(q) <= angleOf(p) + 1e-6;
}
