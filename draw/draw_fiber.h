// What the fiber-model commands share: they drive the host's own command one pause at a time and
// follow it by the prompt it shows (LASTPROMPT).
#pragma once

#include "host.h"

// LASTPROMPT: false when it cannot be read as a text.
bool Tvx_FiberLastPrompt(CString& out);
// The first table entry, searched from the last down to the first, that occurs in the prompt at its
// start or right after a blank, ":", ";", ".", ",", "(", "'", ")" or a backslash, followed by
// `suffix`; -1 when none does.
int Tvx_FiberFindPrompt(const CString& prompt, const TCHAR* const* table, int count, const TCHAR* suffix);
// The index of the row whose prompt key (Tvx_PromptKey of the text before the first ":") equals the
// key of LASTPROMPT's text before its first ":", searched from the last row down; -1 for none, -2
// when LASTPROMPT is no text.
int Tvx_FiberPromptRow(const TCHAR* const* table, int count);
// True while a host command that this command started waits for input (CMDNAMES goes on after the
// running command's name).
bool Tvx_FiberHostWaiting();
// acedCommandS with one pause; RTERROR without a waiting host command (the pause would otherwise
// read a command).
int Tvx_FiberPause();
