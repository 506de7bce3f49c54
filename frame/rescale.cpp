/*
 * Brings texts and symbols of the current drawing to a new scale, working directly on the
 * database. Symbols are found by a walk through model space and recognised by their extended data;
 * those tied to a leader are resized in relation to it. Leader texts handled that way are noted in
 * a list that the general height change leaves out, so the symbol pass has to come first or they
 * would be multiplied twice. Other functions here find texts that show frame attributes and report
 * the frame layers with their locks.
 */
#include "rescale.h"

#include <cmath>

#include "ge/geads.h"
#include "tvx_framelists.h"
#include "tvx_numeric.h"

namespace {

const TCHAR kPaperSizeLayer[] = L"TVXPAPERSIZE";

// Pairs a datum symbol with its leader. The walk may meet either one first, so a record can start
// with a null leader or an empty version and be completed later.
struct DatumRecord {
  AcDbObjectId block, leader;
  CString version;
};

AcDbDatabase* CurDb() {
  return acDocManager->curDocument()->database();
}

bool HasXdata(const AcDbObject* obj, const TCHAR* app) {
  resbuf* xdata = obj->xData(app);
  bool found = xdata != nullptr;
  acutRelRb(xdata);
  return found;
}

// The value after the key in the object's data of that application; false when missing.
bool XdataValue(const AcDbObject* obj, const TCHAR* app, const TCHAR* key, CString& value) {
  resbuf* xdata = obj->xData(app);
  TCHAR text[256] = {};
  bool found = xdata && Tvx_GetXdataText(xdata, key, text);
  acutRelRb(xdata);
  if (found) value = text;
  return found;
}

AcDbObjectId HandleId(const CString& handle) {
  AcDbObjectId id;
  if (!Tvx_HandleToId(handle, id)) id.setNull();
  return id;
}

// The callback gets each entity open in the given mode and must not close it. Entities that cannot
// be opened that way are passed over, which for kForWrite includes those on locked layers.
template <class F>
void ForEachModelEntity(AcDb::OpenMode mode, F&& f) {
  AcDbBlockTableRecord* ms = nullptr;
  if (acdbOpenObject(ms, CurDb()->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return;
  AcDbBlockTableRecordIterator* it = nullptr;
  ms->newIterator(it);
  for (; it && !it->done(); it->step()) {
    AcDbEntity* e = nullptr;
    if (it->getEntity(e, mode) != Acad::eOk) continue;
    f(e);
    e->close();
  }
  delete it;
  ms->close();
}

void ToAds(const AcGePoint3d& p, ads_point out) {
  out[X] = p.x;
  out[Y] = p.y;
  out[Z] = p.z;
}

void RescaleLeaderText(AcDbMText* text, double s1, AcDbObjectIdArray& done) {
  CString mine, leaderHandle;
  if (!XdataValue(text, L"TVXLEADERCHILD", L"MYHANDLE", mine) ||
      !XdataValue(text, L"TVXLEADERCHILD", L"LEADER", leaderHandle))
    return;
  // A copied text carries the handle of its original: it is left alone.
  if (HandleId(mine) != text->objectId()) return;
  AcDbObjectId leaderId = HandleId(leaderHandle);
  AcDbLeader* leader = nullptr;
  if (leaderId.isNull() || acdbOpenObject(leader, leaderId, AcDb::kForRead) != Acad::eOk) return;
  // The leader must carry its own handle too, and it needs two vertices because its last segment
  // gives the direction.
  CString leaderOwn;
  bool valid = XdataValue(leader, L"TVXLEADER", L"MYHANDLE", leaderOwn) && HandleId(leaderOwn) == leaderId &&
               leader->numVertices() >= 2;
  AcGePoint3d a, b;
  double d = 1.0;
  if (valid) {
    a = leader->vertexAt(leader->numVertices() - 2);
    b = leader->vertexAt(leader->numVertices() - 1);
    d = leader->dimscale();
  }
  leader->close();
  if (!valid || std::fabs(d * s1) < 1e-12) return;
  ads_point pa, pb, loc, local, moved;
  ToAds(a, pa);
  ToAds(b, pb);
  const double alpha = Tvx_NormalizeAngle(acutAngle(pa, pb), 6);
  ToAds(text->location(), loc);
  Tvx_RotateVector(pa, alpha, loc, local);
  // The new DIMSCALE 1 / s1 over the leader's old one: d = 1 and s1 = 0.5 give k = 2, so a text of
  // height 3 becomes 6.
  const double k = 1.0 / (d * s1);
  // X is kept and Y alone is multiplied: in axes turned to the last segment, the text's distance
  // from the line changes and its place along it does not.
  local[Y] *= k;
  Tvx_RotatePoint(pa, alpha, local, moved);
  text->setLocation(AcGePoint3d(moved[X], moved[Y], text->location().z));
  text->setTextHeight(text->textHeight() * k);
  done.append(text->objectId());
}

void RescaleDatumSymbols(std::vector<DatumRecord>& records, double s0, double s1) {
  for (auto r = records.rbegin(); r != records.rend(); ++r) {
    AcDbBlockReference* block = nullptr;
    if (acdbOpenObject(block, r->block, AcDb::kForWrite) != Acad::eOk) continue;
    AcGePoint3d p = block->position();
    const double rotation = Tvx_NormalizeAngle(block->rotation(), 6);
    AcGeScale3d s = block->scaleFactors();
    double k = 1.0;
    if (r->version.CompareNoCase(L"0.0.0") != 0) {
      block->setScaleFactors(AcGeScale3d(1.0 / s1, 1.0 / s1, 1.0 / s1));
      // The size was set outright, so k is new over old: sx = 1 and s1 = 0.5 give scale 2 and k =
      // 2. An empty version takes this branch as well.
      k = 1.0 / (s.sx * s1);
    } else {
      // Tvx_GetLeaderDimScale opens the leader itself, so this must come before the leader is
      // opened for write below. Without a usable leader the factor is s0 / s1: from 1 to 0.5 it is
      // 2.
      double d = 0;
      // The older symbol's size follows its leader's DIMSCALE.
      k = !r->leader.isNull() && Tvx_GetLeaderDimScale(r->leader, &d) && d > 0 ? 1.0 / (d * s1) : s0 / s1;
      block->setScaleFactors(AcGeScale3d(s.sx * k, s.sy * k, s.sz * k));
    }
    block->recordGraphicsModified(true);
    block->close();
    AcDbLeader* leader = nullptr;
    if (r->leader.isNull() || acdbOpenObject(leader, r->leader, AcDb::kForWrite) != Acad::eOk) continue;
    if (leader->numVertices() >= 2) {
      ads_point centre, last, local, moved;
      ToAds(p, centre);
      ToAds(leader->lastVertex(), last);
      Tvx_RotateVector(centre, rotation, last, local);
      // Both axes grow by k about the insertion point, so the leader ends at the same spot of the
      // resized symbol.
      local[X] *= k;
      local[Y] *= k;
      Tvx_RotatePoint(centre, rotation, local, moved);
      // The last vertex is moved while the annotation is detached; attaching the same block with a
      // zero offset restores the link before evaluateLeader recomputes the leader.
      leader->detachAnnotation();
      leader->setVertexAt(leader->numVertices() - 1, AcGePoint3d(moved[X], moved[Y], 0));
      leader->setAnnotationOffset(AcGeVector3d(0, 0, 0));
      leader->attachAnnotation(r->block);
      leader->evaluateLeader();
    }
    leader->close();
  }
}

// The height of a TEXT or MTEXT times the factor; anything else is left alone.
void ScaleHeight(AcDbObjectId id, double factor) {
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForWrite) != Acad::eOk) return;
  if (auto* t = AcDbText::cast(e))
    t->setHeight(t->height() * factor);
  else if (auto* m = AcDbMText::cast(e))
    m->setTextHeight(m->textHeight() * factor);
  e->close();
}

// The item must be a single buffer: tail is set to it, so anything linked behind it would be lost
// at the next call.
resbuf* Append(resbuf*& tail, resbuf* item) {
  tail->rbnext = item;
  tail = item;
  return item;
}

}  // namespace

