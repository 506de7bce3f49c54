// Finding the fonts ahead of the first text drawn (gui_libs.cpp).
#pragma once

#include "win/wintypes.h"

// Loads the picture libraries and finds the machine's fonts on a thread of its own, once per
// process: a process that loads modules soon draws their windows' texts, and reading the font
// set-up (a few milliseconds) then overlaps the modules' start. Joined before a fork and at exit.
TVX_PLATFORM_API void tvxStartFontSetUp();
