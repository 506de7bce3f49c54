// The file module's application object: the command group, the LISP function defined in every
// drawing and the save message that the save commands wait for.
#include "ed/arxapp.h"
#include "file_module.h"
#include "tvx_filetests.h"
#include "tvx_scale.h"
#include "tvx_statics.h"
#include "tvx_cmdstack.h"
#include "file_folders.h"

namespace {

const TCHAR kLispName[] = L"Tvxads_TvxOpen";

void RegisterCommands() {
  auto* stack = Tvx_CommandStack();
  if (!stack) return;
  CString group = Tvx_CommandGroupName(kTvxFileModuleNumber);
  const TvxFileCommandRow* rows = Tvx_FileCommandTable();
  for (int i = 0; i < kTvxFileCommandCount; ++i) {
    CString name;
    name.Format(L"TVX_%s", rows[i].name);
    stack->addCommand(group, name, name, rows[i].flags, reinterpret_cast<AcRxFunctionPtr>(rows[i].function),
                      nullptr, -1, nullptr, nullptr);
  }
}

class CTvxFileApp : public AcRxArxApp {
 public:
  CTvxFileApp() : AcRxArxApp(true, true) {}

  AcRx::AppRetCode On_kInitAppMsg(void* pkt) override {
    AcRxArxApp::On_kInitAppMsg(pkt);
    Tvx_RecordModuleLoadDir();
    Tvx_FileEnsurePictures();
    Tvx_FileEnsureFolderResources();
    Tvx_FileEnsurePrintResources();
    TvxFileState& state = Tvx_FileState();
    if (!state.commandsRegistered) {
      state.commandsRegistered = true;
      RegisterCommands();
    }
    g_tvxDpi.Init(adsw_acadMainWnd());
    return AcRx::kRetOK;
  }

  AcRx::AppRetCode On_kUnloadAppMsg(void*) override {
    Tvx_RemoveCommandGroupOnce(Tvx_FileState().commandsRegistered,
                               Tvx_CommandGroupName(kTvxFileModuleNumber));
    return AcRx::kRetOK;
  }

  AcRx::AppRetCode On_kQuitMsg(void* pkt) override { return On_kUnloadAppMsg(pkt); }

  AcRx::AppRetCode On_kLoadDwgMsg(void*) override {
    Tvx_SyncScaleOnLoad();
    if (acedDefun(kLispName, 0) == RTNORM) Tvx_FileState().lispDefined = true;
    return AcRx::kRetOK;
  }

  AcRx::AppRetCode On_kUnloadDwgMsg(void*) override {
    TvxFileState& state = Tvx_FileState();
    if (state.lispDefined) {
      state.lispDefined = false;
      acedUndef(kLispName, 0);
    }
    return AcRx::kRetOK;
  }

  AcRx::AppRetCode On_kInvkSubrMsg(void*) override {
    acedRetVoid();
    if (acedGetFunCode() == 0) Tvxads_TvxOpen(acedGetArgs());
    return AcRx::kRetOK;
  }

  AcRx::AppRetCode On_kSaveMsg(void*) override {
    TvxFileState& state = Tvx_FileState();
    state.saveSeen = true;
    state.saveSeenSdi = true;
    return AcRx::kRetOK;
  }
};

CTvxFileApp g_app;

}  // namespace

TVX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  return g_app.tvxDispatch(msg, appId);
}
