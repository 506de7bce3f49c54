// The flex grid of the forms layer (flexgrid.h).
#include "mfc/flexgrid.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

namespace vb {

// Sizes the grid directly instead of through SetRows and SetCols. The header's initial values put
// the current cell and the selection at 1,1, which needs two rows and two columns to be in range.
FlexGrid::FlexGrid(Form* f, const std::wstring& name) : Control(f, name, L"flexgrid") {
  // Two rows and columns, the first of each fixed, the current cell the one data cell.
  m_cols = 2;
  m_cells.assign(2, std::vector<std::wstring>(2));
  // -1 means no size of its own: ColWidth and RowHeight then answer the default as it stands at
  // the time of the call.
  m_widths.assign(2, -1);
  m_heights.assign(2, -1);
}

// Brings the current cell and the far corner of the selection back inside after a change of size.
// Each is limited by itself: with row 1 current and the selection down to row 4, SetRows(3) leaves
// row 1 and moves the corner to 2. It needs at least one row and one column.
void FlexGrid::Clamp() {
  int rows = Rows(), cols = m_cols;
  auto fit = [](int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); };
  m_row = fit(m_row, 0, rows - 1);
  m_rowSel = fit(m_rowSel, 0, rows - 1);
  m_col = fit(m_col, 0, cols - 1);
  m_colSel = fit(m_colSel, 0, cols - 1);
}

// Raises too small a count instead of refusing it: with one fixed row, SetRows(0) leaves one row.
void FlexGrid::SetRows(int rows) {
  rows = std::max(rows, std::max(1, m_fixedRows));
  // New rows get m_cols cells, because the cell access checks a column against m_cols and not
  // against the row's own length.
  m_cells.resize(static_cast<size_t>(rows), std::vector<std::wstring>(static_cast<size_t>(m_cols)));
  m_heights.resize(static_cast<size_t>(rows), -1);
  Clamp();
}

void FlexGrid::SetCols(int cols) {
  cols = std::max(cols, std::max(1, m_fixedCols));
  m_cols = cols;
  for (auto& row : m_cells) row.resize(static_cast<size_t>(cols));
  m_widths.resize(static_cast<size_t>(cols), -1);
  Clamp();
}

// The current cell is not moved, so it can end up in a fixed row.
void FlexGrid::SetFixedRows(int n) {
  m_fixedRows = std::max(0, std::min(n, Rows()));
}

void FlexGrid::SetFixedCols(int n) {
  m_fixedCols = std::max(0, std::min(n, m_cols));
}

// Collapses the selection in both directions, so a wider column selection is lost too.
bool FlexGrid::SetRow(int row) {
  if (row < 0 || row >= Rows()) return false;
  m_row = m_rowSel = row;
  m_colSel = m_col;
  return true;
}

bool FlexGrid::SetCol(int col) {
  if (col < 0 || col >= m_cols) return false;
  m_col = m_colSel = col;
  m_rowSel = m_row;
  return true;
}

bool FlexGrid::SetRowSel(int row) {
  if (row < 0 || row >= Rows()) return false;
  m_rowSel = row;
  return true;
}

bool FlexGrid::SetColSel(int col) {
  if (col < 0 || col >= m_cols) return false;
  m_colSel = col;
  return true;
}

