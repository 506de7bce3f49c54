/*
 * Runs an owner-drawn list box as a grid of text cells, together with a pop-up dialog that edits
 * one cell at a time. Layout, hit testing, painting and editing share the column array, the
 * current cell and the horizontal scroll position, so LayoutColumns must run after the columns are
 * set and before positions are used. Return, Space or a click on the already current cell normally
 * leads to PostEditAction, which only prepares the pop-up and posts a request to the page. The
 * pop-up is filled and shown through Open, and its Finish stores the result and posts a commit or
 * cancel to its owner.
 */
#include "cfg_grid.h"

#include "cfg_inplace.h"
#include "cfg_module.h"
#include "cfg_util.h"
#include "tvx_statics.h"

#ifndef CBS_UPPERCASE
#define CBS_UPPERCASE 0x2000L
#endif

namespace {

// The scroll position, range and page are all held in these units; position 25 shifts the content
// left by 100 pixels.
constexpr int kUnit = 4;  // pixels per horizontal scroll unit
// Columns 0 to 9 can start an edit; PostEditAction refuses a higher current column.
constexpr int kEditableColumns = 10;

CString Field(const CString& row, int index) {
  return Tvx_GetNthLine(row, index);
}

// The row text with cell `column` replaced; missing fields are added as empty ones.
CString ReplaceField(const CString& row, int column, const CString& text) {
  // Empty fields are kept while splitting, so later cells stay in their columns. Row "a\nb" with
  // column 3 and text "x" becomes "a\nb\n\nx".
  CStringArray cells;
  int start = 0;
  for (;;) {
    const int at = row.Find(L'\n', start);
    if (at < 0) {
      cells.Add(row.Mid(start));
      break;
    }
    cells.Add(row.Mid(start, at - start));
    start = at + 1;
  }
  while (cells.GetSize() <= column) cells.Add(L"");
  // The column must not be negative, which SetCellText checks beforehand. A line break inside the
  // new text would read back as an extra cell and push the later ones along.
  cells[column] = text;
  CString out;
  for (INT_PTR i = 0; i < cells.GetSize(); ++i) {
    if (i) out += L"\n";
    out += cells[i];
  }
  return out;
}

const TvxDlgTemplate& PopupTemplate() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const TvxDlgTemplate t = [] {
    TvxDlgTemplate d;
    d.id = CPtPopup::IDD;
    d.caption = L"ｲﾝﾌﾟﾚｲｽ編集ﾀﾞｲｱﾛｸﾞ";
    d.style = WS_POPUP | DS_SETFONT;
    d.cx = 120;
    d.cy = 14;
    d.font = L"MS UI Gothic";
    d.pointSize = 9;
    // Lists 0 and 1 sort their items, so an item's index there need not match the order in which
    // FillList added it; lists 2 and 3 keep that order.
    const DWORD sorted = CBS_DROPDOWNLIST | CBS_SORT | CBS_UPPERCASE | WS_VSCROLL | WS_TABSTOP;
    const DWORD given = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
    d.items = {
        {kPopupEdit, L"Edit", L"", ES_AUTOHSCROLL | WS_TABSTOP, 0, 0, 120, 14, 0, true},
        {kPopupList0, L"ComboBox", L"", sorted, 0, 0, 120, 120, 0, true},
        {kPopupList1, L"ComboBox", L"", sorted, 0, 0, 120, 120, 0, true},
        {kPopupList2, L"ComboBox", L"", given, 0, 0, 120, 120, 0, true},
        {kPopupList3, L"ComboBox", L"", given, 0, 0, 120, 120, 0, true},
        {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON, 0, 0, 10, 10, 0, true},
        {IDCANCEL, L"Button", L"ｷｬﾝｾﾙ", BS_PUSHBUTTON, 0, 0, 10, 10, 0, true},
    };
    return d;
  }();
  return t;
}

}  // namespace

CMyGrid::CMyGrid() = default;

CMyGrid::~CMyGrid() {
  // The links are cut in both directions before the delete. With m_pGrid null, the pop-up's
  // destructor does not call back into a grid that is itself being destroyed.
  if (m_pPopup) {
    CPtPopup* popup = m_pPopup;
    m_pPopup = nullptr;
    popup->m_pGrid = nullptr;
    if (popup->m_hWnd) popup->DestroyWindow();
    delete popup;
  }
}

// Drops every existing definition, even when the count stays the same. New columns have width 0
// and stay hidden until SetColumn gives them one.
void CMyGrid::SetColumnCount(int n) {
  m_arrColumns.RemoveAll();
  m_nColumns = n > 0 ? n : 0;
  for (int i = 0; i < m_nColumns; ++i) m_arrColumns.Add(CListDt());
}

