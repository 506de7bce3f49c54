// The tab-bar GUI's module frame: the GUI objects it creates and destroys, the toolbar and tab-bar
// visibility, the hidden handler window, and what the shared entry point calls in this variant.
#pragma once

#include "gui_app.h"
#include "host.h"
#include "tb_handler.h"

// Handler window, six toolbars and the tab bar (attached when "Tvx2002_0" exists); 0 on failure.
int Tvx_CreateGui(CLoadApp* app);
// The name hint over a palette button (mode 0) or the scale hint (mode 1): a running hint of the same
// text (ignoring case) stays; null or empty text removes the hint.
void Tvx_ShowHint(const TCHAR* text, int mode);
// Tab colours of a preset row (0..3) for the tab bar and the panels.
void Tvx_ApplyColorPreset(int preset);
// Phase 0: the document's screen proportions; phase 1: the zoom to the limits at load and, when
// the release box was shown, the configuration module's general settings.
void Tvx_ScreenZoomAll(int phase, int infoShown);

// An outermost command starts (upper-cased name or LISP text): the palette closes unless the name is
// one of the thirteen that keep it; "always open" first arms the reopen timer.
void Tvx_TabBarCommandStarting(const CString& upperName, bool outermost);

// The message filter's step that opens the toolbars' context menu on a right-button release over a
// toolbar; whether the message was taken.
bool Tvx_TabBarToolbarMenuFilter(const MSG* msg);
// The panel the open palette shows, null when none (the name hint stays only over it).
HWND Tvx_TabBarCurrentPanel();
// The drawing-aid toolbar's apparent-intersection button (3916).
void Tvx_ApparentIntersectionButton();

// The command line's context menu in this variant: 31001 greyed while the current document has a
// command dialog, 31004 while any document has one, "vuvevir表示(&Q)" (31010) at position 1 while the
// tab bar exists and is hidden; choosing that shows the tab bar in its toolbar again.
void Tvx_TabBarCmdLineMenu(HMENU menu);
void Tvx_TabBarShowAgain();

// Steps of the shared command watch in this variant: the command number of a starting command
// (101-730) becomes the handler window's last id (the status hint's); a NEW or OPEN ending closes a
// pinned palette; COMMANDLINE refreshes the display-mode toolbar; TBCONFIG re-attaches the toolbars
// that exist; CUI ending while the command line's Stay is off shows and docks every toolbar and the
// tab bar.
void Tvx_TabBarRecordCommand(int code);
void Tvx_TabBarClosePinnedPalette();
void Tvx_TabBarRefreshDisplayBar();
void Tvx_TabBarReattachToolbars();
void Tvx_TabBarShowAllToolbars();

// Steps of the shared entry point in this variant.
void Tvx_TabBarOnLoadDwg();
void Tvx_TabBarOnUnloadDwg();
void Tvx_TabBarFrameClosing();
