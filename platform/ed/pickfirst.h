// The pick-first set as the idle command prompt builds it: with PICKFIRST 1 a left click in the
// drawing there adds the object under the cursor (the pick box), Ctrl+C there clears the set, a host
// command's first object selection takes the set instead of asking, and the end of a command clears
// it. Modules read it with acedSSGetFirst or acedSSGet("I").
#pragma once

#include <vector>

#include "db/dbid.h"

// Adds the object at a world point to the set (PICKFIRST 1 only); true when one was added.
TVX_PLATFORM_API bool tvx_pick_first_add_at(double worldX, double worldY);
TVX_PLATFORM_API void tvx_pick_first_clear();
// The set's objects, appended to ids, and the set cleared; false (nothing taken) when the set is
// empty or PICKFIRST is not 1.
TVX_PLATFORM_API bool tvx_pick_first_take(std::vector<AcDbObjectId>& ids);
