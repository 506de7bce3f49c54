#include "ed/app.h"
#include "ed/app_exit.h"

#include <algorithm>

#include "ed/commands.h"
#include "ed/docs.h"
#include "ed/graphics.h"
#include "ed/internal.h"
#include "ed/lastprompt.h"
#include "mfc/host_automation.h"
#include "mfc/toolbar_defs.h"
#include "mfc/winuser.h"
#include "win/modules.h"
#include "win/registry_batch.h"

namespace {
struct Module {
  std::wstring name;
  std::string path;
  HMODULE handle;
  TvxEntryPoint entry;
};
std::vector<Module> g_modules;
void* g_current = nullptr;
std::wstring g_lastError;
bool g_started = false;

Module* Find(void* handle) {
  for (Module& m : g_modules)
    if (m.handle == handle) return &m;
  return nullptr;
}

// The module a name designates: "tvxdll" and "TvxDll.arx" both mean the file TvxDll.arx.
std::wstring ModuleFileName(const std::wstring& name) {
  size_t slash = name.find_last_of(L"\\/");
  size_t dot = name.find_last_of(L'.');
  if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) return name + L".arx";
  return name;
}

AcRx::AppRetCode Send(const Module& m, AcRx::AppMsgCode msg, void* pkt) {
  TvxModuleScope scope(m.handle);
  return m.entry(msg, pkt ? pkt : static_cast<void*>(m.handle));
}

void Unload(size_t index, bool sendUnload) {
  Module m = g_modules[index];
  if (sendUnload) Send(m, AcRx::kUnloadAppMsg, nullptr);
  acedRegCmds->removeModuleCommands(m.handle);
  tvx_lisp_forget_module(m.handle);
  g_modules.erase(g_modules.begin() + static_cast<long>(index));
  FreeLibrary(m.handle);
}
}  // namespace

TvxModuleScope::TvxModuleScope(void* module) : saved_(g_current) {
  g_current = module;
}
TvxModuleScope::~TvxModuleScope() {
  g_current = saved_;
}
void* tvx_current_module() {
  return g_current;
}

std::wstring tvx_app_last_error() {
  return g_lastError;
}

void tvx_app_start() {
  // Once per session: every new or opened drawing starts it, and loading the toolbar layout again
  // would close and reopen the toolbars the modules live in.
  if (g_started) return;
  g_started = true;
  TvxRegistryBatch batch;
  tvx_automation_reset();
  // The host loads its menus and then the toolbar layout its profile kept.
  tvx_toolbars_load_installed();
  tvx_toolbars_load_profile();
}

int acedArxLoad(const ACHAR* rawName) {
  // A module's start reads its settings by the hundred (the start-up module's, every module's).
  TvxRegistryBatch batch;
  g_lastError.clear();
  if (!rawName || !*rawName) {
    g_lastError = L"モジュール名がありません";
    return RTERROR;
  }
  std::wstring name = ModuleFileName(rawName);
  std::string path = tvx_find_module_file(name.c_str());
  if (path.empty()) {
    g_lastError = L"モジュールが見つかりません: " + name;
    return RTERROR;
  }
  HMODULE h = LoadLibraryW(name.c_str());
  if (!h) {
    g_lastError = L"モジュールをロードできません: " + name;
    return RTERROR;
  }
  // The same file under another spelling is the same module: the loader hands back its handle.
  if (Module* loaded = Find(h)) {
    g_lastError = L"モジュールは既にロードされています: " + loaded->name;
    FreeLibrary(h);
    return RTERROR;
  }
  auto entry = reinterpret_cast<TvxEntryPoint>(reinterpret_cast<void*>(GetProcAddress(h, "acrxEntryPoint")));
  if (!entry) {
    FreeLibrary(h);
    g_lastError = L"acrxEntryPoint がありません: " + name;
    return RTERROR;
  }
  g_modules.push_back({tvx_module_file_name(h), tvx_module_posix_path(h), h, entry});
  if (g_modules.back().name.empty()) g_modules.back().name = name;
  if (Send(g_modules.back(), AcRx::kInitAppMsg, nullptr) != AcRx::kRetOK) {
    // A module that refuses to start is unloaded without kUnloadAppMsg, its registrations undone.
    g_lastError = L"モジュールが初期化を拒否しました: " + name;
    Unload(g_modules.size() - 1, false);
    return RTERROR;
  }
  // Drawings already open get kLoadDwgMsg now; without it their LISP functions never exist.
  for (AcApDocument* doc : tvx_documents()) tvx_app_send_doc_message(AcRx::kLoadDwgMsg, doc, h);
  return RTNORM;
}

resbuf* acedArxLoaded() {
  resbuf* head = nullptr;
  resbuf** tail = &head;
  for (const Module& m : g_modules) {
    resbuf* rb = acutBuildList(RTSTR, m.name.c_str(), 0);
    if (!rb) break;
    *tail = rb;
    tail = &rb->rbnext;
  }
  return head;
}

int acedArxUnload(const ACHAR* rawName) {
  if (!rawName) return RTERROR;
  std::wstring name = ModuleFileName(rawName);
  size_t slash = name.find_last_of(L"\\/");
  std::wstring file = slash == std::wstring::npos ? name : name.substr(slash + 1);
  for (size_t i = 0; i < g_modules.size(); ++i) {
    if (tvx_iequal(g_modules[i].name, file)) {
      Unload(i, true);
      return RTNORM;
    }
  }
  return RTERROR;
}

