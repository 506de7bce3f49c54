// TvxSc's entry point and command table.
#include "sc_module.h"
#include "tvx_scale.h"
#include "tvx_statics.h"

namespace {

// Ties the module's life to the host's messages. kInitAppMsg registers the command table and
// creates the reactors and DPI data, while kUnloadAppMsg and kQuitMsg take the reactors and the
// command group away again. g_bSetUp pairs the two, so a repeated message of either kind does
// nothing more. A drawing load only refreshes the scale list and syncs the scale.
const TCHAR kGroup[] = L"TVXDLL_OBJSCALE";
const TCHAR kPrefix[] = L"TVX_";
// Transparent, pick-first selection allowed.
constexpr Adesk::Int32 kFlags = 3;

const TvxScCommandRow kCommands[kTvxScCommandCount] = {
    {L"CHGOBJSC", L"CHGOBJSC", &Sc_CmdChgObjSc},          {L"GETCURSC", L"GETCURSC", &Sc_CmdGetCurSc},
    {L"REFOBJSC", L"REFOBJSC", &Sc_CmdRefObjSc},          {L"SETOBJSC", L"SETOBJSC", &Sc_CmdSetObjSc},
    {L"SETOBJSCVAL", L"SETOBJSCVAL", &Sc_CmdSetObjScVal}, {L"CHKOBJSC", L"CHKOBJSC", &Sc_CmdChkObjSc},
    {L"UnHighlight", L"UH", &Sc_CmdUnHighlight},
};

bool g_bSetUp = false;

void SetUp() {
  auto* stack = AcEdCommandStack::cast(acrxSysRegistry()->at(ACRX_COMMAND_DOCK_NAME));
  for (int i = 0; stack && i < kTvxScCommandCount; ++i) {
    CString global;
    // The row CHGOBJSC gets the global name TVX_CHGOBJSC and keeps CHGOBJSC as its local name.
    global.Format(L"%s%s", kPrefix, kCommands[i].name);
    stack->addCommand(kGroup, global, kCommands[i].localName, kFlags,
                      reinterpret_cast<AcRxFunctionPtr>(kCommands[i].function), nullptr, -1, nullptr,
                      nullptr);
  }
  Sc_CreateReactorManager();
  g_tvxDpi.Init(adsw_acadMainWnd());
  g_bSetUp = true;
}

void TearDown() {
  if (!g_bSetUp) return;
  g_bSetUp = false;
  // The host's editor holds a pointer to the reactor, which must be gone before the module's code
  // is unloaded.
  Sc_DeleteReactorManager();
  if (auto* stack = AcEdCommandStack::cast(acrxSysRegistry()->at(ACRX_COMMAND_DOCK_NAME)))
    stack->removeGroup(kGroup);
}

}  // namespace

const TvxScCommandRow* Sc_CommandTable() {
  return kCommands;
}

TVX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxDynamicLinker->unlockApplication(appId);
      acrxDynamicLinker->registerAppMDIAware(appId);
      if (!g_bSetUp) SetUp();
      break;
    case AcRx::kUnloadAppMsg:
    case AcRx::kQuitMsg:
      TearDown();
      break;
    case AcRx::kLoadDwgMsg:
      Sc_FillScaleList();
      Tvx_SyncScaleOnLoad();
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
