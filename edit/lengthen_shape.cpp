#include "lengthen_shape.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tvx_numeric.h"

namespace {

constexpr double kTwoPi = 6.28318530717958647692;
const TCHAR kArcFull[] = L"円弧は360度以上に伸縮できません.";
const TCHAR kEllipseFull[] = L"楕円弧は360度以上に伸縮できません.";

bool Near0(double v) {
  return Tvx_IsNearZero(v, 6);
}

// The sweep brought into (0, 2π]; 0 when the angles coincide.
double Sweep(double start, double end) {
  double s = std::fmod(end - start, kTwoPi);
  if (s < 0) s += kTwoPi;
  return s;
}

double NewLength(int mode, double current, double value) {
  if (mode == kHenIncrement) return current + value;
  if (mode == kHenRatio) return current * value / 100.0;
  return value;
}

AcGePoint3d ArcPoint(const HenShape& s, double angle) {
  return s.center + AcGeVector3d(std::cos(angle), std::sin(angle), 0) * s.radius;
}

// New angles from the sweep: shortening past zero continues from the fixed end the other way.
void NewAngles(double a, double b, double w, int movingEnd, HenResult* out) {
  if (movingEnd == 1) {
    out->startAngle = w >= 0 ? a : a + w;
    out->endAngle = w >= 0 ? a + w : a;
  } else {
    out->startAngle = w >= 0 ? b - w : b;
    out->endAngle = w >= 0 ? b : b - w;
  }
}

int Line(const HenShape& s, int mode, int given, double value, const AcGePoint3d& decision,
         const AcGePoint3d& cursor, HenResult* out) {
  if (given == kHenAngle && mode != kHenRatio && mode != kHenDynamic) return 0;
  double ds = decision.distanceTo(s.start), de = decision.distanceTo(s.end);
  if (Near0(ds - de)) return 0;
  out->movingEnd = ds < de ? 0 : 1;
  AcGePoint3d fixed = out->movingEnd == 0 ? s.end : s.start;
  AcGePoint3d moving = out->movingEnd == 0 ? s.start : s.end;
  AcGeVector3d dir = moving - fixed;
  double length = dir.length();
  if (Near0(length)) return 0;
  dir /= length;
  double target = mode == kHenDynamic ? (cursor - fixed).dotProduct(dir) : NewLength(mode, length, value);
  AcGePoint3d moved = fixed + dir * target;
  out->start = out->movingEnd == 0 ? moved : s.start;
  out->end = out->movingEnd == 0 ? s.end : moved;
  return 1;
}

int Arc(const HenShape& s, int mode, int given, double value, const AcGePoint3d& decision, const AcGePoint3d& cursor,
        HenResult* out) {
  double a = s.startAngle, b = s.endAngle;
  double ds = decision.distanceTo(ArcPoint(s, a)), de = decision.distanceTo(ArcPoint(s, b));
  if (Near0(ds - de)) return 0;
  out->movingEnd = ds < de ? 0 : 1;
  double sweep = Sweep(a, b);
  if (Near0(sweep)) return 0;
  if (mode == kHenDynamic) {
    double angle = std::atan2(cursor.y - s.center.y, cursor.x - s.center.x);
    out->startAngle = out->movingEnd == 0 ? angle : a;
    out->endAngle = out->movingEnd == 0 ? b : angle;
    return 1;
  }
  double w;
  if (mode == kHenRatio || given == kHenLength) {
    double circumference = kTwoPi * s.radius;
    double length = NewLength(mode, sweep * s.radius, value);
    if (Near0(length)) return 0;
    if (std::fabs(length) >= circumference) {
      out->message = kArcFull;
      return 0;
    }
    w = length / circumference * kTwoPi;
  } else {
    double radians = value * kTwoPi / 360.0;
    w = mode == kHenIncrement ? sweep + radians : radians;
  }
  if (Near0(w)) return 0;
  if (std::fabs(w) >= kTwoPi) {
    out->message = kArcFull;
    return 0;
  }
  NewAngles(a, b, w, out->movingEnd, out);
  return 1;
}

int EllipticalArc(const HenShape& s, int mode, int given, double value, const AcGePoint3d& decision,
                  const AcGePoint3d& cursor, HenResult* out) {
  AcDbEllipse e(s.center, s.normal, s.majorAxis, s.ratio, s.startAngle, s.endAngle);
  AcGePoint3d closest;
  double param = 0;
  if (e.getClosestPointTo(decision, closest) != Acad::eOk || e.getParamAtPoint(closest, param) != Acad::eOk) return 0;
  double middle = (e.startParam() + e.endParam()) / 2.0;
  if (Near0(param - middle)) return 0;
  out->movingEnd = param < middle ? 0 : 1;
  double a = s.startAngle, b = s.endAngle;
  double sweep = Sweep(a, b);
  if (Near0(sweep)) return 0;
  double axisAngle = std::atan2(s.majorAxis.y, s.majorAxis.x);
  auto angleOf = [&](const AcGePoint3d& p) {
    double g = std::fmod(std::atan2(p.y - s.center.y, p.x - s.center.x) - axisAngle, kTwoPi);
    return g < 0 ? g + kTwoPi : g;
  };
  if (mode == kHenDynamic) {
    double angle = angleOf(cursor);
    out->startAngle = out->movingEnd == 0 ? angle : a;
    out->endAngle = out->movingEnd == 0 ? b : angle;
    return 1;
  }
  if (mode == kHenRatio || given == kHenLength) {
    double d0 = 0, d1 = 0, perimeter = 0;
    AcDbEllipse full(s.center, s.normal, s.majorAxis, s.ratio);
    if (e.getDistAtParam(e.endParam(), d1) != Acad::eOk || e.getDistAtParam(e.startParam(), d0) != Acad::eOk ||
        full.getDistAtParam(full.endParam(), perimeter) != Acad::eOk)
      return 0;
    double length = d1 - d0;
    double target = NewLength(mode, length, value);
    if (Near0(target)) return 0;
    if (std::fabs(target) >= perimeter) {
      out->message = kEllipseFull;
      return 0;
    }
    double along = out->movingEnd == 1 ? target : length - target;
    if (along <= 0) along += perimeter;
    // Measured from the arc's start along the whole ellipse, beyond the arc's own end if need be.
    AcDbEllipse from(s.center, s.normal, s.majorAxis, s.ratio, a, a + kTwoPi - 1e-12);
    AcGePoint3d p;
    if (from.getPointAtDist(along, p) != Acad::eOk) return 0;
    double g = angleOf(p);
    if (out->movingEnd == 1) {
      out->startAngle = target > 0 ? a : g;
      out->endAngle = target > 0 ? g : a;
    } else {
      out->startAngle = target > 0 ? g : b;
      out->endAngle = target > 0 ? b : g;
    }
    return 1;
  }
  double radians = value * kTwoPi / 360.0;
  double w = mode == kHenIncrement ? sweep + radians : radians;
  if (Near0(w)) return 0;
  if (std::fabs(w) >= kTwoPi) {
    out->message = kEllipseFull;
    return 0;
  }
  NewAngles(a, b, w, out->movingEnd, out);
  return 1;
}

}  // namespace

