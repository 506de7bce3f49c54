// The coordinate panels: XY or polar, absolute or relative input turned into point text for the
// host, automatic mode, and the point sub-input of the virtual-intersection and base-point modes.
#include <cmath>
#include <cwchar>

#include "cmdline.h"
#include "tvx_pick.h"
#include "tvx_scale.h"
#include "tvx_settings.h"

namespace {

// A text the host reads as a distance, scaled and written with 15 decimals; otherwise unchanged.
CString ScaleValue(const CString& text, double factor) {
  if (text.IsEmpty()) return text;
  double value = 0;
  // Mode -1 lets the host parse by the drawing's own linear units, so the text is understood just
  // as it would be at the command line.
  if (acdbDisToF(text, -1, &value) != RTNORM) return text;
  CString out;
  // With factor 50, the input 2.5 becomes 125.000000000000000. The fixed notation keeps exponents
  // out of the text.
  out.Format(L"%.15f", value * factor);
  return out;
}

// The running object snap bits, whichever integer width the host reports. A failed read counts as
// no snaps, so BuildCoordText then adds no override.
int OsMode() {
  resbuf rb{};
  if (acedGetVar(L"OSMODE", &rb) != RTNORM) return 0;
  return rb.restype == RTSHORT ? rb.resval.rint : static_cast<int>(rb.resval.rlong);
}

void SetCheck(CWnd* bar, int id, bool on) {
  bar->CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED);
}

}  // namespace

void CMyBar::SetXYLabels(bool polar) {
  SetItemText(4102, polar ? L"　 距離:" : L"距離･Ｘ:");
  SetItemText(4104, polar ? L"角度:" : L"Ｙ:");
  SetItemText(4110, polar ? L"･極座標" : L"･XY座標");
}

// Sets labels, buttons and mode fields together from one flag, so they cannot disagree. Without
// force it acts only in automatic mode, which protects a manual choice from prompt changes;
// SwitchPanel forces it to give a new panel a defined start.
void CMyBar::UpdateCoordMode(int relative, BOOL force) {
  if (!IsCoordPanel()) return;
  if (!force && !m_bAuto) return;
  // With the cap's automatic switch on and m_bUserXY 0, relative 0 gives XY and relative 1 gives
  // polar. With m_bUserXY 1 the result is XY in both cases.
  bool xy = (m_pCap && m_pCap->m_nCoordAuto && relative == 0) || m_bUserXY == 1;
  SetXYLabels(!xy);
  SetCheck(this, 4001, xy);
  SetCheck(this, 4002, !xy);
  m_bPolar = xy ? 0 : 1;
  Tvx_SetCfgCurStr(L"CmdLine/CoordXY", xy ? L"1" : L"0");
  SetCheck(this, 4003, relative == 0);
  SetCheck(this, 4004, relative != 0);
  SetItemText(4111, relative ? L"･相対" : L"･絶対");
  m_bRelative = relative ? 1 : 0;
}

void CMyBar::OnModeButton(UINT id) {
  if (IsCoordPanel()) {
    // The radio buttons have already checked themselves when this runs, so these cases only bring
    // the labels and fields in line.
    switch (id) {
      case 4001:
      case 4002: {
        bool polar = id == 4002;
        SetXYLabels(polar);
        m_bPolar = polar ? 1 : 0;
        Tvx_SetCfgCmnInt(L"CmdLine/CoordXY", polar ? 0 : 1);
        m_bUserXY = polar ? 0 : 1;
        break;
      }
      case 4003:
      case 4004: {
        bool relative = id == 4004;
        m_bRelative = relative ? 1 : 0;
        if (CWnd* w = GetDlgItem(4107)) w->EnableWindow(relative);
        if (CWnd* w = GetDlgItem(4108)) w->EnableWindow(relative);
        SetItemText(4111, relative ? L"･相対" : L"･絶対");
        break;
      }
      case 4005:
      case 4006: {
        // 4005 and 4006 are two boxes for one setting. The clicked one has toggled itself; both
        // are then set from m_bAuto so that they stay alike.
        m_bAuto = m_bAuto ? 0 : 1;
        Tvx_SetCfgCmnStr(L"CmdLine/CoordAuto", m_bAuto ? L"1" : L"0");
        SetCheck(this, id == 4005 ? 4006 : 4005, m_bAuto != 0);
        SetCheck(this, id, m_bAuto != 0);
        break;
      }
      default:
        break;
    }
  }
  // Runs for unhandled ids and other panels too: a click must not leave the keyboard focus on a
  // button.
  if (CView* view = acedGetAcadDwgView()) view->SetFocus();
}

