/*
 * Runs the interactive object and point picks of the selection exports. Each export fills a
 * SelRequest and hands it to RunSelection, which creates the command object for that kind,
 * attaches it to the document's drag filter, waits for the click and turns the outcome into result
 * bits. While the host waits, cursor moves reach OnInputPoint, where SelectAndHilight keeps the
 * record m_info in step with the object under the cursor. The click itself looks nothing up:
 * RunSelection reads whatever the last cursor move left in that record. Filter, message hook and
 * highlight have to be undone before the command object is destroyed.
 */
#include "entsel.h"

#include <cwctype>
#include <memory>
#include <new>

#include "arrows.h"
#include "doc_reactor.h"
#include "hub_host.h"
#include "pointsel.h"
#include "tvx_bind.h"
#include "tvx_dlgdriver.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_settings.h"
#include "tvxdll_exports.h"

namespace {

// Result bits of the exports. A click on empty space gives 0x2 and a click on an accepted object
// gives 0x1 | 0x2 = 0x3, so an object never comes without a point.
constexpr int kSelObject = 0x1;
constexpr int kSelPoint = 0x2;
constexpr int kSelCancel = 0x100;
constexpr int kSelError = 0x200;
constexpr int kDefaultKinds = 0x3F;
// The command-line text is built in 128 characters with the leading line feed.
constexpr int kMaxPrompt = 126;

// kP, kP2 and kPW accept a point or an object through acedGetPoint; the others wait in a drag. kPW
// and kW also forward each cursor move to a command object of the caller.
enum class SelKind { kEntsel, kP, kP2, kPW, kW, kKeepHi };

bool IsPointClass(SelKind k) {
  return k == SelKind::kP || k == SelKind::kP2 || k == SelKind::kPW;
}

// Code 0 is the WCS and code 1 the UCS. The output starts as a copy of the input, so a transform
// that fails without writing leaves the point as it was.
AcGePoint3d WcsToUcs(const AcGePoint3d& p) {
  resbuf from{}, to{};
  from.restype = to.restype = RTSHORT;
  from.resval.rint = 0;
  to.resval.rint = 1;
  ads_point in = {p.x, p.y, p.z}, out = {p.x, p.y, p.z};
  acedTrans(in, &from, &to, 0, out);
  return AcGePoint3d(out[0], out[1], out[2]);
}

int HighlightVar() {
  resbuf rb{};
  // An unreadable HIGHLIGHT counts as on.
  if (acedGetVar(L"HIGHLIGHT", &rb) != RTNORM || rb.restype != RTSHORT) return 1;
  return rb.resval.rint;
}

// Two tests of different strength. The return value needs both the draft line type and the draft
// color; the optional flag is already set by either one alone, or by line type HOJO. With the
// right line type but another color the result is false and the flag true. If the object cannot be
// opened the flag is not written, so the caller must preset it.
bool IsDraft(const AcDbObjectId& id, const wchar_t* draftLineType, int draftColor,
             bool* isHojoOrDraft = nullptr) {
  AcDbEntity* ent = nullptr;
  if (acdbOpenAcDbEntity(ent, id, AcDb::kForRead) != Acad::eOk || !ent) return false;
  CString lt;
  int color = 0;
  Tvx_GetEffectiveLinetypeColor(ent, lt, color);
  ent->close();
  if (isHojoOrDraft)
    *isHojoOrDraft =
        lt.CompareNoCase(draftLineType) == 0 || lt.CompareNoCase(L"HOJO") == 0 || color == draftColor;
  return lt.CompareNoCase(draftLineType) == 0 && color == draftColor;
}

// The nesting path (outermost first, innermost last) that the drag filter reported for `id`.
bool NestedPath(const CDrag* work, const AcDbObjectId& id, AcDbObjectIdArray* path) {
  if (!work->m_nestedApertureIds) return false;
  const TvxIdArrays& all = *work->m_nestedApertureIds;
  for (int i = 0; i < all.length(); ++i) {
    const AcDbObjectIdArray& p = all[i];
    // A path with a single id is an object directly in the drawing, so only longer paths count as
    // nested.
    if (p.length() > 1 && p[0] == id) {
      *path = p;
      return true;
    }
  }
  return false;
}

// Null ids are what marks the record as empty. The path and the curve data are left behind, so
// they may only be read while the ids are set.
void ClearRecordIds(TvxSelectInfo* info) {
  info->m_idHilite = AcDbObjectId::kNull;
  info->m_idPicked = AcDbObjectId::kNull;
  info->m_bNested = 0;
}

// The common routine of both public forms and of OnInputPoint. It drops the previous highlight
// first, then chooses one object from the pick box and records it if its kind is wanted. The
// return value does not tell whether the object was accepted; for that, test the ids in the
// record.
int SelectAndHilight(CDrag* work, const AcDbObjectId* keep, TvxSelectInfo* info, const wchar_t* draftLineType,
                     int draftColor) {
  if (!work || !info) return 0;
  if (!info->m_idHilite.isNull()) {
    // The kept object loses only its record here and not its highlight, so it does not go dark
    // when the cursor leaves it.
    if (!keep || info->m_idHilite != *keep) info->Highlight(0);
    ClearRecordIds(info);
  }
  if (Tvx_GetCfgDocInt(work->m_pDoc, L"IsAppInt", 0) == 1) return 0;
  // Stays at 0 for an empty pick box, a failed open and a refused kind; only acceptance below sets
  // it to 1.
  Tvx_SetCfgCurStr(L"OBJECTSELECT", L"0");
  if (work->m_pickBoxIds.isEmpty()) {
    ClearRecordIds(info);
    return 0;
  }
  AcDbObjectId id = work->m_pickBoxIds[0];
  AcDbObjectIdArray path;
  bool nested = NestedPath(work, id, &path);
  // A draft object on top gives way to the first object beneath it that is not draft-like. With
  // the stack draft line, HOJO line, wall line the third is taken. If nothing else qualifies, the
  // draft object itself stays chosen. Nested picks skip this search.
  if (!nested && draftLineType && draftLineType[0] && draftColor != -1 &&
      IsDraft(id, draftLineType, draftColor)) {
    for (int i = 1; i < work->m_pickBoxIds.length(); ++i) {
      bool draftLike = true;
      // The flag is preset to true, so an object that cannot be opened is passed over like a draft
      // one.
      IsDraft(work->m_pickBoxIds[i], draftLineType, draftColor, &draftLike);
      if (!draftLike) {
        id = work->m_pickBoxIds[i];
        break;
      }
    }
  }
  // For a nested pick the innermost object is tested for its kind, while the outermost container
  // is what the record names for highlighting.
  AcDbObjectId pickedId = nested ? path[path.length() - 1] : id;
  AcDbEntity* ent = nullptr;
  if (acdbOpenAcDbEntity(ent, pickedId, AcDb::kForRead) != Acad::eOk || !ent) {
    acutPrintf(L"\nTvxError: TvxSelectAndHilight[acdbOpenAcDbEntity]\n");
    return 0;
  }
  info->m_idPicked = pickedId;
  if (!nested) {
    info->m_idHilite = id;
    info->m_path = AcDbFullSubentPath();
    info->m_curve.Read(ent, 1.0);
  } else {
    // The geometry record of a nested pick needs the containers' transform, which the input
    // events do not report yet: the record keeps the path and ids only.
    info->m_idHilite = path[0];
    info->m_path = AcDbFullSubentPath(path);
    info->m_bNested = 1;
  }
  // The match runs while the object is still open and after the record is filled, since it
  // receives both.
  bool accepted = Tvx_MatchSelectKind(ent, info, nested ? 1 : 0) != 0;
  ent->close();
  if (accepted) {
    Tvx_SetCfgCurStr(L"OBJECTSELECT", L"1");
    info->Highlight(1);
    info->m_bHilited = 1;
    return 1;
  }
  ClearRecordIds(info);
  return 1;
}

// ---- the command objects ----

class CDragSelBase : public CDrag {
 public:
  explicit CDragSelBase(SelKind kind) : m_kind(kind) {}
  void OnInputPoint(AcGiViewportDraw* drawContext, AcGePoint3d point, int osnapMask, int ortho,
                    bool& pointChanged) override;

