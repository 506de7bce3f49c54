/*
 * Gives the editing commands shared helpers around the host's result buffers, selection sets,
 * system variables and database objects. The group functions receive a selection, a base point and
 * switch bits through Lisp symbols, and the set is pruned of dead members before it is copied out.
 * A drag keeps its base point and preview in the current document's CDocData, where the sampler
 * callback finds them at each cursor move, so that record has to be set up before acedDragGen
 * starts. Selection sets passed out through an out argument belong to the caller, who has to free
 * them.
 */
#include "edit_utils.h"

#include <cmath>
#include <utility>
#include <vector>

#include "edit_docdata.h"
#include "tvx_numeric.h"
#include "tvx_objscale.h"
#include "tvx_pick.h"
#include "tvx_reactors.h"
#include "tvx_settings.h"
#include "tvx_xdata.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A variable not typed RTSHORT is read through the long member, so the name must be that of an
// integer variable. def comes back when the host cannot supply it.
int ShortVar(const TCHAR* name, int def) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM) return def;
  return rb.restype == RTSHORT ? rb.resval.rint : static_cast<int>(rb.resval.rlong);
}

// The value buffer is handed over in holder even when the result is false, for instance when the
// symbol holds a number, so the caller has to release holder whenever it is not null.
bool GetSymSet(const TCHAR* symbol, ads_name out, resbuf** holder) {
  *holder = nullptr;
  if (acedGetSym(symbol, holder) != RTNORM || !*holder) return false;
  if ((*holder)->restype != RTPICKS) return false;
  out[0] = (*holder)->resval.rlname[0];
  out[1] = (*holder)->resval.rlname[1];
  return true;
}

void SetSymNil(const TCHAR* symbol) {
  resbuf nil{};
  nil.restype = RTNIL;
  acedPutSym(symbol, &nil);
}

}  // namespace

CString Tvx_GetFirstXDataString(const ads_name entity, const TCHAR* appName) {
  resbuf* apps = acutBuildList(RTSTR, appName, 0);
  resbuf* data = acdbEntGetX(entity, apps);
  CString text;
  bool inXdata = false;
  for (resbuf* rb = data; rb; rb = rb->rbnext) {
    // The list starts with the entity's ordinary groups; strings count only after the -3 node that
    // opens the extended data.
    if (rb->restype == -3) inXdata = true;
    if (inXdata && rb->restype == 1000) {
      // The CString takes its own copy here, before the list that owns the characters is released.
      text = rb->resval.rstring;
      break;
    }
  }
  if (data) acutRelRb(data);
  acutRelRb(apps);
  return text;
}

void Tvx_SetCurScaleText(const TCHAR* scale) {
  TvxScAddCmbList(scale, 1);
  Tvx_SetCfgDocStr(nullptr, L"TvxCurSc", scale);
}

// Appends handle and flag pairs to the corner's extended data. False means nothing was stored: an
// element is gone, the corner does not open for writing, or setXData refused the list.
bool Tvx_SetMenXData(AcDbObjectId corner, AcDbObjectId first, int firstFlag, AcDbObjectId second, int secondFlag) {
  // Both elements must still be there: a record naming one element alone would link nothing.
  resbuf* items = nullptr;
  resbuf* tail = nullptr;
  int found = 0;
  for (auto [id, flag] : {std::pair<AcDbObjectId, int>{first, firstFlag}, {second, secondFlag}}) {
    AcDbObject* element = nullptr;
    if (acdbOpenObject(element, id, AcDb::kForRead) != Acad::eOk) continue;
    element->close();
    CString handle = Tvx_IdToHandleText(id);
    resbuf* pair = acutBuildList(1005, static_cast<const TCHAR*>(handle), 1070, flag, 0);
    if (tail)
      tail->rbnext = pair;
    else
      items = pair;
    // Each pair is two nodes, 1005 for the handle and 1070 for the flag, so the new tail is the
    // node behind pair. Two elements chain as 1005, 1070, 1005, 1070.
    tail = pair->rbnext;
    ++found;
  }
  AcDbObject* object = nullptr;
  if (found < 2 || acdbOpenObject(object, corner, AcDb::kForWrite) != Acad::eOk) {
    if (items) acutRelRb(items);
    return false;
  }
  // A record already on the corner keeps its pairs; the new ones go behind them.
  resbuf* record = object->xData(L"TVX_MEN_XD");
  if (!record) {
    // setXData refuses an application name that is not registered in the drawing, so a first
    // record registers it and opens with the 1001 name node.
    acdbRegApp(L"TVX_MEN_XD");
    record = acutBuildList(1001, L"TVX_MEN_XD", 0);
  }
  resbuf* last = record;
  while (last->rbnext) last = last->rbnext;
  // From here the items are part of the record's chain, and the one acutRelRb below frees both;
  // releasing items as well would free them twice.
  last->rbnext = items;
  bool ok = object->setXData(record) == Acad::eOk;
  object->close();
  acutRelRb(record);
  return ok;
}

