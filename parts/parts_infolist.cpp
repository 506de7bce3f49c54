/*
 * Turns a click on a cell of a report-view list into an edit of that cell. A left click is
 * resolved to row and column, checked against the list's edit style, the editable columns and the
 * row's item, and then the shared editor is placed over the cell. The typed text comes back as an
 * end-of-edit notification, either reflected or through OnNotify, and both ways end in
 * StoreEditedText. Each row's item data is a CPartsInfoItem pointer that the list reads but never
 * frees.
 */
#include "parts_infolist.h"

#include <algorithm>

#include "parts_info_def.h"
#include "tvx_inplace.h"

namespace {

bool IsBalloonNoItem(const CPartsInfoItem* item) {
  return item && item->Name.CompareNoCase(L"BALLOONNO") == 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CPartsInfoInsListCtrl, CListCtrl)
ON_NOTIFY_REFLECT(LVN_BEGINLABELEDIT, &CPartsInfoInsListCtrl::OnBeginLabelEdit)
ON_NOTIFY_REFLECT(LVN_ENDLABELEDIT, &CPartsInfoInsListCtrl::OnEndLabelEdit)
END_MESSAGE_MAP()

void CPartsInfoInsListCtrl::SetColumnEditable(int column, bool editable) {
  auto at = std::find(m_editableColumns.begin(), m_editableColumns.end(), column);
  if (editable && at == m_editableColumns.end()) m_editableColumns.push_back(column);
  if (!editable && at != m_editableColumns.end()) m_editableColumns.erase(at);
}

bool CPartsInfoInsListCtrl::IsEditableColumn(int column) const {
  return std::find(m_editableColumns.begin(), m_editableColumns.end(), column) != m_editableColumns.end();
}

CPartsInfoItem* CPartsInfoInsListCtrl::RowItem(int row) const {
  if (row < 0 || row >= GetItemCount()) return nullptr;
  return reinterpret_cast<CPartsInfoItem*>(GetItemData(row));
}

// Both outputs are -1 unless a cell is hit. With full-row selection the control names the row
// itself; otherwise the visible rows are searched by their bounds.
bool CPartsInfoInsListCtrl::HitTestCell(CPoint pt, int& row, int& column) const {
  row = -1;
  column = -1;
  if ((GetStyle() & LVS_TYPEMASK) != LVS_REPORT) return false;
  int first = GetTopIndex();
  int last = GetItemCount();
  if (GetExtendedStyle() & LVS_EX_FULLROWSELECT) {
    first = HitTest(pt);
    if (first < 0) return false;
    last = first + 1;
  } else {
    // One row more than fits completely, so that a partly visible last row can be hit too.
    last = std::min(last, first + GetCountPerPage() + 1);
  }
  CHeaderCtrl* header = GetHeaderCtrl();
  int columns = header ? header->GetItemCount() : 0;
  for (int r = first; r < last; ++r) {
    CRect bounds;
    if (!GetItemRect(r, &bounds, LVIR_BOUNDS)) continue;
    if (pt.y < bounds.top || pt.y >= bounds.bottom) continue;
    // The left bound goes negative when the list is scrolled sideways, so the running sum of
    // column widths stays in client coordinates.
    int left = bounds.left;
    for (int c = 0; c < columns; ++c) {
      int width = GetColumnWidth(c);
      // The right edge counts as inside: with widths 100 and 80 from 0, x = 100 still belongs to
      // column 0 and x = 101 to column 1.
      if (pt.x >= left && pt.x <= left + width) {
        row = r;
        column = c;
        return true;
      }
      left += width;
    }
  }
  return false;
}

void CPartsInfoInsListCtrl::OnLButtonDown(UINT flags, CPoint pt) {
  int row = -1, column = -1;
  // A click that hits no cell ends here without reaching the base class, so it does not change the
  // selection.
  if (!HitTestCell(pt, row, column)) return;
  CListCtrl::OnLButtonDown(flags, pt);
  // Shift and Ctrl clicks only change the selection; they never open the editor.
  if (flags & (MK_SHIFT | MK_CONTROL)) return;
  CPartsInfoItem* item = RowItem(row);
  if (!(GetStyle() & LVS_EDITLABELS) || !IsEditableColumn(column) || !item || !item->IsUsed()) return;
  SetFocus();
  BeginCellEdit(row, column, GetItemText(row, column), IsBalloonNoItem(item));
}

void CPartsInfoInsListCtrl::BeginCellEdit(int row, int column, const CString& text, bool number) {
  CInplaceEditCtrl* editor = Tvx_CreateInplaceEdit();
  CRect cell;
  GetItemRect(row, &cell, LVIR_BOUNDS);
  int left = cell.left;
  for (int c = 0; c < column; ++c) left += GetColumnWidth(c);
  int width = GetColumnWidth(column);
  CRect client;
  GetClientRect(&client);
  // Brings the cell into view before the editor is placed. In a client area 300 wide, a column at
  // 250 with width 100 scrolls by 50 and then lies at 200 to 300; a column starting outside the
  // area is scrolled to its left edge.
  if (left >= client.left && left <= client.right) {
    if (left + width > client.right) Scroll(CSize(left + width - client.right, 0));
  } else {
    Scroll(CSize(left - client.left, 0));
  }
  // The scrolling moved the cells, so the position is measured again; a column wider than the list
  // is cut at the client edge.
  GetItemRect(row, &cell, LVIR_BOUNDS);
  left = cell.left;
  for (int c = 0; c < column; ++c) left += GetColumnWidth(c);
  CRect rect(left, cell.top, std::min<int>(left + width, client.right), cell.bottom);
  DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | (number ? m_nNumberEditStyle : m_nTextEditStyle);
  editor->BeginEdit(style, rect, this, static_cast<UINT>(GetDlgCtrlID()), row, column, text);
}

void CPartsInfoInsListCtrl::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  // Taking the focus first means an open editor loses it before the cells move beneath it.
  if (GetFocus() != this) SetFocus();
  CListCtrl::OnHScroll(code, pos, bar);
}

