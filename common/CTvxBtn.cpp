#include "CTvxBtn.h"

#include "CTvxDialog.h"
#include "tvx_dlgdpi.h"

namespace {

constexpr int kIconMargin = 3;

HICON LoadNatural(int id, int cx, int cy) {
  if (id <= 0) return nullptr;
  return Tvx_LoadIcon(static_cast<UINT>(id), cx, cy);
}

bool IsSpecial(HICON icon) {
  const INT_PTR v = reinterpret_cast<INT_PTR>(icon);
  return v == CTvxBtn::kGrayOfNormal || v == CTvxBtn::kDarkerOfNormal;
}

COLORREF GrayPixel(COLORREF c) {
  const int g = static_cast<int>(0.299 * GetRValue(c) + 0.587 * GetGValue(c) + 0.114 * GetBValue(c));
  return RGB(g, g, g);
}

COLORREF DarkerPixel(COLORREF c) {
  auto dark = [](int v) { return static_cast<int>(v - 0.25 * v); };
  return RGB(dark(GetRValue(c)), dark(GetGValue(c)), dark(GetBValue(c)));
}

}  // namespace

// The size of an icon is twice its hotspot; its bitmaps are not kept.
bool Tvx_IconSize(HICON icon, int& cx, int& cy) {
  ICONINFO info{};
  if (!icon || !GetIconInfo(icon, &info)) return false;
  cx = static_cast<int>(info.xHotspot) * 2;
  cy = static_cast<int>(info.yHotspot) * 2;
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  return true;
}

// A new colour bitmap like the icon's, each pixel but black mapped; the icon's mask is kept.
HICON Tvx_MapIconPixels(HICON icon, COLORREF (*map)(COLORREF)) {
  ICONINFO info{};
  if (!icon || !GetIconInfo(icon, &info)) return nullptr;
  HICON made = nullptr;
  BITMAP bm{};
  HDC screen = info.hbmColor && GetObject(info.hbmColor, sizeof bm, &bm) ? ::GetDC(nullptr) : nullptr;
  if (screen) {
    const int cx = static_cast<int>(info.xHotspot) * 2, cy = static_cast<int>(info.yHotspot) * 2;
    HDC from = CreateCompatibleDC(screen), to = CreateCompatibleDC(screen);
    HBITMAP colour = CreateBitmap(cx, cy, bm.bmPlanes, bm.bmBitsPixel, nullptr);
    if (from && to && colour) {
      HGDIOBJ oldFrom = SelectObject(from, info.hbmColor);
      HGDIOBJ oldTo = SelectObject(to, colour);
      for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x) {
          const COLORREF c = GetPixel(from, x, y);
          SetPixel(to, x, y, c == RGB(0, 0, 0) || c == CLR_INVALID ? RGB(0, 0, 0) : map(c));
        }
      SelectObject(from, oldFrom);
      SelectObject(to, oldTo);
      ICONINFO copy = info;
      copy.hbmColor = colour;
      made = CreateIconIndirect(&copy);
    }
    if (colour) DeleteObject(colour);
    if (from) DeleteDC(from);
    if (to) DeleteDC(to);
    ::ReleaseDC(nullptr, screen);
  }
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  return made;
}

BEGIN_MESSAGE_MAP(CTvxBtn, CButton)
ON_CONTROL_REFLECT_EX(BN_CLICKED, &CTvxBtn::OnClicked)
END_MESSAGE_MAP()

CTvxBtn::CTvxBtn() : m_clrBack(GetSysColor(COLOR_BTNFACE)) {
  TakeSystemColours();
  m_hBrush = CreateSolidBrush(m_clrBack);
}

CTvxBtn::~CTvxBtn() {
  FreeIcons();
  if (m_hBrush) DeleteObject(m_hBrush);
  if (m_tip.m_hWnd) m_tip.DestroyWindow();
}

void CTvxBtn::TakeSystemColours() {
  for (int i = 0; i < 3; ++i) {
    m_clrBackState[i] = GetSysColor(COLOR_BTNFACE);
    m_clrTextState[i] = GetSysColor(COLOR_BTNTEXT);
  }
}

void CTvxBtn::FreeIcons() {
  for (IconRecord& r : m_icons) {
    if (r.icon) DestroyIcon(r.icon);
    r = IconRecord();
  }
}

