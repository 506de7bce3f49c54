// Highlighting every entity of a selection set at once.
#pragma once

#include "host.h"

// on 1 highlights (nothing while HIGHLIGHT is 0), 0 unhighlights, each entity as a whole; the
// number of entities changed.
int Tvx_HighlightSelectionSet(const ads_name ss, int on);
// Highlights (flag not 0) or unhighlights one entity as a whole; 0 when it cannot be opened.
int Tvx_HighlightObject(AcDbObjectId id, int flag);
