// The animation control, the rectangle tracker and the dialog bar.
#include "mfc/controls_extra.h"

#include <algorithm>
#include <fstream>

#include "mfc/resources.h"
#include "mfc/wndimpl.h"
#include "win/codepage.h"

using namespace tvx::ui;

namespace {

// Tracks the state of an animation control without playing anything, works out and draws the
// handles of a rectangle tracker, and builds a dialog bar from a template. AnimateProc makes the
// changes to the animation state: the Open methods reach it by message, and tvx_animate_info
// copies the result out. HandleRect supplies the geometry for both hit testing and drawing, so a
// handle is hit exactly where it is painted. CDialogBar::Create hands an edited template copy to
// CDialog, and the bar later passes unclaimed commands upwards.
struct AnimateState : CtlState {
  TvxAnimateInfo info;
};

void AnimateNotify(HWND h, UINT code) {
  NotifyParent(h, code);
}

LRESULT CALLBACK AnimateProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  AnimateState* s = State<AnimateState>(h);
  WndRec* r = Get(h);
  if (!s || !r) return 0;
  TvxAnimateInfo& a = s->info;
  switch (msg) {
    case ACM_OPENW: {
      auto name = reinterpret_cast<LPCWSTR>(l);
      // A running clip is stopped before the reset below, so the parent gets its ACN_STOP and the
      // stop is counted.
      if (a.playing) {
        a.playing = false;
        ++a.stops;
        AnimateNotify(h, ACN_STOP);
      }
      // Clears all but the two counters, which run across clips. A failed open therefore leaves
      // the control closed, not on the previous clip. The values are positional and must follow
      // the field order of TvxAnimateInfo.
      a = TvxAnimateInfo{false, 0, L"", false, 0, 0xFFFF, 0, a.plays, a.stops};
      if (!name) return TRUE;  // Close
      if (IS_INTRESOURCE(name)) {
        HINSTANCE inst = w ? reinterpret_cast<HINSTANCE>(w) : AfxGetResourceHandle();
        if (!FindResourceW(inst, name, L"AVI")) return FALSE;
        a.resourceId = static_cast<UINT>(reinterpret_cast<UINT_PTR>(name));
      } else {
        std::string path = tvx_wide_to_utf8(name);
        // Only the copy used for the existence test gets forward slashes; a.file keeps the
        // caller's spelling.
        std::replace(path.begin(), path.end(), '\\', '/');
        if (!std::ifstream(path, std::ios::binary)) return FALSE;
        a.file = name;
      }
      a.open = true;
      // Must follow a.open = true, because ACM_PLAY refuses a closed control. Going through the
      // message also counts the play and sends ACN_START.
      if (r->style & ACS_AUTOPLAY) SendMessageW(h, ACM_PLAY, static_cast<WPARAM>(-1), MAKELONG(0, 0xFFFF));
      return TRUE;
    }
    case ACM_PLAY:
      if (!a.open) return FALSE;
      a.repeat = static_cast<UINT>(w);
      a.from = LOWORD(l);
      a.to = HIWORD(l);
      a.playing = true;
      ++a.plays;
      AnimateNotify(h, ACN_START);
      return TRUE;
    case ACM_STOP:
      // Stopping an idle control succeeds if a clip is open, but sends no notification and counts
      // nothing.
      if (!a.playing) return a.open ? TRUE : FALSE;
      a.playing = false;
      ++a.stops;
      AnimateNotify(h, ACN_STOP);
      return TRUE;
    case ACM_ISPLAYING:
      return a.playing ? TRUE : FALSE;
  }
  return DefWindowProcW(h, msg, w, l);
}

}  // namespace

namespace tvx::ui {
void RegisterExtraControls() {
  RegisterBuiltinClass(ANIMATE_CLASSW, AnimateProc);
}
}  // namespace tvx::ui

bool tvx_animate_info(HWND hwnd, TvxAnimateInfo& out) {
  WndRec* r = Get(hwnd);
  if (!r) return false;
  auto* s = dynamic_cast<AnimateState*>(r->ctl.get());
  if (!s) {
    // A window of the right class without an AnimateState reports the defaults; for other windows
    // `out` is left untouched.
    if (!IsClass(hwnd, ANIMATE_CLASSW)) return false;
    out = TvxAnimateInfo{};
    return true;
  }
  out = s->info;
  return true;
}

