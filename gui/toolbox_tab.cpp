// The tool box's tab windows: outline, painting, tab switching under the pointer, clicks and the
// tooltip text of their panels' buttons.
#include <algorithm>

#include "gui_app.h"
#include "toolbox.h"
#include "toolcmd.h"

namespace {
// Holds the tab number plus one, so 0 means that no tab has been right-clicked yet. OnRButtonDown
// sets it through the reference that Tvx_RightClickedTab returns.
int g_rightClickedTab = 0;

// GetActiveWindow reports the active window of the calling thread only, so this is false while
// another application is in front and the pointer then switches no tabs.
bool FrameActive() {
  HWND frame = adsw_acadMainWnd();
  return frame && ::GetActiveWindow() == frame;
}
}  // namespace

int& Tvx_RightClickedTab() {
  return g_rightClickedTab;
}

// The tab owns its panel: the box keeps a second pointer in m_panels but must not delete it.
// m_hFrameRgn is the private copy made by ApplyShape, so deleting it leaves the region set on the
// window alone.
CTvxToolBox::~CTvxToolBox() {
  if (m_hFrameRgn) ::DeleteObject(m_hFrameRgn);
  m_hFrameRgn = nullptr;
  delete m_pPanel;
  m_pPanel = nullptr;
  if (GetSafeHwnd()) DestroyWindow();
}

// The window is made with a provisional size and child id 401 + index (401 to 416); ApplyShape
// then gives it its outline and real size. The box's metrics and panel area must be valid by then,
// because the outline is computed from them.
bool CTvxToolBox::CreateTab(CMyWindow* box, COLORREF outer, COLORREF inner, int index, int W, int L) {
  m_pBox = box;
  m_outer = outer;
  m_inner = inner;
  m_nTab = index;
  m_W = W;
  m_L = L;
  CRect r;
  // A hidden box takes the document area's left edge and a width for five columns instead, 23 * 5
  // + 38 = 153 units before scaling.
  if (box->IsWindowVisible()) {
    box->GetClientRect(&r);
  } else {
    box->GetDocAreaRect(r);
    r.right = r.left + CMyWindow::S(23 * 5 + 38);
  }
  CString name;
  name.Format(L"Frame_ToolBox%d", index + 1);
  CAcModuleResourceOverride resources(Tvx_GuiInstance());
  if (!CreateEx(0, nullptr, name, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, std::max(1, r.Width()),
                std::max(1, r.Height()), box->m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(401 + index))))
    return false;
  return ApplyShape();
}

