// The window manager's own painting of a window's menu bar: the top-level items stand side by side
// below the caption; an owner-drawn item is measured (WM_MEASUREITEM) and drawn (WM_DRAWITEM) by its
// window, as the host does when it paints the frame, activates the window or is asked to.
#pragma once

#include "mfc/menu.h"

// Lays the menu bar of a top-level window out and paints it through a window DC, in window
// coordinates: the bar starts at the frame's inner left edge, right below the caption, SM_CYMENU
// high. An owner-drawn item gets WM_MEASUREITEM (ODT_MENU, its command id, or for a pop-up item its
// sub-menu handle as id, its item data) and WM_DRAWITEM (ODA_DRAWENTIRE, hwndItem = the menu handle,
// the item's rectangle of the measured width); its state carries ODS_GRAYED/ODS_DISABLED for a greyed
// item and ODS_SELECTED for a highlighted one. Other items are drawn as text in DEFAULT_GUI_FONT with
// 6 pixels on each side. FALSE when the window has no menu bar.
TVX_PLATFORM_API BOOL DrawMenuBar(HWND hwnd);

// The framework's WF_STAYACTIVE flag of a window: its frame stays painted active while one of its
// pop-ups has the activation (the stand-in's CWnd keeps no flag word).
TVX_PLATFORM_API void tvx_set_stay_active(HWND hwnd, bool on);
TVX_PLATFORM_API bool tvx_stay_active(HWND hwnd);
