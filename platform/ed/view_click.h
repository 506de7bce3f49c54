// Clicks sent to the drawing view as window messages (a module repeating a click the user made):
// they reach the next point input as picks, as on the host.
#pragma once

#include "win/wintypes.h"

// A left click at the view's client position (x, y) in pixels: queued in front of the stream, so
// that the next point input takes it as a pick. At the position of the last left click the
// pointer made, that click's exact point is picked again.
TVX_PLATFORM_API void tvx_view_click(int x, int y);
