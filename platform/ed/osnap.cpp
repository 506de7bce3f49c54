#include "ed/osnap.h"

#include <cmath>
#include <vector>

#include "db/dbads.h"
#include "db/dbents.h"
#include "db/dbmain.h"
#include "db/dbsymtb.h"
#include "ed/internal.h"
#include "ed/sysvars.h"
#include "ge/curve_math.h"

namespace {

// OSMODE bits.
enum : int {
  kEnd = 1,
  kMid = 2,
  kCen = 4,
  kNod = 8,
  kQua = 16,
  kInt = 32,
  kIns = 64,
  kPer = 128,
  kTan = 256,
  kNea = 512,
  kApp = 2048,
};

double Aperture() {
  resbuf ss{};
  acedGetVar(L"SCREENSIZE", &ss);
  double h = ss.resval.rpoint[1] > 0 ? ss.resval.rpoint[1] : 700;
  return tvx_sysvar_int(L"APERTURE", 10) * tvx_sysvar_real(L"VIEWSIZE", 297) / h;
}

// The shown entities of the current space whose extents come within r of (x, y): nothing
// invisible or on a layer that is off or frozen snaps.
std::vector<AcDbObjectId> EntitiesNear(double x, double y, double r) {
  std::vector<AcDbObjectId> out;
  AcDbDatabase* db = acdbCurDwg();
  if (!db) return out;
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, db->currentSpaceId(), AcDb::kForRead) != Acad::eOk || !space) return out;
  AcDbBlockTableRecordIterator* it = nullptr;
  if (space->newIterator(it) == Acad::eOk && it) {
    for (; !it->done(); it->step()) {
      AcDbEntity* ent = nullptr;
      if (it->getEntity(ent, AcDb::kForRead) != Acad::eOk || !ent) continue;
      AcDbExtents ext;
      if (tvx_entity_shown(ent) && ent->getGeomExtents(ext) == Acad::eOk && ext.minPoint().x - r <= x && x <= ext.maxPoint().x + r &&
          ext.minPoint().y - r <= y && y <= ext.maxPoint().y + r)
        out.push_back(ent->objectId());
      ent->close();
    }
    delete it;
  }
  space->close();
  return out;
}

void Candidates(AcDbEntity* ent, int mask, const AcGePoint3d& pick, std::vector<AcGePoint3d>& out) {
  auto* curve = AcDbCurve::cast(ent);
  if (curve) {
    AcGePoint3d p;
    if (mask & kEnd) {
      if (auto* pl = AcDbPolyline::cast(ent)) {
        for (unsigned i = 0; i < pl->numVerts(); ++i)
          if (pl->getPointAt(i, p) == Acad::eOk) out.push_back(p);
      } else if (!curve->isClosed()) {
        if (curve->getStartPoint(p) == Acad::eOk) out.push_back(p);
        if (curve->getEndPoint(p) == Acad::eOk) out.push_back(p);
      }
    }
    if (mask & kMid) {
      if (AcDbPolyline::cast(ent)) {
        // The middle of each segment (parameter i + 0.5).
        double endParam = 0;
        curve->getEndParam(endParam);
        for (int i = 0; i + 1 <= static_cast<int>(std::lround(endParam)); ++i) {
          double d0, d1;
          if (curve->getDistAtParam(i, d0) == Acad::eOk && curve->getDistAtParam(i + 1, d1) == Acad::eOk &&
              curve->getPointAtDist((d0 + d1) / 2, p) == Acad::eOk)
            out.push_back(p);
        }
      } else if (!curve->isClosed()) {
        double endParam = 0, len = 0;
        if (curve->getEndParam(endParam) == Acad::eOk && curve->getDistAtParam(endParam, len) == Acad::eOk &&
            curve->getPointAtDist(len / 2, p) == Acad::eOk)
          out.push_back(p);
      }
    }
    if (mask & (kCen | kQua)) {
      AcGePoint3d c;
      double r = 0;
      bool round = false;
      if (auto* circle = AcDbCircle::cast(ent)) {
        c = circle->center();
        r = circle->radius();
        round = true;
      } else if (auto* arc = AcDbArc::cast(ent)) {
        c = arc->center();
        r = arc->radius();
        round = true;
      }
      if (round && (mask & kCen)) out.push_back(c);
      if (round && (mask & kQua)) {
        for (AcGePoint3d q : {AcGePoint3d(c.x + r, c.y, c.z), AcGePoint3d(c.x, c.y + r, c.z),
                              AcGePoint3d(c.x - r, c.y, c.z), AcGePoint3d(c.x, c.y - r, c.z)}) {
          AcGePoint3d on;
          // Arcs keep only the quadrants on them.
          if (curve->getClosestPointTo(q, on) == Acad::eOk && on.distanceTo(q) < 1e-9) out.push_back(q);
        }
      }
    }
    if ((mask & kTan) && (AcDbCircle::cast(ent) || AcDbArc::cast(ent))) {
      // Tangent points from the last point: where the radius meets the line from it at a right
      // angle; none from inside the circle.
      resbuf last{};
      acedGetVar(L"LASTPOINT", &last);
      AcGePoint3d c = AcDbCircle::cast(ent) ? AcDbCircle::cast(ent)->center() : AcDbArc::cast(ent)->center();
      double r = AcDbCircle::cast(ent) ? AcDbCircle::cast(ent)->radius() : AcDbArc::cast(ent)->radius();
      double dx = last.resval.rpoint[0] - c.x, dy = last.resval.rpoint[1] - c.y;
      double d = std::hypot(dx, dy);
      if (d > r + 1e-12) {
        double base = std::atan2(dy, dx), half = std::acos(r / d);
        for (double a : {base + half, base - half}) {
          AcGePoint3d t(c.x + r * std::cos(a), c.y + r * std::sin(a), c.z), on;
          if (curve->getClosestPointTo(t, on) == Acad::eOk && on.distanceTo(t) < 1e-9) out.push_back(t);
        }
      }
    }
    if (mask & kNea) {
      if (curve->getClosestPointTo(pick, p) == Acad::eOk) out.push_back(p);
    }
    if (mask & kPer) {
      resbuf last{};
      acedGetVar(L"LASTPOINT", &last);
      AcGePoint3d from(last.resval.rpoint[0], last.resval.rpoint[1], last.resval.rpoint[2]);
      if (curve->getClosestPointTo(from, p, true) == Acad::eOk) out.push_back(p);
    }
  }
  if (mask & kNod)
    if (auto* point = AcDbPoint::cast(ent)) out.push_back(point->position());
  if (mask & kIns)
    if (auto* ref = AcDbBlockReference::cast(ent)) out.push_back(ref->position());
}