// Appends without clearing ids, so several sets can be collected in one array. A set whose length
// cannot be read adds nothing, and members without a valid id are skipped.
void Tvx_SsToIds(const ads_name ss, AcDbObjectIdArray& ids) {
  Adesk::Int32 length = 0;
  if (acedSSLength(ss, &length) != RTNORM) return;
  for (Adesk::Int32 i = 0; i < length; ++i) {
    ads_name entity;
    AcDbObjectId id;
    if (acedSSName(ss, i, entity) == RTNORM && acdbGetObjectId(id, entity) == Acad::eOk) ids.append(id);
  }
}

int Tvx_MergeSelectionSets(const ads_name first, const ads_name second, ads_name out) {
  out[0] = out[1] = 0;
  bool made = false;
  for (const LONG_PTR* set : {first, second}) {
    Adesk::Int32 length = 0;
    if (acedSSLength(set, &length) != RTNORM) continue;
    for (Adesk::Int32 i = 0; i < length; ++i) {
      ads_name entity;
      if (acedSSName(set, i, entity) != RTNORM) continue;
      // A null set argument makes acedSSAdd create a new set in out; later members extend that
      // one. An entity in both sources is held once: A, B and B, C give A, B, C.
      if (acedSSAdd(entity, made ? out : nullptr, out) == RTNORM) made = true;
    }
  }
  return made ? 1 : 0;
}

// The corners may come in any order and their z is dropped. Corners (10,2) and (4,8) give x = 4, y
// = 2, w = 6, h = 6 and so the polygon (4,2), (10,2), (10,8), (4,8).
int Tvx_SelectInRectangle(const TCHAR* mode, const ads_point corner1, const ads_point corner2,
                          const resbuf* filter, ads_name out, int draw) {
  double x = std::min(corner1[0], corner2[0]), y = std::min(corner1[1], corner2[1]);
  double w = std::fabs(corner1[0] - corner2[0]), h = std::fabs(corner1[1] - corner2[1]);
  ads_point c[4] = {{x, y, 0}, {x + w, y, 0}, {x + w, y + h, 0}, {x, y + h, 0}};
  if (draw) {
    // acedGrVecs takes a colour followed by point pairs, one pair for each side, which is why the
    // corners appear twice.
    resbuf* vectors = acutBuildList(RTSHORT, 2, RTPOINT, c[0], RTPOINT, c[1], RTPOINT, c[1], RTPOINT, c[2],
                                    RTPOINT, c[2], RTPOINT, c[3], RTPOINT, c[3], RTPOINT, c[0], 0);
    if (vectors) {
      acedGrVecs(vectors, nullptr);
      acutRelRb(vectors);
    }
  }
  resbuf* polygon = acutBuildList(RTPOINT, c[0], RTPOINT, c[1], RTPOINT, c[2], RTPOINT, c[3], 0);
  int status = acedSSGet(mode, polygon, nullptr, filter, out);
  acutRelRb(polygon);
  return status;
}

int Tvx_FindIdInArray(const AcDbObjectIdArray& ids, AcDbObjectId id) {
  for (int i = 0; i < ids.length(); ++i)
    if (ids[i] == id) return i;
  return -1;
}

// Removes members that no longer open from the shared set, and resets the symbol to nil when none
// is left or when it holds something other than a set.
void Tvx_PruneGroupSelection() {
  ads_name set;
  resbuf* value = nullptr;
  bool isSet = GetSymSet(L"TvxGlobalSs2002", set, &value);
  if (!value || value->restype == RTNIL) {
    if (value) acutRelRb(value);
    return;
  }
  bool kept = false;
  Adesk::Int32 length = 0;
  if (isSet && acedSSLength(set, &length) == RTNORM && length > 0) {
    // Counting down keeps the open indexes valid during deletion: removing index 1 of three moves
    // index 2 to 1, and 2 has been handled already.
    for (Adesk::Int32 i = length - 1; i >= 0; --i) {
      ads_name entity;
      AcDbObjectId id;
      AcDbEntity* e = nullptr;
      if (acedSSName(set, i, entity) != RTNORM) continue;
      if (acdbGetObjectId(id, entity) == Acad::eOk && acdbOpenObject(e, id, AcDb::kForRead) == Acad::eOk) {
        e->close();
        kept = true;
      } else {
        acedSSDel(entity, set);
      }
    }
  }
  if (!kept) {
    if (isSet) acedSSFree(set);
    SetSymNil(L"TvxGlobalSs2002");
  }
  acutRelRb(value);
}

