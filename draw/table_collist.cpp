/*
 * Edits the column settings of a table display type in a list turned on its side: a list row is
 * one setting, a list column from 1 on is one table column, and column 0 holds the labels.
 * LoadColumns fills the cells, a click opens an in-place edit or combo box, OnNotify writes the
 * finished text into the cell, and SaveColumns rebuilds the type from the texts. In mode 1 m_kept
 * holds the loaded records, slot c - 1 for list column c, and adding, deleting and swapping
 * columns must keep it in step so that the same record objects can go back into the type.
 */
#include "table_collist.h"

#include <algorithm>
#include <cmath>

#include "draw_helpers.h"
#include "draw_utils.h"
#include "table_inplace.h"
#include "tvx_statics.h"
#include "tvx_textcheck.h"

namespace {

// Indexed by the kRow constants, so the order here has to follow theirs.
const TCHAR* const kRowLabels[CColSettingListCtrl::kRowCount] = {
    L"項目名",         L"列幅（ｍｍ）",         L"項目名の位置合わせ", L"項目名のフィット", L"データ行の位置合わせ",
    L"データ行のフィット", L"文字スタイル", L"CSV取込列番号",      L"罫線取込列番号"};

// Fills a style cell whose name StyleKnown does not find.
constexpr COLORREF kMissingStyle = RGB(255, 254, 0);

// The two import rows share their rules: digits only, no number above 0 used twice, and no editing
// in mode 1.
bool IsImportRow(int row) {
  return row == CColSettingListCtrl::kRowCsvNo || row == CColSettingListCtrl::kRowLineNo;
}

std::vector<CString> ToVector(const CStringArray& a) {
  std::vector<CString> out;
  for (int i = 0; i < a.GetSize(); ++i) out.push_back(a.GetAt(i));
  return out;
}

}  // namespace

BEGIN_MESSAGE_MAP(CColSettingListCtrl, CMFCListCtrl)
ON_NOTIFY_REFLECT(LVN_BEGINLABELEDITW, &CColSettingListCtrl::OnBeginLabelEdit)
ON_NOTIFY_REFLECT(LVN_COLUMNCLICK, &CColSettingListCtrl::OnColumnClick)
END_MESSAGE_MAP()

CColSettingListCtrl::~CColSettingListCtrl() = default;

void CColSettingListCtrl::PreSubclassWindow() {
  CMFCListCtrl::PreSubclassWindow();
  InsertColumn(0, L"", LVCFMT_LEFT, g_tvxDpi.Scale(120));
  // The rows must exist before FillColumn can set texts in them. LoadColumns removes columns from
  // 1 on, so these labels stay.
  for (int row = 0; row < kRowCount; ++row) InsertItem(row, kRowLabels[row]);
  SetExtendedStyle(LVS_EX_GRIDLINES);
  m_styleNames.RemoveAll();
  Tvx_GetTextStyleNames(m_styleNames);
  m_basePoints.RemoveAll();
  Tvx_GetBasePointNames(m_basePoints);
  m_fitValues.RemoveAll();
  m_fitValues.Add(L"なし");
  m_fitValues.Add(L"あり");
}

void CColSettingListCtrl::OnDestroy() {
  // The editors come from global functions and are not members, so they are taken down here,
  // before the base class handles the message.
  if (CInplaceComboBoxCtrl* combo = Tvx_GetInplaceCombo(); ::IsWindow(combo->m_hWnd)) combo->DestroyWindow();
  Tvx_DestroyInplaceCombo();
  Tvx_DestroyInplaceEditNoEnter();
  m_styleNames.RemoveAll();
  m_styleChoices.RemoveAll();
  m_basePoints.RemoveAll();
  m_fitValues.RemoveAll();
  // Drops the pointers without deleting the records, which belong to the display type.
  m_kept.clear();
  CMFCListCtrl::OnDestroy();
}

// Counts the label column too: a list without data columns gives 1, which is why callers compare
// with 2. Without a header it gives 0.
int CColSettingListCtrl::GetListColumnCount() const {
  CHeaderCtrl* header = GetHeaderCtrl();
  return header ? header->GetItemCount() : 0;
}

