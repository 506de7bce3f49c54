// TCIRC and VXLIN: a circle of a given diameter tangent to two picked curves, and a vertical
// construction line tangent to a picked curve, each stamped with the picked curve's object scale.
#include "gears_tangents.h"

#include <cmath>
#include <cwchar>

#include "geo2d.h"
#include "tvx_objscale.h"
#include "tvx_scale.h"
#include "tvx_symtab.h"

namespace {

struct CurvePick {
  AcDbObjectId id;
  ads_point point{0, 0, 0};
  ads_name name{0, 0};
};

// An entity pick that takes curves other than lines, rays and construction lines. RTNONE for an
// empty input, RTCAN and RTERROR as the pick gave them.
int PickCurve(const TCHAR* prompt, CurvePick& pick) {
  for (;;) {
    const int rc = acedEntSel(prompt, pick.name, pick.point);
    if (rc == RTCAN) return RTCAN;
    if (rc != RTNORM) {
      resbuf errno_{};
      const int code = acedGetVar(L"ERRNO", &errno_) == RTNORM ? errno_.resval.rint : 0;
      if (code == 7) continue;  // nothing hit: ask again
      if (code == 52) return RTNONE;
      // Another failure: nothing was picked, and going on as if something had been only ends in a
      // failed open; say so now instead.
      return RTERROR;
    }
    if (acdbGetObjectId(pick.id, pick.name) != Acad::eOk) return RTERROR;
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, pick.id, AcDb::kForRead) != Acad::eOk) return RTERROR;
    const bool accepted = entity->isKindOf(AcDbCurve::desc()) && !entity->isKindOf(AcDbLine::desc()) &&
                          !entity->isKindOf(AcDbRay::desc()) && !entity->isKindOf(AcDbXline::desc());
    entity->close();
    if (accepted) return RTNORM;
  }
}

double DimScale() {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  return db ? db->dimscale() : 1.0;
}

void Highlight(CurvePick& pick, bool on) { acedRedraw(pick.name, on ? 3 : 4); }

// The curve's offsets at +r and -r (the first curve of each); false when either fails.
bool Offsets(const AcDbCurve* curve, double r, AcDbCurve* out[2]) {
  out[0] = out[1] = nullptr;
  const double distances[2] = {r, -r};
  for (int i = 0; i < 2; ++i) {
    AcArray<AcDbEntity*> pieces;
    if (curve->getOffsetCurves(distances[i], pieces) != Acad::eOk || pieces.isEmpty()) return false;
    for (int k = 0; k < pieces.length(); ++k) {
      if (!out[i] && AcDbCurve::cast(pieces[k]))
        out[i] = AcDbCurve::cast(pieces[k]);
      else
        delete pieces[k];
    }
    if (!out[i]) return false;
  }
  return true;
}

// Where the offsets of the two curves cross, the one nearest to the middle of the pick points.
bool EstimateCentre(AcDbObjectId first, AcDbObjectId second, double r, const AcGePoint3d& middle, AcGePoint3d& centre) {
  AcDbCurve *a = nullptr, *b = nullptr;
  if (acdbOpenObject(a, first, AcDb::kForRead) != Acad::eOk) return false;
  if (acdbOpenObject(b, second, AcDb::kForRead) != Acad::eOk) {
    a->close();
    return false;
  }
  AcDbCurve *offA[2] = {}, *offB[2] = {};
  const bool made = Offsets(a, r, offA) && Offsets(b, r, offB);
  a->close();
  b->close();
  bool found = false;
  if (made) {
    double best = 0;
    for (AcDbCurve* oa : offA)
      for (AcDbCurve* ob : offB) {
        AcGePoint3dArray points;
        oa->intersectWith(ob, AcDb::kOnBothOperands, points);
        for (int i = 0; i < points.length(); ++i) {
          const double d = points[i].distanceTo(middle);
          if (!found || d < best) {
            best = d;
            centre = points[i];
            found = true;
          }
        }
      }
  }
  for (AcDbCurve* c : offA) delete c;
  for (AcDbCurve* c : offB) delete c;
  return found;
}

// Moves the centre until both curves' nearest points lie at r from it (at most ten steps).
void RefineCentre(AcDbObjectId first, AcDbObjectId second, double r, AcGePoint3d& centre) {
  AcDbCurve *a = nullptr, *b = nullptr;
  if (acdbOpenObject(a, first, AcDb::kForRead) != Acad::eOk) return;
  if (acdbOpenObject(b, second, AcDb::kForRead) != Acad::eOk) {
    a->close();
    return;
  }
  for (int step = 0; step < 10; ++step) {
    AcGePoint3d p1, p2;
    if (a->getClosestPointTo(centre, p1, false) != Acad::eOk || b->getClosestPointTo(centre, p2, false) != Acad::eOk)
      break;
    const Geo2d_Point near{centre.x, centre.y};
    int found = 0;
    Geo2d_Point next{};
    if (!Geo2d_IntersectCirclesNearest(Geo2d_Circle{p1.x, p1.y, r}, Geo2d_Circle{p2.x, p2.y, r}, near, near, &found,
                                       &next) ||
        !found)
      break;
    const AcGePoint3d moved(next.x, next.y, centre.z);
    const double shift = moved.distanceTo(centre);
    centre = moved;
    if (shift < 1e-12) break;
  }
  a->close();
  b->close();
}