int Hen_ComputeShape(const HenShape& shape, int mode, int given, double value, const AcGePoint3d& decision,
                     const AcGePoint3d& cursor, HenResult* out) {
  *out = HenResult();
  if (mode != kHenDynamic && (value == 0.0 || (mode == kHenRatio && value == 100.0))) return 0;
  switch (shape.kind) {
    case kHenLine:
      return Line(shape, mode, given, value, decision, cursor, out);
    case kHenArc:
      return Arc(shape, mode, given, value, decision, cursor, out);
    case kHenEllipticalArc:
      return EllipticalArc(shape, mode, given, value, decision, cursor, out);
    default:
      return 0;
  }
}

bool Hen_EndOnScreen(const HenShape& shape, const AcGePoint3d& viewCentre, double width, double height,
                     const AcGePoint3d& decision, AcGePoint3d* end) {
  AcDbCurve* curve = nullptr;
  if (shape.kind == kHenLine)
    curve = new AcDbLine(shape.start, shape.end);
  else if (shape.kind == kHenArc)
    curve = new AcDbArc(shape.center, shape.normal, shape.radius, shape.startAngle, shape.endAngle);
  else if (shape.kind == kHenEllipticalArc)
    curve = new AcDbEllipse(shape.center, shape.normal, shape.majorAxis, shape.ratio, shape.startAngle, shape.endAngle);
  if (!curve) return false;
  double startParam = 0, endParam = 0;
  curve->getStartParam(startParam);
  curve->getEndParam(endParam);
  std::vector<double> params;
  const double hw = width / 2, hh = height / 2;
  const AcGePoint3d corners[4] = {viewCentre + AcGeVector3d(-hw, -hh, 0), viewCentre + AcGeVector3d(hw, -hh, 0),
                                  viewCentre + AcGeVector3d(hw, hh, 0), viewCentre + AcGeVector3d(-hw, hh, 0)};
  for (int i = 0; i < 4; ++i) {
    AcDbLine edge(corners[i], corners[(i + 1) % 4]);
    AcGePoint3dArray points;
    curve->intersectWith(&edge, AcDb::kOnBothOperands, points);
    for (const AcGePoint3d& p : points) {
      double param = 0;
      if (curve->getParamAtPoint(p, param) == Acad::eOk) params.push_back(param);
    }
  }
  bool found = false;
  AcGePoint3d closest;
  double at = 0;
  if (!params.empty() && curve->getClosestPointTo(decision, closest) == Acad::eOk &&
      curve->getParamAtPoint(closest, at) == Acad::eOk) {
    params.push_back(startParam);
    params.push_back(endParam);
    std::sort(params.begin(), params.end());
    for (size_t k = 0; k + 1 < params.size() && !found; ++k) {
      if (at < params[k] || at > params[k + 1]) continue;
      AcGePoint3d lower, upper;
      curve->getPointAtParam(params[k], lower);
      curve->getPointAtParam(params[k + 1], upper);
      bool towardStart = decision.distanceTo(lower) < decision.distanceTo(upper);
      curve->getPointAtParam(towardStart ? startParam : endParam, *end);
      found = true;
    }
  }
  delete curve;
  return found;
}
