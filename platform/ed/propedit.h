// Changes made the way the host's properties palette makes them: outside any command.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "win/wintypes.h"

// Runs fn with CMDACTIVE 0 even while a script or LISP expression feeds the input (their bits are
// put back afterwards); CMDNAMES is empty when no command runs.
TVX_PLATFORM_API void tvx_run_outside_commands(const std::function<void()>& fn);
// The directive "properties HANDLE attribute TAG TEXT | layer NAME | color N | position X,Y": an
// edit in the palette on the entity of the handle in the current drawing, made outside any command.
// Empty when done, else why not.
TVX_PLATFORM_API std::wstring tvx_properties_edit(const std::vector<std::wstring>& args);
