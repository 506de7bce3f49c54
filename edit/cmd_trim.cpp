/*
 * Hands user picks to the host's TRIM and EXTEND commands from a loop. An entry function creates
 * the job object, starts a drag filter on it, runs its loop, ends the filter and deletes the job.
 * In the loop the held boundary set goes into a command together with either the picked entity or,
 * when the pick gave a bare point, a fence from that point to a second one. m_nLoopState decides
 * whether the loop asks again or ends. A dialog tile can switch TRIM's type during a pick: it
 * stores the new type, marks the pick state and sends a cancel, and the pass that wakes up reads
 * that mark.
 */
#include "cmd_trim.h"

#include "detail_clip.h"
#include "edit_commands.h"
#include "edit_docdata.h"
#include "edit_hostcmd.h"
#include "tvx_bind.h"
#include "tvx_dlgdriver.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_reactors.h"
#include "tvx_settings.h"
#include "tvx_undo.h"

namespace {

// Commas in a type filter separate alternatives, so one record admits all these kinds. LWPOLYLINE
// and POLYLINE are distinct DXF types and both have to be listed.
const TCHAR kBoundaryTypes[] = L"LINE,XLINE,RAY,ARC,CIRCLE,ELLIPSE,LWPOLYLINE,POLYLINE,SPLINE";
const TCHAR* const kTrimPrompts[5] = {L"境界線となるｵﾌﾞｼﾞｪｸﾄを選択 :", L"切り取られる図形または,ﾌｪﾝｽの1点目を指示 :",
                                      L"ﾌｪﾝｽの1点目を指示 :", L"次の点を指示 :", L"ﾄﾘﾑ する図形の部分を指示 :"};
const TCHAR* const kExtendPrompts[4] = {L"境界線となるｵﾌﾞｼﾞｪｸﾄを選択 :", L"延長する図形または、ﾌｪﾝｽ指定の1点目を指示",
                                        L"ﾌｪﾝｽ指定の1点目を指示", L"2点目を指示"};
constexpr int kTrimKinds = 927;
constexpr int kExtendKinds = 661;
// Result bits of thunk_tvx_entselWD as PickElement reads them: 0x1 an entity, 0x2 a point, 0x100 a
// cancel.
constexpr int kSelPoint = 0x2;
constexpr int kSelCancel = 0x100;

// The running job of each command, set again before the prompts and cleared by the job's
// destructor. Null means that no job runs, which is what OnTrimTile tests.
CDrag* g_pTrim = nullptr;
CDrag* g_pExtend = nullptr;

CFuncTRIM* CurrentTrim() {
  return static_cast<CFuncTRIM*>(g_pTrim);
}

// Empty when the variable cannot be read. The host allocates the string, so it is released once
// CString has its copy.
CString UpperCmdNames() {
  resbuf rb{};
  CString names;
  if (acedGetVar(L"CMDNAMES", &rb) == RTNORM && rb.restype == RTSTR) {
    names = rb.resval.rstring;
    acutDelString(rb.resval.rstring);
  }
  names.MakeUpper();
  return names;
}

// The second fence point from the first: RTNORM with the point.
int SecondFencePoint(CDrag* work, CDrag** current, const TCHAR* prompt, const ads_point first, ads_point second) {
  Tvx_SetLastPoint(first);
  *current = work;
  ArxCmdSetText(prompt);
  // The first point is passed as the base, so a rubber-band line runs from it to the cursor. The
  // second point has a value only on RTNORM.
  return acedGetPoint(first, CString(L"\n") + prompt, second);
}

AcGePoint3d Point3d(const ads_point p) {
  return AcGePoint3d(p[0], p[1], p[2]);
}

}  // namespace

// ---- shared ----

CFuncTrimBase::~CFuncTrimBase() {
  FreeBoundaries();
}

