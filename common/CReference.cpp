/*
 * Turns one pick, or two, into a number. Tvx_GetByReference makes a temporary CReference and calls
 * Run, which asks the picker for an object or a first point: an object is read as a curve, a bare
 * point leads to a second prompt for an angle or a distance. The result travels in m_dValue,
 * angles in radians, and angles become degrees on the way out.
 */
#include "CReference.h"

#include <cmath>
#include <cwchar>

#include "cdrag.h"
#include "ge/geads.h"
#include "tvx_bind.h"
#include "tvx_dlgdriver.h"
#include "tvx_objscale.h"
#include "tvx_pick.h"
#include "tvx_reactors.h"
#include "tvx_scale.h"
#include "tvx_settings.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct KindInfo {
  const TCHAR* name;
  int mask;
};
// Indexed directly by m_nKind, so the order must follow the kTvxRef constants: kind 2 takes the
// third row. Run checks the range before it indexes.
const KindInfo kKinds[] = {
    {L"角度", kTvxKindLine | kTvxKindXline | kTvxKindRay},
    {L"半径", kTvxKindCircle | kTvxKindArc | kTvxKindNested},
    {L"直径", kTvxKindCircle | kTvxKindArc | kTvxKindNested},
    {L"距離", kTvxKindLine},
};

// The angle between two world points as seen in the current UCS.
double UcsAngle(const AcGePoint3d& from, const AcGePoint3d& to) {
  // Copies, because the conversion works in place; the caller's points stay in world coordinates.
  ads_point a = {from.x, from.y, from.z}, b = {to.x, to.y, to.z};
  Tvx_WcsToUcsInPlace(a);
  Tvx_WcsToUcsInPlace(b);
  return acutAngle(a, b);
}

}  // namespace

bool CReference::Run(const TCHAR* suffix, bool keepDrawnLength) {
  if (m_nKind < kTvxRefAngle || m_nKind > kTvxRefDistance) return false;
  const KindInfo& kind = kKinds[m_nKind];
  if (CView* view = acedGetAcadDwgView()) view->SetFocus();

  CString longPrompt, shortPrompt, secondPrompt;
  longPrompt.Format(L"(%s参照)1点目%sを指示", kind.name, suffix ? suffix : L"");
  shortPrompt.Format(L"(%s参照)1点目を指示", kind.name);
  secondPrompt.Format(L"(%s参照)2点目を指示", kind.name);
  bool dynamic = Tvx_GetCfgCmnInt(L"DynSelMode", 1) != 0;
  ArxCmdSetText(dynamic ? longPrompt : shortPrompt);

  auto entselp = Tvx_Bind<PFN_dll_tvx_entselp>(TVX_MODULE_DLL, "dll_tvx_entselp", nullptr);
  if (!entselp) return false;
  AcDbObjectId picked;
  double point[3] = {0, 0, 0};
  TCHAR keyword[256] = L"REF";
  int result = entselp(nullptr, longPrompt, shortPrompt, kind.mask, &picked, point, keyword);

  // An object wins over a point when both bits are set. This branch returns on each path, so an
  // unsuitable object fails instead of leading on to the second prompt.
  if (result & 0x1) {
    m_idObject = picked;
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, picked, AcDb::kForRead) != Acad::eOk) return false;
    TvxSelectInfo info;
    info.m_curve.Read(entity, 1.0);
    const TvxCurveInfo& curve = info.m_curve;
    bool ok = false;
    switch (m_nKind) {
      case kTvxRefAngle:
        // The angle needs nothing but the curve data already read, so the entity can close first;
        // the length kinds keep it open for Tvx_UnscaleByObjectScale.
        entity->close();
        if (curve.m_nKind == kTvxKindLine) {
          m_dValue = UcsAngle(curve.m_pt1, curve.m_pt2);
          ok = true;
        } else if (curve.m_nKind == kTvxKindXline || curve.m_nKind == kTvxKindRay) {
          m_dValue = UcsAngle(curve.m_pt1, curve.m_pt1 + curve.m_vec);
          ok = true;
        }
        return ok;
      case kTvxRefRadius:
      case kTvxRefDiameter:
        if (curve.m_nKind == kTvxKindCircle || curve.m_nKind == kTvxKindArc) {
          double radius = curve.m_dRadius;
          if (!keepDrawnLength) radius = Tvx_UnscaleByObjectScale(entity, radius);
          // Doubling comes after the unscaling: a real radius of 10 gives 10 or, as a diameter,
          // 20.
          m_dValue = m_nKind == kTvxRefDiameter ? radius * 2 : radius;
          ok = true;
        }
        entity->close();
        return ok;
      default:  // distance
        if (curve.m_nKind == kTvxKindLine) {
          double length = curve.m_pt1.distanceTo(curve.m_pt2);
          m_dValue = keepDrawnLength ? length : Tvx_UnscaleByObjectScale(entity, length);
          ok = true;
        }
        entity->close();
        return ok;
    }
  }

  if (!(result & 0x2)) return false;
  Tvx_FreezeOsMode(0);
  TvxDlgResetOsmode();
  ArxCmdSetText(secondPrompt);
  double value = 0;
  if (m_nKind == kTvxRefAngle) {
    if (acedGetAngle(point, secondPrompt, &value) != RTNORM) return false;
    m_dValue = value;
    return true;
  }
  // For a radius and a diameter too, the distance between the points is the value itself; nothing
  // is doubled here.
  if (acedGetDist(point, secondPrompt, &value) != RTNORM) return false;
  if (value <= 1e-8) return false;
  if (!keepDrawnLength) {
    double factor = Tvx_GetCurScaleFactor();
    // A drawn 50 at a factor of 0.5 becomes 100. With a factor near zero or below, the drawn
    // length stays as it is.
    if (factor > 1e-8) value /= factor;
  }
  m_dValue = value;
  return true;
}

bool Tvx_GetByReference(int kind, double* value, const TCHAR* suffix, bool keepDrawnLength) {
  auto* reference = new CReference(kind);
  bool ok = reference->Run(suffix, keepDrawnLength);
  if (value)
    *value = ok ? (kind == kTvxRefAngle ? reference->m_dValue * 180.0 / kPi : reference->m_dValue) : 0.0;
  delete reference;
  return ok;
}
