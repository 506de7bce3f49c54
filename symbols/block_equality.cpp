#include "block_equality.h"

#include <cmath>
#include <vector>

namespace {

constexpr double kTol = 1e-4;

bool Near(double a, double b) {
  return std::fabs(a - b) < kTol;
}
bool Near(const AcGePoint3d& a, const AcGePoint3d& b) {
  return a.distanceTo(b) < kTol;
}
bool Near(const AcGePoint2d& a, const AcGePoint2d& b) {
  return a.distanceTo(b) < kTol;
}
bool Same(const AcGeVector3d& a, const AcGeVector3d& b) {
  const AcGeVector3d d = a - b;
  return d.x * d.x + d.y * d.y + d.z * d.z < kTol;
}

// Texts the caller must free, compared exactly.
bool SameText(ACHAR* a, ACHAR* b) {
  const bool same = (a ? CString(a) : CString()) == (b ? CString(b) : CString());
  acutDelString(a);
  acutDelString(b);
  return same;
}

template <class T>
const T* As(const AcDbObject* o) {
  return T::cast(o);
}

// The vertices of a 2D or 3D polyline: position and bulge (0 for 3D) in order.
struct Vertex {
  AcGePoint3d position;
  double bulge = 0;
};
bool ReadVertices(const AcDbCurve* polyline, std::vector<Vertex>& out) {
  AcDbObjectIterator* it = nullptr;
  if (const auto* p2 = As<AcDb2dPolyline>(polyline)) it = p2->vertexIterator();
  else if (const auto* p3 = As<AcDb3dPolyline>(polyline)) it = p3->vertexIterator();
  if (!it) return false;
  bool ok = true;
  for (; !it->done() && ok; it->step()) {
    AcDbObject* object = nullptr;
    if (acdbOpenObject(object, it->objectId(), AcDb::kForRead) != Acad::eOk) {
      ok = false;
      break;
    }
    Vertex v;
    if (const auto* v2 = As<AcDb2dVertex>(object)) {
      v.position = v2->position();
      v.bulge = v2->bulge();
    } else if (const auto* v3 = As<AcDb3dPolylineVertex>(object)) {
      v.position = v3->position();
    }
    object->close();
    out.push_back(v);
  }
  delete it;
  return ok;
}

bool PolylineVerticesEqual(const AcDbCurve* a, const AcDbCurve* b) {
  std::vector<Vertex> va, vb;
  if (!ReadVertices(a, va) || !ReadVertices(b, vb) || va.size() != vb.size()) return false;
  for (size_t i = 0; i < va.size(); ++i)
    if (!Near(va[i].position, vb[i].position) || !Near(va[i].bulge, vb[i].bulge)) return false;
  return a->isClosed() == b->isClosed();
}

bool SplinesEqual(const AcDbSpline* a, const AcDbSpline* b) {
  if (a->degree() != b->degree() || a->hasFitData() != b->hasFitData()) return false;
  if (a->hasFitData()) {
    if (a->numFitPoints() != b->numFitPoints()) return false;
    for (int i = 0; i < a->numFitPoints(); ++i) {
      AcGePoint3d pa, pb;
      if (a->getFitPointAt(i, pa) != Acad::eOk || b->getFitPointAt(i, pb) != Acad::eOk || !Near(pa, pb)) return false;
    }
    return true;
  }
  int degree = 0;
  bool rational = false, closed = false, periodic = false;
  AcGePoint3dArray ca, cb;
  AcGeDoubleArray ka, kb, wa, wb;
  double t1 = 0, t2 = 0;
  if (a->getNurbsData(degree, rational, closed, periodic, ca, ka, wa, t1, t2) != Acad::eOk) return false;
  bool rb = false, cl = false, pe = false;
  if (b->getNurbsData(degree, rb, cl, pe, cb, kb, wb, t1, t2) != Acad::eOk) return false;
  if (rational != rb || closed != cl || periodic != pe || ca.length() != cb.length() || ka.length() != kb.length() ||
      wa.length() != wb.length())
    return false;
  for (int i = 0; i < ca.length(); ++i)
    if (!Near(ca[i], cb[i])) return false;
  for (int i = 0; i < ka.length(); ++i)
    if (!Near(ka[i], kb[i])) return false;
  for (int i = 0; i < wa.length(); ++i)
    if (!Near(wa[i], wb[i])) return false;
  return true;
}

bool LightweightEqual(const AcDbPolyline* a, const AcDbPolyline* b) {
  if (a->isClosed() != b->isClosed() || a->isOnlyLines() != b->isOnlyLines() || a->hasPlinegen() != b->hasPlinegen() ||
      !Same(a->normal(), b->normal()) || a->numVerts() != b->numVerts())
    return false;
  for (unsigned int i = a->numVerts(); i-- > 0;) {
    AcGePoint2d pa, pb;
    double ba = 0, bb = 0;
    if (a->getPointAt(i, pa) != Acad::eOk || b->getPointAt(i, pb) != Acad::eOk || !Near(pa, pb)) return false;
    if (a->getBulgeAt(i, ba) != Acad::eOk || b->getBulgeAt(i, bb) != Acad::eOk || !Near(ba, bb)) return false;
  }
  return true;
}

bool LeadersEqual(const AcDbLeader* a, const AcDbLeader* b) {
  if (!Same(a->normal(), b->normal()) || a->numVertices() != b->numVertices()) return false;
  for (int i = 0; i < a->numVertices(); ++i)
    if (!Near(a->vertexAt(i), b->vertexAt(i))) return false;
  return a->hasArrowHead() == b->hasArrowHead() && a->hasHookLine() == b->hasHookLine() &&
         a->dimensionStyle() == b->dimensionStyle() && a->dimldrblk() == b->dimldrblk();
}

bool SolidsEqual(const AcDbSolid* a, const AcDbSolid* b) {
  for (Adesk::UInt16 i = 0; i < 4; ++i) {
    AcGePoint3d pa, pb;
    if (a->getPointAt(i, pa) != Acad::eOk || b->getPointAt(i, pb) != Acad::eOk || !Near(pa, pb)) return false;
  }
  return Near(a->thickness(), b->thickness()) && Same(a->normal(), b->normal());
}

// Regions by their loops: the boundary pieces they explode into, in order.
bool RegionsEqual(const AcDbRegion* a, const AcDbRegion* b) {
  if (a->tvxNumLoops() != b->tvxNumLoops() || !Same(a->normal(), b->normal())) return false;
  AcArray<AcDbEntity*> pa, pb;
  bool equal = a->explode(pa) == Acad::eOk && b->explode(pb) == Acad::eOk && pa.length() == pb.length();
  for (int i = 0; equal && i < pa.length(); ++i) {
    const auto* ca = AcDbCurve::cast(pa[i]);
    const auto* cb = AcDbCurve::cast(pb[i]);
    equal = ca && cb && ca->isA() == cb->isA() && Tvx_CurvesEqual(ca, cb);
  }
  for (int i = 0; i < pa.length(); ++i) delete pa[i];
  for (int i = 0; i < pb.length(); ++i) delete pb[i];
  return equal;
}

bool HatchesEqual(const AcDbHatch* a, const AcDbHatch* b) {
  return Near(a->originPoint(), b->originPoint()) && a->hatchStyle() == b->hatchStyle() &&
         a->patternType() == b->patternType() && CString(a->patternName()) == CString(b->patternName()) &&
         Near(a->patternAngle(), b->patternAngle()) && Near(a->patternScale(), b->patternScale());
}

bool MTextsEqual(const AcDbMText* a, const AcDbMText* b) {
  return SameText(a->contents(), b->contents()) && Near(a->location(), b->location()) &&
         Same(a->normal(), b->normal()) && Same(a->direction(), b->direction()) && Near(a->rotation(), b->rotation()) &&
         Near(a->width(), b->width()) && Near(a->textHeight(), b->textHeight()) && a->attachment() == b->attachment() &&
         a->textStyle() == b->textStyle();
}

bool PointsEqual(const AcDbPoint* a, const AcDbPoint* b) {
  return Near(a->position(), b->position()) && Near(a->thickness(), b->thickness()) &&
         Near(a->ecsRotation(), b->ecsRotation()) && Same(a->normal(), b->normal());
}

bool TextsEqual(const AcDbText* a, const AcDbText* b) {
  return CString(a->textStringConst()) == CString(b->textStringConst()) && Near(a->position(), b->position()) &&
         Near(a->alignmentPoint(), b->alignmentPoint()) && Same(a->normal(), b->normal()) &&
         Near(a->oblique(), b->oblique()) && Near(a->rotation(), b->rotation()) && Near(a->height(), b->height()) &&
         Near(a->widthFactor(), b->widthFactor()) && a->textStyle() == b->textStyle() &&
         a->isMirroredInX() == b->isMirroredInX() && a->isMirroredInY() == b->isMirroredInY() &&
         a->horizontalMode() == b->horizontalMode() && a->verticalMode() == b->verticalMode();
}

bool ReferencesEqual(const AcDbBlockReference* a, const AcDbBlockReference* b) {
  const AcGeScale3d sa = a->scaleFactors(), sb = b->scaleFactors();
  return a->blockTableRecord() == b->blockTableRecord() && Near(a->position(), b->position()) &&
         Near(sa.sx, sb.sx) && Near(sa.sy, sb.sy) && Near(sa.sz, sb.sz) && Near(a->rotation(), b->rotation());
}

bool EqualOpen(const AcDbEntity* a, const AcDbEntity* b) {
  if (a->isA() != b->isA() || a->layerId() != b->layerId() || a->linetypeId() != b->linetypeId() ||
      a->colorIndex() != b->colorIndex())
    return false;
  if (const auto* ca = As<AcDbCurve>(a)) return Tvx_CurvesEqual(ca, As<AcDbCurve>(b));
  if (const auto* da = As<AcDbDimension>(a)) return Tvx_DimensionsEqual(da, As<AcDbDimension>(b));
  if (const auto* ha = As<AcDbHatch>(a)) return HatchesEqual(ha, As<AcDbHatch>(b));
  if (const auto* ma = As<AcDbMText>(a)) return MTextsEqual(ma, As<AcDbMText>(b));
  if (const auto* pa = As<AcDbPoint>(a)) return PointsEqual(pa, As<AcDbPoint>(b));
  if (const auto* ta = As<AcDbText>(a)) return TextsEqual(ta, As<AcDbText>(b));
  if (const auto* ra = As<AcDbBlockReference>(a)) return ReferencesEqual(ra, As<AcDbBlockReference>(b));
  // Geometry a merge would otherwise lose when it differs.
  if (const auto* sa = As<AcDbSolid>(a)) return SolidsEqual(sa, As<AcDbSolid>(b));
  if (const auto* ga = As<AcDbRegion>(a)) return RegionsEqual(ga, As<AcDbRegion>(b));
  return true;
}

}  // namespace