// A count of -1 with a zero name means that no set is held, so repeated calls do nothing more. The
// highlight goes off first, because the members cannot be reached through the set once it is
// freed.
void CFuncTrimBase::FreeBoundaries() {
  if (m_nBoundaryCount >= 0 || m_boundary[0] || m_boundary[1]) {
    Tvx_HighlightSelSet(m_boundary, 0);
    acedSSFree(m_boundary);
  }
  m_boundary[0] = m_boundary[1] = 0;
  m_nBoundaryCount = -1;
}

// Drops the held set before asking, so a cancelled selection leaves none. After RTNORM a count of
// -1 means that a set is held but its length could not be read.
int CFuncTrimBase::SelectBoundaries(const TCHAR* prompt) {
  FreeBoundaries();
  ArxCmdSetText(prompt);
  acutPrintf(L"\n");
  resbuf filter{};
  // Group 0 is the entity type. The record was zeroed, so its rbnext is null and the filter ends
  // here.
  filter.restype = 0;
  filter.resval.rstring = const_cast<TCHAR*>(kBoundaryTypes);
  int rc = acedSSGet(nullptr, nullptr, nullptr, &filter, m_boundary);
  if (rc == RTNORM) {
    if (acedSSLength(m_boundary, &m_nBoundaryCount) != RTNORM) m_nBoundaryCount = -1;
  } else {
    m_boundary[0] = m_boundary[1] = 0;
  }
  return rc;
}

// Callers tell an entity from a point by m_idPicked, which is null after a bare point. m_ptCurUcs
// changes only when the point bit is set. The osnap freeze covers just the pick itself, so a
// caller that wants it for the following command sets it again.
int CFuncTrimBase::PickElement(const TCHAR* prompt, int kinds) {
  ArxCmdSetText(prompt);
  Tvx_SetCfgDocInt(m_pDoc, L"FreezeOsmode", 0);
  TvxDlgResetOsmode();
  ResetAppInt();
  Tvx_SetRButtonCheck(0);
  Tvx_FreezeOsMode(1);
  m_pick.m_nMask = kinds;
  AcDbObjectId id;
  double point[3] = {0, 0, 0};
  TCHAR keyword[64] = L"";
  int bits = thunk_tvx_entselWD(this, &m_pick, prompt, kinds, &id, point, keyword);
  m_idPicked = (bits & 1) ? id : AcDbObjectId::kNull;
  if (bits & kSelPoint) m_ptCurUcs.set(point[0], point[1], point[2]);
  Tvx_ClearRButton();
  Tvx_FreezeOsMode(0);
  // The cancel bit alone, or no bit, counts as cancelled: 0x100 and 0 give RTCAN, while 0x1, 0x2
  // and 0x102 give RTNORM.
  return (bits & ~kSelCancel) != 0 ? RTNORM : RTCAN;
}

int Tvx_PickOrPoint(const TCHAR* prompt, ads_name entity, ads_point point) {
  entity[0] = entity[1] = 0;
  int rc = acedEntSel(CString(L"\n") + prompt, entity, point);
  if (rc == RTNORM) return 1;
  if (rc == RTCAN) return 0;
  // acedEntSel fails alike for a missed pick and for an empty Enter. ERRNO 7 is the missed pick,
  // and anything else ends as 0.
  if (Tvx_GetShortVar(L"ERRNO", 0) != 7) return 0;
  resbuf where{};
  int type = 0;
  // Type 5 is a cursor position reported while tracking. With another kind of input the point is
  // left as it was, and the result is still 2.
  if (acedGrRead(1, &type, &where) == RTNORM && type == 5) {
    point[0] = where.resval.rpoint[0];
    point[1] = where.resval.rpoint[1];
    point[2] = where.resval.rpoint[2];
  }
  return 2;
}

// ---- TVX_EXTEND ----

CFuncEXTEND::CFuncEXTEND() {
  BeginJob(&g_pExtend, 0x149);
}

CFuncEXTEND::~CFuncEXTEND() {
  g_pExtend = nullptr;
}

