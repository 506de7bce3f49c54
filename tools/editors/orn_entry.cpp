// Orniset's entry point: the editors' command group, the LISP functions of every drawing and the
// dimension-text editor's export.
#include "orn_module.h"
#include "tvx_exports.h"
#include "tvx_filetests.h"
#include "tvx_scale.h"
#include "tvx_statics.h"

namespace {

const TCHAR kPrefix[] = L"TVX_";

struct LispRow {
  const TCHAR* name;
  int (*function)();
};
// Function codes 0 and 1, in this order.
const LispRow kLisp[] = {{L"TVX_Editor", &Orn_LispEditor}, {L"TVX_DimEditor", &Orn_LispDimEditor}};

bool g_bRegistered = false;

CString GroupName() {
  CString name;
  name.Format(L"%sDLL_COMMANDS4_2", kPrefix);
  return name;
}

void RegisterCommands() {
  auto* stack = AcEdCommandStack::cast(acrxSysRegistry()->at(ACRX_COMMAND_DOCK_NAME));
  if (!stack) return;
  CString group = GroupName();
  stack->addCommand(group, L"TVX_TEXTEDITOR", L"TEXTEDITOR", 0, &Orn_CmdTextEditor, nullptr, -1, nullptr, nullptr);
  // Transparent and taking the pick set: it runs while a dimension command waits for its text.
  stack->addCommand(group, L"TVX_DIMTEXTEDIT", L"DIMTEXTEDIT", 3, &Orn_CmdDimTextEdit, nullptr, -1, nullptr,
                    nullptr);
}

void DefineLisp() {
  for (int code = 0; code < 2; ++code)
    if (acedDefun(kLisp[code].name, code) != RTNORM || acedRegFunc(kLisp[code].function, code) != RTNORM) return;
}

void UndefineLisp() {
  for (int code = 0; code < 2; ++code) acedUndef(kLisp[code].name, code);
}

}  // namespace

TVX_EXPORT int dll_tvx_DimEditor() {
  Orn_RunDimEditor();
  return 1;
}

TVX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxDynamicLinker->unlockApplication(appId);
      acrxDynamicLinker->registerAppMDIAware(appId);
      Orn_EnsureResources();
      RegisterCommands();
      g_tvxDpi.Init(adsw_acadMainWnd());
      g_bRegistered = true;
      break;
    case AcRx::kLoadDwgMsg:
      Tvx_SyncScaleOnLoad();
      DefineLisp();
      break;
    case AcRx::kUnloadAppMsg:
    case AcRx::kQuitMsg:
      UndefineLisp();
      Tvx_RemoveCommandGroupOnce(g_bRegistered, GroupName());
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
