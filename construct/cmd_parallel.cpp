// PARSPC and PARDST: construction lines parallel to a picked reference on the side the user
// shows, at a list of spacings or distances; every result one undo step.
#include <cmath>
#include <vector>

#include "CReference.h"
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

const TCHAR kPadding[] = L"                                        \r";

class CFuncLLD1;
CFuncLLD1* g_pCurrent = nullptr;

// Distances along the isometric plane (nothing changes outside isometric snap).
void IsoLength(double& length, double angle) {
  Tvx_IsoSnapLength(length, angle);
}

// The reference line of a straight object (UCS).
bool ReadReference(AcDbObjectId id, Geo2d_Line* line) {
  // Only straight objects pass. The origin serves as the pick point, as no cursor position is at
  // hand here.
  ConElement e;
  if (!Con_ReadElement(id, AcGePoint3d::kOrigin, &e) || e.kind != kConLine) return false;
  *line = e.line;
  return true;
}

// Cycle makes sure the list holds a value, then takes a reference and a side and draws one line
// set. The dialog can change the list while the host waits, so OnText and OnTile set a flag that
// says why and then cancel the input. Cycle reads these flags before it treats a failed input as
// the user's own cancel.
class CFuncLLD1 : public CDrag {
 public:
  CFuncLLD1(std::uint32_t options, int mode) : m_nMode(mode) {
    m_strDlgKey = L"CMDLINELD1";
    BeginJob(reinterpret_cast<CDrag**>(&g_pCurrent), options | 0x1050);
    TvxConstructStorage& s = Tvx_ConstructStorage();
    m_bKeepList = mode == 0 ? s.parSpcKeep : s.parDstKeep;
  }
  ~CFuncLLD1() override { g_pCurrent = nullptr; }

  const TCHAR* ValuePrompt() const { return m_nMode == 0 ? L"間隔を入力 :" : L"距離を入力 :"; }
  const TCHAR* ReferencePrompt() const {
    return m_bDynSel ? L"基準となる図形または座標を指示 :" : L"基準となる図形を指示 :";
  }

  void Run() {
    CAutoDraft autoDraft(false);
    CTvxDraftInfo draft(m_pDoc);
    draft.Reset();
    draft.Init();
    if (m_nMode == 0) {
      TvxDlgSetTextById(3, L"[間隔指定平行線]");
      TvxDlgSetTextById(1, L"間隔入力");
    }
    if (m_bKeepList) {
      TvxDlgSetTileById(2, 1);
      TvxConstructStorage& s = Tvx_ConstructStorage();
      m_list.Restore(m_nMode == 0 ? s.parSpcList : s.parDstList, true);
    }
    if (m_list.empty()) TvxDlgSetFocusTextById(2, 1);
    m_nFallbackColor = Con_DraftFallbackColor();

    while (Cycle(draft)) {
    }

    TvxConstructStorage& s = Tvx_ConstructStorage();
    CStringArray& kept = m_nMode == 0 ? s.parSpcList : s.parDstList;
    // Emptied first, so that switching the keep option off leaves no old values for the next run.
    kept.RemoveAll();
    if (m_bKeepList) m_list.Keep(kept);
    (m_nMode == 0 ? s.parSpcKeep : s.parDstKeep) = m_bKeepList;
  }

