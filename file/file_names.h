// The file-name field's names and name patterns, and the initial type and version of a save format.
#pragma once

#include "host.h"

// The names of the file-name field: double-quoted names, or the whole text as one name.
void Tvx_ParseFileNames(const CString& text, CStringArray& names);
// The name pattern of one name for a type index (0..3); "" when the name is none.
CString Tvx_MakeNamePattern(const CString& name, int type);
// The initial type and version of a save-format code.
void Tvx_InitialTypeVersion(int code, int& type, int& version);
