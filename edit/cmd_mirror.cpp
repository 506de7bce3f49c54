/*
 * Mirrors one selection after another with the host's MIRROR until no selection is given. Run
 * holds the loop and gives each pass its own undo group; MirrorOnePass asks for the axis through
 * PickAxis and then issues the command. A picked object supplies the axis from m_axis, while a
 * bare point arrives in m_ptCur and needs a second point. The dialog callback reaches the running
 * object through g_pCurrent, so the mode can change while a pick is waiting.
 */
#include "cmd_mirror.h"

#include "edit_commands.h"
#include "edit_hostcmd.h"
#include "edit_utils.h"
#include "tvx_bind.h"
#include "tvx_dlgdriver.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_reactors.h"
#include "tvx_settings.h"

namespace {

CDrag* g_pCurrent = nullptr;

// The sum of the three kind bits below: 1 + 8 + 16 = 25.
constexpr int kAxisKinds = 25;  // line, infinite line, ray
constexpr int kPickedObject = 0x1;
constexpr int kKindLine = 1, kKindXline = 8, kKindRay = 16;

const TCHAR kObjectsPrompt[] = L"ｵﾌﾞｼﾞｪｸﾄを選択 :";
const TCHAR kSecondPrompt[] = L"対称軸の2点目を指示 :";

CFuncMIRROR* Current() {
  return static_cast<CFuncMIRROR*>(g_pCurrent);
}

void OnTileCallback(int tile) {
  if (CFuncMIRROR* work = Current()) work->OnDialogTile(tile);
}

void EndPendingCommand() {
  resbuf none{};
  none.restype = RTNONE;
  acedCmdS(&none);
}

void SetMirrText(int value) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = static_cast<short>(value);
  acedSetVar(L"MIRRTEXT", &rb);
}

void RunKind(int mode) {
  auto* work = new CFuncMIRROR();
  TvxDlgFpTile(&OnTileCallback);
  work->Run(mode);
  delete work;
}

}  // namespace

CFuncMIRROR::CFuncMIRROR() {
  m_strDlgKey = L"CMDMIRROR";
  BeginJob(&g_pCurrent, kDragTmpPoint | kDragFreezeDrag | kDragCmdDialog | kDragCmdLineCoord);
}

// Tiles 1 and 2 become modes 0 and 1, which MirrorOnePass reads only after the axis pick has
// returned. The text toggle is written to MIRRTEXT at once, so the next MIRROR already obeys it.
void CFuncMIRROR::OnDialogTile(int tile) {
  if (tile == 1 || tile == 2) {
    m_nMode = tile - 1;
  } else if (tile == 3) {
    m_bMirrorText = !m_bMirrorText;
    SetMirrText(m_bMirrorText);
  }
}

// OSMODE is read before the pick and put back after it, as 0 if it could not be read. m_ptCur is
// overwritten even when nothing was picked, so callers must test the returned bits before using
// it.
int CFuncMIRROR::PickAxis(const TCHAR* withElement, const TCHAR* withoutElement, int kinds) {
  resbuf osmode{};
  int saved = acedGetVar(L"OSMODE", &osmode) == RTNORM ? osmode.resval.rint : 0;
  ArxCmdSetText(withElement);
  AcDbObjectId id;
  ads_point point = {0, 0, 0};
  TCHAR keyword[512] = L"";
  int bits = thunk_tvx_entselp(nullptr, withElement, withoutElement, kinds, &id, point, keyword);
  m_ptCur.set(point[0], point[1], point[2]);
  if (bits & kPickedObject) thunk_tvx_highlight_sub(&m_axis, point);
  Tvx_SetFreezeOsMode(0);
  Tvx_SetOsmode(saved);
  return bits;
}

