#include "tvx_isoview.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct IsoPlane {
  double p;  // the turn of the plane's image on screen
  double q;  // the turn that lines the plane's axes up with the image's axes of stretch
};

// Indexed by SNAPISOPAIR: left, top, right.
constexpr IsoPlane kIsoPlanes[] = {{-kPi / 3, kPi / 4}, {0.0, -kPi / 4}, {kPi / 3, -kPi / 4}};

int ShortVar(const TCHAR* name, int fallback) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM) return fallback;
  if (rb.restype == RTSHORT) return rb.resval.rint;
  if (rb.restype == RTLONG) return static_cast<int>(rb.resval.rlong);
  return fallback;
}

// The current isometric plane, or false in standard snap.
bool CurrentIsoPlane(IsoPlane* plane) {
  if (ShortVar(L"SNAPSTYL", 0) != 1) return false;
  int pair = ShortVar(L"SNAPISOPAIR", 0);
  if (pair < 0 || pair > 2) pair = 0;
  *plane = kIsoPlanes[pair];
  return true;
}

resbuf SystemCode(short code) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = code;
  return rb;
}

int TransPoint(ads_point point, short from, short to) {
  resbuf a = SystemCode(from), b = SystemCode(to);
  return acedTrans(point, &a, &b, 0, point);
}

double TransAngleDeg(double angle, short from, short to) {
  double a = angle * kPi / 180.0;
  ads_point dir = {std::cos(a), std::sin(a), 0.0};
  ads_point out = {0.0, 0.0, 0.0};
  resbuf rfrom = SystemCode(from), rto = SystemCode(to);
  acedTrans(dir, &rfrom, &rto, 1, out);
  return std::atan2(out[1], out[0]) * 180.0 / kPi;
}

bool PointVar(const TCHAR* name, ads_point point) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM || (rb.restype != RT3DPOINT && rb.restype != RTPOINT)) return false;
  point[0] = rb.resval.rpoint[0];
  point[1] = rb.resval.rpoint[1];
  point[2] = rb.restype == RT3DPOINT ? rb.resval.rpoint[2] : 0.0;
  return true;
}

}  // namespace

int Tvx_IsoSnapLength(double& length, double screenAngle) {
  IsoPlane plane;
  if (!CurrentIsoPlane(&plane)) return RTNORM;
  double s = std::sin(screenAngle - plane.p);
  length *= std::sqrt(s * s + 0.5);
  return RTNORM;
}

int Tvx_IsoAngleToScreen(double& angle) {
  IsoPlane plane;
  if (!CurrentIsoPlane(&plane)) return RTNORM;
  double a = angle + plane.q;
  angle = std::atan2(std::sin(a) * std::sqrt(0.5), std::cos(a) * std::sqrt(1.5)) + plane.p;
  return RTNORM;
}

int Tvx_IsoAngleFromScreen(double& angle) {
  IsoPlane plane;
  if (!CurrentIsoPlane(&plane)) return RTNORM;
  double s = angle - plane.p;
  angle = std::atan2(std::sin(s) * std::sqrt(1.5), std::cos(s) * std::sqrt(0.5)) - plane.q;
  return RTNORM;
}

int Tvx_WcsToDcsInPlace(ads_point point) {
  return TransPoint(point, 0, 2);
}

int Tvx_DcsToWcsInPlace(ads_point point) {
  return TransPoint(point, 2, 0);
}

double Tvx_AngleWcsToUcsDeg(double angle) {
  return TransAngleDeg(angle, 0, 1);
}

double Tvx_AngleUcsToWcsDeg(double angle) {
  return TransAngleDeg(angle, 1, 0);
}

double Tvx_GetViewDiagonal() {
  ads_point lo = {0, 0, 0}, hi = {0, 0, 0};
  PointVar(L"VSMIN", lo);
  PointVar(L"VSMAX", hi);
  double dx = hi[0] - lo[0], dy = hi[1] - lo[1], dz = hi[2] - lo[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}