  // The members are public because RunSelection fills them in before the pick and reads them
  // afterwards.
  SelKind m_kind;
  TvxSelectInfo m_info;
  CString m_prompts[2];
  // Neither prompt index equals -1, so the first call shows its prompt even when only changes are
  // to be shown.
  int m_nShown = -1;
  AcDbObjectId m_keep;
  // Both caller pointers are borrowed and may be null; they have to outlive the pick.
  CDrag* m_pCallerWork = nullptr;
  TvxSelectInfo* m_pCallerInfo = nullptr;

 private:
  void ShowPrompt(bool onlyWhenChanged);
};

// Index 0 is the prompt for a point or an object, index 1 the prompt for a point only.
void CDragSelBase::ShowPrompt(bool onlyWhenChanged) {
  if (thunk_bIsKitenMode()) return;
  int index = m_bDynSel ? 0 : 1;
  if (onlyWhenChanged && index == m_nShown) return;
  m_nShown = index;
  ArxCmdSetText(m_prompts[index].GetString());
  if (m_kind == SelKind::kPW) ArxCmdSetText(m_prompts[index].GetString());
  // The blanks wipe the old text, then the carriage return goes back to the start of the line so
  // that the new prompt overwrites it.
  acutPrintf(L"                                        %c%s", L'\r', m_prompts[index].GetString());
}

void CDragSelBase::OnInputPoint(AcGiViewportDraw* drawContext, AcGePoint3d point, int osnapMask, int ortho,
                                bool& pointChanged) {
  const wchar_t* draftLt = Tvx_GetDraftLineType().GetString();
  int draftColor = Tvx_GetDraftColor();
  AcGePoint3d ucs = WcsToUcs(point);
  if (IsPointClass(m_kind)) {
    // The freeze is lifted at the start of every move and set again below only if an object was
    // found, so it cannot outlast the object that caused it.
    Tvx_FreezeOsMode(0);
    ReadDynSelMode();
    ShowPrompt(m_kind == SelKind::kP2);
  } else if (m_kind == SelKind::kW) {
    Tvx_FreezeOsMode(0);
  }
  // Only kP2 passes the kept object on. kKeepHi lets the highlight drop and puts it back further
  // down.
  if (m_kind == SelKind::kP2)
    SelectAndHilight(this, &m_keep, &m_info, draftLt, draftColor);
  else
    SelectAndHilight(this, nullptr, &m_info, draftLt, draftColor);
  bool picked = !m_info.m_idPicked.isNull();
  if (picked) pointChanged = true;
  if (IsPointClass(m_kind) && picked) Tvx_FreezeOsMode(1);
  // SelectAndHilight may just have unhighlighted this very object, so the highlight is renewed on
  // every move.
  if (m_kind == SelKind::kKeepHi && !m_keep.isNull()) Tvx_HighlightWhole(m_keep, 1);
  if (m_kind == SelKind::kPW || m_kind == SelKind::kW) {
    if (picked) m_info.m_ptPick = ucs;
    // The record is copied before the caller's object is called, so that its OnInputPoint already
    // sees the selection of this move. pointChanged may arrive there as true because of the pick.
    if (m_pCallerInfo) *m_pCallerInfo = m_info;
    if (m_pCallerWork) {
      m_pCallerWork->OnInputPoint(drawContext, point, osnapMask, ortho, pointChanged);
      if (pointChanged) Tvx_FreezeOsMode(1);
    }
  }
}

// The six classes differ only in the kind they pass on; all behavior sits in the base class and
// branches on m_kind.
class CDragEntsel : public CDragSelBase {
 public:
  CDragEntsel() : CDragSelBase(SelKind::kEntsel) {}
};
class CDragEntselP : public CDragSelBase {
 public:
  CDragEntselP() : CDragSelBase(SelKind::kP) {}
};
class CDragEntselP2 : public CDragSelBase {
 public:
  CDragEntselP2() : CDragSelBase(SelKind::kP2) {}
};
class CDragEntselPW : public CDragSelBase {
 public:
  CDragEntselPW() : CDragSelBase(SelKind::kPW) {}
};
class CDragEntselW : public CDragSelBase {
 public:
  CDragEntselW() : CDragSelBase(SelKind::kW) {}
};
class CDragEntselKeepHi : public CDragSelBase {
 public:
  CDragEntselKeepHi() : CDragSelBase(SelKind::kKeepHi) {}
};

// The running command object of each export, or null between picks. The slots do not own the
// object: RunSelection does, and it clears the slot at the end.
CDrag* s_pEntsel = nullptr;
CDrag* s_pEntselP = nullptr;
CDrag* s_pEntselP2 = nullptr;
CDrag* s_pEntselPW = nullptr;
CDrag* s_pEntselW = nullptr;
CDrag* s_pEntselKeepHi = nullptr;

bool IsRefKeyword(const wchar_t* keyword) {
  return keyword && CString(keyword).CompareNoCase(L"REF") == 0;
}

// Forced picking makes the host look for entities under the cursor even when no object snap asks
// for them. Each switch-on in RunSelection is paired with a switch-off right after the wait.
void SetForcedPick(AcApDocument* doc, bool on) {
  AcEdInputPointManager* manager = doc ? doc->inputPointManager() : nullptr;
  if (!manager) return;
  if (on)
    manager->turnOnForcedPick();
  else
    manager->turnOffForcedPick();
}

// A drag that moves nothing: the target-box cursor and the final click are what counts.
int StillSampler(ads_point, ads_matrix) {
  return RTNORM;
}

// A kinds value of 0 stands for the default mask, and null prompts are passed on to Tvx_SelPrompt
// together with a default text.
struct SelRequest {
  SelKind kind;
  CDrag** current;
  const double* base = nullptr;
  const wchar_t* prompt1 = nullptr;
  const wchar_t* prompt2 = nullptr;
  int kinds = 0;
  const wchar_t* keyword = nullptr;
  CDrag* callerWork = nullptr;
  TvxSelectInfo* callerInfo = nullptr;
  AcDbObjectId keep;
};

// Allocation does not throw; a null result reaches the caller of the export as kSelError.
std::unique_ptr<CDragSelBase> MakeObject(SelKind kind) {
  switch (kind) {
    case SelKind::kEntsel:
      return std::unique_ptr<CDragSelBase>(new (std::nothrow) CDragEntsel());
    case SelKind::kP:
      return std::unique_ptr<CDragSelBase>(new (std::nothrow) CDragEntselP());
    case SelKind::kP2:
      return std::unique_ptr<CDragSelBase>(new (std::nothrow) CDragEntselP2());
    case SelKind::kPW:
      return std::unique_ptr<CDragSelBase>(new (std::nothrow) CDragEntselPW());
    case SelKind::kW:
      return std::unique_ptr<CDragSelBase>(new (std::nothrow) CDragEntselW());
    case SelKind::kKeepHi:
      return std::unique_ptr<CDragSelBase>(new (std::nothrow) CDragEntselKeepHi());
  }
  return nullptr;
}

// Returns 0x100 on cancel, 0x200 if no command object could be made, 0x2 or 0x3 after a click, and
// 0 for any other end of the input. outId is written only together with bit 0x1, and outPoint only
// after a click.
int RunSelection(const SelRequest& req, AcDbObjectId* outId, double* outPoint) {
  std::unique_ptr<CDragSelBase> sel = MakeObject(req.kind);
  if (!sel) return kSelError;
  const bool pointClass = IsPointClass(req.kind);
  std::uint32_t options = kDragTmpPoint | kDragPointInput | kDragFreezeOsnap;
  if (pointClass) {
    options = kDragTmpPoint | kDragPointInput | kDragFreezeDrag;
    if (IsRefKeyword(req.keyword)) options |= kDragKeepGui;
  }
  sel->BeginJob(req.current, options);
  sel->m_nOption |= kDragPickBox;

  if (pointClass) {
    sel->m_prompts[0] = Tvx_SelPrompt(req.prompt1, L"点または, ｵﾌﾞｼﾞｪｸﾄを選択: ", kMaxPrompt);
    sel->m_prompts[1] = Tvx_SelPrompt(req.prompt2, L"点を指示: ", kMaxPrompt);
    if (req.base) {
      sel->m_ptInputBase.set(req.base[0], req.base[1], req.base[2]);
      sel->m_bHasInputBase = 1;
    }
  } else {
    sel->m_prompts[0] = Tvx_SelPrompt(req.prompt1, L"ｵﾌﾞｼﾞｪｸﾄを選択: ", kMaxPrompt);
  }
  sel->m_info.m_nMask = req.kinds == 0 ? kDefaultKinds : req.kinds;
  sel->m_info.m_idPicked = AcDbObjectId::kNull;
  sel->m_info.m_idHilite = AcDbObjectId::kNull;
  // Zero for kP and kPW, the same two kinds that report the innermost object of a nested pick.
  sel->m_info.m_bWhole = (req.kind == SelKind::kP || req.kind == SelKind::kPW) ? 0 : 1;
  sel->m_keep = req.keep;
  sel->m_pCallerWork = req.callerWork;
  sel->m_pCallerInfo = req.callerInfo;
  if (pointClass) {
    sel->m_pPreview = nullptr;
    sel->m_bHasPrev = 0;
    sel->m_bAppInt = 0;
    resbuf rb{};
    if (acedGetVar(L"VIEWCTR", &rb) == RTNORM)
      sel->m_ptViewCtr.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
    if (acedGetVar(L"VIEWSIZE", &rb) == RTNORM) sel->m_dViewSize = rb.resval.rreal;
    sel->m_bDynSel = 1;
  }
  // A handle stored in the settings names the object whose highlight must survive; one that is
  // empty or cannot be resolved leaves req.keep in force.
  if (req.kind == SelKind::kP2) {
    wchar_t handle[256] = L"";
    Tvx_GetCfgCurStr(L"DontUnhilightEntHandle", handle, L"");
    AcDbObjectId keep;
    if (handle[0] && Tvx_HandleToId(handle, keep)) sel->m_keep = keep;
  }

  // Remembered for the end of the pick: Ctrl may flip the setting meanwhile, and the restore below
  // keeps that from reaching the next command.
  int dynSel = Tvx_GetCfgCmnInt(L"DynSelMode", 1);
  const CString& shown = pointClass && !dynSel ? sel->m_prompts[1] : sel->m_prompts[0];
  acedPrompt(CString(L"\n") + shown);

  Tvx_SetRButtonCheck(0);
  sel->ResetAppInt();

  bool winFilter = pointClass || req.kind == SelKind::kW;
  if (winFilter) acedRegisterFilterWinMsg(Tvx_EntselFilterWinMsg);

  // Picks can nest. The object that was attached before is remembered, lends its drag mode to this
  // one, and is attached again after the pick with the mode as it then stands.
  CDrag* previous = nullptr;
  if (thunk_CurWork_DragCtrl(&previous) && previous) sel->m_bDragMode2 = previous->m_bDragMode2;
  thunk_Start_DragFilter(sel->m_pDoc, sel.get());

  ads_point picked = {0, 0, 0};
  int status = RTERROR;
  if (!pointClass) {
    *req.current = sel.get();
    SetForcedPick(sel->m_pDoc, true);
    sel->BeginDrag(L"acedDragGen", nullptr, true);
    if (req.kind == SelKind::kW) Tvx_FreezeOsMode(1);
    status = sel->DragGen(sel->m_tmpSS, L"", 2, StillSampler, picked);
    if (req.kind == SelKind::kW) Tvx_FreezeOsMode(0);
    sel->EndDrag();
    SetForcedPick(sel->m_pDoc, false);
  } else {
    CString line = CString(L"\n") + shown;
    // Repeats the prompt until a click passes the snap lock. Any status other than RTNORM leaves
    // the loop at once, so cancel always works.
    for (;;) {
      *req.current = sel.get();
      if (req.kind != SelKind::kP2) sel->m_nSampleCount = 0;
      SetForcedPick(sel->m_pDoc, true);
      sel->BeginDrag(L"acedGetPoint", nullptr, false);
      // Only kP2 hands its base point to acedGetPoint; for kP and kPW it stays in the command
      // object.
      const bool withBase = req.kind == SelKind::kP2 && sel->m_bHasInputBase;
      ads_point base = {sel->m_ptInputBase.x, sel->m_ptInputBase.y, sel->m_ptInputBase.z};
      status = acedGetPoint(withBase ? base : nullptr, line.GetString(), picked);
      sel->EndDrag();
      SetForcedPick(sel->m_pDoc, false);
      if (status == RTNORM && Tvx_GetSnapLockMode() == 1 && !Tvx_SnapLockAccepts(picked)) continue;
      break;
    }
  }

  if (pointClass) {
    sel->ClearAppInt();
    Tvx_FreezeOsMode(0);
  } else if (req.kind == SelKind::kW) {
    sel->ClearAppInt();
  }
  // The filter holds a plain pointer to the command object, so it has to be detached while that
  // object still exists.
  thunk_End_DragFilter(sel->m_pDoc);
  if (previous) {
    previous->m_bDragMode2 = sel->m_bDragMode2;
    thunk_Start_DragFilter(previous->m_pDoc, previous);
  }
  if (winFilter) acedRemoveFilterWinMsg(Tvx_EntselFilterWinMsg);

  int result = 0;
  if (status == RTCAN) {
    result = kSelCancel;
  } else if (status == RTNORM) {
    result = kSelPoint;
    // The ids are null when the cursor was over nothing or over a refused kind, and the click then
    // counts as a plain point.
    if (!sel->m_info.m_idHilite.isNull()) {
      result |= kSelObject;
      // For an object B inside the block reference A, kP and kPW report B while the other kinds
      // report A.
      bool picked = req.kind == SelKind::kP || req.kind == SelKind::kPW;
      if (outId) *outId = picked ? sel->m_info.m_idPicked : sel->m_info.m_idHilite;
    }
    if (outPoint) {
      outPoint[0] = picked[0];
      outPoint[1] = picked[1];
      outPoint[2] = picked[2];
    }
  }

  if (req.kind == SelKind::kP2) {
    // The vector list is released here and its pointer cleared, so the command object does not go
    // on holding freed memory.
    if (sel->m_pHilite) {
      acedGrVecs(sel->m_pHilite, nullptr);
      acutRelRb(sel->m_pHilite);
      sel->m_pHilite = nullptr;
    }
  }
  if (pointClass) Tvx_SetCfgDocInt(sel->m_pDoc, L"FreezeOsmode", 0);
  // Must come before the object is destroyed, since the record is the only note of what is
  // highlighted.
  if (!sel->m_info.m_idHilite.isNull()) {
    sel->m_info.Highlight(0);
    sel->m_info.m_idHilite = AcDbObjectId::kNull;
  }
  if (pointClass) Tvx_SetCfgCmnInt(L"DynSelMode", dynSel);
  // The slot is nulled along with this, as it would otherwise point to a destroyed object.
  sel.reset();
  *req.current = nullptr;
  return result;
}

}  // namespace

