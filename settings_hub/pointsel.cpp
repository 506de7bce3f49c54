#include "pointsel.h"

#include <cmath>
#include <memory>
#include <new>

#include "arrows.h"
#include "db/dbads.h"
#include "drag_filter.h"
#include "tvx_bind.h"
#include "tvx_curvepick.h"
#include "tvx_pick.h"
#include "tvx_settings.h"
#include "tvxdll_exports.h"

namespace {

constexpr int kSelPoint = 0x2;
constexpr int kSelCancel = 0x100;
constexpr int kSelError = 0x200;
// The request is repeated after this many input errors at most.
constexpr int kMaxInputErrors = 8;
// The prompt line holds 40 blanks, a carriage return, the prompt and a blank in 128 characters.
constexpr int kMaxGetPointPrompt = 85;

CDrag* s_pGetPoint = nullptr;

bool ReadPoint(const wchar_t* name, AcGePoint3d& point) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM || (rb.restype != RTPOINT && rb.restype != RT3DPOINT)) return false;
  point.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.restype == RT3DPOINT ? rb.resval.rpoint[2] : 0.0);
  return true;
}

double ReadReal(const wchar_t* name) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM || rb.restype != RTREAL) return 0.0;
  return rb.resval.rreal;
}

int ReadInt(const wchar_t* name) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM) return 0;
  if (rb.restype == RTSHORT) return rb.resval.rint;
  if (rb.restype == RTLONG) return static_cast<int>(rb.resval.rlong);
  return 0;
}

void EraseRubberBand(CDrag* work, bool draw) {
  if (!work->m_pHilite) return;
  if (draw) acedGrVecs(work->m_pHilite, nullptr);
  acutRelRb(work->m_pHilite);
  work->m_pHilite = nullptr;
}

}  // namespace

CString Tvx_SelPrompt(const wchar_t* prompt, const wchar_t* def, int maxLen) {
  CString text = prompt && prompt[0] ? prompt : def;
  if (!text.IsEmpty() && text[0] == L'\n') text = text.Mid(1);
  if (text.IsEmpty()) text = def;
  if (text.GetLength() > maxLen) text = text.Left(maxLen);
  return text;
}

bool Tvx_SnapLockAccepts(const ads_point point) {
  ads_point snapped;
  return Tvx_OsnapPoint(point, snapped) != RTERROR;
}

bool Tvx_GetLastPoint(AcGePoint3d& point) {
  return ReadPoint(L"LASTPOINT", point);
}

void Tvx_ResetSelectInfos(TvxSelectInfo* records, int end, int first) {
  if (!records) return;
  for (int i = first; i < end; ++i) {
    TvxSelectInfo& r = records[i];
    if (!r.m_idHilite.isNull()) r.Highlight(0);
    r.m_nSavedOsmode = 0;
    r.m_bOsFrozen = 0;
    r.m_path = AcDbFullSubentPath();
    r.m_ptPick.set(0, 0, 0);
    r.m_bNested = 0;
    r.m_bHilited = 0;
    r.m_bWhole = 0;
    r.m_idPicked = AcDbObjectId::kNull;
    r.m_idHilite = AcDbObjectId::kNull;
    TvxSelectInfo* owner = r.m_curve.m_pOwner;
    r.m_curve = TvxCurveInfo{};
    r.m_curve.m_pOwner = owner;
  }
}

int Tvx_RubberBandSampler(ads_point point, ads_matrix matrix) {
  CDrag* work = s_pGetPoint;
  if (!work) return RTERROR;
  int resultTmp = Tvx_GetCfgCurInt(L"ResultTmp", 0);
  if (resultTmp != 0) {
    Tvx_SetCfgCurInt(L"ResultTmp", 0);
    if (resultTmp == 1) work->m_nSampleCount = 0;
  }
  if (work->m_bRestart) {
    work->m_bRestart = 0;
    work->m_nSampleCount = work->m_nSampleLimit;
  }
  AcGePoint3d now(point[0], point[1], point[2]);
  work->m_ptPrev = work->m_bHasPrev ? work->m_ptCur : now;
  work->m_bHasPrev = 1;
  work->m_ptCur = now;

  AcGePoint3d viewCtr;
  ReadPoint(L"VIEWCTR", viewCtr);
  double viewSize = ReadReal(L"VIEWSIZE");
  if (!viewCtr.isEqualTo(work->m_ptViewCtr) || viewSize != work->m_dViewSize) {
    // The view changed: what was drawn is gone already.
    EraseRubberBand(work, false);
    work->m_ptViewCtr = viewCtr;
    work->m_dViewSize = viewSize;
  } else {
    EraseRubberBand(work, true);
  }
  if (!work->m_bHasInputBase) return RTNORM;

  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) matrix[r][c] = r == c ? 1.0 : 0.0;
  AcGePoint3d target = work->m_ptCur;
  if (ReadInt(L"ORTHOMODE") == 1) work->OrthoPoint(target, work->m_ptInputBase, work->m_ptCur);
  matrix[0][3] = target.x - work->m_ptInputBase.x;
  matrix[1][3] = target.y - work->m_ptInputBase.y;
  matrix[2][3] = target.z - work->m_ptInputBase.z;

  ads_point from = {work->m_ptInputBase.x, work->m_ptInputBase.y, work->m_ptInputBase.z};
  ads_point to = {target.x, target.y, target.z};
  resbuf* list = acutBuildList(RTSHORT, 256, RTPOINT, from, RTPOINT, to, 0);
  if (list) {
    work->m_pHilite = list;
    acedGrVecs(list, nullptr);
  } else {
    acutPrintf(L"\nads_buildlist() エラー: メモリーが足りません");
  }
  work->m_ptLast = work->m_ptCur;
  return RTNORM;
}