// Setting the value just read is not idle: it stores the scale on the entity itself, so a later
// change of DIMSCALE in its style no longer reaches it. It has to run before that change.
void Tvx_PinAnnotationScales() {
  ForEachModelEntity(AcDb::kForWrite, [](AcDbEntity* e) {
    if (auto* dim = AcDbDimension::cast(e))
      dim->setDimscale(dim->dimscale());
    else if (auto* fcf = AcDbFcf::cast(e))
      fcf->setDimscale(fcf->dimscale());
  });
}

void Tvx_RescaleSymbols(int mode, double s0, double s1, AcDbObjectIdArray& done) {
  if (mode != 1) return;
  std::vector<DatumRecord> records;
  auto find = [&](AcDbObjectId block) -> DatumRecord* {
    for (DatumRecord& r : records)
      if (r.block == block) return &r;
    return nullptr;
  };
  ForEachModelEntity(AcDb::kForWrite, [&](AcDbEntity* e) {
    if (auto* ref = AcDbBlockReference::cast(e)) {
      if (HasXdata(ref, L"TVX_WELDSYM") || HasXdata(ref, L"TVX_BALLOON")) {
        ref->setScaleFactors(AcGeScale3d(1.0 / s1, 1.0 / s1, 1.0 / s1));
        ref->recordGraphicsModified(true);
      } else if (HasXdata(ref, L"TVXDATUMSYM")) {
        CString version;
        XdataValue(ref, L"TVXDATUMSYM", L"VERNUM", version);
        if (DatumRecord* r = find(ref->objectId()))
          r->version = version;
        else
          records.push_back({ref->objectId(), AcDbObjectId::kNull, version});
      }
    } else if (auto* text = AcDbMText::cast(e)) {
      if (HasXdata(text, L"TVXLEADERCHILD")) RescaleLeaderText(text, s1, done);
    } else if (auto* leader = AcDbLeader::cast(e)) {
      AcDbObjectId anno = leader->annotationObjId();
      // When the block was met before, its record gets the leader. Otherwise the annotation is
      // opened to see whether it is a datum symbol, and a record with an empty version waits until
      // the walk reaches the block.
      if (DatumRecord* r = find(anno)) {
        r->leader = leader->objectId();
      } else if (!anno.isNull()) {
        AcDbBlockReference* block = nullptr;
        if (acdbOpenObject(block, anno, AcDb::kForRead) == Acad::eOk) {
          if (HasXdata(block, L"TVXDATUMSYM")) records.push_back({anno, leader->objectId(), CString()});
          block->close();
        }
      }
    }
  });
  // Runs after the walk, when blocks and leaders have been matched and the walk no longer holds an
  // entity open that has to be opened for write here.
  RescaleDatumSymbols(records, s0, s1);
}

