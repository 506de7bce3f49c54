#include "ed/osnap.h"

#include <cmath>
#include <vector>

#include "db/dbads.h"
#include "db/dbents.h"
#include "db/dbmain.h"
#include "db/dbsymtb.h"
#include "ed/internal.h"
#include "ed/sysvars.h"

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
      if (ent->getGeomExtents(ext) == Acad::eOk && ext.minPoint().x - r <= x && x <= ext.maxPoint().x + r &&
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
      if (auto* pl = AcDbPolyline::cast(ent)) {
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
      mask |= kApp | kInt;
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

bool tvx_osnap_mask_point(const ads_point pt, int mask, ads_point result) {
  if (!pt || !result || mask <= 0 || (mask & 0x4000)) return false;
  double r = Aperture();
  AcGePoint3d pick(pt[0], pt[1], 0);
  std::vector<AcDbObjectId> ids = EntitiesNear(pt[0], pt[1], r);
  std::vector<AcGePoint3d> candidates;
  std::vector<AcDbEntity*> opened;
  for (AcDbObjectId id : ids) {
    AcDbEntity* ent = nullptr;
    if (acdbOpenAcDbEntity(ent, id, AcDb::kForRead) != Acad::eOk || !ent) continue;
    Candidates(ent, mask, pick, candidates);
    opened.push_back(ent);
  }
  if (mask & kInt) {
    for (size_t i = 0; i < opened.size(); ++i)
      for (size_t j = i + 1; j < opened.size(); ++j) {
        AcGePoint3dArray points;
        if (opened[i]->intersectWith(opened[j], AcDb::kOnBothOperands, points) == Acad::eOk)
          for (int k = 0; k < points.length(); ++k) candidates.push_back(points[k]);
      }
  }
  for (AcDbEntity* e : opened) e->close();
  double best = r;
  bool found = false;
  for (const AcGePoint3d& c : candidates) {
    double d = std::hypot(c.x - pt[0], c.y - pt[1]);
    if (d <= best) {
      best = d;
      result[0] = c.x;
      result[1] = c.y;
      result[2] = c.z;
      found = true;
    }
  }
  return found;
}

int acedOsnap(const ads_point pt, const ACHAR* mode, ads_point result) {
  if (!pt || !mode || !result) return RTERROR;
  int mask = tvx_osnap_mask(mode);
  if (mask < 0) return RTERROR;
  return tvx_osnap_mask_point(pt, mask, result) ? RTNORM : RTERROR;
}
