// Imports a registry export in the REGEDIT4 text form into the current user's hive, as the OS's
// registry editor does: "[HKEY_CURRENT_USER\key]" creates a key, "[-HKEY_CURRENT_USER\key]" deletes
// it; "name"="text", "name"=dword:hhhhhhhh, "name"=hex:bb,..., "name"=hex(N):bb,... (N the value
// type; hex(1) and hex(2) hold code-page text with its closing zero, so texts with line feeds can be
// given) and "name"=- (delete); "@" is the default value. A line ending in a backslash continues on
// the next one; ";" starts a comment. The file is in the ANSI code page (CP932). Keys outside
// HKEY_CURRENT_USER are refused.
#pragma once

#include <string>

#include "win/wintypes.h"

// Imports the text; false with the reason and line ("line 3: ...") on the first fault, after which
// nothing more is imported (what came before stays).
TVX_PLATFORM_API bool tvx_registry_import_text(const std::string& text, std::string* error);
// Reads the file and imports it.
TVX_PLATFORM_API bool tvx_registry_import_file(const std::string& path, std::string* error);
