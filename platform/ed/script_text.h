// The text of a script file's bytes, as SCRIPT reads it.
#pragma once

#include <string>

#include "win/wintypes.h"

// UTF-16 with a byte-order mark (either order) as the product writes scripts, UTF-8 with or
// without its mark, otherwise the system code page. A trailing odd byte of UTF-16 is dropped.
TVX_PLATFORM_API std::wstring tvx_script_text(const std::string& bytes);
