/*
 * Carries an interactive drag command from setup to teardown. BeginJob sets up what the option
 * bits ask for, BeginDrag and EndDrag enclose one drag, BeginSample and EndSample enclose one
 * cursor sample, and the destructor undoes the job by the same option bits. The preview and
 * highlight vector lists stay allocated while they are on screen, because drawing them a second
 * time is what erases them. DRAGMODE is held at 2 during a drag, while m_bDragMode2 remembers
 * whether it was 2 before; that flag decides whether previews are drawn and what is written back.
 * The mode reactor changes the same flag and lists when the user runs a command in mid-drag.
 */
#include "cdrag.h"

#include <cwctype>

#include "tvx_bind.h"
#include "tvx_dlgdriver.h"
#include "tvx_settings.h"

namespace {

const AcGePoint3d kOrigin(0, 0, 0);

// A GUI call whose failure text is not that of a dialog-driver wrapper.
int InvokeGui(const TCHAR* function, const TCHAR* arg, const TCHAR* failure) {
  resbuf* args =
      arg ? acutBuildList(RTSTR, function, RTSTR, arg, RTNONE) : acutBuildList(RTSTR, function, RTNONE);
  resbuf* result = nullptr;
  // A list that could not be built counts as a failed call, so the failure text is printed in that
  // case too.
  int status = args ? acedInvoke(args, &result) : RTERROR;
  acutRelRb(args);
  acutRelRb(result);
  if (status != RTNORM) {
    acutPrintf(L"%s", failure);
    return 0;
  }
  return 1;
}

// Erases vectors drawn with acedGrVecs by drawing them again (the trace is XOR).
void EraseAndRelease(resbuf*& list, bool erase) {
  // The pointer is taken by reference and nulled, so a second call does nothing. With erase false
  // the list is freed without drawing, for vectors that are no longer, or never were, on the
  // screen.
  if (!list) return;
  if (erase) acedGrVecs(list, nullptr);
  acutRelRb(list);
  list = nullptr;
}

bool ReadViewCtr(AcGePoint3d& point) {
  resbuf rb{};
  // On failure the point keeps the value it came in with.
  if (acedGetVar(L"VIEWCTR", &rb) != RTNORM) return false;
  point.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
  return true;
}

double ReadViewSize() {
  resbuf rb{};
  if (acedGetVar(L"VIEWSIZE", &rb) != RTNORM) return 0;
  return rb.resval.rreal;
}

// Tvx_NotifyDrag* hand names as typed; the host compares command names without case.
bool NameHas(const CString& name, const TCHAR* part) {
  CString upper(name);
  upper.MakeUpper();
  // This is a substring test: ZOOM also matches RTZOOM, and VIEW also matches DVIEW.
  return upper.Find(part) >= 0;
}

void CommandLineItemsReset() {
  ArxCmdShowText(9, 0);
  ArxCmdShowText(1, 1);
  ArxCmdSetTextById(9, L"");
}

}  // namespace

int Tvx_GetDragMode() {
  resbuf rb{};
  if (acedGetVar(L"DRAGMODE", &rb) != RTNORM) return 0;
  // The union member has to follow the reported type, so a short is read from rint and anything
  // else from rlong.
  return rb.restype == RTSHORT ? rb.resval.rint : static_cast<int>(rb.resval.rlong);
}

void Tvx_SetDragMode(int value) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = static_cast<short>(value);
  acedSetVar(L"DRAGMODE", &rb);
}

// ---- TvxSelectInfo ----

TvxSelectInfo::TvxSelectInfo()
    : m_nMask(0), m_nSavedOsmode(0), m_bOsFrozen(0), m_bNested(0), m_bHilited(0), m_bWhole(0), m_curve{} {
  m_curve.m_pOwner = this;
  Reset();
}

TvxSelectInfo::TvxSelectInfo(const TvxSelectInfo& other) : TvxSelectInfo() {
  *this = other;
}

