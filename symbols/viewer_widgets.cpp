#include "viewer_widgets.h"

#include <algorithm>

namespace {

void ReplaceBrush(CBrush& brush, COLORREF color) {
  brush.DeleteObject();
  brush.CreateSolidBrush(color);
}

}  // namespace

HBRUSH CTvxColorControl::Reflect(CWnd* control, CDC* dc, UINT ctlColor) {
  auto* ours = dynamic_cast<CTvxColorControl*>(control);
  return ours ? ours->CtlColor(dc, ctlColor) : nullptr;
}

// ---- arrow ----

void CArrow::SetGreen(bool green) {
  m_green = green;
  if (m_hWnd) Invalidate();
}

void CArrow::ArrowPoints(const RECT& rc, POINT out[8]) {
  const int L = rc.left, T = rc.top, R = rc.right, B = rc.bottom, H = B - T, W = R - L;
  const POINT pts[8] = {{L, T + 3 * H / 8},         {L, T + 5 * H / 8}, {L + 2 * W / 3, T + 5 * H / 8},
                        {L + 2 * W / 3, B},         {R, T + H / 2},     {L + 2 * W / 3, T},
                        {L + 2 * W / 3, T + 3 * H / 8}, {L, T + 3 * H / 8}};
  std::copy(pts, pts + 8, out);
}

void CArrow::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  COLORREF color = !IsWindowEnabled() ? GetSysColor(COLOR_BTNSHADOW) : (m_green ? RGB(0, 255, 0) : RGB(255, 0, 0));
  CPen pen(PS_SOLID, 1, color);
  CBrush brush(color);
  CPen* oldPen = dc.SelectObject(&pen);
  CBrush* oldBrush = dc.SelectObject(&brush);
  POINT pts[8];
  ArrowPoints(rc, pts);
  dc.Polygon(pts, 8);
  dc.SelectObject(oldBrush);
  dc.SelectObject(oldPen);
}

void CArrow::OnEnable(BOOL enable) {
  CStatic::OnEnable(enable);
  Invalidate();
}

// ---- labels ----

CTvxByStatic::CTvxByStatic() : m_background(GetSysColor(COLOR_BTNFACE)) {
  m_brush.CreateSolidBrush(m_background);
}

void CTvxByStatic::SetHighlight(BOOL highlight) {
  m_highlight = highlight ? 1 : 0;
  ReplaceBrush(m_brush, m_background);
  if (!m_hWnd) return;
  CDC* dc = GetDC();
  if (dc) {
    dc->SetTextColor(m_textColors[m_highlight]);
    dc->SetBkColor(m_background);
    ReleaseDC(dc);
  }
  Invalidate(FALSE);
}

HBRUSH CTvxByStatic::CtlColor(CDC* dc, UINT) {
  dc->SetTextColor(m_textColors[m_highlight]);
  dc->SetBkColor(m_background);
  return m_brush;
}

CTvxStatic::CTvxStatic() {
  m_brush.CreateSolidBrush(m_current);
}

void CTvxStatic::SetHighlight(BOOL highlight) {
  m_current = highlight ? m_highlight : m_normal;
  ReplaceBrush(m_brush, m_current);
  if (!m_hWnd) return;
  CDC* dc = GetDC();
  if (dc) {
    dc->SetTextColor(m_text);
    dc->SetBkColor(m_current);
    ReleaseDC(dc);
  }
}

HBRUSH CTvxStatic::CtlColor(CDC* dc, UINT) {
  dc->SetTextColor(m_text);
  dc->SetBkColor(m_current);
  return m_brush;
}

// ---- slider ----

CTvxSliderCtr::CTvxSliderCtr() : m_background(GetSysColor(COLOR_BTNFACE)) {
  m_brush.CreateSolidBrush(m_background);
}

HBRUSH CTvxSliderCtr::CtlColor(CDC* dc, UINT) {
  dc->SetBkMode(TRANSPARENT);
  dc->SetBkColor(m_background);
  return m_brush;
}

void CTvxSliderCtr::SetTickCount(int count) {
  if (count < 2) return;
  int step = GetRangeMax() / (count - 1);
  ClearTics();
  for (int k = 1; k <= count - 2; ++k) SetTic(k * step);
}

std::vector<CTvxSliderCtr::Stop> CTvxSliderCtr::Stops() const {
  CRect channel;
  GetChannelRect(&channel);
  std::vector<Stop> stops;
  stops.push_back({GetRangeMin(), channel.left});
  int tics = static_cast<int>(GetNumTics()) - 2;
  for (int i = 0; i < tics; ++i) stops.push_back({GetTic(i), GetTicPos(i)});
  stops.push_back({GetRangeMax(), channel.right});
  return stops;
}

int CTvxSliderCtr::Nearest(const std::vector<Stop>& stops, int x) {
  for (size_t i = 0; i + 1 < stops.size(); ++i) {
    if (x < stops[i].pixel || x > stops[i + 1].pixel) continue;
    return static_cast<int>(x - stops[i].pixel < stops[i + 1].pixel - x ? i : i + 1);
  }
  return x < stops.front().pixel ? 0 : static_cast<int>(stops.size()) - 1;
}

void CTvxSliderCtr::MoveTo(const std::vector<Stop>& stops, int index) {
  SendMessage(TBM_SETPOS, TRUE, stops[static_cast<size_t>(index)].value);
  m_tickIndex = index;
}

void CTvxSliderCtr::SetTickIndex(int index) {
  std::vector<Stop> stops = Stops();
  if (index < 0 || index >= static_cast<int>(stops.size())) return;
  SendMessage(TBM_SETPOS, TRUE, stops[static_cast<size_t>(index)].value);
  Invalidate();
}

void CTvxSliderCtr::OnLButtonDown(UINT flags, CPoint pt) {
  m_thumbDrag = false;
  CRect thumb, channel;
  GetThumbRect(&thumb);
  GetChannelRect(&channel);
  if (thumb.PtInRect(pt)) {
    m_thumbDrag = true;
    CSliderCtrl::OnLButtonDown(flags, pt);
  } else if (pt.x >= channel.left && pt.x <= channel.right && pt.y >= thumb.top && pt.y < thumb.bottom) {
    std::vector<Stop> stops = Stops();
    MoveTo(stops, Nearest(stops, pt.x));
    NMHDR hdr{};
    hdr.hwndFrom = m_hWnd;
    hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    hdr.code = NM_RELEASEDCAPTURE;
    if (CWnd* parent = GetParent())
      parent->SendMessage(WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
  } else {
    CSliderCtrl::OnLButtonDown(flags, pt);
  }
  if (CWnd* parent = GetParent()) parent->SetFocus();
}

void CTvxSliderCtr::OnLButtonUp(UINT flags, CPoint pt) {
  if (m_thumbDrag) {
    m_thumbDrag = false;
    std::vector<Stop> stops = Stops();
    MoveTo(stops, Nearest(stops, pt.x));
  }
  CSliderCtrl::OnLButtonUp(flags, pt);
}
