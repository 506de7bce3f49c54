// The tab-bar GUI's dialogs (513 toolbar choice, its template with the toolbar resources; 514 behaviour
// in tvx_dbdlg.h), its empty template 529 and its context menu 106.
#pragma once

#include "host.h"
#include "toolbar_resources.h"
#include "tvx_dbdlg.h"

// Registers the templates and the menu with the GUI module's resources (once per module name).
void Tvx_RegisterTabBarResources();

// Dialog 513: which toolbars show. m_values: 1006 tab bar, 1007 display mode, 1008 drawing aids,
// 1009 view, 1010 selection, 1011 scale, 1012 line type.
class CToolSwDlg : public CDialog {
 public:
  CToolSwDlg() : CDialog(kTvxToolSwDialog, nullptr) {}
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  int m_values[7] = {};
};
