// LINEH, LINEV and LINEA: construction lines in fixed directions of the UCS through a point or
// tangent to a circle, horizontal and vertical together, the angles of a list, or pairs of
// parallel lines at a spacing.
#include <vector>

#include "cdrag.h"
#include "construct_lines.h"
#include "construct_module.h"
#include "construct_util.h"
#include "tvx_bind.h"
#include "tvx_dlgdriver.h"
#include "tvx_draftline.h"
#include "tvx_isoview.h"
#include "tvx_pick.h"
#include "tvx_settings.h"

namespace {

constexpr int kKinds = 0x26;

class CFuncLAP;
// The running command, through which the plain callback functions below reach the object; they do
// nothing while it is null.
CFuncLAP* g_pCurrent = nullptr;

void IsoProject(double& angle) {
  Tvx_IsoAngleToScreen(angle);
}

// One run of the command. Run repeats Cycle, which takes one pick and adds its lines, while OnText
// and OnTile change mode, list and spacing as that input is pending. When a change leaves the
// pending input pointless, RestartIfNeeded cancels it and Cycle starts afresh. Pair choice and
// spacing pass from run to run through Tvx_ConstructStorage.
class CFuncLAP : public CDrag {
 public:
  explicit CFuncLAP(std::uint32_t options) {
    m_strDlgKey = L"CMDLINEAP";
    BeginJob(reinterpret_cast<CDrag**>(&g_pCurrent), options | 0x1058);
    TvxConstructStorage& s = Tvx_ConstructStorage();
    m_bPair = s.lap.pair;
    // A stored spacing of 1e-8 or less counts as not set. The text then stays empty, and unless
    // one is entered the destructor leaves the stored spacing alone.
    if (s.lap.spacing > 1e-8) {
      m_strSpacing = s.lap.spacingText;
      m_dSpacing = s.lap.spacing;
    }
  }
  ~CFuncLAP() override {
    TvxConstructStorage& s = Tvx_ConstructStorage();
    s.lap.pair = m_bPair;
    if (!m_strSpacing.IsEmpty()) {
      s.lap.spacingText = m_strSpacing;
      s.lap.spacing = m_dSpacing;
    }
    g_pCurrent = nullptr;
  }

  void Run() {
    CAutoDraft autoDraft(false);
    CTvxDraftInfo draft(m_pDoc);
    draft.Reset();
    draft.Init();
    TvxConstructStorage& s = Tvx_ConstructStorage();
    Con_OpenAngleDialog(m_nMode, s.lap, &m_bKeepList, &m_list, m_dSpacing, m_strSpacing, m_bPair);
    m_rec.Reset();
    m_rec.m_nMask = kKinds;
    m_nFallbackColor = Con_DraftFallbackColor();

    while (Cycle(draft)) {
    }

    Con_KeepAngleList(m_bKeepList, m_list, &s.lap);
  }

  // Items follow the mode: the list only in mode 3, the pair only in modes 0 and 1.
  void SetUpMode() { Con_AngleDialogMode(m_nMode, m_bPair, m_list.empty()); }

  CString Prompt() const {
    if (m_nMode == 3 && m_list.empty()) return L"角度を入力 :";
    return m_bDynSel ? L"通る点または,円･円弧を指示 :" : L"通る点を指示 :";
  }

  std::vector<double> Directions() const { return Con_ModeDirections(m_nMode, m_list.value); }

  // 0 stands for no pair. Otherwise the entered spacing is scaled: 5 at a current scale of 10
  // gives 50.
  double PairSpacing() const {
    if ((m_nMode != 0 && m_nMode != 1) || !m_bPair || m_dSpacing <= 1e-8) return 0;
    return m_dSpacing * Con_CurScale();
  }

