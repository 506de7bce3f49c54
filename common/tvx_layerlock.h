// Locked layers set aside for the time of a change: unlocked, then locked again.
#pragma once

#include "host.h"

// Unlocks every locked layer of the database and appends their ids to unlocked.
void Tvx_UnlockAllLayers(AcDbDatabase* db, AcDbObjectIdArray& unlocked);
// Locks again the layers Tvx_UnlockAllLayers gave.
void Tvx_RelockLayers(const AcDbObjectIdArray& layers);
