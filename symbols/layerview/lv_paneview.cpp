/*
 * Runs the window of one layer pane in its five modes, from the grid pane to the drop marker of a
 * drag. Setup must come before Create, because the mode picks the dialog template and OnInitDialog
 * reads the model, settings and group. Painting fits the group into the band between label and
 * buttons, using the view numbers that wheel and middle button change in the CLayerPane. Clicks,
 * drags and menu commands go to the list page found through the parent chain, and changes to
 * layers are bracketed by an undo mark on the model. The free functions at the end destroy, sort
 * and relabel whole arrays of panes.
 */
#include "layerview/lv_paneview.h"

#include "layerview/lv_layers.h"
#include "layerview/lv_listpage.h"
#include "layerview/lv_maindlg.h"
#include "layerview/lv_model.h"
#include "layerview/lv_settings.h"

namespace {

HINSTANCE ModuleInstance() {
  return GetModuleHandleW(L"TvxFunc6.arx");
}

// The drag image and the drop marker are pop-ups from the start: the same controls in a
// template of their own.
constexpr UINT kPopupTemplate = 0x7148;
constexpr wchar_t kBusy[] = L"処理中です。しばらくお待ちください。";

// Positions and sizes are in dialog units. Layout later moves the controls but keeps their heights
// and the widths of the three property buttons, so those sizes are what counts here.
TvxDlgTemplate PaneTemplate(UINT id, DWORD style, DWORD exStyle) {
  TvxDlgTemplate t;
  t.id = id;
  t.style = style | DS_SETFONT;
  t.exStyle = exStyle;
  t.cx = 100;
  t.cy = 80;
  // The label passes clicks to the pane: a static without SS_NOTIFY.
  t.items.push_back({CLayerViewDlg::kLabel, L"Static", L" ", SS_LEFT | SS_CENTERIMAGE | SS_ENDELLIPSIS, 1, 1, 98, 9});
  t.items.push_back({CLayerViewDlg::kExtents, L"Button", L"", BS_AUTOCHECKBOX | BS_PUSHLIKE, 1, 68, 12, 11});
  t.items.push_back({CLayerViewDlg::kVisible, L"Button", L"", BS_PUSHBUTTON, 59, 68, 12, 11});
  t.items.push_back({CLayerViewDlg::kLock, L"Button", L"", BS_PUSHBUTTON, 72, 68, 12, 11});
  t.items.push_back({CLayerViewDlg::kFreeze, L"Button", L"", BS_PUSHBUTTON, 85, 68, 12, 11});
  return t;
}

// The ids run from 40067 to 40086 without a gap. OnCommand tests for exactly this range and
// RunMenuCommand switches on it, so a new id has to be added in all three places. Empty texts with
// id 0 are the separators, and the single top entry is the pop-up that ShowContextMenu fetches at
// index 0.
std::vector<TvxMenuItem> PaneMenu() {
  return {{L"画層",
           0,
           0,
           {{L"現在画層にする", 40067},
            {L"", 0},
            {L"選択画層のみ表示", 40068},
            {L"選択画層のみ非表示", 40069},
            {L"", 0},
            {L"表示", 40070},
            {L"非表示", 40071},
            {L"ロック解除", 40072},
            {L"ロック", 40073},
            {L"フリーズ解除", 40074},
            {L"フリーズ", 40075},
            {L"印刷する", 40076},
            {L"印刷しない", 40077},
            {L"", 0},
            {L"その他のプロパティ", 40078},
            {L"", 0},
            {L"選択画層の全図形選択", 40079},
            {L"選択画層の部分選択", 40080},
            {L"", 0},
            {L"移動", 40081},
            {L"コピー", 40082},
            {L"貼り付け", 40083},
            {L"", 0},
            {L"処理画層リストへ追加", 40084},
            {L"ターゲット画層への追加", 40085},
            {L"", 0},
            {L"画層のパージ", 40086}}}};
}

}  // namespace

// Runs from the constructor of each pane, so each resource is looked up first and registered only
// if it is not found yet.
void Tvx_RegisterLayerPaneResources() {
  HINSTANCE inst = ModuleInstance();
  std::wstring module = inst ? tvx_module_file_name(inst) : L"";
  if (!tvx_find_dialog(inst, CLayerViewDlg::IDD))
    tvx_register_dialog(module, PaneTemplate(CLayerViewDlg::IDD, WS_CHILD | DS_CONTROL | WS_CLIPSIBLINGS, 0));
  if (!tvx_find_dialog(inst, kPopupTemplate))
    tvx_register_dialog(module, PaneTemplate(kPopupTemplate, WS_POPUP | WS_BORDER, WS_EX_TOPMOST));
  if (!tvx_find_menu(inst, CLayerViewDlg::kMenu)) tvx_register_menu(module, CLayerViewDlg::kMenu, PaneMenu());
}

// ---- construction ----

CLayerViewDlg::CLayerViewDlg() : m_pane(new CLayerPane) {
  Tvx_RegisterLayerPaneResources();
}

