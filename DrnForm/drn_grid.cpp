#include "drn_grid.h"

#include <stdexcept>

#include "drn_module.h"
#include "tvx_pictures.h"

#ifndef CBS_UPPERCASE
#define CBS_UPPERCASE 0x2000L
#endif
#ifndef CBS_DISABLENOSCROLL
#define CBS_DISABLENOSCROLL 0x0800L
#endif

namespace {

constexpr int kUnit = 4;  // pixels per scroll unit
// Judges a lost focus once the move is over: the focus may pass through the popup on the way.
constexpr UINT kCheckFocus = WM_APP + 0x1A3;

const TvxDlgTemplate& PopupTemplate() {
  static const TvxDlgTemplate t = [] {
    TvxDlgTemplate d;
    d.id = CPtPopup::IDD;
    d.caption = L"ｲﾝﾌﾟﾚｲｽ編集ﾀﾞｲｱﾛｸﾞ";
    d.style = WS_POPUP | DS_SETFONT;
    d.exStyle = WS_EX_TOOLWINDOW;
    d.cx = 101;
    d.cy = 89;
    d.font = L"ＭＳ Ｐゴシック";
    d.pointSize = 9;
    const DWORD list = CBS_SORT | CBS_UPPERCASE | CBS_DISABLENOSCROLL | WS_VSCROLL | WS_TABSTOP;
    d.items = {
        {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 5, 5, 40, 14, 0, true},
        {IDCANCEL, L"Button", L"ｷｬﾝｾﾙ", BS_PUSHBUTTON | WS_TABSTOP, 50, 5, 40, 14, 0, true},
        {kPopupList, L"ComboBox", L"", CBS_DROPDOWNLIST | list, 5, 22, 90, 60, 0, true},
        {kPopupEdit, L"Edit", L"", WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 5, 38, 90, 12, 0, true},
        {kPopupCombo, L"ComboBox", L"", CBS_DROPDOWN | CBS_AUTOHSCROLL | list, 5, 54, 90, 60, 0, true},
        {1021, L"Button", L"...", BS_PUSHBUTTON | WS_TABSTOP, 5, 72, 20, 12},
        {1022, L"Button", L"RR", BS_PUSHBUTTON | BS_ICON | WS_TABSTOP, 30, 72, 20, 12},
    };
    return d;
  }();
  return t;
}

std::vector<CString> Fields(const CString& text, TCHAR separator) {
  std::vector<CString> out;
  int start = 0;
  for (;;) {
    int at = text.Find(separator, start);
    if (at < 0) {
      out.push_back(text.Mid(start));
      return out;
    }
    out.push_back(text.Mid(start, at - start));
    start = at + 1;
  }
}

// The host gives a colour index's colour as a COLORREF already (red in the low byte).
COLORREF RgbOf(int index) {
  return static_cast<COLORREF>(acedGetRGB(index));
}

void Stripe(CDC* dc, const CRect& box) {
  CPen white(PS_SOLID, 1, RGB(255, 255, 255));
  CPen* old = dc->SelectObject(&white);
  for (int y = box.top; y < box.bottom; y += 2) {
    dc->MoveTo(box.left, y);
    dc->LineTo(box.right, y);
  }
  dc->SelectObject(old);
}

}  // namespace

void Drn_EnsurePictures() {
  std::vector<TvxPictureFile> icons;
  for (UINT id : {111u, 114u, 118u, 119u, 120u, 121u, 122u}) icons.push_back({id, "DRN/DRN" + std::to_string(id) + ".ICO"});
  Tvx_RegisterPictureFiles(AfxGetResourceHandle(), icons);
}

CString Tvx_ReplaceField(const TCHAR* text, int index, const TCHAR* value, TCHAR separator) {
  if (!text || !*text || index < 0) return CString(text ? text : L"");
  CString whole(text);
  if (whole.Find(separator) < 0 && index == 0) return CString(value ? value : L"");
  std::vector<CString> cells = Fields(whole, separator);
  while (static_cast<int>(cells.size()) < index + 1) cells.emplace_back();
  cells[static_cast<size_t>(index)] = value ? value : L"";
  CString out;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i) out += separator;
    out += cells[i];
  }
  return out;
}

