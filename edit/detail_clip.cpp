/*
 * Prepares a selection for a detail view and trims it at a border. For the cut, a helper curve is
 * drawn slightly to one side of the border, its meeting points with the objects are collected, the
 * helper is erased, and TRIM is run with a pick at each point, which removes the part on the
 * helper's side. Entities that commands create are found by noting the last entity beforehand and
 * gathering everything newer. The functions edit the caller's selection set in place and leave
 * freeing it to the caller.
 */
#include "detail_clip.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "edit_hostcmd.h"
#include "edit_utils.h"
#include "tvx_numeric.h"
#include "tvx_settings.h"
#include "tvx_ssnewer.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

void AddAll(ads_name ss, const ads_name more) {
  for (Adesk::Int32 i = 0, n = Tvx_SsCount(more); i < n; ++i) {
    ads_name e;
    // Passing ss as both source and result adds to the existing set instead of making a new one.
    if (acedSSName(more, i, e) == RTNORM) acedSSAdd(e, ss, ss);
  }
}

// One record in static storage: a built list would stay on the heap after the module is freed.
const resbuf* DimFilter() {
  static ACHAR kinds[] = L"DIMENSION,LEADER";
  // Built once and shared by later calls. Callers must not release it.
  static resbuf filter = [] {
    resbuf r{};
    r.restype = RTDXF0;
    r.resval.rstring = kinds;
    return r;
  }();
  return &filter;
}

// The closed polygon of the axis-parallel rectangle of two corners, z 0.
resbuf* RectanglePolygon(const ads_point c1, const ads_point c2) {
  double x1 = std::min(c1[0], c2[0]), x2 = std::max(c1[0], c2[0]);
  double y1 = std::min(c1[1], c2[1]), y2 = std::max(c1[1], c2[1]);
  ads_point p[5] = {{x1, y1, 0}, {x2, y1, 0}, {x2, y2, 0}, {x1, y2, 0}, {x1, y1, 0}};
  return acutBuildList(RTPOINT, p[0], RTPOINT, p[1], RTPOINT, p[2], RTPOINT, p[3], RTPOINT, p[4], 0);
}

// A crossing selection also returns what lies wholly inside, so the window selection is taken away
// from it first. If CP finds A and B and WP finds B, only A leaves ss. When WP finds nothing,
// everything that CP found crosses.
void DropCrossingDims(ads_name ss, const resbuf* polygon) {
  ads_name crossing, inside;
  if (acedSSGet(L"CP", polygon, nullptr, DimFilter(), crossing) != RTNORM) return;
  if (acedSSGet(L"WP", polygon, nullptr, DimFilter(), inside) == RTNORM) {
    Tvx_SsSubtract(crossing, inside);
    acedSSFree(inside);
  }
  Tvx_SsSubtract(ss, crossing);
  acedSSFree(crossing);
}

// Opening fails for an erased entity, which is how TrimAtOffsets notices that an earlier trim
// removed the object.
bool IsLive(const ads_name entity) {
  AcDbObjectId id;
  AcDbEntity* e = nullptr;
  if (acdbGetObjectId(id, entity) != Acad::eOk || acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) return false;
  e->close();
  return true;
}

// Null when the entity is erased, cannot be opened or is not a T. The caller must close a non-null
// result.
template <class T>
T* Open(const ads_name entity, AcDb::OpenMode mode) {
  AcDbObjectId id;
  T* object = nullptr;
  if (acdbGetObjectId(id, entity) != Acad::eOk || acdbOpenObject(object, id, mode) != Acad::eOk) return nullptr;
  return object;
}

