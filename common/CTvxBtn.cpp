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
  return CButton::PreTranslateMessage(msg);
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
  if (m_bCheckBox) m_nCheck = m_nCheck ? 0 : 1;
  return FALSE;
}

void CTvxBtn::DrawItem(LPDRAWITEMSTRUCT dis) {
  CDC* dc = CDC::FromHandle(dis->hDC);
  CRect rect(dis->rcItem);
  dc->FillSolidRect(&rect, m_clrBack);
  if (m_hIcon) dc->DrawIcon(rect.left + 2, rect.top + 2, m_hIcon);
  CString text;
  GetWindowText(text);
  if (!text.IsEmpty()) dc->DrawText(text, &rect, DT_CENTER | DT_BOTTOM | DT_WORDBREAK);
  if (!m_bFlat || m_nCheck) dc->DrawEdge(&rect, m_nCheck ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
}
