// The tab-bar GUI's frame: creation and teardown of its windows, the toolbars' and the tab bar's
// visibility, the handler window, its own commands and exports.
#include "tabbar_frame.h"

#include <cmath>
#include <new>

#include "cmddlg.h"
#include "cmdline.h"
#include "host_cmdline.h"
#include "gui_commands.h"
#include "gui_helpers.h"
#include "gui_shell.h"
#include "schint.h"
#include "tabbar.h"
#include "tabbar_dialogs.h"
#include "toolbars.h"
#include "toolcmd.h"
#include "tvx_bind.h"
#include "tvx_regkey.h"
#include "tvx_settings.h"

namespace {

// Default side of each toolbar when it is shown (its context-menu command) and the dock state.
const UINT kDefaultDock[kTvxToolbarCount] = {32772, 32771, 32774, 32774, 32771, 32771};
// Entry i belongs to the same toolbar as entry i of kDefaultDock. The two tables have to be
// changed together, since the command does the docking and this value records the result.
const int kDefaultDockState[kTvxToolbarCount] = {4, 3, 2, 2, 3, 3};

void RecalcFrame() {
  if (CMDIFrameWnd* frame = acedGetAcadFrame()) frame->RecalcLayout();
}

CString ProductName() {
  return thunk_getTvxProductName();
}

// Whether a host toolbar counts as shown: its window exists and is visible (and, for a toolbar with
// a window of its own, that window too).
bool ToolbarVisible(CAToolBar* bar) {
  if (!bar) return false;
  HWND host = bar->HostWindow();
  if (!host || !::IsWindowVisible(host)) return false;
  return !bar->m_bHosted || (bar->GetSafeHwnd() && bar->IsWindowVisible());
}

bool TabBarVisible() {
  CMyTab* tab = Tvx_App().m_pTabBar;
  return tab && tab->GetSafeHwnd() && tab->IsWindowVisible();
}

template <class Bar>
bool MakeToolbar(Bar*& slot, HWND parent) {
  // The slot is filled before the window is created, so a toolbar whose window failed is still
  // found and deleted by DestroyGui.
  slot = new (std::nothrow) Bar;
  return slot && slot->CreateBar(parent);
}

void ToolbarError(const TCHAR* code) {
  CString text = CString(L"\n[") + code + L"]" + ProductName() + L"の初期化に失敗しました.";
  Tvx_MessageBox(text, nullptr, MB_OK);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation and teardown.

int Tvx_CreateGui(CLoadApp* app) {
  TvxLargeButtonsPass largeButtons;  // every toolbar and the tab bar ask
  Tvx_RegisterTabBarResources();
  RecalcFrame();
  // The handler window comes first because its window is the parent of the toolbars.
  CTBHandler* handler = Tvx_CreateHandlerWindow();
  if (!handler) {
    ToolbarError(L"Err 100");
    return 0;
  }
  app->m_pHandler = handler;
  HWND parent = handler->m_hWnd;
  // The chain stops at the first failure. Toolbars made so far stay in their slots, and the
  // incomplete flag is not cleared.
  if (!MakeToolbar(app->m_pBar1, parent) || !MakeToolbar(app->m_pBar2, parent) ||
      !MakeToolbar(app->m_pBar3, parent) || !MakeToolbar(app->m_pBar4, parent) ||
      !MakeToolbar(app->m_pBar5, parent) || !MakeToolbar(app->m_pBar6, parent)) {
    ToolbarError(L"Err 101");
    return 0;
  }
  app->UpdateToolbars(nullptr);
  app->m_bGuiIncomplete = 0;
  app->m_pTabBar = new CMyTab(app);
  app->m_pTabBar->AttachToToolbar(0);
  return 1;
}

void CLoadApp::DestroyGui() {
  if (m_pTabBar) {
    // The dialogs go first, while the tab bar that owns their list still exists.
    for (CTvxCmdDlg* dlg : m_pTabBar->m_dialogs) {
      if (dlg->GetSafeHwnd()) dlg->DestroyWindow();
      delete dlg;
    }
    m_pTabBar->m_dialogs.clear();
  }
  Tvx_StopOptionsSwitcher();
  // Toolbars are taken down in the reverse of their creation order, and each slot is cleared so
  // that a second teardown skips it.
  CAToolBar** bars[] = {reinterpret_cast<CAToolBar**>(&m_pBar6), reinterpret_cast<CAToolBar**>(&m_pBar5),
                        reinterpret_cast<CAToolBar**>(&m_pBar4), reinterpret_cast<CAToolBar**>(&m_pBar3),
                        reinterpret_cast<CAToolBar**>(&m_pBar2), reinterpret_cast<CAToolBar**>(&m_pBar1)};
  for (CAToolBar** bar : bars) {
    if (!*bar) continue;
    (*bar)->m_bDeleting = 1;
    if ((*bar)->GetSafeHwnd()) (*bar)->DestroyWindow();
    delete *bar;
    *bar = nullptr;
  }
  Tvx_DeleteCmdLine();
  m_pCapWnd = nullptr;
  if (m_pTabBar) {
    if (m_pTabBar->GetSafeHwnd()) m_pTabBar->DestroyWindow();
    delete m_pTabBar;
    m_pTabBar = nullptr;
  }
  // The handler goes last because it was the parent window given to the toolbars.
  if (m_pHandler) {
    if (m_pHandler->GetSafeHwnd()) m_pHandler->DestroyWindow();
    delete m_pHandler;
    m_pHandler = nullptr;
  }
  // During the host's own shutdown the database or main window may be gone already, and then no
  // layout is recalculated.
  if (acdbHostApplicationServices()->workingDatabase() && adsw_acadMainWnd()) RecalcFrame();
}

void CLoadApp::LoadWindowSettings() {
  if (!m_pTabBar || !m_pTabBar->GetSafeHwnd()) return;
  CTvxRegKey key;
  // If the key cannot be opened the flag keeps its present value; if only the entry is missing it
  // becomes 0.
  if (key.Open(Tvx_GetProfileRegKey() + L"\\TvxGUI", 0))
    m_pTabBar->m_bAlwaysOpen = static_cast<int>(key.GetDword(L"CmdTabNoHide", 0));
}

// ---------------------------------------------------------------------------------------------
// Toolbar visibility.

int CLoadApp::ShowToolbars(int apply, const int* flags) {
  // Entries 0 to 5 are the toolbars and 6 is the tab bar. Without apply the flags are ignored and
  // all count as on, so that call only reattaches what the host already shows.
  int on[7] = {1, 1, 1, 1, 1, 1, 1};
  if (flags && apply)
    for (int i = 0; i < 7; ++i) on[i] = flags[i];
  if (on[6]) {
    if (!m_pTabBar) m_pTabBar = new CMyTab(this);
    if (apply) m_pTabBar->AttachToToolbar(1);
  } else if (apply) {
    if (HWND host = Tvx_FindToolbarWindow(TVX_TABBAR_TOOLBAR)) {
      ::ShowWindow(host, SW_HIDE);
      ::PostMessageW(host, WM_CLOSE, 0, 0);
    }
  }
  HWND handler = m_pHandler ? m_pHandler->m_hWnd : nullptr;
  for (int i = 0; i < kTvxToolbarCount; ++i) {
    // A missing toolbar object ends the whole pass: the ones after it are not handled and the
    // frame is not laid out again.
    CAToolBar* bar = Tvx_GetToolbar(i);
    if (!bar) {
      CString text = L"\n[Err 501]" + thunk_getTvxShortProductName() + L"のツールバーが削除されています.";
      Tvx_MessageBox(text, nullptr, MB_OK);
      return 0;
    }
    const TCHAR* name = Tvx_ToolbarHostName(i);
    HWND host = Tvx_FindToolbarWindow(name);
    if (apply) {
      if (!on[i]) {
        if (host && ::IsWindowVisible(host)) {
          ::ShowWindow(host, SW_HIDE);
          ::SendMessageW(host, WM_CLOSE, 0, 0);
        }
        continue;
      }
      if (!host) {
        // The empty string is an Enter that takes the command's default option. The host window
        // may exist only after this, so it is looked up again.
        acedCommandS(RTSTR, L"-TOOLBAR", RTSTR, name, RTSTR, L"", RTNONE);
        host = Tvx_FindToolbarWindow(name);
      }
    }
    if (bar->m_bHosted) {
      if (host) {
        // The bar's own window is made on first need and reused afterwards.
        if (!bar->GetSafeHwnd() && !bar->CreateBar(handler)) {
          ToolbarError(L"Err 101");
          return 0;
        }
        bar->SaveButtons();
        // The display-mode bar's set-up clears its checks: it takes the document's again, as the
        // scale bar takes its list and texts.
        if (i == 1 || i == 4) bar->UpdateForDocument(0, acDocManager->curDocument());
        bar->AttachTo(::GetWindow(host, GW_CHILD), handler);
        bar->ShowWindow(SW_SHOWNA);
        // The scale and line-type bars' combo boxes need their whole width in the host, and the
        // drawing-aids bar its layout's.
        if (i == 0 || i == 4 || i == 5) bar->FitHostToolbar();
      } else if (bar->GetSafeHwnd()) {
        // With no host window left the bar is only hidden, so it can be attached again later.
        bar->ShowWindow(SW_HIDE);
      }
    }
    // Tvx_TbCmd switches m_bDockOnShow off for its call, which leaves toolbars where the user
    // docked them.
    if (apply && m_bDockOnShow) {
      bar->RunContextCommand(kDefaultDock[i]);
      bar->m_nDockState = kDefaultDockState[i];
      bar->Relayout();
    }
    // Drawing aids docked beside the command line's end would hide under it: dock it again.
    if (i == 0 && host && bar->m_nDockState != 0) {
      HWND cmd = Tvx_HostCommandLineWindow();
      RECT b{}, c{};
      // With the command line from x 0 to 1000 and y 800 to 900, a toolbar at 970, 805 is caught:
      // 970 > 968, and 815 lies between 800 and 900. One at x 900 is left alone.
      if (cmd && ::GetWindowRect(host, &b) && ::GetWindowRect(cmd, &c) && b.left > c.right - 32 &&
          b.top + 10 > c.top && b.top + 10 < c.bottom) {
        bar->RunContextCommand(32773);
        // The second command is toolbar 0's entry in kDefaultDock, so it ends on its default side.
        bar->RunContextCommand(32772);
        bar->Relayout();
      }
    }
  }
  RecalcFrame();
  return 1;
}

// ---------------------------------------------------------------------------------------------
// Hints.

void Tvx_ShowHint(const TCHAR* text, int mode) {
  CString wanted = text ? text : L"";
  if (CScHint* hint = Tvx_CurrentScHint()) {
    // A running hint with the same text, ignoring case, is left alone so that repeated mouse moves
    // do not restart it. A different or empty text removes the old hint first.
    if (hint->m_timer && hint->m_text.CompareNoCase(wanted) == 0) return;
    Tvx_DeleteScHint();
  }
  if (wanted.IsEmpty()) return;
  if (CScHint* hint = Tvx_StartScHint(mode, wanted)) {
    CMyTab* tab = Tvx_App().m_pTabBar;
    // Mode 0 ties the hint to the palette's current panel window; without a palette the hint runs
    // without that tie.
    if (mode == 0 && tab && tab->m_pPalette && tab->m_pPalette->m_pPanel)
      hint->m_keepOver = tab->m_pPalette->m_pPanel->m_hWnd;
  }
}

// ---------------------------------------------------------------------------------------------
// Colours, view, file modes.

void Tvx_ApplyColorPreset(int preset) {
  // Values outside 0 to 3 are clamped, so the -1 of an empty radio group selects preset 0.
  if (preset < 0) preset = 0;
  if (preset > 3) preset = 3;
  int rows[kTvxToolTabs];
  Tvx_GetTabColorSet(preset, rows);
  CMyTab* tab = Tvx_App().m_pTabBar;
  if (!tab) return;
  for (int i = 0; i < kTvxToolTabs; ++i) {
    // The inner colour's row is the next even number above the outer's: rows 0 and 1 give 2, rows
    // 2 and 3 give 4. A row missing from the colour table ends the loop, and the remaining tabs
    // keep their colours.
    COLORREF outer = 0, inner = 0;
    if (!Tvx_ColorTable().GetEntry(rows[i], &outer) || !Tvx_ColorTable().GetEntry((rows[i] + 2) & ~1, &inner))
      break;
    tab->m_tabColors[i] = outer;
    if (CToolCmd* panel = tab->m_pPanels[i]) {
      // Only the records change here; the new background appears when the panel is next erased.
      panel->m_record.m_outer = outer;
      panel->m_record.m_inner = inner;
    }
  }
}

void Tvx_ScreenZoomAll(int phase, int infoShown) {
  // Phase 0 has to run before the toolbars change the drawing area, and a non-zero phase after it,
  // as Tvx_TbCmd does.
  if (phase == 0) {
    Tvx_StoreScreenProportions();
    return;
  }
  HWND docWnd = adsw_acadDocWnd();
  HWND child = docWnd ? ::GetParent(docWnd) : nullptr;
  HWND client = child ? ::GetParent(child) : nullptr;
  // Only a sole document window that is not maximised is stretched over the client area.
  if (child && client && !::GetWindow(child, GW_HWNDNEXT) && !::GetWindow(child, GW_HWNDPREV) &&
      !::IsZoomed(child)) {
    RECT area{};
    ::GetClientRect(client, &area);
    ::MoveWindow(child, 0, 0, area.right, area.bottom, TRUE);
  }
  TCHAR text[256] = L"";
  Tvx_GetCfgCmnStr(L"ScreenZoomAll", text, L"50");
  double a = _wtof(text);
  ads_point limMin, limMax, screen = {1, 1, 0};
  double f = 0;
  if (Tvx_PointVar(L"LIMMIN", limMin) && Tvx_PointVar(L"LIMMAX", limMax))
    f = std::hypot(limMax[0] - limMin[0], limMax[1] - limMin[1]);
  double h = Tvx_RealVar(L"VIEWSIZE", 0);
  // If the screen size is unreadable or its height is 0, an aspect of 1 avoids a division by zero.
  if (!Tvx_PointVar(L"SCREENSIZE", screen) || screen[1] == 0) screen[0] = screen[1] = 1;
  // This is the diagonal of the visible area, its width derived from the height and the screen's
  // aspect. A height of 300 on 1600 by 1200 gives 400 by 300, so 500.
  double l = std::hypot(h * screen[0] / screen[1], h);
  double ratio = f > 0 ? l / f : 0;
  // The setting is a tolerance. At 50 it zooms while the ratio lies between 0.5 and 2, at 80
  // between 0.2 and 5. At 0 it does nothing, and from 100 on it zooms regardless; that test comes
  // first, so 100 - a is not used as a divisor when it is 0. Unreadable limits give ratio 0, which
  // zooms only from 100 on.
  if (a != 0 && (a >= 100 || ((100 - a) / 100 + 1e-6 < ratio && ratio < 100 / (100 - a) - 1e-6))) Tvx_ZoomE();
  if (infoShown) thunk_tvx_config();
}

// ---------------------------------------------------------------------------------------------
// Steps of the shared entry point.

void Tvx_TabBarOnLoadDwg() {
  CMyTab* tab = Tvx_App().m_pTabBar;
  if (!tab) return;
  HWND host = Tvx_FindToolbarWindow(TVX_TABBAR_TOOLBAR);
  bool tabVisible = tab->GetSafeHwnd() && tab->IsWindowVisible();
  // A visible toolbar without a visible tab bar means the tab bar has lost its place there, so it
  // is attached again.
  if (!tabVisible && host && ::IsWindowVisible(host)) {
    tab->AttachToToolbar(0);
    return;
  }
  // Without its toolbar the tab bar still gets its palette and panels: they read the user set
  // now, and write it back at the unload.
  if (!tab->CreateTabWindow()) return;
  if (!tab->m_pPalette || !tab->m_pPalette->GetSafeHwnd()) {
    if (!tab->CreatePaletteAndPanels()) return;
  } else {
    // An existing palette is kept with its panels; only their dispatch modes are applied again.
    tab->ApplyDispatchModes();
  }
  tab->ShowWindow(SW_SHOW);
}

void Tvx_TabBarOnUnloadDwg() {
  CMyTab* tab = Tvx_App().m_pTabBar;
  // While another drawing remains open the palette is left as it is.
  if (tab && tab->GetSafeHwnd() && acDocManager->documentCount() <= 1) tab->OpenPalette(0, 0);
}

void Tvx_TabBarCommandStarting(const CString& upperName, bool outermost) {
  // Nested commands do not close the palette, nor do those that Tvx_CommandKeepsPalette names.
  // TabBarVisible also establishes that the tab bar pointer used below is not null.
  if (!outermost || !TabBarVisible() || Tvx_CommandKeepsPalette(upperName)) return;
  CMyTab* tab = Tvx_App().m_pTabBar;
  if (tab->m_bAlwaysOpen) tab->SetTimer(kTvxReopenTimer, 500, nullptr);
  // SendMessage returns only after the tab bar has handled the request, so this is finished before
  // the function returns.
  tab->SendMessage(kTvxMsgPalette, 0, 0);
}

void Tvx_TabBarCmdLineMenu(HMENU menu) {
  CMyTab* tab = Tvx_App().m_pTabBar;
  if (!tab || !menu) return;
  // Item 31001 depends on the current document's dialog, item 31004 on a dialog of any document.
  if (tab->FindCmdDlgIndex(nullptr) >= 0) ::EnableMenuItem(menu, 31001, MF_BYCOMMAND | MF_GRAYED);
  if (!tab->m_dialogs.empty()) ::EnableMenuItem(menu, 31004, MF_BYCOMMAND | MF_GRAYED);
  if (tab->GetSafeHwnd() && !tab->IsWindowVisible())
    ::InsertMenuW(menu, 1, MF_BYPOSITION | MF_STRING, 31010, L"vuvevir表示(&Q)");
}

void Tvx_TabBarShowAgain() {
  CMyTab* tab = Tvx_App().m_pTabBar;
  if (!tab) return;
  tab->AttachToToolbar(1);
  if (tab->GetSafeHwnd()) tab->ShowWindow(SW_SHOW);
  RecalcFrame();
}

HWND Tvx_TabBarCurrentPanel() {
  CMyTab* tab = Tvx_App().m_pTabBar;
  if (!tab || !tab->m_pPalette || !tab->m_pPalette->m_pPanel) return nullptr;
  return tab->m_pPalette->m_pPanel->GetSafeHwnd();
}

void Tvx_TabBarRecordCommand(int code) {
  // The hover code compares this id with the button under the pointer and renews its hints only on
  // a difference; -1 stands for no button.
  if (CTBHandler* handler = Tvx_App().m_pHandler) handler->m_nLastId = code;
}

void Tvx_TabBarClosePinnedPalette() {
  CMyTab* tab = Tvx_App().m_pTabBar;
  if (tab && tab->GetSafeHwnd() && tab->m_pPalette && tab->m_pPalette->m_bPinned)
    tab->SendMessage(kTvxMsgPalette, 0, 0);
}

void Tvx_TabBarRefreshDisplayBar() {
  if (CAToolBar2* bar = Tvx_App().m_pBar2) bar->UpdateButtons(0);
}

void Tvx_TabBarReattachToolbars() {
  CAcModuleResourceOverride resources(Tvx_GuiInstance());
  // With apply 0 nothing is shown, closed or docked by default; existing host toolbars just get
  // their bars back.
  Tvx_App().ShowToolbars(0, nullptr);
}

void Tvx_TabBarShowAllToolbars() {
  CAcModuleResourceOverride resources(Tvx_GuiInstance());
  Tvx_App().ShowToolbars(1, nullptr);
}

void Tvx_TabBarFrameClosing() {
  CMyTab* tab = Tvx_App().m_pTabBar;
  if (!TabBarVisible()) return;
  if (tab->m_bAlwaysOpen) tab->SetTimer(kTvxReopenTimer, 500, nullptr);
  tab->OpenPalette(0, 0);
}

// ---------------------------------------------------------------------------------------------
// Commands.

void Tvx_TbCmd() {
  CLoadApp& app = Tvx_App();
  Tvx_ScreenZoomAll(0, 0);
  CAcModuleResourceOverride resources(Tvx_GuiInstance());
  CToolSwDlg dlg;
  dlg.m_values[0] = TabBarVisible() ? 1 : 0;
  // The dialog lists the display-mode bar before the drawing aids, so slots 1 and 2 are toolbars 1
  // and 0. The flags array below undoes this swap and moves the tab bar from slot 0 to entry 6;
  // the two orders must stay inverse to each other.
  const int order[6] = {1, 0, 2, 3, 4, 5};  // 1007 display mode, 1008 drawing aids, then 3..6
  for (int k = 0; k < 6; ++k) dlg.m_values[k + 1] = ToolbarVisible(Tvx_GetToolbar(order[k])) ? 1 : 0;
  if (dlg.DoModal() != IDOK) return;
  int flags[7] = {dlg.m_values[2], dlg.m_values[1], dlg.m_values[3], dlg.m_values[4],
                  dlg.m_values[5], dlg.m_values[6], dlg.m_values[0]};
  // Switched off only for this call, so that ticking a toolbar does not move those already placed.
  app.m_bDockOnShow = 0;
  app.ShowToolbars(1, flags);
  app.m_bDockOnShow = 1;
  RecalcFrame();
  Tvx_ScreenZoomAll(1, 0);
}

void Tvx_DbSetCmd() {
  CLoadApp& app = Tvx_App();
  CAcModuleResourceOverride resources(Tvx_GuiInstance());
  CTvxDbDlg dlg;
  dlg.LoadFrom(app);
  if (dlg.DoModal() == IDOK) {
    dlg.StoreTo(app);
    // The preset is applied after OK even if the colour choice did not change, which resets tab
    // colours set individually.
    Tvx_ApplyColorPreset(app.m_nColor);
  }
  if (TabBarVisible()) app.m_pTabBar->Invalidate();
}

void Tvx_ResetCmd() {
  // No is the default button, so a careless Enter leaves everything as it was.
  int answer = Tvx_MessageBox(L"vuvevirﾒﾆｭｰ、各 ﾂｰﾙﾊﾞｰ の ﾎﾞﾀﾝ を初期化します。\nよろしいですか？",
                              L"全ボタンの初期化", MB_YESNO | MB_DEFBUTTON2);
  if (answer != IDYES) return;
  CLoadApp& app = Tvx_App();
  CAcModuleResourceOverride resources(Tvx_GuiInstance());
  app.ShowToolbars(1, nullptr);
  if (CMyTab* tab = app.m_pTabBar) {
    tab->m_nColumns = 4;
    tab->RunMenuCommand(32770);
    tab->m_nDockSide = 3;
  }
  RecalcFrame();
}

void Tvx_StartTbCmd() {
  CLoadApp& app = Tvx_App();
  // m_bNoSettings serves as the apply argument: non-zero shows and docks all toolbars, zero only
  // reattaches those the host has.
  app.ShowToolbars(app.m_bNoSettings, nullptr);
  RecalcFrame();
}

// ---------------------------------------------------------------------------------------------
// LISP.

// (Tvxads_FlashTb): the first call in the session repaints the host frame and all its children and
// answers T; every later call answers nil (the flag is never reset).
int Tvxads_FlashTb() {
  static bool flashed = false;
  if (flashed) {
    acedRetNil();
    return RSRSLT;
  }
  // Set before the repaint, so the single chance is used up even when there is no main window.
  // RSRSLT tells the host that a result was returned.
  flashed = true;
  if (HWND frame = adsw_acadMainWnd())
    ::RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  acedRetT();
  return RSRSLT;
}

// ---------------------------------------------------------------------------------------------
// Exports of this variant.

TVX_EXPORT void dll_tvx_InitTvx() {
  Tvx_InitTvxCmd();
}

TVX_EXPORT void dll_tvx_setbtn() {
  if (CMyTab* tab = Tvx_App().m_pTabBar) tab->ReloadTabs();
}

TVX_EXPORT int dll_tvx_reloadicons() {
  CMyTab* tab = Tvx_App().m_pTabBar;
  if (!tab) return 0;
  for (int i = 0; i < tab->m_nTabLot && i < kTvxToolTabs; ++i) {
    if (!tab->m_pPanels[i]) continue;
    // The definitions have to be read again before the buttons are rebuilt, because CreateButtons
    // works from the record alone. Tabs without a panel are skipped.
    tab->m_pPanels[i]->LoadButtons();
    tab->m_pPanels[i]->CreateButtons();
  }
  tab->Invalidate();
  return 1;
}