// State -1 asks for boundaries and state 1 picks elements. Cancelling an element pick goes back to
// the boundaries, and cancelling there ends the command.
void CFuncEXTEND::Run() {
  m_pick.Reset();
  m_pick.m_nMask = 31;
  m_nLoopState = -1;
  for (;;) {
    if (m_nLoopState == -1) {
      m_nPromptIndex = 0;
      FreeBoundaries();
      Tvx_FreezeOsMode(0);
      TvxDlgResetOsmode();
      g_pExtend = this;
      int rc = SelectBoundaries(kExtendPrompts[0]);
      if (rc == RTCAN) break;
      // An empty or failed selection leaves the state at -1, so the prompt comes again.
      if (rc == RTNORM && m_nBoundaryCount >= 1) m_nLoopState = 1;
      continue;
    }
    // The choice affects the prompt text alone; the same kinds are passed to the pick either way.
    m_nPromptIndex = ReadDynSelMode() ? 1 : 2;
    ArxCmdSetText(kExtendPrompts[m_nPromptIndex]);
    acutPrintf(L"\n%s", kExtendPrompts[m_nPromptIndex]);
    m_pick.Reset();
    m_pick.m_nMask = kExtendKinds;
    g_pExtend = this;
    Tvx_HighlightSelSet(m_boundary, 1);
    int rc = PickElement(kExtendPrompts[m_nPromptIndex], kExtendKinds);
    acedRestoreStatusBar();
    if (!m_idPicked.isNull()) m_pick.Highlight(0);
    if (rc != RTNORM) {
      Tvx_HighlightSelSet(m_boundary, 0);
      m_nLoopState = -1;
      continue;
    }
    // Both ways out of the rest of this pass reach Tvx_UndoEnd, the abandoned fence included.
    Tvx_UndoNextGroup();
    ads_name entity;
    if (!m_idPicked.isNull() && acdbGetAdsName(entity, m_idPicked) == Acad::eOk) {
      TvxTokens tokens;
      // The first empty string ends the boundary selection and the last one ends the command.
      tokens.Str(L"_.EXTEND").Set(m_boundary).Str(L"").Pick(entity, m_ptCurUcs).Str(L"");
      tokens.Run();
      Tvx_EndPendingCommand();
      Tvx_FreezeOsMode(0);
      TvxDlgResetOsmode();
    } else {
      ArxCmdStep(1);
      ads_point first = {m_ptCurUcs.x, m_ptCurUcs.y, m_ptCurUcs.z}, second;
      if (SecondFencePoint(this, &g_pExtend, kExtendPrompts[3], first, second) != RTNORM) {
        Tvx_UndoEnd();
        continue;
      }
      TvxTokens tokens;
      tokens.Str(L"_.EXTEND").Set(m_boundary).Str(L"").Str(L"_FENCE").Point(Point3d(first)).Point(Point3d(second));
      // Two Enters are needed here: one ends the fence points, the other the command.
      tokens.Str(L"").Str(L"");
      tokens.Run();
      Tvx_EndPendingCommand();
      Tvx_SetLastPoint(second);
    }
    Tvx_UndoEnd();
  }
  acedRestoreStatusBar();
  FreeBoundaries();
  Tvx_FreezeOsMode(0);
  TvxDlgResetOsmode();
  TvxDlgUnload();
}

// ---- TVX_TRIM ----

CFuncTRIM::CFuncTRIM() {
  m_strDlgKey = L"CMDTRIM";
  BeginJob(&g_pTrim, 0x159);
  // Any stored value other than 1 is read as 0, so the type can serve directly as a tile offset.
  m_nTrimType = Tvx_GetCfgCmnInt(L"TvxTrimType", 0) == 1 ? 1 : 0;
}

CFuncTRIM::~CFuncTRIM() {
  Tvx_SetCfgCmnInt(L"TvxTrimType", m_nTrimType);
  g_pTrim = nullptr;
}

void CFuncTRIM::OnInputPoint(AcGiViewportDraw*, AcGePoint3d, int, int, bool&) {
  if (m_nTrimType == 0 && m_nBoundaryCount > 0) Tvx_HighlightSelSet(m_boundary, 1);
}

