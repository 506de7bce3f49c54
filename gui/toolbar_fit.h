// Filling and fitting a host toolbar through its automation object. The host's object model raises
// errors now and then: a call that raises is skipped and the next attempt made, and every loop is
// bounded, so that neither a failing host nor one whose width does not follow its items hangs.
#pragma once

#include <functional>
#include <vector>

#include "tvx_automation.h"

// Spacer n (from 1) at index n - 1: "dmy%d", the last " "; macro " ", bitmaps "tb_spc.bmp"; then the
// separators at their indexes.
void Tvx_AddToolbarPlaceholders(const CTvxDispatch& bar, int count, const std::vector<int>& separators);
// The eleven buttons of a hosted bar (3 or 4): names and help from the strings (or "TB%d:ﾎﾞﾀﾝ%d" and
// its help when one is missing), the macro + "\n", bitmaps "tb%d_%02d.bmp".
void Tvx_AddHostedButtons(const CTvxDispatch& bar, int barNumber, const std::function<CString(UINT)>& stringOf,
                          const CString* macros);
// Shrinks and grows the host toolbar until its window (hostWidth) is as wide as the overlay, within
// `step` by spacers and 2 pixels by separators. Nothing when it has one item or fewer, or when
// `vertical`.
void Tvx_FitHostToolbar(const CTvxDispatch& bar, int overlayWidth, int step, bool vertical,
                        const std::function<int()>& hostWidth);
