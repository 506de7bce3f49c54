// The paper assignment dialog (template 424): the media of the current device, with their sizes
// on request, kept in the plot dialog while the device stays the same.
#pragma once

#include "host.h"
#include "tvx_dpi.h"

class CMyPlot;

TvxDlgTemplate Tvx_PaperDialogTemplate();

class CDlgPaper : public CDialog {
 public:
  enum { IDD = 424 };
  CDlgPaper(const CString& device, const CString& label, CMyPlot* plot);
  ~CDlgPaper() override;

  void SaveListToParent();
  void ShowCount(int count);
  void EnableButtons(int enable);

  CMyPlot* m_pPlot;
  CString m_strDevice;
  CString m_strLabel;
  int m_nCount = 0;
  int m_nChosen = -1;
  CString m_strMedia;
  CString m_strMediaLabel;
  int m_bInit = 1;
  CTvxDlgFont m_dlgFont;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  void OnCancel() override;
  void Relist(int withSizes);
};