// One pick with every object as a boundary. True asks Run for another pass, and false leaves
// m_nLoopState at -2, which ends its loop.
bool CFuncTRIM::DirectPass() {
  ArxCmdSetText(kTrimPrompts[4]);
  CString kept = UpperCmdNames();
  m_nLoopState = -2;
  Tvx_UndoNextGroup();
  Tvx_FreezeOsMode(1);
  g_pTrim = this;
  ads_name entity;
  ads_point point = {0, 0, 0};
  int got = Tvx_PickOrPoint(kTrimPrompts[4], entity, point);
  CString compare;
  if (got == 1) {
    TvxTokens tokens;
    // An empty answer at the boundary prompt makes TRIM use all objects. The leading dot calls the
    // built-in command even where TRIM has been redefined.
    tokens.Str(L".TRIM").Str(L"").Pick(entity, Point3d(point)).Str(L"");
    tokens.Run();
  } else if (got == 2) {
    Tvx_SetLastPoint(point);
    // The host's TRIM goes on from the point with its own window or fence; the watcher ends it
    // after the user's second point.
    CTvxInputContextReactor watcher;
    watcher.ArmCommandAfter(2, L"\n");
    watcher.Attach(acDocManager->curDocument());
    Tvx_SetRButtonCheck(17);
    CDocData* data = Tvx_CurDocData();
    if (data) data->BeginHostCommand();
    acedCommandS(RTSTR, L".TRIM", RTSTR, L"", RTSTR, L"NON", RTPOINT, point, RTNONE);
    watcher.Detach();
    bool cancelled = false;
    if (data) {
      data->EndHostCommand();
      cancelled = data->IsHostCommandCancelled();
    }
    Tvx_ClearRButton();
    if (cancelled) {
      Tvx_UndoEnd();
      Tvx_FreezeOsMode(0);
      return false;
    }
  } else {
    // Needed only when nothing was picked: the loop then goes on if the active command names
    // changed during the prompt, and ends if they are the same.
    compare = UpperCmdNames();
  }
  Tvx_UndoEnd();
  Tvx_FreezeOsMode(0);
  // The type changed during the pick. Tvx_RunU comes after the undo group is closed, and true lets
  // Run start over in the new mode.
  if (m_nPickState == 2) {
    Tvx_RunU();
    return true;
  }
  return compare != kept || got != 0;
}

// Only -3 ends the command from here. After a cancelled element pick the state is still 0, so Run
// comes back and asks for new boundaries.
void CFuncTRIM::BoundaryPass() {
  m_nPromptIndex = 0;
  g_pTrim = this;
  int rc = SelectBoundaries(kTrimPrompts[0]);
  // Tested before RTCAN, because the tile handler interrupts the selection with a cancel. In the
  // other order a change of type would end the command.
  if (m_nPickState == 2) {
    FreeBoundaries();
    return;
  }
  if (rc == RTCAN) {
    m_nLoopState = -3;
    FreeBoundaries();
    return;
  }
  // A negative count is accepted too: the selection succeeded and just its length is unknown.
  if (rc == RTNORM && (m_nBoundaryCount < 0 || m_nBoundaryCount >= 1)) {
    for (;;) {
      TvxDlgModeTextById(2, 0, 0);
      TvxDlgModeTileById(1, 0);
      TvxDlgModeTileById(2, 0);
      m_nPromptIndex = 1;
      ArxCmdSetText(kTrimPrompts[1]);
      acutPrintf(L"\n%s", kTrimPrompts[1]);
      m_pick.Reset();
      m_pick.m_nMask = kTrimKinds;
      Tvx_HighlightSelSet(m_boundary, 1);
      g_pTrim = this;
      int picked = PickElement(kTrimPrompts[1], kTrimKinds);
      acedRestoreStatusBar();
      if (!m_idPicked.isNull()) m_pick.Highlight(0);
      if (picked != RTNORM) break;
      Tvx_UndoNextGroup();
      Tvx_FreezeOsMode(1);
      ads_name entity;
      if (!m_idPicked.isNull() && acdbGetAdsName(entity, m_idPicked) == Acad::eOk) {
        TvxTokens tokens;
        tokens.Str(L"_.TRIM").Set(m_boundary).Str(L"").Pick(entity, m_ptCurUcs).Str(L"");
        tokens.Run();
      } else {
        ads_point first = {m_ptCurUcs.x, m_ptCurUcs.y, m_ptCurUcs.z}, second;
        ArxCmdStep(1);
        if (SecondFencePoint(this, &g_pTrim, kTrimPrompts[3], first, second) != RTNORM) continue;
        // The fence runs twice: pieces that the first trim left between two crossings go too.
        for (int run = 0; run < 2; ++run) {
          TvxTokens tokens;
          tokens.Str(L"_.TRIM").Set(m_boundary).Str(L"").Str(L"F").NonPoint(Point3d(first)).NonPoint(Point3d(second));
          tokens.Str(L"").Str(L"");
          tokens.Run();
        }
        Tvx_SetLastPoint(second);
      }
      Tvx_EndPendingCommand();
      Tvx_UndoEnd();
      Tvx_FreezeOsMode(0);
    }
    Tvx_HighlightSelSet(m_boundary, 0);
  }
  FreeBoundaries();
}