// ---- columns -----------------------------------------------------------------------------------

void CColSettingListCtrl::InsertDataColumn(int at, const TCHAR* title) {
  InsertColumn(at, title, LVCFMT_LEFT, g_tvxDpi.Scale(100));
}

// SetItemText takes the setting as the item and the table column as the subitem. SaveColumns reads
// the same cells back, so a setting added here needs its line there as well.
void CColSettingListCtrl::FillColumn(int column, const CTableColumnSetting& record) {
  CString name;
  SetItemText(kRowName, column, record.Prompt);
  SetItemText(kRowWidth, column, Tvx_TrimRealText(record.ColWidth));
  SetItemText(kRowHeadAlign, column, Tvx_BasePointName(name, record.PrompTxtBase));
  SetItemText(kRowHeadFit, column, Tvx_YesNoText(record.PrompFitType));
  SetItemText(kRowDataAlign, column, Tvx_BasePointName(name, record.DataTxtBase));
  SetItemText(kRowDataFit, column, Tvx_YesNoText(record.DataFitType));
  SetItemText(kRowStyle, column, record.ColTxtStyle);
  SetItemText(kRowCsvNo, column, Tvx_FormatInt(record.CSVImportColNo));
  SetItemText(kRowLineNo, column, Tvx_FormatInt(record.LineImportColNo));
}

// The list shows its scroll bars only after a size change.
void CColSettingListCtrl::RefreshScrollBars() {
  CRect r;
  GetWindowRect(&r);
  // GetWindowRect gives screen coordinates, while MoveWindow expects those of the parent for a
  // child window.
  if (CWnd* parent = GetParent()) parent->ScreenToClient(&r);
  // One pixel wider without a repaint, then back with one. Both moves change the size, so OnSize
  // runs and the list takes the focus.
  MoveWindow(r.left, r.top, r.Width() + 1, r.Height(), FALSE);
  MoveWindow(r.left, r.top, r.Width(), r.Height(), TRUE);
}

bool CColSettingListCtrl::LoadColumns(CTableDisplayType* type, int mode) {
  if (!type) return false;
  // From the last to the first, so that the indexes still to be deleted stay valid. The base class
  // is named because the DeleteColumn of this class takes no index and hides it.
  for (int c = GetListColumnCount() - 1; c >= 1; --c) CListCtrl::DeleteColumn(c);
  m_kept.clear();
  m_nMode = mode;
  for (int i = 0; i < type->GetColumnCount(); ++i) {
    CTableColumnSetting* record = type->GetColumn(i);
    if (!record) continue;
    // The count is also the index behind the last column. The title is a filler until
    // RenumberColumns sets the real one.
    int column = GetListColumnCount();
    InsertDataColumn(column, L"Dummy");
    FillColumn(column, *record);
    // Null records are skipped in the list and here alike, so slots and columns stay in step.
    if (mode == 1) m_kept.push_back(record);
  }
  RefreshScrollBars();
  RenumberColumns();
  EnsureVisible(0, FALSE);
  Invalidate();
  return true;
}

