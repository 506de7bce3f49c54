// Changes made the way the host's properties palette makes them: outside any command.
#pragma once

#include <string>
#include <vector>

#include "win/wintypes.h"

// The directive "properties HANDLE attribute TAG TEXT | layer NAME | color N" (moves: "palette move"): an
// edit in the palette on the entity of the handle in the current drawing, made outside any command.
// Empty when done, else why not.
TVX_PLATFORM_API std::wstring tvx_properties_edit(const std::vector<std::wstring>& args);
