// The shell's context menu for items of one folder, shown at a point and carried out on the items.
#pragma once

#include "host.h"
#include "win/shell.h"

// Shows the items' context menu (owned by `owner`) at the screen point. No command chosen: true;
// a command chosen: its id and menu text (at most 500 characters) are stored and the result is
// whether the items carried it out. False when the folder has no menu for them.
bool Tvx_ShowShellContextMenu(HWND owner, IShellFolder* folder, UINT count, LPCITEMIDLIST* items, POINT at,
                              UINT* command, CString* text);
// The shown context menu's answer to an owner's pop-up-init, draw-item or measure-item message; -1
// when no context menu is shown.
LRESULT Tvx_ForwardMenuMessage(UINT msg, WPARAM wParam, LPARAM lParam);
