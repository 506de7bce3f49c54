/*
 * Keeps a grid's row numbers, cell formats and texts in step while rows are added, removed or
 * swapped, and moves texts out as CSV lines or through the clipboard. Both ways of adding a row
 * end in AddRow, which formats the row before renumbering from it. Copying and pasting share the
 * table CSV helpers with a tab as separator, so a copied block can be split into cells again.
 * WindowProc ties these two to the keyboard and leaves other messages to CGridCtrl.
 */
#include "table_grid.h"

#include <cstring>

#include "table_types.h"

namespace {

constexpr UINT kFixedFormat = DT_VCENTER | DT_SINGLELINE;

}  // namespace

void CTvxTableGridCtrl::RegisterWindowClass() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  WNDCLASSW wc{0x0008 /* CS_DBLCLKS */, ::DefWindowProcW, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr,
               L"TVXGridCtrl"};
  RegisterClassW(&wc);
}

// A row equal to the row count is accepted and adds at the end: with one fixed row and four rows
// in total, 1 to 4 are valid while 0 and 5 give -1.
int CTvxTableGridCtrl::InsertRowAt(int row, UINT format) {
  if (GetColumnCount() <= 0) return -1;
  if (row == -1) return AppendRow(format);
  if (row < GetFixedRowCount() || row > GetRowCount()) return -1;
  return AddRow(row, format);
}

int CTvxTableGridCtrl::AppendRow(UINT format) {
  if (GetColumnCount() <= 0) return -1;
  return AddRow(GetRowCount(), format);
}

int CTvxTableGridCtrl::AddRow(int before, UINT format) {
  int at = InsertRow(L"", before);
  if (at < 0) return -1;
  SetRowFormat(at, format);
  // Rows below the new one have moved down by one, so their numbers are stale too; the rows above
  // are still right.
  RenumberRows(at);
  ResetScrollBars();
  Invalidate();
  // The new row's cells, not the whole grid again at every row.
  for (int c = 0; c < GetColumnCount(); ++c) SetModified(TRUE, at, c);
  return at;
}

int CTvxTableGridCtrl::DeleteRowAt(int row) {
  if (!DeleteRow(row)) return 0;
  // The following row now has the deleted row's index, so numbering restarts there; after deleting
  // the last row the loop has nothing to do.
  RenumberRows(row);
  Invalidate();
  return 1;
}

void CTvxTableGridCtrl::SwapRowTexts(int a, int b) {
  int fixed = GetFixedRowCount(), n = GetRowCount();
  if (a < fixed || b < fixed || a >= n || b >= n) return;
  for (int c = GetFixedColumnCount(); c < GetColumnCount(); ++c) {
    // Both texts are read before either is written, otherwise one would be lost. Fixed columns are
    // left out, so the row numbers stay in place.
    CString ta = GetItemText(a, c), tb = GetItemText(b, c);
    SetItemText(a, c, tb);
    SetItemText(b, c, ta);
  }
  Invalidate();
}

bool CTvxTableGridCtrl::SetRowFormat(int row, UINT format) {
  if (row < GetFixedRowCount() || GetColumnCount() <= 0 || GetFixedColumnCount() >= GetColumnCount()) return false;
  // The fixed columns keep their own single-line format whatever the caller passes for the data
  // cells.
  for (int c = 0; c < GetColumnCount(); ++c) SetItemFormat(row, c, c < GetFixedColumnCount() ? kFixedFormat : format);
  return true;
}

void CTvxTableGridCtrl::RenumberRows(int from) {
  // Starting at 1 at the lowest keeps the title row's first cell from being overwritten with a
  // number.
  for (int r = from < 1 ? 1 : from; r < GetRowCount(); ++r) SetItemText(r, 0, Tvx_FormatInt(r));
}

CString CTvxTableGridCtrl::GetRowCsvText(int row) const {
  CString line;
  for (int c = GetFixedColumnCount(); c < GetColumnCount(); ++c) {
    if (c > GetFixedColumnCount()) line += L",";
    line += TableCsv_CellText(GetItemText(row, c));
  }
  return line + L"\n";
}

CString CTvxTableGridCtrl::GetHeaderCsvText() const {
  CString text;
  for (int r = 0; r < GetFixedRowCount(); ++r) text += GetRowCsvText(r);
  return text;
}