int CMyGrid::SetColumn(int index, const CListDt& column) {
  if (index < 0 || index >= m_nColumns) return 0;
  // The caller's m_nPos is copied too and means nothing until LayoutColumns recomputes it.
  m_arrColumns[index] = column;
  return 1;
}

// The pointer leads into the array's own storage, so it must not be kept across SetColumnCount.
const CListDt* CMyGrid::GetColumn(int index) const {
  if (index < 0 || index >= m_nColumns) return nullptr;
  return &m_arrColumns.GetData()[index];
}

int CMyGrid::LayoutColumns(BOOL reset) {
  if (!m_pOwner || !m_hWnd) return 0;
  CRect win;
  GetWindowRect(&win);
  m_pOwner->ScreenToClient(&win);
  // The header is a strip of the owner's window just above the list, in the owner's client
  // coordinates. With a text height of 12 and the list's top at 100, it runs from 84 to 100.
  m_rcHeader.SetRect(win.left + 2, win.top - (m_nTextHeight + 4), win.right - 2, win.top);
  int x = 0;
  for (int i = 0; i < m_nColumns; ++i) {
    CListDt& c = m_arrColumns[i];
    // An inactive column gets a position but takes no room: widths 50, 30 (inactive) and 40 give
    // positions 0, 50 and 50 and a total of 90.
    c.m_nPos = x;
    if (!c.m_nInactive) x += c.m_nWidth;
  }
  m_nTotalWidth = x;
  const int rows = GetCount();
  // An empty grid also ends with row 0, so a current row of 0 does not prove that a row exists;
  // the users of m_nCurRow compare it with GetCount.
  if (m_nCurRow > rows - 1) m_nCurRow = rows - 1 < 0 ? 0 : rows - 1;
  if (m_nCurCol > m_nColumns - 1) m_nCurCol = m_nColumns - 1 < 0 ? 0 : m_nColumns - 1;
  if (reset) m_nCurCol = 0;
  // An inactive current column gives way to the first active one; if there is none, it stays as it
  // is.
  if (const CListDt* cur = GetColumn(m_nCurCol); cur && cur->m_nInactive) {
    for (int i = 0; i < m_nColumns; ++i)
      if (!m_arrColumns[i].m_nInactive) {
        m_nCurCol = i;
        break;
      }
  }
  CRect client;
  GetClientRect(&client);
  // Each layout returns the view to the left edge.
  m_nScrollPos = 0;
  m_nScrollRange = m_nTotalWidth / kUnit;
  m_nScrollPage = client.Width() / kUnit;
  // Positions and current cell are already settled at this point, so this 0 means only that there
  // was no scroll bar to update.
  if (!m_hScrollBar || !::IsWindow(m_hScrollBar)) {
    // "ﾍﾟｱとなるｽｸﾛｰﾙﾊﾞｰが指定されていません." goes to a debugger only; there is none here.
    return 0;
  }
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = 0;
  si.nMax = m_nScrollRange;
  si.nPage = static_cast<UINT>(m_nScrollPage);
  si.nPos = 0;
  ::SetScrollInfo(m_hScrollBar, SB_CTL, &si, TRUE);
  ::EnableWindow(m_hScrollBar, m_rcHeader.Width() < m_nTotalWidth);
  return 1;
}

int CMyGrid::GetColumnKind(int column) const {
  // Any column out of range, -1 included, stands for the current one.
  if (column < 0 || column >= m_nColumns) column = m_nCurCol;
  const CListDt* c = GetColumn(column);
  return c ? c->m_nKind : kKindText;
}

CString CMyGrid::GetCellText(int row, int column) const {
  // Only -1 stands for the current row or column; other values out of range give an empty text.
  if (row == -1) row = m_nCurRow;
  if (column == -1) column = m_nCurCol;
  if (row < 0 || row >= GetCount() || column < 0) return L"";
  CString text;
  GetText(row, text);
  return Field(text, column);
}

int CMyGrid::SetCellText(const CString& text, int row, int column) {
  if (row == -1) row = m_nCurRow;
  if (column == -1) column = m_nCurCol;
  if (row < 0 || row >= GetCount() || column < 0) return 0;
  CString old;
  GetText(row, old);
  // A list box cannot change a row's string in place, so the row is deleted and inserted again.
  // That loses its item data, which holds the cell locks, and may lose the selection, so both are
  // saved first.
  const DWORD_PTR mask = GetItemData(row);
  const int selected = GetCurSel();
  DeleteString(static_cast<UINT>(row));
  InsertString(row, ReplaceField(old, column, text));
  // LB_ERR has all bits set and would lock every column if it were written back as a mask.
  SetItemData(row, mask == static_cast<DWORD_PTR>(LB_ERR) ? 0 : mask);
  if (selected >= 0) SetCurSel(selected);
  return 1;
}

