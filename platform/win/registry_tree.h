// Deleting a registry key with everything below it (the host's RegDeleteTree and the shell
// library's SHDeleteKey); plain RegDeleteKeyW refuses a key that has sub-keys.
#pragma once

#include "win/registry.h"

// The sub-key with all its values and sub-keys, depth first; a null or empty sub-key empties the key
// itself (its values and sub-keys go, the key stays). ERROR_FILE_NOT_FOUND when it does not exist.
TVX_PLATFORM_API LONG RegDeleteTreeW(HKEY key, LPCWSTR subKey);
// The sub-key with everything below it (the sub-key must be given).
TVX_PLATFORM_API LONG SHDeleteKeyW(HKEY key, LPCWSTR subKey);
#define RegDeleteTree RegDeleteTreeW
#define SHDeleteKey SHDeleteKeyW