// Builds a new set instead of handing out the shared one, so the caller can change or free its
// copy without disturbing the symbol's set.
int Tvx_GetGroupSelection(ads_name out) {
  Tvx_PruneGroupSelection();
  ads_name set;
  resbuf* value = nullptr;
  bool added = false;
  Adesk::Int32 length = 0;
  if (GetSymSet(L"TvxGlobalSs2002", set, &value) && acedSSLength(set, &length) == RTNORM && length > 0) {
    for (Adesk::Int32 i = 0; i < length; ++i) {
      ads_name entity;
      if (acedSSName(set, i, entity) == RTNORM && acedSSAdd(entity, added ? out : nullptr, out) == RTNORM)
        added = true;
    }
  }
  if (value) acutRelRb(value);
  return added ? 1 : 0;
}

// A two-dimensional point gets z 0. Any other value, nil included, returns 0 and leaves out
// unchanged.
int Tvx_GetGroupBasePoint(ads_point out) {
  resbuf* value = nullptr;
  int found = 0;
  if (acedGetSym(L"TvxGlobalPt2002", &value) == RTNORM && value &&
      (value->restype == RTPOINT || value->restype == RT3DPOINT)) {
    out[0] = value->resval.rpoint[0];
    out[1] = value->resval.rpoint[1];
    out[2] = value->restype == RT3DPOINT ? value->resval.rpoint[2] : 0.0;
    found = 1;
  }
  if (value) acutRelRb(value);
  return found;
}

// One shared bit is enough: a stored 4 tested with 6 gives 1, tested with 3 gives 0. A value that
// is not an integer counts as 0.
int Tvx_TestGroupSwitch(int bits) {
  resbuf* value = nullptr;
  int hit = 0;
  if (acedGetSym(L"TvxGlobalSw2002", &value) == RTNORM && value) {
    long v = value->restype == RTSHORT ? value->resval.rint : value->restype == RTLONG ? value->resval.rlong : 0;
    hit = (v & bits) ? 1 : 0;
  }
  if (value) acutRelRb(value);
  return hit;
}

// out may be the same array as point, as in the drag sampler, because the direction is settled
// first and each component is read before it is overwritten. From base (0,0), point (5,3) gives
// (5,0) and (3,3) gives (0,3).
void Tvx_OrthoPoint(ads_point out, const ads_point base, const ads_point point) {
  // Equal offsets give the vertical projection.
  bool horizontal = std::fabs(point[0] - base[0]) > std::fabs(point[1] - base[1]);
  out[0] = horizontal ? point[0] : base[0];
  out[1] = horizontal ? base[1] : point[1];
  out[2] = point[2];
}

int Tvx_IsOrthoMode() {
  return ShortVar(L"ORTHOMODE", 0) == 1 ? 1 : 0;
}

void Tvx_SetLastPointVar(const ads_point point) {
  resbuf last{};
  last.restype = RT3DPOINT;
  last.resval.rpoint[0] = point[0];
  last.resval.rpoint[1] = point[1];
  last.resval.rpoint[2] = point[2];
  acedSetVar(L"LASTPOINT", &last);
}

void Tvx_IdentityMatrix(ads_matrix out) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out[r][c] = r == c ? 1.0 : 0.0;
}

void Tvx_MultiplyMatrix(const ads_matrix a, const ads_matrix b, ads_matrix out) {
  // The product is built apart from out; writing into out directly would spoil the factors when it
  // is also a or b.
  ads_matrix product;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      product[r][c] = 0.0;
      for (int k = 0; k < 4; ++k) product[r][c] += a[r][k] * b[k][c];
    }
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out[r][c] = product[r][c];
}

