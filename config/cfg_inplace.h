// The cell editors of the module's list controls: an edit or combo box placed over one cell. Each
// class has one instance (made on first use, released by its owner); the editor window lives only
// while one cell is edited.
#pragma once

#include "host.h"

namespace tvxcfg {

// The parts-table page's column grid: reports the text only after Enter; leaving the cell any
// other way discards it. Not the common library's editor of the same name.
class CInplaceEditCtrl : public CEdit {
 public:
  BOOL BeginEdit(DWORD style, const RECT& rect, CWnd* parent, UINT id, int item, int subItem, const TCHAR* text);
  BOOL PreTranslateMessage(MSG* msg) override;
  static CInplaceEditCtrl* GetInstance();
  static void ReleaseInstance();

  int m_nItem = -1;
  int m_nSubItem = 0;
  CString m_strInitText;
  BOOL m_bCommitted = FALSE;

 protected:
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnKillFocus(CWnd* next) override;
};

}  // namespace tvxcfg

// The parts-list edit list: Enter or leaving the cell reports the text, Escape reports nothing.
class CInplaceEditCtrlNoEnter : public CEdit {
 public:
  BOOL BeginEdit(DWORD style, const RECT& rect, CWnd* parent, UINT id, int item, int subItem, const TCHAR* text);
  BOOL PreTranslateMessage(MSG* msg) override;
  static CInplaceEditCtrlNoEnter* GetInstance();
  static void ReleaseInstance();

  int m_nItem = -1;
  int m_nSubItem = 0;
  CString m_strInitText;
  BOOL m_bCancelled = FALSE;

 protected:
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnKillFocus(CWnd* next) override;
};

// The grids' pop-up editor's text box: after Enter the pop-up gets IDOK with the text in a
// copy-data record (dwData 1); otherwise IDCANCEL.
class CInplaceEditCtrlForPtPopup : public CEdit {
 public:
  BOOL BeginEdit(DWORD style, const RECT& rect, CWnd* parent, UINT id, int item, int subItem, const TCHAR* text);
  BOOL PreTranslateMessage(MSG* msg) override;
  static CInplaceEditCtrlForPtPopup* GetInstance();
  static void ReleaseInstance();

  int m_nItem = -1;
  int m_nSubItem = 0;
  CString m_strInitText;
  BOOL m_bCommitted = FALSE;

 protected:
  int OnCreate(LPCREATESTRUCT cs) override;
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
