// The input watch: one window-message filter for the drawing window of the current document that
// records which button or key ended the running command's input ("ResultButton"), cancels the
// pending input for the "CheckRButton" bits that ask for it, takes left clicks over and enforces
// the snap lock.
#pragma once

#include "host.h"

// Right-click mode: SHORTCUTMENU cached between calls; cleared "enabled" never treats a right
// click as Enter.
struct TvxRightClickMode {
  int enabled = 1;
  int shortcutMenu = -1;
};

// Registers the filter once (initialisation) / removes it when registered (unload).
void Tvx_InstallInputWatch();
void Tvx_RemoveInputWatch();

bool Tvx_CmdFilterWinMsg(MSG* msg);
int Tvx_IsZoomPanRunning();
int Tvx_IsRightClickEnter(TvxRightClickMode* mode);
void Tvx_ClickPointToUcs(double out[3], const MSG* msg);
void Tvx_StoreLClickPoint(const double point[3]);
// The module's right-click mode record.
TvxRightClickMode& Tvx_RightClickMode();