TvxSelectInfo& TvxSelectInfo::operator=(const TvxSelectInfo& other) {
  if (this == &other) return *this;
  m_nMask = other.m_nMask;
  m_nSavedOsmode = other.m_nSavedOsmode;
  m_bOsFrozen = other.m_bOsFrozen;
  m_path = other.m_path;
  m_ptPick = other.m_ptPick;
  m_bNested = other.m_bNested;
  m_bHilited = other.m_bHilited;
  m_idPicked = other.m_idPicked;
  m_idHilite = other.m_idHilite;
  m_bWhole = other.m_bWhole;
  m_curve = other.m_curve;
  // The record copy above also copied the other object's owner pointer. Without this line the
  // curve would refer to a record that may be destroyed first.
  m_curve.m_pOwner = this;
  return *this;
}

// Returns the pick state to empty but leaves m_curve alone, so its owner pointer stays valid.
void TvxSelectInfo::Reset() {
  m_nMask = 0;
  m_nSavedOsmode = 0;
  m_bOsFrozen = 0;
  m_ptPick = kOrigin;
  m_bNested = 0;
  m_bHilited = 0;
  m_idPicked = AcDbObjectId::kNull;
  m_idHilite = AcDbObjectId::kNull;
  m_bWhole = 0;
  m_path = AcDbFullSubentPath(AcDbObjectIdArray());
}

// ---- CDragModeReactor ----

void CDragModeReactor::OnDragModeChange(CString name) {
  if (NameHas(name, L"DRAGMODE")) {
    // The value read here is the user's new choice. It is kept in m_bDragMode2 for the end of the
    // drag, while the variable itself goes back to 2. Choosing 0, for example, sets the flag to 0,
    // writes DRAGMODE 2 and removes the preview.
    if (Tvx_GetDragMode() == 2) {
      m_pDrag->m_bDragMode2 = 1;
    } else {
      m_pDrag->m_bDragMode2 = 0;
      AcApDocument* doc = acDocManager->curDocument();
      acDocManager->lockDocument(doc, AcAp::kWrite);
      Tvx_SetDragMode(2);
      acDocManager->unlockDocument(doc);
      // Erased without asking the flag, which was cleared just above although the vectors may
      // still be on the screen.
      EraseAndRelease(m_pDrag->m_pPreview, true);
    }
    EraseAndRelease(m_pDrag->m_pHilite, true);
  }
  m_nDragState = 0;
}

void CDragModeReactor::OnViewCommand(CString name) {
  static const TCHAR* const kViewNames[] = {L"REDRAW", L"ZOOM", L"RTZOOM",     L"RTPAN",
                                            L"PAN",    L"VIEW", L"TVXREFOBJSC"};
  for (const TCHAR* view : kViewNames) {
    if (!NameHas(name, view)) continue;
    EraseAndRelease(m_pDrag->m_pPreview, m_pDrag->m_bDragMode2 != 0);
    EraseAndRelease(m_pDrag->m_pHilite, true);
    return;
  }
}

void CDragModeReactor::OnSelectCommand(CString name) {
  if (NameHas(name, L"C:TVXDDSELECT")) m_pDrag->ClearPreview();
}

// ---- CDrag ----

CDrag::CDrag()
    : m_nOption(0),
      m_bRestart(0),
      m_tmpEnt{0, 0},
      m_tmpSS{0, 0},
      m_bDragging(false),
      m_nSampleLimit(5),
      m_nSampleCount(5),
      m_bCheckRButton(0),
      m_bHasInputBase(0),
      m_bHasPrev(0),
      m_bAppInt(0),
      m_bDragMode2(0),
      m_bDynSel(0),
      m_pPreview(nullptr),
      m_pHilite(nullptr),
      m_dViewSize(0),
      m_nSnapStatus(0),
      m_pDoc(nullptr),
      m_ppCurrent(nullptr),
      m_pModeReactor(nullptr),
      m_bHasBase(false),
      m_nSavedHqGeom(-1),
      m_bSelPreview(false),
      m_nestedApertureIds(new TvxIdArrays()),
      m_nestedKeyPointIds(new TvxIdArrays()) {
  m_ptCursor = m_ptOsnap = m_ptComputed = m_ptBase = kOrigin;
  Tvx_SetCfgCurInt(L"CmdLine/UsePrompt", 1);
}

