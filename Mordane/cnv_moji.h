// The text-match list editor: the dialog "文字検索リスト" (template 142) over a grid of one numbered
// text column with its row menu (menu 143).
#pragma once

#include "host.h"
#include "tvx_dpi.h"

// True when the text holds a character that is neither white space (the ideographic space among
// it) nor a control character.
bool Tvx_IsFilledText(const CString& text);

class CTvxGrid : public CGridCtrl {
 public:
  ~CTvxGrid() override = default;
  // The header row and one empty numbered row.
  void Clear();
  // Row n + 1 gets text n; the grid grows to hold every text.
  void SetTexts(const CStringArray& texts);
  // Column 1 of the data rows that hold a filled text, in row order.
  void GetTexts(CStringArray& texts) const;
  bool GetRowText(int row, CString& text) const;
  void SetRowText(int row, const CString& text);
  void NumberRows();
  // The texts of rows `row` and `row` + 1 change places; the numbers stay.
  void SwapRows(int row);
  void UpdateScrollRanges();
  // The row menu of the last right click, with its greying; null outside the number column.
  CMenu* PrepareRowMenu(CMenu& menu, CPoint client);
  void OnRowCommand(UINT id);

  void OnRButtonUp(UINT flags, CPoint point) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  int m_nClickedRow = 0;
};

class CMojiListDlg : public CDialog {
 public:
  enum { IDD = 142 };
  explicit CMojiListDlg(CWnd* parent);
  ~CMojiListDlg() override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  bool ReadList(const CString& path);
  bool WriteList(const CString& path);
  void OnNew();
  void OnLoad();
  void OnSave();

  CTvxGrid* m_pGrid = nullptr;
  CString m_strFolder;
  CString m_strDefName;
  CTvxDlgFont m_font;
};

// Template 142 and menu 143 (once).
void Tvx_EnsureMojiListResources();
