// The end of a program run: the application quits and the process exits right after.
#pragma once

#include "win/wintypes.h"

// tvx_app_quit for a process that exits at once: when no module is loaded, the databases of the
// documents it closes are left to the exit instead of being freed object by object (builds with a
// leak checker still free them).
TVX_PLATFORM_API void tvx_app_quit_before_exit();