bool ExplodeCrossingInserts(const AcDbEntity* border, ads_name ss) {
  ads_name last = {0, 0};
  // Marks the end of the drawing before the first explode, so that the parts can be told from
  // older entities.
  Tvx_EntLast(last);
  bool exploded = false;
  // Runs backwards because acedSSDel shifts the members behind the deleted one.
  for (Adesk::Int32 i = Tvx_SsCount(ss) - 1; i >= 0; --i) {
    ads_name e;
    if (acedSSName(ss, i, e) != RTNORM || Tvx_EntityType(e) != L"INSERT") continue;
    auto* ref = Open<AcDbBlockReference>(e, AcDb::kForRead);
    if (!ref) continue;
    AcGePoint3dArray points;
    // Symbols are ruled out first, which spares them the costly intersection test.
    bool crosses = !Tvx_IsSymbolRef(ref) && Tvx_IntersectBlock(ref, border, points) == RTNORM && points.length() > 0;
    // Closed before EXPLODE runs, as the command cannot change a reference that is still open
    // here.
    ref->close();
    if (!crosses) continue;
    // Taken out beforehand, because the explode replaces the reference and would leave an erased
    // member in the set.
    acedSSDel(e, ss);
    TvxTokens().Str(L"EXPLODE").Str(L"NON").Entity(e).Run();
    exploded = true;
  }
  // The parts join after the loop, so block references among them are not tested in this call.
  ads_name parts;
  if (Tvx_SsAddNewer(last, parts)) {
    AddAll(ss, parts);
    acedSSFree(parts);
  }
  return exploded;
}

// Where each offset curve meets each object of the set: (object, point in UCS), in that order.
std::vector<std::pair<AcDbObjectId, AcGePoint3d>> OffsetHits(const ads_name offsets, const ads_name ss) {
  std::vector<std::pair<AcDbObjectId, AcGePoint3d>> hits;
  for (Adesk::Int32 i = 0, n = Tvx_SsCount(offsets); i < n; ++i) {
    ads_name o;
    if (acedSSName(offsets, i, o) != RTNORM) continue;
    auto* offset = Open<AcDbEntity>(o, AcDb::kForRead);
    if (!offset) continue;
    for (Adesk::Int32 j = 0, m = Tvx_SsCount(ss); j < m; ++j) {
      ads_name e;
      if (acedSSName(ss, j, e) != RTNORM) continue;
      auto* object = Open<AcDbEntity>(e, AcDb::kForRead);
      if (!object) continue;
      AcGePoint3dArray points;
      object->intersectWith(offset, AcDb::kOnBothOperands, points);
      // intersectWith reports world points, while the TRIM pick is given in the current UCS.
      for (const AcGePoint3d& p : points) hits.push_back({object->objectId(), Tvx_ToUcs(p)});
      object->close();
    }
    offset->close();
  }
  return hits;
}

// Draws the offset curves, trims at each place they met an object, and collects the new pieces.
void TrimAtOffsets(TvxTokens& draw, ads_name ss, const ads_name border) {
  ads_name last = {0, 0};
  Tvx_EntLast(last);
  draw.Run();
  ads_name offsets;
  if (!Tvx_SsAddNewer(last, offsets)) return;
  // The hits are computed while the curves still exist. The curves are then erased before
  // trimming, so that no pick can land on them.
  auto hits = OffsetHits(offsets, ss);
  TvxTokens().Str(L".ERASE").Set(offsets).Str(L"").Run();
  acedSSFree(offsets);
  // Noted again after the erase: from here on, newer entities are pieces split off by the trims,
  // not helper curves.
  Tvx_EntLast(last);
  // An object that met the curves at several places is trimmed once for each. A piece split off on
  // the way is a new entity and is not trimmed again under the old id.
  for (const auto& hit : hits) {
    ads_name e;
    if (acdbGetAdsName(e, hit.first) != Acad::eOk || !IsLive(e)) continue;
    TvxTokens().Str(L".TRIM").Set(border).Str(L"").Pick(e, hit.second).Str(L"").Run();
  }
  ads_name pieces;
  if (Tvx_SsAddNewer(last, pieces)) {
    AddAll(ss, pieces);
    acedSSFree(pieces);
  }
}

}  // namespace

// For integer variables: a short is read from rint and other types from rlong. The default is
// returned only when the variable cannot be read.
int Tvx_GetShortVar(const TCHAR* name, int def) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM) return def;
  return rb.restype == RTSHORT ? rb.resval.rint : static_cast<int>(rb.resval.rlong);
}

Adesk::Int32 Tvx_SsCount(const ads_name ss) {
  Adesk::Int32 n = 0;
  // A zeroed name is the null set and is answered without asking the host, so loops over it simply
  // do not run.
  if (ss[0] == 0 && ss[1] == 0) return 0;
  return acedSSLength(ss, &n) == RTNORM ? n : 0;
}