namespace {

// Empty for an empty text, CR LF as it is, else the text in the thread's ANSI code page through the
// "ja" locale.
std::string GridTextToAnsi(const CString& text) {
  if (text.IsEmpty()) return std::string();
  if (text == L"\r\n") return "\r\n";
  tvx_setlocale(LC_ALL, "ja");
  int n = text.GetLength() * 2 + 2;
  std::string out(static_cast<size_t>(n), '\0');
  int written = WideCharToMultiByte(CP_THREAD_ACP, 0, text, text.GetLength(), &out[0], n, nullptr, nullptr);
  // The source length was passed without its terminator, so the count covers text bytes only; a
  // failed conversion returns 0 and gives an empty string.
  out.resize(written > 0 ? static_cast<size_t>(written) : 0);
  return out;
}

}  // namespace

bool CTvxTableGridCtrl::CopyToClipboard() const {
  CCellRange range = GetSelectedRange();
  if (!range.IsValid()) return false;
  std::string block;
  for (int r = range.minRow; r <= range.maxRow; ++r) {
    if (GetRowHeight(r) == 0) continue;
    CString row;
    for (int c = range.minCol; c <= range.maxCol; ++c) {
      if (GetColumnWidth(c) == 0) continue;
      // An unselected cell inside the range leaves its field empty but still gets its tab, so
      // later columns stay aligned. Hidden rows and columns, those of size 0, are left out
      // entirely.
      if (GetItemState(r, c) & GVIS_SELECTED) row += TableCsv_CellText(GetItemText(r, c));
      if (c < range.maxCol) row += L"\t";
    }
    row += L"\r\n";
    block += GridTextToAnsi(row);
  }
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, block.size() + 1);
  if (!mem) return false;
  char* data = static_cast<char*>(GlobalLock(mem));
  std::memcpy(data, block.c_str(), block.size() + 1);
  GlobalUnlock(mem);
  if (!OpenClipboard(m_hWnd)) {
    // The block is still ours here; once SetClipboardData has accepted it, the system owns it and
    // it must not be freed.
    GlobalFree(mem);
    return false;
  }
  EmptyClipboard();
  SetClipboardData(CF_TEXT, mem);
  CloseClipboard();
  return true;
}

bool CTvxTableGridCtrl::PasteFromClipboard(CCellID target, bool selectPasted) {
  if (!target.IsValid() || !IsCellEditable(target.row, target.col)) return false;
  if (!IsClipboardFormatAvailable(CF_TEXT) || !OpenClipboard(m_hWnd)) return false;
  std::string bytes;
  if (HANDLE mem = GetClipboardData(CF_TEXT)) {
    if (const char* data = static_cast<const char*>(GlobalLock(mem))) bytes = data;
    GlobalUnlock(mem);
  }
  CloseClipboard();
  std::wstring text = tvx_ansi_to_wide(bytes);
  TableCsvRows rows;
  if (!TableCsv_SplitText(text.c_str(), L'\t', rows)) {
    TableCsv_FreeRows(rows);
    return false;
  }
  int lastRow = target.row, lastCol = target.col;
  for (size_t i = 0; i < rows.size(); ++i) {
    const TableCsvRow* row = rows[i];
    if (!row) continue;
    for (int j = 0; j < row->GetSize(); ++j) {
      int r = target.row + static_cast<int>(i), c = target.col + j;
      // Pasting doesn't enlarge the grid: with five rows and target row 3, the first two pasted
      // rows land in 3 and 4 and a third is dropped.
      if (r >= GetRowCount() || c >= GetColumnCount()) continue;
      ValidateAndModifyCellContents(r, c, row->GetAt(j));
      SetItemState(r, c, GetItemState(r, c) & ~(GVIS_SELECTED | GVIS_FIXED | GVIS_FOCUSED));
      lastRow = std::max(lastRow, r);
      lastCol = std::max(lastCol, c);
    }
  }
  TableCsv_FreeRows(rows);
  if (selectPasted)
    SetSelectedRange(target.row, target.col, lastRow, lastCol, FALSE, TRUE);
  else
    SetSelectedRange(CCellRange());
  Invalidate();
  return true;
}

LRESULT CTvxTableGridCtrl::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  if (msg == WM_KEYDOWN && ctrl && (wParam == 'C' || wParam == 'V')) {
    if (wParam == 'C')
      CopyToClipboard();
    else
      PasteFromClipboard(GetFocusCell(), true);
    return 0;
  }
  if (msg == WM_LBUTTONDOWN && (wParam & MK_CONTROL)) {
    CCellID c = GetCellFromPt(CPoint(lParam));
    if (c.IsValid() && IsCellSelected(c.row, c.col)) {
      SetSelectedRange(CCellRange());
      Invalidate();
      return 0;
    }
  }
  return CGridCtrl::WindowProc(msg, wParam, lParam);
}
