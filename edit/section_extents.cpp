#include "section_extents.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Extents {
  bool any = false;
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  void Add(double x, double y) {
    if (!any) {
      minX = maxX = x;
      minY = maxY = y;
      any = true;
      return;
    }
    minX = std::fmin(minX, x);
    maxX = std::fmax(maxX, x);
    minY = std::fmin(minY, y);
    maxY = std::fmax(maxY, y);
  }
};

// The point in the current UCS, divided and turned about the origin by -angle.
void Turned(const AcGePoint3d& p, double divisor, double angle, double* x, double* y) {
  resbuf from{}, to{};
  from.restype = RTSHORT;
  from.resval.rint = 0;
  to.restype = RTSHORT;
  to.resval.rint = 1;
  ads_point in = {p.x, p.y, p.z}, out = {p.x, p.y, p.z};
  acedTrans(in, &from, &to, 0, out);
  const double ux = out[0] / divisor, uy = out[1] / divisor;
  *x = ux * std::cos(-angle) - uy * std::sin(-angle);
  *y = ux * std::sin(-angle) + uy * std::cos(-angle);
}

void AddEntity(const ads_name ent, double divisor, double angle, Extents* ext) {
  AcDbObjectId id;
  AcDbEntity* e = nullptr;
  if (acdbGetObjectId(id, ent) != Acad::eOk || acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) return;
  double x = 0, y = 0;
  if (const AcDbLine* line = AcDbLine::cast(e)) {
    Turned(line->startPoint(), divisor, angle, &x, &y);
    ext->Add(x, y);
    Turned(line->endPoint(), divisor, angle, &x, &y);
    ext->Add(x, y);
  } else if (const AcDbArc* arc = AcDbArc::cast(e)) {
    Turned(arc->center(), divisor, angle, &x, &y);
    const double r = arc->radius() / divisor;
    const double start = arc->startAngle() - angle;
    double end = arc->endAngle() - angle;
    if (end < start) end += 2 * kPi;
    ext->Add(x + r * std::cos(start), y + r * std::sin(start));
    ext->Add(x + r * std::cos(end), y + r * std::sin(end));
    for (int k = -8; k <= 8; ++k) {
      const double m = k * kPi / 2;
      if (m >= start && m <= end) ext->Add(x + r * std::cos(m), y + r * std::sin(m));
    }
  } else if (const AcDbCircle* circle = AcDbCircle::cast(e)) {
    Turned(circle->center(), divisor, angle, &x, &y);
    const double r = circle->radius() / divisor;
    ext->Add(x - r, y - r);
    ext->Add(x + r, y + r);
  }
  e->close();
}

}  // namespace

resbuf* TvxRotatedExtents(const resbuf* args, double divisor) {
  if (args == nullptr || args->restype != RTPICKS) return nullptr;
  const resbuf* angleArg = args->rbnext;
  if (angleArg == nullptr || angleArg->restype != RTREAL) return nullptr;
  const double angle = angleArg->resval.rreal;
  Extents ext;
  Adesk::Int32 n = 0;
  if (acedSSLength(args->resval.rlname, &n) != RTNORM) n = 0;
  for (Adesk::Int32 i = 0; i < n; ++i) {
    ads_name ent;
    if (acedSSName(args->resval.rlname, i, ent) == RTNORM) AddEntity(ent, divisor, angle, &ext);
  }
  const double mx = (ext.minX + ext.maxX) / 2, my = (ext.minY + ext.maxY) / 2;
  ads_point centre = {mx * std::cos(angle) - my * std::sin(angle), mx * std::sin(angle) + my * std::cos(angle), 0};
  return acutBuildList(RT3DPOINT, centre, RTREAL, ext.maxX - ext.minX, RTREAL, ext.maxY - ext.minY, 0);
}
