// The frame attribute dialogs' grid: an owner-drawn list box whose rows are "\n"-separated cells,
// with a column model, a current cell, per-cell lock bits in the item data, a header strip the
// owner paints, horizontal scrolling in units of 4 pixels through a paired scroll bar, and the
// pop-up in-place editor that reports to the owner by WM_GRID_EDIT.
#pragma once

#include "host.h"

// wParam: 1 begin, 2 commit, 3 cancel; lParam: column | row << 16.
constexpr UINT WM_GRID_EDIT = 6613;
enum { kGridBegin = 1, kGridCommit = 2, kGridCancel = 3 };
// Columns 0..10 can be hit, edited and locked.
constexpr int kGridColumns = 11;

// `text` with field `index` (separator-split) replaced by `value`; missing fields become empty.
CString Tvx_ReplaceField(const TCHAR* text, int index, const TCHAR* value, TCHAR separator);

struct CListDt {
  CString title;
  int type = 0;
  int width = 100;
  int left = 0;
  int readOnly = 0;
  int visible = 1;
};

class CPtPopup;

class CMyGrid : public CListBox {
 public:
  CMyGrid() = default;
  ~CMyGrid() override;

  int SetColumnCount(int n);
  int SetColumn(int index, const CListDt& column);
  int SetColumnWidth(int index, int width);
  int SetColumnVisible(int index, int visible);
  // Raises an invalid-argument error outside the column array.
  CListDt& Column(int index);
  int GetColumnType(int index) const;
  int RecalcLayout(BOOL reset);
  void CreatePopup(int flag);
  CString GetCellText(int row, int column) const;
  int SetCellText(const TCHAR* value, int row, int column);
  bool GetCellFlag(int row, int column) const;
  int SetCellFlag(int row, int column, int on);
  int BeginEdit(int mode);
  int EnsureColumnVisible(int column);
  int ItemFromPoint(int x, int y) const;
  int HitTest(CPoint point);
  void DrawHeader(CDC* dc, CFont* font);
  void PositionScrollBar();

  BOOL PreTranslateMessage(MSG* msg) override;
  void DrawItem(LPDRAWITEMSTRUCT dis) override;
  void MeasureItem(LPMEASUREITEMSTRUCT mis) override;

  CWnd* m_pOwner = nullptr;
  CPtPopup* m_pPopup = nullptr;
  int m_nCurRow = 0, m_nCurCol = 0;
  int m_nRowHeight = 0;
  int m_nTotalWidth = 0;
  int m_nScrollPos = 0, m_nScrollMax = 0, m_nScrollPage = 0;
  BYTE m_bDrawFlag = 0;
  CWnd* m_pNotify = nullptr;
  int m_nEditMode = 0;
  CRect m_rcEdit;
  std::vector<CListDt> m_columns;
  int m_nColumns = 0;
  CRect m_rcHeader;
  HWND m_hScrollBar = nullptr;

 protected:
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnWindowPosChanged(WINDOWPOS* wp) override;
  // Left (-1) or right (+1) to the next visible column, scrolled into view.
  void MoveColumn(int step);
  int HeaderWidth() const { return m_rcHeader.Width(); }
};

class CMyList : public CMyGrid {
 public:
  void DrawItem(LPDRAWITEMSTRUCT dis) override;

 protected:
  void OnLButtonDown(UINT flags, CPoint point) override;
};

// The text a colour cell of CMyList shows for its stored number, and whether it is unspecified.
CString Drn_ColourCellText(int stored, bool* unspecified);

// The pop-up editor (template 1012): edit box 1041, drop-down list 1013 or drop-down combo 1014.
class CPtPopup : public CDialog {
 public:
  enum { IDD = 1012 };
  CPtPopup(CWnd* parent, CMyGrid* grid);
  ~CPtPopup() override;

  BOOL CreatePopupWindow();
  void OpenForText(int kind, const CRect& cell, const TCHAR* text);
  void OpenForNumber(int kind, const CRect& cell, int number);
  int FillCombo(int second, const TCHAR* items);
  void Hide(int destroy);
  void SetControlHeight(int height);
  bool HoldsFocus(CWnd* window);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

  CWnd* m_pParent;
  CMyGrid* m_pGrid;
  int m_nColumn = 0, m_nRow = 0;
  CRect m_rcCell;
  CWnd* m_pActive = nullptr;
  int m_nKind = 0;
  int m_bInitialising = 1;
  int m_nResult = 0;
  CString m_strValue;
  HICON m_hIcon = nullptr;

 protected:
  void OnKillFocus(CWnd* next) override;
  void ShowEditor(int kind);
  bool IsOwnWindow(HWND w) const;
  CComboBox* Box(int kind);
};

enum { kPopupList = 1013, kPopupCombo = 1014, kPopupEdit = 1041 };
