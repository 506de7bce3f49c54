// Shared by the tests that load the GUI module through the host.
#pragma once

#include "host.h"
#include "tvx_regkey.h"

// Whether the host lists the module as loaded (name compared without case).
inline bool IsLoaded(const wchar_t* name) {
  bool found = false;
  resbuf* list = acedArxLoaded();
  for (resbuf* rb = list; rb; rb = rb->rbnext)
    if (rb->restype == RTSTR && CString(rb->resval.rstring).CompareNoCase(name) == 0) found = true;
  acutRelRb(list);
  return found;
}

// The start-up module installs the tool-box GUI (TvxGUI1) instead of the tab-bar GUI.
inline void UseToolBoxGui() {
  CTvxRegKey key;
  if (key.Open(Tvx_GetProfileCfgRegKey(), 1)) key.SetString(L"TvxGUIMode", L"0");
}
