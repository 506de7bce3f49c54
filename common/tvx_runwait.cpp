#include "tvx_runwait.h"

#include "mfc/msgwait.h"
#include "win/process.h"

int Tvx_StartAndWait(const TCHAR* program, const TvxRunOptions& options) {
  if (!program) return -1;
  CString commandLine;
  if (options.parameters)
    commandLine.Format(L"\"%s\" %s", program, options.parameters);
  else
    commandLine.Format(L"\"%s\"", program);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = options.show;
  PROCESS_INFORMATION info{};
  const BOOL started = CreateProcessW(options.pathAsApplication ? program : nullptr, commandLine.GetBuffer(), nullptr,
                                      nullptr, FALSE, options.creationFlags, nullptr, nullptr, &startup, &info);
  commandLine.ReleaseBuffer();
  if (!started) return -1;
  WaitForInputIdle(info.hProcess, 20000);
  DWORD code = STILL_ACTIVE;
  while (GetExitCodeProcess(info.hProcess, &code) && code == STILL_ACTIVE) {
    MSG msg;
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    } else {
      // Nothing to dispatch: sleep until the program ends or a message arrives (a bounded turn, so
      // that the exit code is asked again even when a wake-up is missed).
      MsgWaitForMultipleObjects(1, &info.hProcess, FALSE, 50, QS_ALLINPUT);
    }
  }
  CloseHandle(info.hProcess);
  CloseHandle(info.hThread);
  return SetForegroundWindow(adsw_acadDocWnd()) ? 1 : 0;
}
