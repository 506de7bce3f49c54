// The rescale of the dimension-related objects that came in with an inserted drawing: they are
// given the current drawing's DIMSCALE; the object-scale texts of every inserted object are
// recomputed whatever the answer.
#pragma once

#include "host.h"

// The question put after an insert, on the command line and in the command dialog.
inline constexpr TCHAR kTvxRescaleQuestion[] = L"寸法関連図形の大きさを図面尺度に合わせて調整しますか? <N>: ";

// Whether the set holds a dimension, leader, tolerance, weld symbol, balloon, datum symbol or a
// text linked to a leader; false for an empty or unreadable set.
bool Tvx_HasDimensionObjects(const ads_name ss);
// One pass over the set: with `defer` the DIMOVERRIDE step is left to TVXADS_RescaleSape (typed
// into the command line), else it runs at once.
void Tvx_RescaleDimObjects(const ads_name ss, double sourceScale, bool adjust, bool defer);
// The DIMSCALE a leader's "ACAD" "DSTYLE" list overrides (1070 40 followed by a 1040), else the
// default.
double Tvx_GetLeaderDimscale(const AcDbEntity* leader, double def);
// Puts the question and reads the answer: true for "Y" or "y".
bool Tvx_AskRescale();