bool CColSettingListCtrl::SaveColumns(CTableDisplayType& type, bool keepRecords) {
  // The kept records are the type's own: they go back into its list, the others are deleted.
  for (CTableColumnSetting* record : type.ReleaseColumns())
    if (!keepRecords || std::find(m_kept.begin(), m_kept.end(), record) == m_kept.end()) {
      // Clears the slot of a record about to be deleted; otherwise the loop below would write into
      // freed memory when the list is saved again with its records kept. Records of columns the
      // user deleted are no longer in m_kept and end here too.
      std::replace(m_kept.begin(), m_kept.end(), record, static_cast<CTableColumnSetting*>(nullptr));
      delete record;
    }
  int columns = GetListColumnCount();
  // With the label column alone the type is left with no columns, and that counts as success.
  if (columns < 2) return true;
  for (int c = 1; c < columns; ++c) {
    std::size_t slot = static_cast<std::size_t>(c - 1);
    // List column 3 takes slot 2; an empty or absent slot means a column added in the list, which
    // gets a new record.
    CTableColumnSetting* record = keepRecords && slot < m_kept.size() ? m_kept[slot] : nullptr;
    bool fresh = record == nullptr;
    if (fresh) record = new CTableColumnSetting();
    // The texts go in as they stand, since checking them is the work of ValidateColumns. In the
    // number rows _wtoi turns an empty cell into 0.
    record->Prompt = GetItemText(kRowName, c);
    record->ColWidth = GetItemText(kRowWidth, c);
    record->PrompTxtBase = TableFrame_AlignmentIndex(GetItemText(kRowHeadAlign, c));
    record->PrompFitType = Tvx_IsYesText(GetItemText(kRowHeadFit, c));
    record->DataTxtBase = TableFrame_AlignmentIndex(GetItemText(kRowDataAlign, c));
    record->DataFitType = Tvx_IsYesText(GetItemText(kRowDataFit, c));
    record->ColTxtStyle = GetItemText(kRowStyle, c);
    record->CSVImportColNo = _wtoi(GetItemText(kRowCsvNo, c));
    record->LineImportColNo = _wtoi(GetItemText(kRowLineNo, c));
    if (type.AddColumn(record) < 0) {
      if (fresh) delete record;
      return false;
    }
  }
  return true;
}

bool CColSettingListCtrl::ValidateColumns(CString& message) const {
  int columns = GetListColumnCount();
  if (columns < 2) {
    message = L"列データが1件も設定されていません。";
    return false;
  }
  for (int c = 1; c < columns; ++c) {
    CString width = GetItemText(kRowWidth, c);
    if (!Tvx_IsRealText(width) || std::fabs(_wtof(width)) < 1e-6) {
      message.Format(L"列%d 項目名[%s]の列幅は\r\n正の整数または、正の実数値で設定してください。", c,
                     static_cast<const TCHAR*>(GetItemText(kRowName, c)));
      return false;
    }
  }
  // Ties each import row to its message; both formats take the column number and then the name.
  const std::pair<int, const TCHAR*> imports[] = {
      {kRowCsvNo, L"列%d 項目名[%s]のCSV取込列番号は\r\nすでに割りあてられています。"},
      {kRowLineNo, L"列%d 項目名[%s]の罫線取込列番号は\r\nすでに割りあてられています。"}};
  for (const auto& [row, format] : imports) {
    for (int c = 1; c < columns; ++c) {
      int n = _wtoi(GetItemText(row, c));
      // 0 stands for no assignment and may occur in several columns.
      if (n == 0) continue;
      // The message names the later column of a pair: with 3, 0, 3 in columns 1 to 3 it reports
      // column 3.
      for (int later = c + 1; later < columns; ++later) {
        if (_wtoi(GetItemText(row, later)) != n) continue;
        message.Format(format, later, static_cast<const TCHAR*>(GetItemText(kRowName, later)));
        return false;
      }
    }
  }
  return true;
}

bool CColSettingListCtrl::AddColumn() {
  // The new column goes to the right of the selected one, or directly behind the labels when no
  // data column is selected.
  int at = m_nSelCol >= 1 && m_nSelCol < GetListColumnCount() ? m_nSelCol + 1 : 1;
  InsertDataColumn(at, L"列");
  std::size_t slot = static_cast<std::size_t>(at - 1);
  // Keeps m_kept in step: with column 2 selected the new one is 3, and a null enters at slot 2,
  // moving later records up. Beyond the end no entry is needed, as SaveColumns treats an absent
  // slot like a null one.
  if (slot <= m_kept.size()) m_kept.insert(m_kept.begin() + static_cast<std::ptrdiff_t>(slot), nullptr);
  // Start values for the rows from kRowWidth on, one for each row in that order; the name row
  // above them stays empty.
  const TCHAR* const values[] = {L"10", L"左中央", L"なし", L"左中央", L"なし", L"Standard", L"0", L"0"};
  for (int row = kRowWidth; row < kRowCount; ++row) SetItemText(row, at, values[row - kRowWidth]);
  RefreshScrollBars();
  RenumberColumns();
  Invalidate();
  return true;
}

