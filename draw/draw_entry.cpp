// The drawing module's entry point: its command group (read for the host's command model once,
// at initialisation), its editor reactor and the per-document database reactor.
#include "draw_docdata.h"
#include "draw_module.h"
#include "tvx_filetests.h"
#include "tvx_scale.h"
#include "tvx_statics.h"
#include "tvx_cmdstack.h"
#include "table_dialogs.h"

namespace {

const TCHAR kPrefix[] = L"TVX_";
constexpr int kModuleNumber = 2;
constexpr int kMaxRows = 32;

bool g_bRegistered = false;
CTvxEditReactorFunc2* g_pEdReactor = nullptr;

CString GroupName() {
  return Tvx_CommandGroupName(kModuleNumber);
}

void Tvx_RegisterCommands() {
  bool fiber = acedFiberWorld();
  const TvxDrawCommandRow* rows[kMaxRows];
  int count = Tvx_DrawCommandRows(fiber, rows, kMaxRows);
  if (auto* stack = Tvx_CommandStack()) {
    CString group = GroupName();
    for (int i = 0; i < count && i < kMaxRows; ++i) {
      CString global, local;
      global.Format(L"%s%s", kPrefix, rows[i]->first);
      local.Format(L"%s", rows[i]->second);
      // A name another application holds stays with it; the other rows are still added.
      stack->addCommand(group, global, local, Tvx_DrawCommandFlags(rows[i]->mode),
                        fiber ? rows[i]->fiber : rows[i]->fiberless, nullptr, -1, nullptr, nullptr);
    }
  }
  if (!fiber && !g_pEdReactor) g_pEdReactor = new CTvxEditReactorFunc2(true);
}

void Tvx_RemoveCommandGroup() {
  if (auto* stack = Tvx_CommandStack())
    stack->removeGroup(GroupName());
  if (g_pEdReactor) {
    g_pEdReactor->Detach();
    delete g_pEdReactor;
    g_pEdReactor = nullptr;
  }
}

void OnInitApp(void* appId) {
  acrxDynamicLinker->unlockApplication(appId);
  acrxDynamicLinker->registerAppMDIAware(appId);
  Tvx_RegisterTableResources();
  Tvx_CreateDocDataManager();
  g_tvxDpi.Init(adsw_acadMainWnd());
  Tvx_RegisterCommands();
  g_bRegistered = true;
}

void OnUnload() {
  if (!g_bRegistered) return;
  g_bRegistered = false;
  Tvx_RemoveCommandGroup();
  Tvx_HatchUnload();
}

AcApDocument* WorkingDocument() {
  return acDocManager->document(acdbHostApplicationServices()->workingDatabase());
}

}  // namespace

TVX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      OnInitApp(appId);
      break;
    case AcRx::kUnloadAppMsg:
      OnUnload();
      // The records own reactors whose code is in this module: they go before the module does.
      Tvx_DeleteDocDataManager();
      break;
    case AcRx::kQuitMsg:
      OnUnload();
      break;
    case AcRx::kLoadDwgMsg:
      Tvx_SyncScaleOnLoad();
      if (CDocData* data = Tvx_DocData()) data->AttachDatabaseReactor(WorkingDocument());
      break;
    case AcRx::kUnloadDwgMsg:
      if (CDocData* data = Tvx_DocData()) data->DetachDatabaseReactor(WorkingDocument());
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
