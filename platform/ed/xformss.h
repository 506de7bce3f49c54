// acedXformSS: a 4×4 transformation applied to every entity of a selection set.
#pragma once

#include "ed/resbuf.h"

// The matrix acts on column vectors (translation in the fourth column). Each entity is opened for
// write, transformed and closed, so each leaves its own undo record. RTNORM; RTERROR for a set
// that is not valid or an entity that refuses the transformation (the entities before it stay
// transformed).
TVX_PLATFORM_API int acedXformSS(const ads_name ss, ads_matrix matrix);
