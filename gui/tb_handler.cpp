// The handler window: command routing by id range and the status-hint timer.
#include "tb_handler.h"

#include "cmddlg.h"
#include "gui_app.h"
#include "toolbar_display.h"
#include "toolbars.h"
#include "toolbox_reg.h"
#include "toolcmd.h"
#ifdef TVX_GUI_TABBAR
#include "tabbar.h"
#include "tabbar_frame.h"
#else
#include "toolbox.h"
#endif

namespace {

// The panel of a tab position that runs a pressed button, after the owner noted the button.
CToolCmd* PanelForButton(int id) {
  // Each panel owns a block of 100 ids: 2101 to 2200 give panel 0, 2201 gives panel 1 and 3098
  // gives panel 9. The bound check protects the array index below.
  int panel = (id - 2101) / 100;
  if (panel < 0 || panel >= kTvxToolTabs) return nullptr;
#ifdef TVX_GUI_TABBAR
  CMyTab* tab = Tvx_App().m_pTabBar;
  if (!tab) return nullptr;
  // Noted before the panel runs the button, as the id less 2000: 2101 is kept as 101.
  tab->m_nLastId = id - 2000;
  return tab->m_pPanels[panel];
#else
  CMyWindow* box = Tvx_ToolBoxWindow();
  if (!box) return nullptr;
  box->m_nLastButton = id - 2000;
  return box->m_panels[panel];
#endif
}

// Whether the window that shows hinted buttons is up (the hint timer works only then).
bool HintOwnerReady() {
#ifdef TVX_GUI_TABBAR
  return Tvx_App().m_pTabBar != nullptr;
#else
  CMyWindow* box = Tvx_ToolBoxWindow();
  return box && !box->m_bSuspended && ::IsWindow(box->GetSafeHwnd());
#endif
}

}  // namespace

// Only update handlers are mapped; the commands themselves are routed by OnCommand.
BEGIN_MESSAGE_MAP(CTBHandler, CWnd)
ON_UPDATE_COMMAND_UI_RANGE(3100, 3114, &CTBHandler::OnUpdateDisplayBar)
ON_UPDATE_COMMAND_UI_RANGE(3201, 3206, &CTBHandler::OnUpdateScaleBar)
ON_UPDATE_COMMAND_UI_RANGE(3324, 3326, &CTBHandler::OnUpdateLineTypeBar)
END_MESSAGE_MAP()

void CTBHandler::OnUpdateDisplayBar(CCmdUI* ui) {
  CAToolBar2* bar = Tvx_App().m_pBar2;
  if (!bar) return;
  // The ids 3107 to 3110 stand for kinds 0 to 3, whose bits are looked up in m_nVisible. Other ids
  // except 3114 leave the item as it is.
  if (ui->m_nID >= 3107 && ui->m_nID <= 3110)
    ui->SetCheck((bar->m_nVisible & Tvx_BarBitOfKind(static_cast<int>(ui->m_nID) - 3107)) ? 1 : 0);
  else if (ui->m_nID == 3114)
    ui->SetCheck(bar->m_nDraftMode == 1 ? 1 : 0);
}

void CTBHandler::OnUpdateScaleBar(CCmdUI* ui) {
  // MFC can disable an item that has no mapped command handler unless an update handler has set
  // its state, so the explicit call matters.
  ui->Enable(TRUE);
}

void CTBHandler::OnUpdateLineTypeBar(CCmdUI* ui) {
  ui->Enable(TRUE);
}

CTBHandler* Tvx_CreateHandlerWindow() {
  auto* handler = new CTBHandler;
  if (!handler->CreateEx(0, L"AfxWnd140u", L"TvxHandler", WS_CHILD | WS_MINIMIZE, 0, 0, 1, 1, adsw_acadMainWnd(),
                         reinterpret_cast<HMENU>(static_cast<UINT_PTR>(5556)))) {
    // The failed window does not free the object, so it is deleted here; on success the caller
    // gets the pointer.
    delete handler;
    return nullptr;
  }
  return handler;
}