// The drag windows go first, since they are owned by this window and Windows would destroy them
// along with it. The menu belongs to no window and must be freed by hand. The pane record goes
// last because messages sent during DestroyWindow can still read it.
CLayerViewDlg::~CLayerViewDlg() {
  DestroyDragWindows();
  if (m_menu) ::DestroyMenu(m_menu);
  if (m_hWnd) DestroyWindow();
  delete m_pane;
}

// A null pane leaves the empty record from the constructor, which is enough for the drop marker.
// The model and settings are only borrowed. Without a model the background stays as it was, black
// at first; the drop marker is blue whatever the model says.
void CLayerViewDlg::Setup(const CLayerPane* pane, CLayerViewModel* model, CLayerViewSetting* settings, int mode) {
  if (pane) m_pane->CopyFrom(pane);
  m_model = model;
  m_settings = settings;
  m_mode = mode;
  if (mode == kDropMarker) {
    m_background = RGB(0, 0, 255);
  } else if (model) {
    AcCmColor c = model->GetBackgroundColor();
    m_background = RGB(c.red(), c.green(), c.blue());
  }
  // The old brush has to be released before a new one is made, so that Setup can be called again
  // with another colour.
  m_brush.DeleteObject();
  m_brush.CreateSolidBrush(m_background);
}

BOOL CLayerViewDlg::Create(CWnd* parent) {
  bool popup = m_mode == kDragImage || m_mode == kDropMarker;
  return CDialog::Create(popup ? kPopupTemplate : IDD, parent);
}

// Climbs the parents instead of taking the direct one, as the pane may sit deeper inside the page.
// The result is null for a pane used outside the list page, so callers have to test it.
CLayerViewListDlg* CLayerViewDlg::List() const {
  CWnd* parent = GetParent();
  for (; parent; parent = parent->GetParent())
    if (auto* list = dynamic_cast<CLayerViewListDlg*>(parent)) return list;
  return nullptr;
}

CMainLayerViewDlg* CLayerViewDlg::Main() const {
  CLayerViewListDlg* list = List();
  return list ? list->GetMainDialog() : nullptr;
}

CString CLayerViewDlg::GetName() const {
  CString name;
  if (m_pane) m_pane->GetGroupName(name);
  return name;
}

BOOL CLayerViewDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Without model, settings or group the controls stay unsubclassed. Layout, SetLabel and the
  // state setters test the control handles and then do nothing. The drop marker passes, as it
  // needs none of the three.
  if (m_mode != kDropMarker && (!m_model || !m_settings || !GetGroup())) return TRUE;
  m_font.Attach(ModuleInstance(), m_hWnd, IDD, tvx_screen_dpi());
  m_label.SubclassDlgItem(kLabel, this);
  m_extents.SubclassDlgItem(kExtents, this);
  m_visible.SubclassDlgItem(kVisible, this);
  m_lock.SubclassDlgItem(kLock, this);
  m_freeze.SubclassDlgItem(kFreeze, this);
  if (m_mode != kDropMarker) {
    m_extents.SetIcons(168, 169, 0);
    m_extents.SetBackBrushColor(m_background);
    m_visible.SetIcons(197, 167, 166);
    m_lock.SetIcons(198, 164, 165);
    m_freeze.SetIcons(199, 162, 163);
    for (CTvxLayer3Button* b : {&m_visible, &m_lock, &m_freeze}) b->SetBkColor(m_background);
    SetLabel();
    m_label.SetHighlight(m_highlight ? TRUE : FALSE);
    // The buttons start from the states of the group, not from those of the template.
    m_visible.SetState(m_pane->GetOffState());
    m_lock.SetState(m_pane->GetLockedState());
    m_freeze.SetState(m_pane->GetFrozenState());
    m_extents.SetCheck(m_pane->GetOwnExtents() ? 1 : 0);
  }
  switch (m_mode) {
    case kGrid:
      if (!m_menu) m_menu = ::LoadMenuW(ModuleInstance(), MAKEINTRESOURCE(kMenu));
      break;
    // The preview keeps only the extents button. DrawingBand then gives the strip of the hidden
    // label to the drawing.
    case kPreview:
      for (CWnd* w : {static_cast<CWnd*>(&m_label), static_cast<CWnd*>(&m_visible), static_cast<CWnd*>(&m_lock),
                      static_cast<CWnd*>(&m_freeze)})
        w->ShowWindow(SW_HIDE);
      break;
    case kTarget:
      for (CWnd* w : {static_cast<CWnd*>(&m_visible), static_cast<CWnd*>(&m_lock), static_cast<CWnd*>(&m_freeze)})
        w->ShowWindow(SW_HIDE);
      break;
    default:
      // Both drag windows end up here. The layered style must be set before the alpha value, which
      // Windows accepts only for a layered window; 128 of 255 is about half transparent.
      ModifyStyleEx(0, WS_EX_LAYERED | WS_EX_TOPMOST);
      ::SetLayeredWindowAttributes(m_hWnd, 0, static_cast<BYTE>(m_alpha), LWA_ALPHA);
      if (m_mode == kDropMarker)
        for (UINT id : {kLabel, kExtents, kVisible, kLock, kFreeze})
          if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
      break;
  }
  Layout();
  return TRUE;
}

