// Outside programs and the shell beyond the OS's own calls (win/process.h): waits on several
// handles, the program map's option and built programs, one event stream across processes,
// the shell's one-shot scripted result, and HTML Help. Not in the umbrella header.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "win/process.h"

// Waits for several handles (all or the first), real time; WAIT_OBJECT_0 + i for the (first) one
// signalled, WAIT_TIMEOUT. `wake`, when given, is asked between turns (the UI layer's message queue):
// when it answers true the wait returns WAIT_OBJECT_0 + count.
TVX_PLATFORM_API DWORD tvx_wait_for_handles(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD ms,
                                            const std::function<bool()>& wake);

// The POSIX path a program name maps to ("" when none).
TVX_PLATFORM_API std::string tvx_program_map_lookup(const wchar_t* programFileName);
// Maps the programs this project builds ("Varnex.exe", "KestrunSav.exe") to the built ones in the
// install folder ("Varnex" or "Varnex.exe", without case) where they exist; names already mapped
// keep their mapping.
TVX_PLATFORM_API void tvx_map_built_programs();
// Parses a `--program NAME=PATH` value and maps it. False with the reason when there is no "=", the
// name is empty or PATH is no executable file.
TVX_PLATFORM_API bool tvx_map_program_option(const std::string& value, std::string* why);

// --- One event stream across processes.
// A child started by CreateProcessW inherits the run's registry file (TVX_REGISTRY), temporary
// folder (TVX_TEMP), "C:" drive (TVX_SANDBOX), install folder (TVX_INSTALL_DIR) and program map
// (TVX_PROGRAM_MAP, so that the programs it starts are found as its parent finds them), and gets an
// event channel (TVX_EVENT_CHANNEL, a socket). A program built on the platform asks its parent for
// the lines of its event stream through it and sends its transcript back; the parent serves the
// channel while it waits on the child (WaitForSingleObject, tvx_wait_for_handles, GetExitCodeProcess):
// each request takes the next line of the parent's own stream, and the child's text goes into the
// parent's transcript, in order. Other programs ignore the channel.
struct TvxChildStreamHooks {
  // The next line of this process's stream (refilled with the prompt when dry); false at its end.
  std::function<bool(const std::wstring& prompt, std::wstring* line)> takeLine;
  // Text a child showed, for this process's transcript.
  std::function<void(const std::wstring& text)> show;
};
TVX_PLATFORM_API void tvx_set_child_stream_hooks(TvxChildStreamHooks hooks);
// The child's side: true when this process was started with an event channel by a platform parent.
TVX_PLATFORM_API bool tvx_parent_channel_open();
// Asks the parent for the next line of the stream; false at its end (or when the channel is gone).
TVX_PLATFORM_API bool tvx_parent_channel_take_line(const std::wstring& prompt, std::wstring* line);
// Sends transcript text to the parent.
TVX_PLATFORM_API void tvx_parent_channel_show(const std::wstring& text);

// The result of the next call only (the `shellresult N` directive); later calls give the sticky one.
// It wins over ShellExecuteExW's own not-found check.
TVX_PLATFORM_API void tvx_shell_set_next_result(int result);


// Every ShellExecute(Ex)W call shows `[UI] shell <verb> "<file>" "<parameters>"` (verb "open" when
// none is given) and every HTML Help request `[UI] help "<file>" "<topic>"` through the UI layer's
// transcript line, when that layer is present.

// --- HTML Help (recorded; no viewer).
#define HH_DISPLAY_TOPIC 0x0000
#define HH_HELP_FINDER 0x0000
#define HH_DISPLAY_TOC 0x0001
#define HH_DISPLAY_INDEX 0x0002
#define HH_DISPLAY_SEARCH 0x0003
#define HH_DISPLAY_TEXT_POPUP 0x000E
#define HH_HELP_CONTEXT 0x000F
#define HH_CLOSE_ALL 0x0012
struct HH_POPUP {
  int cbStruct;
  HINSTANCE hinst;
  UINT idString;
  LPCWSTR pszText;
  POINT pt;
  COLORREF clrForeground;
  COLORREF clrBackground;
  RECT rcMargins;
  LPCWSTR pszFont;
};
// The file may name a topic as "file.chm::/topic.htm" (an "ms-its:" prefix is dropped); otherwise
// the topic is dwData's text (HH_DISPLAY_TOPIC), its number (HH_HELP_CONTEXT) or the pop-up's text
// (HH_DISPLAY_TEXT_POPUP). Answers a window handle of the (absent) viewer, null for HH_CLOSE_ALL.
TVX_PLATFORM_API HWND HtmlHelpW(HWND caller, LPCWSTR file, UINT command, DWORD_PTR data);
#define HtmlHelp HtmlHelpW
// The help request of F1 (WM_HELP, lParam a HELPINFO): sent to the window with the focus and,
// unanswered, passed on from a child to its parent.
#define WM_HELP 0x0053
#define HELPINFO_WINDOW 0x0001
#define HELPINFO_MENUITEM 0x0002
struct HELPINFO {
  UINT cbSize;
  int iContextType;
  int iCtrlId;
  HANDLE hItemHandle;
  DWORD_PTR dwContextId;
  POINT MousePos;
};
using LPHELPINFO = HELPINFO*;
struct TvxHelpRecord {
  std::wstring file;
  std::wstring topic;
  UINT command = 0;
};
TVX_PLATFORM_API std::vector<TvxHelpRecord> tvx_help_records();
TVX_PLATFORM_API void tvx_help_clear_records();
