// Making a view record the current view of the drawing window (acedSetCurrentView). The stand-in's
// view model is VIEWCTR and VIEWSIZE (plus VIEWTWIST, VIEWDIR, TARGET and LENSLENGTH as given):
// the view's height fills the screen's height unless its width needs more at the screen's aspect
// (SCREENSIZE), so the whole rectangle of the record is visible and centred.
#pragma once

#include "db/dbsymtb.h"
#include "ed/resbuf.h"

class AcDbViewport;

// eInvalidInput for a null view or a view without a positive height and width; the viewport
// argument is not used (one view).
TVX_PLATFORM_API Acad::ErrorStatus acedSetCurrentView(AcDbViewTableRecord* view, AcDbViewport* viewport);
