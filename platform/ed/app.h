// Modules (applications) and their life cycle. A module is "<name>.arx" in the install folder (or a
// path); it exports acrxEntryPoint(AcRx::AppMsgCode, void*). Order of messages: kInitAppMsg once at
// load, then kLoadDwgMsg for every open drawing; kLoadDwgMsg for every drawing opened or created
// later; kUnloadDwgMsg when a drawing closes; kSaveMsg when a drawing is saved; kUnloadAppMsg at
// unload; kPreQuitMsg and kQuitMsg at exit.
#pragma once

#include <string>
#include <vector>

#include "db/rxobject.h"
#include "ed/resbuf.h"

namespace AcRx {
// Fixed underlying type: modules send codes beyond the named ones, which must stay valid values.
enum AppMsgCode : int {
  kNullMsg = 0,
  kInitAppMsg = 1,
  kUnloadAppMsg = 2,
  kLoadDwgMsg = 3,
  kUnloadDwgMsg = 4,
  kInvkSubrMsg = 5,
  kCfgMsg = 6,
  kEndMsg = 7,
  kQuitMsg = 8,
  kSaveMsg = 9,
  kDependencyMsg = 10,
  kNoDependencyMsg = 11,
  kOleUnloadAppMsg = 12,
  kPreQuitMsg = 13,
  kInitDialogMsg = 14,
  kEndDialogMsg = 15,
  kSuspendMsg = 16,
};
enum AppRetCode {
  kRetOK = 0,
  kRetError = 3,
};
}  // namespace AcRx

using TvxEntryPoint = AcRx::AppRetCode (*)(AcRx::AppMsgCode, void*);

// Loads a module by name ("tvxdll", "TvxDll.arx") or path; RTNORM, RTERROR when it is missing,
// has no entry point or refuses kInitAppMsg (then it is unloaded again). A module already loaded
// gives RTERROR and is left as it is.
TVX_PLATFORM_API int acedArxLoad(const ACHAR* name);
// The names of the loaded modules (file names as loaded, e.g. "TvxDll.arx"), in load order; the
// caller releases the list. Null when none is loaded.
TVX_PLATFORM_API resbuf* acedArxLoaded();
// Unloads a module: kUnloadDwgMsg per open drawing is not sent (the host does not), kUnloadAppMsg,
// its commands and LISP functions are removed. RTNORM or RTERROR when not loaded.
TVX_PLATFORM_API int acedArxUnload(const ACHAR* name);

class TVX_PLATFORM_API AcRxDynamicLinker : public AcRxObject {
 public:
  ACRX_DECLARE_MEMBERS(AcRxDynamicLinker);
  bool unlockApplication(void* appId);
  bool lockApplication(void* appId);
  bool registerAppMDIAware(void* appId);
  bool registerAppNotMDIAware(void* appId);
  bool loadModule(const ACHAR* fileName, bool printErrors, bool asCmd = false);
  bool unloadModule(const ACHAR* fileName, bool asCmd = false);
  bool loadApp(const ACHAR* appName, int loadReason = 0, bool printErrors = true, bool asCmd = false);
  bool unloadApp(const ACHAR* appName, bool asCmd = false);
};
TVX_PLATFORM_API AcRxDynamicLinker* tvx_dynamic_linker();
#define acrxDynamicLinker (tvx_dynamic_linker())
TVX_PLATFORM_API bool acrxLoadModule(const ACHAR* name, bool printErrors, bool asCmd = false);
TVX_PLATFORM_API bool acrxUnloadModule(const ACHAR* name, bool asCmd = false);
TVX_PLATFORM_API void* acrxLoadApp(const ACHAR* name, bool asCmd = false);
TVX_PLATFORM_API void* acrxUnloadApp(const ACHAR* name, bool asCmd = false);

// ---- platform side ----
struct TvxModuleInfo {
  std::wstring name;  // file name as found on disk, e.g. "TvxDll.arx"
  std::wstring path;  // posix path
  void* handle;       // the module handle (HMODULE)
};
TVX_PLATFORM_API std::vector<TvxModuleInfo> tvx_app_modules();
// The module whose code is running (set while the platform calls into a module: entry point,
// command, LISP handler); null for the platform itself.
TVX_PLATFORM_API void* tvx_current_module();
// Makes `module` the current module for the scope.
class TVX_PLATFORM_API TvxModuleScope {
 public:
  explicit TvxModuleScope(void* module);
  ~TvxModuleScope();

 private:
  void* saved_;
};
// Sends a message to every loaded module in load order (kSaveMsg, kQuitMsg...).
TVX_PLATFORM_API void tvx_app_broadcast(AcRx::AppMsgCode msg, void* pkt = nullptr);
// Starts the application (idempotent): system variables, reactors. Documents are created by the
// caller (tvx_doc_new / tvx_doc_open).
TVX_PLATFORM_API void tvx_app_start();
// Ends the application: kPreQuitMsg to every module, the documents closed (documentToBeDestroyed
// and kUnloadDwgMsg for each), kQuitMsg to every module, then the modules unloaded (kUnloadAppMsg).
TVX_PLATFORM_API void tvx_app_quit();
// Diagnostic of the last failed acedArxLoad (for the console's messages).
TVX_PLATFORM_API std::wstring tvx_app_last_error();
