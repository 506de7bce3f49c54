// Stand-in of the parts browser (TvxParts.arx): its command TVX_SELPARTS tells the symbols module
// it is loaded, and dll_tvx_sel_ps chooses a drawing in the platform's file dialog ("記号選択",
// answered by `>> file`) into the current document's "TvxSymbol/SelFile" (mode 0) or
// "TvxParts/SelFile" (mode 1), empty after a cancel.
#include "host.h"
#include "tvx_settings.h"

namespace {

void SelParts() {}

}  // namespace

TVX_EXPORT int dll_tvx_sel_ps(int mode) {
  CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                     L"図面 (*.dwg;*.dxf)|*.dwg;*.dxf|すべてのﾌｧｲﾙ(*.*)|*.*||");
  dialog.m_ofn.lpstrTitle = L"記号選択";
  const CString chosen = dialog.DoModal() == IDOK ? dialog.GetPathName() : CString();
  Tvx_SetCfgCurStr(mode == 1 ? L"TvxParts/SelFile" : L"TvxSymbol/SelFile", chosen);
  return 1;
}

TVX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  if (msg == AcRx::kInitAppMsg) {
    acrxDynamicLinker->unlockApplication(appId);
    acedRegCmds->addCommand(L"TVX_PARTSDOUBLE", L"TVX_SELPARTS", L"TVX_SELPARTS", ACRX_CMD_MODAL, SelParts);
  } else if (msg == AcRx::kUnloadAppMsg) {
    acedRegCmds->removeGroup(L"TVX_PARTSDOUBLE");
  }
  return AcRx::kRetOK;
}
