// LINELA: construction lines through a point at angles to a picked line: parallel, perpendicular,
// both, a list of angles, or a double line of a width; line and point in either order.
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

constexpr int kKinds = 57;
const TCHAR kPadding[] = L"                                        \r";

class CFuncLLAP;
CFuncLLAP* g_pCurrent = nullptr;

// These two are handed to the line solver as function pointers. Each changes the angle in place.
void IsoProject(double& a) {
  Tvx_IsoAngleToScreen(a);
}
void IsoUnproject(double& a) {
  Tvx_IsoAngleFromScreen(a);
}

// Accepts straight objects only. On false the caller's line is left untouched.
bool ReadReference(AcDbObjectId id, Geo2d_Line* line) {
  ConElement e;
  if (!Con_ReadElement(id, AcGePoint3d::kOrigin, &e) || e.kind != kConLine) return false;
  *line = e.line;
  return true;
}

// Cycle handles one line and one point, in whichever order they come, and Run repeats it until it
// returns false. Dialog events arrive through OnText and OnTile while an input is waiting. They
// change the mode, angles or width, and AfterEvent cancels the waiting input if it no longer fits.
class CFuncLLAP : public CDrag {
 public:
  explicit CFuncLLAP(std::uint32_t options) {
    m_strDlgKey = L"CMDLINEAP2";
    BeginJob(reinterpret_cast<CDrag**>(&g_pCurrent), options | 0x1059);
    TvxConstructStorage& s = Tvx_ConstructStorage();
    m_bDouble = s.lla.pair;
    // A stored spacing of zero is passed over, so the empty text and zero width of a new object
    // stay.
    if (s.lla.spacing > 1e-8) {
      m_strWidth = s.lla.spacingText;
      m_dWidth = s.lla.spacing;
    }
  }
  ~CFuncLLAP() override {
    TvxConstructStorage& s = Tvx_ConstructStorage();
    s.lla.pair = m_bDouble;
    // Without a usable width the stored one is kept, although the double switch is saved in either
    // case.
    if (m_dWidth > 1e-8) {
      s.lla.spacingText = m_strWidth;
      s.lla.spacing = m_dWidth;
    }
    g_pCurrent = nullptr;
  }

  void Run() {
    CAutoDraft autoDraft(false);
    CTvxDraftInfo draft(m_pDoc);
    draft.Reset();
    draft.Init();
    TvxConstructStorage& s = Tvx_ConstructStorage();
    // The dialog is filled from m_nMode, so the caller must set the mode before Run.
    Con_OpenAngleDialog(m_nMode, s.lla, &m_bKeepList, &m_list, m_dWidth, m_strWidth, m_bDouble);
    m_nFallbackColor = Con_DraftFallbackColor();

    while (Cycle(draft)) {
    }

    Con_KeepAngleList(m_bKeepList, m_list, &s.lla);
    Tvx_SetCfgDocInt(m_pDoc, L"LLAPSTAT", m_nMode);
  }

  void SetUpMode() { Con_AngleDialogMode(m_nMode, m_bDouble, m_list.empty()); }

  std::vector<double> Offsets() const { return Con_ModeDirections(m_nMode, m_list.value); }

  // Zero stands for no double line: in modes 2 and 3, with the switch off, or without a width.
  // Otherwise the width is scaled, so 5 at a scale of 100 gives 500.
  double PairSpacing() const {
    if ((m_nMode != 0 && m_nMode != 1) || !m_bDouble || m_dWidth <= 1e-8) return 0;
    return m_dWidth * Con_CurScale();
  }

  // Used for the preview as well as the final step, so what is shown is what gets drawn.
  std::vector<ConXline> Lines(const Geo2d_Line& reference, const AcGePoint3d& p) const {
    return Tvx_RelativeLinesSolve(reference, {p.x, p.y}, Offsets(), PairSpacing(), &IsoUnproject, &IsoProject);
  }

  void ShowStepPrompt(int step) {
    // Indexed by step: 0 an angle, 1 the first pick, 2 the point once a line is known, 3 the line
    // once a point is known.
    const TCHAR* prompts[] = {L"角度を入力 :", m_bDynSel ? L"通る点または直線を指示 :" : L"通る点を指示 :",
                              L"通る点を指示 :", L"直線を指示 :"};
    Con_ShowPrompt(prompts[step]);
  }

