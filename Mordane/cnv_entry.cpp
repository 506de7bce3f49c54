// The conversion module's entry point and its command group "TVX_UTIL2".
#include "cnv_dialog.h"
#include "cnv_seldlg.h"
#include "cnv_module.h"
#include "tvx_statics.h"
#include "tvx_filetests.h"
#include "tvx_scale.h"
#include "tvx_cmdstack.h"

namespace {

bool g_bRegistered = false;

void RegisterCnvCommands() {
  auto* stack = Tvx_CommandStack();
  if (!stack) return;
  stack->addCommand(L"TVX_UTIL2", L"TVX_TOACAD", L"UT", ACRX_CMD_MODAL,
                    reinterpret_cast<AcRxFunctionPtr>(&Tvx_CmdToAcad), nullptr, -1, nullptr, nullptr);
  stack->addCommand(L"TVX_UTIL2", L"TVX_TOACAD2", L"UT2", ACRX_CMD_MODAL,
                    reinterpret_cast<AcRxFunctionPtr>(&ConvertDrawing), nullptr, -1, nullptr, nullptr);
}

void RemoveCnvCommands() {
  if (auto* stack = Tvx_CommandStack())
    stack->removeGroup(L"TVX_UTIL2");
}

}  // namespace

TVX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxDynamicLinker->unlockApplication(appId);
      acrxDynamicLinker->registerAppMDIAware(appId);
      Tvx_EnsureCnvTemplates();
      Tvx_EnsureSelTemplates();
      if (!g_bRegistered) {
        RegisterCnvCommands();
        g_bRegistered = true;
      }
      g_tvxDpi.Init(adsw_acadMainWnd());
      Tvx_RecordModuleLoadDir();
      break;
    case AcRx::kUnloadAppMsg:
    case AcRx::kQuitMsg:
      if (g_bRegistered) {
        g_bRegistered = false;
        RemoveCnvCommands();
      }
      // A dialog left hidden by a batch that never came back, and its report.
      if (g_pCnvDlg) {
        if (::IsWindow(g_pCnvDlg->GetSafeHwnd())) g_pCnvDlg->DestroyWindow();
        delete g_pCnvDlg;
        g_pCnvDlg = nullptr;
      }
      FreeBatchReport();
      break;
    case AcRx::kLoadDwgMsg:
      Tvx_SyncScaleOnLoad();
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
