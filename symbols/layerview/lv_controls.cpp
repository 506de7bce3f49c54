/*
 * Paints two icon buttons, a slider and a prompt line by owner draw and custom draw. Icons are
 * loaded and measured once, when they are set; a paint picks a record by the current state and
 * hands it to the icon-and-caption painter that both buttons share. Mouse, focus and click
 * handlers change the state or hover flag and invalidate, so the look itself is decided in
 * DrawItem. The buttons own their icon handles, and replacing the icons or destroying the button
 * frees them. A click updates the button before the parent is told of it.
 */
#include "layerview/lv_controls.h"

#include <vector>

#include "CTvxDialog.h"
#include "tvx_dlgdpi.h"

namespace {

// The icon at its natural size, scaled to the monitor; null when the resource is missing.
HICON LoadScaled(int id) {
  // Zero or a negative id stands for "no icon" and ends here without a resource lookup.
  if (id <= 0) return nullptr;
  HICON icon = Tvx_LoadIcon(static_cast<UINT>(id), 0, 0);
  if (icon) Tvx_DlgScaleIcon(icon);
  return icon;
}

// Width and height: twice the hotspot the icon reports; false when it cannot be read.
bool IconSize(HICON icon, int& cx, int& cy) {
  // Windows puts the hotspot of an icon at its centre, so a 32 by 32 icon reports 16 and 16 and
  // gets its size back by doubling.
  ICONINFO info{};
  if (!::GetIconInfo(icon, &info)) return false;
  cx = static_cast<int>(info.xHotspot * 2);
  cy = static_cast<int>(info.yHotspot * 2);
  // GetIconInfo creates both bitmaps for the caller, who must delete them or leak GDI objects at
  // every measurement. A monochrome icon has no colour bitmap, hence the null test.
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  return true;
}

// The icon (none: caption only) and the caption of an owner-drawn icon button: the icon centred
// without a caption, else at item width div icon width with the caption to its right; a disabled
// item greys the icon and embosses the caption.
void DrawIconAndCaption(CDC* dc, CWnd* button, const CRect& item, const CTvxLayer3Button::IconRecord* icon,
                        bool disabled) {
  CString caption;
  button->GetWindowText(caption);
  CRect text = item;
  if (icon) {
    // A 32 pixel icon in an item 40 pixels high starts 4 pixels below the top.
    int left = item.left, top = item.top + (item.Height() - icon->cy) / 2;
    if (caption.IsEmpty()) {
      left = item.left + (item.Width() - icon->cx) / 2;
    } else if (icon->cx != 0) {
      // The offset is the quotient of the two widths: an item 100 wide with a 32 pixel icon puts
      // the icon at 3 and the caption between 35 and 103. A width of 0 skips this and leaves the
      // caption the whole item.
      left = item.Width() / icon->cx;
      text.left = left + icon->cx;
      text.right = item.Width() + item.Width() / icon->cx;
    }
    // The callers test just the first icon before they choose a record, so the chosen one may have
    // no handle and a size of 0; the caption is still drawn then.
    if (icon->icon)
      dc->DrawState(CPoint(left, top), CSize(icon->cx, icon->cy), icon->icon,
                    DST_ICON | (disabled ? DSS_DISABLED : DSS_NORMAL));
  }
  if (caption.IsEmpty()) return;
  CRect measured = text;
  // Measures the wrapped text without drawing it. The size is needed because DrawText centres
  // vertically for single lines alone.
  dc->DrawText(caption, &measured, DT_WORDBREAK | DT_CENTER | DT_CALCRECT);
  // Moves the measured box to the middle of the caption area: a text 60 wide in an area of 100
  // ends up 20 from the left of that area.
  measured.OffsetRect((text.Width() - measured.Width()) / 2 + text.left - measured.left,
                      (text.Height() - measured.Height()) / 2 + text.top - measured.top);
  int mode = dc->SetBkMode(TRANSPARENT);
  if (disabled) {
    // The light copy lies one pixel right and down and has to be drawn first, so that the dark
    // copy covers it and leaves a light rim.
    CRect shifted = measured;
    shifted.OffsetRect(1, 1);
    COLORREF old = dc->SetTextColor(GetSysColor(COLOR_3DHILIGHT));
    dc->DrawText(caption, &shifted, DT_WORDBREAK | DT_CENTER);
    dc->SetTextColor(GetSysColor(COLOR_3DSHADOW));
    dc->DrawText(caption, &measured, DT_WORDBREAK | DT_CENTER);
    dc->SetTextColor(old);
  } else {
    dc->DrawText(caption, &measured, DT_WORDBREAK | DT_CENTER);
  }
  dc->SetBkMode(mode);
}

}  // namespace