std::wstring FlexGrid::TextMatrix(int row, int col) const {
  if (row < 0 || row >= Rows() || col < 0 || col >= m_cols) return L"";
  return m_cells[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

bool FlexGrid::SetTextMatrix(int row, int col, const std::wstring& text) {
  if (row < 0 || row >= Rows() || col < 0 || col >= m_cols) return false;
  m_cells[static_cast<size_t>(row)][static_cast<size_t>(col)] = text;
  return true;
}

std::wstring FlexGrid::Text() const {
  return TextMatrix(m_row, m_col);
}

// Raises no Change, unlike Control::SetText.
void FlexGrid::SetText(const std::wstring& text) {
  SetTextMatrix(m_row, m_col, text);
}

float FlexGrid::ColWidth(int col) const {
  if (col < 0 || col >= m_cols) return 0;
  float w = m_widths[static_cast<size_t>(col)];
  return w < 0 ? DefaultColWidth : w;
}

// A negative width puts the column back to the default.
void FlexGrid::SetColWidth(int col, float twips) {
  if (col >= 0 && col < m_cols) m_widths[static_cast<size_t>(col)] = twips;
}

float FlexGrid::RowHeight(int row) const {
  if (row < 0 || row >= Rows()) return 0;
  float h = m_heights[static_cast<size_t>(row)];
  return h < 0 ? DefaultRowHeight : h;
}

void FlexGrid::SetRowHeight(int row, float twips) {
  if (row >= 0 && row < Rows()) m_heights[static_cast<size_t>(row)] = twips;
}

float FlexGrid::CellLeft() const {
  float x = 0;
  for (int c = 0; c < m_col; ++c) x += ColWidth(c);
  return x;
}

float FlexGrid::CellTop() const {
  float y = 0;
  for (int r = 0; r < m_row; ++r) y += RowHeight(r);
  return y;
}

// The handlers see the state step by step: MouseRow and MouseCol are set before MouseDown, the new
// current cell before MouseUp and Click.
bool FlexGrid::ClickCell(int row, int col, int button) {
  if (row < 0 || row >= Rows() || col < 0 || col >= m_cols) return false;
  MouseRow = row;
  MouseCol = col;
  float x = 0, y = 0;
  for (int c = 0; c < col; ++c) x += ColWidth(c);
  for (int r = 0; r < row; ++r) y += RowHeight(r);
  // The point reported is the middle of the cell: for cell 1,1 at the default sizes x is 960 + 480
  // = 1440 and y is 240 + 120 = 360.
  x += ColWidth(col) / 2;
  y += RowHeight(row) / 2;
  int shift = 0;
  if (MouseDown) MouseDown(button, shift, x, y);
  if (button == vbLeftButton && row >= m_fixedRows && col >= m_fixedCols) {
    m_row = m_rowSel = row;
    m_col = m_colSel = col;
    // The whole row (column) shows as selected; the clicked cell stays current.
    if (SelectionMode == flexSelectionByRow) m_colSel = m_cols - 1;
    else if (SelectionMode == flexSelectionByColumn) m_rowSel = Rows() - 1;
  }
  m_focus = true;
  if (MouseUp) MouseUp(button, shift, x, y);
  if (Click) Click();
  return true;
}

// False lets Dispatch try its general handling of the verb.
bool FlexGrid::Event(const std::wstring& verb, const std::vector<std::wstring>& args) {
  if (verb != L"cell") return false;
  if (args.size() < 3 || args.size() > 4) return false;
  auto number = [](const std::wstring& s, int* out) {
    wchar_t* end = nullptr;
    long v = std::wcstol(s.c_str(), &end, 10);
    // The whole argument must be a number, so "2x" and an empty one are refused.
    if (s.empty() || *end) return false;
    *out = static_cast<int>(v);
    return true;
  };
  int row = 0, col = 0;
  if (!number(args[1], &row) || !number(args[2], &col)) return false;
  int button = vbLeftButton;
  if (args.size() == 4) {
    std::wstring b = args[3];
    for (wchar_t& ch : b) ch = static_cast<wchar_t>(std::towlower(ch));
    if (b == L"right") button = vbRightButton;
    else if (b != L"left") return false;
  }
  return ClickCell(row, col, button);
}

std::wstring FlexGrid::Value() const {
  return L"rows " + std::to_wstring(Rows()) + L" cols " + std::to_wstring(m_cols) + L" current " +
         std::to_wstring(m_row) + L"," + std::to_wstring(m_col) + L" selection " + std::to_wstring(m_rowSel) + L"," +
         std::to_wstring(m_colSel);
}

std::vector<std::wstring> FlexGrid::Details(const std::wstring& path) const {
  std::vector<std::wstring> out;
  for (int r = 0; r < Rows(); ++r) {
    std::wstring line = L"    " + path + L" " + std::to_wstring(r) + L":";
    for (int c = 0; c < m_cols; ++c) line += (c ? L" | " : L" ") + m_cells[static_cast<size_t>(r)][static_cast<size_t>(c)];
    out.push_back(line);
  }
  return out;
}

}  // namespace vb
