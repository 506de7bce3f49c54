// The module's instance and the sheet commands' common path: mode, settings model, sheet.
#include "cfg_module.h"

#include "cfg_settings.h"
#include "cfg_sheet.h"

HINSTANCE Tvx_CfgInstance() {
  return GetModuleHandleW(L"TvxCfg.arx");
}

int g_nCfgSheetMode = kSheetAll;

int Tvx_OpenCfgSheet(int mode) {
  g_nCfgSheetMode = mode;
  g_cfgSettings.Load();
  return Tvx_RunCfgSheet();
}

int Tvx_RunCfgSheet() {
  return Tvx_RunSettingsSheet();
}
