// Whether the last event read was a typed Ctrl+C (0x03) rather than Esc: the host backs out of one
// level of some commands for it (menus type "^C^C" to leave any command).
#pragma once

#include "win/wintypes.h"

TVX_PLATFORM_API bool tvx_events_last_was_ctrl_c();
