// The configuration module's entry point and exports.
#include <type_traits>

#include "cfg_module.h"
#include "dimtol_cfg.h"
#include "tvx_exports.h"
#include "tvx_scale.h"
#include "tvx_statics.h"
#include "weld_settings.h"

namespace {

bool g_bRegistered = false;

// Every welding key exists afterwards, with its default when it was missing.
void NormaliseWeldSettings() {
  CCfgWeldSettings weld;
  weld.Load();
  weld.Store();
}

}  // namespace

TVX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxDynamicLinker->unlockApplication(appId);
      acrxDynamicLinker->registerAppMDIAware(appId);
      Tvx_CfgRegisterPictures();
      if (!g_bRegistered) {
        g_bRegistered = true;
        Tvx_CfgRegisterCommands();
        NormaliseWeldSettings();
      }
      g_tvxDpi.Init(adsw_acadMainWnd());
      break;
    case AcRx::kUnloadAppMsg:
    case AcRx::kQuitMsg:
      if (g_bRegistered) {
        g_bRegistered = false;
        Tvx_CfgRemoveCommands();
      }
      break;
    case AcRx::kLoadDwgMsg:
      Tvx_SyncScaleOnLoad();
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}

TVX_EXPORT int dll_tvx_config() {
  return Tvx_OpenCfgSheet(kSheetAll);
}

TVX_EXPORT BOOL dll_tvx_dimtolconfig(HWND parent) {
  return Tvx_RunDimTolConfig(parent);
}

TVX_EXPORT int dll_tvx_IsDimtolGisyakuOn() {
  return Tvx_IsDimtolGisyakuOn();
}

TVX_EXPORT int dll_tvx_IsDimtolMTextOn() {
  return Tvx_IsDimtolMTextOn();
}

TVX_EXPORT int dll_tvx_IsDimtolTextOn() {
  return Tvx_IsDimtolTextOn();
}

// The exports as the callers bind them.
static_assert(std::is_same_v<decltype(&dll_tvx_config), PFN_dll_tvx_config>);
static_assert(std::is_same_v<decltype(&dll_tvx_dimtolconfig), PFN_dll_tvx_dimtolconfig>);
static_assert(std::is_same_v<decltype(&dll_tvx_IsDimtolGisyakuOn), PFN_dll_tvx_IsDimtolGisyakuOn>);
static_assert(std::is_same_v<decltype(&dll_tvx_IsDimtolMTextOn), PFN_dll_tvx_IsDimtolMTextOn>);
static_assert(std::is_same_v<decltype(&dll_tvx_IsDimtolTextOn), PFN_dll_tvx_IsDimtolTextOn>);