// The x component, in the current UCS, of the curve's first derivative at p.
bool SlopeX(const AcDbCurve* curve, double p, double& g) {
  AcGeVector3d d;
  if (curve->getFirstDeriv(p, d) != Acad::eOk) return false;
  ads_point w{d.x, d.y, d.z}, u{0, 0, 0};
  resbuf from{}, to{};
  from.restype = RTSHORT;
  from.resval.rint = 0;  // world
  to.restype = RTSHORT;
  to.resval.rint = 1;  // current UCS
  if (acedTrans(w, &from, &to, 1, u) != RTNORM) return false;
  g = u[0];
  return true;
}

int Sign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// From p0 towards the limit (direction +1 or -1): the parameter where the slope's x changes sign,
// bracketed down to 1e-6 with steps shrinking tenfold; false when none lies before the limit.
bool FindVerticalTangent(const AcDbCurve* curve, double p0, double limit, int direction, double& found) {
  double g = 0;
  if (!SlopeX(curve, p0, g)) return false;
  int reference = Sign(g);
  double accepted = p0, h = 0.01 * direction;
  bool bracketed = false;
  double upper = 0;
  for (int guard = 0; guard < 10000000; ++guard) {
    const double p = accepted + h;
    if (!bracketed && (direction > 0 ? p >= limit : p <= limit)) return false;
    if (bracketed && std::fabs(upper - accepted) < 1e-6) {
      found = (accepted + upper) / 2;
      return true;
    }
    if (!SlopeX(curve, p, g)) return false;
    const int s = Sign(g);
    if (s == 0 || s == reference) {
      reference = s;  // the sign of the last accepted slope
      accepted = p;
      if (bracketed && (direction > 0 ? accepted >= upper : accepted <= upper)) return false;
    } else {
      bracketed = true;
      upper = p;
      h /= 10;
    }
  }
  return false;
}

}  // namespace

void Tvx_CmdTanCirc() {
  double diameter = 0;
  if (acedGetReal(L"\n接円の直径を入力: ", &diameter) != RTNORM) return;
  for (;;) {
    CurvePick first;
    int rc = PickCurve(L"\n１つ目の接するスプラインを指示: ", first);
    if (rc == RTCAN || rc == RTERROR) return;
    if (rc == RTNONE) {
      if (acedGetReal(L"\n接円の直径を入力: ", &diameter) != RTNORM) return;
      continue;
    }
    TCHAR scale[256] = L"";
    Tvx_ReadObjScText(first.id, scale);
    double f = 1.0;
    if (scale[0] && _wcsicmp(scale, TVX_DWGSCALE_TEXT) != 0) f = Tvx_GetScaleFactor(scale) * DimScale();
    Highlight(first, true);
    for (;;) {
      CurvePick second;
      rc = PickCurve(L"\n２つ目の接するスプラインを指示: ", second);
      if (rc != RTNORM) {
        Highlight(first, false);
        if (rc == RTNONE) break;  // back to the first curve, same diameter
        return;
      }
      Highlight(second, true);
      const double r = f * diameter / 2;
      const AcGePoint3d middle((first.point[0] + second.point[0]) / 2, (first.point[1] + second.point[1]) / 2,
                               (first.point[2] + second.point[2]) / 2);
      AcGePoint3d centre;
      if (!EstimateCentre(first.id, second.id, r, middle, centre)) {
        Highlight(first, false);
        Highlight(second, false);
        acedAlert(L"接円を描けません");
        break;
      }
      RefineCentre(first.id, second.id, r, centre);
      auto* circle = new AcDbCircle(centre, AcGeVector3d::kZAxis, r);
      const AcDbObjectId made = Tvx_AddToModelSpace(circle);
      if (!made.isNull()) Tvx_SetObjectScale(made, scale, DimScale());
      Highlight(first, false);
      Highlight(second, false);
      break;
    }
  }
}

void Tvx_CmdVerXlin() {
  for (;;) {
    CurvePick pick;
    if (PickCurve(L"\nスプラインを指示: ", pick) != RTNORM) return;
    TCHAR scale[256] = L"";
    Tvx_ReadObjScText(pick.id, scale);
    AcDbCurve* curve = nullptr;
    if (acdbOpenObject(curve, pick.id, AcDb::kForRead) != Acad::eOk) return;
    double start = 0, end = 0, p0 = 0;
    AcGePoint3d near, at;
    bool found = false;
    double p = 0;
    if (curve->getStartParam(start) == Acad::eOk && curve->getEndParam(end) == Acad::eOk &&
        curve->getClosestPointTo(AcGePoint3d(pick.point[0], pick.point[1], pick.point[2]), near, false) ==
            Acad::eOk &&
        curve->getParamAtPoint(near, p0) == Acad::eOk) {
      found = FindVerticalTangent(curve, p0, end, +1, p) || FindVerticalTangent(curve, p0, start, -1, p);
      if (found) found = curve->getPointAtParam(p, at) == Acad::eOk;
    }
    curve->close();
    if (!found) {
      acedAlert(L"垂直接線を描けません.");
      continue;
    }
    ads_point y{0, 1, 0}, w{0, 0, 0};
    resbuf from{}, to{};
    from.restype = RTSHORT;
    from.resval.rint = 1;
    to.restype = RTSHORT;
    to.resval.rint = 0;
    acedTrans(y, &from, &to, 1, w);
    auto* line = new AcDbXline();
    line->setBasePoint(at);
    line->setUnitDir(AcGeVector3d(w[0], w[1], w[2]).normal());
    const AcDbObjectId made = Tvx_AddToModelSpace(line);
    if (!made.isNull()) Tvx_SetObjectScale(made, scale, DimScale());
  }
}