void CDrag::BeginJob(CDrag** current, std::uint32_t options) {
  m_nOption = options;
  m_dViewSize = 0;
  m_nSnapStatus = 0;
  ReadViewCtr(m_ptViewCtr);
  m_dViewSize = ReadViewSize();
  m_nSampleCount = m_nSampleLimit = 5;
  m_ppCurrent = current;
  if (!current) MessageBoxW(nullptr, L"引数が不正です", L"ASSERT", MB_OK);

  TvxDlgResetOsmode();
  TvxDlgResetDrgmode();
  CommandLineItemsReset();

  // A reactor left from an earlier BeginJob on the same object is kept rather than replaced.
  if ((options & kDragModeWatch) && !m_pModeReactor) m_pModeReactor = new CDragModeReactor(this);

  m_pDoc = acDocManager->curDocument();
  thunk_tvx_DrgSw(m_pDoc, this, 1);

  if (options & kDragTmpPoint) {
    // A hidden point in model space gives acedDragGen a selection set that moves nothing visible.
    AcDbPoint* point = new AcDbPoint();
    point->setVisibility(AcDb::kInvisible);
    AcDbObjectId id;
    AcDbBlockTable* table = nullptr;
    AcDbBlockTableRecord* space = nullptr;
    AcDbDatabase* db = Tvx_WorkingDatabase();
    bool appended = false;
    if (db && db->getBlockTable(table, AcDb::kForRead) == Acad::eOk) {
      if (table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForWrite) == Acad::eOk) {
        appended = space->appendAcDbEntity(id, point) == Acad::eOk;
        space->close();
      }
      table->close();
    }
    // Once appended, the point belongs to the database and may only be closed; if not appended, it
    // is still owned here and must be deleted. The null set name makes acedSSAdd create a new set
    // holding just this point.
    if (appended) {
      point->close();
      acdbGetAdsName(m_tmpEnt, id);
      acedSSAdd(m_tmpEnt, nullptr, m_tmpSS);
    } else {
      delete point;
    }
  }

  if (options & kDragFreezeOsnap) Tvx_FreezeOsMode(1);

  if (options & kDragFreezeDrag) {
    // DRAGMODE has to be read before it is forced to 2, or the user's setting would be lost.
    int dragMode = Tvx_GetDragMode();
    Tvx_SetCfgDocInt(m_pDoc, L"FreezeDragMode", 1);
    m_bDragMode2 = dragMode == 2 ? 1 : 0;
    if (!m_bDragMode2) Tvx_SetDragMode(2);
  }

  m_bCheckRButton = 0;
  Tvx_SetCfgCurInt(L"CheckRButton", 0);
  Tvx_SetCfgCurInt(L"ResultButton", 0);
  Tvx_SetCfgCurInt(L"ResultTmp", 0);
  if (options & kDragUsePrompt) Tvx_SetCfgCurInt(L"CmdLine/UsePrompt", 1);

  if (options & kDragCmdDialog) InvokeGui(L"Tvxads_LoadDlg", m_strDlgKey, L"\nError:TvxDlgLoad()");
  if (options & kDragCmdLineDefault) InvokeGui(L"ArxCmd_LoadDlg", L"DEFAULT", L"\nError:ArxCmdLoad()");
  if (options & kDragCmdLineCoord) InvokeGui(L"ArxCmd_LoadDlg", L"COORD", L"\nError:ArxCmdLoad()");
  if (options & kDragCmdLineText) InvokeGui(L"ArxCmd_LoadDlg", L"TEXT", L"\nError:ArxCmdLoad()");

  m_bSelPreview = false;
  m_strPrompt.Empty();
  ClearGeometry();
}

