// The construction module's entry point: its command group, its editor reactor and its
// per-document data.
#include "construct_module.h"
#include "tvx_edreactor.h"
#include "tvx_filetests.h"
#include "tvx_scale.h"
#include "tvx_cmdstack.h"

namespace {

const TCHAR kPrefix[] = L"TVX_";
constexpr int kModuleNumber = 1;

// Sees a cancelled command; outside the fiber world it marks a host command of this module that
// was running as cancelled.
class CTvxEditReactorFunc1 : public CfuncEdReactor {
 public:
  explicit CTvxEditReactorFunc1(int attach) : CfuncEdReactor(attach) {}
  void commandCancelled(const ACHAR*) override {
    if (acedFiberWorld()) return;
    if (CDocData* data = Tvx_ConstructDocData(acDocManager->curDocument())) data->OnCommandCancelled();
  }
};

bool g_bRegistered = false;
CTvxEditReactorFunc1* g_pEdReactor = nullptr;

CString GroupName() {
  return Tvx_CommandGroupName(kModuleNumber);
}

void RegisterCommands() {
  auto* stack = Tvx_CommandStack();
  CString group = GroupName();
  const TvxConstructCommandRow* rows = Tvx_ConstructCommandTable();
  for (int i = 0; stack && i < kTvxConstructCommandCount; ++i) {
    CString global, local;
    global.Format(L"%s%s", kPrefix, rows[i].name);
    local.Format(L"%s%s", kPrefix, rows[i].shortName);
    stack->addCommand(group, global, local, Tvx_ConstructCommandFlag(rows[i].kind),
                      reinterpret_cast<AcRxFunctionPtr>(rows[i].function), nullptr, -1, nullptr, nullptr);
  }
  if (!g_pEdReactor) g_pEdReactor = new CTvxEditReactorFunc1(1);
}

void RemoveCommands() {
  if (!Tvx_RemoveCommandGroupOnce(g_bRegistered, GroupName())) return;
  if (g_pEdReactor) {
    g_pEdReactor->Detach();
    delete g_pEdReactor;
    g_pEdReactor = nullptr;
  }
}

}  // namespace

TVX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxDynamicLinker->unlockApplication(appId);
      acrxDynamicLinker->registerAppMDIAware(appId);
      Tvx_CreateConstructDocData();
      RegisterCommands();
      g_bRegistered = true;
      break;
    case AcRx::kUnloadAppMsg:
      RemoveCommands();
      // The records are this module's objects; they go before the module does.
      Tvx_DeleteConstructDocData();
      break;
    case AcRx::kQuitMsg:
      RemoveCommands();
      break;
    case AcRx::kLoadDwgMsg:
      Tvx_SyncScaleOnLoad();
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
