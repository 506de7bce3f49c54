// Sizes of the system's dialogs at the screen's DPI: the module's DPI record (g_tvxDpi) seen by the dialog
// classes. Scale(n) is n pixels at 96 DPI; ScaleIcon replaces an icon by a copy of the scaled size.
#pragma once

#include "host.h"

int Tvx_DlgScale(int value);
// 1 and the icon replaced (the old one destroyed); 0 and the icon unchanged when it cannot be copied.
BOOL Tvx_DlgScaleIcon(HICON& icon);
