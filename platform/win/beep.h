// The speaker is not there: each MessageBeep is recorded (its sound type) and succeeds. Kept out
// of the umbrella header so that the few callers include it themselves.
#pragma once

#include <vector>

#include "win/wintypes.h"

TVX_PLATFORM_API BOOL MessageBeep(UINT type);
TVX_PLATFORM_API std::vector<UINT> tvx_message_beeps();
TVX_PLATFORM_API void tvx_clear_message_beeps();
