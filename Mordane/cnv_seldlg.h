// The condition and result dialogs: their common modeless frame beside the disabled conversion
// dialog, with the "参照" pick hand-off to TVX_TOACAD and a window position kept per class, and the
// property value dialog (template 103).
#pragma once

#include <vector>

#include "host.h"
#include "tvx_dpi.h"

class CCnvDlg;

// Where the user last left a dialog of each class (screen rectangles; empty at first).
extern CRect g_rcSelDlg, g_rcSelLay, g_rcSelLine, g_rcSelFont, g_rcSelDim, g_rcSelArw;

class CSelBase : public CDialog {
 public:
  CSelBase(UINT templateId, CCnvDlg* owner, int slot);
  ~CSelBase() override;
  // The last step of every initialisation: the pick icon, the position, and the owner disabled.
  void ShowAt(const CRect& rect);
  // TVX_TOACAD's pick is done: the derived classes take their values from g_aPickValues first.
  virtual void OnPickResult();
  // Starts a pick of the kind unless one is pending: both dialogs hide until it is done.
  void RequestPick(int kind);
  // Keeps the window's place for the class and closes the dialog.
  void Close(CRect& position);
  void PostNcDestroy() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  CCnvDlg* m_pOwner = nullptr;
  bool m_bInitialising = true;
  int m_nSlot = -1;
  HICON m_hPickIcon = nullptr;
  CString m_strValue;
  CTvxDlgFont m_font;

 private:
  void DrawPickButton(const DRAWITEMSTRUCT* item);
};

class CSelDlg : public CSelBase {
 public:
  enum { IDD = 103 };
  CSelDlg(CCnvDlg* owner, int section, int property, int role, const CString& initialText);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  void OnCancel() override;
  void OnPickResult() override;
  void FillValueList();

  int m_nSection;
  int m_nProperty;
  int m_nRole;
  CString m_strInitial;
  CString m_strListFolder;

 private:
  void AddTreeNames(int section);
  CComboBox* Combo() { return static_cast<CComboBox*>(GetDlgItem(1013)); }
};

// A layer to create with its colour and line type (section 7).
class CSelLay : public CSelBase {
 public:
  enum { IDD = 133 };
  CSelLay(CCnvDlg* owner, const CString& initialText);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  void OnCancel() override;
  void OnPickResult() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void FillLists();
  void ChooseColour();

  CString m_strInitial;
  CString m_strLayer, m_strColour, m_strLinetype;

 private:
  CComboBox* Colours() { return static_cast<CComboBox*>(GetDlgItem(1013)); }
  CComboBox* Linetypes() { return static_cast<CComboBox*>(GetDlgItem(1014)); }
  void DrawColourButton(const DRAWITEMSTRUCT* item);
};

// A line type to load from a .LIN file on the support path (section 8).
class CSelLine : public CSelBase {
 public:
  enum { IDD = 134 };
  CSelLine(CCnvDlg* owner, const CString& initialText);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnOK() override;
  void OnCancel() override;
  void OnPickResult() override;
  void FillFileList();
  // The line types of the chosen file listed; -1 when no existing file is chosen.
  int ReadLinFile();
  // Selects the first row of that name (no case); false when there is none.
  bool SelectRow(const CString& name);

  CString m_strInitial;
  CString m_strFile, m_strLinetype;
  int m_nLastFile = -1;

 private:
  CComboBox* Files() { return static_cast<CComboBox*>(GetDlgItem(1013)); }
  CListCtrl* Rows() { return static_cast<CListCtrl*>(GetDlgItem(1036)); }
};

// A text style to create with its font and big font (section 9).
class CSelFont : public CSelBase {
 public:
  enum { IDD = 135 };
  CSelFont(CCnvDlg* owner, const CString& initialText);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  void OnCancel() override;
  void OnPickResult() override;
  int CollectFonts();
  void FillFontLists();

  CString m_strInitial;
  CString m_strStyle, m_strFont, m_strBigFont;
  CStringArray m_aTrueType;  // "face\nstyle"
  CStringArray m_aShx, m_aBigFonts;
  int m_nShxMode = 0;
  int m_nUseBigFont = 0;

 private:
  CComboBox* Fonts() { return static_cast<CComboBox*>(GetDlgItem(1013)); }
  CComboBox* BigFonts() { return static_cast<CComboBox*>(GetDlgItem(1014)); }
  void ShowTrueTypeStyle();
};

// A dimension variable and its value: section 2 conditions and results, section 5 entries.
class CSelDim : public CSelBase {
 public:
  enum { IDD = 136 };
  CSelDim(CCnvDlg* owner, int kind, int listAll, const CString& initialText);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnOK() override;
  void OnCancel() override;
  void OnPickResult() override;
  void PostNcDestroy() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void FillLists(int listAll);
  void UpdateValueMode();
  void UpdateUserBlockState();

  int m_nKind;
  int m_nListAll;
  CString m_strInitial;
  CString m_strVariable, m_strValue, m_strUserBlock;
  int m_nArrowMode = 0;
  int m_nLastVariable = -1;
  CBitmap m_arrowPictures;

 private:
  CComboBox* Variables() { return static_cast<CComboBox*>(GetDlgItem(1013)); }
  CComboBox* Arrows() { return static_cast<CComboBox*>(GetDlgItem(1014)); }
  CComboBox* Blocks() { return static_cast<CComboBox*>(GetDlgItem(1015)); }
  CListCtrl* Rows() { return static_cast<CListCtrl*>(GetDlgItem(1036)); }
  void SelectRow(int index);
  void DrawArrowItem(const DRAWITEMSTRUCT* item);
};

// The folder whose drawings the arrow dialog lists, and the folder of the last confirmed drawing.
extern CString g_strArwFolder, g_strArwLastFolder;

// An arrow block to load: a drawing of a folder, or a predefined block name (section 10).
class CSelArw : public CSelBase {
 public:
  enum { IDD = 139 };
  CSelArw(CCnvDlg* owner, const CString& initialText);
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  void OnCancel() override;
  void PostNcDestroy() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  int FillBlockList(const CString& folder);
  void ChooseFolder();

  CString m_strInitial;
  CString m_strPath;
  HICON m_hFolderIcon = nullptr;

 private:
  CListBox* Drawings() { return static_cast<CListBox*>(GetDlgItem(1036)); }
  void DrawFolderButton(const DRAWITEMSTRUCT* item);
};

// The text of the selected list entry, else of the edit field.
CString CnvGetComboText(CComboBox* combo);
// Adds the first field of every entry of the rule tree's section unless the list has it (no case).
void CnvAddTreeNames(CCnvDlg* owner, CComboBox* combo, int section);
// The caption names of the properties 1..9; null outside.
const TCHAR* CnvPropertyCaptionName(int property);
// Selects the exact list entry, or puts the text into the edit field.
void CnvSetComboText(CComboBox* combo, const CString& text);
// Template 103 (once).
void Tvx_EnsureSelTemplates();
