// The list of the parts-list creation dialog: rows of a display type's columns, each row carrying
// the part instances it stands for (none for a row the user inserted), cells edited in place
// (balloon numbers as digits only), balloon numbers sorted as numbers, and the column order, row
// texts and CSV lines the dialog hands on.
#pragma once

#include <unordered_map>
#include <vector>

#include "host.h"

class CPartsInfoItem;

class CBomListCtrl : public CMFCListCtrl {
 public:
  static constexpr DWORD kTextEditStyle = 0x1C0;
  static constexpr DWORD kNumberEditStyle = 0x21C0;

  void ClearEditColumns();
  void SetTextEditColumn(int column, bool on);
  void SetNumberEditColumn(int column, bool on);
  bool IsTextEditColumn(int column) const;
  bool IsNumberEditColumn(int column) const;
  // The item a column stands for (its header item), by column index; null for none.
  void SetColumnItem(int column, CPartsInfoItem* item);
  CPartsInfoItem* ColumnItem(int column) const;
  void GetColumnItems(std::vector<CPartsInfoItem*>& out, const std::vector<int>* order) const;
  // The columns' titles ("" without an item) joined with commas.
  void GetHeaderCsvLine(CString& out, const std::vector<int>& order) const;
  // Sorts by the column's texts, read once per sort (a comparison finds its rows by their data).
  void Sort(int column, BOOL ascending = TRUE, BOOL add = FALSE) override;
  int OnCompareItems(LPARAM a, LPARAM b, int column) override;
  COLORREF OnGetCellBkColor(int row, int column) override;

  DWORD m_nTextEditStyle = kTextEditStyle;
  DWORD m_nNumberEditStyle = kNumberEditStyle;
  std::vector<int> m_textColumns, m_numberColumns;
  std::vector<CPartsInfoItem*> m_columnItems;
  // The sorted column's text by row data while a sort runs (the first row of a data value).
  std::unordered_map<LPARAM, CString> m_sortTexts;
  bool m_bSorting = false;

 protected:
  void OnLButtonDown(UINT flags, CPoint pt) override;
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar) override;
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnBeginLabelEdit(NMHDR* nm, LRESULT* result);
  void OnEndLabelEdit(NMHDR* nm, LRESULT* result);
  DECLARE_MESSAGE_MAP()
};

// Column indexes in display order (the header's order array).
void Tvx_GetColumnOrder(const CListCtrl* list, std::vector<int>& out);
// The row's cell texts in the given order of column indexes, or in index order.
void Tvx_GetRowTexts(const CListCtrl* list, int row, CStringArray& out, const std::vector<int>* order);
void Tvx_GetRowCsvLine(const CListCtrl* list, CString& out, int row, const std::vector<int>* order);
// The cell under a client point, walking the columns in display order; false without one.
bool Tvx_HitTestCell(const CListCtrl* list, CPoint pt, int& row, int& column);
// Scrolls the list sideways so that the cell shows; the cell's rectangle afterwards.
void Tvx_ScrollCellIntoView(CListCtrl* list, int column, int row, CRect& out);
void Tvx_BeginCellEdit(CListCtrl* list, int row, int column, const CString& text, DWORD style);
// Balloon numbers: both non-empty by value (equal ones as greater), non-empty before empty.
int Tvx_CompareBalloonNumbers(const CString& a, const CString& b);
