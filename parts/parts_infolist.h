// The two-column list of item titles and values of the parts dialogs: a click on an editable cell
// of a used item opens the module's shared in-place editor over it (digits only for the parts
// number); the editor's text comes back through the list's end-of-edit notification.
#pragma once

#include <vector>

#include "host.h"

class CPartsInfoItem;

class CPartsInfoInsListCtrl : public CListCtrl {
 public:
  // ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL, and the same with ES_NUMBER.
  static constexpr DWORD kTextEditStyle = 0x1C0;
  static constexpr DWORD kNumberEditStyle = 0x21C0;

  void SetColumnEditable(int column, bool editable);
  bool IsEditableColumn(int column) const;
  // Row and column under a client point; false without a cell (or outside report view).
  bool HitTestCell(CPoint pt, int& row, int& column) const;
  // Opens the shared editor over the cell with the text; number: the parts-number style.
  void BeginCellEdit(int row, int column, const CString& text, bool number);
  CPartsInfoItem* RowItem(int row) const;

  DWORD m_nTextEditStyle = kTextEditStyle;
  DWORD m_nNumberEditStyle = kNumberEditStyle;
  std::vector<int> m_editableColumns;

 protected:
  void OnLButtonDown(UINT flags, CPoint pt) override;
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar) override;
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnBeginLabelEdit(NMHDR* nm, LRESULT* result);
  void OnEndLabelEdit(NMHDR* nm, LRESULT* result);
  void StoreEditedText(const NMLVDISPINFO* info);
  DECLARE_MESSAGE_MAP()
};

// Appends the data pointer of every row, in row order.
void Tvx_CollectListItemData(const CListCtrl* list, std::vector<CPartsInfoItem*>& out);