std::vector<TvxModuleInfo> tvx_app_modules() {
  std::vector<TvxModuleInfo> out;
  for (const Module& m : g_modules)
    out.push_back({m.name, std::wstring(m.path.begin(), m.path.end()), static_cast<void*>(m.handle)});
  return out;
}

void tvx_app_send_doc_message(int msg, AcApDocument* doc, void* module) {
  TvxCurrentDocScope scope(doc);
  std::vector<Module> copy = g_modules;
  for (const Module& m : copy)
    if ((!module || m.handle == module) && Find(m.handle))
      Send(m, static_cast<AcRx::AppMsgCode>(msg), nullptr);
}

void tvx_app_broadcast(AcRx::AppMsgCode msg, void* pkt) {
  std::vector<Module> copy = g_modules;
  for (const Module& m : copy)
    if (Find(m.handle)) Send(m, msg, pkt);
}

int tvx_app_invoke_subr(void* module) {
  Module* m = Find(module);
  if (!m) return RSERR;
  return static_cast<int>(Send(*m, AcRx::kInvkSubrMsg, nullptr));
}

namespace {
std::vector<void (*)()>& SessionResets() {
  static std::vector<void (*)()> resets;
  return resets;
}
}  // namespace

void tvx_register_session_reset(void (*reset)()) {
  SessionResets().push_back(reset);
}

namespace {
void quit(bool processEnds) {
  TvxRegistryBatch batch;  // the modules read back what they save
  // The host's exit closes its main frame first (modules watching it save their windows' state),
  // and keeps its toolbars in the profile.
  if (HWND frame = FindWindowW(L"AfxMDIFrame140u", L"TVXCAD")) SendMessageW(frame, WM_CLOSE, 0, 0);
  if (g_started) tvx_toolbars_save_profile();
  tvx_app_broadcast(AcRx::kPreQuitMsg);
  // A process about to end leaves the drawings' memory to its exit: each database and each
  // object reactor is still told goodbye, and a module that looks at a database as it goes finds it
  // whole. Builds with a leak checker free them, so that what a drawing loses stays visible.
#if defined(__SANITIZE_ADDRESS__)
  const bool leakChecked = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
  const bool leakChecked = true;
#else
  const bool leakChecked = false;
#endif
#else
  const bool leakChecked = false;
#endif
  tvx_docs_leave_databases_to_exit(processEnds && !leakChecked);
  // The documents go while the modules still run: what a module does when the last drawing is
  // destroyed (the settings hub saves the common settings) must happen before it is told to quit.
  for (AcApDocument* doc : tvx_documents()) tvx_doc_close(doc);
  tvx_docs_leave_databases_to_exit(false);
  tvx_docs_session_ended();
  for (void (*reset)() : SessionResets()) reset();
  tvx_app_broadcast(AcRx::kQuitMsg);
  while (!g_modules.empty()) Unload(g_modules.size() - 1, true);
  g_started = false;
  tvx_lastprompt_reset();
  // The screen goes with the session: a vector left drawn would be erased by the next session's
  // drawing of the same vector (the trace is XOR).
  acedGrClear();
}
}  // namespace

void tvx_app_quit() {
  quit(false);
}

void tvx_app_quit_before_exit() {
  quit(true);
}

// ---- dynamic linker ----

ACRX_NO_CONS_DEFINE_MEMBERS(AcRxDynamicLinker, AcRxObject)

bool AcRxDynamicLinker::unlockApplication(void*) {
  return true;
}
bool AcRxDynamicLinker::lockApplication(void*) {
  return true;
}
bool AcRxDynamicLinker::registerAppMDIAware(void*) {
  return true;
}
bool AcRxDynamicLinker::registerAppNotMDIAware(void*) {
  return true;
}
bool AcRxDynamicLinker::loadModule(const ACHAR* fileName, bool, bool) {
  return acedArxLoad(fileName) == RTNORM;
}
bool AcRxDynamicLinker::unloadModule(const ACHAR* fileName, bool) {
  return acedArxUnload(fileName) == RTNORM;
}
bool AcRxDynamicLinker::loadApp(const ACHAR* appName, int, bool, bool) {
  return acedArxLoad(appName) == RTNORM;
}
bool AcRxDynamicLinker::unloadApp(const ACHAR* appName, bool) {
  return acedArxUnload(appName) == RTNORM;
}

AcRxDynamicLinker* tvx_dynamic_linker() {
  static AcRxDynamicLinker linker;
  return &linker;
}

bool acrxLoadModule(const ACHAR* name, bool, bool) {
  return acedArxLoad(name) == RTNORM;
}
bool acrxUnloadModule(const ACHAR* name, bool) {
  return acedArxUnload(name) == RTNORM;
}

// Applications the host knows by name rather than by module file.
const wchar_t* AppModule(const ACHAR* name) {
  return name && tvx_iequal(name, L"AcadBlock") ? L"acblock.arx" : name;
}

void* acrxLoadApp(const ACHAR* name, bool) {
  const wchar_t* module = AppModule(name);
  // An application already loaded is answered with its module.
  if (module) {
    std::wstring file = ModuleFileName(module);
    for (const Module& m : g_modules)
      if (tvx_iequal(m.name, file)) return m.handle;
  }
  if (acedArxLoad(module) != RTNORM) return nullptr;
  return g_modules.back().handle;
}

void* acrxUnloadApp(const ACHAR* name, bool) {
  return acedArxUnload(AppModule(name)) == RTNORM ? reinterpret_cast<void*>(1) : nullptr;
}