bool CColSettingListCtrl::DeleteColumn() {
  if (m_nSelCol < 1 || m_nSelCol >= GetListColumnCount()) return true;
  std::size_t slot = static_cast<std::size_t>(m_nSelCol - 1);
  CListCtrl::DeleteColumn(m_nSelCol);
  // The record is just forgotten here; SaveColumns deletes it once the type has released its
  // columns.
  if (slot < m_kept.size()) m_kept.erase(m_kept.begin() + static_cast<std::ptrdiff_t>(slot));
  RenumberColumns();
  // The old index now belongs to the next column or to none, so the selection is dropped.
  m_nSelCol = -1;
  m_nSelRow = -1;
  Invalidate();
  return true;
}

bool CColSettingListCtrl::MoveColumnLeft() {
  // Column 1 cannot move left, because column 0 holds the labels.
  if (m_nSelCol < 2 || m_nSelCol >= GetListColumnCount()) return true;
  SwapColumns(m_nSelCol, m_nSelCol - 1);
  // The selection follows the moved column, and row -1 highlights it over its whole height.
  --m_nSelCol;
  m_nSelRow = -1;
  Invalidate();
  return true;
}

bool CColSettingListCtrl::MoveColumnRight() {
  if (!GetHeaderCtrl()) return false;
  int columns = GetListColumnCount();
  if (m_nSelCol < 1 || m_nSelCol >= columns - 1) return true;
  SwapColumns(m_nSelCol, m_nSelCol + 1);
  ++m_nSelCol;
  m_nSelRow = -1;
  Invalidate();
  return true;
}

bool CColSettingListCtrl::SwapColumns(int a, int b) {
  // Widths move with the texts. The titles stay, since they number the positions.
  int wa = GetColumnWidth(a), wb = GetColumnWidth(b);
  SetColumnWidth(a, wb);
  SetColumnWidth(b, wa);
  for (int row = 0; row < GetItemCount(); ++row) {
    CString ta = GetItemText(row, a), tb = GetItemText(row, b);
    SetItemText(row, a, tb);
    SetItemText(row, b, ta);
  }
  std::size_t sa = static_cast<std::size_t>(a - 1), sb = static_cast<std::size_t>(b - 1);
  std::size_t need = std::max(sa, sb) + 1;
  if (a >= 1 && b >= 1) {
    // If just one of the two slots exists, the list is filled up with nulls so that the record can
    // still move. With two slots, swapping columns 2 and 3 needs slots 1 and 2, so it grows to
    // three first.
    if (m_kept.size() < need && (sa < m_kept.size() || sb < m_kept.size())) m_kept.resize(need, nullptr);
    if (sa < m_kept.size() && sb < m_kept.size()) std::swap(m_kept[sa], m_kept[sb]);
  }
  return true;
}

bool CColSettingListCtrl::RenumberColumns() {
  for (int c = 1; c < GetListColumnCount(); ++c) {
    CString title;
    title.Format(L"列%d", c);
    LVCOLUMNW col{};
    // With the text flag alone, SetColumn leaves width and alignment as they are.
    col.mask = LVCF_TEXT;
    col.pszText = title.GetBuffer();
    SetColumn(c, &col);
    title.ReleaseBuffer();
  }
  return true;
}

// ---- editing -----------------------------------------------------------------------------------

bool CColSettingListCtrl::StyleKnown(const CString& name) const {
  // An empty name counts as unknown, so an empty style cell is coloured as missing.
  if (name.IsEmpty()) return false;
  for (int i = 0; i < m_styleNames.GetSize(); ++i)
    if (name.CompareNoCase(m_styleNames.GetAt(i)) == 0) return true;
  return false;
}