// Recomputes the outline from the box's current layout and makes it the window's region. Call it
// again whenever the panel height, m_nEar or the docking side changes, since painting and
// RecalcLayout read m_outline and m_hFrameRgn afterwards.
bool CTvxToolBox::ApplyShape() {
  if (!m_hWnd || !m_pBox) return false;
  ::SetWindowRgn(m_hWnd, nullptr, FALSE);
  if (m_hFrameRgn) ::DeleteObject(m_hFrameRgn);
  m_hFrameRgn = nullptr;
  m_pBox->CalcTabShape(m_outline, this);
  m_outline[8] = m_outline[0];
  HRGN region = ::CreatePolygonRgn(m_outline, 8, WINDING);
  if (!region) return false;
  // After a successful SetWindowRgn the system owns the region and it may no longer be used here,
  // so OnPaint gets its own copy. When the call fails, ownership stays here and the region is
  // deleted.
  m_hFrameRgn = ::CreateRectRgn(0, 0, 0, 0);
  if (m_hFrameRgn) ::CombineRgn(m_hFrameRgn, region, nullptr, RGN_COPY);
  if (!::SetWindowRgn(m_hWnd, region, TRUE)) ::DeleteObject(region);
  // Points 0 and 3 give the two sides in either order, hence min and max; points 0 and 7 give top
  // and bottom.
  int left = std::min(m_outline[0].x, m_outline[3].x), right = std::max(m_outline[0].x, m_outline[3].x);
  SetWindowPos(nullptr, 0, 0, right - left, m_outline[7].y - m_outline[0].y,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return true;
}

void CTvxToolBox::BringToFront() {
  // m_nFrontTab counts from 1, unlike m_nTab.
  if (m_pBox) m_pBox->m_nFrontTab = m_nTab + 1;
  ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void CTvxToolBox::OnPaint() {
  // The paint DC has to exist before the early return below: it validates the window, and without
  // it WM_PAINT would come again and again during start-up.
  CPaintDC dc(this);
  CLoadApp& app = Tvx_App();
  if (app.m_bStarting || !m_pBox) return;
  const int s1 = CMyWindow::S(1), s2 = CMyWindow::S(2);
  COLORREF fill = m_outer == kTvxPalNotSet ? RGB(192, 192, 192) : m_outer;
  CBrush brush(fill);
  CBrush black(RGB(0, 0, 0));
  if (m_hFrameRgn) {
    ::FillRgn(dc.m_hDC, m_hFrameRgn, static_cast<HBRUSH>(brush.m_hObject));
    ::FrameRgn(dc.m_hDC, m_hFrameRgn, static_cast<HBRUSH>(black.m_hObject), s1, s1);
  }
  const bool left = m_pBox->m_bNotDockedRight != 0;
  CString caption = m_bCmdTab ? CString(L"コマンド") : m_caption;
  CFont* old = dc.SelectObject(&m_pBox->m_fontCaption);
  dc.SetTextColor(RGB(0, 0, 0));
  dc.SetBkMode(TRANSPARENT);
  const CPoint& p3 = m_outline[3];
  int x = left ? p3.x + CMyWindow::S(20) : p3.x - CMyWindow::S(8);
  dc.TextOut(x, p3.y + s2, caption);
  // Bold is imitated by drawing the caption a second time one scaled unit further right: 21
  // instead of 20, or -7 instead of -8.
  if (app.m_nBold) dc.TextOut(left ? p3.x + CMyWindow::S(21) : p3.x - CMyWindow::S(7), p3.y + s2, caption);
  dc.SelectObject(old);
  if (!m_bCmdTab && m_pPanel && m_pPanel->GetSafeHwnd()) {
    CRect pr;
    m_pPanel->GetWindowRect(&pr);
    ScreenToClient(&pr);
    // The edge lies one scaled unit outside the panel's rectangle. Panels of 8 pixels or less in
    // either direction get none.
    if (pr.Width() > 8 && pr.Height() > 8) {
      pr.InflateRect(s1, s1);
      dc.DrawEdge(&pr, BDR_RAISEDOUTER, BF_RECT);
    }
  }
}

void CTvxToolBox::OnMouseMove(UINT flags, CPoint pt) {
  CLoadApp& app = Tvx_App();
  if (app.m_bStarting || !m_pBox || !FrameActive()) return;
  CTvxCmdDlg* dlg = m_pBox->GetCurCmdDlg();
  if (app.m_nCmdTabFixed && dlg && dlg->IsWindowVisible()) return;
  // A tab already first among its siblings is left alone, so moving the pointer within it does not
  // reorder windows or relayout the dialog each time.
  if (::GetWindow(m_hWnd, GW_HWNDFIRST) == m_hWnd) return;
  BringToFront();
  // The last tab in use is the command tab, so reaching it also shows the current command dialog.
  if (dlg && m_nTab == m_pBox->m_nTabsInUse - 1) {
    m_pBox->ShowCmdDlg(true);
    ::SendMessageW(dlg->m_hWnd, kTvxMsgRelayout, 0, 0);
  }
}

// Clicks matter only while a command dialog exists. The command tab shows the dialog; another tab
// hides both the dialog and the command tab's panel before coming to the front.
void CTvxToolBox::OnLButtonDown(UINT flags, CPoint pt) {
  if (!m_pBox || !m_pBox->GetCurCmdDlg()) return;
  const int cmdTab = m_pBox->m_nTabsInUse - 1;
  if (m_nTab == cmdTab) {
    m_pBox->ShowCmdDlg(true);
    return;
  }
  m_pBox->ShowCmdDlg(false);
  if (cmdTab >= 0 && cmdTab < kTvxToolTabs && m_pBox->m_panels[cmdTab]) m_pBox->m_panels[cmdTab]->ShowWindow(SW_HIDE);
  BringToFront();
}

void CTvxToolBox::OnRButtonDown(UINT flags, CPoint pt) {
  // Recorded before the click is passed on, so the number is current when the box opens its
  // context menu.
  Tvx_RightClickedTab() = m_nTab + 1;
  if (!m_pBox) return;
  MapWindowPoints(m_pBox, &pt, 1);
  m_pBox->SendMessage(WM_RBUTTONDOWN, flags, MAKELPARAM(pt.x, pt.y));
}

int CTvxToolBox::OnMouseActivate(CWnd*, UINT, UINT) {
  if (!Tvx_App().m_bStarting && m_pBox) m_pBox->SetFocus();
  return MA_NOACTIVATE;
}

BOOL CTvxToolBox::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (hdr && hdr->code == TTN_GETDISPINFOW && m_pPanel) {
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
    // Undoes CToolCmdRecord::CommandId: tab 3, position 4 has id 2101 + 300 + 4 = 2405, and 2404 %
    // 100 is 4 again.
    int position = (m_pPanel->m_nHoverId - 1) % 100;
    if (m_pPanel->m_nHoverId > 0 && position >= 0 && position < m_pPanel->m_record.GetCount()) {
      CString name = Tvx_ButtonField(m_pPanel->m_record.GetDefinition(position), 2).Left(79);
      // szText holds 80 characters, and wcsncpy writes no terminator when the name fills all 79,
      // so the last one is set by hand.
      wcsncpy(info->szText, name, 79);
      info->szText[79] = 0;
      info->lpszText = info->szText;
    }
    if (result) *result = 0;
    return TRUE;
  }
  if (hdr && hdr->code == TTN_POP && m_pPanel) {
    m_pPanel->m_nHoverId = 0;
    return TRUE;
  }
  return CWnd::OnNotify(wParam, lParam, result);
}

LRESULT CTvxToolBox::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kTvxMsgCmdTabSync) {
    Invalidate();
    if (m_pPanel && m_pPanel->GetSafeHwnd()) m_pPanel->Invalidate();
    return 0;
  }
  return CWnd::WindowProc(msg, wParam, lParam);
}
