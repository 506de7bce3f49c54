// The layout (plot settings) of the current space of the working database.
#pragma once

#include "host.h"

class AcDbLayout;

// Opens the layout of the current space in the mode (AcDb::kForWrite to change it): 0, or 80 when
// the space has no layout, else the status of the failed open. The first open after the module's
// refresh flag was cleared sets it and refreshes the validator's lists for that layout. The caller
// closes the layout.
int Tvx_OpenCurrentLayout(AcDbLayout*& layout, AcDb::OpenMode mode);
// Clears the module's refresh flag (each plot command starts with fresh lists).
void Tvx_ClearLayoutRefresh();
