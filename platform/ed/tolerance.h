// acedEditToleranceInteractive: the host's geometric tolerance dialog for a tolerance frame.
#pragma once

#include "db/db.h"

// A modal dialog (caption "幾何公差") whose edit item kToleranceTextItem holds the frame's whole
// text ("^J" between lines), with OK and Cancel, answered from the event stream. OK writes the text
// into the frame (open for write, or not yet in a database) and sets DIASTAT 1; Cancel, or no
// answer, leaves the frame as it was and sets DIASTAT 0. A frame without a dimension style takes the
// working database's current one, so that its sizes follow the drawing. RTNORM after OK, RTCAN
// otherwise, RTERROR without a frame.
constexpr int kToleranceTextItem = 101;
TVX_PLATFORM_API int acedEditToleranceInteractive(AcDbFcf* frame);
