// UI framework stand-in.
#pragma once
#include "win/win.h"
#include "mfc/cstring.h"