  // False when the command ends.
  bool Cycle(CTvxDraftInfo& draft) {
    g_pCurrent = this;
    m_nInputState = -1;
    ReadDynSelMode();
    // No reference is asked for until there is a value. A failed input has three causes: a
    // measurement was requested, OnText ended it, or the user cancelled, and only the last ends
    // the command.
    while (m_list.empty()) {
      TvxDlgSetFocusTextById(2, 1);
      Con_ShowPrompt(ValuePrompt());
      m_bValuePrompt = true;
      // Refuses an empty answer, zero and negative numbers (1 + 2 + 4).
      acedInitGet(7, nullptr);
      double v = 0;
      CString prompt;
      prompt.Format(L"\n%s", ValuePrompt());
      int rc = acedGetReal(prompt, &v);
      m_bValuePrompt = false;
      if (rc == RTNORM) {
        m_list.Add(Con_RealText(v), v);
      } else if (m_bMeasure) {
        Measure();
      } else if (m_bEnded) {
        m_bEnded = false;
      } else {
        return false;
      }
    }
    Con_ShowPrompt(ReferencePrompt());
    resbuf saved{};
    bool haveSaved = acedGetVar(L"SELECTIONPREVIEW", &saved) == RTNORM;
    resbuf zero{};
    zero.restype = RTSHORT;
    zero.resval.rint = 0;
    // The host's selection preview is off during this pick only. The old value goes back before
    // any of the returns below.
    acedSetVar(L"SELECTIONPREVIEW", &zero);
    m_nInputState = 1;
    BeginDrag(L"acedEntSel", nullptr, true);
    ads_name en;
    ads_point pt = {0, 0, 0};
    CString entPrompt = CString(kPadding) + L"ｵﾌﾞｼﾞｪｸﾄを選択 :";
    int rc = acedEntSel(entPrompt, en, pt);
    EndDrag();
    m_nInputState = -1;
    if (haveSaved) acedSetVar(L"SELECTIONPREVIEW", &saved);
    // The cleared list has to be refilled, so the round starts again at the value prompt.
    if (m_bCleared) {
      m_bCleared = false;
      return true;
    }
    if (m_bMeasure) {
      Measure();
      return true;
    }
    resbuf err{};
    // ERRNO 7 means that the pick hit nothing. The round is then repeated, while any other failure
    // ends the command.
    bool missed = rc == RTERROR && acedGetVar(L"ERRNO", &err) == RTNORM && err.resval.rint == 7;
    if (rc != RTNORM) return missed;
    AcDbObjectId id;
    // An object that is not straight is passed over and the user is asked again.
    if (acdbGetObjectId(id, en) != Acad::eOk || !ReadReference(id, &m_reference)) return true;
    m_idReference = id;
    // Mode 3 highlights the reference and mode 4 below takes the highlight off, before the cancel
    // is looked at.
    acedRedraw(en, 3);
    ads_point side = {0, 0, 0};
    for (;;) {
      Con_ShowPrompt(L"方向を指示 :");
      m_nInputState = 2;
      BeginDrag(L"acedGetPoint", nullptr, false);
      rc = acedGetPoint(nullptr, (CString(kPadding) + L"方向を指示 :").GetString(), side);
      EndDrag();
      m_nInputState = -1;
      // A measurement asked for here keeps the reference: its value joins the list and the side is
      // asked for again.
      if (m_bMeasure) {
        Measure();
        continue;
      }
      break;
    }
    acedRedraw(en, 4);
    if (rc != RTNORM) return false;
    Tvx_SetLastPoint(side);
    AcGePoint3d cursor(side[0], side[1], side[2]);
    std::vector<ConXline> lines =
        Tvx_ParallelLinesSolve(m_nMode == 0, m_reference, m_list.value, Con_CurScale(), {cursor.x, cursor.y}, &IsoLength);
    if (!lines.empty()) Con_AppendXlineStep(&draft, lines.data(), static_cast<int>(lines.size()));
    ClearPreview();
    m_idReference = AcDbObjectId();
    return true;
  }

  void OnInputPoint(AcGiViewportDraw* draw, AcGePoint3d point, int, int, bool&) override {
    if (!draw || !m_bDragMode2 || m_list.value.empty()) return;
    Geo2d_Line reference{};
    // With the side awaited, the stored reference is used. While the reference is still being
    // picked, the object under the cursor stands in for it, so the lines show before the click.
    if (m_nInputState == 2) {
      reference = m_reference;
    } else if (m_nInputState == 1) {
      if (m_pickBoxIds.length() == 0 || !ReadReference(m_pickBoxIds[0], &reference)) return;
    } else {
      return;
    }
    AcGePoint3d cursor = Con_WcsToUcs(point);
    for (const ConXline& x :
         Tvx_ParallelLinesSolve(m_nMode == 0, reference, m_list.value, Con_CurScale(), {cursor.x, cursor.y}, &IsoLength))
      Con_PreviewXline(draw, x, m_nFallbackColor);
  }