// The curve seen from above (plan view): lines dropped to z 0, curves in planes parallel to the XY
// plane moved down to it; false for the others.
bool Flatten(AcDbEntity* ent, tvxge::Curve& out, double* elevation) {
  auto* curve = AcDbCurve::cast(ent);
  if (!curve || !curve->tvxCurve(out) || !out.isValid()) return false;
  *elevation = out.startPoint().z;
  if (out.type() == tvxge::CurveType::kLineSeg) {
    AcGePoint3d a = out.startPoint(), b = out.endPoint();
    out = tvxge::Curve::lineSeg(AcGePoint3d(a.x, a.y, 0), AcGePoint3d(b.x, b.y, 0));
    return a.x != b.x || a.y != b.y;
  }
  AcGePlane plane;
  if (!out.getPlane(plane) || !plane.normal().isParallelTo(AcGeVector3d::kZAxis)) {
    // Lines in a vertical plane and non-planar curves: only when already at z 0.
    for (const AcGePoint3d& p : out.sample(4))
      if (std::fabs(p.z) > 1e-9) return false;
    return true;
  }
  out.transformBy(AcGeMatrix3d::translation(AcGeVector3d(0, 0, -*elevation)));
  return true;
}

// The point of the entity seen at the plan point q (a point of its flattened curve).
AcGePoint3d Lift(AcDbEntity* ent, const AcGePoint3d& q, double elevation) {
  if (auto* line = AcDbLine::cast(ent)) {
    AcGePoint3d a = line->startPoint(), b = line->endPoint();
    double len = std::hypot(b.x - a.x, b.y - a.y);
    double t = len > 0 ? std::hypot(q.x - a.x, q.y - a.y) / len : 0;
    return a + (b - a) * t;
  }
  return AcGePoint3d(q.x, q.y, elevation);
}

// Apparent intersections: where two curves cross as seen in the plan view, placed on the curve
// nearer to the viewer (the higher one).
void ApparentIntersections(AcDbEntity* a, AcDbEntity* b, std::vector<AcGePoint3d>& out) {
  tvxge::Curve ca, cb;
  double za = 0, zb = 0;
  if (!Flatten(a, ca, &za) || !Flatten(b, cb, &zb)) return;
  for (const AcGePoint3d& q : tvxge::intersect(ca, cb, tvxge::Extend::kOnBothOperands)) {
    AcGePoint3d pa = Lift(a, q, za), pb = Lift(b, q, zb);
    out.push_back(pa.z >= pb.z ? pa : pb);
  }
}

}  // namespace

