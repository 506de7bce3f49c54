// The event stream that feeds the input engine: answers and directive lines.
//
// An answer is what a user types at a prompt. In script text each line, and each space-separated
// word of a line, is one answer (a space or the end of a line ends it; an empty line or a second
// space is Enter); a prompt that allows spaces takes the rest of the line; at the command prompt
// a "(" starts a LISP expression that runs to its closing parenthesis. A line whose first non-blank
// characters are ";" is a comment.
// A directive is a line whose first non-blank characters are ">>": ">> VERB ARG ARG...". It is
// never an answer. The editor handles the verbs move, click, down, up, key, char, esc, wait,
// msgbox, text; every other verb is a UI event handed to the UI framework (see README.md).
#pragma once

#include <string>
#include <vector>

#include "ed/resbuf.h"

struct TvxDirective {
  std::wstring verb;               // lower case
  std::vector<std::wstring> args;  // split at blanks; "quoted text" is one argument
  std::wstring raw;                // the line as written
  int line = 0;                    // line number in its source (0 when pushed by a test)
};

// Parses a directive line; false when the line is not one (no ">>") or has no verb.
TVX_PLATFORM_API bool tvx_parse_directive(const std::wstring& line, TvxDirective* out);

// Typed text (WM_COPYDATA to the main window, sendStringToExecute, SCRIPT): read before what the
// stream still holds, after text typed earlier and not yet read; "\n" ends a line, 0x03 cancels the
// waiting request. A failure in typed text does not stop a script (tvx_command_loop).
TVX_PLATFORM_API void tvx_events_type(const std::wstring& text, const std::wstring& source = L"typed");
// Puts text back in front of everything (the rest of a word read one keystroke at a time).
TVX_PLATFORM_API void tvx_events_unread(const std::wstring& text);
// Appends text to the stream (script text, typed text, a test's lines). `source` names it in messages.
TVX_PLATFORM_API void tvx_events_push(const std::wstring& text, const std::wstring& source = L"");
TVX_PLATFORM_API void tvx_events_clear();
// Gives the message-box, UI-event, copy-data and refusal hooks back to the event stream, after a
// caller put sources of its own in their place.
TVX_PLATFORM_API void tvx_events_reset_sources();
// SCRIPT: the file's text goes before what the stream still holds; when SCRIPT was typed by a script
// (lines pushed with a source name), the rest of that script is dropped, as the host replaces it.
TVX_PLATFORM_API void tvx_events_run_script(const std::wstring& text, const std::wstring& source);
// Lines and tokens queued.
TVX_PLATFORM_API size_t tvx_events_pending();
// Why the input ended early ("source:line: message": an unterminated LISP expression), cleared when
// taken; empty when it ended normally.
TVX_PLATFORM_API std::wstring tvx_events_take_error();
// True when nothing is left (and the refill source has nothing more).
TVX_PLATFORM_API bool tvx_events_at_end();
// The line number (in its source) of the event taken last, and the source name.
TVX_PLATFORM_API int tvx_events_line();
TVX_PLATFORM_API std::wstring tvx_events_source();
// Called when the stream runs dry: returns false at the end of input, else one more line (without
// "\n"). The console's interactive command line sets it; null (the default) ends input at once.
using TvxRefill = bool (*)(const std::wstring& prompt, std::wstring* line);
TVX_PLATFORM_API void tvx_events_set_refill(TvxRefill refill);

// How the next answer is taken.
enum class TvxAnswerMode {
  kWord,     // up to a space or the end of the line
  kLine,     // the rest of the line, spaces included
  kCommand,  // a word, or a whole LISP expression when it starts with "("
};
// What the stream gave.
// kCancel: a typed Ctrl+C (0x03); the text typed before it in the same word is dropped.
enum class TvxEventKind { kAnswer, kDirective, kEnd, kCancel };
struct TvxEvent {
  TvxEventKind kind = TvxEventKind::kEnd;
  std::wstring text;  // the answer
  TvxDirective directive;
  // Answers given by acedCommandS tokens that are no text: RTENAME (an entity, with a pick point
  // when `hasPoint`), RTPICKS (a selection set); 0 for text.
  int tokenType = 0;
  LONG_PTR name[2] = {0, 0};
  bool hasPoint = false;
  double point[3] = {0, 0, 0};
  bool fromToken = false;  // the answer came from an acedCommandS token list
  bool typed = false;      // the answer came from typed text (tvx_events_type), not a script line
};

// Tokens of acedCommandS: answered before the stream. `owner` tells the calls apart when they nest.
struct TvxToken {
  enum Kind { kText, kPause, kEntity, kSelection } kind = kText;
  std::wstring text;
  LONG_PTR name[2] = {0, 0};
  bool hasPoint = false;
  double point[3] = {0, 0, 0};
  int owner = 0;
  // acedCommandC: after the answer a pause takes, this is called (at the next prompt, or when the
  // command has ended) with its data.
  int (*callback)(void*) = nullptr;
  void* data = nullptr;
};
// Puts tokens in front of everything queued (a nested call's tokens come first).
TVX_PLATFORM_API void tvx_events_push_tokens(const std::vector<TvxToken>& tokens);
// The owner of the next queued token, or 0 when none is queued.
TVX_PLATFORM_API int tvx_events_next_token_owner();
// Runs a callback left by an acedCommandC pause (true when one ran).
TVX_PLATFORM_API bool tvx_events_run_pending_callback();
// The event the last read took for a pause of acedCommandC was no answer (a transparent command
// ran): the pause and its callback wait for the next event.
TVX_PLATFORM_API void tvx_events_unanswer_pause();
// Drops the queued tokens of one owner.
TVX_PLATFORM_API void tvx_events_drop_tokens(int owner);
// Takes the next event (refilling with `prompt` when the stream is dry).
TVX_PLATFORM_API TvxEvent tvx_events_next(TvxAnswerMode mode, const std::wstring& prompt = L"");
// The next directive if the very next event is one (answers are never consumed); used by message
// boxes and modal dialogs that pull their answers. Does not refill.
TVX_PLATFORM_API bool tvx_events_peek_directive(TvxDirective* out);
TVX_PLATFORM_API void tvx_events_pop_directive();

// Runs a directive handled by the editor or the UI layer. RTNORM when handled, RTCAN for "esc",
// RTERROR (with a transcript line) for an unknown verb or bad arguments. Pointer and key events
// pass the window-message filters first; *swallowed tells when a filter ate one (the event then
// reaches no input request).
TVX_PLATFORM_API int tvx_events_dispatch(const TvxDirective& d, bool* swallowed = nullptr);
// The UI layer's handler of the verbs the editor does not know; null when no UI layer is present.
using TvxUiDispatch = bool (*)(const std::wstring& verb, const std::vector<std::wstring>& args);
TVX_PLATFORM_API void tvx_events_set_ui_dispatch(TvxUiDispatch dispatch);

// Input state driven by directives (cursor, buttons, keys) for the layers that read it.
struct TvxPointerState {
  double x = 0, y = 0;  // world point of the cursor
  bool left = false, right = false, middle = false;
};
TVX_PLATFORM_API TvxPointerState tvx_pointer_state();
// Virtual key state set by ">> key down/up NAME": true while down.
TVX_PLATFORM_API bool tvx_key_is_down(int vk);
// Observers of cursor moves and picks (input-point manager, drags, window-message filters).
using TvxPointerHook = void (*)(const TvxDirective& d);
TVX_PLATFORM_API void tvx_events_add_pointer_hook(TvxPointerHook hook);
TVX_PLATFORM_API void tvx_events_remove_pointer_hook(TvxPointerHook hook);