// In the narrow panel these labels stand in for the radio buttons, which SwitchPanel moves out of
// sight. A click selects the opposite of the current mode.
void CMyBar::OnModeLabel(int id) {
  if (m_nPanel != kPanelCoordS) return;
  if (id == 4110) {
    UINT target = m_bPolar ? 4001 : 4002;
    // Clicking a label checks no button, so the pair is set here before OnModeButton, which relies
    // on that.
    CheckRadioButton(4001, 4002, static_cast<int>(target));
    OnModeButton(target);
  } else if (id == 4111) {
    UINT target = m_bRelative ? 4003 : 4004;
    CheckRadioButton(4003, 4004, static_cast<int>(target));
    OnModeButton(target);
  }
}

CString CMyBar::BuildCoordText() {
  CString v1 = m_edit[0].GetTextString();
  CString v2 = m_nEdits > 1 ? m_edit[1].GetTextString() : CString();
  v1.Trim();
  v2.Trim();
  int l1 = v1.GetLength(), l2 = v2.GetLength();
  // An empty first field means a plain Enter, even when the second field holds text.
  if (l1 == 0) return L"\n";
  // Scaling is for lengths: relative offsets, or a single value given as a distance. An absolute
  // pair such as 100,200 is a position and stays as typed.
  if (m_bRelative || l2 == 0) {
    double factor = Tvx_GetCurScaleFactor();
    CString label = ItemText(4102);
    // A first label that starts with 角度 or contains 数 marks an angle or a count, which the drawing
    // scale must not change.
    if (factor != 1.0 && label.Find(L"角度") != 0 && label.Find(L"数") < 0) {
      v1 = ScaleValue(v1, factor);
      // In polar mode the second value is an angle.
      if (!m_bPolar) v2 = ScaleValue(v2, factor);
    }
  }
  v1 = v1.Left(255);
  v2 = v2.Left(255);
  CString text;
  if (l2 > 0) {
    // The relative inputs 3 and 4 give @3,4 in XY mode and @3<4 in polar mode.
    const wchar_t* format =
        m_bPolar ? (m_bRelative ? L"@%s<%s\n" : L"%s<%s\n") : (m_bRelative ? L"@%s,%s\n" : L"%s,%s\n");
    text.Format(format, static_cast<const wchar_t*>(v1), static_cast<const wchar_t*>(v2));
  } else {
    text.Format(L"%s\n", static_cast<const wchar_t*>(v1));
  }
  // NON goes ahead of the point and suspends the running snaps for it, so that typed coordinates
  // are not pulled to nearby geometry. A text with a leading apostrophe is a transparent command
  // and must arrive first.
  if (text.Left(1) != L"'" && OsMode() > 0) text = L"NON\n" + text;
  return text;
}

void CMyBar::OnCoordEnter() {
  if (m_hTakeOver && ::IsWindow(m_hTakeOver)) {
    // Enter's scan code (0x1C) in bits 16-23, repeat count 1.
    ::SendMessageW(m_hTakeOver, WM_KEYDOWN, VK_RETURN, 0x001C0001);
  } else {
    // The text is read from the fields, so it must be built before they are cleared.
    CString text = BuildCoordText();
    for (int i = 0; i < m_nEdits; ++i) m_edit[i].SetWindowText(L"");
    if (m_pCap && m_pCap->m_nPlace == 0) {
      m_edit[0].SetFocus();
      if (CMDIFrameWnd* frame = acedGetAcadFrame()) frame->SetFocus();
    }
    Tvx_SendCommandString(text);
    // In the base-point mode the timer starts after the point is sent, so that PromptTick can see
    // which prompt the host shows next.
    if (!m_bTimer && m_nSubMode == 2) {
      StartPromptTimer();
      acutPrintf(L"\n　");
    }
    LeaveTemporary();
  }
  if (CMDIFrameWnd* frame = acedGetAcadFrame()) frame->SetFocus();
  m_nLastFocus = 0;
}

// ---- point sub-input ----

void CMyBar::BeginPointSubInput(int k) {
  if (!IsCoordPanel()) return;
  // Hiding 4101 leaves its text in place. The copy is for EndSubInput, which decides from it
  // whether to restore the mode.
  m_strSavedPrompt = ItemText(4101);
  ShowItem(4101, false);
  SetItemText(4109, k == 0 ? L"(仮想交点)どこの :" : L"(基点設定)基点 :");
  ShowItem(4109, true);
  // Mode 0 is kept for no sub-input, so k 0 becomes 1 and k 1 becomes 2. Stage 1 waits for the
  // first point, stage 2 for the second.
  m_nSubMode = k + 1;
  m_nSubStage = 1;
  // Must be taken before UpdateCoordMode, which overwrites m_bRelative.
  m_bSavedRelative = m_bRelative;
  if (m_bAuto) UpdateCoordMode(0, FALSE);
}