void CTvxBtn::SetIconIds(int normal, int inactive) {
  LoadIcons(normal, 0, 0, inactive, 0, 0);
}

void CTvxBtn::LoadIcons(int normal, int cx, int cy, int inactive, int inactiveCx, int inactiveCy) {
  m_nIconId = normal;
  m_nHoverIconId = inactive;
  HICON first = LoadNatural(normal, cx, cy);
  HICON second = inactive == kGrayOfNormal || inactive == kDarkerOfNormal
                     ? reinterpret_cast<HICON>(static_cast<INT_PTR>(inactive))
                     : LoadNatural(inactive, inactiveCx, inactiveCy);
  SetIconHandles(first, second);
}

int CTvxBtn::SetIconHandles(HICON normal, HICON inactive) {
  if (normal) Tvx_DlgScaleIcon(normal);
  if (inactive && !IsSpecial(inactive)) Tvx_DlgScaleIcon(inactive);
  FreeIcons();
  auto repaint = [this] {
    if (m_hWnd) Invalidate();
  };
  if (!normal) {
    if (inactive && !IsSpecial(inactive)) DestroyIcon(inactive);
    repaint();
    return 0;
  }
  m_icons[0].icon = normal;
  if (!Tvx_IconSize(normal, m_icons[0].cx, m_icons[0].cy)) {
    if (inactive && !IsSpecial(inactive)) DestroyIcon(inactive);
    FreeIcons();
    return 1;
  }
  if (!inactive) {
    repaint();
    return 0;
  }
  const INT_PTR special = reinterpret_cast<INT_PTR>(inactive);
  if (special == kGrayOfNormal) inactive = MakeGrayIcon(normal);
  if (special == kDarkerOfNormal) inactive = MakeDarkerIcon(normal);
  m_icons[1].icon = inactive;
  if (!Tvx_IconSize(inactive, m_icons[1].cx, m_icons[1].cy)) {
    FreeIcons();
    return 1;
  }
  repaint();
  return 0;
}

HICON CTvxBtn::MakeGrayIcon(HICON icon) {
  return Tvx_MapIconPixels(icon, &GrayPixel);
}

HICON CTvxBtn::MakeDarkerIcon(HICON icon) {
  return Tvx_MapIconPixels(icon, &DarkerPixel);
}

void Tvx_SetButtonTooltip(CWnd* button, CToolTipCtrl& tip, LPCTSTR text, BOOL activate) {
  if (!text || !button->m_hWnd) return;
  if (!tip.m_hWnd) {
    tip.Create(button);
    tip.Activate(FALSE);
    tip.SetMaxTipWidth(400);
  }
  if (tip.GetToolCount() == 0) {
    CRect client;
    button->GetClientRect(&client);
    tip.AddTool(button, text, &client, 1);
  } else {
    tip.UpdateTipText(text, button, 1);
  }
  tip.Activate(activate);
}

CString Tvx_GetButtonTooltip(const CWnd* button, const CToolTipCtrl& tip) {
  if (!tip.m_hWnd) return CString();
  return tip.GetText(const_cast<CWnd*>(button), 1);
}

void CTvxBtn::SetTooltipText(LPCTSTR text, BOOL activate) {
  Tvx_SetButtonTooltip(this, m_tip, text, activate);
}

CString CTvxBtn::GetTooltipText() const {
  return Tvx_GetButtonTooltip(this, m_tip);
}

BOOL CTvxBtn::PreTranslateMessage(MSG* msg) {
  if (!m_tip.m_hWnd && m_hWnd) {
    m_tip.Create(this);
    m_tip.Activate(FALSE);
    m_tip.SetMaxTipWidth(400);
  }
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

HBRUSH CTvxBtn::CtlColor(CDC* dc, UINT) {
  if (dc) dc->SetBkColor(m_clrBack);
  return m_hBrush;
}

BOOL CTvxBtn::OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) {
    HBRUSH brush = CtlColor(CDC::FromHandle(reinterpret_cast<HDC>(wParam)), msg - WM_CTLCOLORMSGBOX);
    if (result) *result = reinterpret_cast<LRESULT>(brush);
    return brush != nullptr;
  }
  return CButton::OnChildNotify(msg, wParam, lParam, result);
}