bool Tvx_GetBlockEntityIds(const TCHAR* blockName, AcDbObjectIdArray& ids) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbBlockTable* table = nullptr;
  if (!db || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return false;
  AcDbBlockTableRecord* record = nullptr;
  const Acad::ErrorStatus es = table->getAt(blockName, record, AcDb::kForRead);
  table->close();
  if (es != Acad::eOk) return false;
  AcDbBlockTableRecordIterator* it = nullptr;
  bool ok = record->newIterator(it) == Acad::eOk;
  for (; ok && !it->done(); it->step()) {
    AcDbObjectId id;
    if (it->getEntityId(id) != Acad::eOk) {
      ok = false;
      break;
    }
    ids.append(id);
  }
  delete it;
  record->close();
  return ok;
}

bool Tvx_EntitiesEqual(AcDbObjectId a, AcDbObjectId b) {
  AcDbEntity* ea = nullptr;
  if (acdbOpenObject(ea, a, AcDb::kForRead) != Acad::eOk) return false;
  AcDbEntity* eb = nullptr;
  if (acdbOpenObject(eb, b, AcDb::kForRead) != Acad::eOk) {
    ea->close();
    return false;
  }
  const bool equal = EqualOpen(ea, eb);
  ea->close();
  eb->close();
  return equal;
}

