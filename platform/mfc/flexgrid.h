// The flex grid of the forms layer (mfc/forms.h): a grid of text cells with fixed rows and columns,
// a current cell and a selection, column widths and row heights in twips, and the mouse cell.
//
// Events: MouseDown(button, shift, x, y) and MouseUp, then Click (for either button), KeyDown on
// the grid, Scroll. The event `cell FORM.GRID ROW COL [left|right]` is a click on a cell (left by
// default): MouseRow/MouseCol become the cell, MouseDown, then for the left button on a cell
// outside the fixed rows and columns the cell becomes current (the selection follows the
// selection mode), MouseUp and Click. A fixed cell never becomes current by a click.
// `inspect` shows the size, current cell and selection, and one line per row:
// `[UI]     FORM.GRID ROW: cell | cell ...`.
#pragma once

#include "mfc/forms.h"

namespace vb {

enum { flexSelectionFree = 0, flexSelectionByRow = 1, flexSelectionByColumn = 2 };

class TVX_PLATFORM_API FlexGrid : public Control {
 public:
  FlexGrid(Form* f, const std::wstring& name);
  int Rows() const { return static_cast<int>(m_cells.size()); }
  int Cols() const { return m_cols; }
  // New cells are empty; cells cut off are gone. At least the fixed rows/columns remain.
  void SetRows(int rows);
  void SetCols(int cols);
  int FixedRows() const { return m_fixedRows; }
  int FixedCols() const { return m_fixedCols; }
  void SetFixedRows(int n);
  void SetFixedCols(int n);
  // The current cell; setting Row or Col collapses the selection onto it. Out-of-range values are
  // refused (false, unchanged).
  int Row() const { return m_row; }
  int Col() const { return m_col; }
  bool SetRow(int row);
  bool SetCol(int col);
  // The far corner of the selection.
  int RowSel() const { return m_rowSel; }
  int ColSel() const { return m_colSel; }
  bool SetRowSel(int row);
  bool SetColSel(int col);
  // Cells by row and column ("" out of range; a write out of range is refused).
  std::wstring TextMatrix(int row, int col) const;
  bool SetTextMatrix(int row, int col, const std::wstring& text);
  // The current cell's text.
  std::wstring Text() const override;
  void SetText(const std::wstring& text) override;
  float ColWidth(int col) const;
  void SetColWidth(int col, float twips);
  float RowHeight(int row) const;
  void SetRowHeight(int row, float twips);
  float DefaultColWidth = 960, DefaultRowHeight = 240;
  int SelectionMode = flexSelectionFree;
  bool Redraw = true;
  // The cell under the mouse at the last mouse event (-1 before any).
  int MouseRow = -1, MouseCol = -1;
  // The current cell's rectangle relative to the grid, twips (the grid is not scrolled).
  float CellLeft() const;
  float CellTop() const;
  float CellWidth() const { return ColWidth(m_col); }
  float CellHeight() const { return RowHeight(m_row); }
  void SetFocus() { m_focus = true; }
  bool HasFocus() const { return m_focus; }
  std::function<void()> Scroll;

  // A click on a cell with a button (vbLeftButton, vbRightButton), as the `cell` event does.
  bool ClickCell(int row, int col, int button = vbLeftButton);

  std::wstring Value() const override;
  std::vector<std::wstring> Details(const std::wstring& path) const override;
  bool Event(const std::wstring& verb, const std::vector<std::wstring>& args) override;

 private:
  void Clamp();
  std::vector<std::vector<std::wstring>> m_cells;
  std::vector<float> m_widths, m_heights;  // < 0: the default
  int m_cols = 0, m_fixedRows = 1, m_fixedCols = 1;
  int m_row = 1, m_col = 1, m_rowSel = 1, m_colSel = 1;
  bool m_focus = false;
};

}  // namespace vb
