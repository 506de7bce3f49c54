// The host's own toolbars (those of its menu groups), behind both the application's automation
// objects and the -TOOLBAR command. A toolbar has a name (unique in its menu group, compared without
// case), a visible flag, a dock side, a floating position, items and, while it is visible, windows:
//
//   docked:   dock bar "AfxControlBar" (child of the main frame, CBRS_ALIGN_* bit of its side)
//               > toolbar window "AfxWnd140u" titled with the name > container (its first child)
//   floating: top-level frame titled with the name (owned by the main frame)
//               > toolbar window "AfxWnd140u" titled with the name > container
//
// The container's client size follows the items: along the bar the sum of the item lengths (button
// 22, 44 with large buttons; separator 6), across it 26 (48). A closed toolbar has no windows; showing
// it makes them anew. WM_CLOSE to the toolbar window or its floating frame closes the toolbar; a
// double click in the container floats a docked toolbar and docks a floating one at its last side.
// Toolbars are identified by a number that stays valid until the toolbar is deleted.
#pragma once

#include <string>
#include <vector>

#include "mfc/winuser.h"

// The automation object's DockStatus numbering.
enum class TvxToolbarDock { kTop = 0, kBottom = 1, kLeft = 2, kRight = 3, kFloating = 4 };

struct TvxToolbarItem {
  std::wstring name;  // button name (tooltip); empty for a separator
  std::wstring help, macro;
  std::wstring smallBitmap, largeBitmap;
  bool separator = false;
  bool flyout = false;
  int width = 0;  // length along the bar; 0: the default of its kind (button 22 or 44, separator 6)
};

struct TvxToolbarInfo {
  int id = 0;  // 0: no such toolbar
  std::wstring name, group;
  bool visible = false;
  TvxToolbarDock dock = TvxToolbarDock::kTop;
  TvxToolbarDock lastDockedSide = TvxToolbarDock::kTop;  // where a floating toolbar docks again
  int floatLeft = 0, floatTop = 0, rows = 1;
  std::vector<TvxToolbarItem> items;
};

// The menu group -TOOLBAR and the object model use when none is named.
#define TVX_TOOLBAR_DEFAULT_GROUP L"ACAD"

// The toolbar of that name (in `group`, or in any group when it is empty; the first created wins); 0 when
// none.
TVX_PLATFORM_API int tvx_toolbar_find(const std::wstring& name, const std::wstring& group = L"");
// A new, closed toolbar docked at the top without items; 0 when the name is empty or the group already
// has a toolbar of that name.
TVX_PLATFORM_API int tvx_toolbar_create(const std::wstring& name,
                                        const std::wstring& group = TVX_TOOLBAR_DEFAULT_GROUP);
// Deletes the toolbar and its windows. False for an unknown id.
TVX_PLATFORM_API bool tvx_toolbar_delete(int id);
// The toolbars of a group (all when empty), in creation order; and the groups that hold toolbars.
TVX_PLATFORM_API std::vector<int> tvx_toolbars(const std::wstring& group = L"");
TVX_PLATFORM_API std::vector<std::wstring> tvx_toolbar_groups();
TVX_PLATFORM_API TvxToolbarInfo tvx_toolbar_info(int id);

// Show makes the windows (docked or floating as the toolbar was), hide destroys them.
TVX_PLATFORM_API bool tvx_toolbar_show(int id, bool visible);
// Docks at a side (kFloating: floats at the last floating position); shows the toolbar.
TVX_PLATFORM_API bool tvx_toolbar_dock(int id, TvxToolbarDock side);
// Floats at a screen position with a number of rows (below 1 counts as 1); shows the toolbar.
TVX_PLATFORM_API bool tvx_toolbar_float(int id, int top, int left, int rows);

// The order in which the docked toolbars of a side were docked (larger: later, further along).
TVX_PLATFORM_API int tvx_toolbar_dock_order(int id);
// Puts a closed toolbar's place back as a profile stored it (the side it shows at, the side it
// docks at again after floating, the floating position and rows); false for an unknown id.
TVX_PLATFORM_API bool tvx_toolbar_restore_place(int id, TvxToolbarDock dock, TvxToolbarDock lastDocked, int left,
                                                int top, int rows);

// Items: insert before `index` (at the end when it is out of range), delete one. False for an unknown id
// or index. The windows are resized at once.
TVX_PLATFORM_API bool tvx_toolbar_add_item(int id, int index, const TvxToolbarItem& item);
TVX_PLATFORM_API bool tvx_toolbar_delete_item(int id, int index);
TVX_PLATFORM_API bool tvx_toolbar_set_item(int id, int index, const TvxToolbarItem& item);
// The length of the items along the bar (the container's client width when docked at the top or
// bottom or floating, its height at the left or right).
TVX_PLATFORM_API int tvx_toolbar_length(int id);

// The windows while the toolbar is visible (null otherwise): the toolbar window ("AfxWnd140u"), the
// container (its first child) and the frame (the dock bar, or the floating frame).
TVX_PLATFORM_API HWND tvx_toolbar_window(int id);
TVX_PLATFORM_API HWND tvx_toolbar_container(int id);
TVX_PLATFORM_API HWND tvx_toolbar_frame(int id);

// Large buttons double the button length and the bar's thickness (the object model's LargeButtons).
TVX_PLATFORM_API void tvx_toolbars_set_large_buttons(bool large);
TVX_PLATFORM_API bool tvx_toolbars_large_buttons();
// Whether -TOOLBAR creates a toolbar it does not know (true by default: the stand-in has no menu
// files that would define them); false lets a test see the host's "not found" answer.
TVX_PLATFORM_API void tvx_toolbars_set_create_missing(bool create);
TVX_PLATFORM_API bool tvx_toolbars_create_missing();
// Deletes every toolbar (tests).
TVX_PLATFORM_API void tvx_toolbars_reset();
