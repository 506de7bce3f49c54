// STRETCH on one entity: the points of it inside the crossing window move by the displacement, as
// the host moves them: lines and polylines by their vertices, leaders by their vertices, splines by
// their fit points (else control points), linear dimensions by their definition points (the block
// is built again), arcs by their ends keeping the chord height, texts, multi-line texts, block
// references, circles, ellipses and points by their insertion point or centre (whole), other kinds
// only when wholly inside. The entity is open for write; true when it changed.
#pragma once

#include <functional>
#include <vector>

#include "db/db.h"

bool tvx_stretch_entity(AcDbEntity* e, const std::function<bool(const AcGePoint3d&)>& inside,
                        const AcGeVector3d& d);

// After a stretch: the loops of associative hatches traced from any of the changed objects are
// traced again from them where they still close.
void tvx_stretch_follow_hatches(const std::vector<AcDbObjectId>& changed);
