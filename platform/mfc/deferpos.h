// Deferred window positioning: several moves collected and applied together.
#pragma once

#include "mfc/winuser.h"

using HDWP = HANDLE;

// Room for `count` windows; null when it cannot be started (a negative count).
TVX_PLATFORM_API HDWP BeginDeferWindowPos(int count);
// Adds one move; returns the handle (null when the handle or the window is invalid, which ends
// the batch without applying it, as the host does).
TVX_PLATFORM_API HDWP DeferWindowPos(HDWP info, HWND hwnd, HWND after, int x, int y, int cx, int cy,
                                     UINT flags);
// Applies the collected moves in order and frees the batch.
TVX_PLATFORM_API BOOL EndDeferWindowPos(HDWP info);
