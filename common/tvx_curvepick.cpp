#include "tvx_curvepick.h"

#include <cmath>
#include <cstring>

namespace {

constexpr double kTol = 1e-8;
constexpr double kPi = 3.14159265358979323846;

AcGePoint3d Trans(const AcGePoint3d& p, int from, int to) {
  resbuf rbFrom{}, rbTo{};
  rbFrom.restype = RTSHORT;
  rbFrom.resval.rint = static_cast<short>(from);
  rbTo.restype = RTSHORT;
  rbTo.resval.rint = static_cast<short>(to);
  ads_point in = {p.x, p.y, p.z}, out = {p.x, p.y, p.z};
  acedTrans(in, &rbFrom, &rbTo, 0, out);
  return AcGePoint3d(out[0], out[1], out[2]);
}

// Angle into -pi..pi.
double Normalize(double a) {
  a = std::fmod(a, 2 * kPi);
  if (a > kPi) a -= 2 * kPi;
  if (a < -kPi) a += 2 * kPi;
  return a;
}

// True when `a` lies on the counter-clockwise sweep from `start` to `end`.
bool AngleOnArc(double a, double start, double end) {
  double sweep = Normalize(end - start);
  if (sweep <= kTol) sweep += 2 * kPi;
  double d = Normalize(a - start);
  if (d < -kTol) d += 2 * kPi;
  return d <= sweep + kTol || d >= 2 * kPi - kTol;
}

// The foot of the perpendicular from p onto the line through base with direction dir (unit).
AcGePoint3d Foot(const AcGePoint3d& p, const AcGePoint3d& base, const AcGeVector3d& dir, double* t) {
  *t = (p - base).dotProduct(dir);
  return base + dir * *t;
}

bool IsDimension(const AcDbEntity* ent) {
  for (AcRxClass* c = ent->isA(); c; c = c->myParent())
    if (std::wcscmp(c->name(), L"AcDbDimension") == 0) return true;
  return false;
}

}  // namespace

int Tvx_NearestPointOnCurve(const AcGePoint3d& point, AcDbObjectId id, double* distance,
                            AcGePoint3d* nearest) {
  AcDbEntity* ent = nullptr;
  if (acdbOpenAcDbEntity(ent, id, AcDb::kForRead) != Acad::eOk || !ent) return 0;
  const AcGePoint3d p = Trans(point, 1, 0);
  AcGePoint3d best;
  bool ok = true;
  if (AcDbLine* line = AcDbLine::cast(ent)) {
    AcGeVector3d dir = line->endPoint() - line->startPoint();
    double len = dir.length();
    if (len < kTol) {
      ok = false;
    } else {
      dir /= len;
      double t;
      best = Foot(p, line->startPoint(), dir, &t);
      if (t < -kTol || t > len + kTol)
        best = p.distanceTo(line->startPoint()) <= p.distanceTo(line->endPoint()) ? line->startPoint()
                                                                                  : line->endPoint();
    }
  } else if (AcDbXline* xline = AcDbXline::cast(ent)) {
    double t;
    best = Foot(p, xline->basePoint(), xline->unitDir().normal(), &t);
  } else if (AcDbRay* ray = AcDbRay::cast(ent)) {
    double t;
    best = Foot(p, ray->basePoint(), ray->unitDir().normal(), &t);
  } else if (AcDbArc* arc = AcDbArc::cast(ent)) {
    AcGeVector3d v = p - arc->center();
    v.z = 0;
    double a = v.length() < kTol ? 0.0 : std::atan2(v.y, v.x);
    best = arc->center() + AcGeVector3d(std::cos(a), std::sin(a), 0) * arc->radius();
    if (!AngleOnArc(Normalize(a), Normalize(arc->startAngle()), Normalize(arc->endAngle()))) {
      AcGePoint3d s, e;
      arc->getStartPoint(s);
      arc->getEndPoint(e);
      best = p.distanceTo(s) <= p.distanceTo(e) ? s : e;
    }
  } else if (AcDbCircle* circle = AcDbCircle::cast(ent)) {
    AcGeVector3d v = p - circle->center();
    v.z = 0;
    double a = v.length() < kTol ? 0.0 : std::atan2(v.y, v.x);
    best = circle->center() + AcGeVector3d(std::cos(a), std::sin(a), 0) * circle->radius();
  } else {
    ok = false;
  }
  ent->close();
  if (!ok) return 0;
  if (distance) *distance = p.distanceTo(best);
  if (nearest) *nearest = Trans(best, 0, 1);
  return 1;
}

int Tvx_MatchKindById(AcDbObjectId id, int kinds) {
  AcDbEntity* ent = nullptr;
  if (acdbOpenAcDbEntity(ent, id, AcDb::kForRead) != Acad::eOk || !ent) return 0;
  int kind = 0;
  bool closedEllipse = false;
  if (AcDbLine::cast(ent))
    kind = kTvxKindLine;
  else if (AcDbArc::cast(ent))
    kind = kTvxKindArc;
  else if (AcDbCircle::cast(ent))
    kind = kTvxKindCircle;
  else if (AcDbXline::cast(ent))
    kind = kTvxKindXline;
  else if (AcDbRay::cast(ent))
    kind = kTvxKindRay;
  else if (AcDbMText::cast(ent))
    kind = kTvxKindMText;
  else if (AcDbText::cast(ent))
    kind = kTvxKindText;
  else if (AcDbPolyline::cast(ent))
    kind = kTvxKindPolyline;
  else if (AcDbSpline::cast(ent))
    kind = kTvxKindSpline;
  else if (AcDbEllipse* ellipse = AcDbEllipse::cast(ent)) {
    kind = kTvxKindEllipse;
    closedEllipse = ellipse->isClosed();
  } else if (AcDbLeader::cast(ent))
    kind = kTvxKindLeader;
  else if (IsDimension(ent))
    kind = kTvxKindDimWhole;
  ent->close();
  if (kind == kTvxKindEllipse) {
    if (kinds & kTvxKindEllipse) return kTvxKindEllipse;
    if ((kinds & kTvxKindEllipseArc) && !closedEllipse) return kTvxKindEllipseArc;
    return 0;
  }
  return (kind & kinds) ? kind : 0;
}
