// Which end of a dimension a pick means, and the arrow blocks of the standard-arrow variant of
// TVX_DIMCAR.
#include <cmath>

#include "dimcar.h"
#include "dimcar_thunks.h"
#include "geo2d.h"
#include "tvx_numeric.h"
#include "weld_helpers.h"

namespace {

// Finds which end of a dimension a pick means by rebuilding its two arrow tips and comparing their
// distances to the pick in the XY plane, with z ignored. The dimension's class decides how the
// tips are built; kFailed means that the geometry could not be constructed, kNone that there is no
// rule for the kind. The second half supplies arrow blocks by name, from the drawing itself, from
// a drawing file on the search path, or from the host by setting DIMBLK for a moment.
double Dist(const AcGePoint3d& a, const AcGePoint3d& b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// Nearer the pick to `first` than to `second` (ties go to the second end).
DimArrowEnd ByDistance(const AcGePoint3d& first, const AcGePoint3d& second, const AcGePoint3d& pick) {
  return Dist(second, pick) > Dist(first, pick) ? DimArrowEnd::kFirst : DimArrowEnd::kSecond;
}

// The arc's ends A1, A2 around the centre: which one is the first end depends on the sense in which
// the arc runs from the first extension line to the second.
DimArrowEnd AngularEnd(const AcGePoint3d& c, const AcGePoint3d& a1, const AcGePoint3d& a2, const AcGePoint3d& pick) {
  // The sine needs no normalised angles: it is positive when A2 lies less than half a turn
  // counter-clockwise from A1. With A1 at 10° and A2 at 350° the difference is -20° after atan2,
  // so A2 counts as the first end.
  double t1 = std::atan2(a1.y - c.y, a1.x - c.x), t2 = std::atan2(a2.y - c.y, a2.x - c.x);
  if (std::sin(t2 - t1) > 0) return Dist(a2, pick) > Dist(a1, pick) ? DimArrowEnd::kFirst : DimArrowEnd::kSecond;
  return Dist(a1, pick) > Dist(a2, pick) ? DimArrowEnd::kFirst : DimArrowEnd::kSecond;
}

// The dimension line point is the second tip; the first is where the perpendicular through the
// first origin meets the dimension line. With rotation 0, origin (0,0) and line point (10,5) it is
// (0,5), so a pick at (2,5) means the first end.
DimArrowEnd RotatedEnd(const AcDbRotatedDimension* d, const AcGePoint3d& pick) {
  AcGePoint3d e2 = d->dimLinePoint(), x1 = d->xLine1Point();
  Geo2d_Line dimLine{}, extension{};
  Geo2d_Point e1{};
  int found = 0;
  if (!Geo2d_LineFromPointAngle(e2.x, e2.y, d->rotation(), &found, &dimLine) || !found) return DimArrowEnd::kFailed;
  if (!Geo2d_LineFromPointAngle(x1.x, x1.y, d->rotation() + M_PI / 2, &found, &extension) || !found)
    return DimArrowEnd::kFailed;
  if (!Geo2d_IntersectLines(dimLine, extension, &found, &e1) || !found) return DimArrowEnd::kFailed;
  return ByDistance(AcGePoint3d(e1.x, e1.y, 0), e2, pick);
}

DimArrowEnd TwoLineEnd(const AcDb2LineAngularDimension* d, const AcGePoint3d& pick) {
  AcGePoint3d s1 = d->xLine1Start(), e1 = d->xLine1End(), s2 = d->xLine2Start(), e2 = d->xLine2End();
  Geo2d_Line l1{}, l2{};
  Geo2d_Point c{}, a1{}, a2{};
  int found = 0;
  if (!Geo2d_LineFromPoints(s1.x, s1.y, e1.x, e1.y, &found, &l1) || !found) return DimArrowEnd::kFailed;
  if (!Geo2d_LineFromPoints(s2.x, s2.y, e2.x, e2.y, &found, &l2) || !found) return DimArrowEnd::kFailed;
  // The lines meet at the centre of the angle; parallel lines have none and give kFailed.
  if (!Geo2d_IntersectLines(l1, l2, &found, &c) || !found) return DimArrowEnd::kFailed;
  AcGePoint3d centre(c.x, c.y, 0);
  double r = Dist(centre, d->arcPoint());
  // Each line cuts the circle twice, and the pick decides which crossing is the tip. This serves
  // whichever side of the centre is picked.
  Geo2d_Point near{pick.x, pick.y};
  if (!Geo2d_IntersectLineCircleNearest(l1, c.x, c.y, r, near, near, &found, &a1) || !found)
    return DimArrowEnd::kFailed;
  if (!Geo2d_IntersectLineCircleNearest(l2, c.x, c.y, r, near, near, &found, &a2) || !found)
    return DimArrowEnd::kFailed;
  return AngularEnd(centre, AcGePoint3d(a1.x, a1.y, 0), AcGePoint3d(a2.x, a2.y, 0), pick);
}

}  // namespace

DimArrowEnd Dim_ChooseArrowEnd(const AcDbDimension* dim, const AcGePoint3d& pickUcs, bool arcLength) {
  // The pick arrives in the UCS, but the dimension's points are in the WCS.
  ads_point ucs = {pickUcs.x, pickUcs.y, pickUcs.z}, wcs;
  Tvx_UcsToWcs(wcs, ucs);
  AcGePoint3d pick(wcs[0], wcs[1], wcs[2]);
  if (auto* d = AcDbRotatedDimension::cast(dim)) return RotatedEnd(d, pick);
  if (auto* d = AcDbAlignedDimension::cast(dim)) {
    // The dimension line runs parallel to the measured points, so the second tip moved by their
    // difference is the first. Origins (0,0) and (10,0) with line point (10,5) give (0,5).
    AcGePoint3d e2 = d->dimLinePoint();
    return ByDistance(e2 + (d->xLine1Point() - d->xLine2Point()), e2, pick);
  }
  if (auto* d = AcDb3PointAngularDimension::cast(dim)) {
    AcGePoint3d c = d->centerPoint();
    double r = Dist(c, d->arcPoint());
    // Moves a definition point along its ray from the centre onto the dimension arc, where the
    // arrow sits.
    auto onArc = [&](const AcGePoint3d& x) {
      double t = std::atan2(x.y - c.y, x.x - c.x);
      return AcGePoint3d(c.x + r * std::cos(t), c.y + r * std::sin(t), 0);
    };
    return AngularEnd(c, onArc(d->xLine1Point()), onArc(d->xLine2Point()), pick);
  }
  if (auto* d = AcDb2LineAngularDimension::cast(dim)) return TwoLineEnd(d, pick);
  if (AcDbRadialDimension::cast(dim)) return DimArrowEnd::kSecond;
  if (auto* d = AcDbDiametricDimension::cast(dim))
    return Dist(d->farChordPoint(), pick) > Dist(d->chordPoint(), pick) ? DimArrowEnd::kSecond : DimArrowEnd::kFirst;
  // Compares the origins of the extension lines, not the arrow tips.
  if (auto* d = AcDbArcDimension::cast(dim); d && arcLength) return ByDistance(d->xLine1Point(), d->xLine2Point(), pick);
  return DimArrowEnd::kNone;
}

CString Dim_GetBlockName(AcDbObjectId id) {
  AcDbBlockTableRecord* record = nullptr;
  if (id.isNull() || acdbOpenObject(record, id, AcDb::kForRead) != Acad::eOk) return CString();
  const ACHAR* name = nullptr;
  record->getName(name);
  // The name belongs to the record, so it is copied before the close.
  CString out(name ? name : L"");
  record->close();
  return out;
}

namespace {

AcDbDatabase* WorkingDb() {
  return acdbHostApplicationServices()->workingDatabase();
}

CString JapaneseName(const TCHAR* name) {
  return thunk_ConvertArrowBlockNameFromEN(name);
}

bool SetDimblk(const TCHAR* name) {
  resbuf rb{};
  rb.restype = RTSTR;
  rb.resval.rstring = const_cast<TCHAR*>(name);
  return acedSetVar(L"DIMBLK", &rb) == RTNORM;
}

// The drawing's DIMBLK set to the name, or refused that to its Japanese name, so that the host
// makes its own arrow block; `then` runs before the kept DIMBLK is put back.
template <class Then>
bool WithHostArrow(const TCHAR* name, Then then) {
  resbuf kept{};
  if (acedGetVar(L"DIMBLK", &kept) != RTNORM) return false;
  bool set = SetDimblk(name) || SetDimblk(JapaneseName(name));
  if (set) then();
  // Runs even when both names were refused. An empty old value goes back as ".", which clears
  // DIMBLK.
  SetDimblk(kept.restype == RTSTR && kept.resval.rstring && kept.resval.rstring[0] ? kept.resval.rstring : L".");
  // acedGetVar allocated this string for the caller; it is freed only after the restore has used
  // it.
  if (kept.restype == RTSTR) acutDelString(kept.resval.rstring);
  return set;
}

bool FindArrowDrawing(const TCHAR* name, TCHAR* path) {
  CString file = CString(name) + L".dwg";
  return acedFindFile(file, path, 400) == RTNORM;
}

}  // namespace

bool Arrow_EnsureBlock(const TCHAR* name) {
  if (!name || _wcsicmp(name, L".") == 0) return true;
  AcDbObjectId id;
  // A block already in the drawing is used as it is, without inserting the file again.
  if (Tvx_GetBlockId(id, name, WorkingDb()) == Acad::eOk) return true;
  TCHAR path[400] = L"";
  if (FindArrowDrawing(name, path)) {
    Tvx_InsertDwgAsBlock(path);
    return Tvx_GetBlockId(id, name, WorkingDb()) == Acad::eOk;
  }
  return WithHostArrow(name, [] {});
}

// Tries the cheapest source first and touches DIMBLK only when the block is found under neither
// name and no file exists. The id is null for "." and when every source fails.
AcDbObjectId Arrow_GetBlockId(const TCHAR* name) {
  AcDbObjectId id;
  if (!name || _wcsicmp(name, L".") == 0) return id;
  if (Tvx_GetBlockId(id, name, WorkingDb()) == Acad::eOk) return id;
  TCHAR path[400] = L"";
  if (FindArrowDrawing(name, path)) {
    Tvx_InsertDwgAsBlock(path);
    Tvx_GetBlockId(id, name, WorkingDb());
    return id;
  }
  if (Tvx_GetBlockId(id, JapaneseName(name), WorkingDb()) == Acad::eOk) return id;
  id.setNull();
  WithHostArrow(name, [&] {
    AcDbDimStyleTableRecord* data = nullptr;
    if (AcDbDatabase* db = WorkingDb(); db && db->getDimstyleData(data) == Acad::eOk && data) {
      // The id is read while DIMBLK still names the arrow; after the restore it would be the old
      // block's. The record is a copy that the caller must delete.
      id = data->dimblk();
      delete data;
    }
  });
  return id;
}