bool Tvx_IsPartsRef(const AcDbBlockReference* ref) {
  AcDbBlockTableRecord* block = nullptr;
  bool parts = false;
  if (acdbOpenObject(block, ref->blockTableRecord(), AcDb::kForRead) == Acad::eOk) {
    const TCHAR* name = nullptr;
    block->getName(name);
    // Compared while the record is open, because the name belongs to it.
    parts = name && CString(name).CompareNoCase(L"Tvx_PartsDeference") == 0;
    block->close();
  }
  return parts;
}

CString Tvx_EntityType(const ads_name entity) {
  resbuf* list = acdbEntGet(entity);
  CString type;
  for (resbuf* rb = list; rb; rb = rb->rbnext) {
    if (rb->restype == 0) {
      // Copied into the CString before the list that owns the text is released.
      type = rb->resval.rstring ? rb->resval.rstring : L"";
      break;
    }
  }
  if (list) acutRelRb(list);
  return type;
}

// With VIEWSIZE 300 and a screen 1000 pixels high, a pixel is 0.3 units and the result is 300 /
// (0.3 x 1000) = 1.0. This is the distance between border and helper curve. Unreadable variables
// or a zero height also give 1.0.
double Tvx_PixelSize() {
  resbuf size{}, screen{};
  if (acedGetVar(L"VIEWSIZE", &size) != RTNORM || acedGetVar(L"SCREENSIZE", &screen) != RTNORM) return 1.0;
  double height = screen.resval.rpoint[1];
  return height > 0 ? size.resval.rreal / (0.3 * height) : 1.0;
}

resbuf* Tvx_CirclePolygon(const ads_point centre, double radius) {
  int angdir = Tvx_GetShortVar(L"ANGDIR", 0);
  Tvx_SetShortVar(L"ANGDIR", 0);
  resbuf* head = nullptr;
  resbuf* tail = nullptr;
  for (int i = 0; i <= 60; ++i) {
    // The remainder makes step 60 repeat step 0 exactly, so the polygon closes without a rounding
    // gap. Step 15 is 90 degrees, the top of the circle.
    double a = (i % 60) * 6.0 * kPi / 180.0;
    ads_point p = {centre[0] + radius * std::cos(a), centre[1] + radius * std::sin(a), centre[2]};
    resbuf* rb = acutBuildList(RTPOINT, p, 0);
    if (tail)
      tail->rbnext = rb;
    else
      head = rb;
    tail = rb;
  }
  Tvx_SetShortVar(L"ANGDIR", angdir);
  // The single-item lists were chained by hand, so releasing the head frees the whole polygon.
  return head;
}

void Tvx_DropCrossingDimsRect(ads_name ss, const ads_point corner1, const ads_point corner2) {
  resbuf* polygon = RectanglePolygon(corner1, corner2);
  DropCrossingDims(ss, polygon);
  acutRelRb(polygon);
}

void Tvx_DropCrossingDimsCircle(ads_name ss, const ads_point centre, double radius) {
  resbuf* polygon = Tvx_CirclePolygon(centre, radius);
  DropCrossingDims(ss, polygon);
  acutRelRb(polygon);
}

void Tvx_DropOldPolylinesAndLocked(ads_name ss) {
  for (Adesk::Int32 i = Tvx_SsCount(ss) - 1; i >= 0; --i) {
    ads_name e;
    // 3D polylines and meshes carry the type name POLYLINE as well and are dropped along with old
    // 2D ones. LWPOLYLINE is a different name and stays.
    if (acedSSName(ss, i, e) == RTNORM && Tvx_EntityType(e) == L"POLYLINE") {
      acedSSDel(e, ss);
      acutPrintf(L"\nTvx警告:旧形式の ﾎﾟﾘﾗｲﾝ は除外されます.");
    }
  }
  if (Tvx_SsCount(ss) == 0) return;
  // The locked layers are gathered once, so that the loop over the set needs no more than an id
  // comparison for each entity.
  AcDbObjectIdArray locked;
  AcDbLayerTable* table = nullptr;
  if (Tvx_WorkingDatabase() && Tvx_WorkingDatabase()->getLayerTable(table, AcDb::kForRead) == Acad::eOk) {
    AcDbLayerTableIterator* it = nullptr;
    if (table->newIterator(it) == Acad::eOk) {
      for (; !it->done(); it->step()) {
        AcDbLayerTableRecord* layer = nullptr;
        if (it->getRecord(layer, AcDb::kForRead) != Acad::eOk) continue;
        if (layer->isLocked()) locked.append(layer->objectId());
        layer->close();
      }
      delete it;
    }
    table->close();
  }
  if (locked.isEmpty()) return;
  for (Adesk::Int32 i = Tvx_SsCount(ss) - 1; i >= 0; --i) {
    ads_name e;
    if (acedSSName(ss, i, e) != RTNORM) continue;
    auto* entity = Open<AcDbEntity>(e, AcDb::kForRead);
    if (!entity) continue;
    AcDbObjectId layer = entity->layerId();
    entity->close();
    if (locked.contains(layer)) acedSSDel(e, ss);
  }
}

