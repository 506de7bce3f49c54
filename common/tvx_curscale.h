// The current document's scale text as the commands change it: the GUI's scale list follows.
#pragma once

#include "host.h"

// Adds the text to the GUI's scale list and selects it (TvxScAddCmbList with 1), then stores it as
// the current document's TvxCurSc.
void Tvx_SetCurScaleText(const TCHAR* scaleText);
