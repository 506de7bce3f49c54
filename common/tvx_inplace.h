// The in-place cell editor of list controls: the list creates it over a cell; Enter or a loss of
// focus reports the text to the list as a list control's own label editing does (LVN_ENDLABELEDIT
// with the row, column and text); Escape leaves without reporting. One object serves the module.
#pragma once

#include "host.h"

class CInplaceEditCtrl : public CEdit {
 public:
  ~CInplaceEditCtrl() override;
  // Keeps row, column and text. Creates the edit window when there is none (the creation result);
  // otherwise only switches ES_NUMBER to the one in the style and returns 1.
  BOOL BeginEdit(DWORD style, const RECT& rect, CWnd* parent, UINT id, int row, int column,
                 const TCHAR* text);
  BOOL PreTranslateMessage(MSG* msg) override;

  int m_nRow = -1;
  int m_nColumn = 0;
  CString m_strInitText;
  BOOL m_bEscaped = FALSE;

 protected:
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnKillFocus(CWnd* next) override;
};

// The end of a cell edit as the list control's own label editing reports it: WM_NOTIFY to `target`
// (wParam its id) with LVN_ENDLABELEDIT, the editor's id, the row, the column and the text.
void Tvx_SendEndLabelEdit(CWnd* target, UINT editorId, int row, int column, const CString& text);

// The module's shared editor, created on first request.
CInplaceEditCtrl* Tvx_CreateInplaceEdit();
// Deletes the shared editor and forgets it.
void Tvx_DestroyInplaceEdit();
