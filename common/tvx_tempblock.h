// Names of the temporary blocks that hold a table while it is placed.
#pragma once

#include "host.h"

// "Model_Space_" with the local date and time to the millisecond ("2026-12-16-16-42-31-0123"); while
// the drawing's block table holds the name the date and time are appended again; at most 255
// characters. The working drawing when none is given.
CString Tvx_MakeTempBlockName(AcDbDatabase* db = nullptr);

// Empties the pick-first selection.
void Tvx_ClearPickfirst();
