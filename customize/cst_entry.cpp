// The customisation module's entry point, its commands and its exports.
#include <type_traits>

#include "cst_module.h"
#include "cst_osdlg.h"
#include "cst_tabdlg.h"
#include "tvx_bind.h"
#include "tvx_colortable.h"
#include "tvx_statics.h"
#include "tvx_cstexports.h"
#include "tvx_productname.h"
#include "tvx_regkey.h"
#include "tvx_scale.h"
#include "tvx_cmdstack.h"

namespace {

// Groups the three commands, so that one removeGroup call at unload takes them all away.
const TCHAR* const kGroup = L"TVX_CUSTOM";

// Guards both directions: a repeated kInitAppMsg adds no second set of commands, and kQuitMsg
// after kUnloadAppMsg does not clean up twice.
bool g_bStarted = false;

// The window that asked for the dialog (the Settings value HWND; 0 when there is none).
HWND NotifiedWindow(DWORD* result) {
  CTvxRegKey key;
  if (!key.Open(Tvx_CstSettingsKey(), 0)) return nullptr;
  // The fallback DWORD 0xFFFFFFFF turns into -1 when CmdCustomTab casts it to int, and -1 selects
  // the tab dialog.
  if (result) *result = key.GetDword(L"Result", static_cast<DWORD>(-1));
  // The handle is stored as 32 bits. Windows keeps window handles within 32 significant bits, so
  // widening it through ULONG_PTR restores it in a 64-bit process.
  return reinterpret_cast<HWND>(static_cast<ULONG_PTR>(key.GetDword(L"HWND", 0)));
}

// Passes no window to the launcher, which therefore posts nothing; the window is looked up after
// the dialog has ended with 1, and the message is posted here.
void CmdCustomQt() {
  if (Tvx_CustomizeTabOrButtons(nullptr, nullptr, -1, nullptr) != 1) return;
  if (HWND window = NotifiedWindow(nullptr)) PostMessageW(window, kCstReloadMessage, static_cast<WPARAM>(-1), 0);
}

// Needs the Settings key to exist and ends without a dialog otherwise. The window goes to the
// launcher, which posts the reload message itself.
void CmdCustomTab() {
  {
    CTvxRegKey key;
    if (!key.Open(Tvx_CstSettingsKey(), 0)) return;
  }
  DWORD result = static_cast<DWORD>(-1);
  HWND window = NotifiedWindow(&result);
  Tvx_CustomizeTabOrButtons(nullptr, window, static_cast<int>(result), nullptr);
}

// The draft-settings dialog has no content in this system: the command stays without effect.
void CmdCustomDraft() {}

void StartUp() {
  // Without a command stack the commands are skipped, but the resource object and the button
  // upgrade still follow.
  if (AcEdCommandStack* stack = Tvx_CommandStack()) {
    stack->addCommand(kGroup, L"TVX_CUSTOMTAB", L"CUSTOMTAB", ACRX_CMD_MODAL, &CmdCustomTab);
    stack->addCommand(kGroup, L"TVX_CUSTOMQT", L"CUSTOMQT", ACRX_CMD_MODAL, &CmdCustomQt);
    stack->addCommand(kGroup, L"TVXPT_CUSTOMDRAFT", L"CUSTOMDRAFT", ACRX_CMD_MODAL, &CmdCustomDraft);
  }
  Tvx_CreateCstResource();
  Tvx_UpgradeQuickTabButtons();
  if (thunk_getDornelSupport() == 0) Tvx_RemoveDornelButtons();
}

}  // namespace

TVX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      // ObjectARX keeps an application locked in memory until it is unlocked, and treats it as
      // unfit for several open drawings until it is registered as MDI aware.
      acrxDynamicLinker->unlockApplication(appId);
      acrxDynamicLinker->registerAppMDIAware(appId);
      g_tvxDpi.Init(adsw_acadMainWnd());
      Tvx_RegisterTabDialog();
      if (g_bStarted) break;
      // Set before StartUp runs, so an initialisation message arriving meanwhile would stop at the
      // test above.
      g_bStarted = true;
      // Called for its effect: the first call builds the title that the message boxes use later.
      Tvx_CstTitle();
      StartUp();
      break;
    case AcRx::kUnloadAppMsg:
    case AcRx::kQuitMsg:
      if (!g_bStarted) break;
      g_bStarted = false;
      // From here on Tvx_CstResource returns null, and the exports that test it answer -1 or 0.
      Tvx_DeleteCstResource();
      if (AcEdCommandStack* stack = Tvx_CommandStack()) stack->removeGroup(kGroup);
      break;
    case AcRx::kLoadDwgMsg:
      Tvx_SyncScaleOnLoad();
      Tvx_ColorTable();
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}

TVX_EXPORT int dll_tvx_initRegBtn(int layout, int slot, int source, int force) {
  CMyResource* resource = Tvx_CstResource();
  return resource ? resource->InitRegBtn(layout, slot, source, force) : -1;
}

// A tab of -1 opens the tab dialog, other values the button dialog. The window receives the
// message and is not the dialog's parent.
TVX_EXPORT int dll_tvx_customBtn(HWND window, int tab) {
  return Tvx_CustomizeTabOrButtons(nullptr, window, tab, nullptr);
}

TVX_EXPORT int dll_tvx_customProf(HWND window) {
  // Must live as long as the dialog runs: it makes MFC look for resources in this module instead
  // of the host.
  CAcModuleResourceOverride resources(Tvx_CstInstance());
  int changed = Tvx_RunProfileDialog(adsw_acadMainWnd());
  if (changed && window) PostMessageW(window, kCstReloadMessage, static_cast<WPARAM>(-1), 0);
  return changed;
}

TVX_EXPORT int dll_tvx_customTB(HWND window, int toolbar, int reset) {
  CAcModuleResourceOverride resources(Tvx_CstInstance());
  // A reset comes before the checks below: it needs no resource object, posts no message and
  // returns 1.
  if (reset) {
    Tvx_ResetToolbarButtons(toolbar);
    return 1;
  }
  CMyResource* resource = Tvx_CstResource();
  if (toolbar != 1 || !resource || !resource->IsReady()) return 0;
  int changed = Tvx_RunSnapToolbarDialog(adsw_acadMainWnd());
  if (changed && window) PostMessageW(window, kCstToolbarMessage, 1, 0);
  return changed;
}

TVX_EXPORT int dll_tvx_changefilemode(int flag) {
  return Tvx_ChangeFileMode(flag);
}

TVX_EXPORT int dll_tvx_changestrmode(int flag) {
  return Tvx_ChangeStretchMode(flag);
}

// The exports as the callers bind them.
static_assert(std::is_same_v<decltype(&dll_tvx_initRegBtn), PFN_dll_tvx_initRegBtn>);
// A changed parameter or return type stops the build here instead of breaking calls made through
// these pointer types.
static_assert(std::is_same_v<decltype(&dll_tvx_customBtn), PFN_dll_tvx_customBtn>);
static_assert(std::is_same_v<decltype(&dll_tvx_customProf), PFN_dll_tvx_customProf>);
static_assert(std::is_same_v<decltype(&dll_tvx_customTB), PFN_dll_tvx_customTB>);
static_assert(std::is_same_v<decltype(&dll_tvx_changefilemode), PFN_dll_tvx_changefilemode>);
static_assert(std::is_same_v<decltype(&dll_tvx_changestrmode), PFN_dll_tvx_changestrmode>);
