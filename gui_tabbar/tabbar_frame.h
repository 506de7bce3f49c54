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

// Steps of the shared entry point in this variant.
void Tvx_TabBarOnLoadDwg();
void Tvx_TabBarOnUnloadDwg();
void Tvx_TabBarFrameClosing();
