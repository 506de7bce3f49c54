/*
 * Keeps an editable report list: a click is mapped to a cell, the shared in-place editor opens
 * over it, and the editor's closing report writes the text back into the row. Columns are stored
 * by index, while their order on screen can differ, so whatever depends on position walks the
 * header's order array first. Sorting works from a snapshot of the column's texts keyed by row
 * data, which the comparison reads while rows are being moved. The free functions after the class
 * supply the cell geometry, row texts and CSV lines.
 */
#include "parts_bomlist.h"

#include <algorithm>
#include <cwchar>

#include "parts_files.h"
#include "parts_info_def.h"
#include "tvx_inplace.h"

namespace {

bool Contains(const std::vector<int>& set, int column) {
  return std::find(set.begin(), set.end(), column) != set.end();
}

// Keeps each column at most once in the set, so repeating a call with the same state changes
// nothing.
void Switch(std::vector<int>& set, int column, bool on) {
  auto at = std::find(set.begin(), set.end(), column);
  if (on && at == set.end()) set.push_back(column);
  if (!on && at != set.end()) set.erase(at);
}

// A list without a header counts as having no columns, which makes the column loops below do
// nothing.
int ColumnCount(const CListCtrl* list) {
  CHeaderCtrl* header = list->GetHeaderCtrl();
  return header ? header->GetItemCount() : 0;
}

// The cell's left edge and width in client coordinates, the columns walked in display order.
bool CellSpan(const CListCtrl* list, int row, int column, int& left, int& width) {
  CRect bounds;
  if (!list->GetItemRect(row, &bounds, LVIR_BOUNDS)) return false;
  std::vector<int> order;
  Tvx_GetColumnOrder(list, order);
  // A list scrolled sideways has a negative left bound, so the sums are client coordinates
  // already: bound -30 and displayed widths 50 and 80 put the second column at 20.
  left = bounds.left;
  for (int c : order) {
    if (c == column) {
      width = list->GetColumnWidth(c);
      return true;
    }
    left += list->GetColumnWidth(c);
  }
  // For an unknown column, left has run past the last column and width is unset; use them only
  // after true.
  return false;
}

int RowOfData(const CListCtrl* list, LPARAM data) {
  for (int i = 0; i < list->GetItemCount(); ++i)
    if (static_cast<LPARAM>(list->GetItemData(i)) == data) return i;
  return -1;
}

}  // namespace

BEGIN_MESSAGE_MAP(CBomListCtrl, CMFCListCtrl)
ON_NOTIFY_REFLECT(LVN_BEGINLABELEDIT, &CBomListCtrl::OnBeginLabelEdit)
ON_NOTIFY_REFLECT(LVN_ENDLABELEDIT, &CBomListCtrl::OnEndLabelEdit)
END_MESSAGE_MAP()

void CBomListCtrl::ClearEditColumns() {
  m_textColumns.clear();
  m_numberColumns.clear();
}

void CBomListCtrl::SetTextEditColumn(int column, bool on) {
  Switch(m_textColumns, column, on);
}

void CBomListCtrl::SetNumberEditColumn(int column, bool on) {
  Switch(m_numberColumns, column, on);
}

bool CBomListCtrl::IsTextEditColumn(int column) const {
  return Contains(m_textColumns, column);
}

bool CBomListCtrl::IsNumberEditColumn(int column) const {
  return Contains(m_numberColumns, column);
}

void CBomListCtrl::SetColumnItem(int column, CPartsInfoItem* item) {
  if (column < 0) return;
  // Skipped columns are filled with null: setting column 3 first makes four entries, 0 to 2
  // without an item.
  if (m_columnItems.size() <= static_cast<size_t>(column)) m_columnItems.resize(static_cast<size_t>(column) + 1);
  m_columnItems[static_cast<size_t>(column)] = item;
}

CPartsInfoItem* CBomListCtrl::ColumnItem(int column) const {
  return column >= 0 && static_cast<size_t>(column) < m_columnItems.size() ? m_columnItems[static_cast<size_t>(column)]
                                                                             : nullptr;
}

// Appends to out without clearing it. Columns without an item add a null, so positions in out
// still match the columns walked.
void CBomListCtrl::GetColumnItems(std::vector<CPartsInfoItem*>& out, const std::vector<int>* order) const {
  if (order) {
    for (int c : *order) out.push_back(ColumnItem(c));
    return;
  }
  for (int c = 0; c < ColumnCount(this); ++c) out.push_back(ColumnItem(c));
}

void CBomListCtrl::GetHeaderCsvLine(CString& out, const std::vector<int>& order) const {
  std::vector<CPartsInfoItem*> items;
  GetColumnItems(items, &order);
  CStringArray titles;
  // A column without an item still adds an empty title, which keeps the header line as long as the
  // row lines.
  for (CPartsInfoItem* item : items) titles.Add(item ? item->Title : CString());
  Tvx_JoinComma(out, titles);
}