void CPartsInfoInsListCtrl::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  if (GetFocus() != this) SetFocus();
  CListCtrl::OnVScroll(code, pos, bar);
}

// The platform's own label editing would edit column 0, the titles.
void CPartsInfoInsListCtrl::OnBeginLabelEdit(NMHDR* nm, LRESULT* result) {
  auto* info = reinterpret_cast<NMLVDISPINFO*>(nm);
  *result = IsEditableColumn(info->item.iSubItem) ? 0 : 1;
}

void CPartsInfoInsListCtrl::OnEndLabelEdit(NMHDR* nm, LRESULT* result) {
  StoreEditedText(reinterpret_cast<NMLVDISPINFO*>(nm));
  *result = 0;
}

void CPartsInfoInsListCtrl::StoreEditedText(const NMLVDISPINFO* info) {
  // A null text is how the platform reports a cancelled edit; the cell then keeps its text.
  if (!info || !info->item.pszText) return;
  // Only the cell's text changes here; the CPartsInfoItem behind the row keeps its old value.
  SetItemText(info->item.iItem, info->item.iSubItem, info->item.pszText);
}

// The shared editor is the list's child: its report arrives here, not at the dialog.
BOOL CPartsInfoInsListCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* info = reinterpret_cast<NMLVDISPINFO*>(lParam);
  if (info && info->hdr.code == LVN_ENDLABELEDIT && info->hdr.hwndFrom == m_hWnd) {
    StoreEditedText(info);
    if (result) *result = 0;
    return TRUE;
  }
  return CListCtrl::OnNotify(wParam, lParam, result);
}

// A scripted cell edit goes the way of a click: the same checks, the same editor, typed text.
LRESULT CPartsInfoInsListCtrl::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != TVXM_INPLACEEDIT) return CListCtrl::WindowProc(msg, wParam, lParam);
  // The row is in the low word and the column in the high word; lParam is the new text, where null
  // means empty.
  int row = LOWORD(wParam), column = HIWORD(wParam);
  if (row >= GetItemCount()) return FALSE;
  CRect cell;
  if (!GetItemRect(row, &cell, LVIR_BOUNDS)) return FALSE;
  int left = cell.left;
  for (int c = 0; c < column; ++c) left += GetColumnWidth(c);
  CPoint pt(left + GetColumnWidth(column) / 2, (cell.top + cell.bottom) / 2);
  SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
  SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
  CInplaceEditCtrl* editor = Tvx_CreateInplaceEdit();
  // The click may have been refused by the checks, and the editor is shared, so it must have a
  // window that is a child of this very list before text goes into it.
  if (!editor->m_hWnd || !::IsWindow(editor->m_hWnd) || ::GetParent(editor->m_hWnd) != m_hWnd) return FALSE;
  editor->SetSel(0, -1);
  editor->ReplaceSel(lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"");
  SetFocus();
  return TRUE;
}

void Tvx_CollectListItemData(const CListCtrl* list, std::vector<CPartsInfoItem*>& out) {
  if (!list) return;
  for (int i = 0; i < list->GetItemCount(); ++i) out.push_back(reinterpret_cast<CPartsInfoItem*>(list->GetItemData(i)));
}
