// Waits on the command thread that keep the thread's messages flowing. The tick count moves only
// when a pumping step advances it, so each round pumps, then advances the clock by one step.
#include "drn_module.h"
#include "ed/events.h"
#include "mfc/winuser.h"
#include "win/clock.h"

namespace {

constexpr DWORD kStep = 50;

int KeyOf(const std::wstring& name) {
  CString key(name.c_str());
  key.MakeUpper();
  if (key.Find(L"ESC") == 0) return VK_ESCAPE;
  if (key == L"ENTER" || key == L"RETURN") return VK_RETURN;
  if (key == L"SPACE") return VK_SPACE;
  return 0;
}

// A key directive waiting in the stream arrives as the key-down message it stands for; a wait
// directive moves the clock.
void TakeKeyDirective() {
  TvxDirective d;
  if (!tvx_events_peek_directive(&d)) return;
  if (d.verb == L"wait") {
    // Time passing in the stream passes here too, as in a modal loop.
    tvx_events_pop_directive();
    tvx_events_dispatch(d);
    return;
  }
  int vk = 0;
  if (d.verb == L"esc") {
    vk = VK_ESCAPE;
  } else if (d.verb == L"key" && d.args.size() == 2) {
    CString how(d.args[0].c_str());
    if (how.CompareNoCase(L"up") != 0) vk = KeyOf(d.args[1]);
  }
  if (!vk) return;
  tvx_events_pop_directive();
  HWND target = GetFocus();
  if (!target) target = adsw_acadMainWnd();
  PostMessageW(target, WM_KEYDOWN, static_cast<WPARAM>(vk), 1);
}

}  // namespace

bool Drn_PumpOnce(bool dispatchEscape) {
  TakeKeyDirective();
  bool escape = false;
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    bool isEscape = msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE;
    if (isEscape) escape = true;
    if (isEscape && !dispatchEscape) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return escape;
}

bool Drn_WaitPumping(DWORD ms, bool escapeEnds) {
  DWORD start = GetTickCount();
  for (;;) {
    if (Drn_PumpOnce(false) && escapeEnds) return true;
    DWORD elapsed = GetTickCount() - start;
    if (elapsed >= ms) return false;
    tvx_wait_pumping(std::min(kStep, ms - elapsed));
  }
}
