// OS API stand-in: base types, formatting and the services of this folder.
#pragma once
#include "win/clock.h"
#include "win/codepage.h"
#include "win/crt.h"
#include "win/ini.h"
#include "win/keyboard.h"
#include "win/modules.h"
#include "win/paths.h"
#include "win/process.h"
#include "win/registry.h"
#include "win/wformat.h"
#include "win/wintypes.h"
