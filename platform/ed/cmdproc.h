// The command processor: runs commands typed at the command prompt (registered commands by global
// or local name with the prefixes "_", ".", "_.", "._", "-"; LISP expressions starting with "(";
// "C:" LISP functions as commands), keeps CMDNAMES/CMDACTIVE and fires the editor reactors.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ed/resbuf.h"

// Runs one command by its typed name: RTNORM when it ran, RTCAN when cancelled, RTERROR for an
// unknown command (with the host's message in the transcript).
TVX_PLATFORM_API int tvx_run_command(const std::wstring& typedName);
// Reads the event stream at the command prompt until it ends: commands, LISP expressions,
// directives. Returns RTNORM when the input ran to its end; RTERROR when an unknown command or a
// bad directive stopped it (a message names the line). `stopOnError` false goes on after errors.
TVX_PLATFORM_API int tvx_command_loop(bool stopOnError = true);
// The names of the running commands, joined by apostrophes (CMDNAMES).
TVX_PLATFORM_API std::wstring tvx_cmdnames();
// The same without a copy, valid until the next command starts or ends. The reactors of every
// modified object read it: it is made again only when the running commands change.
TVX_PLATFORM_API const std::wstring& tvx_command_names();
// A count that moves on whenever a command starts or ends (CMDNAMES may then differ): what a module
// works out from CMDNAMES holds while it stays.
TVX_PLATFORM_API uint64_t tvx_command_names_changes();
// CMDACTIVE: the bits of the running commands, 4 while a script runs, 32 while a LISP expression runs.
TVX_PLATFORM_API int tvx_cmdactive();
// The last error of the command loop (for the console's message).
TVX_PLATFORM_API std::wstring tvx_command_loop_error();
// Host commands (the catalogue): run when a typed name is no registered command. The function
// takes its input from the event stream and returns RTNORM, RTCAN or RTERROR.
using TvxHostCommand = int (*)();
TVX_PLATFORM_API void tvx_register_host_command(const std::wstring& name, TvxHostCommand fn,
                                                bool transparent = false);
// Runs fn as command `globalName`: CMDNAMES, CMDACTIVE and the editor reactors (commandWillStart,
// then commandEnded / commandCancelled / commandFailed by the result).
TVX_PLATFORM_API int tvx_run_as_command(const std::wstring& globalName, const std::function<int()>& fn,
                                        int activeBits = 1);
// Marks the running command cancelled (an input request ended with RTCAN).
TVX_PLATFORM_API void tvx_command_note_cancel();
// A modal loop found no event and no input left. The first time in a command it ends as Cancel
// (false); the next time the command itself is to be cancelled (true): the loop throws
// TvxCommandCancelled, caught where the module's command function was called, so that no dialog
// loop can go round without input.
struct TvxCommandCancelled {};
TVX_PLATFORM_API bool tvx_command_modal_unanswered();
// True once a modal loop of the running command ended as Cancel for want of input: a module that
// would ask again learns that nobody will answer.
TVX_PLATFORM_API bool tvx_command_input_gone();
// Runs host commands from a token list (see platform/ed/README.md): the first token names a
// command; the rest answer its prompts ("" is Enter, "\\" takes one answer from the stream); when
// the tokens run out while the command still waits, it takes the rest from the event stream inside
// this call. RTNORM when the commands ended, RTCAN when one was cancelled, RTERROR for an unknown
// command or a bad token. An empty list or RTNONE alone does nothing and returns RTNORM.
// Called from a running command function, a host command whose tokens ran out while the stream
// holds nothing waits instead: the call returns RTNORM with the command still in CMDNAMES, the
// function's next call continues it with its tokens (an empty list cancels it), and when the
// function returns the command goes on with answers from the stream.
TVX_PLATFORM_API int acedCommandS(int rtype, ...);
TVX_PLATFORM_API int acedCmdS(const resbuf* rb, bool forFutureUse = false, void* doc = nullptr);
// acedCommandC: called from a command function, the tokens run after that function returns (as
// acedCommandS would run them); at each pause one answer is taken from the stream and then the
// callback is called with its data, where another acedCommandC continues the same host command
// (or the callback returns 0). RTNORM, RTERROR for a bad token.
using AcEdCommandCallbackFn = int (*)(void* data);
TVX_PLATFORM_API int acedCommandC(AcEdCommandCallbackFn callback, void* data, const resbuf* tokens);
// The host's execution model: false (the default) is the fiberless model above.
TVX_PLATFORM_API bool acedFiberWorld();
TVX_PLATFORM_API void tvx_set_fiber_world(bool on);
// Every acedCommandS/acedCmdS call, its tokens written as text ("._UNDO BE"; "" shows as "\"\"").
TVX_PLATFORM_API const std::vector<std::wstring>& tvx_command_log();
TVX_PLATFORM_API void tvx_command_log_clear();
// True while input echo is off (CMDECHO 0 inside acedCommandS): prompts and answers are not shown.
TVX_PLATFORM_API bool tvx_input_quiet();
// Called by input functions before they read the stream: a host command of acedCommandS that may
// wait between calls (see acedCommandS) waits here when the stream holds nothing. RTNORM when an
// answer may be read now, RTCAN when an empty acedCommandS cancelled the command meanwhile.
TVX_PLATFORM_API int tvx_command_wait_for_answer();
// For the running host command's next input only: once the tokens of its acedCommandS are used up,
// a command that may wait between calls waits for the caller's next call even while the stream
// holds answers (the host leaves some commands pending after an error; see BOUNDARY).
TVX_PLATFORM_API void tvx_command_hold_next_input();
// True while the innermost running command is a host command: point input then sets LASTPOINT
// (a module's own acedGetPoint does not, as on the host).
TVX_PLATFORM_API bool tvx_in_host_command();
// The command prompt text.
#define TVX_COMMAND_PROMPT L"コマンド: "