void Tvx_SsSubtract(ads_name ss, const ads_name other) {
  for (Adesk::Int32 i = 0, n = Tvx_SsCount(other); i < n; ++i) {
    ads_name e;
    if (acedSSName(other, i, e) == RTNORM && acedSSMemb(e, ss) == RTNORM) acedSSDel(e, ss);
  }
}

bool Tvx_IsSymbolRef(const AcDbBlockReference* ref) {
  for (const TCHAR* app : {L"TVX_WELDSYM", L"TVXDATUMSYM", L"TVX_BALLOON"}) {
    // The presence of the application's data is the whole test. The returned list is a copy that
    // has to be released.
    if (resbuf* xdata = ref->xData(app)) {
      acutRelRb(xdata);
      return true;
    }
  }
  return Tvx_IsPartsRef(ref);
}

// Works on an in-memory explode, so the drawing stays unchanged. The parts belong to this function
// and are deleted after use. A nested reference comes back here through Tvx_IntersectEntities
// until plain entities are reached. Points are appended to what the array already holds.
int Tvx_IntersectBlock(const AcDbBlockReference* ref, const AcDbEntity* other, AcGePoint3dArray& points) {
  if (AcDbBlockReference::cast(other)) {
    acutPrintf(L"\nError - this routine can't handle 2 blocks, sorry");
    return RTERROR;
  }
  AcArray<AcDbEntity*> parts;
  ref->explode(parts);
  for (AcDbEntity* part : parts) {
    Tvx_IntersectEntities(part, other, points);
    delete part;
  }
  return RTNORM;
}

int Tvx_IntersectEntities(const AcDbEntity* a, const AcDbEntity* b, AcGePoint3dArray& points) {
  // The reference goes first whichever side it was on. Two references also end up in
  // Tvx_IntersectBlock, which refuses them.
  if (auto* ref = AcDbBlockReference::cast(a)) return Tvx_IntersectBlock(ref, b, points);
  if (auto* ref = AcDbBlockReference::cast(b)) return Tvx_IntersectBlock(ref, a, points);
  a->intersectWith(b, AcDb::kOnBothOperands, points);
  return RTNORM;
}

bool Tvx_ExplodeCrossingInsertsRect(const ads_point corner1, const ads_point corner2, ads_name ss) {
  AcDbPolyline border;
  double x1 = corner1[0], y1 = corner1[1], x2 = corner2[0], y2 = corner2[1];
  border.addVertexAt(0, AcGePoint2d(x1, y1));
  border.addVertexAt(1, AcGePoint2d(x2, y1));
  border.addVertexAt(2, AcGePoint2d(x2, y2));
  border.addVertexAt(3, AcGePoint2d(x1, y2));
  border.setClosed(true);
  return ExplodeCrossingInserts(&border, ss);
}

bool Tvx_ExplodeCrossingInsertsCircle(const ads_point centre, double radius, ads_name ss) {
  AcDbCircle border(AcGePoint3d(centre[0], centre[1], 0), AcGeVector3d::kZAxis, radius);
  return ExplodeCrossingInserts(&border, ss);
}