// ---- layout and paint ----

void CLayerViewDlg::OnWindowPosChanged(WINDOWPOS* wp) {
  CDialog::OnWindowPosChanged(wp);
  if (m_mode != kDropMarker) Layout();
}

void CLayerViewDlg::Layout() {
  // Window position messages already arrive while the dialog is being created. The freeze button
  // is subclassed last, so its handle shows that all five controls are ready.
  if (!m_label.m_hWnd || !m_freeze.m_hWnd) return;
  CRect client, r;
  GetClientRect(&client);
  m_label.GetWindowRect(&r);
  m_label.MoveWindow(1, 1, client.Width() - 2, r.Height());
  // Places the buttons from the right edge leftwards. With a client width of 200 and buttons 24
  // wide, freeze lands at 176, lock at 152 and visible at 128, which is the final x.
  int x = client.right;
  for (CWnd* b : {static_cast<CWnd*>(&m_freeze), static_cast<CWnd*>(&m_lock), static_cast<CWnd*>(&m_visible)}) {
    b->GetWindowRect(&r);
    x -= r.Width();
    b->MoveWindow(x, client.bottom - r.Height(), r.Width(), r.Height());
  }
  CRect vis;
  m_visible.GetWindowRect(&vis);
  m_extents.GetWindowRect(&r);
  // The extents button is as wide as the visible button but never reaches into it. At a client
  // width of 80 with 24-pixel buttons x ends at 8, so it shrinks to 8; at 60 x is -12 and the
  // width becomes 0.
  int width = vis.Width() < x ? vis.Width() : x;
  m_extents.MoveWindow(0, client.bottom - r.Height(), width < 0 ? 0 : width, r.Height());
}

// Measures the controls as they stand, so Layout must have run for the current size. A visible
// label puts the top of the band at its lower edge, a hidden one at its upper edge. The bottom is
// the upper edge of the extents button, or the client edge if that button is hidden.
CRect CLayerViewDlg::DrawingBand() const {
  CRect client;
  GetClientRect(&client);
  CRect band = client;
  if (m_mode != kPreview && m_label.m_hWnd && m_label.IsWindowVisible()) {
    CRect r;
    m_label.GetWindowRect(&r);
    ScreenToClient(&r);
    band.top = r.bottom;
  } else if (m_label.m_hWnd) {
    CRect r;
    m_label.GetWindowRect(&r);
    ScreenToClient(&r);
    band.top = r.top;
  }
  if (m_extents.m_hWnd && m_extents.IsWindowVisible()) {
    CRect r;
    m_extents.GetWindowRect(&r);
    ScreenToClient(&r);
    band.bottom = r.top;
  }
  return band;
}

AcGeMatrix3d CLayerViewDlg::BuildView() {
  if (!m_pane || !m_model) return AcGeMatrix3d::kIdentity;
  AcGePoint3d lowerLeft;
  double width = 0, height = 0;
  // With own extents the lower left corner is derived from the top left one: a base point of (10,
  // 50) and a height of 20 give (10, 30). Otherwise all panes of the model share its extents and
  // so show their layers at comparable places.
  if (m_pane->GetOwnExtents()) {
    AcGePoint3d base;
    m_pane->GetGroupBasePoint(base);
    width = m_pane->GetGroupWidth();
    height = m_pane->GetGroupHeight();
    // The group's base point is the top-left corner of its extents.
    lowerLeft.set(base.x, base.y - height, 0.0);
  } else {
    AcGePoint3d lo, hi;
    m_model->GetExtents(lo, hi);
    lowerLeft = lo;
    width = hi.x - lo.x;
    height = hi.y - lo.y;
  }
  CRect client;
  GetClientRect(&client);
  CRect band = DrawingBand();
  // The full client width but only the height of the band. For a client 200 wide and a band from
  // 20 to 138 this gives 200 by 118 around the centre (100, 79).
  TvxPaneBand b{static_cast<double>(client.Width()), static_cast<double>(band.Height()),
                client.left + client.Width() / 2.0, band.top + band.Height() / 2.0};
  return Tvx_BuildPaneView(*m_pane, lowerLeft, width, height, b);
}

// Paints the whole client area itself; TRUE tells Windows that no further erasing is needed.
BOOL CLayerViewDlg::OnEraseBkgnd(CDC* dc) {
  CRect rc;
  GetClientRect(&rc);
  dc->FillRect(&rc, &m_brush);
  return TRUE;
}

// Controls with colours of their own answer first. The others get the pane's brush, which stays
// owned by the pane and must outlive the call.
HBRUSH CLayerViewDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  if (HBRUSH own = CTvxColorControl::Reflect(wnd, dc, ctlColor)) return own;
  dc->SetBkMode(TRANSPARENT);
  dc->SetBkColor(m_background);
  return m_brush;
}