void Tvx_HighlightWhole(const AcDbObjectId& id, int flag) {
  if (id.isNull()) return;
  // Switching off ignores HIGHLIGHT, so a highlight made earlier can still be removed after the
  // variable was changed.
  if (flag && HighlightVar() != 1) return;
  AcDbEntity* ent = nullptr;
  if (acdbOpenAcDbEntity(ent, id, AcDb::kForRead) != Acad::eOk || !ent) return;
  if (flag)
    ent->highlight();
  else
    ent->unhighlight();
  ent->close();
}

// Neither public form uses the point. Without an object to keep, the old highlight is dropped on
// every call.
int TvxSelectAndHilight(CDrag* work, TvxSelectInfo* info, const AcGePoint3d&, const wchar_t* draftLineType,
                        int draftColor) {
  return SelectAndHilight(work, nullptr, info, draftLineType, draftColor);
}

int TvxSelectAndHilight(CDrag* work, const AcDbObjectId& keep, TvxSelectInfo* info, const AcGePoint3d&,
                        const wchar_t* draftLineType, int draftColor) {
  return SelectAndHilight(work, &keep, info, draftLineType, draftColor);
}

unsigned char thunk_bIsKitenMode() {
  using Fn = unsigned char (*)();
  auto fn = Tvx_Bind<Fn>(TVX_MODULE_GUI, "dll_bIsKitenMode", nullptr);
  return fn ? fn() : 0;
}

