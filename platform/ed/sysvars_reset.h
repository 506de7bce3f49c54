// The application's system variables as a new process has them: every application-wide variable
// back at its default (drawing variables live in their drawings and go with them).
#pragma once

#include "win/wintypes.h"

TVX_PLATFORM_API void tvx_sysvars_reset_application();