void CLayerViewDlg::OnPaint() {
  // Must be created even if nothing is drawn: it validates the update region, and without it
  // Windows would go on sending WM_PAINT.
  CPaintDC dc(this);
  if (m_mode == kDropMarker || !m_model || !GetGroup()) return;
  AcGeMatrix3d view = BuildView();
  // While a drag lasts only the drag image draws; the others are drawn after the release.
  bool held = GetKeyState(GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON) < 0;
  if (held && m_mode != kDragImage) return;
  CRect client;
  GetClientRect(&client);
  m_pane->Draw(&dc, view, client, m_model);
}

// ---- states ----

void CLayerViewDlg::SetLabel() {
  if (!m_label.m_hWnd) return;
  bool current = m_pane && !m_pane->IsNameGroup() && m_pane->IsCurrentLayer();
  m_label.SetWindowText((current ? CString(L" * ") : CString(L" ")) + GetName());
}

// Stores the flag even without a window, so that OnInitDialog can apply it to the label later. It
// changes this pane only; telling the list page is up to the caller.
void CLayerViewDlg::SetHighlight(bool on) {
  m_highlight = on ? 1 : 0;
  if (!m_label.m_hWnd) return;
  m_label.SetHighlight(on ? TRUE : FALSE);
  m_label.Invalidate();
}

// Reads the states again after a change made elsewhere. The label is rewritten too, because the
// current layer may have changed.
void CLayerViewDlg::RefreshStates() {
  if (!m_pane) return;
  m_pane->UpdateStates();
  SetLabel();
  if (!m_visible.m_hWnd) return;
  m_visible.SetState(m_pane->GetOffState());
  m_lock.SetState(m_pane->GetLockedState());
  m_freeze.SetState(m_pane->GetFrozenState());
}

// Compares with the layer passed in, where SetLabel asks the pane whether it is current. The label
// is rewritten in both cases, which also removes an old star.
bool CLayerViewDlg::MarkCurrent(AcDbObjectId layer) {
  bool marked = m_pane && !m_pane->IsNameGroup() && m_pane->HasLayer(layer);
  if (m_label.m_hWnd) m_label.SetWindowText((marked ? CString(L" * ") : CString(L" ")) + GetName());
  return marked;
}

int CLayerViewDlg::GetButtonState(UINT id) const {
  switch (id) {
    case kVisible:
      return m_visible.GetState();
    case kLock:
      return m_lock.GetState();
    case kFreeze:
      return m_freeze.GetState();
    case kExtents:
      return m_extents.GetCheck();
    default:
      return 0;
  }
}

// The pane stores the opposite sense, off, hence the negation. The button is then set from the
// updated state of the group and not from the request, so it shows what really took effect. The
// two setters below work the same way.
void CLayerViewDlg::SetVisible(bool on) {
  if (!GetGroup()) return;
  m_pane->SetOff(!on);
  m_pane->UpdateStates();
  if (m_visible.m_hWnd) m_visible.SetState(m_pane->GetOffState());
}

void CLayerViewDlg::SetLocked(bool locked) {
  if (!GetGroup()) return;
  m_pane->SetLocked(locked);
  m_pane->UpdateStates();
  if (m_lock.m_hWnd) m_lock.SetState(m_pane->GetLockedState());
}

void CLayerViewDlg::SetFrozen(bool frozen) {
  if (!GetGroup()) return;
  bool holdsCurrent = false;
  AcDbObjectId current = Tvx_CurrentLayerId();
  const auto& entries = GetGroup()->GetEntries();
  for (INT_PTR i = 0; i < entries.GetSize(); ++i)
    if (entries[i]->IsLayer(current)) holdsCurrent = true;
  // The message does not end the method: the request still goes to the pane, and the button then
  // takes whatever state the pane reports.
  if (frozen && holdsCurrent)
    if (CMainLayerViewDlg* main = Main()) main->ShowCurrentLayerFreezeError();
  m_pane->SetFrozen(frozen);
  m_pane->UpdateStates();
  if (m_freeze.m_hWnd) m_freeze.SetState(m_pane->GetFrozenState());
}

// No button shows this state, so only the record is updated.
void CLayerViewDlg::SetPlottable(bool plottable) {
  if (!GetGroup()) return;
  m_pane->SetPlottable(plottable);
  m_pane->UpdateStates();
}

// Removal runs first, so a layer in both lists loses its old entry before the new one is offered.
// Only name groups take additions. False means that the group is now empty or that there was none.
bool CLayerViewDlg::ApplyUndoChanges(const AcDbObjectIdArray* removed,
                                     const CArray<CLayerItem*, CLayerItem*>* added) {
  CLayerGroup* group = GetGroup();
  if (!group) return false;
  if (removed) group->RemoveLayers(*removed);
  if (added && group->IsNameGroup())
    for (INT_PTR i = 0; i < added->GetSize(); ++i) group->AddLayer(added->GetAt(i), true);
  return group->GetEntryCount() > 0;
}