bool Tvx_EntselFilterWinMsg(MSG* msg) {
  // Returns false on every path, so the host still receives the key.
  if (!msg || msg->message != WM_KEYDOWN || LOWORD(msg->wParam) != VK_CONTROL) return false;
  int dynSel = Tvx_GetCfgCmnInt(L"DynSelMode", 1);
  Tvx_SetCfgCmnInt(L"DynSelMode", dynSel == 0 ? 1 : 0);
  resbuf rb{};
  if (acedGetVar(L"PICKSTYLE", &rb) == RTNORM) acedSetVar(L"PICKSTYLE", &rb);
  return false;
}

TVX_EXPORT int dll_tvx_entsel(const wchar_t* prompt, int kinds, AcDbObjectId* id, double* point) {
  SelRequest r{SelKind::kEntsel, &s_pEntsel};
  r.prompt1 = prompt;
  r.kinds = kinds;
  return RunSelection(r, id, point);
}

// The keyword is only read: REF in any letter case adds kDragKeepGui to the drag options, and
// nothing is written back.
TVX_EXPORT int dll_tvx_entselp(const double* base, const wchar_t* prompt1, const wchar_t* prompt2, int kinds,
                               AcDbObjectId* id, double* point, wchar_t* keyword) {
  SelRequest r{SelKind::kP, &s_pEntselP};
  r.base = base;
  r.prompt1 = prompt1;
  r.prompt2 = prompt2;
  r.kinds = kinds;
  r.keyword = keyword;
  return RunSelection(r, id, point);
}