// ---- the three-state button ----

BEGIN_MESSAGE_MAP(CTvxLayer3Button, CButton)
ON_CONTROL_REFLECT_EX(BN_CLICKED, &CTvxLayer3Button::OnClicked)
END_MESSAGE_MAP()

CTvxLayer3Button::CTvxLayer3Button() : m_background(GetSysColor(COLOR_BTNFACE)) {
  m_brush.CreateSolidBrush(m_background);
}

CTvxLayer3Button::~CTvxLayer3Button() {
  FreeIcons();
}

// Empties the records as well, so that a later call or the destructor does not destroy a handle
// twice.
void CTvxLayer3Button::FreeIcons() {
  for (IconRecord& r : m_icons) {
    if (r.icon) ::DestroyIcon(r.icon);
    r = IconRecord{};
  }
}

// The mixed icon is the anchor: if it does not load, the other two are not tried, because DrawItem
// shows no icon without it. The result is still 0 in that case.
int CTvxLayer3Button::SetIcons(int mixed, int none, int all) {
  HICON first = LoadScaled(mixed);
  HICON second = first ? LoadScaled(none) : nullptr;
  HICON third = first ? LoadScaled(all) : nullptr;
  return SetIconHandles(first, second, third);
}

// The old icons are destroyed first, so handles already held by this button must not be passed in
// again. A null handle leaves an empty record and is not an error.
int CTvxLayer3Button::SetIconHandles(HICON mixed, HICON none, HICON all) {
  FreeIcons();
  HICON icons[3] = {mixed, none, all};
  for (int i = 0; i < 3; ++i) {
    if (!icons[i]) continue;
    m_icons[i].icon = icons[i];
    if (!IconSize(icons[i], m_icons[i].cx, m_icons[i].cy)) {
      // The handles after the failing one are not in a record yet and FreeIcons cannot reach them.
      // A failure at index 1 destroys icon 2 here and icons 0 and 1 below.
      for (int j = i + 1; j < 3; ++j)
        if (icons[j]) ::DestroyIcon(icons[j]);
      FreeIcons();
      return 1;
    }
  }
  if (m_hWnd) Invalidate();
  return 0;
}

// Takes the value unchecked and tells the parent nothing; DrawItem shows the first icon for a
// state outside -1 to 1.
void CTvxLayer3Button::SetState(int state) {
  m_state = state;
  if (m_hWnd) Invalidate(TRUE);
}

// Does not repaint: the new colour shows at the next paint.
void CTvxLayer3Button::SetBkColor(COLORREF color) {
  m_background = color;
  m_brush.DeleteObject();
  m_brush.CreateSolidBrush(color);
}

HBRUSH CTvxLayer3Button::CtlColor(CDC* dc, UINT) {
  dc->SetBkMode(TRANSPARENT);
  dc->SetBkColor(m_background);
  m_brush.DeleteObject();
  m_brush.CreateSolidBrush(m_background);
  return m_brush;
}

void CTvxLayer3Button::PreSubclassWindow() {
  // The button type is a number in the low style bits, not a set of flags, so the old type must be
  // cleared before BS_OWNERDRAW is set.
  ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW, SWP_FRAMECHANGED);
  CButton::PreSubclassWindow();
}