// Only leading digits count: "12a" reads as 12 and a text without digits as 0. "9" against "10"
// gives -1, where a text comparison would put "10" first.
int Tvx_CompareBalloonNumbers(const CString& a, const CString& b) {
  if (a.IsEmpty() || b.IsEmpty()) return a.IsEmpty() == b.IsEmpty() ? 0 : (a.IsEmpty() ? 1 : -1);
  long x = std::wcstol(a.GetString(), nullptr, 10), y = std::wcstol(b.GetString(), nullptr, 10);
  return x < y ? -1 : 1;
}

void CBomListCtrl::Sort(int column, BOOL ascending, BOOL add) {
  m_sortTexts.clear();
  // For a repeated data value emplace keeps the first row's text, the same row RowOfData would
  // find.
  for (int row = 0; row < GetItemCount(); ++row)
    m_sortTexts.emplace(static_cast<LPARAM>(GetItemData(row)), GetItemText(row, column));
  // The flag is set only while the snapshot is filled, since OnCompareItems takes a data value
  // missing from it as an empty text.
  m_bSorting = true;
  CMFCListCtrl::Sort(column, ascending, add);
  m_bSorting = false;
  m_sortTexts.clear();
}

// a and b are item data, not row indexes. Outside Sort the row is searched and its cell read live,
// which costs a scan of the list per text.
int CBomListCtrl::OnCompareItems(LPARAM a, LPARAM b, int column) {
  auto text = [&](LPARAM data) {
    if (m_bSorting) {
      auto it = m_sortTexts.find(data);
      return it == m_sortTexts.end() ? CString() : it->second;
    }
    int row = RowOfData(this, data);
    return row < 0 ? CString() : GetItemText(row, column);
  };
  CString x = text(a), y = text(b);
  CPartsInfoItem* item = ColumnItem(column);
  if (item && item->Name == L"BALLOONNO") return Tvx_CompareBalloonNumbers(x, y);
  // Other columns compare by character code, so case counts and "10" comes before "9".
  int r = std::wcscmp(x.GetString(), y.GetString());
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

COLORREF CBomListCtrl::OnGetCellBkColor(int row, int) {
  return (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_WINDOW);
}

void CBomListCtrl::OnLButtonDown(UINT flags, CPoint pt) {
  int row = -1, column = -1;
  // A click beside the cells stops here before the base class sees it, so the selection stays as
  // it was.
  if (!Tvx_HitTestCell(this, pt, row, column)) return;
  CMFCListCtrl::OnLButtonDown(flags, pt);
  // Clicks with Shift or Ctrl only change the selection; the editor opens on a plain click.
  if (flags & (MK_SHIFT | MK_CONTROL)) return;
  if (!(GetStyle() & LVS_EDITLABELS)) return;
  // A column in both sets is edited as a number.
  bool number = IsNumberEditColumn(column);
  if (!number && !IsTextEditColumn(column)) return;
  SetFocus();
  Tvx_BeginCellEdit(this, row, column, GetItemText(row, column), number ? m_nNumberEditStyle : m_nTextEditStyle);
}

void CBomListCtrl::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  // Takes the focus away from an editor still open over a cell before the cells move beneath it.
  if (GetFocus() != this) SetFocus();
  CMFCListCtrl::OnHScroll(code, pos, bar);
}

void CBomListCtrl::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  if (GetFocus() != this) SetFocus();
  CMFCListCtrl::OnVScroll(code, pos, bar);
}

// A non-zero result cancels the edit, so a column in neither set stays read-only.
void CBomListCtrl::OnBeginLabelEdit(NMHDR* nm, LRESULT* result) {
  auto* info = reinterpret_cast<NMLVDISPINFO*>(nm);
  *result = IsTextEditColumn(info->item.iSubItem) || IsNumberEditColumn(info->item.iSubItem) ? 0 : 1;
}

void CBomListCtrl::OnEndLabelEdit(NMHDR* nm, LRESULT* result) {
  auto* info = reinterpret_cast<NMLVDISPINFO*>(nm);
  // A null text means the edit was cancelled and the cell keeps its content. The text is stored
  // here, so the zero result only stops the control from storing a label itself.
  if (info && info->item.pszText) SetItemText(info->item.iItem, info->item.iSubItem, info->item.pszText);
  *result = 0;
}

// The shared editor is the list's child: its end-of-edit report arrives here.
BOOL CBomListCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* info = reinterpret_cast<NMLVDISPINFO*>(lParam);
  // The sender is compared with the list's own handle; notifications from other children, such as
  // the header, go on to the base class.
  if (info && info->hdr.code == LVN_ENDLABELEDIT && info->hdr.hwndFrom == m_hWnd) {
    if (info->item.pszText) SetItemText(info->item.iItem, info->item.iSubItem, info->item.pszText);
    if (result) *result = 0;
    return TRUE;
  }
  return CMFCListCtrl::OnNotify(wParam, lParam, result);
}