CDrag::~CDrag() {
  Tvx_SetCfgCurInt(L"ResultTmp", 0);
  if (m_nOption & kDragTmpPoint) {
    // Both names stay zero when the point could not be appended, and then there is nothing to free
    // or delete.
    if (m_tmpSS[0] || m_tmpSS[1]) acedSSFree(m_tmpSS);
    if (m_tmpEnt[0] || m_tmpEnt[1]) acdbEntDel(m_tmpEnt);
  }
  // A job that never began pushed nothing: popping would take another command's entry.
  if (m_pDoc) thunk_tvx_DrgSw(m_pDoc, this, 0);
  m_bSelPreview = false;
  m_strPrompt.Empty();
  ClearGeometry();

  if (m_nOption & kDragKeepGui) {
    TvxDlgResetDrgmode();
  } else {
    CommandLineItemsReset();
    Tvx_SetCfgCurInt(L"CmdLine/UsePrompt", 0);
    if (m_nOption & (kDragCmdLineDefault | kDragCmdLineCoord | kDragCmdLineText)) ArxCmdEndJob();
    if (m_nOption & kDragCmdDialog) TvxDlgUnload();
    // The watcher goes before DRAGMODE is written back, since OnDragModeChange answers any value
    // other than 2 by setting 2 again.
    delete m_pModeReactor;
    m_pModeReactor = nullptr;
    TvxDlgResetDrgmode();
    m_bCheckRButton = 0;
    Tvx_SetCfgCurInt(L"CheckRButton", 0);
    Tvx_SetCfgCurInt(L"ResultButton", 0);

    if (m_nOption & kDragFreezeDrag) {
      Tvx_SetCfgDocInt(m_pDoc, L"FreezeDragMode", 0);
      Tvx_SetDragMode(m_bDragMode2 ? 2 : 0);
    }
    if (m_nOption & kDragFreezeOsnap) {
      TvxDlgResetOsmode();
      Tvx_SetCfgCurInt(L"FreezeOsMode", 0);
    }
    TvxDlgResetDrgmode();
    TvxDlgResetOsmode();
  }

  // Whatever path was taken, nothing the object owns may outlive it.
  delete m_pModeReactor;
  m_pModeReactor = nullptr;
  acutRelRb(m_pPreview);
  acutRelRb(m_pHilite);
  m_pPreview = m_pHilite = nullptr;
  delete m_nestedApertureIds;
  delete m_nestedKeyPointIds;
  m_nestedApertureIds = m_nestedKeyPointIds = nullptr;
}

int CDrag::BeginSample(const AcGePoint3d& point, const AcGeMatrix3d&, int force) {
  // ResultTmp is a one-shot request: it forces this sample through and is cleared at once.
  if (Tvx_GetCfgCurInt(L"ResultTmp", 0)) force = 1;
  Tvx_SetCfgCurInt(L"ResultTmp", 0);

  if (m_bRestart) {
    m_nSampleCount = m_nSampleLimit;
    m_bRestart = 0;
  }

  // On the first sample there is no earlier point, so previous and current are the same.
  if (m_bHasPrev) {
    m_ptPrev = m_ptCur;
  } else {
    m_ptPrev = point;
    m_bHasPrev = 1;
  }
  m_ptCur = point;

  AcGePoint3d viewCtr;
  ReadViewCtr(viewCtr);
  double viewSize = ReadViewSize();
  if (viewCtr.isEqualTo(m_ptViewCtr) && viewSize == m_dViewSize) {
    // DrawPreview frees the list when previews are off, so a list still held here is taken to be
    // on the screen.
    EraseAndRelease(m_pPreview, true);
  } else {
    // The view moved: the old vectors are gone from the screen, drawing them would leave a ghost.
    m_ptViewCtr = viewCtr;
    m_dViewSize = viewSize;
    EraseAndRelease(m_pPreview, false);
  }

  if (force) return 1;
  // With the limit at 5, a job starts at count 5, so its first sample makes 6 and is answered 0
  // unless forced or the button test holds. While m_bAppInt is set the count stays 0 and each
  // sample is processed. After it clears, four more samples (counts 1 to 4) still pass and the
  // fifth does not.
  m_nSampleCount = m_bAppInt ? 0 : m_nSampleCount + 1;
  if (m_nSampleCount < m_nSampleLimit) return 1;
  return m_bCheckRButton && Tvx_GetCfgCurInt(L"ResultButton", 0) == 1 ? 1 : 0;
}