BOOL CTvxLayer3Button::PreTranslateMessage(MSG* msg) {
  // A double click on the button counts as two clicks. The page hands every message of its
  // panes through here for the tooltips: another window's double click stays one.
  if (msg->message == WM_LBUTTONDBLCLK && msg->hwnd == m_hWnd) msg->message = WM_LBUTTONDOWN;
  return CButton::PreTranslateMessage(msg);
}

BOOL CTvxLayer3Button::OnClicked() {
  SetFocus();
  // -1 and 1 become 0, 0 becomes 1.
  m_state = m_state + 1 == 2 ? 0 : m_state + 1;
  Invalidate();
  return FALSE;  // the parent still gets the click
}

void CTvxLayer3Button::OnMouseMove(UINT flags, CPoint pt) {
  CButton::OnMouseMove(flags, pt);
  // A drag that began elsewhere must not light the button up. A button already lit goes on, so
  // that leaving it during a press is noticed.
  if ((flags & MK_LBUTTON) && !m_hover) return;
  CPoint screen = pt;
  ClientToScreen(&screen);
  // While the mouse is captured, moves arrive from outside the button too, so the window really
  // under the pointer decides.
  if (::WindowFromPoint(screen) == m_hWnd) {
    if (m_hover) return;
    m_hover = true;
    Invalidate();
    // The request yields one WM_MOUSELEAVE and is then used up, so it is made again at each start
    // of a hover.
    TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&tme);
  } else {
    EndHover();
  }
}

void CTvxLayer3Button::EndHover() {
  if (!m_hover) return;
  m_hover = false;
  Invalidate();
}

void CTvxLayer3Button::OnMouseLeave() {
  EndHover();
}

// Ends the highlight even with the pointer still over the button; the next move without the left
// button held starts it again.
void CTvxLayer3Button::OnKillFocus(CWnd* next) {
  CButton::OnKillFocus(next);
  EndHover();
}

void CTvxLayer3Button::OnCancelMode() {
  CButton::OnCancelMode();
  EndHover();
}

void CTvxLayer3Button::OnEnable(BOOL enable) {
  CButton::OnEnable(enable);
  if (enable) return;
  if (CWnd* parent = GetParent()) {
    // A disabled window that keeps the focus leaves the keyboard without a target, so the focus
    // goes to the next tab stop, or to the parent when there is no other.
    HWND next = ::GetNextDlgTabItem(parent->m_hWnd, m_hWnd, FALSE);
    if (next && next != m_hWnd)
      ::SetFocus(next);
    else
      parent->SetFocus();
  }
  EndHover();
}

void CTvxLayer3Button::DrawBackground(CDC* dc, const CRect& rc) {
  dc->FillRect(&rc, &m_brush);
}

void CTvxLayer3Button::DrawBorder(CDC* dc, const CRect& rc) {
  if (m_pressed) {
    dc->Draw3dRect(&rc, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
  } else if (m_hover) {
    CRect edge = rc;
    dc->DrawEdge(&edge, EDGE_RAISED, BF_RECT | BF_SOFT);
  }
}

void CTvxLayer3Button::DrawItem(LPDRAWITEMSTRUCT dis) {
  CDC* dc = CDC::FromHandle(dis->hDC);
  m_disabled = (dis->itemState & ODS_DISABLED) != 0;
  // State 1 looks pressed without the mouse, which makes the button read as latched.
  m_pressed = (dis->itemState & ODS_SELECTED) != 0 || m_state == 1;
  CRect item(dis->rcItem);
  dc->FillRect(&item, &m_brush);
  DrawBackground(dc, item);
  DrawBorder(dc, item);
  const IconRecord* icon = nullptr;
  // State -1, 0 or 1 maps to record 0, 1 or 2; other values fall back to record 0.
  if (m_icons[0].icon) icon = &m_icons[m_state + 1 >= 0 && m_state + 1 <= 2 ? m_state + 1 : 0];
  DrawIconAndCaption(dc, this, item, icon, m_disabled);
}

// ---- the division slider ----

BEGIN_MESSAGE_MAP(CTvxLayerSliderCtr, CTvxSliderCtr)
ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CTvxLayerSliderCtr::OnCustomDraw)
END_MESSAGE_MAP()