namespace {

int DragFromBaseSampler(ads_point point, ads_matrix matrix) {
  CDocData* data = Tvx_CurDocData();
  if (!data) return RTERROR;
  data->ErasePreview();
  AcGePoint3d basePoint = data->GetDragBasePoint();
  ads_point base = {basePoint.x, basePoint.y, basePoint.z};
  // A local copy: the orthogonal projection changes the preview alone, so Tvx_DragSelection has to
  // project the final point itself.
  ads_point cursor = {point[0], point[1], 0.0};
  if (Tvx_IsOrthoMode()) Tvx_OrthoPoint(cursor, base, cursor);
  // A cursor practically on the base gets no rubber line, but the matrix is still computed.
  if (AcGePoint3d(cursor[0], cursor[1], cursor[2]).distanceTo(basePoint) >= 1e-6) {
    data->SetPreviewVectors(acutBuildList(RTSHORT, 256, RTPOINT, base, RTPOINT, cursor, 0));
    resbuf rb{};
    if (acedGetVar(L"VIEWCTR", &rb) == RTNORM)
      data->m_ptPreviewViewCtr.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
    if (acedGetVar(L"VIEWSIZE", &rb) == RTNORM) data->m_dPreviewViewSize = rb.resval.rreal;
    data->DrawPreview();
  }
  // The offset is taken in the current UCS and turned into a world vector before it fills the
  // translation column. Base (1,1,0) and cursor (4,1,0) give a move of (3,0,0).
  ads_point move = {cursor[0] - base[0], cursor[1] - base[1], cursor[2] - base[2]}, world;
  Tvx_UcsToWcsVector(world, move);
  ads_matrix shift;
  Tvx_IdentityMatrix(shift);
  for (int i = 0; i < 3; ++i) shift[i][3] = world[i];
  // With shift on the left, the translation acts after whatever matrix already holds.
  Tvx_MultiplyMatrix(shift, matrix, matrix);
  return RTNORM;
}
}  // namespace

int Tvx_DragSelection(const ads_name ss, const ads_point base, const TCHAR* prompt, ads_point out) {
  CDocData* data = Tvx_CurDocData();
  if (!data) return -1;
  // The sampler reads the base point from the document record, so it has to be there before
  // acedDragGen runs.
  data->SetDragBasePoint(AcGePoint3d(base[0], base[1], base[2]));
  // With LASTPOINT at the base, relative input such as @10,0 counts from it.
  Tvx_SetLastPointVar(base);
  // Cleared before the new monitor starts, so that a snap from an earlier drag cannot count for
  // this one.
  data->m_bSnappedPick = false;
  delete data->m_pMonitor;
  data->m_pMonitor = new asdkInputPointMonitor(1, acDocManager->curDocument());
  Tvx_HighlightSelSet(ss, 1);
  ads_point result;
  int status = acedDragGen(ss, prompt, 0, DragFromBaseSampler, result);
  Tvx_HighlightSelSet(ss, 0);
  data->ErasePreview();
  TvxReactorDocData* watch = Tvx_GetReactorDocData();
  bool snapped = data->m_bSnappedPick || (watch && watch->m_bKeyPointPick);
  delete data->m_pMonitor;
  data->m_pMonitor = nullptr;
  // The steps above run whatever the status, so a cancelled drag also loses its highlight, preview
  // and monitor.
  if (status != RTNORM) return -1;
  // A snapped point is kept exactly as picked; projecting it would move it off the geometry it was
  // snapped to.
  if (snapped || !Tvx_IsOrthoMode()) {
    out[0] = result[0];
    out[1] = result[1];
    out[2] = result[2];
  } else {
    Tvx_OrthoPoint(out, base, result);
  }
  return 0;
}

int Tvx_DragSsFromBase(const ads_name ss, const ads_point base, const TCHAR* prompt, ads_point out) {
  return Tvx_DragSelection(ss, base, prompt, out);
}

double Tvx_FoldAngleSigned(double angle) {
  if (angle >= -kPi && angle <= kPi) return angle;
  // fmod keeps the sign and leaves a magnitude below 2 pi, so one correction is enough: 4 becomes
  // 4 - 6.283 = -2.283, and -4 becomes 2.283.
  double folded = std::fmod(angle, 2 * kPi);
  if (folded > kPi) folded -= 2 * kPi;
  if (folded < -kPi) folded += 2 * kPi;
  return folded;
}

void Tvx_ReadDraftLine(CString& ltype, int& color) {
  TCHAR text[256] = L"";
  Tvx_GetCfgCmnStr(L"TvxLineType/Lin001", text, L"");
  ltype = text;
  if (ltype.IsEmpty() || ltype.CompareNoCase(L"BYLAYER") == 0) {
    Tvx_GetCfgCmnStr(L"TvxLineType/Lln001", text, L"DRAFT");
    ltype = text;
  }
  color = Tvx_GetCfgCmnInt(L"TvxLineType/Col001", 134);
  // 256 is the host's ByLayer colour, treated like a BYLAYER line type above; 0 is kept.
  if (color < 0 || color == 256) color = Tvx_GetCfgCmnInt(L"TvxLineType/Lcl001", 134);
}

