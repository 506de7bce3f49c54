// The editing module's entry point: its command group, its editor reactor, its per-document data
// and the LISP functions it defines in every drawing.
#include "edit_commands.h"
#include "edit_docdata.h"
#include "tvx_edreactor.h"
#include "tvx_filetests.h"
#include "tvx_scale.h"
#include "tvx_statics.h"
#include "tvx_cmdstack.h"

namespace {

const TCHAR kPrefix[] = L"TVX_";
const TCHAR kLispPrefix[] = L"TVXADS_";
constexpr int kModuleNumber = 3;

bool g_bInitialized = false;
CfuncEdReactor* g_pEdReactor = nullptr;

CString GroupName() {
  return Tvx_CommandGroupName(kModuleNumber);
}

void RegisterCommands() {
  auto* stack = Tvx_CommandStack();
  CString group = GroupName();
  const TvxEditCommandRow* rows = Tvx_EditCommandTable();
  for (int i = 0; i < kTvxEditCommandCount; ++i) {
    if (!stack) break;
    CString global, local;
    global.Format(L"%s%s", kPrefix, rows[i].globalName);
    local.Format(L"%s%s", kPrefix, rows[i].localName);
    // A row that cannot be added (a name taken by another module) leaves the others registered.
    stack->addCommand(group, global, local, Tvx_EditCommandFlag(rows[i].flagIndex),
                      reinterpret_cast<AcRxFunctionPtr>(rows[i].function), nullptr, -1, nullptr, nullptr);
  }
  if (!g_pEdReactor) g_pEdReactor = Tvx_NewEditReactor();
}

void RemoveCommands() {
  if (!Tvx_RemoveCommandGroupOnce(g_bInitialized, GroupName())) return;
  if (g_pEdReactor) {
    g_pEdReactor->Detach();
    delete g_pEdReactor;
    g_pEdReactor = nullptr;
  }
}

int DefineLispFunctions() {
  const TvxEditLispRow* rows = Tvx_EditLispTable();
  for (int code = 0; code < Tvx_EditLispCount(); ++code) {
    CString name;
    name.Format(L"%s%s", kLispPrefix, rows[code].name);
    if (acedDefun(name, code) != RTNORM || acedRegFunc(rows[code].function, code) != RTNORM) return RTERROR;
  }
  return RTNORM;
}

void UndefineLispFunctions() {
  const TvxEditLispRow* rows = Tvx_EditLispTable();
  for (int code = 0; code < Tvx_EditLispCount(); ++code) {
    CString name;
    name.Format(L"%s%s", kLispPrefix, rows[code].name);
    acedUndef(name, code);
  }
}

void OnInitApp(void* appId) {
  acrxDynamicLinker->unlockApplication(appId);
  acrxDynamicLinker->registerAppMDIAware(appId);
  Tvx_CreateDocDataManager();
  RegisterCommands();
  g_tvxDpi.Init(adsw_acadMainWnd());
  g_bInitialized = true;
}

}  // namespace

TVX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      OnInitApp(appId);
      break;
    case AcRx::kUnloadAppMsg:
      RemoveCommands();
      // The records hold pointers into this module's code; they go before the module does.
      Tvx_DeleteDocDataManager();
      break;
    case AcRx::kQuitMsg:
      RemoveCommands();
      break;
    case AcRx::kLoadDwgMsg:
      Tvx_SyncScaleOnLoad();
      DefineLispFunctions();
      break;
    case AcRx::kUnloadDwgMsg:
      UndefineLispFunctions();
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
