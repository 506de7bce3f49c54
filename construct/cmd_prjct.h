// PRJCT: projection lines between two views.
#pragma once

#include "host.h"

// The projection of the source point p into the target view for a direction 0..3: the point p'
// the line passes through and the line's angle in degrees (UCS).
void Tvx_PrjctTransfer(int direction, const AcGePoint3d& source, const AcGePoint3d& target, const AcGePoint3d& p,
                       AcGePoint3d* out, double* angle);
