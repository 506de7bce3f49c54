// The tool box's dock window: its settings, creation, the layout of the tabs down its edge, the
// columns for its width, the z-order against the host's bars and its messages.
#include <algorithm>
#include <cstdio>
#include <new>

#include "gui_app.h"
#include "gui_helpers.h"
#include "tb_handler.h"
#include "toolbar_aids.h"
#include "toolbox.h"
#include "toolcmd.h"
#include "tvx_bind.h"
#include "tvx_pick.h"
#include "tvx_statics.h"
#include "tvx_regkey.h"

namespace {

// The dock bar's tool identifier, kept with its saved state by the host.
const char kToolId[] = "{EDCD1844-5338-49B6-AB8E-CE64CFE9C513}";

void CreationError(const TCHAR* code) {
  CString text = CString(L"[") + code + L"]\n " + thunk_getTvxProductName() + L"の初期化に失敗しました.";
  Tvx_MessageBox(text, nullptr, MB_OK);
}

int Clamp(int v, int lo, int hi) {
  return v < lo ? lo : v > hi ? hi : v;
}

// Returns the first direct child, in z-order, whose class and title match exactly; a null argument
// matches anything. Grandchildren are not searched, so GetDocAreaRect calls it once per level.
HWND FindChild(HWND parent, const TCHAR* cls, const TCHAR* title) {
  for (HWND h = ::GetWindow(parent, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
    TCHAR buf[128] = L"";
    if (cls) {
      ::GetClassNameW(h, buf, 128);
      if (wcscmp(buf, cls) != 0) continue;
    }
    if (title) {
      ::GetWindowTextW(h, buf, 128);
      if (wcscmp(buf, title) != 0) continue;
    }
    return h;
  }
  return nullptr;
}

CString TitleOf(HWND h) {
  TCHAR buf[128] = L"";
  if (h) ::GetWindowTextW(h, buf, 128);
  return buf;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Settings and metrics.

TvxToolBoxSettings Tvx_ReadToolBoxSettings() {
  // When the key does not open, the caller gets the structure's initial values. The stored
  // position is taken over only if it parses against the present screen size; otherwise
  // st.position keeps its initial value.
  TvxToolBoxSettings st;
  CTvxRegKey key;
  if (!key.Open(Tvx_GetProfileRegKey() + L"\\TvxGUI", 0)) return st;
  st.columns = Tvx_ClampColumns(static_cast<int>(key.GetDword(L"Columns", 4)));
  st.visible = static_cast<int>(key.GetDword(L"Visible", 1));
  st.docking = static_cast<int>(key.GetDword(L"NowDocking", 1));
  st.topmost = static_cast<int>(key.GetDword(L"Topmost", 0));
  TCHAR text[256] = L"";
  CRect pos;
  if (key.GetString(L"Position", text) &&
      Tvx_ParseToolBoxPosition(text, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN), &pos))
    st.position = pos;
  return st;
}

// Scales a design length for the screen and doubles it for large toolbar buttons. Lengths computed
// with it go stale when either changes, which is why RecalcLayout starts with UpdateMetrics.
int CMyWindow::S(int n) {
  return g_tvxDpi.Scale(n) * (Tvx_IsLargeToolbarButtons() ? 2 : 1);
}

void CMyWindow::UpdateMetrics() {
  m_nTabW = S(20);
  m_nTabL = S(78);
  // Tabs pushed together overlap by half a tab width: before scaling the step is 78 - 20 / 2 = 68.
  m_nTabStep = m_nTabL - m_nTabW / 2;
  m_nTabWidth = m_nTabW;
}

void CMyWindow::SetColumnsOfPanels(int columns) {
  // The same limits of 1 to 10 apply in CalcWidth and ColumnsForWidth. Panels may still be null
  // before CreateToolBox has made them.
  m_nColumns = Clamp(columns, 1, 10);
  for (CToolCmd* panel : m_panels)
    if (panel) panel->m_nColumns = m_nColumns;
}

// ---------------------------------------------------------------------------------------------
// Creation.

CMyWindow* Tvx_ToolBoxWindow() {
  CMyWindow* box = CMyWindow::Exists() ? CMyWindow::Get() : nullptr;
  return box && box->IsToolBox() ? box : nullptr;
}

// Builds the bar in a fixed order: settings, the docked or floating bar, the font and icons, the
// sixteen tab and panel objects, their registry records and windows, and last the dispatch modes
// and sizes. False after an error message when a step fails.
bool CMyWindow::CreateToolBox() {
  CAcModuleResourceOverride resources(Tvx_GuiInstance());
  CLoadApp& app = m_pApp ? *m_pApp : Tvx_App();
  TvxToolBoxSettings st = Tvx_ReadToolBoxSettings();
  m_strKey = Tvx_GetProfileRegKey() + L"\\TvxGUI";
  m_nColumns = st.columns;
  m_nVisible = st.visible;
  // 0 is floating, 1 docked left, 2 docked right; any other stored value counts as left. The tabs
  // change sides only for 2, so a floating box looks like a left-docked one.
  m_nDockSide = st.docking >= 0 && st.docking <= 2 ? st.docking : 1;
  m_nTopmost = st.topmost;
  m_rcStored = st.position;
  m_bNotDockedRight = st.docking != 2;
  UpdateMetrics();
  m_hAcadFrame = adsw_acadMainWnd();
  m_hDocWnd = adsw_acadDocWnd();
  CMDIFrameWnd* frame = acedGetAcadFrame();
  const CString title = thunk_getTvxProductName() + L"2019";
  DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | CBRS_SIZE_DYNAMIC;
  if (app.m_nCanFloating) style |= CBRS_FLOATING;
  if (!Create(frame, title, kTvxToolBoxBarId, style, CRect(0, 0, 250, 400))) {
    CreationError(L"Err 201");
    return false;
  }
  // Frame width for the stored columns: 4 columns need 23 * 4 + 38 = 130 units before scaling.
  const int t = S(23 * m_nColumns + 38);
  CRect work;
  ::GetClientRect(m_hAcadFrame, &work);
  work.right = work.left + t;
  // Must precede the GetEntry calls below, which read the tab colours from this table.
  Tvx_ColorTable().Build();
  EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
  SetToolID(kToolId);
  RestoreControlBar(AFX_IDW_DOCKBAR_LEFT);
  if (frame) {
    frame->FloatControlBar(this, CPoint(100, 100), CBRS_ALIGN_TOP);
    frame->ShowControlBar(this, TRUE, TRUE);
    if (m_nDockSide == 0) {
      CRect r = m_rcStored;
      // Without a stored position the bar is docked left for a moment to obtain a real rectangle,
      // which is then cut to the computed width and used for floating.
      if (r.IsRectEmpty()) {
        frame->DockControlBar(this, AFX_IDW_DOCKBAR_LEFT, nullptr);
        GetWindowRect(&r);
        r.right = r.left + t;
      }
      InitFloatingPosition(&r);
      frame->FloatControlBar(this, r.TopLeft(), CBRS_ALIGN_TOP);
    } else {
      frame->DockControlBar(this, m_nDockSide == 2 ? AFX_IDW_DOCKBAR_RIGHT : AFX_IDW_DOCKBAR_LEFT, &work);
    }
  }
  SetWindowTextW(title);
  LOGFONTW lf{};
  lf.lfHeight = S(12);
  // In tenths of a degree: 270 degrees makes the caption run down the tab. The "@" in front of the
  // face name selects the font's variant with glyphs turned for vertical writing.
  lf.lfEscapement = 2700;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfOutPrecision = OUT_DEVICE_PRECIS;
  wcscpy(lf.lfFaceName, L"@ＭＳ ゴシック");
  m_fontCaption.CreateFontIndirect(&lf);
  HINSTANCE inst = Tvx_GuiInstance();
  // Loaded without LR_SHARED, so the box owns both icons and OnNcDestroy has to destroy them.
  m_hIcons[0] = static_cast<HICON>(::LoadImageW(inst, MAKEINTRESOURCE(261), IMAGE_ICON, 32, 32, 0));
  m_hIcons[1] = static_cast<HICON>(::LoadImageW(inst, MAKEINTRESOURCE(262), IMAGE_ICON, 32, 32, 0));

  // All sixteen pairs are made whatever the number of tabs in use, so ReloadTabs can later show
  // more tabs without creating windows.
  for (int i = 0; i < kTvxToolTabs; ++i) {
    m_tabs[i] = new (std::nothrow) CTvxToolBox;
    m_panels[i] = new (std::nothrow) CToolCmd(i);
    if (!m_tabs[i] || !m_panels[i]) {
      CreationError(L"Err 201");
      return false;
    }
    // From here on the panel belongs to its tab and goes when the tab is deleted.
    m_tabs[i]->m_pPanel = m_panels[i];
  }
  int set[kTvxToolTabs];
  Tvx_GetTabColorSet(app.m_nColor, set);
  for (int i = 0; i < kTvxToolTabs; ++i) Tvx_ColorTable().GetEntry(set[i], &m_tabs[i]->m_outer);
  // The default tabs have to be in the registry before the panels are created, because the enabled
  // state in each record is used straight after that.
  Tvx_InitToolBoxTabs(0);

  m_nTabsInUse = 0;
  for (int i = 0; i < kTvxToolTabs; ++i) {
    CToolCmd* panel = m_panels[i];
    CTvxToolBox* tab = m_tabs[i];
    panel->m_nColumns = m_nColumns;
    if (!tab->CreateTab(this, tab->m_outer, tab->m_inner, i, m_nTabW, m_nTabL)) {
      CreationError(L"Err 202");
      return false;
    }
    if (!panel->CreateToolBoxPanel(this, tab)) {
      CreationError(L"Err 203");
      return false;
    }
    if (panel->m_record.m_bEnabled) {
      // Later loops treat this count as the positions 0 to count - 1, so they rely on the enabled
      // tabs coming first without gaps.
      ++m_nTabsInUse;
    } else {
      tab->ShowWindow(SW_HIDE);
      panel->ShowWindow(SW_HIDE);
    }
    CRect r;
    tab->GetWindowRect(&r);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    tab->SetWindowPos(nullptr, m_bNotDockedRight ? 2 : 0, r.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    CSize extent = panel->GetButtonExtent();
    panel->SetWindowPos(nullptr, S(6) + (m_bNotDockedRight ? m_nTabW : 0), S(6), extent.cx, extent.cy,
                        SWP_NOZORDER | SWP_NOACTIVATE);
    tab->m_panelExtent = extent;
    // Kept in screen coordinates, unlike the positions set just above.
    panel->GetWindowRect(&tab->m_rcPanel);
  }
  CToolCmdRecord* records[kTvxToolTabs] = {};
  for (int i = 0; i < kTvxToolTabs; ++i) records[i] = &m_panels[i]->m_record;
  // Computing the modes needs the definitions, so it waits until every panel has its record.
  Tvx_InitToolBoxTabs(1, records);
  HWND handler = app.m_pHandler ? app.m_pHandler->GetSafeHwnd() : nullptr;
  for (int i = 0; i < m_nTabsInUse; ++i)
    if (handler) m_panels[i]->SendMessage(TB_SETPARENT, reinterpret_cast<WPARAM>(handler));
  if (!m_nVisible && frame) frame->ShowControlBar(this, FALSE, TRUE);
  // While this flag is set, RecalcLayout, SizeChanged and the z-order update return at once, so
  // messages that arrive during creation cannot touch half-built tabs.
  m_bSuspended = 0;
  int width = CalcWidth(1, 0, 0);
  m_sizeDocked = CSize(width, m_nDockSide ? static_cast<int>(work.Height()) : 0);
  m_sizeFloating = CSize(width, 0);
  // Comes last, so a box whose creation failed is not announced to the customisation module.
  Tvx_StoreGuiWindow(m_hWnd);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Dock state, panel area, layout.

int CMyWindow::GetDockState() {
  // Finds the side from the live windows and keeps it in m_nDockSide. While the window is missing
  // or the host is minimised the last known side is returned, as it is when the parent's style
  // shows neither left nor right.
  if (!m_bToolBox) return m_nDockSide;
  if (!::IsWindow(m_hWnd) || (m_hAcadFrame && ::IsIconic(m_hAcadFrame))) return m_nDockSide;
  if (CAdUiDockControlBar::IsFloating()) return m_nDockSide = 0;
  HWND parent = ::GetParent(m_hWnd);
  // A docked bar's parent is the host's dock bar, whose style carries the alignment; the main
  // frame itself says nothing about the side.
  if (parent && parent != m_hAcadFrame) {
    LONG style = ::GetWindowLongW(parent, GWL_STYLE);
    if (style & CBRS_ALIGN_LEFT) return m_nDockSide = 1;
    if (style & CBRS_ALIGN_RIGHT) return m_nDockSide = 2;
  }
  return m_nDockSide;
}

void CMyWindow::CalcPanelArea(int& offset, CRect& area) const {
  if (!m_bToolBox) {
    offset = m_nPanelOffset;
    ::GetClientRect(m_hWnd, &area);
    return;
  }
  // Docked, the top 16 units are kept free, and RecalcLayout starts the first tab at area.top.
  if (m_nDockSide != 0) {
    ::GetClientRect(m_hWnd, &area);
    area.top += S(16);
    offset = 0;
    return;
  }
  ::GetWindowRect(m_hWnd, &area);
  offset = 0;
  HWND parent = ::GetParent(m_hWnd);
  CRect pr;
  // A parent narrower than the bar limits what can be seen, so its rectangle is used and the
  // offset records how far the two left edges are apart.
  if (parent && ::GetWindowRect(parent, &pr) && pr.Width() < area.Width()) {
    offset = std::abs(area.left - pr.left);
    area = pr;
  }
  // The layout works in client coordinates from the top of the area.
  area.OffsetRect(-area.left, -area.top);
}

// Gathers the measures for Tvx_TabOutline. It reads the panel's real window height and m_nEar, so
// both have to be up to date before ApplyShape runs.
void CMyWindow::CalcTabShape(CPoint pts[8], CTvxToolBox* tab) {
  int offset = 0;
  CRect a;
  CalcPanelArea(offset, a);
  int aw = a.right - S(2) - a.left;
  int ph = 0;
  if (tab->m_pPanel && tab->m_pPanel->GetSafeHwnd()) {
    CRect pr;
    tab->m_pPanel->GetWindowRect(&pr);
    ph = pr.Height();
  }
  // A panel that is missing or not yet sized has no useful height, and the extent last stored for
  // it is used instead.
  if (ph < S(10)) ph = tab->m_panelExtent.cy;
  TvxTabGeometry g;
  g.W = m_nTabW;
  g.L = m_nTabL;
  g.s1 = S(1);
  g.s4 = S(4);
  g.s12 = S(12);
  Tvx_TabOutline(g, m_bNotDockedRight != 0, aw, ph, tab->m_nEar, pts);
}

// Works in two passes: the first sizes the panels and adds up the height they need, the second
// places the tabs, either one below the other or overlapping when the bar is too short. Tabs past
// m_nTabsInUse are not touched.
void CMyWindow::RecalcLayout() {
  if (!m_bToolBox || Tvx_App().m_bStarting || m_bSuspended || !::IsWindow(m_hWnd)) return;
  UpdateMetrics();
  int state = GetDockState();
  m_bNotDockedRight = state != 2;
  m_nStackedHeight = 0;
  const int panelX = m_bNotDockedRight ? S(6) + m_nTabW : S(6);
  const int n = std::min(m_nTabsInUse, kTvxToolTabs);
  int need[kTvxToolTabs] = {};
  for (int k = 0; k < n; ++k) {
    CToolCmd* panel = m_panels[k];
    CTvxToolBox* tab = m_tabs[k];
    panel->SetColumns(m_nColumns);
    CSize ext = panel->GetButtonExtent();
    tab->m_panelExtent = ext;
    // A tab is never shorter than its caption part, however few buttons its panel has.
    need[k] = std::max(m_nTabL, static_cast<int>(ext.cy) + S(12));
    panel->SetWindowPos(nullptr, panelX, S(6), ext.cx, ext.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    tab->m_nTop = 0;
    tab->m_nEar = 0;
    m_nStackedHeight += need[k] - S(1);
  }
  int offset = 0;
  CRect area;
  CalcPanelArea(offset, area);
  const int avail = area.Height();
  const int base = area.top;
  if (avail <= 0) return;
  // True when all tabs fit with their full heights. Otherwise Tvx_TabAdvances shares out the
  // available height as distances from one tab's top to the next.
  const bool natural = avail >= m_nStackedHeight - 1;
  int advances[kTvxToolTabs] = {};
  if (!natural) {
    int heights[kTvxToolTabs] = {};
    for (int k = 0; k < n; ++k) heights[k] = m_tabs[k]->m_outline[7].y - m_tabs[k]->m_outline[0].y;
    Tvx_TabAdvances(avail, m_nTabStep, heights, n, advances);
  }
  int y = base;
  for (int k = 0; k < n; ++k) {
    CTvxToolBox* tab = m_tabs[k];
    tab->m_nTop = y;
    if (natural) {
      tab->ApplyShape();
      y += tab->m_outline[7].y - tab->m_outline[0].y - 1;
    } else {
      // d is how far the tab would reach below the area. With base 16, avail 400, y 300 and need
      // 150 it is 300 + 150 - 400 - 16 = 34: the tab moves up to 266 and its ear grows by 34. It
      // never moves above base.
      int d = y + std::max(need[k], m_nTabL) - avail - base;
      if (y < avail + base && d > 0) {
        int up = std::min(d, y - base);
        tab->m_nTop -= up;
        tab->m_nEar += up;
      }
      // Only now, because the outline depends on the ear just set.
      tab->ApplyShape();
      y += advances[k];
    }
    int h = tab->m_outline[7].y - tab->m_outline[0].y;
    int x0 = std::min(tab->m_outline[0].x, tab->m_outline[3].x);
    int x1 = std::max(tab->m_outline[0].x, tab->m_outline[3].x);
    tab->SetWindowPos(nullptr, m_bNotDockedRight ? 2 : 0, tab->m_nTop, x1 - x0, h,
                      SWP_NOREDRAW | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (state != 0) {
    CRect r;
    GetWindowRect(&r);
    // The floating rectangle prepared for a docked bar covers the stacked tabs, but at least seven
    // tab steps: 16 + 7 * 68 = 492 units before scaling.
    r.bottom = r.top + std::max(y, S(16) + 7 * m_nTabStep);
    InitFloatingPosition(&r);
  }
  Invalidate();
  // The tabs were moved with SWP_NOREDRAW, so they have to be repainted explicitly.
  for (int k = 0; k < n; ++k) m_tabs[k]->Invalidate();
}

int CMyWindow::ReloadTabs() {
  if (!m_bToolBox) return 0;
  // The number of tabs comes from the registry here, not from counting enabled panels as in
  // CreateToolBox.
  m_nTabsInUse = Tvx_GetTabLot();
  for (int i = 0; i < kTvxToolTabs; ++i) {
    CToolCmd* panel = m_panels[i];
    CTvxToolBox* tab = m_tabs[i];
    if (!panel || !tab) continue;
    if (i < m_nTabsInUse) {
      // Load first, then rebuild: CreateButtons works on the record just read. A disabled tab
      // keeps the caption and colours its window had.
      panel->LoadButtons();
      // The tab window shows the reloaded caption and colours (and hands that caption back to the
      // record when it is written back).
      if (panel->m_record.m_bEnabled) {
        tab->m_caption = panel->m_record.m_caption;
        tab->m_outer = panel->m_record.m_outer;
        tab->m_inner = panel->m_record.m_inner;
      }
      panel->CreateButtons();
      // SW_SHOWNA shows the window without activating it, so the drawing keeps the keyboard.
      tab->ShowWindow(SW_SHOWNA);
      panel->ShowWindow(SW_SHOWNA);
    } else {
      tab->ShowWindow(SW_HIDE);
      panel->ShowWindow(SW_HIDE);
      panel->m_record.m_bEnabled = 0;
    }
  }
  RecalcLayout();
  Invalidate();
  // The tabs are laid out already; the posted message also brings the open command dialogs into
  // line once this call has returned.
  PostMessage(kTvxMsgRelayout, 0, 0);
  return m_nTabsInUse;
}

void CMyWindow::ReloadTab(int t) {
  // The tab number arrives in a message from another module, so anything outside 0 to 15 is
  // ignored. The number of tabs in use stays as it is.
  if (t < 0 || t >= kTvxToolTabs || !m_panels[t]) return;
  m_panels[t]->LoadButtons();
  m_panels[t]->CreateButtons();
  RecalcLayout();
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

// ---------------------------------------------------------------------------------------------
// Width and columns.

int CMyWindow::CalcWidth(int flags, int a, int b) {
  // Until a button pitch is known, the design pitch of 23 units stands in for it.
  const int pitch = m_nPitchX > 0 ? m_nPitchX : S(23);
  auto framePart = [&](int state) {
    if (state == 0) return S(19) + m_nTabW;
    return 2 * ::GetSystemMetrics(SM_CXBORDER) + m_nTabW + S(14);
  };
  if (flags & 2) {
    int state = (flags & 8) ? a : GetDockState();
    int columns = Clamp((b - framePart(state)) / pitch, 1, 10);
    return framePart(state) + columns * pitch;
  }
  if (flags & 1) return m_nColumns * pitch + (GetDockState() == 0 ? m_nTabW : S(22) + m_nTabW);
  int state = (flags & 8) ? a : GetDockState();
  int columns = (flags & 4) ? ((flags & 8) ? b : a) : m_nColumns;
  return columns * pitch + framePart(state);
}

int CMyWindow::ColumnsForWidth(int state, int width) {
  const int pitch = m_nPitchX > 0 ? m_nPitchX : S(23);
  // Docked with width 130 and a tab width of 20, unscaled: (130 - 20 - 14) / 23 gives 4 columns.
  // The division rounds down, and too small a width still gives one column.
  return Clamp((width - m_nTabW - S(state != 0 ? 14 : 10)) / pitch, 1, 10);
}

void CMyWindow::SizeChanged(CRect* rect, BOOL, int) {
  if (!m_bToolBox || Tvx_App().m_bStarting || m_bSuspended) return;
  int state = GetDockState();
  int width = 0;
  if (state != 0) {
    // A null rectangle counts as width 0, which ends up as one column.
    width = rect ? rect->Width() : 0;
  } else {
    HWND parent = ::GetParent(m_hWnd);
    // A floating bar sits in a dock bar inside the floating frame, so the frame is two levels up.
    // While that frame is hidden its size is not used and the columns stay.
    HWND floatFrame = parent == m_hAcadFrame ? parent : (parent ? ::GetParent(parent) : nullptr);
    if (!floatFrame || !::IsWindowVisible(floatFrame)) return;
    CRect client;
    ::GetClientRect(floatFrame, &client);
    width = client.Width();
  }
  SetColumnsOfPanels(ColumnsForWidth(state, width));
  // Posted rather than called, so the tabs are laid out after the host has finished its own
  // sizing.
  PostMessage(kTvxMsgRelayout, 0, 0);
}

// ---------------------------------------------------------------------------------------------
// Z-order and document area.

void CMyWindow::GetDocAreaRect(CRect& out) const {
  // The result is in screen coordinates and stays empty when no document window is found. A
  // maximised document gives its view's rectangle; otherwise the whole MDI client area is taken.
  out.SetRectEmpty();
  HWND doc = ::IsWindow(m_hDocWnd) ? m_hDocWnd : adsw_acadDocWnd();
  HWND docFrame = doc ? ::GetParent(doc) : nullptr;
  if (docFrame && ::IsZoomed(docFrame)) {
    ::GetWindowRect(doc, &out);
    return;
  }
  if (HWND app = FindChild(m_hAcadFrame, L"AcAfApplicationFrame", nullptr))
    if (HWND mdi = FindChild(app, L"MDIClient", nullptr)) ::GetWindowRect(mdi, &out);
}

// Orders the main frame's children so that the docked box lies behind the ribbon or command line
// but in front of other vertical bars. Returns 0 without changing anything when the box is
// floating or hidden or the document area is not found.
int CMyWindow::ApplyZOrder() {
  if (!m_bToolBox || !::IsWindow(m_hWnd) || GetDockState() == 0 || !::IsWindowVisible(m_hWnd)) return 0;
  HWND bar = ::GetParent(m_hWnd);
  if (!bar || bar == m_hAcadFrame) return 0;
  HWND status = nullptr, cmdLine = nullptr, ribbon = nullptr, docArea = nullptr;
  HWND horizontal[8] = {}, vertical[8] = {};
  int nh = 0, nv = 0;
  // One walk collects all the windows before any is moved; reordering during the walk would upset
  // GW_HWNDNEXT.
  for (HWND h = ::GetWindow(m_hAcadFrame, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
    TCHAR cls[64] = L"";
    ::GetClassNameW(h, cls, 64);
    CString title = TitleOf(h), first = TitleOf(::GetWindow(h, GW_CHILD));
    if (wcscmp(cls, L"msctls_statusbar32") == 0) status = h;
    if (title == L"コマンド ライン" && first == L"コマンド ライン") cmdLine = h;
    if ((title == L"リボン" || title == L"コマンド ライン") && first == L"リボン") ribbon = h;
    if (title == L"リボン" && !ribbon) ribbon = h;
    if (wcscmp(cls, L"AcAfApplicationFrame") == 0) docArea = h;
    if (wcscmp(cls, L"AfxControlBar") == 0 && h != bar) {
      LONG style = ::GetWindowLongW(h, GWL_STYLE);
      // 0xA000 is CBRS_ALIGN_TOP with CBRS_ALIGN_BOTTOM, and 0x5000 below is left with right. Bars
      // beyond the eighth of a kind keep their place.
      if ((style & 0xA000) && nh < 8) horizontal[nh++] = h;
      if ((style & 0x5000) && nv < 8) vertical[nv++] = h;
    }
  }
  if (!docArea) return 0;
  const UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOSENDCHANGING;
  if (cmdLine && status) ::SetWindowPos(cmdLine, status, 0, 0, 0, 0, flags);
  // SetWindowPos puts a window directly behind the one named, so this picks the window that stays
  // in front of the box: ribbon, command line, status bar or, failing those, the document area.
  HWND after = ribbon ? ribbon : cmdLine ? cmdLine : status ? status : docArea;
  ::SetWindowPos(bar, after, 0, 0, 0, 0, flags);
  for (int i = 0; i < nh; ++i)
    if (horizontal[i] != after) ::SetWindowPos(horizontal[i], m_nTopmost ? HWND_BOTTOM : after, 0, 0, 0, 0, flags);
  for (int i = 0; i < nv; ++i) ::SetWindowPos(vertical[i], bar, 0, 0, 0, 0, flags);
  ::RedrawWindow(m_hAcadFrame, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
  return 1;
}

// ---------------------------------------------------------------------------------------------
// Messages.

BOOL CMyWindow::OnEraseBkgnd(CDC* dc) {
  BOOL result = CAdUiDockControlBar::OnEraseBkgnd(dc);
  if (m_bToolBox && dc) {
    CRect client;
    GetClientRect(&client);
    // Drawn after the base class has erased, or they would be wiped out. The offsets put the two
    // 32-pixel icons side by side with a gap of 2 pixels.
    if (m_hIcons[0]) dc->DrawIcon(client.right - 72, client.bottom - 40, m_hIcons[0]);
    if (m_hIcons[1]) dc->DrawIcon(client.right - 38, client.bottom - 40, m_hIcons[1]);
  }
  return result;
}

void CMyWindow::OnWindowPosChanged(WINDOWPOS* wp) {
  // Not while the bar is being made: its state is the settings' until then.
  if (m_bToolBox && !m_bSuspended) ApplyZOrder();
  CAdUiDockControlBar::OnWindowPosChanged(wp);
}

BOOL CMyWindow::OnClosing() {
  if (m_bToolBox) {
    CTvxCmdDlg* dlg = GetCurCmdDlg();
    // Two cancel characters end the command behind the visible dialog before the bar closes.
    if (dlg && dlg->IsWindowVisible()) Tvx_SendCommandString(L"\x03\x03");
  }
  return CAdUiDockControlBar::OnClosing();
}

// Takes everything apart while m_hWnd is still valid. The base class comes last because it
// detaches the handle, which Tvx_ForgetGuiWindow needs for its comparison.
void CMyWindow::OnNcDestroy() {
  if (m_bToolBox) {
    Tvx_ForgetGuiWindow(m_hWnd);
    if (CTBHandler* handler = Tvx_App().m_pHandler)
      if (handler->GetSafeHwnd()) handler->KillTimer(kTvxStatusHintTimer);
    for (auto it = m_dialogs.rbegin(); it != m_dialogs.rend(); ++it) delete *it;
    m_dialogs.clear();
    for (int i = kTvxToolTabs - 1; i >= 0; --i) {
      // Deleting the tab deletes its panel too, so the panel pointer is only cleared; a second
      // delete would free it twice.
      delete m_tabs[i];
      m_tabs[i] = nullptr;
      m_panels[i] = nullptr;
    }
    for (HICON& icon : m_hIcons) {
      if (icon) ::DestroyIcon(icon);
      icon = nullptr;
    }
  }
  CAdUiDockControlBar::OnNcDestroy();
}

BOOL CMyWindow::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT id = LOWORD(wParam);
  if (m_bToolBox && HIWORD(wParam) == 0) {
    // The two ranges adjoin and together cover 32770 to 33016.
    if ((id >= 32770 && id <= 32999) || (id >= 33000 && id <= 33016)) {
      RunMenuCommand(id);
      return TRUE;
    }
    if (id == 4000) {
      // Without a current command dialog the command is swallowed and nothing is loaded.
      if (GetCurCmdDlg()) LoadCmdDlg(0);
      return TRUE;
    }
  }
  return CAdUiDockControlBar::OnCommand(wParam, lParam);
}

LRESULT CMyWindow::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (m_bToolBox && msg == kTvxMsgRelayout) {
    RecalcLayout();
    // Sent, not posted, so the dialogs have taken their new places before ShowCmdDlg runs.
    for (CTvxCmdDlg* d : m_dialogs) {
      ::SendMessageW(d->m_hWnd, kTvxMsgRelayout, 0, 0);
      d->Invalidate();
    }
    if (::IsWindowVisible(m_hWnd) && m_nTabsInUse > 0 && GetCurCmdDlg()) ShowCmdDlg(true);
    return 1;
  }
  if (m_bToolBox && msg == kTvxMsgTabsChanged) {
    // The tab list is announced as -1, which the unsigned wParam shows only after the cast to int.
    if (static_cast<int>(wParam) < 0)
      ReloadTabs();
    else
      ReloadTab(static_cast<int>(wParam));
    return 1;
  }
  if (m_bToolBox && msg == kTvxMsgToolbarChanged) {
    CAToolBar1* aids = Tvx_App().m_pBar1;
    if (aids && aids->GetSafeHwnd()) aids->LoadLayout(1);
    return 1;
  }
  if (m_bToolBox && msg == kTvxMsgRepaintState) {
    for (int i = 0; i < kTvxToolTabs; ++i) {
      CToolCmd* panel = m_panels[i];
      // Only visible panels that hold state buttons are repainted, together with their tabs.
      if (panel && panel->m_bStateButtons && panel->IsWindowVisible()) {
        panel->Invalidate();
        m_tabs[i]->Invalidate();
      }
    }
    return 1;
  }
  return CAdUiDockControlBar::WindowProc(msg, wParam, lParam);
}

void CMyWindow::OnRButtonDown(UINT flags, CPoint pt) {
  if (!m_bToolBox) {
    CAdUiDockControlBar::OnRButtonDown(flags, pt);
    return;
  }
  // Right clicks on a tab arrive here as well: CTvxToolBox::OnRButtonDown has already converted
  // the point to this window's coordinates.
  ShowContextMenu(pt);
}
