// One group of an entity's acdbEntGet list, told without making the list where that is sure to
// give the same group: a selection filter tests every entity of the drawing, and most filters ask
// for the type or the layer first.
#pragma once

#include "db/dbads.h"

// The first group `code` of the list as a one-group list (free it with acutRelRb), or null when
// the list has no such group or the entity has no list. *known is false when only the whole list
// can tell (the caller then makes it).
TVX_PLATFORM_API resbuf* tvxEntGetGroup(const ads_name ent, int code, bool* known);
// Whether acdbEntGet gives the entity a list (it names a bound object not taken back).
TVX_PLATFORM_API bool tvxEntHasList(const ads_name ent);
