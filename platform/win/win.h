// OS API stand-in: base types, formatting and the services of this folder.
#pragma once
#include "win/wintypes.h"
#include "win/wformat.h"
