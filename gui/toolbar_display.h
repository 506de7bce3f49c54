// The display-mode toolbar of both GUIs (bar 2, "表示モード"): the layer-view commands, the
// visibility of texts, dimensions, hatchings and draft lines, and the per-document draft mode; the
// draft-mode commands that share its state.
#pragma once

#include "host.h"

// The drawing's object-visibility flags (1 texts, 2 dimensions, 4 hatchings, 8 draft lines) as the
// bar's bits (8 texts, 4 dimensions, 2 hatchings, 1 draft lines): the four low bits reversed.
int Tvx_BarBitsFromVisibility(int flags);
// The bar bit of a kind 0..3 (texts, dimensions, hatchings, draft lines); 0 for another kind.
int Tvx_BarBitOfKind(int kind);
// Message 1031 to the tool box window when it exists and is visible (its state buttons repaint).
void Tvx_PostToolBoxRefresh();

// TVX_CHGDRAFTV, TVX_CHGDRAFTM and TVX_DRAFTMODE.
void Tvx_ChgDraftVCmd();
void Tvx_ChgDraftMCmd();
void Tvx_DraftModeCmd();

// Bar 2 takes a document's visibility bits or draft mode from outside (the command watch):
// the bar's value set, its buttons updated when visible, the bar repainted. No-ops without the bar.
void Tvx_Bar2SetVisible(int bits);
void Tvx_Bar2SetDraftMode(int mode);
// The drawing's flags handed to the bar at document load (-1 clears the bits).
void Tvx_Bar2SetFromVisibility(int flags);
// The bar's visibility bits; -1 without the bar.
int Tvx_Bar2Visible();