// Calls come in pairs around a piece of work; the second clears the prompt and restores the arrow.
// Without a list page only the cursor changes.
void CLayerViewDlg::Busy(bool on) {
  CLayerViewListDlg* list = List();
  if (on) {
    ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    if (list) list->ShowPrompt(kBusy, 0);
  } else {
    if (list) list->ShowPrompt(L"", 0);
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
  }
}

// OnCommand has already let the button turn over, so its state is the wanted one, not the old one.
// Mark and end of the undo step enclose this pane and the rest of the selection, which makes the
// click a single step.
void CLayerViewDlg::OnPropertyButton(UINT id) {
  if (!GetGroup() || !m_model) return;
  CLayerViewListDlg* list = List();
  m_model->PushUndoMark(1);
  Busy(true);
  int s = id == kVisible ? m_visible.GetState() : id == kLock ? m_lock.GetState() : m_freeze.GetState();
  bool on = s == 1;
  int kind = id == kVisible ? 0 : id == kLock ? 1 : 2;
  if (id == kVisible)
    SetVisible(!on);
  else if (id == kLock)
    SetLocked(on);
  else
    SetFrozen(on);
  // For kind 0 the value means visible, while button state 1 means off, so it is inverted: state 1
  // sends 0. For lock and freeze state 1 sends 1. Other panes follow only if this one is part of
  // the selection.
  if (m_highlight && list) list->SetStateOfSelection(this, kind, id == kVisible ? (s != 1 ? 1 : 0) : (on ? 1 : 0));
  Busy(false);
  m_model->EndUndoStep();
}

BOOL CLayerViewDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT id = LOWORD(wParam);
  if (lParam != 0 && HIWORD(wParam) == BN_CLICKED &&
      (id == kVisible || id == kLock || id == kFreeze || id == kExtents)) {
    // The button turns its own state over first; the pane then reads it.
    LRESULT r = 0;
    if (ReflectToChild(WM_COMMAND, wParam, lParam, &r)) return TRUE;
    if (id == kVisible || id == kLock || id == kFreeze) {
      OnPropertyButton(id);
      return TRUE;
    }
    if (id == kExtents) {
      if (m_pane) {
        // Old zoom values belong to the other extents, so the view is reset before the choice is
        // stored. BuildView reads the new choice at the next paint.
        m_pane->ResetView();
        m_pane->SetOwnExtents(m_extents.GetCheck() ? 1 : 0);
      }
      Invalidate();
      return TRUE;
    }
  }
  // A zero lParam tells menu commands from control notifications. The context menu returns its
  // choice directly and does not pass through here.
  if (lParam == 0 && id >= 40067 && id <= 40086) {
    RunMenuCommand(id);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

// ---- keys ----

BOOL CLayerViewDlg::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN) {
    WPARAM key = msg->wParam;
    // Swallowed, because the dialog default would turn them into OK and Cancel and end the pane.
    if (key == VK_RETURN || key == VK_ESCAPE) return TRUE;
    CLayerViewListDlg* list = List();
    // Paging is for grid panes; in the other modes the arrows keep their normal dialog meaning.
    if ((key == VK_LEFT || key == VK_RIGHT) && m_mode == kGrid) {
      if (list) key == VK_LEFT ? list->OnPreviousPage() : list->OnNextPage();
      return TRUE;
    }
    if (key == 'A' && GetKeyState(VK_CONTROL) < 0 && IsWindowVisible()) {
      if (list) list->SelectAll();
      return TRUE;
    }
  }
  return CDialog::PreTranslateMessage(msg);
}

// ---- mouse ----

void CLayerViewDlg::WheelZoom(short delta, CPoint screen) {
  if (m_mode == kDropMarker || delta == 0 || !m_hWnd || !m_pane || !m_settings) return;
  CRect window;
  GetWindowRect(&window);
  // The point must lie in this window, as the list page may offer the same wheel turn to several
  // panes.
  if (!window.PtInRect(screen)) return;
  CRect band = DrawingBand();
  ClientToScreen(&band);
  // The cursor as a fraction of the size, measured from the centre: in a window from 100 to 300, x
  // = 250 gives (250 - 200) / 200 = 0.25. Vertically the band counts, so over the label the value
  // can go below -0.5. An empty size gives 0, which avoids the division.
  double rx = window.Width() > 0 ? (screen.x - (window.left + window.Width() / 2.0)) / window.Width() : 0.0;
  double ry = band.Height() > 0 ? (screen.y - (band.top + band.Height() / 2.0)) / band.Height() : 0.0;
  Tvx_PaneWheelZoom(*m_pane, rx, ry, delta, m_settings->GetZoomRatio());
  Invalidate();
  // Paints at once, so that each turn of the wheel is visible before the next one arrives.
  UpdateWindow();
}

// The list page decides: pages in its bottom strip, zooms the pane under the cursor elsewhere.
BOOL CLayerViewDlg::OnMouseWheel(UINT flags, short delta, CPoint pt) {
  (void)flags;
  if (m_mode == kDropMarker) return TRUE;
  if (CLayerViewListDlg* list = List())
    list->HandleWheel(delta, pt);
  else
    WheelZoom(delta, pt);
  return TRUE;
}

