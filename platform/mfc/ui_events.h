// UI events of the event stream: the directives that drive windows, dialogs, menus and choosers.
// The editor's event-stream parser turns a directive line (">> verb arg arg ...") into a verb and
// its arguments and calls tvx_ui_dispatch; modal loops (DoModal, TrackPopupMenu, file choosers)
// pull their events from the source. The verbs are listed in platform/mfc/README.md.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "mfc/winuser.h"

// Runs one UI directive against the target window (the innermost modal dialog, else the window
// chosen with "target", else the active window). False when the verb is unknown or its target
// (control id, item, window) does not exist; nothing crashes.
TVX_PLATFORM_API bool tvx_ui_dispatch(const std::wstring& verb, const std::vector<std::wstring>& args);

// The source modal loops pull from: returns false when the stream has no event for them (then a
// modal dialog ends as IDCANCEL with a transcript line, a popup menu returns 0, a chooser cancels).
using TvxUiEventSource = std::function<bool(std::wstring& verb, std::vector<std::wstring>& args)>;
TVX_PLATFORM_API void tvx_set_ui_event_source(TvxUiEventSource source);
// Events queued by tests (used before the source), as directive text without the ">>".
TVX_PLATFORM_API void tvx_ui_queue_event(const std::wstring& line);
TVX_PLATFORM_API void tvx_ui_clear_events();
// Takes the next event (queued first, then the source). False when there is none.
TVX_PLATFORM_API bool tvx_ui_next_event(std::wstring& verb, std::vector<std::wstring>& args);
// Puts an event back so that the next tvx_ui_next_event returns it (a chooser that finds an event
// not meant for it leaves it for the next consumer).
TVX_PLATFORM_API void tvx_ui_push_back_event(const std::wstring& verb, const std::vector<std::wstring>& args);
// Splits a directive into verb and arguments: blanks separate, "double quotes" keep blanks, \" and
// \\ escape inside quotes. The verb is lower-cased. False for an empty line.
TVX_PLATFORM_API bool tvx_ui_split_directive(const std::wstring& line, std::wstring& verb,
                                             std::vector<std::wstring>& args);

// Chooser answers: pulls the next event; when its verb is `verb` (e.g. "file", "folder", "color",
// "menu") returns true with its arguments; "cancel" or no event returns false; any other event is
// put back and false returned.
TVX_PLATFORM_API bool tvx_ui_take_answer(const std::wstring& verb, std::vector<std::wstring>& args);

// The pump's message filter (the editor's window-message filters): called for each message before
// dispatch; true swallows it.
TVX_PLATFORM_API void tvx_set_ui_message_filter(std::function<bool(MSG* msg)> filter);
TVX_PLATFORM_API bool tvx_ui_filter_message(MSG* msg);

// WM_COPYDATA that reaches the host main window goes to this hook (the editor turns it into typed
// input). The hook returns the message result.
using TvxCopyDataHook = std::function<LRESULT(HWND from, const COPYDATASTRUCT* data)>;
TVX_PLATFORM_API void tvx_set_copydata_hook(TvxCopyDataHook hook);
TVX_PLATFORM_API LRESULT tvx_deliver_copydata(HWND from, const COPYDATASTRUCT* data);

// The framework's tooltip of a control (the mouse resting on it): TTN_NEEDTEXTW with TTF_IDISHWND to
// the control's parent, as the framework's EnableToolTips sends it; a resource id answer is loaded
// from the module's strings. Empty when nobody answers. The verb `tooltip ID` writes
// "[UI] tooltip ID: <text>" to the transcript.
TVX_PLATFORM_API std::wstring tvx_tooltip_text(HWND control);

// A mouse message at a screen point (the editor's "screen" pointer directives): the cursor moves
// there; when a window other than a drawing view lies under it, the message goes to that window
// (client coordinates, through the message filter and PreTranslateMessage), posted messages and
// timers are pumped, and true is returned. False: the point is over a drawing view or no window,
// and the editor treats the event as drawing input.
TVX_PLATFORM_API bool tvx_ui_mouse(UINT message, WPARAM keys, POINT screen);

// A modal loop that refuses an event (not applicable to its dialog) reports it here with its
// transcript line; the editor stops a running script there, as it does for any bad directive.
using TvxUiRefusedHook = std::function<void(const std::wstring& why)>;
TVX_PLATFORM_API void tvx_set_ui_refused_hook(TvxUiRefusedHook hook);
TVX_PLATFORM_API void tvx_ui_refused(const std::wstring& why);

// A line for the transcript from the UI layer (unanswered dialogs, chooser answers).
TVX_PLATFORM_API void tvx_ui_note(const std::wstring& line);
