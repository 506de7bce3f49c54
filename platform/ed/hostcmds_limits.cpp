// LIMITS: the drawing's limits (LIMMIN, LIMMAX, world X and Y) from two corners, or the limits check
// (LIMCHECK) switched on or off. Enter keeps a corner; nothing changes before the last answer.
#include <string>

#include "ed/cmdproc.h"
#include "ed/hostcmd_util.h"

using namespace tvxhost;

// Named, so that no helper meets one of the same name in the other command files.
namespace tvxlimits {

bool ReadPoint(const wchar_t* name, double out[2]) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM) return false;
  out[0] = rb.resval.rpoint[0];
  out[1] = rb.resval.rpoint[1];
  return true;
}

void WritePoint(const wchar_t* name, const double p[2]) {
  resbuf rb{};
  rb.restype = RTPOINT;
  rb.resval.rpoint[0] = p[0];
  rb.resval.rpoint[1] = p[1];
  rb.resval.rpoint[2] = 0;
  tvx_sysvar_set_internal(name, &rb, true);
}

std::wstring PointText(const double p[2]) {
  return LenText(p[0]) + L"," + LenText(p[1]);
}

int Limits() {
  double lo[2] = {0, 0}, hi[2] = {420, 297};
  ReadPoint(L"LIMMIN", lo);
  ReadPoint(L"LIMMAX", hi);
  Say(L"モデル空間の図面範囲をリセット:");
  AcGePoint3d p;
  std::wstring kw;
  // The corners themselves are never checked against the limits they replace.
  int rc = GetPt((L"\n左下コーナーを指定 または [オン(ON)/オフ(OFF)] <" + PointText(lo) + L">: ").c_str(), L"ON OFF",
                 RSG_NOLIM, nullptr, p, &kw);
  if (rc == RTCAN) return RTCAN;
  if (rc == RTKWORD) {
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = kw == L"ON" ? 1 : 0;
    tvx_sysvar_set_internal(L"LIMCHECK", &rb, true);
    return RTNORM;
  }
  double newLo[2] = {lo[0], lo[1]}, newHi[2] = {hi[0], hi[1]};
  if (rc == RTNORM) newLo[0] = p.x, newLo[1] = p.y;
  rc = GetPt((L"\n右上コーナーを指定 <" + PointText(hi) + L">: ").c_str(), nullptr, RSG_NOLIM, nullptr, p);
  if (rc == RTCAN) return RTCAN;
  if (rc == RTNORM) newHi[0] = p.x, newHi[1] = p.y;
  if (newHi[0] <= newLo[0] || newHi[1] <= newLo[1]) {
    Say(L"**図面範囲が無効です。");
    return RTNORM;
  }
  WritePoint(L"LIMMIN", newLo);
  WritePoint(L"LIMMAX", newHi);
  return RTNORM;
}

struct Registrar {
  Registrar() { tvx_register_host_command(L"LIMITS", Limits, true); }
} g_registrar;

}  // namespace tvxlimits