void Tvx_RescaleTextHeights(double factor, const AcDbObjectIdArray& done) {
  CStringArray layers;
  Tvx_GetAllFrameLayerNames(layers, true);
  // The finished filter reads: not on one of the frame layers, and either TEXT or MTEXT. The
  // markers must close in the reverse order of their opening.
  resbuf* filter = acutBuildList(-4, L"<AND", -4, L"<NOT", -4, L"<OR", RTNONE);
  resbuf* tail = filter;
  while (tail->rbnext) tail = tail->rbnext;
  for (int i = 0; i < layers.GetSize(); ++i) Append(tail, acutBuildList(8, static_cast<const TCHAR*>(layers[i]), RTNONE));
  Append(tail, acutBuildList(-4, L"OR>", RTNONE));
  Append(tail, acutBuildList(-4, L"NOT>", RTNONE));
  Append(tail, acutBuildList(-4, L"<OR", RTNONE));
  Append(tail, acutBuildList(RTDXF0, L"TEXT", RTNONE));
  Append(tail, acutBuildList(RTDXF0, L"MTEXT", RTNONE));
  Append(tail, acutBuildList(-4, L"OR>", RTNONE));
  Append(tail, acutBuildList(-4, L"AND>", RTNONE));
  ads_name ss;
  // X searches the whole drawing, paper space layouts included, unlike the model space walk above.
  int rc = acedSSGet(L"X", nullptr, nullptr, filter, ss);
  acutRelRb(filter);
  if (rc != RTNORM) return;
  acutPrintf(L"\n文字高変更中! しばらくお待ち下さい。");
  Adesk::Int32 count = 0;
  acedSSLength(ss, &count);
  for (Adesk::Int32 i = 0; i < count; ++i) {
    ads_name ent;
    AcDbObjectId id;
    if (acedSSName(ss, i, ent) != RTNORM || acdbGetObjectId(id, ent) != Acad::eOk) continue;
    if (!done.contains(id)) ScaleHeight(id, factor);
  }
  acedSSFree(ss);
}

