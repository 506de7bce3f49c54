// The entities a host command created, found by noting the drawing's last entity before it.
#pragma once

#include "host.h"

// Walks the entity chain (sub-entities included) after `entity` (a null name: from the drawing's
// first entity). The first entity met starts `out`; later ones join it unless they are attributes
// or block ends. `entity` is left at the drawing's last entity. 1 when `out` has members, else 0
// and no set.
int Tvx_SsAddNewer(ads_name entity, ads_name out);
