// The module-wide objects and the launcher of the tab and button dialogs.
#include "cst_btndlg.h"
#include "cst_module.h"
#include "tvx_productname.h"

namespace {

// Owned by this file through the create and delete functions; others borrow it and must expect
// null before start and after unload.
CMyResource* g_pResource = nullptr;

}  // namespace

// Finds the module by its file name without adding a reference, so the handle must not be freed.
HINSTANCE Tvx_CstInstance() {
  return GetModuleHandleW(L"TvxCst.arx");
}

void Tvx_CreateCstResource() {
  if (!g_pResource) g_pResource = new CMyResource();
}

void Tvx_DeleteCstResource() {
  delete g_pResource;
  g_pResource = nullptr;
}

CMyResource* Tvx_CstResource() {
  return g_pResource;
}

const CString& Tvx_CstTitle() {
  static const CString title = Tvx_GetProductNameYear();
  return title;
}

int Tvx_CstMessage(const TCHAR* text, UINT type) {
  return MessageBoxW(adsw_acadMainWnd(), text, Tvx_CstTitle(), type);
}

// Only a result of 1 posts the reload message, with the tab as its WPARAM; a missing or unready
// resource object gives 0 and no dialog.
int Tvx_CustomizeTabOrButtons(HWND parent, HWND gui, int tab, const TCHAR* caption) {
  CAcModuleResourceOverride resources(Tvx_CstInstance());
  if (!g_pResource || !g_pResource->IsReady()) return 0;
  if (!parent) parent = adsw_acadMainWnd();
  int result = tab == -1 ? Tvx_RunTabDialog(parent) : Tvx_RunButtonDialog(parent, tab, caption ? caption : L"");
  if (result == 1 && gui) PostMessageW(gui, kCstReloadMessage, static_cast<WPARAM>(tab), 0);
  return result;
}