void CTvxLayerSliderCtr::OnCustomDraw(NMHDR* hdr, LRESULT* result) {
  auto* cd = reinterpret_cast<NMCUSTOMDRAW*>(hdr);
  *result = CDRF_DODEFAULT;
  // Without this answer the control would not send the item stages handled below.
  if (cd->dwDrawStage == CDDS_PREPAINT) {
    *result = CDRF_NOTIFYITEMDRAW;
    return;
  }
  if (cd->dwDrawStage != CDDS_ITEMPREPAINT) return;
  CDC* dc = CDC::FromHandle(cd->hdc);
  CRect thumb, channel;
  GetThumbRect(&thumb);
  GetChannelRect(&channel);
  if (cd->dwItemSpec == TBCD_THUMB) {
    CPen pen(PS_SOLID, 1, RGB(0, 200, 0));
    CPen* old = dc->SelectObject(&pen);
    dc->Rectangle(thumb.left + 2, thumb.top + 5, thumb.right - 2, thumb.bottom - 5);
    // A pen must leave the device context before its destructor can delete it.
    dc->SelectObject(old);
    *result = CDRF_SKIPDEFAULT;
  } else if (cd->dwItemSpec == TBCD_TICS) {
    // The centre of the thumb stops half a thumb short of the channel ends, so the outer ticks
    // stand there.
    const int half = thumb.Width() / 2;
    std::vector<int> xs{channel.left + half};
    const int count = static_cast<int>(GetNumTics());
    // GetNumTics counts the two end ticks but GetTicPos numbers just those between: of 5 ticks,
    // indexes 0 to 2 are read here.
    for (int i = 0; i + 3 <= count; ++i) xs.push_back(GetTicPos(i));
    xs.push_back(channel.right - half);
    CRect window;
    GetWindowRect(&window);
    ScreenToClient(&window);
    const int top = window.top + 5;
    // Ticks stop one pixel above a thumb centred on the channel: channel 20 to 24 and thumb height
    // 20 give 22 - 10 - 1 = 11.
    const int bottom = static_cast<int>((channel.top + channel.bottom) / 2.0 - thumb.Height() / 2.0 - 1);
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* old = dc->SelectObject(&pen);
    for (int x : xs) {
      dc->MoveTo(x, top);
      dc->LineTo(x, bottom);
    }
    dc->SelectObject(old);
    *result = CDRF_SKIPDEFAULT;
  }
}

// ---- the icon radio button ----

BEGIN_MESSAGE_MAP(TvxRadioButton, CButton)
ON_CONTROL_REFLECT_EX(BN_CLICKED, &TvxRadioButton::OnClicked)
END_MESSAGE_MAP()

TvxRadioButton::TvxRadioButton() : m_background(GetSysColor(COLOR_BTNFACE)) {
  m_brush.CreateSolidBrush(m_background);
}

TvxRadioButton::~TvxRadioButton() {
  FreeIcons();
}

void TvxRadioButton::FreeIcons() {
  for (auto& r : m_icons) {
    if (r.icon) ::DestroyIcon(r.icon);
    r = CTvxLayer3Button::IconRecord{};
  }
}

int TvxRadioButton::SetIcons(int checked, int unchecked) {
  return SetIconHandles(LoadScaled(checked), LoadScaled(unchecked));
}

