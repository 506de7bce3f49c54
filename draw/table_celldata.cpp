/*
 * Turns table texts from several sources into string map entries and writes them back into a grid.
 * The From functions and the remap first call Begin, which creates or empties the map, then take
 * the bounds from their source and store texts through Put under keys that count from 0 behind any
 * fixed or header rows. GetText and ToGrid look up the same keys. Put needs the map that Begin
 * makes, and Release, also run by the destructor, deletes it.
 */
#include "table_celldata.h"

#include <algorithm>
#include <cmath>

#include "table_types.h"

namespace {

// "<row>-<col>"; built by hand, as the monitor builds a key for every cell of a table on each
// cursor move.
void AppendNumber(wchar_t*& out, int v) {
  if (v < 0) {
    *out++ = L'-';
    v = -v;
  }
  // An int has at most ten digits, so twelve places are enough. They are gathered last digit
  // first: 120 is stored as 0, 2, 1 and copied out backwards.
  wchar_t digits[12];
  int n = 0;
  // The body runs before the test, so that 0 still yields one digit.
  do {
    digits[n++] = static_cast<wchar_t>(L'0' + v % 10);
    v /= 10;
  } while (v > 0);
  while (n > 0) *out++ = digits[--n];
}

// The hyphen keeps the pairs apart: row 1, column 12 gives "1-12" and row 11, column 2 gives
// "11-2", where bare digits would both give "112".
CString Key(int row, int col) {
  wchar_t buf[32];
  wchar_t* out = buf;
  AppendNumber(out, row);
  *out++ = L'-';
  AppendNumber(out, col);
  *out = 0;
  return CString(buf);
}

}  // namespace

CString TableCell_StripWidthCode(const CString& text) {
  // Only the "W" of the code has a case; ";" and "}" are found the same in either.
  const int n = text.GetLength();
  auto isW = [](wchar_t c) { return c == L'W' || c == L'w'; };
  if (n >= 3 && text[0] == L'{' && text[1] == L'\\' && isW(text[2])) {
    // For "{\W0.78;ab}" the semicolon is at 7 and the brace at 10, the last of 11 characters, so
    // Mid(8, 2) returns "ab". If the first brace after the semicolon is not the last character,
    // the text stays as it is.
    int p = text.Find(L';', 3);
    int close = p > 0 ? text.Find(L'}', p) : -1;
    if (p > 0 && close == n - 1) return text.Mid(p + 1, close - p - 1);
  } else if (n >= 2 && text[0] == L'\\' && isW(text[1])) {
    int p = text.Find(L';');
    if (p > 0) return text.Mid(p + 1);
  }
  return text;
}

CString TableCell_Unwrap(const CString& text) {
  CString t = TableCell_StripWidthCode(text);
  // Raw line feeds become "\P" first, the CR LF pairs before the single ones, so that a pair
  // counts as one break and leaves no stray CR. The last step then turns every "\P" into CR LF.
  if (t.Find(L'\n') >= 0) {
    t.Replace(L"\r\n", L"\\P");
    t.Replace(L"\n", L"\\P");
  }
  if (t.Find(L"\\P") >= 0) t.Replace(L"\\P", L"\r\n");
  return t;
}

// Empties the map but keeps it, so HasData stays true; after Release it is false.
void CTableCellData::Clear() {
  if (m_map) m_map->RemoveAll();
}

void CTableCellData::Release() {
  delete m_map;
  m_map = nullptr;
}

void CTableCellData::Begin() {
  if (!m_map)
    m_map = new CMapStringToString;
  else
    m_map->RemoveAll();
}

void CTableCellData::Put(int row, int col, const CString& text) {
  m_map->SetAt(Key(row, col), text);
}

// False both without a map and for a cell that was never stored; out then keeps its value.
bool CTableCellData::GetText(int row, int col, CString& out) const {
  return m_map && m_map->Lookup(Key(row, col), out);
}

bool CTableCellData::FromGrid(const CGridCtrl* grid) {
  if (!grid) return false;
  Begin();
  m_colEnd = grid->GetColumnCount();
  m_firstCol = grid->GetFixedColumnCount();
  m_rowEnd = grid->GetRowCount();
  m_firstRow = grid->GetFixedRowCount();
  // With one fixed row and one fixed column, grid cell (1, 1) is stored as "0-0".
  for (int r = m_firstRow; r < m_rowEnd; ++r)
    for (int c = m_firstCol; c < m_colEnd; ++c) Put(r - m_firstRow, c - m_firstCol, grid->GetItemText(r, c));
  return true;
}