  // False when the command ends.
  bool Cycle(CTvxDraftInfo& draft) {
    g_pCurrent = this;
    ReadDynSelMode();
    Con_ShowPrompt(Prompt());
    // Mode 3 has no direction until the list holds an angle, so one is asked for first. It can
    // also arrive through the dialog, which then cancels this read.
    while (m_nMode == 3 && m_list.empty()) {
      m_bWaitAngle = true;
      // Bits 1, 2 and 4 refuse empty, zero and negative input.
      acedInitGet(7, nullptr);
      double v = 0;
      int rc = acedGetReal(L"\n角度を入力 :", &v);
      m_bWaitAngle = false;
      if (rc == RTNORM) {
        m_list.Add(Con_RealText(v), v);
      } else if (m_bRestart) {
        // The read was cancelled by RestartIfNeeded and not by the user, so the command goes on
        // with the new state.
        m_bRestart = 0;
        return true;
      } else {
        return false;
      }
    }
    // OnInputPoint draws only while this is 1, that is, while the pick is pending.
    m_nPreviewKind = 1;
    m_nOption = 0x45B | (m_bDynSel ? 0x100u : 0u);
    AcDbObjectId id;
    ads_point pt = {0, 0, 0};
    TCHAR keyword[512] = L"";
    CString prompt = Prompt();
    int result = thunk_tvx_entselpWD(this, &m_rec, nullptr, L"通る点または,円･円弧を指示 :", L"通る点を指示 :",
                                     kKinds, &id, pt, keyword);
    m_nPreviewKind = -1;
    // Has to come before the test of result, or the cancel sent for a restart would end the
    // command.
    if (m_bRestart) {
      m_bRestart = 0;
      return true;
    }
    if (result == 0 || (result & kConSelCancel)) return false;
    Tvx_FreezeOsMode(0);
    TvxDlgResetOsmode();
    Tvx_SetLastPoint(pt);
    AcGePoint3d p(pt[0], pt[1], pt[2]);
    ConElement e;
    e.point = {p.x, p.y};
    // Only a picked circle keeps its kind for tangent lines. Other objects, or a failed read,
    // count as a plain point.
    if (!((result & kConSelObject) && Con_ReadElement(id, p, &e) && e.kind == kConCircle)) e.kind = kConPoint;
    std::vector<ConXline> lines = Tvx_AngleLinesSolve(e, Directions(), PairSpacing(), &IsoProject);
    if (!lines.empty()) Con_AppendXlineStep(&draft, lines.data(), static_cast<int>(lines.size()));
    ClearGrVecs();
    ClearPreview();
    // The highlight is taken off while m_idPicked is still at hand; the mask is set again after
    // Reset, as in Run.
    if (!m_rec.m_idPicked.isNull()) m_rec.Highlight(0);
    m_rec.Reset();
    m_rec.m_nMask = kKinds;
    return true;
  }

  void OnInputPoint(AcGiViewportDraw* draw, AcGePoint3d point, int, int, bool&) override {
    if (m_nPreviewKind != 1 || !draw || !m_bDragMode2) return;
    AcGePoint3d cursor = Con_WcsToUcs(point);
    ConElement e;
    e.point = {cursor.x, cursor.y};
    // A circle under the pick box takes precedence. Otherwise the object snap point, if there is
    // one, replaces the cursor position; it is found in WCS and converted, since the element holds
    // UCS coordinates.
    if (!(m_pickBoxIds.length() > 0 && Con_ReadElement(m_pickBoxIds[0], cursor, &e) && e.kind == kConCircle)) {
      e.kind = kConPoint;
      ads_point in = {point.x, point.y, point.z}, snapped = {0, 0, 0};
      if (Tvx_OsnapPoint(in, snapped) == RTNORM) {
        AcGePoint3d s = Con_WcsToUcs(AcGePoint3d(snapped[0], snapped[1], snapped[2]));
        e.point = {s.x, s.y};
      }
    }
    // The same solve as in Cycle, so the preview follows the mode, list and spacing that the pick
    // will use.
    for (const ConXline& x : Tvx_AngleLinesSolve(e, Directions(), PairSpacing(), &IsoProject))
      Con_PreviewXline(draw, x, m_nFallbackColor);
  }