CString Drn_ColourCellText(int stored, bool* unspecified) {
  const bool none = stored < 0;
  const int index = none ? -stored - 1 : stored;
  if (unspecified) *unspecified = none;
  CString text;
  if (index == 0)
    text = L"BYBLOCK";
  else if (index == 256)
    text = L"BYLAYER";
  else
    text.Format(L"%d", index);
  if (none) text += L"(無指定)";
  return text;
}

// ---- CMyGrid ----------------------------------------------------------------------------------

CMyGrid::~CMyGrid() {
  if (m_pPopup) {
    CPtPopup* popup = m_pPopup;
    m_pPopup = nullptr;
    popup->m_pGrid = nullptr;
    if (popup->m_hWnd && ::IsWindow(popup->m_hWnd))
      popup->DestroyWindow();  // PostNcDestroy deletes it
    else
      delete popup;
  }
}

int CMyGrid::SetColumnCount(int n) {
  m_columns.clear();
  m_nColumns = 0;
  if (n < 1) return 0;
  m_columns.assign(static_cast<size_t>(n), CListDt());
  m_nColumns = n;
  return n;
}

int CMyGrid::SetColumn(int index, const CListDt& column) {
  if (index >= m_nColumns) return 0;
  Column(index) = column;
  return 1;
}

int CMyGrid::SetColumnWidth(int index, int width) {
  if (index >= m_nColumns) return 0;
  Column(index).width = width;
  return 1;
}

int CMyGrid::SetColumnVisible(int index, int visible) {
  if (index >= m_nColumns) return 0;
  Column(index).visible = visible;
  return 1;
}

CListDt& CMyGrid::Column(int index) {
  if (index < 0 || index >= static_cast<int>(m_columns.size())) throw std::invalid_argument("grid column");
  return m_columns[static_cast<size_t>(index)];
}

int CMyGrid::GetColumnType(int index) const {
  if (index < 0 || index >= m_nColumns) index = m_nCurCol;
  if (index < 0 || index >= m_nColumns) return 0;
  return m_columns[static_cast<size_t>(index)].type;
}

int CMyGrid::RecalcLayout(BOOL reset) {
  if (m_pOwner && m_hWnd) {
    CRect win;
    GetWindowRect(&win);
    m_pOwner->ScreenToClient(&win);
    m_rcHeader.SetRect(win.left + 2, win.top - m_nRowHeight - 4, win.right - 2, win.top);
  }
  int x = 0;
  for (CListDt& c : m_columns) {
    c.left = x;
    if (c.visible) x += c.width;
  }
  m_nTotalWidth = x;
  const int rows = m_hWnd ? GetCount() : 0;
  if (m_nCurRow > rows - 1) m_nCurRow = rows - 1;
  if (m_nCurCol > m_nColumns - 1) m_nCurCol = m_nColumns - 1;
  if (reset) m_nCurCol = 0;
  if (m_nCurCol >= 0 && m_nCurCol < m_nColumns) {
    const CListDt& cur = m_columns[static_cast<size_t>(m_nCurCol)];
    if (cur.readOnly || !cur.visible)
      for (int i = 0; i < m_nColumns; ++i)
        if (!m_columns[static_cast<size_t>(i)].readOnly && m_columns[static_cast<size_t>(i)].visible) {
          m_nCurCol = i;
          break;
        }
  }
  CRect client;
  if (m_hWnd) GetClientRect(&client);
  m_nScrollPos = 0;
  m_nScrollMax = m_nTotalWidth / kUnit;
  m_nScrollPage = client.Width() / kUnit;
  if (!m_hScrollBar || !::IsWindow(m_hScrollBar)) {
    // "ﾍﾟｱとなるｽｸﾛｰﾙﾊﾞｰが指定されていません." is a debugger's line; there is no debugger here.
    return 0;
  }
  ::SetScrollRange(m_hScrollBar, SB_CTL, 0, m_nScrollMax, FALSE);
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_PAGE | SIF_POS;
  si.nPage = static_cast<UINT>(m_nScrollPage);
  si.nPos = 0;
  ::SetScrollInfo(m_hScrollBar, SB_CTL, &si, TRUE);
  ::EnableWindow(m_hScrollBar, HeaderWidth() < m_nTotalWidth);
  return 1;
}

