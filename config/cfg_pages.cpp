#include "cfg_pages.h"

#include <algorithm>
#include <cmath>

#include "cfg_module.h"
#include "cfg_sheet.h"
#include "cfg_util.h"
#include "tvx_bind.h"
#include "tvx_productname.h"
#include "tvx_statics.h"

namespace {

struct Hsv {
  double h, s, v;
};

Hsv ToHsv(COLORREF c) {
  const double r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
  Hsv out{0, mx > 0 ? (mx - mn) / mx : 0, mx / 255.0};
  const double d = mx - mn;
  if (d > 0) {
    if (mx == r)
      out.h = 60 * std::fmod((g - b) / d, 6.0);
    else if (mx == g)
      out.h = 60 * ((b - r) / d + 2);
    else
      out.h = 60 * ((r - g) / d + 4);
    if (out.h < 0) out.h += 360;
  }
  return out;
}

COLORREF FromHsv(const Hsv& in) {
  const double c = in.v * in.s, hp = in.h / 60.0;
  const double x = c * (1 - std::fabs(std::fmod(hp, 2.0) - 1));
  double r = 0, g = 0, b = 0;
  if (hp < 1) r = c, g = x;
  else if (hp < 2) r = x, g = c;
  else if (hp < 3) g = c, b = x;
  else if (hp < 4) g = x, b = c;
  else if (hp < 5) r = x, b = c;
  else r = c, b = x;
  const double m = in.v - c;
  auto part = [m](double p) { return static_cast<int>(std::min(255.0, std::floor((p + m) * 255.0 + 0.5))); };
  return RGB(part(r), part(g), part(b));
}

}  // namespace

COLORREF Tvx_LightenColor(COLORREF colour, double f) {
  Hsv hsv = ToHsv(colour);
  if (f > 1) hsv.v *= f;
  return FromHsv(hsv);
}

COLORREF Tvx_DarkenColor(COLORREF colour, double f) {
  Hsv hsv = ToHsv(colour);
  hsv.v *= std::min(1.0, std::max(0.0, f));
  return FromHsv(hsv);
}

// ---- tab control ----

CSheetTabCtrl::CSheetTabCtrl() : m_clrText(GetSysColor(COLOR_BTNTEXT)), m_clrBack(GetSysColor(COLOR_BTNFACE)) {
  m_brBack.CreateSolidBrush(m_clrBack);
}

CTabSheetDialog* CSheetTabCtrl::GetPage(int index) const {
  if (index < 0 || index >= m_arrPages.GetSize()) return nullptr;
  return static_cast<CTabSheetDialog*>(m_arrPages[index]);
}

CRect CSheetTabCtrl::DisplayRect() {
  CRect r;
  GetClientRect(&r);
  AdjustRect(FALSE, &r);
  return r;
}

void CSheetTabCtrl::PlacePages() {
  const CRect r = DisplayRect();
  for (INT_PTR i = 0; i < m_arrPages.GetSize(); ++i)
    if (CTabSheetDialog* p = GetPage(static_cast<int>(i)); p && p->m_hWnd) p->MoveWindow(&r);
}

int CSheetTabCtrl::AddPage(const CString& title, CTabSheetDialog* page, int image) {
  const int index = GetItemCount();
  InsertItem(index, title, image);
  m_arrPages.Add(page);
  if (page && page->m_hWnd) {
    const CRect display = DisplayRect();
    page->MoveWindow(&display);
  }
  ShowPage(GetCurSel());
  return index;
}

int CSheetTabCtrl::SelectPage(int index) {
  if (index < 0) index = 0;
  const int previous = SetCurSel(index);
  if (previous == -1 && GetCurSel() != index) SetCurSel(0);
  ShowPage(GetCurSel());
  return previous;
}

void CSheetTabCtrl::ShowPage(int index) {
  if (index > GetPageCount()) return;
  for (int i = 0; i < GetPageCount(); ++i)
    if (CTabSheetDialog* p = GetPage(i); p && p->m_hWnd) p->ShowWindow(i == index ? SW_SHOW : SW_HIDE);
}

void CSheetTabCtrl::SetBkColor(COLORREF colour) {
  m_clrBack = colour;
  m_brBack.DeleteObject();
  m_brBack.CreateSolidBrush(colour);
}

void CSheetTabCtrl::RemoveAllPages() {
  for (int i = GetItemCount() - 1; i >= 0; --i) DeleteItem(i);
  m_arrPages.RemoveAll();
}

void CSheetTabCtrl::LoadAllPages() {
  for (int i = 0; i < GetPageCount(); ++i)
    if (CTabSheetDialog* p = GetPage(i)) p->LoadPage();
}

