/*
 * Computes polar points, XY angles, 3D distances and line intersections on raw ads_point arrays,
 * using the AcGe types for the vector work.
 */
#include "ge/geads.h"

#include <algorithm>
#include <cmath>

#include "ge/gevec.h"

namespace {
AcGePoint3d P(const ads_point p) {
  return {p[0], p[1], p[2]};
}
}  // namespace

void acutPolar(const ads_point pt, ads_real angle, ads_real dist, ads_point result) {
  // All three values are read before result is written, so result may be the same array as pt.
  double x = pt[0] + dist * std::cos(angle), y = pt[1] + dist * std::sin(angle), z = pt[2];
  result[0] = x;
  result[1] = y;
  result[2] = z;
}

ads_real acutAngle(const ads_point pt1, const ads_point pt2) {
  double a = std::atan2(pt2[1] - pt1[1], pt2[0] - pt1[0]);
  return a < 0.0 ? a + AcGe::kTwoPi : a;
}

ads_real acutDistance(const ads_point pt1, const ads_point pt2) {
  return P(pt1).distanceTo(P(pt2));
}

int acdbInters(const ads_point from1, const ads_point to1, const ads_point from2, const ads_point to2,
               int teston, ads_point result) {
  AcGePoint3d a = P(from1), b = P(from2);
  AcGeVector3d u = P(to1) - a, v = P(to2) - b;
  AcGeVector3d c = u.crossProduct(v);
  double lu = u.length(), lv = v.length();
  // The cross product's length is lu * lv * sin(angle), so this turns away zero-length directions
  // and lines within about 1e-12 radians of parallel.
  if (lu == 0.0 || lv == 0.0 || c.length() <= 1e-12 * lu * lv) return RTNONE;
  AcGeVector3d w = b - a;
  double c2 = c.lengthSqrd();
  double s = w.crossProduct(v).dotProduct(c) / c2, t = w.crossProduct(u).dotProduct(c) / c2;
  AcGePoint3d p = a + u * s, q = b + v * t;
  double scale = std::max({1.0, a.asVector().length(), b.asVector().length(), lu, lv});
  // p and q are the mutually nearest points of the two lines, so skew lines show up as a gap
  // between them.
  if (p.distanceTo(q) > 1e-10 * scale) return RTNONE;
  const double eps = 1e-12;
  if (teston && (s < -eps || s > 1.0 + eps || t < -eps || t > 1.0 + eps)) return RTNONE;
  result[0] = p.x;
  result[1] = p.y;
  result[2] = p.z;
  return RTNORM;
}