void CMyGrid::CreatePopup(int flag) {
  m_bDrawFlag = static_cast<BYTE>(flag);
  if (m_pPopup) return;
  m_pPopup = new CPtPopup(m_pOwner, this);
  if (!m_pPopup->CreatePopupWindow()) {
    delete m_pPopup;
    m_pPopup = nullptr;
    return;
  }
  m_pPopup->SetWindowText(L"ｲﾝﾌﾟﾚｲｽ編集ﾀﾞｲｱﾛｸﾞ");
  m_pPopup->Hide(0);
}

CString CMyGrid::GetCellText(int row, int column) const {
  if (row == -1) row = m_nCurRow;
  if (column == -1) column = m_nCurCol;
  if (row < 0 || row >= GetCount()) return CString();
  CString text;
  GetText(row, text);
  return Tvx_GetField(text, column, L'\n');
}

int CMyGrid::SetCellText(const TCHAR* value, int row, int column) {
  if (row == -1) row = m_nCurRow;
  if (column == -1) column = m_nCurCol;
  if (row < 0 || row >= GetCount() || column < 0) return 0;
  CString text;
  GetText(row, text);
  DWORD_PTR locks = GetItemData(row);
  DeleteString(static_cast<UINT>(row));
  InsertString(row, Tvx_ReplaceField(text, column, value, L'\n'));
  SetItemData(row, locks == static_cast<DWORD_PTR>(LB_ERR) ? 0 : locks);
  return 1;
}

bool CMyGrid::GetCellFlag(int row, int column) const {
  if (row == -1) row = m_nCurRow;
  if (column == -1) column = m_nCurCol;
  if (row < 0 || row >= GetCount() || column < 0 || column >= kGridColumns) return false;
  DWORD_PTR locks = GetItemData(row);
  if (locks == static_cast<DWORD_PTR>(LB_ERR)) return false;
  return ((locks >> column) & 1) != 0;
}

int CMyGrid::SetCellFlag(int row, int column, int on) {
  if (row == -1) row = m_nCurRow;
  if (column == -1) column = m_nCurCol;
  if (row < 0 || row >= GetCount() || column < 0 || column >= kGridColumns) return 0;
  DWORD_PTR locks = GetItemData(row);
  if (locks == static_cast<DWORD_PTR>(LB_ERR)) return 0;
  const int previous = static_cast<int>((locks >> column) & 1);
  const DWORD_PTR bit = static_cast<DWORD_PTR>(1) << column;
  SetItemData(row, on ? (locks | bit) : (locks & ~bit));
  return previous;
}

int CMyGrid::BeginEdit(int mode) {
  CWnd* target = m_pNotify ? m_pNotify : m_pOwner;
  if (!target || !::IsWindow(target->GetSafeHwnd())) return 0;
  if (m_nCurRow < 0 || m_nCurRow >= GetCount() || m_nCurCol < 0 || m_nCurCol >= kGridColumns ||
      m_nCurCol >= m_nColumns)
    return 0;
  if (GetCellFlag(m_nCurRow, m_nCurCol)) return 0;
  CRect row;
  if (GetItemRect(m_nCurRow, &row) == LB_ERR) return 0;
  if (m_pPopup) {
    m_pPopup->m_nRow = m_nCurRow;
    m_pPopup->m_nColumn = m_nCurCol;
  }
  if (mode == kGridBegin) {
    const CListDt& c = m_columns[static_cast<size_t>(m_nCurCol)];
    CRect cell(c.left - m_nScrollPos * kUnit, row.top, c.left - m_nScrollPos * kUnit + c.width, row.bottom);
    if (m_pOwner) MapWindowPoints(m_pOwner, &cell);
    m_rcEdit = cell;
  }
  m_nEditMode = mode;
  target->PostMessage(WM_GRID_EDIT, static_cast<WPARAM>(mode),
                      static_cast<LPARAM>(m_nCurCol | (m_nCurRow << 16)));
  return 1;
}