  // False when the command ends.
  bool Cycle(CTvxDraftInfo& draft) {
    m_nInputState = -1;
    g_pCurrent = this;
    ReadDynSelMode();
    // Mode 3 has no directions until the list holds an angle. The condition is tested again after
    // each input, since the dialog may have added an angle or changed the mode meanwhile.
    while (m_nMode == 3 && m_list.empty()) {
      ShowStepPrompt(0);
      m_bWaitAngle = true;
      // The bits 1, 2 and 4 refuse an empty answer, zero and negative numbers.
      acedInitGet(7, nullptr);
      double v = 0;
      int rc = acedGetReal(L"\n角度を入力 :", &v);
      m_bWaitAngle = false;
      if (rc == RTNORM) {
        m_list.Add(Con_RealText(v), v);
      } else if (!m_bRestart) {
        return false;
      }
      m_bRestart = 0;
    }
    ShowStepPrompt(1);
    m_nOption = 0x45B | (m_bDynSel ? 0x100u : 0u);
    m_nInputState = 1;
    AcDbObjectId id;
    ads_point pt = {0, 0, 0};
    TCHAR keyword[512] = L"";
    int result = thunk_tvx_entselp(nullptr, L"通る点または直線を指示 :", L"通る点を指示 :", kKinds, &id, pt, keyword);
    m_nInputState = -1;
    // Must come before the result is judged, because the cancel sent by AfterEvent would otherwise
    // end the command.
    if (m_bRestart) {
      m_bRestart = 0;
      return true;
    }
    if (result == 0 || (result & kConSelCancel)) return false;
    Geo2d_Line reference{};
    AcGePoint3d point(pt[0], pt[1], pt[2]);
    // The first pick decides the order. A straight object becomes the reference and a point is
    // asked for next; anything else counts as the point and a line is asked for.
    if ((result & kConSelObject) && ReadReference(id, &reference)) {
      TvxDlgResetOsmode();
      Tvx_SetFreezeOsMode(0);
      m_reference = reference;
      ShowStepPrompt(2);
      m_nInputState = 2;
      BeginDrag(L"acedGetPoint", nullptr, false);
      int rc = acedGetPoint(nullptr, (CString(kPadding) + L"通る点を指示 :").GetString(), pt);
      EndDrag();
      m_nInputState = -1;
      // Giving up the second input only drops this round. The command ends from the first pick or
      // the angle input.
      if (rc != RTNORM) return true;
      point.set(pt[0], pt[1], pt[2]);
      Tvx_SetLastPoint(pt);
    } else {
      Tvx_SetLastPoint(pt);
      // The object snap is frozen for the line pick and released straight after it, before any
      // return.
      Tvx_FreezeOsMode(1);
      ShowStepPrompt(3);
      m_point = point;
      m_nInputState = 3;
      TvxSelectInfo record;
      record.m_nMask = kKinds;
      ads_point pick = {0, 0, 0};
      int picked = thunk_tvx_entselWD(this, &record, L"直線を指示 :", kKinds, &id, pick, keyword);
      m_nInputState = -1;
      Tvx_FreezeOsMode(0);
      TvxDlgResetOsmode();
      if (picked & kConSelCancel) return true;
      // An empty pick and an object that is not straight both end here with a message, and the
      // next round starts.
      if (!(picked & kConSelObject) || !ReadReference(id, &reference)) {
        Con_StatusText(L"ｵﾌﾞｼﾞｪｸﾄを描画できません.");
        return true;
      }
    }
    ClearPreview();
    std::vector<ConXline> lines = Lines(reference, point);
    if (!lines.empty()) Con_AppendXlineStep(&draft, lines.data(), static_cast<int>(lines.size()));
    return true;
  }

  void OnInputPoint(AcGiViewportDraw* draw, AcGePoint3d point, int, int, bool&) override {
    if (!draw || !m_bDragMode2) return;
    Geo2d_Line reference{};
    AcGePoint3d through;
    // State 2 has a fixed line and a moving point; state 3 has a fixed point and takes the line
    // under the cursor. Cycle stores the fixed part before it sets the state, so it is ready for
    // the first cursor event.
    if (m_nInputState == 2) {
      reference = m_reference;
      through = Con_WcsToUcs(point);
    } else if (m_nInputState == 3 && m_pickBoxIds.length() > 0 && ReadReference(m_pickBoxIds[0], &reference)) {
      through = m_point;
    } else {
      return;
    }
    for (const ConXline& x : Lines(reference, through)) Con_PreviewXline(draw, x, m_nFallbackColor);
  }

