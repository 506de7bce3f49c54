// The line-type pages' grid: an owner-drawn list box whose rows are "\n"-separated cells, with
// column definitions, a current cell, per-cell locks in the item data, horizontal scrolling in
// units of 4 pixels through a paired scroll bar, and the pop-up cell editor.
#pragma once

#include "host.h"

// The grid's edit message to its owner page: wParam the action (1 begin, 2 commit, 3 cancel),
// lParam the row in the high word and the column in the low word.
constexpr UINT kGridEditMessage = 6613;
enum { kGridBeginEdit = 1, kGridCommit = 2, kGridCancel = 3 };

// Column kinds; the page chooses the cell editor by them.
enum TvxGridKind {
  kKindText = 0, kKindLineType, kKindColour, kKindLinFile, kKindWeightBy, kKindWeight
};

struct CListDt {
  CString m_strTitle;
  int m_nKind = kKindText;
  int m_nWidth = 0;  // 0 hides the column
  int m_nPos = 0;
  int m_nInactive = 0;
};

class CPtPopup;

class CMyGrid : public CListBox {
 public:
  CMyGrid();
  ~CMyGrid() override;

  void SetColumnCount(int n);
  int SetColumn(int index, const CListDt& column);
  int GetColumnCount() const { return m_nColumns; }
  const CListDt* GetColumn(int index) const;
  int LayoutColumns(BOOL reset);
  int GetColumnKind(int column) const;
  CString GetCellText(int row, int column) const;
  int SetCellText(const CString& text, int row, int column);
  int GetCellFlag(int row, int column) const;
  int SetCellFlag(int row, int column, BOOL locked);
  int ScrollToColumn(int column);
  int RowFromPoint(CPoint pt) const;
  int HitTestCell(CPoint pt);
  int PostEditAction(int action);
  void DrawHeader(CDC* dc, CFont* font);
  CPtPopup* EnsurePopup();
  void ForgetPopup() { m_pPopup = nullptr; }
  CPtPopup* GetPopup() const { return m_pPopup; }
  // The cell's rectangle in the grid's client coordinates; false when the row has none.
  bool GetCellRect(int row, int column, CRect* rect) const;

  BOOL PreTranslateMessage(MSG* msg) override;
  void DrawItem(LPDRAWITEMSTRUCT dis) override;
  void MeasureItem(LPMEASUREITEMSTRUCT mis) override;
  // The scripted cell edit goes to the owner page, which edits as a click would.
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

  CWnd* m_pOwner = nullptr;
  CPtPopup* m_pPopup = nullptr;
  int m_nCurRow = 0;
  int m_nCurCol = 0;
  int m_nTextHeight = 0;
  int m_nTotalWidth = 0;
  int m_nScrollPos = 0;
  int m_nScrollRange = 0;
  int m_nScrollPage = 0;
  CWnd* m_pTarget = nullptr;
  int m_nLastAction = 0;
  CRect m_rcEditCell;
  CArray<CListDt, const CListDt&> m_arrColumns;
  int m_nColumns = 0;
  CRect m_rcHeader;
  HWND m_hScrollBar = nullptr;

 protected:
  void OnLButtonDown(UINT flags, CPoint pt) override;
  void OnKeyDown(UINT ch, UINT rep, UINT flags) override;
  // The click's effect on an already current cell: editing by default.
  virtual void OnCurrentCellClicked(CPoint pt);
  void ClickAt(UINT flags, CPoint pt);
  void MoveColumn(int step);
};

class CMyList : public CMyGrid {
 public:
  void DrawItem(LPDRAWITEMSTRUCT dis) override;

 protected:
  void OnCurrentCellClicked(CPoint pt) override;
};

// The pop-up cell editor (template 137): an edit box (mode 0) or one of four drop-down lists.
class CPtPopup : public CDialog {
 public:
  enum { IDD = 137 };
  CPtPopup(CWnd* owner, CMyGrid* grid);
  ~CPtPopup() override;

  BOOL CreateWindow();
  int FillList(int list, const CString& items);
  void Open(int mode, const CRect& cell, const CString& text);
  void ShowMode(int mode);
  int OwnsFocus(CWnd* window) const;
  bool IsOwnControl(HWND window) const;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void HidePopup();
  CComboBox* List(int list);

  CWnd* m_pOwner;
  CMyGrid* m_pGrid;
  int m_nMode = 0;
  int m_nColumn = 0;
  int m_nRow = 0;
  CRect m_rcCell;
  CWnd* m_pActive = nullptr;
  CString m_strResult;
  int m_nChanged = 0;
  int m_bInitialising = 1;

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;

 protected:
  void OnKillFocus(CWnd* next) override;
  void Finish(bool ok, const CString& text);
};

// The controls of template 137.
constexpr UINT kCheckFocusMessage = WM_APP + 0x19D;
enum { kPopupEdit = 519, kPopupList0 = 515, kPopupList1, kPopupList2, kPopupList3, kPopupInplaceEdit = 50100 };

// Colour cells: a negative value v marks an unspecified colour that remembers -1 - v.
inline int Tvx_GridColourNumber(int v) {
  return v < 0 ? -v - 1 : v;
}