void Tvx_ClipByRectangle(const ads_point corner1, const ads_point corner2, ads_name ss, const ads_name border,
                         int flag) {
  int pickbox = Tvx_GetShortVar(L"PICKBOX", 3);
  // A small pick box keeps a pick this close to the border from catching a neighbouring object.
  // The user's value is put back at the end.
  Tvx_SetShortVar(L"PICKBOX", 1);
  // A negative b shrinks the helper rectangle. With corners (0,0) and (100,50) and a pixel size of
  // 1, flag 0 draws (-1,-1) to (101,51), so outer parts are trimmed; flag 1 draws (1,1) to
  // (99,49), so inner parts are.
  double b = flag == 1 ? -Tvx_PixelSize() : Tvx_PixelSize();
  double x1 = std::min(corner1[0], corner2[0]) - b, x2 = std::max(corner1[0], corner2[0]) + b;
  double y1 = std::min(corner1[1], corner2[1]) - b, y2 = std::max(corner1[1], corner2[1]) + b;
  TvxTokens draw;
  draw.Str(L".LINE")
      .NonPoint(AcGePoint3d(x1, y1, 0))
      .NonPoint(AcGePoint3d(x2, y1, 0))
      .NonPoint(AcGePoint3d(x2, y2, 0))
      .NonPoint(AcGePoint3d(x1, y2, 0))
      .Str(L"C");
  TrimAtOffsets(draw, ss, border);
  // Trimming reaches only objects that cross the helper, so those lying wholly inside have to be
  // erased separately. The selection looks at the drawing and not at ss. The border is taken out
  // of it, and dimensions crossing the helper rectangle are spared.
  if (flag == 1) {
    ads_point lo = {x1, y1, 0}, hi = {x2, y2, 0};
    ads_name inside;
    if (Tvx_SelectInRectangle(L"CP", lo, hi, nullptr, inside, 0) == RTNORM) {
      Tvx_SsSubtract(inside, border);
      Tvx_DropCrossingDimsRect(inside, lo, hi);
      if (Tvx_SsCount(inside) > 0) TvxTokens().Str(L".ERASE").Set(inside).Str(L"").Run();
      acedSSFree(inside);
    }
  }
  Tvx_SetShortVar(L"PICKBOX", pickbox);
}

void Tvx_ClipByCircle(const ads_point centre, double radius, ads_name ss, const ads_name border, int flag) {
  int pickbox = Tvx_GetShortVar(L"PICKBOX", 3);
  int angdir = Tvx_GetShortVar(L"ANGDIR", 0);
  Tvx_SetShortVar(L"PICKBOX", 1);
  Tvx_SetShortVar(L"ANGDIR", 0);
  // The helper circle lies inside the border for flag 1 and outside it for flag 0, which decides
  // the side that the trims remove.
  double r = flag == 1 ? radius - Tvx_PixelSize() : radius + Tvx_PixelSize();
  TvxTokens draw;
  draw.Str(L".CIRCLE").NonPoint(AcGePoint3d(centre[0], centre[1], centre[2])).Real(r);
  TrimAtOffsets(draw, ss, border);
  Tvx_SetShortVar(L"PICKBOX", pickbox);
  Tvx_SetShortVar(L"ANGDIR", angdir);
}

void Tvx_SetLtscaleAndUpdate(const ads_name ss, double value) {
  resbuf rb{};
  rb.restype = RTREAL;
  rb.resval.rreal = value;
  acedSetVar(L"LTSCALE", &rb);
  for (Adesk::Int32 i = 0, n = Tvx_SsCount(ss); i < n; ++i) {
    ads_name e;
    if (acedSSName(ss, i, e) != RTNORM) continue;
    CString type = Tvx_EntityType(e);
    // Attributes and sequence ends are skipped; they are sub-entities of an owner rather than
    // drawn objects in their own right.
    if (type != L"ATTRIB" && type != L"SEQEND") acdbEntUpd(e);
  }
}

// Mind the sense of the flag: true makes the entities invisible, and false shows them again.
void Tvx_SetEntitiesVisible(const ads_name ss, bool hide) {
  for (Adesk::Int32 i = 0, n = Tvx_SsCount(ss); i < n; ++i) {
    ads_name e;
    if (acedSSName(ss, i, e) != RTNORM) continue;
    if (auto* entity = Open<AcDbEntity>(e, AcDb::kForWrite)) {
      entity->setVisibility(hide ? AcDb::kInvisible : AcDb::kVisible);
      entity->close();
    }
  }
}
