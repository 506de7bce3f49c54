// A document's command-line bar: its template, panels, layout, Enter of the command and text
// panels, and the icon buttons.
#include <algorithm>
#include <iterator>

#include "cmdline.h"
#include "tvx_pick.h"
#include "tvx_settings.h"

namespace {

// The bar's dialog template (all four panels share it; the panels show, hide and move controls).
TvxDlgTemplate BarTemplate() {
  // The order of the edits matters: CreateBar takes the first two Edit children as its fields, so
  // 4103 has to come before 4105.
  TvxDlgTemplate t;
  t.id = kBarTemplate;
  t.caption = L"TvxCmdLine";
  t.style = WS_CHILD | WS_CLIPSIBLINGS | DS_SETFONT | DS_CONTROL;
  t.x = 0;
  t.y = 0;
  t.cx = 640;
  t.cy = 24;
  const DWORD kStatic = SS_LEFT;
  const DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
  t.items = {
      {4101, L"Static", L"ｺﾏﾝﾄﾞ :", kStatic, 2, 6, 60, 10},
      {4102, L"Static", L"距離･Ｘ:", kStatic, 64, 6, 36, 10},
      {4103, L"Edit", L"", kEdit, 102, 4, 150, 13},
      {4104, L"Static", L"Ｙ:", kStatic, 256, 6, 14, 10},
      {4105, L"Edit", L"", kEdit, 272, 4, 90, 13},
      {4106, L"Static", L"参照点", kStatic, 366, 6, 28, 10},
      {4107, L"Static", L"X:", kStatic, 396, 6, 50, 10},
      {4108, L"Static", L"Y:", kStatic, 448, 6, 50, 10},
      {4109, L"Static", L"どこの", kStatic, 2, 6, 60, 10, 0, true},
      {4110, L"Static", L"･XY座標", kStatic | SS_NOTIFY, 366, 2, 34, 10, 0, true},
      {4111, L"Static", L"･絶対", kStatic | SS_NOTIFY, 366, 12, 34, 10, 0, true},
      {4112, L"Static", L"参\n照", kStatic, 402, 2, 10, 20, 0, true},
      {4113, L"Static", L"X:", kStatic, 414, 2, 50, 10, 0, true},
      {4114, L"Static", L"Y:", kStatic, 414, 12, 50, 10, 0, true},
      {4000, L"Button", L"x", BS_PUSHBUTTON, 630, -50, 8, 8},
      {4001, L"Button", L"XY座標(&X)", BS_AUTORADIOBUTTON | WS_GROUP, 500, 2, 50, 10},
      {4002, L"Button", L"極座標(&P)", BS_AUTORADIOBUTTON, 500, 12, 50, 10},
      {4003, L"Button", L"絶対座標(&O)", BS_AUTORADIOBUTTON | WS_GROUP, 552, 2, 54, 10},
      {4004, L"Button", L"相対座標(&@)", BS_AUTORADIOBUTTON, 552, 12, 54, 10},
      {4005, L"Button", L"自動(&A)", BS_AUTOCHECKBOX | WS_GROUP, 608, 6, 30, 10},
      {4006, L"Button", L"自\n動", BS_AUTOCHECKBOX, 468, 2, 12, 20, 0, true},
  };
  return t;
}

// The labels and edits that SwitchPanel shows or hides by id; the buttons from 4001 on are handled
// apart.
const int kTextItems[] = {4101, 4102, 4103, 4104, 4105, 4106, 4107, 4108, 4109, 4110, 4111, 4112, 4113, 4114};

}  // namespace

CMyBar::CMyBar() = default;

CMyBar::~CMyBar() {
  if (m_hWnd) {
    KillTimer(kPromptTimer);
    DestroyWindow();
  }
}

// A missing control reads as an empty text.
CString CMyBar::ItemText(int id) const {
  CString text;
  if (CWnd* item = GetDlgItem(id)) item->GetWindowText(text);
  return text;
}

// Every command's end sets the panel's texts, mostly to what they hold: a text that stays is not
// set again (setting it repaints the control).
void CMyBar::SetItemText(int id, const CString& text) {
  HWND item = ItemHandle(id);
  if (item && tvx_window_text(item) != text.GetString()) {
    // A changed text means the bar may no longer look like the default panel, so the next
    // SwitchPanel must not take its short way out.
    m_bSettled = false;
    ::SetWindowTextW(item, text);
  }
}

