// The line-type choice dialog and TVX_CHGLT, which gives selected objects the colour, line type,
// line weight and layer of one line-type entry of the common settings.
#pragma once

#include <vector>

#include "host.h"

class CLtDlg : public CDialog {
 public:
  enum { IDD = 565 };
  explicit CLtDlg(CWnd* parent = nullptr);

  CListCtrl* m_pList = nullptr;
  std::vector<int> m_entries;  // the entry each row shows, row by row
  BOOL m_bSingleClick = FALSE;
  int m_nChosen = -1;        // -1: cancelled
  BOOL m_bFilling = FALSE;   // the list is being filled: its notifications are not the user's

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnSingleClickCheck();
  void OnListDblClk(NMHDR* nm, LRESULT* result);
  void OnListItemChanged(NMHDR* nm, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  void FillList();
};

// A field of a line-type entry ("Par", "Lin", "Col", "Fnm", "Wat", "Lay"; 255 characters at most).
CString Tvx_LtEntryText(const TCHAR* field, int entry, const TCHAR* def);
// The entries the dialog offers, in order: 0 to 5, 6 and 7 with "UseNotScaleDim" 1, then the
// "TvxLineType/Lot" user entries from 100.
std::vector<int> Tvx_LtEntryIndices();
// A colour text as the list shows it: "3" gives "3(緑)", "256" "256(BYLAYER)", "12" stays "12".
CString Tvx_LtColorText(const CString& color);
// TVX_CHGLT (local name CHGLT).
void Tvx_ChgLtCmd();