  // Ends the pending input when what it waits for no longer fits the mode and the list.
  void RestartIfNeeded() {
    if (m_bRestart) return;
    // Waiting for an angle ends once mode 3 is left or the list has an entry; waiting for a point
    // ends once mode 3 stands with an empty list, for example after tile 5 cleared it.
    bool restart = m_bWaitAngle ? !(m_nMode == 3 && m_list.empty()) : (m_nMode == 3 && m_list.empty());
    if (!restart) return;
    // Set before the cancel goes out, so that Cycle can tell it from one by the user.
    m_bRestart = 1;
    Tvx_SendCommandString(L"\x03");
  }

  void OnText(int item, const TCHAR* text) {
    CString t = text ? text : L"";
    double v = 0;
    if (item == 2 && !t.IsEmpty()) {
      // A text that does not evaluate adds nothing. The field is emptied and focused either way,
      // ready for the next angle.
      if (Con_EvalText(t, &v)) m_list.Add(t, v);
      TvxDlgSetTextById(2, L"");
      TvxDlgSetFocusTextById(2, 1);
      ArxCmdSetText(L"角度を入力 :");
      RestartIfNeeded();
      return;
    }
    // A spacing that fails to evaluate leaves the previous text and value in place.
    if (item == 5 && !t.IsEmpty() && Con_EvalText(t, &v)) {
      m_strSpacing = t;
      m_dSpacing = v;
    } else if (item == 101) {
      m_list.Remove(t);
    }
    Con_ShowPrompt(Prompt());
    RestartIfNeeded();
  }

  void OnTile(int tile) {
    if (tile < 1 || tile > 7) return;
    // Tiles 1 to 4 select modes 0 to 3, so tile 4 is the angle list.
    if (tile <= 4) {
      m_nMode = tile - 1;
      SetUpMode();
    } else if (tile == 5) {
      m_list.Clear();
      TvxDlgSetFocusTextById(2, 1);
    } else if (tile == 6) {
      m_bKeepList = !m_bKeepList;
    } else {
      m_bPair = !m_bPair;
      SetUpMode();
      // PairSpacing yields 0 until a spacing is entered, so the focus moves to its field.
      if (m_bPair && m_dSpacing <= 1e-8) TvxDlgSetFocusTextById(5, 1);
    }
    if (m_nMode == 3 && m_list.empty()) TvxDlgSetFocusTextById(2, 1);
    Con_ShowPrompt(Prompt());
    RestartIfNeeded();
  }

  int m_nMode = 0;
  TvxSelectInfo m_rec;
  ConValueList m_list;
  bool m_bKeepList = false;
  bool m_bPair = false;
  CString m_strSpacing;
  double m_dSpacing = 0;
  int m_nPreviewKind = -1;
  bool m_bWaitAngle = false;
  int m_nFallbackColor = 134;
};

int TextCallback(int item, const TCHAR* text) {
  if (CFuncLAP* cmd = g_pCurrent) cmd->OnText(item, text);
  return 1;
}

void TileCallback(int tile) {
  if (CFuncLAP* cmd = g_pCurrent) cmd->OnTile(tile);
}

// The mode is set before Run, which opens the dialog with it. The drag filter was given cmd and is
// therefore ended before the delete, whose destructor saves the pair choice and spacing.
void RunLap(int mode) {
  auto* cmd = new CFuncLAP(0x50B);
  TvxDlgFpText(TextCallback);
  TvxDlgFpTile(TileCallback);
  cmd->m_nMode = mode;
  thunk_Start_DragFilter(cmd->m_pDoc, cmd);
  cmd->Run();
  thunk_End_DragFilter(cmd->m_pDoc);
  delete cmd;
}

}  // namespace

void Tvx_CmdLineH() {
  RunLap(0);
}
void Tvx_CmdLineV() {
  RunLap(1);
}
void Tvx_CmdLineA() {
  RunLap(3);
}