int CMyGrid::GetCellFlag(int row, int column) const {
  // Each lock is one bit of the row's item data, so columns from 32 on have none and read as
  // unlocked. A mask of 8 locks column 3 alone.
  if (row < 0 || row >= GetCount() || column < 0 || column >= m_nColumns || column >= 32) return 0;
  const DWORD_PTR mask = GetItemData(row);
  if (mask == static_cast<DWORD_PTR>(LB_ERR)) return 0;
  return (mask >> column) & 1 ? 1 : 0;
}

int CMyGrid::SetCellFlag(int row, int column, BOOL locked) {
  if (row < 0 || row >= GetCount() || column < 0 || column >= m_nColumns || column >= 32) return 0;
  DWORD_PTR mask = GetItemData(row);
  if (mask == static_cast<DWORD_PTR>(LB_ERR)) return 0;
  const int previous = (mask >> column) & 1 ? 1 : 0;
  // The 1 is widened before the shift so that column 31 does not run into the sign bit of an int.
  const DWORD_PTR bit = static_cast<DWORD_PTR>(1) << column;
  mask = locked ? (mask | bit) : (mask & ~bit);
  SetItemData(row, mask);
  // Returns the former state, so 0 can mean either that the cell was unlocked or that nothing was
  // changed.
  return previous;
}

int CMyGrid::ScrollToColumn(int column) {
  if (column == -1) column = m_nCurCol;
  const CListDt* c = GetColumn(column);
  if (!c) return 0;
  // Column position, column width, scroll offset and visible width, all in pixels.
  const int x = c->m_nPos, w = c->m_nWidth, o = kUnit * m_nScrollPos, v = m_rcHeader.Width();
  int pos;
  if (x >= o) {
    // Already fully visible. The 0 tells MoveColumn and ClickAt that no repaint was requested, and
    // they then ask for one themselves.
    if (x + w - o <= v) return 0;
    // Scrolls just far enough to bring in the right edge: position 300 and width 80 in a view of
    // 320 need 60 pixels, so the position becomes 15.
    pos = (x + w - v) / kUnit;
  } else {
    // A column left of the view is brought to the left edge; position 50 gives 12 units, or 48
    // pixels.
    pos = x / kUnit;
  }
  if (m_hScrollBar) ::SetScrollPos(m_hScrollBar, SB_CTL, pos, TRUE);
  m_nScrollPos = pos;
  Invalidate(FALSE);
  return 1;
}

int CMyGrid::RowFromPoint(CPoint pt) const {
  for (int i = 0; i < GetCount(); ++i) {
    CRect r;
    if (GetItemRect(i, &r) != LB_ERR && r.PtInRect(pt)) return i;
  }
  // A point below the last row belongs to no row.
  return -1;
}

int CMyGrid::HitTestCell(CPoint pt) {
  const int row = RowFromPoint(pt);
  if (row < 0) return 0;
  // Turns the client coordinate into a content coordinate: x 20 at scroll position 10 is content
  // pixel 60. The current cell changes only when both a row and a column are hit.
  const int x = pt.x + kUnit * m_nScrollPos;
  for (int i = 0; i < m_nColumns; ++i) {
    const CListDt& c = m_arrColumns[i];
    if (c.m_nWidth > 0 && x >= c.m_nPos && x < c.m_nPos + c.m_nWidth) {
      m_nCurRow = row;
      m_nCurCol = i;
      return 1;
    }
  }
  return 0;
}

bool CMyGrid::GetCellRect(int row, int column, CRect* rect) const {
  const CListDt* c = GetColumn(column);
  CRect r;
  if (!c || GetItemRect(row, &r) == LB_ERR) return false;
  // The list box supplies the vertical extent and the column the horizontal one; the left edge is
  // negative for a column scrolled partly out.
  r.left = c->m_nPos - kUnit * m_nScrollPos;
  r.right = r.left + c->m_nWidth;
  *rect = r;
  return true;
}

