// Point input with the hub's own rubber band, and the helpers the selections share.
#pragma once

#include "cdrag.h"

// The drag sampler of dll_tvx_getpoint.
int Tvx_RubberBandSampler(ads_point point, ads_matrix matrix);
// Unhighlights and resets records[first..end) keeping their accepted-kind masks.
void Tvx_ResetSelectInfos(TvxSelectInfo* records, int end, int first);

// Shared by the selections: a prompt without its leading line feed, the default when empty, cut
// to `maxLen` characters.
CString Tvx_SelPrompt(const wchar_t* prompt, const wchar_t* def, int maxLen);
// True when the running object snap accepts the point: OSMODE off, or a snap point is found.
bool Tvx_SnapLockAccepts(const ads_point point);
// LASTPOINT (UCS).
bool Tvx_GetLastPoint(AcGePoint3d& point);