TVX_EXPORT int dll_tvx_getpoint(const double* base, const wchar_t* prompt, double* point) {
  std::unique_ptr<CDrag> work(new (std::nothrow) CDrag());
  if (!work) return kSelError;
  work->BeginJob(&s_pGetPoint, kDragTmpPoint | kDragPointInput | kDragFreezeOsnap);
  CString text = Tvx_SelPrompt(prompt, L"点を指示: ", kMaxGetPointPrompt);
  work->m_pHilite = nullptr;
  work->m_bHasInputBase = 0;
  AcGePoint3d lastPoint;
  bool hadLastPoint = false;
  if (base) {
    work->m_ptInputBase.set(base[0], base[1], base[2]);
    work->m_bHasInputBase = 1;
    hadLastPoint = Tvx_GetLastPoint(lastPoint);
    ads_point p = {base[0], base[1], base[2]};
    Tvx_SetLastPoint(p);
  }
  work->m_nSnapStatus = RTERROR;
  int dragMode = Tvx_GetDragMode();
  Tvx_SetCfgDocInt(work->m_pDoc, L"FreezeDragMode", 1);
  work->m_bDragMode2 = dragMode == 2 ? 1 : 0;
  if (!work->m_bDragMode2) Tvx_SetDragMode(2);
  ReadPoint(L"VIEWCTR", work->m_ptViewCtr);
  work->m_dViewSize = ReadReal(L"VIEWSIZE");
  work->m_nSampleCount = work->m_nSampleLimit;
  work->m_bAppInt = 0;
  acedPrompt(CString(L"\n") + text);
  work->ResetAppInt();

  CDrag* previous = nullptr;
  if (thunk_CurWork_DragCtrl(&previous) && previous) work->m_bDragMode2 = previous->m_bDragMode2;
  thunk_Start_DragFilter(work->m_pDoc, work.get());

  CString line;
  line.Format(L"                                        %c%s ", L'\r', text.GetString());
  ads_point picked = {0, 0, 0};
  int status = RTERROR;
  for (int errors = 0;;) {
    s_pGetPoint = work.get();
    work->BeginDrag(L"TvxDragGen", nullptr, false);
    status = work->DragGen(work->m_tmpSS, line.GetString(), 0, Tvx_RubberBandSampler, picked);
    work->EndDrag();
    if (status == RTNORM) {
      if (Tvx_GetSnapLockMode() == 0 || work->ClearAppInt()) break;
      if (Tvx_SnapLockAccepts(picked)) break;
      continue;
    }
    if (status == RTERROR && ++errors < kMaxInputErrors) continue;
    break;
  }

  thunk_End_DragFilter(work->m_pDoc);
  if (previous) {
    previous->m_bDragMode2 = work->m_bDragMode2;
    thunk_Start_DragFilter(previous->m_pDoc, previous);
  }

  int result = 0;
  if (status == RTCAN) {
    result = kSelCancel;
  } else if (status == RTNORM) {
    result = kSelPoint;
    AcGePoint3d p(picked[0], picked[1], picked[2]);
    if (work->m_bHasInputBase && ReadInt(L"ORTHOMODE") == 1) work->OrthoPoint(p, work->m_ptInputBase, p);
    if (point) {
      point[0] = p.x;
      point[1] = p.y;
      point[2] = p.z;
    }
  }

  EraseRubberBand(work.get(), true);
  Tvx_SetCfgDocInt(work->m_pDoc, L"FreezeDragMode", 0);
  Tvx_SetDragMode(work->m_bDragMode2 ? 2 : 0);
  if (base && hadLastPoint) {
    ads_point p = {lastPoint.x, lastPoint.y, lastPoint.z};
    Tvx_SetLastPoint(p);
  }
  work.reset();
  s_pGetPoint = nullptr;
  return result;
}

