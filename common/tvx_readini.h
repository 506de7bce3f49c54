// Reading one value of an initialisation file with environment references expanded.
#pragma once

#include "host.h"

// 0 when the file does not exist (out is left as it was). Otherwise reads the key (empty when
// missing) of the section, expands "%NAME%" references into out (at most size characters with
// the terminator) and returns 1.
int Tvx_ReadIniString(const TCHAR* path, const TCHAR* section, const TCHAR* key, TCHAR* out, DWORD size);
