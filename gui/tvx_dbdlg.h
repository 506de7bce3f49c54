// Dialog 514 of the command dbset: the behaviour settings of the tool box and the tab bar.
#pragma once

#include <string>

#include "host.h"

class CLoadApp;

class CTvxDbDlg : public CDialog {
 public:
  enum { IDD = 514 };
  explicit CTvxDbDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The six option values from and to the application object.
  void LoadFrom(const CLoadApp& app);
  void StoreTo(CLoadApp& app) const;
  int m_nBold = 0, m_nCanFloating = 1, m_nCmdTabFixed = 1, m_nPaletteOff = 0, m_nCmdTabWide = 0, m_nColor = 0;
  int m_nFixed = 1;  // 1010, never changed
};

// Registers the template with a module's resources (once per module name).
void Tvx_RegisterDbDialog(const std::wstring& module);
// Whether the dialog font is large (base units wider than 9 or taller than 20): the wide command
// tab's default.
int Tvx_WideDialogUnits();