int CMyGrid::EnsureColumnVisible(int column) {
  if (column == -1) column = m_nCurCol;
  if (column < 0 || column >= m_nColumns) return 0;
  const CListDt& c = m_columns[static_cast<size_t>(column)];
  const int left = c.left, right = c.left + c.width, offset = m_nScrollPos * kUnit;
  if (left - offset >= 0 && right - offset - HeaderWidth() < 1) return 0;
  const int target = left - offset >= 0 ? right - HeaderWidth() : left;
  m_nScrollPos = target / kUnit;
  if (m_hScrollBar) ::SetScrollPos(m_hScrollBar, SB_CTL, m_nScrollPos, TRUE);
  if (m_hWnd) Invalidate(FALSE);
  return 1;
}

int CMyGrid::ItemFromPoint(int x, int y) const {
  for (int i = 0; i < GetCount(); ++i) {
    CRect r;
    if (GetItemRect(i, &r) != LB_ERR && r.PtInRect(CPoint(x, y))) return i;
  }
  return -1;
}

int CMyGrid::HitTest(CPoint point) {
  const int row = ItemFromPoint(point.x, point.y);
  if (row < 0) return 0;
  const int x = point.x + m_nScrollPos * kUnit;
  for (int i = 0; i < m_nColumns && i < kGridColumns; ++i) {
    const CListDt& c = m_columns[static_cast<size_t>(i)];
    if (c.visible && x >= c.left && x < c.left + c.width) {
      m_nCurRow = row;
      m_nCurCol = i;
      return 1;
    }
  }
  return 0;
}

void CMyGrid::DrawHeader(CDC* dc, CFont* font) {
  if (!dc || m_rcHeader.IsRectEmpty()) return;
  const int width = std::max(m_nTotalWidth, HeaderWidth()) + 80, height = m_rcHeader.Height();
  CDC mem;
  mem.CreateCompatibleDC(dc);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(dc, width, height);
  CBitmap* oldBitmap = mem.SelectObject(&bitmap);
  CRect whole(0, 0, width, height);
  mem.DrawFrameControl(&whole, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_FLAT);
  CFont* oldFont = font ? mem.SelectObject(font) : nullptr;
  mem.SetBkMode(TRANSPARENT);
  for (const CListDt& c : m_columns) {
    if (!c.visible) continue;
    CRect cell(c.left, 0, c.left + c.width, height);
    mem.DrawFrameControl(&cell, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_FLAT);
    CRect text = cell;
    text.left += 4;
    mem.DrawText(c.title, &text, DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS | DT_TABSTOP | (21 << 8));
  }
  dc->BitBlt(m_rcHeader.left, m_rcHeader.top, HeaderWidth(), height, &mem, m_nScrollPos * kUnit, 0, SRCCOPY);
  if (oldFont) mem.SelectObject(oldFont);
  mem.SelectObject(oldBitmap);
  CRect frame = m_rcHeader;
  if (m_hWnd) {
    CRect list;
    GetWindowRect(&list);
    m_pOwner->ScreenToClient(&list);
    frame.bottom = list.bottom;
  }
  if (m_hScrollBar && ::IsWindowVisible(m_hScrollBar)) {
    CRect bar;
    ::GetWindowRect(m_hScrollBar, &bar);
    m_pOwner->ScreenToClient(&bar);
    frame.bottom = bar.bottom;
  }
  frame.InflateRect(2, 2);
  dc->DrawEdge(&frame, EDGE_SUNKEN, BF_RECT);
}