int TvxRadioButton::SetIconHandles(HICON checked, HICON unchecked) {
  FreeIcons();
  HICON icons[2] = {checked, unchecked};
  for (int i = 0; i < 2; ++i) {
    if (!icons[i]) continue;
    m_icons[i].icon = icons[i];
    if (!IconSize(icons[i], m_icons[i].cx, m_icons[i].cy)) {
      // If the first icon fails, the second is not in a record yet and must be destroyed here.
      if (i == 0 && icons[1]) ::DestroyIcon(icons[1]);
      FreeIcons();
      return 1;
    }
  }
  if (m_hWnd) Invalidate();
  return 0;
}

// Checking walks the dialog group and unchecks its other buttons. Unchecking walks nothing, so the
// calls made from here go one level deep.
void TvxRadioButton::SetCheck(int check) {
  m_checked = check;
  if (check == 1 && m_hWnd) {
    if (CWnd* parent = GetParent()) {
      // The group search is circular: coming back to this button, or null, ends it.
      for (HWND h = ::GetNextDlgGroupItem(parent->m_hWnd, m_hWnd, FALSE); h && h != m_hWnd;
           h = ::GetNextDlgGroupItem(parent->m_hWnd, h, FALSE)) {
        // Finds windows that have a lasting C++ object; controls of other classes in the group
        // fail the cast and are passed over.
        if (auto* other = dynamic_cast<TvxRadioButton*>(CWnd::FromHandlePermanent(h))) other->SetCheck(0);
      }
    }
  }
  if (m_hWnd) Invalidate();
}

void TvxRadioButton::SetBkColor(COLORREF color) {
  m_background = color;
  m_brush.DeleteObject();
  m_brush.CreateSolidBrush(color);
}

// The mask keeps the low byte: 240 gives 220, and 10 gives 246.
COLORREF TvxRadioButton::ShownBkColor() const {
  if (!m_checked) return m_background;
  auto lower = [](int c) { return static_cast<BYTE>((c - 20) & 0xFF); };
  return RGB(lower(GetRValue(m_background)), lower(GetGValue(m_background)), lower(GetBValue(m_background)));
}

HBRUSH TvxRadioButton::CtlColor(CDC* dc, UINT) {
  COLORREF shown = ShownBkColor();
  dc->SetBkMode(TRANSPARENT);
  dc->SetBkColor(shown);
  m_brush.DeleteObject();
  m_brush.CreateSolidBrush(shown);
  return m_brush;
}

void TvxRadioButton::PreSubclassWindow() {
  ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW, SWP_FRAMECHANGED);
  CButton::PreSubclassWindow();
}

BOOL TvxRadioButton::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_LBUTTONDBLCLK && msg->hwnd == m_hWnd) msg->message = WM_LBUTTONDOWN;
  return CButton::PreTranslateMessage(msg);
}

BOOL TvxRadioButton::OnClicked() {
  SetFocus();
  // Clicking a checked button leaves it checked; another one of the group has to be chosen to
  // clear it.
  SetCheck(1);
  return FALSE;  // the parent still gets the click
}

void TvxRadioButton::OnMouseMove(UINT flags, CPoint pt) {
  CButton::OnMouseMove(flags, pt);
  if ((flags & MK_LBUTTON) && !m_hover) return;
  CPoint screen = pt;
  ClientToScreen(&screen);
  if (::WindowFromPoint(screen) == m_hWnd) {
    if (m_hover) return;
    m_hover = true;
    Invalidate();
    TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&tme);
  } else {
    EndHover();
  }
}

void TvxRadioButton::EndHover() {
  if (!m_hover) return;
  m_hover = false;
  Invalidate();
}

void TvxRadioButton::OnMouseLeave() {
  EndHover();
}

void TvxRadioButton::OnKillFocus(CWnd* next) {
  CButton::OnKillFocus(next);
  EndHover();
}

void TvxRadioButton::OnCancelMode() {
  CButton::OnCancelMode();
  EndHover();
}

void TvxRadioButton::OnEnable(BOOL enable) {
  CButton::OnEnable(enable);
  if (enable) return;
  if (CWnd* parent = GetParent()) {
    HWND next = ::GetNextDlgTabItem(parent->m_hWnd, m_hWnd, FALSE);
    if (next && next != m_hWnd)
      ::SetFocus(next);
    else
      parent->SetFocus();
  }
  EndHover();
}

