/*
 * Forwards calls to exports of other application modules and supplies a fallback when an export
 * cannot be bound. Each stub creates a CTvxModuleUse for its module, binds the export by name to a
 * typed function pointer and calls it while that object is in scope. Tvx_ApplyButtonModes joins
 * two such calls and makes a third only if one of them reports a change.
 */
#include "cfg_bind.h"

#include "tvx_bind.h"
#include "tvx_exports.h"
#include "tvx_loadbind.h"

namespace {
constexpr const TCHAR* kCstModule = L"TvxCst.arx";
constexpr const TCHAR* kFileModule = L"TvxFile.arx";
constexpr const TCHAR* kTextModule = L"TvxFunc4.arx";
constexpr const TCHAR* kPartsModule = L"TvxUtil02.arx";
}  // namespace

void thunk_tvx_InitDraft() {
  CTvxModuleUse module(TVX_MODULE_DLL);
  if (auto fn = module.Bind<PFN_dll_tvx_InitDraft>("dll_tvx_InitDraft")) fn();
}

int thunk_tvx_DispQtBase() {
  CTvxModuleUse module(TVX_MODULE_GUI);
  auto fn = module.Bind<PFN_dll_tvx_DispQtBase>("dll_tvx_DispQtBase");
  return fn ? fn() : 0;
}

int thunk_tvx_InitTvx() {
  CTvxModuleUse module(TVX_MODULE_GUI);
  auto fn = module.Bind<PFN_dll_tvx_InitTvx>("dll_tvx_InitTvx");
  if (!fn) return 0;
  // The 1 returned below says that the call was made, not how it went.
  fn();
  return 1;
}

int thunk_tvx_InitFunc() {
  CTvxModuleUse module(kTextModule);
  auto fn = module.Bind<PFN_dll_tvx_InitFunc>("dll_tvx_InitFunc");
  if (!fn) return 0;
  fn();
  return 1;
}

void thunk_tvx_setbtn() {
  CTvxModuleUse module(TVX_MODULE_GUI);
  if (auto fn = module.Bind<PFN_dll_tvx_setbtn>("dll_tvx_setbtn")) fn();
}

int thunk_tvx_fileconfig(HWND parent) {
  CTvxModuleUse module(kFileModule);
  auto fn = module.Bind<PFN_dll_tvx_fileconfig>("dll_tvx_fileconfig");
  return fn ? fn(parent) : 0;
}

int thunk_tvx_emps_info(HWND parent) {
  CTvxModuleUse module(kPartsModule);
  auto fn = module.Bind<PFN_dll_tvx_emps_info>("dll_tvx_emps_info");
  return fn ? fn(parent) : 0;
}

int thunk_get_DimChgArrowType() {
  CTvxModuleUse module(TVX_MODULE_DLL);
  auto fn = module.Bind<PFN_dll_get_DimChgArrowType>("dll_get_DimChgArrowType");
  return fn ? fn() : 1;
}

void thunk_set_DimChgArrowType(int type) {
  CTvxModuleUse module(TVX_MODULE_DLL);
  if (auto fn = module.Bind<PFN_dll_set_DimChgArrowType>("dll_set_DimChgArrowType")) fn(type);
}

void Tvx_ApplyButtonModes(int fileModeFlag, int stretchModeFlag) {
  // Both calls below stand to the left of ||, so a change reported by the first does not skip the
  // second.
  bool changed = false;
  {
    // The inner block ends the use of this module before the GUI module is taken.
    CTvxModuleUse cst(kCstModule);
    if (!cst.Found()) {
      cst.Export(nullptr);  // the module's cannot-found message, once
    } else {
      if (auto fn = cst.Bind<PFN_dll_tvx_changefilemode>("dll_tvx_changefilemode"))
        changed = fn(fileModeFlag) != 0 || changed;
      if (auto fn = cst.Bind<PFN_dll_tvx_changestrmode>("dll_tvx_changestrmode"))
        changed = fn(stretchModeFlag) != 0 || changed;
    }
  }
  // Without a reported change the GUI module is not touched at all.
  if (!changed) return;
  CTvxModuleUse gui(TVX_MODULE_GUI);
  if (auto fn = gui.Bind<PFN_dll_tvx_reloadicons>("dll_tvx_reloadicons")) fn();
}
