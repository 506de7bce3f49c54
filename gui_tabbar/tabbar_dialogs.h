// The tab-bar GUI's dialogs (513 toolbar choice, 514 behaviour), its empty template 529 and its
// context menu 106.
#pragma once

#include "host.h"

// Registers the templates and the menu with the GUI module's resources (once per module name).
void Tvx_RegisterTabBarResources();

// Dialog 513: which toolbars show. m_values: 1006 tab bar, 1007 display mode, 1008 drawing aids,
// 1009 view, 1010 selection, 1011 scale, 1012 line type.
class CToolSwDlg : public CDialog {
 public:
  enum { IDD = 513 };
  CToolSwDlg() : CDialog(IDD, nullptr) {}
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  int m_values[7] = {};
};

// Dialog 514: the behaviour settings.
class CTvxDbDlg : public CDialog {
 public:
  enum { IDD = 514 };
  CTvxDbDlg() : CDialog(IDD, nullptr) {}
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  int m_nBold = 0, m_nCanFloating = 1, m_nCmdTabFixed = 1, m_nPaletteOff = 0, m_nCmdTabWide = 0, m_nColor = 0;
  int m_nFixed = 1;  // 1010, never changed
};
