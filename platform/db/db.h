// Umbrella header of platform/db.
#pragma once
#include "win/win.h"
#include "mfc/mfc.h"
