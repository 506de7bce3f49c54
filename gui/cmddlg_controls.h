// The command dialog's control classes: each wraps (subclasses) one control of the template and
// keeps a pointer to its dialog.
#pragma once

#include <vector>

#include "host.h"
#include "mfc/acui_arrowhead.h"

class CTvxCmdDlg;

class CDlgEdit : public CEdit {
 public:
  explicit CDlgEdit(CTvxCmdDlg* dlg) : m_pDlg(dlg) {}
  void OnKeyUp(UINT ch, UINT rep, UINT flags) override;
  void OnKillFocus(CWnd* next) override;
  CTvxCmdDlg* m_pDlg;
  int m_nSpin = 0;  // 1-based place of the buddy spin button in the dialog's spin list
};

class CDlgCombo : public CComboBox {
 public:
  explicit CDlgCombo(CTvxCmdDlg* dlg) : m_pDlg(dlg) {}
  ~CDlgCombo() override;
  // Makes an editable combo: text limit and the edit field's window procedure.
  void MakeEditable();
  void OnTimer(UINT_PTR id) override;
  void OnKeyUp(UINT ch, UINT rep, UINT flags) override;
  void OnDropDown();
  void OnKillFocusReflect();
  void OnSelEndOk();
  BOOL OnDropDownEx();
  BOOL OnKillFocusEx();
  BOOL OnSelEndOkEx();
  // Selects the line equal to the edit field's text (case ignored) and keeps the text.
  void TakeEditText();

  CTvxCmdDlg* m_pDlg;
  int m_bEditable = 0;
  TCHAR m_szText[256] = L"";
  WNDPROC m_pOldEditProc = nullptr;
  HWND m_hEdit = nullptr;
  UINT_PTR m_nTimer = 0;

 protected:
  DECLARE_MESSAGE_MAP()
};

class CDlgList : public CListBox {
 public:
  explicit CDlgList(CTvxCmdDlg* dlg) : m_pDlg(dlg) {}
  void OnKeyUp(UINT ch, UINT rep, UINT flags) override;
  void DrawItem(LPDRAWITEMSTRUCT dis) override;
  CTvxCmdDlg* m_pDlg;
};

class CDlgTree : public CTreeCtrl {
 public:
  CDlgTree(CTvxCmdDlg* dlg, int id) : m_pDlg(dlg), m_nId(id) {}
  // Whether an item is selected; its text cut to max - 1 characters.
  bool GetSelText(TCHAR* buf, int max) const;
  void OnKeyDown(UINT ch, UINT rep, UINT flags) override;
  void OnKeyUp(UINT ch, UINT rep, UINT flags) override;
  void OnKillFocus(CWnd* next) override;
  void OnLButtonDown(UINT flags, CPoint pt) override;
  void OnRButtonDown(UINT flags, CPoint pt) override;
  void OnLButtonDblClk(UINT flags, CPoint pt) override;
  BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  CTvxCmdDlg* m_pDlg;
  int m_bNotice = 0;
  int m_nId;

 private:
  void SendNotice(int code);
};

class CDlgSBtn : public CSpinButtonCtrl {
 public:
  CDlgSBtn(CTvxCmdDlg* dlg, HWND buddy, int id) : m_pDlg(dlg), m_hBuddy(buddy), m_nId(id) {}
  BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnScroll(int pos);
  CTvxCmdDlg* m_pDlg;
  HWND m_hBuddy;
  int m_nId;
};

class CDlgBBtn : public CBitmapButton {
 public:
  CDlgBBtn(CTvxCmdDlg* dlg, int id) : m_pDlg(dlg), m_nId(id) {}
  ~CDlgBBtn() override;
  int Setup(int id, UINT iconId, CTvxCmdDlg* dlg);
  void DrawItem(LPDRAWITEMSTRUCT dis) override;
  CTvxCmdDlg* m_pDlg;
  int m_nId;
  HICON m_hIcon = nullptr;
  int m_bDlgRef = 0;
};

// A self-drawn tile: a hidden radio button whose place and check state the dialog paints.
class CDlgRBtn : public CButton {
 public:
  CDlgRBtn(CTvxCmdDlg* dlg, int id) : m_pDlg(dlg), m_nId(id), m_nIndex(id - 4001) {}
  ~CDlgRBtn() override;
  int Setup(int id, UINT iconId, CTvxCmdDlg* dlg);
  CTvxCmdDlg* m_pDlg;
  int m_nId;
  int m_nIndex;
  int m_nStyle = 0;
  HICON m_hIcon[2] = {nullptr, nullptr};
  int m_bDisabled = 0;
  int m_bShown = 1;
};

// The line-type combo: the presets of the line-type elements (or the drawing's line types).
class CDlgLine : public CComboBox {
 public:
  explicit CDlgLine(CTvxCmdDlg* dlg);
  void LoadLineTypes();
  void StoreSelection(int reset);
  void MeasureItem(LPMEASUREITEMSTRUCT mis) override;
  void DrawItem(LPDRAWITEMSTRUCT dis) override;
  void OnKeyUp(UINT ch, UINT rep, UINT flags) override;
  CTvxCmdDlg* m_pDlg;
  std::vector<CString> m_names;   // display names
  std::vector<CString> m_ltypes;  // line-type names
  std::vector<int> m_colors;
  int m_nCount = 0;
  int m_bPreset = 1;
  int m_bPlain = 1;
  CFont m_font;
  int m_nSwatch = 0;
};

// The arrow-head combo: the host's arrow heads, its twentieth line removed.
class CDlgARWCmb : public CAcUiArrowHeadComboBox {
 public:
  explicit CDlgARWCmb(CTvxCmdDlg* dlg) : m_pDlg(dlg) {}
  BOOL OnSelEndOkEx();
  void OnKeyUp(UINT ch, UINT rep, UINT flags) override;
  void OnSelEndOk();
  CTvxCmdDlg* m_pDlg;
  TCHAR m_szText[256] = L"";

 protected:
  DECLARE_MESSAGE_MAP()
};

// The edit field of an editable combo box.
LRESULT CALLBACK Tvx_ComboEditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Escape in a combo box, list box or the arrow-head combo types one Ctrl+C into the host.
void Tvx_OnEscKeyUp(UINT ch);
