// TvxUtil01's entry point and command table.
#include "gear_draw.h"
#include "gears_tangents.h"
#include "host.h"
#include "tvx_filetests.h"
#include "gear_dialog.h"
#include "tvx_scale.h"

namespace {

const TCHAR kGroup[] = L"TvxUtil01";

struct CommandRow {
  const TCHAR *global, *local;
  void (*function)();
};

const CommandRow kCommands[] = {
    {L"TVX_InvGearDraw", L"IVGDR", &Tvx_CmdInvGearDraw},
    {L"TVX_Tan_Circ", L"TCIRC", &Tvx_CmdTanCirc},
    {L"TVX_Ver_Xlin", L"VXLIN", &Tvx_CmdVerXlin},
};

// Set only after the whole table has been added. If the command stack can't be had, it stays
// false, so a later kInitAppMsg would try again.
bool g_bRegistered = false;

void Register() {
  auto* stack = AcEdCommandStack::cast(acrxSysRegistry()->at(ACRX_COMMAND_DOCK_NAME));
  if (!stack) return;
  // Flag 0 makes each a modal command. The cast is needed because the table keeps plain function
  // pointers, while the stack takes AcRxFunctionPtr.
  for (const CommandRow& c : kCommands)
    stack->addCommand(kGroup, c.global, c.local, 0, reinterpret_cast<AcRxFunctionPtr>(c.function), nullptr, -1,
                      nullptr, nullptr);
  g_bRegistered = true;
}

void Unregister() {
  Tvx_RemoveCommandGroupOnce(g_bRegistered, kGroup);
}

}  // namespace

TVX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      // Unlocking lets the user unload the module while the host runs, which is why kUnloadAppMsg
      // has to take the commands out again.
      acrxDynamicLinker->unlockApplication(appId);
      acrxDynamicLinker->registerAppMDIAware(appId);
      Gear_EnsureResources();
      if (!g_bRegistered) Register();
      break;
    case AcRx::kUnloadAppMsg:
      Unregister();
      break;
    // Sent for each drawing that is opened, not once per module.
    case AcRx::kLoadDwgMsg:
      Tvx_SyncScaleOnLoad();
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
