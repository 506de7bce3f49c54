// Umbrella header of platform/ed.
#pragma once
#include "win/win.h"
#include "mfc/mfc.h"