bool Tvx_BlocksEqual(const TCHAR* blockA, const TCHAR* blockB) {
  AcDbObjectIdArray a, b;
  if (!Tvx_GetBlockEntityIds(blockA, a) || !Tvx_GetBlockEntityIds(blockB, b)) return false;
  if (a.length() != b.length()) return false;
  for (int i = a.length(); i-- > 0;) {
    int partner = -1;
    for (int j = 0; j < b.length() && partner < 0; ++j)
      if (Tvx_EntitiesEqual(a[i], b[j])) partner = j;
    if (partner < 0) return false;
    b.removeAt(partner);
  }
  return true;
}

bool Tvx_CurvesEqual(const AcDbCurve* a, const AcDbCurve* b) {
  if (!a || !b) return false;
  if (const auto* la = As<AcDbLine>(a)) {
    const auto* lb = As<AcDbLine>(b);
    return Near(la->startPoint(), lb->startPoint()) && Near(la->endPoint(), lb->endPoint());
  }
  if (const auto* aa = As<AcDbArc>(a)) {
    const auto* ab = As<AcDbArc>(b);
    return Near(aa->center(), ab->center()) && Near(aa->radius(), ab->radius()) &&
           Near(aa->startAngle(), ab->startAngle()) && Near(aa->endAngle(), ab->endAngle());
  }
  if (const auto* ca = As<AcDbCircle>(a)) {
    const auto* cb = As<AcDbCircle>(b);
    return Near(ca->center(), cb->center()) && Near(ca->radius(), cb->radius());
  }
  if (const auto* ea = As<AcDbEllipse>(a)) {
    const auto* eb = As<AcDbEllipse>(b);
    return Near(ea->center(), eb->center()) && Same(ea->normal(), eb->normal()) &&
           Same(ea->majorAxis(), eb->majorAxis()) && Near(ea->radiusRatio(), eb->radiusRatio()) &&
           Near(ea->startAngle(), eb->startAngle()) && Near(ea->endAngle(), eb->endAngle());
  }
  if (const auto* ra = As<AcDbRay>(a)) {
    const auto* rb = As<AcDbRay>(b);
    return Near(ra->basePoint(), rb->basePoint()) && Same(ra->unitDir(), rb->unitDir());
  }
  if (const auto* xa = As<AcDbXline>(a)) {
    const auto* xb = As<AcDbXline>(b);
    return Near(xa->basePoint(), xb->basePoint()) && Same(xa->unitDir(), xb->unitDir());
  }
  if (const auto* da = As<AcDbLeader>(a)) return LeadersEqual(da, As<AcDbLeader>(b));
  if (const auto* pa = As<AcDbPolyline>(a)) return LightweightEqual(pa, As<AcDbPolyline>(b));
  if (As<AcDb2dPolyline>(a) || As<AcDb3dPolyline>(a)) return PolylineVerticesEqual(a, b);
  if (const auto* sa = As<AcDbSpline>(a)) return SplinesEqual(sa, As<AcDbSpline>(b));
  return false;
}

