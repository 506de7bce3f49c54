// The command dialog's list selection, beside the wrappers of tvx_dlgdriver.h.
#pragma once

#include "host.h"

// Selects line `line` (1-based) of the command dialog's list `id`; 0 after its message when the
// GUI does not answer.
int TvxDlgSelCmbItem(int id, int line);
