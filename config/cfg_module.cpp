// The module's instance and the sheet commands' common path: mode, settings model, sheet.
#include "cfg_module.h"

#include "cfg_settings.h"

HINSTANCE Tvx_CfgInstance() {
  return GetModuleHandleW(L"TvxCfg.arx");
}

int g_nCfgSheetMode = kSheetAll;

int Tvx_OpenCfgSheet(int mode) {
  g_nCfgSheetMode = mode;
  g_cfgSettings.Load();
  return Tvx_RunCfgSheet();
}

// The settings sheet has no pages in this module yet: nothing is shown and it counts as cancelled.
int Tvx_RunCfgSheet() {
  return 0;
}