CRect CColSettingListCtrl::VisibleCell(int row, int column) {
  CRect cell, client;
  GetSubItemRect(row, column, LVIR_BOUNDS, cell);
  // For column 0 the list returns the bounds of the whole row, so the right edge is set from the
  // column width.
  cell.right = cell.left + GetColumnWidth(column);
  GetClientRect(&client);
  // Scrolls by the part that sticks out, but not so far that the left edge leaves the view. With a
  // client width of 300, a cell from 250 to 350 scrolls by 50, and one from 40 to 400 by 40
  // instead of 100.
  if (cell.right > client.right)
    Scroll(CSize(std::min(cell.right - client.right, cell.left), 0));
  else if (cell.left < 0)
    Scroll(CSize(cell.left, 0));
  // Scrolling has moved the cell, so its place is read again before it is cut to the client area.
  GetSubItemRect(row, column, LVIR_BOUNDS, cell);
  cell.right = cell.left + GetColumnWidth(column);
  cell.IntersectRect(cell, client);
  return cell;
}

void CColSettingListCtrl::EditCell(int row, int column) {
  if (row < 0 || row >= kRowCount || column < 1 || column >= GetListColumnCount()) return;
  if (m_nMode == 1 && IsImportRow(row)) return;
  CString text = GetItemText(row, column);
  if (row == kRowName || row == kRowWidth || IsImportRow(row)) {
    DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | m_dwEditStyle;
    if (IsImportRow(row)) style |= ES_NUMBER;
    CRect rect = VisibleCell(row, column);
    CInplaceEditCtrlNoEnter* edit = Tvx_GetInplaceEditNoEnter();
    edit->BeginEdit(style, rect, this, kEditorId, row, column, text, row == kRowName ? FALSE : TRUE);
    return;
  }
  const CStringArray* items = &m_basePoints;
  if (row == kRowHeadFit || row == kRowDataFit) items = &m_fitValues;
  if (row == kRowStyle) {
    m_styleChoices.RemoveAll();
    for (int i = 0; i < m_styleNames.GetSize(); ++i) {
      CString name = m_styleNames.GetAt(i);
      if (name.IsEmpty()) continue;
      name.MakeUpper();
      m_styleChoices.Add(name);
    }
    // A style the drawing lacks is added to the choices, so that the current text still has an
    // entry to be selected.
    if (!text.IsEmpty() && !StyleKnown(text)) {
      CString upper = text;
      upper.MakeUpper();
      m_styleChoices.Add(upper);
    }
    items = &m_styleChoices;
  }
  if (!EnsureVisible(row, TRUE) || GetColumnWidth(column) < 10) return;
  std::vector<CString> choices = ToVector(*items);
  // An empty cell starts on the first entry; a text that matches no entry gives -1. Case is
  // ignored, as the style choices are in upper case.
  int index = 0;
  if (!text.IsEmpty()) {
    index = -1;
    for (std::size_t i = 0; i < choices.size(); ++i)
      if (choices[i].CompareNoCase(text) == 0) index = static_cast<int>(i);
  }
  CRect rect = VisibleCell(row, column);
  int n = static_cast<int>(choices.size());
  // The height of a combo box includes its opened list, so the rectangle is extended downwards.
  // Three entries in a cell 20 high add 13 times 20, giving 280 in all.
  rect.bottom += rect.Height() * (n < 10 ? n + 10 : 11);
  Tvx_GetInplaceCombo()->BeginEdit(m_dwComboStyle, rect, this, kEditorId, row, column, choices, text, index);
}

void CColSettingListCtrl::OnLButtonDown(UINT flags, CPoint point) {
  int row = -1, column = -1;
  if ((GetStyle() & LVS_TYPEMASK) == LVS_REPORT) {
    LVHITTESTINFO hit{};
    hit.pt = point;
    row = HitTest(&hit);
    if (row >= 0) {
      CRect bounds;
      GetItemRect(row, &bounds, LVIR_BOUNDS);
      // The left bound turns negative when the list is scrolled sideways, which brings the scroll
      // position into the sum. From -50 with widths 120 and 100, column 1 covers 70 to 169, so a
      // click at 90 falls into it.
      int left = bounds.left;
      for (int c = 0; c < GetListColumnCount(); ++c) {
        int width = GetColumnWidth(c);
        if (point.x >= left && point.x < left + width) {
          column = c;
          break;
        }
        left += width;
      }
    }
  }
  // The base class handles the click before the cell is edited, so the focused state tested below
  // is the one after the click.
  CMFCListCtrl::OnLButtonDown(flags, point);
  if (row < 0 || column < 0) return;
  // With Shift or Ctrl held, the marked cell stays as it was and no editor opens.
  if (flags & (MK_SHIFT | MK_CONTROL)) return;
  m_nSelCol = column;
  m_nSelRow = row;
  Invalidate();
  if (column >= 1 && (GetItemState(row, LVIS_FOCUSED) & LVIS_FOCUSED)) EditCell(row, column);
}