namespace {

int TvxNeaOneSelectAndHilight(CDrag* work, TvxSelectInfo* info, const ads_point point) {
  Tvx_ResetSelectInfos(info, 1, 0);
  ads_name ent = {0, 0};
  ads_point at = {point[0], point[1], point[2]};
  ads_matrix xform;
  resbuf* containers = nullptr;
  if (acedNEntSelP(nullptr, ent, at, 1, xform, &containers) != RTNORM) {
    acutRelRb(containers);
    work->m_bDynSel = Tvx_GetCfgCmnInt(L"DynSelMode", 1);
    if (work->m_bDynSel == 0) return 0;
    AcDbObjectId kept;
    double best = 0;
    for (int i = 0; i < work->m_crossBoxIds.length(); ++i) {
      AcDbObjectId id = work->m_crossBoxIds[i];
      if (!Tvx_MatchKindById(id, info->m_nMask)) continue;
      double distance = 0;
      AcGePoint3d nearest;
      if (!Tvx_NearestPointOnCurve(work->m_ptPrev, id, &distance, &nearest)) continue;
      if (kept.isNull() ? distance <= 0 : !(distance < best - 1e-8)) continue;
      AcDbEntity* entity = nullptr;
      if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk || !entity) {
        acutPrintf(L"\nTvxError: TvxNeaOneSelectAndHilight[acdbGetObjectId-1]\n");
        return 0;
      }
      info->m_curve.Read(entity, 1.0);
      entity->close();
      kept = id;
      best = distance;
      info->m_ptPick = nearest;
      info->m_idPicked = id;
      info->m_idHilite = id;
    }
    if (kept.isNull()) return 0;
    info->Highlight(1);
    info->m_bHilited = 0;
    return 1;
  }

  AcDbObjectId picked;
  if (acdbGetObjectId(picked, ent) != Acad::eOk) {
    acutRelRb(containers);
    acutPrintf(L"\nTvxError: TvxNeaOneSelectAndHilight[acdbGetObjectId-1]\n");
    return 0;
  }
  info->m_idPicked = picked;
  if (containers) {
    info->m_idPicked = picked;
    if (!info->SetFromNested(xform, xform[0][0])) {
      acutRelRb(containers);
      return 0;
    }
    info->m_bNested = 1;
    // The picked object, then its containers innermost first; the path runs the other way.
    AcDbObjectIdArray ids;
    ids.append(picked);
    for (const resbuf* rb = containers; rb; rb = rb->rbnext) {
      AcDbObjectId c;
      if (rb->restype == RTENAME && acdbGetObjectId(c, rb->resval.rlname) == Acad::eOk) ids.append(c);
    }
    acutRelRb(containers);
    AcDbObjectIdArray path;
    for (int i = ids.length() - 1; i >= 0; --i) path.append(ids[i]);
    info->m_path = AcDbFullSubentPath(path);
    info->m_idHilite = path[0];
  } else {
    AcDbEntity* entity = nullptr;
    if (acdbOpenAcDbEntity(entity, picked, AcDb::kForRead) != Acad::eOk || !entity) {
      acutPrintf(L"\nTvxError: TvxNeaOneSelectAndHilight[acdbOpenAcDbEntity-0]\n");
      return 0;
    }
    info->m_idHilite = picked;
    info->m_curve.Read(entity, 1.0);
    entity->close();
  }
  if (!Tvx_MatchKindById(picked, info->m_nMask)) return 0;
  info->m_ptPick.set(point[0], point[1], point[2]);
  info->m_bHilited = 1;
  info->Highlight(1);
  return 1;
}

}  // namespace

TVX_EXPORT int dll_tvx_nea1sel_sub(CDrag* work, TvxSelectInfo* info, const double* point) {
  if (!work || !info || !point) return 0;
  ads_point copy = {point[0], point[1], point[2]};
  return TvxNeaOneSelectAndHilight(work, info, copy);
}

TVX_EXPORT int dll_tvx_highlight_sub(TvxSelectInfo* info, const double* point) {
  if (!info || !point) return 0;
  ads_point copy = {point[0], point[1], point[2]};
  return TvxSelectAndHilight(info, copy, Tvx_GetDraftLineType().GetString(), Tvx_GetDraftColor());
}
