// A button panel: a toolbar control that shows one tab's buttons of the current user set and runs
// a pressed button's macro in the current document.
#pragma once

#include "host.h"
#include "toolbox_reg.h"

class CMyWindow;
class CResBit;
class CPaletteList;
class CTvxToolBox;

class CToolCmd : public CToolBarCtrl {
 public:
  explicit CToolCmd(int tab);
  ~CToolCmd() override;

  // The panel's toolbar window (control id 32001 + tab, the panel style) under the parent.
  bool CreatePanel(CWnd* parent);
  // The tab record of the current user set (the registry half: CToolCmdRecord).
  int LoadButtons(const CString* setKey = nullptr);
  // One toolbar button per definition (separators as separators), then the columns.
  void CreateButtons();
  // Groups of `count` buttons per row (below 2: one); a separator after buttons ends a row.
  void SetColumns(int count);
  // Size of the laid-out buttons.
  CSize GetButtonExtent() const;
  // The button under a client point (a non-separator definition index), -1 for none.
  int ButtonAt(CPoint pt) const;
  // Runs the macro of the button (id mod 100) - 1 in the current document.
  void ExecuteButton(int id);

  // The tool box's panel: the toolbar window in its tab window, its tab's caption read, its buttons
  // made, the tool box's button pitch measured and the panel added to the shared tooltip.
  bool CreateToolBoxPanel(CMyWindow* box, CTvxToolBox* tab);

  // Tab-bar GUI: hovering shows the button's texts, a right click is the palette's. Tool box:
  // hovering switches tabs and shows the help in the status bar and the name in the tooltip, a right
  // click opens the tool box's menu.
  void OnMouseMove(UINT flags, CPoint pt) override;
  int OnMouseActivate(CWnd* top, UINT hit, UINT msg) override;
  void OnRButtonUp(UINT flags, CPoint pt) override;
  void OnRButtonDown(UINT flags, CPoint pt) override;
#ifdef TVX_GUI_TABBAR
  // The buttons' images; a pressed toggle button is drawn with its icon unscaled and a sunken frame
  // of fixed offsets.
  void OnPaint() override;
#else
  // The buttons' images over the toolbar's own painting; pressed state buttons sunken on the panel
  // colour.
  void OnPaint() override;
#endif
  // The panel colour behind the buttons.
  BOOL OnEraseBkgnd(CDC* dc) override;
  CResBit* m_pImages = nullptr;  // owned, made again with the buttons

  CToolCmdRecord m_record;
  int m_nColumns = 4;
  CPaletteList* m_pList = nullptr;  // the list layout (tab-bar GUI)
  CMyWindow* m_pBox = nullptr;       // the tool box and the tab window (tool-box GUI)
  CTvxToolBox* m_pTab = nullptr;
  int m_nHoverId = 0;  // command id of the button under the pointer, 0 for none
  CPoint m_lastPoint{-1, -1};
  int m_bStateButtons = 0;  // the panel has a draft-mode or draft-visibility button
};

// The command text a button's macro sends for its dispatch mode (2, 0 or -2) while a command runs or
// not: cancels, Enter for ";", the "^" control characters and the closing space.
CString Tvx_ButtonCommandText(const TCHAR* macro, int mode, bool commandRunning);
