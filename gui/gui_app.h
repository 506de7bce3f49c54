// The GUI module's application object and its command group (the message box: cmddlg.h).
#pragma once

#include "host.h"

class CMyWindow;
class CMyTab;
class CTBHandler;
class CAToolBar1;
class CAToolBar2;
class CAToolBar3;
class CAToolBar4;
class CAToolBar5;
class CAToolBar6;
class CCapWnd;

constexpr int kTvxHelpFileCount = 14;

// The module's one application object: the GUI's windows and the module-wide options.
class CLoadApp {
 public:
  CLoadApp();

  // The tab-bar GUI's frame (gui_tabbar/): the toolbars' and the tab bar's visibility (flags: the six
  // toolbars, then the tab bar; null all on), its teardown and the window values read at set-up.
  int ShowToolbars(int apply, const int* flags);
  void DestroyGui();
  void LoadWindowSettings();
#ifndef TVX_GUI_TABBAR
  // The tool-box GUI (toolbar_bars.cpp): shows or hides the toolbars and the tool box (states: the six
  // toolbars, then the tool box; null all on; ignored for a reset, which also docks each bar at its
  // default side); false after "[Err 501]" or "[Err 101]".
  bool ShowBars(int reset, const int* states, int splash);
#endif
  // Both GUIs (toolbars.cpp): the visible bars 1, 2, 5 and 6 refreshed from a document (null: the
  // current one).
  void UpdateToolbars(AcApDocument* doc);

  // Still 1 after the set-up: the GUI failed to come up.
  int m_bGuiIncomplete;
  // 1 until the set-up has created the windows; the windows skip work while it is set.
  int m_bStarting;
  // 1 after the set-up, or what dll_tvx_MigOpt stored. The tab-bar GUI saves its window settings
  // only while it is set ("save allowed").
  int m_nMigration;
  // The tab-bar GUI docks every toolbar it shows at its default side while this is set; the
  // command tb clears it for its own call.
  int m_bDockOnShow = 1;
  // Set at initialisation when the "Settings" key was missing: the first StartTb shows everything.
  int m_bNoSettings = 0;

  CMyWindow* m_pToolBox;
  // The tab bar of the tab-bar GUI (null in the tool-box GUI).
  CMyTab* m_pTabBar = nullptr;
  CTBHandler* m_pHandler;
  // Drawing aids, display, view, selection, scale, line type.
  CAToolBar1* m_pBar1;
  CAToolBar2* m_pBar2;
  CAToolBar3* m_pBar3;
  CAToolBar4* m_pBar4;
  CAToolBar5* m_pBar5;
  CAToolBar6* m_pBar6;
  CCapWnd* m_pCapWnd;

  // Entry 0 is the main help file.
  CString m_strHelpFiles[kTvxHelpFileCount];

  int m_nBold;
  int m_nCanFloating;
  int m_nCmdTabFixed;
  int m_nPaletteOff;
  int m_nCmdTabWide;
  int m_nColor;
  int m_nRbtnMode;
};

CLoadApp& Tvx_App();

// The full product name followed by "2019": caption of the module's boxes and the start banner.
const CString& Tvx_GetProductTitle();
void Tvx_BuildProductTitle();

// One row of the command group: kind 0 modal, 1 transparent with the pick set, 2 transparent.
struct TvxGuiCommand {
  int kind;
  const TCHAR* globalSuffix;  // after "TVX_"
  const TCHAR* localName;
  AcRxFunctionPtr handler;
};
constexpr int kTvxGuiCommandCount = 29;
const TvxGuiCommand* Tvx_GuiCommandTable();
Adesk::Int32 Tvx_GuiCommandFlags(int kind);

// Registers the group's commands on the host's command stack; the twin removes the whole group.
void Tvx_RegisterCommands();
void Tvx_UnregisterCommands();

// The GUI window settings that are stored when the host's main window closes.
void Tvx_SaveGuiWindowSettings();
