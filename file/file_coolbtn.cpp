// The folder-jump button: painting, the click of its main part and the menu of its arrow part.
#include "file_coolbtn.h"

#include "CTvxBtn.h"
#include "file_dialog.h"
#include "file_module.h"
#include "tvx_dpi.h"
#include "tvx_statics.h"

// Draws an owner-drawn button split into a main part and an arrow strip, and turns raw mouse
// messages into clicks or a menu. WindowProc hands presses, releases and moves to three handlers,
// which set the pushed, menu-open and not-hot flags and ask for a repaint; DrawItem then renders
// from those flags. A press on the arrow runs the menu inside OnButtonDown, while a press
// elsewhere is finished by OnButtonUp, which posts the click. The menu handle exists from
// construction, so items can be added before there is a window.
CCoolBtn::CCoolBtn() {
  m_menu.CreatePopupMenu();
}

CCoolBtn::~CCoolBtn() {
  m_menu.DestroyMenu();
  m_bitmap.DeleteObject();
  m_disabled.DeleteObject();
  if (m_tip.m_hWnd) m_tip.DestroyWindow();
}

BOOL CCoolBtn::Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // Null for a parent of another class; the menu and the click then go to GetParent().
  m_pOwner = dynamic_cast<CNewFileDialog*>(parent);
  return CButton::Create(caption, style | BS_OWNERDRAW, rect, parent, id);
}

BOOL CCoolBtn::AddMenuItem(UINT id, LPCTSTR text, UINT flags) {
  BOOL ok = m_menu.AppendMenu(flags, id, text);
  // Until one item has been appended, OnButtonDown treats the arrow area as part of the main
  // button.
  if (ok) m_bMenuLoaded = true;
  return ok;
}

BOOL CCoolBtn::SetBitmap(UINT id, COLORREF mask) {
  // Attach needs an empty object, so the old picture goes first. If loading then fails, the flag
  // stays false and DrawItem draws no picture.
  m_bitmap.DeleteObject();
  m_bBitmapLoaded = false;
  // The file module holds the button's pictures, whichever module's resources are current.
  if (!m_bitmap.Attach(::LoadBitmapW(Tvx_FileInstance(), MAKEINTRESOURCE(id)))) return FALSE;
  BITMAP bm{};
  m_bitmap.GetBitmap(&bm);
  CTvxDpi::ScaleBitmap(&m_bitmap, g_tvxDpi.Scale(bm.bmWidth), g_tvxDpi.Scale(bm.bmHeight), bm.bmWidth, bm.bmHeight,
                       RGB(192, 192, 192), ::GetSysColor(COLOR_BTNFACE));
  // Read again after scaling: bm keeps the unscaled size, which the disabled face needs as its
  // source size below.
  m_bitmap.GetBitmap(&m_bitmapSize);
  m_bBitmapLoaded = true;
  m_clrMask = mask;
  m_disabled.DeleteObject();
  COLORMAP map{mask, RGB(255, 255, 255)};
  // Failure here does not fail the method: m_disabled stays empty and DrawItem falls back to the
  // normal picture.
  if (m_disabled.Attach(::CreateMappedBitmap(Tvx_FileInstance(), id, 0, &map, 1)))
    CTvxDpi::ScaleBitmap(&m_disabled, m_bitmapSize.bmWidth, m_bitmapSize.bmHeight, bm.bmWidth, bm.bmHeight,
                         RGB(255, 255, 255), RGB(255, 255, 255));
  return TRUE;
}

void CCoolBtn::SetTooltipText(LPCTSTR text, BOOL activate) {
  Tvx_SetButtonTooltip(this, m_tip, text, activate);
}

CString CCoolBtn::GetTooltipText() const {
  return Tvx_GetButtonTooltip(this, m_tip);
}

void CCoolBtn::PreSubclassWindow() {
  // The low four style bits hold one button type, not separate flags, so they are cleared before
  // BS_OWNERDRAW goes in. A plain OR would turn type 0x07 into 0x0F instead of 0x0B.
  const LONG style = ::GetWindowLongW(m_hWnd, GWL_STYLE);
  ::SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>((static_cast<DWORD>(style) & ~0x0Fu) | BS_OWNERDRAW));
  CButton::PreSubclassWindow();
}