TVX_EXPORT int dll_tvx_entselp2(const double* base, const wchar_t* prompt1, const wchar_t* prompt2, int kinds,
                                AcDbObjectId* id, double* point, wchar_t* keyword) {
  SelRequest r{SelKind::kP2, &s_pEntselP2};
  r.base = base;
  r.prompt1 = prompt1;
  r.prompt2 = prompt2;
  r.kinds = kinds;
  r.keyword = keyword;
  return RunSelection(r, id, point);
}

// info receives a copy of the record on each cursor move, before work is called; either may be
// null.
TVX_EXPORT int dll_tvx_entselpWD(CDrag* work, TvxSelectInfo* info, const double* base, const wchar_t* prompt1,
                                 const wchar_t* prompt2, int kinds, AcDbObjectId* id, double* point,
                                 wchar_t* keyword) {
  SelRequest r{SelKind::kPW, &s_pEntselPW};
  r.callerWork = work;
  r.callerInfo = info;
  r.base = base;
  r.prompt1 = prompt1;
  r.prompt2 = prompt2;
  r.kinds = kinds;
  r.keyword = keyword;
  return RunSelection(r, id, point);
}

// The last parameter is ignored; this form knows no keyword.
TVX_EXPORT int dll_tvx_entselWD(CDrag* work, TvxSelectInfo* info, const wchar_t* prompt, int kinds,
                                AcDbObjectId* id, double* point, wchar_t*) {
  SelRequest r{SelKind::kW, &s_pEntselW};
  r.callerWork = work;
  r.callerInfo = info;
  r.prompt1 = prompt;
  r.kinds = kinds;
  return RunSelection(r, id, point);
}

TVX_EXPORT int dll_tvx_entsel_KH(const wchar_t* prompt, int kinds, AcDbObjectId keep, AcDbObjectId* id,
                                 double* point) {
  SelRequest r{SelKind::kKeepHi, &s_pEntselKeepHi};
  r.prompt1 = prompt;
  r.kinds = kinds;
  r.keep = keep;
  return RunSelection(r, id, point);
}