void CFuncTRIM::Run() {
  m_pick.Reset();
  m_pick.m_nMask = 31;
  m_nLoopState = -1;
  TvxDlgSetTileById(m_nTrimType + 1, 1);
  // The loop runs on for 0 and -1 and ends on -2 from the direct pass or -3 from the boundary
  // pass.
  while (m_nLoopState >= -1) {
    g_pTrim = this;
    m_nLoopState = 0;
    m_nPromptIndex = 0;
    ArxCmdSetLastPt();
    ArxCmdStep(0);
    TvxDlgModeTextById(2, 1, 1);
    TvxDlgModeTileById(1, 1);
    TvxDlgModeTileById(2, 1);
    // From here until the loop ends, a tile click may interrupt the waiting input.
    m_nPickState = 1;
    if (m_nTrimType == 1) {
      if (DirectPass()) m_nLoopState = -1;
    } else {
      BoundaryPass();
      if (m_nPickState == 2) m_nLoopState = -1;
    }
  }
  m_nPickState = 0;
  acedRestoreStatusBar();
  TvxDlgResetOsmode();
  TvxDlgUnload();
}

// Tile 1 is type 0 and tile 2 is type 1. Clicking tile 2 while boundaries are being selected sets
// type 1 and state 2 and cancels the selection; BoundaryPass returns, and Run goes on with
// DirectPass. A click on the current type is ignored.
void CFuncTRIM::OnDialogTile(int tile) {
  if (tile != 1 && tile != 2) return;
  if (m_nTrimType == tile - 1) return;
  m_nTrimType = tile - 1;
  if (m_nPickState == 1) {
    // Set before the cancel goes out, so the interrupted pass finds 2 when it wakes. It also keeps
    // a second click from sending another cancel.
    m_nPickState = 2;
    Tvx_SendCommandString(L"\x03");
  }
}

namespace {

void OnTrimTile(int tile) {
  if (CFuncTRIM* work = CurrentTrim()) work->OnDialogTile(tile);
}

}  // namespace

void Tvx_CmdTrim() {
  auto* work = new CFuncTRIM();
  TvxDlgFpTile(&OnTrimTile);
  thunk_Start_DragFilter(acDocManager->curDocument(), work);
  work->Run();
  // The filter was started with this job, so it is ended before the job is deleted.
  thunk_End_DragFilter(work->m_pDoc);
  delete work;
}

void Tvx_CmdExtend() {
  auto* work = new CFuncEXTEND();
  thunk_Start_DragFilter(acDocManager->curDocument(), work);
  work->Run();
  thunk_End_DragFilter(work->m_pDoc);
  delete work;
}
