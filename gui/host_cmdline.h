// The host's docked command line window.
#pragma once

#include "host.h"

// The command bar the GUI's command line keeps, else the frame's child titled "コマンド ライン";
// null when neither exists.
HWND Tvx_HostCommandLineWindow();
