// A single-entity pick that tells a miss from the end of the input.
#pragma once

#include "host.h"

enum class DimPick { kEnded, kPicked, kMissed };

// acedEntSel with ERRNO cleared first: ERRNO keeps its value through a cancelled pick, so that an
// earlier miss would otherwise turn a cancel into a miss.
DimPick Dim_EntSel(const TCHAR* prompt, ads_name entity, ads_point point);
