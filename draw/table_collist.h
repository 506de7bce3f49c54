// The display-type dialog's column list: the columns of a display type transposed, one list column
// per table column and one row per column property, the first list column the row labels. A click
// on a cell opens the row's editor over it.
#pragma once

#include <vector>

#include "host.h"
#include "table_types.h"

// Combo-box styles the platform's headers leave out.
#ifndef CBS_OEMCONVERT
#define CBS_OEMCONVERT 0x0080L
#endif
#ifndef CBS_DISABLENOSCROLL
#define CBS_DISABLENOSCROLL 0x0800L
#endif

class CColSettingListCtrl : public CMFCListCtrl {
 public:
  enum Row {
    kRowName,
    kRowWidth,
    kRowHeadAlign,
    kRowHeadFit,
    kRowDataAlign,
    kRowDataFit,
    kRowStyle,
    kRowCsvNo,
    kRowLineNo,
    kRowCount
  };
  static constexpr UINT kEditorId = 1;

  ~CColSettingListCtrl() override;
  void PreSubclassWindow() override;

  // Replaces the data columns by those of the type (false for none); in mode 1 (a drawn table's
  // type) the records are kept, so that saving updates them in place.
  bool LoadColumns(CTableDisplayType* type, int mode);
  bool SaveColumns(CTableDisplayType& type, bool keepRecords);
  bool ValidateColumns(CString& message) const;
  bool AddColumn();
  bool DeleteColumn();
  bool MoveColumnLeft();
  bool MoveColumnRight();
  bool SwapColumns(int a, int b);
  bool RenumberColumns();
  // List columns, the label column included.
  int GetListColumnCount() const;
  // Opens the row's editor over the cell, as a click on it does.
  void EditCell(int row, int column);

  COLORREF OnGetCellBkColor(int row, int column) override;
  HFONT OnGetCellFont(int row, int column, DWORD data = 0) override;
  void DrawItem(LPDRAWITEMSTRUCT dis) override;

  int m_nSelCol = 0;
  int m_nSelRow = -2;
  int m_nMode = 0;
  DWORD m_dwEditStyle = ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL;
  DWORD m_dwComboStyle =
      WS_CHILD | WS_VISIBLE | WS_BORDER | CBS_DROPDOWNLIST | CBS_AUTOHSCROLL | CBS_OEMCONVERT | CBS_DISABLENOSCROLL;
  CStringArray m_styleNames;
  CStringArray m_styleChoices;
  CStringArray m_basePoints;
  CStringArray m_fitValues;
  std::vector<CTableColumnSetting*> m_kept;  // mode 1: list column i holds record i - 1

 protected:
  void OnLButtonDown(UINT flags, CPoint point) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar) override;
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnDestroy() override;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnBeginLabelEdit(NMHDR* hdr, LRESULT* result);
  void OnColumnClick(NMHDR* hdr, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  void InsertDataColumn(int at, const TCHAR* title);
  void FillColumn(int column, const CTableColumnSetting& record);
  void RefreshScrollBars();
  bool StyleKnown(const CString& name) const;
  CRect VisibleCell(int row, int column);
};
