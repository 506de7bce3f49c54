// The dimension-text editor.
#pragma once

#include "host.h"
#include "tvx_dpi.h"

class CMojiDlg : public CDialog {
 public:
  enum { IDD = 138 };
  explicit CMojiDlg(CWnd* parent);

  int m_nList = 0;  // TvxDimDlgMode: 0 the list TvxDimHi, 1 TvxDimLo
  int m_nLoad = 3;  // texts loaded: the larger of 3 and TvxTextNum, at most the 100 slots
  CTvxDlgFont m_dlgFont;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  void OnCancel() override;
  void OnDestroy() override;

 private:
  CString ListName() const;
  CListBox* List();
  int Find(const CString& text);
  void SaveList();
};
