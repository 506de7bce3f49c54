// The plot module's entry point and its command group "TVX_PLOT".
#include "plot_module.h"
#include "tvx_filetests.h"
#include "tvx_statics.h"
#include "tvx_scale.h"
#include "plot_chooser.h"

namespace {

bool g_bRegistered = false;

struct CommandRow {
  const TCHAR* name;
  void (*function)();
};

const CommandRow kCommands[] = {
    {L"TVX_PLOT", &Tvx_CmdPlot},           {L"TVX_LAYERON", &Tvx_CmdLayerOn},
    {L"TVX_LAYEROFF", &Tvx_CmdLayerOff},   {L"TVX_PLOTLT", &Tvx_CmdPlotLt},
    {L"TVX_LAYERBACK", &Tvx_CmdLayerBack}, {L"TVX_PARTSINFOON", &Tvx_CmdPartsInfoOn},
    {L"TVX_PARTSINFOOFF", &Tvx_CmdPartsInfoOff},
};

void RegisterCommands() {
  auto* stack = AcEdCommandStack::cast(acrxSysRegistry()->at(ACRX_COMMAND_DOCK_NAME));
  for (const CommandRow& row : kCommands)
    if (stack)
      stack->addCommand(L"TVX_PLOT", row.name, row.name, ACRX_CMD_MODAL,
                        reinterpret_cast<AcRxFunctionPtr>(row.function), nullptr, -1, nullptr, nullptr);
}

}  // namespace

TVX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxDynamicLinker->unlockApplication(appId);
      acrxDynamicLinker->registerAppMDIAware(appId);
      Tvx_EnsurePlotTemplates();
      Tvx_EnsureChooserResources();
      if (!g_bRegistered) {
        RegisterCommands();
        g_bRegistered = true;
      }
      g_tvxDpi.Init(adsw_acadMainWnd());
      Tvx_RecordModuleLoadDir();
      break;
    case AcRx::kUnloadAppMsg:
    case AcRx::kQuitMsg:
      Tvx_RemoveCommandGroupOnce(g_bRegistered, L"TVX_PLOT");
      break;
    case AcRx::kLoadDwgMsg:
      Tvx_SyncScaleOnLoad();
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
