// Shared by the tests that load the GUI module through the host.
#pragma once

#include "host.h"
#include "module_session.h"
#include "tvx_regkey.h"

// Whether the host lists the module as loaded (name compared without case).
using tvxtest::IsLoaded;

// The start-up module installs the tool-box GUI (TvxGUI1) instead of the tab-bar GUI.
inline void UseToolBoxGui() {
  CTvxRegKey key;
  if (key.Open(Tvx_GetProfileCfgRegKey(), 1)) key.SetString(L"TvxGUIMode", L"0");
}
