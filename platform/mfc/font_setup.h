// Finding the fonts ahead of the first text drawn (gui_libs.cpp).
#pragma once

#include "win/wintypes.h"

// Loads the picture libraries and finds the machine's fonts on a thread of its own, once per
// process: the console host starts it before it loads the modules, whose windows soon draw texts,
// so that reading the font set-up (a few milliseconds) overlaps the modules' start.
TVX_PLATFORM_API void tvxStartFontSetUp();
// Waits for that thread. Whoever started it calls this before the process ends: the libraries the
// thread uses free what they keep in exit handlers of their own, which run before any the program
// could register first. A fork waits for it too.
TVX_PLATFORM_API void tvxFinishFontSetUp();