HWND CMyBar::ItemHandle(int id) {
  // Ids outside the cached range are looked up on each call.
  int slot = id - kFirstItem;
  if (slot < 0 || slot >= kItemSlots) return ::GetDlgItem(m_hWnd, id);
  // Handles are never reused: one still valid is still the bar's control (a handle no longer valid
  // has no parent).
  HWND& kept = m_hItems[slot];
  if (!kept || !m_hWnd || ::GetParent(kept) != m_hWnd) kept = ::GetDlgItem(m_hWnd, id);
  return kept;
}

void CMyBar::ShowItem(int id, bool show) {
  if (CWnd* item = GetDlgItem(id)) item->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// Bit 1 of flags shows the bar without activating it, bit 2 marks it as temporary. m_pCap is set
// first because SwitchPanel and Relayout, called below, work from it. FALSE means the window could
// not be created.
BOOL CMyBar::CreateBar(CCapWnd* cap, int panel, int flags) {
  m_pCap = cap;
  m_bTemp = (flags & 2) ? TRUE : FALSE;
  m_bAuto = cap->m_nCoordAuto ? 1 : 0;
  SetTemplate(BarTemplate());
  // In place 0 the bar lives in the pop-up window if there is one, otherwise in the host's frame.
  CWnd* parent = (cap->m_nPlace == 0 && cap->m_pPop) ? static_cast<CWnd*>(cap->m_pPop)
                                                     : static_cast<CWnd*>(acedGetAcadFrame());
  if (!Create(kBarTemplate, parent)) return FALSE;
  CString title;
  // The low 32 bits of the document's address make the title different from document to document.
  title.Format(L"TvxCmdLine:%x",
               static_cast<unsigned>(reinterpret_cast<uintptr_t>(acDocManager->curDocument()) & 0xFFFFFFFFu));
  SetWindowText(title);
  CheckDlgButton(4005, m_bAuto ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(4006, m_bAuto ? BST_CHECKED : BST_UNCHECKED);
  // Recorded once, from the first bar created and before a panel is chosen. The cap keeps it, and
  // SwitchPanel moves the edit back to it for the coordinate panels.
  if (!cap->m_bHaveEditRect) {
    if (CWnd* edit = GetDlgItem(4103)) {
      edit->GetWindowRect(&cap->m_rcEdit);
      ScreenToClient(&cap->m_rcEdit);
      cap->m_bHaveEditRect = true;
    }
  }
  // The first two "Edit" children become the bar's edit fields.
  m_nEdits = 0;
  for (CWnd* child = GetWindow(GW_CHILD); child && m_nEdits < 2; child = child->GetNextWindow()) {
    wchar_t cls[32] = L"";
    ::GetClassNameW(child->m_hWnd, cls, 32);
    if (wcscmp(cls, L"Edit") != 0) continue;
    CClnEdit& edit = m_edit[m_nEdits];
    // The edit's own fields are filled before subclassing, because from then on messages for the
    // control arrive in this object.
    edit.m_pBar = this;
    edit.m_nIndex = m_nEdits;
    edit.m_nCtrlId = child->GetDlgCtrlID();
    edit.SubclassDlgItem(edit.m_nCtrlId, this);
    edit.LimitText(255);
    ++m_nEdits;
  }
  SwitchPanel(panel);
  Relayout();
  if (flags & 1) {
    ShowWindow(SW_SHOWNOACTIVATE);
    m_bShown = TRUE;
  }
  return TRUE;
}

// Ends a running sub-input, empties the fields and rearranges the controls for the new panel. It
// does not place the bar itself; callers run Relayout or ShowDocBar afterwards.
void CMyBar::SwitchPanel(int panel) {
  StopPromptTimer();
  m_nSubMode = 0;
  m_nSubStage = 0;
  // While m_bSettled holds, nothing has changed since the last switch to the default panel, so the
  // rest can be skipped. SetItemText and OnCommand clear the flag.
  if (panel == kPanelDefault && m_nPanel == kPanelDefault && m_bSettled) {
    if (m_nEdits > 0) m_edit[0].m_nHistCursor = 0;
    return;
  }
  if (panel == kPanelText) {
    AcApDocument* doc = acDocManager->curDocument();
    // Notify must be 0 before the field is emptied below: that raises EN_CHANGE, which OnCommand
    // would otherwise report as typing.
    Tvx_SetCfgDocInt(doc, L"TvxText/Notify", 0);
    for (const wchar_t* key : {L"TvxText/cmd", L"TvxText/arg1", L"TvxText/arg2", L"TvxText/tmp"})
      Tvx_SetCfgDocStr(doc, key, L"");
  }
  m_nPanel = panel;
  auto limitEmpty = [this](int n) {
    for (int i = 0; i < n && i < m_nEdits; ++i) {
      if (m_edit[i].GetWindowTextLength() != 0) m_edit[i].SetWindowText(L"");
      m_edit[i].LimitText(255);
      m_edit[i].m_nHistCursor = 0;
    }
  };
  auto moveButton = [this](int id, int dy) {
    CWnd* b = GetDlgItem(id);
    if (!b) return;
    CRect r;
    b->GetWindowRect(&r);
    ScreenToClient(&r);
    r.OffsetRect(0, dy);
    b->MoveWindow(r, FALSE);
  };
  // Top edge in the bar's own coordinates, negative for a button that was moved out above it. A
  // missing button gives 0.
  auto buttonTop = [this](int id) {
    CWnd* b = GetDlgItem(id);
    if (!b) return 0;
    CRect r;
    b->GetWindowRect(&r);
    ScreenToClient(&r);
    return static_cast<int>(r.top);
  };
  if (panel == kPanelDefault || panel == kPanelText) {
    SetItemText(4101, panel == kPanelText ? L"文字列を入力 :" : L"ｺﾏﾝﾄﾞ :");
    limitEmpty(1);
    // Every command's end comes here: a control is shown or hidden only when it is not already so
    // (a show without a change does nothing).
    auto showAs = [this](int id, bool show) {
      HWND item = ItemHandle(id);
      if (item && ((::GetWindowLongW(item, GWL_STYLE) & WS_VISIBLE) != 0) != show)
        ::ShowWindow(item, show ? SW_SHOW : SW_HIDE);
    };
    for (int id : kTextItems) showAs(id, id == 4101 || id == 4103);
    for (int id = 4001; id <= 4006; ++id) showAs(id, false);
  } else if (panel == kPanelCoord) {
    limitEmpty(2);
    // The wide panel uses the controls up to 4108; the later ones belong to the narrow panel or to
    // the sub-input.
    for (int id : kTextItems) ShowItem(id, id <= 4108);
    for (int id = 4001; id <= 4005; ++id) {
      if (CWnd* b = GetDlgItem(id)) b->ModifyStyle(0, WS_GROUP);
      ShowItem(id, true);
      // Brings back a button that the narrow panel had moved away: a top of 4 became -396 there
      // and is 4 again here. Testing the position first keeps repeated switches from adding up.
      if (buttonTop(id) < 0) moveButton(id, 400);
    }
    ShowItem(4006, false);
  } else if (panel == kPanelCoordS) {
    limitEmpty(2);
    for (int id : kTextItems) ShowItem(id, id < 4106 || id > 4109);
    for (int id = 4001; id <= 4006; ++id) ShowItem(id, true);
    for (int id = 4001; id <= 4005; ++id) {
      if (CWnd* b = GetDlgItem(id)) b->ModifyStyle(WS_GROUP, 0);
      // These buttons stay shown but lie above the bar's edge, where they cannot be seen; 4006
      // takes the place of 4005. One that is already up there is not moved again.
      if (buttonTop(id) >= -49) moveButton(id, -400);
    }
  }
  if (IsCoordPanel()) {
    if (CWnd* edit = GetDlgItem(4103); edit && m_pCap && m_pCap->m_bHaveEditRect)
      edit->MoveWindow(m_pCap->m_rcEdit, FALSE);
    // Forced, so that a coordinate panel starts with absolute input even when automatic mode is
    // off.
    UpdateCoordMode(0, TRUE);
  }
  if (CWnd* close = GetDlgItem(4000)) {
    CRect r;
    close->GetWindowRect(&r);
    ScreenToClient(&r);
    if (r.left != 0 || r.top != -50)
      close->SetWindowPos(nullptr, 0, -50, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Must come last, since the text changes and the emptied fields above clear the flag on their
  // way through SetItemText and OnCommand.
  m_bSettled = panel == kPanelDefault;
}

// Fits the bar to the pop-up's client area or to the host's command line. For the common placement
// two shortcuts come first: no window has moved at all, or the rectangles that count are
// unchanged. Otherwise the target area is worked out and the bar moved if it is elsewhere.
void CMyBar::Relayout() {
  if (!m_hWnd || !m_pCap) return;
  CCapWnd* cap = m_pCap;
  // Box 4005 is the source here, so a change made directly to the box reaches m_bAuto at the next
  // layout.
  if (HWND box = ItemHandle(4005)) m_bAuto = tvx_button_check(box) == BST_CHECKED ? 1 : 0;
  CRect area;
  CRect cmdScreen;  // the host's command line, when read for the area
  bool haveCmd = false;
  CWnd* parent = GetParent();
  // Every command's end lays the shown bar out, mostly where it already is: while the host's
  // command line and the drawing area are where they were at the last layout that found the bar in
  // place, under the same parent and on top, and nothing has moved the bar since, it still is.
  const bool keyed = cap->m_nPlace == 4 && cap->m_nStay != 2 && parent && ::IsWindow(cap->m_hCmdBar);
  CRect cmdNow, mdiNow;
  bool mdiOk = false;
  if (keyed && m_bInPlace && tvx_window_places_changes() == m_nLaidPlaces && cap->m_hCmdBar == m_hLaidCmd &&
      cap->m_hMdiClient == m_hLaidMdiClient) {
    // No window has moved since: the rectangles below are those of that layout.
    if (IsWindowVisible()) InvalidateIfChanged();
    return;
  }
  if (keyed) {
    ::GetWindowRect(cap->m_hCmdBar, &cmdNow);
    mdiOk = cap->m_hMdiClient && ::GetWindowRect(cap->m_hMdiClient, &mdiNow);
    if (m_bInPlace && cmdNow == m_rcLaidCmd && mdiOk == m_bLaidMdi && (!mdiOk || mdiNow == m_rcLaidMdi) &&
        parent->m_hWnd == m_hLaidParent && ::GetWindow(parent->m_hWnd, GW_CHILD) == m_hWnd) {
      // Something moved, but not what the bar depends on. Refreshing the handles and the counter
      // lets the next call take the shorter way above.
      m_hLaidCmd = cap->m_hCmdBar;
      m_hLaidMdiClient = cap->m_hMdiClient;
      m_nLaidPlaces = tvx_window_places_changes();
      if (IsWindowVisible()) InvalidateIfChanged();
      return;
    }
  }
  // From here on the position counts as unknown until the comparison at the end confirms it.
  m_bInPlace = false;
  if (cap->m_nPlace == 0 && cap->m_pPop && parent == cap->m_pPop) {
    cap->m_pPop->GetClientRect(&area);
  } else if (::IsWindow(cap->m_hCmdBar) && parent) {
    ::GetWindowRect(cap->m_hCmdBar, &area);
    cmdScreen = area;
    haveCmd = true;
    parent->ScreenToClient(&area);
  } else {
    // With neither a pop-up nor a command line to follow, the bar stays where it is.
    return;
  }
  if (cap->m_nStay == 2) {
    // Start so that 4114 ends 8 pixels before the right edge, never left of the middle.
    int right = 0;
    if (HWND item = ItemHandle(4114)) {
      CRect r;
      ::GetWindowRect(item, &r);
      CRect self;
      GetWindowRect(&self);
      right = r.right - self.left;
    }
    // For an area from 0 to 1000 and 4114 ending at 300, left is max(500, 692) = 692. With 4114
    // ending at 600 it is max(500, 392) = 500.
    int left = std::max(area.left + area.Width() / 2, area.right - 8 - right);
    area.left = left;
  }
  if (cap->m_nPlace == 4) {
    CRect cmd = cmdScreen, mdi;
    if (!haveCmd) ::GetWindowRect(cap->m_hCmdBar, &cmd);
    bool above = false;
    if (cap->m_hMdiClient && ::GetWindowRect(cap->m_hMdiClient, &mdi))
      above = cmd.CenterPoint().y < mdi.CenterPoint().y;
    // The margin lies on the side facing the drawing area. A command line from 700 to 760 below it
    // gives 703 to 758; one from 100 to 160 above it gives 95 to 152.
    if (above) {
      area.bottom -= 8;
    } else {
      area.top += 8;
      area.bottom -= 2;
    }
    area.top -= 5;
    CRect now;
    GetWindowRect(&now);
    if (parent) parent->ScreenToClient(&now);
    bool onTop = parent && ::GetWindow(parent->m_hWnd, GW_CHILD) == m_hWnd;
    if (!onTop || now != area) {
      ::SetWindowPos(m_hWnd, HWND_TOP, area.left, area.top, area.Width(), area.Height(), SWP_NOACTIVATE);
    } else if (keyed) {
      // Recorded only when nothing had to be moved. After a move the flag stays false, and the
      // next call compares the real position before it trusts it.
      m_bInPlace = true;
      m_rcLaidCmd = cmdNow;
      m_bLaidMdi = mdiOk;
      m_rcLaidMdi = mdiNow;
      m_hLaidParent = parent->m_hWnd;
      m_hLaidCmd = cap->m_hCmdBar;
      m_hLaidMdiClient = cap->m_hMdiClient;
      m_nLaidPlaces = tvx_window_places_changes();
    }
  } else {
    // Every shown bar is laid out again at each command's end, mostly to where it already is.
    CRect now;
    GetWindowRect(&now);
    if (parent) parent->ScreenToClient(&now);
    if (!parent || now != area) MoveWindow(area, FALSE);
  }
  if (IsWindowVisible()) InvalidateIfChanged();
}

// Compares with what OnPaint last recorded, so a layout without visible change causes no repaint.
void CMyBar::InvalidateIfChanged() {
  CRect r;
  GetClientRect(&r);
  int separator = m_pCap && m_pCap->m_nStay == 2 ? 1 : 0;
  if (separator != m_nPaintedSeparator || r != m_rcPainted) Invalidate();
}

void CMyBar::OnPaint() {
  CPaintDC dc(this);
  CRect r;
  GetClientRect(&r);
  // Both values are noted for InvalidateIfChanged before drawing starts.
  m_rcPainted = r;
  m_nPaintedSeparator = m_pCap && m_pCap->m_nStay == 2 ? 1 : 0;
  // A dark and a white line side by side form a grooved separator at the left edge, where the bar
  // meets the rest of the command line.
  if (m_nPaintedSeparator) {
    CPen shadow(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
    CPen white(PS_SOLID, 1, RGB(255, 255, 255));
    CPen* old = dc.SelectObject(&shadow);
    dc.MoveTo(0, r.top);
    dc.LineTo(0, r.bottom);
    dc.SelectObject(&white);
    dc.MoveTo(1, r.top);
    dc.LineTo(1, r.bottom);
    // The old pen goes back in before the two local pens are destroyed; a pen still selected into
    // a device context cannot be deleted.
    dc.SelectObject(old);
  }
}

LRESULT CMyBar::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_WINDOWPOSCHANGED) {
    const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
    constexpr UINT kStays = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
    // All three flags must be set for the position to count as kept. A change of order alone also
    // voids the layout, because Relayout wants the bar on top.
    if (!pos || (pos->flags & kStays) != kStays) m_bInPlace = false;
  }
  if (msg == kWmRelayout) {
    Relayout();
    return 0;
  }
  // TRUE asks the host to leave the focus with the bar instead of taking it back to the drawing.
  if (msg == kWmAcadKeepFocus) return TRUE;
  if (msg == WM_RBUTTONUP && m_pCap) {
    // The casts through short keep negative coordinates negative.
    CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    ClientToScreen(&pt);
    m_pCap->ShowMenu(pt);
    return 0;
  }
  return CDialog::WindowProc(msg, wParam, lParam);
}

BOOL CMyBar::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Typing arrives here as EN_CHANGE, so a field with text in it also makes the next SwitchPanel
  // do its full work.
  m_bSettled = false;
  UINT id = LOWORD(wParam);
  UINT code = HIWORD(wParam);
  if (id == 4103 && code == EN_CHANGE && m_nPanel == kPanelText &&
      Tvx_GetCfgCurInt(L"TvxText/Notify", 0) != 0) {
    int start = 0, end = 0;
    m_edit[0].GetSel(start, end);
    // The text is stored before the notification is posted, so whoever receives it finds the
    // current text. The start of the selection travels along as the number.
    Tvx_SetCfgCurStr(L"TvxText/tmp", m_edit[0].GetTextString().Left(255));
    Tvx_PostCmdNotify(802, start, 0);
    return TRUE;
  }
  if ((id == 4110 || id == 4111) && code == STN_CLICKED) {
    OnModeLabel(static_cast<int>(id));
    return TRUE;
  }
  if (id >= 4001 && id <= 4020 && code == BN_CLICKED) {
    OnModeButton(id);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

// Neither this nor OnCancel calls the base class, which would end the dialog; the bar is hidden
// and can be shown again.
void CMyBar::OnOK() {
  if (m_pCap) m_pCap->ShowDocBar(nullptr);
}

// Escape closes a temporary bar only; a lasting one stays.
void CMyBar::OnCancel() {
  if (m_bTemp && m_pCap) m_pCap->ShowDocBar(nullptr);
}

void CMyBar::OnEnter() {
  switch (m_nPanel) {
    case kPanelDefault:
      OnCommandEnter();
      break;
    case kPanelText:
      OnTextEnter();
      break;
    // Both coordinate panels end up here.
    default:
      OnCoordEnter();
      break;
  }
}

void CMyBar::OnCommandEnter() {
  CClnEdit& edit = m_edit[0];
  CString text = edit.GetTextString();
  text.Trim();
  text = text.Left(504);
  // An empty line is not kept in the history, but its line feed is still sent below, so Enter in
  // an empty field acts like Enter at the host's command line.
  if (!text.IsEmpty() && m_pCap) m_pCap->AddHistory(text);
  edit.m_nHistCursor = 0;
  edit.SetWindowText(L"");
  text += L"\n";
  acDocManager->sendStringToExecute(acDocManager->curDocument(), text, true, false, true);
  if (CMDIFrameWnd* frame = acedGetAcadFrame()) frame->SetFocus();
  m_nLastFocus = 0;
}

void CMyBar::OnTextEnter() {
  // The text goes out through the setting; the posted message only says that it is ready. The
  // field itself is not emptied here.
  Tvx_SetCfgCurStr(L"TvxText/tmp", m_edit[0].GetTextString().Left(504));
  Tvx_PostCmdNotify(803, 0, 0);
  if (CMDIFrameWnd* frame = acedGetAcadFrame()) frame->SetFocus();
}

// The temporary coordinate panel has sent its input or was left.
void CMyBar::LeaveTemporary() {
  if (!m_bTemp || !m_pCap) return;
  m_bTemp = FALSE;
  // m_nReturnPanel is 0 when the bar was hidden as the temporary panel opened. In that case, or
  // when m_nStay is not 1, the bar is hidden instead of going back to a panel.
  if (m_pCap->m_nStay == 1 && m_nReturnPanel) {
    SwitchPanel(m_nReturnPanel);
    Relayout();
  } else {
    m_pCap->ShowDocBar(nullptr);
  }
}

// Button 1 switches the temporary coordinate panel on and off, button 2 the bar as a whole. Both
// keep the document's recorded panel in step with what is shown.
void CMyBar::OnIconButton(int button) {
  CCapWnd* cap = m_pCap;
  if (!cap) return;
  CDlgInfo* info = cap->GetDocInfo();
  if (button == 1) {
    if (!m_bTemp) {
      // Noted before SwitchPanel changes m_nPanel; LeaveTemporary returns to it.
      m_nReturnPanel = IsWindowVisible() ? m_nPanel : 0;
      m_bTemp = TRUE;
      int panel = cap->m_nStay == 2 ? kPanelCoordS : kPanelCoord;
      SwitchPanel(panel);
      if (info) info->nPanel = panel;
    } else {
      m_bTemp = FALSE;
      SwitchPanel(kPanelDefault);
      if (info) info->nPanel = kPanelDefault;
    }
    Relayout();
    cap->ShowDocBar(acDocManager->curDocument());
  } else if (button == 2) {
    if (IsWindowVisible()) {
      cap->ShowDocBar(nullptr);
      // 0 records that this document has its bar switched off.
      if (info) info->nPanel = 0;
    } else {
      SwitchPanel(kPanelDefault);
      cap->ShowDocBar(acDocManager->curDocument());
      if (info) info->nPanel = kPanelDefault;
    }
  }
}