void CLayerViewDlg::OnMButtonDown(UINT flags, CPoint pt) {
  CDialog::OnMButtonDown(flags, pt);
  if (m_mode == kDropMarker) return;
  // Capture keeps the moves coming when the cursor leaves the pane, and OnMouseMove pans only
  // while this window holds it.
  SetCapture();
  ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
  m_middle = pt;
}

void CLayerViewDlg::OnMButtonUp(UINT flags, CPoint pt) {
  CDialog::OnMButtonUp(flags, pt);
  if (m_mode == kDropMarker) return;
  if (GetCapture() == this) ReleaseCapture();
  ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
  // The release after a double-click must not pan: m_middle was set to (0, 0), so the whole cursor
  // position would be added to the offset just cleared.
  if (m_middleDouble) {
    m_middleDouble = false;
    return;
  }
  if (!m_pane) return;
  // Adds only the way since the last point, which is why m_middle moves along. Pressed at 100,
  // moved to 110 and released at 125, the pane shifts by 10 and then 15, together 25.
  m_pane->SetOffsetX(m_pane->GetOffsetX() + (pt.x - m_middle.x));
  m_pane->SetOffsetY(m_pane->GetOffsetY() + (pt.y - m_middle.y));
  m_middle = pt;
  Invalidate();
}

// Back to the fitted view without pan. The flag set here is consumed by the next OnMButtonUp.
void CLayerViewDlg::OnMiddleDoubleClick() {
  if (m_mode == kDropMarker || !m_pane) return;
  m_pane->ResetView();
  m_pane->SetOffsetX(0);
  m_pane->SetOffsetY(0);
  m_pane->SetViewMatrix(AcGeMatrix3d::kIdentity);
  m_middle = CPoint(0, 0);
  m_middleDouble = true;
  Invalidate();
}

// A double-click replaces the second button-down message, so OnMButtonDown does not run and no
// capture is taken for it.
BOOL CLayerViewDlg::OnWndMsg(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (msg == WM_MBUTTONDBLCLK) {
    OnMiddleDoubleClick();
    if (result) *result = 0;
    return TRUE;
  }
  return CDialog::OnWndMsg(msg, wParam, lParam, result);
}

