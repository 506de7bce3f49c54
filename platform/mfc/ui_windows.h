// Event-stream directives that address any window by its title or class name: press a toolbar
// button, move or click the pointer at client coordinates, picture a window, report a window tree.
// Their mouse messages pass the window-message filters first, as the host's message loop shows them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "mfc/winuser.h"

// A window by its title, else by its class name: top-level windows before children, breadth-first,
// a visible match before a hidden one. Null when none matches.
TVX_PLATFORM_API HWND tvx_ui_find_window(const std::wstring& titleOrClass);

// What `inspect` says of one window of the tree: each reporter may add lines about `window` (its
// own facts, without indentation). The built-in reporters give the toolbar buttons and the status
// bar's panes; other layers (host toolbars) add theirs.
using TvxUiReporter = std::function<void(HWND window, std::vector<std::wstring>& lines)>;
// Returns a key for tvx_ui_remove_reporter.
TVX_PLATFORM_API int tvx_ui_add_reporter(TvxUiReporter reporter);
TVX_PLATFORM_API void tvx_ui_remove_reporter(int key);

// The report of `inspect`: per window of the tree (the window, then its children in z-order, each
// level indented by two blanks) a line `CLASS "TEXT" id N visible|hidden L,T,R,B` (screen
// rectangle), followed by the reporters' lines one level deeper. Toolbars list
// `button ID [checked] [indeterminate] [disabled] [wrap]` or `separator [wrap]` per item and
// `rows N N ...` (buttons per row; none for an empty toolbar).
TVX_PLATFORM_API std::vector<std::wstring> tvx_ui_inspect(HWND window);

// Runs `tbpress WINDOW ID`, `mouse move|left|right|down|up|drag|dblclick WINDOW X,Y` (down and up
// press and release the left button apart, drag moves with it held; while a window has the capture
// the messages go to it), `key down|up NAME` (sets a held key for GetKeyState: ctrl, shift, alt, a
// letter or digit), `snapshot WINDOW FILE.png` and `inspect WINDOW` (each report line goes to the
// transcript as "[UI] inspect: ..."). False when the verb is none of these; otherwise *ok says
// whether it could be done.
TVX_PLATFORM_API bool tvx_ui_window_directive(const std::wstring& verb, const std::vector<std::wstring>& args,
                                              bool* ok);
