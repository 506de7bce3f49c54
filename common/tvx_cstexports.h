// The exports of the customisation module TvxCst, as its callers (the two GUIs) bind them by name
// and as the module defines them, so that the two sides cannot disagree. (The two button modes'
// types, which the configuration module binds too, are in tvx_exports.h.)
#pragma once

#include "tvx_exports.h"

// initRegBtn writes default tabs from the button catalogue (layout 0; slot 0..15 or -1 for all;
// source tab or -1; force) and gives the number written, -1 when it cannot. customBtn opens the
// tab dialog (tab -1) or the button dialog of a tab, customProf the user-set dialog, customTB the
// toolbar dialog or its reset: 1 after a stored change, upon which the caller reloads. The two
// modes re-point the open, save and stretch buttons (1 when a button changed).
typedef int (*PFN_dll_tvx_initRegBtn)(int layout, int slot, int source, int force);
typedef int (*PFN_dll_tvx_customBtn)(HWND window, int tab);
typedef int (*PFN_dll_tvx_customProf)(HWND window);
typedef int (*PFN_dll_tvx_customTB)(HWND window, int toolbar, int reset);
TVX_EXPORT int dll_tvx_initRegBtn(int layout, int slot, int source, int force);
TVX_EXPORT int dll_tvx_customBtn(HWND window, int tab);
TVX_EXPORT int dll_tvx_customProf(HWND window);
TVX_EXPORT int dll_tvx_customTB(HWND window, int toolbar, int reset);
TVX_EXPORT int dll_tvx_changefilemode(int flag);
TVX_EXPORT int dll_tvx_changestrmode(int flag);