int CMyGrid::PostEditAction(int action) {
  // The owner receives the message unless a separate target has been set.
  CWnd* target = m_pTarget ? m_pTarget : m_pOwner;
  if (!target || !::IsWindow(target->GetSafeHwnd())) return 0;
  if (m_nCurRow < 0 || m_nCurRow >= GetCount() || m_nCurCol > kEditableColumns - 1) return 0;
  CRect cell;
  if (!GetCellRect(m_nCurRow, m_nCurCol, &cell)) return 0;
  // The pop-up is told its cell now because Finish later reports this row and column. If it cannot
  // be created, the message is still posted.
  if (CPtPopup* popup = EnsurePopup()) {
    popup->m_nRow = m_nCurRow;
    popup->m_nColumn = m_nCurCol;
  }
  if (action == kGridBeginEdit) {
    // Moves the rectangle into the owner's client coordinates, the ones from which ShowMode
    // converts its cell to the screen.
    MapWindowPoints(m_pOwner, &cell);
    m_rcEditCell = cell;
  }
  // PreTranslateMessage reads this to decide whether Escape has an edit to cancel.
  m_nLastAction = action;
  // Posted rather than sent, so the key or click handler finishes before the page acts on it.
  target->PostMessage(kGridEditMessage, static_cast<WPARAM>(action), MAKELPARAM(m_nCurCol, m_nCurRow));
  return 1;
}

void CMyGrid::DrawHeader(CDC* dc, CFont* font) {
  if (!dc || m_rcHeader.IsRectEmpty()) return;
  const int width = (m_rcHeader.Width() > m_nTotalWidth ? m_rcHeader.Width() : m_nTotalWidth) + 80;
  const int height = m_rcHeader.Height();
  // The whole header is drawn off screen at content width, and the BitBlt copies the part that
  // starts at the scroll offset. At scroll position 10 the copy starts at pixel 40.
  CDC mem;
  mem.CreateCompatibleDC(dc);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(dc, width, height);
  CBitmap* oldBitmap = mem.SelectObject(&bitmap);
  CRect whole(0, 0, width + 130, height);
  mem.DrawFrameControl(&whole, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_FLAT);
  CFont* oldFont = font ? mem.SelectObject(font) : nullptr;
  mem.SetBkMode(TRANSPARENT);
  for (int i = 0; i < m_nColumns; ++i) {
    const CListDt& c = m_arrColumns[i];
    if (c.m_nWidth <= 0) continue;
    CRect cell(c.m_nPos, 0, c.m_nPos + c.m_nWidth, height);
    mem.DrawFrameControl(&cell, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_FLAT);
    CRect text = cell;
    text.left += 4;
    // With DT_TABSTOP the second byte of the format is the tab width in characters, here 21, and
    // not a set of further flags.
    mem.DrawText(c.m_strTitle, &text, DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS | DT_TABSTOP | (21 << 8));
  }
  dc->BitBlt(m_rcHeader.left, m_rcHeader.top, m_rcHeader.Width(), height, &mem, kUnit * m_nScrollPos, 0, SRCCOPY);
  // The font and bitmap are deselected before the local objects are destroyed, since GDI will not
  // delete a bitmap that is still selected.
  if (oldFont) mem.SelectObject(oldFont);
  mem.SelectObject(oldBitmap);
  CRect frame = m_rcHeader;
  if (m_hScrollBar && ::IsWindow(m_hScrollBar)) {
    CRect bar;
    ::GetWindowRect(m_hScrollBar, &bar);
    m_pOwner->ScreenToClient(&bar);
    // Stretches the frame down to the scroll bar, so that one sunken edge surrounds header, list
    // and bar.
    frame.bottom = bar.bottom;
  }
  frame.InflateRect(2, 2);
  dc->DrawEdge(&frame, EDGE_SUNKEN, BF_RECT);
}

CPtPopup* CMyGrid::EnsurePopup() {
  // Created on first need and then reused. After a failure the pointer is null again, so the next
  // call makes a new attempt.
  if (!m_pPopup) {
    m_pPopup = new CPtPopup(m_pOwner, this);
    if (!m_pPopup->CreateWindow()) {
      delete m_pPopup;
      m_pPopup = nullptr;
      return nullptr;
    }
    m_pPopup->ShowWindow(SW_HIDE);
  }
  return m_pPopup;
}

