/*
 * Draws a push, check or three-state button itself, with icons, a label, a border and a tooltip.
 * PreSubclassWindow records the button's type and then switches the window to owner-draw, so check
 * states and default-button reporting are handled here instead of by the system. Mouse, focus and
 * click handlers change flags such as m_hover and m_check and ask for a repaint; DrawItem then
 * paints background, border, icon and label in that order. Icons stored in the button belong to it
 * and are destroyed when replaced or when the button is destroyed.
 */
#include "viewer_button.h"

#include <vector>

#include "CTvxBtn.h"
#include "CTvxDialog.h"
#include "tvx_dlgdpi.h"

#ifndef DLGC_DEFPUSHBUTTON
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#endif

namespace symbols {

namespace {

// Ids of 0 or less give null, so an unused slot can be passed as 0.
HICON LoadModuleIcon(int id, int cx, int cy, bool scale) {
  if (id <= 0) return nullptr;
  HICON icon = Tvx_LoadIcon(static_cast<UINT>(id), cx, cy);
  if (icon && scale) Tvx_DlgScaleIcon(icon);
  return icon;
}

}  // namespace

BEGIN_MESSAGE_MAP(CTvxBtn, CButton)
ON_CONTROL_REFLECT_EX(BN_CLICKED, &CTvxBtn::OnClicked)
ON_MESSAGE(BM_SETSTYLE, &CTvxBtn::OnSetStyle)
END_MESSAGE_MAP()

CTvxBtn::CTvxBtn() : m_background(GetSysColor(COLOR_BTNFACE)) {
  SetDefaultColors(FALSE);
  m_brush.CreateSolidBrush(m_background);
}

CTvxBtn::~CTvxBtn() {
  FreeIcons(TRUE);
  if (m_tooltip.m_hWnd) m_tooltip.DestroyWindow();
}

void CTvxBtn::Repaint() {
  if (m_hWnd) Invalidate();
}

// ---- icons ----

int CTvxBtn::SetIconIds(int first, int second) {
  return LoadIcons(first, 0, 0, second, 0, 0);
}

int CTvxBtn::LoadIcons(int first, int cx, int cy, int second, int cx2, int cy2) {
  HICON one = LoadModuleIcon(first, cx, cy, true);
  // The two marker ids travel on as fake handles, which SetIconHandles must recognise before
  // anything treats them as icons.
  HICON two = second == kGrayOfFirst || second == kDarkerOfFirst
                  ? reinterpret_cast<HICON>(static_cast<INT_PTR>(second))
                  : LoadModuleIcon(second, cx2, cy2, true);
  return SetIconHandles(one, two);
}

// Frees the present icons first, so neither argument may be a handle the button already holds. On
// success the button owns what it stored; a null first handle leaves it without icons and returns
// 0.
int CTvxBtn::SetIconHandles(HICON first, HICON second) {
  FreeIcons(TRUE);
  if (!first) return 0;
  IconRecord one{first, 0, 0};
  if (!Tvx_IconSize(first, one.cx, one.cy)) {
    FreeIcons(TRUE);
    return 1;
  }
  m_icons[0] = one;
  INT_PTR special = reinterpret_cast<INT_PTR>(second);
  HICON derived = special == kGrayOfFirst    ? MakeGrayIcon(first)
                  : special == kDarkerOfFirst ? MakeDarkerIcon(first)
                                              : second;
  if (derived) {
    IconRecord two{derived, 0, 0};
    if (!Tvx_IconSize(derived, two.cx, two.cy)) {
      FreeIcons(TRUE);
      return 1;
    }
    m_icons[1] = two;
  }
  Repaint();
  return 0;
}

// Loads one unscaled icon per state. An icon that fails to load leaves its slot empty without
// moving the others, while one whose size cannot be read clears all three.
int CTvxBtn::SetIcons(int id0, int id1, int id2) {
  FreeIcons(TRUE);
  const int ids[3] = {id0, id1, id2};
  for (int i = 0; i < 3; ++i) {
    HICON icon = LoadModuleIcon(ids[i], 0, 0, false);
    if (!icon) continue;
    m_icons[i].icon = icon;
    if (!Tvx_IconSize(icon, m_icons[i].cx, m_icons[i].cy)) {
      FreeIcons(TRUE);
      return 1;
    }
  }
  Repaint();
  return 0;
}

// With destroy FALSE the handles are forgotten but stay alive for another holder.
void CTvxBtn::FreeIcons(BOOL destroy) {
  for (IconRecord& r : m_icons) {
    if (destroy && r.icon) DestroyIcon(r.icon);
    r = IconRecord();
  }
}

// Weights the channels by brightness and truncates: RGB(200, 100, 50) gives 58.7 + 59.8 + 5.7 =
// 124.2, so 124 in each channel.
COLORREF CTvxBtn::GrayPixel(COLORREF c) {
  if (c == RGB(0, 0, 0)) return c;
  int g = static_cast<int>(0.587 * GetGValue(c) + 0.299 * GetRValue(c) + 0.114 * GetBValue(c));
  return RGB(g, g, g);
}

// Takes a quarter off each channel and truncates: 200 becomes 150, and 50 becomes 37.
COLORREF CTvxBtn::DarkerPixel(COLORREF c) {
  if (c == RGB(0, 0, 0)) return c;
  auto dark = [](int v) { return static_cast<int>(v - v * 0.25); };
  return RGB(dark(GetRValue(c)), dark(GetGValue(c)), dark(GetBValue(c)));
}

HICON CTvxBtn::MakeGrayIcon(HICON icon) {
  return Tvx_MapIconPixels(icon, &GrayPixel);
}

HICON CTvxBtn::MakeDarkerIcon(HICON icon) {
  return Tvx_MapIconPixels(icon, &DarkerPixel);
}

// A three-state button picks the slot of its check state, or slot 0 when the state is out of
// range. Otherwise slot 1 is the resting picture and slot 0 the active one, which also serves for
// both when slot 1 is empty. A check button ignores hover here.
HICON CTvxBtn::ChooseIcon(bool pressed) const {
  if (m_threeState) return m_icons[m_check >= 0 && m_check <= 2 ? m_check : 0].icon;
  bool resting = !pressed && (m_checkButton || !m_hover);
  return m_icons[1].icon && resting ? m_icons[1].icon : m_icons[0].icon;
}

// ---- settings ----

int CTvxBtn::SetAlign(int align, BOOL redraw) {
  // Alignment 3 is accepted and reaches PlaceIcon's default case: icon at the top left, text
  // rectangle unchanged. Values outside 0 to 3 return 4 and change nothing.
  if (align < 0 || align > 3) return 4;
  m_align = static_cast<BYTE>(align);
  if (redraw) Repaint();
  return 0;
}

void CTvxBtn::SetFlat(BOOL flat, BOOL redraw) {
  m_flat = flat != FALSE;
  if (redraw) Repaint();
}

void CTvxBtn::SetBackBrushColor(COLORREF color) {
  m_background = color;
  m_brush.DeleteObject();
  m_brush.CreateSolidBrush(color);
}

void CTvxBtn::SetDefaultColors(BOOL redraw) {
  for (auto& pair : m_colors) {
    pair[0] = GetSysColor(COLOR_BTNFACE);
    pair[1] = GetSysColor(COLOR_BTNTEXT);
  }
  if (redraw) Repaint();
}

void CTvxBtn::SetCheck(int state, BOOL redraw) {
  // The flag is set in PreSubclassWindow, so a call before the window is attached has no effect.
  if (!m_checkButton) return;
  m_check = m_threeState ? state : (state != 0 ? 1 : 0);
  if (redraw) Repaint();
}

void CTvxBtn::EnsureTooltip() {
  if (m_tooltip.m_hWnd || !m_hWnd) return;
  m_tooltip.Create(this);
  m_tooltip.Activate(FALSE);
  m_tooltip.SetMaxTipWidth(400);
}

void CTvxBtn::SetTooltipText(LPCTSTR text, BOOL activate) {
  if (text && *text) Tvx_SetButtonTooltip(this, m_tooltip, text, activate);
}

void CTvxBtn::SetTooltipTextId(UINT id, BOOL activate) {
  CString text;
  text.LoadString(id);
  if (!text.IsEmpty()) SetTooltipText(text, activate);
}

// ---- window ----

void CTvxBtn::PreSubclassWindow() {
  // The type must be read before ModifyStyle overwrites it with BS_OWNERDRAW. BS_AUTOCHECKBOX (3)
  // and BS_AUTO3STATE (6) contain the bit 0x2, BS_PUSHBUTTON (0) and BS_DEFPUSHBUTTON (1) do not,
  // so a three-state button also counts as a check button.
  DWORD style = GetStyle();
  UINT type = style & BS_TYPEMASK;
  m_checkButton = (style & 0x2) != 0;
  m_threeState = type == BS_AUTO3STATE;
  m_defaultButton = type == BS_DEFPUSHBUTTON;
  ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW, SWP_FRAMECHANGED);
  CButton::PreSubclassWindow();
}