BOOL CColSettingListCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* info = reinterpret_cast<NMLVDISPINFO*>(lParam);
  // Other notifications, and those of other windows, go on to the base class.
  if (!info || info->hdr.code != LVN_ENDLABELEDIT || info->hdr.hwndFrom != m_hWnd)
    return CMFCListCtrl::OnNotify(wParam, lParam, result);
  if (result) *result = 0;
  int row = info->item.iItem, column = info->item.iSubItem;
  CString text = info->item.pszText ? info->item.pszText : L"";
  int value = _wtoi(text);
  // A duplicate needs two data columns, three with the labels. The edited column is skipped in the
  // loop, so typing its own number again is accepted.
  if (IsImportRow(row) && GetListColumnCount() >= 3 && value > 0) {
    for (int c = 1; c < GetListColumnCount(); ++c) {
      if (c == column || _wtoi(GetItemText(row, c)) != value) continue;
      CWnd* owner = GetParent();
      ::MessageBoxW(owner ? owner->m_hWnd : nullptr, L"すでに割り当てられています.", L"表作成 - 表示タイプ設定 -",
                    MB_ICONWARNING);
      // Leaves before SetItemText, so the cell keeps its former number.
      return TRUE;
    }
  }
  SetItemText(row, column, text);
  return TRUE;
}

// TRUE cancels the list's own label editing, which would open on the texts of column 0.
void CColSettingListCtrl::OnBeginLabelEdit(NMHDR*, LRESULT* result) {
  *result = TRUE;
}

// A click on a header marks the whole column for the move and delete commands without opening an
// editor. Column 0 can be marked too, but those commands pass over it.
void CColSettingListCtrl::OnColumnClick(NMHDR* hdr, LRESULT* result) {
  m_nSelCol = reinterpret_cast<NMLISTVIEW*>(hdr)->iSubItem;
  m_nSelRow = -1;
  Invalidate();
  if (result) *result = 0;
}

// Scrolling ends an open cell edit first: the editor would stay where the cell was.
void CColSettingListCtrl::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
  if (GetFocus() != this) SetFocus();
  CMFCListCtrl::OnHScroll(code, pos, bar);
}

void CColSettingListCtrl::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
  if (GetFocus() != this) SetFocus();
  CMFCListCtrl::OnVScroll(code, pos, bar);
}

void CColSettingListCtrl::OnSize(UINT type, int cx, int cy) {
  CMFCListCtrl::OnSize(type, cx, cy);
  // Taking the focus moves it away from an open cell editor, as in the scroll handlers.
  SetFocus();
}

// A scripted cell edit goes the way of a click on the cell, then types the text or picks the entry.
LRESULT CColSettingListCtrl::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != TVXM_INPLACEEDIT) return CMFCListCtrl::WindowProc(msg, wParam, lParam);
  // The low word carries the row and the high word the column. lParam points to the text, so the
  // sender must be in the same process; null stands for an empty text.
  int row = LOWORD(wParam), column = HIWORD(wParam);
  if (row >= GetItemCount() || column < 1 || column >= GetListColumnCount()) return FALSE;
  SetFocus();
  // OnLButtonDown opens an editor just for a focused row, so that state is set first.
  SetItemState(row, LVIS_FOCUSED, LVIS_FOCUSED);
  CRect cell = VisibleCell(row, column);
  CPoint pt(cell.left + cell.Width() / 2, cell.top + cell.Height() / 2);
  // Sent, not posted, so that the click has been handled before the focus is examined below.
  SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
  SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
  const wchar_t* text = lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"";
  CInplaceComboBoxCtrl* combo = Tvx_GetInplaceCombo();
  // The window that has the focus now tells which kind of editor the click opened.
  CWnd* focus = GetFocus();
  if (focus && focus->m_hWnd == combo->m_hWnd) {
    int index = combo->FindStringExact(-1, text);
    if (index < 0) {
      SetFocus();
      return FALSE;
    }
    combo->SetCurSel(index);
    SetFocus();
    return TRUE;
  }
  CInplaceEditCtrlNoEnter* edit = Tvx_PeekInplaceEditNoEnter();
  if (!edit || !focus || focus->m_hWnd != edit->m_hWnd) return FALSE;
  // Selects the whole text so that the new one replaces it and is not inserted into it.
  edit->SetSel(0, -1);
  edit->ReplaceSel(text);
  SetFocus();
  return TRUE;
}

