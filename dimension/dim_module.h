// The module's own instance and the host's status bar, for the commands of this module.
#pragma once

#include "host.h"

// The instance whose resources (dialog fonts, templates) the module's dialogs use.
inline HINSTANCE DimInstance() {
  return GetModuleHandleW(L"TvxFunc5.arx");
}

// A text in the host's status bar, until acedRestoreStatusBar.
inline void Dim_ShowStatus(const TCHAR* text) {
  if (CMDIFrameWnd* frame = acedGetAcadFrame()) frame->SetMessageText(text);
}
