// The cell editors of the module's list controls: an edit or combo box placed over one cell. Each
// class has one instance (made on first use, released by its owner); the editor window lives only
// while one cell is edited.
#pragma once

#include "host.h"

// The cell under the point of a report-view list (columns in their order, both edges included):
// false when there is none.
bool Tvx_ListCellFromPoint(const CListCtrl& list, CPoint pt, int* row, int* column);
// Scrolls the list sideways until the cell shows and gives its rectangle, cut at the client's right
// edge; false when the row cannot be shown.
bool Tvx_ListShowCell(CListCtrl& list, int row, int column, CRect& cell);

// A report list whose cells are edited in place: scrolling takes the focus first (which ends a
// running edit as a focus loss does), and the label-edit notifications, reflected or sent, go to
// OnLabelEdit.
template <class Base>
class CCellEditList : public Base {
 protected:
  // True when the notification was handled, with its result.
  virtual bool OnLabelEdit(NMLVDISPINFO* info, LRESULT* result) = 0;

  void OnHScroll(UINT code, UINT pos, CScrollBar* bar) override {
    TakeFocus();
    Base::OnHScroll(code, pos, bar);
  }
  void OnVScroll(UINT code, UINT pos, CScrollBar* bar) override {
    TakeFocus();
    Base::OnVScroll(code, pos, bar);
  }
  BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (msg == WM_NOTIFY && HandleLabelEdit(lParam, result)) return TRUE;
    return Base::OnChildNotify(msg, wParam, lParam, result);
  }
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override {
    if (HandleLabelEdit(lParam, result)) return TRUE;
    return Base::OnNotify(wParam, lParam, result);
  }

 private:
  void TakeFocus() {
    if (CWnd::GetFocus() != this) this->SetFocus();
  }
  bool HandleLabelEdit(LPARAM lParam, LRESULT* result) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    LRESULT r = 0;
    if (!hdr || hdr->hwndFrom != this->m_hWnd || !OnLabelEdit(reinterpret_cast<NMLVDISPINFO*>(lParam), &r))
      return false;
    if (result) *result = r;
    return true;
  }
};

// What the three edits share: the cell being edited, its first text, and the window made on the
// first edit and kept for the next.
class CCfgInplaceEdit : public CEdit {
 public:
  BOOL BeginEdit(DWORD style, const RECT& rect, CWnd* parent, UINT id, int item, int subItem, const TCHAR* text);

  int m_nItem = -1;
  int m_nSubItem = 0;
  CString m_strInitText;

 protected:
  // Clears the class's "committed" or "cancelled" flag.
  virtual void ResetFlag() = 0;
  int OnCreate(LPCREATESTRUCT cs) override;
  // Enter or Escape: gives the focus back to the parent (which ends the edit); true when it was one.
  bool EndKey(const MSG* msg);
  // The text as reported: half-width for a number-only edit.
  CString Result();
};

namespace tvxcfg {

// The parts-table page's column grid: reports the text only after Enter; leaving the cell any
// other way discards it. Not the common library's editor of the same name.
class CInplaceEditCtrl : public CCfgInplaceEdit {
 public:
  BOOL PreTranslateMessage(MSG* msg) override;
  static CInplaceEditCtrl* GetInstance();
  static void ReleaseInstance();

  BOOL m_bCommitted = FALSE;

 protected:
  void ResetFlag() override { m_bCommitted = FALSE; }
  void OnKillFocus(CWnd* next) override;
};

}  // namespace tvxcfg

// The parts-list edit list: Enter or leaving the cell reports the text, Escape reports nothing.
class CInplaceEditCtrlNoEnter : public CCfgInplaceEdit {
 public:
  BOOL PreTranslateMessage(MSG* msg) override;
  static CInplaceEditCtrlNoEnter* GetInstance();
  static void ReleaseInstance();

  BOOL m_bCancelled = FALSE;

 protected:
  void ResetFlag() override { m_bCancelled = FALSE; }
  void OnKillFocus(CWnd* next) override;
};

// The grids' pop-up editor's text box: after Enter the pop-up gets IDOK with the text in a
// copy-data record (dwData 1); otherwise IDCANCEL.
class CInplaceEditCtrlForPtPopup : public CCfgInplaceEdit {
 public:
  BOOL PreTranslateMessage(MSG* msg) override;
  static CInplaceEditCtrlForPtPopup* GetInstance();
  static void ReleaseInstance();

  BOOL m_bCommitted = FALSE;

 protected:
  void ResetFlag() override { m_bCommitted = FALSE; }
  void OnKillFocus(CWnd* next) override;
};

// The parts-table page's combo cells: Enter, the list closing or leaving the cell reports the
// text; Escape reports nothing.
class CInplaceComboBoxCtrl : public CComboBox {
 public:
  BOOL BeginEdit(DWORD style, const RECT& rect, CWnd* parent, UINT id, int item, int subItem,
                 const CStringList& items, const TCHAR* text, int selected);
  BOOL PreTranslateMessage(MSG* msg) override;
  static CInplaceComboBoxCtrl* GetInstance();
  static void ReleaseInstance();

  int m_nItem = -1;
  int m_nSubItem = 0;
  CString m_strInitText;
  BOOL m_bCancelled = FALSE;
  CStringList m_lstItems;

 protected:
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnKillFocus(CWnd* next) override;
  BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};
