#include "table_grid.h"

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

int CTvxTableGridCtrl::InsertRowAt(int row, UINT format) {
  if (GetColumnCount() <= 0) return -1;
  if (row == -1) return AppendRow(format);
  if (row < GetFixedRowCount() || row > GetRowCount()) return -1;
  int at = InsertRow(L"", row);
  if (at < 0) return -1;
  SetRowFormat(at, format);
  RenumberRows();
  ResetScrollBars();
  Invalidate();
  SetModified(TRUE);
  return at;
}

int CTvxTableGridCtrl::AppendRow(UINT format) {
  if (GetColumnCount() <= 0) return -1;
  int at = InsertRow(L"", GetRowCount());
  if (at < 0) return -1;
  SetRowFormat(at, format);
  RenumberRows();
  ResetScrollBars();
  Invalidate();
  SetModified(TRUE);
  return at;
}

int CTvxTableGridCtrl::DeleteRowAt(int row) {
  if (!DeleteRow(row)) return 0;
  RenumberRows();
  Invalidate();
  return 1;
}

void CTvxTableGridCtrl::SwapRowTexts(int a, int b) {
  int fixed = GetFixedRowCount(), n = GetRowCount();
  if (a < fixed || b < fixed || a >= n || b >= n) return;
  for (int c = GetFixedColumnCount(); c < GetColumnCount(); ++c) {
    CString ta = GetItemText(a, c), tb = GetItemText(b, c);
    SetItemText(a, c, tb);
    SetItemText(b, c, ta);
  }
  Invalidate();
}

bool CTvxTableGridCtrl::SetRowFormat(int row, UINT format) {
  if (row < GetFixedRowCount() || GetColumnCount() <= 0 || GetFixedColumnCount() >= GetColumnCount()) return false;
  for (int c = 0; c < GetColumnCount(); ++c) SetItemFormat(row, c, c < GetFixedColumnCount() ? kFixedFormat : format);
  return true;
}

void CTvxTableGridCtrl::RenumberRows() {
  for (int r = 1; r < GetRowCount(); ++r) SetItemText(r, 0, Tvx_FormatInt(r));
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