BOOL CCoolBtn::PreTranslateMessage(MSG* msg) {
  if (!m_tip.m_hWnd && m_hWnd) {
    m_tip.Create(this);
    m_tip.Activate(FALSE);
  }
  if (m_tip.m_hWnd) m_tip.RelayEvent(msg);
  // The message is changed in place before dispatch, so the second press of a fast pair counts as
  // an ordinary press.
  if (msg->message == WM_LBUTTONDBLCLK && msg->hwnd == m_hWnd) msg->message = WM_LBUTTONDOWN;
  return CButton::PreTranslateMessage(msg);
}

void CCoolBtn::Repaint() {
  if (m_hWnd) Invalidate();
}

LRESULT CCoolBtn::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      OnButtonDown(static_cast<UINT>(wParam), lParam);
      return 0;
    case WM_LBUTTONUP:
      // The click is ours to post: the button's own release would click also after a press on
      // the arrow part or outside.
      OnButtonUp();
      return 0;
    case WM_MOUSEMOVE: {
      LRESULT r = 0;
      OnPointerMove(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      r = CButton::WindowProc(msg, wParam, lParam);
      return r;
    }
    case WM_MOUSELEAVE:
      if (!m_bNotHot) {
        m_bNotHot = true;
        ReleaseCapture();
        Repaint();
      }
      return CButton::WindowProc(msg, wParam, lParam);
    case WM_SETFOCUS:
    case WM_SYSCOLORCHANGE: {
      LRESULT r = CButton::WindowProc(msg, wParam, lParam);
      Repaint();
      return r;
    }
    default:
      return CButton::WindowProc(msg, wParam, lParam);
  }
}

void CCoolBtn::OnButtonDown(UINT flags, LPARAM lParam) {
  if (m_bMenuOpen) {
    m_bMenuOpen = false;
    Repaint();
    return;
  }
  RECT window{};
  GetWindowRect(&window);
  // The signed macros keep coordinates negative on a monitor left of the primary one. OnArrowPart
  // wants screen coordinates: with window.right at 500 the arrow covers x from 484 to 499.
  POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ClientToScreen(&screen);
  if (m_bMenuLoaded && OnArrowPart(window, screen)) {
    m_bMenuOpen = true;
    SetFocus();
    Repaint();
    CMenu* menu = m_pOwner ? m_pOwner->PrepareDirMenu(&m_menu) : &m_menu;
    CWnd* target = m_pOwner ? static_cast<CWnd*>(m_pOwner) : GetParent();
    if (menu && target)
      menu->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, window.left, window.bottom, target);
    // TrackPopupMenu returns after the menu has closed, so the flag is true for just as long as
    // the menu shows.
    m_bMenuOpen = false;
  } else {
    m_bPushed = true;
    SetFocus();
    // With the capture, moves outside the button still arrive here, which lets OnPointerMove
    // cancel the press.
    SetCapture();
    (void)flags;
  }
  Repaint();
}

void CCoolBtn::OnButtonUp() {
  if (!m_bPushed) return;
  m_bNotHot = true;
  // Cleared before the click is posted. Posting rather than sending lets this mouse message finish
  // before the target's handler runs.
  m_bPushed = false;
  ReleaseCapture();
  Repaint();
  CWnd* target = m_pOwner ? static_cast<CWnd*>(m_pOwner) : GetParent();
  if (target)
    target->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), BN_CLICKED), reinterpret_cast<LPARAM>(m_hWnd));
}

