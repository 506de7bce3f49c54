// The texts of a table between the table commands, their dialogs and grids: a sparse map from a
// data cell (row, column, both from 0) to its text with CR LF line breaks, filled from a grid, CSV
// rows, a drawn table or ruled lines with texts, and written back into a grid.
#pragma once

#include <vector>

#include "host.h"

class CGridCtrl;
class CTableDisplayType;
struct CTableColumnSetting;

// A horizontal or vertical segment found in the drawing (the first point the one with the smaller
// x, or y for a vertical one).
struct TableRuledLine {
  AcGePoint3d p1, p2;
  double length = 0;
  bool vertical = false;
};

// A TEXT or MTEXT found in the drawing: its text and the corners of its box (world).
struct TableTextItem {
  CString text;
  AcGePoint3d minPt, maxPt;
  bool mtext = false;
  bool used = false;
};

class CTableCellData {
 public:
  CTableCellData() = default;
  ~CTableCellData() { Release(); }
  CTableCellData(const CTableCellData&) = delete;
  CTableCellData& operator=(const CTableCellData&) = delete;

  void Clear();
  void Release();
  bool HasData() const { return m_map != nullptr; }
  bool GetText(int row, int col, CString& out) const;
  int RowCount() const { return m_rowEnd - m_firstRow; }
  int ColumnCount() const { return m_colEnd - m_firstCol; }

  bool FromGrid(const CGridCtrl* grid);
  bool ToGrid(CGridCtrl* grid) const;
  // After the display type changed: each of its columns takes the texts and the pixel width of the
  // grid column that showed the same column object before (the before list in grid order), a new
  // column empty texts and its width setting x 10 (the caller scales it to the monitor).
  bool RemapFromGrid(const CGridCtrl* grid, const CTableDisplayType* type,
                     std::vector<const CTableColumnSetting*> before, std::vector<int>& widths);
  // Null rows count but store nothing; the widest row gives the column count.
  bool FromCsvRows(const std::vector<CStringArray*>* rows);
  // With the header flag the table's first row (the column names) is left out. Width codes
  // ("{\W0.78;...}", "\W0.8;...") are stripped and "\P" becomes CR LF.
  bool FromTable(const AcDbTable* table, bool headerRow);
  bool FromLines(const std::vector<TableRuledLine>& vertical, const std::vector<TableRuledLine>& horizontal,
                 std::vector<TableTextItem>& texts);
  // The texts inside the cell: one alone (then marked used), several by lines from the top and from
  // the left within a line, joined by CR LF.
  static CString GatherCellText(double xFrom, double xTo, double yFrom, double yTo, std::vector<TableTextItem>& texts);

 private:
  void Begin();
  void Put(int row, int col, const CString& text);

  CMapStringToString* m_map = nullptr;
  int m_rowEnd = 0, m_colEnd = 0, m_firstCol = 0, m_firstRow = 0;
};

// The text inside an MText width code ("{\W0.78;text}" whole, or "\W0.8;text"); others unchanged.
CString TableCell_StripWidthCode(const CString& text);
// A cell text of a drawn table as the user typed it: the width code stripped, line breaks CR LF.
CString TableCell_Unwrap(const CString& text);
