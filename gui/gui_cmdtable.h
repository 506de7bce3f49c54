// The table of the system's commands that the command dialog uses to find the running command's
// icon: name, short name and command number (hundreds: the command group; the rest: the command's
// place in it). A command is registered as "TVX_" + name, with "TVX_" + short name as well.
#pragma once

#include "host.h"

struct TvxCommandRow {
  const TCHAR* name;
  const TCHAR* shortName;
  int number;
};
constexpr int kTvxCommandRowCount = 84;
// The rows in their fixed order (not sorted by number: the first matching row wins).
const TvxCommandRow* Tvx_CommandTable();

// The number of the first row whose "TVX_" + name or "TVX_" + short name equals `name` without
// regard to case; 0 when no row matches.
int Tvx_LookupCommandNumber(const TCHAR* name);
// The number of the running command, taken from `commandText` or, when it is null, from CMDNAMES:
// 0 when none is found, -1 when CMDNAMES cannot be read as text.
int Tvx_GetCommandNumber(const TCHAR* commandText = nullptr);
