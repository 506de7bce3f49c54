// A selection set's entities as object ids.
#pragma once

#include <vector>

#include "host.h"

// The ids of the set's members in set order; members whose id cannot be got are left out.
std::vector<AcDbObjectId> Tvx_SelectionIds(const ads_name ss);
