// The link records (extended data) that a block or reference edit can break, removed when the edit
// closes, and the invisible points erased.
#pragma once

#include <vector>

#include "host.h"

// Cleans the named block of the working drawing (the current document locked for it); with
// `workSetOnly` only the entities of the current reference edit's work set.
void Tvx_CleanLinks(const TCHAR* blockName, bool workSetOnly);
// Adds the entity once to the collection when its data of the application holds a broken link (for
// "AcDbBlockRepETag": whenever it has such data).
void Tvx_CollectBrokenLinks(const AcDbEntity* entity, const TCHAR* appName, std::vector<AcDbObjectId>& collection);
