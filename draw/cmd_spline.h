// TVX_SPLINE. Without fibers: fit points, then the start and end tangents (or one tangent for a
// closed spline), prompted here; the spline is made through the fit points with the dialog's fit
// tolerance. With fibers the host's SPLINE takes them by pauses and the dialog follows its prompts.
#pragma once

#include "host.h"

// Closes a spline: fitted splines get closed fit data (tangents and degree kept), others are made
// periodic. The spline may be open for read (it is upgraded for the change) or for write.
Acad::ErrorStatus Tvx_CloseSpline(AcDbSpline* spline);