BOOL CAnimateCtrl::Open(UINT id) {
  return static_cast<BOOL>(SendMessage(ACM_OPENW, reinterpret_cast<WPARAM>(AfxGetResourceHandle()),
                                       reinterpret_cast<LPARAM>(MAKEINTRESOURCE(id))));
}

BOOL CAnimateCtrl::Open(LPCWSTR fileName) {
  // A null name would reach ACM_OPENW as a close request, so it is refused here and the current
  // clip stays open.
  if (!fileName || !*fileName) return FALSE;
  return static_cast<BOOL>(SendMessage(ACM_OPENW, 0, reinterpret_cast<LPARAM>(fileName)));
}

// ---- CRectTracker ----------------------------------------------------------------------------

bool CRectTracker::HandleRect(int handle, RECT& out) const {
  if (!(m_nStyle & (resizeInside | resizeOutside))) return false;
  CRect rc = m_rect;
  rc.NormalizeRect();
  int size = m_nHandleSize;
  bool inside = (m_nStyle & resizeInside) != 0;
  // Handles sit just outside the rectangle (resizeOutside) or just inside it.
  int x0 = inside ? rc.left : rc.left - size, x2 = inside ? rc.right - size : rc.right;
  int y0 = inside ? rc.top : rc.top - size, y2 = inside ? rc.bottom - size : rc.bottom;
  // Example with outside handles of size 6 on (10,10)-(50,30): x0=4, x1=10+(40-6)/2=27, x2=50 and
  // y0=4, y1=17, y2=30. Middle handles need a side of at least 18.
  int x1 = rc.left + (rc.Width() - size) / 2, y1 = rc.top + (rc.Height() - size) / 2;
  int x = 0, y = 0;
  switch (handle) {
    case hitTopLeft:
      x = x0, y = y0;
      break;
    case hitTopRight:
      x = x2, y = y0;
      break;
    case hitBottomRight:
      x = x2, y = y2;
      break;
    case hitBottomLeft:
      x = x0, y = y2;
      break;
    case hitTop:
      x = x1, y = y0;
      break;
    case hitRight:
      x = x2, y = y1;
      break;
    case hitBottom:
      x = x1, y = y2;
      break;
    case hitLeft:
      x = x0, y = y1;
      break;
    default:
      return false;
  }
  // The middle handles are left out when the rectangle is too small to show them apart.
  if (handle >= hitTop && (handle == hitTop || handle == hitBottom ? rc.Width() : rc.Height()) < 3 * size)
    return false;
  out = RECT{x, y, x + size, y + size};
  return true;
}

int CRectTracker::HitTest(CPoint pt) const {
  // Corners have the lowest numbers, so they win where handles overlap, and handles win over
  // hitMiddle.
  for (int h = hitTopLeft; h <= hitLeft; ++h) {
    RECT hr;
    if (HandleRect(h, hr) && pt.x >= hr.left && pt.x < hr.right && pt.y >= hr.top && pt.y < hr.bottom)
      return h;
  }
  CRect rc = m_rect;
  rc.NormalizeRect();
  return rc.PtInRect(pt) ? hitMiddle : hitNothing;
}

void CRectTracker::GetTrueRect(LPRECT out) const {
  if (!out) return;
  CRect rc = m_rect;
  rc.NormalizeRect();
  // Outside handles add their size on each side: (10,10)-(50,30) with size 6 becomes
  // (4,4)-(56,36).
  if (m_nStyle & resizeOutside) rc.InflateRect(m_nHandleSize, m_nHandleSize);
  *out = rc;
}