// Catches these keys before the dialog's own keyboard handling, which would use Return for the
// default button and the arrows to move between controls.
BOOL CMyGrid::PreTranslateMessage(MSG* msg) {
  if (msg->message != WM_KEYDOWN) return FALSE;
  switch (msg->wParam) {
    case VK_RETURN:
    case VK_SPACE:
      PostEditAction(kGridBeginEdit);
      return TRUE;
    case VK_ESCAPE:
      // Once the cancel is posted the last action is no longer a begin, so a second Escape passes
      // on to the dialog.
      if (m_nLastAction != kGridBeginEdit) return FALSE;
      PostEditAction(kGridCancel);
      return TRUE;
    case VK_LEFT:
    case VK_RIGHT:
      OnKeyDown(static_cast<UINT>(msg->wParam), 1, 0);
      return TRUE;
    default:
      return FALSE;
  }
}

void CMyGrid::MoveColumn(int step) {
  const int next = m_nCurCol + step;
  // Movement stops at the first and last column and does not wrap round.
  if (next < 0 || next >= m_nColumns) return;
  m_nCurCol = next;
  if (!ScrollToColumn(-1)) Invalidate(FALSE);
}

void CMyGrid::OnKeyDown(UINT ch, UINT rep, UINT flags) {
  if (ch == VK_LEFT) {
    MoveColumn(-1);
    return;
  }
  if (ch == VK_RIGHT) {
    MoveColumn(1);
    return;
  }
  CListBox::OnKeyDown(ch, rep, flags);
}

void CMyGrid::OnCurrentCellClicked(CPoint) {
  PostEditAction(kGridBeginEdit);
}

void CMyGrid::ClickAt(UINT flags, CPoint pt) {
  if (GetCount() <= 0) return;
  // Saved because HitTestCell overwrites the current cell. Only a click on the cell that was
  // already current, and is not locked, counts as an edit; the first click on another cell just
  // moves there.
  const int oldRow = m_nCurRow, oldCol = m_nCurCol;
  if (HitTestCell(pt) && m_nCurRow == oldRow && m_nCurCol == oldCol && !GetCellFlag(m_nCurRow, m_nCurCol))
    OnCurrentCellClicked(pt);
  if (!ScrollToColumn(-1)) Invalidate(FALSE);
  CListBox::OnLButtonDown(flags, pt);
}

void CMyGrid::OnLButtonDown(UINT flags, CPoint pt) {
  ClickAt(flags, pt);
}

// Paints nothing but replaces the MFC default, which asserts; CMyList does the painting.
void CMyGrid::DrawItem(LPDRAWITEMSTRUCT) {}

LRESULT CMyGrid::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == TVXM_INPLACEEDIT) return m_pOwner && m_pOwner->m_hWnd ? m_pOwner->SendMessage(msg, wParam, lParam) : 0;
  return CListBox::WindowProc(msg, wParam, lParam);
}

void CMyGrid::MeasureItem(LPMEASUREITEMSTRUCT mis) {
  // Text heights from 9 to 31 set the row height, 12 giving 14; outside that range the proposed
  // size is left alone.
  if (m_nTextHeight > 8 && m_nTextHeight < 32) {
    mis->itemHeight = static_cast<UINT>(m_nTextHeight + 2);
    mis->itemWidth = static_cast<UINT>(m_nTotalWidth);
  }
}

void CMyList::OnCurrentCellClicked(CPoint pt) {
  const CListDt* swatchColumn = GetColumn(2);
  if (m_nColumns >= 5 && swatchColumn && GetColumnKind(m_nCurCol) == kKindColour && m_nCurCol == 2) {
    const int x = pt.x + kUnit * m_nScrollPos;
    // The clickable area is as wide as the header is high. A click there toggles the colour in
    // place, without opening an editor or posting to the page.
    if (x >= swatchColumn->m_nPos && x < swatchColumn->m_nPos + m_rcHeader.Height()) {
      const int v = _wtoi(GetCellText(m_nCurRow, m_nCurCol));
      CString text;
      // The mapping is its own inverse, so two clicks restore the number: 7 becomes -8 and then 7
      // again. Colour 0 becomes -1 and is not lost either.
      text.Format(L"%d", -1 - v);
      SetCellText(text, m_nCurRow, m_nCurCol);
      return;
    }
  }
  PostEditAction(kGridBeginEdit);
}