void CTvxBtn::OnSysColorChange() {
  CButton::OnSysColorChange();
  TakeSystemColours();
  if (m_hWnd) Invalidate();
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
  // A disabled button hands the focus on to the next tab stop, or to its parent. Disabling drops
  // the focus first, so no focus at all counts as ours; another window's focus is left alone.
  HWND focus = ::GetFocus();
  if (!focus || focus == m_hWnd)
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
  m_bPressed = (dis->itemState & ODS_SELECTED) != 0 || (m_bCheckBox && m_nCheck == 1);
  m_bFocused = (dis->itemState & ODS_FOCUS) != 0;
  m_bDisabled = (dis->itemState & ODS_DISABLED) != 0;
  CRect rect(dis->rcItem);
  dc->SetBkMode(TRANSPARENT);
  PaintBackground(dc, rect);
  PaintBorder(dc, rect);
  CString text;
  GetWindowText(text);
  CRect caption(dis->rcItem);
  if (m_icons[0].icon) PaintIcon(dc, !text.IsEmpty(), dis->rcItem, caption, m_bPressed, m_bDisabled);
  if (!text.IsEmpty()) PaintCaption(dc, text, dis->rcItem, caption, m_bPressed, m_bDisabled);
}

void CTvxBtn::PaintBackground(CDC* dc, const CRect& rect) {
  ::FillRect(dc->GetSafeHdc(), &rect, m_hBrush);
}

void CTvxBtn::PaintBorder(CDC* dc, const CRect& rect) {
  CRect frame(rect);
  if (m_bPressed)
    dc->Draw3dRect(&frame, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
  else if (m_bMouseOver)
    dc->Draw3dRect(&frame, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
  else if (!m_bFlat)
    dc->DrawEdge(&frame, EDGE_RAISED, BF_RECT);
}

void CTvxBtn::PaintIcon(CDC* dc, bool hasCaption, const RECT& item, CRect& caption, bool pressed, bool disabled) {
  // The normal icon while pressed or hovered (toggles: only pressed), else the inactive one.
  const IconRecord& shown =
      pressed || (!m_bCheckBox && m_bMouseOver) || !m_icons[1].icon ? m_icons[0] : m_icons[1];
  const CSize size(shown.cx, shown.cy);
  CPoint at;
  if (!hasCaption) {
    at = IconPosition(item, size, pressed, m_bCheckBox);
  } else {
    // Icon on the left, the caption beside it.
    at = CPoint(item.left + kIconMargin, item.top + (item.bottom - item.top - size.cy) / 2);
    if (pressed && !m_bCheckBox) at.Offset(1, 1);
    caption.left = item.left + kIconMargin + size.cx + kIconMargin;
  }
  dc->DrawState(at, size, shown.icon, DST_ICON | (disabled ? DSS_DISABLED : DSS_NORMAL));
}

void CTvxBtn::PaintCaption(CDC* dc, const CString& text, const RECT&, CRect& caption, bool pressed,
                           bool disabled) {
  if (pressed && !m_bCheckBox) caption.OffsetRect(1, 1);
  CRect measured(caption);
  dc->DrawText(text, &measured, DT_WORDBREAK | DT_CENTER | DT_CALCRECT);
  measured.OffsetRect((caption.Width() - measured.Width()) / 2 + caption.left - measured.left,
                      (caption.Height() - measured.Height()) / 2 + caption.top - measured.top);
  dc->SetBkMode(TRANSPARENT);
  if (disabled) {
    measured.OffsetRect(1, 1);
    dc->SetTextColor(GetSysColor(COLOR_3DHILIGHT));
    dc->DrawText(text, &measured, DT_WORDBREAK | DT_CENTER);
    measured.OffsetRect(-1, -1);
    dc->SetTextColor(GetSysColor(COLOR_3DSHADOW));
    dc->DrawText(text, &measured, DT_WORDBREAK | DT_CENTER);
    return;
  }
  const int state = pressed || m_bMouseOver ? kActive : m_bFocused ? kFocused : kInactive;
  dc->SetTextColor(m_clrTextState[state]);
  dc->SetBkColor(m_clrBackState[state]);
  dc->DrawText(text, &measured, DT_WORDBREAK | DT_CENTER);
}