BOOL CTvxBtn::PreTranslateMessage(MSG* msg) {
  EnsureTooltip();
  if (m_tooltip.m_hWnd) m_tooltip.RelayEvent(msg);
  // Only the button's own double click counts as a second click: its dialog hands the messages of
  // every window through here for the tooltip.
  if (msg->message == WM_LBUTTONDBLCLK && msg->hwnd == m_hWnd) msg->message = WM_LBUTTONDOWN;
  return CButton::PreTranslateMessage(msg);
}

void CTvxBtn::OnMouseMove(UINT flags, CPoint pt) {
  CButton::OnMouseMove(flags, pt);
  // A drag that enters with the left button down does not start a hover, and buttons that are not
  // flat do not track it.
  if (((flags & MK_LBUTTON) && !m_hover) || !m_flat) return;
  CPoint screen = pt;
  ClientToScreen(&screen);
  if (::WindowFromPoint(screen) == m_hWnd) {
    if (m_hover) return;
    m_hover = true;
    Repaint();
    // TME_LEAVE reports one exit and then lapses, so it is requested again at each entry.
    TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&tme);
  } else {
    EndHover();
  }
}

void CTvxBtn::EndHover() {
  if (!m_flat || !m_hover) return;
  m_hover = false;
  Repaint();
}