  // The angle input and the list must agree: waiting for an angle with a filled list, or for a
  // point in mode 3 with an empty one, starts the input again.
  void AfterEvent() {
    if (m_list.empty()) TvxDlgSetFocusTextById(2, 1);
    ShowStepPrompt(m_nMode == 3 && m_list.empty() ? 0 : 1);
    // Leaving mode 3 while an angle is awaited also restarts. Adding the first angle, say 30,
    // makes the list non-empty, so the waiting angle input is cancelled and Cycle goes on to the
    // pick.
    bool restart = m_bWaitAngle ? !(m_nMode == 3 && m_list.empty()) : (m_nMode == 3 && m_list.empty());
    if (restart && !m_bRestart) {
      // The flag is set before the cancel goes out, so Cycle can tell it from the user's, and it
      // keeps a second event from sending another.
      m_bRestart = 1;
      Tvx_SendCommandString(L"\x03");
    }
  }

  // Item 2 adds an angle, item 5 sets the width and item 101 removes an angle. A width that cannot
  // be evaluated leaves the former one in force.
  void OnText(int item, const TCHAR* text) {
    CString t = text ? text : L"";
    double v = 0;
    if (item == 2 && !t.IsEmpty()) {
      if (Con_EvalText(t, &v)) m_list.Add(t, v);
      TvxDlgSetTextById(2, L"");
      TvxDlgSetFocusTextById(2, 1);
    } else if (item == 5 && !t.IsEmpty() && Con_EvalText(t, &v)) {
      m_strWidth = t;
      m_dWidth = v;
    } else if (item == 101) {
      m_list.Remove(t);
    }
    AfterEvent();
  }

  void OnTile(int tile) {
    if (tile < 1 || tile > 7) return;
    if (tile <= 4) {
      // Tiles 1 to 4 map to modes 0 to 3, so tile 4 selects the angle list.
      m_nMode = tile - 1;
      SetUpMode();
    } else if (tile == 5) {
      m_list.Clear();
    } else if (tile == 6) {
      m_bKeepList = !m_bKeepList;
    } else {
      m_bDouble = !m_bDouble;
      SetUpMode();
      // Switching to a double line without a width puts the focus on the width field, as
      // PairSpacing gives 0 until one is entered.
      if (m_bDouble && m_dWidth <= 1e-8) TvxDlgSetFocusTextById(5, 1);
    }
    AfterEvent();
  }

  int m_nMode = 3;
  ConValueList m_list;
  bool m_bKeepList = false;
  bool m_bDouble = false;
  CString m_strWidth;
  double m_dWidth = 0;
  int m_nInputState = -1;
  bool m_bWaitAngle = false;
  Geo2d_Line m_reference{};
  AcGePoint3d m_point;
  int m_nFallbackColor = 134;
};

// Events that arrive when no command is running are dropped, here and in TileCallback.
int TextCallback(int item, const TCHAR* text) {
  if (CFuncLLAP* cmd = g_pCurrent) cmd->OnText(item, text);
  return 1;
}

void TileCallback(int tile) {
  if (CFuncLLAP* cmd = g_pCurrent) cmd->OnTile(tile);
}

}  // namespace

void Tvx_CmdLineLA() {
  auto* cmd = new CFuncLLAP(0x50B);
  TvxDlgFpText(TextCallback);
  TvxDlgFpTile(TileCallback);
  int mode = Tvx_GetCfgDocInt(cmd->m_pDoc, L"LLAPSTAT", 3);
  // A stored mode outside 0 to 3 falls back to 3, the angle list.
  cmd->m_nMode = mode >= 0 && mode <= 3 ? mode : 3;
  thunk_Start_DragFilter(cmd->m_pDoc, cmd);
  cmd->Run();
  thunk_End_DragFilter(cmd->m_pDoc);
  delete cmd;
}