void CMyBar::StartPromptTimer() {
  if (!m_hWnd) return;
  m_nTicks = 0;
  m_bTimer = SetTimer(kPromptTimer, kPromptPeriod) != 0;
}

void CMyBar::StopPromptTimer() {
  if (m_bTimer && m_hWnd) KillTimer(kPromptTimer);
  m_bTimer = FALSE;
  m_nTicks = 0;
}

void CMyBar::OnTimer(UINT_PTR id) {
  if (id == kPromptTimer)
    PromptTick();
  else
    CDialog::OnTimer(id);
}

void CMyBar::EndSubInput() {
  // The relative mode of the start comes back only when the prompt the sub-input hid was one of
  // the mode's own prompts (a sub-input started inside another).
  const wchar_t* first = m_nSubMode == 1 ? L"どこの" : L"基点:";
  const wchar_t* second = m_nSubMode == 1 ? L"と" : L"<オフセット>:";
  bool restore = m_bAuto && (m_strSavedPrompt == first || m_strSavedPrompt == second);
  m_strSavedPrompt.Empty();
  m_nSubMode = 0;
  m_nSubStage = 0;
  ShowItem(4109, false);
  ShowItem(4101, true);
  if (restore) UpdateCoordMode(m_bSavedRelative, FALSE);
  StopPromptTimer();
}

// Follows the sub-input by polling the host's last prompt. The second prompt switches to relative
// input, the first one means keep waiting, and other text ends the sub-input. The third tick only
// stops the timer, so one start looks at two prompts at most.
void CMyBar::PromptTick() {
  ++m_nTicks;
  if (m_nTicks >= 3) {
    StopPromptTimer();
    return;
  }
  acutPrintf(L"\n");
  resbuf rb{};
  if (acedGetVar(L"LASTPROMPT", &rb) != RTNORM || rb.restype != RTSTR || !rb.resval.rstring) return;
  CString prompt(rb.resval.rstring);
  // The string handed back by acedGetVar belongs to the caller and is released once copied.
  acutDelString(rb.resval.rstring);
  const wchar_t* first = m_nSubMode == 1 ? L"どこの" : L"基点:";
  const wchar_t* second = m_nSubMode == 1 ? L"と" : L"<オフセット>:";
  if (m_nSubMode && prompt.Find(second) >= 0) {
    if (m_nSubStage == 2) return;
    if (m_bAuto) UpdateCoordMode(1, FALSE);
    m_nSubStage = 2;
    SetItemText(4109, m_nSubMode == 1 ? L"(仮想交点)と" : L"(基点設定)<オフセット> :");
    StopPromptTimer();
    return;
  }
  if (m_nSubMode && prompt.Find(first) >= 0) return;
  if (m_nSubMode == 0 || m_nSubStage == 0) return;
  EndSubInput();
}

// ---- commands and the automatic-mode switch ----

namespace {
void BeginSubInput(int k) {
  CCapWnd* cap = Tvx_GetCmdLine();
  CMyBar* bar = cap ? cap->GetDocBar() : nullptr;
  if (bar && bar->IsCoordPanel()) bar->BeginPointSubInput(k);
}
}  // namespace

void Tvx_VSnapCmd() {
  BeginSubInput(0);
}

void Tvx_KitenCmd() {
  BeginSubInput(1);
}

// Without a bar nothing is saved and 0 comes back. On a panel without coordinates only the setting
// is saved. The bar's m_bAuto is not touched here; Relayout reads it from box 4005.
int Tvx_SetCoordAuto(int flag) {
  CCapWnd* cap = Tvx_GetCmdLine();
  CMyBar* bar = cap ? cap->GetDocBar() : nullptr;
  if (!bar) return 0;
  if (bar->IsCoordPanel()) {
    cap->m_nCoordAuto = flag ? 1 : 0;
    bar->CheckDlgButton(4005, flag ? BST_CHECKED : BST_UNCHECKED);
    bar->CheckDlgButton(4006, flag ? BST_CHECKED : BST_UNCHECKED);
  }
  return Tvx_SetCfgCmnStr(L"CmdLine/CoordAuto", flag ? L"1" : L"0");
}

void Tvx_CoordAutoCmd() {
  int current = Tvx_GetCfgCmnInt(L"CmdLine/CoordAuto", 0);
  for (;;) {
    CString prompt;
    prompt.Format(L"\nCOORDAUTO の新しい値 <%d> :", current);
    int value = 0;
    // Cancel or an empty answer leaves the setting as it was.
    if (acedGetInt(prompt, &value) != RTNORM) return;
    if (value == 0 || value == 1) {
      Tvx_SetCoordAuto(value);
      return;
    }
    acutPrintf(L"\n0 または 1 のみを入力してください.");
  }
}
