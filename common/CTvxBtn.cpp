#include "CTvxBtn.h"

#include "CTvxDialog.h"
#include "tvx_dlgdpi.h"

namespace {

HICON LoadScaled(int id, int cx, int cy) {
  if (id <= 0) return nullptr;
  HICON icon = Tvx_LoadIcon(static_cast<UINT>(id), cx, cy);
  if (icon) Tvx_DlgScaleIcon(icon);
  return icon;
}

}  // namespace

BEGIN_MESSAGE_MAP(CTvxBtn, CButton)
ON_CONTROL_REFLECT_EX(BN_CLICKED, &CTvxBtn::OnClicked)
END_MESSAGE_MAP()

CTvxBtn::~CTvxBtn() {
  FreeIcons();
  if (m_hBrush) DeleteObject(m_hBrush);
  if (m_tip.m_hWnd) m_tip.DestroyWindow();
}

void CTvxBtn::FreeIcons() {
  if (m_hIcon) DestroyIcon(m_hIcon);
  if (m_hHoverIcon) DestroyIcon(m_hHoverIcon);
  m_hIcon = m_hHoverIcon = nullptr;
}

void CTvxBtn::SetIconIds(int normal, int hover) {
  LoadIcons(normal, 0, 0, hover, 0, 0);
}

void CTvxBtn::LoadIcons(int normal, int cx, int cy, int hover, int hoverCx, int hoverCy) {
  FreeIcons();
  m_nIconId = normal;
  m_nHoverIconId = hover;
  m_hIcon = LoadScaled(normal, cx, cy);
  m_hHoverIcon = LoadScaled(hover, hoverCx, hoverCy);
  if (m_hWnd) Invalidate();
}

void CTvxBtn::SetTooltipText(LPCTSTR text, BOOL activate) {
  if (!text || !m_hWnd) return;
  if (!m_tip.m_hWnd) {
    m_tip.Create(this);
    m_tip.Activate(FALSE);
    m_tip.SetMaxTipWidth(400);
  }
  if (m_tip.GetToolCount() == 0) {
    CRect client;
    GetClientRect(&client);
    m_tip.AddTool(this, text, &client, 1);
  } else {
    m_tip.UpdateTipText(text, this, 1);
  }
  m_tip.Activate(activate);
}

CString CTvxBtn::GetTooltipText() const {
  if (!m_tip.m_hWnd) return CString();
  return m_tip.GetText(const_cast<CTvxBtn*>(this), 1);
}

BOOL CTvxBtn::PreTranslateMessage(MSG* msg) {
  if (m_tip.m_hWnd) m_tip.RelayEvent(msg);
  if (msg->message == WM_LBUTTONDBLCLK && msg->hwnd == m_hWnd) msg->message = WM_LBUTTONDOWN;
  return CButton::PreTranslateMessage(msg);
}

void CTvxBtn::PreSubclassWindow() {
  const DWORD style = static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_STYLE));
  const DWORD type = style & 0x0F;
  // Owner-draw (11) shares the check-box bit: such a template button stays a push button.
  if ((type & BS_CHECKBOX) && type != BS_OWNERDRAW && type != BS_GROUPBOX) m_bCheckBox = true;
  if (type == BS_DEFPUSHBUTTON) m_bDefault = true;
  if (type != BS_OWNERDRAW) {
    ::SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>((style & ~0x0Fu) | BS_OWNERDRAW));
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  }
  m_bOwnerDrawn = true;
  CButton::PreSubclassWindow();
}

LRESULT CTvxBtn::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == BM_SETSTYLE && m_bOwnerDrawn) {
    const DWORD type = static_cast<DWORD>(wParam) & 0x0F;
    if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) m_bDefault = type == BS_DEFPUSHBUTTON;
    wParam = (wParam & ~static_cast<WPARAM>(0x0F)) | BS_OWNERDRAW;
  }
  return CButton::WindowProc(msg, wParam, lParam);
}

UINT CTvxBtn::OnGetDlgCode() {
  UINT code = CButton::OnGetDlgCode();
  return code | (m_bDefault ? 0x0010u : 0x0020u);  // default or undefined push button
}

void CTvxBtn::OnMouseMove(UINT flags, CPoint pt) {
  CButton::OnMouseMove(flags, pt);
  if ((flags & MK_LBUTTON) && !m_bMouseOver) return;
  POINT screen = pt;
  ClientToScreen(&screen);
  const bool over = ::WindowFromPoint(screen) == m_hWnd;
  if (over && !m_bMouseOver) {
    m_bMouseOver = true;
    Invalidate();
    TRACKMOUSEEVENT tme{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, 0};
    TrackMouseEvent(&tme);
  } else if (!over && m_bMouseOver) {
    ClearHover();
  }
}

