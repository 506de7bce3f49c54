// The line editor: a fixed number of lines edited in place, with registered strings that can be
// put into them.
#pragma once

#include <vector>

#include "host.h"
#include "tvx_dpi.h"

// Declares a dialog that edits lines in place, together with the list, edit and tracker classes it
// is built from. The dialog holds its own vectors of lines and strings and takes the caller's by
// const reference, so edits do not reach the caller through the constructor arguments. Each list
// and the edit box carry a pointer back to the dialog, whose public editing methods are there for
// them to call. Selection, focus and status state is spread over the controls and the dialog, so a
// change to one usually concerns the other.
class CDummyDlg;

// Control and command ids of template 134 and menu 128.
enum : UINT {
  // The template, menu and help strings are built from these names, so a new value here moves them
  // together. The dimension-text template uses 1000, 1001 and 1003 as well, without conflict,
  // because control ids need to be unique only within one dialog.
  kOrnLines = 1000,
  kOrnPopEdit = 1001,
  kOrnStrings = 1002,
  kOrnStringsLabel = 1003,
  kOrnCmdExit = 57602,
  kOrnCmdCopy = 57634,
  kOrnCmdCut = 57635,
  kOrnCmdPaste = 57637,
  kOrnCmdUndo = 57643,
  kOrnCmdAbout = 57664,
  kOrnTimer = 1299,
};

class CListText : public CListBox {
 public:
  int m_nCurrent = 0;
  int m_nLines = 0;
  // List indexes start at 0, so -1 can never name a real line.
  int m_nAnchor = -1;
  int m_bSuppress = 0;
  int m_bTracking = 0;
  // Not owned: the list is itself a member of the dialog, so it must never delete this pointer.
  CDummyDlg* m_pOwner = nullptr;

 protected:
  void OnLButtonDown(UINT flags, CPoint pt) override;
  void OnSetFocus(CWnd* old) override;
};

class CPopEdit : public CEdit {
 public:
  int m_nLine = -1;
  CString m_strStart;
  CDummyDlg* m_pOwner = nullptr;

 protected:
  void OnKeyDown(UINT ch, UINT rep, UINT flags) override;
  void OnKillFocus(CWnd* next) override;
  void OnSetFocus(CWnd* old) override;
};

class CListSel : public CListBox {
 public:
  int m_nLast = -1;
  CDummyDlg* m_pOwner = nullptr;

 protected:
  void OnSetFocus(CWnd* old) override;
};

class CBorder : public CRectTracker {};

class CAboutBox : public CDialog {
 public:
  enum { IDD = 100 };
  CAboutBox() : CDialog(IDD, nullptr) {}

 protected:
  BOOL OnInitDialog() override;
};

class CDummyDlg : public CDialog {
 public:
  enum { IDD = 134 };
  CDummyDlg(const std::vector<CString>& lines, const std::vector<CString>& strings, CWnd* parent);
  ~CDummyDlg() override;

  std::vector<CString> m_lines;
  std::vector<CString> m_strings;
  // The controls are members by value, so their objects are destroyed only after the body of
  // ~CDummyDlg has run.
  CListText m_listText;
  CListSel m_listSel;
  CPopEdit m_popEdit;
  CToolBar m_toolBar;
  CStatusBarCtrl m_statusBar;
  BOOL m_bCanCut = FALSE, m_bCanCopy = FALSE, m_bCanPaste = FALSE, m_bCanUndo = FALSE;
  int m_nStatusMode = 0;  // 0 ready, 1 menu help shown, 2 button help shown
  int m_nFocusMode = 0;   // 0 none, 1 lines list, 2 strings list, 3 in-place edit
  BOOL m_bFirstLayout = TRUE;
  CRect m_splitter;
  CBitmap m_toolBitmap;
  BOOL m_bAccepted = FALSE;
  int m_keyStates[4] = {-1, -1, -1, -1};
  CTvxDlgFont m_dlgFont;

  // Editing, called by the controls.
  void BeginEdit(int line);
  void CommitEdit();
  void OnEditEnter();
  void OnEditEscape();
  void OnEditArrow(bool up, bool shift);
  void OnEditLostFocus();
  void OnLinesClick(bool ctrl, bool shift, int clicked);
  void OnLinesFocus();
  void SetStatus(const CString& text);
  CString StatusText() const;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The template has no OK or Cancel button, yet the dialog manager still turns Enter into IDOK
  // and Esc into IDCANCEL. The base versions would end the dialog at once, so both are overridden.
  void OnOK() override;
  void OnCancel() override;
  void OnClose() override;
  void OnTimer(UINT_PTR id) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnLButtonDown(UINT flags, CPoint pt) override;
  BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT msg) override;
  void OnInitMenuPopup(CMenu* menu, UINT index, BOOL sysMenu) override;
  void OnMenuSelect(UINT item, UINT flags, HMENU menu) override;
  void OnExitMenuLoop(BOOL trackPopup) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnDestroy() override;

 private:
  void Layout();
  void UpdateAvailability();
  void UpdateKeyPanes();
  void OnLinesSelChange();
  void OnStringClick(bool dbl);
  // Returned by value, so a caller can change lines or the selection while walking the result.
  std::vector<int> Targets() const;
  void AskToEnd();
  void Copy();
  void Paste();
  CString HelpText(UINT id) const;
  void SetLine(int line, const CString& text);
};