bool CTableCellData::RemapFromGrid(const CGridCtrl* grid, const CTableDisplayType* type,
                                   std::vector<const CTableColumnSetting*> before, std::vector<int>& widths) {
  widths.clear();
  if (!grid || !type) return false;
  Begin();
  m_firstCol = grid->GetFixedColumnCount();
  m_rowEnd = grid->GetRowCount();
  m_firstRow = grid->GetFixedRowCount();
  const int columns = type->GetColumnCount();
  for (int i = 0; i < columns; ++i) {
    const CTableColumnSetting* column = type->GetColumn(i);
    // A null column is not searched for, as it would match an entry of the before list already set
    // to null. With A, B before and B, C now, B is found at 1 and reads that grid column, while C
    // counts as new.
    auto old = column ? std::find(before.begin(), before.end(), column) : before.end();
    const int j = old == before.end() ? -1 : static_cast<int>(old - before.begin());
    const int gridCol = j + m_firstCol;
    // A column the grid no longer has (a shorter grid than the list) counts as new.
    const bool kept = j >= 0 && gridCol < grid->GetColumnCount();
    for (int r = m_firstRow; r < m_rowEnd; ++r)
      Put(r - m_firstRow, i, kept ? grid->GetItemText(r, gridCol) : CString());
    if (kept) {
      widths.push_back(grid->GetColumnWidth(gridCol));
      *old = nullptr;  // matches once
    } else {
      widths.push_back(column ? _wtoi(column->ColWidth) * 10 : 0);
    }
  }
  // The fixed columns are added because ColumnCount subtracts them again.
  m_colEnd = columns + m_firstCol;
  return true;
}

bool CTableCellData::ToGrid(CGridCtrl* grid) const {
  if (!grid) return false;
  int fr = grid->GetFixedRowCount(), fc = grid->GetFixedColumnCount();
  for (int r = fr; r < grid->GetRowCount(); ++r)
    for (int c = fc; c < grid->GetColumnCount(); ++c) {
      CString text;
      // Cells without a stored text keep what the grid shows; the grid is not resized.
      if (GetText(r - fr, c - fc, text)) grid->SetItemText(r, c, text);
    }
  return true;
}

bool CTableCellData::FromCsvRows(const std::vector<CStringArray*>* rows) {
  if (!rows) return false;
  Begin();
  m_firstRow = m_firstCol = 0;
  m_rowEnd = static_cast<int>(rows->size());
  m_colEnd = 0;
  for (int r = 0; r < m_rowEnd; ++r) {
    const CStringArray* row = (*rows)[r];
    if (!row) continue;
    m_colEnd = std::max(m_colEnd, static_cast<int>(row->GetSize()));
    for (int f = 0; f < row->GetSize(); ++f) Put(r, f, row->GetAt(f));
  }
  return true;
}

bool CTableCellData::FromTable(const AcDbTable* table, bool headerRow) {
  if (!table) return false;
  Begin();
  m_colEnd = static_cast<int>(table->numColumns());
  m_rowEnd = static_cast<int>(table->numRows());
  m_firstCol = 0;
  m_firstRow = headerRow ? 1 : 0;
  for (int r = m_firstRow; r < m_rowEnd; ++r)
    for (int c = 0; c < m_colEnd; ++c) {
      const ACHAR* text = table->tvxTextString(r, c);
      Put(r - m_firstRow, c, TableCell_Unwrap(text ? text : L""));
    }
  return true;
}

bool CTableCellData::FromLines(const std::vector<TableRuledLine>& vertical, const std::vector<TableRuledLine>& horizontal,
                               std::vector<TableTextItem>& texts) {
  Begin();
  m_firstRow = m_firstCol = 0;
  // Lines bound one cell fewer than their number. The verticals must run from left to right and
  // the horizontals from the top down, since row j lies between horizontal j + 1 below and j
  // above.
  m_colEnd = static_cast<int>(vertical.size()) - 1;
  m_rowEnd = static_cast<int>(horizontal.size()) - 1;
  for (int j = 0; j < m_rowEnd; ++j)
    for (int i = 0; i < m_colEnd; ++i)
      Put(j, i, GatherCellText(vertical[i].p1.x, vertical[i + 1].p1.x, horizontal[j + 1].p1.y, horizontal[j].p1.y, texts));
  return true;
}

CString CTableCellData::GatherCellText(double xFrom, double xTo, double yFrom, double yTo,
                                       std::vector<TableTextItem>& texts) {
  const double tol = 1e-6;
  std::vector<TableTextItem*> found;
  // The whole box must lie in the cell, so a text that crosses a ruled line is not taken.
  for (TableTextItem& t : texts)
    if (!t.used && t.minPt.x >= xFrom - tol && t.maxPt.x <= xTo + tol && t.minPt.y >= yFrom - tol &&
        t.maxPt.y <= yTo + tol)
      found.push_back(&t);
  if (found.empty()) return CString();
  if (found.size() == 1) {
    found[0]->used = true;
    return found[0]->text;
  }
  std::vector<std::vector<TableTextItem*>> lines;  // from the top down
  for (TableTextItem* t : found) {
    auto line = lines.begin();
    for (; line != lines.end(); ++line)
      if (std::fabs((*line)[0]->minPt.y - t->minPt.y) < 1e-3) break;
    // A new line goes before the first one that lies lower: 8 is put between 10 and 5.
    if (line == lines.end()) {
      auto at = lines.begin();
      while (at != lines.end() && !((*at)[0]->minPt.y < t->minPt.y - 1e-3)) ++at;
      lines.insert(at, {t});
      continue;
    }
    auto at = line->begin();
    while (at != line->end() && !((*at)->minPt.x > t->minPt.x + tol)) ++at;
    line->insert(at, t);
  }
  CString out;
  bool first = true;
  for (const auto& line : lines)
    for (const TableTextItem* t : line) {
      if (!first) out += L"\r\n";
      out += t->text;
      first = false;
    }
  return out;
}