void CSheetTabCtrl::SaveAllPages() {
  for (int i = 0; i < GetPageCount(); ++i)
    if (CTabSheetDialog* p = GetPage(i)) p->SavePage();
}

bool CSheetTabCtrl::IsLineTypeNameUsed(const CString& name, CTabSheetDialog* requester) {
  for (int i = 0; i < GetPageCount(); ++i) {
    CTabSheetDialog* p = GetPage(i);
    if (!p || p == requester) continue;
    if (CTabLineSheetDialog* line = p->GetLinePage(); line && line->HasLineTypeName(name)) return true;
  }
  return false;
}

bool CSheetTabCtrl::FindLayerAttributes(const CString& layer, CTabSheetDialog* requester, int row,
                                        CString& lineType, CString& colour, CString& weight, CString& file) {
  lineType.Empty();
  colour.Empty();
  weight.Empty();
  file.Empty();
  for (int i = 0; i < GetPageCount(); ++i) {
    CTabSheetDialog* p = GetPage(i);
    CTabLineSheetDialog* line = p ? p->GetLinePage() : nullptr;
    if (!line) continue;
    CString out[4];
    if (line->FindLayerAttributes(layer, requester, row, out)) {
      lineType = out[0];
      colour = out[1];
      weight = out[2];
      file = out[3];
      return true;
    }
  }
  return false;
}

void CSheetTabCtrl::ShowErrorOnPage(int page, int control, int column, int row) {
  CTabSheetDialog* p = GetPage(page);
  if (!p) return;
  SetCurSel(page);
  ShowPage(page);
  p->ShowErrorAt(control, column, row);
}

void CSheetTabCtrl::SetUseProductLineTypesAll(BOOL on) {
  for (int i = 0; i < GetPageCount(); ++i)
    if (CTabSheetDialog* p = GetPage(i); p && p->GetLinePage()) p->GetLinePage()->SetUseProductLineTypes(on);
}

COLORREF CSheetTabCtrl::GetTabBkColor(BOOL selected) const {
  return selected ? Tvx_LightenColor(m_clrBack, 1.4) : Tvx_DarkenColor(m_clrBack, 0.9);
}

COLORREF CSheetTabCtrl::GetTabTextColor(BOOL selected) const {
  return selected ? GetSysColor(COLOR_WINDOWTEXT) : Tvx_DarkenColor(m_clrBack, 0.5);
}

void CSheetTabCtrl::OnPaint() {
  CPaintDC dc(this);
  CFont* oldFont = dc.SelectObject(GetFont());
  DRAWITEMSTRUCT dis{};
  dis.CtlType = ODT_TAB;
  dis.CtlID = static_cast<UINT>(GetDlgCtrlID());
  dis.hwndItem = m_hWnd;
  dis.hDC = dc.m_hDC;
  dis.itemAction = ODA_DRAWENTIRE;
  CRect client;
  GetClientRect(&client);
  const CRect display = DisplayRect();
  dis.rcItem = client;
  dis.rcItem.top = display.top - 2;
  DrawBody(&dis);
  const int selected = GetCurSel();
  for (int i = GetItemCount() - 1; i >= 0; --i) {
    if (i == selected) continue;
    CRect r;
    GetItemRect(i, &r);
    r.bottom -= 2;
    dis.rcItem = r;
    dis.itemID = static_cast<UINT>(i);
    dis.itemState = 0;
    DrawItem(&dis);
    dis.rcItem = r;
    DrawTabBorder(&dis);
  }
  if (selected >= 0) {
    CRect r;
    GetItemRect(selected, &r);
    r.bottom += 2;
    r.top -= 2;
    dis.rcItem = r;
    dis.itemID = static_cast<UINT>(selected);
    dis.itemState = ODS_SELECTED;
    DrawItem(&dis);
    dis.rcItem = r;
    DrawTabBorder(&dis);
  }
  if (oldFont) dc.SelectObject(oldFont);
}

void CSheetTabCtrl::DrawBody(LPDRAWITEMSTRUCT dis) {
  CDC* dc = CDC::FromHandle(dis->hDC);
  dc->Draw3dRect(&dis->rcItem, Tvx_LightenColor(GetTabBkColor(FALSE), 100.5),
                 Tvx_DarkenColor(GetTabBkColor(FALSE), 0.75));
}

