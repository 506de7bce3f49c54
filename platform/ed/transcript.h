// The command line: everything printed goes to the transcript (tests compare it byte for byte) and
// to an optional sink (the console writes it to standard output as it goes). The status-bar text and
// the progress meter are kept for tests.
#pragma once

#include <string>

#include "ed/resbuf.h"

// Host-style wide format ("%s" wide); the text goes to the transcript. Returns RTNORM.
TVX_PLATFORM_API int acutPrintf(const ACHAR* fmt, ...);
TVX_PLATFORM_API int acedPrompt(const ACHAR* text);
TVX_PLATFORM_API int acedTextScr();
TVX_PLATFORM_API int acedGraphScr();

// Text as the command line shows it: a prompt cleared with blanks and a carriage return and written
// again shows once (the line is replaced); other text after a carriage return starts a line of its
// own, so nothing is lost; "\r\n" is a line break.
struct TVX_PLATFORM_API TvxTerminalText {
  std::wstring text;
  size_t col = std::wstring::npos;  // 0 while a carriage return ending a write waits for what follows
  void Write(const std::wstring& s);
  // The text as shown.
  std::wstring Shown() const;
  // Takes the complete lines (up to the last line break) out of the text.
  std::wstring TakeLines();
  void Clear() {
    text.clear();
    col = std::wstring::npos;
  }
};

// Appends to the transcript as the command line shows it (TvxTerminalText); the sink gets the text
// as written.
TVX_PLATFORM_API void tvx_transcript_append(const std::wstring& text);
// The whole transcript since the start or the last clear.
TVX_PLATFORM_API std::wstring tvx_transcript();
TVX_PLATFORM_API void tvx_transcript_clear();
// Receives every appended text (null to remove). The console prints it as UTF-8.
using TvxTranscriptSink = void (*)(const std::wstring& text);
TVX_PLATFORM_API void tvx_transcript_set_sink(TvxTranscriptSink sink);

// The echo of an answer taken from the event stream (scripts echo what they type). It goes to the
// transcript always, to the sink unless turned off (an interactive terminal shows it already), cut
// as tvx_echo_cut cuts it.
TVX_PLATFORM_API void tvx_transcript_echo(const std::wstring& text);
// Input shown back in a message or an echo: a text of more than 300 characters as its first 300
// and its length, so that a megabyte typed is not written out again by every message about it.
TVX_PLATFORM_API std::wstring tvx_echo_cut(const std::wstring& text);
TVX_PLATFORM_API void tvx_transcript_set_echo_to_sink(bool on);

// A line of its own (the UI's notes: "[UI] ..."): starts a new line when the transcript is not at
// the start of one, and ends with "\n".
TVX_PLATFORM_API void tvx_transcript_line(const std::wstring& text);
// The text on one line: each line break ("\r\n", "\n", "\r") becomes the two characters "\n".
TVX_PLATFORM_API std::wstring tvx_transcript_one_line(const std::wstring& text);

// Status bar: the frame's message text (the UI layer's SetMessageText calls tvx_status_set). A
// change is written to the transcript as "[UI] status: <text>"; setting the shown text again is not.
// A text that changes many times with nothing else written in between is shown as its last value
// (when the next output comes, the transcript is read, or a quarter of a second of the clock has
// passed since the last status line): a loop over 5,000 objects that counts in the status bar
// writes one line, not 5,000.
TVX_PLATFORM_API void tvx_status_set(const std::wstring& text);
// Writes the status text still waiting to be shown.
TVX_PLATFORM_API void tvx_status_flush();
TVX_PLATFORM_API std::wstring tvx_status_text();
TVX_PLATFORM_API int acedSetStatusBarProgressMeter(const ACHAR* label, int minPos, int maxPos);
TVX_PLATFORM_API int acedSetStatusBarProgressMeterPos(int pos);
TVX_PLATFORM_API void acedRestoreStatusBar();
struct TvxProgressState {
  bool shown;
  std::wstring label;
  int minPos, maxPos, pos;
};
TVX_PLATFORM_API TvxProgressState tvx_progress_state();

// UTF-8 <-> wide for the console and tests.
TVX_PLATFORM_API std::string tvx_to_utf8(const std::wstring& s);
TVX_PLATFORM_API std::wstring tvx_from_utf8(const std::string& s);
