// Files a run hands to itself or to the programs it starts under fixed names (the batch script
// DWGOPEN.SCR, the empty drawing DummyPlot.dwg, the selector's drawing and slide), and the batch
// script's lines.
#pragma once

#include "host.h"

// This run's private folder inside `temp` (the temporary folder when empty), with its closing
// backslash: made once, with only the user's rights and a name nobody can guess, so that no other
// user can plant a link or a file under a fixed name and two runs never share their files. Empty
// when it cannot be made.
CString Tvx_RunFolder(const CString& temp = CString());
// The file `name` in that folder; empty (no file opens under it) when the folder cannot be made.
CString Tvx_RunFilePath(const CString& temp, const TCHAR* name);

// Why `path` cannot stand between quotes as one line of a script ("" when it can): a line end,
// another control character or a quote would end the name early and make the rest a script line
// of its own, run as a command or LISP.
CString Tvx_ScriptNameFault(const CString& path);
// `path` between quotes; false (and `line` untouched) when Tvx_ScriptNameFault refuses it.
bool Tvx_QuotedScriptLine(const CString& path, CString* line);
// The name as one line of a message: each control character shown as "?".
CString Tvx_ScriptNameShown(const CString& path);
