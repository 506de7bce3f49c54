// A test plug-in that asks KestrunSav for a path as the block-save commands do: TVXKS_RUN starts
// "kestrunsav.exe", waits dispatching messages and prints the answer it finds in the registry.
#include "host.h"
#include "mfc/forms.h"
#include "mfc/msgwait.h"

namespace {

void CmdRun() {
  // The program map finds the built program by its file name, whatever the folder.
  std::wstring cmd = L"\"C:\\Tolvex\\kestrunsav.exe\"";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr, nullptr, &si,
                      &pi)) {
    acutPrintf(L"\nnot started (%lu)", static_cast<unsigned long>(GetLastError()));
    return;
  }
  DWORD code = STILL_ACTIVE;
  while (GetExitCodeProcess(pi.hProcess, &code) && code == STILL_ACTIVE) {
    MSG msg;
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
      DispatchMessageW(&msg);
    else
      MsgWaitForMultipleObjects(1, &pi.hProcess, FALSE, INFINITE, QS_ALLINPUT);
  }
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  std::wstring path = vb::GetSetting(L"Tolvex2019\\TVXKESTRUNSEL", L"Settings", L"RETPATH", L"<none>");
  std::wstring ret = vb::GetSetting(L"Tolvex2019\\TVXKESTRUNSEL", L"Settings", L"SAVRET", L"<none>");
  acutPrintf(L"\nRETPATH=[%s] SAVRET=[%s]", path.c_str(), ret.c_str());
}

}  // namespace

TVX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxDynamicLinker->unlockApplication(appId);
      acedRegCmds->addCommand(L"TVX_KSCALLER", L"TVXKS_RUN", L"TVXKS_RUN", ACRX_CMD_MODAL, CmdRun);
      break;
    case AcRx::kUnloadAppMsg:
    case AcRx::kQuitMsg:
      acedRegCmds->removeGroup(L"TVX_KSCALLER");
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