void CLayerViewDlg::OnMouseMove(UINT flags, CPoint pt) {
  CDialog::OnMouseMove(flags, pt);
  if (m_mode == kDropMarker) return;
  if ((flags & MK_MBUTTON) && GetCapture() == this && m_pane) {
    m_pane->SetOffsetX(m_pane->GetOffsetX() + (pt.x - m_middle.x));
    m_pane->SetOffsetY(m_pane->GetOffsetY() + (pt.y - m_middle.y));
    m_middle = pt;
    Invalidate();
    return;
  }
  // A drag needs the capture taken in OnLButtonDown, so a button pressed elsewhere and moved over
  // this pane starts nothing.
  if (m_mode != kGrid || !(flags & MK_LBUTTON) || GetCapture() != this) return;
  CLayerViewListDlg* list = List();
  if (!list) return;
  // The first move with the button held already counts as a drag. OnLButtonUp then drops the
  // selection instead of reducing it to this pane.
  m_dragged = 1;
  // Both windows are created once per drag and then only moved. The marker starts hidden and is
  // shown when the page reports a target.
  if (!m_dropMarker) {
    m_dropMarker = new CLayerViewDlg;
    m_dropMarker->Setup(nullptr, m_model, m_settings, kDropMarker);
    if (m_dropMarker->Create(this))
      m_dropMarker->SetWindowPos(nullptr, 0, 0, 10, 10, SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
  }
  if (!m_dragImage) {
    m_dragImage = list->CreateDragPane(this);
    if (m_dragImage && m_dragImage->m_hWnd) m_dragImage->ShowWindow(SW_SHOWNA);
  }
  CPoint screen = pt;
  ClientToScreen(&screen);
  if (m_dragImage && m_dragImage->m_hWnd) {
    CRect r;
    m_dragImage->GetWindowRect(&r);
    // The lower left corner of the image follows the cursor: with a height of 80 and the cursor at
    // y = 500 its top is at 420, which leaves the target below in view.
    m_dragImage->SetWindowPos(nullptr, screen.x, screen.y - r.Height(), 0, 0,
                              SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  CRect target;
  if (m_dropMarker && m_dropMarker->m_hWnd) {
    if (list->ShowDragHint(screen, target))
      m_dropMarker->SetWindowPos(nullptr, target.left, target.top, target.Width(), target.Height(),
                                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    else
      m_dropMarker->ShowWindow(SW_HIDE);
  }
}

void CLayerViewDlg::OnLButtonDown(UINT flags, CPoint pt) {
  CDialog::OnLButtonDown(flags, pt);
  if (m_mode != kGrid) return;
  CLayerViewListDlg* list = List();
  m_dragged = 0;
  SetFocus();
  // Ctrl wins if both keys are down. The value is kept for the release, when the keys may already
  // be up.
  m_modifier = GetKeyState(VK_CONTROL) < 0 ? 1 : GetKeyState(VK_SHIFT) < 0 ? 2 : 0;
  if (list) {
    // A plain press on a selected pane changes nothing yet, because it may start a drag of the
    // whole selection. OnLButtonUp reduces the selection to this pane if no drag followed.
    if (m_highlight) {
      if (m_modifier == 1) {
        SetHighlight(false);
        list->SetPaneSelected(this, false);
      } else if (m_modifier == 2) {
        list->SelectRange(this);
      }
    } else {
      SetHighlight(true);
      if (m_modifier == 0)
        list->SelectOnly(this);
      else if (m_modifier == 1)
        list->SetPaneSelected(this, true);
      else
        list->SelectRange(this);
    }
  }
  SetCapture();
}

// Resets both pointers, so the next drag creates its windows anew and a second call does nothing.
void CLayerViewDlg::DestroyDragWindows() {
  for (CLayerViewDlg** w : {&m_dropMarker, &m_dragImage}) {
    if (!*w) continue;
    if ((*w)->m_hWnd) (*w)->DestroyWindow();
    delete *w;
    *w = nullptr;
  }
}

void CLayerViewDlg::OnLButtonUp(UINT flags, CPoint pt) {
  CDialog::OnLButtonUp(flags, pt);
  if (m_mode == kDropMarker) return;
  if (m_mode != kGrid) {
    if (GetCapture() == this) ReleaseCapture();
    return;
  }
  CLayerViewListDlg* list = List();
  if (list) list->ShowPrompt(L"", 0);
  if (list && m_modifier == 0 && !m_dragged) list->SelectOnly(this);
  // Capture can be lost during a press, and the second press of a double-click does not take it.
  // Nothing is dropped in either case.
  if (GetCapture() != this) {
    m_modifier = 0;
    return;
  }
  // The flag, the window handle and the list page are held in locals because the drop below can
  // remove this pane.
  bool dragged = m_dragged != 0;
  DestroyDragWindows();
  HWND self = m_hWnd;
  ReleaseCapture();
  if (dragged && list) {
    CPoint screen = pt;
    ClientToScreen(&screen);
    // Panes draw nothing while the button is held, so the page is repainted now, before the drop.
    list->RepaintPagePanes();
    list->DropSelection(screen);
  }
  // The drop may have rebuilt the page without this pane.
  if (!::IsWindow(self)) return;
  SetFocus();
  m_modifier = 0;
}

void CLayerViewDlg::OnLButtonDblClk(UINT flags, CPoint pt) {
  CDialog::OnLButtonDblClk(flags, pt);
  if (m_mode == kDropMarker) return;
  SetHighlight(true);
  if (m_mode == kGrid)
    if (CLayerViewListDlg* list = List()) list->OnPaneDoubleClick(this);
}

// ---- the context menu ----

void CLayerViewDlg::OnRButtonUp(UINT flags, CPoint pt) {
  CDialog::OnRButtonUp(flags, pt);
  if (m_mode != kGrid || !GetGroup()) return;
  CPoint screen = pt;
  ClientToScreen(&screen);
  ShowContextMenu(screen);
}

void CLayerViewDlg::ShowContextMenu(CPoint screen) {
  CLayerViewListDlg* list = List();
  if (!list || !m_menu) return;
  // A right click outside the selection first makes this pane the only selected one; inside it the
  // selection stays, and the commands apply to all of it.
  if (!m_highlight) {
    SetHighlight(true);
    list->SelectOnly(this);
  }
  HMENU popup = ::GetSubMenu(m_menu, 0);
  if (!popup) return;
  bool one = list->GetSelectionKind() == 1;
  auto enable = [popup](UINT id, bool on) { ::EnableMenuItem(popup, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED)); };
  // These two commands need one particular layer, so a name group does not qualify even as the
  // only selection.
  bool single = one && !(m_pane && m_pane->IsNameGroup());
  enable(40067, single);
  enable(40078, single);
  enable(40083, list->CanPaste());
  enable(40085, one);
  // TPM_RETURNCMD hands back the id instead of posting WM_COMMAND; 0 means that the menu was
  // closed without a choice.
  UINT id = static_cast<UINT>(::TrackPopupMenu(popup, TPM_RIGHTBUTTON | TPM_RETURNCMD, screen.x, screen.y, 0,
                                               m_hWnd, nullptr));
  if (id == 0) return;
  // A greyed item cannot be chosen.
  if (::GetMenuState(popup, id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) return;
  RunMenuCommand(id);
}

void CLayerViewDlg::RunMenuCommand(UINT id) {
  CLayerViewListDlg* list = List();
  CMainLayerViewDlg* main = Main();
  if (!list || !m_model) return;
  // Wraps a change in one undo step and the busy prompt. It suits work that cannot report failure;
  // commands that can are written out below and cancel their mark.
  auto marked = [&](auto&& work) {
    m_model->PushUndoMark(1);
    Busy(true);
    work();
    Busy(false);
    m_model->EndUndoStep();
  };
  // A state to this pane, then to the other selected panes.
  auto state = [&](int kind, bool value) {
    marked([&] {
      switch (kind) {
        case 0:
          SetVisible(value);
          break;
        case 1:
          SetLocked(value);
          break;
        case 2:
          SetFrozen(value);
          break;
        default:
          SetPlottable(value);
          break;
      }
      if (m_highlight) list->SetStateOfSelection(this, kind, value ? 1 : 0);
    });
  };
  switch (id) {
    case 40067: {
      m_model->PushUndoMark(1);
      Busy(true);
      bool ok = list->MakeSelectionCurrent();
      Busy(false);
      // A failed command must take its mark back, or an undo step without any change would remain.
      if (ok)
        m_model->EndUndoStep();
      else
        m_model->CancelLastUndoMark();
      break;
    }
    case 40068:
    case 40069: {
      bool show = id == 40068;
      marked([&] {
        CLayerViewDlg* pane = nullptr;
        // An unselected pane is not in the page's selection, so it is set here and passed on as an
        // extra pane to handle.
        if (!m_highlight) {
          SetVisible(show);
          pane = this;
        }
        show ? list->ShowOnlySelected(pane) : list->HideOnlySelected(pane);
      });
      break;
    }
    case 40070:
    case 40071:
      state(0, id == 40070);
      break;
    case 40072:
    case 40073:
      // Kinds 1 and 2 take the value as locked and frozen, while 0 and 3 take it as visible and
      // plottable. That is why the higher id of the pair means true here and the lower one below
      // for printing.
      state(1, id == 40073);
      break;
    case 40074:
    case 40075:
      state(2, id == 40075);
      break;
    case 40076:
    case 40077:
      state(3, id == 40076);
      break;
    case 40078:
      if (main) main->OpenLayerProperties(this);
      break;
    case 40079:
      list->ResetClipboard();
      break;
    case 40080:
      if (main) main->RunCadOperation(8);
      break;
    case 40081:
      list->MarkMove();
      break;
    case 40082:
      list->MarkCopy();
      break;
    case 40083:
      // The paste is checked again here, since a command can also arrive without the menu and its
      // greyed items.
      if (list->CanPaste() && list->Confirm(256)) {
        m_model->PushUndoMark(list->GetDisplayMode() == 1 ? 2 : 0);
        list->Paste();
        m_model->EndUndoStep();
      }
      break;
    case 40084:
      list->AddSelectedToList();
      break;
    case 40085:
      list->SetTargetFromSelection();
      break;
    case 40086:
      if (list->Confirm(512)) {
        m_model->PushUndoMark(2);
        if (list->PurgeSelected())
          m_model->EndUndoStep();
        else
          m_model->CancelLastUndoMark();
      }
      break;
    default:
      break;
  }
}

// ---- pane arrays ----

void Tvx_DestroyPanes(CLayerViewDlgArray& panes) {
  for (INT_PTR i = 0; i < panes.GetSize(); ++i) {
    if (!panes[i]) continue;
    if (panes[i]->m_hWnd) {
      panes[i]->ShowWindow(SW_HIDE);
      panes[i]->DestroyWindow();
    }
    delete panes[i];
  }
  panes.RemoveAll();
}

void Tvx_SortPanes(CLayerViewDlgArray& panes, bool descending) {
  INT_PTR n = panes.GetSize();
  // The gaps are 1, 4, 13 and so on. For 10 panes the loop stops at 13 and the division gives 4,
  // then 1; an empty array gives 0 and skips the sort.
  INT_PTR gap = 1;
  while (gap <= n) gap = gap * 3 + 1;
  gap /= 3;
  for (; gap > 0; gap /= 3) {
    for (INT_PTR i = gap; i < n; ++i) {
      CLayerViewDlg* pane = panes[i];
      CString name = pane->GetName();
      INT_PTR j = i;
      for (; j >= gap; j -= gap) {
        int c = wcscmp(panes[j - gap]->GetName(), name);
        // Equal names stop the shift. Panes of the same name can still change places through the
        // wider gaps.
        if (descending ? c >= 0 : c <= 0) break;
        panes[j] = panes[j - gap];
      }
      panes[j] = pane;
    }
  }
}

// With `already` set the database is left alone and only the labels follow. The database is also
// not written if the layer is current anyway.
CString Tvx_MakePaneLayerCurrent(const CLayerViewDlgArray& panes, AcDbObjectId layer, bool already) {
  if (!already) {
    AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
    if (db && db->clayer() != layer) db->setClayer(layer);
  }
  CString name;
  // Goes through all panes even after a match, because the others must lose their star. If several
  // match, the name of the last one is returned.
  for (INT_PTR i = 0; i < panes.GetSize(); ++i)
    if (panes[i] && panes[i]->MarkCurrent(layer)) name = panes[i]->GetName();
  return name;
}