void CDrag::EndSample(const AcGePoint3d&, const AcGeMatrix3d&) {
  // While m_bAppInt is set, m_ptLast keeps the last point from before that state.
  if (!m_bAppInt) m_ptLast = m_ptCur;
}

void CDrag::OnInputPoint(AcGiViewportDraw*, AcGePoint3d, int, int, bool&) {}

void CDrag::BeginDrag(const TCHAR* prompt, const AcGePoint3d* base, bool selPreview) {
  m_bSelPreview = selPreview;
  m_strPrompt = prompt ? prompt : L"";
  ClearGeometry();
  if (base) {
    m_bHasBase = true;
    // The base is flattened to Z 0: (10, 20, 5) is stored as (10, 20, 0).
    m_ptBase.set(base->x, base->y, 0);
  }
  // With kDragFreezeDrag, BeginJob has already saved the user's mode. Reading it again would find
  // the forced 2 and overwrite the saved flag.
  if (!(m_nOption & kDragFreezeDrag)) {
    int dragMode = Tvx_GetDragMode();
    m_bDragMode2 = dragMode == 2 ? 1 : 0;
    if (dragMode != 2) Tvx_SetDragMode(2);
  }
  m_bDragging = true;
}

// The ids and paths gathered during the drag are not cleared here; the next BeginDrag, BeginJob or
// the destructor does that.
void CDrag::EndDrag() {
  m_bDragging = false;
  m_bSelPreview = false;
  m_strPrompt.Empty();
  m_ptBase = kOrigin;
  if (!(m_nOption & kDragFreezeDrag)) {
    int wanted = m_bDragMode2 ? 2 : 0;
    if (Tvx_GetDragMode() != wanted) Tvx_SetDragMode(wanted);
  }
}

int CDrag::DrawPreview() {
  if (!m_bDragMode2) {
    acutRelRb(m_pPreview);
    m_pPreview = nullptr;
    return RTNORM;
  }
  // The list is kept after drawing because BeginSample or ClearPreview needs the same vectors to
  // erase them.
  return m_pPreview ? acedGrVecs(m_pPreview, nullptr) : RTNORM;
}

void CDrag::ClearPreview() {
  // With the flag at 0 DrawPreview never drew the list, and drawing it now would put it on the
  // screen instead of erasing it. The highlight does not depend on the flag.
  EraseAndRelease(m_pPreview, m_bDragMode2 != 0);
  EraseAndRelease(m_pHilite, true);
}

void CDrag::ClearGeometry() {
  m_apertureIds.setLogicalLength(0);
  if (m_nestedApertureIds) m_nestedApertureIds->setLogicalLength(0);
  m_apertureMarkers.setLogicalLength(0);
  m_keyPointIds.setLogicalLength(0);
  if (m_nestedKeyPointIds) m_nestedKeyPointIds->setLogicalLength(0);
  m_keyPointMarkers.setLogicalLength(0);
  // The array holds owned pointers, and shortening it does not delete what they point to, so the
  // curves go first.
  for (int i = 0; i < m_alignmentPaths.length(); ++i) delete m_alignmentPaths[i];
  m_alignmentPaths.setLogicalLength(0);
  m_pickBoxIds.setLogicalLength(0);
  m_crossBoxIds.setLogicalLength(0);
}

