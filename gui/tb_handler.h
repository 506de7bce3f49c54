// The handler window: a hidden child of the host frame (id 5556, "TvxHandler") that receives the
// command ids of the tool box's (or the tab bar's) panels and of the toolbars, and runs the
// status-bar hint timer of their buttons.
#pragma once

#include "host.h"
#include "mfc/cmdui.h"

constexpr UINT kTvxStatusHintTimer = 6502;

class CTBHandler : public CWnd {
 public:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The toolbars' tooltips (their notices come here): the text after the string's first line feed.
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnTimer(UINT_PTR id) override;
  // The command-UI states of the display-mode bar (3100-3114), the scale bar (3201-3206) and the
  // line-type bar (3324-3326, always enabled).
  void OnUpdateDisplayBar(CCmdUI* ui);
  void OnUpdateScaleBar(CCmdUI* ui);
  void OnUpdateLineTypeBar(CCmdUI* ui);
  int m_nLastId = -1;      // the button whose status hint shows, -1 for none
  int m_nMenuToolbar = 0;  // index + 1 of the toolbar whose context menu is open
  CRect m_rcHint;          // the hinted button's panel (screen coordinates)
  DECLARE_MESSAGE_MAP()
};

// The handler window as a child of the host frame; null when it cannot be created.
CTBHandler* Tvx_CreateHandlerWindow();
// Shows the status-bar hint of a button (its rectangle in screen coordinates keeps it) and starts
// the 500 ms timer that removes it once the pointer has left; null text restores the status bar.
void Tvx_ShowStatusHint(const TCHAR* text, int id, const RECT* rect);
