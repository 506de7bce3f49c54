// The tab dialog CCstTab (template 532) and its owner-drawn tab list.
#pragma once

#include "cst_module.h"

class CCstTab;

// Rows "slot\nheading colour\ninner colour\nenabled\ncaption": a tab outline in the heading colour,
// a box in the inner colour with the tab icon, the caption black when enabled, else grey.
class CMyBtnLst1 : public CListBox {
 public:
  void DrawItem(LPDRAWITEMSTRUCT dis) override;
  void MeasureItem(LPMEASUREITEMSTRUCT mis) override;
  CCstTab* m_pOwnerDlg = nullptr;
  int m_rowHeight = 26;
  CFont* m_pFont = nullptr;
  HICON m_icon = nullptr;
  int m_paletteOff = 0;
};

class CCstTab : public CDialog {
 public:
  explicit CCstTab(CWnd* parent);
  ~CCstTab() override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  int m_bChanged = 0;
  bool m_bInitialising = true;

 private:
  void LoadRows();
  void SelectRow(int row);
  CString CaptionBoxText();
  void ReplaceRow(int row, const CString& text);
  void EnableCancel(bool on);
  void RememberPosition();
  bool ChooseColor(COLORREF& color);
  void OnColor(int line);
  void OnRegister();
  void OnEditButtons();
  void OnMoveSelection(int step);
  void OnRemove();
  void OnReset();
  // The kept rows written back as Tab00.. in list order; 1 when written.
  int Save();

  CMyBtnLst1 m_list;
  CComboBox m_caption;
  CFont m_font;
  HICON m_icon = nullptr;
  CString m_rows[kCstTabs];
};

void Tvx_RegisterTabDialog();
