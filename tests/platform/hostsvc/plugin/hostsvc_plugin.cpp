// TvxHostSvcTest.arx: commands that use the host services the second-half modules share, each
// printing what the module got back, for the console tests.
#include <string>

#include "ed/ed.h"
#include "ed/filenav.h"
#include "mfc/mfc.h"
#include "win/win.h"

namespace {

// The host's file dialog, as the template export asks for a file to save.
void CmdGetFile() {
  resbuf rb{};
  int status = acedGetFileD(L"テンプレート図面を保存", L"base", L"dwt", 3, &rb);
  if (status == RTNORM && rb.restype == RTSTR) {
    acutPrintf(L"\nfile %d %s", status, rb.resval.rstring);
    acutDelString(rb.resval.rstring);
  } else {
    acutPrintf(L"\nfile %d none", status);
  }
}

// A report opened for printing through the shell, with the module's failure text.
void CmdShell() {
  auto r = reinterpret_cast<INT_PTR>(
      ShellExecuteW(adsw_acadMainWnd(), L"open", L"wordpad.exe", L"/p \"C:\\report.txt\"", nullptr, SW_SHOWNORMAL));
  if (r <= 32) {
    acutPrintf(L"\n%s の起動に失敗しました(%d) - [%s %s]", L"wordpad.exe", static_cast<int>(r), L"wordpad.exe",
               L"/p \"C:\\report.txt\"");
  } else {
    acutPrintf(L"\nshell ok");
  }
}

}  // namespace

TVX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxDynamicLinker->unlockApplication(appId);
      acrxDynamicLinker->registerAppMDIAware(appId);
      acedRegCmds->addCommand(L"TVX_HOSTSVC", L"TVXHS_GETFILE", L"TVXHS_GETFILE", ACRX_CMD_MODAL, CmdGetFile);
      acedRegCmds->addCommand(L"TVX_HOSTSVC", L"TVXHS_SHELL", L"TVXHS_SHELL", ACRX_CMD_MODAL, CmdShell);
      break;
    case AcRx::kUnloadAppMsg:
      acedRegCmds->removeGroup(L"TVX_HOSTSVC");
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
