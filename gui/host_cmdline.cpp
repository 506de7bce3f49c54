// The host's docked command line window (see host_cmdline.h).
#include "host_cmdline.h"

#include <cwchar>

#include "cmdline.h"

HWND Tvx_HostCommandLineWindow() {
  if (CCapWnd* cap = Tvx_GetCmdLine(); cap && cap->m_hCmdBar && ::IsWindow(cap->m_hCmdBar)) return cap->m_hCmdBar;
  HWND frame = adsw_acadMainWnd();
  for (HWND h = frame ? ::GetWindow(frame, GW_CHILD) : nullptr; h; h = ::GetWindow(h, GW_HWNDNEXT)) {
    TCHAR title[64] = L"";
    ::GetWindowTextW(h, title, 64);
    if (wcscmp(title, L"コマンド ライン") == 0) return h;
  }
  return nullptr;
}
