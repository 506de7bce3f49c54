// The multi-line text editor: one line per entity in an owner-drawn list, an edit field over the
// current line (or the wide edit over both lists), the registered strings beside it. The caller
// fills the lines and ids and reads them back when the user confirmed; the dialog never touches
// the drawing.
#pragma once

#include <vector>

#include "host.h"
#include "mfc/controls_extra.h"
#include "tvx_dpi.h"

class CTvxEdDlg;
class CListText;

class CPopEdit : public CEdit {
 public:
  CPopEdit(int index, CTvxEdDlg* owner) : m_nIndex(index), m_pOwner(owner) {}
  void OnKeyDown(UINT ch, UINT rep, UINT flags) override;
  void OnSetFocus(CWnd* old) override;
  void OnKillFocus(CWnd* next) override;

  int m_nIndex;
  CTvxEdDlg* m_pOwner;
  int m_nLine = -1;
  CString m_opened;  // the line's text when the editor opened on it (Escape puts it back)
};

class CListText : public CListBox {
 public:
  explicit CListText(CTvxEdDlg* owner) : m_pOwner(owner) {}
  void DrawItem(LPDRAWITEMSTRUCT dis) override;
  void OnLButtonDown(UINT flags, CPoint pt) override;
  void OnLButtonUp(UINT flags, CPoint pt) override;
  void OnSetFocus(CWnd* old) override;

  CTvxEdDlg* m_pOwner;
  int m_nActive = 0;  // 0 the normal editor, 1 the wide one
  int m_nCurrent = 0;
  bool m_bButtonDown = false;
  bool m_bInternal = false;  // the editor changes the selection itself
};

class CListSel : public CListBox {
 public:
  explicit CListSel(CTvxEdDlg* owner) : m_pOwner(owner) {}
  void OnChar(UINT ch, UINT rep, UINT flags) override;
  void OnLButtonDown(UINT flags, CPoint pt) override;
  void OnSetFocus(CWnd* old) override;
  CTvxEdDlg* m_pOwner;
  bool m_bClick = false;  // the click inserts; its selection change does not insert again
};

// The splitter between the two lists: it stays between 32 pixels from either side of the dialog.
class CBorder : public CRectTracker {
 public:
  CBorder(int left, int right) : m_nLeft(left), m_nRight(right) {}
  void AdjustRect(int handle, LPRECT rect) override;
  void DrawTrackerRect(LPCRECT, CWnd*, CDC*, CWnd*) override {}
  int m_nLeft, m_nRight;
};

class CTvxEdDlg : public CDialog {
 public:
  enum { IDD = 254 };
  explicit CTvxEdDlg(CWnd* parent);
  ~CTvxEdDlg() override;

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  void OnCancel() override;
  void OnTimer(UINT_PTR id) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnClose() override;
  void OnMenuSelect(UINT item, UINT flags, HMENU menu) override;
  void OnInitMenuPopup(CMenu* menu, UINT index, BOOL sysMenu) override;
  void OnExitMenuLoop(BOOL trackPopup) override;
  BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT msg) override;
  void OnLButtonDown(UINT flags, CPoint pt) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  // Filled by the caller.
  std::vector<CString> m_strings;  // registered strings
  AcDbObjectIdArray m_ids;
  std::vector<CString> m_lines;
  int m_nLines = 0;
  int m_nConfirmed = 0;

  // For the controls.
  void OpenEditor(int line);
  void Commit(CPopEdit* editor);
  void PlaceEditor(int active, int line);
  void InsertString(const CString& text);
  void SetFocusMode(int mode) { m_nFocusMode = mode; }
  void ShowStatus(const CString& text);
  CPopEdit* ActiveEditor();
  CListText* m_pList = nullptr;
  CListSel* m_pSel = nullptr;
  CPopEdit* m_pEdit[2] = {nullptr, nullptr};
  bool m_bClosing = false;

 private:
  void Layout();
  void Close();
  void UpdateEditState();
  void Copy();
  void Paste();
  std::vector<int> SelectedLines() const;

  HWND m_hToolbar = nullptr, m_hStatus = nullptr;
  CRect m_splitter;
  int m_nFocusMode = 0;
  int m_nStatusMode = 0;
  int m_nEdit[4] = {0, 0, 0, 0};  // cut, copy, paste, undo
  int m_nLayoutPending = 1;
  int m_nIndicators[4] = {-1, -1, -1, -1};
  CTvxDlgFont m_font;
};

// The about box of the editor (template 255).
class CAboutBox : public CDialog {
 public:
  enum { IDD = 255 };
  explicit CAboutBox(CWnd* parent);
  BOOL OnInitDialog() override;

 private:
  CTvxDlgFont m_font;
};

// The templates, menu and bitmap of the editor, registered once for the module.
void Tvx_EnsureEditorResources();