BOOL CTBHandler::OnCommand(WPARAM wParam, LPARAM lParam) {
  // A nonzero high word marks an accelerator or a control notification, which the base class
  // handles.
  if (HIWORD(wParam) != 0) return CWnd::OnCommand(wParam, lParam);
  int id = LOWORD(wParam);
  if (id >= 2101 && id <= 3098) {
    if (CToolCmd* panel = PanelForButton(id)) panel->ExecuteButton(id);
    return CWnd::OnCommand(wParam, lParam);
  }
#ifdef TVX_GUI_TABBAR
  // An open context menu claims the next id before the fixed ranges below are tried. The mark is
  // cleared before the call, so it serves one command only.
  if (m_nMenuToolbar > 0) {
    CAToolBar* bar = Tvx_GetToolbar(m_nMenuToolbar - 1);
    m_nMenuToolbar = 0;
    if (bar) {
      bar->OnMenuCommand(static_cast<UINT>(id));
      return TRUE;
    }
  }
#endif
  if (id >= 3901 && id <= 3929) {
    if (CAToolBar1* bar = Tvx_App().m_pBar1) bar->OnButton(static_cast<UINT>(id));
    return CWnd::OnCommand(wParam, lParam);
  }
  if (id >= 3201 && id <= 3207) {
    if (CAToolBar5* bar = Tvx_App().m_pBar5) bar->OnButton(static_cast<UINT>(id));
    return TRUE;
  }
  if (id >= 3100 && id <= 3114) {
    if (CAToolBar2* bar = Tvx_App().m_pBar2) bar->OnButton(static_cast<UINT>(id));
    return TRUE;
  }
  if (id >= 3324 && id <= 3404) {
    if (CAToolBar6* bar = Tvx_App().m_pBar6) bar->OnButton(static_cast<UINT>(id));
    return TRUE;
  }
#ifndef TVX_GUI_TABBAR
  if (id >= 32770 && id <= 32777 && m_nMenuToolbar > 0) {
    // The stored number is index + 1, so 1 means toolbar 0 and 0 can mean no menu.
    if (CAToolBar* bar = Tvx_GetToolbar(m_nMenuToolbar - 1)) bar->OnMenuCommand(static_cast<UINT>(id));
    m_nMenuToolbar = 0;
    return TRUE;
  }
#endif
  return CWnd::OnCommand(wParam, lParam);
}

void CTBHandler::OnTimer(UINT_PTR id) {
  if (id != kTvxStatusHintTimer) {
    CWnd::OnTimer(id);
    return;
  }
  HWND frame = adsw_acadMainWnd();
  // The timer keeps running on this return, so the hint is tested again at the next tick.
  if (!HintOwnerReady() || (frame && ::IsIconic(frame)) || Tvx_App().m_bStarting) return;
  POINT cursor{};
  ::GetCursorPos(&cursor);
  if (!m_rcHint.PtInRect(cursor)) Tvx_ShowStatusHint(nullptr, -1, nullptr);
}

void Tvx_ShowStatusHint(const TCHAR* text, int id, const RECT* rect) {
  CTBHandler* handler = Tvx_App().m_pHandler;
  CMDIFrameWnd* frame = acedGetAcadFrame();
  if (!handler) return;
  if (!text) {
    handler->KillTimer(kTvxStatusHintTimer);
    acedRestoreStatusBar();
    handler->m_nLastId = -1;
    return;
  }
  // A repeated call for the same button returns here, so the text is not set again and the running
  // 500 ms timer is not restarted.
  if (id == handler->m_nLastId) return;
  if (frame) frame->SetMessageText(text);
  handler->m_nLastId = id;
  // Without a rectangle the stored one is empty and contains no point, so the first tick that gets
  // past the checks in OnTimer removes the hint.
  handler->m_rcHint = rect ? CRect(*rect) : CRect();
  handler->SetTimer(kTvxStatusHintTimer, 500, nullptr);
}