void CSheetTabCtrl::DrawItem(LPDRAWITEMSTRUCT dis) {
  CDC* dc = CDC::FromHandle(dis->hDC);
  const BOOL selected = (dis->itemState & ODS_SELECTED) != 0;
  CRect r = dis->rcItem;
  if (selected)
    r.bottom -= 1;
  else
    r.bottom += 2;
  dc->FillSolidRect(&r, GetTabBkColor(selected));
  r.left += g_tvxDpi.Scale(3);
  r.top += g_tvxDpi.Scale(3) + (selected ? g_tvxDpi.Scale(4) : 0);
  TCHAR text[100] = L"";
  TCITEMW item{};
  item.mask = TCIF_TEXT | TCIF_IMAGE;
  item.pszText = text;
  item.cchTextMax = 99;
  GetItem(static_cast<int>(dis->itemID), &item);
  if (CImageList* images = GetImageList()) {
    images->Draw(dc, item.iImage, r.TopLeft(), ILD_TRANSPARENT);
    r.left += g_tvxDpi.Scale(25);
  }
  r.right -= g_tvxDpi.Scale(3);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(GetTabTextColor(selected));
  dc->DrawText(text, -1, &r, DT_CENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void CSheetTabCtrl::DrawTabBorder(LPDRAWITEMSTRUCT dis) {
  CDC* dc = CDC::FromHandle(dis->hDC);
  const BOOL selected = (dis->itemState & ODS_SELECTED) != 0;
  const COLORREF light = Tvx_LightenColor(GetTabBkColor(selected), 1.5);
  const COLORREF dark = Tvx_DarkenColor(GetTabBkColor(selected), 0.75);
  const CRect r = dis->rcItem;
  if (selected) {
    dc->FillSolidRect(r.left, r.top, 1, r.Height() - 1, light);
    dc->FillSolidRect(r.left, r.top, r.Width(), 1, light);
    dc->FillSolidRect(r.right - 1, r.top, 1, r.Height(), dark);
  } else {
    dc->FillSolidRect(r.left - 1, r.top, 1, r.Height(), dark);
    dc->FillSolidRect(r.right - 1, r.top, 1, r.Height(), dark);
  }
}

BOOL CSheetTabCtrl::OnEraseBkgnd(CDC* dc) {
  CTabCtrl::OnEraseBkgnd(dc);
  CRect tabs(0, 0, 0, 0);
  for (int i = 0; i < GetItemCount(); ++i) {
    CRect r;
    GetItemRect(i, &r);
    tabs.UnionRect(&tabs, &r);
  }
  CRect band = tabs;
  band.InflateRect(2, 3);
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(CRect(client.left, client.top, client.right, tabs.top), m_clrBack);
  dc->FillSolidRect(CRect(client.left, client.top, client.left + 2, tabs.bottom + 2), m_clrBack);
  dc->FillSolidRect(CRect(client.left + band.Width() - 2, client.top, client.right, tabs.bottom + 2), m_clrBack);
  return TRUE;
}

void CSheetTabCtrl::OnSize(UINT type, int cx, int cy) {
  CTabCtrl::OnSize(type, cx, cy);
  PlacePages();
}

BOOL CSheetTabCtrl::OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (msg == WM_NOTIFY) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
    if (hdr && hdr->code == TCN_SELCHANGE) {
      ShowPage(GetCurSel());
      if (result) *result = 0;
      return TRUE;
    }
  }
  if (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) {
    HDC dc = reinterpret_cast<HDC>(wParam);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, m_clrText);
    ::SetBkColor(dc, m_clrBack);
    if (result) *result = reinterpret_cast<LRESULT>(static_cast<HBRUSH>(m_brBack.m_hObject));
    return TRUE;
  }
  return CTabCtrl::OnChildNotify(msg, wParam, lParam, result);
}

// ---- page base ----

CTabSheetDialog::CTabSheetDialog(CCfgSettings* model, UINT templateId, CWnd* parent)
    : CDialogEx(templateId, parent), m_pModel(model), m_nTemplate(templateId) {}

BOOL CTabSheetDialog::CreatePage(CCfgSettings* model, UINT templateId, CPtCfg* sheet, CWnd* parent) {
  m_pModel = model;
  m_pSheet = sheet;
  m_nTemplate = templateId;
  m_pTabParent = parent;
  Tvx_RegisterSheetTemplates();
  CAcModuleResourceOverride resources(Tvx_CfgInstance());
  return Create(templateId, parent);
}

CSheetTabCtrl* CTabSheetDialog::TabCtrl() const {
  return dynamic_cast<CSheetTabCtrl*>(m_pTabParent);
}

BOOL CTabSheetDialog::OnInitDialog() {
  CDialogEx::OnInitDialog();
  m_dlgFont.Attach(Tvx_CfgInstance(), m_hWnd, 120, g_tvxDpi.Scale(96));
  return TRUE;
}

BOOL CTabSheetDialog::PreTranslateMessage(MSG* msg) {
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) return TRUE;
  return CDialogEx::PreTranslateMessage(msg);
}

void CTabSheetDialog::ShowErrorAt(int control, int, int) {
  if (control <= 0) return;
  if (CWnd* w = GetDlgItem(control)) w->SetFocus();
}
