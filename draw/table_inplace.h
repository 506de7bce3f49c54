// The editors that the table dialogs place over one cell (a drop-down list and a one-line edit),
// and the number edit that keeps the input method off while it has the focus. The cell editors
// report the end of an edit to the control they sit on as its own label editing does.
#pragma once

#include <vector>

#include "host.h"
#include "tvx_inplace.h"
#include "win/imm.h"

// The input method's state while a field that wants half-width digits has the focus: saved, closed
// and detached on entry, attached and restored on leaving.
class CTvxImeOff {
 public:
  void Enter(HWND hwnd);
  void Leave(HWND hwnd);
  bool IsSaved() const { return m_bSaved; }

 private:
  bool m_bSaved = false;
  HIMC m_hImc = nullptr;
  DWORD m_dwConversion = 0;
  DWORD m_dwSentence = 0;
  BOOL m_bOpen = FALSE;
};

class CInplaceComboBoxCtrl : public CComboBox {
 public:
  // Creates the window when there is none; the selection becomes `index`.
  BOOL BeginEdit(DWORD style, const RECT& rect, CWnd* parent, UINT id, int row, int column,
                 const std::vector<CString>& items, const TCHAR* text, int index);
  BOOL PreTranslateMessage(MSG* msg) override;

  int m_nRow = -1;
  int m_nColumn = -1;
  BOOL m_bCancel = FALSE;
  CString m_strInitText;
  std::vector<CString> m_items;

 protected:
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnKillFocus(CWnd* next) override;
  void OnChar(UINT ch, UINT rep, UINT flags) override;
  void OnCloseUp();
  DECLARE_MESSAGE_MAP()
};

// The shared drop-down cell editor, created on first request.
CInplaceComboBoxCtrl* Tvx_GetInplaceCombo();
void Tvx_DestroyInplaceCombo();

// The common cell edit with the input method switched off while it edits (numbers), reporting only
// when the focus moves to another window, and closing its window by a posted WM_CLOSE.
class CInplaceEditCtrlNoEnter : public CInplaceEditCtrl {
 public:
  BOOL BeginEdit(DWORD style, const RECT& rect, CWnd* parent, UINT id, int row, int column,
                 const TCHAR* text, BOOL imeOff);

  BOOL m_bImeOff = FALSE;
  CTvxImeOff m_ime;

  // Ends the edit as a loss of focus (reports only when `next` is another window).
  void OnKillFocus(CWnd* next) override;

 protected:
  void OnSetFocusReflect();
  DECLARE_MESSAGE_MAP()
};

// Ends and deletes the shared one-line cell editor when there is one, then returns a new one.
CInplaceEditCtrlNoEnter* Tvx_GetInplaceEditNoEnter();
void Tvx_DestroyInplaceEditNoEnter();
// The shared one-line cell editor, null when there is none.
CInplaceEditCtrlNoEnter* Tvx_PeekInplaceEditNoEnter();

// A number field: the text is not filtered (the dialog checks it).
class CURealNumEdit : public CEdit {
 public:
  CTvxImeOff m_ime;

 protected:
  void OnSetFocusReflect();
  void OnKillFocus(CWnd* next) override;
  DECLARE_MESSAGE_MAP()
};