void CTvxBtn::OnMouseLeave() {
  EndHover();
}

void CTvxBtn::OnKillFocus(CWnd* next) {
  CButton::OnKillFocus(next);
  EndHover();
}

void CTvxBtn::OnCancelMode() {
  CButton::OnCancelMode();
  EndHover();
}

void CTvxBtn::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  CButton::OnActivate(state, other, minimized);
  if (state == WA_INACTIVE) EndHover();
}

void CTvxBtn::OnEnable(BOOL enable) {
  CButton::OnEnable(enable);
  if (enable) return;
  if (CWnd* parent = GetParent()) {
    // When the search finds no other control, the parent takes the focus, so it does not remain on
    // a disabled button.
    HWND next = ::GetNextDlgTabItem(parent->m_hWnd, m_hWnd, FALSE);
    if (next && next != m_hWnd)
      ::SetFocus(next);
    else
      parent->SetFocus();
  }
  EndHover();
}

UINT CTvxBtn::OnGetDlgCode() {
  UINT code = CButton::OnGetDlgCode();
  // The owner-draw style no longer shows which button is the default, so the dialog manager is
  // told from the stored flag.
  return code | (m_defaultButton ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
}

void CTvxBtn::OnSysColorChange() {
  CButton::OnSysColorChange();
  SetDefaultColors(TRUE);
}

// Passing a push-button type through would end owner drawing. The type is noted in m_defaultButton
// and BS_OWNERDRAW is forwarded in its place; other types leave the flag alone.
LRESULT CTvxBtn::OnSetStyle(WPARAM style, LPARAM redraw) {
  UINT type = static_cast<UINT>(style) & BS_TYPEMASK;
  if (type == BS_DEFPUSHBUTTON) m_defaultButton = true;
  if (type == BS_PUSHBUTTON) m_defaultButton = false;
  return DefWindowProc(BM_SETSTYLE, (style & ~static_cast<WPARAM>(BS_TYPEMASK)) | BS_OWNERDRAW, redraw);
}

BOOL CTvxBtn::OnClicked() {
  SetFocus();
  if (m_checkButton) {
    // Owner-draw buttons have no automatic check state, so it advances here: 0, 1, 2, 0 for three
    // states, otherwise 0 and 1 in turn.
    m_check = m_threeState ? (m_check + 1) % 3 : (m_check ? 0 : 1);
    Repaint();
  }
  return FALSE;  // the parent still gets the click
}

// ---- drawing ----

void CTvxBtn::DrawItem(LPDRAWITEMSTRUCT dis) {
  CDC* dc = CDC::FromHandle(dis->hDC);
  bool selected = (dis->itemState & ODS_SELECTED) != 0;
  // A check button keeps the pressed look for as long as its state is not 0.
  m_pressed = m_checkButton ? (selected || m_check != 0) : selected;
  m_focused = (dis->itemState & ODS_FOCUS) != 0;
  m_disabled = (dis->itemState & ODS_DISABLED) != 0;
  CRect item(dis->rcItem);
  int oldMode = dc->SetBkMode(TRANSPARENT);
  CRect back = item;
  DrawBackground(dc, back);
  DrawBorder(dc, item);
  CString label;
  GetWindowText(label);
  CRect text = item;
  if (m_icons[0].icon) DrawIcon(dc, !label.IsEmpty(), item, text, m_pressed, m_disabled);
  if (!label.IsEmpty()) DrawLabel(dc, label, item, text, m_pressed, m_disabled);
  if (!m_flat && m_focused) {
    // DrawBackground has already shrunk this rectangle by its black frame: a focused 100 x 30 item
    // leaves (1, 1, 99, 29), and the focus rectangle becomes (4, 4, 96, 26).
    CRect focus = back;
    focus.DeflateRect(3, 3);
    dc->DrawFocusRect(&focus);
  }
  dc->SetBkMode(oldMode);
}

void CTvxBtn::DrawBackground(CDC* dc, CRect& rc) {
  if (!m_flat && (m_focused || m_defaultButton)) {
    CBrush black(RGB(0, 0, 0));
    dc->FrameRect(&rc, &black);
    rc.DeflateRect(1, 1);
  }
  dc->FillRect(&rc, &m_brush);
}

void CTvxBtn::DrawBorder(CDC* dc, const CRect& rc) {
  if (m_pressed) {
    if (!m_flat) {
      CBrush shadow(GetSysColor(COLOR_BTNSHADOW));
      dc->FrameRect(&rc, &shadow);
    } else {
      dc->Draw3dRect(&rc, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    }
    return;
  }
  if (!m_flat) {
    auto line = [dc](int x0, int y0, int x1, int y1, int sys) {
      CPen pen(PS_SOLID, 1, GetSysColor(sys));
      CPen* old = dc->SelectObject(&pen);
      dc->MoveTo(x0, y0);
      dc->LineTo(x1, y1);
      dc->SelectObject(old);
    };
    line(rc.left, rc.bottom - 1, rc.left, rc.top, COLOR_BTNHIGHLIGHT);
    line(rc.left, rc.top, rc.right, rc.top, COLOR_BTNHIGHLIGHT);
    line(rc.left + 1, rc.bottom - 2, rc.left + 1, rc.top + 1, COLOR_3DLIGHT);
    line(rc.left + 1, rc.top + 1, rc.right - 1, rc.top + 1, COLOR_3DLIGHT);
    // The shadow lines follow the highlights so that they win the shared bottom-left and top-right
    // corners.
    line(rc.left, rc.bottom - 1, rc.right, rc.bottom - 1, COLOR_3DDKSHADOW);
    line(rc.right - 1, rc.top, rc.right - 1, rc.bottom, COLOR_3DDKSHADOW);
    line(rc.left + 1, rc.bottom - 2, rc.right - 1, rc.bottom - 2, COLOR_BTNSHADOW);
    line(rc.right - 2, rc.top + 1, rc.right - 2, rc.bottom - 1, COLOR_BTNSHADOW);
    return;
  }
  if (!m_hover) return;
  if (m_raisedHoverEdge) {
    CRect edge = rc;
    dc->DrawEdge(&edge, EDGE_RAISED, BF_RECT | BF_SOFT);
  } else {
    dc->Draw3dRect(&rc, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
  }
}

void CTvxBtn::PlaceIcon(int align, const CRect& item, bool hasText, int w, int h, const CPoint& origin,
                        const CRect& client, CRect& icon, CRect& text) {
  const int W = item.Width(), H = item.Height();
  int left = item.left, top = item.top;
  auto centreV = [&] { top = item.top + (H - h) / 2; };
  switch (align) {
    case 0:
      if (!hasText) {
        left = item.left + (W - w) / 2;
        centreV();
      } else {
        // The left margin is the ratio of the widths, not origin.x: an item 100 wide with an icon
        // 16 wide gives 6, so the icon spans 6 to 22 and the text starts at 22.
        int q = w > 0 ? W / w : 0;
        left = q;
        text.left = q + w;
        text.right = W + q;
        centreV();
      }
      break;
    case 1:
      left = item.left + (W - w) / 2;
      if (!hasText) {
        centreV();
      } else {
        top = origin.y;
        text.top += h;
      }
      break;
    case 2:
      if (!hasText) {
        left = item.left + (W - w) / 2;
      } else {
        // The right edge must be set first because Width() still needs the old left edge. With
        // width 100, icon 16 and origin.x 3, the text spans 3 to 81 and the icon 81 to 97.
        text.right = text.Width() - w - origin.x;
        text.left = origin.x;
        left = client.Width() - w - origin.x;
        centreV();
      }
      break;
    default:
      break;
  }
  icon.SetRect(left, top, left + w, top + h);
}

void CTvxBtn::DrawIcon(CDC* dc, bool hasText, const CRect& item, CRect& text, bool pressed, bool disabled) {
  HICON icon = ChooseIcon(pressed);
  if (!icon) return;
  CRect client;
  GetClientRect(&client);
  CRect place;
  // Slot 0's size is used whichever icon was chosen, so the picture keeps its place and size when
  // the state changes.
  PlaceIcon(m_align, item, hasText, m_icons[0].cx, m_icons[0].cy, m_origin, client, place, text);
  if (pressed && !m_checkButton) place.OffsetRect(m_pressedOffset);
  dc->DrawState(place.TopLeft(), CSize(m_icons[0].cx, m_icons[0].cy), icon,
                DSS_NORMAL | (disabled ? DSS_DISABLED : 0), static_cast<HBRUSH>(nullptr));
}

void CTvxBtn::DrawLabel(CDC* dc, const CString& label, const CRect&, const CRect& textRect, bool pressed,
                        bool disabled) {
  CRect area = textRect;
  if (pressed && !m_checkButton) area.OffsetRect(m_pressedOffset);
  CRect measured = area;
  dc->DrawText(label, &measured, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
  // DT_WORDBREAK text cannot be centred vertically by DrawText, so the measured block is moved
  // instead: an area 84 wide at x 22 with text 40 wide puts the text at 22 + 22 = 44.
  measured.OffsetRect((area.Width() - measured.Width()) / 2 + area.left - measured.left,
                      (area.Height() - measured.Height()) / 2 + area.top - measured.top);
  if (disabled) {
    // A highlight copy one pixel down and right goes under the shadow-coloured text, giving the
    // etched look of a disabled label.
    CRect shifted = measured;
    shifted.OffsetRect(1, 1);
    COLORREF old = dc->SetTextColor(GetSysColor(COLOR_BTNHIGHLIGHT));
    dc->DrawText(label, &shifted, DT_WORDBREAK | DT_CENTER);
    dc->SetTextColor(GetSysColor(COLOR_BTNSHADOW));
    dc->DrawText(label, &measured, DT_WORDBREAK | DT_CENTER);
    dc->SetTextColor(old);
    return;
  }
  // Hover or press takes precedence over focus. DrawItem has set transparent mode, so the
  // background colour of the pair is not painted behind the text.
  const COLORREF* pair = (m_hover || pressed) ? m_colors[0] : (m_focused ? m_colors[2] : m_colors[1]);
  COLORREF oldText = dc->SetTextColor(pair[1]);
  COLORREF oldBack = dc->SetBkColor(pair[0]);
  dc->DrawText(label, &measured, DT_WORDBREAK | DT_CENTER);
  dc->SetTextColor(oldText);
  dc->SetBkColor(oldBack);
}

}  // namespace symbols
