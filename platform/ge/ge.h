// Umbrella header of platform/ge.
#pragma once
#include "win/win.h"
#include "mfc/mfc.h"