void CFuncMIRROR::MirrorOnePass() {
  m_axis.Reset();
  m_axis.m_nMask = kAxisKinds;
  int bits = PickAxis(L"対称軸の1点,または軸となる線分を指示 :", L"対称軸の1点を指示 :", kAxisKinds);
  // Bits 0x100 and 0x200 on their own are no answer: 0x200 leaves 0 and ends the pass, while 0x201
  // still reports a picked object.
  if (!(bits & ~0x300)) {
    // Cancelled (or refused by the hub): nothing is mirrored.
    Tvx_HighlightSelSet(m_ss, 0);
    return;
  }
  // The mode as the dialog left it while the axis was asked.
  const TCHAR* answer = m_nMode == 0 ? L"Y" : L"N";
  if (bits & kPickedObject) {
    const TvxCurveInfo& c = m_axis.m_curve;
    AcGePoint3d from = c.m_pt1, to = c.m_pt2;
    // These two kinds have a base point and a direction but no second end, so one is made along
    // the direction: base (5,0) with direction (0,1) gives (5,100).
    if (c.m_nKind == kKindXline || c.m_nKind == kKindRay) to = c.m_pt1 + 100.0 * c.m_vec;
    // The empty string closes MIRROR's object selection, and the last token answers its question
    // about erasing the source.
    TvxTokens()
        .Str(L".mirror")
        .Set(m_ss)
        .Str(L"")
        .NonPoint(Tvx_ToUcs(from))
        .NonPoint(Tvx_ToUcs(to))
        .Str(answer)
        .Run();
  } else {
    ArxCmdStep(1);
    AcGePoint3d first = m_ptCur;
    ads_point p1 = {first.x, first.y, first.z};
    Tvx_SetFreezeOsMode(0);
    TvxDlgResetOsmode();
    ArxCmdSetText(kSecondPrompt);
    if (m_bDragMode2) {
      // The host's MIRROR takes the second point with its own rubber band; the watcher answers its
      // erase question when that input ends.
      Tvx_SetLastPoint(p1);
      CTvxInputContextReactor watcher;
      watcher.ArmCommand(CString(answer) + L"\n");
      watcher.Attach(acDocManager->curDocument());
      Tvx_SetRButtonCheck(17);
      // The tokens stop after the first point, leaving MIRROR open for the user's second one; that
      // is why the erase answer travels with the watcher.
      TvxTokens().Str(L".mirror").Set(m_ss).Str(L"").NonPoint(first).Run();
      watcher.Detach();
      Tvx_ClearRButton();
    } else {
      acutPrintf(L"\n");
      ads_point p2;
      if (acedGetPoint(p1, kSecondPrompt, p2) == RTNORM)
        TvxTokens()
            .Str(L".mirror")
            .Set(m_ss)
            .Str(L"")
            .NonPoint(first)
            .NonPoint(AcGePoint3d(p2[0], p2[1], p2[2]))
            .Str(answer)
            .Run();
    }
    EndPendingCommand();
  }
  ArxCmdSetLastPt();
}

int CFuncMIRROR::Run(int mode) {
  ads_name implied = {0, 0};
  bool hasImplied = acedSSGet(L"I", nullptr, nullptr, nullptr, implied) == RTNORM;
  m_nMode = mode;
  TvxDlgSetTileById(mode + 1, 1);
  resbuf rb{};
  // A MIRRTEXT that cannot be read counts as on.
  m_bMirrorText = acedGetVar(L"MIRRTEXT", &rb) == RTNORM && rb.resval.rint == 0 ? 0 : 1;
  if (m_bMirrorText) TvxDlgSetTileById(3, 1);
  int echo = 1;
  Tvx_SetCmdEcho(&echo, 1);
  bool firstPass = true;
  for (;;) {
    ArxCmdStep(0);
    ArxCmdNotifyNULL(1);
    g_pCurrent = this;
    bool have = false;
    // The hand-over and the pick-first set serve the first pass only: later passes ask.
    if (firstPass && Tvx_TestGroupSwitch(2) && Tvx_GetGroupSelection(m_ss)) {
      have = true;
    } else if (hasImplied) {
      // The pick-first set passes to m_ss here and is freed with it at the end of the pass.
      m_ss[0] = implied[0];
      m_ss[1] = implied[1];
      have = true;
    } else {
      ArxCmdSetText(kObjectsPrompt);
      have = acedSSGet(nullptr, nullptr, nullptr, nullptr, m_ss) == RTNORM;
    }
    hasImplied = false;
    firstPass = false;
    ArxCmdNotifyNULL(0);
    if (!have) break;
    // Opened only once a selection exists, so leaving the loop above never leaves an undo group
    // open.
    Tvx_RunUndo(L"BE");
    Tvx_HighlightSelSet(m_ss, 1);
    MirrorOnePass();
    acedSSFree(m_ss);
    m_ss[0] = m_ss[1] = 0;
    m_axis.Highlight(0);
    m_axis.Reset();
    EndPendingCommand();
    if (Tvx_RunUndo(L"E") != RTNORM) break;
  }
  if (hasImplied) acedSSFree(implied);
  Tvx_SetFreezeOsMode(0);
  TvxDlgResetOsmode();
  SetMirrText(m_bMirrorText);
  acedRestoreStatusBar();
  ads_point last = {m_ptCur.x, m_ptCur.y, m_ptCur.z};
  Tvx_SetLastPoint(last);
  Tvx_RestoreCmdEcho(echo);
  // Cleared before the dialog is unloaded and before RunKind deletes the object, so a late tile
  // callback finds null and does nothing.
  g_pCurrent = nullptr;
  TvxDlgUnload();
  return RTNORM;
}

void Tvx_CmdMirrorM() {
  RunKind(0);
}

void Tvx_CmdMirrorC() {
  RunKind(1);
}
