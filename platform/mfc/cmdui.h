// The command-UI update of toolbar buttons, as the host's idle processing runs it: every toolbar
// control's buttons (separators skipped) are offered, one CCmdUI each, to the window that receives
// the toolbar's commands (the window given by TB_SETPARENT, else the toolbar's parent). A handler
// of that window's message map (ON_UPDATE_COMMAND_UI, ON_UPDATE_COMMAND_UI_RANGE, declared here)
// enables, checks or greys the button; a button no handler answers keeps its state.
//
// The host application's OnIdle (the object acedGetAcadWinApp answers) runs the pass, so a module
// that calls OnIdle(0) after a button press sees its buttons refreshed; `>> inspect` shows them.
#pragma once

#include "mfc/afxwin.h"

class TVX_PLATFORM_API CCmdUI {
 public:
  virtual ~CCmdUI() = default;
  UINT m_nID = 0;
  UINT m_nIndex = 0;
  CWnd* m_pOther = nullptr;  // the toolbar control
  BOOL m_bEnableChanged = FALSE;
  BOOL m_bContinueRouting = FALSE;
  virtual void Enable(BOOL on = TRUE);
  // 0 clear, 1 checked, 2 indeterminate.
  virtual void SetCheck(int check = 1);
  virtual void SetRadio(BOOL on = TRUE) { SetCheck(on ? 1 : 0); }
  virtual void SetText(LPCWSTR) {}
  void ContinueRouting() { m_bContinueRouting = TRUE; }
  // Asks the target's message map (derived entries first); TRUE when a handler answered.
  BOOL DoUpdate(CWnd* target);
};

#undef ON_UPDATE_COMMAND_UI
#undef ON_UPDATE_COMMAND_UI_RANGE
#define ON_UPDATE_COMMAND_UI(id, fn) ON_UPDATE_COMMAND_UI_RANGE(id, id, fn)
#define ON_UPDATE_COMMAND_UI_RANGE(first, last, fn)                                                    \
  AddMsgEntry({TvxMsgEntry::kUpdateUi, 0, static_cast<UINT>(first), static_cast<UINT>(last),           \
               [this](WPARAM, LPARAM l, LRESULT*) -> LRESULT {                                         \
                 (this->*(static_cast<void (ThisClass::*)(CCmdUI*)>(fn)))(reinterpret_cast<CCmdUI*>(l)); \
                 return 1;                                                                             \
               }});

// Runs the update over every toolbar control; the number of buttons a handler answered.
TVX_PLATFORM_API int tvx_update_toolbar_cmdui();
// The same for one toolbar control (0 for another window).
TVX_PLATFORM_API int tvx_update_toolbar_cmdui(HWND toolbar);
