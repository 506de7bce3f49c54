// Switches of the frame layers' plot flag and of the parts information's visibility.
#pragma once

#include "host.h"

// The frame layers are those on in the frame-layer list and "TVXPAPERSIZE"
// (Tvx_GetFrameLayerNames with addPaperSize).
// 1, or 255 when the layer table cannot be opened.
int Tvx_SetFrameLayersPlottable(int flag);
// 1 (also when nothing is recorded), -1 when the layer table cannot be opened.
int Tvx_RestoreFrameLayers();
// 1 visible, 0 invisible: the direct model-space references of "Tvx_PartsDeference".
void Tvx_SetPartsInfoVisible(int flag);
