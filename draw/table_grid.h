// The grid in which the table commands' dialogs hold a table's texts: row 0 the column titles,
// column 0 the row numbers, data from row 1 and column 1.
#pragma once

#include "host.h"

class CTvxTableGridCtrl : public CGridCtrl {
 public:
  CTvxTableGridCtrl() = default;
  ~CTvxTableGridCtrl() override = default;

  // The dialog templates name the grid's window class; registered before a dialog holding one is
  // created.
  static void RegisterWindowClass();

  // An empty row before `row` (-1 appends) with the data cells' format: its index, or -1 for a
  // grid without columns, a fixed row or a row beyond the end.
  int InsertRowAt(int row, UINT format);
  int AppendRow(UINT format);
  // 1 when the row was deleted.
  int DeleteRowAt(int row);
  // Only between data rows: the texts of the data columns change places.
  void SwapRowTexts(int a, int b);
  bool SetRowFormat(int row, UINT format);
  // Numbers the rows from `from` on (their number in column 0); the rows before keep theirs.
  void RenumberRows(int from = 1);
  // The CSV fields of the data columns joined by ",", each line ended by "\n": every fixed row, or
  // one row.
  CString GetHeaderCsvText() const;
  CString GetRowCsvText(int row) const;

  // The selected range as CSV fields separated by tabs, "\r\n" after every row, to the clipboard
  // as CF_TEXT in the ANSI code page; false without a selection.
  bool CopyToClipboard() const;
  // The clipboard's CF_TEXT split by the table CSV parser (tab-separated) into the cells from the
  // target on; the pasted range selected when asked. False when the target cannot be edited, the
  // clipboard holds no text or the text does not split.
  bool PasteFromClipboard(CCellID target, bool selectPasted);

  // Ctrl+C and Ctrl+V; Ctrl+click on a selected cell deselects it.
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  int AddRow(int before, UINT format);
};