void CTvxBtn::ClearHover() {
  if (!m_bMouseOver) return;
  m_bMouseOver = false;
  if (m_hWnd) Invalidate();
}

void CTvxBtn::OnMouseLeave() {
  CButton::OnMouseLeave();
  ClearHover();
}

void CTvxBtn::OnKillFocus(CWnd* next) {
  CButton::OnKillFocus(next);
  ClearHover();
}

void CTvxBtn::OnCancelMode() {
  CButton::OnCancelMode();
  ClearHover();
}

void CTvxBtn::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  CButton::OnActivate(state, other, minimized);
  if (state == WA_INACTIVE) ClearHover();
}

void CTvxBtn::OnEnable(BOOL enable) {
  CButton::OnEnable(enable);
  if (enable) return;
  ClearHover();
  // A disabled button hands the focus on to the next tab stop, or to its parent.
  if (::GetFocus() == m_hWnd)
    if (CWnd* parent = GetParent()) {
      HWND next = ::GetNextDlgTabItem(parent->GetSafeHwnd(), m_hWnd, FALSE);
      ::SetFocus(next && next != m_hWnd ? next : parent->GetSafeHwnd());
    }
}

CPoint CTvxBtn::IconPosition(const RECT& item, CSize icon, bool pressed, bool toggle) {
  CPoint p(item.left + (item.right - item.left - icon.cx) / 2, item.top + (item.bottom - item.top - icon.cy) / 2);
  if (pressed && !toggle) p.Offset(1, 1);
  return p;
}

void CTvxBtn::SetBackBrushColor(COLORREF colour) {
  m_clrBack = colour;
  if (m_hBrush) DeleteObject(m_hBrush);
  m_hBrush = CreateSolidBrush(colour);
}

void CTvxBtn::SetCheck(int state, BOOL redraw) {
  if (!m_bCheckBox) return;
  m_nCheck = state ? 1 : 0;
  if (redraw && m_hWnd) Invalidate();
}

int CTvxBtn::SetFlat(BOOL flat, BOOL repaint) {
  m_bFlat = flat;
  if (repaint && m_hWnd) Invalidate();
  return 0;
}

int CTvxBtn::SetAlign(int align, BOOL repaint) {
  if (align > 3) return 4;
  m_nAlign = align;
  if (repaint && m_hWnd) Invalidate();
  return 0;
}

// The parent hears of the click too.
BOOL CTvxBtn::OnClicked() {
  if (m_hWnd && ::GetFocus() != m_hWnd) SetFocus();
  if (m_bCheckBox) {
    m_nCheck = m_nCheck ? 0 : 1;
    if (m_hWnd) Invalidate();
  }
  return FALSE;
}

void CTvxBtn::DrawItem(LPDRAWITEMSTRUCT dis) {
  CDC* dc = CDC::FromHandle(dis->hDC);
  CRect rect(dis->rcItem);
  m_bPressed = (dis->itemState & ODS_SELECTED) != 0 || (m_bCheckBox && m_nCheck == 1);
  const bool disabled = (dis->itemState & ODS_DISABLED) != 0;
  dc->SetBkMode(TRANSPARENT);
  dc->FillSolidRect(&rect, m_clrBack);
  CString text;
  GetWindowText(text);
  // The icon at rest is the inactive one when there is one; pressed or hovered, the normal one.
  HICON icon = m_hIcon;
  if (m_hHoverIcon && !m_bPressed && (m_bCheckBox || !m_bMouseOver)) icon = m_hHoverIcon;
  if (icon && text.IsEmpty()) {
    ICONINFO info{};
    CSize size(16, 16);
    if (GetIconInfo(icon, &info)) {
      size = CSize(static_cast<int>(info.xHotspot) * 2, static_cast<int>(info.yHotspot) * 2);
      if (info.hbmColor) DeleteObject(info.hbmColor);
      if (info.hbmMask) DeleteObject(info.hbmMask);
    }
    CPoint at = IconPosition(rect, size, m_bPressed, m_bCheckBox);
    dc->DrawState(at, size, icon, DST_ICON | (disabled ? DSS_DISABLED : DSS_NORMAL));
  } else if (icon) {
    dc->DrawIcon(rect.left + 2, rect.top + 2, icon);
  }
  if (!text.IsEmpty()) dc->DrawText(text, &rect, DT_CENTER | DT_BOTTOM | DT_WORDBREAK);
  if (m_bPressed)
    dc->Draw3dRect(&rect, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
  else if (m_bMouseOver)
    dc->Draw3dRect(&rect, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
  else if (!m_bFlat)
    dc->DrawEdge(&rect, EDGE_RAISED, BF_RECT);
}
