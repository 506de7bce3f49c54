// The frame attribute dialogs: the detail dialog that edits the frame's attribute values and the
// assignment dialog that assigns attributes to the database's frame items and sets how the
// attribute definitions are made. The caller owns the frame attribute set and acts on the result.
#pragma once

#include "drn_grid.h"
#include "drn_module.h"

// The 15 justification labels, in the order of their codes (list 1015).
extern const TCHAR* const kAtrJustifyLabels[15];

// 0 for "BYBLOCK", 256 for "BYLAYER" (any case), a non-negative integer's value, else -1.
int Atr_ColorNumber(const TCHAR* text);

class CAttDlg : public CDialog {
 public:
  enum { IDD = 112 };
  CAttDlg(CWnd* parent, ATR_FRAME* frame);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void SetColumnWidths();
  void ResizeList(int width);

  CWnd* m_pParent;
  ATR_FRAME* m_pFrame;
  HICON m_hSmallIcon = nullptr;
  CMyList m_grid;
  CRect m_rcHeader;
  CFont m_font;
  int m_bInitialising = 1;
  int m_nResult = 0;

 protected:
  void OnSize(UINT type, int cx, int cy) override;
  void OnPaint() override;
  void OnNcDestroy() override;
  LRESULT OnEditNotify(WPARAM wParam, LPARAM lParam);
  void Close(int result, int end);
};

class CAfDlg : public CDialog {
 public:
  enum { IDD = 117 };
  CAfDlg(ATR_FRAME* frame, CWnd* parent);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

  int SelectDatabase(int position, int force);
  void FillRowDefaults(int row);
  void ApplyOptions();
  void InitColumns();
  // A new record of the dialog's state (the caller owns it), or null.
  ATR_ASSIGN* SaveState();
  void FillFromAttributes();
  void FillRowFromAttribute(int row, const ATR_DT* record, int withNames);
  void LayoutControls();
  static CString FormatAttributeRow(const ATR_DT& record, const TCHAR* rowText);
  static int ParseAttributeRow(const TCHAR* rowText, ATR_DT& record);
  // The point cell of a record: the reference point, and for codes above 10 the second point.
  static CString PointText(const ATR_DT& record);

  CMyList m_grid;
  int m_nDbPosition = -1;
  CFont m_font;
  int m_nCharWidth = 0, m_nLineHeight = 0;
  int m_bInitialising = 1;
  int m_nResult = -1;
  CRect m_rcHeader;
  ATR_FRAME* m_pFrame;
  UINT_PTR m_nTimer = 0;
  HICON m_hSmallIcon = nullptr;
  HICON m_hIcons[5] = {};
  CString m_strCaptions[5];

 protected:
  void OnSize(UINT type, int cx, int cy) override;
  void OnGetMinMaxInfo(MINMAXINFO* mmi) override;
  void OnPaint() override;
  void OnTimer(UINT_PTR id) override;
  void OnHScroll(UINT code, UINT pos, CScrollBar* bar) override;
  void OnDrawItem(int id, LPDRAWITEMSTRUCT dis) override;
  void OnNcDestroy() override;
  LRESULT OnEditNotify(WPARAM wParam, LPARAM lParam);
  void OnOption(UINT id, bool replay);
  void Closing(int result);
  CString ComboValue(UINT id, bool selectedFirst) const;
  bool IsChecked(UINT id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }
};

// The row and its text "文字→属性" hands to the caller.
extern CString g_afdlgRowText;
extern int g_afdlgRowIndex;
// The minimum tracking size of the assignment dialog, set at its first opening.
extern CSize g_afdlgMinTrack;

// Gives the host's main window the focus and reads one input event (no caller in the module).
int Drn_ReadInputEvent(int* type, resbuf* result);