void CMyGrid::PositionScrollBar() {
  if (!m_hScrollBar || !::IsWindowVisible(m_hScrollBar) || !m_pOwner) return;
  CRect list;
  GetWindowRect(&list);
  m_pOwner->ScreenToClient(&list);
  ::SetWindowPos(m_hScrollBar, nullptr, list.left + 2, list.bottom,
                 list.Width() - GetSystemMetrics(SM_CXVSCROLL) - 2, GetSystemMetrics(SM_CYHSCROLL),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMyGrid::OnWindowPosChanged(WINDOWPOS* wp) {
  CListBox::OnWindowPosChanged(wp);
  PositionScrollBar();
}

BOOL CMyGrid::PreTranslateMessage(MSG* msg) {
  if (msg->message != WM_KEYDOWN || msg->hwnd != m_hWnd) return CListBox::PreTranslateMessage(msg);
  switch (msg->wParam) {
    case VK_RETURN:
    case VK_SPACE:
      BeginEdit(kGridBegin);
      return TRUE;
    case VK_ESCAPE:
      if (m_nEditMode != kGridBegin) return FALSE;
      BeginEdit(kGridCancel);
      return TRUE;
    case VK_LEFT:
      MoveColumn(-1);
      return TRUE;
    case VK_RIGHT:
      MoveColumn(1);
      return TRUE;
    default:
      return CListBox::PreTranslateMessage(msg);
  }
}

void CMyGrid::MoveColumn(int step) {
  for (int i = m_nCurCol + step; i >= 0 && i < m_nColumns; i += step)
    if (m_columns[static_cast<size_t>(i)].visible) {
      m_nCurCol = i;
      break;
    }
  if (!EnsureColumnVisible(m_nCurCol)) Invalidate(FALSE);
}

void CMyGrid::OnLButtonDown(UINT flags, CPoint point) {
  const int oldRow = m_nCurRow, oldCol = m_nCurCol;
  if (HitTest(point)) {
    if (m_nCurRow == oldRow && m_nCurCol == oldCol && !GetCellFlag(m_nCurRow, m_nCurCol)) BeginEdit(kGridBegin);
    if (!EnsureColumnVisible(m_nCurCol)) Invalidate(FALSE);
  }
  CListBox::OnLButtonDown(flags, point);
}

void CMyGrid::MeasureItem(LPMEASUREITEMSTRUCT mis) {
  if (m_nRowHeight >= 9 && m_nRowHeight <= 31) {
    mis->itemHeight = static_cast<UINT>(m_nRowHeight + 2);
    mis->itemWidth = static_cast<UINT>(m_nTotalWidth);
  }
}

void CMyGrid::DrawItem(LPDRAWITEMSTRUCT dis) {
  if (static_cast<int>(dis->itemID) < 0 || static_cast<int>(dis->itemID) >= GetCount()) return;
  CDC* dc = CDC::FromHandle(dis->hDC);
  const int row = static_cast<int>(dis->itemID);
  CString text;
  GetText(row, text);
  const bool normalState0 = (m_bDrawFlag & 1) != 0;
  const COLORREF back[3] = {GetSysColor(normalState0 ? COLOR_WINDOW : COLOR_INACTIVEBORDER), GetSysColor(COLOR_WINDOW),
                            GetSysColor(COLOR_HIGHLIGHT)};
  const COLORREF fore[3] = {GetSysColor(normalState0 ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT),
                            GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_HIGHLIGHTTEXT)};
  const bool disabled = (dis->itemState & (ODS_DISABLED | ODS_GRAYED)) != 0;
  const bool selected = (dis->itemState & ODS_SELECTED) != 0;
  dc->SetBkMode(TRANSPARENT);
  int x = 0;
  for (int i = 0; i < m_nColumns; ++i) {
    const CListDt& c = m_columns[static_cast<size_t>(i)];
    if (c.width == 0) continue;
    CRect cell(x - m_nScrollPos * kUnit, dis->rcItem.top, x + c.width - m_nScrollPos * kUnit, dis->rcItem.bottom);
    x += c.width;
    int state = disabled || c.readOnly || GetCellFlag(row, i) ? 0 : (selected && i == m_nCurCol ? 2 : 1);
    dc->FillSolidRect(&cell, back[state]);
    if (state == 2) m_nCurRow = row;
    if ((dis->itemState & ODS_FOCUS) && i == m_nCurCol) dc->DrawFocusRect(&cell);
    CString cellText = Tvx_GetField(text, i, L'\n');
    if (i == 0 && cellText.IsEmpty()) break;
    CRect textRect = cell;
    textRect.left += 4;
    if (c.type == 2 && !cellText.IsEmpty()) {
      const int n = _wtoi(cellText);
      CRect box(cell.left + 4, cell.top + 2, cell.left + 16, cell.bottom - 2);
      if (n >= 1 && n <= 255 && state != 0) dc->FillSolidRect(&box, RgbOf(n));
      if (state != 0 && n == 0) cellText = L"BYBLOCK";
      if (state != 0 && (n < 1 || n > 255) && n != 0) cellText = L"BYLAYER";
      dc->DrawEdge(&box, EDGE_RAISED, BF_RECT);
      textRect.left += 16;
    }
    if (cellText.IsEmpty()) continue;
    dc->SetTextColor(fore[state]);
    dc->DrawText(cellText, &textRect, DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS | DT_TABSTOP | (21 << 8));
  }
  if (m_pOwner && m_pOwner->m_hWnd) ::InvalidateRect(m_pOwner->m_hWnd, &m_rcHeader, FALSE);
}

// ---- CMyList ------------------------------------------------------------------------------------

void CMyList::OnLButtonDown(UINT flags, CPoint point) {
  CMyGrid::OnLButtonDown(flags, point);
}

void CMyList::DrawItem(LPDRAWITEMSTRUCT dis) {
  if (static_cast<int>(dis->itemID) < 0 || static_cast<int>(dis->itemID) >= GetCount()) return;
  CDC* dc = CDC::FromHandle(dis->hDC);
  const int row = static_cast<int>(dis->itemID);
  CString text;
  GetText(row, text);
  const COLORREF back[4] = {GetSysColor(COLOR_INACTIVEBORDER), GetSysColor(COLOR_WINDOW),
                            GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_INACTIVEBORDER)};
  const COLORREF fore[4] = {GetSysColor(COLOR_GRAYTEXT), GetSysColor(COLOR_WINDOWTEXT),
                            GetSysColor(COLOR_HIGHLIGHTTEXT), GetSysColor(COLOR_WINDOWTEXT)};
  const bool disabled = (dis->itemState & (ODS_DISABLED | ODS_GRAYED)) != 0;
  const bool selected = (dis->itemState & ODS_SELECTED) != 0;
  dc->SetBkMode(TRANSPARENT);
  int x = 0;
  for (int i = 0; i < m_nColumns; ++i) {
    const CListDt& c = m_columns[static_cast<size_t>(i)];
    if (c.width == 0 || !c.visible) continue;
    CRect cell(x - m_nScrollPos * kUnit, dis->rcItem.top, x + c.width - m_nScrollPos * kUnit, dis->rcItem.bottom);
    x += c.width;
    int state = 1;
    if (disabled)
      state = 0;
    else if (selected && i == m_nCurCol)
      state = GetCellFlag(row, i) ? 3 : 2;
    dc->FillSolidRect(&cell, back[state]);
    if (state == 2) m_nCurRow = row;
    if ((dis->itemState & ODS_FOCUS) && i == m_nCurCol) dc->DrawFocusRect(&cell);
    CString cellText = Tvx_GetField(text, i, L'\n');
    if (i == 0 && cellText.IsEmpty()) break;
    COLORREF colour = fore[state];
    CRect textRect = cell;
    textRect.left += 4;
    if (c.type == 3 && !cellText.IsEmpty()) {
      const int n = _wtoi(cellText);
      bool unspecified = false;
      CString shown = Drn_ColourCellText(n, &unspecified);
      const int index = unspecified ? -n - 1 : n;
      CRect box(cell.left + 4, cell.top + 2, cell.left + 16, cell.bottom - 2);
      if (index >= 1 && index <= 255 && state != 0) {
        dc->FillSolidRect(&box, RgbOf(index));
        if (unspecified) Stripe(dc, box);
      }
      dc->DrawEdge(&box, unspecified ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
      if (index == 0 || index == 256 || unspecified) cellText = shown;
      if (unspecified) colour = GetSysColor(COLOR_GRAYTEXT);
      textRect.left += 16;
    }
    if (cellText.IsEmpty()) continue;
    dc->SetTextColor(colour);
    dc->DrawText(cellText, &textRect, DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS | DT_TABSTOP | (29 << 8));
  }
  if (m_pOwner && m_pOwner->m_hWnd) ::InvalidateRect(m_pOwner->m_hWnd, &m_rcHeader, FALSE);
}

// ---- CPtPopup -------------------------------------------------------------------------------------

CPtPopup::CPtPopup(CWnd* parent, CMyGrid* grid) : m_pParent(parent), m_pGrid(grid) {}

CPtPopup::~CPtPopup() {
  if (m_pGrid && m_pGrid->m_pPopup == this) m_pGrid->m_pPopup = nullptr;
}

BOOL CPtPopup::CreatePopupWindow() {
  return CreateIndirect(PopupTemplate(), m_pParent);
}

BOOL CPtPopup::OnInitDialog() {
  CDialog::OnInitDialog();
  Drn_EnsurePictures();
  m_hIcon = static_cast<HICON>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCE(111), IMAGE_ICON, 16, 16, 0));
  if (m_hIcon) SendDlgItemMessage(1022, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(m_hIcon));
  m_bInitialising = 0;
  return TRUE;
}