void CDrag::ResetAppInt() {
  Tvx_SetCfgDocInt(m_pDoc, L"IsAppInt", 0);
  m_bAppInt = 0;
}

// Clears the two document settings but not m_bAppInt, which ResetAppInt handles. The result is 1
// when either setting was on.
int CDrag::ClearAppInt() {
  int appInt = Tvx_GetCfgDocInt(m_pDoc, L"IsAppInt", 0);
  int from = Tvx_GetCfgDocInt(m_pDoc, L"IsFrom", 0);
  if (appInt) Tvx_SetCfgDocInt(m_pDoc, L"IsAppInt", 0);
  if (from) Tvx_SetCfgDocInt(m_pDoc, L"IsFrom", 0);
  return appInt || from ? 1 : 0;
}

int CDrag::ReadDynSelMode() {
  m_bDynSel = Tvx_GetCfgCmnInt(L"DynSelMode", 1);
  return m_bDynSel;
}

void CDrag::SaveHqGeom() {
  // -1 means nothing was saved, so RestoreHqGeom leaves HQGEOM alone if the read below fails.
  m_nSavedHqGeom = -1;
  resbuf rb{};
  if (acedGetVar(L"HQGEOM", &rb) != RTNORM) return;
  m_nSavedHqGeom = rb.restype == RTSHORT ? rb.resval.rint : static_cast<int>(rb.resval.rlong);
  resbuf zero{};
  zero.restype = RTSHORT;
  zero.resval.rint = 0;
  acedSetVar(L"HQGEOM", &zero);
}

void CDrag::RestoreHqGeom() {
  if (m_nSavedHqGeom == -1) return;
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = static_cast<short>(m_nSavedHqGeom);
  acedSetVar(L"HQGEOM", &rb);
}

void CDrag::ClearGrVecs() {
  EraseAndRelease(m_pPreview, true);
}

int CDrag::ClearXYFilter() {
  int value = Tvx_GetCfgDocInt(m_pDoc, L"IsXYFilter", 0);
  if (value) Tvx_SetCfgDocInt(m_pDoc, L"IsXYFilter", 0);
  // Returns the value from before the clearing, so the caller learns whether the filter was on.
  return value;
}

int CDrag::DragGen(const ads_name ss, const TCHAR* prompt, int cursor, int (*sampler)(ads_point, ads_matrix),
                   ads_point result) {
  bool setPickBox = false;
  // Cursor 2 is this class's own request: acedDragGen gets 1, and kDragPickBox is on for the
  // length of the call.
  if (cursor == 2) {
    cursor = 1;
    if (!(m_nOption & kDragPickBox)) {
      m_nOption |= kDragPickBox;
      setPickBox = true;
    }
  }
  int status = acedDragGen(ss, prompt, cursor, sampler, result);
  // Removed only if it was added here, so a job begun with kDragPickBox keeps it.
  if (setPickBox) m_nOption &= ~static_cast<std::uint32_t>(kDragPickBox);
  return status;
}

void CDrag::OrthoPoint(AcGePoint3d& out, const AcGePoint3d& base, const AcGePoint3d& cursor) const {
  // A successful snap wins over the ortho rule, and its point is returned unchanged.
  if (m_nSnapStatus == RTNORM) {
    out = m_ptSnap;
    return;
  }
  // The larger offset picks the axis: from base (0, 0), cursor (5, 3) gives (5, 0). Equal offsets
  // go vertical, so (4, 4) gives (0, 4). Z comes from the cursor.
  if (std::fabs(cursor.x - base.x) > std::fabs(cursor.y - base.y))
    out.set(cursor.x, base.y, cursor.z);
  else
    out.set(base.x, cursor.y, cursor.z);
}