bool Tvx_DimensionsEqual(const AcDbDimension* a, const AcDbDimension* b) {
  if (!a || !b) return false;
  if (!Near(a->textPosition(), b->textPosition()) || a->isUsingDefaultTextPosition() != b->isUsingDefaultTextPosition() ||
      !Same(a->normal(), b->normal()) || !SameText(a->dimensionText(), b->dimensionText()) ||
      !Near(a->textRotation(), b->textRotation()) || a->dimensionStyle() != b->dimensionStyle())
    return false;
  if (const auto* oa = As<AcDbOrdinateDimension>(a)) {
    const auto* ob = As<AcDbOrdinateDimension>(b);
    return oa->isUsingXAxis() == ob->isUsingXAxis() && oa->isUsingYAxis() == ob->isUsingYAxis() &&
           Near(oa->origin(), ob->origin()) && Near(oa->definingPoint(), ob->definingPoint()) &&
           Near(oa->leaderEndPoint(), ob->leaderEndPoint());
  }
  if (const auto* ra = As<AcDbRotatedDimension>(a)) {
    const auto* rb = As<AcDbRotatedDimension>(b);
    return Near(ra->xLine1Point(), rb->xLine1Point()) && Near(ra->xLine2Point(), rb->xLine2Point()) &&
           Near(ra->dimLinePoint(), rb->dimLinePoint()) && Near(ra->oblique(), rb->oblique()) &&
           Near(ra->rotation(), rb->rotation());
  }
  if (const auto* la = As<AcDbAlignedDimension>(a)) {
    const auto* lb = As<AcDbAlignedDimension>(b);
    return Near(la->xLine1Point(), lb->xLine1Point()) && Near(la->xLine2Point(), lb->xLine2Point()) &&
           Near(la->dimLinePoint(), lb->dimLinePoint()) && Near(la->oblique(), lb->oblique());
  }
  if (const auto* ta = As<AcDb3PointAngularDimension>(a)) {
    const auto* tb = As<AcDb3PointAngularDimension>(b);
    return Near(ta->arcPoint(), tb->arcPoint()) && Near(ta->xLine1Point(), tb->xLine1Point()) &&
           Near(ta->xLine2Point(), tb->xLine2Point()) && Near(ta->centerPoint(), tb->centerPoint());
  }
  if (const auto* wa = As<AcDb2LineAngularDimension>(a)) {
    const auto* wb = As<AcDb2LineAngularDimension>(b);
    return Near(wa->arcPoint(), wb->arcPoint()) && Near(wa->xLine1Start(), wb->xLine1Start()) &&
           Near(wa->xLine1End(), wb->xLine1End()) && Near(wa->xLine2Start(), wb->xLine2Start()) &&
           Near(wa->xLine2End(), wb->xLine2End());
  }
  if (const auto* ja = As<AcDbRadialDimensionLarge>(a)) {
    const auto* jb = As<AcDbRadialDimensionLarge>(b);
    return Near(ja->center(), jb->center()) && Near(ja->chordPoint(), jb->chordPoint()) &&
           Near(ja->overrideCenter(), jb->overrideCenter()) && Near(ja->jogPoint(), jb->jogPoint()) &&
           Near(ja->jogAngle(), jb->jogAngle());
  }
  if (const auto* qa = As<AcDbRadialDimension>(a)) {
    const auto* qb = As<AcDbRadialDimension>(b);
    return Near(qa->leaderLength(), qb->leaderLength()) && Near(qa->center(), qb->center()) &&
           Near(qa->chordPoint(), qb->chordPoint());
  }
  if (const auto* da = As<AcDbDiametricDimension>(a)) {
    const auto* db = As<AcDbDiametricDimension>(b);
    return Near(da->leaderLength(), db->leaderLength()) && Near(da->chordPoint(), db->chordPoint()) &&
           Near(da->farChordPoint(), db->farChordPoint());
  }
  if (const auto* ca = As<AcDbArcDimension>(a)) {
    const auto* cb = As<AcDbArcDimension>(b);
    return Near(ca->arcPoint(), cb->arcPoint()) && Near(ca->xLine1Point(), cb->xLine1Point()) &&
           Near(ca->xLine2Point(), cb->xLine2Point()) && Near(ca->centerPoint(), cb->centerPoint()) &&
           ca->isPartial() == cb->isPartial() && ca->hasLeader() == cb->hasLeader();
  }
  return false;
}