void CPtPopup::PostNcDestroy() {
  if (m_hIcon) DestroyIcon(m_hIcon);
  m_hIcon = nullptr;
  if (m_pGrid) m_pGrid->m_pPopup = nullptr;
  m_pGrid = nullptr;
  delete this;
}

CComboBox* CPtPopup::Box(int kind) {
  return static_cast<CComboBox*>(GetDlgItem(kind == 1 ? kPopupList : kPopupCombo));
}

int CPtPopup::FillCombo(int second, const TCHAR* items) {
  CComboBox* box = Box(second ? 2 : 1);
  if (!box) return 0;
  box->ResetContent();
  int n = 0;
  for (; n < 9999; ++n) {
    CString item = Tvx_GetField(items, n, L'\n');
    if (item.IsEmpty()) break;
    box->AddString(item);
  }
  return n;
}

void CPtPopup::OpenForText(int kind, const CRect& cell, const TCHAR* text) {
  CString value(text ? text : L"");
  if (kind == 0) {
    if (CEdit* edit = static_cast<CEdit*>(GetDlgItem(kPopupEdit))) {
      edit->SetLimitText(64);
      edit->SetWindowText(value);
      edit->SetSel(0, -1);
      edit->SendMessage(EM_SCROLLCARET);
    }
  } else if (CComboBox* box = Box(kind)) {
    int found = -1;
    for (int i = 0; i < box->GetCount() && found < 0; ++i) {
      CString item;
      box->GetLBText(i, item);
      if (item.CompareNoCase(value) == 0) found = i;
    }
    const CString prefix = value + L"(";
    for (int i = 0; i < box->GetCount() && found < 0; ++i) {
      CString item;
      box->GetLBText(i, item);
      if (item.Left(prefix.GetLength()).CompareNoCase(prefix) == 0) found = i;
    }
    if (found >= 0)
      box->SetCurSel(found);
    else if (kind == 1)
      box->SetCurSel(0);
    else {
      box->SetCurSel(-1);
      box->SetWindowText(value);
    }
  }
  m_rcCell = cell;
  ShowEditor(kind);
}

