/*
 * Fills a combo box with line kinds read from numbered settings and paints each one behind a
 * colour swatch. Fill sets the font, the item height, the names and the colours together, and
 * MeasureItem and DrawItem work from that state. DrawItem looks the colour up by the item's index,
 * so the list has to keep the order in which Fill adds the entries. Until the first Fill has
 * finished, m_bPlain sends both handlers to the ordinary combo box behaviour.
 */
#include "table_linecmb.h"

#include <algorithm>
#include <cstdlib>

#include "tvx_settings.h"

namespace {
// A setting as the line table's readers take it: at most 127 characters; false when missing or empty.
bool ReadLineSetting(const wchar_t* format, int index, CString& out) {
  CString key;
  key.Format(format, index);
  TCHAR value[256] = L"";
  if (!Tvx_GetCfgCmnStr(key, value, L"") || !value[0]) return false;
  value[127] = L'\0';
  out = value;
  return true;
}
}  // namespace

void CTvxLineCmb::PreSubclassWindow() {
  CComboBox::PreSubclassWindow();
  Fill();
}

void CTvxLineCmb::Fill() {
  CWnd* parent = GetParent();
  CClientDC dc(parent ? parent : this);
  // 11 points, the division truncated as the host's integer arithmetic does.
  int height = -(dc.GetDeviceCaps(LOGPIXELSY) * 11 / 72);
  m_font.DeleteObject();
  m_font.CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_CHARACTER_PRECIS,
                    CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, 0, L"ＭＳ ゴシック");
  // At 96 dpi the height is -(96 * 11 / 72) = -14, negative to ask for a character height; the
  // item height is then 14 and MeasureItem makes the row 16 pixels.
  m_nItemHeight = std::abs(height);
  SetFont(&m_font, TRUE);
  ResetContent();
  m_nCount = 0;
  m_colors.clear();
  m_names.clear();
  bool notScale = Tvx_GetCfgCmnInt(L"UseNotScaleDim", 0) == 1;
  // The numbers may have gaps: one that lacks its name, line type or colour is passed over and the
  // scan goes on.
  for (int i = 0; i < 200 && m_nCount < kMaxEntries; ++i) {
    if ((i == 6 || i == 7) && !notScale) continue;
    CString name, ltype, color;
    if (!ReadLineSetting(L"TvxLineType/Par%03d", i, name) || !ReadLineSetting(L"TvxLineType/Lin%03d", i, ltype) ||
        !ReadLineSetting(L"TvxLineType/Col%03d", i, color))
      continue;
    // Tested before the first push, so that a skipped entry leaves the colours, the names and the
    // list in step.
    if (color == L"-2") continue;
    m_colors.push_back(_wtoi(color));
    m_names.push_back(name);
    AddString(name);
    ++m_nCount;
  }
  if (m_nCount == 0) m_bHasEntries = FALSE;
  if (GetCount() > 0) SetCurSel(0);
  m_bPlain = FALSE;
  ShowWindow(SW_SHOW);
}

void CTvxLineCmb::MeasureItem(LPMEASUREITEMSTRUCT mis) {
  // A font height outside 9 to 31 leaves the proposed row height as it is.
  if (!m_bPlain && m_nItemHeight >= 9 && m_nItemHeight < 32) mis->itemHeight = static_cast<UINT>(m_nItemHeight + 2);
  CComboBox::MeasureItem(mis);
}

void CTvxLineCmb::DrawItem(LPDRAWITEMSTRUCT dis) {
  int index = static_cast<int>(dis->itemID);
  if (m_bPlain || (m_bHasEntries && index >= m_nCount)) {
    CComboBox::DrawItem(dis);
    return;
  }
  static const int kText[] = {COLOR_GRAYTEXT, COLOR_WINDOWTEXT, COLOR_HIGHLIGHTTEXT};
  static const int kBack[] = {COLOR_INACTIVEBORDER, COLOR_WINDOW, COLOR_HIGHLIGHT};
  // Disabled wins over selected; the result picks the same position in kText and kBack.
  int state = (dis->itemState & (ODS_GRAYED | ODS_DISABLED)) ? 0 : (dis->itemState & ODS_SELECTED) ? 2 : 1;
  HDC dc = dis->hDC;
  RECT rc = dis->rcItem;
  HBRUSH back = ::CreateSolidBrush(::GetSysColor(kBack[state]));
  ::FillRect(dc, &rc, back);
  ::DeleteObject(back);
  if (dis->itemState & ODS_FOCUS) ::DrawFocusRect(dc, &rc);
  CString text;
  if (!m_bHasEntries) {
    if (index >= 0) GetLBText(index, text);
    COLORREF old = ::SetTextColor(dc, ::GetSysColor(kText[state]));
    ::DrawTextW(dc, text, -1, &rc, DT_SINGLELINE | DT_VCENTER);
    ::SetTextColor(dc, old);
    return;
  }
  ::SetBkMode(dc, TRANSPARENT);
  // An index of -1 means there is no item, and has to leave before it is used on m_colors.
  if (index < 0 || GetLBTextLen(index) == CB_ERR) return;
  GetLBText(index, text);
  COLORREF old = ::SetTextColor(dc, ::GetSysColor(kText[state]));
  int color = m_colors[static_cast<std::size_t>(index)];
  // With an item height of 14 and a row starting at 0, the swatch runs from 2 to 14 and the name
  // starts at 18.
  RECT swatch{rc.left + 2, rc.top + 2, rc.left + m_nItemHeight, rc.bottom - 2};
  // Indices 0 and 256 have no colour of their own and get a letter instead; a disabled item keeps
  // its swatch unfilled.
  if (color >= 1 && color <= 255 && state != 0) {
    HBRUSH fill = ::CreateSolidBrush(static_cast<COLORREF>(acedGetRGB(color)));
    ::FillRect(dc, &swatch, fill);
    ::DeleteObject(fill);
  }
  ::DrawEdge(dc, &swatch, EDGE_RAISED, BF_RECT);
  if (color == 0 || color == 256) {
    const wchar_t* mark = color == 0 ? L"B" : L"L";
    // The letter is drawn twice, one pixel apart, to thicken it.
    RECT m = swatch;
    ::DrawTextW(dc, mark, -1, &m, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    ::OffsetRect(&m, 1, 0);
    ::DrawTextW(dc, mark, -1, &m, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
  }
  RECT t{rc.left + m_nItemHeight + 4, rc.top, rc.right, rc.bottom};
  ::DrawTextW(dc, text, -1, &t, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
  ::SetTextColor(dc, old);
}