void CMyList::DrawItem(LPDRAWITEMSTRUCT dis) {
  // An empty list box can still ask for painting, with an item number of -1.
  if (GetCount() <= 0 || static_cast<int>(dis->itemID) < 0) return;
  CDC* dc = CDC::FromHandle(dis->hDC);
  const int row = static_cast<int>(dis->itemID);
  CString text;
  GetText(row, text);
  // Both arrays share one index: 0 greyed, inactive or locked, 1 normal, 2 the highlighted cell.
  const COLORREF textColours[3] = {GetSysColor(COLOR_GRAYTEXT), GetSysColor(COLOR_WINDOWTEXT),
                                   GetSysColor(COLOR_HIGHLIGHTTEXT)};
  const COLORREF backColours[3] = {GetSysColor(COLOR_INACTIVEBORDER), GetSysColor(COLOR_WINDOW),
                                   GetSysColor(COLOR_HIGHLIGHT)};
  const bool greyed = (dis->itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
  const bool selected = (dis->itemState & ODS_SELECTED) != 0;
  dc->SetBkMode(TRANSPARENT);
  int left = dis->rcItem.left - kUnit * m_nScrollPos;
  for (int i = 0; i < m_nColumns; ++i) {
    const CListDt& c = m_arrColumns[i];
    if (c.m_nWidth <= 0) continue;
    CRect cell(left, dis->rcItem.top, left + c.m_nWidth, dis->rcItem.bottom);
    left += c.m_nWidth;
    // Only the current column of a selected row is highlighted, which makes the row selection look
    // like a cell selection.
    int state = greyed ? 0 : (selected && i == m_nCurCol ? 2 : 1);
    if (c.m_nInactive || GetCellFlag(row, i)) state = 0;
    dc->FillSolidRect(&cell, backColours[state]);
    // Up and Down are handled by the list box, which knows nothing of m_nCurRow, so painting the
    // highlighted cell brings the current row into step.
    if (state == 2) m_nCurRow = row;
    if ((dis->itemState & ODS_FOCUS) && i == m_nCurCol) dc->DrawFocusRect(&cell);
    CString cellText = Field(text, i);
    COLORREF colour = textColours[state];
    CRect textRect = cell;
    textRect.left += g_tvxDpi.Scale(4);
    if (c.m_nKind == kKindColour && !cellText.IsEmpty()) {
      const int v = _wtoi(cellText);
      const bool unspecified = v < 0;
      // A cell value of -8 shows colour 7 as unspecified, and -257 shows 256, BYLAYER, in the same
      // way.
      const int r = Tvx_GridColourNumber(v);
      CRect swatch(cell.left + g_tvxDpi.Scale(4), cell.top + g_tvxDpi.Scale(2),
                   cell.left + g_tvxDpi.Scale(16), cell.bottom - g_tvxDpi.Scale(2));
      // BF_ADJUST shrinks the rectangle to the inside of the edge, so the fill below does not
      // cover the border.
      dc->DrawEdge(&swatch, unspecified ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_ADJUST);
      // 0 and 256 stand for by block and by layer and have no colour of their own, so their swatch
      // stays unfilled.
      if (state != 0 && r >= 1 && r <= 255) {
        dc->FillSolidRect(&swatch, static_cast<COLORREF>(acedGetRGB(r)));  // a COLORREF already
        if (unspecified) {
          CPen white(PS_SOLID, 1, RGB(255, 255, 255));
          CPen* oldPen = dc->SelectObject(&white);
          // White lines on every second pixel row mark the colour as unspecified.
          for (int y = swatch.top; y < swatch.bottom; y += 2) {
            dc->MoveTo(swatch.left, y);
            dc->LineTo(swatch.right, y);
          }
          // The pen has to leave the device context before it is destroyed at the end of this
          // block.
          dc->SelectObject(oldPen);
        }
      }
      if (unspecified) cellText.Format(L"%d", r);
      if (r == 0) cellText = L"BYBLOCK";
      if (r == 256) cellText = L"BYLAYER";
      if (unspecified) {
        colour = textColours[0];
        cellText += L"(無指定)";
      }
      textRect.left += g_tvxDpi.Scale(16);
    }
    if (!cellText.IsEmpty()) {
      dc->SetTextColor(colour);
      dc->DrawText(cellText, &textRect, DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS | DT_TABSTOP | (29 << 8));
    }
    // When column 0 is visible but its text is empty, the rest of the row is left unpainted.
    if (i == 0 && Field(text, 0).IsEmpty()) break;
  }
  // The header lies in the owner's window, so the list's own Invalidate after a scroll does not
  // reach it.
  if (m_pOwner && m_pOwner->m_hWnd) ::InvalidateRect(m_pOwner->m_hWnd, &m_rcHeader, FALSE);
}

// ---- pop-up editor ----

CPtPopup::CPtPopup(CWnd* owner, CMyGrid* grid) : m_pOwner(owner), m_pGrid(grid) {}

CPtPopup::~CPtPopup() {
  // Keeps the grid from holding a dangling pointer when the pop-up is deleted first.
  if (m_pGrid && m_pGrid->GetPopup() == this) m_pGrid->ForgetPopup();
}

BOOL CPtPopup::CreateWindow() {
  HINSTANCE inst = Tvx_CfgInstance();
  if (!tvx_find_dialog(inst, IDD))
    tvx_register_dialog(inst ? tvx_module_file_name(inst) : std::wstring(), PopupTemplate());
  // Must stay alive until Create returns, so that the template is looked up in this module.
  CAcModuleResourceOverride resources(inst);
  return Create(IDD, m_pOwner);
}

BOOL CPtPopup::OnInitDialog() {
  CDialog::OnInitDialog();
  // Until now OnCommand passed everything to the base class, so notices sent while the controls
  // were being created could not commit or cancel.
  m_bInitialising = 0;
  return TRUE;
}

void CPtPopup::PostNcDestroy() {
  CInplaceEditCtrlForPtPopup::ReleaseInstance();
}

CComboBox* CPtPopup::List(int list) {
  // List 0 belongs to mode 1 and list 3 to mode 4; the lookup depends on the four control numbers
  // being consecutive.
  if (list < 0 || list > 3) return nullptr;
  return static_cast<CComboBox*>(GetDlgItem(kPopupList0 + list));
}

int CPtPopup::FillList(int list, const CString& items) {
  CComboBox* box = List(list);
  if (!box) return 0;
  box->ResetContent();
  int n = 0;
  for (; n < 9999; ++n) {
    const CString item = Tvx_GetNthLine(items, n);
    // The first empty line ends the list, so "A\nB\n\nC" adds two items and returns 2.
    if (item.IsEmpty()) break;
    box->AddString(item);
  }
  return n;
}

void CPtPopup::Open(int mode, const CRect& cell, const CString& text) {
  if (mode == 0) {
    CEdit* edit = static_cast<CEdit*>(GetDlgItem(kPopupEdit));
    if (edit) {
      edit->SetLimitText(64);
      // ShowMode reads the text back from this control to start the in-place editor, so it must be
      // set before ShowMode runs.
      edit->SetWindowText(text);
      edit->SetSel(text.GetLength(), text.GetLength());
      edit->SendMessage(EM_SCROLLCARET);
    }
  } else if (CComboBox* box = List(mode - 1)) {
    int found = box->FindStringExact(-1, text);
    if (found < 0) {
      // Items may carry a remark in brackets, so "ABC" also finds "abc(note)". OnCommand removes
      // the remark again on commit.
      const CString prefix = text + L"(";
      for (int i = 0; i < box->GetCount(); ++i) {
        CString item;
        box->GetLBText(i, item);
        if (item.Left(prefix.GetLength()).CompareNoCase(prefix) == 0) {
          found = i;
          break;
        }
      }
    }
    // An unknown text selects the first item.
    box->SetCurSel(found < 0 ? 0 : found);
  }
  m_rcCell = cell;
  ShowMode(mode);
}

void CPtPopup::ShowMode(int mode) {
  m_nMode = mode;
  // The cell is in the owner's client coordinates, but a pop-up window is placed in screen
  // coordinates.
  CRect screen = m_rcCell;
  if (m_pOwner) m_pOwner->ClientToScreen(&screen);
  for (int id : {kPopupEdit, kPopupList0, kPopupList1, kPopupList2, kPopupList3})
    if (CWnd* w = GetDlgItem(id)) w->ShowWindow(SW_HIDE);
  m_nChanged = 0;
  if (mode >= 1 && mode <= 4) {
    CComboBox* box = List(mode - 1);
    // A combo box's height includes its drop-down part, so the extra 200 pixels make room for the
    // list while the pop-up itself stays as large as the cell.
    box->MoveWindow(0, 0, m_rcCell.Width(), m_rcCell.Height() + 200);
    MoveWindow(screen.left, screen.top, m_rcCell.Width(), m_rcCell.Height());
    box->ShowWindow(SW_SHOW);
    m_pActive = box;
    ShowWindow(SW_SHOW);
    SetFocus();
    box->ShowDropDown(TRUE);
    box->SetFocus();
    return;
  }
  MoveWindow(screen.left, screen.top, m_rcCell.Width(), m_rcCell.Height());
  ShowWindow(SW_SHOW);
  CString text;
  GetDlgItemText(kPopupEdit, text);
  CInplaceEditCtrlForPtPopup* edit = CInplaceEditCtrlForPtPopup::GetInstance();
  CRect r(0, 0, m_rcCell.Width(), m_rcCell.Height());
  edit->BeginEdit(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, r, this, kPopupInplaceEdit, m_nRow, m_nColumn,
                  text);
  if (edit->m_hWnd) {
    edit->MoveWindow(&r);
    edit->SetWindowText(text);
    edit->SetFocus();
  }
  m_pActive = edit;
}

bool CPtPopup::IsOwnControl(HWND w) const {
  // IsChild is false for the pop-up's own handle, so WindowProc compares that one separately.
  return w && m_hWnd && ::IsChild(m_hWnd, w);
}

int CPtPopup::OwnsFocus(CWnd* window) const {
  // Null asks about the window that has the focus now. The call is more than a query: when the
  // window is one of the pop-up's controls, it also moves the focus to the active editor.
  HWND w = window ? window->GetSafeHwnd() : ::GetFocus();
  if (!IsOwnControl(w)) return 0;
  if (m_pActive && m_pActive->m_hWnd && ::IsWindow(m_pActive->m_hWnd) && ::GetFocus() != m_pActive->m_hWnd)
    m_pActive->SetFocus();
  return 1;
}

// A lost focus is judged once the move is over: the focus may pass between the pop-up and its own
// controls on the way.
LRESULT CPtPopup::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kCheckFocusMessage) {
    const HWND focus = ::GetFocus();
    if (IsWindowVisible() && focus != m_hWnd && !IsOwnControl(focus)) OnCommand(IDCANCEL, 0);
    return 0;
  }
  return CDialog::WindowProc(msg, wParam, lParam);
}