void CPtPopup::OpenForNumber(int kind, const CRect& cell, int number) {
  if (kind == 0) {
    if (CEdit* edit = static_cast<CEdit*>(GetDlgItem(kPopupEdit))) {
      CString text;
      text.Format(L"%d", number);
      edit->SetWindowText(text);
      edit->SetSel(text.GetLength(), text.GetLength());
    }
  } else if (CComboBox* box = Box(kind)) {
    box->SetCurSel(number);
  }
  m_rcCell = cell;
  ShowEditor(kind);
}

void CPtPopup::ShowEditor(int kind) {
  m_nKind = kind;
  const int editorId = kind == 0 ? kPopupEdit : (kind == 1 ? kPopupList : kPopupCombo);
  CWnd* editor = GetDlgItem(editorId);
  for (int id : {kPopupEdit, kPopupList, kPopupCombo})
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(id == editorId ? SW_SHOW : SW_HIDE);
  if (editor) editor->MoveWindow(0, 0, m_rcCell.Width(), m_rcCell.Height() + (kind == 0 ? 0 : 200));
  SetWindowPos(nullptr, m_rcCell.left, m_rcCell.top, m_rcCell.Width(), m_rcCell.Height(),
               SWP_NOZORDER | SWP_SHOWWINDOW | SWP_NOACTIVATE);
  ShowWindow(SW_SHOW);
  m_nResult = 0;
  m_pActive = editor;
  SetFocus();
  if (kind != 0 && editor) static_cast<CComboBox*>(editor)->ShowDropDown(TRUE);
  if (editor) editor->SetFocus();
}

