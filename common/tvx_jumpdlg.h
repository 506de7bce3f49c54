// The directory-jump dialog: the user's favourite folders, one list for parts and one for symbols,
// kept in the common settings ("TvxParts/JmpLot" with "TvxParts/JmpDir%02d", "TvxSymbol/JmpLot"
// with "TvxSymbol/JmpDir%02d"); nothing is stored until OK. After OK GetFolder is the chosen folder.
// Dialog template 154 is registered for the current resource module on first use; a module that
// numbers the same dialog otherwise (TvxParts: 573) passes its own number.
#pragma once

#include "CTvxDialog.h"
#include "host.h"
#include "tvx_dpi.h"

class CSaveDlg : public CTvxDialog {
 public:
  enum { IDD = 154 };
  // kind: non-zero for the parts list, 0 for the symbols list.
  CSaveDlg(const TCHAR* folder, int kind, CWnd* parent = nullptr, UINT templateId = IDD);
  ~CSaveDlg() override;

  CString GetFolder() const { return m_strFolder; }
  void DoDataExchange(CDataExchange* dx) override {}
  BOOL OnInitDialog() override;

  CString m_strFolder;
  int m_nKind = 0;
  UINT m_nTemplateId = IDD;
  CTvxDlgFont m_dlgFont;

 protected:
  void OnOK() override;
  void OnAdd();
  void OnDelete();
  void OnSelChange();
  void OnDblClk();
  DECLARE_MESSAGE_MAP()
};

// The template of the dialog as data (the module's resource 154, or the number given).
TvxDlgTemplate Tvx_SaveDlgTemplate(UINT templateId = CSaveDlg::IDD);
