// The frame items a test command is given: "name:type,name:type" (empty for none).
#pragma once

#include <vector>

#include "host.h"

// Appends one name and one type per well-formed pair (a non-empty name, one colon); a pair that is
// not one is no item. Returns the number of items read.
int Drn_ReadFrameItems(const TCHAR* text, std::vector<CString>& names, std::vector<CString>& types);