  void Measure() {
    // Cleared first, so that Cycle does not measure twice and OnTile can accept a new request.
    m_bMeasure = false;
    TvxDlgModeTileById(3, 0);
    ClearPreview();
    TvxDlgResetOsmode();
    Con_ShowPrompt(ReferencePrompt());
    double value = 0;
    if (Tvx_GetByReference(kTvxRefDistance, &value, L"または線分", false)) {
      TCHAR buf[64] = L"";
      // The text follows the drawing's linear unit format with 10 decimals, while the list also
      // gets the unrounded value.
      acdbRToS(value, -1, 10, buf);
      if (m_list.Add(buf, value)) TvxDlgSetTextById(2, L"");
    }
    Tvx_FreezeOsMode(1);
    TvxDlgModeTileById(3, 1);
    TvxDlgModeTextById(1, 1, 0);
  }

  // Ends the input the command line waits for.
  void EndInput() { Tvx_SendCommandString(L"\x03"); }

  void OnText(int item, const TCHAR* text) {
    CString t = text ? text : L"";
    if (item == 2) {
      double v = 0;
      if (!t.IsEmpty() && Con_EvalText(t, &v)) m_list.Add(t, v);
      TvxDlgSetTextById(2, L"");
      // At the value prompt any text ends the input, even text that cannot be evaluated. Cycle
      // then goes on if the list has a value and asks again if it is still empty.
      if (m_bValuePrompt && (!t.IsEmpty() || !m_list.empty())) {
        m_bEnded = true;
        EndInput();
      } else {
        TvxDlgSetFocusTextById(2, 1);
      }
    } else if (item == 101) {
      // Removing a value needs a new round only when it was the last one.
      if (m_list.Remove(t) && m_list.empty()) {
        m_bCleared = true;
        EndInput();
      }
    }
    if (m_list.empty()) TvxDlgSetFocusTextById(2, 1);
    ArxCmdSetText(m_list.empty() ? ValuePrompt() : ReferencePrompt());
  }

  void OnTile(int tile) {
    if (tile == 1) {
      m_list.Clear();
      TvxDlgSetFocusTextById(2, 1);
      ArxCmdSetText(ValuePrompt());
      m_bCleared = true;
      // If a value is already being asked for, that prompt still fits the empty list and may go on
      // waiting.
      if (!m_bValuePrompt) EndInput();
    } else if (tile == 2) {
      m_bKeepList = !m_bKeepList;
    } else if (tile == 3 && !m_bMeasure) {
      m_bMeasure = true;
      TvxDlgModeTextById(1, 0, 0);
      EndInput();
    }
    if (m_list.empty()) TvxDlgSetFocusTextById(2, 1);
  }

  int m_nMode = 0;
  ConValueList m_list;
  bool m_bKeepList = false;
  bool m_bMeasure = false;
  bool m_bCleared = false;
  bool m_bEnded = false;
  bool m_bValuePrompt = false;
  int m_nInputState = -1;
  Geo2d_Line m_reference{};
  AcDbObjectId m_idReference;
  int m_nFallbackColor = 134;
};

// Returns 1 whether or not a command is there to take the text.
int TextCallback(int item, const TCHAR* text) {
  if (CFuncLLD1* cmd = g_pCurrent) cmd->OnText(item, text);
  return 1;
}

void TileCallback(int tile) {
  if (CFuncLLD1* cmd = g_pCurrent) cmd->OnTile(tile);
}

// Mode 0 works with spacings and mode 1 with distances. The callbacks are set before Run, which
// depends on them for dialog input.
void RunParallel(int mode) {
  auto* cmd = new CFuncLLD1(0x70F, mode);
  TvxDlgFpText(TextCallback);
  TvxDlgFpTile(TileCallback);
  thunk_Start_DragFilter(cmd->m_pDoc, cmd);
  cmd->Run();
  thunk_End_DragFilter(cmd->m_pDoc);
  delete cmd;
}

}  // namespace

void Tvx_CmdParSpc() {
  RunParallel(0);
}
void Tvx_CmdParDst() {
  RunParallel(1);
}