int Tvx_WriteSelectionToDrawing(const TCHAR* path, const AcGePoint3d& base, const ads_name ss) {
  AcDbObjectIdArray ids;
  Tvx_SsToIds(ss, ids);
  AcDbDatabase* source = Tvx_WorkingDatabase();
  if (!source) return 0;
  // This database lives in memory without a document and is owned here, so each later return has
  // to delete it first.
  auto* target = new AcDbDatabase(true, true);
  AcDbBlockTable* table = nullptr;
  AcDbObjectId modelSpace;
  if (target->getBlockTable(table, AcDb::kForRead) != Acad::eOk) {
    delete target;
    return 0;
  }
  bool found = table->getAt(ACDB_MODEL_SPACE, modelSpace) == Acad::eOk;
  table->close();
  AcDbIdMapping mapping;
  if (!found || source->wblockCloneObjects(ids, modelSpace, mapping, AcDb::kDrcIgnore, false) != Acad::eOk) {
    delete target;
    return 0;
  }
  target->setInsbase(base);

  // Groups: the cloned members of each group that has any, in a new group of the new drawing.
  AcDbDictionary* groups = nullptr;
  if (source->getGroupDictionary(groups, AcDb::kForRead) != Acad::eOk) {
    delete target;
    return 0;
  }
  std::vector<AcDbObjectIdArray> members;
  AcDbDictionaryIterator* it = groups->newIterator();
  for (; it && !it->done(); it->next()) {
    AcDbObject* object = nullptr;
    if (it->getObject(object, AcDb::kForRead) != Acad::eOk) continue;
    AcDbObjectIdArray cloned;
    if (auto* group = AcDbGroup::cast(object)) {
      AcDbObjectIdArray all;
      group->allEntityIds(all);
      for (AcDbObjectId id : all) {
        // The mapping filled by the cloning translates a source id into its clone. A member
        // outside the selection has no clone and drops out of the new group.
        AcDbIdPair pair(id, AcDbObjectId::kNull, false);
        if (mapping.compute(pair) && pair.isCloned() && !pair.value().isNull()) cloned.append(pair.value());
      }
    }
    object->close();
    // Groups without a clone are left out, so the names number the remaining ones: if the second
    // of three has none, the third becomes 2XX.
    if (!cloned.isEmpty()) members.push_back(cloned);
  }
  delete it;
  groups->close();
  if (!members.empty()) {
    AcDbDictionary* targetGroups = nullptr;
    if (target->getGroupDictionary(targetGroups, AcDb::kForWrite) != Acad::eOk) {
      delete target;
      return 0;
    }
    for (int k = static_cast<int>(members.size()); k >= 1; --k) {
      auto* group = new AcDbGroup(L"", true);
      CString name;
      name.Format(L"%dXX", k);
      AcDbObjectId groupId;
      // After a successful setAt the drawing owns the group, which must then be closed and not
      // deleted; after a failure it still has to be deleted here.
      if (targetGroups->setAt(name, group, groupId) != Acad::eOk) {
        delete group;
        continue;
      }
      group->append(members[static_cast<size_t>(k - 1)]);
      group->close();
    }
    targetGroups->close();
  }
  target->setDimscale(source->dimscale());
  Acad::ErrorStatus saved = target->saveAs(path, true, AcDb::kDHL_AC1032);
  delete target;
  return saved == Acad::eOk ? 1 : 0;
}

bool Tvx_IsStraightKind(int kind) {
  return kind == kTvxKindLine || kind == kTvxKindXline || kind == kTvxKindRay;
}

AcGeVector3d Tvx_CurveDirection(const TvxCurveInfo& curve) {
  return curve.m_nKind == kTvxKindLine ? curve.m_pt2 - curve.m_pt1 : curve.m_vec;
}

// info already holds the mask, ids and pick point when the geometry turns out unreadable, so false
// does not mean that info is unchanged.
bool Tvx_ReadSelectInfo(TvxSelectInfo& info, AcDbObjectId id, const AcGePoint3d& pick, int mask) {
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) return false;
  info.m_nMask = mask;
  info.m_idPicked = id;
  info.m_idHilite = id;
  info.m_ptPick = pick;
  bool ok = info.m_curve.Read(e, 1.0);
  e->close();
  return ok;
}