void CRectTracker::Draw(CDC* dc) const {
  if (!dc || !dc->m_hDC) return;
  HDC h = dc->m_hDC;
  CRect rc = m_rect;
  rc.NormalizeRect();
  if (m_nStyle & (solidLine | dottedLine)) {
    HPEN pen = CreatePen((m_nStyle & dottedLine) ? PS_DOT : PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(h, pen);
    // The null brush keeps Rectangle from filling over what lies inside the border.
    HGDIOBJ oldBrush = SelectObject(h, GetStockObject(NULL_BRUSH));
    Rectangle(h, rc.left, rc.top, rc.right, rc.bottom);
    SelectObject(h, oldBrush);
    // The pen has to be deselected before DeleteObject can free it.
    SelectObject(h, oldPen);
    DeleteObject(pen);
  }
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  for (int i = hitTopLeft; i <= hitLeft; ++i) {
    RECT hr;
    if (HandleRect(i, hr)) FillRect(h, &hr, black);
  }
}

BOOL CRectTracker::Track(CWnd*, CPoint, BOOL, CWnd*) {
  return FALSE;
}

BOOL CRectTracker::TrackRubberBand(CWnd*, CPoint, BOOL) {
  return FALSE;
}

BOOL CRectTracker::SetCursor(CWnd* wnd, UINT hitTest) const {
  if (!wnd || hitTest != HTCLIENT) return FALSE;
  POINT pt;
  ::GetCursorPos(&pt);
  ::ScreenToClient(wnd->m_hWnd, &pt);
  int hit = HitTest(CPoint(pt));
  if (hit == hitNothing) return FALSE;
  // Indexed by hit value, so the order must match TrackerHit: hitRight (5) gives IDC_SIZEWE.
  // hitNothing is -1 and has to return before this.
  static const LPCWSTR cursors[] = {IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZENS,
                                    IDC_SIZEWE,   IDC_SIZENS,   IDC_SIZEWE,   IDC_SIZEALL};
  ::SetCursor(::LoadCursorW(nullptr, cursors[hit]));
  return TRUE;
}

// ---- CDialogBar ------------------------------------------------------------------------------

BOOL CDialogBar::Create(CWnd* parent, UINT templateId, UINT style, UINT id) {
  if (!parent || !parent->m_hWnd) return FALSE;
  const TvxDlgTemplate* found = tvx_find_dialog(nullptr, templateId);
  if (!found) return FALSE;
  TvxDlgTemplate tpl = *found;
  // The control-bar bits (CBRS_) are the bar's; the window keeps the others.
  constexpr DWORD kBarBits = 0x0040FFFF;
  m_dwStyle = style & kBarBits;
  // Of the template's own style only DS_SETFONT survives. For example, style 0x50002000 puts
  // 0x2000 in m_dwStyle and leaves 0x50000000, child and visible, for the window.
  tpl.style = (style & ~kBarBits) | WS_CHILD | (tpl.style & DS_SETFONT);
  tpl.style &= ~static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME);
  tpl.x = tpl.y = 0;
  SetTemplate(tpl);
  if (!CDialog::Create(templateId, parent)) return FALSE;
  SetDlgCtrlID(static_cast<int>(id));
  CRect rc;
  // Measured from the created window, since template sizes are in dialog units, not pixels.
  // CalcFixedLayout returns this size.
  GetWindowRect(&rc);
  m_sizeDefault = CSize(rc.Width(), rc.Height());
  if (style & WS_VISIBLE) ShowWindow(SW_SHOWNOACTIVATE);
  return TRUE;
}

BOOL CDialogBar::Create(CWnd* parent, LPCWSTR templateName, UINT style, UINT id) {
  // Null also passes IS_INTRESOURCE, hence its own test. Templates named by a real string are
  // refused.
  if (!templateName || !IS_INTRESOURCE(templateName)) return FALSE;
  return Create(parent, static_cast<UINT>(reinterpret_cast<UINT_PTR>(templateName)), style, id);
}

BOOL CDialogBar::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (CWnd::OnCommand(wParam, lParam)) return TRUE;
  HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
  // A child window has no owner, so the parent normally receives the command. The result is TRUE
  // whatever the receiver answers.
  if (!owner) owner = ::GetParent(m_hWnd);
  if (owner) ::SendMessageW(owner, WM_COMMAND, wParam, lParam);
  return TRUE;
}