void CPtPopup::HidePopup() {
  ShowWindow(SW_HIDE);
}

void CPtPopup::Finish(bool ok, const CString& text) {
  // The result is stored before the message is posted, so it is ready when the owner handles the
  // message.
  m_nChanged = ok ? 1 : 0;
  m_strResult = text;
  // Hiding comes before the editor is destroyed: the focus notices this causes then find the
  // pop-up invisible and do not start a second cancel.
  HidePopup();
  CInplaceEditCtrlForPtPopup* edit = CInplaceEditCtrlForPtPopup::GetInstance();
  if (edit->m_hWnd && ::IsWindow(edit->m_hWnd)) edit->DestroyWindow();
  if (m_pOwner && m_pOwner->m_hWnd)
    m_pOwner->PostMessage(kGridEditMessage, ok ? kGridCommit : kGridCancel, MAKELPARAM(m_nColumn, m_nRow));
}

BOOL CPtPopup::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (m_bInitialising) return CDialog::OnCommand(wParam, lParam);
  const UINT id = LOWORD(wParam), code = HIWORD(wParam);
  const bool visible = IsWindowVisible() != FALSE;
  if (id == IDOK && code == 0) {
    CString result;
    if (m_nMode >= 1 && m_nMode <= 4) {
      CComboBox* box = List(m_nMode - 1);
      const int sel = box ? box->GetCurSel() : -1;
      if (sel >= 0) box->GetLBText(sel, result);
      const int paren = result.Find(L'(');
      // Cuts the remark, so "ABC(note)" yields "ABC". The unspecified entry is kept whole, because
      // it starts with the bracket and would be cut to nothing.
      if (paren >= 0 && result != L"(無指定)") result = result.Left(paren);
    } else if (lParam) {
      const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      if (data->dwData == 1 && data->lpData) result = static_cast<const wchar_t*>(data->lpData);
    }
    Finish(true, result);
    return TRUE;
  }
  if (id == IDCANCEL && code == 0) {
    Finish(false, L"");
    return TRUE;
  }
  if (id >= kPopupList0 && id <= kPopupList3) {
    if (code == CBN_SELENDOK && visible) {
      // Posted, so the combo box finishes handling the choice before the pop-up is hidden.
      PostMessage(WM_COMMAND, IDOK);
      return TRUE;
    }
    if (code == CBN_KILLFOCUS && visible) {
      PostMessage(kCheckFocusMessage);
      return TRUE;
    }
  }
  if (id == kPopupEdit && code == EN_KILLFOCUS && visible) {
    PostMessage(kCheckFocusMessage);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CPtPopup::OnKillFocus(CWnd* next) {
  CDialog::OnKillFocus(next);
  CInplaceEditCtrlForPtPopup* edit = CInplaceEditCtrlForPtPopup::GetInstance();
  // No receiving window is known, as when another application is activated, so the editor takes
  // the focus back and the edit goes on.
  if (!next) {
    if (edit->m_hWnd && ::IsWindow(edit->m_hWnd)) edit->SetFocus();
    return;
  }
  if (IsWindowVisible() && !IsOwnControl(next->GetSafeHwnd())) PostMessage(kCheckFocusMessage);
}
