// DrnForm's entry point and command table.
#include "drn_module.h"
#include "tvx_filetests.h"
#include "tvx_scale.h"
#include "tvx_cmdstack.h"

namespace {

// Shared by name with two other modules: removing it removes their commands too.
CString GroupName() {
  return Tvx_CommandGroupName(6);
}

struct CommandRow {
  const TCHAR* global;
  const TCHAR* local;
  void (*function)();
};

const CommandRow kCommands[] = {
    {L"DRNOPEN", L"DRNOP", &Drn_CmdOpen},
    {L"DRNSAVE", L"DRNSV", &Drn_CmdSave},
    {L"DRNOVW", L"DRNOV", &Drn_CmdOverwrite},
};

bool g_registered = false;

void Register() {
  auto* stack = Tvx_CommandStack();
  if (!stack) return;
  CString group = GroupName();
  for (const CommandRow& c : kCommands)
    stack->addCommand(group, c.global, c.local, 0, reinterpret_cast<AcRxFunctionPtr>(c.function), nullptr, -1,
                      nullptr, nullptr);
  g_registered = true;
}

void Unregister() {
  // A driver left running would call into an unloaded module.
  Drn_StopOpenDialogDriver();
  Drn_ReleaseOpenDialogHook();
  Tvx_RemoveCommandGroupOnce(g_registered, GroupName());
}

}  // namespace

TVX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxDynamicLinker->unlockApplication(appId);
      acrxDynamicLinker->registerAppMDIAware(appId);
      {  // the pictures, registered for this module whose resources are not current yet
        CAcModuleResourceOverride own(GetModuleHandleW(L"DrnForm.arx"));
        Drn_EnsurePictures();
      }
      if (!g_registered) Register();
      break;
    case AcRx::kUnloadAppMsg:
    case AcRx::kQuitMsg:
      Unregister();
      break;
    case AcRx::kLoadDwgMsg:
      Tvx_SyncScaleOnLoad();
      Drn_AssignFetchedIds();
      break;
    case AcRx::kSaveMsg:
      Drn_State().saved = 1;
      Drn_AssignFetchedIds();
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
