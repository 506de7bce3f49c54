/*
 * Runs a drag as a cycle of draw and erase: button down captures the mouse and draws the track
 * line, each move erases it and draws it at the new place, and button up erases it, moves the bar
 * and notifies the owner. The track position is kept in screen coordinates, the range in the
 * parent's client coordinates, so the handlers convert between the two. The owner should call
 * SetRange after Create, because the range is a single point until then.
 */
#include "CSplitterFrameBar.h"

#include <algorithm>

namespace {

HCURSOR SizeCursor(bool vertical) {
  static HCURSOR westEast = ::LoadCursorW(nullptr, IDC_SIZEWE);
  static HCURSOR northSouth = ::LoadCursorW(nullptr, IDC_SIZENS);
  return vertical ? westEast : northSouth;
}

}  // namespace

int CSplitterFrameBar::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  CRect r(rect);
  // Equal sides give 2. A placeholder of 12 by 300 gives 1 and becomes 5 by 300, its left edge
  // kept.
  m_orientation = r.Width() < r.Height() ? 1 : 2;
  if (m_orientation == 1)
    r.right = r.left + 5;
  else
    r.bottom = r.top + 5;
  // SS_NOTIFY is needed for the mouse: without it a static control lets hits fall through to the
  // window below. Centre needs the window, so creation comes first.
  CStatic::Create(L"", style | SS_NOTIFY, r, parent, id);
  m_lower = m_upper = Centre();
  return m_lower;
}

int CSplitterFrameBar::Centre() const {
  if (!m_hWnd) return 0;
  CRect r;
  GetWindowRect(&r);
  if (CWnd* parent = GetParent()) parent->ScreenToClient(&r);
  return m_orientation == 1 ? (r.left + r.right) / 2 : (r.top + r.bottom) / 2;
}

// With position 200, below 50 and above 80 the range becomes 150 to 280.
int CSplitterFrameBar::SetRange(int below, int above, int position) {
  if (position < 0) position = Centre();
  m_lower = position - below;
  m_upper = position + above;
  return m_upper;
}

void CSplitterFrameBar::MoveTo(CPoint point) {
  CWnd* parent = GetParent();
  if (!m_hWnd || !parent || !::IsWindow(parent->m_hWnd)) return;
  CRect r;
  GetWindowRect(&r);
  parent->ScreenToClient(&r);
  if (m_orientation == 1)
    r.OffsetRect(point.x - (r.left + r.Width() / 2), 0);
  else
    r.OffsetRect(0, point.y - (r.top + r.Height() / 2));
  MoveWindow(&r, TRUE);
}

void CSplitterFrameBar::MoveBy(int distance, int kind) {
  CWnd* parent = GetParent();
  if (!m_hWnd || !parent || !::IsWindow(parent->m_hWnd)) return;
  CRect r;
  GetWindowRect(&r);
  parent->ScreenToClient(&r);
  switch (kind) {
    case 1:
      r.right += distance;
      break;
    case 2:
      r.left -= distance;
      break;
    case 3:
      r.OffsetRect(-distance, 0);
      break;
    // Other kinds leave the rectangle alone, yet the bar is still repainted.
    default:
      break;
  }
  MoveWindow(&r, TRUE);
  Invalidate();
}

int CSplitterFrameBar::GetPosition() const {
  if (!m_hWnd) return 0;
  CRect r;
  GetWindowRect(&r);
  if (CWnd* parent = GetParent()) parent->ScreenToClient(&r);
  int edge = m_orientation == 1 ? r.left : r.top, thickness = m_orientation == 1 ? r.Width() : r.Height();
  // A vertical bar with its left edge at 200, 5 wide and with lower end 100 gives 200 - 2 - 100 =
  // 98; the half thickness is cut to a whole number.
  int position = edge - static_cast<int>(thickness * 0.5) - m_lower;
  return position < 0 ? 0 : position;
}