void Tvx_ScaleTextHeights(const ads_name ss, double factor) {
  Adesk::Int32 count = 0;
  acedSSLength(ss, &count);
  for (Adesk::Int32 i = 0; i < count; ++i) {
    ads_name ent;
    AcDbObjectId id;
    if (acedSSName(ss, i, ent) == RTNORM && acdbGetObjectId(id, ent) == Acad::eOk) ScaleHeight(id, factor);
  }
}

bool Tvx_SelectFrameFieldTexts(ads_name ss, const std::vector<TvxFrameLayerLock>& layers) {
  AcDbObjectIdArray layerIds;
  AcDbLayerTable* table = nullptr;
  if (CurDb()->getLayerTable(table, AcDb::kForRead) == Acad::eOk) {
    for (const TvxFrameLayerLock& l : layers) {
      AcDbObjectId id;
      if (table->getAt(l.name, id) == Acad::eOk) layerIds.append(id);
    }
    table->close();
  }
  struct Pair {
    AcDbObjectId text;
    unsigned long long target;
  };
  // Two passes: the first notes the object number in each text's field, the second looks for frame
  // attributes with that number, so their order in the drawing does not matter.
  std::vector<Pair> pairs;
  const CString head = L"%<\\AcObjProp Object(", tailText = L").TextString>%";
  ForEachModelEntity(AcDb::kForRead, [&](AcDbEntity* e) {
    AcDbField* field = nullptr;
    if (auto* t = AcDbText::cast(e)) {
      if (!t->hasFields() || t->getField(L"TEXT", field) != Acad::eOk) return;
    } else if (auto* m = AcDbMText::cast(e)) {
      if (!m->hasFields() || m->getField(L"TEXT", field) != Acad::eOk) return;
    } else {
      return;
    }
    ACHAR* code = field->getFieldCode(AcDbField::kAddMarkers);
    field->close();
    CString text = code ? code : L"";
    acutDelString(code);
    int at = text.Find(head);
    if (at < 0) return;
    int start = at + head.GetLength();
    int end = text.Find(tailText, start);
    if (end < 0) return;
    // From %<\AcObjProp Object(2130).TextString>% the part between head and tail is 2130. This is
    // an object id valid for the session, so it is compared with asOldId and not with a handle.
    pairs.push_back({e->objectId(), std::wcstoull(text.Mid(start, end - start), nullptr, 10)});
  });
  AcDbObjectIdArray found;
  if (!pairs.empty()) {
    ForEachModelEntity(AcDb::kForRead, [&](AcDbEntity* e) {
      auto* ref = AcDbBlockReference::cast(e);
      if (!ref || !layerIds.contains(ref->layerId())) return;
      AcDbObjectIterator* it = ref->attributeIterator();
      for (; it && !it->done(); it->step()) {
        const auto value = static_cast<unsigned long long>(it->objectId().asOldId());
        for (const Pair& p : pairs)
          if (p.target == value && !found.contains(p.text)) found.append(p.text);
      }
      delete it;
    });
  }
  // No set has been created at this point, so after false the caller has nothing to free.
  if (found.isEmpty()) return false;
  acedSSAdd(nullptr, nullptr, ss);
  for (int i = 0; i < found.length(); ++i) {
    ads_name ent;
    if (acdbGetAdsName(ent, found[i]) == Acad::eOk) acedSSAdd(ent, ss, ss);
  }
  return true;
}

void Tvx_GetFrameLayerLocks(std::vector<TvxFrameLayerLock>& layers) {
  CStringArray names;
  Tvx_GetAllFrameLayerNames(names, true);
  AcDbLayerTable* table = nullptr;
  if (CurDb()->getLayerTable(table, AcDb::kForRead) != Acad::eOk) return;
  for (int i = 0; i < names.GetSize(); ++i) {
    AcDbLayerTableRecord* layer = nullptr;
    // A frame layer that the drawing does not have is left out, so the result can be shorter than
    // the name list.
    if (table->getAt(names[i], layer, AcDb::kForRead) != Acad::eOk) continue;
    layers.push_back({names[i], layer->isLocked()});
    layer->close();
  }
  table->close();
}

bool Tvx_GetLeaderDimScale(AcDbObjectId leaderId, double* value) {
  AcDbObject* obj = nullptr;
  // Opening for write fails while the leader is open elsewhere, so a caller must close it first.
  if (acdbOpenObject(obj, leaderId, AcDb::kForWrite) != Acad::eOk) return false;
  auto* leader = AcDbLeader::cast(obj);
  if (leader) *value = leader->dimscale();
  obj->close();
  return leader != nullptr;
}