void CCoolBtn::OnPointerMove(POINT client) {
  POINT screen = client;
  ClientToScreen(&screen);
  // Under capture, moves also come from outside, so the window under the pointer is looked up.
  // Leaving cancels the press for good: coming back with the mouse button still down makes the
  // button hot, not pushed.
  const bool over = ::WindowFromPoint(screen) == m_hWnd;
  if (m_bPushed) {
    if (!over) {
      m_bPushed = false;
      m_bNotHot = true;
      ReleaseCapture();
      Repaint();
    }
    return;
  }
  if (over) {
    if (m_bNotHot) {
      m_bNotHot = false;
      Repaint();
    }
    // A leave request is used up once WM_MOUSELEAVE is delivered, so it is renewed on moves over
    // the button.
    TRACKMOUSEEVENT tme{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
    TrackMouseEvent(&tme);
  } else if (!m_bNotHot) {
    m_bNotHot = true;
    ReleaseCapture();
    Repaint();
  }
}

void CCoolBtn::DrawArrow(CDC* dc, const RECT& item, int shift, bool enabled) {
  RECT a = item;
  InflateRect(&a, -2, -2);
  a.right -= kArrowWidth;
  CPen shadow(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW)), light(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
  CPen* old = dc->SelectObject(&shadow);
  dc->MoveTo(a.right, a.top);
  dc->LineTo(a.right, a.bottom);
  dc->SelectObject(&light);
  dc->MoveTo(a.right + 1, a.top);
  dc->LineTo(a.right + 1, a.bottom);
  CPen ink(PS_SOLID, 1, ::GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  dc->SelectObject(&ink);
  // A downward triangle of four rows, 1, 3, 5 and 7 pixels wide from the tip up.
  const int cx = a.right + 2 + kArrowWidth / 2 + shift, tip = (item.top + item.bottom) / 2 + shift;
  for (int row = 0; row < 4; ++row) {
    dc->MoveTo(cx - row, tip - row);
    dc->LineTo(cx + row + 1, tip - row);
  }
  dc->SelectObject(old);
}

void CCoolBtn::DrawItem(LPDRAWITEMSTRUCT dis) {
  if (!dis || dis->CtlType != ODT_BUTTON) return;
  CDC* dc = CDC::FromHandle(dis->hDC);
  const RECT item = dis->rcItem;
  const bool enabled = !(dis->itemState & ODS_DISABLED);
  const bool pushedOnly = m_bPushed && !m_bMenuOpen;
  const int p = m_bPushed ? 1 : 0;
  // The whole face is filled first because DrawFocusRect works by XOR: over an old focus rectangle
  // it would erase instead of draw.
  dc->FillSolidRect(&item, ::GetSysColor(COLOR_BTNFACE));
  RECT content = item;
  InflateRect(&content, -4, -4);
  if (pushedOnly) OffsetRect(&content, 1, 1);
  content.right -= kArrowWidth;
  if (!m_bNotHot && !pushedOnly) {
    RECT frame = item;
    dc->DrawFrameControl(&frame, DFC_BUTTON, DFCS_BUTTONPUSH);
  }
  if (m_bPushed && enabled) {
    CBrush black(RGB(0, 0, 0));
    dc->FrameRect(&item, &black);
  }
  if (!m_bMenuOpen) {
    if ((dis->itemState & ODS_FOCUS) || m_bPushed) {
      RECT focus = item;
      dc->DrawFocusRect(&focus);
    }
    if (dis->itemAction & ODA_FOCUS) dc->DrawFocusRect(&content);
  }
  int bitmapWidth = 0;
  if (m_bBitmapLoaded) {
    bitmapWidth = m_bitmapSize.bmWidth;
    CSize offset(6 + p, 6 + p);
    if (enabled) g_tvxDpi.ScaleSize(&offset);
    CPoint at(item.left + offset.cx, item.top + offset.cy);
    CBitmap* face = enabled || !m_disabled.GetSafeHandle() ? &m_bitmap : &m_disabled;
    dc->DrawState(at, CSize(m_bitmapSize.bmWidth, m_bitmapSize.bmHeight), face,
                  DST_BITMAP | (enabled ? DSS_NORMAL : DSS_DISABLED));
  }
  CString caption;
  GetWindowText(caption);
  if (!caption.IsEmpty()) {
    RECT text = content;
    text.left += bitmapWidth + 2;
    CFont* oldFont = dc->SelectObject(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
    dc->SetBkMode(TRANSPARENT);
    const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    // Disabled text is drawn twice, a window-coloured copy one pixel down and right and then the
    // grey one over it; the order gives the engraved look.
    if (!enabled) {
      RECT shadowText = text;
      OffsetRect(&shadowText, 1, 1);
      dc->SetTextColor(::GetSysColor(COLOR_WINDOW));
      dc->DrawText(caption, &shadowText, format);
      dc->SetTextColor(::GetSysColor(COLOR_GRAYTEXT));
    } else {
      dc->SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
    }
    dc->DrawText(caption, &text, format);
    dc->SelectObject(oldFont);
  }
  DrawArrow(dc, item, p, enabled);
  if (m_bMenuOpen && enabled) {
    RECT strip{item.right - 2 - kArrowWidth, item.top + 2, item.right - 2, item.bottom - 2};
    InflateRect(&strip, 1, 1);
    dc->DrawEdge(&strip, BDR_SUNKENOUTER, BF_RECT);
  }
  // Asked for again on painting, so a button drawn hot still hears of the pointer leaving when no
  // further move arrives.
  TRACKMOUSEEVENT tme{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
  TrackMouseEvent(&tme);
}