// A scripted cell edit goes the way of a click on the cell, then types the text.
LRESULT CBomListCtrl::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != TVXM_INPLACEEDIT) return CMFCListCtrl::WindowProc(msg, wParam, lParam);
  // The row is in the low word and the column in the high word: 0x00020005 is row 5, column 2.
  int row = LOWORD(wParam), column = HIWORD(wParam);
  int left = 0, width = 0;
  if (row >= GetItemCount() || !CellSpan(this, row, column, left, width)) return FALSE;
  CRect client;
  GetClientRect(&client);
  if (left < 0 || left + width > client.right) {
    CRect cell;
    Tvx_ScrollCellIntoView(this, column, row, cell);
    // Scrolling has moved the cell, so its span is read again before the click point is computed.
    CellSpan(this, row, column, left, width);
  }
  CRect bounds;
  GetItemRect(row, &bounds, LVIR_BOUNDS);
  CPoint pt(left + width / 2, (bounds.top + bounds.bottom) / 2);
  // Sent rather than posted, so OnLButtonDown has finished before the editor is checked below.
  SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
  SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
  CInplaceEditCtrl* editor = Tvx_CreateInplaceEdit();
  // The editor is shared, so a live window alone proves nothing: it must be a child of this list.
  // A click on a read-only column can end here with FALSE.
  if (!editor->m_hWnd || !::IsWindow(editor->m_hWnd) || ::GetParent(editor->m_hWnd) != m_hWnd) return FALSE;
  editor->SetSel(0, -1);
  editor->ReplaceSel(lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"");
  SetFocus();
  return TRUE;
}

void Tvx_GetColumnOrder(const CListCtrl* list, std::vector<int>& out) {
  const int n = ColumnCount(list);
  std::vector<int> order(static_cast<size_t>(n));
  // Index order is filled in first and remains as the answer if the header's array cannot be read.
  for (int i = 0; i < n; ++i) order[static_cast<size_t>(i)] = i;
  if (n > 0) list->GetColumnOrderArray(order.data(), n);
  out.insert(out.end(), order.begin(), order.end());
}

void Tvx_GetRowTexts(const CListCtrl* list, int row, CStringArray& out, const std::vector<int>* order) {
  if (order) {
    for (int c : *order) out.Add(list->GetItemText(row, c));
    return;
  }
  for (int c = 0; c < ColumnCount(list); ++c) out.Add(list->GetItemText(row, c));
}

void Tvx_GetRowCsvLine(const CListCtrl* list, CString& out, int row, const std::vector<int>* order) {
  CStringArray texts;
  Tvx_GetRowTexts(list, row, texts, order);
  Tvx_JoinComma(out, texts);
}

bool Tvx_HitTestCell(const CListCtrl* list, CPoint pt, int& row, int& column) {
  row = column = -1;
  if ((list->GetStyle() & LVS_TYPEMASK) != LVS_REPORT) return false;
  const int first = list->GetTopIndex();
  // One row beyond the full page takes in a partly visible last row; the item count caps it. Top
  // 10, page 5 and 12 items give rows 10 and 11.
  const int last = std::min(list->GetItemCount(), first + list->GetCountPerPage() + 1);
  std::vector<int> order;
  Tvx_GetColumnOrder(list, order);
  for (int r = first; r < last; ++r) {
    CRect bounds;
    // The bottom edge belongs to the next row, as the right edge does to the next column, so a
    // point matches one cell at most.
    if (!list->GetItemRect(r, &bounds, LVIR_BOUNDS) || pt.y < bounds.top || pt.y >= bounds.bottom) continue;
    int left = bounds.left;
    for (int c : order) {
      int width = list->GetColumnWidth(c);
      if (pt.x >= left && pt.x < left + width) {
        row = r;
        column = c;
        return true;
      }
      left += width;
    }
  }
  return false;
}

void Tvx_ScrollCellIntoView(CListCtrl* list, int column, int row, CRect& out) {
  int left = 0, width = 0;
  if (!CellSpan(list, row, column, left, width)) return;
  CRect client;
  list->GetClientRect(&client);
  const int c = client.Width();
  // A cell outside on the left, or starting beyond the right edge, is scrolled to the left edge.
  // One cut off on the right moves just far enough: left 250, width 100 and client 300 scroll by
  // 50.
  if (left < 0 || left > c)
    list->Scroll(CSize(left, 0));
  else if (left + width > c)
    list->Scroll(CSize(left + width - c, 0));
  // Measured again because the scroll range can stop the list short of the requested distance.
  CellSpan(list, row, column, left, width);
  CRect bounds;
  list->GetItemRect(row, &bounds, LVIR_BOUNDS);
  out = CRect(left, bounds.top, left + width, bounds.bottom);
}

void Tvx_BeginCellEdit(CListCtrl* list, int row, int column, const CString& text, DWORD style) {
  CInplaceEditCtrl* editor = Tvx_CreateInplaceEdit();
  CRect cell;
  // Scrolling comes first, since the editor is placed on the rectangle the cell has afterwards.
  Tvx_ScrollCellIntoView(list, column, row, cell);
  editor->BeginEdit(WS_CHILD | WS_VISIBLE | WS_BORDER | style, cell, list, static_cast<UINT>(list->GetDlgCtrlID()),
                    row, column, text);
}
