#include "ed/gi.h"

#include "db/dbents.h"
#include "db/dbmain.h"

namespace {
std::vector<TvxDrawRecord> g_trace;

TvxDrawRecord Record(const wchar_t* kind, const AcGiSubEntityTraits* t) {
  TvxDrawRecord r;
  r.kind = kind;
  if (t) {
    r.color = t->color();
    r.trueColor = t->trueColor();
    r.lineWeight = t->lineWeight();
    r.thickness = t->thickness();
    r.highlight = t->highlight();
  }
  return r;
}
}  // namespace

bool AcGiGeometry::polyline(Adesk::UInt32 count, const AcGePoint3d* points, const AcGeVector3d*,
                            Adesk::LongPtr) {
  if (!points || count < 2) return false;
  TvxDrawRecord r = Record(L"polyline", traits_);
  r.points.assign(points, points + count);
  g_trace.push_back(r);
  return false;  // "not aborted", as the host answers
}

bool AcGiGeometry::polygon(Adesk::UInt32 count, const AcGePoint3d* points) {
  if (!points || count < 3) return false;
  TvxDrawRecord r = Record(L"polygon", traits_);
  r.points.assign(points, points + count);
  g_trace.push_back(r);
  return false;
}

bool AcGiGeometry::circle(const AcGePoint3d& center, double radius, const AcGeVector3d&) {
  TvxDrawRecord r = Record(L"circle", traits_);
  r.points = {center};
  r.radius = radius;
  g_trace.push_back(r);
  return false;
}

bool AcGiGeometry::circularArc(const AcGePoint3d& center, double radius, const AcGeVector3d&,
                               const AcGeVector3d& startVector, double sweepAngle, int) {
  TvxDrawRecord r = Record(L"arc", traits_);
  r.points = {center,
              AcGePoint3d(center.x + startVector.x, center.y + startVector.y, center.z + startVector.z)};
  r.radius = radius;
  r.sweep = sweepAngle;
  g_trace.push_back(r);
  return false;
}

bool AcGiGeometry::text(const AcGePoint3d& position, const AcGeVector3d&, const AcGeVector3d&, double height,
                        double, double, const ACHAR* message) {
  TvxDrawRecord r = Record(L"text", traits_);
  r.points = {position};
  r.radius = height;
  r.text = message ? message : L"";
  g_trace.push_back(r);
  return false;
}

bool AcGiGeometry::draw(AcGiDrawable* drawable) {
  TvxDrawRecord r = Record(L"entity", traits_);
  r.object = drawable;
  g_trace.push_back(r);
  return false;
}

bool AcGiGeometry::draw(AcDbEntity* entity) {
  TvxDrawRecord r = Record(L"entity", traits_);
  r.object = entity;
  // Previews draw temporary copies and delete them at once: the record keeps what was drawn.
  if (entity) {
    if (AcRxClass* c = entity->isA()) r.text = c->name();
    if (auto* line = AcDbLine::cast(entity)) {
      r.points = {line->startPoint(), line->endPoint()};
    } else if (auto* arc = AcDbArc::cast(entity)) {
      r.points = {arc->center()};
      r.radius = arc->radius();
      r.sweep = arc->endAngle() - arc->startAngle();
    } else if (auto* circle = AcDbCircle::cast(entity)) {
      r.points = {circle->center()};
      r.radius = circle->radius();
    } else if (auto* pline = AcDbPolyline::cast(entity)) {
      for (unsigned i = 0; i < pline->numVerts(); ++i) {
        AcGePoint3d p;
        pline->getPointAt(i, p);
        r.points.push_back(p);
      }
    } else if (auto* leader = AcDbLeader::cast(entity)) {
      for (int i = 0; i < leader->numVertices(); ++i) r.points.push_back(leader->vertexAt(i));
    } else if (auto* ref = AcDbBlockReference::cast(entity)) {
      r.points = {ref->position()};
    }
  }
  g_trace.push_back(r);
  return false;
}

const std::vector<TvxDrawRecord>& tvx_draw_trace() {
  return g_trace;
}
void tvx_draw_trace_clear() {
  g_trace.clear();
}