void CPtPopup::Hide(int destroy) {
  ShowWindow(SW_HIDE);
  if (destroy) DestroyWindow();
}

void CPtPopup::SetControlHeight(int height) {
  for (int id : {static_cast<int>(kPopupList), static_cast<int>(kPopupCombo), static_cast<int>(kPopupEdit), 1021, 1022}) {
    CWnd* w = GetDlgItem(id);
    if (!w) continue;
    CRect r;
    w->GetWindowRect(&r);
    ScreenToClient(&r);
    w->MoveWindow(r.left, r.top, r.Width(), height);
  }
}

bool CPtPopup::IsOwnWindow(HWND w) const {
  return w && m_hWnd && (w == m_hWnd || ::GetParent(w) == m_hWnd || ::IsChild(m_hWnd, w));
}

bool CPtPopup::HoldsFocus(CWnd* window) {
  HWND w = window ? window->GetSafeHwnd() : ::GetFocus();
  if (!w || !m_hWnd || (w != m_hWnd && ::GetParent(w) != m_hWnd)) return false;
  if (m_pActive && m_pActive->m_hWnd) m_pActive->SetFocus();
  return true;
}

LRESULT CPtPopup::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kCheckFocus) {
    if (IsWindowVisible() && !IsOwnWindow(::GetFocus())) OnCommand(IDCANCEL, 0);
    return 0;
  }
  return CDialog::WindowProc(msg, wParam, lParam);
}

void CPtPopup::OnKillFocus(CWnd* next) {
  CDialog::OnKillFocus(next);
  if (IsWindowVisible() && (!next || !IsOwnWindow(next->GetSafeHwnd()))) PostMessage(kCheckFocus);
}

BOOL CPtPopup::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (m_bInitialising) return CDialog::OnCommand(wParam, lParam);
  const UINT id = LOWORD(wParam), code = HIWORD(wParam);
  const bool visible = IsWindowVisible() != FALSE;
  if ((id == kPopupList || id == kPopupCombo) && code == CBN_SELENDOK) {
    if (visible) PostMessage(WM_COMMAND, IDOK);
    return TRUE;
  }
  if (((id == kPopupList || id == kPopupCombo) && code == CBN_KILLFOCUS) || (id == kPopupEdit && code == EN_KILLFOCUS)) {
    if (visible) PostMessage(kCheckFocus);
    return TRUE;
  }
  if (code != 0 && code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  const LPARAM cell = static_cast<LPARAM>(m_nColumn | (m_nRow << 16));
  if (id == IDOK) {
    m_nResult = 1;
    CString value;
    if (m_nKind == 0) {
      GetDlgItemText(kPopupEdit, value);
    } else if (CComboBox* box = Box(m_nKind)) {
      const int sel = box->GetCurSel();
      if (sel >= 0)
        box->GetLBText(sel, value);
      else
        box->GetWindowText(value);
      value = value.Left(255);
    }
    const int paren = value.Find(L'(');
    if (paren >= 0 && value != L"(無指定)") value = value.Left(paren);
    m_strValue = value;
    ShowWindow(SW_HIDE);
    if (m_pParent && m_pParent->m_hWnd) m_pParent->PostMessage(WM_GRID_EDIT, kGridCommit, cell);
    return TRUE;
  }
  if (id == IDCANCEL) {
    m_nResult = 0;
    m_strValue.Empty();
    ShowWindow(SW_HIDE);
    if (m_pParent && m_pParent->m_hWnd) m_pParent->PostMessage(WM_GRID_EDIT, kGridCancel, cell);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}