int tvx_osnap_mask(const std::wstring& modes) {
  int mask = 0;
  size_t start = 0;
  while (start <= modes.size()) {
    size_t comma = modes.find(L',', start);
    std::wstring m =
        tvx_upper(modes.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start));
    while (!m.empty() && (m[0] == L'_' || m[0] == L' ')) m.erase(0, 1);
    while (!m.empty() && m.back() == L' ') m.pop_back();
    auto is = [&](const wchar_t* name) { return m.size() >= 3 && std::wstring(name).rfind(m, 0) == 0; };
    if (m.empty()) {
    } else if (is(L"ENDPOINT")) {
      mask |= kEnd;
    } else if (is(L"MIDPOINT")) {
      mask |= kMid;
    } else if (is(L"CENTER")) {
      mask |= kCen;
    } else if (is(L"NODE")) {
      mask |= kNod;
    } else if (is(L"QUADRANT")) {
      mask |= kQua;
    } else if (is(L"INTERSECTION")) {
      mask |= kInt;
    } else if (is(L"INSERTION")) {
      mask |= kIns;
    } else if (is(L"PERPENDICULAR")) {
      mask |= kPer;
    } else if (is(L"TANGENT")) {
      mask |= kTan;
    } else if (is(L"NEAREST")) {
      mask |= kNea;
    } else if (is(L"APPINT")) {
      mask |= kApp;
    } else if (is(L"NONE")) {
      mask |= 0;
    } else {
      return -1;
    }
    if (comma == std::wstring::npos) break;
    start = comma + 1;
  }
  return mask;
}

bool tvx_osnap_detail(const ads_point pt, int mask, ads_point result, std::vector<AcDbObjectId>* aperture,
                      std::vector<AcDbObjectId>* keyPoint) {
  if (!pt || !result || mask <= 0 || (mask & 0x4000)) return false;
  double r = Aperture();
  AcGePoint3d pick(pt[0], pt[1], 0);
  std::vector<AcDbObjectId> ids = EntitiesNear(pt[0], pt[1], r);
  if (aperture) *aperture = ids;
  // Each candidate with the entities it comes from (two for intersections).
  struct Candidate {
    AcGePoint3d p;
    size_t a, b;
  };
  std::vector<Candidate> candidates;
  std::vector<AcDbEntity*> opened;
  for (AcDbObjectId id : ids) {
    AcDbEntity* ent = nullptr;
    if (acdbOpenAcDbEntity(ent, id, AcDb::kForRead) != Acad::eOk || !ent) continue;
    std::vector<AcGePoint3d> own;
    Candidates(ent, mask, pick, own);
    for (const AcGePoint3d& p : own) candidates.push_back({p, opened.size(), opened.size()});
    opened.push_back(ent);
  }
  for (size_t i = 0; i < opened.size(); ++i)
    for (size_t j = i + 1; j < opened.size(); ++j) {
      std::vector<AcGePoint3d> crossings;
      if (mask & kInt) {
        AcGePoint3dArray points;
        if (opened[i]->intersectWith(opened[j], AcDb::kOnBothOperands, points) == Acad::eOk)
          for (int k = 0; k < points.length(); ++k) crossings.push_back(points[k]);
      }
      if (mask & kApp) ApparentIntersections(opened[i], opened[j], crossings);
      for (const AcGePoint3d& p : crossings) candidates.push_back({p, i, j});
    }
  double best = r;
  const Candidate* found = nullptr;
  for (const Candidate& c : candidates) {
    double d = std::hypot(c.p.x - pt[0], c.p.y - pt[1]);
    if (d <= best) {
      best = d;
      found = &c;
    }
  }
  if (found) {
    result[0] = found->p.x;
    result[1] = found->p.y;
    result[2] = found->p.z;
    if (keyPoint) {
      keyPoint->assign(1, opened[found->a]->objectId());
      if (found->b != found->a) keyPoint->push_back(opened[found->b]->objectId());
    }
  } else if (keyPoint) {
    keyPoint->clear();
  }
  for (AcDbEntity* e : opened) e->close();
  return found != nullptr;
}

bool tvx_osnap_mask_point(const ads_point pt, int mask, ads_point result) {
  return tvx_osnap_detail(pt, mask, result, nullptr, nullptr);
}

int acedOsnap(const ads_point pt, const ACHAR* mode, ads_point result) {
  if (!pt || !mode || !result) return RTERROR;
  int mask = tvx_osnap_mask(mode);
  if (mask < 0) return RTERROR;
  return tvx_osnap_mask_point(pt, mask, result) ? RTNORM : RTERROR;
}
