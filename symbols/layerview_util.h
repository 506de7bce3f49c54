// Small functions of the layer viewer that the rescale shares.
#pragma once

#include "host.h"

// A copy of the colour; a true colour whose red, green and blue are exactly those of an index
// colour 1-255 becomes that index (the lowest such).
AcCmColor Tvx_ExactIndexColor(const AcCmColor& colour);
// Every id that has an entity name joins one selection set, created by the first; the set is left
// untouched when none has. The caller frees the set.
void Tvx_IdArrayToSelSet(const AcDbObjectIdArray& ids, ads_name ss);