void CSplitterFrameBar::DrawTrackLine(CDC* dc, int x, int y) {
  CRect r;
  GetWindowRect(&r);
  // With this raster mode a second drawing at the same place restores the pixels, which is how the
  // handlers erase the line. Each DrawMark must therefore be paired with another before m_trackX
  // or m_trackY changes.
  int rop = dc->SetROP2(R2_NOTXORPEN);
  CPen pen(PS_SOLID, 1, RGB(200, 200, 200));
  CPen* old = dc->SelectObject(&pen);
  if (m_orientation == 1) {
    for (int at : {x - 1, x + 1}) {
      dc->MoveTo(at, r.top);
      dc->LineTo(at, r.bottom);
    }
  } else {
    for (int at : {y - 1, y + 1}) {
      dc->MoveTo(r.left, at);
      dc->LineTo(r.right, at);
    }
  }
  dc->SelectObject(old);
  dc->SetROP2(rop);
}

void CSplitterFrameBar::DrawMark() {
  CWindowDC screen(nullptr);
  DrawTrackLine(&screen, m_trackX, m_trackY);
}

void CSplitterFrameBar::OnLButtonDown(UINT flags, CPoint pt) {
  CStatic::OnLButtonDown(flags, pt);
  m_tracking = true;
  // The bar is 5 pixels thick, so the pointer soon leaves it; capture keeps the moves and the
  // release coming here.
  SetCapture();
  CRect r;
  GetWindowRect(&r);
  m_trackX = r.left + r.Width() / 2;
  m_trackY = r.top + r.Height() / 2;
  m_start = m_orientation == 1 ? m_trackX : m_trackY;
  DrawMark();
}

void CSplitterFrameBar::OnMouseMove(UINT flags, CPoint pt) {
  if (m_tracking) {
    DrawMark();
    CPoint p = pt;
    ClientToScreen(&p);
    CWnd* parent = GetParent();
    if (parent) parent->ScreenToClient(&p);
    // Both coordinates are held to the one range, though just the one across the bar is used for
    // the line's place and the distance. The max keeps clamp's bounds in order when the upper end
    // lies below the lower.
    p.x = std::clamp<int>(p.x, m_lower, std::max(m_lower, m_upper));
    p.y = std::clamp<int>(p.y, m_lower, std::max(m_lower, m_upper));
    if (parent) parent->ClientToScreen(&p);
    m_trackX = p.x;
    m_trackY = p.y;
    DrawMark();
  }
  CStatic::OnMouseMove(flags, pt);
}

void CSplitterFrameBar::OnLButtonUp(UINT flags, CPoint pt) {
  if (m_tracking) {
    DrawMark();
    m_tracking = false;
    CWnd* owner = GetOwner() ? GetOwner() : GetParent();
    CPoint p(m_trackX, m_trackY);
    if (CWnd* parent = GetParent()) parent->ScreenToClient(&p);
    // The bar moves before the message goes out, so the owner's handler already finds it at its
    // new place.
    MoveTo(p);
    Notification n{};
    n.header.hwndFrom = m_hWnd;
    n.header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    n.header.code = kNotifyCode;
    // Negative for a move to the left or up: pressed at 400 and released at 370 gives -30.
    n.distance = (m_orientation == 1 ? m_trackX : m_trackY) - m_start;
    if (owner) owner->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&n));
  }
  CStatic::OnLButtonUp(flags, pt);
  ::ReleaseCapture();
}

void CSplitterFrameBar::OnPaint() {
  CPaintDC dc(this);
  CRect r;
  GetClientRect(&r);
  CBrush face(GetSysColor(COLOR_BTNFACE));
  CPen shadow(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  CPen* oldPen = dc.SelectObject(&shadow);
  CBrush* oldBrush = dc.SelectObject(&face);
  // The rectangle overshoots the client area at the top, right and bottom, so its outline is
  // clipped there and the shadow line shows along the left edge alone.
  dc.Rectangle(r.left, r.top - 1, r.right + 1, r.bottom + 1);
  dc.SelectObject(oldBrush);
  dc.SelectObject(oldPen);
}

BOOL CSplitterFrameBar::OnSetCursor(CWnd* wnd, UINT hit, UINT msg) {
  if (hit == HTCLIENT) {
    ::SetCursor(SizeCursor(m_orientation == 1));
    return TRUE;
  }
  return CStatic::OnSetCursor(wnd, hit, msg);
}