void TvxRadioButton::DrawBorder(CDC* dc, const CRect& rc) {
  if (!m_hover) return;
  CRect edge = rc;
  dc->DrawEdge(&edge, EDGE_RAISED, BF_RECT | BF_SOFT);
}

void TvxRadioButton::DrawItem(LPDRAWITEMSTRUCT dis) {
  CDC* dc = CDC::FromHandle(dis->hDC);
  m_disabled = (dis->itemState & ODS_DISABLED) != 0;
  CRect item(dis->rcItem);
  // Uses a brush of its own because m_brush holds whichever colour was set last, by SetBkColor or
  // by CtlColor.
  CBrush fill(ShownBkColor());
  dc->FillRect(&item, &fill);
  DrawBorder(dc, item);
  const CTvxLayer3Button::IconRecord* icon = nullptr;
  // The checked icon is required: without it the unchecked one is not shown either.
  if (m_icons[0].icon) icon = m_checked ? &m_icons[0] : &m_icons[1];
  DrawIconAndCaption(dc, this, item, icon, m_disabled);
}

// ---- the prompt ----

CTvxPrompt::CTvxPrompt() : m_background(GetSysColor(COLOR_BTNFACE)) {
  m_brush.CreateSolidBrush(m_background);
}

void CTvxPrompt::SetBkColor(COLORREF color) {
  m_background = color;
  m_brush.DeleteObject();
  m_brush.CreateSolidBrush(color);
}

HBRUSH CTvxPrompt::CtlColor(CDC* dc, UINT) {
  dc->SetBkMode(TRANSPARENT);
  dc->SetBkColor(m_background);
  return m_brush;
}

void CTvxPrompt::PreSubclassWindow() {
  ModifyStyle(0, SS_OWNERDRAW);
  LOGFONTW lf{};
  // Copies the control's font so that the message keeps its face and character set and differs in
  // height alone. A positive height is that of the character cell.
  if (CFont* font = GetFont()) font->GetLogFont(&lf);
  lf.lfHeight = 20;
  m_messageFont.CreateFontIndirect(&lf);
  CStatic::PreSubclassWindow();
}

void CTvxPrompt::SetPrompt(const CString& message, int kind) {
  m_message = message;
  m_kind = kind;
  if (m_hWnd) RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

void CTvxPrompt::DrawItem(LPDRAWITEMSTRUCT dis) {
  CDC* dc = CDC::FromHandle(dis->hDC);
  CRect rc(dis->rcItem);
  dc->FillRect(&rc, &m_brush);
  int mode = dc->SetBkMode(TRANSPARENT);
  const CString label = L"ナビゲーター：";
  COLORREF old = dc->SetTextColor(RGB(0, 0, 255));
  CRect labelRect = rc;
  labelRect.left += 5;
  dc->DrawText(label, &labelRect, DT_SINGLELINE | DT_VCENTER);
  if (!m_message.IsEmpty()) {
    // Must be measured before the message font is selected, as the extent depends on the current
    // font. A label 80 wide puts the message at 5 + 80 + 10 = 95.
    CSize extent = dc->GetTextExtent(label);
    CRect messageRect = labelRect;
    messageRect.left += extent.cx + 10;
    CFont* previous = m_messageFont.m_hObject ? dc->SelectObject(&m_messageFont) : nullptr;
    // Kinds 1 and 2 are shown in red, other kinds in black.
    dc->SetTextColor(m_kind == 1 || m_kind == 2 ? RGB(255, 0, 0) : RGB(0, 0, 0));
    dc->DrawText(m_message, &messageRect, DT_SINGLELINE | DT_VCENTER);
    dc->SetTextColor(RGB(0, 0, 0));
    if (previous) dc->SelectObject(previous);
  }
  dc->SetTextColor(old);
  dc->SetBkMode(mode);
}