// ---- colours and drawing -----------------------------------------------------------------------

COLORREF CColSettingListCtrl::OnGetCellBkColor(int row, int column) {
  // The order of the tests decides: a missing style shows even in a selected cell, and in mode 1
  // the labels and the locked import rows keep their grey when selected.
  if (row == kRowStyle && column >= 1 && !StyleKnown(GetItemText(row, column))) return kMissingStyle;
  if (m_nMode == 1) {
    if (column == 0) return ::GetSysColor(COLOR_BTNFACE);
    if (IsImportRow(row)) return ::GetSysColor(COLOR_BTNSHADOW);
  }
  if (column == m_nSelCol && (m_nSelRow == -1 || m_nSelRow == row)) return ::GetSysColor(COLOR_HIGHLIGHT);
  if (column == 0) return ::GetSysColor(COLOR_BTNFACE);
  return static_cast<COLORREF>(SendMessage(LVM_GETBKCOLOR));
}

HFONT CColSettingListCtrl::OnGetCellFont(int, int, DWORD) {
  return nullptr;
}

void CColSettingListCtrl::DrawItem(LPDRAWITEMSTRUCT dis) {
  HDC dc = dis->hDC;
  int row = static_cast<int>(dis->itemID);
  int columns = GetListColumnCount();
  // The cells are measured once and used by two passes, all the backgrounds first and the texts
  // after them.
  std::vector<CRect> cells;
  for (int c = 0; c < columns; ++c) {
    CRect cell;
    GetSubItemRect(row, c, LVIR_BOUNDS, cell);
    cell.right = cell.left + GetColumnWidth(c);
    cell.top = dis->rcItem.top;
    cell.bottom = dis->rcItem.bottom;
    cells.push_back(cell);
  }
  for (int c = 0; c < columns; ++c) {
    CRect fill = cells[static_cast<std::size_t>(c)];
    // The label column leaves one pixel free at its right and bottom edges and gets a line near
    // its lower edge.
    if (c == 0) {
      fill.right -= 1;
      fill.bottom -= 1;
    }
    HBRUSH brush = ::CreateSolidBrush(OnGetCellBkColor(row, c));
    ::FillRect(dc, &fill, brush);
    ::DeleteObject(brush);
    if (c == 0) {
      ::MoveToEx(dc, fill.left, fill.bottom - 2, nullptr);
      ::LineTo(dc, fill.right, fill.bottom - 2);
    }
  }
  // A stock font needs no deleting, but the former font and background mode are put back at the
  // end, as the device context is not ours.
  HGDIOBJ oldFont = ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
  int oldMode = ::SetBkMode(dc, TRANSPARENT);
  for (int c = 0; c < columns; ++c) {
    CString text = GetItemText(row, c);
    CRect r = cells[static_cast<std::size_t>(c)];
    r.DeflateRect(2, 0);
    // The margin of 2 on both sides leaves nothing to draw in a column up to 4 pixels wide.
    if (text.IsEmpty() || r.Width() <= 0) continue;
    COLORREF oldColor = ::SetTextColor(dc, OnGetCellTextColor(row, c));
    ::DrawTextW(dc, text, -1, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    ::SetTextColor(dc, oldColor);
  }
  ::SetBkMode(dc, oldMode);
  ::SelectObject(dc, oldFont);
}
